// Stand-ins for the sensors, not built yet: each holds the neutral value
// until its module replaces it.
#include "source/radar/radar.h"
#include "source/radar/threat.h"

int32_t avionics_lamps;
target_record designated_target;

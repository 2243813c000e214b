// Stand-ins for parts of the simulator's core that are not built yet: each
// holds or gives the neutral value until its module replaces it.
#include "source/fxgloop.h"

int32_t game_time;

// Stand-ins for parts of the simulator's core that are not built yet: each
// holds or gives the neutral value until its module replaces it.
#include "source/fxgloop.h"
#include "source/initgame.h"

int32_t game_time;
int32_t time_accel_frame;
int32_t product_language = 1;

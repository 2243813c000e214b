// Stand-ins for parts of the simulator's core that are not built yet: each
// holds or gives the neutral value until its module replaces it.
#include "source/control.h"
#include "source/dispkeys.h"
#include "source/fxgloop.h"
#include "source/initgame.h"

int32_t game_time;
int32_t time_accel_frame;
int32_t product_language = 1;
int32_t frame_dt_fixed;
int32_t frame_ticks;
int32_t time_accel;

int32_t model_pitch, model_roll, model_heading, model_throttle;

int32_t inspector_task_number;
int32_t inspector_drone_number;

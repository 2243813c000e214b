// Stand-ins for parts of the simulator's core that are not built yet (the
// start-up, the controls, the frame loop and the debug keys): each holds or
// gives the neutral value until its module replaces it.
#include "source/control.h"
#include "source/dispkeys.h"
#include "source/fxgloop.h"
#include "source/initgame.h"

int32_t game_time;
int32_t time_accel_frame;
int32_t frame_dt_fixed;
int32_t frame_ticks;
int32_t time_accel;

double frame_dt;
int32_t flight_running;
int32_t flight_end_reason;
int32_t flight_end_object;
int32_t exit_question;

void flight_end_request(int32_t)
{
}

int32_t model_pitch, model_roll, model_heading, model_throttle;
int32_t control_type;
int32_t control_throttle_axis, control_throttle_second_device;

int32_t inspector_task_number;
int32_t inspector_drone_number;

int32_t extrn_roll, extrn_pitch;
int32_t look_zoom;

void control_get_hat(int32_t *f1, int32_t *f4, int32_t *f2, int32_t *f3)
{
    *f1 = 0;
    *f4 = 0;
    *f2 = 0;
    *f3 = 0;
}

void flight_end_countdown()
{
}

int32_t throttle_reversal;

void display_keys_register() {}

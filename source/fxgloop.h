// The flight's frame loop and clock.
#pragma once
#include <cstdint>

// The flight time in ticks of 1/200 s; each simulation step adds its ticks.
// It restarts with each flight.
extern int32_t game_time;
// The time acceleration of the current frame: 1, 2, 4 or 8.
extern int32_t time_accel_frame;
// The duration of the current step as a 1.31 fraction of a second.
extern int32_t frame_dt_fixed;
// The ticks used for the current frame.
extern int32_t frame_ticks;
// The time acceleration the keys chose: 1, 2, 4 or 8.
extern int32_t time_accel;

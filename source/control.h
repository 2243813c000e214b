// The flight controls: the four values the flight model reads each step.
#pragma once
#include <cstdint>

// Pitch, roll, rudder and throttle, signed with 0x7fffffff as full
// deflection (the throttle is a rate, or with an analogue throttle the lever
// position read as unsigned).
extern int32_t model_pitch, model_roll, model_heading, model_throttle;
// 1 keyboard, 2 joystick (3 and 4 act like 2).
extern int32_t control_type;
// Device options: an analogue throttle on joystick 1's throttle axis, or on
// the second joystick device.
extern int32_t control_throttle_axis, control_throttle_second_device;
// The camera's look values of the outside views: the stick or F1-F4 turn
// the heading (roll) and pitch offsets; full stop and comma zoom.
extern int32_t extrn_roll, extrn_pitch;
extern int32_t look_zoom;
// The held counts of F1, F4, F2 and F3 stored by the last control step.
void control_get_hat(int32_t *f1, int32_t *f4, int32_t *f2, int32_t *f3);

// Non-zero: the throttle axis is read the other way round ("Throttle
// reversal", option -Q).
extern int32_t throttle_reversal;

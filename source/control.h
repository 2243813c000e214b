// The flight controls: keyboard axes and the joystick turned into the four
// values the flight model reads each step and the look values of the
// outside views; joystick buttons and the hat turned into key events.
#pragma once
#include <cstdint>

struct key_handler;

// Pitch, roll, rudder and throttle, signed with 0x7fffffff as full
// deflection (the throttle is a rate, or with an analogue throttle the lever
// position read as unsigned).
extern int32_t model_pitch, model_roll, model_heading, model_throttle;
// The keyboard axes: they ramp while a key is held and drop to 0 when none is.
extern int32_t key_throttle, key_heading, key_pitch, key_roll;
extern int32_t hat_yaw, hat_pitch;
// The stick's pitch and roll (keyboard or joystick).
extern int32_t stick_y, stick_x;
// The camera's look values of the outside views: the stick or F1-F4 turn
// the heading (roll) and pitch offsets; full stop and comma zoom.
extern int32_t extrn_pitch, extrn_roll, extrn_heading, extrn_throttle;
extern int32_t look_zoom;
// 1 keyboard, 2 joystick (3 and 4 act like 2). It survives flights.
enum : int32_t { CONTROL_KEYBOARD = 1, CONTROL_JOYSTICK = 2 };
extern int32_t control_type;
// Device options: the joystick button mode (0, 1 or 2), an analogue throttle
// on joystick 1's throttle axis or on the second joystick device, an
// analogue rudder, and the hat read from an axis.
extern int32_t control_button_mode;
extern int32_t control_throttle_axis, control_throttle_second_device;
extern int32_t control_rudder_axis;
extern int32_t control_hat_on_axis;
// The game time from which the repeat gate lets the next event through.
extern int32_t control_repeat_next;

// Per held tick: the axes, and the throttle at 0.4 of their rate (counted
// in double precision, so 160 ticks reach full scale).
enum : int32_t { CONTROL_AXIS_RATE = 0x2000000 };
constexpr double CONTROL_THROTTLE_RATE = 0.4 * (double)CONTROL_AXIS_RATE;
// The repeat gate lets one event through every 60 ticks.
enum : int32_t { CONTROL_REPEAT_TICKS = 60 };
// "Cyclic control" 2: the hat pans the cockpit.
enum : int32_t { CYCLIC_HAT_PANS = 2 };

// Flight start and the network's respawn: zeroes the axes and outputs,
// applies the control devices, binds Ctrl+\ and Ctrl+Y, registers the watches.
void control_init();
// Once per simulation step.
void control_read();
// The joystick's buttons and hat as key events.
void control_buttons();
// One keyboard axis: n_up ticks of the raising key, n_down of the lowering
// key (n_up wins), rate per tick; saturates at +-0x7fffffff. up_down and
// down_down: the key is down now, so it counts as held in a step that fell
// between two of the timer's 10 ms periods (no tick counted).
int32_t control_axis_step(int32_t value, int32_t n_up, int32_t n_down, double rate, bool up_down = false,
                          bool down_down = false);
// The repeat gate: 1 (and closes for 60 ticks) when open, else 0.
int32_t control_repeat_gate();
void control_get_stick(int32_t *y, int32_t *x);
// The held counts of F1, F4, F2 and F3 stored by the last control step.
void control_get_hat(int32_t *f1, int32_t *f4, int32_t *f2, int32_t *f3);
int32_t control_type_toggle(int32_t code, key_handler *node);
int32_t control_joystick_snapshot(int32_t code, key_handler *node);

// Non-zero: the throttle axis is read the other way round ("Throttle
// reversal", option -Q).
extern int32_t throttle_reversal;

// The joystick, presented as a PC game-port stick with a four-way hat: four
// raw axes (Ax, Ay, Bx, By), a button word, scaled axes of 0 to 255 with the
// centre at 127 or 128, and a hat position 0 to 4. A calibration keeps a
// minimum, centre and maximum per axis; the controls read the axes in one of
// four modes, two of them through a quadratic response table with a dead
// zone. The simulator reads the stick once a frame; the calibration screen
// widens the ranges while the player moves it.
#pragma once
#include <cstdint>

enum : int32_t { JOY_AX = 0, JOY_AY = 1, JOY_BX = 2, JOY_BY = 3, JOY_HAT = 4 };

// Hat positions.
enum : int32_t { JOY_HAT_CENTRED = 0, JOY_HAT_FORWARD = 1, JOY_HAT_RIGHT = 2, JOY_HAT_BACK = 3, JOY_HAT_LEFT = 4 };

// Calibration words: minima of Ax, Ay, Bx, By, then their centres, then
// their maxima.
constexpr int32_t JOY_CAL_MIN = 0, JOY_CAL_MID = 4, JOY_CAL_MAX = 8, JOY_CAL_WORDS = 12;

constexpr int32_t JOY_RAW_LIMIT_DEFAULT = 100000;
constexpr int32_t JOY_RESPONSE_DEAD_ZONE = 5;

struct joy_state_record {
    int32_t raw[4];            // Ax, Ay, Bx, By: the X, Y, R and Z positions; -1 when the position read is 0
    uint32_t buttons;          // button n (1-4) in bit n + 3; bits 0, 1, 3 and 8-31 set, bit 2 clear
    int32_t hat;               // JOY_HAT_*
    int32_t axes[4];           // scaled 0..255
    int32_t calibration[JOY_CAL_WORDS];
    int32_t raw_range;         // 3 x the largest raw value seen, at most raw_limit
    int32_t raw_limit;
    int32_t missing_a;         // stick A (Ax or Ay) missing
    int32_t missing_bx;
    int32_t missing_by;
    int32_t hat_mode;          // 3: hat on the By axis; 2: the point of view into the button byte; 0, 1: no hat
    int32_t present;
};
extern joy_state_record joy_state;

// The record's fields under the names the rest of the system uses.
inline uint32_t &joy_buttons = joy_state.buttons;
inline int32_t &joy_hat = joy_state.hat;
inline int32_t (&joy_axes)[4] = joy_state.axes;
inline int32_t (&joy_calibration)[JOY_CAL_WORDS] = joy_state.calibration;
inline int32_t &joy_raw_range = joy_state.raw_range;
inline int32_t &joy_raw_limit = joy_state.raw_limit;
inline int32_t &joy_hat_mode = joy_state.hat_mode;
inline int32_t &joy_present = joy_state.present;

// The response table, indexed by a scaled axis value.
extern int32_t joy_response[256];

// Library start-up: calibrates around the present position, marks the stick
// present, hat mode 3, reads it once, builds the response table with a dead
// zone of 5 and registers the monitor watches. While the joystick drives the
// pointer it also installs the pointer step in the timer.
void joy_init();

// Reads the stick into the raw axes and the button word (no calibration).
void joy_read();
// Calibrates around the present position (the stick is taken as centred).
void joy_calibrate_centre();
// The per-frame read: clamps, scales and reads the hat. 0 at once when no
// stick is present, else 1.
int32_t joy_update();
// The calibration screen's read: widens every range by the readings.
void joy_calibrate_range();
// Axis 0..3 in mode 1 or 3 (a 1.31 value rising from 0 at the minimum to
// 0x7FFFFFFF at the centre, and above it from about -0x7FFFFFFF back to 0 at
// the maximum) or mode 2 or 4 (the response table's entry); modes 1 and 2
// take the calibrated centre, 3 and 4 the middle of the range. Axis 4 gives
// the hat position. Other modes and axes give 0.
int32_t joy_axis(int32_t mode, int32_t axis);
// The response table with a dead zone of d table steps each side of the
// centre.
void joy_build_response(int32_t dead_zone);
// No callers.
void joy_set_centres(int32_t ax, int32_t ay, int32_t bx, int32_t by);
int32_t joy_response_value(int32_t index);

// The timer's pointer step while the joystick drives the pointer: moves the
// pointer by the stick and turns button 1 into left-button presses.
void joy_pointer_step();

// The calibration under its twelve preference keys ("Joystick Ax Min",
// "Joystick Ax Mid", "Joystick Ax Max", ... "Joystick By Max"). Loading
// takes each axis's three values only when they make a usable range
// (minimum below centre below maximum); an absent key keeps the value held.
// Returns the number of axes taken from the preferences.
int32_t joy_calibration_load();
void joy_calibration_store();
// The preference key of a calibration word ("Joystick Ay Mid" for word 5).
const char *joy_calibration_key(int32_t word);

// The joystick. The host keeps a snapshot of the stick (platform/host/
// joystick.h) on the window system's scale: axes 1..65535, 0 for an axis the
// stick does not have, and the hat as a point of view. Every read here takes
// that snapshot and turns it into the game-port picture the simulator
// expects: the hat appears either in the button byte (hat mode 2) or as
// fixed readings on the By axis, which the scaling turns into a hat
// position (hat mode 3).
#include "library/system/joystick.h"

#include <cstdio>
#include <cstdlib>

#include "library/config/prefs.h"
#include "library/debug/monitor.h"
#include "library/graphics/screen.h"
#include "library/system/exit.h"
#include "library/system/mouse.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "platform/host/joystick.h"

joy_state_record joy_state{{}, 0, 0, {}, {}, 0, JOY_RAW_LIMIT_DEFAULT, 0, 0, 0, 0, 0};
int32_t joy_response[256];

namespace {

// The By readings that stand for the hat outside hat mode 2, and the button
// byte and hat position of hat mode 2, by point of view.
struct joy_pov_row {
    uint32_t pov;
    uint32_t button_bits;
    int32_t hat;
    int32_t by_reading;
};
const joy_pov_row joy_pov_rows[5] = {
    {0, 0xF0, JOY_HAT_FORWARD, 8},
    {9000, 0xB0, JOY_HAT_RIGHT, 32},
    {18000, 0x70, JOY_HAT_BACK, 63},
    {27000, 0x30, JOY_HAT_LEFT, 95},
    {HOST_JOY_POV_CENTRED, 0, JOY_HAT_CENTRED, 122},
};

// Button 1 as the pointer step saw it last.
bool joy_pointer_button_down;

int32_t joy_clamp(int64_t v, int64_t low, int64_t high)
{
    return (int32_t)(v < low ? low : v > high ? high : v);
}

int32_t &joy_min(int32_t axis) { return joy_state.calibration[JOY_CAL_MIN + axis]; }
int32_t &joy_mid(int32_t axis) { return joy_state.calibration[JOY_CAL_MID + axis]; }
int32_t &joy_max(int32_t axis) { return joy_state.calibration[JOY_CAL_MAX + axis]; }

// A raw reading on the scale 0..255: 0 at the minimum, 127 at the centre,
// 255 at the maximum. A side of the range that is empty (or reversed, from
// a calibration that nothing checked) reads as its own end, so that no
// calibration divides by zero or leaves the table.
int32_t joy_scale(int32_t raw, int32_t minimum, int32_t centre, int32_t maximum)
{
    int64_t value;
    if (raw > centre) {
        int64_t span = (int64_t)maximum - centre;
        value = span > 0 ? 255 - ((int64_t)maximum - raw) * 127 / span : 255;
    } else {
        int64_t span = (int64_t)centre - minimum;
        value = span > 0 ? ((int64_t)raw - minimum) * 127 / span : 127;
    }
    return joy_clamp(value, 0, 255);
}

// The 1.31 reading of modes 1 and 3, with the same guard for an empty side.
int32_t joy_fraction(int32_t raw, int32_t minimum, int32_t centre, int32_t maximum)
{
    const int64_t full = 0x7FFFFFFF;
    int64_t value;
    if (raw <= centre) {
        int64_t span = (int64_t)centre - minimum;
        value = span > 0 ? ((int64_t)raw - minimum) * full / span : full;
    } else {
        int64_t span = (int64_t)maximum - centre;
        value = span > 0 ? -(((int64_t)maximum - raw) * full / span) : 0;
    }
    return joy_clamp(value, -full, full);
}

// The raw range after a read: 3 x the largest reading seen, at most the
// limit.
void joy_range_update()
{
    int64_t largest = joy_state.raw_range;
    for (int32_t raw : joy_state.raw)
        if (3 * (int64_t)raw > largest)
            largest = 3 * (int64_t)raw;
    int64_t range = std::llabs(largest);
    joy_state.raw_range = range < joy_state.raw_limit ? (int32_t)range : joy_state.raw_limit;
}

// The hat of mode 3 from the scaled By axis: the percentage of the By range,
// in five bands. The fixed hat readings 8, 32, 63, 95 and 122 fall in the
// bands forward, right, back, left and centred once the calibration screen
// has seen the hat go round. A By range of the centre calibration alone
// (two steps wide) cannot carry the hat: it reads centred.
int32_t joy_hat_from_axis(int32_t scaled, int32_t minimum, int32_t maximum)
{
    if ((int64_t)maximum - minimum <= 2)
        return JOY_HAT_CENTRED;
    int32_t p = scaled * 100 / 256;
    if (p < 13)
        return JOY_HAT_FORWARD;
    if (p <= 37)
        return JOY_HAT_RIGHT;
    if (p <= 62)
        return JOY_HAT_BACK;
    if (p <= 87)
        return JOY_HAT_LEFT;
    return JOY_HAT_CENTRED;
}

// Steps 5 to 7 of a read: the scaled axes, By around the middle of its
// range, and the hat.
void joy_scale_all()
{
    for (int32_t axis = JOY_AX; axis <= JOY_BX; axis++)
        joy_state.axes[axis] = joy_scale(joy_state.raw[axis], joy_min(axis), joy_mid(axis), joy_max(axis));
    joy_mid(JOY_BY) = (int32_t)(((int64_t)joy_max(JOY_BY) + joy_min(JOY_BY)) / 2);
    joy_state.axes[JOY_BY] = joy_scale(joy_state.raw[JOY_BY], joy_min(JOY_BY), joy_mid(JOY_BY), joy_max(JOY_BY));
    if (joy_state.hat_mode == 0 || joy_state.hat_mode == 1)
        joy_state.hat = JOY_HAT_CENTRED;
    else if (joy_state.hat_mode == 3)
        joy_state.hat = joy_hat_from_axis(joy_state.axes[JOY_BY], joy_min(JOY_BY), joy_max(JOY_BY));
}

void joy_exit_noop() {}

// The number of sticks, then one read.
void joy_open()
{
    host_joystick_state stick;
    host_joystick_read(&stick);
    joy_read();
}

void joy_register_watches()
{
    static const char *const labels[] = {
        "Joystick Monitor", "Joystick Raw Ax", "Joystick Raw Ay", "Joystick Raw Bx", "Joystick Raw By",
        "Joystick Timeout", "Joystick Fire",   "Joystick Coolie", "Joystick Ax",     "Joystick Ay",
        "Joystick Bx",      "Joystick By",
    };
    const void *addresses[] = {
        nullptr,          &joy_state.raw[0], &joy_state.raw[1], &joy_state.raw[2], &joy_state.raw[3],
        nullptr,          &joy_state.buttons, &joy_state.hat,   &joy_state.axes[0], &joy_state.axes[1],
        &joy_state.axes[2], &joy_state.axes[3],
    };
    for (size_t i = 0; i < std::size(labels); i++)
        monitor_watch(labels[i], 0, addresses[i]);
    static const char *const kinds[3] = {"Min", "Mid", "Max"};
    static const char *const names[4] = {"Ax", "Ay", "Bx", "By"};
    static char texts[JOY_CAL_WORDS][24];
    for (int32_t word = 0; word < JOY_CAL_WORDS; word++) {
        std::snprintf(texts[word], sizeof texts[word], "Joystick %s %s", kinds[word / 4], names[word % 4]);
        monitor_watch(texts[word], 0, &joy_state.calibration[word]);
    }
}

} // namespace

void joy_init()
{
    joy_calibrate_centre();
    joy_state.present = 1;
    exit_register(joy_exit_noop);
    joy_state.hat_mode = 3;
    joy_open();
    joy_build_response(JOY_RESPONSE_DEAD_ZONE);
    joy_register_watches();
    if (joystick_pointer)
        timer_joystick_pointer_handler = joy_pointer_step;
}

void joy_read()
{
    for (int32_t &raw : joy_state.raw)
        raw = -1;
    host_joystick_state stick;
    host_joystick_read(&stick);
    if (!stick.present) {
        // The read fails: no position, no button, no point of view.
        joy_state.buttons = 0xFFFFFF0Bu;
        return;
    }
    joy_state.buttons = (stick.buttons << 4) | 0xFFFFFF0Bu;
    // X, Y, R and Z.
    static const int host_axis[4] = {0, 1, 3, 2};
    for (int32_t axis = 0; axis < 4; axis++)
        if (stick.axes[host_axis[axis]] != 0)
            joy_state.raw[axis] = (int32_t)stick.axes[host_axis[axis]];
    for (const joy_pov_row &row : joy_pov_rows) {
        if (row.pov != stick.pov)
            continue;
        if (joy_state.hat_mode == 2) {
            joy_state.buttons |= row.button_bits;
            joy_state.hat = row.hat;
        } else {
            joy_state.raw[JOY_BY] = row.by_reading;
        }
        break;
    }
}

void joy_calibrate_centre()
{
    joy_read();
    int64_t largest = joy_state.raw[0];
    for (int32_t raw : joy_state.raw)
        if (raw > largest)
            largest = raw;
    int64_t range = std::llabs(3 * largest);
    joy_state.raw_range = range < joy_state.raw_limit ? (int32_t)range : joy_state.raw_limit;
    for (int32_t axis = JOY_AX; axis <= JOY_BX; axis++) {
        int32_t raw = joy_state.raw[axis];
        joy_min(axis) = raw / 2;
        joy_mid(axis) = raw;
        joy_max(axis) = (int32_t)(3 * (int64_t)raw / 2);
    }
    int32_t by = joy_state.raw[JOY_BY];
    joy_min(JOY_BY) = by - 1;
    joy_mid(JOY_BY) = by;
    joy_max(JOY_BY) = by + 1;
    joy_state.missing_a = joy_state.missing_bx = joy_state.missing_by = 0;
    joy_state.axes[JOY_AX] = 128;
    joy_state.axes[JOY_BX] = 128;
}

int32_t joy_update()
{
    if (joy_state.present == 0)
        return 0;
    joy_read();
    joy_range_update();
    int32_t *raw = joy_state.raw;
    int32_t *missing[4] = {&joy_state.missing_a, &joy_state.missing_a, &joy_state.missing_bx, &joy_state.missing_by};
    for (int32_t axis = 0; axis < 4; axis++)
        if (raw[axis] == -1)
            *missing[axis] = 1;
    for (int32_t axis = JOY_AX; axis <= JOY_BX; axis++)
        if (raw[axis] < joy_min(axis))
            raw[axis] = joy_min(axis);
    if ((int64_t)raw[JOY_BY] < (int64_t)joy_min(JOY_BY) + 1)
        raw[JOY_BY] = joy_clamp((int64_t)joy_min(JOY_BY) + 1, INT32_MIN, INT32_MAX);
    for (int32_t axis = 0; axis < 4; axis++) {
        if ((int64_t)raw[axis] > (int64_t)joy_max(axis) * 12 / 10)
            *missing[axis] = 1;
        if (raw[axis] > joy_max(axis))
            raw[axis] = joy_max(axis);
    }
    joy_scale_all();
    return 1;
}

void joy_calibrate_range()
{
    joy_read();
    joy_range_update();
    for (int32_t axis = 0; axis < 4; axis++) {
        int64_t raw = joy_state.raw[axis];
        if (raw - 1 < joy_min(axis))
            joy_min(axis) = (int32_t)(raw - 1);
        if (raw + 1 > joy_max(axis))
            joy_max(axis) = (int32_t)(raw + 1);
    }
    joy_scale_all();
}

int32_t joy_axis(int32_t mode, int32_t axis)
{
    if (axis == JOY_HAT)
        return joy_state.hat;
    if (axis < 0 || axis > 3 || mode < 1 || mode > 4)
        return 0;
    int32_t minimum = joy_min(axis), maximum = joy_max(axis), raw = joy_state.raw[axis];
    int32_t centre = mode <= 2 ? joy_mid(axis) : (int32_t)(((int64_t)minimum + maximum) / 2);
    if (mode == 1 || mode == 3)
        return joy_fraction(raw, minimum, centre, maximum);
    return joy_response[joy_scale(raw, minimum, centre, maximum)];
}

void joy_build_response(int32_t dead_zone)
{
    // A dead zone wider than half the table leaves nothing to respond.
    int32_t d = dead_zone < 0 ? 0 : dead_zone > 126 ? 126 : dead_zone;
    for (int32_t &entry : joy_response)
        entry = 0;
    int32_t step = 46340 / (127 - d);
    for (int32_t k = 0; k <= 127 - d; k++) {
        int64_t v = (int64_t)k * step;
        joy_response[128 + d + k] = (int32_t)(v * v);
        joy_response[127 - d - k] = (int32_t)-(v * v);
    }
}

void joy_set_centres(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    joy_mid(JOY_AX) = ax;
    joy_mid(JOY_AY) = ay;
    joy_mid(JOY_BX) = bx;
    joy_mid(JOY_BY) = by;
}

int32_t joy_response_value(int32_t index)
{
    return index >= 0 && index < 256 ? joy_response[index] : 0;
}

void joy_pointer_step()
{
    if (joy_state.present == 0)
        return;
    joy_update();
    int32_t dx = joy_state.axes[JOY_AX] - 128, dy = joy_state.axes[JOY_AY] - 128;
    int32_t x = joystick_pointer_x, y = joystick_pointer_y;
    if (std::abs(dx) > 20)
        x += (int32_t)(dx * 0.04);
    if (std::abs(dy) > 20)
        y += (int32_t)(dy * 0.04);
    const clip_rect &clip = display_size.clip;
    x = x < clip.x1 ? clip.x1 : x > clip.x2 ? clip.x2 : x;
    y = y < clip.y1 ? clip.y1 : y > clip.y2 ? clip.y2 : y;
    joystick_pointer_x = x;
    joystick_pointer_y = y;
    bool down = (joy_state.buttons & 0x10) != 0;
    uint32_t wparam = down ? (uint32_t)HOST_MK_LBUTTON : 0u;
    uint32_t lparam = (uint32_t)host_mouse_position(x, y);
    mouse_on_move(wparam, lparam);
    if (down != joy_pointer_button_down) {
        joy_pointer_button_down = down;
        mouse_on_button(wparam, lparam);
    }
}

// ---- The calibration in the preferences ----

namespace {

// The preferences' read and write of one calibration word.
bool joy_prefs_read(int32_t word, int32_t *value) { return prefs_get_int(joy_calibration_key(word), value) != 0; }
void joy_prefs_write(int32_t word, int32_t value) { prefs_set_int(joy_calibration_key(word), value); }

} // namespace

const char *joy_calibration_key(int32_t word)
{
    static const char *const keys[JOY_CAL_WORDS] = {
        "Joystick Ax Min", "Joystick Ay Min", "Joystick Bx Min", "Joystick By Min",
        "Joystick Ax Mid", "Joystick Ay Mid", "Joystick Bx Mid", "Joystick By Mid",
        "Joystick Ax Max", "Joystick Ay Max", "Joystick Bx Max", "Joystick By Max",
    };
    return word >= 0 && word < JOY_CAL_WORDS ? keys[word] : "";
}

int32_t joy_calibration_load()
{
    static const char *const names[4] = {"Ax", "Ay", "Bx", "By"};
    int32_t taken = 0;
    for (int32_t axis = 0; axis < 4; axis++) {
        int32_t minimum = joy_min(axis), centre = joy_mid(axis), maximum = joy_max(axis);
        bool found = joy_prefs_read(JOY_CAL_MIN + axis, &minimum);
        found = joy_prefs_read(JOY_CAL_MID + axis, &centre) || found;
        found = joy_prefs_read(JOY_CAL_MAX + axis, &maximum) || found;
        if (!found)
            continue;
        // A range that cannot be read (a centre on an end, or ends the wrong
        // way round) would divide by zero or leave the response table: the
        // axis keeps the calibration it has.
        if (!(minimum < centre && centre < maximum)) {
            std::fprintf(stderr, "z44: joystick %s calibration %d / %d / %d in the preferences ignored\n",
                         names[axis], minimum, centre, maximum);
            continue;
        }
        joy_min(axis) = minimum;
        joy_mid(axis) = centre;
        joy_max(axis) = maximum;
        taken++;
    }
    return taken;
}

void joy_calibration_store()
{
    for (int32_t word = 0; word < JOY_CAL_WORDS; word++)
        joy_prefs_write(word, joy_state.calibration[word]);
}

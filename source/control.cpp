// Flight controls input: keyboard axes that ramp while held, the joystick's
// axes, buttons and hat, and what the flight model and the cameras read.
#include "source/control.h"

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/debug/monitor.h"
#include "library/system/input.h"
#include "library/system/joystick.h"
#include "library/system/key.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/keypoll.h"
#include "source/menus/menus.h"

// Written by control_read each step, or zeroed when the controls are cut off.
int32_t model_pitch, model_roll, model_heading, model_throttle;
int32_t key_throttle, key_heading, key_pitch, key_roll;
int32_t hat_yaw, hat_pitch;
int32_t stick_y, stick_x;
int32_t extrn_pitch, extrn_roll, extrn_heading, extrn_throttle;
int32_t look_zoom;
int32_t control_type = CONTROL_KEYBOARD;
int32_t control_button_mode;
int32_t control_throttle_axis, control_throttle_second_device;
int32_t control_rudder_axis;
int32_t control_hat_on_axis;
int32_t control_repeat_next;

namespace {

const char CONTROL_PATH[] = "\\source\\control";

enum : int32_t {
    SCAN_1 = 0x02, SCAN_2 = 0x03, SCAN_3 = 0x04, SCAN_4 = 0x05,
    SCAN_MINUS = 0x0c, SCAN_EQUALS = 0x0d, SCAN_ENTER = 0x1c, SCAN_D = 0x20,
    SCAN_F = 0x21, SCAN_K = 0x25, SCAN_Z = 0x2c, SCAN_X = 0x2d, SCAN_C = 0x2e,
    SCAN_COMMA = 0x33, SCAN_STOP = 0x34, SCAN_SPACE_KEY = 0x39,
    SCAN_F1 = 0x3b, SCAN_F2 = 0x3c, SCAN_F3 = 0x3d, SCAN_F4 = 0x3e,
    SCAN_UP = 0x48, SCAN_PAD_MINUS = 0x4a, SCAN_LEFT = 0x4b, SCAN_RIGHT = 0x4d,
    SCAN_PAD_PLUS = 0x4e, SCAN_DOWN = 0x50, SCAN_INSERT = 0x52, SCAN_DELETE = 0x53,
    SCAN_BACKSPACE = 0x0e
};
// Codes posted or bound besides plain scan codes: a CODE_NONE entry posts nothing, and a
// CODE_GATED entry posts CODE_ENTER_ANY only when control_repeat_gate opens.
enum : int32_t {
    CODE_ENTER_ANY = 0x1001c,
    CODE_CTRL_ENTER = 0x1201c,
    CODE_CTRL_BACKSLASH = 0x202b,
    CODE_CTRL_Y = 0x2015,
    CODE_NONE = 0,
    CODE_GATED = -1 // Enter through the repeat gate
};
enum : int32_t { WATCH_INTEGER = 2 };
// Mode 0 tests these bits one by one; modes 1 and 2 read the same four bits (4 to 7) together as a
// table index.
enum : uint32_t { BUTTON_FIRE = 0x10, BUTTON_NEXT_WEAPON = 0x20, BUTTON_NEXT_TARGET = 0x40, BUTTON_DOGFIGHT = 0x80 };

// The held counts of F1, F4, F2 and F3 kept for the head look and the
// panning cockpit.
int32_t hat_counts[4];
// The preferences the step reads.
int32_t collective_control, tailrotor_control, cyclic_control;

// Modes 1 and 2: the 4-bit button field as a key code.
const int32_t button_field_keys[2][16] = {
    {CODE_NONE, SCAN_SPACE_KEY, SCAN_BACKSPACE, SCAN_1, CODE_CTRL_ENTER, CODE_NONE, CODE_NONE, SCAN_3, CODE_GATED,
     CODE_NONE, CODE_NONE, SCAN_4, SCAN_1, CODE_NONE, CODE_NONE, SCAN_2},
    {CODE_NONE, SCAN_BACKSPACE, SCAN_SPACE_KEY, CODE_NONE, SCAN_C, SCAN_F, SCAN_3, CODE_NONE, CODE_GATED,
     CODE_CTRL_ENTER, SCAN_4, CODE_NONE, SCAN_1, CODE_NONE, SCAN_2, CODE_NONE},
};
// The hat positions 1-4 as the cockpit pan keys.
const int32_t hat_pan_keys[4] = {SCAN_2, SCAN_4, SCAN_3, SCAN_1};

// The count is cleared as it is read, so each held period counts in one step only.
int32_t take_held(int32_t scan)
{
    int32_t n = key_held_count(scan);
    key_held_clear(scan);
    return n;
}

// An axis key (or its pair, the main key and the keypad's): the timer
// periods counted since the last step, and whether one is down now.
struct axis_keys {
    int32_t count;
    bool down;
};

// other 0 means the axis has a single key.
axis_keys take_keys(int32_t scan, int32_t other = 0)
{
    axis_keys keys{take_held(scan), key_is_down(scan) != 0};
    if (other != 0) {
        keys.count += take_held(other);
        keys.down = keys.down || key_is_down(other) != 0;
    }
    return keys;
}

bool held(const axis_keys &keys) { return keys.count > 0 || keys.down; }

int32_t axis_step(int32_t value, const axis_keys &up, const axis_keys &down, double rate)
{
    return control_axis_step(value, up.count, down.count, rate, up.down, down.down);
}

void post_key(int32_t code)
{
    input_event event{};
    event.type = EV_KEY;
    event.code = code;
    event.time = input_time_now();
    event_post_masked(&event);
}

// Negates a joystick reading without overflowing at the most negative value.
int32_t negate(int32_t value) { return (int32_t)(0u - (uint32_t)value); }

// keep_throttle leaves model_throttle as it was, so an analogue throttle lever keeps its reading
// while the other axes are cut.
void zero_model(bool keep_throttle)
{
    model_pitch = 0;
    model_roll = 0;
    model_heading = 0;
    if (!keep_throttle)
        model_throttle = 0;
}

// 1 in any view other than the cockpit, provided the view allows looking.
int32_t outside_look_view() { return view_mode != VIEW_COCKPIT && view_look_allowed; }

} // namespace

int32_t control_axis_step(int32_t value, int32_t n_up, int32_t n_down, double rate, bool up_down, bool down_down)
{
    // Summed in double precision: no signed overflow, and the result
    // saturates at full deflection. A key that is down holds the axis even
    // when no timer period has counted since the last step: a frame shorter
    // than 10 ms would otherwise drop the axis to 0 every other step.
    if (n_up > 0 || up_down) {
        // A reversed axis restarts from 0 rather than climbing back through its old sign: value
        // -0x1000000 with n_up 2 at CONTROL_AXIS_RATE gives 0x4000000.
        double v = (value < 0 ? 0.0 : (double)value) + (double)n_up * rate;
        return v >= 2147483647.0 ? 0x7fffffff : (int32_t)v;
    }
    // Reached only when no raising key is held, so the raising key wins when both are.
    if (n_down > 0 || down_down) {
        double v = (value > 0 ? 0.0 : (double)value) - (double)n_down * rate;
        return v <= -2147483647.0 ? -0x7fffffff : (int32_t)v;
    }
    // With no key held the axis springs back to 0 at once.
    return 0;
}

int32_t control_repeat_gate()
{
    // Example: an open gate at game_time 100 sets the next opening to 160, so calls from 100 to
    // 159 return 0.
    if (game_time < control_repeat_next)
        return 0;
    control_repeat_next = game_time + CONTROL_REPEAT_TICKS;
    return 1;
}

void control_init()
{
    model_pitch = model_roll = model_heading = model_throttle = 0;
    key_throttle = key_heading = key_pitch = key_roll = 0;
    hat_yaw = hat_pitch = look_zoom = 0;
    stick_y = stick_x = 0;
    extrn_pitch = extrn_roll = extrn_heading = extrn_throttle = 0;
    for (int32_t &count : hat_counts)
        count = 0;
    // A new flight's game time starts at 0: the last flight's gate must not
    // hold the stick's Enter back.
    control_repeat_next = 0;
    control_devices_apply();
    // Each is 0 before its read, the value it keeps if prefs_get_int stores nothing.
    collective_control = tailrotor_control = cyclic_control = 0;
    prefs_get_int("Collective control", &collective_control);
    prefs_get_int("Tailrotor control", &tailrotor_control);
    prefs_get_int("Cyclic control", &cyclic_control);
    key_add_handler(CODE_CTRL_BACKSLASH, control_type_toggle);
    key_add_handler(CODE_CTRL_Y, control_joystick_snapshot);
    // The watches hold the variables' addresses, so the monitor shows their live values.
    monitor_watch("Key Throttle", WATCH_INTEGER, &key_throttle);
    monitor_watch("Key Heading", WATCH_INTEGER, &key_heading);
    monitor_watch("Key Pitch", WATCH_INTEGER, &key_pitch);
    monitor_watch("Key Roll", WATCH_INTEGER, &key_roll);
    monitor_watch("%%%%%%%%%% Y:", WATCH_INTEGER, &stick_y);
    monitor_watch("%%%%%%%%%% X:", WATCH_INTEGER, &stick_x);
    monitor_watch("Model Pitch", WATCH_INTEGER, &model_pitch);
    monitor_watch("Model Roll", WATCH_INTEGER, &model_roll);
    monitor_watch("Model Heading", WATCH_INTEGER, &model_heading);
    monitor_watch("Model Throttle", WATCH_INTEGER, &model_throttle);
    monitor_watch("Extrn Pitch", WATCH_INTEGER, &extrn_pitch);
    monitor_watch("Extrn Roll", WATCH_INTEGER, &extrn_roll);
    monitor_watch("Extrn Heading", WATCH_INTEGER, &extrn_heading);
    monitor_watch("Extrn Throttle", WATCH_INTEGER, &extrn_throttle);
    monitor_watch("Control Type", WATCH_INTEGER, &control_type);
}

void control_buttons()
{
    uint32_t buttons = joy_buttons;
    switch (control_button_mode) {
    case 0:
        // Fire, next target and dogfight post their keys on every call while held; only next
        // weapon goes through the repeat gate.
        if (buttons & BUTTON_FIRE)
            post_key(SCAN_SPACE_KEY);
        if ((buttons & BUTTON_NEXT_WEAPON) && control_repeat_gate())
            post_key(CODE_ENTER_ANY);
        if (buttons & BUTTON_NEXT_TARGET)
            post_key(SCAN_BACKSPACE);
        if (buttons & BUTTON_DOGFIGHT)
            post_key(SCAN_K);
        // The hat positions 1 to 4 index hat_pan_keys; position 0 or any value above 4 posts
        // nothing.
        if (cyclic_control == CYCLIC_HAT_PANS && joy_hat >= 1 && joy_hat <= 4)
            post_key(hat_pan_keys[joy_hat - 1]);
        break;
    case 1:
    case 2: {
        // Example: buttons 0x30 give index 3, which posts SCAN_1 in mode 1 and nothing in mode 2.
        int32_t code = button_field_keys[control_button_mode - 1][(buttons >> 4) & 0xf];
        if (code == CODE_GATED) {
            if (control_repeat_gate())
                post_key(CODE_ENTER_ANY);
        } else if (code != CODE_NONE) {
            post_key(code);
        }
        break;
    }
    default:
        // Button modes other than 0, 1 or 2 stop the program.
        fatal_error("Unknown joystick button mode.", CONTROL_PATH, __LINE__);
    }
    if (control_hat_on_axis) {
        // The axis reading as a percentage of 256: a reading of 40 gives 15, which posts SCAN_4;
        // above 80 nothing is posted.
        int32_t p = joy_axes[3] * 100 / 256;
        if (p <= 5)
            post_key(SCAN_2);
        else if (p <= 30)
            post_key(SCAN_4);
        else if (p <= 55)
            post_key(SCAN_3);
        else if (p <= 80)
            post_key(SCAN_1);
    }
}

void control_read()
{
    // Without power every model axis, the throttle too, is 0, and the step returns before any key
    // count is taken.
    if (!electric_keys_powered()) {
        zero_model(false);
        return;
    }
    // Every count is taken before any branch, so keys that do not act this step, such as the
    // throttle keys under Ctrl, do not carry counts into later steps.
    const axis_keys throttle_up = take_keys(SCAN_EQUALS, SCAN_PAD_PLUS);
    const axis_keys throttle_down = take_keys(SCAN_MINUS, SCAN_PAD_MINUS);
    const axis_keys heading_up = take_keys(SCAN_Z, SCAN_INSERT), heading_down = take_keys(SCAN_X, SCAN_DELETE);
    const axis_keys pitch_up = take_keys(SCAN_DOWN), pitch_down = take_keys(SCAN_UP);
    const axis_keys roll_up = take_keys(SCAN_RIGHT), roll_down = take_keys(SCAN_LEFT);
    const axis_keys f1 = take_keys(SCAN_F1), f4 = take_keys(SCAN_F4);
    const axis_keys f2 = take_keys(SCAN_F2), f3 = take_keys(SCAN_F3);
    const axis_keys zoom_up = take_keys(SCAN_STOP), zoom_down = take_keys(SCAN_COMMA);
    bool ctrl = key_is_down(SCAN_CTRL) != 0, alt = key_is_down(SCAN_ALT) != 0;

    // While Ctrl is held the keyboard throttle keeps its value instead of dropping back to 0.
    if (!ctrl)
        key_throttle = axis_step(key_throttle, throttle_up, throttle_down, CONTROL_THROTTLE_RATE);
    key_heading = axis_step(key_heading, heading_up, heading_down, CONTROL_AXIS_RATE);
    key_pitch = axis_step(key_pitch, pitch_up, pitch_down, CONTROL_AXIS_RATE);
    key_roll = axis_step(key_roll, roll_up, roll_down, CONTROL_AXIS_RATE);
    // F4 raises the yaw and F1 lowers it; F3 raises the pitch and F2 lowers it.
    hat_yaw = axis_step(hat_yaw, f4, f1, CONTROL_AXIS_RATE);
    hat_pitch = axis_step(hat_pitch, f3, f2, CONTROL_AXIS_RATE);
    look_zoom = axis_step(look_zoom, zoom_up, zoom_down, CONTROL_AXIS_RATE);

    int32_t throttle = key_throttle, rudder = key_heading;
    if (control_type == CONTROL_KEYBOARD) {
        stick_y = key_pitch;
        stick_x = key_roll;
    } else {
        // A keyboard axis that is not 0 overrides the joystick.
        stick_y = key_pitch != 0 ? key_pitch : joy_axis(2, 1);
        stick_x = key_roll != 0 ? key_roll : joy_axis(2, 0);
        // Used only when a collective control preference is set; the second device wins over the
        // throttle axis.
        if (collective_control != 0 && control_throttle_second_device)
            throttle = negate(joy_axis(3, 3));
        else if (collective_control != 0 && control_throttle_axis)
            throttle = joy_axis(2, 3);
        if (control_rudder_axis && tailrotor_control != 0)
            rudder = negate(joy_axis(2, 2));
    }
    // Buttons are posted before the early returns below, so they still work under Ctrl or Alt.
    control_buttons();

    // Ctrl, or Alt in the cockpit (the head look keys), stops the model; only a throttle on the
    // second device keeps its value.
    if (ctrl || (alt && view_mode == VIEW_COCKPIT)) {
        zero_model(control_throttle_second_device != 0);
        return;
    }
    // The counts are stored only in views that take a head look, for control_get_hat.
    if (view_look_allowed && (view_mode == VIEW_COCKPIT || view_mode == VIEW_FREE || view_mode == VIEW_PARKED)) {
        hat_counts[0] = f1.count;
        hat_counts[1] = f4.count;
        hat_counts[2] = f2.count;
        hat_counts[3] = f3.count;
    }
    model_pitch = stick_y;
    model_roll = stick_x;
    model_heading = rudder;
    model_throttle = throttle;
    // Cleared each step, so an outside-view look stops as soon as nothing drives it.
    extrn_pitch = extrn_roll = extrn_heading = extrn_throttle = 0;
    const bool yaw_held = held(f1) || held(f4), pitch_held = held(f2) || held(f3);
    // The F keys turn the outside camera while the model flies on with the stick, rudder and
    // throttle set above.
    if ((yaw_held || pitch_held) && outside_look_view() && !alt) {
        if (yaw_held)
            extrn_roll = hat_yaw;
        if (pitch_held)
            extrn_pitch = hat_pitch;
        extrn_heading = rudder;
        extrn_throttle = throttle;
        return;
    }
    // Alt in an outside view hands the stick to the camera and stops the model.
    if (alt && outside_look_view()) {
        extrn_roll = stick_x;
        extrn_pitch = stick_y;
        extrn_heading = rudder;
        extrn_throttle = throttle;
        zero_model(control_throttle_second_device != 0);
    }
}

void control_get_stick(int32_t *y, int32_t *x)
{
    *y = stick_y;
    *x = stick_x;
}

// The order matches hat_counts: F1, F4, F2, F3.
void control_get_hat(int32_t *f1, int32_t *f4, int32_t *f2, int32_t *f3)
{
    *f1 = hat_counts[0];
    *f4 = hat_counts[1];
    *f2 = hat_counts[2];
    *f3 = hat_counts[3];
}

int32_t control_type_toggle(int32_t, key_handler *)
{
    // Any value other than keyboard, 3 and 4 included, switches to keyboard.
    control_type = control_type == CONTROL_KEYBOARD ? CONTROL_JOYSTICK : CONTROL_KEYBOARD;
    return 1;
}

int32_t control_joystick_snapshot(int32_t, key_handler *)
{
    joy_read();
    // Takes a fresh reading first, so the centre is set from the stick's current position.
    joy_calibrate_centre();
    return 1;
}

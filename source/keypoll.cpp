// In-flight key polling, the hot-key table and the pause.
#include "source/keypoll.h"

#include "library/graphics/ddraw.h"
#include "library/graphics/palette.h"
#include "library/sound/channel.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "library/system/timer.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/avionics/avionics.h"
#include "source/avionics/autoland.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/dispkeys.h"
#include "source/drone/userdr.h"
#include "source/drone/wingman.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/weapons/damage.h"
#include "source/weapons/select.h"

int32_t freeze_pause_option;
int32_t debug_freeze;

namespace {

enum : int32_t { KEY_MODIFIERS = KEY_ALT | KEY_CTRL | KEY_SHIFT, KEY_SCAN_MASK = 0x7f, KEY_PRESS_MASK = 0xff };

// The camera's letters: Z, X, J, N, D, C.
const int32_t camera_letters[] = {0x2c, 0x2d, 0x24, 0x31, 0x20, 0x2e};

// Pushes a copy of the current level's handler of code (when there is one)
// so that it is found before any handler registered after it.
void handler_move_to_front(int32_t code)
{
    for (key_handler *node = key_handlers; node != nullptr && node->code != KEY_LEVEL; node = node->next) {
        if (node->code == code) {
            key_add_handler(code, node->callback);
            return;
        }
    }
}

// Whether the key dispatch would hand a press of code to a handler of the
// flight's level.
bool hotkey_handler_exists(int32_t code)
{
    for (key_handler *node = key_handlers; node != nullptr && node->code != KEY_LEVEL; node = node->next) {
        if (node->code & KEY_HELD)
            continue;
        if ((node->code & KEY_LOW_BYTE) ? (node->code & KEY_PRESS_MASK) == (code & KEY_PRESS_MASK) : node->code == code)
            return true;
    }
    return false;
}

} // namespace

int32_t electric_keys_powered()
{
    if ((failure_flags[FAILURE_ELECTRIC_BYTE] & FAILURE_ELECTRIC_BIT) == 0)
        return 1;
    int64_t since_first = (int64_t)game_time - electric_fail_time[0];
    int64_t since_second = (int64_t)game_time - electric_fail_time[1];
    return since_first > ELECTRIC_DEAD_TICKS && since_second < ELECTRIC_RESERVE_TICKS;
}

int32_t keypoll_camera_letter(int32_t code)
{
    const bool parked = view_mode == VIEW_PARKED && !autoland_active;
    if (view_mode != VIEW_FREE && !parked)
        return 0;
    // The free camera moves with the plain and Shift letters; the parked
    // camera turns with the Ctrl letters as well.
    const int32_t modifiers = code & KEY_MODIFIERS;
    if (modifiers != 0 && modifiers != KEY_SHIFT && !(parked && modifiers == KEY_CTRL))
        return 0;
    bool letter = false;
    for (int32_t l : camera_letters)
        letter = letter || (code & KEY_SCAN_MASK) == l;
    // Only a press a hot key would also take acts twice.
    return letter && hotkey_handler_exists(code) ? 1 : 0;
}

void keypoll_dispatch()
{
    int32_t powered = electric_keys_powered();
    input_event event;
    while (event_get(&event)) {
        if (event.type != EV_KEY)
            continue;
        if (!powered && key_is_assignable(event.code))
            continue;
        if (keypoll_camera_letter(event.code))
            continue;
        key_event_handle(&event);
    }
    key_dispatch_held(powered ? 0 : 1);
}

void hotkeys_register_all()
{
    display_keys_register();
    viewkeys_register();
    pause_register();
    fxgloop_keys_register();
    models_register_keys();
    userdr_bind_keys();
    view_register_keys();
    vcockpit_register_keys();
    avionics_register_keys();
    mfd_register_keys();
    lantirn_register_keys();
    apweapon_register_keys();
    radio_bind_keys();
    wingman_bind_keys();
    msgline_register_key();
    // The shoulder views (9 and 0 with any modifiers) came after the display
    // keys; Shift+Alt+9 and Shift+Alt+0 stay the display keys' steps.
    handler_move_to_front(KEY_CODE_SHIFT_ALT_9);
    handler_move_to_front(KEY_CODE_SHIFT_ALT_0);
}

void pause_register() { key_add_handler(KEY_CODE_P, pause_key); }

int32_t pause_fade_level(int32_t step)
{
    return (int32_t)((int64_t)step * 0x7fffffff / PAUSE_LEVEL_DIVISOR);
}

int32_t pause_key(int32_t, key_handler *)
{
    if (freeze_pause_option) {
        debug_freeze = !debug_freeze;
        return 1;
    }
    if (game_mode != GAME_SINGLE)
        return 1;
    sound_channels_pause();
    input_discard_pending();
    palette_effect *fade = palette_effect_new(0, 0, 0, 256, 0, 0, 0, 0);
    for (int32_t i = 0; i < PAUSE_DARKEN_STEPS; i++) {
        palette_effect_set_level(fade, pause_fade_level(i), 1);
        display_wait_vblank();
    }
    for (;;) {
        int32_t code = input_wait_key();
        if ((code & KEY_PRESS_MASK) == SCAN_P)
            break;
    }
    for (int32_t n = PAUSE_BRIGHTEN_FROM; n >= 0; n--) {
        palette_effect_set_level(fade, pause_fade_level(n), 1);
        display_wait_vblank();
    }
    palette_effect_set_level(fade, 0, 1);
    palette_effect_free(fade);
    input_discard_pending();
    ticks_frame_delta();
    sound_channels_resume();
    return 1;
}

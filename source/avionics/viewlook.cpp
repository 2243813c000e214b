// Head look angles: F1 and F4 turn the look left and right, F2 and F3 up
// and down, while Alt is held, in the cockpit, free camera and parked views.
#include "source/avionics/viewlook.h"

#include <algorithm>

#include "library/system/key.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/view.h"
#include "source/control.h"
#include "source/fxgloop.h"
#include "source/radar/radar.h"

viewlook_state_record viewlook_state;

namespace {

// The look keys' scan codes.
enum : int32_t { SCAN_F1 = 0x3b, SCAN_F2 = 0x3c, SCAN_F3 = 0x3d, SCAN_F4 = 0x3e };

int32_t limit(int32_t angle, int32_t range) { return std::clamp(angle, -range, range); }

// The turn of one call while a key is held: the rate times the step's time.
int32_t look_step() { return (int32_t)((VIEWLOOK_RATE * frame_dt_fixed) >> 31); }

int32_t turned(int32_t angle, int32_t minus, int32_t plus)
{
    const int64_t a = (int64_t)angle + (plus ? look_step() : 0) - (minus ? look_step() : 0);
    return (int32_t)std::clamp<int64_t>(a, INT32_MIN, INT32_MAX);
}

struct look_keys {
    int32_t left, right, down, up;
    bool pan() const { return left || right; }
    bool tilt() const { return down || up; }
};

look_keys look_keys_read()
{
    // The held counts come as F1, F4, F2, F3: left, right, up, down.
    look_keys k{};
    control_get_hat(&k.left, &k.right, &k.up, &k.down);
    k.left = k.left || key_is_down(SCAN_F1);
    k.right = k.right || key_is_down(SCAN_F4);
    k.up = k.up || key_is_down(SCAN_F2);
    k.down = k.down || key_is_down(SCAN_F3);
    return k;
}

void external_look(const look_keys &k)
{
    viewlook_state_record &s = viewlook_state;
    if (k.pan()) {
        target_lock_clear();
        viewlook_set_external(turned(s.external_pan, k.left, k.right), s.external_tilt);
        cockpit_refresh();
    }
    if (k.tilt()) {
        target_lock_clear();
        viewlook_set_external(s.external_pan, turned(s.external_tilt, k.down, k.up));
        cockpit_refresh();
    }
}

void cockpit_look(const look_keys &k)
{
    viewlook_state_record &s = viewlook_state;
    if (k.pan()) {
        viewlook_set_cockpit(turned(s.cockpit_pan, k.left, k.right), s.cockpit_tilt);
        cockpit_refresh();
    }
    if (k.tilt()) {
        viewlook_set_cockpit(s.cockpit_pan, turned(s.cockpit_tilt, k.down, k.up));
        cockpit_refresh();
    }
}

// In the cockpit view the external pair goes back to 0 and the whole panel
// is redrawn each call (unless a lock request is pending).
void cockpit_look_recentres_external()
{
    if (target_lock_pending())
        return;
    viewlook_state.external_pan = viewlook_state.external_tilt = 0;
    cockpit_refresh();
}

} // namespace

void viewlook_get_cockpit(int32_t *pan, int32_t *tilt)
{
    *pan = viewlook_state.cockpit_pan;
    *tilt = viewlook_state.cockpit_tilt;
}

void viewlook_set_cockpit(int32_t pan, int32_t tilt)
{
    viewlook_state.cockpit_pan = limit(pan, VIEWLOOK_PAN_LIMIT);
    viewlook_state.cockpit_tilt = limit(tilt, VIEWLOOK_TILT_LIMIT);
}

void viewlook_set_external(int32_t pan, int32_t tilt)
{
    if (view_mode == VIEW_FREE) {
        pan = limit(pan, VIEWLOOK_FREE_LIMIT);
        tilt = limit(tilt, VIEWLOOK_FREE_LIMIT);
    } else if (view_mode == VIEW_PARKED) {
        pan = limit(pan, VIEWLOOK_PARKED_LIMIT);
        tilt = limit(tilt, VIEWLOOK_PARKED_LIMIT);
    }
    viewlook_state.external_pan = pan;
    viewlook_state.external_tilt = tilt;
}

void viewlook_update()
{
    const bool enabled = key_is_down(SCAN_ALT) != 0;
    switch (view_mode) {
    case VIEW_FREE:
    case VIEW_PARKED:
        if (enabled)
            external_look(look_keys_read());
        break;
    case VIEW_COCKPIT:
        if (enabled)
            cockpit_look(look_keys_read());
        cockpit_look_recentres_external();
        break;
    default:
        break;
    }
}

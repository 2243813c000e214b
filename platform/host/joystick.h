// The joystick as the host sees it: the SDL joystick, or the one a headless
// script moves. Axes run 1 to 65535 (centre 32768), as the window system's
// joystick reports them; 0 is an axis the stick does not have. Button bit n
// is button n. The point of view (the hat) is in hundredths of a degree
// clockwise from forward, HOST_JOY_POV_CENTRED when the hat is at rest, and
// HOST_JOY_POV_NONE on a stick without a hat.
#pragma once
#include <cstdint>

enum : uint32_t { HOST_JOY_POV_CENTRED = 0xFFFF, HOST_JOY_POV_NONE = 0xFFFFFFFFu };

struct host_joystick_state {
    bool present = false;
    uint32_t axes[6] = {32768, 32768, 32768, 32768, 32768, 32768};   // X, Y, Z, R, U, V
    uint32_t buttons = 0;
    uint32_t pov = HOST_JOY_POV_NONE;
};

// Any thread.
void host_joystick_read(host_joystick_state *state);

// The backends' side. A stick that comes (or goes) starts centred with no
// button down; the axes beyond its axis count read 0, and its hat (when it
// has one) is at rest.
void host_joystick_set_present(bool present, int axis_count = 6, bool has_hat = false);
void host_joystick_set_axis(int axis, uint32_t value);
void host_joystick_set_button(int button, bool down);
void host_joystick_set_pov(uint32_t pov);

// An SDL axis value (-32768..32767) on the window system's scale: 1..65535,
// so that the stick at its far end is never taken for a missing axis.
inline uint32_t host_joystick_axis_from_sdl(int32_t value)
{
    int32_t v = value + 32768;
    return v < 1 ? 1u : (uint32_t)v;
}

// An SDL hat position (bits up 1, right 2, down 4, left 8) as a point of view.
uint32_t host_joystick_pov_from_hat(uint32_t hat_bits);

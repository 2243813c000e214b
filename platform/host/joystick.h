// The joystick as the host sees it: the SDL joystick, or the one a headless
// script moves. Axes run 0 to 65535 (centre 32768), as the window system's
// joystick reports them; button bit n is button n.
#pragma once
#include <cstdint>

struct host_joystick_state {
    bool present = false;
    uint32_t axes[6] = {32768, 32768, 32768, 32768, 32768, 32768};   // X, Y, Z, R, U, V
    uint32_t buttons = 0;
};

// Any thread.
void host_joystick_read(host_joystick_state *state);

// The backends' side.
void host_joystick_set_present(bool present);
void host_joystick_set_axis(int axis, uint32_t value);
void host_joystick_set_button(int button, bool down);

/*
 * Holds the single joystick state that the backends write and any thread copies out. Every read
 * and write takes one mutex, so a reader always gets a whole state. host_joystick_set_present
 * rebuilds the state from its defaults, and the axis, button and hat setters then change single
 * fields of it.
 */
#include "platform/host/joystick.h"

#include <mutex>

namespace {
// Never destroyed: the timer and the cooperative threads may read it while
// the process exits.
struct joystick_shared {
    std::mutex lock;
    host_joystick_state state;
};
joystick_shared &joystick()
{
    // Being a function-local static, the record is made by whichever thread calls first, and the
    // language makes that first creation free of races.
    static joystick_shared *shared = new joystick_shared;
    return *shared;
}
} // namespace

void host_joystick_read(host_joystick_state *state)
{
    std::lock_guard<std::mutex> hold(joystick().lock);
    *state = joystick().state;
}

void host_joystick_set_present(bool present, int axis_count, bool has_hat)
{
    std::lock_guard<std::mutex> hold(joystick().lock);
    host_joystick_state &state = joystick().state;
    state = host_joystick_state();
    state.present = present;
    // Axes from axis_count up to 5 read 0. For example, a count of 2 keeps X and Y at 32768 and
    // zeroes Z to V, while a negative count zeroes all six.
    for (int axis = axis_count < 0 ? 0 : axis_count; axis < 6; axis++)
        state.axes[axis] = 0;
    if (has_hat)
        state.pov = HOST_JOY_POV_CENTRED;
}

void host_joystick_set_axis(int axis, uint32_t value)
{
    if (axis < 0 || axis >= 6)
        return;
    std::lock_guard<std::mutex> hold(joystick().lock);
    joystick().state.axes[axis] = value > 65535 ? 65535 : value;
}

void host_joystick_set_button(int button, bool down)
{
    if (button < 0 || button >= 32)
        return;
    std::lock_guard<std::mutex> hold(joystick().lock);
    uint32_t bit = 1u << button;
    joystick().state.buttons = down ? (joystick().state.buttons | bit) : (joystick().state.buttons & ~bit);
}

void host_joystick_set_pov(uint32_t pov)
{
    std::lock_guard<std::mutex> hold(joystick().lock);
    joystick().state.pov = pov;
}

uint32_t host_joystick_pov_from_hat(uint32_t hat_bits)
{
    // Up, right, down, left; the diagonals lie between them.
    static const uint32_t pov_by_bits[16] = {
        HOST_JOY_POV_CENTRED, 0,     9000,  4500,  18000, HOST_JOY_POV_CENTRED, 13500, 9000,
        27000,                31500, HOST_JOY_POV_CENTRED, 0, 22500, 27000, 18000, HOST_JOY_POV_CENTRED,
    };
    return pov_by_bits[hat_bits & 15];
}

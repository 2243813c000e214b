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
    static joystick_shared *shared = new joystick_shared;
    return *shared;
}
} // namespace

void host_joystick_read(host_joystick_state *state)
{
    std::lock_guard<std::mutex> hold(joystick().lock);
    *state = joystick().state;
}

void host_joystick_set_present(bool present)
{
    std::lock_guard<std::mutex> hold(joystick().lock);
    joystick().state = host_joystick_state();
    joystick().state.present = present;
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

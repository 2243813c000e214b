#include "platform/host/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/host/backend.h"
#include "platform/host/mmtimer.h"

namespace {

using steady = std::chrono::steady_clock;

// The monotonic time at which the host opened, in nanoseconds.
std::atomic<int64_t> clock_origin_ns{0};

int64_t steady_ns() { return std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now().time_since_epoch()).count(); }

} // namespace

void host_clock_open(bool virtual_clock)
{
    clock_origin_ns.store(steady_ns(), std::memory_order_relaxed);
    host_timer_set_virtual(virtual_clock);
}

void host_clock_close() { host_timer_set_virtual(false); }

bool host_clock_is_virtual() { return host_timer_is_virtual(); }

int64_t host_clock_us()
{
    if (host_timer_is_virtual())
        return host_timer_virtual_now();
    return (steady_ns() - clock_origin_ns.load(std::memory_order_relaxed)) / 1000;
}

void host_clock_step()
{
    if (host_timer_is_virtual())
        host_clock_step_virtual();
}

void host_clock_pause()
{
    if (host_timer_is_virtual())
        host_clock_step_virtual();
    else
        std::this_thread::sleep_for(std::chrono::microseconds(HOST_CLOCK_PAUSE_US));
}

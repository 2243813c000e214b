#include "platform/host/clock.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <chrono>
#include <thread>

#include "platform/host/backend.h"
#include "platform/host/mmtimer.h"

namespace {

using steady = std::chrono::steady_clock;

// The monotonic time at which the host opened, in nanoseconds.
std::atomic<int64_t> clock_origin_ns{0};

int64_t steady_ns() { return std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now().time_since_epoch()).count(); }

// The scripted frame times: written by the window thread, read by the frame
// loop, never at the same time on the virtual clock (the window thread works
// only while the caller waits on it), but kept under a lock all the same.
std::mutex frame_ticks_lock;
int32_t frame_ticks_list[HOST_FRAME_TICKS_MAX];
int32_t frame_ticks_count;
int32_t frame_ticks_next;

} // namespace

void host_clock_set_frame_ticks(const int32_t *ticks, int32_t count)
{
    std::lock_guard<std::mutex> hold(frame_ticks_lock);
    if (count > HOST_FRAME_TICKS_MAX)
        count = HOST_FRAME_TICKS_MAX;
    frame_ticks_count = count < 0 ? 0 : count;
    for (int32_t i = 0; i < frame_ticks_count; i++)
        frame_ticks_list[i] = std::clamp<int32_t>(ticks[i], 1, 200);
    frame_ticks_next = 0;
}

int32_t host_clock_next_frame_ticks()
{
    if (!host_timer_is_virtual())
        return 0;
    std::lock_guard<std::mutex> hold(frame_ticks_lock);
    if (frame_ticks_count == 0)
        return HOST_FRAME_TICKS_DEFAULT;
    int32_t ticks = frame_ticks_list[frame_ticks_next];
    frame_ticks_next = (frame_ticks_next + 1) % frame_ticks_count;
    return ticks;
}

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

namespace {
std::atomic<int32_t> clock_holds;

// A held clock does not step: the caller rests a moment of real time.
bool host_clock_rest_if_held()
{
    if (clock_holds.load(std::memory_order_acquire) <= 0)
        return false;
    std::this_thread::sleep_for(std::chrono::microseconds(HOST_CLOCK_PAUSE_US));
    return true;
}
} // namespace

void host_clock_hold(bool on)
{
    if (on)
        clock_holds.fetch_add(1, std::memory_order_acq_rel);
    else if (clock_holds.fetch_sub(1, std::memory_order_acq_rel) <= 0)
        clock_holds.fetch_add(1, std::memory_order_acq_rel);   // never below zero
}

bool host_clock_held() { return clock_holds.load(std::memory_order_acquire) > 0; }

void host_clock_step()
{
    if (host_timer_is_virtual() && !host_clock_rest_if_held())
        host_clock_step_virtual();
}

void host_clock_pause()
{
    if (host_timer_is_virtual() && !host_clock_rest_if_held())
        host_clock_step_virtual();
    else
        std::this_thread::sleep_for(std::chrono::microseconds(HOST_CLOCK_PAUSE_US));
}

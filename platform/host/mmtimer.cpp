#include "platform/host/mmtimer.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace {

constexpr int TIMER_SLOTS = 4;

struct host_timer {
    uint32_t id = 0;
    uint32_t period_us = 0;
    host_timer_callback callback = nullptr;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Never destroyed: a timer may still run while the process exits.
struct timer_shared {
    std::mutex lock;
    host_timer *slots[TIMER_SLOTS] = {};
    uint32_t next_id = 1;
};

timer_shared &timers()
{
    static timer_shared *shared = new timer_shared;
    return *shared;
}

thread_local host_timer *timer_self = nullptr;

void timespec_add_us(timespec &t, uint32_t us)
{
    t.tv_nsec += (long)us * 1000;
    while (t.tv_nsec >= 1000000000) {
        t.tv_nsec -= 1000000000;
        t.tv_sec++;
    }
}

int64_t timespec_us(const timespec &t) { return (int64_t)t.tv_sec * 1000000 + t.tv_nsec / 1000; }

void timer_run(host_timer *timer)
{
    timer_self = timer;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    while (!timer->stop) {
        timespec_add_us(deadline, timer->period_us);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
        if (timer->stop)
            break;
        timer->callback();
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (timespec_us(now) - timespec_us(deadline) > 100000)
            deadline = now;
    }
}

} // namespace

uint32_t host_timer_start(uint32_t period_us, host_timer_callback callback)
{
    if (period_us == 0 || callback == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(timers().lock);
    for (host_timer *&slot : timers().slots) {
        if (slot != nullptr)
            continue;
        host_timer *timer = new host_timer;
        timer->id = timers().next_id++;
        if (timers().next_id == 0)
            timers().next_id = 1;
        timer->period_us = period_us;
        timer->callback = callback;
        try {
            timer->thread = std::thread(timer_run, timer);
        } catch (const std::system_error &) {
            delete timer;
            return 0;
        }
        slot = timer;
        return timer->id;
    }
    return 0;
}

void host_timer_kill(uint32_t id)
{
    host_timer *timer = nullptr;
    {
        std::lock_guard<std::mutex> hold(timers().lock);
        for (host_timer *&slot : timers().slots) {
            if (slot != nullptr && slot->id == id) {
                timer = slot;
                slot = nullptr;
            }
        }
    }
    if (timer == nullptr)
        return;
    timer->stop = true;
    if (timer_self == timer) {
        // Killed from its own callback: the thread ends when the callback
        // returns; the record stays with it.
        timer->thread.detach();
        return;
    }
    timer->thread.join();
    delete timer;
}

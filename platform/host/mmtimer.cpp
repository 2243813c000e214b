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
// A real timer that has fallen this far behind drops the periods it missed.
constexpr int64_t TIMER_CATCH_UP_LIMIT_US = 100000;

struct host_timer {
    uint32_t id = 0;
    uint32_t period_us = 0;
    host_timer_callback callback = nullptr;
    std::atomic<bool> stop{false};
    std::thread thread;
    // A virtual timer: no thread; its next deadline on the virtual time.
    bool virtual_timer = false;
    int64_t deadline_us = 0;
};

// Never destroyed: a timer may still run while the process exits.
struct timer_shared {
    std::mutex lock;
    host_timer *slots[TIMER_SLOTS] = {};
    uint32_t next_id = 1;
    std::atomic<bool> virtual_mode{false};
    std::atomic<int64_t> virtual_now{0};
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
        if (timespec_us(now) - timespec_us(deadline) > TIMER_CATCH_UP_LIMIT_US)
            deadline = now;
    }
}

// The virtual timer due first at or before limit (the earliest started of
// those due together), or null. Called with the lock held.
host_timer *timer_first_due(int64_t limit)
{
    host_timer *first = nullptr;
    for (host_timer *timer : timers().slots) {
        if (timer == nullptr || !timer->virtual_timer || timer->deadline_us > limit)
            continue;
        if (first == nullptr || timer->deadline_us < first->deadline_us ||
            (timer->deadline_us == first->deadline_us && timer->id < first->id))
            first = timer;
    }
    return first;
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
        if (timers().virtual_mode.load(std::memory_order_relaxed)) {
            timer->virtual_timer = true;
            timer->deadline_us = timers().virtual_now.load(std::memory_order_relaxed) + period_us;
        } else {
            try {
                timer->thread = std::thread(timer_run, timer);
            } catch (const std::system_error &) {
                delete timer;
                return 0;
            }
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
    if (timer->virtual_timer) {
        // Its callback, even when it is the one running, is a plain call
        // that no longer needs the record.
        delete timer;
        return;
    }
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

void host_timer_set_virtual(bool on)
{
    std::lock_guard<std::mutex> hold(timers().lock);
    timers().virtual_mode.store(on, std::memory_order_relaxed);
    timers().virtual_now.store(0, std::memory_order_relaxed);
}

bool host_timer_is_virtual() { return timers().virtual_mode.load(std::memory_order_relaxed); }

int64_t host_timer_virtual_now() { return timers().virtual_now.load(std::memory_order_relaxed); }

void host_timer_advance(uint32_t us)
{
    std::unique_lock<std::mutex> hold(timers().lock);
    int64_t target = timers().virtual_now.load(std::memory_order_relaxed) + us;
    while (host_timer *timer = timer_first_due(target)) {
        host_timer_callback callback = timer->callback;
        timers().virtual_now.store(timer->deadline_us, std::memory_order_relaxed);
        timer->deadline_us += timer->period_us;
        // The callback may start or kill timers (itself too): it runs
        // without the lock, and the record is not touched after it.
        hold.unlock();
        callback();
        hold.lock();
    }
    timers().virtual_now.store(target, std::memory_order_relaxed);
}

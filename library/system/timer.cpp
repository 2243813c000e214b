// The tick clock. The platform timer fires every 5 ms of the program clock
// (the monotonic clock, or the virtual clock of a scripted run) at absolute
// deadlines; every second firing is the 10 ms timer callback and the other
// publishes the half step. The count and the half step are published
// together as one word, so the tick time never steps back: a reader never
// sees a new half step with an old count or an old half step with a new
// count.
#include "library/system/timer.h"

#include "library/system/exit.h"
#include "library/system/window.h"
#include "platform/host/clock.h"
#include "platform/host/mmtimer.h"

std::atomic<int32_t> timer_count;
std::atomic<uint32_t> timer_id;
int32_t ticks_frame_last;
uint32_t perf_stamps[4];
std::atomic<timer_tick_routine> timer_tick_handler;
std::atomic<timer_hook_routine> timer_joystick_pointer_handler;

namespace {

// The virtual timer's id: no thread runs behind it.
constexpr uint32_t TIMER_VIRTUAL_ID = 0xffffffffu;
// The platform timer's period: half the 10 ms period.
constexpr uint32_t TIMER_HALF_PERIOD_US = 5000;

// 2 x timer_count + half step, published as one word. Written only by the
// timer, read anywhere: it carries nothing but itself, so every access is
// relaxed.
std::atomic<int32_t> tick_word;
// The timer's own: 0 when the next half period is the first half's end, 1
// at the period's end. Set before the timer starts.
int32_t timer_phase;
bool timer_virtual;
int32_t timer_stored_args[4];

int32_t tick_double(int32_t count) { return (int32_t)((uint32_t)count * 2u); }

// Every 5 ms: the half step, then the 10 ms callback.
void timer_half_period()
{
    if (timer_phase == 0) {
        timer_phase = 1;
        if (program_exiting.load(std::memory_order_relaxed) == 0 && app_active.load(std::memory_order_relaxed) == 1)
            tick_word.store((int32_t)((uint32_t)tick_double(timer_count.load(std::memory_order_relaxed)) + 1u),
                            std::memory_order_relaxed);
        return;
    }
    timer_phase = 0;
    timer_callback();
}

} // namespace

void timer_callback()
{
    if (program_exiting.load(std::memory_order_relaxed) != 0) {
        uint32_t id = timer_id.exchange(0);
        if (id != 0 && id != TIMER_VIRTUAL_ID)
            host_timer_kill(id);
        return;
    }
    if (app_active.load(std::memory_order_relaxed) != 1)
        return;
    int32_t count = (int32_t)((uint32_t)timer_count.load(std::memory_order_relaxed) + 1u);
    timer_count.store(count, std::memory_order_relaxed);
    tick_word.store(tick_double(count), std::memory_order_relaxed);
    if (timer_tick_routine tick = timer_tick_handler.load())
        tick(count);
    if (timer_hook_routine pointer_step = timer_joystick_pointer_handler.load())
        pointer_step();
}

int32_t timer_start()
{
    if (timer_id != 0)
        return 1;
    timer_phase = 0;
    if (timer_virtual) {
        timer_id = TIMER_VIRTUAL_ID;
        return 1;
    }
    timer_id = host_timer_start(TIMER_HALF_PERIOD_US, timer_half_period);
    return timer_id != 0 ? 1 : 0;
}

void timer_stop()
{
    uint32_t id = timer_id.exchange(0);
    if (id != 0 && id != TIMER_VIRTUAL_ID)
        host_timer_kill(id);
}

void timer_stop_wrapper() { timer_stop(); }

int32_t ticks_now() { return tick_word.load(std::memory_order_relaxed); }

int32_t ticks_coarse() { return tick_double(timer_count.load(std::memory_order_relaxed)); }

int32_t ticks_frame_delta()
{
    int32_t now = ticks_now();
    int32_t delta = (int32_t)((uint32_t)now - (uint32_t)ticks_frame_last);
    ticks_frame_last = now;
    if (delta <= 0)
        return 1;
    if (delta > 200)
        return 200;
    return delta;
}

int32_t ticks_busy_wait(int32_t n)
{
    int32_t start = ticks_now();
    int32_t passed;
    for (;;) {
        passed = (int32_t)((uint32_t)ticks_now() - (uint32_t)start);
        if (passed > n)
            return passed;
        // A fixed point of the virtual clock; the real clock moves by itself.
        if (host_clock_is_virtual())
            host_clock_step();
    }
}

void ticks_pause() { host_clock_pause(); }

void ticks_step(int32_t ticks)
{
    if (!host_clock_is_virtual())
        return;
    for (int32_t i = 0; i < ticks; i++)
        host_clock_step();
}

int32_t ticks_script_frame() { return host_clock_next_frame_ticks(); }

void ticks_restart() {}

long double perf_clock_elapsed()
{
    long double first = (long double)perf_stamps[0] * 4294967296.0L + (long double)perf_stamps[1];
    long double second = (long double)perf_stamps[2] * 4294967296.0L + (long double)perf_stamps[3];
    return second - first;
}

void timer_store_args(int32_t a, int32_t b, int32_t c, int32_t d)
{
    timer_stored_args[0] = a;
    timer_stored_args[1] = b;
    timer_stored_args[2] = c;
    timer_stored_args[3] = d;
}

void timer_use_virtual_clock() { timer_virtual = true; }

void timer_reset()
{
    timer_stop();
    timer_virtual = false;
    timer_phase = 0;
    timer_count.store(0, std::memory_order_relaxed);
    tick_word.store(0, std::memory_order_relaxed);
    ticks_frame_last = 0;
    timer_tick_handler = nullptr;
    timer_joystick_pointer_handler = nullptr;
}

void timer_virtual_advance_ticks(int32_t ticks)
{
    for (int32_t i = 0; i < ticks; i++)
        timer_half_period();
}


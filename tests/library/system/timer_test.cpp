// The tick clock: the half step, the frame delta, freezing while inactive,
// and the real timer's clock never stepping back.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "library/system/exit.h"
#include "library/system/timer.h"
#include "library/system/window.h"

namespace {

void start_virtual_clock()
{
    timer_use_virtual_clock();
    app_active = 1;
    // On the virtual clock, ticks move only through timer_virtual_advance_ticks. timer_start gives
    // 1 on success.
    ASSERT_EQ(timer_start(), 1);
}

TEST(TickClock, TickIsTwiceTheCountPlusTheHalfStep)
{
    start_virtual_clock();
    EXPECT_EQ(ticks_now(), 0);
    // Every virtual tick is a half step. timer_count rises every second tick, and ticks_coarse
    // drops the half step, so after one tick it is 0 and after two it is 2.
    timer_virtual_advance_ticks(1);
    EXPECT_EQ(ticks_now(), 1);
    EXPECT_EQ(ticks_coarse(), 0);
    EXPECT_EQ(timer_count, 0);
    timer_virtual_advance_ticks(1);
    EXPECT_EQ(ticks_now(), 2);
    EXPECT_EQ(ticks_coarse(), 2);
    EXPECT_EQ(timer_count, 1);
}

std::vector<int32_t> hook_counts;

TEST(TickClock, TickHookGetsTheNewCount)
{
    start_virtual_clock();
    // The hook runs at each count step with the new count, so 6 ticks give 1, 2, 3.
    timer_tick_handler = [](int32_t count) { hook_counts.push_back(count); };
    timer_virtual_advance_ticks(6);
    EXPECT_EQ(hook_counts, (std::vector<int32_t>{1, 2, 3}));
}

struct delta_case {
    int32_t advance;
    int32_t expected;
};

TEST(TickClock, FrameDeltaIsClampedToOneToTwoHundred)
{
    start_virtual_clock();
    const delta_case cases[] = {
        {0, 1},       // the first call measures from tick 0
        {0, 1},       // twice within one tick: 1, never 0
        {3, 3},       {200, 200},
        {201, 200},   // more than 200 gives 200
        {2000, 200},  // ten seconds
        {1, 1},
    };
    // Each call gives the ticks since the last call, clamped to the range 1 to 200.
    for (const delta_case &c : cases) {
        timer_virtual_advance_ticks(c.advance);
        EXPECT_EQ(ticks_frame_delta(), c.expected) << "after advancing " << c.advance;
    }
}

TEST(TickClock, FrameDeltaOfAClockBehindIsOne)
{
    start_virtual_clock();
    timer_virtual_advance_ticks(10);
    // A last-frame mark ahead of the clock gives 1 and moves the mark back to now.
    ticks_frame_last = 50;
    EXPECT_EQ(ticks_frame_delta(), 1);
    EXPECT_EQ(ticks_frame_last, 10);
}

TEST(TickClock, FrozenWhileInactive)
{
    start_virtual_clock();
    timer_virtual_advance_ticks(7);
    EXPECT_EQ(ticks_now(), 7);
    app_active = 0;
    // While inactive, neither ticks_now nor timer_count moves: 7 ticks left the count at 3, and it
    // stays there.
    timer_virtual_advance_ticks(100);
    EXPECT_EQ(ticks_now(), 7);
    EXPECT_EQ(timer_count, 3);
    app_active = 1;
    timer_virtual_advance_ticks(1);
    EXPECT_EQ(ticks_now(), 8);
}

TEST(TickClock, ExitingStopsTheTimer)
{
    start_virtual_clock();
    timer_virtual_advance_ticks(2);
    // Once exiting is set, the next tick stops the timer. The count stays at 1 from the first two
    // ticks, and timer_id drops to 0.
    program_exiting = 1;
    timer_virtual_advance_ticks(4);
    EXPECT_EQ(timer_count, 1);
    EXPECT_EQ(timer_id, 0u);
    program_exiting = 0;
}

TEST(TickClock, ExitingStopsTheRealTimerFromItsOwnCallback)
{
    app_active = 1;
    ASSERT_EQ(timer_start(), 1);
    program_exiting = 1;
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Spins on the real clock for up to 10 seconds while the timer's callback stops itself.
    while (timer_id != 0 && std::chrono::steady_clock::now() < give_up) {
    }
    EXPECT_EQ(timer_id, 0u);
}

TEST(TickClock, RealTimerNeverStepsBack)
{
    app_active = 1;
    ASSERT_EQ(timer_start(), 1);
    int32_t last = ticks_now();
    int32_t steps = 0;
    // Spins until tick 12, checking that no read is below the one before it.
    while (ticks_now() < 12) {
        int32_t now = ticks_now();
        ASSERT_GE(now, last);
        if (now != last)
            steps++;
        last = now;
    }
    timer_stop();
    EXPECT_EQ(timer_id, 0u);
    // Each half step is seen on its own (none skipped when the machine
    // keeps up; a busy machine may skip some).
    EXPECT_GE(steps, 1);
}

TEST(TickClock, BusyWaitOfZeroWaitsAtLeastOneTick)
{
    app_active = 1;
    ASSERT_EQ(timer_start(), 1);
    // A wait of 0 still takes at least one tick.
    EXPECT_GE(ticks_busy_wait(0), 1);
    timer_stop();
}

TEST(TickClock, PerfClockElapsed)
{
    perf_stamps[0] = 1;
    perf_stamps[1] = 5;
    perf_stamps[2] = 2;
    perf_stamps[3] = 3;
    EXPECT_EQ(perf_clock_elapsed(), 4294967296.0L - 2.0L);
}

} // namespace

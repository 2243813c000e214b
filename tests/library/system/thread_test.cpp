// The scheduler on the virtual clock: which thread runs next, in which order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/debug/fatal.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "support/tempdir.h"

namespace {

// Cooperative threads run one at a time, so the log needs no lock.
std::string run_log;
// Set when the last expected thread finishes. The System thread waits on it in wait_for_threads.
std::atomic<int32_t> done_flag;
int32_t threads_done;
int32_t threads_expected;

void thread_finished()
{
    // Only the threads_expected-th finish sets the flag. With 0 expected, no finish ever sets it.
    if (++threads_done == threads_expected)
        done_flag = 1;
}

void start_threads(int32_t expected)
{
    // The virtual clock with app_active at 1 keeps ticks moving only when the test advances them.
    // thread_init makes the calling thread the System slot.
    timer_use_virtual_clock();
    app_active = 1;
    thread_init();
    run_log.clear();
    done_flag = 0;
    threads_done = 0;
    threads_expected = expected;
}

// The System thread waits until every test thread has finished.
void wait_for_threads()
{
    thread_wait_flag(&done_flag);
    thread_wait_flag(nullptr);
}

void letter_loop(char letter, int turns)
{
    for (int i = 0; i < turns; i++) {
        run_log += letter;
        // Each yield is one scheduling decision, so the log shows which thread was picked at each
        // one.
        thread_yield();
    }
    thread_finished();
}

void thread_a4() { letter_loop('A', 4); }
void thread_b4() { letter_loop('B', 4); }

TEST(Scheduler, TwoEqualThreadsAlternateAndTheLaterSlotWinsTies)
{
    start_threads(2);
    thread_create("A", thread_a4, 0, 0);
    thread_create("B", thread_b4, 0, 0);
    wait_for_threads();
    // Both start at virtual time 100: B, later in the table, goes first.
    EXPECT_EQ(run_log, "BABABABA");
}

std::atomic<int32_t> stop_fast;
void thread_fast()
{
    // Each turn charges a thread its period in virtual time, so at period 10 this thread runs ten
    // turns for each turn of a period-100 thread.
    thread_set_period(10);
    while (stop_fast == 0) {
        run_log += 'f';
        thread_yield();
    }
    thread_finished();
}

void thread_slow()
{
    for (int i = 0; i < 5; i++) {
        run_log += 'S';
        thread_yield();
    }
    // The fast thread stops only after the slow thread's fifth turn, which gives five groups of S
    // followed by ten f.
    stop_fast = 1;
    thread_finished();
}

TEST(Scheduler, PeriodTenRunsTenTurnsForEachTurnOfPeriodHundred)
{
    start_threads(2);
    thread_create("Fast", thread_fast, 0, 0);
    thread_create("Slow", thread_slow, 0, 0);
    wait_for_threads();
    // Ten turns of the fast thread for each turn of the slow one.
    std::string ten_to_one;
    for (int i = 0; i < 5; i++)
        ten_to_one += "S" + std::string(10, 'f');
    EXPECT_EQ(run_log, ten_to_one);
}

int32_t sleeper_woke_at = -1;
void thread_sleeper()
{
    thread_sleep(200);
    // The tick at which the sleeper was picked again.
    sleeper_woke_at = ticks_now();
    thread_finished();
}

void thread_ticker()
{
    while (sleeper_woke_at < 0) {
        // Each ticker turn moves the clock 10 ticks, so the sleeper's 200-tick sleep ends only
        // after 20 turns.
        timer_virtual_advance_ticks(10);
        run_log += 't';
        thread_yield();
    }
    thread_finished();
}

TEST(Scheduler, SleeperIsNotChosenBeforeItsWakeTime)
{
    start_threads(2);
    thread_create("Ticker", thread_ticker, 0, 0);
    thread_create("Sleeper", thread_sleeper, 0, 0);
    wait_for_threads();
    // Its virtual time is the least all along; only the clock holds it.
    EXPECT_EQ(sleeper_woke_at, 200);
}

std::atomic<int32_t> watched_word;
void thread_setter()
{
    for (int i = 0; i < 5; i++) {
        run_log += 'x';
        thread_yield();
    }
    // The word is looked at only at the next decision, so W follows the setter's yield after S,
    // and y comes after W.
    watched_word = 1;
    run_log += 'S';
    thread_yield();
    run_log += 'y';
    thread_finished();
}

void thread_waiter()
{
    thread_wait_flag(&watched_word);
    run_log += 'W';
    thread_wait_flag(nullptr);
    thread_finished();
}

TEST(Scheduler, WaiterRunsOnlyAtTheDecisionAfterItsWordIsSet)
{
    start_threads(2);
    thread_create("Setter", thread_setter, 0, 0);
    thread_create("Waiter", thread_waiter, 0, 0);
    wait_for_threads();
    EXPECT_EQ(run_log, "xxxxxSWy");
}

void thread_logger()
{
    run_log += 'L';
    thread_finished();
}

TEST(Scheduler, ForbiddenSwitchingMakesSleepReturnAtOnce)
{
    start_threads(1);
    thread_create("Logger", thread_logger, 0, 0);
    // With switching forbidden, the sleep and the yield both return to the same thread, and the
    // logger never gets a turn.
    thread_forbid();
    int32_t before = thread_current;
    thread_sleep(100);
    thread_yield();
    EXPECT_EQ(thread_current, before);
    EXPECT_EQ(run_log, "");
    thread_permit();
    thread_sleep(0);
    wait_for_threads();
    EXPECT_EQ(run_log, "L");
}

std::atomic<int32_t> never_set;
void thread_blocked()
{
    thread_wait_flag(&never_set);
    run_log += 'X';
}

TEST(Scheduler, IdleThreadRunsWhenEveryoneIsBlocked)
{
    // With 0 expected, done_flag is never set, and the only created thread blocks forever on
    // never_set.
    start_threads(0);
    thread_create("Blocked", thread_blocked, 0, 0);
    thread_idle_flag = 0;
    // Returns once the idle thread has run and set thread_idle_flag.
    thread_wait_idle();
    EXPECT_EQ(thread_idle_flag, 1);
    EXPECT_EQ(run_log, "");
    // Slot 1 holds the idle thread, with period 1000000.
    EXPECT_STREQ(thread_table[1].name, "Idle");
    EXPECT_EQ(thread_table[1].period, 1000000u);
}

TEST(Scheduler, SystemSlotAndLongNames)
{
    start_threads(0);
    // Slot 0 is the calling thread, named System. Created threads start at slot 2.
    EXPECT_STREQ(thread_table[0].name, "System");
    EXPECT_EQ(thread_table[0].id, thread_self_id());
    uint32_t id = thread_create("A name longer than fifteen", thread_blocked, 0, 0);
    // Thread names are cut to 15 characters.
    EXPECT_STREQ(thread_table[2].name, "A name longer t");
    EXPECT_EQ(thread_table[2].id, id);
    // Three slots in use: System, Idle and the new thread.
    EXPECT_EQ(thread_used_count, 3);
}

// The drawing context of each thread survives the switches.
int fake_screens[2];
// The screen and view words stand in for drawing state, and the hooks below save and restore them
// at each switch.
screen_record *current_screen;
int32_t current_view[THREAD_VIEW2D_WORDS];
int screen_selections;
// Two distinct addresses serve only as screen identities, compared by pointer.
screen_record *screen_of(int i) { return reinterpret_cast<screen_record *>(&fake_screens[i]); }

void thread_drawer(int i, char letter)
{
    current_screen = screen_of(i);
    current_view[0] = i + 1;
    for (int turn = 0; turn < 3; turn++) {
        thread_yield();
        // The letter is logged only when this thread's own screen and view are back after the
        // switch, so "bababa" means every turn found its context restored.
        if (current_screen == screen_of(i) && current_view[0] == i + 1)
            run_log += letter;
    }
    thread_finished();
}
void thread_drawer0() { thread_drawer(0, 'a'); }
void thread_drawer1() { thread_drawer(1, 'b'); }

TEST(Scheduler, DrawingContextIsSavedAndRestoredAtEachSwitch)
{
    // These hooks let the scheduler read and select the current screen and copy the view words at
    // every switch.
    thread_screen_current_hook = [] { return current_screen; };
    thread_screen_select_hook = [](screen_record *screen) {
        current_screen = screen;
        screen_selections++;
    };
    thread_view2d_save_hook = [](int32_t view[THREAD_VIEW2D_WORDS]) {
        std::memcpy(view, current_view, sizeof current_view);
    };
    thread_view2d_restore_hook = [](const int32_t view[THREAD_VIEW2D_WORDS]) {
        std::memcpy(current_view, view, sizeof current_view);
    };
    start_threads(2);
    thread_create("Draw 0", thread_drawer0, 0, 0);
    thread_create("Draw 1", thread_drawer1, 0, 0);
    wait_for_threads();
    EXPECT_EQ(run_log, "bababa");
    EXPECT_GT(screen_selections, 0);
}

void thread_background()
{
    thread_set_period(100);
    // Going to the background sets the period to 10000, whatever period was set just before.
    thread_set_background();
    EXPECT_EQ(thread_table[thread_current].period, 10000u);
    thread_yield();
    thread_finished();
}

TEST(Scheduler, BackgroundPeriodRampsBackOneStepPerDecision)
{
    start_threads(1);
    thread_create("Background", thread_background, 0, 0);
    // The period steps back one from 10000 per decision, and one decision saw this thread, so it
    // ends at 9999.
    wait_for_threads();
    // One decision looked at it while it lived (its yield): one step back.
    EXPECT_EQ(thread_table[2].period, 9999u);
}

void thread_idle_forever()
{
    thread_wait_flag(&never_set);
}

// Fatal reports end with the time stamp " @ <seconds>.<hundredths>".
#define STAMP " @ [0-9]+\\.[0-9][0-9]"

// Inside a death test's statement: the debug log goes into the folder the
// test made before the statement.
void start_debug() { debug_init(); }

TEST(SchedulerDeathTest, TwentyFifthThreadIsOutOfThreads)
{
    // The threadsafe style runs the statement in a freshly started process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The temp folder receives the debug log that start_debug opens.
    test_enter_temp_dir();
    // THREAD_SLOTS - 2 fillers take every slot after System and Idle, so the next create ends the
    // process with "Out of Threads".
    EXPECT_EXIT(
        {
            start_debug();
            start_threads(0);
            for (int i = 0; i < THREAD_SLOTS - 2; i++)
                thread_create("Filler", thread_idle_forever, 0, 0);
            thread_create("One too many", thread_idle_forever, 0, 0);
        },
        testing::ExitedWithCode(10), "FATAL \\*\\*\\* Out of Threads \\(\\\\library\\\\system\\\\thread:452\\)" STAMP);
}

TEST(SchedulerDeathTest, SecondStartIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test_enter_temp_dir();
    // A second thread_init while the System slot exists ends the process with code 10.
    EXPECT_EXIT(
        {
            start_debug();
            start_threads(0);
            thread_init();
        },
        testing::ExitedWithCode(10),
        "FATAL \\*\\*\\* Cannot Create System Thread \\(\\\\library\\\\system\\\\thread:[0-9]+\\)" STAMP);
}

TEST(SchedulerDeathTest, KillThreadIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test_enter_temp_dir();
    // kill_thread(1) ends the process with code 10.
    EXPECT_EXIT(
        {
            start_debug();
            kill_thread(1);
        },
        testing::ExitedWithCode(10),
        "FATAL \\*\\*\\* What the f\\*\\*k is kill_thread \\(\\\\library\\\\system\\\\thread:[0-9]+\\)" STAMP);
}

TEST(SchedulerDeathTest, ThreadEntryWithoutSlotIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test_enter_temp_dir();
    // Calling thread_entry directly, with no slot made for it, ends the process with code 10.
    EXPECT_EXIT(
        {
            start_debug();
            thread_entry(thread_logger);
        },
        testing::ExitedWithCode(10), "FATAL \\*\\*\\* Oh poo\\. \\(\\\\library\\\\system\\\\thread:[0-9]+\\)" STAMP);
}

// ---- the decision rule alone, on a table made by hand ----

struct pick_slot {
    // The slot fields that a decision reads.
    uint32_t period, target, virtual_time;
    int32_t wake_time;
    const std::atomic<int32_t> *wait_flag;
};

// One case: the clock at the last switch and now, the slots, and what the decision must leave
// behind.
struct pick_case {
    const char *name;
    int32_t last_switch, now;
    std::vector<pick_slot> slots;
    int32_t expected_current;
    std::vector<uint32_t> expected_virtual_times;
    uint32_t expected_run_ticks;
};

// A waiter on word_zero is skipped, and a waiter on word_one may run.
std::atomic<int32_t> word_zero{0};
std::atomic<int32_t> word_one{1};

class TaskPickNext : public testing::TestWithParam<pick_case> {};

TEST_P(TaskPickNext, FollowsTheRule)
{
    const pick_case &c = GetParam();
    timer_use_virtual_clock();
    app_active = 1;
    timer_virtual_advance_ticks(c.now);
    // A hand-made table: ids from 100 up, slot 0 current, and slot 1 given switch value 7 so the
    // result shows which slot won.
    std::memset(thread_table, 0, sizeof thread_table);
    for (size_t i = 0; i < c.slots.size(); i++) {
        thread_table[i].id = 100 + (uint32_t)i;
        thread_table[i].period = c.slots[i].period;
        thread_table[i].target_period = c.slots[i].target;
        thread_table[i].virtual_time = c.slots[i].virtual_time;
        thread_table[i].wake_time = c.slots[i].wake_time;
        thread_table[i].wait_flag = c.slots[i].wait_flag;
    }
    thread_used_count = (int32_t)c.slots.size();
    thread_current = 0;
    thread_last_switch = c.last_switch;
    thread_table[1].switch_value = 7;
    // The argument is stored as the outgoing slot's switch value. The result is the chosen slot's
    // value: 3 for slot 0, 7 for slot 1, 0 otherwise.
    int32_t result = task_pick_next(3);
    EXPECT_EQ(thread_current, c.expected_current);
    EXPECT_EQ(result, c.expected_current == 0 ? 3 : c.expected_current == 1 ? 7 : 0);
    EXPECT_EQ(thread_table[0].switch_value, 3);
    EXPECT_EQ(thread_last_switch, c.now);
    EXPECT_EQ(thread_table[0].run_ticks, c.expected_run_ticks);
    // In every case the switches count is expected one above run_ticks.
    EXPECT_EQ(thread_table[0].run_ticks_switches, c.expected_run_ticks + 1);
    for (size_t i = 0; i < c.expected_virtual_times.size(); i++)
        EXPECT_EQ(thread_table[i].virtual_time, c.expected_virtual_times[i]) << "slot " << i;
}

void PrintTo(const pick_case &c, std::ostream *out) { *out << c.name; }

const pick_slot plain = {100, 100, 0, 0, nullptr};

// Worked cases: in Ran510, slot 0 is charged one period (100) against slot 1's 150, the least
// (100) comes off both, giving 0 and 50, and slot 0 is kept. In Ran511 the charge is 200 against
// 250, giving 0 and 50 again. In Cap the charge is 1000 against 1500, giving 0 and 500. In Ramp,
// slot 0 is charged its old period 10000 against 20000, giving 0 and 10000.
INSTANTIATE_TEST_SUITE_P(
    Table, TaskPickNext,
    testing::Values(
        // 0 ticks run cost one period; the least (100) comes off both.
        pick_case{"Tie", 0, 0, {plain, {100, 100, 100, 0, nullptr}}, 1, {0, 0}, 0},
        // Up to 510 ticks cost one period, 511 cost two.
        pick_case{"Ran510", 0, 510, {plain, {100, 100, 150, 0, nullptr}}, 0, {0, 50}, 510},
        pick_case{"Ran511", 0, 511, {plain, {100, 100, 250, 0, nullptr}}, 0, {0, 50}, 511},
        // At most 4660 ticks are charged: ten periods.
        pick_case{"Cap", 0, 9000, {plain, {100, 100, 1500, 0, nullptr}}, 0, {0, 500}, 4660},
        // The clock behind the last switch counts as the cap.
        pick_case{"Backwards", 20, 10, {plain, {100, 100, 1500, 0, nullptr}}, 0, {0, 500}, 4660},
        // Not yet awake: skipped whatever its virtual time.
        pick_case{"Asleep", 0, 10, {plain, {100, 100, 0, 11, nullptr}}, 0, {0, 0}, 10},
        // Wake times compare signed: -5 has passed.
        pick_case{"SignedWake", 0, 10, {plain, {100, 100, 0, -5, nullptr}}, 1, {100, 0}, 10},
        // Waiting on a zero word: skipped; on a set word: runnable.
        pick_case{"WordZero", 0, 0, {plain, {100, 100, 0, 0, &word_zero}}, 0, {0, 0}, 0},
        pick_case{"WordSet", 0, 0, {plain, {100, 100, 0, 0, &word_one}}, 1, {100, 0}, 0},
        // Nobody runnable (the runner waits too): the runner stays.
        pick_case{"NoneRunnable", 0, 0, {{100, 100, 0, 0, &word_zero}, {100, 100, 0, 0, &word_zero}}, 0, {100, 0}, 0},
        // The period moves one step toward its target before the charge
        // of the next decision; the charge uses the period before it.
        pick_case{"Ramp", 0, 0, {{10000, 100, 0, 0, nullptr}, {100, 100, 20000, 0, nullptr}}, 0, {0, 10000}, 0}),
    [](const testing::TestParamInfo<pick_case> &info) { return std::string(info.param.name); });

TEST(TaskPickNextRamp, PeriodMovesOneStepTowardItsTarget)
{
    // One decision moves each period one step toward its target: 10000 toward 100 becomes 9999,
    // and 5 toward 8 becomes 6.
    std::memset(thread_table, 0, sizeof thread_table);
    thread_table[0] = {};
    thread_table[0].id = 1;
    thread_table[0].period = 10000;
    thread_table[0].target_period = 100;
    thread_table[1].id = 2;
    thread_table[1].period = 5;
    thread_table[1].target_period = 8;
    thread_used_count = 2;
    thread_current = 0;
    task_pick_next(0);
    EXPECT_EQ(thread_table[0].period, 9999u);
    EXPECT_EQ(thread_table[1].period, 6u);
}

} // namespace

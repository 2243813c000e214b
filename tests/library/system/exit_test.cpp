/*
 * Tests the exit list: callbacks registered with exit_register run newest first, and only once,
 * when exit_run, the standard exit, a fatal error or exit_process ends the program, and
 * program_exiting shows that a run has begun. exit_trace is shared by the in-process tests and
 * cleared before each of them, while the EXPECT_EXIT tests run in a child process and check its
 * stderr instead. A fatal error raised inside a callback returns rather than ending the run.
 * exit_process_hook, when set, sees the exit code before the list runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "library/debug/fatal.h"
#include "library/system/exit.h"

using testing::ExitedWithCode;

namespace {

std::string exit_trace;

void exit_a() { exit_trace += "A"; }
void exit_b() { exit_trace += "B"; }
void exit_late() { exit_trace += "L"; }
// Adds a node while the list is already running; RunsCallbacksRegisteredWhileItRuns expects that
// node to run after every node that was there before it.
void exit_registers_late()
{
    exit_trace += "R";
    exit_register(exit_late);
}

// Each test starts with an empty trace.
class ExitList : public testing::Test {
protected:
    void SetUp() override { exit_trace.clear(); }
};

} // namespace

TEST_F(ExitList, RunsNewestFirstAndOnlyOnce)
{
    exit_register(exit_a);
    exit_register(exit_b);
    EXPECT_EQ(program_exiting, 0);
    exit_run();
    EXPECT_EQ(exit_trace, "BA");
    EXPECT_EQ(program_exiting, 1);
    // A second run finds the list spent and adds nothing to BA.
    exit_run();
    EXPECT_EQ(exit_trace, "BA");
}

TEST_F(ExitList, RunsCallbacksRegisteredWhileItRuns)
{
    exit_register(exit_a);
    exit_register(exit_registers_late);
    exit_run();
    EXPECT_EQ(exit_trace, "RAL");
}

TEST_F(ExitList, UnregisterRemovesEveryNodeOfTheCallback)
{
    exit_register(exit_a);
    exit_register(exit_b);
    exit_register(exit_a);
    // exit_a is registered twice, on both sides of exit_b, and both of its nodes go, leaving only
    // B.
    exit_unregister(exit_a);
    exit_run();
    EXPECT_EQ(exit_trace, "B");
}

TEST_F(ExitList, RunAgainRunsWhatIsRegisteredWithoutTheExitingFlag)
{
    exit_register(exit_a);
    // Unlike exit_run, this runs the list while program_exiting stays 0.
    exit_run_again();
    EXPECT_EQ(exit_trace, "A");
    EXPECT_EQ(program_exiting, 0);
}

namespace {
void exit_say_first() { fputs("first-callback\n", stderr); }
void exit_say_second() { fputs("second-callback\n", stderr); }
void exit_fails_softly()
{
    fatal_error("Cannot Open file %s (%s:%d)", "\\library\\os\\file", 311, "prefs.cfg", "\\x", 1);
    fputs("fatal-returned\n", stderr);
}
} // namespace

TEST_F(ExitList, TheStandardExitRunsTheList)
{
    // exit(0) in the child goes through the list, so stderr holds the newest callback's line
    // first.
    EXPECT_EXIT(
        {
            exit_register(exit_say_first);
            exit_register(exit_say_second);
            exit(0);
        },
        ExitedWithCode(0), "^second-callback\nfirst-callback\n$");
}

TEST_F(ExitList, AFatalErrorInACallbackReturnsAndTheRunGoesOn)
{
    EXPECT_EXIT(
        {
            debug_init();
            exit_register(exit_say_first);
            exit_register(exit_fails_softly);
            exit(0);
        },
        ExitedWithCode(0), "^fatal-returned\nfirst-callback\n$");
}

TEST_F(ExitList, AFatalErrorRunsTheListAndKeepsItsExitCode)
{
    EXPECT_EXIT(
        {
            debug_init();
            exit_register(exit_say_first);
            fatal_error("Out of Threads", "\\library\\system\\thread", 452);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Out of Threads.*\nfirst-callback\n$");
}

// stop is never set, so the main thread leaves its loop only when exit_process, called from the
// other thread, ends the whole process after running the list once.
TEST(ExitProcess, EndsFromAnotherThreadWhileTheMainThreadRuns)
{
    EXPECT_EXIT(
        {
            exit_register(exit_say_first);
            std::atomic<bool> stop{false};
            std::thread game([] { exit_process(0); });
            // The "window thread" keeps running until the process ends.
            while (!stop.load())
                std::this_thread::yield();
            game.join();
        },
        ExitedWithCode(0), "^first-callback\n$");
}

namespace {
struct exit_hooked {
    int32_t code;
};
// Throwing leaves fatal_error by unwinding, which hands control back to the test without ending
// the process.
[[noreturn]] void exit_throwing_hook(int32_t code) { throw exit_hooked{code}; }
} // namespace

TEST(ExitProcess, AHookSeesTheCodeFirstAndCanLeaveBeforeTheList)
{
    // What the fuzzing targets rely on: a fatal error reaches the hook with
    // its exit code before the exit list runs, so a hook that unwinds leaves
    // the system as it was.
    debug_init();
    exit_trace.clear();
    exit_register(exit_a);
    exit_process_hook = exit_throwing_hook;
    int32_t code = -1;
    try {
        fatal_error("Not a FORM File", "\\library\\graphics\\loadgfx", 1);
    } catch (const exit_hooked &e) {
        code = e.code;
    }
    // Cleared so that later tests end through the exit list again.
    exit_process_hook = nullptr;
    EXPECT_EQ(code, EXIT_CODE_FATAL);
    // An empty trace and a program_exiting of 0 show that the list never started.
    EXPECT_EQ(exit_trace, "");
    EXPECT_EQ(program_exiting, 0);
}

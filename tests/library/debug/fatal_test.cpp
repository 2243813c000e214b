/*
 * Tests how fatal_error, fatal_plain, assert_fail, debug_print and the monitor entries report and
 * end. Death tests run each call in a child and match its exit code and stderr. fatal_error takes
 * one of three ways, chosen by debug_on and program_exiting. Before debug_init it shows an empty
 * box and exits 255. After it, it writes "FATAL *** message (location:line) @ time" and exits 10.
 * While the exit list runs it only fills debug_text and returns. The fixture resets both flags and
 * debug_text before and after each of its tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/debug/fatal.h"
#include "library/debug/monitor.h"
#include "library/system/exit.h"

using testing::ExitedWithCode;

namespace {

// Each test starts before debug_init and outside the exit list, and leaves
// them so: a fatal error's way depends on both.
class FatalError : public testing::Test {
protected:
    // Clearing on both sides keeps a test that sets program_exiting or debug_on from changing the
    // way fatal_error takes in the next test.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        program_exiting = 0;
        debug_on = 0;
        debug_text_reset();
    }
};

} // namespace

// The time stamp is " @ <seconds>.<hundredths>"; the clock may have run.
#define STAMP " @ [0-9]+\\.[0-9][0-9]"

TEST_F(FatalError, ReportsMessageLocationAndTimeAndExitsWith10)
{
    // After debug_init, the "Fatal Error" title comes before the FATAL line. The location's
    // backslashes are doubled again here only for the regular expression.
    EXPECT_EXIT(
        {
            debug_init();
            fatal_error("Out of Threads", "\\library\\system\\thread", 452);
        },
        ExitedWithCode(10), "Fatal Error.*FATAL \\*\\*\\* Out of Threads \\(\\\\library\\\\system\\\\thread:452\\)" STAMP);
}

TEST_F(FatalError, FormatsTheCallersArguments)
{
    // The caller's arguments fill the format, "%s (%s:%d)" becoming "3dpal.rgb (\x\caller:7)", and
    // the library's own location is added after it.
    EXPECT_EXIT(
        {
            debug_init();
            fatal_error("Cannot Open file %s (%s:%d)", "\\library\\os\\file", 311, "3dpal.rgb", "\\x\\caller", 7);
        },
        ExitedWithCode(10),
        "FATAL \\*\\*\\* Cannot Open file 3dpal\\.rgb \\(\\\\x\\\\caller:7\\) \\(\\\\library\\\\os\\\\file:311\\)" STAMP);
}

TEST_F(FatalError, BeforeDebugInitShowsAnEmptyBoxAndExitsWith255)
{
    // Before debug_init nothing but the title appears: no letter or digit follows it, so the
    // format and its argument are not used.
    EXPECT_EXIT(fatal_error("Never shown %d", "\\x", 1, 5), ExitedWithCode(255), "Fatal Error[^a-zA-Z0-9]*$");
}

TEST_F(FatalError, ReturnsToItsCallerWhileTheExitListRuns)
{
    debug_init();
    program_exiting = 1;
    // With program_exiting set, the call returns here instead of ending the process, which leaves
    // the formed text in debug_text for the check.
    fatal_error("Cannot Open file %s", "\\library\\os\\file", 311, "prefs.cfg");
    EXPECT_TRUE(std::string(debug_text).starts_with("FATAL *** Cannot Open file prefs.cfg (\\library\\os\\file:311) @ "))
        << debug_text;
    // Before debug_init nothing is formed either.
    debug_on = 0;
    // Here debug_on is 0 and program_exiting is 1, and the call must simply return so the test can
    // end.
    fatal_error("x", "\\x", 1);
}

TEST_F(FatalError, DropsAPieceThatWouldOverflowAndKeepsTheTextBeforeIt)
{
    debug_init();
    program_exiting = 1;
    std::string message(1000, 'm');
    fatal_error("%s", "\\library\\a\\long\\path", 12, message.c_str());
    std::string text = debug_text;
    // "FATAL *** " + 1000 characters leave no room for the location; the
    // short time stamp still fits.
    EXPECT_EQ(text.substr(0, 1010), "FATAL *** " + message);
    EXPECT_EQ(text.find("(\\library"), std::string::npos);
    // The " @ " of the time stamp comes right after the message at index 1010, with nothing
    // between.
    EXPECT_TRUE(text.substr(1010).starts_with(" @ ")) << text.substr(1010);
}

TEST_F(FatalError, CutsAnOverlongMessageAtTheBufferEnd)
{
    debug_init();
    program_exiting = 1;
    std::string message(5000, 'x');
    fatal_error("%s", "\\p", 1, message.c_str());
    // The text fills the buffer up to its terminator. "FATAL *** " takes 10 characters, so
    // DEBUG_TEXT_SIZE - 11 characters of the message remain, and no location or stamp follows.
    EXPECT_EQ(strlen(debug_text), DEBUG_TEXT_SIZE - 1);
    EXPECT_EQ(std::string(debug_text), "FATAL *** " + message.substr(0, DEBUG_TEXT_SIZE - 11));
}

TEST_F(FatalError, TimeStampShowsSecondsAndHundredths)
{
    struct {
        int32_t ticks;
        const char *text;
    } cases[] = {{2469, " @ 12.34"}, {0, " @ 0.00"}, {199, " @ 0.99"}, {200, " @ 1.00"}, {17280000, " @ 86400.00"}};
    for (auto &c : cases) {
        char out[32];
        debug_time_stamp(out, sizeof out, c.ticks);
        EXPECT_STREQ(out, c.text) << c.ticks;
    }
}

TEST(FatalPlain, ReportsWithoutLocationOrBoxAndExitsWith255)
{
    // fatal_plain prints only the FATAL line with its stamp and a newline, with no location and no
    // box title, and exits 255.
    EXPECT_EXIT(
        {
            debug_init();
            fatal_plain("Lost %d frames", 3);
        },
        ExitedWithCode(255), "^FATAL \\*\\*\\* Lost 3 frames" STAMP "\n$");
}

TEST(Assert, PrintsTheExpressionAsTextEvenWithPercentSigns)
{
    // The expression is printed as text, not used as a format, so "%s%n" comes out literally and
    // reads no arguments.
    EXPECT_EXIT(
        {
            debug_init();
            assert_fail("x % 2 == 0 && s != \"%s%n\"", "\\library\\ui\\object", 88);
        },
        ExitedWithCode(255),
        "^FATAL \\*\\*\\* ASSERT x % 2 == 0 && s != \"%s%n\" \\(\\\\library\\\\ui\\\\object:88\\)" STAMP "\n$");
}

TEST(DebugPrint, IsSilentBeforeDebugInitAndAnswersOneAfter)
{
    // Before debug_init both print calls answer 0. Afterwards they answer 1 and leave their text
    // in debug_text, and debug_print_at adds "(location:line)".
    EXPECT_EQ(debug_print("a %d", 1), 0);
    EXPECT_EQ(debug_print_at("b", "\\p", 2), 0);
    debug_init();
    EXPECT_EQ(debug_print_at("value %d", "\\library\\p", 9, 42), 1);
    EXPECT_TRUE(std::string(debug_text).starts_with("value 42 (\\library\\p:9) @ ")) << debug_text;
    EXPECT_EQ(debug_print("plain"), 1);
    EXPECT_TRUE(std::string(debug_text).starts_with("plain @ ")) << debug_text;
    debug_text_reset();
    EXPECT_STREQ(debug_text, "");
}

TEST(Monitor, EntriesAnswerWhatCallersRelyOn)
{
    int32_t idle = 0;
    // The watch answers 1 in both its named and numeric form. The control answered 0 and 7 here,
    // the same as its first argument, and the output answers 1.
    EXPECT_EQ(monitor_watch("Had Been Idle", 1, &idle), 1);
    EXPECT_EQ(monitor_watch(-20, 0, nullptr), 1);
    EXPECT_EQ(monitor_control(0, 0x3b), 0);
    EXPECT_EQ(monitor_control(7, 1), 7);
    EXPECT_EQ(monitor_output("text"), 1);
}

// The flight's clock: frame times, long-frame splits, start frames, the
// time acceleration keys, the visual-range adaptation and the end requests.
#include <gtest/gtest.h>

#include <cstdint>

#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/models/models.h"
#include "source/weapons/damage.h"

namespace {

// Resets every global the clock functions read or write; the loops below call it again to start
// each combination fresh.
struct ClockTest : testing::Test {
    void SetUp() override
    {
        game_mode = GAME_SINGLE;
        link_game = 0;
        time_accel = 1;
        flight_running = 1;
        flight_end_reason = 0;
        end_countdown = 0;
        link_delay_frames = 0;
        player_invulnerable = 0;
        no_crash = 0;
        visual_range_counter = 0;
        exit_question = 0;
    }
};

TEST_F(ClockTest, FrameTimesAndSplits)
{
    struct row {
        int32_t ticks;
        int32_t substeps;
    };
    // 100 ticks through the single-precision factor land just below half a
    // second and are not split; 101 and more are.
    for (row r : {row{1, 1}, row{5, 1}, row{99, 1}, row{100, 1}, row{101, 2}, row{150, 2}, row{200, 2}}) {
        // frame_dt is ticks * 0.005 in single precision, widened to double, and frame_dt_fixed is
        // that value scaled by 2147483647 and truncated. Both are checked before the split. For
        // 200 ticks that is 1.0 and 2147483647, halved by the split so that the bound below holds.
        frame_time_set(r.ticks);
        double expected = (double)((float)r.ticks * 0.005f);
        EXPECT_EQ(frame_dt, expected) << r.ticks;
        EXPECT_EQ(frame_dt_fixed, (int32_t)(expected * 2147483647.0)) << r.ticks;
        // Frames of 101 to 200 ticks split into two substeps; up to 100 they stay whole.
        EXPECT_EQ(frame_split_long(), r.substeps) << r.ticks;
        EXPECT_LT(frame_dt_fixed, 0x40000000) << r.ticks;
    }
    frame_time_set(100);
    EXPECT_LT(frame_dt_fixed, 0x40000000);
    EXPECT_GT(frame_dt_fixed, 0x3fff0000);
    frame_time_set(200);
    int32_t whole = frame_dt_fixed;
    frame_split_long();
    // The split halves both values, the fixed one by integer division.
    EXPECT_EQ(frame_dt_fixed, whole / 2);
    EXPECT_EQ(frame_dt, (double)(200.0f * 0.005f) / 2);
}

TEST_F(ClockTest, ZeroFrameHoldsTheClock)
{
    game_time = 77;
    frame_count = 4;
    // A zero frame sets the clock to 0 with no elapsed time and frame_rate at 5.0, while the frame
    // counter still advances.
    frame_time_zero();
    EXPECT_EQ(game_time, 0);
    EXPECT_EQ(frame_dt, 0.0);
    EXPECT_EQ(frame_dt_fixed, 0);
    EXPECT_EQ(frame_rate, 5.0);
    EXPECT_EQ(frame_count, 5);
}

TEST_F(ClockTest, AccelerationKeysBySingleOrLinkedGame)
{
    struct row {
        int32_t mode, before, code, after;
    };
    // In mode 0, Tab doubles 1, 2, 4, 8 and wraps 8 back to 1, Shift-Tab takes 2 to 8, Ctrl-Tab
    // halves but not below 1, and Esc returns to 1. The other modes listed keep 1.
    for (row r : {row{0, 1, KEY_CODE_TAB, 2}, row{0, 4, KEY_CODE_TAB, 8}, row{0, 8, KEY_CODE_TAB, 1},
                  row{0, 2, KEY_CODE_SHIFT_TAB, 8}, row{0, 8, KEY_CODE_CTRL_TAB, 4}, row{0, 1, KEY_CODE_CTRL_TAB, 1},
                  row{0, 8, KEY_CODE_ESC, 1}, row{1, 1, KEY_CODE_TAB, 1}, row{4, 1, KEY_CODE_SHIFT_TAB, 1},
                  row{5, 1, KEY_CODE_TAB, 1}, row{2, 1, KEY_CODE_SHIFT_TAB, 1}}) {
        game_mode = r.mode;
        time_accel = r.before;
        time_accel_key(r.code, nullptr);
        EXPECT_EQ(time_accel, r.after) << r.mode << " " << r.code;
    }
}

TEST_F(ClockTest, VisualRangeFallsAtTwoFramesASecond)
{
    game_view_settings.visual_range = 7;
    max_visual_range = 7;
    frame_rate = 2.0;
    int32_t seen[12];
    for (int32_t &range : seen) {
        // At 2 frames a second the range holds for two calls, then drops one step every three
        // calls, and holds 4 from the ninth call on.
        visual_range_adapt();
        range = game_view_settings.visual_range;
    }
    const int32_t expected[12] = {7, 7, 6, 6, 6, 5, 5, 5, 4, 4, 4, 4};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(seen[i], expected[i]) << "frame " << i + 1;
    // Seven fast frames in a row raise it again, never above the start.
    frame_rate = 20.0;
    visual_range_counter = 0;
    // Six fast calls in a row are not enough to raise it.
    for (int i = 0; i < 6; i++)
        visual_range_adapt();
    EXPECT_EQ(game_view_settings.visual_range, 4);
    visual_range_adapt();
    EXPECT_EQ(game_view_settings.visual_range, 5);
    // At the starting maximum, fast frames leave the range where it is.
    game_view_settings.visual_range = 7;
    for (int i = 0; i < 20; i++)
        visual_range_adapt();
    EXPECT_EQ(game_view_settings.visual_range, 7);
}

// Every reason with every protection, alone and in a link game: what is
// stored, whether the loop stops at once, and whether a countdown starts.
TEST_F(ClockTest, EndRequestTable)
{
    struct outcome {
        int32_t stored, running, countdown;
    };
    // Reasons 0 and 13 lie outside 1..12 and are ignored.
    for (int32_t reason = 0; reason <= 13; reason++) {
        for (int32_t protect = 0; protect < 3; protect++) {
            for (int32_t linked = 0; linked < 2; linked++) {
                SetUp();
                player_invulnerable = protect == 1;
                no_crash = protect == 2;
                link_game = linked;
                flight_end_request(reason);
                bool valid = reason >= 1 && reason <= 12;
                bool crash = reason == 2 || reason == 3 || reason == 12;
                bool hurt = reason == 4 || reason == 11;
                // Crash reasons (2, 3, 12) are dropped under either protection, hurt reasons (4,
                // 11) only under invulnerability. For example, reason 3 with no_crash stores 0 and
                // keeps flying. Reason 5 stops the loop at once. Reason 8 in a linked game keeps
                // running with a countdown of 2.
                bool ignored = !valid || (crash && protect != 0) || (hurt && protect == 1);
                bool stop_now = reason == 5 || reason == 6 || reason == 7;
                bool ends = reason == 1 || reason == 8 || reason == 9;
                outcome want{ignored ? 0 : reason, 1, 0};
                if (!ignored && stop_now) {
                    want.running = 0;
                    want.countdown = linked ? 2 : 0;
                } else if (!ignored && ends) {
                    want.running = linked ? 1 : 0;
                    want.countdown = linked ? 2 : 0;
                }
                EXPECT_EQ(flight_end_reason, want.stored) << reason << " " << protect << " " << linked;
                EXPECT_EQ(flight_running, want.running) << reason << " " << protect << " " << linked;
                EXPECT_EQ(end_countdown, want.countdown) << reason << " " << protect << " " << linked;
            }
        }
    }
}

TEST_F(ClockTest, FirstRequestWins)
{
    player_invulnerable = 1;
    flight_end_request(FLIGHT_END_SHOT_DOWN);
    // A request dropped by protection does not count as the first.
    EXPECT_EQ(flight_end_reason, 0);
    flight_end_request(FLIGHT_END_OPPONENT_GONE);
    EXPECT_EQ(flight_end_reason, 9);
    flight_end_request(FLIGHT_END_PLAYER);
    // Once a reason is stored, later requests leave it unchanged.
    EXPECT_EQ(flight_end_reason, 9);
    flight_end_reset();
    EXPECT_EQ(flight_end_reason, 0);
    EXPECT_EQ(flight_end_object, 0);
}

TEST_F(ClockTest, CountdownIsNotRestarted)
{
    link_delay_frames = 2;
    flight_end_countdown(1);
    // With link_delay_frames 2, a request of 1 gives a countdown of 4.
    EXPECT_EQ(end_countdown, 4);
    end_countdown = 1;
    flight_end_countdown(1);
    // A countdown already running is left as it is.
    EXPECT_EQ(end_countdown, 1);
}

TEST_F(ClockTest, ExitKeysAskInSingleAndEndInTwoPlayer)
{
    // Ctrl-Q in the single game only raises the exit question.
    exit_key(KEY_CODE_CTRL_Q, nullptr);
    EXPECT_EQ(exit_question, 1);
    EXPECT_EQ(flight_running, 1);
    EXPECT_EQ(flight_end_reason, 0);
    for (int32_t mode : {1, 2, 3, 6}) {
        // Fresh state for each mode; in these modes Alt-X ends the flight with FLIGHT_END_PLAYER
        // and asks nothing.
        SetUp();
        game_mode = mode;
        exit_key(KEY_CODE_ALT_X, nullptr);
        EXPECT_EQ(exit_question, 0) << mode;
        EXPECT_EQ(flight_end_reason, FLIGHT_END_PLAYER) << mode;
    }
}

} // namespace

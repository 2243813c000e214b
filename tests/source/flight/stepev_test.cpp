// game_random against its formula written out again, and the radio chatter
// by game flow, game mode, acceleration and minute.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "library/maths/random.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/sound/stepev.h"

namespace {

// The C library's generator twice, kept apart from the code under test.
uint32_t lcg(uint32_t s) { return s * 1103515245u + 12345u; }

// Two steps of the generator: bits 16 to 30 of the first step go into the high half, and bits 16
// to 30 of the second step become the low 15 bits.
int32_t next_seed(uint32_t seed)
{
    uint32_t a = lcg(seed), b = lcg(a);
    return (int32_t)((a & 0x7fff0000u) | ((b >> 16) & 0x7fffu));
}

TEST(GameRandomTest, SequenceFromSeedOneAndFromADrawnSeed)
{
    game_random_set_seed(1);
    // After seed 1 the first draw returns 1. The state is then two generator steps on, and each
    // later draw equals next_seed of the one before.
    EXPECT_EQ(game_random(), 1);
    uint32_t expected = (uint32_t)next_seed(1);
    EXPECT_EQ(random_seed, lcg(lcg(1)));
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ((uint32_t)game_random(), expected);
        expected = (uint32_t)next_seed(expected);
    }
    // With link_game 0, step_events_init draws the failure seed first, from 12345. The game's seed
    // then comes from the state two steps further on.
    random_seed = 12345;
    link_game = 0;
    step_events_init();
    uint32_t s = lcg(lcg(12345)); // the failure seed's draw comes first
    EXPECT_EQ(failure_random_seed, next_seed(12345));
    EXPECT_EQ(game_random_get_seed(), next_seed(s));
    link_game = 1;
    // In a linked game the seed is set to 1 whatever random_seed held.
    step_events_init();
    EXPECT_EQ(game_random_get_seed(), 1);
    link_game = 0;
}

struct ChatterTest : testing::Test {
    // Resets the chatter state and the seed. Tests call SetUp again between cases because TEST_F
    // runs it only once.
    void SetUp() override
    {
        gameflow_state = GAMEFLOW_SINGLE;
        game_mode = GAME_SINGLE;
        time_accel = 1;
        chatter_opening_done = 0;
        chatter_next_time = CHATTER_FIRST_TIME;
        game_random_set_seed(1);
    }
};

TEST_F(ChatterTest, SilentByFlowModeAccelerationAndTime)
{
    game_time = 60000;
    struct row {
        int32_t flow, mode, accel;
        bool plays;
    };
    // Quick start, training, modes 1, 4 and 5, and acceleration 2 stay silent; campaign mode 2 and
    // single mode 3 play. Up to 200 picks are tried because a pick may draw nothing.
    for (row r : {row{GAMEFLOW_QUICK_START, 0, 1, false}, row{GAMEFLOW_TRAINING, 0, 1, false},
                  row{GAMEFLOW_SINGLE, 1, 1, false}, row{GAMEFLOW_SINGLE, 4, 1, false},
                  row{GAMEFLOW_SINGLE, 5, 1, false}, row{GAMEFLOW_SINGLE, 0, 2, false},
                  row{GAMEFLOW_CAMPAIGN, 2, 1, true}, row{GAMEFLOW_SINGLE, 3, 1, true}}) {
        SetUp();
        gameflow_state = r.flow;
        game_mode = r.mode;
        time_accel = r.accel;
        int32_t played = 0;
        for (int i = 0; i < 200 && played == 0; i++)
            played = chatter_pick();
        EXPECT_EQ(played != 0, r.plays) << r.flow << " " << r.mode << " " << r.accel;
        if (!r.plays) {
            // A silent case leaves the next chatter time where it was.
            EXPECT_EQ(chatter_next_time, CHATTER_FIRST_TIME);
        }
    }
    SetUp();
    game_time = CHATTER_FIRST_TIME - 1;
    EXPECT_EQ(chatter_pick(), 0);
    // The seed still being 1 shows no number was drawn before CHATTER_FIRST_TIME.
    EXPECT_EQ(game_random_get_seed(), 1); // nothing drawn before its time
}

TEST_F(ChatterTest, MinutesDecideWhatPlays)
{
    // The first two minutes: the opening call once at most.
    int32_t openings = 0;
    // Steps of 10 ticks through this span must give the opening call exactly once.
    for (game_time = 6000; game_time < 24000; game_time += 10) {
        int32_t s = chatter_pick();
        if (s != 0) {
            EXPECT_EQ(s, CHATTER_OPENING);
            openings++;
        }
    }
    EXPECT_EQ(openings, 1);
    // Minutes two to four: only the listed samples; later any drawable one.
    for (game_time = 24000; game_time < 200000; game_time += 10) {
        int32_t s = chatter_pick();
        if (s == 0)
            continue;
        // Samples are 51 to 130, never one marked never-drawn, and before 48000 only early ones.
        // The next chatter time is set 4000 to 7999 ticks ahead.
        EXPECT_GE(s, 51);
        EXPECT_LE(s, 130);
        EXPECT_FALSE(chatter_never_drawn(s)) << s;
        if (game_time < 48000) {
            EXPECT_TRUE(chatter_early_sample(s)) << s;
        }
        EXPECT_GE(chatter_next_time, game_time + 4000);
        EXPECT_LT(chatter_next_time, game_time + 8000);
    }
}

TEST_F(ChatterTest, AnySeedKeepsTheSamplesInRange)
{
    // Extreme and negative seeds still give samples in range. The next time is zeroed before every
    // pick so each one may play.
    for (int32_t seed : {-1, INT32_MIN, -123456789, 0x7fffffff}) {
        SetUp();
        game_random_set_seed(seed);
        game_time = 100000;
        chatter_next_time = 0;
        for (int i = 0; i < 500; i++) {
            chatter_next_time = 0;
            int32_t s = chatter_pick();
            if (s != 0) {
                EXPECT_GE(s, 51) << seed;
                EXPECT_LE(s, 130) << seed;
                EXPECT_GE(chatter_next_time, game_time + 4000) << seed;
            }
        }
    }
}

} // namespace

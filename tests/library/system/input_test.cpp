/*
 * Tests the input ring: event_post stores events for event_get to take oldest first and refuses
 * one once 255 are waiting, while input_block.event_count and event_total track what waits and
 * what was accepted. Taking events merges some of them, as the parameterised cases show: runs of
 * ticks, and ticks after a move, fold into the last event, while clicks and keys stop a merge. The
 * tick handler installed by input_init counts how long keys are held and posts a timer event. The
 * last test posts from four threads at once.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <thread>
#include <vector>

#include "event_fixture.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "library/system/timer.h"

namespace {

// Fields go in the order type, code, x, y, time.
input_event make(int32_t type, int32_t code, int32_t x, int32_t y, int32_t time)
{
    return input_event{type, code, x, y, time};
}

// 255 posts fill the ring; the 256th returns 0 and leaves event_total at 255, so refused events
// are not counted.
TEST(InputRing, HoldsAtMost255Events)
{
    for (int i = 0; i < 255; i++) {
        input_event event = make(EV_SELECT, i, 0, 0, i);
        ASSERT_EQ(event_post(&event), 1) << i;
    }
    input_event last = make(EV_SELECT, 255, 0, 0, 255);
    EXPECT_EQ(event_post(&last), 0);
    EXPECT_EQ(input_block.event_count, 255);
    EXPECT_EQ(input_block.event_total, 255u);

    std::vector<input_event> taken = take_all_events();
    ASSERT_EQ(taken.size(), 255u);
    for (int i = 0; i < 255; i++)
        EXPECT_EQ(taken[i].code, i);
    EXPECT_EQ(input_block.event_count, 0);
}

// Posting and taking in turn keeps at most one event waiting, while 1000 passes carry the ring's
// indexes past its end several times.
TEST(InputRing, IndexesWrapAround)
{
    input_event event = make(EV_SELECT, 0, 0, 0, 0);
    for (int i = 0; i < 1000; i++) {
        event.code = i;
        ASSERT_EQ(event_post_masked(&event), 1);
        input_event out;
        ASSERT_EQ(event_get(&out), 1);
        EXPECT_EQ(out.code, i);
    }
    input_event out;
    EXPECT_EQ(event_get(&out), 0);
    EXPECT_EQ(input_block.event_total, 1000u);
}

// One merge case: what is posted, in order, and what take_all_events must then return, field by
// field.
struct merge_case {
    const char *name;
    std::vector<input_event> posted;
    std::vector<input_event> taken;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const merge_case &c, std::ostream *os)
{
    *os << c.name;
}

class InputMerge : public testing::TestWithParam<merge_case> {};

TEST_P(InputMerge, TakesTheMergedEvents)
{
    for (const input_event &event : GetParam().posted)
        ASSERT_EQ(event_post(&event), 1);
    std::vector<input_event> taken = take_all_events();
    const std::vector<input_event> &want = GetParam().taken;
    ASSERT_EQ(taken.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(taken[i].type, want[i].type) << i;
        EXPECT_EQ(taken[i].code, want[i].code) << i;
        EXPECT_EQ(taken[i].x, want[i].x) << i;
        EXPECT_EQ(taken[i].y, want[i].y) << i;
        EXPECT_EQ(taken[i].time, want[i].time) << i;
    }
}

// Ten moves at times 2, 4 … 20, each followed by a tick at 3, 5 … 21. The last move, i = 10, has
// code 0 at (100, 200), and it is the one event expected back.
std::vector<input_event> moves_with_ticks()
{
    std::vector<input_event> events;
    for (int i = 1; i <= 10; i++) {
        events.push_back(make(EV_MOUSE_MOVE, i & 1, 10 * i, 20 * i, 2 * i));
        events.push_back(make(EV_TIMER, 0, 0, 0, 2 * i + 1));
    }
    return events;
}

// Taking a key fills its x, so 0x1E comes back with 'a'. In TicksThenKey the three ticks fold into
// the one with time 3. ClickStopsTheMerge shows that a click keeps the moves on either side of it
// apart.
INSTANTIATE_TEST_SUITE_P(
    Events, InputMerge,
    testing::Values(
        // The ticks between the moves go; the move carries the last position and time.
        merge_case{"MovesAndTicks", moves_with_ticks(), {make(EV_MOUSE_MOVE, 0, 100, 200, 20)}},
        merge_case{"TicksThenKey",
                   {make(EV_TIMER, 0, 0, 0, 1), make(EV_TIMER, 0, 0, 0, 2), make(EV_TIMER, 0, 0, 0, 3),
                    make(EV_KEY, 0x1E, 0, 0, 4)},
                   {make(EV_TIMER, 0, 0, 0, 3), make(EV_KEY, 0x1E, 'a', 0, 4)}},
        merge_case{"ClickStopsTheMerge",
                   {make(EV_MOUSE_MOVE, 0, 1, 1, 1), make(EV_MOUSE_CLICK, 1, 2, 2, 2), make(EV_MOUSE_MOVE, 1, 3, 3, 3)},
                   {make(EV_MOUSE_MOVE, 0, 1, 1, 1), make(EV_MOUSE_CLICK, 1, 2, 2, 2), make(EV_MOUSE_MOVE, 1, 3, 3, 3)}},
        // A tick merged into a move leaves the move's time alone.
        merge_case{"MoveTickKey",
                   {make(EV_MOUSE_MOVE, 0, 5, 6, 1), make(EV_TIMER, 0, 0, 0, 9), make(EV_KEY, 0x9E, 0, 0, 9)},
                   {make(EV_MOUSE_MOVE, 0, 5, 6, 1), make(EV_KEY, 0x9E, 0, 0, 9)}},
        // Ticks swallow no move.
        merge_case{"TickThenMove", {make(EV_TIMER, 0, 0, 0, 1), make(EV_MOUSE_MOVE, 0, 7, 8, 2)},
                   {make(EV_TIMER, 0, 0, 0, 1), make(EV_MOUSE_MOVE, 0, 7, 8, 2)}},
        // Keys keep their order and are never merged.
        merge_case{"KeysStay", {make(EV_KEY, 0x1E, 0, 0, 1), make(EV_KEY, 0x1E, 0, 0, 1), make(EV_TIMER, 0, 0, 0, 2)},
                   {make(EV_KEY, 0x1E, 'a', 0, 1), make(EV_KEY, 0x1E, 'a', 0, 1), make(EV_TIMER, 0, 0, 0, 2)}}),
    [](const testing::TestParamInfo<merge_case> &info) { return info.param.name; });

TEST(InputTimer, TickCountsHeldKeysAndPostsTheCount)
{
    // input_init installs timer_tick_handler; the test calls it by hand with the counts 1 to 50
    // instead of waiting for a timer.
    input_init();
    ASSERT_NE(timer_tick_handler.load(), nullptr);
    key_post_event(0x2D);  // X down
    for (int32_t count = 1; count <= 50; count++)
        timer_tick_handler.load()(count);
    EXPECT_EQ(key_held_count(0x2D), 50);  // half a second
    EXPECT_EQ(key_held_count(0x1E), 0);

    // The fifty ticks fold into one timer event that holds the last count, 50, behind the key
    // press posted first.
    std::vector<input_event> taken = take_all_events();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].type, EV_KEY);
    EXPECT_EQ(taken[1].type, EV_TIMER);
    EXPECT_EQ(taken[1].time, 50);
}

TEST(InputRing, PostsFromSeveralThreadsAreAllCounted)
{
    // Four posters and one taker: every event is either taken or refused
    // by a full ring, and nothing is taken twice.
    std::atomic<int> accepted{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; t++) {
        posters.emplace_back([&accepted, t] {
            for (int i = 0; i < 2000; i++) {
                input_event event = make(EV_SELECT, t, i, 0, 0);
                accepted += event_post(&event);
            }
        });
    }
    // Read only by the taker, and checked after its join.
    int taken = 0;
    int last[4] = {-1, -1, -1, -1};
    std::thread taker([&] {
        input_event event;
        for (;;) {
            bool finished = done;  // read first: every post is then in the ring
            if (event_get(&event)) {
                taken++;
                // x holds the poster's loop index, so it must rise for each code; code is the
                // poster number, 0 to 3, which indexes last.
                EXPECT_GT(event.x, last[event.code]);  // each poster's events in order
                last[event.code] = event.x;
            } else if (finished) {
                break;
            }
        }
    });
    for (std::thread &poster : posters)
        poster.join();
    done = true;
    taker.join();
    // Every accepted event was taken once, and event_total agrees with the posters' own count.
    EXPECT_EQ(taken, accepted.load());
    EXPECT_EQ(input_block.event_total, (uint32_t)accepted.load());
}

} // namespace

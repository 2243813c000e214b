// A scripted run goes by the program's own clock: each event of the script
// reaches the window procedure on the tick its time names, and the input
// ring stamps it with that tick's 10 ms count, whether the program is idle
// or busy and whether the machine is idle or loaded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "library/system/input.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "platform/host/host.h"
#include "scripted_run.h"
#include "support/tempdir.h"

namespace {

struct delivered {
    uint32_t scan;
    bool down;
    int32_t tick;   // the tick time when the window procedure had it
    bool operator==(const delivered &) const = default;
};

std::vector<delivered> seen;            // window thread
std::vector<input_event> ring_events;   // cooperative threads
std::vector<int32_t> frame_steps, frame_deltas;
bool with_busy_thread;

// Each test starts with nothing seen, taken or stepped, and no busy thread.
class ScriptClock : public testing::Test {
protected:
    void SetUp() override
    {
        seen.clear();
        ring_events.clear();
        frame_steps.clear();
        frame_deltas.clear();
        with_busy_thread = false;
    }
};
void (*key_module_down)(uint32_t, uint32_t);
void (*key_module_up)(uint32_t, uint32_t);

uint32_t scan_of(uint32_t key_data) { return (key_data >> 16) & 0x7f; }

void record_down(uint32_t virtual_key, uint32_t key_data)
{
    seen.push_back({scan_of(key_data), true, ticks_now()});
    key_module_down(virtual_key, key_data);
}

void record_up(uint32_t virtual_key, uint32_t key_data)
{
    seen.push_back({scan_of(key_data), false, ticks_now()});
    key_module_up(virtual_key, key_data);
}

// The input ring's hooks, with the key messages recorded on their way.
void record_keys()
{
    input_init();
    key_module_down = window_key_down_handler;
    key_module_up = window_key_up_handler;
    window_key_down_handler = record_down;
    window_key_up_handler = record_up;
}

// Takes the key events from the ring as they come.
void reader_thread()
{
    thread_wait_flag(&input_block.event_count);
    for (;;) {
        input_event event;
        while (event_get(&event))
            if (event.type == EV_KEY)
                ring_events.push_back(event);
        thread_yield();
    }
}

// Works a whole millisecond of the machine's time in every tick: on a slow
// or loaded machine the run takes longer, but not one tick more.
void busy_thread()
{
    for (;;) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (std::chrono::steady_clock::now() < until) {
        }
        thread_sleep(1);
    }
}

int script_game_main(int, char **)
{
    thread_init();
    thread_create("Reader", reader_thread, 0, 0);
    if (with_busy_thread)
        thread_create("Busy", busy_thread, 0, 0);
    thread_exit();
}

// Script times in milliseconds; an event at T lands on tick ceil(T / 5).
const char SCRIPT[] = "0 key_down 0x1e\n"
                      "4 key_up 0x1e\n"
                      "5 key_down 0x30\n"
                      "7 key_up 0x30\n"
                      "33 key_down 0x2e\n"
                      "33 key_up 0x2e\n"
                      "250 key_down 0x20\n"
                      "251 key_up 0x20\n"
                      "1003 key_down 0x12\n"
                      "1010 key_up 0x12\n"
                      "1200 quit\n";

const std::vector<delivered> EXPECTED = {
    {0x1e, true, 0},   {0x1e, false, 1},  {0x30, true, 1},   {0x30, false, 2},   {0x2e, true, 7},
    {0x2e, false, 7},  {0x20, true, 50},  {0x20, false, 51}, {0x12, true, 201}, {0x12, false, 202},
};

void run_script(int busy_system_threads)
{
    test_enter_temp_dir();
    std::ofstream("run.txt") << SCRIPT;
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    for (int i = 0; i < busy_system_threads; i++)
        load.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    record_keys();
    EXPECT_EQ(run_scripted_win_main("run.txt", script_game_main), 0);
    stop = true;
    for (std::thread &t : load)
        t.join();
    // The quit ended the loop on its tick: the clock stopped there.
    EXPECT_EQ(ticks_now(), 240);
}

void expect_delivered_on_their_ticks()
{
    EXPECT_EQ(seen, EXPECTED);
    // The ring's stamps are the 10 ms counts of those ticks, in order.
    ASSERT_EQ(ring_events.size(), EXPECTED.size());
    for (size_t i = 0; i < EXPECTED.size(); i++) {
        EXPECT_EQ(ring_events[i].time, EXPECTED[i].tick / 2) << i;
        EXPECT_EQ((ring_events[i].code & 0x80) == 0, EXPECTED[i].down) << i;
    }
}

TEST_F(ScriptClock, EventsLandOnTheTicksTheirTimesName)
{
    run_script(0);
    expect_delivered_on_their_ticks();
}

TEST_F(ScriptClock, ABusyProgramOnALoadedMachineGetsTheSameTicks)
{
    with_busy_thread = true;
    run_script(2);
    expect_delivered_on_their_ticks();
}

// A scripted frame asks for its time: ticks_step moves the clock by the
// ticks asked for, whatever else is runnable, and the frame loop's delta
// reads them.

void frame_thread()
{
    ticks_frame_delta();
    for (int i = 0; i < 8; i++) {
        int32_t before = ticks_now();
        ticks_step(4);
        frame_steps.push_back(ticks_now() - before);
        frame_deltas.push_back(ticks_frame_delta());
        thread_yield();
    }
    std::atomic<int32_t> never{0};
    thread_wait_flag(&never);
}

int frame_game_main(int, char **)
{
    thread_init();
    thread_create("Frame", frame_thread, 0, 0);
    thread_exit();
}

TEST_F(ScriptClock, AScriptedFrameTakesTheTicksItAsksFor)
{
    test_enter_temp_dir();
    std::ofstream("run.txt") << "500 quit\n";
    EXPECT_EQ(run_scripted_win_main("run.txt", frame_game_main), 0);
    EXPECT_EQ(frame_steps, std::vector<int32_t>(8, 4));
    ASSERT_EQ(frame_deltas.size(), 8u);
    for (int32_t delta : frame_deltas)
        EXPECT_GE(delta, 4);   // the idle thread's turns between frames add their ticks
    EXPECT_EQ(ticks_now(), 100);
}

// While the application is inactive every thread is held, but the script's
// clock goes on (else the focus could never come back); the tick count
// stands still meanwhile.
TEST_F(ScriptClock, AFrozenProgramStillFollowsItsScript)
{
    test_enter_temp_dir();
    std::ofstream("run.txt") << "100 focus out\n"
                                "300 focus in\n"
                                "400 key_down 0x1e\n"
                                "500 quit\n";
    record_keys();
    EXPECT_EQ(run_scripted_win_main("run.txt", script_game_main), 0);
    // 200 ms (40 ticks) went by inactive, uncounted.
    EXPECT_EQ(seen, (std::vector<delivered>{{0x1e, true, 80 - 40}}));
    EXPECT_EQ(ticks_now(), 100 - 40);
}

} // namespace

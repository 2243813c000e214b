// The cooperative threads on the program's own clock (a scripted run's
// virtual clock, without a window: the idle thread's turn steps it), for
// the tests of what a wait that holds the clock leaves behind. Every save
// of a drawing thread's view (each switch away from one, and each thread
// made) notes the running slot, and the record adds every used slot's
// scheduling words, so that two runs of one wait compare as text.
#pragma once
#include <cstdint>
#include <string>

#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "platform/host/mmtimer.h"
#include "support/system_reset.h"

inline std::string &program_clock_turns()
{
    static std::string turns;
    return turns;
}

// The calling thread becomes the System thread, on the program's own clock.
inline void program_clock_threads_start()
{
    host_timer_set_virtual(true);
    timer_start();
    app_active = 1;
    program_clock_turns().clear();
    thread_view2d_save_hook = [](int32_t[THREAD_VIEW2D_WORDS]) {
        program_clock_turns() += static_cast<char>('0' + thread_current.load());
    };
    thread_init();
}

// The turns given up so far, then each used slot's name, virtual time,
// period, ticks and switches, and the tick time.
inline std::string program_clock_scheduler_record()
{
    std::string record = "turns " + program_clock_turns() + "\n";
    for (int32_t i = 0; i < thread_used_count; ++i) {
        const thread_slot &slot = thread_table[i];
        record += std::to_string(i) + " " + slot.name + ": virtual time " + std::to_string(slot.virtual_time) +
                  ", period " + std::to_string(slot.period) + ", ticks " + std::to_string(slot.run_ticks) +
                  ", switches " + std::to_string(slot.run_ticks_switches) + "\n";
    }
    return record + "tick " + std::to_string(ticks_now()) + "\n";
}

// Every thread but the caller leaves; the clock is the real one again.
inline void program_clock_threads_stop()
{
    thread_view2d_save_hook = nullptr;
    system_test_stop_threads();
    timer_reset();
    host_timer_set_virtual(false);
}

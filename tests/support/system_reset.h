// The system library as a new process finds it, for test processes that run
// many tests (the program starts each part once and ends with the process).
#pragma once
#include "library/system/exit.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "platform/host/host.h"

// The threads first: the timer stops, the host closes (a thread waiting for
// the window loop's clock goes on) and every cooperative thread leaves.
inline void system_test_stop_threads()
{
    timer_stop();
    host_close();
    thread_reset();
}

// Then the words they left: the exit list runs, as at the program's end (each
// part gives back what it holds) and is emptied; then the key handlers,
// input ring, window hooks and requests, and the tick clock.
inline void system_test_clear()
{
    exit_run_again();
    exit_reset();
    key_reset();
    input_reset();
    window_reset();
    timer_reset();
}

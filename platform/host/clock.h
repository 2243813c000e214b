// The program's clock, on which a run's time is measured: the monotonic
// clock since the host opened, or, in a scripted run, a virtual clock.
//
// The virtual clock stands still while the program works. It moves one step
// (one tick of 1/200 s) at a time, and only at a fixed point, where the
// program waits for time to pass: the idle thread's turn (every cooperative
// thread waits), a thread that spins until the tick time moves, the
// scheduler holding every thread while the application is inactive, and a
// scripted frame that asks for its ticks. A step runs the virtual timers
// that fall due (the tick clock's among them), then hands the window thread
// the script's events that are due and returns once it has handled them. So
// a script's events land on the same ticks however fast or loaded the
// machine is, and a run with nothing to do runs faster than real time.
// docs/headless.md gives the rules as a script writer sees them.
#pragma once
#include <cstdint>

enum : uint32_t {
    HOST_CLOCK_STEP_US = 5000,   // one step of the virtual clock: one tick
    HOST_CLOCK_PAUSE_US = 200    // a spinning waiter's pause on the real clock
};

bool host_clock_is_virtual();

// Microseconds of the program clock since the host opened.
int64_t host_clock_us();

// A fixed point: the virtual clock moves one step, and the caller goes on
// once the window thread has handled what the step delivered. Nothing on
// the real clock. After the message loop has ended the clock has stopped
// for good, and the caller waits until the process ends.
void host_clock_step();

// Held (counted: each hold is released once), the virtual clock does not
// step: its fixed points rest a moment of real time instead. A thread
// waiting for a byte from another machine holds it, so that nothing of the
// script moves on while the peer has not answered; the wait's own time-out
// counts real time. Such a thread waits on its port within its turn rather
// than giving the turn up at every look, so that the turns the wait takes
// (and so the scheduler after it) do not depend on how long the peer took.
void host_clock_hold(bool on);
bool host_clock_held();

// For a thread that spins until a clock moves: one step of the virtual
// clock, or a pause of HOST_CLOCK_PAUSE_US on the real clock.
void host_clock_pause();

// A scripted run's frame times (the script's frame_ticks events): each frame
// of the flight takes the next count of the list, in turn, clamped to 1..200.
// A new list starts from its first count. Set on the window thread when the
// event falls due, read by the frame loop.
enum : int32_t { HOST_FRAME_TICKS_MAX = 64, HOST_FRAME_TICKS_DEFAULT = 5 };
void host_clock_set_frame_ticks(const int32_t *ticks, int32_t count);
// The next frame's ticks: from the list, or HOST_FRAME_TICKS_DEFAULT when the
// script named none; 0 on the real clock (a frame takes what it takes).
int32_t host_clock_next_frame_ticks();

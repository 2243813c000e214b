// A periodic timer on its own thread: the callback runs at absolute
// deadlines on the monotonic clock, one period apart, so that lateness in
// one period does not shift the next. A timer more than 100 ms behind drops
// the periods it missed instead of running them in a burst.
//
// Virtual timers: while the program clock is virtual (a scripted run, see
// platform/host/clock.h) a timer started has no thread; its deadlines are
// counted on the virtual time, and host_timer_advance runs its callback,
// on the calling thread, at each deadline the time passes.
#pragma once
#include <cstdint>

using host_timer_callback = void (*)();

// Starts a timer; its id (never 0), or 0 when no thread could start.
uint32_t host_timer_start(uint32_t period_us, host_timer_callback callback);

// Stops a timer: no callback runs after it returns. From the timer's own
// callback it stops the timer once that callback returns.
void host_timer_kill(uint32_t id);

// Timers started from now on are virtual (or real again); the virtual time
// starts at 0. Virtual timers still running when the mode is left stay
// virtual until they are killed.
void host_timer_set_virtual(bool on);
bool host_timer_is_virtual();
// The virtual time in microseconds.
int64_t host_timer_virtual_now();
// Moves the virtual time on by us microseconds: every virtual timer's
// callback runs once for each of its deadlines passed, in deadline order
// (timers due together in the order they were started). The callbacks may
// start and kill timers.
void host_timer_advance(uint32_t us);

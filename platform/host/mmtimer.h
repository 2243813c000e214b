// A periodic timer on its own thread: the callback runs at absolute
// deadlines on the monotonic clock, one period apart, so that lateness in
// one period does not shift the next. A timer more than 100 ms behind drops
// the periods it missed instead of running them in a burst.
#pragma once
#include <cstdint>

using host_timer_callback = void (*)();

// Starts a timer; its id (never 0), or 0 when no thread could start.
uint32_t host_timer_start(uint32_t period_us, host_timer_callback callback);

// Stops a timer: no callback runs after it returns. From the timer's own
// callback it stops the timer once that callback returns.
void host_timer_kill(uint32_t id);

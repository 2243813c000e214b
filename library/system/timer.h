// The tick clock: all time is counted in ticks of 1/200 s. A timer runs every
// 10 ms of the program clock while the application is active; the tick time
// is twice its count, plus a half step in the second half of each 10 ms
// period. In a scripted run the program clock is virtual and moves only at
// fixed points (platform/host/clock.h, docs/headless.md). A manual clock
// for tests advances only when told.
#pragma once
#include <atomic>
#include <cstdint>

// 10 ms periods counted while the application was active.
extern std::atomic<int32_t> timer_count;

// The running timer's id; 0 while no timer runs.
extern std::atomic<uint32_t> timer_id;

// The tick time the previous ticks_frame_delta returned.
extern int32_t ticks_frame_last;

// Two 64-bit cycle stamps, each as high and low words: first high, first low,
// second high, second low. Nothing fills them.
extern uint32_t perf_stamps[4];

// Called by the timer after each counted period, with the new count: the
// input module counts held keys and posts the timer event here. Null does
// nothing. (Atomic words: the game thread installs them while the timer
// runs on its own thread, or on the window thread on the program's clock.)
using timer_tick_routine = void (*)(int32_t timer_count);
extern std::atomic<timer_tick_routine> timer_tick_handler;

// Called by the timer after the tick hook while the joystick drives the
// pointer (the pointer module installs it then). Null does nothing.
using timer_hook_routine = void (*)();
extern std::atomic<timer_hook_routine> timer_joystick_pointer_handler;

// Starts the 10 ms timer; 1 when it runs, else 0. With the virtual clock no
// thread starts and the timer counts only when advanced.
int32_t timer_start();
// Stops the timer when one runs.
void timer_stop();
void timer_stop_wrapper();

// The timer's work every 10 ms (see timer.cpp).
void timer_callback();

// Tick time: 2 x timer_count plus the half step.
int32_t ticks_now();
// 2 x timer_count, without the half step.
int32_t ticks_coarse();
// Ticks since the previous call, limited to 1..200 (the first call measures
// from tick 0).
int32_t ticks_frame_delta();
// Spins until more than n ticks have passed since the call; returns the
// ticks that passed. Never yields. On the virtual clock each round is a
// fixed point: the clock steps.
int32_t ticks_busy_wait(int32_t n);
// For a thread that spins until the tick time moves: on the virtual clock
// one step (a fixed point), else a pause of a fifth of a millisecond.
void ticks_pause();
// A scripted frame's time: on the virtual clock, ticks steps (fixed points)
// as if the frame had taken that long; nothing on the real clock. The
// frame loop of a scripted run calls it once a frame, before it reads
// ticks_frame_delta.
void ticks_step(int32_t ticks);
// The ticks a scripted frame takes: the script's frame_ticks in turn
// (clamped to 1..200), 5 when it names none; 0 on the real clock.
int32_t ticks_script_frame();
// Does nothing (callers restart their graphics after it).
void ticks_restart();
// Second cycle stamp minus the first, as an extended-precision number.
long double perf_clock_elapsed();
// Keeps four words that nothing reads.
void timer_store_args(int32_t a, int32_t b, int32_t c, int32_t d);

// The manual clock, for tests: call before timer_start; the clock then
// advances only through timer_virtual_advance_ticks, each tick being half a
// 10 ms period (so two ticks run timer_callback once). A scripted run uses
// the host's virtual program clock instead, which the program itself moves.
void timer_use_virtual_clock();
void timer_virtual_advance_ticks(int32_t ticks);
// Test processes only: the timer stopped, back on the program clock, every
// count zero and the hooks gone.
void timer_reset();

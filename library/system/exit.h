// The exit list: clean-up callbacks of every module, run once, newest first,
// when the process ends (through the standard library's exit, exit_run or
// exit_process).
#pragma once
#include <atomic>
#include <cstdint>

// Set when the exit list starts running (irreversible): errors then return
// to their caller, and the timer stops itself. Read by any thread; it
// carries nothing but itself.
extern std::atomic<int32_t> program_exiting;

using exit_callback = void (*)();

// Pushes a callback at the head of the list. The first call hooks exit_run
// into the standard library's exit and first registers an empty callback,
// which therefore runs last.
void exit_register(exit_callback callback);

// Removes every node of the callback.
void exit_unregister(exit_callback callback);

// Runs the list once: returns at once when program_exiting is already set;
// otherwise sets it and runs every callback, newest first, including the
// ones registered while the list runs.
void exit_run();

// Runs the list like exit_run without testing or setting program_exiting.
void exit_run_again();

// Ends the process from any thread, with the window and audio threads still
// running: runs the exit list, releases the sound and display devices
// through the window thread, prints the run hash of a hashed run
// (platform/host/runhash.h) with the tick count, flushes the standard
// streams and ends the process with the code. The process's static objects are not destroyed,
// so threads still running never see them torn down.
[[noreturn]] void exit_process(int32_t code);

// Null in the program. A harness that feeds a reader bad input on purpose
// (the fuzzing targets) sets it; exit_process then calls it first, before
// anything else, and the hook does not return (it unwinds to the harness),
// so that the fatal end of a bad input counts as handled.
extern void (*exit_process_hook)(int32_t code);

// Test processes only (the program's list runs once, at its end): the list
// emptied without running it, program_exiting and the hook cleared. The
// standard library's exit stays hooked.
void exit_reset();

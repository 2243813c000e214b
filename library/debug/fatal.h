// Fatal errors and debug output. Almost every failure in the system is
// fatal: the report carries the caller's source path and line and the time
// since start, goes to the debug monitor and to a message box, and ends the
// process with the system's exit code:
//   0 orderly exit, 10 fatal error, 255 fatal error before debug_init and
//   failed assertion, 30 no display device.
// While the exit list runs (program_exiting) a fatal error returns to its
// caller, so clean-up code may fail softly: every caller must be prepared
// for that return.
#pragma once
#include <cstdint>

#include "library/debug/assert.h"

enum : int {
    EXIT_CODE_ORDERLY = 0,
    EXIT_CODE_FATAL = 10,
    EXIT_CODE_EARLY_FATAL = 255,
    EXIT_CODE_NO_DISPLAY = 30
};

enum : uint32_t { DEBUG_TEXT_SIZE = 1024 };

// The buffer in which every report is assembled, and where the next formed
// message goes inside it.
extern char debug_text[DEBUG_TEXT_SIZE];
extern char *debug_text_end;
// 0 until debug_init has run, then 1.
extern int32_t debug_on;
// Reports started (each report and debug_init count one); nothing reads it.
extern uint32_t debug_message_count;
// Name of the debug log; no file is written.
extern const char *debug_log_path;
// The text of the last fatal_plain report, kept before the process ends.
extern char last_fatal_text[DEBUG_TEXT_SIZE];

// Sets up debug output: the log name, debug_on, one report counted and an
// empty exit callback. Library start-up calls it first.
void debug_init();

// Reports "FATAL *** <message> (<path>:<line>) @ <s>.<hh>", stops the
// scheduler, shows the "Fatal Error" message box and exits with 10. Before
// debug_init it shows the text as it stands (nothing formed) and exits
// with 255.
void fatal_error(const char *format, const char *path, int line, ...)
    __attribute__((format(printf, 1, 4)));

// A fatal report without a location and without a message box; the text is
// written to standard error instead, and the process exits with 255.
void fatal_plain(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Debug prints: the message (with " (<path>:<line>)" for the first) and the
// time stamp go to the monitor; 1 when debug output is on, else 0.
int32_t debug_print_at(const char *format, const char *path, int line, ...)
    __attribute__((format(printf, 1, 4)));
int32_t debug_print(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Empties debug_text and starts a report.
void debug_text_reset();

// Forms the time-stamp piece " @ <seconds>.<hundredths>" of a tick time
// into out (always terminated).
void debug_time_stamp(char *out, uint32_t size, int32_t ticks);

// Fatal errors and assertions. Almost every failure in the system is fatal:
// the report carries the caller's source path and line and ends the process
// with the system's exit code (10 for a fatal error, 255 before the debug
// start-up and for a failed assertion).
#pragma once

// Reports "FATAL *** <message> (<path>:<line>) @ <seconds>" and exits with 10.
// Returns to its caller only while the exit list runs.
void fatal_error(const char *format, const char *path, int line, ...)
    __attribute__((format(printf, 1, 4)));

// A fatal report without a location and without a message box; exit code 255.
void fatal_plain(const char *format, ...) __attribute__((format(printf, 1, 2)));

// "ASSERT <expression> (<path>:<line>)", exit code 255.
void assert_fail(const char *expression, const char *path, int line);

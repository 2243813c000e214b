// Minimal fatal-error reporting; the full report (debug text, time stamp,
// message box, exit-list rules) replaces this.
#include "library/debug/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void fatal_error(const char *format, const char *path, int line, ...)
{
    char text[1024];
    va_list args;
    va_start(args, line);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fprintf(stderr, "FATAL *** %s (%s:%d)\n", text, path, line);
    exit(10);
}

void fatal_plain(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fprintf(stderr, "FATAL *** %s\n", text);
    exit(255);
}

void assert_fail(const char *expression, const char *path, int line)
{
    fprintf(stderr, "ASSERT %s (%s:%d)\n", expression, path, line);
    exit(255);
}

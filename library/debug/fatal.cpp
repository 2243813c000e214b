// Fatal errors and debug output: every report is assembled in debug_text,
// piece by piece, handed to the monitor and, for a fatal error, shown in a
// message box before the process ends.
#include "library/debug/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <semaphore>

#include "library/debug/monitor.h"
#include "library/system/exit.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "platform/host/message_box.h"

char debug_text[DEBUG_TEXT_SIZE];
char *debug_text_end = debug_text;
int32_t debug_on;
uint32_t debug_message_count;
const char *debug_log_path;
char last_fatal_text[DEBUG_TEXT_SIZE];

namespace {

// Made at start-up; nothing waits on it.
std::binary_semaphore debug_lock{0};

// Reports can come from the window thread and a cooperative thread at once;
// the text is built under this lock.
std::mutex debug_report_mutex;

void debug_exit_callback()
{
}

void debug_report_start()
{
    debug_text[0] = '\0';
    debug_text_end = debug_text;
    debug_message_count += 1;
}

// A piece that would take the text past the buffer (with room to spare for
// the terminator) is dropped whole.
void debug_append(const char *piece)
{
    size_t used = strlen(debug_text);
    size_t len = strlen(piece);
    if (used + len + 2 > DEBUG_TEXT_SIZE)
        return;
    memcpy(debug_text + used, piece, len + 1);
    debug_text_end = debug_text + used + len;
}

// The caller's message is formed at debug_text_end, cut at the end of the
// buffer.
void debug_append_formatted(const char *format, va_list args)
{
    size_t used = (size_t)(debug_text_end - debug_text);
    if (used + 1 >= DEBUG_TEXT_SIZE)
        return;
    vsnprintf(debug_text_end, DEBUG_TEXT_SIZE - used, format, args);
    debug_text_end += strlen(debug_text_end);
}

void debug_append_location(const char *path, int line)
{
    char piece[DEBUG_TEXT_SIZE];
    snprintf(piece, sizeof piece, " (%s:%d)", path ? path : "(null)", line);
    debug_append(piece);
}

void debug_append_time_stamp()
{
    char piece[32];
    debug_time_stamp(piece, sizeof piece, ticks_now());
    debug_append(piece);
}

// The box is shown from a copy of the text, outside the lock: another
// thread's report (the window thread's, say, while it shows this box) must
// not wait on this one.
[[noreturn]] void fatal_show_and_exit(int code, std::unique_lock<std::mutex> &lock)
{
    char text[DEBUG_TEXT_SIZE];
    memcpy(text, debug_text, sizeof text);
    thread_stop.store(1, std::memory_order_relaxed);
    lock.unlock();
    host_message_box(text, "Fatal Error");
    exit_process(code);
}

} // namespace

void debug_time_stamp(char *out, uint32_t size, int32_t ticks)
{
    snprintf(out, size, " @ %d.%02d", ticks / 200, (ticks % 200) * 100 / 200);
}

void debug_init()
{
    debug_log_path = "debug.log";
    debug_on = 1;
    debug_message_count += 1;
    exit_register(debug_exit_callback);
}

void debug_text_reset()
{
    std::lock_guard lock(debug_report_mutex);
    debug_report_start();
}

void fatal_error(const char *format, const char *path, int line, ...)
{
    std::unique_lock lock(debug_report_mutex);
    if (debug_on == 0) {
        if (program_exiting)
            return;
        fatal_show_and_exit(EXIT_CODE_EARLY_FATAL, lock);
    }
    debug_report_start();
    debug_append("FATAL *** ");
    va_list args;
    va_start(args, line);
    debug_append_formatted(format, args);
    va_end(args);
    debug_append_location(path, line);
    debug_append_time_stamp();
    monitor_output(debug_text);
    if (program_exiting)
        return;
    fatal_show_and_exit(EXIT_CODE_FATAL, lock);
}

void fatal_plain(const char *format, ...)
{
    std::unique_lock lock(debug_report_mutex);
    if (debug_on != 0) {
        debug_report_start();
        debug_append("FATAL *** ");
        va_list args;
        va_start(args, format);
        debug_append_formatted(format, args);
        va_end(args);
        debug_append_time_stamp();
        monitor_output(debug_text);
    }
    if (program_exiting)
        return;
    // The display is asked for text mode (nothing to do here); the text goes
    // to standard error, which stands for the text screen.
    memcpy(last_fatal_text, debug_text, sizeof last_fatal_text);
    fprintf(stderr, "%s\n", last_fatal_text);
    lock.unlock();
    exit_process(EXIT_CODE_EARLY_FATAL);
}

int32_t debug_print_at(const char *format, const char *path, int line, ...)
{
    if (debug_on == 0)
        return 0;
    std::lock_guard lock(debug_report_mutex);
    debug_report_start();
    va_list args;
    va_start(args, line);
    debug_append_formatted(format, args);
    va_end(args);
    debug_append_location(path, line);
    debug_append_time_stamp();
    return monitor_output(debug_text);
}

int32_t debug_print(const char *format, ...)
{
    if (debug_on == 0)
        return 0;
    std::lock_guard lock(debug_report_mutex);
    debug_report_start();
    va_list args;
    va_start(args, format);
    debug_append_formatted(format, args);
    va_end(args);
    debug_append_time_stamp();
    return monitor_output(debug_text);
}

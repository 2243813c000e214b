/*
 * Serial line that reads the caller's buffer byte by byte, discards writes, and keeps a clock that
 * moves only on waits; installing makes it the device, and each feed rewinds reading to the new
 * buffer's start.
 */
#include "fuzz/fuzz_serial.h"

#include "library/system/serial.h"

namespace {

const uint8_t *line_data;
size_t line_size;
size_t line_at;
size_t line_drop_at;
int64_t line_clock;

int32_t line_open(const char *, int32_t) { return 1; }
void line_close() {}
int32_t line_is_open() { return 1; }
int32_t line_write(uint8_t, int64_t) { return 1; }
int32_t line_read() { return line_at < line_size ? line_data[line_at++] : SERIAL_NO_BYTE; }
// A wait of zero or less still moves the clock by 1, so repeated waits always advance time.
void line_wait(int64_t us) { line_clock += us > 0 ? us : 1; }
// With drop_after 3, the carrier holds until three bytes are read; 0 keeps it up throughout.
int32_t line_carrier() { return line_drop_at == 0 || line_at < line_drop_at ? 1 : 0; }
void line_flush() {}
int64_t line_now() { return line_clock; }

const serial_device fuzz_line = {line_open, line_close, line_is_open, line_write, line_read,
                                 line_wait, line_carrier, line_flush, line_now};

} // namespace

void fuzz_serial_install()
{
    serial_device_set(&fuzz_line);
    serial_open(1, 5, SERIAL_MODEM, SERIAL_IRQ_DEFAULT);
}

void fuzz_serial_feed(const uint8_t *data, size_t size, size_t drop_after)
{
    line_data = data;
    line_size = size;
    line_at = 0;
    line_drop_at = drop_after;
}

size_t fuzz_serial_used() { return line_at; }

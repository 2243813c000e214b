// The modem's reply reader: whatever a modem (or a line posing as one)
// sends, every call gives a known code and the line stays inside its 256
// bytes, terminated. The input's first byte picks the last command sent
// (the echo dropped); the rest is the line.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "library/system/serial.h"
#include "source/apnet/modem.h"

namespace {

const uint8_t *line_data;
size_t line_size;
size_t line_at;

int32_t line_open(const char *, int32_t) { return 1; }
void line_close() {}
int32_t line_is_open() { return 1; }
int32_t line_write(uint8_t, int64_t) { return 1; }
int32_t line_read() { return line_at < line_size ? line_data[line_at++] : SERIAL_NO_BYTE; }
void line_wait(int64_t) {}
int32_t line_carrier() { return 1; }
void line_flush() {}
int64_t line_now() { return 0; }

const serial_device fuzz_line = {line_open, line_close, line_is_open, line_write, line_read,
                                 line_wait, line_carrier, line_flush, line_now};

const char *const last_commands[] = {"", "ATH0\r", "ATS0=1\r", "ATDT 5550199\r", "+++"};

bool known(int32_t code)
{
    return (code >= MODEM_OK && code <= MODEM_NO_ANSWER) || code == MODEM_UNEXPECTED ||
           code == MODEM_PORT_ERROR || code == MODEM_NO_LINE;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    serial_device_set(&fuzz_line);
    serial_open(1, 5, SERIAL_MODEM, SERIAL_IRQ_DEFAULT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    std::strcpy(modem_last_command, last_commands[data[0] % (sizeof last_commands / sizeof last_commands[0])]);
    line_data = data + 1;
    line_size = size - 1;
    line_at = 0;
    modem_new_line = 1;
    modem_elapsed = 0;
    modem_timeout = 1;
    while (line_at < line_size) {
        int32_t code = modem_read_reply(modem_reply_line);
        if (!known(code) || std::memchr(modem_reply_line, 0, MODEM_LINE_SIZE) == nullptr)
            std::abort();
        modem_show_reply(code, data[0] & 1, data[0] & 2);
    }
    return 0;
}

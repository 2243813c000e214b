// The modem's reply reader: whatever a modem (or a line posing as one)
// sends, every call gives a known code and the line stays inside its 256
// bytes, terminated. The input's first byte picks the last command sent
// (the echo dropped); the rest is the line.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_serial.h"
#include "fuzz/fuzz_support.h"
#include "library/system/serial.h"
#include "source/apnet/modem.h"

namespace {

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
    fuzz_serial_install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    std::strcpy(modem_last_command, last_commands[data[0] % (sizeof last_commands / sizeof last_commands[0])]);
    fuzz_serial_feed(data + 1, size - 1, 0);
    modem_new_line = 1;
    modem_elapsed = 0;
    modem_timeout = 1;
    while (fuzz_serial_used() < size - 1) {
        int32_t code = modem_read_reply(modem_reply_line);
        if (!known(code) || std::memchr(modem_reply_line, 0, MODEM_LINE_SIZE) == nullptr)
            std::abort();
        modem_show_reply(code, data[0] & 1, data[0] & 2);
    }
    return 0;
}

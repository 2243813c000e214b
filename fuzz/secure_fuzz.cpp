// The serial-link receiver: whatever bytes the line brings, a call ends
// (a packet, none, or the carrier lost) with the packet inside its buffer.
// The input's first byte is the expected length, its second says after how
// many bytes the carrier drops (0: never); the rest is the line. Every byte
// the receiver writes back (resend requests and answers) is kept.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/system/secure.h"
#include "library/system/serial.h"

namespace {

const uint8_t *line_data;
size_t line_size;
size_t line_at;
size_t line_drop_at;
int64_t line_clock;
size_t line_written;

int32_t line_open(const char *, int32_t) { return 1; }
void line_close() {}
int32_t line_is_open() { return 1; }
int32_t line_write(uint8_t, int64_t)
{
    line_written += 1;
    return 1;
}
int32_t line_read()
{
    if (line_at >= line_size)
        return SERIAL_NO_BYTE;
    return line_data[line_at++];
}
void line_wait(int64_t us) { line_clock += us > 0 ? us : 1; }
int32_t line_carrier() { return line_drop_at == 0 || line_at < line_drop_at ? 1 : 0; }
void line_flush() {}
int64_t line_now() { return line_clock; }

const serial_device fuzz_line = {line_open, line_close, line_is_open, line_write, line_read,
                                 line_wait, line_carrier, line_flush, line_now};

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
    if (size < 2)
        return 0;
    int32_t len = data[0];
    line_drop_at = data[1];
    line_data = data + 2;
    line_size = size - 2;
    line_at = 0;
    line_written = 0;
    secure_reset();
    // A few frames kept, so that a resend request has something to answer.
    const uint8_t kept[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i)
        secure_send(kept, 3);
    // Packet after packet until the line is used up.
    for (int calls = 0; calls < 64; ++calls) {
        std::vector<uint8_t> buffer(static_cast<size_t>(len));
        size_t before = line_at;
        int32_t result = rx_secure(buffer.data(), len, 0);
        if (result != SECURE_PACKET && result != SECURE_NONE && result != SECURE_CARRIER_LOST)
            std::abort();
        if (result != SECURE_PACKET || line_at == before)
            break;
    }
    return 0;
}

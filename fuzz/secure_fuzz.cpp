// The serial-link receiver: whatever bytes the line brings, a call ends
// (a packet, none, or the carrier lost) with the packet inside its buffer.
// The input's first byte is the expected length, its second says after how
// many bytes the carrier drops (0: never); the rest is the line.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_serial.h"
#include "fuzz/fuzz_support.h"
#include "library/system/secure.h"
#include "library/system/serial.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    fuzz_serial_install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    int32_t len = data[0];
    fuzz_serial_feed(data + 2, size - 2, data[1]);
    secure_reset();
    // A few frames kept, so that a resend request has something to answer.
    const uint8_t kept[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i)
        secure_send(kept, 3);
    // Packet after packet until the line is used up.
    for (int calls = 0; calls < 64; ++calls) {
        std::vector<uint8_t> buffer(static_cast<size_t>(len));
        size_t before = fuzz_serial_used();
        int32_t result = rx_secure(buffer.data(), len, 0);
        if (result != SECURE_PACKET && result != SECURE_NONE && result != SECURE_CARRIER_LOST)
            std::abort();
        if (result != SECURE_PACKET || fuzz_serial_used() == before)
            break;
    }
    return 0;
}

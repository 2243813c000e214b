// A serial line for the link's targets: it reads the bytes it was given,
// swallows what is written, and its clock moves only when a reader waits
// (each wait passes its whole time), so time-outs cost nothing. Installed as
// the serial device with the port open.
#pragma once
#include <cstddef>
#include <cstdint>

// Installs the line as the serial device and opens the port as MODEM (so
// the carrier is asked).
void fuzz_serial_install();
// The bytes the line reads next (kept by the caller); the carrier drops
// once drop_after bytes have been read (0: never).
void fuzz_serial_feed(const uint8_t *data, size_t size, size_t drop_after);
// Bytes read so far.
size_t fuzz_serial_used();

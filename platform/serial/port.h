// One serial port at a time, over a termios device: a real serial port
// (/dev/ttyS0, /dev/ttyUSB0) or the far end of a pseudo-terminal pair. The
// device is opened exclusively, raw 8N1, CLOCAL (modem lines do not block
// the open), DTR on. Reads never block; writes wait for room at most the
// time given.
//
// The carrier: a real port reports the modem's DCD line. A pseudo-terminal
// has no modem lines: there, the far end closing (a hang-up on our side)
// reads as the carrier lost. The port then closes its device and opens the
// same path again once something stands under it (a relay or test modem
// made anew under the name), after which the carrier is back.
#pragma once
#include <cstdint>

enum : int32_t {
    PORT_NO_BYTE = -1,
    PORT_REOPEN_INTERVAL_US = 100000   // a lost pseudo-terminal's path is retried this often
};

// Opens the device at path at the rate in bits per second; a rate the
// device does not take falls back to the next lower standard one. Any port
// already open is closed first. 1 when open, else 0 (the port then reads
// nothing and writes nothing).
int32_t port_open(const char *path, int32_t rate);
void port_close();
int32_t port_is_open();
// The rate the device was last set to (0 when closed).
int32_t port_rate();
// Writes one byte, waiting for room at most timeout_us; 1 written, 0 not.
int32_t port_write(uint8_t byte, int64_t timeout_us);
// A waiting byte as 0-255, or PORT_NO_BYTE.
int32_t port_read();
// Waits at most timeout_us for a byte to become readable (or the line to
// drop); returns at once when one waits.
void port_wait(int64_t timeout_us);
// 1 while the carrier is present (see above), else 0; the device's open
// path is tried again here while the carrier is lost.
int32_t port_carrier();
// Drops every byte waiting in either direction.
void port_flush();
// Microseconds of the monotonic wall clock (waits on a serial line count
// real time even in a scripted run).
int64_t port_wall_us();

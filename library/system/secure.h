// The serial-link protocol: packets of a length both ends agree on, framed
// with a sequence number (0-9, per direction) and a 16-bit sum, over the
// serial port. The sender keeps its last ten frames; a receiver that misses
// or garbles bytes asks the peer to send again from the sequence number it
// expects, and resynchronises on the answer. Nothing is acknowledged.
//
// Wire elements:
//   data frame      0x67, seq, len, payload (len bytes), sum low, sum high
//   resend request  0x66, seq, 0x66, seq, 0x66   (seq: the one expected)
//   resend answer   0x68, seq, then the kept frames from seq up to the
//                   sender's next sequence number, each as first sent
#pragma once
#include <cstdint>

enum : int32_t {
    SECURE_FRAME = 0x67,
    SECURE_REQUEST = 0x66,
    SECURE_ANSWER = 0x68,
    SECURE_SLOTS = 10,
    SECURE_FRAME_MAX = 260,        // len + 5
    SECURE_TIMEOUT_SHORT = 200,    // ticks per byte waited for
    SECURE_TIMEOUT_LONG = 2000,
    SECURE_ERRORS_MAX = 10,
    // A call that takes this many bytes without its packet counts an error
    // (a babbling line ends the call instead of holding it for ever).
    SECURE_BABBLE_BYTES = 1024,
    // rx_secure's results.
    SECURE_PACKET = 256,
    SECURE_NONE = 257,
    SECURE_CARRIER_LOST = 258
};

extern uint8_t secure_frames[SECURE_SLOTS][SECURE_FRAME_MAX];
extern uint8_t secure_tx_seq;
extern uint8_t secure_rx_seq;
extern int32_t secure_timeout;

void secure_reset();
// Frames and sends one packet; len + 5 above 260 is fatal
// "MAX_PACKET_SIZE exceeded".
void secure_send(const void *data, int32_t len);
// Receives one packet of exactly len bytes (0-255) into buffer: 256 a
// packet, 257 none (ten errors; a time-out counts two; or the far end
// has taken none of our bytes for the time-out: it has stopped reading),
// 258 the carrier lost. With yield the calling cooperative thread yields before every poll
// of the port; without, it waits on the port a tick at a time. While it
// waits the program's scripted clock is held, and on that clock a yielding
// caller yields once a byte and then waits on the port, so that its turns
// do not depend on how long the other machine takes.
int32_t rx_secure(void *buffer, int32_t len, int32_t yield);
void serial_timeout_long();
void serial_timeout_short();
void secure_resend_request();
void secure_resend_from(int32_t s);

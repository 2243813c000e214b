// The serial-link protocol (see secure.h).
#include "library/system/secure.h"

#include <cstring>

#include "library/debug/fatal.h"
#include "library/system/serial.h"
#include "library/system/thread.h"
#include "platform/host/clock.h"

// Slot n holds the last frame sent with sequence number n, byte for byte as it went out, so
// secure_resend_from can replay it until the sequence number comes round again ten sends later.
uint8_t secure_frames[SECURE_SLOTS][SECURE_FRAME_MAX];
uint8_t secure_tx_seq;
uint8_t secure_rx_seq;
int32_t secure_timeout = SECURE_TIMEOUT_SHORT;

namespace {

const char *const SECURE_PATH = "\\library\\system\\secure";

enum : int32_t {
    // The five bytes around a payload: mark, sequence number, length and the two sum bytes. With
    // SECURE_FRAME_MAX 260 the payload is at most 255, which fits the length byte.
    SECURE_FRAME_EXTRA = 5,
    SECURE_TIMED_OUT = -1,   // stands for the byte after a time-out: matches none
    SECURE_STALLED = -2,     // the far end takes none of our bytes
    // Five bytes: the length of a resend request, and of a resend answer's header followed by its
    // first frame's mark, sequence number and length.
    SECURE_WINDOW = 5
};

enum secure_state : int32_t {
    RXS_IDLE = 0,
    RXS_SEQ = 1,
    RXS_LEN = 2,
    RXS_REQUEST_SEQ = 3,
    RXS_REQUEST_MARK = 4,
    RXS_REQUEST_SEQ_AGAIN = 5,
    RXS_REQUEST_END = 6,
    RXS_ERROR = 7,
    RXS_RESYNC = 8,
    RXS_PAYLOAD_FIRST = 9,
    RXS_PAYLOAD = 10,
    RXS_SUM_LOW = 11,
    RXS_SUM_HIGH = 12
};

// Sets both the per-byte wait of rx_secure and the serial write time-out, so an output stall and a
// missing byte are judged over the same period.
void secure_set_timeout(int32_t ticks)
{
    secure_timeout = ticks;
    serial_set_write_timeout(ticks);
}

// The parse state of one rx_secure call. It is built fresh each call, so a half-read packet is
// lost between calls; only secure_rx_seq carries over.
struct secure_receiver {
    uint8_t *buffer;
    int32_t len;
    int32_t state = RXS_IDLE;
    int32_t errors = 0;
    int32_t count = 0;
    uint32_t sum = 0;
    int32_t request_seq = 0;
    int32_t window[SECURE_WINDOW] = {};   // oldest first; -1 empty
    // Counts real bytes only (not time-outs), for the SECURE_BABBLE_BYTES check.
    int32_t bytes_taken = 0;

    // Asks the peer to send again from secure_rx_seq; the next byte then starts resynchronising,
    // at the cost of one error.
    void to_error()
    {
        secure_resend_request();
        state = RXS_ERROR;
    }

    void window_clear()
    {
        for (int32_t &w : window)
            w = SECURE_TIMED_OUT;
    }

    void window_shift(int32_t b)
    {
        std::memmove(window, window + 1, sizeof window - sizeof window[0]);
        window[SECURE_WINDOW - 1] = b;
    }

    // Waits for an answer header followed by the expected frame. With rx_seq 3 and len 8 the
    // window must read 0x68, 3, 0x67, 3, 8; the next byte is then the first payload byte. A resend
    // request seen in the window is answered too. The check window[1] >= 0 keeps the time-out
    // placeholders out.
    void resync_step(int32_t b)
    {
        window_shift(b);
        if (window[0] == SECURE_ANSWER && window[1] == secure_rx_seq && window[2] == SECURE_FRAME &&
            window[3] == window[1] && window[4] == len) {
            state = RXS_PAYLOAD_FIRST;
            return;
        }
        if (window[0] == SECURE_REQUEST && window[2] == SECURE_REQUEST && window[4] == SECURE_REQUEST &&
            window[1] == window[3] && window[1] >= 0)
            secure_resend_from(window[1]);
    }

    // One byte (or SECURE_TIMED_OUT) through the state machine; 1 when the
    // packet is complete.
    int32_t step(int32_t b)
    {
        switch (state) {
        // Only a frame mark or a request mark can start anything. rx_secure turns a time-out into
        // RXS_ERROR before stepping, so the states below never see SECURE_TIMED_OUT.
        case RXS_IDLE:
            if (b == SECURE_FRAME)
                state = RXS_SEQ;
            else if (b == SECURE_REQUEST)
                state = RXS_REQUEST_SEQ;
            else
                to_error();
            return 0;
        case RXS_SEQ:
            // A frame with any other number, such as a repeat of one already taken, is treated as
            // garbled.
            if (b == secure_rx_seq)
                state = RXS_LEN;
            else
                to_error();
            return 0;
        case RXS_LEN:
            // The length must be exactly the one the caller asked for.
            if (b == len)
                state = RXS_PAYLOAD_FIRST;
            else
                to_error();
            return 0;
        case RXS_REQUEST_SEQ:
            request_seq = b;
            state = RXS_REQUEST_MARK;
            return 0;
        case RXS_REQUEST_MARK:
            if (b == SECURE_REQUEST)
                state = RXS_REQUEST_SEQ_AGAIN;
            else
                to_error();
            return 0;
        case RXS_REQUEST_SEQ_AGAIN:
            if (b == request_seq)
                state = RXS_REQUEST_END;
            else
                to_error();
            return 0;
        // A complete request, 0x66 s 0x66 s 0x66, replays our own frames from s. The receiver then
        // goes back to waiting for its own packet.
        case RXS_REQUEST_END:
            if (b == SECURE_REQUEST) {
                secure_resend_from(request_seq);
                state = RXS_IDLE;
            } else {
                to_error();
            }
            return 0;
        case RXS_ERROR:
            // The byte after an error becomes the newest window entry, and the error is counted.
            window_clear();
            window[SECURE_WINDOW - 1] = b;
            errors += 1;
            state = RXS_RESYNC;
            return 0;
        case RXS_RESYNC:
            resync_step(b);
            return 0;
        case RXS_PAYLOAD_FIRST:
            // Resync also enters here, so the byte that arrives in this state is always the first
            // payload byte.
            sum = 0;
            count = 0;
            state = RXS_PAYLOAD;
            [[fallthrough]];
        case RXS_PAYLOAD:
            if (len == 0) {   // nothing to store: this byte is the sum's low byte
                state = RXS_SUM_LOW;
                return step(b);
            }
            buffer[count] = static_cast<uint8_t>(b);
            // The sum is checked only in its low 16 bits. Payload 0xFF, 0x02 gives 0x101: low byte
            // 0x01, high byte 0x01.
            sum += static_cast<uint32_t>(b & 0xFF);
            count += 1;
            if (count == len)
                state = RXS_SUM_LOW;
            return 0;
        case RXS_SUM_LOW:
            if (b == static_cast<int32_t>(sum & 0xFF))
                state = RXS_SUM_HIGH;
            else
                to_error();
            return 0;
        case RXS_SUM_HIGH:
            if (b == static_cast<int32_t>((sum >> 8) & 0xFF)) {
                // The expected number advances only on a whole, checked packet, wrapping 9 to 0.
                secure_rx_seq = static_cast<uint8_t>((secure_rx_seq + 1) % SECURE_SLOTS);
                return 1;
            }
            to_error();
            return 0;
        default:
            fatal_error("unknown rxs state", SECURE_PATH, __LINE__);
            return 0;
        }
    }
};

// Waits for a byte: 0-255, SECURE_TIMED_OUT, SECURE_STALLED or
// SECURE_CARRIER_LOST.
//
// A yielding waiter yields before every look on the wall clock. On the
// program's own clock, which the frame's wait holds, it yields once a byte
// and then waits on the port: it takes the same turns however long the
// other machine takes to send, so the scheduler after the wait does not
// depend on it.
int32_t secure_wait_byte(int32_t yield)
{
    // The time-out counts from this call, so it bounds the wait for each byte, not for the whole
    // packet. SECURE_TIMEOUT_SHORT, 200 ticks of 1/200 s, is one second.
    int32_t start = serial_ticks();
    const bool look_and_yield = yield && !host_clock_is_virtual();
    for (bool first = true;; first = false) {
        if (yield && (first || look_and_yield))
            thread_yield();
        // Carrier loss is checked before reading, so it wins even while bytes are waiting.
        if (!serial_carrier())
            return SECURE_CARRIER_LOST;
        if (serial_output_stalled())
            return SECURE_STALLED;
        int32_t b = serial_read_byte();
        if (b != SERIAL_NO_BYTE)
            return b & 0xFF;
        if (serial_ticks() - start > secure_timeout)
            return SECURE_TIMED_OUT;
        // A thread that yields only looks; one that may not (or that waits
        // on the port) waits a tick on it.
        serial_wait_byte(look_and_yield ? 0 : 1);
    }
}

struct secure_clock_hold {
    // Holds the host clock for the whole of rx_secure; the destructor releases it on every return
    // path.
    secure_clock_hold() { host_clock_hold(true); }
    ~secure_clock_hold() { host_clock_hold(false); }
};

} // namespace

void secure_reset()
{
    // Clears the kept frames and both sequence numbers. The time-out goes back to short, and with
    // it the serial write time-out.
    std::memset(secure_frames, 0, sizeof secure_frames);
    secure_tx_seq = 0;
    secure_rx_seq = 0;
    secure_set_timeout(SECURE_TIMEOUT_SHORT);
}

void secure_send(const void *data, int32_t len)
{
    // Payload lengths 0 to 255 pass; 256 would make 261 bytes.
    if (len < 0 || len + SECURE_FRAME_EXTRA > SECURE_FRAME_MAX) {
        fatal_error("MAX_PACKET_SIZE exceeded", SECURE_PATH, __LINE__);
        return;
    }
    uint8_t *frame = secure_frames[secure_tx_seq % SECURE_SLOTS];
    const uint8_t *payload = static_cast<const uint8_t *>(data);
    // Payload 1, 2, 3 gives sum 6 and the frame 0x67, seq, 3, 1, 2, 3, 6, 0.
    uint32_t sum = 0;
    frame[0] = SECURE_FRAME;
    frame[1] = secure_tx_seq;
    frame[2] = static_cast<uint8_t>(len);
    for (int32_t i = 0; i < len; ++i) {
        frame[3 + i] = payload[i];
        sum += payload[i];
    }
    frame[3 + len] = static_cast<uint8_t>(sum & 0xFF);
    frame[4 + len] = static_cast<uint8_t>((sum >> 8) & 0xFF);
    // The frame is written without waiting; bytes the port cannot take wait in the serial output
    // queue.
    for (int32_t i = 0; i < len + SECURE_FRAME_EXTRA; ++i)
        serial_write_byte(frame[i]);
    secure_tx_seq = static_cast<uint8_t>((secure_tx_seq + 1) % SECURE_SLOTS);
}

void secure_resend_request()
{
    // The number sent is the one expected next, which the peer then replays from.
    const uint8_t request[5] = {SECURE_REQUEST, secure_rx_seq, SECURE_REQUEST, secure_rx_seq, SECURE_REQUEST};
    for (uint8_t b : request)
        serial_write_byte(b);
}

void secure_resend_from(int32_t s)
{
    // A number outside 0-9, for example from a garbled request, is ignored and nothing is sent.
    if (s < 0 || s >= SECURE_SLOTS)
        return;
    serial_write_byte(SECURE_ANSWER);
    serial_write_byte(static_cast<uint8_t>(s));
    // Replays each kept frame from s up to, but not including, secure_tx_seq. With s 8 and tx_seq
    // 1 that is frames 8, 9 and 0; with s equal to tx_seq only the two header bytes go out.
    while (s != secure_tx_seq) {
        const uint8_t *frame = secure_frames[s];
        // The size is taken from the kept length byte.
        int32_t size = frame[2] + SECURE_FRAME_EXTRA;
        for (int32_t i = 0; i < size; ++i)
            serial_write_byte(frame[i]);
        s = (s + 1) % SECURE_SLOTS;
    }
}

int32_t rx_secure(void *buffer, int32_t len, int32_t yield)
{
    // A length that could never arrive returns SECURE_NONE without reading.
    if (len < 0 || len + SECURE_FRAME_EXTRA > SECURE_FRAME_MAX)
        return SECURE_NONE;
    secure_clock_hold hold;
    secure_receiver rx;
    rx.buffer = static_cast<uint8_t *>(buffer);
    rx.len = len;
    // The window starts as placeholders that match no mark, so a resync cannot match stale bytes.
    rx.window_clear();
    for (;;) {
        int32_t b = secure_wait_byte(yield);
        if (b == SECURE_CARRIER_LOST)
            return SECURE_CARRIER_LOST;
        if (b == SECURE_STALLED)
            return SECURE_NONE;
        // Counted here and again when step handles RXS_ERROR: two errors per time-out, so five
        // time-outs in a row end the call.
        if (b == SECURE_TIMED_OUT) {
            rx.errors += 1;
            secure_resend_request();
            rx.state = RXS_ERROR;
        } else if (++rx.bytes_taken % SECURE_BABBLE_BYTES == 0) {
            rx.errors += 1;
        }
        if (rx.step(b))
            return SECURE_PACKET;
        if (rx.errors >= SECURE_ERRORS_MAX)
            return SECURE_NONE;
    }
}

void serial_timeout_long() { secure_set_timeout(SECURE_TIMEOUT_LONG); }

void serial_timeout_short() { secure_set_timeout(SECURE_TIMEOUT_SHORT); }

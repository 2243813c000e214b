// The serial-link protocol on a scripted port: frames byte for byte, the
// receiver's recovery from every kind of damage, and its bounds.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "library/debug/fatal.h"
#include "library/system/secure.h"
#include "library/system/serial.h"
#include "support/fake_serial.h"
#include "support/program_clock_threads.h"

namespace {

using bytes = std::vector<uint8_t>;

// A frame built apart from the protocol's sender.
bytes peer_frame(uint8_t seq, const bytes &payload)
{
    // The frame as the peer builds it: start byte 0x67, the sequence number, the payload length,
    // the payload, then the 16-bit sum of the payload bytes, low byte first. For {1, 2, 0xFF} the
    // sum is 258 (0x0102), so the trailer is 0x02, 0x01, as the first test expects.
    bytes f = {0x67, seq, static_cast<uint8_t>(payload.size())};
    unsigned sum = 0;
    for (uint8_t b : payload) {
        f.push_back(b);
        sum += b;
    }
    f.push_back(static_cast<uint8_t>(sum & 0xFF));
    f.push_back(static_cast<uint8_t>((sum >> 8) & 0xFF));
    return f;
}

// A peer that keeps its frames and answers resend requests as the protocol
// says: 0x68, seq, the frames from seq to its next number.
struct peer_sender {
    // One kept frame for each sequence number 0 to 9, indexed by that number, so that an answer
    // can replay the frames in order.
    std::vector<bytes> kept = std::vector<bytes>(10);
    uint8_t next = 0;
    bytes heard;
    int32_t answers = 0;

    bytes send(const bytes &payload)
    {
        bytes f = peer_frame(next, payload);
        kept[next] = f;
        // Sequence numbers run modulo 10, the same as the receiver's numbers.
        next = static_cast<uint8_t>((next + 1) % 10);
        return f;
    }

    // Takes each byte the receiver writes, so that the peer can spot a resend request in them.
    void hear(uint8_t b, fake_serial &line)
    {
        heard.push_back(b);
        if (heard.size() < 5)
            return;
        // The last five bytes heard. A request is 0x66, n, 0x66, n, 0x66 with both copies of n
        // equal and below 10. Anything else is left unanswered.
        const uint8_t *w = &heard[heard.size() - 5];
        if (w[0] == 0x66 && w[2] == 0x66 && w[4] == 0x66 && w[1] == w[3] && w[1] < 10) {
            answers += 1;
            bytes answer = {0x68, w[1]};
            // Replays every kept frame from the requested number up to next, but not next itself.
            // A request for next gets only the head 0x68, n. For example, with next at 1 a request
            // for 0 gets the head and frame 0.
            for (uint8_t s = w[1]; s != next; s = static_cast<uint8_t>((s + 1) % 10))
                answer.insert(answer.end(), kept[s].begin(), kept[s].end());
            line.feed(answer);
            // Clearing the history stops the same five bytes from matching again when more bytes
            // arrive.
            heard.clear();
        }
    }
};

class SecureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake port is installed before serial_open so that the open lands on it. secure_reset
        // then puts the protocol back in its starting state for each test.
        line = &fake_serial_install();
        serial_open(1, 5, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
        secure_reset();
    }
    void TearDown() override
    {
        secure_reset();
        fake_serial_remove();
    }
    fake_serial *line = nullptr;
};

TEST_F(SecureTest, SendFramesWithSequenceAndSum)
{
    const uint8_t payload[3] = {1, 2, 0xFF};
    secure_send(payload, 3);
    secure_send(payload, 0);
    // The second frame carries sequence 1 and an empty payload, so its length is 0 and its sum is
    // 0, 0.
    EXPECT_EQ(line->output, (bytes{0x67, 0, 3, 1, 2, 0xFF, 0x02, 0x01, 0x67, 1, 0, 0, 0}));
    // After two frames the next frame to go out will carry 2.
    EXPECT_EQ(secure_tx_seq, 2);
}

TEST_F(SecureTest, SumOfFullBytesWrapsAtSixteenBits)
{
    // 255 x 0xFF = 65025 (0xFE01): a 260-byte frame is allowed.
    std::vector<uint8_t> payload(255, 0xFF);
    secure_send(payload.data(), 255);
    // 3 header bytes, 255 payload bytes and 2 sum bytes make 260.
    ASSERT_EQ(line->output.size(), 260u);
    EXPECT_EQ(line->output[258], 0x01);
    EXPECT_EQ(line->output[259], 0xFE);
    // Looping the sent bytes back in as input checks that sender and receiver agree on the wrapped
    // sum.
    line->feed(line->output);
    std::vector<uint8_t> got(255);
    EXPECT_EQ(rx_secure(got.data(), 255, 0), SECURE_PACKET);
    EXPECT_EQ(got, payload);
}

TEST_F(SecureTest, OverlongPacketIsFatal)
{
    std::vector<uint8_t> payload(256);
    // A length of 256 does not fit the one-byte length field, so the process ends with code 10 and
    // the fatal report. debug_init runs inside the statement, in the process that dies.
    EXPECT_EXIT(
        {
            debug_init();
            secure_send(payload.data(), 256);
        },
        ::testing::ExitedWithCode(10), "FATAL \\*\\*\\* MAX_PACKET_SIZE exceeded \\(\\\\library\\\\system\\\\secure:");
}

TEST_F(SecureTest, SequenceRunsModuloTenBothWays)
{
    peer_sender peer;
    // 23 round trips, each echoing the received packet back, move both counters on 23 times and
    // leave both at 23 mod 10 = 3.
    for (int i = 0; i < 23; ++i) {
        uint8_t value = static_cast<uint8_t>(i);
        line->feed(peer.send({value, 7}));
        uint8_t got[2] = {};
        ASSERT_EQ(rx_secure(got, 2, 0), SECURE_PACKET) << i;
        EXPECT_EQ(got[0], value);
        secure_send(got, 2);
    }
    EXPECT_EQ(secure_rx_seq, 3);
    EXPECT_EQ(secure_tx_seq, 3);
    // Every byte fed was consumed, with nothing left over after the last frame.
    EXPECT_TRUE(line->input.empty());
}

TEST_F(SecureTest, ResendRequestForNextNumberGivesOnlyTheHead)
{
    uint8_t p = 5;
    secure_send(&p, 1);
    line->output.clear();
    // Asking from 1, the next number after one sent frame, gets only the head 0x68, 1.
    secure_resend_from(1);
    EXPECT_EQ(line->output, (bytes{0x68, 1}));
    line->output.clear();
    secure_resend_from(0);
    // Asking from 0 gets the head and then kept frame 0, with payload 5 and sum 5, 0.
    EXPECT_EQ(line->output, (bytes{0x68, 0, 0x67, 0, 1, 5, 5, 0}));
    line->output.clear();
    // Numbers outside 0 to 9 write nothing at all.
    secure_resend_from(10);
    secure_resend_from(255);
    EXPECT_TRUE(line->output.empty());
}

TEST_F(SecureTest, PeerRequestWhileIdleIsAnswered)
{
    uint8_t p[2] = {9, 8};
    secure_send(p, 2);
    line->output.clear();
    peer_sender peer;
    // The peer's request for 0 arrives before its own frame. The receiver answers it while it
    // waits and still returns the frame that follows.
    line->feed(bytes{0x66, 0, 0x66, 0, 0x66});
    line->feed(peer.send({4}));
    uint8_t got = 0;
    ASSERT_EQ(rx_secure(&got, 1, 0), SECURE_PACKET);
    EXPECT_EQ(got, 4);
    // The answer replays the earlier frame, whose sum is 9 + 8 = 17.
    EXPECT_EQ(line->output, (bytes{0x68, 0, 0x67, 0, 2, 9, 8, 17, 0}));
}

TEST_F(SecureTest, SilenceEndsAfterFiveTimeOuts)
{
    uint8_t got[4];
    EXPECT_EQ(rx_secure(got, 4, 0), SECURE_NONE);
    // Five waits of just over 200 ticks, and a resend request after each.
    EXPECT_GE(line->clock_us, 5 * 200 * 5000);
    // The upper bound shows that no sixth time-out was waited out.
    EXPECT_LT(line->clock_us, 6 * 200 * 5000);
    // Five requests of five bytes each: 0x66, n, 0x66, n, 0x66.
    EXPECT_EQ(line->output.size(), 25u);
}

TEST_F(SecureTest, LongTimeOutWaitsTenTimesAsLong)
{
    serial_timeout_long();
    // secure_timeout is the ticks waited per time-out: 2000 after the long setting and 200 after
    // the short one.
    EXPECT_EQ(secure_timeout, 2000);
    uint8_t got[4];
    EXPECT_EQ(rx_secure(got, 4, 0), SECURE_NONE);
    EXPECT_GE(line->clock_us, 5 * 2000 * 5000);
    serial_timeout_short();
    EXPECT_EQ(secure_timeout, 200);
}

// Shared with the receiver thread. held_received is atomic because the System thread waits on it
// through thread_wait_flag.
uint8_t held_packet[4];
int32_t held_result;
std::atomic<int32_t> held_received;

void held_receiver()
{
    // The third argument 1 makes this the yielding receiver that the test below measures.
    held_result = rx_secure(held_packet, 4, 1);
    held_received = 1;
}

// On the program's own clock a receiver that yields takes one turn a byte
// however late the bytes come: the frame's wait leaves the scheduler in one
// state, and the same threads run after it, whether each byte comes after
// one look that found nothing or after 500.
TEST_F(SecureTest, AYieldingFrameWaitTakesTheSameTurnsHoweverLateItsBytesCome)
{
    // Each run restarts the thread system and the protocol, so that the records from separate runs
    // can be compared.
    auto receive = [this](int32_t late_reads) {
        program_clock_threads_start();
        secure_reset();
        std::memset(held_packet, 0, sizeof held_packet);
        held_received = 0;
        // The number of empty reads the fake port gives before each byte arrives.
        line->late_reads = late_reads;
        line->feed(peer_frame(0, {1, 2, 3, 4}));
        thread_create("Receiver", held_receiver, 0, 0);
        thread_wait_flag(&held_received);
        thread_wait_flag(nullptr);
        thread_sleep(20);   // the picks after the wait
        // The scheduler's record of picks is what must match across runs.
        std::string record = program_clock_scheduler_record();
        program_clock_threads_stop();
        return record;
    };
    const std::string first = receive(1);
    EXPECT_EQ(held_result, SECURE_PACKET);
    EXPECT_EQ(bytes(held_packet, held_packet + 4), (bytes{1, 2, 3, 4}));
    for (int32_t late_reads : {10, 500})
        EXPECT_EQ(receive(late_reads), first) << "each byte after " << late_reads << " looks";
}

TEST_F(SecureTest, CarrierLostOnModemEndsAtOnce)
{
    serial_open(1, 5, SERIAL_MODEM, SERIAL_IRQ_DEFAULT);
    // With no carrier on a modem link, the receiver returns SECURE_CARRIER_LOST instead of waiting
    // out the time-outs.
    line->carrier = 0;
    uint8_t got[4];
    EXPECT_EQ(rx_secure(got, 4, 0), SECURE_CARRIER_LOST);
    // A direct link never loses its carrier.
    serial_open(1, 5, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
    EXPECT_EQ(serial_carrier(), 1);
}

TEST_F(SecureTest, WrongLengthIsRefusedThenRecovered)
{
    peer_sender peer;
    // The peer reads the receiver's writes and feeds its answers straight back into the input.
    line->on_write = [&](uint8_t b) { peer.hear(b, *line); };
    bytes wrong = peer_frame(0, {1, 2, 3});
    // The frame on the line holds three payload bytes while the call asks for two. The kept copy
    // holds the two-byte frame, so the resend brings a packet that fits.
    peer.kept[0] = peer_frame(0, {1, 2});   // what the peer means to have sent
    // With next at 1, the request for 0 replays exactly kept[0].
    peer.next = 1;
    line->feed(wrong);
    uint8_t got[2] = {};
    ASSERT_EQ(rx_secure(got, 2, 0), SECURE_PACKET);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[1], 2);
    // A single resend request was enough.
    EXPECT_EQ(peer.answers, 1);
}

// Every fault at every byte of a frame: the packets still arrive whole and in
// order, or the call gives up (257) within bounds.
enum fault_kind { FAULT_DROP, FAULT_CORRUPT, FAULT_DUPLICATE, FAULT_STALL, FAULT_KINDS };

TEST_F(SecureTest, EveryFaultAtEveryFramePositionRecovers)
{
    // Both payloads hold the bytes 0x67, 0x66, 0x68 and 0xFF, so the receiver must not take a
    // payload byte for a frame start or a request.
    const bytes first = {10, 20, 0xFF, 0x67};
    const bytes second = {30, 0x66, 0x68, 40};
    for (int kind = 0; kind < FAULT_KINDS; ++kind) {
        // first.size() + 5 = 9 positions (3 header bytes, 4 payload bytes, 2 sum bytes), so every
        // byte of the frame gets each fault once.
        for (size_t at = 0; at < first.size() + 5; ++at) {
            secure_reset();
            line->input.clear();
            line->output.clear();
            peer_sender peer;
            line->on_write = [&](uint8_t b) { peer.hear(b, *line); };
            // The peer keeps an undamaged copy of the frame, so its resend answer is always whole.
            bytes f = peer.send(first);
            // A drop removes the byte, a corrupt flips bits with 0x5A, a duplicate repeats the
            // byte, and a stall cuts the frame off before it.
            if (kind == FAULT_DROP)
                f.erase(f.begin() + static_cast<long>(at));
            else if (kind == FAULT_CORRUPT)
                f[at] ^= 0x5A;
            else if (kind == FAULT_DUPLICATE)
                f.insert(f.begin() + static_cast<long>(at), f[at]);
            else
                f.resize(at);   // the rest never comes: only the resend brings it
            line->feed(f);
            // The second frame is built now, taking sequence 1, but is fed only after the first
            // packet has been taken.
            bytes g = peer.send(second);
            uint8_t got[4] = {};
            int32_t r = rx_secure(got, 4, 0);
            SCOPED_TRACE(::testing::Message() << "fault " << kind << " at " << at);
            ASSERT_EQ(r, SECURE_PACKET);
            EXPECT_EQ(bytes(got, got + 4), first);
            line->feed(g);
            ASSERT_EQ(rx_secure(got, 4, 0), SECURE_PACKET);
            EXPECT_EQ(bytes(got, got + 4), second);
            // After two packets the receiver expects 2 next.
            EXPECT_EQ(secure_rx_seq, 2);
        }
    }
}

TEST_F(SecureTest, BabblingLineEndsTheCall)
{
    int64_t fed = 0;
    // Each wait of the receiver brings 64 more zero bytes, so the line never goes quiet.
    line->on_wait = [&] {
        line->feed(bytes(64, 0x00));
        fed += 64;
    };
    line->feed(bytes(64, 0x00));
    uint8_t got[4];
    EXPECT_EQ(rx_secure(got, 4, 0), SECURE_NONE);
    // The call must give up before 10 KiB of babble has been fed.
    EXPECT_LE(fed, 10 * 1024);
}

TEST_F(SecureTest, LengthOutsideAFrameGetsNoPacket)
{
    uint8_t got[4];
    // 300 is above the 255 that one frame can carry, and -1 is negative, so both get SECURE_NONE.
    EXPECT_EQ(rx_secure(got, 300, 0), SECURE_NONE);
    EXPECT_EQ(rx_secure(got, -1, 0), SECURE_NONE);
}

TEST_F(SecureTest, PortIndicesAndPaths)
{
    char path[SERIAL_PATH_MAX];
    ::setenv("Z44_COM3", "/tmp/z44-test-com3", 1);
    // Index 2 is COM3, and the Z44_COM3 variable overrides its path.
    ASSERT_EQ(serial_device_path(2, path, sizeof path), 1);
    EXPECT_STREQ(path, "/tmp/z44-test-com3");
    ::unsetenv("Z44_COM3");
    // Without an override, index 0 maps to /dev/ttyS0.
    ASSERT_EQ(serial_device_path(0, path, sizeof path), 1);
    EXPECT_STREQ(path, "/dev/ttyS0");
    // Indices 4 and -1 have no path and give 0.
    EXPECT_EQ(serial_device_path(4, path, sizeof path), 0);
    EXPECT_EQ(serial_device_path(-1, path, sizeof path), 0);
    // IRQ DEFAULT on COM2 stands for IRQ3; rate by table.
    serial_open(1, 4, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
    // On COM2 the default IRQ resolves to the entry named IRQ3.
    EXPECT_STREQ(serial_irq_names[serial_irq_index], "IRQ3");
    // Rate index 4 gives 28800.
    EXPECT_EQ(line->rate, 28800);
    // Port index 9 does not open, so the port reports closed and reads give SERIAL_NO_BYTE.
    serial_open(9, 4, SERIAL_DIRECT, 0);
    EXPECT_EQ(serial_is_open(), 0);
    EXPECT_EQ(serial_read_byte(), SERIAL_NO_BYTE);
}

} // namespace

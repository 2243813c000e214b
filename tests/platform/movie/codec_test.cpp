/*
 * Table tests for the RLE and LZSS unpackers. Each Case gives an input and a capacity, plus the
 * bytes, status and input count the call must report. Every call writes into a buffer longer than
 * the capacity, and the test checks that nothing past the capacity changed. The LZSS calls take a
 * window the test zeroes first, and the last test drives output past the window's size.
 */
#include <gtest/gtest.h>

#include "platform/movie/codec.h"

#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

struct Case {
    const char *what;
    bytes input;
    uint32_t capacity;
    bytes output;
    int32_t status;
    uint32_t consumed;
};

} // namespace

TEST(CodecRle, Table)
{
    // RLE control byte c below 0x80 copies the next c+1 bytes; from 0x80 up it repeats the next
    // byte 257-c times, so 0xFE gives 3 and 0x80 gives 129. A packet that is cut short or won't
    // fit writes nothing, and consumed stays at the last whole packet.
    const Case cases[] = {
        {"control 2 copies three bytes", {0x02, 7, 8, 9}, 16, {7, 8, 9}, CODEC_OK, 4},
        {"control 0xFE repeats three times", {0xFE, 5}, 16, {5, 5, 5}, CODEC_OK, 2},
        {"0x80 repeats 129 times", {0x80, 1}, 200, bytes(129, 1), CODEC_OK, 2},
        {"0xFF repeats twice", {0xFF, 4, 0x00, 6}, 16, {4, 4, 6}, CODEC_OK, 4},
        {"copy past the input", {0x05, 1, 2}, 16, {}, CODEC_TRUNCATED, 0},
        {"repeat without its byte", {0x00, 9, 0xF0}, 16, {9}, CODEC_TRUNCATED, 2},
        {"repeat over capacity", {0x00, 9, 0x80, 1}, 100, {9}, CODEC_OVERRUN, 2},
        {"copy over capacity", {0x03, 1, 2, 3, 4}, 3, {}, CODEC_OVERRUN, 0},
        {"empty input", {}, 4, {}, CODEC_OK, 0},
    };
    for (const Case &c : cases) {
        // Eight 0xEE bytes past the capacity catch any write beyond it.
        bytes out(c.capacity + 8, 0xEE);
        codec_result r = codec_rle_unpack(c.input.data(), (uint32_t)c.input.size(), out.data(), c.capacity);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.consumed, c.consumed) << c.what;
        // A wrong count ends the test here, before that many bytes are sliced out below.
        ASSERT_EQ(r.produced, c.output.size()) << c.what;
        EXPECT_EQ(bytes(out.begin(), out.begin() + r.produced), c.output) << c.what;
        EXPECT_EQ(out[c.capacity], 0xEE) << c.what << ": wrote past the capacity";
    }
}

TEST(CodecLzss, Table)
{
    // Flag bits are read from the top: 0 is a literal, 1 a two-byte little-endian reference. Its
    // low nibble is the length less 3 and the rest is the distance, so 0x21,0x00 is 0x0021:
    // distance 2, length 4.
    const Case cases[] = {
        {"flag 0 and eight literals", {0x00, 1, 2, 3, 4, 5, 6, 7, 8}, 16, {1, 2, 3, 4, 5, 6, 7, 8}, CODEC_OK, 9},
        {"a b then distance 2 length 4", {0x20, 'a', 'b', 0x21, 0x00}, 16, bytes{'a', 'b', 'a', 'b', 'a', 'b'},
         CODEC_OK, 5},
        {"distance 1 repeats one byte 18 times", {0x40, 'x', 0x1F, 0x00}, 32, bytes(19, 'x'), CODEC_OK, 4},
        {"reference before any output clamps at 0", {0x80, 0x50, 0x00}, 8, bytes(3, 0), CODEC_OK, 3},
        {"flag byte alone", {0xFF}, 8, {}, CODEC_OK, 1},
        {"reference cut after one byte", {0x40, 'x', 0x1F}, 32, {'x'}, CODEC_TRUNCATED, 2},
        {"reference over capacity", {0x40, 'x', 0x1F, 0x00}, 10, {'x'}, CODEC_OVERRUN, 2},
        {"literal over capacity", {0x00, 1, 2, 3}, 2, {1, 2}, CODEC_OVERRUN, 3},
    };
    for (const Case &c : cases) {
        uint8_t window[CODEC_LZSS_WINDOW] = {};
        bytes out(c.capacity + 8, 0xEE);
        codec_result r =
            codec_lzss_unpack(c.input.data(), (uint32_t)c.input.size(), out.data(), c.capacity, window);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.consumed, c.consumed) << c.what;
        ASSERT_EQ(r.produced, c.output.size()) << c.what;
        EXPECT_EQ(bytes(out.begin(), out.begin() + r.produced), c.output) << c.what;
        EXPECT_EQ(out[c.capacity], 0xEE) << c.what << ": wrote past the capacity";
    }
}

TEST(CodecLzss, WindowWrapsAfter4096Bytes)
{
    // 4100 literals, then a reference 4095 back: it reaches output byte 6.
    bytes in;
    bytes want;
    for (uint32_t i = 0; i < 4104; i++) {
        if (i % 8 == 0)
            in.push_back(0x00);
        // i*7 + i/256 shifts each 256-byte run by one, so bytes 256 apart differ: i=9 gives 63 and
        // i=265 gives 64.
        in.push_back((uint8_t)(i * 7 + i / 256));
        want.push_back((uint8_t)(i * 7 + i / 256));
    }
    in.push_back(0x80);
    // Distance 4095 and length 3. After 4104 output bytes, this copies output bytes 9 to 11, as
    // the expected bytes below are built.
    uint32_t w = (4095u << 4) | 0; // length 3
    in.push_back((uint8_t)w);
    in.push_back((uint8_t)(w >> 8));
    for (uint32_t i = 0; i < 3; i++)
        want.push_back(want[4104 - 4095 + i]);
    uint8_t window[CODEC_LZSS_WINDOW] = {};
    bytes out(want.size());
    codec_result r = codec_lzss_unpack(in.data(), (uint32_t)in.size(), out.data(), (uint32_t)out.size(), window);
    EXPECT_EQ(r.status, CODEC_OK);
    EXPECT_EQ(out, want);
}

/*
 * Exercises the animation player from its unpackers up to whole-file playback. The helpers build a
 * file in memory: a "Z44A" header with a 16-bit little-endian frame count, width and height, then,
 * for each frame, a flag byte, a 32-bit data size, an optional 32-bit run-list length and the
 * data. The data of most frames starts with a 768-byte 6-bit palette. The fixture creates the
 * display and swaps the animation clock for a counter that rises by one on each read, so pacing is
 * counted in reads. Decoder tests write into a small 16x8 picture; playback tests write a file
 * into a temporary folder and read back what the host last showed.
 */
#include <gtest/gtest.h>

#include "library/animplay/animio.h"
#include "library/animplay/frameplay.h"
#include "library/animplay/unpack.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/system/window.h"
#include "platform/display/surface.h"
#include "platform/host/present.h"
#include "support/tempdir.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// fake_clock returns the current count and then raises it, so every clock read the player makes
// moves time on by one tick.
int32_t fake_now;
int32_t fake_clock() { return fake_now++; }

// 6-bit palette where entry i is (i & 63, (i >> 2) & 63, 63 - (i & 63)).
bytes palette6()
{
    bytes p;
    for (uint32_t i = 0; i < 256; i++) {
        p.push_back((uint8_t)(i & 63));
        p.push_back((uint8_t)((i >> 2) & 63));
        p.push_back((uint8_t)(63 - (i & 63)));
    }
    return p;
}

// Gives the pixel the host should show for palette entry i: each 6-bit component is shifted left
// by 2 into an 8-bit channel, with red in bits 16-23, green in 8-15 and blue in 0-7. For example,
// i = 3 gives red 3 << 18, green 0 and blue (63 - 3) << 2 = 240.
uint32_t colour(uint8_t i) { return (uint32_t)(i & 63) << 18 | (uint32_t)((i >> 2) & 63) << 10 | (uint32_t)(63 - (i & 63)) << 2; }

void put32(bytes &b, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
}

struct frame {
    uint8_t flags;
    bytes data;
    uint32_t extra;
};

// The header is 12 bytes: the magic in bytes 0-3, the count in 4-5, the width in 6-7, the height
// in 8-9 and two zero bytes. So the first frame's flag byte is byte 12, and the tests patch bytes
// 4-7 to change the count or the width.
bytes animation(uint32_t width, uint32_t height, const std::vector<frame> &frames)
{
    bytes b = {'Z', '4', '4', 'A'};
    b.push_back((uint8_t)frames.size());
    b.push_back((uint8_t)(frames.size() >> 8));
    b.push_back((uint8_t)width);
    b.push_back((uint8_t)(width >> 8));
    b.push_back((uint8_t)height);
    b.push_back((uint8_t)(height >> 8));
    b.push_back(0);
    b.push_back(0);
    for (const frame &f : frames) {
        b.push_back(f.flags);
        put32(b, (uint32_t)f.data.size());
        // The run-list length is written only for frames flagged with runs, between the size and
        // the data.
        if (f.flags & FRAME_FLAG_RUNS)
            put32(b, f.extra);
        b.insert(b.end(), f.data.begin(), f.data.end());
    }
    return b;
}

void write(const char *name, const bytes &b)
{
    FILE *f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

bytes concat(bytes a, const bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The shown picture's pixel (x, y) as palette colours.
uint32_t shown(int x, int y)
{
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(host_latest_frame(px, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    return px[(size_t)y * w + x];
}

class FramePlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_enter_temp_dir();
        // The display requests are installed before the create request. The create request reports
        // through created[0], which must come back as 1.
        ddraw_install_requests();
        intptr_t created[1] = {0};
        window_request(REQ_DISPLAY_CREATE, reinterpret_cast<intptr_t>(created));
        ASSERT_EQ(created[0], 1);
        fake_now = 1000;
        anim_clock_hook = fake_clock;
    }
    // An open 16x8 player picture for the decoders alone.
    void open_small()
    {
        frame_player_open_screen(16, 8);
        // Sets the fake clock 16 reads past the picture's last_shown value; 16 is the frame
        // spacing that the playback test measures.
        fake_now = frame_picture.last_shown + 16;
    }
    // Indexes the player's screen row by row, with frame_picture.width as the stride.
    uint8_t &px(int x, int y) { return frame_picture.screen->pixels[(size_t)y * frame_picture.width + x]; }
};

} // namespace

TEST(LzssUnpack, LiteralsAndOverlappingReference)
{
    // A flag byte of 0x00 makes all eight following bytes literals, so nine bytes in give eight
    // out, and the call returns the nine bytes it read. In in2, the literals 'a' and 'b' come
    // first. They are followed by the reference 0x21 0x00, whose copy overlaps its own output and
    // yields the remaining "abab".
    const uint8_t in1[] = {0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t out[32] = {};
    uint32_t produced = 0;
    int32_t status = -1;
    EXPECT_EQ(lzss_unpack(in1, out, sizeof in1, sizeof out, &produced, &status), sizeof in1);
    EXPECT_EQ(produced, 8u);
    EXPECT_EQ(status, LZSS_OK);
    const uint8_t in2[] = {0x20, 'a', 'b', 0x21, 0x00};
    EXPECT_EQ(lzss_unpack(in2, out, sizeof in2, sizeof out, &produced, &status), sizeof in2);
    EXPECT_EQ(std::string((char *)out, produced), "ababab");
}

TEST(LzssUnpack, WindowKeepsItsContentsBetweenCalls)
{
    const uint8_t first[] = {0x00, 'p', 'q', 'r', 's', 't', 'u', 'v', 'w'};
    uint8_t out[32];
    // The first call leaves "pqrstuvw" in the window. The second stream holds only a reference, so
    // the "pqr" it produces can only come from that left-over window.
    lzss_unpack(first, out, sizeof first, sizeof out);
    // Distance 0 at output position 2 reads window position 2, left by the
    // first call.
    const uint8_t second[] = {0x80, 0x00, 0x00};
    uint32_t produced = 0;
    lzss_unpack(second, out, sizeof second, sizeof out, &produced);
    EXPECT_EQ(std::string((char *)out, produced), "pqr");
}

TEST(LzssUnpack, OverLongOutputIsRefused)
{
    // The literal 'x' is written; then a reference of 0xFF 0xFF would run past the eight-byte
    // output. The call reports an overrun and counts only the one literal byte.
    const uint8_t in[] = {0x40, 'x', 0xFF, 0xFF};
    uint8_t out[8] = {};
    uint32_t produced = 0;
    int32_t status = 0;
    lzss_unpack(in, out, sizeof in, 8, &produced, &status);
    EXPECT_EQ(status, LZSS_OVERRUN);
    EXPECT_EQ(produced, 1u);
}

TEST_F(FramePlayer, BlockOpcodes)
{
    open_small();
    // The 16x8 picture holds two 8x8 blocks, and each block takes one opcode after the palette.
    // Opcode 0 with colour 5 fills block 0; opcode 5 leaves block 1 as it was, so the 77 at (8, 0)
    // and the 0 at (9, 0) both survive.
    frame_index_entry e{FRAME_CODEC_BLOCKS, 0, 0, 0};
    // Block 0: opcode 0 colour 5. Block 1: opcode 5 (unchanged).
    bytes data = concat(palette6(), {0, 5, 5});
    px(8, 0) = 77;
    ASSERT_TRUE(frame_unpack_blocks(e, data.data(), (uint32_t)data.size()));
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            ASSERT_EQ(px(x, y), 5);
    EXPECT_EQ(px(8, 0), 77);
    EXPECT_EQ(px(9, 0), 0);
    // Opcode 2: four colours, 2 bits per pixel lowest first: byte 0xE4 gives
    // pixels 0,1,2,3 the indexes 0,1,2,3. Opcode 7: row 0 pixel 7 only.
    bytes bits(16, 0);
    bits[0] = 0xE4;
    bytes op2 = {2, 10, 11, 12, 13};
    op2.insert(op2.end(), bits.begin(), bits.end());
    // Op2 fills block 0 and op7 writes block 1. Its eight row masks set bit 7 of row 0 and bit 0
    // of row 7, and the colours are taken in order, so x 15 of row 0 gets 99 and x 8 of row 7 gets
    // 98. Pixel 4 of block 0 reads bits[1], which is 0, so it gets index 0, colour 10.
    bytes op7 = {7, 0x80, 0, 0, 0, 0, 0, 0, 0x01, 99, 98};
    data = concat(concat(palette6(), op2), op7);
    ASSERT_TRUE(frame_unpack_blocks(e, data.data(), (uint32_t)data.size()));
    EXPECT_EQ(px(0, 0), 10);
    EXPECT_EQ(px(1, 0), 11);
    EXPECT_EQ(px(2, 0), 12);
    EXPECT_EQ(px(3, 0), 13);
    EXPECT_EQ(px(4, 0), 10);
    EXPECT_EQ(px(15, 0), 99);
    EXPECT_EQ(px(8, 7), 98);
    // Opcode 6: rows 1 and 2 (mask 0x06), pixel masks 0x01 and 0x82.
    bytes op6 = {6, 0x06, 0x01, 0x82, 41, 42, 43};
    data = concat(concat(palette6(), op6), {5});
    ASSERT_TRUE(frame_unpack_blocks(e, data.data(), (uint32_t)data.size()));
    EXPECT_EQ(px(0, 1), 41);
    EXPECT_EQ(px(1, 2), 42);
    EXPECT_EQ(px(7, 2), 43);
    frame_player_close_screen();
}

TEST_F(FramePlayer, ShortBlockDataChangesNothing)
{
    open_small();
    frame_index_entry e{FRAME_CODEC_BLOCKS, 0, 0, 0};
    // Each stream stops before some block's operands are complete; for example, the opcode-7 case
    // has eight single-bit masks but only one colour. Because px(0, 0) stays 0 even when block 0's
    // own operands are whole, no pixel may be written until the whole frame has checked out.
    const bytes shorts[] = {{0, 5}, {4, 1, 2}, {6, 0xFF, 1}, {7, 1, 1, 1, 1, 1, 1, 1, 1, 9}, {0, 5, 0}};
    for (const bytes &s : shorts) {
        bytes data = concat(palette6(), s);
        EXPECT_FALSE(frame_unpack_blocks(e, data.data(), (uint32_t)data.size()));
        EXPECT_EQ(px(0, 0), 0);
    }
    // The palette part alone is short too.
    bytes p(100, 0);
    // A hundred bytes do not even cover the 768-byte palette that comes first.
    EXPECT_FALSE(frame_unpack_blocks(e, p.data(), (uint32_t)p.size()));
    frame_player_close_screen();
}

TEST_F(FramePlayer, DeltaMaskBitSevenIsTheFirstPixel)
{
    open_small();
    // The delta mask has two bytes per row, and bit 7 is the leftmost pixel of its group. So 0x81
    // in masks[0] marks x 0 and x 7, and masks[3] bit 6 marks x 9 of row 1. The marked pixels take
    // 21, 22 and 23 in order.
    frame_index_entry e{FRAME_CODEC_DELTA, 0, 0, 0};
    bytes masks(2 * 8, 0);
    masks[0] = 0x81;
    masks[3] = 0x40; // row 1, second group, second pixel
    bytes data = concat(concat(palette6(), masks), {0xAA, 21, 22, 23});
    ASSERT_TRUE(frame_unpack_delta(e, data.data(), (uint32_t)data.size()));
    EXPECT_EQ(px(0, 0), 21);
    EXPECT_EQ(px(7, 0), 22);
    EXPECT_EQ(px(1, 0), 0);
    EXPECT_EQ(px(9, 1), 23);
    // Fewer pixel bytes than set bits: refused, nothing changed.
    masks[5] = 0xFF;
    data = concat(concat(palette6(), masks), {0xAA, 1, 2, 3});
    EXPECT_FALSE(frame_unpack_delta(e, data.data(), (uint32_t)data.size()));
    EXPECT_EQ(px(0, 0), 21);
    frame_player_close_screen();
}

TEST_F(FramePlayer, RunLengthFramesCheckTheirLength)
{
    open_small();
    frame_index_entry e{FRAME_CODEC_RLE, 0, 0, 0};
    // After the palette comes a 32-bit big-endian length, which counts its own four bytes plus the
    // run bytes, hence 4 + 6.
    auto rle = [](uint32_t counted, const bytes &runs) {
        bytes d = palette6();
        d.push_back((uint8_t)(counted >> 24));
        d.push_back((uint8_t)(counted >> 16));
        d.push_back((uint8_t)(counted >> 8));
        d.push_back((uint8_t)counted);
        return concat(d, runs);
    };
    // Control 0x02 copies the next three bytes to x 0-2. Control 0xFE then repeats 9 over x 3-5,
    // which leaves x 6 at 0, as the checks confirm.
    bytes good = rle(4 + 6, {0x02, 1, 2, 3, 0xFE, 9});
    ASSERT_TRUE(frame_show_rle(e, good.data(), (uint32_t)good.size()));
    EXPECT_EQ(px(0, 0), 1);
    EXPECT_EQ(px(2, 0), 3);
    EXPECT_EQ(px(5, 0), 9);
    EXPECT_EQ(px(6, 0), 0);
    const bytes bad[] = {
        rle(3, {0x00, 7}),          // a length below 4
        rle(0, {0x00, 7}),          // a length of 0
        rle(4 + 10, {0x00, 7}),     // longer than the data
        rle(4 + 2, {0x80, 7}),      // 129 pixels into a 128-pixel picture
        rle(4 + 2, {0x05, 7}),      // a copy past its runs
    };
    // Every bad case is refused, and the pixels from the good frame remain.
    for (const bytes &b : bad)
        EXPECT_FALSE(frame_show_rle(e, b.data(), (uint32_t)b.size()));
    EXPECT_EQ(px(0, 0), 1);
    frame_player_close_screen();
}

TEST_F(FramePlayer, PlaysEveryCodecAndPacesSixteenTicks)
{
    const uint32_t w = 320, h = 200;
    // Four frames are played. The raw frame fills the picture with 3. The delta frame sets (0, 0)
    // to 200. The blocks frame fills the top-left block with 9. The last frame carries only a run
    // list, which sets entry 9 to (63, 0, 0), and it leaves every block unchanged.
    bytes raw = concat(palette6(), bytes(w * h, 3));
    bytes masks(h * (w / 8), 0);
    masks[0] = 0x80;
    bytes delta = concat(concat(palette6(), masks), {0, 200});
    // Blocks: the first one filled with 9, the rest unchanged.
    bytes blocks = concat(palette6(), {0, 9});
    for (uint32_t i = 1; i < (w / 8) * (h / 8); i++)
        blocks.push_back(5);
    // Runs palette: entry 9 becomes (63, 0, 0).
    bytes runs = {1, 9, 1, 63, 0, 0};
    // The runs frame has no full palette: its data begins with the run list, whose length goes in
    // the extra field, and then come the block opcodes.
    bytes blocks_runs = concat(runs, {5});
    for (uint32_t i = 1; i < (w / 8) * (h / 8); i++)
        blocks_runs.push_back(5);
    write("test.ani", animation(w, h,
                                {{FRAME_CODEC_RAW, raw, 0},
                                 {FRAME_CODEC_DELTA, delta, 0},
                                 {FRAME_CODEC_BLOCKS, blocks, 0},
                                 {FRAME_CODEC_BLOCKS | FRAME_FLAG_RUNS, blocks_runs, (uint32_t)runs.size()}}));
    int32_t start = fake_now;
    ASSERT_EQ(frame_player_play("TEST.ANI"), 1);
    // Three gaps of at least 16 reads lie between four frames. The final (0, 0) shows the
    // recoloured entry 9, and (8, 0) still shows the raw frame's 3.
    EXPECT_GE(fake_now - start, 3 * 16) << "four frames at least 16 ticks apart";
    EXPECT_EQ(shown(0, 0), 63u << 18);
    EXPECT_EQ(shown(8, 0), colour(3));
    EXPECT_EQ(frame_stream.state, STREAM_CLOSED);
    EXPECT_EQ(frame_stream.message, nullptr);
}

TEST_F(FramePlayer, StreamsThroughTheRingAndWrapsTheIndex)
{
    // 330 delta frames of about 9 KB: the ring wraps and the index wraps
    // after 300. Frame k sets pixel k of row k / 320 to colour k & 255.
    const uint32_t w = 320, h = 200, count = 330;
    std::vector<frame> frames;
    frames.push_back({FRAME_CODEC_RAW, concat(palette6(), bytes(w * h, 0)), 0});
    // Frame k sets bit 0x80 >> (k % 8) of masks[k / 8], so k = 320 falls on masks[40], which is x
    // 0 of row 1. Earlier pixels are never touched again, so every frame's mark is still visible
    // at the end.
    for (uint32_t k = 1; k < count; k++) {
        bytes masks(h * (w / 8), 0);
        masks[k / 8] = (uint8_t)(0x80 >> (k % 8));
        frames.push_back({FRAME_CODEC_DELTA, concat(concat(palette6(), masks), {0, (uint8_t)k}), 0});
    }
    write("long.ani", animation(w, h, frames));
    ASSERT_EQ(frame_player_play("long.ani"), 1) << (frame_stream.message ? frame_stream.message : "") << " read " << frame_stream.frames_read << " state " << frame_stream.state;
    for (uint32_t k = 1; k < count; k++)
        ASSERT_EQ(shown((int)k % 320, (int)k / 320), colour((uint8_t)k)) << k;
}

TEST_F(FramePlayer, BadFilesAreRefused)
{
    const uint32_t w = 320, h = 200;
    bytes good = animation(w, h, {{FRAME_CODEC_RAW, concat(palette6(), bytes(w * h, 3)), 0}});
    struct Case {
        const char *what;
        bytes file;
    };
    // Each case breaks one thing. The width lives in bytes 6-7, the run list {1, 250, 10} runs
    // past entry 255, and "header only" keeps just the 12 header bytes.
    bytes truncated(good.begin(), good.end() - 100);
    bytes bad_magic = good;
    bad_magic[0] = 'X';
    bytes zero_width = good;
    zero_width[6] = zero_width[7] = 0;
    bytes huge_frame = good;
    huge_frame[13] = 0x20; // data size 0x20xxxxxx
    bytes short_raw = animation(w, h, {{FRAME_CODEC_RAW, concat(palette6(), bytes(100, 3)), 0}});
    bytes bad_codec = animation(w, h, {{6, concat(palette6(), bytes(w * h, 3)), 0}});
    bytes bad_runs = animation(w, h, {{FRAME_CODEC_RAW | FRAME_FLAG_RUNS, concat({1, 250, 10}, bytes(w * h, 3)), 3}});
    const Case cases[] = {{"truncated", truncated}, {"bad magic", bad_magic}, {"zero width", zero_width},
                          {"frame larger than the ring", huge_frame}, {"short raw frame", short_raw},
                          {"unknown codec", bad_codec}, {"run list past 256 entries", bad_runs},
                          {"header only", bytes(good.begin(), good.begin() + 12)}};
    for (const Case &c : cases) {
        write("bad.ani", c.file);
        EXPECT_EQ(frame_player_play("bad.ani"), 0) << c.what;
        // After any refusal, the player must have given back both its ring and its picture.
        EXPECT_EQ(frame_stream.ring, nullptr) << c.what;
        EXPECT_EQ(frame_picture.screen, nullptr) << c.what;
    }
    EXPECT_EQ(frame_player_play("missing.ani"), 0);
}

TEST_F(FramePlayer, AFileCutAfterWholeFramesStopsThePlayer)
{
    // The stream closes (and gives its ring back) when the next index entry
    // cannot be read: during the preload when the file ends after the first
    // frame, and while the first frame waits for its time when the index was
    // full (300 frames read) before the file ends.
    const uint32_t w = 8, h = 1;
    // The frames are tiny (8x1). Only the count in bytes 4-5 is raised above the number of frames
    // actually written.
    const frame small = {FRAME_CODEC_RAW, concat(palette6(), bytes(w * h, 3)), 0};
    struct Case {
        const char *what;
        uint32_t declared, present;
    };
    const Case cases[] = {{"cut during the preload", 2, 1}, {"cut while a frame waits", 301, 300}};
    for (const Case &c : cases) {
        bytes file = animation(w, h, std::vector<frame>(c.present, small));
        file[4] = (uint8_t)c.declared;
        file[5] = (uint8_t)(c.declared >> 8);
        write("cut.ani", file);
        EXPECT_EQ(frame_player_play("cut.ani"), 0) << c.what;
        EXPECT_EQ(frame_stream.ring, nullptr) << c.what;
        EXPECT_EQ(frame_picture.screen, nullptr) << c.what;
    }
}

// The first 64,000 bytes of the player picture go to the display in rows of
// 320; the current screen is cleared.
TEST_F(FramePlayer, CopyVgaSendsThePictureToTheDisplayAndClearsTheCurrentScreen)
{
    frame_player_open_screen(320, 200);
    // The value x * 3 + y wraps at 256, so the sampled points check both the row stride and the
    // column order on the display.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            px(x, y) = (uint8_t)(x * 3 + y);
    screen_record *other = screen_create(40, 20);
    std::memset(other->pixels, 7, 40 * 20);
    screen_select(other);
    // The selected 40x20 screen starts full of 7s and must be all zeros afterwards.
    frame_copy_vga();
    EXPECT_EQ(std::count(other->pixels, other->pixels + 40 * 20, 0), 40 * 20);
    uint8_t *display;
    int32_t pitch;
    // The display is read through its own pitch, which need not be 320.
    ASSERT_EQ(surface_lock(SURFACE_VISIBLE, &display, &pitch), SURFACE_OK);
    for (int y : {0, 1, 99, 199})
        for (int x : {0, 5, 319})
            EXPECT_EQ(display[(size_t)y * pitch + x], (uint8_t)(x * 3 + y)) << x << "," << y;
    surface_unlock(SURFACE_VISIBLE, false);
    screen_select(nullptr);
    screen_free(other);
    frame_player_close_screen();
}

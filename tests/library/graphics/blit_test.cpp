/*
 * Tests the 8-bit software drawing routines on screens created and selected per test, with every
 * pixel preset to SENTINEL so any stray write shows. Each test checks the whole screen, pixel by
 * pixel, against a model. The models cover pattern fills and their phase, line fills, remaps and
 * read-backs, bitmap copies by rule, clipped sprites and row extents. The board routines write
 * through lfb_pixels and lfb_stride into a test buffer, and must give each pixel the palette_words
 * entry of what the 8-bit screen got.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "library/graphics/blit.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/graphics/setmblk.h"
#include "library/system/memory.h"

namespace {

const uint8_t SENTINEL = 0xaa;

screen_record *sentinel_screen(int32_t w, int32_t h)
{
    screen_record *s = screen_create(w, h);
    std::memset(s->pixels, SENTINEL, (size_t)w * h);
    screen_select(s);
    return s;
}

// Rotates right by 8 bits: 0x44332211 becomes 0x11443322, so the second byte moves into the low
// byte.
uint32_t turn(uint32_t p) { return p >> 8 | p << 24; }

// The fill model: the pattern turned once for odd x, once for odd y, once per
// row; narrow rows take its two low bytes alternately, wide rows its four
// bytes in memory order from x.
uint8_t fill_model(uint32_t pattern, int32_t x, int32_t y, int32_t w, int32_t px, int32_t py)
{
    // For example, with pattern 0x44332211, x = 9, y = 1 and pixel row 2, the pattern is turned
    // three times to 0x33221144. A 16-wide fill at px = 10 has i = 1 and takes byte 1, which is
    // 0x11.
    uint32_t p = pattern;
    if (x & 1)
        p = turn(p);
    if (y & 1)
        p = turn(p);
    for (int32_t r = y; r < py; r++)
        p = turn(p);
    int32_t i = px - x;
    // Rows narrower than 8 use only bytes 0 and 1; wider rows cycle through all four.
    return (uint8_t)(p >> (8 * (w < 8 ? (i & 1) : (i & 3))));
}

} // namespace

TEST(RectFill, EveryPhaseAndWidthMatchesTheModel)
{
    screen_record *s = sentinel_screen(40, 8);
    // The loops cover all four x phases, odd and even y and widths from 1 to 16, which cross the
    // narrow and wide threshold at 8.
    for (uint32_t pattern : {0x44332211u, 0x2a152a15u, 0x07070707u})
        for (int32_t x = 8; x < 12; x++)
            for (int32_t y = 1; y < 3; y++)
                for (int32_t w = 1; w <= 16; w++) {
                    // The screen is reset for every case, so each fill is judged from sentinel
                    // pixels alone.
                    std::memset(s->pixels, SENTINEL, 40 * 8);
                    rect_fill(pattern, x, y, w, 3);
                    for (int32_t py = 0; py < 8; py++)
                        for (int32_t px = 0; px < 40; px++) {
                            bool inside = px >= x && px < x + w && py >= y && py < y + 3;
                            uint8_t want = inside ? fill_model(pattern, x, y, w, px, py) : SENTINEL;
                            ASSERT_EQ(s->pixels[py * 40 + px], want)
                                << std::hex << pattern << std::dec << " x " << x << " y " << y << " w " << w
                                << " at " << px << "," << py;
                        }
                }
}

TEST(RectFill, CheckerPhaseDependsOnlyOnAbsoluteParity)
{
    screen_record *s = sentinel_screen(32, 32);
    const uint8_t c1 = 3, c2 = 9;
    // The bytes alternate c1 and c2. Fills at odd and even origins, narrow and wide, a clear and a
    // clipped fill must all lay the same checkerboard by (x + y) parity.
    const uint32_t checker = c1 | c2 << 8 | c1 << 16 | (uint32_t)c2 << 24;
    rect_fill(checker, 0, 0, 32, 32);
    rect_fill(checker, 5, 7, 3, 9);   // narrow, odd origin
    rect_fill(checker, 10, 2, 13, 5); // wide, even origin
    screen_clear(checker);
    screen_set_clip(1, 1, 30, 30);
    screen_fill_clip(checker);
    for (int32_t y = 0; y < 32; y++)
        for (int32_t x = 0; x < 32; x++)
            ASSERT_EQ(s->pixels[y * 32 + x], ((x + y) & 1) ? c2 : c1) << x << "," << y;
}

TEST(AreaOps, HlineRemapAndCopy)
{
    screen_record *s = sentinel_screen(20, 4);
    // Row 1 is filled from x = 3 through x = 12, both ends included.
    hline_fill(5, 12, 3, 1);
    for (int32_t x = 0; x < 20; x++)
        EXPECT_EQ(s->pixels[20 + x], (x >= 3 && x <= 12) ? 5 : SENTINEL);
    uint8_t table[256];
    for (int i = 0; i < 256; i++)
        table[i] = (uint8_t)(255 - i);
    // The remap covers x 2 to 4 on rows 1 and 2. The pixel at x = 3 on row 1 was 5 from the line
    // fill and becomes 250, and x = 1 stays untouched.
    rect_remap(2, 1, 3, 2, table);
    EXPECT_EQ(s->pixels[20 + 1], SENTINEL);
    EXPECT_EQ(s->pixels[20 + 2], 255 - SENTINEL);
    EXPECT_EQ(s->pixels[20 + 3], 250);
    EXPECT_EQ(s->pixels[40 + 3], 255 - SENTINEL);
    uint8_t out[2 * 5];
    std::memset(out, 1, sizeof out);
    // The read-back lays three pixels per row and skips 2 bytes after each row, so bytes 3, 4, 8
    // and 9 keep their 1.
    rect_copy(2, 1, 3, 2, out, 2);
    const uint8_t want[10] = {255 - SENTINEL, 250, 250, 1, 1, 255 - SENTINEL, 255 - SENTINEL, 255 - SENTINEL, 1, 1};
    EXPECT_EQ(std::memcmp(out, want, 10), 0);
}

// The bitmap copies as a table: each against a per-pixel rule on a 6x3
// source with a source extra of 2, placed at (3, 2) of a sentinel screen.
TEST(BlitCopies, EveryCopyFollowsItsPixelRule)
{
    // Each source row is 6 pixels plus 2 extra bytes (99) that the copies must step over and never
    // draw.
    const uint8_t src[3 * 8] = {
        1, 2, 0, 4, 0, 6, 99, 99, //
        0, 8, 9, 0, 11, 12, 99, 99, //
        13, 14, 15, 16, 17, 0, 99, 99,
    };
    uint8_t table[256], shadow[256];
    for (int i = 0; i < 256; i++) {
        table[i] = (uint8_t)(i + 100);
        shadow[i] = (uint8_t)(i ^ 0x0f);
    }
    using rule = std::function<int(int, int, int, int)>; // (row, column, source, target) -> new target
    // Counts the leading non-zero pixels of a row: row 0 (1, 2, 0, ...) gives 2.
    auto head_len = [&](int r) {
        int n = 0;
        while (n < 6 && src[r * 8 + n])
            n++;
        return n;
    };
    // Finds the first column of the trailing non-zero run: row 0 gives 5, and row 2, which ends in
    // 0, gives 6, meaning none.
    auto tail_from = [&](int r) {
        int n = 5;
        while (n >= 0 && src[r * 8 + n])
            n--;
        return n + 1;
    };
    struct copy_case {
        const char *name;
        std::function<void()> run;
        rule expect;
    };
    const copy_case cases[] = {
        {"copy", [&] { blit_copy(3, 2, 6, 3, src, 2); }, [](int, int, int s, int) { return s; }},
        {"transparent", [&] { blit_transparent(3, 2, 6, 3, src, 2); }, [](int, int, int s, int t) { return s ? s : t; }},
        {"row head", [&] { blit_row_head(3, 2, 6, 3, src, 2); },
         [&](int r, int c, int s, int t) { return c < head_len(r) ? s : t; }},
        {"row tail", [&] { blit_row_tail(3, 2, 6, 3, src, 2); },
         [&](int r, int c, int s, int t) { return c >= tail_from(r) ? s : t; }},
        {"remap", [&] { blit_remap(3, 2, 6, 3, src, 2, table); }, [&](int, int, int s, int) { return table[s]; }},
        {"shadow", [&] { blit_shadow(3, 2, 6, 3, src, 2, shadow); },
         [&](int, int, int s, int t) { return s ? s : shadow[t]; }},
        {"mask fill", [&] { blit_mask_fill(3, 2, 6, 3, src, 2); }, [](int, int, int s, int t) { return s ? t : 251; }},
        {"remap shadow", [&] { blit_remap_shadow(3, 2, 6, 3, src, 2, shadow, table); },
         [&](int, int, int s, int t) { return s ? table[s] : shadow[t]; }},
    };
    for (const copy_case &c : cases) {
        screen_record *s = sentinel_screen(12, 7);
        c.run();
        for (int32_t y = 0; y < 7; y++)
            for (int32_t x = 0; x < 12; x++) {
                int want = SENTINEL;
                if (x >= 3 && x < 9 && y >= 2 && y < 5)
                    want = c.expect(y - 2, x - 3, src[(y - 2) * 8 + x - 3], SENTINEL);
                ASSERT_EQ(s->pixels[y * 12 + x], want) << c.name << " at " << x << "," << y;
            }
        screen_free(s);
    }
}

TEST(BlitCopies, WideRowsAtEveryAlignment)
{
    std::vector<uint8_t> src(37);
    for (size_t i = 0; i < src.size(); i++)
        src[i] = (uint8_t)(i + 1);
    for (int32_t x = 0; x < 4; x++) {
        screen_record *s = sentinel_screen(48, 1);
        // Starting at x = 0 to 3 puts the 37 pixels at every alignment to 4 with an odd tail.
        // Reading the area back and checking the pixel just after it proves the copy is exact.
        blit_copy(x, 0, 37, 1, src.data(), 0);
        uint8_t out[37];
        rect_copy(x, 0, 37, 1, out, 0);
        EXPECT_EQ(std::memcmp(out, src.data(), 37), 0);
        EXPECT_EQ(s->pixels[x + 37], SENTINEL);
        screen_free(s);
    }
}

TEST(Sprites, CutExactlyAtTheClipEdges)
{
    uint8_t pixels[5 * 4];
    for (int i = 0; i < 20; i++)
        pixels[i] = (uint8_t)(i % 7 ? i : 0);
    const sprite_header sprite = {5, 4, 2, 1, pixels};
    uint8_t table[256];
    for (int i = 0; i < 256; i++)
        table[i] = (uint8_t)(i * 3);
    // The positions put the sprite wholly and partly outside each clip edge.
    for (int32_t px : {-3, 0, 2, 7, 10, 13})
        for (int32_t py : {-2, 1, 3, 6, 9}) {
            for (int remapped = 0; remapped < 2; remapped++) {
                screen_record *s = sentinel_screen(14, 10);
                screen_set_clip(2, 1, 11, 7);
                if (remapped)
                    sprite_draw_remapped(px, py, &sprite, table);
                else
                    sprite_draw(px, py, &sprite);
                for (int32_t y = 0; y < 10; y++)
                    for (int32_t x = 0; x < 14; x++) {
                        // The model puts sprite column 0 at x = px - 2 and row 0 at y = py - 1.
                        // The clip bounds 2, 1, 11, 7 count as inclusive.
                        int c = x - (px - 2), r = y - (py - 1);
                        int want = SENTINEL;
                        if (c >= 0 && c < 5 && r >= 0 && r < 4 && x >= 2 && x <= 11 && y >= 1 && y <= 7 &&
                            pixels[r * 5 + c])
                            want = remapped ? table[pixels[r * 5 + c]] : pixels[r * 5 + c];
                        ASSERT_EQ(s->pixels[y * 14 + x], want) << px << "," << py << " at " << x << "," << y;
                    }
                screen_free(s);
            }
        }
}

TEST(Sprites, MaskRowsAndExtents)
{
    const uint8_t bitmap[4 * 6] = {
        0, 0, 3, 0, 4, 0, //
        0, 0, 0, 0, 0, 0, //
        5, 0, 0, 0, 0, 6, //
        0, 0, 0, 0, 0, 7,
    };
    // Each extent runs from the first to the last non-zero pixel of its row. Row 0 starts at
    // column 2 and holds 3 pixels, an empty row has a null start and count 0, and row 2 spans all
    // 6.
    row_extent *e = mask_rows(6, 4, bitmap, nullptr);
    EXPECT_EQ(e[0].first, bitmap + 2);
    EXPECT_EQ(e[0].offset, 2);
    EXPECT_EQ(e[0].count, 3);
    EXPECT_EQ(e[1].first, nullptr);
    EXPECT_EQ(e[1].count, 0);
    EXPECT_EQ(e[2].count, 6);
    EXPECT_EQ(e[3].offset, 5);
    screen_record *s = sentinel_screen(8, 5);
    blit_extents(1, 1, e, 4);
    for (int32_t y = 0; y < 5; y++)
        for (int32_t x = 0; x < 8; x++) {
            int r = y - 1, c = x - 1;
            // The zero at column 3 of row 0 lies inside its extent, yet the model expects SENTINEL
            // there, so zeros within an extent are not drawn.
            int want = (r >= 0 && r < 4 && c >= 0 && c < 6 && bitmap[r * 6 + c]) ? bitmap[r * 6 + c] : SENTINEL;
            ASSERT_EQ(s->pixels[y * 8 + x], want) << x << "," << y;
        }
    // The extents come from the library's allocator and go back through memory_free.
    memory_free(e, "test", 0);
}

// The frame buffer takes the palette word of exactly the pixels the 8-bit
// screen takes.
TEST(BlitBoard, FrameBufferCopiesMatchTheScreen)
{
    for (int i = 0; i < 256; i++)
        palette_words[i] = 0x00f00000u | (uint32_t)i * 0x0101u;
    // The stride is 8 bytes wider than a row of 24 four-byte pixels, so board rows have padding
    // between them.
    const int32_t w = 24, h = 12, stride = w * 4 + 8;
    uint8_t src[6 * 4];
    for (int i = 0; i < 24; i++)
        src[i] = (uint8_t)((i * 5) % 4 ? i + 1 : 0);
    const sprite_header sprite = {6, 4, 1, 1, src};
    struct pair_case {
        std::function<void()> screen, board;
    };
    const pair_case cases[] = {
        {[&] { blit_copy(2, 3, 5, 4, src, 1); }, [&] { blit_copy_lfb(2, 3, 5, 4, src, 1); }},
        {[&] { blit_transparent(2, 3, 5, 4, src, 1); }, [&] { blit_transparent_lfb(2, 3, 5, 4, src, 1); }},
        {[&] { blit_row_head(2, 3, 5, 4, src, 1); }, [&] { blit_row_head_lfb(2, 3, 5, 4, src, 1); }},
        {[&] { blit_row_tail(2, 3, 5, 4, src, 1); }, [&] { blit_row_tail_lfb(2, 3, 5, 4, src, 1); }},
        {[&] { sprite_draw(20, 9, &sprite); }, [&] { sprite_draw_lfb(20, 9, &sprite); }},
        {[&] { sprite_draw(0, 0, &sprite); }, [&] { sprite_draw_lfb(0, 0, &sprite); }},
    };
    for (const pair_case &c : cases) {
        screen_record *s = screen_create(w, h);
        std::memset(s->pixels, SENTINEL, (size_t)w * h);
        screen_select(s);
        screen_set_clip(1, 0, 22, 10);
        std::vector<uint8_t> board((size_t)stride * h, 0);
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                std::memcpy(board.data() + y * stride + x * 4, &palette_words[SENTINEL], 4);
        lfb_pixels = board.data();
        lfb_stride = stride;
        c.screen();
        c.board();
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) {
                uint32_t word;
                std::memcpy(&word, board.data() + y * stride + x * 4, 4);
                uint8_t p = s->pixels[y * w + x];
                // The board must hold the palette word of the 8-bit screen's pixel at every
                // position, which matches both the area drawn and the values.
                ASSERT_EQ(word, palette_words[p]) << x << "," << y;
            }
        screen_free(s);
    }
}

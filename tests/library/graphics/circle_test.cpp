/*
 * Checks the circle outline and disc drawers pixel by pixel on a sentinel screen, and the disc
 * drawers' polygons on the software board. Each test first builds a sentinel_screen, which selects
 * itself as the current screen, so every draw call lands in its buffer. Clipped results are
 * checked against the unclipped drawing masked to the window. Board tests open an open_board,
 * which sets gfx_glide_mode, and call pool_mark before a draw so that pool_used counts the
 * vertices that draw filled.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "draw_fixture.h"
#include "library/graphics/circle.h"
#include "library/graphics/edge.h"
#include "library/graphics/linerast.h"
#include "library/graphics/palette.h"
#include "library/graphics/text.h"

namespace {
// Keeps only the pixels inside the inclusive rectangle, which is what a clipped drawing should
// leave. With the window below, (130, 100) is kept and (131, 100) is dropped.
pixel_set masked(const pixel_set &p, const clip_rect &c)
{
    pixel_set out;
    for (auto [x, y] : p)
        if (x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2)
            out.insert({x, y});
    return out;
}

// Centres inside, beyond each edge and beyond each corner of the clip
// window (70, 70) .. (130, 130), and on its edges, for radius 30.
const int32_t centres[][2] = {{100, 100}, {100, 60},  {100, 140}, {60, 100},  {140, 100}, {60, 60},
                              {140, 60},  {60, 140},  {140, 140}, {130, 100}, {100, 70},  {45, 45},
                              {155, 100}, {100, 45},  {69, 131},  {131, 69}};
// Bounds are inclusive on all four sides, matching the tests in masked.
const clip_rect window = {70, 70, 130, 130};
} // namespace

TEST(Circle, RadiusOneAndNothingForZero)
{
    sentinel_screen s(10, 10);
    circle_draw(0x104, 1, 5, 5);
    // A radius-1 outline is the four axis neighbours without the centre. The check on (4, 5)
    // expects only the low byte 4 of the colour 0x104 to be written.
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{4, 5}, {6, 5}, {5, 4}, {5, 6}}));
    EXPECT_EQ(s.at(4, 5), 4);
    s.fill(0);
    // The disc also fills the centre pixel, and its edge scan leaves rows 4..6 in the span table.
    draw_disc(0x04040404, 1, 5, 5);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{4, 5}, {5, 5}, {6, 5}, {5, 4}, {5, 6}}));
    EXPECT_EQ(span_edge_table.first_row, 4);
    EXPECT_EQ(span_edge_table.last_row, 6);
    s.fill(0);
    // Zero and negative radii draw nothing, and disc_edges reports no rows.
    circle_draw(4, 0, 5, 5);
    circle_draw(4, -3, 5, 5);
    EXPECT_EQ(disc_edges(0, 5, 5), 0);
    EXPECT_TRUE(s.pixels_not(0).empty());
}

TEST(Circle, ClippedOutlineIsTheWholeOutlineInsideTheWindow)
{
    for (auto &c : centres) {
        sentinel_screen s(200, 200);
        // The whole outline is captured first, then drawn again under the clip. The clip must
        // remove exactly the pixels outside the window and add none.
        circle_draw(9, 30, c[1], c[0]);
        const pixel_set whole = s.pixels_not(0);
        s.fill(0);
        screen_set_clip(window.x1, window.y1, window.x2, window.y2);
        circle_draw(9, 30, c[1], c[0]);
        EXPECT_EQ(s.pixels_not(0), masked(whole, window)) << c[0] << "," << c[1];
    }
}

TEST(Disc, ClippedDiscIsTheWholeDiscInsideTheWindow)
{
    for (auto &c : centres) {
        // The radius-7 disc is small enough that for several centres it fits entirely inside the
        // window or entirely outside it.
        for (int32_t r : {30, 7}) {
            sentinel_screen s(200, 200);
            draw_disc(0x09090909, r, c[1], c[0]);
            const pixel_set whole = s.pixels_not(0);
            s.fill(0);
            screen_set_clip(window.x1, window.y1, window.x2, window.y2);
            draw_disc(0x09090909, r, c[1], c[0]);
            EXPECT_EQ(s.pixels_not(0), masked(whole, window)) << c[0] << "," << c[1] << " r " << r;
        }
    }
}

TEST(Disc, ACornerMissIsNothingToFill)
{
    sentinel_screen s(200, 200);
    screen_set_clip(50, 50, 100, 100);
    // The box touches the window at its corner; the curve passes outside.
    EXPECT_EQ(disc_edges(12, 40, 40), 0);
    // The centre (40, 40) is about 14.1 from the window corner (50, 50), which is more than the
    // radius 12. The box 28..52 overlaps the window, but the disc does not. The centre (110, 110)
    // misses the corner (100, 100) in the same way.
    EXPECT_EQ(disc_edges(12, 110, 110), 0);
    draw_disc(0x09090909, 12, 40, 40);
    circle_draw(9, 12, 40, 40);
    EXPECT_TRUE(s.pixels_not(0).empty());
    // A clip window turned inside out draws nothing.
    screen_set_clip(100, 50, 50, 100);
    EXPECT_EQ(disc_edges(10, 45, 75), 0);
    circle_draw(9, 10, 45, 75);
    EXPECT_TRUE(s.pixels_not(0).empty());
}

TEST(Disc, StippledDiscs)
{
    sentinel_screen s(40, 40);
    draw_disc_half(0x05050505, 10, 20, 20);
    for (auto [x, y] : s.pixels_not(0))
        EXPECT_EQ((x + y) % 2, 0);
    // A radius-10 disc covers far more than 100 pixels, so half of it must still exceed 100. This
    // guards against an empty result passing the parity check.
    EXPECT_GT(s.pixels_not(0).size(), 100u);
    s.fill(0);
    // The quarter pattern expects x % 4 == 0 on even rows and x % 4 == 2 on odd rows.
    draw_disc_quarter(0x05050505, 10, 20, 20);
    for (auto [x, y] : s.pixels_not(0))
        EXPECT_EQ(x % 4, y % 2 ? 2 : 0);
    // The translucent disc is a board-only figure.
    s.fill(0);
    // Without an open board, the translucent disc must neither touch the screen nor fill any
    // vertex.
    pool_mark();
    draw_disc_translucent(0, 10, 20, 20);
    EXPECT_TRUE(s.pixels_not(0).empty());
    EXPECT_EQ(pool_used(), 0);
}

TEST(Disc, BoardDiscsArePolygons)
{
    sentinel_screen s(100, 100);
    open_board board(0x000000);
    // Sets red to 200 for colour 7, the colour the next disc uses.
    palette_working[7][0] = 200;
    pool_mark();
    draw_disc(0x00000007, 10, 50, 60);
    ASSERT_EQ(pool_used(), 18);
    const GrVertex *v = glide_vertex_pool;
    // The first vertex lies at 360 degrees, on the positive x axis.
    EXPECT_EQ(v[0].x, 70.0f + 786432.0f);
    EXPECT_EQ(v[0].y, 50.0f + 786432.0f);
    EXPECT_EQ(v[0].oow, 1.0f);
    // No later vertex repeats the first one.
    for (int i = 1; i < 18; i++)
        EXPECT_FALSE(v[i].x == v[0].x && v[i].y == v[0].y) << i;
    EXPECT_EQ(open_board::pixel(60, 50), 200u << 16);
    // Row 35 is 15 above the centre, outside radius 10, so that pixel stays black.
    EXPECT_EQ(open_board::pixel(60, 35), 0u);
    // The translucent disc: 36 vertices clamped to the clip window, palette
    // colour 0xE0 at constant alpha 38 over what is there.
    palette_working[0xE0][0] = 0;
    palette_working[0xE0][1] = 255;
    palette_working[0xE0][2] = 0;
    screen_set_clip(0, 0, 99, 55);
    pool_mark();
    draw_disc_translucent(0, 10, 50, 60);
    ASSERT_EQ(pool_used(), 36);
    for (int i = 0; i < 36; i++)
        EXPECT_LE(glide_vertex_pool[i].y, 55.0f + 786432.0f);
    const uint32_t blended = open_board::pixel(60, 50);
    // With alpha 38, red becomes 200 * 217 / 255 = 170 and green becomes 255 * 38 / 255 = 38. Each
    // is allowed within 2.
    EXPECT_NEAR((int)(blended >> 16), 200 * (255 - 38) / 255, 2);
    EXPECT_NEAR((int)(blended >> 8 & 255), 255 * 38 / 255, 2);
    EXPECT_EQ(open_board::pixel(60, 58), 200u << 16); // below the clamped rows: the first disc only
    EXPECT_TRUE(s.pixels_not(0).empty());
}

TEST(Circle, FrameBufferOutlineUsesThePaletteWord)
{
    // The buffer is prefilled with a different word, so only pixels the outline wrote can match.
    // The stride is 24 words, or 96 bytes.
    std::vector<uint32_t> buffer(24 * 20, 0xDEADBEEF);
    lfb_pixels = reinterpret_cast<uint8_t *>(buffer.data());
    lfb_stride = 24 * 4;
    sentinel_screen s(20, 20);
    palette_words[3] = 0x00FF0000;
    gfx_glide_mode = 1;
    // The low byte 3 of the colour selects palette_words[3].
    circle_draw(0x303, 1, 5, 5);
    // Cleared so that later draws go to the 8-bit screen again.
    gfx_glide_mode = 0;
    int set = 0;
    for (uint32_t word : buffer)
        if (word == 0x00FF0000u)
            set++;
    EXPECT_EQ(set, 4);
    // The word at index 5 * 24 + 4 is row 5, column 4: the left neighbour of the centre.
    EXPECT_EQ(buffer[5 * 24 + 4], 0x00FF0000u);
    EXPECT_TRUE(s.pixels_not(0).empty());
}

// Inside the frame's lock, the frame-buffer writers (outline, glyph, line)
// land over the board discs drawn before them, whether the board draws on
// the caller's thread or on seven of its own.
TEST(Disc, FrameBufferWritesLandOverEarlierBoardDiscs)
{
    // One frame from the run without board threads and one from the run with seven; the two must
    // match word for word.
    std::vector<uint32_t> frames[2];
    for (int run = 0; run < 2; run++) {
        sentinel_screen s(300, 200);
        board_set_threads(run == 0 ? 0 : 7);
        open_board board(0x000000);
        board_set_threads(-1);
        for (int c = 1; c < 6; c++)
            palette_working[c][0] = palette_working[c][1] = palette_working[c][2] = (uint8_t)(40 * c);
        palette_words[4] = 0x00FF0000;
        palette_words[5] = 0x0000FF00;
        GrLfbInfo_t info;
        ASSERT_TRUE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT,
                              FXFALSE, &info));
        // The frame-buffer writers draw through lfb_pixels, so it must point into the locked back
        // buffer before the loop.
        lfb_pixels = static_cast<uint8_t *>(info.lfbPtr);
        lfb_stride = (int32_t)info.strideInBytes;
        for (int k = 0; k < 40; k++) {
            // Forty figures march 5 right and 3 down each step, so each overlaps the one before.
            // Every step draws a disc first, then frame-buffer writes over it.
            int32_t cx = 40 + 5 * k, cy = 40 + 3 * k;
            draw_disc((uint32_t)(1 + k % 3), 30, cy, cx);
            circle_draw(4, 20, cy, cx);
            glyph_draw_5x9('A' + k % 26, cx - 2, cy - 4, 5);
            line_draw_lfb(5, cx - 25, cy + 10, cx + 25, cy + 12);
        }
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
        const uint32_t *p = static_cast<const uint32_t *>(info.lfbPtr);
        ASSERT_EQ(open_board::pixel(0, 0), 0u); // waits for the board
        for (int32_t y = 0; y < 200; y++)
            for (int32_t x = 0; x < 300; x++)
                frames[run].push_back(p[(size_t)y * BOARD_STRIDE_PIXELS + (size_t)x] & 0x00FFFFFF);
        // Cleared so that no later draw writes through a pointer into this board, which closes at
        // the end of the iteration.
        lfb_pixels = nullptr;
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    EXPECT_NE(std::count(frames[0].begin(), frames[0].end(), 0x00FF0000u), 0); // outlines show
}

/*
 * Rasterises already-clipped lines with one Bresenham walk shared by every style. line_run takes
 * the octant from the signs of dx and dy and from the major axis, and line_octant walks that
 * octant, moving a cursor and applying an action at each pixel. The cursor decides where a pixel
 * is: a byte in the current 8-bit screen, a 32-bit word in the locked frame buffer, or bare
 * coordinates for the display plot. The action decides what happens there: store, remap through a
 * table, invert or plot. Patterned actions rotate the pattern left once per pixel and touch the
 * pixel only when bit 0 is set. line_draw_pattern, line_draw_pattern_xor and
 * line_plot_xor2_pattern store the rotated word back into line_pattern. Horizontal, vertical and
 * 45-degree lines have their own loops, and only display_xor_pixel clips.
 */
#include "library/graphics/linerast.h"

#include <cstring>

#include "library/graphics/ddraw.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"

// It is rotated left before each pixel, so the first pixel of a line tests what was bit 31.
uint32_t line_pattern = 0xAAAAAAAAu;

namespace {
// Rotate left by one: bit 31 comes back as bit 0, so a pattern repeats every 32 pixels.
inline uint32_t line_turn(uint32_t word) { return word << 1 | word >> 31; }

// Where a line is being drawn: a byte address with its row pitch, a 32-bit
// frame-buffer address with its stride, or plain coordinates for the plot
// routine.
struct line_cursor_screen {
    uint8_t *p;
    intptr_t pitch;
    template <int S> void step_x() { p += S; }
    template <int S> void step_y() { p += S * pitch; }
};

struct line_cursor_lfb {
    uint8_t *p;
    intptr_t stride;
    // Frame-buffer pixels are 4 bytes wide, so one column is 4 bytes; rows advance by the stride
    // the lock reported.
    template <int S> void step_x() { p += 4 * S; }
    template <int S> void step_y() { p += S * stride; }
};

struct line_cursor_plot {
    int32_t x, y;
    template <int S> void step_x() { x += S; }
    template <int S> void step_y() { y += S; }
};

// The pixel actions.
struct line_solid {
    uint8_t colour;
    void operator()(line_cursor_screen &c) { *c.p = colour; }
};
struct line_solid_lfb {
    uint32_t word;
    // memcpy writes the 4 bytes without assuming the address is aligned for uint32_t.
    void operator()(line_cursor_lfb &c) { std::memcpy(c.p, &word, 4); }
};
struct line_remap {
    const uint8_t *table;
    void operator()(line_cursor_screen &c) { *c.p = table[*c.p]; }
};
struct line_xor {
    void operator()(line_cursor_screen &c) { *c.p ^= 0xFF; }
};
struct line_patterned {
    uint32_t pattern;
    uint8_t colour;
    void operator()(line_cursor_screen &c)
    {
        pattern = line_turn(pattern);
        if (pattern & 1)
            *c.p = colour;
    }
};
struct line_patterned_remap {
    uint32_t pattern;
    const uint8_t *table;
    void operator()(line_cursor_screen &c)
    {
        pattern = line_turn(pattern);
        if (pattern & 1)
            *c.p = table[*c.p];
    }
};
struct line_patterned_xor {
    uint32_t pattern;
    void operator()(line_cursor_screen &c)
    {
        pattern = line_turn(pattern);
        if (pattern & 1)
            *c.p ^= 0xFF;
    }
};
struct line_plot {
    // Every pixel of a plotted line goes through line_plot_pixel, which does its own clipping.
    void operator()(line_cursor_plot &c) { line_plot_pixel(c.x, c.y); }
};
struct line_plot_patterned {
    uint32_t pattern;
    void operator()(line_cursor_plot &c)
    {
        pattern = line_turn(pattern);
        if (pattern & 1)
            line_plot_pixel(c.x, c.y);
    }
};

// One octant: bit 0 x is the major axis, bit 1 y steps up, bit 2 x steps
// left. The major step is taken every pixel, the minor one when the error
// term runs out; the error stays within 1..major, so the test before the
// subtraction (error > minor) is the same as testing the result for <= 0.
template <int Octant, class Cursor, class Action>
void line_octant(Cursor c, Action &act, uint32_t major, uint32_t minor)
{
    constexpr bool x_major = (Octant & 1) != 0;
    constexpr int ys = (Octant & 2) ? -1 : 1;
    constexpr int xs = (Octant & 4) ? -1 : 1;
    // Both endpoints are drawn, giving major + 1 pixels; a zero-length line is one pixel.
    uint32_t count = major + 1;
    // The error starts at half the major extent, rounded up. Example: (0, 0) to (4, 1), major 4
    // and minor 1, starts the error at 2. The step to column 1 leaves it at 1. The step to column
    // 2 finds 1 not above 1, so it resets to 1 + 4 - 1 = 4 and moves a row. The error then falls
    // to 3 and 2, so the rows drawn are 0, 0, 1, 1, 1.
    uint32_t error = (major >> 1) + (major & 1);
    for (;;) {
        act(c);
        // The count is tested before stepping, so the cursor never moves past the last pixel.
        if (--count == 0)
            break;
        if constexpr (x_major)
            c.template step_x<xs>();
        else
            c.template step_y<ys>();
        if (error > minor) {
            error -= minor;
        } else {
            error = error + major - minor;
            if constexpr (x_major)
                c.template step_y<ys>();
            else
                c.template step_x<xs>();
        }
    }
}

// The shared head: the octant from the signs and the major axis (equal
// extents take the y-major loop), then that octant's loop.
template <class Cursor, class Action>
void line_run(Cursor c, Action &act, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The differences are taken on unsigned words so they wrap instead of overflowing, and their
    // signs are read back as int32_t; 0u - dx gives the magnitude.
    uint32_t dx = (uint32_t)x2 - (uint32_t)x1, dy = (uint32_t)y2 - (uint32_t)y1;
    int octant = 0;
    if ((int32_t)dx < 0) {
        octant += 4;
        dx = 0u - dx;
    }
    if ((int32_t)dy < 0) {
        octant += 2;
        dy = 0u - dy;
    }
    // The test is strictly greater, so equal extents take the y-major loop.
    if (dx > dy)
        octant += 1;
    uint32_t major = dx > dy ? dx : dy, minor = dx > dy ? dy : dx;
    switch (octant) {
    case 0: line_octant<0>(c, act, major, minor); break;
    case 1: line_octant<1>(c, act, major, minor); break;
    case 2: line_octant<2>(c, act, major, minor); break;
    case 3: line_octant<3>(c, act, major, minor); break;
    case 4: line_octant<4>(c, act, major, minor); break;
    case 5: line_octant<5>(c, act, major, minor); break;
    case 6: line_octant<6>(c, act, major, minor); break;
    default: line_octant<7>(c, act, major, minor); break;
    }
}

line_cursor_screen line_screen_at(int32_t x, int32_t y)
{
    // screen_rows[y] is row y's address in the current screen, and the cursor keeps that screen's
    // row pitch for its y steps.
    return {screen_rows[y] + x, (intptr_t)gfx_context.row_pitch};
}

template <class Action>
void line_on_screen(Action &act, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    line_run(line_screen_at(x1, y1), act, x1, y1, x2, y2);
}
} // namespace

void line_draw(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    line_solid act{(uint8_t)colour};
    line_on_screen(act, x1, y1, x2, y2);
}

void line_draw_lfb(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The palette index is looked up in palette_words to get the frame buffer's 32-bit pixel.
    line_solid_lfb act{palette_words[colour & 255]};
    // lfb_sync_rows is given the rows the line covers, lowest first, before any pixel is written.
    lfb_sync_rows(y1 < y2 ? y1 : y2, y1 < y2 ? y2 : y1);
    // The start lies y1 rows of lfb_stride bytes plus x1 words of 4 bytes into the buffer that
    // line_draw_target locked.
    line_cursor_lfb c{lfb_pixels + (intptr_t)y1 * lfb_stride + 4 * (intptr_t)x1, (intptr_t)lfb_stride};
    line_run(c, act, x1, y1, x2, y2);
}

void line_draw_remap(const uint8_t *table, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    line_remap act{table};
    line_on_screen(act, x1, y1, x2, y2);
}

void line_draw_pattern(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    line_patterned act{line_pattern, (uint8_t)colour};
    line_on_screen(act, x1, y1, x2, y2);
    // The rotated pattern is stored back so the next patterned line continues the dash where this
    // one ended.
    line_pattern = act.pattern;
}

void line_draw_pattern_remap(const uint8_t *table, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    line_patterned_remap act{line_pattern, table};
    line_on_screen(act, x1, y1, x2, y2);
}

void line_draw_pattern_xor(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    line_patterned_xor act{line_pattern};
    line_on_screen(act, x1, y1, x2, y2);
    line_pattern = act.pattern;
}

void line_draw_xor(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    line_xor act;
    line_on_screen(act, x1, y1, x2, y2);
}

void line_plot_xor2(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    line_plot act;
    // The cursor holds bare coordinates, and each pixel goes to display_xor_pixel; drawing the
    // same line twice leaves the display as it was.
    line_run(line_cursor_plot{x1, y1}, act, x1, y1, x2, y2);
}

void line_plot_xor2_pattern(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    line_plot_patterned act{line_pattern};
    line_run(line_cursor_plot{x1, y1}, act, x1, y1, x2, y2);
    line_pattern = act.pattern;
}

void line_plot_pixel(int32_t x, int32_t y) { display_xor_pixel(x, y); }

void display_xor_pixel(int32_t x, int32_t y)
{
    const clip_rect &c = display_size.clip;
    // The clip rectangle is inclusive; a pixel outside it is skipped without notice.
    if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2)
        return;
    // The offset table covers the rows of the largest display mode.
    if (y < 0 || y >= DISPLAY_MAX_ROWS)
        return;
    // Each row's start comes from display_row_offsets. The XOR with a fixed value undoes itself
    // when applied twice.
    display_surface_pixels[display_row_offsets[y] + x] ^= 0xB9;
}

void hline_draw_pattern(int32_t colour, int32_t x1, int32_t y, int32_t x2)
{
    // Works on a copy, so line_pattern itself is not advanced and the next line restarts from the
    // same pattern.
    uint32_t pattern = line_pattern;
    uint8_t *row = screen_rows[y];
    // Steps toward x2 and stops after handling it, so both ends are covered and x1 == x2 gives one
    // pixel.
    int32_t step = (uint32_t)x1 <= (uint32_t)x2 ? 1 : -1;
    for (int32_t x = x1;; x += step) {
        pattern = line_turn(pattern);
        if (pattern & 1)
            row[x] = (uint8_t)colour;
        if (x == x2)
            break;
    }
}

void vline_draw_pattern(int32_t colour, int32_t x, int32_t y1, int32_t y2)
{
    uint32_t pattern = line_pattern;
    int32_t step = (uint32_t)y1 <= (uint32_t)y2 ? 1 : -1;
    for (int32_t y = y1;; y += step) {
        pattern = line_turn(pattern);
        if (pattern & 1)
            screen_rows[y][x] = (uint8_t)colour;
        if (y == y2)
            break;
    }
}

void vline_draw(int32_t colour, int32_t x, int32_t y1, int32_t y2)
{
    // The endpoints are put in order so the loop always runs downward; both are drawn.
    if ((uint32_t)y1 > (uint32_t)y2) {
        int32_t t = y1;
        y1 = y2;
        y2 = t;
    }
    for (int32_t y = y1; y <= y2; y++)
        screen_rows[y][x] = (uint8_t)colour;
}

namespace {
// The 45-degree lines: |x2 - x1| + 1 pixels, x toward x2, y down when
// y2 >= y1, else up.
template <bool Patterned>
void diagline_walk(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    uint32_t pattern = line_pattern;
    int32_t xs = (uint32_t)x1 <= (uint32_t)x2 ? 1 : -1;
    int32_t ys = (uint32_t)y1 <= (uint32_t)y2 ? 1 : -1;
    // Only the x extent sets the count. y moves one row per pixel, and y2 chooses only its
    // direction.
    uint32_t count = (xs > 0 ? (uint32_t)x2 - (uint32_t)x1 : (uint32_t)x1 - (uint32_t)x2) + 1;
    int32_t x = x1, y = y1;
    for (uint32_t i = 0; i < count; i++, x += xs, y += ys) {
        if constexpr (Patterned) {
            pattern = line_turn(pattern);
            // continue still runs the for's increments, so a skipped pixel still advances x and y.
            if (!(pattern & 1))
                continue;
        }
        screen_rows[y][x] = (uint8_t)colour;
    }
}
} // namespace

void diagline_draw_pattern(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    diagline_walk<true>(colour, x1, y1, x2, y2);
}

void diagline_draw(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    diagline_walk<false>(colour, x1, y1, x2, y2);
}

#include "library/graphics/circle.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "library/graphics/edge.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"

namespace {
// The centre's outcode against the clip window: 8 above, 4 below, 2 right,
// 1 left.
enum : int { CIRCLE_ABOVE = 8, CIRCLE_BELOW = 4, CIRCLE_RIGHT = 2, CIRCLE_LEFT = 1 };

int circle_centre_code(int64_t cy, int64_t cx, const clip_rect &c)
{
    int code = 0;
    if (cy < c.y1)
        code |= CIRCLE_ABOVE;
    if (cy > c.y2)
        code |= CIRCLE_BELOW;
    if (cx > c.x2)
        code |= CIRCLE_RIGHT;
    if (cx < c.x1)
        code |= CIRCLE_LEFT;
    return code;
}

bool circle_box_outside(int64_t r, int64_t cy, int64_t cx, const clip_rect &c)
{
    return cx - r > c.x2 || cx + r < c.x1 || cy - r > c.y2 || cy + r < c.y1;
}

bool circle_box_inside(int64_t r, int64_t cy, int64_t cx, const clip_rect &c)
{
    return cx - r >= c.x1 && cy - r >= c.y1 && cx + r <= c.x2 && cy + r <= c.y2;
}

// The Bresenham circle: step(x, y, d_not_negative) for every position, where
// the flag tells that y is about to decrease.
template <class F> void circle_walk(int64_t radius, F &&step)
{
    int64_t x = 0, y = radius, d = 3 - 2 * radius;
    while (x <= y) {
        const bool down = d >= 0;
        step(x, y, down);
        if (down) {
            d += 4 * (x - y) + 10;
            y--;
        } else {
            d += 4 * x + 6;
        }
        x++;
    }
}

// The eight points of one position, by where they lie against the centre:
// rows below (+y) or above, columns right (+x) or left.
struct circle_point {
    int dx_sign, dy_sign; // signs of the column and row offsets
    bool swapped;         // (y, x) instead of (x, y)
};
constexpr circle_point circle_points[8] = {
    {+1, +1, false}, {-1, +1, false}, {+1, -1, false}, {-1, -1, false},
    {+1, +1, true},  {-1, +1, true},  {+1, -1, true},  {-1, -1, true},
};

// Which points a variant plots: only those that can lie in the window when
// the centre lies beyond the given edges.
bool circle_point_possible(int code, const circle_point &p)
{
    if ((code & CIRCLE_ABOVE) && p.dy_sign < 0)
        return false;
    if ((code & CIRCLE_BELOW) && p.dy_sign > 0)
        return false;
    if ((code & CIRCLE_RIGHT) && p.dx_sign > 0)
        return false;
    if ((code & CIRCLE_LEFT) && p.dx_sign < 0)
        return false;
    return true;
}

template <class Plot> void circle_outline(int32_t radius, int32_t cy, int32_t cx, Plot &&plot)
{
    const clip_rect c = clip_window;
    if (radius <= 0 || circle_box_outside(radius, cy, cx, c))
        return;
    if (circle_box_inside(radius, cy, cx, c)) {
        circle_walk(radius, [&](int64_t x, int64_t y, bool) {
            for (const circle_point &p : circle_points) {
                const int64_t ox = p.swapped ? y : x, oy = p.swapped ? x : y;
                plot((int32_t)(cx + p.dx_sign * ox), (int32_t)(cy + p.dy_sign * oy));
            }
        });
        return;
    }
    const int code = circle_centre_code(cy, cx, c);
    // Crossed edges (a clip window turned inside out) draw nothing.
    if ((code & 12) == 12 || (code & 3) == 3)
        return;
    bool plotted[8];
    for (int i = 0; i < 8; i++)
        plotted[i] = circle_point_possible(code, circle_points[i]);
    circle_walk(radius, [&](int64_t x, int64_t y, bool) {
        for (int i = 0; i < 8; i++) {
            if (!plotted[i])
                continue;
            const circle_point &p = circle_points[i];
            const int64_t ox = p.swapped ? y : x, oy = p.swapped ? x : y;
            const int64_t px = cx + p.dx_sign * ox, py = cy + p.dy_sign * oy;
            if (px >= c.x1 && px <= c.x2 && py >= c.y1 && py <= c.y2)
                plot((int32_t)px, (int32_t)py);
        }
    });
}

// The disc's vertices on the board: screen x = centre x + r cos a, y =
// centre y + r sin a, in extended precision, degrees through the program's
// own value of pi / 180.
constexpr long double CIRCLE_DEGREE = 0.01745329252222222L;
} // namespace

void circle_draw(int32_t colour, int32_t radius, int32_t cy, int32_t cx)
{
    if (gfx_glide_mode) {
        const uint32_t word = palette_words[colour & 255];
        // The outline lies within the radius of the centre, inside the clip
        // window.
        const int64_t top = (int64_t)cy - radius, bottom = (int64_t)cy + radius;
        lfb_sync_rows((int32_t)(top > clip_window.y1 ? top : clip_window.y1),
                      (int32_t)(bottom < clip_window.y2 ? bottom : clip_window.y2));
        circle_outline(radius, cy, cx, [&](int32_t x, int32_t y) {
            std::memcpy(lfb_pixels + (intptr_t)y * lfb_stride + 4 * (intptr_t)x, &word, 4);
        });
    } else {
        const uint8_t byte = (uint8_t)colour;
        circle_outline(radius, cy, cx, [&](int32_t x, int32_t y) { screen_rows[y][x] = byte; });
    }
}

int32_t disc_edges(int32_t radius, int32_t cy, int32_t cx)
{
    // The table holds rows 0..SPAN_ROWS-1: a clip window taller than that is
    // taken as ending there.
    clip_rect c = clip_window;
    if (c.y1 < 0)
        c.y1 = 0;
    if (c.y2 > SPAN_ROWS - 1)
        c.y2 = SPAN_ROWS - 1;
    span_edge_record &t = span_edge_table;
    if (radius <= 0 || circle_box_outside(radius, cy, cx, c))
        return 0;
    if (circle_box_inside(radius, cy, cx, c)) {
        t.first_row = cy - radius;
        t.last_row = cy + radius;
        circle_walk(radius, [&](int64_t x, int64_t y, bool down) {
            for (int64_t row : {cy + x, cy - x}) {
                t.left_x[row] = (int32_t)(cx - y);
                t.right_x[row] = (int32_t)(cx + y);
            }
            if (down) {
                for (int64_t row : {cy + y, cy - y}) {
                    t.left_x[row] = (int32_t)(cx - x);
                    t.right_x[row] = (int32_t)(cx + x);
                }
            }
        });
        return 1;
    }
    const int code = circle_centre_code(cy, cx, c);
    bool rows_below = true, rows_above = true;
    switch (code) {
    case 0: case 1: case 2: break;
    case 8: case 9: case 10: rows_above = false; break;
    case 4: case 5: case 6: rows_below = false; break;
    default: return 0;
    }
    // The smallest and largest rows written, from each variant's start; the
    // edge nearest a centre beyond it is the fixed first or last row.
    const bool track_smallest = code != 0 && rows_above;
    const bool track_largest = code != 0 && rows_below;
    int64_t smallest, largest;
    switch (code) {
    case 0: smallest = c.y1; largest = c.y2; break;
    case 8: smallest = c.y1; largest = c.y1; break;
    case 4: smallest = c.y2; largest = c.y2; break;
    case 1: case 2: smallest = c.y2; largest = c.y1; break;
    case 9: case 10: smallest = c.y1; largest = INT32_MIN; break;
    default: smallest = INT32_MAX; largest = c.y2; break; // 5, 6
    }
    auto write = [&](int64_t row, int64_t h) {
        if (row < c.y1 || row > c.y2)
            return;
        int64_t left = cx - h, right = cx + h;
        if (code & CIRCLE_RIGHT) {
            if (left > c.x2)
                return;
            right = c.x2;
        } else if (code & CIRCLE_LEFT) {
            if (right < c.x1)
                return;
            left = c.x1;
        }
        t.left_x[row] = (int32_t)(left < c.x1 ? c.x1 : left > c.x2 ? c.x2 : left);
        t.right_x[row] = (int32_t)(right < c.x1 ? c.x1 : right > c.x2 ? c.x2 : right);
        if (track_smallest && row < smallest)
            smallest = row;
        if (track_largest && row > largest)
            largest = row;
    };
    circle_walk(radius, [&](int64_t x, int64_t y, bool down) {
        if (rows_below)
            write(cy + x, y);
        if (rows_above)
            write(cy - x, y);
        if (down) {
            if (rows_below)
                write(cy + y, x);
            if (rows_above)
                write(cy - y, x);
        }
    });
    if (code == 0) {
        t.first_row = (int32_t)(cy - radius > c.y1 ? cy - radius : c.y1);
        t.last_row = (int32_t)(cy + radius < c.y2 ? cy + radius : c.y2);
        return 1;
    }
    if (largest == INT32_MIN || smallest == INT32_MAX)
        return 0;
    t.first_row = (int32_t)smallest;
    t.last_row = (int32_t)largest;
    return 1;
}

void draw_disc(uint32_t colour_word, int32_t radius, int32_t cy, int32_t cx)
{
    if (!gfx_glide_mode) {
        if (disc_edges(radius, cy, cx))
            span_solid(colour_word);
        return;
    }
    clip_vertex vertices[18];
    int n = 0;
    for (int32_t a = 360; a > 0; a -= 20, n++) {
        const long double angle = a * CIRCLE_DEGREE;
        vertices[n] = clip_vertex{};
        vertices[n].sx = (int32_t)(cx + radius * std::cos(angle));
        vertices[n].sy = (int32_t)(cy + radius * std::sin(angle));
        vertices[n].next = n < 17 ? &vertices[n + 1] : nullptr;
    }
    poly_flat_nofog(vertices, colour_word);
}

void draw_disc_half(uint32_t colour_word, int32_t radius, int32_t cy, int32_t cx)
{
    if (disc_edges(radius, cy, cx))
        span_stipple_half(colour_word);
}

void draw_disc_quarter(uint32_t colour_word, int32_t radius, int32_t cy, int32_t cx)
{
    if (disc_edges(radius, cy, cx))
        span_stipple_quarter(colour_word);
}

void draw_disc_translucent(uint32_t, int32_t radius, int32_t cy, int32_t cx)
{
    if (!gfx_glide_mode)
        return;
    const clip_rect c = clip_window;
    clip_vertex vertices[36];
    int n = 0;
    for (int32_t a = 1; a < 360; a += 10, n++) {
        const long double angle = a * CIRCLE_DEGREE;
        long double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
        x = x < c.x1 ? c.x1 : x > c.x2 ? c.x2 : x;
        y = y < c.y1 ? c.y1 : y > c.y2 ? c.y2 : y;
        vertices[n] = clip_vertex{};
        vertices[n].sx = (int32_t)x;
        vertices[n].sy = (int32_t)y;
        vertices[n].next = n < 35 ? &vertices[n + 1] : nullptr;
    }
    // Palette colour 0xE0 (the low byte of the word) at constant alpha 38.
    poly_alpha_nofog(vertices, (int32_t)0x82A1C0E0u, 38);
}

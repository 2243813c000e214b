// The head-up display's drawing: the board's routines (lines, dashed lines,
// circles, filled triangles and texts through the 2D view the frame set on
// the glass), the turned frame of roll-stabilised symbols, and the helpers
// the readouts and target symbols share.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/graphics/line.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "source/radar/hud_p.h"

namespace {

// Dashes of the pattern 0xCCCCCCCC: two pixels on, two off.
constexpr int32_t DASH_ON = 2, DASH_PERIOD = 4;
// Lines fanned from a filled triangle's tip across its base.
constexpr int32_t TRIANGLE_FAN = 12;

void board_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { draw_line(x1, y1, x2, y2, hud_colour); }

void board_dashed(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t sx1, sy1, sx2, sy2;
    view2d_world_to_screen(x1, y1, &sx1, &sy1);
    view2d_world_to_screen(x2, y2, &sx2, &sy2);
    const int64_t pixels = std::max(std::llabs((int64_t)sx2 - sx1), std::llabs((int64_t)sy2 - sy1));
    if (pixels == 0) {
        draw_line(x1, y1, x2, y2, hud_colour);
        return;
    }
    const int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    for (int64_t p = 0; p <= pixels; p += DASH_PERIOD) {
        const int64_t q = std::min(p + DASH_ON - 1, pixels);
        draw_line((int32_t)(x1 + dx * p / pixels), (int32_t)(y1 + dy * p / pixels), (int32_t)(x1 + dx * q / pixels),
                  (int32_t)(y1 + dy * q / pixels), hud_colour);
    }
}

void board_circle(int32_t x, int32_t y, int32_t radius) { view2d_draw_circle(x, y, radius, hud_colour); }

// Filled by lines from the first corner to points along the opposite side
// (the triangles are a few pixels across).
void board_triangle(const int32_t xs[3], const int32_t ys[3])
{
    for (int32_t i = 0; i <= TRIANGLE_FAN; i++) {
        const int64_t bx = xs[1] + ((int64_t)xs[2] - xs[1]) * i / TRIANGLE_FAN;
        const int64_t by = ys[1] + ((int64_t)ys[2] - ys[1]) * i / TRIANGLE_FAN;
        draw_line(xs[0], ys[0], (int32_t)bx, (int32_t)by, hud_colour);
    }
    draw_line(xs[1], ys[1], xs[2], ys[2], hud_colour);
}

// A text over a copy in the shadow colour a pixel down and right, so that
// it reads against bright haze and cloud as against the dark sky; the
// cursor ends after the text.
void shadowed_string(const char *text)
{
    const text_position at = text_cursor;
    const int32_t colour = text_colour;
    text_colour = HUD_TEXT_SHADOW;
    text_cursor.x = at.x + 1;
    text_cursor.y = at.y + 1;
    font_draw_string(text);
    text_colour = colour;
    text_cursor = at;
    font_draw_string(text);
}

void board_text(int32_t x, int32_t y, int32_t dx, int32_t dy, const char *text)
{
    view2d_set_text_pos(x, y);
    text_cursor.x += dx;
    text_cursor.y += dy;
    shadowed_string(text);
}

void board_text_more(int32_t left, const char *text)
{
    text_cursor.x -= left;
    shadowed_string(text);
}

int32_t board_text_width(const char *text) { return font_string_width(text); }

struct turn_record {
    int64_t cx, cy;
    int64_t sine, cosine;
    bool turned;
};
turn_record turn;

void turned(int64_t x, int64_t y, int32_t *ox, int32_t *oy)
{
    x = hud_hold(x);
    y = hud_hold(y);
    if (turn.turned) {
        const int64_t u = x - turn.cx, w = y - turn.cy;
        const __int128 rx = (__int128)u * turn.cosine - (__int128)w * turn.sine;
        const __int128 ry = (__int128)u * turn.sine + (__int128)w * turn.cosine;
        x = turn.cx + (int64_t)(rx / ((__int128)1 << 31));
        y = turn.cy + (int64_t)(ry / ((__int128)1 << 31));
    }
    *ox = hud_hold32(x);
    *oy = hud_hold32(y);
}

} // namespace

const hud_painter hud_board_painter = {board_line, board_dashed, board_circle,   board_triangle,
                                       board_text, board_text_more, board_text_width};
const hud_painter *hud_paint = &hud_board_painter;

void hud_turn_about(int64_t cx, int64_t cy, int32_t angle)
{
    turn.cx = hud_hold(cx);
    turn.cy = hud_hold(cy);
    turn.sine = trig_sine((uint32_t)angle);
    turn.cosine = trig_cosine((uint32_t)angle);
    turn.turned = angle != 0;
}

void hud_turn_reset() { turn.turned = false; }

void hud_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    int32_t a, b, c, d;
    turned(x1, y1, &a, &b);
    turned(x2, y2, &c, &d);
    hud_paint->line(a, b, c, d);
}

void hud_dashed(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    int32_t a, b, c, d;
    turned(x1, y1, &a, &b);
    turned(x2, y2, &c, &d);
    hud_paint->dashed(a, b, c, d);
}

void hud_dot(int64_t x, int64_t y) { hud_line(x, y, x, y); }

void hud_circle(int64_t x, int64_t y, int64_t radius)
{
    int32_t a, b;
    turned(x, y, &a, &b);
    hud_paint->circle(a, b, hud_hold32(radius));
}

void hud_triangle(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    int32_t xs[3], ys[3];
    turned(x0, y0, &xs[0], &ys[0]);
    turned(x1, y1, &xs[1], &ys[1]);
    turned(x2, y2, &xs[2], &ys[2]);
    hud_paint->triangle(xs, ys);
}

// The last character of the readout drawn so far.
static char last_piece_end;

static bool point_like(char c) { return c == '.' || c == ','; }

void hud_text(int64_t x, int64_t y, int32_t dx, int32_t dy, const char *text)
{
    int32_t a, b;
    turned(x, y, &a, &b);
    hud_paint->text(a, b, dx, dy, text);
    last_piece_end = *text != 0 ? text[std::strlen(text) - 1] : 0;
}

void hud_text_more(const char *text)
{
    if (*text == 0)
        return;
    const int32_t left = point_like(last_piece_end) || point_like(*text) ? HUD_TEXT_GAP : 0;
    hud_paint->text_more(left, text);
    last_piece_end = text[std::strlen(text) - 1];
}

void hud_text_centred(int64_t x, int64_t y, int32_t dy, const char *text)
{
    hud_text(x, y, -hud_paint->text_width(text) / 2, dy, text);
}

void hud_distance_text(int64_t x, int64_t y, int64_t units, int32_t letter)
{
    constexpr int64_t NAUTICAL_MILE = 1555456;
    units = std::max<int64_t>(units, 0);
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId64, units / NAUTICAL_MILE);
    hud_readout(x, y, text);
    hud_text_more(".");
    std::snprintf(text, sizeof text, "%d ", (int)(units * 10 / NAUTICAL_MILE % 10));
    hud_text_more(text);
    if (letter > ' ' && letter < 0x7f) {
        std::snprintf(text, sizeof text, "%c", (char)letter);
        hud_text_more(text);
    }
}

void hud_time_text(int64_t x, int64_t y, int64_t ticks)
{
    constexpr int64_t MINUTE = 12000;
    char text[32];
    if (ticks <= 0)
        std::snprintf(text, sizeof text, "--:--");
    else
        std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, ticks / MINUTE, ticks % MINUTE * 60 / MINUTE);
    hud_readout(x, y, text);
}

int32_t hud_clamp_border(int64_t *x, int64_t *y)
{
    constexpr uint32_t SIDE_ANGLE = 465288136; // 39 degrees
    if (std::llabs(*x) <= HUD_EDGE_X && std::llabs(*y) <= HUD_EDGE_Y)
        return 0;
    if (*y == HUD_BORESIGHT_Y) {
        *x = *x < 0 ? -HUD_EDGE_X : HUD_EDGE_X;
        return 1;
    }
    // Straight up or down (a point at x 0 beyond the top or bottom edge).
    if (*x == 0) {
        *y = *y < 0 ? -HUD_EDGE_Y : HUD_EDGE_Y;
        return 1;
    }
    const int64_t ax = std::min<int64_t>(std::llabs(*x), HUD_UNITS_LIMIT), ay = std::min<int64_t>(std::llabs(*y), HUD_UNITS_LIMIT);
    const uint32_t a = atan2_angle((int32_t)ay, (int32_t)ax); // above the horizontal
    const int64_t s = trig_sine(a), c = trig_cosine(a);
    const int64_t sx = *x < 0 ? -1 : 1, sy = *y < 0 ? -1 : 1;
    if (a < SIDE_ANGLE) {
        *x = sx * HUD_EDGE_X;
        *y = c != 0 ? sy * (s * HUD_ONE / c) : sy * HUD_EDGE_Y;
        *y = std::clamp<int64_t>(*y, -HUD_EDGE_Y, HUD_EDGE_Y);
    } else {
        *y = sy * HUD_EDGE_Y;
        *x = s != 0 ? sx * (HUD_EDGE_Y * c / s) : 0;
    }
    return 1;
}

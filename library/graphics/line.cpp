/*
 * Maps world coordinates of the 2D view to the screen, clips lines against the view's world window
 * and hands the results to the rasterisers. clip_line and view2d_clip_line set the save point
 * line_clip_abandon before any work; when clip_line_end finds that a line cannot reach the window,
 * it jumps back there with 1 and the entry returns 0 from whatever depth the failure was found at.
 * Clipping runs in window coordinates: end 1 first, then end 2 against end 1's unclipped position.
 * Only the clipped ends are scaled to the screen. The point, text, sprite, circle and disc entries
 * map a single point and leave clipping to their drawers.
 */
#include "library/graphics/line.h"

#include "library/graphics/blit.h"
#include "library/graphics/circle.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/linerast.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"

GrLfbInfo_t lfb_info;
save_point_record line_clip_abandon;

namespace {
// Every clip failure ends here: the walk resumes at the save point with 1, and clip_line or
// view2d_clip_line then returns 0.
[[noreturn]] void line_abandon() { save_point_jump(&line_clip_abandon, 1); }

// (a - b) * num / den on 32-bit words: the product exact in 64 bits, the
// division truncating toward zero.
inline int32_t line_cut(int32_t from, int32_t to, int32_t num, int32_t den)
{
    return view2d_add(from, (int32_t)((int64_t)view2d_sub(to, from) * num / den));
}

// Moves the end (x, y) with outcode c onto the world window, against the
// other end (ox, oy) with outcode oc: top, bottom, right, left in turn, each
// tested on the outcode the previous step left. An end that cannot be
// brought onto the window abandons the line.
void clip_line_end(int32_t *x, int32_t *y, int32_t c, int32_t ox, int32_t oy, int32_t oc)
{
    const view2d_record &v = view2d_state;
    struct edge {
        int32_t bit;
        bool horizontal;
        int32_t value;
    };
    // Top is window_y2 and bottom is window_y1, so window y grows upward. Each entry gives the
    // outcode bit, whether the edge is a row (y fixed) or a column, and the edge's coordinate.
    const edge edges[4] = {{OUT_TOP, true, v.window_y2},
                           {OUT_BOTTOM, true, v.window_y1},
                           {OUT_RIGHT, false, v.window_x2},
                           {OUT_LEFT, false, v.window_x1}};
    for (const edge &e : edges) {
        if (!(c & e.bit))
            continue;
        if (e.horizontal) {
            // With the other end on the same row there is nothing to cut against, and the division
            // would be by zero. Example of a cut: end (0, 30) above a top edge at 20, with the
            // other end at (10, 10), gives x = 0 + 10 * (20 - 30) / (10 - 30) = 5 and y = 20.
            if (oy == *y)
                line_abandon();
            *x = line_cut(*x, ox, view2d_sub(e.value, *y), view2d_sub(oy, *y));
            *y = e.value;
        } else {
            if (ox == *x)
                line_abandon();
            *y = line_cut(*y, oy, view2d_sub(e.value, *x), view2d_sub(ox, *x));
            *x = e.value;
        }
        // The outcode is taken afresh, so the later edges test where the end now lies. If the end
        // is still beyond this edge, or beyond an edge the other end is also beyond, the line
        // misses the window.
        c = view2d_outcode(*x, *y);
        if ((c & e.bit) || (c & oc))
            line_abandon();
    }
    // Any bit still set after the four edges means the end could not be placed on the window.
    if (c)
        line_abandon();
}

// Both ends moved onto the window (end 2 against end 1 as it was), then
// scaled to the screen.
int32_t line_clip_ends(int32_t *x1, int32_t *y1, int32_t c1, int32_t *x2, int32_t *y2, int32_t c2)
{
    // The original ends are kept so that end 2 is cut against where end 1 was, not where its own
    // clip moved it.
    const int32_t px1 = *x1, py1 = *y1, px2 = *x2, py2 = *y2;
    if (c1)
        clip_line_end(x1, y1, c1, px2, py2, c2);
    if (c2)
        clip_line_end(x2, y2, c2, px1, py1, c1);
    *x1 = view2d_window_to_screen_x(*x1);
    *y1 = view2d_window_to_screen_y(*y1);
    *x2 = view2d_window_to_screen_x(*x2);
    *y2 = view2d_window_to_screen_y(*y2);
    // Always 1: every failure leaves through line_abandon instead.
    return 1;
}

[[gnu::noinline]] int32_t clip_line_body(int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2)
{
    view2d_to_window(*x1, *y1, x1, y1);
    view2d_to_window(*x2, *y2, x2, y2);
    const int32_t c1 = view2d_outcode(*x1, *y1), c2 = view2d_outcode(*x2, *y2);
    // Both ends lie beyond the same edge, so no part of the line can be visible; it is rejected
    // without clipping.
    if (c1 & c2)
        return 0;
    return line_clip_ends(x1, y1, c1, x2, y2, c2);
}

// The screen radius of a world radius: the x scale only, so circles stay
// round whatever the two scales are.
int32_t line_screen_radius(int32_t radius) { return fixed_mul(radius, view2d_state.scale_x); }
} // namespace

void line_draw_target(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Only the palette index in the low byte is kept, for both targets.
    colour &= 255;
    if (!gfx_glide_mode) {
        line_draw(colour, x1, y1, x2, y2);
        return;
    }
    // A lock that fails hands out no buffer: nothing is drawn.
    if (!grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT, FXFALSE,
                   &lfb_info))
        return;
    // line_draw_lfb reads the locked buffer through these two globals. They are set from this lock
    // before it runs and hold good only until the unlock below.
    lfb_pixels = static_cast<uint8_t *>(lfb_info.lfbPtr);
    lfb_stride = (int32_t)lfb_info.strideInBytes;
    line_draw_lfb(colour, x1, y1, x2, y2);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
}

int32_t clip_line(int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2)
{
    // Set before any clip work so that line_abandon can return here from inside clip_line_body; an
    // abandon can leave the four words partly rewritten.
    if (save_point(&line_clip_abandon))
        return 0;
    return clip_line_body(x1, y1, x2, y2);
}

int32_t view2d_clip_line(int32_t *x1, int32_t *y1, int32_t code1, int32_t *x2, int32_t *y2, int32_t code2)
{
    if (save_point(&line_clip_abandon))
        return 0;
    return line_clip_ends(x1, y1, code1, x2, y2, code2);
}

void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    // The coordinates are passed by value, so clip_line rewrites this call's copies; the line is
    // drawn only when some of it is visible.
    if (clip_line(&x1, &y1, &x2, &y2))
        line_draw_target(colour, x1, y1, x2, y2);
}

void draw_line_xor(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (clip_line(&x1, &y1, &x2, &y2))
        line_draw_xor(x1, y1, x2, y2);
}

void draw_line_remap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t *table)
{
    if (clip_line(&x1, &y1, &x2, &y2))
        line_draw_remap(table, x1, y1, x2, y2);
}

void draw_line_pattern(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    if (clip_line(&x1, &y1, &x2, &y2))
        line_draw_pattern(colour, x1, y1, x2, y2);
}

void draw_line_pattern_xor(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (clip_line(&x1, &y1, &x2, &y2))
        line_draw_pattern_xor(x1, y1, x2, y2);
}

void draw_line_pattern_remap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t *table)
{
    if (clip_line(&x1, &y1, &x2, &y2))
        line_draw_pattern_remap(table, x1, y1, x2, y2);
}

void draw_line_xor_display(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (clip_line(&x1, &y1, &x2, &y2))
        xor_line_request(x1, y1, x2, y2);
}

void draw_line_pattern_xor_display(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (clip_line(&x1, &y1, &x2, &y2))
        xor_line_pattern_request(x1, y1, x2, y2);
}

void draw_polyline(const clip_vertex *first, int32_t colour)
{
    // A null list or a single vertex draws nothing. The last vertex is not joined back to the
    // first, so the polyline stays open.
    for (const clip_vertex *v = first; v != nullptr && v->next != nullptr; v = v->next)
        draw_line(v->x, v->depth, v->next->x, v->next->depth, colour);
}

void draw_polyline_screen(const clip_vertex *first, int32_t colour)
{
    for (const clip_vertex *v = first; v != nullptr && v->next != nullptr; v = v->next)
        line_draw_target(colour, v->sx, v->sy, v->next->sx, v->next->sy);
}

void view2d_draw_point(int32_t x, int32_t y, int32_t colour)
{
    const view2d_record &v = view2d_state;
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    // The viewport bounds are inclusive on all four sides.
    if (sx >= v.viewport_x1 && sx <= v.viewport_x2 && sy >= v.viewport_y1 && sy <= v.viewport_y2)
        draw_point(sx, sy, colour);
}

void view2d_set_text_pos(int32_t x, int32_t y)
{
    view2d_world_to_screen(x, y, &text_cursor.x, &text_cursor.y);
}

void view2d_draw_char_small(int32_t colour, int32_t x, int32_t y, int32_t character)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    glyph_draw_3x5(character, sx, sy, colour);
}

void view2d_draw_char_large(int32_t colour, int32_t x, int32_t y, int32_t character)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    glyph_draw_5x9(character, sx, sy, colour);
}

void view2d_draw_sprite(const sprite_header *sprite, int32_t x, int32_t y)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    sprite_draw(sx, sy, sprite);
}

void view2d_draw_sprite_remapped(const sprite_header *sprite, int32_t x, int32_t y, const uint8_t *table)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    sprite_draw_remapped(sx, sy, sprite, table);
}

void view2d_draw_circle(int32_t x, int32_t y, int32_t radius, int32_t colour)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    // circle_draw and the disc drawers take the row before the column, hence sy then sx.
    circle_draw(colour, line_screen_radius(radius), sy, sx);
}

void view2d_draw_disc(int32_t x, int32_t y, int32_t radius, uint32_t colour_word)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    draw_disc(colour_word, line_screen_radius(radius), sy, sx);
}

void view2d_draw_disc_half(int32_t x, int32_t y, int32_t radius, uint32_t colour_word)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    draw_disc_half(colour_word, line_screen_radius(radius), sy, sx);
}

void view2d_draw_disc_quarter(int32_t x, int32_t y, int32_t radius, uint32_t colour_word)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    draw_disc_quarter(colour_word, line_screen_radius(radius), sy, sx);
}

void view2d_draw_disc_translucent(int32_t x, int32_t y, int32_t radius, uint32_t colour_word)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, y, &sx, &sy);
    draw_disc_translucent(colour_word, line_screen_radius(radius), sy, sx);
}

// UI drawing clipped to the clip window, the bevels and the line clipping.
#include "library/ui/clip.h"

#include "library/3dvisual/3dpal.h"
#include "library/debug/fatal.h"
#include "library/graphics/blit.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/linerast.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/graphics/setmblk.h"
#include "library/ui/ukind.h"

namespace {
// The source path handed to fatal_error together with the line number.
const char CLIP_PATH[] = "\\library\\ui\\clip";

// The part of an area inside the clip window; false when nothing is.
bool clip_area(int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2)
{
    const clip_rect &c = clip_window;
    // Rejects an area wholly outside the clip window or with x1 > x2 or y1 > y2. Otherwise the
    // area is shrunk to the overlap: with a window of 0..319 by 0..199, the area (-5, 10, 20, 30)
    // becomes (0, 10, 20, 30).
    if (x1 > c.x2 || x2 < c.x1 || y1 > c.y2 || y2 < c.y1 || x1 > x2 || y1 > y2)
        return false;
    x1 = x1 > c.x1 ? x1 : c.x1;
    y1 = y1 > c.y1 ? y1 : c.y1;
    x2 = x2 < c.x2 ? x2 : c.x2;
    y2 = y2 < c.y2 ? y2 : c.y2;
    return true;
}

// The source rows are the full area's width plus source_extra bytes apart. For x 10..29 with an
// extra of 4, pitch is 24; if clipping moves x1 to 15, reading starts 5 bytes into each row, the
// width is 15, and 9 bytes are skipped after each row. A negative max_rows means no row limit.
void clip_bitmap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t *pixels, int32_t source_extra,
                 int32_t max_rows, bool mask)
{
    if (pixels == nullptr)
        return;
    const int32_t pitch = x2 - x1 + 1 + source_extra;
    int32_t cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    // Limits the drawn rows before clipping: y1 = 50 with max_rows 10 caps the bottom at row 59.
    if (max_rows >= 0 && cy2 > y1 + max_rows - 1)
        cy2 = y1 + max_rows - 1;
    if (!clip_area(cx1, cy1, cx2, cy2))
        return;
    const uint8_t *source = pixels + (intptr_t)(cy1 - y1) * pitch + (cx1 - x1);
    const int32_t width = cx2 - cx1 + 1, height = cy2 - cy1 + 1;
    if (mask)
        blit_mask_fill(cx1, cy1, width, height, source, pitch - width);
    else
        blit_copy(cx1, cy1, width, height, source, pitch - width);
}

// Cuts a line to a window (the algorithm of both line clips).
int32_t clip_line_to(const clip_rect &w, int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2)
{
    // The arithmetic is done in 64 bits, so the products dy * (x - side) and dx * (y - side)
    // cannot overflow.
    int64_t xa = *x1, ya = *y1, xb = *x2, yb = *y2;
    // Orders the ends so that ya <= yb. The swap also happens on equal y, so a horizontal line's
    // ends always come back exchanged, and callers get the lower-y end first.
    if (ya >= yb) {
        int64_t t = xa;
        xa = xb;
        xb = t;
        t = ya;
        ya = yb;
        yb = t;
    }
    if (xa == xb) {
        if (xa < w.x1 || xa > w.x2 || yb < w.y1 || ya > w.y2)
            return 0;
        ya = ya < w.y1 ? w.y1 : ya;
        yb = yb > w.y2 ? w.y2 : yb;
    } else if (ya == yb) {
        int64_t lo = xa < xb ? xa : xb, hi = xa < xb ? xb : xa;
        if (ya < w.y1 || ya > w.y2 || hi < w.x1 || lo > w.x2)
            return 0;
        xa = xa < w.x1 ? w.x1 : (xa > w.x2 ? w.x2 : xa);
        xb = xb < w.x1 ? w.x1 : (xb > w.x2 ? w.x2 : xb);
    } else {
        const int64_t dx = xb - xa, dy = yb - ya;
        if ((xa < w.x1 && xb < w.x1) || (xa > w.x2 && xb > w.x2) || yb < w.y1 || ya > w.y2)
            return 0;
        // Slides an end along the line to x = side. With a window of 0..99, the line (-10, 0)-(10,
        // 20) has dx = dy = 20, so ya becomes 0 - 20 * (-10) / 20 = 10, giving (0, 10). The
        // division truncates toward zero.
        auto cut_x = [&](int64_t &x, int64_t &y, int64_t side) {
            y -= dy * (x - side) / dx;
            x = side;
        };
        // Slides an end to y = side and reports whether its x then lies inside the window; false
        // means the line passes beside the window, and the clip answers 0.
        auto cut_y = [&](int64_t &x, int64_t &y, int64_t side) {
            x -= dx * (y - side) / dy;
            y = side;
            return x >= w.x1 && x <= w.x2;
        };
        // The x sides are cut first, so the y cuts below see ends that already lie within the x
        // range.
        if (xa < w.x1)
            cut_x(xa, ya, w.x1);
        else if (xa > w.x2)
            cut_x(xa, ya, w.x2);
        if (xb < w.x1)
            cut_x(xb, yb, w.x1);
        else if (xb > w.x2)
            cut_x(xb, yb, w.x2);
        for (int64_t *x : {&xa, &xb}) {
            int64_t *y = x == &xa ? &ya : &yb;
            if (*y < w.y1 && !cut_y(*x, *y, w.y1))
                return 0;
            if (*y > w.y2 && !cut_y(*x, *y, w.y2))
                return 0;
        }
    }
    *x1 = (int32_t)xa;
    *y1 = (int32_t)ya;
    *x2 = (int32_t)xb;
    *y2 = (int32_t)yb;
    return 1;
}

} // namespace


void object_layout(ui_object *object)
{
    // Runs the kind's layout only when both the kind and its layout handler exist.
    const ui_kind_handlers *k = ui_kind_of(object);
    if (k != nullptr && k->layout != nullptr)
        k->layout(object);
}

void clip_point(int32_t x, int32_t y, int32_t colour)
{
    const clip_rect &c = clip_window;
    if (x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2)
        draw_point(x, y, colour);
}

int32_t clip_read_pixel(int32_t x, int32_t y)
{
    const clip_rect &c = clip_window;
    if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2)
        return 0;
    // Points outside the clip window read as 0.
    return screen_rows[y][x];
}

void clip_hline(int32_t x1, int32_t x2, int32_t y, int32_t colour)
{
    const clip_rect &c = clip_window;
    if (y < c.y1 || y > c.y2 || x1 > c.x2 || x2 < c.x1)
        return;
    // Only the ends are clamped; rows outside the window and spans wholly left or right of it draw
    // nothing.
    hline_fill((uint32_t)colour, x1 > c.x1 ? x1 : c.x1, x2 < c.x2 ? x2 : c.x2, y);
}

void clip_vline(int32_t x, int32_t y1, int32_t y2, int32_t colour)
{
    const clip_rect &c = clip_window;
    if (x < c.x1 || x > c.x2 || y1 > c.y2 || y2 < c.y1)
        return;
    vline_draw(colour, x, y1 > c.y1 ? y1 : c.y1, y2 < c.y2 ? y2 : c.y2);
}

// The corner pixels are drawn twice, once by a horizontal edge and once by a vertical edge, both
// in the same colour.
void clip_frame(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    clip_hline(x1, x2, y1, colour);
    clip_hline(x1, x2, y2, colour);
    clip_vline(x1, y1, y2, colour);
    clip_vline(x2, y1, y2, colour);
}

void bevel_raised(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    clip_hline(x1, x2, y1, UI_COLOUR_LIT);
    clip_vline(x1, y1, y2, UI_COLOUR_LIT);
    clip_hline(x1, x2, y2, UI_COLOUR_SHADOW);
    clip_vline(x2, y1, y2, UI_COLOUR_SHADOW);
    // The corner points come after the edges so that they overwrite the corner pixels the edges
    // left.
    clip_point(x1, y1, UI_COLOUR_BRIGHT);
    clip_point(x1, y2, UI_COLOUR_CORNER);
    clip_point(x2, y1, UI_COLOUR_CORNER);
    clip_point(x2, y2, UI_COLOUR_DARKEST);
}

void bevel_sunken(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // This is the raised bevel with lit and shadow edges exchanged and the bright and darkest
    // corners exchanged.
    clip_hline(x1, x2, y1, UI_COLOUR_SHADOW);
    clip_vline(x1, y1, y2, UI_COLOUR_SHADOW);
    clip_hline(x1, x2, y2, UI_COLOUR_LIT);
    clip_vline(x2, y1, y2, UI_COLOUR_LIT);
    clip_point(x1, y1, UI_COLOUR_DARKEST);
    clip_point(x1, y2, UI_COLOUR_CORNER);
    clip_point(x2, y1, UI_COLOUR_CORNER);
    clip_point(x2, y2, UI_COLOUR_BRIGHT);
}

void clip_fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pattern)
{
    if (clip_area(x1, y1, x2, y2))
        rect_fill(pattern, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void clip_dim(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Each pixel of the clipped area is mapped through pal3d_glass_table.
    if (clip_area(x1, y1, x2, y2))
        rect_remap(x1, y1, x2 - x1 + 1, y2 - y1 + 1, pal3d_glass_table);
}

void clip_blit(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t *pixels, int32_t source_extra)
{
    clip_bitmap(x1, y1, x2, y2, pixels, source_extra, -1, false);
}

void clip_picture_mask(const ui_object *picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       const uint8_t *pixels, int32_t source_extra)
{
    // Only rows from picture_first_row up to picture_height are drawn: a height of 40 with a first
    // row of 10 allows at most 30 rows, and no rows at all leaves nothing drawn.
    int32_t rows = picture->data.picture_height - picture->data.picture_first_row;
    if (rows <= 0)
        return;
    clip_bitmap(x1, y1, x2, y2, pixels, source_extra, rows, true);
}

void clip_copy_out(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t *buffer, int32_t buffer_extra)
{
    if (buffer == nullptr)
        return;
    // This is the reverse of clip_bitmap: the visible part of the screen is copied into the buffer
    // at the offset that part has in the full area, and the buffer's pixels outside the clip stay
    // as they were.
    const int32_t pitch = x2 - x1 + 1 + buffer_extra;
    int32_t cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    if (!clip_area(cx1, cy1, cx2, cy2))
        return;
    const int32_t width = cx2 - cx1 + 1;
    rect_copy(cx1, cy1, width, cy2 - cy1 + 1, buffer + (intptr_t)(cy1 - y1) * pitch + (cx1 - x1), pitch - width);
}

void clip_axis_xor_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const clip_rect &c = clip_window;
    // Horizontal and vertical lines have their ends clamped to the window.
    if (x1 == x2 || y1 == y2) {
        if (x1 > c.x2 || x2 < c.x1 || y1 > c.y2 || y2 < c.y1)
            return;
        line_draw_xor(x1 > c.x1 ? x1 : c.x1, y1 > c.y1 ? y1 : c.y1, x2 < c.x2 ? x2 : c.x2,
                         y2 < c.y2 ? y2 : c.y2);
        return;
    }
    // Any other line must lie wholly inside the window; otherwise the call raises fatal_error with
    // this line number and draws nothing.
    for (int32_t x : {x1, x2})
        if (x < c.x1 || x > c.x2) {
            fatal_error("Trying to clip a line", CLIP_PATH, __LINE__);
            return;
        }
    for (int32_t y : {y1, y2})
        if (y < c.y1 || y > c.y2) {
            fatal_error("Trying to clip a line", CLIP_PATH, __LINE__);
            return;
        }
    line_draw_xor(x1, y1, x2, y2);
}

int32_t clip_line_window(int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2)
{
    return clip_line_to(clip_window, x1, y1, x2, y2);
}

int32_t clip_line_display(int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2)
{
    // Uses the same cut as clip_line_window, but against the display's whole clip rather than the
    // UI clip window.
    return clip_line_to(display_size.clip, x1, y1, x2, y2);
}

void display_xor_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // A line that misses the display sends no request; otherwise only the clipped ends are sent.
    if (clip_line_display(&x1, &y1, &x2, &y2))
        xor_line_request(x1, y1, x2, y2);
}

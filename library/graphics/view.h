// The 2D world view: a viewport on the current screen, the world window it
// shows, a translation and a rotation. Lines, circles, plotted points and
// world polygons are given in world coordinates and mapped through it.
//
// The view is global drawing state: the scheduler saves it when a drawing
// thread is switched away and restores it when it runs again (through
// view2d_thread_save / view2d_thread_restore), so every thread draws
// through its own view.
#pragma once
#include <cstdint>

#include "library/graphics/polyvert.h"
#include "library/graphics/screen.h"
#include "library/maths/fixed.h"

// The 21 words of the view, in the order they are saved and restored.
struct view2d_record {
    int32_t viewport_x1, viewport_y1, viewport_x2, viewport_y2; // screen pixels, inclusive
    int32_t mid_x, mid_y;                                       // middle of the world window
    int32_t window_x1, window_y1, window_x2, window_y2;         // world units shown
    int32_t centre_x, centre_y;                                 // last view2d_set_centre
    int32_t offset_x, offset_y;                                 // centre - mid, added before rotation
    int32_t half_width, half_height;                            // mid - window x1, y1
    int32_t scale_x;  // screen pixels per world unit, 1.31
    int32_t scale_y;  // the same for y, negated: world y grows upwards
    uint32_t angle;   // binary angle, 2^32 = 360 degrees
    int32_t sine, cosine; // of the angle, 1.31
};
static_assert(sizeof(view2d_record) == 21 * 4);

extern view2d_record view2d_state;

void view2d_set_viewport(int32_t x, int32_t y, int32_t width, int32_t height);
void view2d_set_window(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void view2d_set(int32_t x, int32_t y, int32_t width, int32_t height, int32_t window_x1, int32_t window_y1,
                int32_t window_x2, int32_t window_y2);
void view2d_set_centre(int32_t x, int32_t y);
void view2d_set_origin(int32_t x, int32_t y);
void view2d_reset_offsets();
void view2d_set_angle(uint32_t angle);
void view2d_screen_to_world(int32_t screen_x, int32_t screen_y, int32_t *world_x, int32_t *world_y);
void view2d_save(view2d_record *record);
void view2d_restore(const view2d_record *record);
void view2d_clear(uint32_t pattern);
// 0: all points beyond one edge of the world window; 1: partly inside;
// 2: all inside (the points are taken as world-window coordinates).
int32_t view2d_clip_test(const int32_t *xs, const int32_t *ys, int32_t count);
// Whether (x, y) lies in the convex polygon of the records' x and depth words
// (points on an edge are inside).
int32_t poly_contains_point(const clip_vertex *first, int32_t x, int32_t y);

// The scheduler's hooks: the 21 words in their saved order, and back (the
// restored viewport becomes the clip window, which the scheduler then
// restores itself).
void view2d_thread_save(int32_t words[21]);
void view2d_thread_restore(const int32_t words[21]);

// Outcode of a world-window point: 8 above window y2, else 4 below y1; plus 2
// right of x2, else 1 left of x1. Points on an edge are inside.
enum : int32_t { OUT_LEFT = 1, OUT_RIGHT = 2, OUT_BOTTOM = 4, OUT_TOP = 8 };
int32_t view2d_outcode(int32_t x, int32_t y);

// The mapping shared by the lines, the plotters and the polygon clips.
//
// 32-bit words add and subtract with wrap-around.
inline int32_t view2d_add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t view2d_sub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }

// World point -> rotated point (before the window midpoint is added).
void view2d_rotate(int32_t x, int32_t y, int32_t *rx, int32_t *ry);
// World point -> world-window coordinates (rotated, plus the midpoint).
void view2d_to_window(int32_t x, int32_t y, int32_t *wx, int32_t *wy);
// World-window coordinates -> screen.
inline int32_t view2d_window_to_screen_x(int32_t wx)
{
    return view2d_add(fixed_mul(view2d_sub(wx, view2d_state.window_x1), view2d_state.scale_x),
                      view2d_state.viewport_x1);
}
inline int32_t view2d_window_to_screen_y(int32_t wy)
{
    return view2d_add(fixed_mul(view2d_sub(wy, view2d_state.window_y1), view2d_state.scale_y),
                      view2d_state.viewport_y2);
}
// World point -> screen point (the plotters' mapping, through the half
// width and height).
void view2d_world_to_screen(int32_t x, int32_t y, int32_t *sx, int32_t *sy);

// Other parts of the program know the screen-to-world mapping by this name.
inline void view2d_point_to_screen(int32_t screen_x, int32_t screen_y, int32_t *world_x, int32_t *world_y)
{
    view2d_screen_to_world(screen_x, screen_y, world_x, world_y);
}

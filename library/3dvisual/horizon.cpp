// The horizon: its construction from a pitch and roll, shared by the frame's
// sky and the two attitude pictures of the cockpit instruments.
#include <cstdlib>

#include "library/3dvisual/sky.h"
#include "library/3dvisual/sky_internal.h"
#include "library/3dvisual/view.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/screen.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"

sky_horizon_record sky_horizon;
sky_frame_record sky_frame;

namespace {
constexpr int32_t WORLD_PER_PIXEL_HALF = 500; // 2D world units: 1/1000 pixel
// The two points whose view picture is the horizon: far to either side,
// a little ahead, at the eye's height (x lateral, y ahead, z up).
constexpr int32_t HORIZON_SIDE = 2560000;
constexpr int32_t HORIZON_AHEAD = 25600;
constexpr int32_t HORIZON_UP_SHIFT_UNIT = 1 << 28;

// The second attitude picture: a square of +-22000 world units whose
// horizon a disc through (+-24000, 0) bends by f = sin pitch x 21000 / sin 80.
constexpr int32_t EXT_SQUARE = 22000;
constexpr int32_t EXT_CHORD = 24000;
constexpr int32_t EXT_BEND = 21000;

int32_t horizon_end(int sign, const int32_t a[3], const int32_t b[3], const int32_t c[3], int32_t out[2])
{
    const int32_t p[3] = {sign * HORIZON_SIDE, HORIZON_AHEAD, 0};
    const int32_t h = fixed_dot3(a, p);
    const int32_t d = fixed_dot3(b, p);
    // Straight up or down (an attitude picture of a jet pulled through the
    // vertical) the point lies in the eye's plane: no end point.
    if (d == 0) {
        out[0] = out[1] = 0;
        return 0;
    }
    const int32_t v = view3d_scale_height(fixed_dot3(c, p));
    out[0] = (int32_t)((int64_t)h * sky_horizon.half_width / d);
    out[1] = (int32_t)((int64_t)v * sky_horizon.half_height / d);
    return d;
}

// The attitude pictures' set-up: the 3D viewport and the 2D view become the
// rectangle; the block's pitch and roll (roll 0 at +-90 deg pitch).
void horizon_instrument_view(int32_t x, int32_t y, int32_t width, int32_t height, const obj_position *position,
                             uint32_t *pitch, uint32_t *roll)
{
    view3d_set_viewport(x, y, width, height);
    const int32_t wx = WORLD_PER_PIXEL_HALF * width, wy = WORLD_PER_PIXEL_HALF * height;
    view2d_set(x, y, width, height, -wx, -wy, wx, wy);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
    uint32_t heading;
    matrix_to_angles(&position->matrix, &heading, pitch, roll);
}

// The whole instrument in one colour. On the board this fills the
// rectangle: a clear would wipe the whole back buffer around the
// instrument.
void horizon_instrument_fill(int32_t colour)
{
    if (!gfx_glide_mode) {
        view3d_clear_viewport(colour & 255);
        return;
    }
    const int32_t wx = sky_horizon.half_width, wy = sky_horizon.half_height;
    const int32_t square[4][2] = {{-wx, -wy}, {-wx, wy}, {wx, wy}, {wx, -wy}};
    sky_target().flat(sky_polygon(square, 4), colour_word_solid((uint32_t)colour));
}

// (x, y) turned by the roll.
void horizon_turn(int32_t x, int32_t y, int32_t out[2])
{
    const int32_t s = sky_horizon.sin_roll, c = sky_horizon.cos_roll;
    out[0] = fixed_reduce(fixed_product(x, c) - fixed_product(y, s));
    out[1] = fixed_dot2(x, s, y, c);
}

// The instruments' set-up and horizon; true when the attitude is steep and
// the instrument is filled in one colour.
bool horizon_instrument_begin(int32_t x, int32_t y, int32_t width, int32_t height, const obj_position *position,
                              int32_t ground_colour, int32_t sky_colour)
{
    uint32_t pitch, roll;
    horizon_instrument_view(x, y, width, height, position, &pitch, &roll);
    sky_build_horizon(pitch, roll);
    if ((int32_t)pitch > SKY_PITCH_UP) {
        horizon_instrument_fill(sky_colour);
        return true;
    }
    if ((int32_t)pitch < SKY_PITCH_DOWN) {
        horizon_instrument_fill(ground_colour);
        return true;
    }
    return false;
}
} // namespace

void sky_build_horizon(uint32_t pitch, uint32_t roll)
{
    sky_horizon_record &s = sky_horizon;
    s.pitch = (int32_t)pitch;
    s.roll = (int32_t)roll;
    s.sin_pitch = trig_sine(pitch);
    s.cos_pitch = trig_cosine(pitch);
    s.sin_roll = trig_sine(roll);
    s.cos_roll = trig_cosine(roll);
    s.half_width = WORLD_PER_PIXEL_HALF * view3d_viewport.width;
    s.half_height = WORLD_PER_PIXEL_HALF * view3d_viewport.height;
    const int32_t sP = s.sin_pitch, cP = s.cos_pitch, sR = s.sin_roll, cR = s.cos_roll;
    const int32_t a[3] = {cR, fixed_mul(sR, sP), fixed_neg(fixed_mul(sR, cP))};
    const int32_t b[3] = {0, cP, sP};
    const int32_t c[3] = {sR, fixed_neg(fixed_mul(cR, sP)), fixed_mul(cR, cP)};
    // d is cos pitch x 25600: 0 only straight up or down (the cockpit's
    // attitude pictures follow the jet there).
    if (horizon_end(-1, a, b, c, s.left) == 0 || horizon_end(1, a, b, c, s.right) == 0)
        s.left[0] = s.left[1] = s.right[0] = s.right[1] = 0;
    s.up[0] = fixed_mul(fixed_neg(sR), HORIZON_UP_SHIFT_UNIT);
    s.up[1] = fixed_mul(cR, HORIZON_UP_SHIFT_UNIT);
}

bool sky_project(int32_t h, int32_t d, int32_t v, int32_t *sx, int32_t *sy)
{
    const view3d_viewport_record &vp = view3d_viewport;
    const int64_t qx = (((int64_t)h + d) * vp.width >> 1) / d;
    const int64_t qy = (((int64_t)v + d) * vp.height >> 1) / d;
    if (qx != (int32_t)qx || qy != (int32_t)qy)
        return false;
    *sx = view3d_add(vp.x, (int32_t)qx);
    *sy = view3d_sub(vp.bottom, (int32_t)qy);
    return true;
}

clip_vertex *sky_half_plane(int side)
{
    const sky_horizon_record &s = sky_horizon;
    const int32_t dx = side * s.up[0], dy = side * s.up[1];
    const int32_t far_left[2] = {view3d_add(s.left[0], dx), view3d_add(s.left[1], dy)};
    const int32_t far_right[2] = {view3d_add(s.right[0], dx), view3d_add(s.right[1], dy)};
    // Clockwise on the screen either way.
    if (side < 0) {
        const int32_t below[4][2] = {{far_left[0], far_left[1]}, {s.left[0], s.left[1]}, {s.right[0], s.right[1]},
                                     {far_right[0], far_right[1]}};
        return sky_polygon(below, 4);
    }
    const int32_t above[4][2] = {{s.left[0], s.left[1]}, {far_left[0], far_left[1]}, {far_right[0], far_right[1]},
                                 {s.right[0], s.right[1]}};
    return sky_polygon(above, 4);
}

clip_vertex *sky_polygon(const int32_t (*points)[2], int n)
{
    for (int k = 0; k < n; k++) {
        clip_vertex &v = sky_frame.poly[k];
        v.x = points[k][0];
        v.depth = points[k][1];
        v.next = k + 1 < n ? &sky_frame.poly[k + 1] : nullptr;
    }
    return sky_frame.poly;
}

void sky_view_begin()
{
    view2d_save(&sky_frame.saved_view);
    const view3d_viewport_record &vp = view3d_viewport;
    const int32_t wx = WORLD_PER_PIXEL_HALF * vp.width, wy = WORLD_PER_PIXEL_HALF * vp.height;
    view2d_set(vp.x, vp.y, vp.width, vp.height, -wx, -wy, wx, wy);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
}

void sky_view_end()
{
    view2d_restore(&sky_frame.saved_view);
    screen_set_clip(view3d_viewport.x, view3d_viewport.y, view3d_viewport.right, view3d_viewport.bottom);
}

void horizon_draw_in_view(int32_t x, int32_t y, int32_t width, int32_t height, const obj_position *position,
                          int32_t ground_colour, int32_t sky_colour)
{
    if (horizon_instrument_begin(x, y, width, height, position, ground_colour, sky_colour))
        return;
    sky_target().flat(sky_half_plane(-1), colour_word_solid((uint32_t)ground_colour));
    sky_target().flat(sky_half_plane(1), colour_word_solid((uint32_t)sky_colour));
}

void horizon_draw_in_view_ext(int32_t x, int32_t y, int32_t width, int32_t height, const obj_position *position,
                              int32_t ground_colour, int32_t sky_colour)
{
    if (horizon_instrument_begin(x, y, width, height, position, ground_colour, sky_colour))
        return;
    const int32_t halves[2][4][2] = {
        {{-EXT_SQUARE, -EXT_SQUARE}, {-EXT_SQUARE, 0}, {EXT_SQUARE, 0}, {EXT_SQUARE, -EXT_SQUARE}},
        {{-EXT_SQUARE, 0}, {-EXT_SQUARE, EXT_SQUARE}, {EXT_SQUARE, EXT_SQUARE}, {EXT_SQUARE, 0}},
    };
    const int32_t colours[2] = {ground_colour, sky_colour};
    for (int half = 0; half < 2; half++) {
        int32_t turned[4][2];
        for (int k = 0; k < 4; k++)
            horizon_turn(halves[half][k][0], halves[half][k][1], turned[k]);
        sky_target().flat(sky_polygon(turned, 4), colour_word_solid((uint32_t)colours[half]));
    }
    const int32_t f = (int32_t)((int64_t)sky_horizon.sin_pitch * EXT_BEND / trig_sine((uint32_t)SKY_PITCH_UP));
    if (f == 0)
        return;
    const int32_t c = (int32_t)(((int64_t)EXT_CHORD * EXT_CHORD - (int64_t)f * f) / (2 * (int64_t)f));
    int32_t centre[2];
    horizon_turn(0, c, centre);
    const int32_t radius = std::abs(c) + std::abs(f);
    view2d_draw_disc(centre[0], centre[1], radius, colour_word_solid((uint32_t)(f > 0 ? sky_colour : ground_colour)));
}

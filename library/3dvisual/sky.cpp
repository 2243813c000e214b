// The frame's sky: the ground half-plane, the upper sky with its gradient
// band, the cloud layer's listing, and the sun or the moon and stars.
#include "library/3dvisual/sky.h"

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/sky_internal.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/visibility.h"
#include "library/graphics/circle.h"
#include "library/graphics/palette.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/screen.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "platform/board/glide.h"

namespace {
// Darkness from which the night sky (stars and moon) replaces the sun: 0.3
// of full night.
constexpr int32_t NIGHT_DARKNESS = 644245094;
// A sun less than 10 deg over the horizon (elevations are negative above
// it) is not drawn.
constexpr int32_t SUN_LOWEST = (int32_t)0xF8E38E39;
// Glare grows as the view's forward axis nears the sun.
constexpr int32_t GLARE_START = 0x78000000;
// With g at most 0x7FFFFFFF, the excess over GLARE_START is at most 0x07FFFFFF, and times 16 it
// stays within int32. For example, g = 0x7C000000 gives a glare of 0x04000000 x 16 = 0x40000000.
constexpr int32_t GLARE_GAIN = 16;
// The sun's disc: its radius is the screen width of 500000 units at the
// distance of the sun vector >> 8.
constexpr int SUN_DISTANCE_SHIFT = 8;
// sky_sun_position projects the centre and a point this many units to its side at the same depth,
// and takes the screen distance between the two as the radius.
constexpr int32_t SUN_RADIUS_UNITS = 500000;
// A centre outside this box draws nothing.
constexpr int32_t SUN_LEFT = -100, SUN_RIGHT = 740, SUN_TOP = -100, SUN_BOTTOM = 580;

// The board's glow: a fan of 18 triangles of 20 deg.
constexpr int GLOW_TRIANGLES = 18;
// With 18 steps the last rim angle is 0xFFFFFFFC, just short of a full turn, so the fan closes on
// its first rim point.
constexpr uint32_t GLOW_STEP = 0x0E38E38E; // 20 deg
// A glow's look: radius_times scales the sun radius, r, g and b colour every fan vertex, and the
// alpha fades from centre_alpha to rim_alpha. The sun's fan is four radii wide and fades to
// nothing; the moon's is one radius wide and keeps alpha 150 at its rim.
struct sky_glow_look {
    int32_t radius_times;
    float r, g, b;
    float centre_alpha, rim_alpha;
};
constexpr sky_glow_look SUN_GLOW = {4, 255.0f, 255.0f, 215.0f, 255.0f, 0.0f};
constexpr sky_glow_look MOON_GLOW = {1, 255.0f, 255.0f, 255.0f, 255.0f, 150.0f};

// Clouds count as on when the view flag is set or when the cloud mode is the layer, even with the
// flag clear.
bool sky_clouds_on()
{
    return (view3d_settings.flags & VIEW_CLOUDS) || view3d_settings.cloud_mode == CLOUD_LAYER;
}

// The pitch as a signed binary angle, so it can be compared with SKY_PITCH_UP and SKY_PITCH_DOWN.
int32_t sky_pitch() { return (int32_t)view3d_camera_angles.pitch; }

// ---- Target routines ----

uint32_t sky_soft_colour(int32_t colour) { return pal3d_remap[colour & 255]; }
// The board takes the palette index itself, reduced to its low byte, with no remap.
uint32_t sky_board_colour(int32_t colour) { return (uint32_t)colour & 255; }
uint32_t sky_board_word(uint32_t word) { return word; }

// On the 8-bit screen only the 3D viewport is filled, in the remapped colour.
void sky_soft_clear(int32_t colour) { view3d_clear_viewport((int32_t)pal3d_remap[colour & 255]); }
// The working palette's red, green and blue go into the top three bytes of the clear colour, and
// the depth is cleared to 0xFFFF.
void sky_board_clear(int32_t colour)
{
    const uint8_t *rgb = palette_working[colour & 255];
    grBufferClear((uint32_t)rgb[0] << 24 | (uint32_t)rgb[1] << 16 | (uint32_t)rgb[2] << 8, 0, 0xFFFF);
}

// The moon flag is ignored, so the sun and the moon draw as the same solid disc in SKY_COLOUR_SUN.
void sky_soft_glow(int32_t cx, int32_t cy, int32_t r, bool)
{
    draw_disc(colour_word_solid(pal3d_remap[SKY_COLOUR_SUN]), r, cy, cx);
}

// The fan shares its centre vertex, and each rim point is written into rim[k & 1], so the previous
// point is still in the other slot when a triangle is drawn.
void sky_board_glow(int32_t cx, int32_t cy, int32_t r, bool moon)
{
    const sky_glow_look &look = moon ? MOON_GLOW : SUN_GLOW;
    const float radius = (float)r * (float)look.radius_times;
    GrVertex centre{}, rim[2]{};
    centre.x = (float)cx;
    centre.y = (float)cy;
    centre.r = look.r;
    centre.g = look.g;
    centre.b = look.b;
    centre.a = look.centre_alpha;
    centre.oow = 1.0f;
    // Both colour and alpha come from the vertices alone, so the fan shades from centre to rim
    // without a texture.
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_ITERATED, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_ITERATED, FXFALSE);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
    // k = 0 only places the first rim point; triangles are drawn for k = 1..18, each joining the
    // centre, the previous rim point and this one.
    for (int k = 0; k <= GLOW_TRIANGLES; k++) {
        GrVertex &v = rim[k & 1];
        const uint32_t angle = (uint32_t)k * GLOW_STEP;
        v = centre;
        // The division by 2^31 turns the trig result into a fraction of one, so the rim lies
        // radius pixels from the centre.
        v.x = (float)cx + radius * (float)trig_cosine(angle) / 2147483648.0f;
        v.y = (float)cy + radius * (float)trig_sine(angle) / 2147483648.0f;
        v.a = look.rim_alpha;
        if (k > 0)
            grDrawTriangle(&centre, &rim[(k - 1) & 1], &v);
    }
    // The opaque blend and the constant alpha the board's set-up leaves, so
    // that the points drawn next (stars) are not tested against the fan's
    // vertex alpha.
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL_ALPHA, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
}

// The 8-bit screen: remapped colours, fogged drawers, the shaded band word, and clouds below drawn
// in 166.
constexpr sky_target_routines sky_soft_routines = {
    sky_soft_colour, pal3d_remap_word, sky_soft_clear, poly2d_draw_flat, poly2d_draw_gouraud, SKY_BAND_GOURAUD, SKY_COLOUR_HORIZON, false,
    sky_soft_glow,
};
// The board: raw indexes, drawers without fog, the board band word, clouds and ground in 167.
constexpr sky_target_routines sky_board_routines = {
    sky_board_colour, sky_board_word, sky_board_clear, poly2d_draw_flat_nofog, poly2d_draw_gouraud_nofog, SKY_BAND_BOARD, SKY_COLOUR_LOW,
    true,
    sky_board_glow,
};

// ---- The sun and the moon ----

void sky_draw_sun()
{
    // Elevations grow negative upward, so a value above SUN_LOWEST is a sun lower than 10 deg.
    if (view3d_settings.sun_elevation > SUN_LOWEST)
        return;
    // g is the sun vector along the view's forward row. The glare is written only when the view
    // points close to the sun.
    const int32_t g = fixed_dot3(view3d_sun_vector, view3d_matrix.m[1]);
    if (g > GLARE_START)
        pal3d_sun_glare = (g - GLARE_START) * GLARE_GAIN;
    int32_t cx, cy, r;
    if (sky_sun_position(&cx, &cy, &r))
        sky_target().glow(cx, cy, r, false);
}

// The band of the horizon and the upper sky above it.
void sky_draw_band()
{
    const sky_target_routines &t = sky_target();
    const sky_horizon_record &h = sky_horizon;
    // lift is the up direction (-sin roll, cos roll) scaled to a quarter of the half-height, so
    // the band is that thick across the screen at any roll.
    const int32_t s = view3d_scale_height(h.half_height / 4);
    const int32_t lift[2] = {fixed_mul(fixed_neg(h.sin_roll), s), fixed_mul(h.cos_roll, s)};
    const int32_t upper_left[2] = {view3d_add(h.left[0], lift[0]), view3d_add(h.left[1], lift[1])};
    const int32_t upper_right[2] = {view3d_add(h.right[0], lift[0]), view3d_add(h.right[1], lift[1])};
    // The upper sky runs from the band's top edge a further up vector higher, filled flat in the
    // top colour.
    const int32_t top[4][2] = {
        {upper_left[0], upper_left[1]},
        {view3d_add(upper_left[0], h.up[0]), view3d_add(upper_left[1], h.up[1])},
        {view3d_add(upper_right[0], h.up[0]), view3d_add(upper_right[1], h.up[1])},
        {upper_right[0], upper_right[1]},
    };
    t.flat(sky_polygon(top, 4), colour_word_solid(t.colour(SKY_COLOUR_TOP)));

    const int32_t band[4][2] = {{h.left[0], h.left[1]},
                                {upper_left[0], upper_left[1]},
                                {upper_right[0], upper_right[1]},
                                {h.right[0], h.right[1]}};
    clip_vertex *poly = sky_polygon(band, 4);
    // The gradient is used with the sky state 2 or with clouds off. The horizon corners take full
    // shade and the upper corners zero, so the band runs from the horizon colour up to the top
    // colour. In cloud it is flat.
    if (view3d_sky_state == 2 || !(view3d_settings.flags & VIEW_CLOUDS)) {
        constexpr int32_t shades[4] = {0x7FFFFFFF, 0, 0, 0x7FFFFFFF};
        for (int k = 0; k < 4; k++)
            poly[k].shade = shades[k];
        t.gouraud(poly, t.word((uint32_t)t.band_word));
    } else {
        t.flat(poly, colour_word_solid(t.colour(t.cloud_colour)));
    }
}
} // namespace

// gfx_glide_mode picks the routine table afresh on each call.
const sky_target_routines &sky_target() { return gfx_glide_mode ? sky_board_routines : sky_soft_routines; }

// Clears the horizon record and the per-frame record, including clouds_cleared.
void sky_init()
{
    sky_horizon = {};
    sky_frame = {};
}

void sky_draw()
{
    const sky_target_routines &t = sky_target();
    // In state 1 with clouds, sky_draw_objects clears the whole picture, so nothing is drawn here.
    if (view3d_sky_state == 1 && sky_clouds_on())
        return;
    const bool clouds_below = view3d_sky_state == 2 && sky_clouds_on();
    const int32_t ground = terrain_sky_colours[1];
    // Steep up: the ground is off screen and sky_draw_objects fills the sky. Steep down: the
    // picture is all ground, or cloud tops in state 2.
    if (sky_pitch() >= SKY_PITCH_UP)
        return;
    if (sky_pitch() <= SKY_PITCH_DOWN) {
        t.clear(clouds_below ? SKY_COLOUR_HORIZON : ground);
        return;
    }
    // The horizon is built inside the begin/end pair, so the half-plane is in the sky's world
    // window and the caller's 2D view comes back afterwards.
    sky_view_begin();
    sky_build_horizon(view3d_camera_angles.pitch, view3d_camera_angles.roll);
    int32_t colour = ground;
    // The board always uses the low colour; otherwise clouds below win over the terrain's ground
    // colour.
    if (t.ground_is_low_colour)
        colour = SKY_COLOUR_LOW;
    else if (clouds_below)
        colour = t.cloud_colour;
    t.flat(sky_half_plane(-1), colour_word_solid(t.colour(colour)));
    sky_view_end();
}

void sky_draw_objects()
{
    view_settings &s = view3d_settings;
    const sky_target_routines &t = sky_target();
    // Fog modes in sky state 0 switch the cloud flag off for this frame only; sky_frame_end
    // switches it back on.
    if ((s.cloud_mode == CLOUD_FOG || s.cloud_mode == CLOUD_FOG_DENSE) && view3d_sky_state == 0 &&
        (s.flags & VIEW_CLOUDS)) {
        s.flags &= ~VIEW_CLOUDS;
        sky_frame.clouds_cleared = 1;
    }
    // The deck is built before the pitch checks, so the cloud layer is ready in the steep views as
    // well as at the horizon.
    const bool deck = cloud_tiles_visible() > 0 && (s.flags & VIEW_CLOUDS);
    if (deck)
        cloud_deck_build();
    // The picture becomes the horizon colour, with no deck, sun or stars.
    if (view3d_sky_state == 1 && sky_clouds_on()) {
        t.clear(SKY_COLOUR_HORIZON);
        return;
    }
    // Looking steeply down, only the cloud layer is drawn and the sun and stars are skipped.
    if (sky_pitch() <= SKY_PITCH_DOWN) {
        if (deck)
            cloud_layer_draw();
        return;
    }
    if (sky_pitch() >= SKY_PITCH_UP) {
        t.clear(SKY_COLOUR_TOP);
        if (deck)
            cloud_layer_draw();
    } else {
        sky_view_begin();
        sky_build_horizon(view3d_camera_angles.pitch, view3d_camera_angles.roll);
        sky_draw_band();
        if (deck)
            cloud_layer_draw();
        sky_view_end();
    }
    // The sun, moon and stars are drawn only above the cloud (state 2) or in clear mode.
    if (view3d_sky_state == 2 || s.cloud_mode == CLOUD_CLEAR)
        sky_draw_sun_moon();
}

// Must run after sky_draw_objects in each frame, or the cloud flag stays off.
void sky_frame_end()
{
    if (sky_frame.clouds_cleared)
        view3d_settings.flags |= VIEW_CLOUDS;
    sky_frame.clouds_cleared = 0;
}

// The vector is shifted by SUN_DISTANCE_SHIFT before the projection, and SUN_RADIUS_UNITS is
// measured at that distance.
bool sky_sun_position(int32_t *cx, int32_t *cy, int32_t *radius)
{
    if (view3d_settings.sun_elevation > SUN_LOWEST)
        return false;
    int32_t s[3];
    for (int k = 0; k < 3; k++)
        s[k] = view3d_sun_vector[k] >> SUN_DISTANCE_SHIFT;
    // A depth of zero or less is beside or behind the eye, and is not projected.
    const int32_t d = fixed_dot3(view3d_matrix.m[1], s);
    if (d <= 0)
        return false;
    const int32_t h = fixed_dot3(view3d_matrix.m[0], s);
    const int32_t v = view3d_scale_height(fixed_dot3(view3d_matrix.m[2], s));
    int32_t edge_x, edge_y;
    if (!sky_project(h, d, v, cx, cy) || !sky_project(view3d_add(h, SUN_RADIUS_UNITS), d, v, &edge_x, &edge_y))
        return false;
    *radius = view3d_sub(edge_x, *cx);
    if (*radius < 0)
        *radius = -*radius;
    return *cx >= SUN_LEFT && *cx <= SUN_RIGHT && *cy >= SUN_TOP && *cy <= SUN_BOTTOM;
}

void sky_draw_sun_moon()
{
    // With clouds on, the sun and stars show only from above the layer (state 2).
    if ((view3d_settings.flags & VIEW_CLOUDS) && view3d_sky_state != 2)
        return;
    if (view3d_settings.darkness >= NIGHT_DARKNESS) {
        starmap_draw();
        sky_draw_moon();
        return;
    }
    sky_draw_sun();
}

// The moon takes the sun's screen position and radius and draws a smaller, more opaque glow there.
void sky_draw_moon()
{
    int32_t cx, cy, r;
    if (sky_sun_position(&cx, &cy, &r))
        sky_target().glow(cx, cy, r, true);
}

// The sky: the ground half-plane below the horizon, the upper sky with its
// gradient band, the cloud layer, and the sun, moon and stars. All of it is
// drawn through the 2D view over the 3D viewport, in 2D world units of
// 1/1000 pixel. The same horizon serves two attitude pictures of the cockpit
// instruments.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

// Resets the sky frame state (world load).
void sky_init();
// The ground half-plane or a full-screen colour (frame step 4).
void sky_draw();
// Upper sky, horizon band, cloud layer, sun or moon and stars (frame step 8).
void sky_draw_objects();
// The end of a frame: what sky_draw_objects switched off for the frame (the
// cloud flag of fog below the layer) is switched on again.
void sky_frame_end();

// Parts of sky_draw_objects: the sun with its glare, or at night the stars
// and the moon; the moon alone.
void sky_draw_sun_moon();
void sky_draw_moon();
// Where the sun (or, at night, the moon, which the sun's angles stand for)
// stands on the screen and its radius in pixels; false when it is not drawn
// (less than 10 deg over the horizon, behind the eye, or its centre outside
// -100..740, -100..580).
bool sky_sun_position(int32_t *cx, int32_t *cy, int32_t *radius);

// Attitude pictures: the 3D viewport and the 2D view become the rectangle,
// and the horizon of the block's orientation is drawn in the two colours
// (palette indexes, drawn as given). The second form fills a square and
// bends its horizon with a disc by the pitch.
void horizon_draw_in_view(int32_t x, int32_t y, int32_t width, int32_t height, const obj_position *position,
                          int32_t ground_colour, int32_t sky_colour);
void horizon_draw_in_view_ext(int32_t x, int32_t y, int32_t width, int32_t height, const obj_position *position,
                              int32_t ground_colour, int32_t sky_colour);

// The horizon of the frame: its end points and up vector in 2D world units
// (the 2D view set to the 3D viewport with the world window 500 x the
// viewport's sides either way, centre 0, no rotation).
struct sky_horizon_record {
    int32_t pitch, roll;         // binary angles
    int32_t sin_pitch, cos_pitch, sin_roll, cos_roll;
    int32_t half_width;          // Wx = 500 x viewport width
    int32_t half_height;         // Wy = 500 x viewport height
    int32_t left[2], right[2];   // L and R
    int32_t up[2];               // (-sin roll, cos roll) x 2^28
};
extern sky_horizon_record sky_horizon;
// Builds sky_horizon for a pitch and roll over the current 3D viewport.
void sky_build_horizon(uint32_t pitch, uint32_t roll);

// Projects a view point (h, depth > 0, scaled v) by the 3D viewport's
// projection without holding it to the viewport; false when a quotient does
// not fit 32 bits.
bool sky_project(int32_t h, int32_t d, int32_t v, int32_t *sx, int32_t *sy);

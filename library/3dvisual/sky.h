// The sky: the ground half-plane below the horizon, the upper sky with its
// gradient band, the cloud layer, and the sun, moon and stars.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

// Resets the sky frame state (world load).
void sky_init();
// The ground half-plane or a full-screen colour (frame step 4).
void sky_draw();
// Upper sky, horizon band, cloud layer, sun or moon and stars (frame step 8).
void sky_draw_objects();

// Attitude pictures: the 3D viewport and the 2D view become the rectangle,
// and the horizon of the block's orientation is drawn in the two colours
// (palette indexes, drawn as given). The second form fills a square and
// bends its horizon with a disc by the pitch.
void horizon_draw_in_view(int32_t x, int32_t y, int32_t width, int32_t height, const obj_position *position,
                          int32_t ground_colour, int32_t sky_colour);
void horizon_draw_in_view_ext(int32_t x, int32_t y, int32_t width, int32_t height, const obj_position *position,
                              int32_t ground_colour, int32_t sky_colour);

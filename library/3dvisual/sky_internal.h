// What the sky modules share: the colours, the pitch limits, the polygon
// record every sky polygon is built in, and the routines of each drawing
// target (the 3D board or the 8-bit screen), picked by gfx_glide_mode.
#pragma once
#include <cstdint>

#include "library/graphics/polyvert.h"
#include "library/graphics/view.h"

enum : int32_t {
    SKY_COLOUR_TOP = 156,      // the top of the sky gradient
    SKY_COLOUR_HORIZON = 166,  // the horizon end of the gradient, cloud tops
    SKY_COLOUR_LOW = 167,      // the horizon's lowest colour
    SKY_COLOUR_SUN = 191,      // sun and moon disc on the 8-bit screen
    SKY_COLOUR_STAR = 168,     // + brightness class
    SKY_BAND_GOURAUD = (int32_t)0xA6A7A6A7, // 167 and 166 shaded
    // The band on the board, which shades the low byte's row alone: row
    // 166 runs from 156 (the top) to 166 (the horizon), where the row of
    // 167 is the colour itself.
    SKY_BAND_BOARD = (int32_t)0xA6A6A6A6,
};

// 80 deg up and down: steeper, the sky or the ground fills the picture.
constexpr int32_t SKY_PITCH_UP = 0x38E38E39;
constexpr int32_t SKY_PITCH_DOWN = (int32_t)0xC71C71C7;

// The four-vertex polygon record all sky polygons are built in, and the 2D
// view the sky saved.
struct sky_frame_record {
    clip_vertex poly[4];
    view2d_record saved_view;
    int32_t clouds_cleared; // the cloud flag was cleared for this frame
};
extern sky_frame_record sky_frame;

// The routines of a drawing target.
struct sky_target_routines {
    // The colour a drawer takes for a palette colour of the sky (the
    // active remap on the 8-bit screen).
    uint32_t (*colour)(int32_t colour);
    // The same for the four bytes of a colour word.
    uint32_t (*word)(uint32_t colour_word);
    // The whole picture in one colour (the viewport on the 8-bit screen,
    // the back buffer on the board).
    void (*clear)(int32_t colour);
    int32_t (*flat)(const clip_vertex *first, uint32_t colour_word);
    int32_t (*gouraud)(const clip_vertex *first, uint32_t colour_word);
    // The colour word of the horizon band, shaded from the top of the
    // gradient to the horizon.
    int32_t band_word;
    // The flat colour of the ground with clouds below and of the band in
    // cloud: 167 on the board, 166 on the 8-bit screen.
    int32_t cloud_colour;
    // The ground below the horizon on the board is 167 whatever the ground.
    bool ground_is_low_colour;
    // A sun or moon at (cx, cy) of radius r: a disc on the 8-bit screen, a
    // glowing fan on the board.
    void (*glow)(int32_t cx, int32_t cy, int32_t r, bool moon);
};
const sky_target_routines &sky_target();

// Links the first n vertices of the polygon record and sets their x and
// depth words (the 2D world point) from pairs of coordinates.
clip_vertex *sky_polygon(const int32_t (*points)[2], int n);

// The half-plane below (side -1) or above (side 1) the horizon of
// sky_horizon, reaching the up vector's length from it, in the polygon
// record.
clip_vertex *sky_half_plane(int side);

// Sets the 2D view to the 3D viewport with the world window of the horizon
// (saving the caller's), and restores it with the clip window of the
// viewport.
void sky_view_begin();
void sky_view_end();

// The stars of the star map (starmap module).
void starmap_draw();

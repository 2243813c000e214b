// The terrain triangle renderers of the 8-bit screen. Without the board's
// fog and texture filtering the ground picks its palette colours by
// distance (haze), by the triangle's near class (a dithered pair of terrain
// colours, stepping through the class's fog colours over the last tile
// before the fog start), by textures of two sizes, and, close to a low
// camera, by cutting each triangle into 64 small flat ones. The entry point
// (terrain_triangle_soft) and the haze colour that the features use too
// (terrain_haze_colour) are declared in fxterr.h; this header holds the
// pieces the tests look at.
#pragma once
#include <cstdint>

#include "library/3dvisual/fxterr.h"
#include "library/graphics/polyvert.h"

// The renderers, chosen by the settings' terrain detail, the entry's level
// and its untextured and near-detail flags.
enum terrain_soft_kind : int32_t {
    TERRAIN_SOFT_NOTHING,
    TERRAIN_SOFT_FLAT_HAZE,      // one flat colour through the haze
    TERRAIN_SOFT_CLASS_GOURAUD,  // the class pair, shaded; the class fog colours near the fog start
    TERRAIN_SOFT_CLASS_FINE,     // 64 flat triangles in the shaded class pair
    TERRAIN_SOFT_COLOUR_MAP_FINE, // 64 flat triangles coloured by the texture's colour map
    TERRAIN_SOFT_TEXTURED,       // the 32x32 (detail 2) or 64x64 (detail 3) texture, shaded
    TERRAIN_SOFT_PERSPECTIVE,    // the 64x64 texture, perspective-correct
};
terrain_soft_kind terrain_soft_renderer(int32_t detail, int32_t level, int32_t entry_flags);

// A near class (cell flags bits 0-2 of the first triangle, 3-5 of the
// second): its colour pair and the first of its eight fog colours. Class 7
// has no row of its own and is drawn as class 6.
struct terrain_near_class_record {
    uint8_t first, second;
    uint8_t fog_base;
};
const terrain_near_class_record &terrain_near_class(int32_t near_class);

// ---- The subdivision ----
//
// A triangle's ring (A, B, C) is cut into 64 small triangles over the grid
// points P(k, r), k + r <= 8: P(k, 0) run from B to C and P(0, r) from B to
// A in eight steps, inner points lie on the lines between them.
constexpr int32_t TERRAIN_FINE_POINTS = 45;
constexpr int32_t TERRAIN_FINE_TRIANGLES = 64;
constexpr int32_t TERRAIN_FINE_STEPS = 8;
constexpr int32_t terrain_fine_index(int32_t k, int32_t r) { return r * 9 - r * (r - 1) / 2 + k; }

// The grid points' view coordinates (x, depth, scaled height) and shades
// from the ring's; nothing else of the records is set.
void terrain_fine_grid(const clip_vertex &a, const clip_vertex &b, const clip_vertex &c,
                       clip_vertex grid[TERRAIN_FINE_POINTS]);

// The small triangles in drawing order: rows r = 0..7, in each the upright
// triangle {P(k, r+1), P(k, r), P(k+1, r)} for k = 0..7-r and after each
// but the last the inverted one {P(k+1, r), P(k+1, r+1), P(k, r+1)}; each
// with its shade level, the sum of its three shades / (3 x 2^23) taken
// modulo 256.
struct terrain_fine_triangle {
    uint8_t corner[3]; // grid indexes
    uint8_t level;
};
void terrain_fine_triangles(const clip_vertex grid[TERRAIN_FINE_POINTS],
                            terrain_fine_triangle out[TERRAIN_FINE_TRIANGLES]);

// The 64 colours of a colour-map triangle: the block by split and triangle
// (0 and 1 the first and second of a diagonal-split cell, 2 and 3 of the
// other split), numbers 97 and above through the special remap.
const uint8_t *terrain_fine_colour_map(const grid_post *post, bool first);

// Draws the small triangles of a ring whose corners are in view (clip 0,
// projected) or, with clipped set, from their clip codes through the plain
// front end; colours from the class pair or, when colour_map is not null,
// from its 64 entries.
void terrain_fine_draw(const clip_vertex ring[3], bool clipped, const terrain_near_class_record &pair,
                       const uint8_t *colour_map);

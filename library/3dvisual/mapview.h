// The map view: the world the 3D renderer draws, drawn from above through
// the current 2D view (its viewport, world window, centre and rotation) for
// the map planner's terrain picture and the cockpit's moving map. It draws
// the super features of the 16 x 16 super cells, then per tile the terrain
// (flat class colours or dithered relief), the tile's features and its
// ground-object symbols, and on request contour lines. Positions are world x
// and z at altitude 0 (the 2D view's x and y); heights only choose colours
// and contours.
//
// The caller sets the 2D view (view2d_set and view2d_set_angle) with its
// centre at 0 and, for the cockpit map, the drawing target; the map is drawn
// whole on each call. While a tile or super cell is drawn the 2D view's
// centre is its corner, so the features and ground-object symbols are drawn
// in the tile's (or cell's) own coordinates; the caller's centre is put back
// at the end.
#pragma once
#include <cstddef>
#include <cstdint>

// The set-up the caller copies in (mapview_set_origin).
struct mapview_setup_record {
    int32_t contour_interval; // feet; the contours work in steps of a tenth of it
    int32_t flags;            // MAPVIEW_*
};
enum : int32_t {
    MAPVIEW_YIELD = 1,         // yield after each row of tiles or cells when the slice is used up
    MAPVIEW_TERRAIN = 2,       // draw the terrain of the tiles
    MAPVIEW_CONTOURS = 4,      // draw contour lines (a relief draw clears it)
    MAPVIEW_OUTLINES = 8,      // ground objects as outlines instead of points
    MAPVIEW_MISSION_LAYER = 16, // also the mission layer's ground objects
};
// The two callers' set-ups.
constexpr mapview_setup_record MAPVIEW_PLANNER = {250, 0x1B};
constexpr mapview_setup_record MAPVIEW_COCKPIT = {1000, 0x0A};

extern mapview_setup_record mapview_setup;
// Non-zero: the terrain is drawn as relief (the front end's screen builder
// sets it), on a background of the relief ramp's first colour.
extern int32_t mapview_relief;
// The first colour of the relief ramp: 99 gives 16 colours (steps 0..15),
// any other base 11 (steps 0..10).
extern int32_t mapview_relief_base;
constexpr int32_t MAPVIEW_RELIEF_BASE_WIDE = 99;
constexpr int32_t MAPVIEW_BACKGROUND = 192;
constexpr int32_t MAPVIEW_CONTOUR_COLOUR = 199;

// The map rotation tables: the multiple tables of the 3D camera built for
// the 2D view's rotation. Elements cosine, -sine, sine, cosine; an offset
// (dx, dz) from a corner moves its world-window point by (cosine dx - sine
// dz, sine dx + cosine dz), a sum of entries [element][k + steps] for steps
// of a super cell (2^26, k = -8..8), a sixteenth of a tile (2^18,
// -128..128), 16 ft (2^12, -32..32) and 1/4 ft (2^6, -32..32).
enum : int32_t { MAPVIEW_COS_X = 0, MAPVIEW_NSIN_Z = 1, MAPVIEW_SIN_X = 2, MAPVIEW_COS_Z = 3 };
constexpr int32_t MAPVIEW_CELL_STEPS = 8, MAPVIEW_TILE_STEPS = 128, MAPVIEW_COARSE_STEPS = 32,
                  MAPVIEW_FINE_STEPS = 32;
extern int32_t mapview_cell_steps[4][2 * MAPVIEW_CELL_STEPS + 1];
extern int32_t mapview_tile_steps[4][2 * MAPVIEW_TILE_STEPS + 1];
extern int32_t mapview_coarse_steps[4][2 * MAPVIEW_COARSE_STEPS + 1];
extern int32_t mapview_fine_steps[4][2 * MAPVIEW_FINE_STEPS + 1];

// Moves a world-window point by (kx, kz) steps of one of the tables.
template <size_t N> inline void mapview_add_steps(const int32_t (&table)[4][N], int32_t kx, int32_t kz, int32_t point[2])
{
    constexpr int32_t steps = (int32_t)(N - 1) / 2;
    point[0] = (int32_t)((uint32_t)point[0] + (uint32_t)table[MAPVIEW_COS_X][kx + steps] +
                         (uint32_t)table[MAPVIEW_NSIN_Z][kz + steps]);
    point[1] = (int32_t)((uint32_t)point[1] + (uint32_t)table[MAPVIEW_SIN_X][kx + steps] +
                         (uint32_t)table[MAPVIEW_COS_Z][kz + steps]);
}

// The tile (0..63) or super cell (0..15) being drawn and the world-window
// position of its corner; the box test's answer is map_tile_box_state or
// map_cell_box_state (visibility.h).
struct mapview_place_record {
    int32_t x, z;
    int32_t corner[2];
};
extern mapview_place_record mapview_tile;
extern mapview_place_record mapview_supercell;

// Copies the caller's set-up.
void mapview_set_origin(const mapview_setup_record *setup);
// Draws the map.
void mapview_draw();
// Builds the rotation tables from the 2D view's angle.
void mapview_build_tables();

// The pieces of a tile (mapview_tile, its box state in map_tile_box_state):
// flat class colours, relief, contour lines.
void mapview_draw_tile();
void mapview_draw_relief_tile();
void mapview_draw_contours();

// Fills the screen rectangle from (x0, y0) to (x1, y1) with the relief
// colours of the heights (feet) at its corners: h00 at (x0, y0), h01 at
// (x0, y1), h10 at (x1, y0), h11 at (x1, y1). Rows run from y0 up the
// screen to y1 + 1, columns from x0 to x1 - 1; points outside the 2D view's
// viewport are not plotted.
void mapview_relief_fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t h00, int32_t h01, int32_t h10,
                         int32_t h11);

// A triangle corner for the contours: world-window x and y, height in feet.
struct mapview_corner {
    int32_t x, y, height;
};
// The contour segments of a triangle at the set-up's interval, in
// world-window coordinates, handed one by one to the sink with the level
// (height / (interval / 10)) they lie at.
using mapview_segment_sink = void (*)(const int32_t a[2], const int32_t b[2], int32_t level, void *context);
void mapview_contour_walk(const mapview_corner corners[3], mapview_segment_sink sink, void *context);
// Draws a triangle's contour lines in colour 199; the clipped form cuts
// each segment to the world window first.
void mapview_contour_triangle(const mapview_corner corners[3]);
void mapview_contour_triangle_clipped(const mapview_corner corners[3]);

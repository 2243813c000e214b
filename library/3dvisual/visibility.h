// Terrain tile and super-cell visibility: the rectangles of tile and
// super-cell offsets around the camera that can be in view (near terrain,
// far super features, the cloud layer), the same under the map view's
// viewport, and the box tests of the frame's (or the map's) current tile and
// super cell.
#pragma once
#include <cstdint>

// First and last offset in x and z (from the camera's tile or super cell;
// absolute tiles and cells for the map) and the count; an empty range holds
// first 0x7FFFFFFF, last 0x80000000 and count 0.
struct tile_range {
    int32_t first_x, last_x;
    int32_t first_z, last_z;
    int32_t count;
};
extern tile_range near_tile_range;
extern tile_range far_cell_range;
extern tile_range cloud_tile_range;
extern tile_range map_tile_range;
extern tile_range map_cell_range;
// Box tests: 0 outside, 1 partly inside, 2 wholly inside.
extern int32_t tile_box_state;
extern int32_t cell_box_state;
extern int32_t map_tile_box_state;
extern int32_t map_cell_box_state;

// The visual range the terrain works with: the settings' range held to
// 1..14 tiles (more would overrun the post cache, less leaves no fog band).
constexpr int32_t TERRAIN_RANGE_MOST = 14;
int32_t terrain_visual_range();

// Fill near_tile_range and far_cell_range; return the count.
int32_t terrain_visible_tiles();
int32_t terrain_visible_supercells();
// Box tests of world3d_tile (from altitude 0 to 16,384 ft) and of
// world3d_supercell (at altitude 0); also stored above.
int32_t terrain_tile_visible();
int32_t terrain_supercell_visible();
// Fills cloud_tile_range (radius 14 tiles), cut to the tiles whose posts the
// cloud-deck grid holds; returns the count.
int32_t cloud_tiles_visible();

// The map view's forms through the current 2D view: the absolute tiles and
// super cells under the viewport.
int32_t map_visible_tiles();
int32_t map_visible_supercells();
// The map view's current tile or super cell as the box tests see it: the
// world-window position of its corner and the window offsets of one tile
// (or super cell) along world x and along world z. The map view fills it
// from its rotation tables before each test.
struct map_box_record {
    int32_t corner[2];
    int32_t step_x[2];
    int32_t step_z[2];
};
extern map_box_record map_box;
int32_t map_tile_visible();
int32_t map_supercell_visible();

// Terrain tile and super-cell visibility: the rectangles of tile and
// super-cell offsets around the camera that can be in view, and the box
// tests of the frame's current tile and super cell.
#pragma once
#include <cstdint>

// First and last offset in x and z from the camera's tile (or super cell)
// and the count; an empty range holds first 0x7FFFFFFF, last 0x80000000 and
// count 0.
struct tile_range {
    int32_t first_x, last_x;
    int32_t first_z, last_z;
    int32_t count;
};
extern tile_range near_tile_range;
extern tile_range far_cell_range;
// Box tests of world3d_tile and world3d_supercell: 0 outside, 1 partly
// inside, 2 wholly inside.
extern int32_t tile_box_state;
extern int32_t cell_box_state;

// Fill near_tile_range and far_cell_range; return the count.
int32_t terrain_visible_tiles();
int32_t terrain_visible_supercells();
// Box tests of the current tile and super cell (also stored above).
int32_t terrain_tile_visible();
int32_t terrain_supercell_visible();

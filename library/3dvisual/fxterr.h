// The terrain: posts, heights and textures; the post cache and the tile
// listers of both targets; the terrain triangle renderers.
#pragma once
#include <cstdint>

struct depth_entry;

// Loads the posts, textures and colour maps of the current world.
void terrain_load();
// The ground height at (x, z) in world units; 0 off the map.
int32_t terrain_height(int32_t x, int32_t z);

// Fills the post cache for the visible tile range (once per frame).
void terrain_cache_posts();
// List world3d_tile's triangles on the board or on the 8-bit screen.
void terrain_draw_tile_glide();
void terrain_draw_tile_soft();
// Draw one terrain triangle entry (depth type 0) on the board or the 8-bit
// screen.
void terrain_triangle_glide(depth_entry *entry);
void terrain_triangle_soft(depth_entry *entry);

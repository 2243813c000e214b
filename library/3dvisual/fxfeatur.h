// Features and super features: roads, runways, rivers and the like drawn on
// the terrain.
#pragma once
#include <cstdint>

// Loads the feature and super-feature files of the world folder.
void feature_load();
// Draw the features of world3d_tile and the super features of
// world3d_supercell.
void feature_draw_tile();
void feature_draw_supercell();
// The surface type of the first feature polygon containing (x, z): the tile
// layer, else the super-feature layer; 0 for none. 1 river, 2 lake, 3 sea,
// 4, 6 and 7 runway surfaces (6 the runway proper).
int32_t feature_type_at(int32_t x, int32_t z);
// Draw the features of the map view's current tile (mapview_tile) and the
// super features of its current super cell (mapview_supercell), placed by
// the map's rotation tables (mapview.h).
void feature_draw_tile_map();
void feature_draw_supercell_map();

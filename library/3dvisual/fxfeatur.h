// Features and super features: roads, runways, rivers and the like drawn on
// the terrain.
#pragma once

// Loads the feature and super-feature files of the world folder.
void feature_load();
// Draw the features of world3d_tile and the super features of
// world3d_supercell.
void feature_draw_tile();
void feature_draw_supercell();
// Draw the features of the map view's current tile (mapview_tile) and the
// super features of its current super cell (mapview_supercell), placed by
// the map's rotation tables (mapview.h).
void feature_draw_tile_map();
void feature_draw_supercell_map();

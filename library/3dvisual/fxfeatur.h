// Features and super features: the flat map detail drawn over the terrain
// (roads, rivers, coasts, lakes, the sea, runways) as points, polylines and
// convex polygons at altitude 0, each with a palette colour and a surface
// type. Each of the 64 x 64 tiles may have a feature block
// ("FEATURES.BIN" through the layer "FEATURE1.LYR"), each of the 16 x 16
// super cells a super-feature block of coarser geometry ("SUPER.BIN"
// through "SUPER1.LYR"). The 3D view draws a tile's features after its
// terrain; the map view draws both sets; feature_type_at answers which
// surface lies at a map position.
//
// File layout (little-endian), both files: int32 n, then n int32 block
// offsets from the file's start (0 = no block). A block holds three int32
// offsets from its own start, 0 = absent: vertex list, primitive list, far
// primitive list. A vertex list is an int16 count and the vertices; a
// primitive list an int16 count and the primitives: render mode, surface
// type, vertex count n, colour, (mode 3: a second colour), then n vertex
// indexes (mode 17: n pairs of index and shade byte).
//
// Feature vertices (1 to 7 bytes): flags (bit 2 fine bytes follow, bit 3
// with bit 2 finest bytes follow, bit 4 used by the far list); x and z
// coarse, (b - 128) x 2^18 units from the tile's corner; x and z fine,
// (b - 32) x 2^12; x and z finest, (b - 32) x 2^6. Super vertices are 5
// bytes: one not read, x and z cell (b - 8) x 2^26 from the super cell's
// corner, x and z (b - 128) x 2^18.
//
// Everything is checked as it loads: a file that breaks a rule ends the
// program with the system's fatal message, so the renderers walk the data
// without testing it again.
#pragma once
#include <cstdint>

enum : uint8_t {
    FEATURE_POINTS = 0,
    FEATURE_POLYLINE = 1,
    FEATURE_POLYGON = 2,   // hazed flat colour
    FEATURE_DITHER = 3,    // two colours
    FEATURE_STIPPLE_HALF = 4,
    FEATURE_STIPPLE_QUARTER = 5,
    FEATURE_SHADED = 17,   // a shade byte per vertex
};
enum : uint8_t {
    FEATURE_VERTEX_FINE = 0x04,
    FEATURE_VERTEX_FINEST = 0x08, // only with FEATURE_VERTEX_FINE
    FEATURE_VERTEX_FAR = 0x10,    // transformed for the far list
};
// Surface types the renderers know: rivers and lakes are translucent on
// the board. The simulator gives all types their meaning (1 river, 2 lake,
// 3 sea, 4 and 7 taxiways and aprons, 5 roads, 6 runways).
enum : uint8_t { FEATURE_SURFACE_RIVER = 1, FEATURE_SURFACE_LAKE = 2 };

constexpr int32_t FEATURE_TILES = 64;
constexpr int32_t FEATURE_SUPERCELLS = 16;
constexpr int32_t FEATURE_MAX_VERTICES = 256;

// The parts of a loaded block, null when absent: each list starts at its
// int16 count.
struct feature_block {
    const uint8_t *vertices;
    const uint8_t *primitives;
    const uint8_t *far_primitives;
};

// A loaded file: its bytes and its blocks (side table by block number).
struct feature_file {
    uint8_t *bytes;
    int32_t length;
    int32_t block_count;
    feature_block *blocks; // block_count entries; an absent block is all null
};
extern feature_file feature_tiles;
extern feature_file feature_supers;
// The layers: the block of each tile and super cell (row = x), or null.
extern const feature_block *feature_layer[FEATURE_TILES][FEATURE_TILES];
extern const feature_block *super_layer[FEATURE_SUPERCELLS][FEATURE_SUPERCELLS];

// Loads the four files from the world folder of the current set-up record
// (freeing those of an earlier world).
void feature_load();
// Frees the loaded files and empties both layers (test processes only: a
// world load replaces them).
void feature_free_all();
// The same from bytes already in memory (the loader's checks and
// resolution; the file blocks are taken over and freed by the next load).
// Used by the loader and the fuzzing target.
void feature_take_files(uint8_t *features, int32_t features_length, const int32_t *layer, uint8_t *supers,
                        int32_t supers_length, const int32_t *super_layer_words);

// Draws the features of world3d_tile (nothing when it has no block); a far
// tile with a far list draws that instead.
void feature_draw_tile();
// Prepares the super features of world3d_supercell: the 3D view shows no
// super features, so nothing is drawn.
void feature_draw_supercell();
// Draw the features of the map view's current tile (mapview_tile) and the
// super features of its current super cell (mapview_supercell), placed by
// the map's rotation tables (mapview.h).
void feature_draw_tile_map();
void feature_draw_supercell_map();

// The surface type byte of the first feature polygon holding (x, z): the
// tile's block, else the super cell's; 0 for none.
int32_t feature_type_at(int32_t x, int32_t z);

// The closed outline of a projected ring in the colour's RGB on the board.
struct clip_vertex;
void feature_outline_glide(const clip_vertex *ring, int32_t colour);

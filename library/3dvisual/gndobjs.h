// Ground objects: the static objects of a war zone, 12-byte entries in
// per-cell lists of "GNDOBJS.BIN" (one list per tile of 2^22 world units),
// and the mission's layer of lists in the same form (the world set-up
// record's mission layer, built by the gameplay module). Each stands at
// altitude 0 with its heading, whatever the terrain height there.
//
// The file is checked as it loads (a bad one ends the program with the
// system's fatal message): 4096 int32 offsets (0 = no list), each list an
// int16 count, not negative, and its entries inside the file, at an even
// offset; every shape 0 or a loaded shape; in-cell x and z below 0x4000. The
// offsets stay in the block; the lists' addresses and counts are kept in a
// side table (gndobj_cells) when the file loads. Entries of the mission
// layer come unchecked: every use passes over one whose shape is not
// loaded.
//
// Every query searches the static layer first, then the mission layer;
// positions returned are world positions at altitude 0. Called on the
// flight thread and the map view's drawing thread; one radius search at a
// time.
#pragma once
#include <cstdint>

struct depth_entry;

// One ground object of a cell list (the file's 12 bytes).
struct gndobj_entry {
    uint16_t shape;   // 0 = no object (destroyed, no damaged shape)
    uint16_t x, z;    // inside the cell, units of 256 (feet)
    uint16_t heading; // the binary angle's upper 16 bits
    uint16_t state;   // state bits of the face stream
    uint16_t flags;   // GNDOBJ_*; the other bits are the simulator's
};
static_assert(sizeof(gndobj_entry) == 12, "the file's 12 bytes");

enum : uint16_t {
    GNDOBJ_SPECIAL = 0x0001,       // set at load for the special shapes: no map symbol
    GNDOBJ_SYMBOL_MASK = 0x0006,   // map-symbol colour 1..3 (0 = no symbol)
    GNDOBJ_SIDE_SPECIFIC = 0x2000, // copied to bit 4 of the instance flags when drawn
};
constexpr int32_t GNDOBJ_SYMBOL_SHIFT = 1;
// Map-symbol colours of values 1, 2 and 3.
constexpr int32_t GNDOBJ_SYMBOL_FIRST_COLOUR = 205;

constexpr int32_t GNDOBJ_CELLS = 64;
constexpr int32_t GNDOBJ_CELL_SHIFT = 22;
// In-cell x and z lie below this.
constexpr int32_t GNDOBJ_IN_CELL_LIMIT = 0x4000;
constexpr int32_t GNDOBJ_FILE_TABLE_BYTES = GNDOBJ_CELLS * GNDOBJ_CELLS * 4;

// A cell's list: its entries and their count.
struct gndobj_list {
    gndobj_entry *entries;
    int32_t count;
};
// The static layer, index x cell x 64 + z cell (empty lists before a load).
extern gndobj_list gndobj_cells[GNDOBJ_CELLS * GNDOBJ_CELLS];

// Loads "GNDOBJS.BIN" from the world folder of the current set-up record
// (world load with the data flag); loading again restores the file's
// objects.
void gndobj_load();
// Frees the file and empties the static layer (test processes only: a world
// load replaces it).
void gndobj_free();
// Lists the ground objects of world3d_cell (depth type 1).
void gndobj_add_cell();
// Draws one ground object (depth type 1).
void gndobj_draw(depth_entry *entry);
// Draws the map symbols of the ground objects of the map view's current
// tile (mapview_tile), in the tile's own coordinates: points, or the
// shapes' outlines when the map view asks for them.
void gndobj_map_symbols();
// The same for a tile and a map-view flag word given.
void gndobj_map_symbols_of(int32_t tile_x, int32_t tile_z, int32_t map_flags);
// One entry's symbol at its in-cell position.
void gndobj_map_symbol(const gndobj_entry *entry, int32_t map_flags);
// Replaces the entry's shape by its damaged shape (0 when it has none).
void gndobj_set_damaged_shape(gndobj_entry *entry);

// The solid ground object (no higher than the point is below its height)
// whose centre lies within its radius of the point, in the point's cell,
// skipping skip; its position (altitude 0) goes to hit. Null when none.
gndobj_entry *gndobj_point_hit(const int32_t point[3], int32_t hit[3], const gndobj_entry *skip);
// The solid ground object nearest the segment from a to b (within its
// radius), skipping skip; its position goes to hit. Null when none.
gndobj_entry *gndobj_segment_hit(const int32_t a[3], const int32_t b[3], int32_t hit[3], const gndobj_entry *skip);
// The radius search: a new one (continue 0; the centre on the map and the
// radius not below its altitude, else none and the search left as it was)
// or the next entry of the one under way (continue non-zero: fatal when no
// search was started or the last one is completed). Its position goes to
// hit. Null when no more lie within the radius, which completes the search.
gndobj_entry *gndobj_search(const int32_t centre[3], int32_t radius, int32_t hit[3], int32_t continue_flag);
// The entry standing at a position (to 256 world units); null when none.
gndobj_entry *gndobj_find_at(const int32_t position[3]);

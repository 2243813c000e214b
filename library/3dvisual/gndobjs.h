// Ground objects: the static layer of "GNDOBJS.BIN" and the mission's layer,
// listed per cell, drawn, searched and hit-tested.
#pragma once
#include <cstdint>

struct depth_entry;

// One ground object of a cell list (the file's 12 bytes).
struct gndobj_entry {
    uint16_t shape;   // 0 = no object
    uint16_t x, z;    // inside the cell, units of 256
    uint16_t heading; // the binary angle's upper 16 bits
    uint16_t state;   // state bits of the face stream
    uint16_t flags;   // bit 0 special shapes, bits 1-2 map colour, bit 13 copied when drawn
};

// Loads "GNDOBJS.BIN" (world load with the data flag).
void gndobj_load();
// Lists the ground objects of world3d_cell (depth type 1).
void gndobj_add_cell();
// Draws one ground object (depth type 1).
void gndobj_draw(depth_entry *entry);
// Draws the map symbols of the ground objects of the map view's current
// tile (mapview_tile), in the tile's own coordinates.
void gndobj_map_symbols();

// The solid ground object containing a point (static layer, then the
// mission layer), skipping skip; its position (altitude 0) goes to hit. Null
// when the point is in none.
gndobj_entry *gndobj_point_hit(const int32_t point[3], int32_t hit[3], const gndobj_entry *skip);

// Replaces the entry's shape by its shape's damaged shape (0 when it has
// none).
void gndobj_set_damaged_shape(gndobj_entry *entry);

// The solid ground object nearest the segment from a to b (static layer,
// then the mission layer), skipping skip; its position goes to hit. Null when
// the segment hits none.
gndobj_entry *gndobj_segment_hit(const int32_t a[3], const int32_t b[3], int32_t hit[3], const gndobj_entry *skip);

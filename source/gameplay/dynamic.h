// Dynamic ground objects: the ground objects a mission places (the vehicles
// and launchers the gameplay grid builds), kept in per-sector lists of the
// same layout as the war zone's fixed lists (a 16-bit count, then 12-byte
// entries). The table of lists is the world's mission layer, so the
// renderer draws them like fixed objects. Also the searches for the ground
// object nearest a position, over both layers.
#pragma once
#include <cstdint>

struct gndobj_entry;

enum : int32_t {
    DYNAMIC_SECTORS = 64,         // on each axis
    DYNAMIC_FIRST_CAPACITY = 32,  // entries of a new list
    DYNAMIC_LIST_MAX = 0x7fff,    // the most entries a list's 16-bit count holds
    DYNAMIC_NEAREST_LIMIT = 100,  // ground_object_nearest: steps of 256 units
    DYNAMIC_OF_TYPE_LIMIT = 25600 // ground_object_nearest_of_type: steps of 256 units
};

// The table (x major, null = no list) and the entries allocated per list.
// It is the world's mission layer once the lists are reset.
extern void *dynamic_lists[DYNAMIC_SECTORS * DYNAMIC_SECTORS];
extern int32_t dynamic_capacity[DYNAMIC_SECTORS * DYNAMIC_SECTORS];

// Frees every per-sector list and installs the empty table as the world's
// mission layer; yields to the scheduler after each row of 64 sectors.
void dynamic_free_lists();
// Places an object of a type (99 is stored as 100) at a world point with a
// heading (binary angle) and a side: it goes into its sector's list in front
// of the first lower shape. A point off the map is fatal; so is a type
// without a shape (naming it) and a list already holding 32767 entries.
gndobj_entry *dynamic_play_object(int32_t x, int32_t z, int32_t type, int32_t heading, int32_t side);
// The entry of the position's sector list standing exactly at the
// position's offsets; null when none (or off the map).
gndobj_entry *dynamic_find_exact(const int32_t position[3]);
// The ground object nearest the position within its own sector (the
// mission's list first, then the war zone's), trees left out; null when
// none lies within 100 steps of 256 units.
gndobj_entry *ground_object_nearest(int32_t x, int32_t z);
// The nearest not-destroyed ground object of exactly that type in the 3 x 3
// sectors around the position (clipped to the map), within 25600 steps;
// its distance in steps goes to distance. Null when none.
gndobj_entry *ground_object_nearest_of_type(int32_t x, int32_t z, int32_t type, int32_t *distance);

// The carrier table behind the ship routines, and the shape-database
// lookups they make (a test may put its own in place).
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

struct drone;

enum : int32_t { CARRIERS_MAX = 3, CARRIER_SLOTS = 9 };

struct carrier_record {
    uint8_t free_slots;                   // not yet taken at parking time
    uint8_t slot_count;                   // deck slots found
    uint8_t slot_index[CARRIER_SLOTS];    // child index in the carrier's object, 255 none
    drone *carrier;
    drone *slot_drones[CARRIER_SLOTS];    // parked or launched from the slot, null none
    obj_position slot_placements[CARRIER_SLOTS]; // in the carrier's frame
};

extern carrier_record carrier_table[CARRIERS_MAX];
extern int32_t carrier_count;

struct ship_world_routines {
    // The placement of sub-object `child` of the shape into out; returns the
    // sub-object's own shape (0 for a place), -1 when there is no such one.
    int32_t (*placeholder)(int32_t shape, int32_t child, obj_position *out);
    // The shape's height above its origin.
    int32_t (*shape_height)(int32_t shape);
};
extern ship_world_routines ship_world;

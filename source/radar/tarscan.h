// The radar's world scan: the candidates it collects around the player's
// aircraft.
#pragma once
#include <cstdint>

struct obj_instance;

enum : int32_t { RADAR_NEAR_AIR_CANDIDATES = 256 };

// An air candidate in the nine sectors round the player's own; the cockpit's
// tracking look steps through them.
struct radar_near_air_candidate {
    int32_t column, row;  // sector
    int32_t x, y, z;      // position
    int32_t priority;
    int32_t target_class; // always 2
    obj_instance *instance;
};
extern radar_near_air_candidate radar_near_air_candidates[RADAR_NEAR_AIR_CANDIDATES];
extern int32_t radar_near_air_count;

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

// The ground contacts in priority order (head first), as the pod's
// acquisition walks them; a contact's record is the radar's own.
struct target_record;
int32_t gndradar_contact_count();
target_record *gndradar_contact(int32_t index);
// 1 when the target may be shown on the ground map.
int32_t gndradar_object_symbol(target_record *target);
// The ground map's range in world units.
int32_t gndradar_range();

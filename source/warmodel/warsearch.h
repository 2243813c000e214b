// Target searches over the war sector records: one ring search asks a pick
// routine for a candidate in each sector of growing square rings around
// the searcher and returns a random one of the candidates of the first ring
// that has any. Drones, soldiers and the ground war find their targets
// through it.
#pragma once

#include <cstdint>

struct target_record;

enum : int32_t {
    WAR_SEARCH_CANDIDATES = 28, // the most candidates one ring can give
    WAR_SEARCH_MAX_RING = 3,
    WAR_SEARCH_MIN_ALTITUDE = 7680 // 30 ft: lower aircraft are not picked
};

// A pick in one sector: (searcher's position, sector x, sector z, side) ->
// a candidate or null. The sector indices given are always on the map.
using war_pick_routine = target_record *(*)(const int32_t position[3], int32_t sector_x, int32_t sector_z,
                                            int32_t side);

// The ring search over the side's records from the position: rings from
// minimum / 2^22 to maximum / 2^22 sectors (each rounded up past half a
// sector), at most 3.
target_record *war_search(war_pick_routine pick, const int32_t position[3], int32_t side, int32_t minimum,
                          int32_t maximum);

// The searches.
// A random aircraft of the side, none when the one drawn flies below 30 ft.
target_record *war_search_random_object(const int32_t position[3], int32_t side, int32_t minimum, int32_t maximum);
// A random ground target of the side, none when the one drawn is hidden.
target_record *war_search_visible_ground(const int32_t position[3], int32_t side, int32_t minimum,
                                         int32_t maximum);
// An air-defence drone (task type 19) of the side, else a live AAA or SAM
// gameplay object of a sector of that side.
target_record *war_search_air_defence(const int32_t position[3], int32_t side, int32_t minimum, int32_t maximum);

// The picks in one sector, as the searches use them.
target_record *war_pick_random_object(const int32_t position[3], int32_t sector_x, int32_t sector_z, int32_t side);
target_record *war_pick_visible_ground(const int32_t position[3], int32_t sector_x, int32_t sector_z,
                                       int32_t side);
target_record *war_pick_air_defence(const int32_t position[3], int32_t sector_x, int32_t sector_z, int32_t side);

// A random ground target of the side in a sector (hidden ones too); null
// for a sector off the map or without one. The third argument is not used.
target_record *war_sector_random_ground(int32_t sector_x, int32_t sector_z, int32_t unused, int32_t side);

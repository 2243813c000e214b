// The mission objective counter: the objectives still open during a flight,
// and the one announcement "Mission Accomplished" once they are all met.
#pragma once
#include <cstdint>

struct drone;
struct gndobj_entry;
struct waypoint;

extern int32_t objective_targets_left;
extern int32_t objective_success_left;
extern int32_t objective_accomplished;

// The objective mark: bit 4 of a ground object's flags' upper byte.
enum : uint16_t { OBJECTIVE_MARK = 0x1000 };
enum : int32_t { OBJECTIVE_SPEECH = 159, OBJECTIVE_COLOUR = 4, OBJECTIVE_TICKS = 2000 };

// Flight start, after the mission is loaded: the counts cleared, the target
// waypoints' objects and the enemy sectors' EXTRA objects marked, the kills
// needed set from the mission's SUCCESS COUNT.
void objective_init();
void objective_target_destroyed(gndobj_entry *object);
void objective_drone_destroyed(drone *d);
void objective_count_recon();
// Runs the check; the argument is not used (callers pass a score).
void objective_check(int32_t number);

// The player's route (null when there is no player's aircraft) and whether
// it has a target waypoint on a runway; the debriefing reads them too.
waypoint *objective_route();
int32_t objective_route_has_runway_target();

// The debriefing's judgement of a flight: the report lines, the mission
// result, the pilot's fate and the kill tallies, from the debrief records and
// the mission's counts.
#pragma once
#include <cstdint>

struct drone;
struct gndobj_entry;
struct waypoint;

enum : int32_t { DEBRIEF_FAILURE = 2, DEBRIEF_SUCCESS = 3, DEBRIEF_OUTSTANDING = 4 };
enum : int32_t {
    FATE_NONE = 0,
    FATE_MISSING = 1,
    FATE_PRISONER = 2,
    FATE_INJURED = 3,
    FATE_KILLED = 4,
    FATE_ESCAPED = 5
};
enum : int32_t {
    DEBRIEF_TYPES = 1238,
    DEBRIEF_SIDES = 3,   // victims: 0 allied, 1 enemy, 2 civilian
    DEBRIEF_KILLERS = 3, // 0 the player, 1 other allied forces, 2 enemy forces
    DEBRIEF_TEXT_SIZE = 2048,
    DEBRIEF_LINE_MAX = 1000
};

extern int32_t debrief_result, debrief_flight_result, debrief_count_result;
extern int32_t debrief_lost, debrief_aborted, debrief_enemy_territory, debrief_away_from_base,
    debrief_front_distance;
extern int32_t debrief_pilot_fate;
extern int32_t debrief_casualties, debrief_friendly_kills, debrief_ground_kills, debrief_air_kills,
    debrief_success_tally, debrief_outstanding_tally;
extern int32_t debrief_flight_ticks;
extern int32_t debrief_kill_table[DEBRIEF_SIDES][DEBRIEF_TYPES][DEBRIEF_KILLERS];
extern int16_t debrief_type_map[DEBRIEF_TYPES];
extern char debrief_text[DEBRIEF_TEXT_SIZE];
// The message line's "/success" and "/outstand" switches (off).
extern int32_t debrief_force_success, debrief_force_outstanding;

// What the judgement asks of the world; a test may put its own in place.
struct debrief_world_routines {
    waypoint *(*route)();                 // the player's route
    int32_t (*route_has_runway_target)();
    gndobj_entry *(*nearest_object)(int32_t x, int32_t z);
    int32_t (*feature_type_at)(int32_t x, int32_t z);
    int32_t (*sector_side_at)(int32_t x, int32_t z);
    int32_t (*front_distance_at)(int32_t x, int32_t z);
    int32_t (*player_ejected)();
    const char *(*long_name)(int32_t type);
    const char *(*short_name)(int32_t type);
    int32_t (*enemy_aaa_type)();
    int32_t (*enemy_sam_type)();
    int32_t (*player_task_type)();
};
extern debrief_world_routines debrief_world;
extern const debrief_world_routines debrief_world_default;

// Appends a line break and the line to the report (dropped when it does not
// fit).
void debrief_print(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Steps 1 and 3 of the debriefing: everything cleared, then every judge in
// order. Returns 0 when there are no records (nothing judged).
int32_t debrief_judge();

// The debriefing's records of the flight.
#pragma once
#include <cstdint>

// Adds a position record when x or z moved 128000 units or more since the
// last one.
void dbrecord_position(int32_t x, int32_t z);
// Adds a landing record with its rating 1-6 at (x, z).
void dbrecord_landing(int32_t rating, int32_t x, int32_t z);

struct waypoint;
// A waypoint of the player's route reached.
void dbrecord_waypoint_reached(const waypoint *wp);

// The flight time of each simulation step.
void dbrecord_time(int32_t ticks);

struct drone;
struct gndobj_entry;
// Debriefing records of kills; each counts for the mission objectives. The
// killer of a ground object is a drone or a ground object (one of the two
// given); cause codes: 1 allied, 2 enemy, 3 the player.
void dbrecord_ground_object_killed(gndobj_entry *object, drone *killer_drone, gndobj_entry *killer_object);
void dbrecord_ground_object_destroyed(gndobj_entry *object, int32_t cause);
void dbrecord_drone_killed(drone *d, drone *killer);
void dbrecord_drone_destroyed(drone *d, int32_t cause);
void dbrecord_player_killed_by_object(gndobj_entry *object);
void dbrecord_player_killed_by_drone(drone *killer);
// One reconnaissance item sent (the new count).
void dbrecord_recon_sent(int32_t count);

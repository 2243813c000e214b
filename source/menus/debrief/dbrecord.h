// The debriefing's journal of the flight: an append-only chain of blocks of
// 1000 records (time, track, kills, landings, waypoints reached, what killed
// the player). Emptied before each briefing and each flight, filled by the
// flight, read by the debriefing and by the map screen (the flown track).
#pragma once
#include <cstdint>

struct drone;
struct gndobj_entry;
struct waypoint;

// Record types (0 marks an empty slot).
enum : int32_t {
    DBRECORD_EMPTY = 0,
    DBRECORD_TIME = 2,
    DBRECORD_POSITION = 3,
    DBRECORD_DRONE_DESTROYED = 8,
    DBRECORD_OBJECT_DESTROYED = 9,
    DBRECORD_WAYPOINT = 10,
    DBRECORD_LANDING = 12,
    DBRECORD_KILLED_BY_DRONE = 13,
    DBRECORD_KILLED_BY_OBJECT = 14
};

// Cause codes of a destruction without a known shooter.
enum : int32_t { DBRECORD_CAUSE_NONE = 0, DBRECORD_CAUSE_ALLIED = 1, DBRECORD_CAUSE_ENEMY = 2, DBRECORD_CAUSE_PLAYER = 3 };

enum : int32_t { DBRECORD_BLOCK_SLOTS = 1000, DBRECORD_POSITION_STEP = 128000 };

// One event. value/killer hold numbers (ticks; x and z); the shooters and
// the subject are native pointers beside them.
struct dbrecord {
    int32_t type;
    int32_t value;                 // ticks of a step, or x
    int32_t killer;                // z
    int32_t extra;                 // a ground object's first word, or the killing round's weapon type
    int32_t cause;                 // DBRECORD_CAUSE_*
    int32_t severity;              // landings: 1-4 soft to heavy, 5 crash landing, 6 ditched
    gndobj_entry *shooter_object;  // the ground object that fired, or null
    drone *shooter_drone;          // the drone that fired, or null
    void *data;                    // the destroyed drone or ground object, the waypoint, the killer
};

struct dbrecord_block {
    dbrecord slots[DBRECORD_BLOCK_SLOTS];
    dbrecord_block *prev, *next;
};

extern dbrecord_block *dbrecord_first_block;
extern dbrecord_block *dbrecord_last_block;
extern int32_t dbrecord_count;          // records stored (merges not counted)
extern int32_t dbrecord_position_count; // position records stored
extern int32_t dbrecord_last_x, dbrecord_last_z;

// Appends a record: consecutive time records in one block merge into one.
dbrecord *dbrecord_add(const dbrecord &record);
// Walks every record in the order written: first(), then next(r) until null.
const dbrecord *dbrecord_first();
const dbrecord *dbrecord_next(const dbrecord *record);

// The flight time of each simulation step.
void dbrecord_time(int32_t ticks);
// A position record when x or z moved 128000 units or more since the last.
void dbrecord_position(int32_t x, int32_t z);
// A landing with its severity 1-6 at (x, z).
void dbrecord_landing(int32_t severity, int32_t x, int32_t z);
// A waypoint of the player's route reached.
void dbrecord_waypoint_reached(const waypoint *wp);
// Kills, each counted for the mission objectives: with the shooter (a ground
// object or a drone, one of the two), or with a cause code.
void dbrecord_drone_killed(drone *d, gndobj_entry *shooting_object, drone *shooting_drone);
void dbrecord_drone_destroyed(drone *d, int32_t cause);
// Called before the damage code marks the object destroyed: its first word
// (shape and x) is kept for the restore.
void dbrecord_ground_object_killed(gndobj_entry *object, gndobj_entry *shooting_object, drone *shooting_drone);
void dbrecord_ground_object_destroyed(gndobj_entry *object, int32_t cause);
// The player's aircraft destroyed by a drone's or a ground object's round.
void dbrecord_player_killed_by_drone(drone *killer, int32_t weapon_type);
void dbrecord_player_killed_by_object(gndobj_entry *object, int32_t weapon_type);
// One reconnaissance item sent (the sender keeps the count): the objectives
// are checked again.
void dbrecord_recon_sent(int32_t count);

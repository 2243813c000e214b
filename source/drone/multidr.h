// Drones of remote players. In two-player link games and network games
// every other player's aircraft is a lead drone of the mission whose number
// is that player's index: the drones are given out at flight start, each
// simulation step copies a player's last reported state into his drone and
// fires what he reported launching, and the local player's launches and
// decoys go out to the others.
#pragma once
#include <cstdint>

struct drone;
struct gndobj_entry;
struct obj_instance;
struct obj_position;
struct target_record;
struct task;
struct weapon_round;

// Aircraft types the allocation and the respawn know.
enum : int32_t {
    MULTIDR_TYPE_JET = 64,        // also stands for 103
    MULTIDR_TYPE_JET_B = 103,
    MULTIDR_TYPE_FIGHTER = 222,   // drawn as 990
    MULTIDR_TYPE_FIGHTER_B = 607,
    MULTIDR_TYPE_FIGHTER_SHAPE = 990,
    MULTIDR_TYPE_STRIKER = 606,
    MULTIDR_TYPE_NONE_SHAPE = 231, // a player without an aircraft type
    MULTIDR_TYPE_PALLET = 473,
    MULTIDR_TYPE_FLAG_A = 994,
    MULTIDR_TYPE_FLAG_B = 995
};

// Knots to world units per second.
enum : int32_t { MULTIDR_KNOTS_TO_UNITS = 432 };
// Rounds of a remote gun burst, and of a remote dispenser release.
enum : int32_t { MULTIDR_BURST_ROUNDS = 4, MULTIDR_DISPENSER_ROUNDS = 35 };

// The neighbours the remote drones call: the war model's sector records,
// the carrier decks, the round launches and decoys, the ground objects and
// target records, and the session's and the link's senders. A test may put
// its own routines in place.
struct multidr_world_routines {
    obj_instance *(*war_leave)(obj_instance *object);
    obj_instance *(*war_enter)(obj_instance *object);
    void (*ship_launch)(drone *d);
    weapon_round *(*launch_ballistic)(int32_t type, const obj_position *from, target_record *launcher,
                                      drone *launcher_drone);
    weapon_round *(*launch_guided)(int32_t type, const obj_position *from, target_record *launcher,
                                   target_record *designator, const target_record *target, drone *launcher_drone);
    weapon_round *(*launch_drop)(int32_t type, const obj_position *from, target_record *launcher, int32_t drop,
                                 drone *launcher_drone);
    weapon_round *(*launched)(weapon_round *round);
    void (*flare_launch)(drone *d);
    void (*chaff_launch)(drone *d);
    gndobj_entry *(*ground_object_at)(const int32_t position[3]);
    target_record *(*ground_target)(gndobj_entry *object, int32_t x, int32_t z, int32_t altitude);
    void (*target_release)(target_record *record);
    target_record *(*drone_target)(drone *d);
    const obj_position *(*launch_viewpoint)(int32_t type);
    void (*send_launch)(int32_t weapon, int32_t tag, const int32_t aim[3], int32_t aim_kind);
    void (*send_chaff)();
    void (*send_flare)();
    void (*send_kill)(int32_t player_index);
    void (*queue_launch)(const weapon_round *round);
    void (*queue_chaff)();
    void (*queue_flare)();
};

extern multidr_world_routines multidr_world;
// The program's routines, to put back after a test.
extern const multidr_world_routines multidr_world_default;

// Remote launches refused since start-up: a weapon outside the remote
// drones' table (the request is cleared, nothing fires).
extern int32_t multidr_refused;

// Flight start of link and network games (not pilot and gunner): each other
// player in the table gets the lead drone of his index in the first or
// second task, by his aircraft type and side flag, with a side by the game
// mode; the scores are cleared unless two machines are linked; head-to-head,
// death match and capture the flag hide every unused lead.
void multidr_allocate();
// The lead drone numbered index in the task becomes that player's.
void multidr_assign(int32_t index, int32_t type, task *t);
// Every lead drone without a player is hidden and leaves the mobile grid,
// except supply pallets and the two flags, which become enemies.
void multidr_hide_unused();
// Each simulation step: every remote player's living drone takes his
// reported speed, position and orientation, and fires what he launched.
void multidr_update();
// Fires the drone's player's pending launch request, then clears it.
void multidr_remote_fire(drone *d);
// The player index whose drone key names the task and drone, -1 without a
// connection or a match.
int32_t multidr_player_of(int32_t task_number, int32_t drone_number);
// Zeroes the network scores.
void multidr_clear();

// The player's round destroyed a drone: in a link or network game a drone
// flown by a player is destroyed and the kill reported.
void multidr_kill(drone *d);
// The player launched a round, chaff or a flare: the other players hear.
void multidr_send_launch(weapon_round *round);
void multidr_send_chaff();
void multidr_send_flare();
// A remote player's drone is destroyed (once: debris from its object); it is
// rebuilt for an aircraft type when the player comes back.
void multidr_drone_killed(drone *d);
void multidr_drone_respawn(drone *d, int32_t aircraft_type);
// Clears the drones that stand for the other players.
void multidr_clear();
// Flight start of a link or network game: each other player flies the
// lead drone numbered by his index.
void multidr_allocate();

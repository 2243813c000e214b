// Drones and tasks. Every computer-controlled vehicle of a flight (aircraft,
// helicopters, ground vehicles, static weapons, ships, trains, soldiers) and
// the player's own aircraft is a drone: a record of a fixed pool of 400 with
// its own 3D object, a path of waypoints, weapon slots and a target record
// through which others aim at it. Drones are grouped in tasks (a side, a task
// type and a list of lead drones); a lead drone may lead formation members.
// The mission loader and the map planner build them through the setters
// below; the flight reads them.
#pragma once
#include <cstdint>

#include "library/3dvisual/3dbuild.h"
#include "source/weapons/targets.h"

struct human_state;
struct waypoint;
struct weapon_round;

enum : int32_t {
    DRONES_MAX = 400,
    DRONE_PART_LIST_SIZE = 20,     // parts of a drone's object
    DRONE_NOTIFY_LINKS = 4,
    DRONE_WEAPON_SLOTS = 5,
    DRONE_DEFAULT_OBJECT_TYPE = 34, // the object type of a new drone
    DRONE_MEMBER_BASE = 101,        // first member of leader n: n x 100 + 101
    DRONE_BYTE_NONE = 255           // carrier, deck slot, weapon slot, patrol slot
};

// Drone classes (the class field).
enum : int32_t {
    DRONE_CLASS_UNDEFINED = 0,
    DRONE_CLASS_HELICOPTER = 1,
    DRONE_CLASS_FIXED_WING = 2,
    DRONE_CLASS_TANK = 3,
    DRONE_CLASS_VEHICLE = 4,
    DRONE_CLASS_ARTILLERY = 5,
    DRONE_CLASS_STATIC = 6,
    DRONE_CLASS_SHIP = 7,
    DRONE_CLASS_TRAIN = 8,
    DRONE_CLASS_SOLDIER = 9
};

// Bits of the flags word.
enum : int32_t {
    DRONE_FLAG_LASER_DESIGNATED = 1 << 0,  // "LASER DESIGNATED"
    DRONE_FLAG_REACTING = 1 << 1,          // reacting or falling back, until busy-until
    DRONE_FLAG_ADVANCING = 1 << 2,
    DRONE_FLAG_ENGAGING = 1 << 3,
    DRONE_FLAG_HAS_TARGET = 1 << 4,
    DRONE_FLAG_SURFACE_USED = 1 << 5,      // surface-attack stores used up
    DRONE_FLAG_UNARMED = 1 << 6,           // "DRONE UNARMED"
    DRONE_FLAG_ARMED = 1 << 7,
    DRONE_FLAG_ONE_SLOT = 1 << 8,          // one loaded slot: the weapon choice is fixed
    DRONE_FLAG_PATROL_TARGET = 1 << 9,     // target taken from the patrol lists
    DRONE_FLAG_COLUMN = 1 << 10,           // members follow in single file
    DRONE_FLAG_ON_DECK = 1 << 11,          // parked on a carrier deck
    DRONE_FLAG_BOMBING_SAID = 1 << 12,
    DRONE_FLAG_KILL_FAILURE = 1 << 13,     // "KILL FAILURE"
    DRONE_FLAG_KILL_SUCCESS = 1 << 14,     // "KILL SUCCESS"
    DRONE_FLAG_KILL_OUTSTANDING = 1 << 15, // "KILL OUTSTANDING"
    DRONE_FLAG_HARD_MANOEUVRE = 1 << 16,
    DRONE_FLAG_AIR_WEAPON = 1 << 17,
    DRONE_FLAG_SURFACE_WEAPON = 1 << 18,
    DRONE_FLAG_MOVING = 1 << 19,           // movement started
    DRONE_FLAG_FOLLOW_LEAD = 1 << 20,      // follows the formation of the task's first drone
    DRONE_FLAG_GOING_HOME = 1 << 21,
    DRONE_FLAG_EXPLODE = 1 << 22,          // "DRONE EXPLODE"
    DRONE_FLAG_RIDING = 1 << 23,           // carried by another drone
    DRONE_FLAG_GEAR_SHOWN = 1 << 24
};

// Bits of the state word of a drone's object.
enum : uint32_t {
    DRONE_OBJECT_HIDDEN = 0x01,        // out of the grid, not drawn, not targetable
    DRONE_OBJECT_SIDE_MASK = 0x06,     // 0 neutral, 1 allied, 2 enemy
    DRONE_OBJECT_SIDE_SHIFT = 1,
    DRONE_OBJECT_SIDE_SHAPE = 0x10     // the side-specific shape is drawn
};

// The work area of the movement code, cleared at creation.
struct drone_movement_work {
    int32_t roll_ramp, pitch_ramp, turn_ramp; // 1.31, -1..+1
    int32_t helicopter_speed_at_change;       // speed when the target speed last changed
    int32_t helicopter_target_speed;
    int32_t combat_direction[3];              // committed direction of air combat, 1.31
    int32_t combat_position[3];
    int32_t combat_speed;
    int32_t combat_committed;
    double last_bomb_run_time;
};

struct drone_weapon_slot {
    int32_t rounds;
    int32_t next_fire; // tick
};

struct task;

struct drone {
    drone *prev, *next;         // the task's lead drones, or the leader's members
    obj_instance object;        // its shape is the drone's object type
    task *task_of;              // the drone's task
    drone *first_member;        // lead drones only
    int32_t formation;          // 0 none
    int32_t drone_class;        // DRONE_CLASS_*
    int32_t number;             // leads 0, 1, 2 ...; members leader x 100 + 101 ...
    obj_position position;      // the object points here
    int32_t heading, pitch, roll;
    int32_t speed;              // units per second (the player's: drone_get_speed)
    int32_t velocity[3];
    drone_movement_work movement;
    waypoint *first_waypoint, *current_waypoint, *previous_waypoint;
    int32_t waypoint_count;
    int32_t start_waypoint;     // index of the waypoint the drone starts at
    int32_t waypoint_distance;  // horizontal distance to the current waypoint
    int32_t wait_until;         // tick
    uint32_t random_seed;       // drone_random's
    int32_t next_flare_tick;    // soldiers: the next target-look tick
    int32_t next_chaff_tick;
    human_state *soldier;       // class 9: the soldier's state
    int32_t air_phase;          // 0-7
    int32_t landing_committed;
    uint8_t war_counters[2];    // the war model's task check
    uint8_t patrol_slot;        // 0-19, 255 none
    int32_t hold_end;           // tick
    int32_t busy_until;         // tick
    target_record own_target;   // kind 2 naming the drone's object
    target_record *target;      // current target, or null
    target_record chaff_decoy;  // kind 0 while no chaff is out
    target_record flare_decoy;
    weapon_round *own_missile;
    int32_t attention_range;    // world units
    int32_t destroyed;
    int32_t weapon_type;        // of the selected slot, 0 none
    uint8_t weapon_slot;        // 0-4, 255 none
    drone_weapon_slot weapon_slots[DRONE_WEAPON_SLOTS];
    int32_t surface_max_range, surface_min_range, air_max_range, air_min_range;
    uint32_t flags;             // DRONE_FLAG_*
    int32_t network_player;     // -1 none
    uint8_t carrier;            // 0-2, 255 none
    uint8_t deck_slot;          // 255 none
    int32_t cargo;              // group number carried, 0 none
    int32_t onboard;            // group number of the carrier ridden, 0 none
    drone *notify_links[DRONE_NOTIFY_LINKS];
    int32_t notify_kind;        // the event kind this drone wants to hear
    uint8_t damage;             // 0-255
    uint8_t damage_judged;      // the player's drone: damage already judged for failures
};

enum : int32_t { TASK_TYPE_COUNT = 23 };

// Task types the drone code names.
enum : int32_t {
    TASK_UNKNOWN = 0,
    TASK_COUNTER_AIR = 3,
    TASK_OFFENSIVE_SWEEP = 6,
    TASK_TANK_FORMATION = 8,
    TASK_COMBAT_AIR_PATROL = 15,
    TASK_BOMBING_LASER = 18
};

enum : int32_t { SIDE_NEUTRAL = 0, SIDE_ALLIED = 1, SIDE_ENEMY = 2 };

struct task {
    task *prev, *next;
    int32_t number;      // from task_counter
    int32_t side;        // SIDE_*
    int32_t type;        // 0-22
    int32_t lead_count;  // gives the number of the next lead drone
    int32_t live_count;  // existing, not destroyed drones, members included
    int32_t battle_cell; // 1-4, 0 none
    drone *first_drone;
};

// 24 names: the 23 types and "The End (Shouldn't see this)".
extern const char *const task_type_names[TASK_TYPE_COUNT + 1];

extern drone drone_pool[DRONES_MAX];
extern int32_t drone_in_use[DRONES_MAX];

extern task *task_list;
extern task *current_task;   // the planner's
extern task *user_task;      // the player's
extern int32_t task_counter; // number of the next task
// The drone that stands for the player's aircraft; null before a flight.
extern drone *user_drone;
extern drone *selected_drone;   // the planner's
extern drone *debug_view_drone; // the drone inspector's

// Tasks.
// A new task at the tail of the list, numbered by task_counter; the first
// call registers tasks_free_all with the exit list.
task *task_alloc();
// Removes every drone of the task and frees it. task_counter goes back to 0
// when the last task goes; a living task's number is never given twice.
void task_free(task *t);
// Frees every task (mission reset, program exit).
void tasks_free_all();
// Stores the type (0-22) and sets the attention range of each of its drones.
void task_set_type(task *t, int32_t type);
void task_set_side(task *t, int32_t side);
void task_set_battle_cell(task *t, int32_t cell);
int32_t task_get_type(const task *t);
int32_t task_get_side(const task *t);
int32_t task_get_battle_cell(const task *t);
drone *task_first_drone(const task *t);
void task_set_user(task *t);
task *task_user();
void task_set_current(task *t);
task *task_current();
// The list; null at the end.
task *task_first();
task *task_next(const task *t);
task *task_prev(const task *t);
// The same, skipping the user task.
task *task_first_other();
task *task_next_other(const task *t);

// Drones.
// A new lead drone at the tail of the task's list; null only when a fatal
// error returned.
drone *task_add_drone(task *t);
// The defaults of a new drone (the record is cleared by its creator).
void drone_init(drone *d);
// A new member at the head of the leader's member list, placed on the
// leader.
drone *drone_add_member(drone *leader);
// Frees a member: out of its siblings and the grid, its object and soldier
// state freed, its slot released.
void drone_free_member(drone *member);
// Frees every member of a leader.
void drone_free_members(drone *d);
// Frees the drone's soldier state, if it has one.
void drone_free_soldier(drone *d);
// Removes a lead drone from its task with its members and waypoints.
void drone_remove(drone *d);
// The first free record of the pool. All 400 in use is fatal "Allocate Drone
// - too many drones used (MAX %d (%dk))".
drone *drone_alloc();
void drone_release(drone *d);

// Setters of the loader and the planner.
void drone_set_position(drone *d, int32_t x, int32_t z, int32_t altitude);
void drone_set_angles(drone *d, int32_t heading, int32_t pitch, int32_t roll);
void drone_set_speed(drone *d, int32_t speed);
void drone_set_start_waypoint(drone *d, int32_t n);
void drone_set_cargo(drone *d, int32_t group);
void drone_set_notify(drone *d, int32_t kind);
// Also marks a drone that is not a soldier as riding when group is not 0.
void drone_set_onboard(drone *d, int32_t group);
// Bit 0 of value into the flag; the first four also into each member.
void drone_set_kill_failure(drone *d, int32_t value);
void drone_set_kill_success(drone *d, int32_t value);
void drone_set_kill_outstanding(drone *d, int32_t value);
void drone_set_laser_designated(drone *d, int32_t value);
void drone_set_explode(drone *d, int32_t value);
// Also disarms the drone.
void drone_set_unarmed(drone *d, int32_t value);

// The drone becomes an object of the type (0..1238): its object is built
// again with the type's part list (gear shown for the types with gear), a
// soldier type gets its soldier state, and the side-specific shape, the
// class, a ship's carrier deck and the weapons follow the type. A type
// outside 0..1238 is fatal "Object type %d out of range".
void drone_set_object_type(drone *d, int32_t type);
// The drone's object built again as the shape with a part list of
// DRONE_PART_LIST_SIZE entries (0: the shape's own part).
void drone_object_rebuild(drone *d, int32_t shape, const int32_t parts[DRONE_PART_LIST_SIZE]);
// Formation 0..163 (0 none): the drone's members are freed; for a formation
// the drone takes the type of its row 0 and a member is made for each
// further row. A formation outside 0..163 is fatal "Formation %d out of
// range".
void drone_set_formation(drone *d, int32_t formation);
// The class of an object type (0..1238, fatal outside as above).
void drone_set_class(drone *d, int32_t type);
// The aircraft movement's gear model: above 90 ft, or faster than 180 knots
// (fixed-wing) or 60 knots (other classes), the gear goes up; below both it
// comes down; the object is rebuilt for the types with gear lists.
void drone_update_gear_model(drone *d);

// The planner's selection.
void drone_select(drone *d);
drone *drone_selected();
// Moves a lead drone to the head of its task's list.
void drone_move_to_front(drone *d);
drone *drone_next(const drone *d);
drone *drone_prev(const drone *d);

// Accessors.
// Speed in world units per second; for the player's drone the flight
// model's airspeed in knots x 256.
int32_t drone_get_speed(const drone *d);
// The drone class, 0-9.
int32_t drone_get_class(const drone *d);
// 1 when the drone is marked as laser designated.
int32_t drone_is_laser_designated(const drone *d);
int32_t drone_get_flags(const drone *d);
// The wait-until tick.
int32_t drone_get_fire_delay(const drone *d);
waypoint *drone_current_waypoint(const drone *d);
// The drone's object type (the 3D shape key of its object).
int32_t drone_get_object_type(const drone *d);
const obj_position *drone_get_position(const drone *d);
// The name of the network player who flies the drone, or null when none
// does.
const char *drone_player_name(const drone *d);
// The drone's own random numbers: the negative of its seed before the call
// (0 or below); the seed steps twice through random_seed.
int32_t drone_random(drone *d);
// The attention range of the drone's task type, scaled by the enemy skill
// for side 2. A type outside 0-22 is fatal "Can't set attention level for
// unknown task type".
void drone_set_attention(drone *d);
// Links every rider to the carrier of its onboard group (flight start); the
// links of every drone are emptied first.
void drones_link_cargo();
// The drone of a task with that number, lead or member; null when none.
drone *drone_find(int32_t task_number, int32_t drone_number);

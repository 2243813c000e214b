// Waypoints: each drone follows a path of waypoints, a doubly linked list of
// records from a fixed pool of 3072, at most 39 per drone. The loader and
// the map planner build and edit them; drone movement walks them; the
// planner shows their letters, leg lengths and arrival times, computed here.
#pragma once
#include <cstdint>

struct drone;

enum : int32_t {
    WAYPOINTS_MAX = 3072,
    WAYPOINTS_PER_DRONE = 39,
    WAYPOINT_TARGET_SLOTS = 8,
    WAYPOINT_TYPE_COUNT = 18,
    TARGET_CLASS_COUNT = 17,
    WAYPOINT_DEFAULT_RADIUS = 2520000 // a target radius of 0 means this
};

// Waypoint types (the planner's names in waypoint_type_names).
enum : int32_t {
    WAYPOINT_NOT_USED = 0,
    WAYPOINT_DEPARTURE = 1,
    WAYPOINT_TURNING = 2,
    WAYPOINT_CAP_START = 3,
    WAYPOINT_TARGET = 4,
    WAYPOINT_RECON = 6,
    WAYPOINT_LANDING = 7,
    WAYPOINT_APPROACH = 8,
    WAYPOINT_INITIAL_POINT = 9,
    WAYPOINT_CAP_END = 16,
    WAYPOINT_MINE_LAY = 17
};

// waypoint_recalc_flag.
enum : int32_t { WAYPOINT_RECALC_IDLE = 0, WAYPOINT_RECALC_RUNNING = 1, WAYPOINT_RECALC_CHANGED = 2 };

struct waypoint {
    waypoint *prev, *next;
    drone *owner;
    int32_t type;
    int32_t x, z, altitude;
    int32_t arrival;       // ticks from the start of the path; -1 unknown
    int32_t leg_distance;  // exact 3D distance from the previous waypoint
    int32_t leg_time;      // ticks for the leg; -1 without speed
    int32_t speed;         // on the leg arriving here; 0 or less: none
    int32_t target_radius; // 0: WAYPOINT_DEFAULT_RADIUS
    int32_t target_classes[WAYPOINT_TARGET_SLOTS];
    uint8_t letter;
    int32_t hold_time;     // ticks a drone waits here
    int32_t done;          // a mine-lay waypoint already covered
};

// The planner's names: 18 waypoint types ("Unknown Waypoint" for type 5 and
// any other), 17 target classes.
extern const char *const waypoint_type_names[WAYPOINT_TYPE_COUNT];
extern const char *const target_class_names[TARGET_CLASS_COUNT];
const char *waypoint_type_name(int32_t type);

extern waypoint waypoint_pool[WAYPOINTS_MAX];
extern int32_t waypoint_in_use[WAYPOINTS_MAX];
extern waypoint *selected_waypoint;
extern int32_t waypoint_recalc_flag;

// The pool: all 3072 used is fatal "Allocate Waypoints - too many waypoints
// used".
waypoint *waypoint_alloc();
void waypoint_release(waypoint *wp);

// A new waypoint at the tail of the drone's path (type 1 for the first,
// which becomes current, else 2). With 39 already, the last one is returned
// unchanged.
waypoint *waypoint_append(drone *d);
// A new waypoint after wp; null when wp's drone has 39 already.
waypoint *waypoint_insert(waypoint *wp);
// Takes wp out of its path and selects its neighbour; the drone's current
// and previous waypoints are left to the caller.
void waypoint_remove(waypoint *wp);

// Accessors.
int32_t waypoint_type(const waypoint *wp);
int32_t waypoint_x(const waypoint *wp);
int32_t waypoint_y(const waypoint *wp); // the z coordinate
int32_t waypoint_z(const waypoint *wp); // the altitude
int32_t waypoint_speed(const waypoint *wp);
int32_t waypoint_hold_time(const waypoint *wp);
int32_t waypoint_radius(const waypoint *wp);
int32_t *waypoint_targets(waypoint *wp);
waypoint *waypoint_next(const waypoint *wp);
waypoint *waypoint_prev(const waypoint *wp);
waypoint *waypoint_first(waypoint *wp);
waypoint *waypoint_last(waypoint *wp);

// Searches from wp onward.
waypoint *waypoint_find_type(waypoint *wp, int32_t type);
// Of the waypoints of that type, the one nearest the player (horizontally)
// and nearer than range; its distance into distance. Null when none.
waypoint *waypoint_nearest_of_type(waypoint *wp, int32_t type, int32_t range, int32_t *distance);
// In the selected waypoint's path, the first with that letter.
waypoint *waypoint_find_letter(int32_t letter);
// The waypoint shown within 12 pixels of the world point on the planner's
// map: the selected drone's first, then the current task's lead drones (a
// match there selects its drone).
waypoint *waypoint_at_map_pos(int32_t x, int32_t z);

// Selection.
void waypoint_select(waypoint *wp);
waypoint *waypoint_selected();
// Selects the nth waypoint after the first of the selected path; nothing
// when the path is shorter.
void waypoint_select_nth(int32_t n);

// Setters: a changed value sets waypoint_recalc_flag to 2. Altitudes are
// never left below the ground.
void waypoint_set_type(waypoint *wp, int32_t type);
// Returns the ground height at x, z.
int32_t waypoint_set_position(waypoint *wp, int32_t x, int32_t z, int32_t altitude);
void waypoint_set_x(waypoint *wp, int32_t x);
void waypoint_set_y(waypoint *wp, int32_t z);
void waypoint_set_z(waypoint *wp, int32_t altitude);
void waypoint_set_speed(waypoint *wp, int32_t speed);
// Target class slot 0-7; other slots are ignored.
void waypoint_set_target(waypoint *wp, int32_t slot, int32_t target_class);

// Letters of the selected waypoint's path: route waypoints "A".."S", then
// "a", "b" ...; target waypoints "X", "Y", "Z", then "x", "y" ...
void waypoint_reletter();
// Leg distances, leg times and arrivals: of every lead drone's path, or of
// the selected waypoint's path.
void waypoint_recalc_all();
void waypoint_recalc_selected();

// The debug check of a drone: fatal "      Side Invalid" for side bits 3;
// with check_target, its current target is checked too.
void waydebug_dump_drone(drone *d, int32_t check_target);
void waydebug_dump_drone_target(drone *d);

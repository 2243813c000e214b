// Waypoints: the pool, the paths of the drones, searches, selection, the
// setters, letters and the leg computations.
#include "source/drone/waypoint.h"

#include <cmath>
#include <cstdint>

#include "library/debug/fatal.h"
#include "library/maths/vector.h"
#include "source/drone/dgeom.h"
#include "source/drone/dlist.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/models/models.h"

// The pool of all waypoints. A record is free when the waypoint_in_use entry at its index is 0,
// and waypoint_release finds that index by pointer subtraction from waypoint_pool.
waypoint waypoint_pool[WAYPOINTS_MAX];
int32_t waypoint_in_use[WAYPOINTS_MAX];
// Also decides which drone's path waypoint_reletter, waypoint_find_letter and
// waypoint_recalc_selected work on. Null means no path is selected.
waypoint *selected_waypoint;
// Set to WAYPOINT_RECALC_CHANGED by the setters below only when a value actually changes.
int32_t waypoint_recalc_flag;

// Indexed by waypoint type. waypoint_type_name guards the range, so index this array directly only
// with a type already checked.
const char *const waypoint_type_names[WAYPOINT_TYPE_COUNT] = {
    "Not Used",          "Departure",    "Turning",      "Cap Start",    "Target",
    "Unknown Waypoint",  "Recon",        "Landing",      "Approach",     "Initial Point",
    "Human turn / easy", "Human defend", "Human attack", "Human ambush", "Human boarding",
    "Deploy",            "Cap End",      "Mine Lay",
};

const char *const target_class_names[TARGET_CLASS_COUNT] = {
    "Undefined",           "Aircraft_helicopter", "AAA_SAM_APC",
    "People",              "Bombers",             "Tanks",
    "Artillery",           "Radar",               "HAS",
    "HQ_Bunkers",          "Fuel_AmmoDumps",      "Trucks_Trains_TransportAircraft",
    "Bridges",             "GovernmentBuildings", "Barracks",
    "IndustrialBuildings", "Housing",
};

namespace {
// The source path handed to fatal_error together with the line of the failure.
const char WAYPOINT_PATH[] = "\\source\\drone\\waypoint";

// The planner's pick distance on the map, in screen pixels.
constexpr int32_t MAP_PICK_PIXELS = 12;

// Ticks per second of leg time.
constexpr int64_t TICKS_PER_SECOND = 200;

enum letter_kind { LETTER_NONE, LETTER_ROUTE, LETTER_TARGET };

// Types 5, 9 and 16 and any out-of-range type fall to LETTER_NONE, so waypoint_reletter leaves
// their letter field as it was.
letter_kind letter_kind_of(int32_t type)
{
    switch (type) {
    case 0: case 1: case 2: case 3: case 7: case 8: case 10: case 13: case 14: case 15:
        return LETTER_ROUTE;
    case 4: case 6: case 11: case 12: case 17:
        return LETTER_TARGET;
    default:
        return LETTER_NONE;
    }
}

// The letter of the nth route or target waypoint: route letters run "A" to
// "S", then "a" onward; target letters "X" to "Z", then "x" onward.
uint8_t letter_of(letter_kind kind, int32_t n)
{
    // Route example: n = 18 gives 'S', n = 19 gives 'a', n = 20 gives 'b'. Target example: n = 2
    // gives 'Z', n = 3 gives 'x'.
    if (kind == LETTER_ROUTE)
        return (uint8_t)(n < 19 ? 'A' + n : 'a' + (n - 19));
    return (uint8_t)(n < 3 ? 'X' + n : 'x' + (n - 3));
}

// A value that fits in 32 bits, or -1 for one beyond them.
int32_t ticks_or_unknown(int64_t ticks)
{
    // Negative input also maps to -1, so -1 stands for unknown both on overflow and on missing
    // input. For example, 3000000000 ticks gives -1.
    return ticks >= 0 && ticks <= INT32_MAX ? (int32_t)ticks : -1;
}

// The integer square root of dx squared plus dz squared.
int64_t horizontal_distance(int64_t dx, int64_t dz)
{
    // The deltas are squared in 128 bits because each can approach 2^32 when taken between int32
    // coordinates, and two such squares overflow 64 bits.
    unsigned __int128 ax = (unsigned __int128)(dx < 0 ? -dx : dx);
    unsigned __int128 az = (unsigned __int128)(dz < 0 ? -dz : dz);
    unsigned __int128 sum = ax * ax + az * az;
    // Example: dx = dz = 4294967295 gives a sum near 2^65, above UINT64_MAX, so the long double
    // root is taken instead of isqrt64.
    if (sum > UINT64_MAX)
        return (int64_t)sqrtl((long double)sum);
    return isqrt64((uint64_t)sum);
}

// Recomputes every leg from first: the first waypoint's arrival, leg time and leg distance become
// 0, and each later one is measured from its prev link, so prev must be set on every waypoint
// after the first.
void recalc_path(waypoint *first)
{
    if (first == nullptr)
        return;
    first->arrival = 0;
    first->leg_time = 0;
    first->leg_distance = 0;
    for (waypoint *wp = first->next; wp != nullptr; wp = wp->next) {
        // d, from the previous waypoint to this one, is used both for the leg time and for
        // leg_distance.
        int64_t d = drone_distance(&wp->prev->x, &wp->x);
        // A leg without speed makes this arrival unknown. The check below then makes every later
        // arrival unknown too, though later leg times are still computed.
        if (wp->speed <= 0) {
            wp->arrival = -1;
            wp->leg_time = -1;
        } else {
            // The division comes before the multiply, so the leg time is a whole number of seconds
            // in ticks. For example, d = 1000 at speed 300 gives 1000 / 300 = 3, times 200 = 600
            // ticks.
            wp->leg_time = ticks_or_unknown(d / wp->speed * TICKS_PER_SECOND);
            // An arrival after an unknown leg, or beyond 32 bits, is unknown.
            if (wp->prev->arrival < 0 || wp->leg_time < 0)
                wp->arrival = -1;
            else
                wp->arrival = ticks_or_unknown((int64_t)wp->prev->arrival + wp->leg_time);
        }
        // A distance beyond 32 bits is clamped to INT32_MAX rather than marked unknown.
        wp->leg_distance = d <= INT32_MAX ? (int32_t)d : INT32_MAX;
    }
}

// A new record, cleared, with the fields of a new waypoint.
waypoint *waypoint_new(drone *owner, int32_t type, int32_t speed)
{
    waypoint *wp = waypoint_alloc();
    if (wp == nullptr)
        return nullptr;
    *wp = waypoint{};
    wp->owner = owner;
    wp->type = type;
    wp->arrival = -1;
    wp->leg_time = -1;
    wp->speed = speed;
    return wp;
}

int32_t ground_at(int32_t x, int32_t z)
{
    return drone_world.terrain_height(x, z);
}

// The waypoint of the path within the pick distance of the screen point.
waypoint *path_pick(waypoint *first, const int32_t at[2])
{
    for (waypoint *wp = first; wp != nullptr; wp = wp->next) {
        int32_t screen[2];
        // A waypoint that does not map to the screen ends the search with null at once, and later
        // waypoints of the path are not tried.
        if (!drone_world.map_world_to_screen(wp->x, wp->z, screen))
            return nullptr;
        int64_t dx = (int64_t)screen[0] - at[0];
        int64_t dy = (int64_t)screen[1] - at[1];
        // Strict bounds: offsets from -11 to 11 pixels on each axis hit, so the pick area is a
        // square 23 pixels wide. The first waypoint of the path inside it wins.
        if (dx > -MAP_PICK_PIXELS && dx < MAP_PICK_PIXELS && dy > -MAP_PICK_PIXELS && dy < MAP_PICK_PIXELS)
            return wp;
    }
    return nullptr;
}

void recalc_flag_set()
{
    waypoint_recalc_flag = WAYPOINT_RECALC_CHANGED;
}
} // namespace

const char *waypoint_type_name(int32_t type)
{
    // The table's entry for type 5 and the fallback are the same text.
    return type >= 0 && type < WAYPOINT_TYPE_COUNT ? waypoint_type_names[type] : "Unknown Waypoint";
}

waypoint *waypoint_alloc()
{
    // First fit: the lowest free index is taken and marked used before it is returned.
    for (int32_t i = 0; i < WAYPOINTS_MAX; i++) {
        if (waypoint_in_use[i] == 0) {
            waypoint_in_use[i] = 1;
            return &waypoint_pool[i];
        }
    }
    fatal_error("Allocate Waypoints - too many waypoints used", WAYPOINT_PATH, __LINE__);
    return nullptr;
}

void waypoint_release(waypoint *wp)
{
    // wp must point into waypoint_pool. The record's contents stay as they were until waypoint_new
    // clears it.
    waypoint_in_use[wp - waypoint_pool] = 0;
}

waypoint *waypoint_append(drone *d)
{
    // last is found before the limit check so that a full path can return its tail.
    waypoint *last = d->first_waypoint != nullptr ? waypoint_last(d->first_waypoint) : nullptr;
    if (d->waypoint_count >= WAYPOINTS_PER_DRONE)
        return last;
    // The first waypoint of a path is a departure at speed 0. Later ones are turning points that
    // copy the old tail's speed.
    waypoint *wp = waypoint_new(d, last == nullptr ? WAYPOINT_DEPARTURE : WAYPOINT_TURNING,
                                last != nullptr ? last->speed : 0);
    if (wp == nullptr)
        return nullptr;
    // Leg values are not recomputed here, so the new waypoint's arrival and leg time stay -1 until
    // a recalc.
    list_append(d->first_waypoint, wp);
    if (last == nullptr)
        d->current_waypoint = wp;
    d->waypoint_count++;
    // With a selection already present, only the letters are redone. Otherwise, selecting the new
    // waypoint also selects its drone and reletters.
    if (selected_waypoint != nullptr)
        waypoint_reletter();
    else
        waypoint_select(wp);
    return wp;
}

waypoint *waypoint_insert(waypoint *after)
{
    drone *d = after->owner;
    // The loader keeps 39 waypoints of a path: a longer one would reload
    // wrong.
    if (d->waypoint_count >= WAYPOINTS_PER_DRONE)
        return nullptr;
    waypoint *wp = waypoint_new(d, WAYPOINT_TURNING, after->speed);
    if (wp == nullptr)
        return nullptr;
    // wp takes after's place as the prev of after's old next, so inserting at the tail needs no
    // special case.
    wp->prev = after;
    wp->next = after->next;
    if (after->next != nullptr)
        after->next->prev = wp;
    after->next = wp;
    d->waypoint_count++;
    waypoint_reletter();
    // Every path is recalculated, not only this drone's, so the new leg's time and arrival are
    // known at once.
    waypoint_recalc_all();
    return wp;
}

void waypoint_remove(waypoint *wp)
{
    drone *d = wp->owner;
    // The next waypoint is preferred. Removing the only waypoint leaves neighbour null and so
    // clears the selection.
    waypoint *neighbour = wp->next != nullptr ? wp->next : wp->prev;
    list_unlink(d->first_waypoint, wp);
    d->waypoint_count--;
    // The selection moves off wp before its record goes back to the pool. Leg values are not
    // recomputed here.
    waypoint_select(neighbour);
    waypoint_release(wp);
}

int32_t waypoint_type(const waypoint *wp)
{
    return wp->type;
}

int32_t waypoint_x(const waypoint *wp)
{
    return wp->x;
}

int32_t waypoint_y(const waypoint *wp)
{
    return wp->z;
}

int32_t waypoint_z(const waypoint *wp)
{
    return wp->altitude;
}

int32_t waypoint_speed(const waypoint *wp)
{
    return wp->speed;
}

int32_t waypoint_hold_time(const waypoint *wp)
{
    return wp->hold_time;
}

int32_t waypoint_radius(const waypoint *wp)
{
    return wp->target_radius;
}

int32_t *waypoint_targets(waypoint *wp)
{
    return wp->target_classes;
}

waypoint *waypoint_next(const waypoint *wp)
{
    return wp->next;
}

waypoint *waypoint_prev(const waypoint *wp)
{
    return wp->prev;
}

waypoint *waypoint_first(waypoint *wp)
{
    // Walks prev links to the head; wp must not be null.
    while (wp->prev != nullptr)
        wp = wp->prev;
    return wp;
}

waypoint *waypoint_last(waypoint *wp)
{
    while (wp->next != nullptr)
        wp = wp->next;
    return wp;
}

waypoint *waypoint_find_type(waypoint *wp, int32_t type)
{
    // Scans forward from wp, not from the head, and returns the first match or null.
    for (; wp != nullptr; wp = wp->next)
        if (wp->type == type)
            return wp;
    return nullptr;
}

waypoint *waypoint_nearest_of_type(waypoint *wp, int32_t type, int32_t range, int32_t *distance)
{
    // Without a player position no search is made, and distance is left unwritten.
    if (player_position == nullptr)
        return nullptr;
    waypoint *best = nullptr;
    // Only waypoints strictly nearer than range qualify, and a tie keeps the earlier one. Example:
    // with range 500 and distances 600, 300, 300, the second waypoint is returned with distance
    // 300.
    int64_t best_distance = range;
    for (; wp != nullptr; wp = wp->next) {
        if (wp->type != type)
            continue;
        int64_t h = horizontal_distance(wp->x - (int64_t)player_position->x, wp->z - (int64_t)player_position->z);
        if (h < best_distance) {
            best = wp;
            best_distance = h;
        }
    }
    if (best != nullptr)
        *distance = (int32_t)best_distance;
    return best;
}

waypoint *waypoint_find_letter(int32_t letter)
{
    if (selected_waypoint == nullptr)
        return nullptr;
    // Letters are only as current as the last waypoint_reletter. A waypoint whose type gets no
    // letter can still carry an old letter and match.
    for (waypoint *wp = selected_waypoint->owner->first_waypoint; wp != nullptr; wp = wp->next)
        if (wp->letter == letter)
            return wp;
    return nullptr;
}

waypoint *waypoint_at_map_pos(int32_t x, int32_t z)
{
    int32_t at[2];
    // The world point itself is converted to the screen, then compared in path_pick with each
    // waypoint's screen position.
    if (!drone_world.map_world_to_screen(x, z, at))
        return nullptr;
    drone *selected = drone_selected();
    if (selected != nullptr)
        if (waypoint *wp = path_pick(selected->first_waypoint, at))
            return wp;
    if (current_task == nullptr)
        return nullptr;
    // Searches every drone of current_task except the selected one, which was already searched.
    // The first hit selects its drone but not the waypoint.
    for (drone *d = current_task->first_drone; d != nullptr; d = d->next) {
        if (d == selected)
            continue;
        if (waypoint *wp = path_pick(d->first_waypoint, at)) {
            drone_select(d);
            return wp;
        }
    }
    return nullptr;
}

void waypoint_select(waypoint *wp)
{
    selected_waypoint = wp;
    // A null wp clears only the waypoint selection; the selected drone stays.
    if (wp != nullptr)
        drone_select(wp->owner);
    waypoint_reletter();
}

waypoint *waypoint_selected()
{
    return selected_waypoint;
}

void waypoint_select_nth(int32_t n)
{
    // Falls back to selected_drone when no waypoint is selected, so n counts in that drone's path.
    // Both n = 0 and a negative n select the first waypoint.
    drone *d = selected_waypoint != nullptr ? selected_waypoint->owner : selected_drone;
    if (d == nullptr)
        return;
    waypoint *wp = d->first_waypoint;
    for (int32_t i = 0; i < n && wp != nullptr; i++)
        wp = wp->next;
    if (wp != nullptr)
        waypoint_select(wp);
}

void waypoint_set_type(waypoint *wp, int32_t type)
{
    // Setting the same type again leaves waypoint_recalc_flag as it was.
    if (wp->type != type) {
        wp->type = type;
        recalc_flag_set();
    }
}

int32_t waypoint_set_position(waypoint *wp, int32_t x, int32_t z, int32_t altitude)
{
    // Example: a request for altitude 100 over ground 250 stores 250. The ground height is
    // returned whether or not anything changed.
    int32_t ground = ground_at(x, z);
    if (altitude < ground)
        altitude = ground;
    if (wp->x != x || wp->z != z || wp->altitude != altitude) {
        wp->x = x;
        wp->z = z;
        wp->altitude = altitude;
        recalc_flag_set();
    }
    return ground;
}

void waypoint_set_x(waypoint *wp, int32_t x)
{
    if (wp->x != x) {
        wp->x = x;
        recalc_flag_set();
    }
}

void waypoint_set_y(waypoint *wp, int32_t z)
{
    if (wp->z != z) {
        wp->z = z;
        recalc_flag_set();
    }
}

void waypoint_set_z(waypoint *wp, int32_t altitude)
{
    // The ground is read at the stored x and z, so when moving a waypoint, set x and z before the
    // altitude.
    int32_t ground = ground_at(wp->x, wp->z);
    if (altitude < ground)
        altitude = ground;
    if (wp->altitude != altitude) {
        wp->altitude = altitude;
        recalc_flag_set();
    }
}

void waypoint_set_speed(waypoint *wp, int32_t speed)
{
    if (wp->speed != speed) {
        wp->speed = speed;
        recalc_flag_set();
    }
}

void waypoint_set_target(waypoint *wp, int32_t slot, int32_t target_class)
{
    // This setter leaves waypoint_recalc_flag alone; recalc_path does not read target classes.
    if (slot >= 0 && slot < WAYPOINT_TARGET_SLOTS)
        wp->target_classes[slot] = target_class;
}

void waypoint_reletter()
{
    if (selected_waypoint == nullptr)
        return;
    // One counter per letter_kind, indexed by the enum value, so route and target waypoints are
    // each lettered in path order from their own start. For example, types 1, 4, 2, 6 get A, X, B,
    // Y.
    int32_t count[3] = {0, 0, 0};
    for (waypoint *wp = selected_waypoint->owner->first_waypoint; wp != nullptr; wp = wp->next) {
        letter_kind kind = letter_kind_of(wp->type);
        if (kind != LETTER_NONE)
            wp->letter = letter_of(kind, count[kind]++);
    }
}

void waypoint_recalc_all()
{
    // Covers every task in task_list and every drone of each. recalc_path returns at once for a
    // drone without waypoints.
    for (task *t = task_list; t != nullptr; t = t->next)
        for (drone *d = t->first_drone; d != nullptr; d = d->next)
            recalc_path(d->first_waypoint);
}

void waypoint_recalc_selected()
{
    // Only the path of the selected waypoint's drone is recalculated; nothing is done without a
    // selection.
    if (selected_waypoint != nullptr)
        recalc_path(selected_waypoint->owner->first_waypoint);
}

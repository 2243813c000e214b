// Drones of remote players: given out at flight start, moved each step from
// the players' reports, killed and rebuilt, and the table that ties a drone
// to its player.
#include "source/drone/multidr.h"

#include <cstring>
#include <limits>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/dworld.h"
#include "source/drone/ship.h"
#include "source/warmodel/war.h"
#include "source/weapons/fire.h"
#include "source/weapons/launch.h"

// The table's entries are positional, so their order must match the field order of
// multidr_world_routines: swapping two entries of the same signature would compile and call the
// wrong routine.
const multidr_world_routines multidr_world_default = {
    war_drone_leave,
    war_drone_enter,
    ship_launch,
    round_launch_ballistic,
    round_launch_guided,
    round_launch_drop,
    round_launched,
    drone_flare_launch,
    drone_chaff_launch,
    gndobj_find_at,
    target_new_ground_object,
    target_release,
    drone_target_record,
    weapon_launch_viewpoint,
    net_send_launch,
    net_send_chaff,
    net_send_flare,
    net_send_kill,
    link_queue_launch,
    link_queue_chaff,
    link_queue_flare,
};

// The working table, a copy of the defaults; every neighbour call in this file goes through it, so
// a test that replaces a field redirects those calls until multidr_world_default is copied back.
multidr_world_routines multidr_world = multidr_world_default;

namespace {

const char *const MULTIDR_PATH = "\\source\\drone\\multidr";

// x and z of a world position.
constexpr int32_t MULTIDR_WORLD_MAX = 0x0FFFFFFF;

// Part lists of the respawned aircraft: slot and shape.
enum : int32_t {
    MULTIDR_FIGHTER_PART = 1009,
    MULTIDR_STRIKER_PART = 1209,
    MULTIDR_STRIKER_TAIL_SLOT = 15,
    MULTIDR_STRIKER_TAIL = 1034
};

bool multidr_connected() { return net_active != 0 || link_game != 0; }

// The player index of an entry in use (its index byte names a player).
bool multidr_entry_in_use(int32_t i)
{
    // The entry's index byte is in use only when its value names a player, that is, lies below
    // NET_PLAYERS_MAX; any larger value marks a free entry.
    uint32_t slot = (net_player_table[i].flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT;
    return slot < NET_PLAYERS_MAX;
}

bool multidr_index_valid(int32_t index) { return index >= 0 && index < NET_PLAYERS_MAX; }

// Lead drones are numbered by player index, so this linear walk finds a player's drone; a null
// task or no match gives null.
drone *multidr_lead(const task *t, int32_t number)
{
    for (drone *d = t != nullptr ? t->first_drone : nullptr; d != nullptr; d = d->next)
        if (d->number == number)
            return d;
    return nullptr;
}

// A new side for the drone's object; the war model sees it leave its
// sector records with the old side and come back with the new one.
void multidr_set_side(drone *d, int32_t side)
{
    // The leave must come while the object still carries its old side and the enter after the new
    // side is written, so the war model drops the old side's records and adds the new side's.
    multidr_world.war_leave(&d->object);
    d->object.state = (d->object.state & ~DRONE_OBJECT_SIDE_MASK) |
                      ((static_cast<uint32_t>(side) << DRONE_OBJECT_SIDE_SHIFT) & DRONE_OBJECT_SIDE_MASK);
    multidr_world.war_enter(&d->object);
}

int32_t multidr_side_for(const task *t)
{
    // Link and network games only: leader-and-wingman and pilot-and-gunner players are allies,
    // capture the flag makes the first task allied and every other task enemy, and other modes
    // make every player an enemy.
    switch (game_mode) {
    case GAME_SINGLE:
        fatal_error("GAME SINGLE PLAYER IN ALLOCATE DRONES", MULTIDR_PATH, __LINE__);
        return SIDE_ENEMY;
    case GAME_LEADER_WINGMAN:
    case GAME_PILOT_GUNNER:
        return SIDE_ALLIED;
    case GAME_CAPTURE_FLAG:
        return t == task_first() ? SIDE_ALLIED : SIDE_ENEMY;
    default:
        return SIDE_ENEMY;
    }
}

// The drone type and task of a player by his aircraft type and side flag.
struct multidr_choice {
    int32_t type;
    bool second_task;
};

// Jet and fighter types always go to the second task, fighters drawn with the 990 shape; a striker
// or a player without a type goes to the second task only while the side flag is clear; any other
// type keeps its own number and goes to the first task.
multidr_choice multidr_choose(int32_t aircraft_type, uint32_t flags)
{
    bool side_clear = (flags & NET_FLAG_SIDE) == 0;
    switch (aircraft_type) {
    case MULTIDR_TYPE_JET:
    case MULTIDR_TYPE_JET_B:
        return {MULTIDR_TYPE_JET, true};
    case MULTIDR_TYPE_FIGHTER:
    case MULTIDR_TYPE_FIGHTER_B:
        return {MULTIDR_TYPE_FIGHTER_SHAPE, true};
    case MULTIDR_TYPE_STRIKER:
        return {MULTIDR_TYPE_STRIKER, side_clear};
    case 0:
        return {MULTIDR_TYPE_NONE_SHAPE, side_clear};
    default:
        return {aircraft_type, false};
    }
}

// The knots-to-units product can leave int32 range: 5,000,000 knots x 432 = 2,160,000,000, which
// clamps to 2,147,483,647.
int32_t multidr_saturate(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t multidr_world_xz(int32_t v)
{
    if (v < 0)
        return 0;
    return v > MULTIDR_WORLD_MAX ? MULTIDR_WORLD_MAX : v;
}

} // namespace

void multidr_assign(int32_t index, int32_t type, task *t)
{
    // An index out of range, or a task without a drone of that number, leaves both the drone and
    // the player entry untouched.
    drone *d = multidr_index_valid(index) ? multidr_lead(t, index) : nullptr;
    if (d == nullptr)
        return;
    multidr_set_side(d, multidr_side_for(t));
    d->network_player = index;
    net_player &p = net_player_table[index];
    // Writing the index into the index byte marks the entry as in use for multidr_entry_in_use.
    p.flags = (p.flags & ~NET_PLAYER_INDEX_MASK) |
              ((static_cast<uint32_t>(index) << NET_PLAYER_INDEX_SHIFT) & NET_PLAYER_INDEX_MASK);
    // The task number sits above NET_TASK_SHIFT and the drone number in the low 16 bits;
    // multidr_player_of reads these back, so drone numbers outside the int16 range never match.
    p.drone_key = static_cast<int32_t>((static_cast<uint32_t>(t->number) << NET_TASK_SHIFT) |
                                       (static_cast<uint32_t>(d->number) & 0xFFFFu));
    p.flown = d;
    // A drone standing on a carrier deck is launched off it before its object type changes.
    if ((d->flags & DRONE_FLAG_ON_DECK) != 0)
        multidr_world.ship_launch(d);
    drone_set_object_type(d, type);
}

void multidr_allocate()
{
    if (game_mode == GAME_PILOT_GUNNER)
        return;
    task *first = task_first();
    task *second = first != nullptr ? task_next(first) : nullptr;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        if (i == net_self_index || !multidr_entry_in_use(i))
            continue;
        net_player &p = net_player_table[i];
        multidr_choice c = multidr_choose(p.aircraft_type, p.flags);
        // With a single task, second is null; multidr_assign then does nothing for that player.
        multidr_assign(i, c.type, c.second_task ? second : first);
        // multidr_update copies this matrix into the drone on every step, so it starts as
        // identity.
        matrix_identity(&p.position.matrix);
    }
    if (!link_game)
        multidr_clear();
    // Hiding has to follow the assignments because it skips only drones whose network_player is
    // set.
    if (game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG)
        multidr_hide_unused();
}

void multidr_hide_unused()
{
    for (task *t = task_first(); t != nullptr; t = task_next(t))
        for (drone *d = t->first_drone; d != nullptr; d = d->next) {
            if (d->network_player != -1)
                continue;
            int32_t type = d->object.shape;
            if (type == MULTIDR_TYPE_PALLET || type == MULTIDR_TYPE_FLAG_A || type == MULTIDR_TYPE_FLAG_B) {
                multidr_set_side(d, SIDE_ENEMY);
                continue;
            }
            // The object leaves the mobile grid only if it is not hidden yet, so repeated calls
            // remove it once.
            if ((d->object.state & DRONE_OBJECT_HIDDEN) == 0)
                drone_world.mobobj_remove(&d->object);
            d->object.state |= DRONE_OBJECT_HIDDEN;
        }
}

void multidr_update()
{
    for (task *t = task_first(); t != nullptr; t = task_next(t))
        for (drone *d = t->first_drone; d != nullptr; d = d->next) {
            // The local player's own drone, wrecks and drones without a valid player index are
            // never driven from reports.
            if (d == user_drone || d->destroyed || !multidr_index_valid(d->network_player))
                continue;
            const net_player &p = net_player_table[d->network_player];
            d->speed = multidr_saturate(static_cast<int64_t>(p.speed) * MULTIDR_KNOTS_TO_UNITS);
            int32_t x = multidr_world_xz(p.position.x);
            int32_t z = multidr_world_xz(p.position.z);
            int32_t altitude = p.position.altitude;
            d->position.matrix = p.position.matrix;
            drone_world.mobobj_move_to(&d->object, x, z, altitude);
            // A clamped negative coordinate becomes 0, so a report at the world edge or at
            // altitude 0 moves the drone but fires nothing.
            if (x != 0 && z != 0 && altitude != 0)
                multidr_remote_fire(d);
        }
}

int32_t multidr_player_of(int32_t task_number, int32_t drone_number)
{
    if (!multidr_connected())
        return -1;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        if (!multidr_entry_in_use(i))
            continue;
        int32_t key = net_player_table[i].drone_key;
        // The key's top part is the task number; its low 16 bits are read back sign-extended as
        // the drone number, and the first matching entry wins.
        if (key >> NET_TASK_SHIFT == task_number && static_cast<int16_t>(key & 0xFFFF) == drone_number)
            return i;
    }
    return -1;
}

const char *drone_player_name(const drone *d)
{
    if (d == nullptr || !multidr_connected() || !multidr_index_valid(d->network_player))
        return nullptr;
    return net_player_table[d->network_player].name;
}

void multidr_clear()
{
    std::memset(net_scores, 0, sizeof net_scores);
}

void multidr_kill(drone *d)
{
    if (d == nullptr || !multidr_connected() || d->destroyed)
        return;
    // A drone without a task is looked up as task 0.
    int32_t index = multidr_player_of(d->task_of != nullptr ? d->task_of->number : 0, d->number);
    if (index < 0)
        return;
    // The drone is destroyed locally first, then the kill goes out under the player index of the
    // drone's owner.
    multidr_drone_killed(d);
    multidr_world.send_kill(index);
}

void multidr_drone_killed(drone *d)
{
    // Skipping drones already destroyed means debris is spawned only once per death.
    if (d == nullptr || d->destroyed)
        return;
    drone_world.fragment_spawn_tree(&d->object);
    drone_destroyed(d);
}

void multidr_drone_respawn(drone *d, int32_t aircraft_type)
{
    if (d == nullptr)
        return;
    int32_t parts[DRONE_PART_LIST_SIZE] = {};
    int32_t shape;
    // Jets are rebuilt with no parts listed, fighter types with one part, and every other type as
    // the striker with a body part and a tail part; unlisted slots stay 0.
    switch (aircraft_type) {
    case MULTIDR_TYPE_JET:
    case MULTIDR_TYPE_JET_B:
        shape = MULTIDR_TYPE_JET;
        break;
    case MULTIDR_TYPE_FIGHTER:
    case MULTIDR_TYPE_FIGHTER_B:
    case MULTIDR_TYPE_FIGHTER_SHAPE:
        shape = MULTIDR_TYPE_FIGHTER_SHAPE;
        parts[0] = MULTIDR_FIGHTER_PART;
        break;
    default:
        shape = MULTIDR_TYPE_STRIKER;
        parts[0] = MULTIDR_STRIKER_PART;
        parts[MULTIDR_STRIKER_TAIL_SLOT] = MULTIDR_STRIKER_TAIL;
        break;
    }
    // Out of the grid while the object is built again.
    if ((d->object.state & DRONE_OBJECT_HIDDEN) == 0)
        drone_world.mobobj_remove(&d->object);
    drone_object_rebuild(d, shape, parts);
    // The task's live count goes up only for a drone that was destroyed, so respawning a living
    // drone does not count it twice.
    if (d->destroyed && d->task_of != nullptr)
        d->task_of->live_count++;
    d->destroyed = 0;
    // Clearing the hidden bit and inserting again also brings back a drone that
    // multidr_hide_unused had hidden.
    d->object.state &= ~DRONE_OBJECT_HIDDEN;
    drone_world.mobobj_insert(&d->object);
    d->war_counters[0] = d->war_counters[1] = 0;
}

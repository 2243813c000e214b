// What remote players fire from their drones, and what the local player's
// launches and decoys tell the other machines.
//
// A launch request is outside input: a weapon the remote drones cannot fire
// clears the request (counted in multidr_refused), an unknown target kind
// counts as none, and a gun burst fires only along an aim of unit length.
#include <cstdint>

#include "library/network/netnode.h"
#include "source/apnet/apnet.h"
#include "source/apnet/netmsg.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/multidr.h"
#include "source/radar/radar.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

int32_t multidr_refused;

namespace {

// How a remote drone fires each weapon type.
enum multidr_action : uint8_t {
    MULTIDR_REFUSE = 0,          // not a weapon of the remote drones
    MULTIDR_BURST,               // guns: a short burst along the aim
    MULTIDR_GUIDED_DESIGNATED,   // guided, the drone designates
    MULTIDR_GUIDED,              // guided, no designator
    MULTIDR_BALLISTIC,           // rockets
    MULTIDR_DISPENSER,           // a dispenser's load of rounds
    MULTIDR_DROP,                // bombs, mines, dispensers
    MULTIDR_FLARE,
    MULTIDR_CHAFF,
    MULTIDR_NOTHING,             // jettisoned stores and pods
    MULTIDR_ACTIONS
};

struct multidr_weapon_row {
    multidr_action action;
    int32_t first, last; // weapon types, inclusive
};

constexpr multidr_weapon_row multidr_weapon_rows[] = {
    {MULTIDR_BURST, 1, 1},       {MULTIDR_BURST, 19, 19},     {MULTIDR_BURST, 21, 22},
    {MULTIDR_GUIDED_DESIGNATED, 2, 2}, {MULTIDR_GUIDED_DESIGNATED, 18, 18}, {MULTIDR_GUIDED_DESIGNATED, 27, 27},
    {MULTIDR_GUIDED_DESIGNATED, 36, 38},
    {MULTIDR_GUIDED, 3, 3},      {MULTIDR_GUIDED, 6, 6},      {MULTIDR_GUIDED, 9, 10},
    {MULTIDR_GUIDED, 23, 24},    {MULTIDR_GUIDED, 28, 28},    {MULTIDR_GUIDED, 41, 41},
    {MULTIDR_BALLISTIC, 4, 5},   {MULTIDR_BALLISTIC, 16, 17}, {MULTIDR_BALLISTIC, 25, 26},
    {MULTIDR_BALLISTIC, 43, 44}, {MULTIDR_BALLISTIC, 49, 49},
    {MULTIDR_DISPENSER, 11, 11},
    {MULTIDR_DROP, 12, 15},      {MULTIDR_DROP, 20, 20},      {MULTIDR_DROP, 29, 35},
    {MULTIDR_DROP, 39, 40},      {MULTIDR_DROP, 42, 42},      {MULTIDR_DROP, 58, 59},
    {MULTIDR_FLARE, 7, 7},       {MULTIDR_CHAFF, 8, 8},
    {MULTIDR_NOTHING, 84, 108},
};

multidr_action multidr_action_of(int32_t weapon)
{
    for (const multidr_weapon_row &row : multidr_weapon_rows)
        if (weapon >= row.first && weapon <= row.last)
            return row.action;
    return MULTIDR_REFUSE;
}

// A 1.31 vector within 1/16 of unit length: its squared length (2^62
// units) within (15/16)^2 .. (17/16)^2.
constexpr double MULTIDR_UNIT_SQUARED = 4611686018427387904.0;
constexpr double MULTIDR_AIM_LOW = MULTIDR_UNIT_SQUARED * (15.0 / 16.0) * (15.0 / 16.0);
constexpr double MULTIDR_AIM_HIGH = MULTIDR_UNIT_SQUARED * (17.0 / 16.0) * (17.0 / 16.0);

bool multidr_aim_unit(const int32_t aim[3])
{
    double sum = 0;
    for (int32_t i = 0; i < 3; i++)
        sum += static_cast<double>(aim[i]) * aim[i];
    return sum >= MULTIDR_AIM_LOW && sum <= MULTIDR_AIM_HIGH;
}

constexpr int32_t MULTIDR_WORLD_MAX = 0x0FFFFFFF;
constexpr uint32_t MULTIDR_SEED_MASK = 0x7FFFFFFF;

// One request being fired: the drone, the weapon, its target and the tag
// every round of it carries.
struct multidr_shot {
    drone *from;
    int32_t weapon;
    const target_record *target;
    const net_player *player;
};

weapon_round *multidr_launched(const multidr_shot &s, weapon_round *r)
{
    if (r == nullptr)
        return nullptr;
    // The sender's round seed: the same random numbers on every machine
    // (a round's seed is 31 bits).
    r->seed = static_cast<int32_t>(static_cast<uint32_t>(s.player->launch_aux) & MULTIDR_SEED_MASK);
    return multidr_world.launched(r);
}

int32_t multidr_add_along(int32_t v, int64_t distance, int32_t unit)
{
    int64_t moved = v + ((distance * unit + (int64_t(1) << 30)) >> 31);
    if (moved > INT32_MAX)
        return INT32_MAX;
    if (moved < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(moved);
}

void fire_burst(const multidr_shot &s)
{
    const int32_t *aim = s.player->launch_target;
    if (!multidr_aim_unit(aim))
        return;
    const winfo_row &w = weapon_info[s.weapon];
    int64_t spacing = w.launch_speed / (w.fire_interval > 0 ? w.fire_interval : 1);
    obj_position at = s.from->position;
    for (int32_t i = 0; i < MULTIDR_BURST_ROUNDS; i++) {
        int32_t ground = drone_world.terrain_height(at.x, at.z);
        if (at.altitude < ground)
            at.altitude = ground;
        multidr_launched(s, multidr_world.launch_ballistic(s.weapon, &at, &s.from->own_target, s.from));
        at.x = multidr_add_along(at.x, spacing, aim[0]);
        at.z = multidr_add_along(at.z, spacing, aim[1]);
        at.altitude = multidr_add_along(at.altitude, spacing, aim[2]);
    }
}

void fire_guided_designated(const multidr_shot &s)
{
    drone *d = s.from;
    multidr_launched(s, multidr_world.launch_guided(s.weapon, &d->position, &d->own_target, &d->own_target,
                                                    s.target, d));
}

void fire_guided(const multidr_shot &s)
{
    drone *d = s.from;
    multidr_launched(s, multidr_world.launch_guided(s.weapon, &d->position, &d->own_target, nullptr, s.target, d));
}

void fire_ballistic(const multidr_shot &s)
{
    drone *d = s.from;
    multidr_launched(s, multidr_world.launch_ballistic(s.weapon, &d->position, &d->own_target, d));
}

// Every round of the load is made active: one left inactive would hold its
// pool slot for good.
void fire_dispenser(const multidr_shot &s)
{
    drone *d = s.from;
    for (int32_t i = 0; i < MULTIDR_DISPENSER_ROUNDS; i++)
        multidr_launched(s, multidr_world.launch_drop(s.weapon, &d->position, &d->own_target, 0, d));
}

void fire_drop(const multidr_shot &s)
{
    drone *d = s.from;
    const winfo_row &w = weapon_info[s.weapon];
    int32_t sink = w.round_class == ROUND_CLASS_DECOY ? w.cone : 0;
    multidr_launched(s, multidr_world.launch_drop(s.weapon, &d->position, &d->own_target, sink, d));
}

void fire_flare(const multidr_shot &s) { multidr_world.flare_launch(s.from); }
void fire_chaff(const multidr_shot &s) { multidr_world.chaff_launch(s.from); }
void fire_nothing(const multidr_shot &) {}

using multidr_fire_routine = void (*)(const multidr_shot &s);
constexpr multidr_fire_routine multidr_fire_routines[MULTIDR_ACTIONS] = {
    fire_nothing, fire_burst, fire_guided_designated, fire_guided, fire_ballistic,
    fire_dispenser, fire_drop, fire_flare, fire_chaff, fire_nothing,
};

// The request's target: kind 1 the ground object at the reported position
// (a record made for the shot, given back after it), kind 2 a drone's own
// record, anything else none.
target_record *multidr_target_of(const net_player &p, target_record **made)
{
    const int32_t *at = p.launch_target;
    if (p.launch_target_kind == NET_TARGET_GROUND) {
        if (at[0] < 0 || at[0] > MULTIDR_WORLD_MAX || at[1] < 0 || at[1] > MULTIDR_WORLD_MAX)
            return nullptr;
        gndobj_entry *g = multidr_world.ground_object_at(at);
        if (g == nullptr)
            return nullptr;
        *made = multidr_world.ground_target(g, at[0], at[1], at[2]);
        return *made;
    }
    if (p.launch_target_kind == NET_TARGET_DRONE) {
        drone *t = drone_find(at[1], at[0]);
        return t != nullptr ? multidr_world.drone_target(t) : nullptr;
    }
    return nullptr;
}

// The designated drone of the player's radar, or null.
const drone *multidr_designated_drone()
{
    const target_record &t = designated_target;
    if (t.kind != TARGET_MOBILE || t.object == nullptr)
        return nullptr;
    const obj_instance *o = static_cast<const obj_instance *>(t.object);
    return o->owner_kind == OWNER_DRONE ? static_cast<const drone *>(o->owner) : nullptr;
}

bool multidr_network_open() { return net_type != NET_TYPE_NONE && net_active != 0; }

} // namespace

void multidr_remote_fire(drone *d)
{
    if (d == nullptr || d->network_player < 0 || d->network_player >= NET_PLAYERS_MAX)
        return;
    net_player &p = net_player_table[d->network_player];
    int32_t weapon = p.launch_weapon;
    if (weapon == 0)
        return;
    multidr_action action = multidr_action_of(weapon);
    if (action == MULTIDR_REFUSE) {
        multidr_refused++;
        p.launch_weapon = 0;
        return;
    }
    target_record *made = nullptr;
    const target_record *target = action == MULTIDR_BURST ? nullptr : multidr_target_of(p, &made);
    multidr_fire_routines[action]({d, weapon, target, &p});
    if (made != nullptr)
        multidr_world.target_release(made);
    p.launch_weapon = 0;
}

void multidr_send_launch(weapon_round *round)
{
    if (round == nullptr)
        return;
    if (!multidr_network_open()) {
        if (link_game)
            multidr_world.queue_launch(round);
        return;
    }
    int32_t weapon = round->type;
    bool gun = weapon == WEAPON_GUN || weapon == WEAPON_GUN_POD;
    int32_t kind = designated_target.kind;
    int32_t aim[3] = {};
    if (kind == TARGET_MOBILE) {
        const drone *t = multidr_designated_drone();
        // A designated object that is no drone: nothing is sent.
        if (t == nullptr)
            return;
        aim[0] = t->number;
        aim[1] = t->task_of != nullptr ? t->task_of->number : 0;
    } else if (kind == TARGET_GROUND) {
        for (int32_t i = 0; i < 3; i++)
            aim[i] = designated_target.position[i];
    } else {
        kind = NET_TARGET_NONE;
    }
    if (gun) {
        const obj_position *from = multidr_world.launch_viewpoint(weapon);
        for (int32_t i = 0; i < 3; i++)
            aim[i] = from != nullptr ? from->matrix.m[1][i] : 0;
    }
    multidr_world.send_launch(weapon, round->seed, aim, kind);
}

void multidr_send_chaff()
{
    if (multidr_network_open())
        multidr_world.send_chaff();
    else if (link_game)
        multidr_world.queue_chaff();
}

void multidr_send_flare()
{
    if (multidr_network_open())
        multidr_world.send_flare();
    else if (link_game)
        multidr_world.queue_flare();
}

// The battle cells' step: each active cell's two groups pick targets among
// each other's vehicles and fire; the beaten fall back one waypoint, the
// winner of a beaten enemy advances one.
#include <cmath>
#include <initializer_list>

#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/drone/battle.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/dworld.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/warmodel/battle.h"
#include "source/warmodel/war.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

namespace {

// Source path passed to every fatal_error in this file together with __LINE__, so each report
// names the place it came from.
const char BATTLES_PATH[] = "\\source\\warmodel\\battles";

// Each group's retarget_time is set to game time plus a random count below this, so groups drop
// their targets at staggered moments.
constexpr int32_t RETARGET_TICKS = 36000;   // up to three minutes
// When a drone's current weapon slot has not fired yet (next_fire of 0), its first shot is set a
// random count below this ahead, so a group does not open fire all at once.
constexpr int32_t FIRST_SHOT_TICKS = 2000;  // a first shot within two seconds
constexpr int32_t ARTILLERY_WEAPON = 50;    // fires at a scattered point
constexpr int32_t ARTILLERY_SCATTER_SCALE = 5;
// Only a weapon of this round class gets scatter. For any other class the cone term is 0 and the
// shot goes to the exact point.
constexpr int32_t INDIRECT_ROUND_CLASS = 3;
// The object type's weapon in this slot decides whether a drone takes part in battle fire. A zero
// weapon keeps it out.
constexpr int32_t BATTLE_WEAPON_SLOT = 1;

// Scales by a 1.31 fixed-point fraction through a 64-bit product shifted right 31. For example,
// 1000 times 0x40000000 (one half) gives 500, and a sine of 0 gives 0.
int32_t mul31(int32_t value, int32_t fraction)
{
    return (int32_t)(((int64_t)value * fraction) >> 31);
}

// Each live drone of the task, lead drones each followed by their members.
template <typename Visit> void each_drone(task *t, Visit visit)
{
    // Lead drones are reached through next and each lead's members through first_member. Destroyed
    // drones are visited too, so callers that want live ones test destroyed themselves.
    for (drone *lead = t->first_drone; lead != nullptr; lead = lead->next) {
        visit(lead);
        for (drone *m = lead->first_member; m != nullptr; m = m->next)
            visit(m);
    }
}

// The caller must make sure current_waypoint is not null. A destroyed drone gets speed 0, so all
// three velocity terms come out 0.
void aim_at_waypoint(drone *d)
{
    const waypoint *w = d->current_waypoint;
    d->speed = d->destroyed != 0 ? 0 : w->speed;
    const int64_t dx = (int64_t)w->x - d->position.x, dz = (int64_t)w->z - d->position.z;
    const double straight = std::sqrt((double)(dx * dx + dz * dz));
    // The distance is held at 1 or more, so a drone standing on its waypoint still reports a
    // positive distance.
    d->waypoint_distance = straight < 1.0 ? 1 : (int32_t)straight;
    d->heading = (int32_t)atan2_angle((int32_t)dx, (int32_t)dz);
    // The x term comes from the sine of the heading, z from its cosine and the vertical term from
    // the sine of pitch, each scaled by speed.
    d->velocity[0] = mul31(d->speed, trig_sine((uint32_t)d->heading));
    d->velocity[1] = mul31(d->speed, trig_cosine((uint32_t)d->heading));
    d->velocity[2] = mul31(d->speed, trig_sine((uint32_t)d->pitch));
}

} // namespace

// Only the task's first lead drone is checked. If it is not static and is reacting or advancing,
// the whole group counts as moving, and the cell's update skips the step.
int32_t battle_group_strength(task *t, const battle_group *group)
{
    const drone *first = t->first_drone;
    if (first != nullptr && first->drone_class != DRONE_CLASS_STATIC &&
        (first->flags & (DRONE_FLAG_REACTING | DRONE_FLAG_ADVANCING)) != 0)
        return BATTLE_MOVING;
    // A group whose drones were all gone before the battle began has no
    // strength to measure: it counts as beaten.
    if (group->initial_count <= 0)
        return 0;
    // Strength scales full strength by live over initial drones. With 6 of 12 left, it is half of
    // BATTLE_STRENGTH_FULL.
    return BATTLE_STRENGTH_FULL * t->live_count / group->initial_count;
}

// Picks the k-th live drone in visiting order, with k running from 1 to live_count. For example,
// with live_count 3 and a random 1, k is 2 and the second live drone is returned. If fewer drones
// are actually alive than live_count, the count never reaches 0 and the result is null.
drone *war_random_live_drone(task *t)
{
    if (t->live_count <= 0)
        return nullptr;
    int32_t k = war_random_below(t->live_count) + 1;
    drone *found = nullptr;
    each_drone(t, [&](drone *d) {
        if (found == nullptr && d->destroyed == 0 && --k == 0)
            found = d;
    });
    return found;
}

void battle_drone_target(drone *d)
{
    // A drone keeps its target until the group releases it. New searches run only on the frame
    // where number mod 4 matches frame_count mod 4, which spreads the work over four frames.
    if (d->target != nullptr || d->number % 4 != frame_count % 4)
        return;
    if ((d->flags & DRONE_FLAG_ARMED) == 0)
        return;
    const int32_t weapon = objtype_weapon(drone_get_object_type(d), BATTLE_WEAPON_SLOT);
    if (weapon == 0)
        return;
    task *t = d->task_of;
    // Cell 0 is never used, and an inactive cell gives no target.
    if (t->battle_cell < 1 || t->battle_cell >= BATTLE_CELLS || battle_cells[t->battle_cell].active == 0)
        return;
    battle_cell &c = battle_cells[t->battle_cell];
    const battle_group *own;
    // Allied tasks take group a and enemy tasks group b. The opponent is reached through the
    // group's other pointer.
    if (t->side == SIDE_ALLIED)
        own = &c.a;
    else if (t->side == SIDE_ENEMY)
        own = &c.b;
    else if (t->side == SIDE_NEUTRAL || t->side == 3) {
        fatal_error("Battle cell contains unknown or neutral tanks", BATTLES_PATH, __LINE__);
        return;
    } else {
        fatal_error("Battle cell contains tanks which don't know which side they're on.", BATTLES_PATH, __LINE__);
        return;
    }
    drone *enemy = war_random_live_drone(own->other->task_of);
    if (enemy == nullptr)
        return;
    target_record *enemy_record = drone_target_record(enemy);
    if (enemy_record == nullptr) {
        fatal_error("Battle group couldn't find target, but is still active!", BATTLES_PATH, __LINE__);
        return;
    }
    // Positions are ordered x, z, altitude, matching what target_new_point receives.
    int32_t aim[3] = {enemy->position.x, enemy->position.z, enemy->position.altitude};
    if (weapon == ARTILLERY_WEAPON) {
        if (aim[0] == 0 || aim[1] == 0) {
            fatal_error("Targeting non-existant battle cell point", BATTLES_PATH, __LINE__);
            return;
        }
        const winfo_row &w = weapon_info[weapon];
        // The scatter width e is five times the weapon's cone. For example, with cone 10, e is 50;
        // remainders 40 and 10 give an x shift of (40 - 10) / 2 = 15.
        const int32_t e = ARTILLERY_SCATTER_SCALE * (w.round_class == INDIRECT_ROUND_CLASS ? w.cone : 0);
        if (e != 0) {
            const int32_t r1 = drone_random(d), r2 = drone_random(d);
            aim[0] += (r1 % e - r2 % e) / 2;
            const int32_t r3 = drone_random(d), r4 = drone_random(d);
            aim[1] += (r3 % e - r4 % e) / 2;
        }
        // The scattered point is dropped onto the terrain height there, and a fresh point record
        // is made for it. The enemy's own record is used only by direct-fire weapons.
        aim[2] = drone_world.terrain_height(aim[0], aim[1]);
        d->target = target_new_point(aim);
    } else {
        d->target = enemy_record;
    }
    // Unsigned subtraction keeps the offset from overflowing before atan2_angle. The orientation
    // matrix is rebuilt from the heading alone, with pitch and roll set to 0.
    d->heading = (int32_t)atan2_angle((int32_t)((uint32_t)aim[0] - (uint32_t)d->position.x),
                                      (int32_t)((uint32_t)aim[1] - (uint32_t)d->position.z));
    matrix_from_angles((uint32_t)d->heading, 0, 0, &d->position.matrix);
}

// Destroyed drones and drones still without a target after the search are skipped. Every other
// drone calls drone_fire each update.
void battle_group_fire(task *t)
{
    each_drone(t, [](drone *d) {
        if (d->destroyed != 0)
            return;
        battle_drone_target(d);
        if (d->target == nullptr)
            return;
        if (d->weapon_slot < DRONE_WEAPON_SLOTS && d->weapon_slots[d->weapon_slot].next_fire == 0)
            d->weapon_slots[d->weapon_slot].next_fire = game_time + war_random_below(FIRST_SHOT_TICKS);
        drone_fire(d);
    });
}

// Only lead drones, reached through next, are moved here, one waypoint forward (advance) or back.
// The flag that is set makes battle_group_strength report moving, which pauses the cell while the
// group travels.
void battle_group_move(task *t, int32_t advance)
{
    for (drone *d = t->first_drone; d != nullptr; d = d->next) {
        waypoint *w = d->current_waypoint;
        if (advance != 0) {
            d->flags = (d->flags | DRONE_FLAG_ADVANCING) & ~(uint32_t)DRONE_FLAG_REACTING;
            if (w != nullptr && w->next != nullptr) {
                d->previous_waypoint = w;
                d->current_waypoint = w->next;
            }
        } else {
            d->flags = (d->flags & ~(uint32_t)DRONE_FLAG_ADVANCING) | DRONE_FLAG_REACTING;
            if (w != nullptr && w->prev != nullptr) {
                d->previous_waypoint = w;
                d->current_waypoint = w->prev;
            }
        }
        // A drone with no waypoint left keeps its flags but is not steered.
        if (d->current_waypoint == nullptr)
            continue;
        aim_at_waypoint(d);
        movement_keep_formation(d, 1, 0);
    }
}

// Every drone, destroyed or not, releases its target record, so each one searches again on its
// next turn.
void battle_group_release_targets(task *t)
{
    each_drone(t, [](drone *d) {
        target_release(d->target);
        d->target = nullptr;
    });
}

// A cell is handled only when neither group is moving. Both groups may retarget, both fire, and
// then a beaten group falls back one waypoint.
void battle_cells_update()
{
    for (int32_t i = 1; i < BATTLE_CELLS; i++) {
        battle_cell &c = battle_cells[i];
        if (c.active == 0)
            continue;
        const int32_t sa = battle_group_strength(c.a.task_of, &c.a);
        const int32_t sb = battle_group_strength(c.b.task_of, &c.b);
        if (sa == BATTLE_MOVING || sb == BATTLE_MOVING)
            continue;
        for (battle_group *g : {&c.a, &c.b}) {
            if (g->retarget_time < game_time) {
                battle_group_release_targets(g->task_of);
                g->retarget_time = game_time + war_random_below(RETARGET_TICKS);
            }
        }
        battle_group_fire(c.a.task_of);
        battle_group_fire(c.b.task_of);
        // A beaten group falls back. Its opponent advances only when the opponent itself is not
        // beaten, so two beaten groups both fall back and neither advances.
        const bool a_beaten = sa <= BATTLE_BEATEN, b_beaten = sb <= BATTLE_BEATEN;
        if (a_beaten)
            battle_group_move(c.a.task_of, 0);
        if (b_beaten) {
            battle_group_move(c.b.task_of, 0);
            if (!a_beaten)
                battle_group_move(c.a.task_of, 1);
        } else if (a_beaten) {
            battle_group_move(c.b.task_of, 1);
        }
    }
}

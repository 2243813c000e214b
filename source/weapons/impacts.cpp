// Round impacts, expiry and mines.
#include "source/weapons/impacts.h"

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "library/maths/distance.h"
#include "library/maths/random.h"
#include "library/maths/vector.h"
#include "source/drone/drone.h"
#include "source/drone/skill.h"
#include "source/drone/waypoint.h"
#include "source/weapons/round_p.h"
#include "source/weapons/rworld.h"

using namespace round_p;

int32_t collide_start[3];
int32_t collide_end[3];
int32_t collide_impact[3];

int32_t runway_damage;
int32_t runway_destroyed;
int32_t mine_waypoint_count;
int32_t mines_good;

namespace {

// The minefield round type, which round_collide and round_ground_hit treat apart from all others.
constexpr int32_t MINEFIELD = 20;
// The minefield tests the point 10 ft above it.
constexpr int32_t MINEFIELD_RAISE = 2560;
// Types 14 and 15 burst 50 ft above the ground.
constexpr int32_t AIR_BURST_HEIGHT = 12800;
// Sub-steps per walk; each refinement walks one bracket again in as many finer steps.
constexpr int32_t CROSS_STEPS = 8;

// Runway damage: the player's rounds within this horizontal distance of a
// target waypoint, on the runway surface, count; more than 18 x the
// dispenser's penetration x damage destroys the runway.
constexpr int64_t RUNWAY_REACH = 4055039;
constexpr int32_t RUNWAY_SURFACE = 6;
constexpr int32_t RUNWAY_THRESHOLD_TIMES = 18;
// Dispenser hits score six times penetration x damage; types 39 and 40 score half.
constexpr int32_t DISPENSER_RUNWAY_TIMES = 6;

// The mines: shapes a mine never hits, and the reach of a minefield's
// report by enemy skill.
constexpr int32_t MINE_SHAPE = 1201;
constexpr int32_t HIND_SHAPE = 607;
constexpr int32_t MINES_REACH = 1260000;
constexpr int32_t MINES_REACH_PER_SKILL = 84000;
constexpr int32_t MESSAGE_PRIORITY = 1;
constexpr int32_t MESSAGE_TICKS = 200;

bool bursts_above_ground(int32_t type)
{
    return type == 14 || type == 15;
}

// The ground height the end of a step must stay above.
bool below_ground(const int32_t p[3], int32_t type)
{
    // Types 14 and 15 count as below within 12800 units above the terrain, others only under it:
    // at 10000 units above, a type 14 round is below, a type 2 is not.
    int64_t above = (int64_t)p[2] - target_world.terrain_height(p[0], p[1]);
    return above < (bursts_above_ground(type) ? AIR_BURST_HEIGHT : 0);
}

// Walks from a to b in eight steps until a point is at or below the ground;
// the crossing lies between before and after. 0 when b is not below ground.
int32_t ground_cross(const int32_t a[3], const int32_t b[3], int32_t type, int32_t before[3], int32_t after[3])
{
    if (!below_ground(b, type))
        return 0;
    int32_t delta[3];
    for (int32_t i = 0; i < 3; i++) {
        // Truncated eighths: a walk that never meets terrain can end up to 7 units per axis short
        // of b, and still returns 1.
        delta[i] = (int32_t)(((int64_t)b[i] - a[i]) / CROSS_STEPS);
        before[i] = after[i] = a[i];
    }
    // From altitude 1000 to 200 over ground at 500, delta is -100; the fifth sub-step reaches 500
    // and stops with before at 600.
    for (int32_t n = 0; n < CROSS_STEPS; n++) {
        for (int32_t i = 0; i < 3; i++) {
            before[i] = after[i];
            after[i] = wrap_add(after[i], delta[i]);
        }
        if ((int64_t)after[2] <= target_world.terrain_height(after[0], after[1]))
            break;
    }
    return 1;
}

// The first waypoint of the player's route, or null.
waypoint *player_route()
{
    task *t = task_user();
    drone *d = t != nullptr ? task_first_drone(t) : nullptr;
    return d != nullptr ? d->first_waypoint : nullptr;
}

int64_t horizontal_distance(int64_t dx, int64_t dz)
{
    // Squares are summed in 64 bits and taken unsigned for isqrt64.
    return isqrt64((uint64_t)(dx * dx + dz * dz));
}

void runway_score(const weapon_round *r)
{
    const winfo_row &w = info_of(r);
    if (r->type == WEAPON_GUN || r->type == WEAPON_GUN_POD)
        return;
    for (waypoint *wp = player_route(); wp != nullptr; wp = wp->next) {
        if (wp->type != WAYPOINT_TARGET)
            continue;
        // Only the first target waypoint within reach of an impact on the runway feature counts,
        // then the scan stops; index 1 of collide_impact is z.
        if (horizontal_distance((int64_t)wp->x - collide_impact[0], (int64_t)wp->z - collide_impact[1]) > RUNWAY_REACH ||
            round_world.feature_type_at(collide_impact[0], collide_impact[1]) != RUNWAY_SURFACE)
            continue;
        int64_t score = (int64_t)w.penetration * w.damage;
        if (r->type == WEAPON_DISPENSER)
            score *= DISPENSER_RUNWAY_TIMES;
        else if (r->type == 39 || r->type == 40)
            score = round_int32(score * 0.5);
        runway_damage = wrap_add(runway_damage, score);
        const winfo_row &d = weapon_info[WEAPON_DISPENSER];
        int64_t threshold = (int64_t)RUNWAY_THRESHOLD_TIMES * d.penetration * d.damage;
        // Each dispenser hit adds 6 x P x D; three reach exactly 18 x P x D, not above the
        // threshold, so a fourth destroys the runway, and each later scoring hit calls
        // objective_check again.
        if (runway_damage > threshold) {
            runway_destroyed = 1;
            round_world.objective_check((int32_t)threshold);
        }
        return;
    }
}

void round_ground_impact(weapon_round *r)
{
    // Runway scoring comes before the blast, and only for the player's rounds.
    if (is_player_record(r->launcher))
        runway_score(r);
    round_world.damage_blast(collide_impact, r);
}

// The launcher's own object, which the round passes through.
const obj_instance *launcher_object(const weapon_round *r)
{
    return r->launcher != nullptr && r->launcher->kind == TARGET_MOBILE
               ? static_cast<const obj_instance *>(r->launcher->object)
               : nullptr;
}

const gndobj_entry *launcher_ground_object(const weapon_round *r)
{
    return r->launcher != nullptr && r->launcher->kind == TARGET_GROUND
               ? static_cast<const gndobj_entry *>(r->launcher->object)
               : nullptr;
}

bool expired(const weapon_round *r)
{
    const winfo_row &w = info_of(r);
    // Below minimum speed with no motor a round expires at once; otherwise past 1.5 x max_range,
    // e.g. beyond 15000 for max_range 10000.
    if (r->speed >= w.min_speed || (r->flags & ROUND_MOTOR) != 0)
        return (int64_t)r->distance > (int64_t)w.max_range * 3 / 2;
    return true;
}

// The first thing a step meets: 1 when the round ends.
int32_t round_ends(weapon_round *r, int32_t ground)
{
    // Order matters: an object hit in the same step wins over the ground impact, and an expired
    // round makes no blast.
    if (!on_map(collide_end[0], collide_end[1]))
        return 1;
    obj_instance *mobile = target_world.mobobj_segment_hit(collide_start, collide_end, launcher_object(r), &r->mobile);
    if (mobile != nullptr && (mobile->state & TARGET_BIT_DESTROYED) == 0) {
        // The hit uses the object's centre in x, z, altitude order, not the segment point.
        const int32_t centre[3] = {mobile->position->x, mobile->position->z, mobile->position->altitude};
        round_world.damage_mobile_hit(mobile, r, centre);
        return 1;
    }
    int32_t hit[3];
    gndobj_entry *g = target_world.gndobj_segment_hit(collide_start, collide_end, hit, launcher_ground_object(r));
    if (g != nullptr && (g->flags & TARGET_BIT_DESTROYED) == 0) {
        round_world.damage_ground_hit(g, hit, r, hit);
        return 1;
    }
    if (expired(r))
        return 1;
    if (ground) {
        round_ground_impact(r);
        return 1;
    }
    return 0;
}

// A landed minefield: a mine may go off under the first live object within
// its radius.
void minefield(weapon_round *r)
{
    // The first search passes 0 and each retry 1, skipping destroyed objects and the two excluded
    // shapes.
    obj_instance *o = round_world.mobobj_search(collide_start, r->mine_radius, 0);
    while (o != nullptr && ((o->state & TARGET_BIT_DESTROYED) != 0 || o->shape == MINE_SHAPE || o->shape == HIND_SHAPE))
        o = round_world.mobobj_search(collide_start, r->mine_radius, 1);
    if (o == nullptr)
        return;
    int64_t per_km = r->mine_radius / 1024;
    // Radius 61440 gives 60; with 36 mines left c is 100 and the draw modulo 100 then 10 must be
    // 1, ten values in 100. A c below 10 gives one chance in c, and c of 1 none.
    int64_t c = r->mines_left > 0 ? per_km * per_km / r->mines_left : per_km * per_km;
    if (c < 1)
        c = 1;
    if (c >= 0x7FFFFFFF)
        c = 0x7FFFFFFE;
    if (random_rand() % c % 10 != 1)
        return;
    const int32_t centre[3] = {o->position->x, o->position->z, o->position->altitude};
    round_world.damage_mobile_hit(o, r, centre);
    // Each detonation uses one mine; the round is freed when none is left.
    if (--r->mines_left <= 0)
        round_free(r);
}

} // namespace

int32_t round_ground_hit(const int32_t step[3], weapon_round *r)
{
    // collide_end is built from collide_start, so round_collide sets collide_start first.
    for (int32_t i = 0; i < 3; i++)
        collide_end[i] = wrap_add(collide_start[i], step[i]);
    if (r->type == MINEFIELD)
        collide_end[2] = wrap_add(collide_end[2], MINEFIELD_RAISE);
    int32_t before[3], after[3];
    if (!ground_cross(collide_start, collide_end, r->type, before, after))
        return 0;
    // Each refinement walks the last bracket again in eighths: sub-steps of 100 become 12, then 1.
    for (int32_t refine = 0; refine < 2; refine++) {
        // Copies, since ground_cross writes before and after while it walks from its inputs.
        int32_t a[3] = {before[0], before[1], before[2]}, b[3] = {after[0], after[1], after[2]};
        // The bracket's far end is below ground: walk it again.
        if (!ground_cross(a, b, r->type, before, after))
            break;
    }
    // The impact is the first sub-step point at or below the terrain, or the walk's end, not the
    // exact crossing.
    for (int32_t i = 0; i < 3; i++)
        collide_impact[i] = after[i];
    return 1;
}

int32_t round_collide(weapon_round *r, const int32_t step[3])
{
    collide_start[0] = r->position.x;
    collide_start[1] = r->position.z;
    collide_start[2] = r->position.altitude;
    int32_t ground = round_ground_hit(step, r);
    // A minefield is never freed here: each step on the ground gives its mines a chance, and 0 is
    // returned.
    if (r->type == MINEFIELD) {
        if (ground)
            minefield(r);
        return 0;
    }
    // A round not marked active is freed at once; an active one only when round_ends finds an end.
    if ((r->flags & ROUND_ACTIVE) != 0 && !round_ends(r, ground))
        return 0;
    round_free(r);
    return 1;
}

int32_t shell_update(weapon_round *r)
{
    // Nothing happens before impact_time; then the blast at the stored impact point and the round
    // freed.
    if (game_time < r->impact_time)
        return 0;
    round_world.damage_blast(r->impact, r);
    round_free(r);
    return 1;
}

void mines_reset()
{
    mine_waypoint_count = 0;
    mines_good = 0;
    for (waypoint *wp = player_route(); wp != nullptr; wp = wp->next)
        if (wp->type == WAYPOINT_MINE_LAY) {
            wp->done = 0;
            mine_waypoint_count++;
        }
}

void mines_result(weapon_round *r)
{
    // Reach falls with forces type: forces type 5 gives 840000, compared with approx_dist2 of the
    // waypoint offset.
    int32_t reach = MINES_REACH - forces_type * MINES_REACH_PER_SKILL;
    bool near = false;
    for (waypoint *wp = player_route(); wp != nullptr; wp = wp->next) {
        if (wp->type != WAYPOINT_MINE_LAY ||
            approx_dist2(wrap_add(wp->x, -(int64_t)r->position.x), wrap_add(wp->z, -(int64_t)r->position.z)) >= reach)
            continue;
        // An already covered waypoint still counts as near, so it prevents OFF TARGET without
        // scoring again.
        near = true;
        if (wp->done)
            continue;
        // Each newly covered waypoint adds to mines_good, calls objective_check and prints its own
        // message.
        wp->done = 1;
        mines_good++;
        round_world.objective_check(0);
        round_world.message_panel_print("GOOD MINES  ", MESSAGE_PRIORITY, MESSAGE_TICKS);
    }
    if (!near)
        round_world.message_panel_print("OFF TARGET  ", MESSAGE_PRIORITY, MESSAGE_TICKS);
}

// Soldier action states: idle, advance, engage, hold, leave a vehicle, walk
// to a vehicle, wave, dead; the soldier's targets and its fire.
#include "source/drone/brain.h"

#include <cstdlib>

#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/dworld.h"
#include "source/drone/human.h"
#include "source/drone/human_p.h"
#include "source/drone/manmanip.h"
#include "source/drone/skill.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/warmodel/war_p.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

namespace {
// Path string passed to fatal_error together with the source line, for the three action states
// that stop the game.
const char BRAIN_PATH[] = "\\source\\drone\\brain";

constexpr int32_t LOOK_INTERVAL = 40;         // ticks between a soldier's target looks
// Squared-free ranges for brain_enemy_near: the air search reaches twice as far as the ground
// search.
constexpr int32_t ENEMY_AIR_RANGE = 1280000;
constexpr int32_t ENEMY_GROUND_RANGE = 640000;
constexpr int32_t ENEMY_RECHECK = 2000;       // ticks
// A soldier's first idle time is IDLE_START plus IDLE_PER_SLOT per slot, so slot 3 first idles
// 4000 + 600 = 4600 ticks after its first step.
constexpr int32_t IDLE_START = 4000;
constexpr int32_t IDLE_PER_SLOT = 200;
constexpr int32_t FIDGET_EVERY = 4000;
constexpr int32_t WAVE_EVERY = 800;
// Leaving offsets: odd slots go to the other side, and each slot's goal lies 256 less forward,
// e.g. slot 4 ends 1792 - 1024 = 768 forward.
constexpr int32_t LEAVE_SIDE = 6144;
constexpr int32_t LEAVE_FORWARD = 1792;
constexpr int32_t LEAVE_FORWARD_PER_SLOT = 256;
constexpr int32_t DOOR_SIDE = 512;
constexpr int32_t DOOR_FORWARD = 768;
constexpr int32_t LEAVE_SPEED = 2592;
constexpr int32_t WALK_SPEED = 432;
constexpr int32_t RIDE_BEHIND = 2048;
constexpr int32_t RIDE_WEAPON_BEHIND = 1024;
constexpr int32_t RIDE_WEAPON_ABOVE = 588;
// A quarter of the binary-angle circle, added to the vehicle heading so a leaving soldier faces
// sideways.
constexpr int32_t QUARTER_TURN = 0x40000000;
constexpr int32_t WEAPON_SHOWN_AFTER_FIRST = 45;  // weapons 45 and 46 show the carried weapon
// Weapons with this guidance value do not fire while cloud_mode is 2 or 3.
constexpr int32_t GUIDANCE_CLOUD_BLIND = 3;

// A crew formation: its first member is a heavy machine gun.
bool crew_formation(const drone *d)
{
    // Requires a first member; only its object shape decides.
    return d->first_member != nullptr && human_is_gun(d->first_member->object.shape);
}

bool timer_passed(int32_t timer)
{
    // True once game_time has reached the timer; every timer in this file is a game_time deadline
    // tested this way.
    return game_time - timer >= 0;
}

int32_t other_side(const drone *d)
{
    // Any side other than allied searches the allied side. Requires d->soldier to be non-null.
    return d->soldier->side == SIDE_ALLIED ? SIDE_ENEMY : SIDE_ALLIED;
}

void fidget(drone *d, int32_t every)
{
    human_state *s = d->soldier;
    // Only the wave interval picks the wave animation; any other interval picks a fidget
    // animation.
    s->anim = every == WAVE_EVERY ? body_anim(d->object.shape, BODY_PICK_WAVE) : body_fidget_anim(d);
    s->clock = 0;
    s->body = BODY_PLAYING;
    // The next idle is staggered by slot, e.g. slot 2 after a fidget waits 4000 + 400 ticks.
    s->idle_timer = game_time + every + IDLE_PER_SLOT * s->slot;
}

void first_step(drone *d)
{
    human_state *s = d->soldier;
    d->position.altitude = 0;
    // The soldier's side is taken from the side bits of the object state.
    s->side = (int32_t)((d->object.state & DRONE_OBJECT_SIDE_MASK) >> DRONE_OBJECT_SIDE_SHIFT);
    if (crew_formation(d)) {
        // The gun's own state is marked riding, so brain_update on the gun takes the ride branch.
        s->flags |= HUMAN_CREWING;
        if (human_state *c = human_of(d->first_member))
            c->flags |= HUMAN_RIDING;
    }
    // Only the leader starts at the first waypoint and waits its hold time; with no waypoint the
    // next decision is due at once.
    if (s->leader == d) {
        d->current_waypoint = d->first_waypoint;
        s->next_decision = game_time + (d->first_waypoint != nullptr ? d->first_waypoint->hold_time : 0);
    }
    s->idle_timer = game_time + IDLE_PER_SLOT * s->slot + IDLE_START;
    // Set last so brain_update runs this setup only once.
    s->flags |= HUMAN_STARTED;
}

void ride(drone *d)
{
    human_state *s = d->soldier;
    drone *v = s->vehicle;
    if (d->destroyed) {
        // A dead rider only waits for manmanip_step_time to report 2; after the flag is set
        // brain_update skips this drone entirely.
        if ((s->flags & HUMAN_DEATH_FINISHED) == 0 && manmanip_step_time(d) == 2)
            s->flags |= HUMAN_DEATH_FINISHED;
        return;
    }
    if (v == nullptr)
        return;
    // Aboard a carrier the soldier takes the carrier's full position and heading, altitude
    // included, and skips the animation copy below.
    if (human_aboard_carrier(s)) {
        // Out of sight aboard: it only goes where the carrier goes.
        d->position.x = v->position.x;
        d->position.z = v->position.z;
        d->position.altitude = v->position.altitude;
        d->heading = v->heading;
        return;
    }
    // Otherwise it walks on the ground RIDE_BEHIND behind the vehicle, and the drone after it (its
    // weapon) sits nearer behind and raised above the vehicle's altitude.
    human_offset_point(v, 0, -RIDE_BEHIND, &d->position.x);
    d->position.altitude = 0;
    d->heading = v->heading;
    if (drone *w = d->next) {
        human_offset_point(v, 0, -RIDE_WEAPON_BEHIND, &w->position.x);
        w->position.altitude = v->position.altitude + RIDE_WEAPON_ABOVE;
        w->heading = v->heading;
    }
    // Copying the vehicle's animation and clock keeps the rider in step with it when the vehicle
    // has a human state.
    if (human_state *vs = human_of(v)) {
        s->anim = vs->anim;
        s->clock = vs->clock;
    }
    s->flags |= HUMAN_STEPPED;
}

void leave_vehicle(drone *d)
{
    human_state *s = d->soldier;
    drone *v = s->vehicle;
    // Waiting for idle_timer staggers the exits, because first_step set it by slot.
    if (!timer_passed(s->idle_timer) || v == nullptr)
        return;
    bool odd = (s->slot & 1) != 0;
    // The walk goal goes into move_target, while the soldier itself is placed at the door on the
    // same side.
    human_offset_point(v, odd ? -LEAVE_SIDE : LEAVE_SIDE, LEAVE_FORWARD - LEAVE_FORWARD_PER_SLOT * s->slot,
                       s->move_target);
    human_offset_point(v, odd ? -DOOR_SIDE : DOOR_SIDE, DOOR_FORWARD, &d->position.x);
    d->position.altitude = 0;
    // Unsigned addition lets the heading wrap round the binary-angle circle.
    d->heading = (int32_t)((uint32_t)v->heading + (uint32_t)(odd ? -QUARTER_TURN : QUARTER_TURN));
    s->move_mode = MOVE_ON_TO_WAYPOINT;
    // The soldier is put among the world's moving objects before it starts advancing.
    drone_world.mobobj_insert(&d->object);
    s->action = ACTION_ADVANCE;
    s->move_speed = LEAVE_SPEED;
    d->speed = LEAVE_SPEED;
    s->anim = manmanip_find("get_out");
    s->body = BODY_WALKING;
    s->clock = 0;
}

// The air or the ground search for a target between the drone's weapon
// ranges; a target out of them is dropped first.
void search(drone *d, bool air)
{
    int32_t minimum = air ? d->air_min_range : d->surface_min_range;
    int32_t maximum = air ? d->air_max_range : d->surface_max_range;
    if (d->target != nullptr) {
        int32_t at[3];
        if (!target_get_position(d->target, at)) {
            d->target = nullptr;
        } else {
            // Only the horizontal x and z distance is tested, squared in 64 bits, so the range
            // bounds are squared too.
            int64_t dx = (int64_t)at[0] - d->position.x, dz = (int64_t)at[1] - d->position.z;
            int64_t dd = dx * dx + dz * dz;
            if (dd < (int64_t)minimum * minimum || dd > (int64_t)maximum * maximum)
                d->target = nullptr;
        }
    }
    if (d->target != nullptr)
        return;
    int32_t position[3] = {d->position.x, d->position.z, d->position.altitude};
    // A drone with no human state searches the allied side.
    int32_t side = human_of(d) != nullptr ? other_side(d) : SIDE_ALLIED;
    target_record *found = air ? war_search_random_object(position, side, minimum, maximum)
                               : war_search_visible_ground(position, side, minimum, maximum);
    if (found == nullptr)
        return;
    d->target = found;
    // When the found target is a drone, that drone is told it has been seen.
    if (drone *seen = war_target_drone(found))
        drone_target_seen(seen, &d->own_target);
}
} // namespace

int32_t brain_enemy_near(drone *d)
{
    int32_t position[3] = {d->position.x, d->position.z, d->position.altitude};
    int32_t side = other_side(d);
    // Returns 1 if either the air search or the ground search finds something of the other side.
    return war_search_random_object(position, side, 0, ENEMY_AIR_RANGE) != nullptr ||
           war_search_visible_ground(position, side, 0, ENEMY_GROUND_RANGE) != nullptr;
}

void brain_target_step(drone *d)
{
    human_state *s = human_of(d);
    if (s == nullptr)
        return;
    // Gun shapes look for targets even without the has-weapon flag.
    bool gun = human_is_gun(d->object.shape);
    if (!gun && (s->flags & HUMAN_HAS_WEAPON) == 0)
        return;
    // next_flare_tick serves as the look timer here, so each soldier searches at most once per
    // LOOK_INTERVAL.
    if (game_time - d->next_flare_tick < 0)
        return;
    d->next_flare_tick = game_time + LOOK_INTERVAL;
    // Each listed shape group sets the search order (air then ground, ground then air, or air
    // only); any other shape does no search and keeps its current target.
    switch (d->object.shape) {
    case 852: case 917: case 920: case 966: case 988:
        search(d, true);
        if (d->target == nullptr)
            search(d, false);
        break;
    case 916: case 919: case 987:
        search(d, false);
        if (d->target == nullptr)
            search(d, true);
        break;
    case 918: case 921: case 989:
        search(d, true);
        break;
    default:
        break;
    }
}

void brain_look_and_shoot(drone *d)
{
    brain_target_step(d);
    if (d->target == nullptr)
        return;
    human_state *s = d->soldier;
    // Half the time the soldier kneels, otherwise it stands to shoot; only the into-animation
    // starts here.
    bool kneel = (random_rand() & 1) != 0;
    s->anim = body_anim(d->object.shape, kneel ? BODY_PICK_INTO_KNEEL : BODY_PICK_INTO_SHOOT);
    s->body = kneel ? BODY_INTO_KNEEL : BODY_INTO_SHOOT;
    s->clock = 0;
}

int32_t brain_fire_interval(int32_t weapon, int32_t rounds_left)
{
    if (!weapon_type_valid(weapon))
        return 0;
    const winfo_row &w = weapon_info[weapon];
    int64_t interval = w.fire_interval;
    if ((w.flags & WEAPON_FLAG_BURST) != 0) {
        // Skill scales the burst, at least 1 round; e.g. burst_length 10 at 50% gives 5, so the
        // pause replaces the interval whenever rounds_left is a multiple of 5.
        int64_t burst = (int64_t)w.burst_length * skill_burst_pct() / 100;
        if (burst < 1)
            burst = 1;
        if (rounds_left % burst == 0)
            interval = w.burst_pause;
    }
    // The chosen interval is scaled by the skill percentage, e.g. 100 at 150% gives 150. An
    // invalid weapon gives 0.
    return (int32_t)(interval * skill_fire_interval_pct() / 100);
}

int32_t brain_fire(drone *d)
{
    human_state *s = human_of(d);
    if (s == nullptr || d->target == nullptr)
        return 0;
    int32_t weapon = drone_pick_weapon(d);
    int32_t slot = d->weapon_slot;
    if (slot >= DRONE_WEAPON_SLOTS)
        return 0;
    drone_weapon_slot &ws = d->weapon_slots[slot];
    // Weapon 0, an invalid weapon, or a slot not yet due all refuse the shot without changing
    // state.
    if (!weapon_type_valid(weapon) || weapon == 0 || game_time - ws.next_fire < 0)
        return 0;
    if (ws.rounds <= 0) {
        // An empty slot clears the has-rounds flag.
        s->flags &= ~HUMAN_HAS_ROUNDS;
        return 0;
    }
    const winfo_row &w = weapon_info[weapon];
    if (w.guidance == GUIDANCE_CLOUD_BLIND && (view3d_settings.cloud_mode == 2 || view3d_settings.cloud_mode == 3))
        return 0;
    // A weapon without the refire flag waits until the drone's own missile has been cleared.
    if ((w.flags & WEAPON_FLAG_REFIRE) == 0 && d->own_missile != nullptr)
        return 0;
    weapon_round *round = nullptr;
    int32_t result = drone_fire_weapon(&d->own_target, d->target, weapon, d, &round);
    // A blocked shot drops the target, so the next look searches again.
    if (result == DRONE_FIRE_BLOCKED) {
        d->target = nullptr;
        return 0;
    }
    if (result != DRONE_FIRE_LAUNCHED || round == nullptr)
        return 0;
    d->own_missile = round;
    // For weapons 45 and 46 a detached weapon is attached for the shot and marked pending;
    // brain_update detaches it again at the next update.
    if ((weapon == WEAPON_SHOWN_AFTER_FIRST || weapon == WEAPON_SHOWN_AFTER_FIRST + 1) &&
        (s->flags & (HUMAN_WEAPON_DETACHED | HUMAN_DETACH_PENDING)) == HUMAN_WEAPON_DETACHED) {
        human_weapon_attach(s);
        s->flags |= HUMAN_DETACH_PENDING;
    }
    ws.rounds--;
    // The next fire time is set only while rounds remain; after the last round the next call finds
    // the slot empty.
    if (ws.rounds > 0)
        ws.next_fire = game_time + brain_fire_interval(weapon, ws.rounds);
    if (drone *victim = war_target_drone(d->target))
        drone_acquire_reaction(victim, &d->own_target);
    return 1;
}

void brain_update(drone *d)
{
    human_state *s = human_of(d);
    // A soldier whose death animation has finished is no longer updated.
    if (s == nullptr || (s->flags & HUMAN_DEATH_FINISHED) != 0)
        return;
    if ((s->flags & HUMAN_STARTED) == 0)
        first_step(d);
    // A mounted soldier on a riding drone is left to whatever moves it.
    if ((s->flags & HUMAN_MOUNTED) != 0 && (d->flags & DRONE_FLAG_RIDING) != 0)
        return;
    if ((s->flags & HUMAN_RIDING) != 0) {
        ride(d);
        return;
    }
    // Undoes the attach made by brain_fire for weapons 45 and 46.
    if ((s->flags & HUMAN_DETACH_PENDING) != 0) {
        s->flags &= ~HUMAN_DETACH_PENDING;
        human_weapon_detach(s);
    }
    bool leader = s->leader == d;
    bool crewing = (s->flags & HUMAN_CREWING) != 0;
    switch (s->action) {
    case ACTION_IDLE:
    case ACTION_STAY:
        // The leader moves on at its decision time unless told to stay; others, and a waiting
        // leader, fidget only when the body is idle and not crewing.
        if (leader && timer_passed(s->next_decision) && (s->flags & HUMAN_STAY) == 0)
            human_leader_next_waypoint(d);
        else if (s->body == BODY_NONE && timer_passed(s->idle_timer) && !crewing)
            fidget(d, FIDGET_EVERY);
        break;
    case ACTION_ADVANCE:
        // The leader checks for enemies every ENEMY_RECHECK ticks and orders its group to engage
        // when one is near.
        if (leader && !crewing && timer_passed(s->general_timer)) {
            if (brain_enemy_near(d))
                human_group_order(d, ACTION_ENGAGE);
            else
                s->general_timer = game_time + ENEMY_RECHECK;
        }
        // Action is read again because the group order may have just changed it.
        if (s->action == ACTION_ADVANCE && s->body == BODY_NONE)
            body_walk_to_waypoint(d);
        break;
    case ACTION_ENGAGE:
        if (s->body != BODY_NONE)
            break;
        // Only a soldier in position shoots; the leader's general_timer sends the group back to
        // advancing.
        if ((s->flags & HUMAN_IN_POSITION) != 0) {
            if (leader && timer_passed(s->general_timer)) {
                human_group_order(d, ACTION_ADVANCE);
                s->general_timer = game_time + ENEMY_RECHECK;
            } else {
                brain_look_and_shoot(d);
            }
        } else {
            // Out of position it keeps walking.
            s->body = BODY_WALKING;
        }
        break;
    case ACTION_HOLD:
        // Holding, the leader moves on at its decision time; others shoot and fidget only when no
        // target was found.
        if (leader && timer_passed(s->next_decision)) {
            human_leader_next_waypoint(d);
        } else if (s->body == BODY_NONE) {
            brain_look_and_shoot(d);
            if (d->target == nullptr && timer_passed(s->idle_timer) && !crewing)
                fidget(d, FIDGET_EVERY);
        }
        break;
    case ACTION_LEAVE_VEHICLE:
        leave_vehicle(d);
        break;
    case ACTION_WALK:
        if (s->body == BODY_NONE) {
            // Walking starts once, when the body is idle, at WALK_SPEED.
            s->anim = body_walk_anim(d->object.shape, 0);
            s->body = BODY_WALKING;
            s->clock = 0;
            d->speed = WALK_SPEED;
        }
        break;
    case ACTION_REGROUP:
        fatal_error("ACTION_REGROUP - uncoded action state", BRAIN_PATH, __LINE__);
        return;
    case ACTION_DEAD:
        break;
    case ACTION_NO_MORE:
        fatal_error("ACTION_NO_MORE - uncoded action state", BRAIN_PATH, __LINE__);
        return;
    case ACTION_WAVE:
        if (s->body == BODY_NONE && timer_passed(s->idle_timer) && !crewing)
            fidget(d, WAVE_EVERY);
        break;
    default:
        fatal_error("Unknown action state", BRAIN_PATH, __LINE__);
        return;
    }
    // Reached by every action that breaks out of the switch; the fatal states return before it.
    body_update(d);
}

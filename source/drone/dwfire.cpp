// Drone weapons in action: whether a drone may fire, the shot of each round
// class, the laser-guided bomb release, chaff and flares, and the drone's
// reactions to a missile, to being fired at and to a new target.
#include <algorithm>
#include <cstdlib>

#include "library/3dvisual/view.h"
#include "library/maths/distance.h"
#include "library/maths/matrix.h"
#include "library/maths/vector.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/dweapon_p.h"
#include "source/drone/dworld.h"
#include "source/drone/objtype.h"
#include "source/drone/skill.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/radar/radar.h"
#include "source/radar/threat.h"
#include "source/sound/stepev.h"
#include "source/warmodel/dtarget.h"
#include "source/warmodel/war.h"
#include "source/weapons/decoys.h"
#include "source/weapons/dfire.h"
#include "source/weapons/launch.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

// Turns a drone's weapon choice into launched rounds and handles its decoys and reactions.
// drone_fire asks drone_pick_weapon for a type, checks drone_may_fire, and sends the shot down the
// path for its round class. Afterwards it sets the slot's next fire tick or, with the slot empty,
// lets slots_run_dry redo the arming, and then makes the drone that owns the target react.
// Computer drones release chaff and flares from drone_missile_warning, timed by next_chaff_tick
// and next_flare_tick. Every reaction ends in drone_take_target, the one function here that gives
// a drone a new target.
int32_t dweapon_ship_call_time;
int32_t dweapon_acquire_call_time;
int32_t dweapon_sighting_call_time[2];

namespace {
constexpr int32_t SHELL_SPREAD = 12800;      // the second shell lands 50 ft off in x and z
constexpr int32_t CHAFF_OFFSET = 4200;       // chaff leaves behind the aircraft
// A decoy counts as active up to this many ticks past its next tick plus the weapon's fire
// interval.
constexpr int32_t DECOY_ACTIVE_TICKS = 1000;
constexpr int32_t DECOY_WARNING_TIME = 6;    // time units of a missile's approach
constexpr int32_t REACT_TICKS = 100;
constexpr int32_t FIRST_SHOT_TICKS = 400;
// A newly taken target keeps the drone busy for 400 to 2399 ticks when war_random is not negative.
constexpr int32_t TAKE_BUSY_BASE = 400;
constexpr int32_t TAKE_BUSY_SPREAD = 2000;
constexpr int32_t REACT_SPREAD = 200;
constexpr int32_t SHIP_CALL_TICKS = 60000;
constexpr int32_t SAMPLE_SHIP_CALL = 160;
constexpr int32_t SAMPLE_BOMBS_AWAY = 158;
constexpr int32_t CHANNEL_RADIO = 1;
constexpr int32_t VOLUME_FULL = 63;
constexpr int32_t PAN_CENTRE = 0x8000;
constexpr int32_t BOMBS_AWAY_PRIORITY = 2, BOMBS_AWAY_TICKS = 400;
constexpr int32_t NOSE_DOWN = 70 * 11930465; // binary angle of 70 degrees
// Share of the laser bomb's cone allowed as heading and pitch error: a cone of 1000 gives 400.
constexpr double BOMB_TOLERANCE_SHARE = 0.4;

bool is_aircraft(const drone *d)
{
    return d->drone_class == DRONE_CLASS_HELICOPTER || d->drone_class == DRONE_CLASS_FIXED_WING;
}

int32_t task_type(const drone *d)
{
    return d->task_of != nullptr ? d->task_of->type : 0;
}

bool laser_bomb(int32_t w)
{
    return w == 36 || w == 37 || w == 38 || w == DRONE_WEAPON_LASER_BOMB;
}

// The rounds a two-round shot may take from the selected slot.
int32_t pair_rounds(drone *d)
{
    int32_t r = drone_rounds(d);
    // Unlimited gives 2; otherwise 5 rounds give 2, 1 gives 1, and 0 or less gives 0.
    return r == OBJTYPE_UNLIMITED ? 2 : std::clamp(r, 0, 2);
}

int32_t shell_shot(drone *d, int32_t w)
{
    int32_t aim[3] = {};
    target_get_position(d->target, aim);
    const int32_t speed = weapon_info[w].max_speed;
    // Leads a moving target: t = distance * 200 / speed and travel = t * ts / 200, applied along
    // the direction read as a Q31 fraction. A distance of 10000 at speed 500 gives t = 4000; a
    // target speed of 50 gives travel 1000, and a direction component of 2^30 moves that axis by
    // 500.
    if (d->target->kind == TARGET_MOBILE && speed > 0) {
        int32_t ts = target_get_speed(d->target);
        if (ts > 0) {
            int64_t distance = approx_dist3(aim[0] - d->position.x, aim[1] - d->position.z,
                                            aim[2] - d->position.altitude);
            int64_t t = distance * 200 / speed;
            int64_t travel = t * ts / 200;
            int32_t dir[3] = {};
            target_get_direction(d->target, dir);
            for (int32_t i = 0; i < 3; i++)
                aim[i] = (int32_t)((int64_t)aim[i] + ((travel * dir[i] + (INT64_C(1) << 30)) >> 31));
        }
    }
    int32_t shots = pair_rounds(d), fired = 0;
    for (int32_t i = 0; i < shots; i++) {
        int32_t at[3] = {aim[0], aim[1], aim[2]};
        if (i == 1)
            at[0] += SHELL_SPREAD, at[1] += SHELL_SPREAD;
        // A refused launch ends the pair, and rounds are used only for the shells that went.
        if (round_launched(round_launch_shell(w, at, &d->own_target)) == nullptr)
            break;
        drone_use_round(d);
        fired++;
    }
    return fired;
}

int32_t drop_shot(drone *d, int32_t w)
{
    const winfo_row &info = weapon_info[w];
    int32_t drop = info.round_class == ROUND_CLASS_DECOY ? info.cone : 0;
    int32_t shots = pair_rounds(d), fired = 0;
    for (int32_t i = 0; i < shots; i++) {
        if (round_launched(round_launch_drop(w, &d->position, &d->own_target, drop, d)) == nullptr)
            break;
        drone_use_round(d);
        fired++;
    }
    return fired;
}

int32_t missile_shot(drone *d, int32_t w)
{
    // Without WEAPON_FLAG_REFIRE a drone keeps one missile in flight; drone_weapon_gone clears
    // own_missile when that missile ends.
    if ((weapon_info[w].flags & WEAPON_FLAG_REFIRE) == 0 && d->own_missile != nullptr)
        return 0;
    weapon_round *r = nullptr;
    int32_t result = drone_fire_weapon(&d->own_target, d->target, w, d, &r);
    // A blocked shot drops the target through the world as well as the missile reference, so the
    // drone must take a target again.
    if (result == DRONE_FIRE_BLOCKED) {
        d->own_missile = nullptr;
        drone_world.drone_clear_target(d);
        d->target = nullptr;
        return 0;
    }
    if (result != DRONE_FIRE_LAUNCHED)
        return 0;
    d->own_missile = r;
    drone_use_round(d);
    return 1;
}

// A slot ran dry: the slots left decide the drone's arming.
void slots_run_dry(drone *d)
{
    int32_t loaded = 0, last = -1;
    for (int32_t s = 0; s < DRONE_WEAPON_SLOTS; s++)
        if (d->weapon_slots[s].rounds > 0)
            loaded++, last = s;
    // One slot left becomes the fixed one-slot choice. No slot left, or UNARMED, disarms. Two or
    // more leave the choice to drone_pick_weapon.
    if (loaded == 1) {
        d->weapon_slot = (uint8_t)last;
        d->weapon_type = objtype_weapon(d->object.shape, last);
        d->flags |= DRONE_FLAG_ONE_SLOT;
    } else if (loaded == 0 || (d->flags & DRONE_FLAG_UNARMED)) {
        d->weapon_type = 0;
        d->weapon_slot = DRONE_BYTE_NONE;
        d->flags &= ~(uint32_t)(DRONE_FLAG_ARMED | DRONE_FLAG_ONE_SLOT);
    }
    if (d->flags & DRONE_FLAG_UNARMED) {
        d->weapon_type = 0;
        d->weapon_slot = DRONE_BYTE_NONE;
        d->flags &= ~(uint32_t)(DRONE_FLAG_ARMED | DRONE_FLAG_ONE_SLOT);
    }
    // SURFACE_USED tells surface_pick that the bombs are spent. On the wingman it is set when no
    // slot from 1 up holds a LAUNCH_BOMB store with rounds; on other types, when a bomb loadout in
    // slot 1 is empty.
    if (d->object.shape == DRONE_TYPE_WINGMAN) {
        bool laser_left = false;
        for (int32_t s = 1; s < DRONE_WEAPON_SLOTS; s++) {
            int32_t w = objtype_weapon(d->object.shape, s);
            if (d->weapon_slots[s].rounds > 0 && weapon_type_valid(w) && weapon_info[w].launch_class == LAUNCH_BOMB)
                laser_left = true;
        }
        if (!laser_left)
            d->flags |= DRONE_FLAG_SURFACE_USED;
    } else {
        int32_t w1 = objtype_weapon(d->object.shape, 1);
        if ((w1 == DRONE_WEAPON_DRONE_BOMB || w1 == DRONE_WEAPON_LASER_BOMB) && d->weapon_slots[1].rounds <= 0)
            d->flags |= DRONE_FLAG_SURFACE_USED;
    }
    // The ranges follow the remaining rounds, so a class with nothing left loses its flag.
    drone_compute_ranges(d);
}

drone *owner_of(const target_record *t)
{
    // Only a mobile record is read as an obj_instance; a drone owner is returned, and anything
    // else gives null.
    if (t == nullptr || t->kind != TARGET_MOBILE || t->object == nullptr)
        return nullptr;
    const obj_instance *o = static_cast<const obj_instance *>(t->object);
    return o->owner_kind == OWNER_DRONE ? static_cast<drone *>(o->owner) : nullptr;
}

int32_t decoy_interval(drone *d, int32_t weapon)
{
    // base = fire_interval * skill percent / 100, plus a random share below base, plus 100. A
    // fire_interval of 300 at 50 percent gives 250 to 399 for a random value that is not negative.
    int64_t base = (int64_t)weapon_info[weapon].fire_interval * skill_decoy_interval_pct() / 100;
    int64_t spread = base != 0 ? drone_random(d) % base : 0;
    return (int32_t)(base + spread + 100);
}

bool decoy_active(const target_record &record, int32_t next_tick, int32_t weapon)
{
    if (record.kind == TARGET_NONE)
        return false;
    // Active while game_time is at most next_tick + fire_interval + DECOY_ACTIVE_TICKS; a cleared
    // record is never active.
    int64_t since = (int64_t)game_time - next_tick - weapon_info[weapon].fire_interval;
    return since <= DECOY_ACTIVE_TICKS;
}

// A decoy round from the position; null when the launch was refused.
weapon_round *decoy_launch(drone *d, int32_t weapon, const obj_position &from)
{
    const winfo_row &w = weapon_info[weapon];
    int32_t drop = w.round_class == ROUND_CLASS_DECOY ? w.cone : 0;
    return round_launched(round_launch_drop(weapon, &from, &d->own_target, drop, d));
}

void decoy_record(target_record &record, weapon_round *r)
{
    record = target_record{};
    record.kind = TARGET_MOBILE;
    record.object = &r->mobile;
}

// Uses inclusive bounds on the ranges drone_compute_ranges left, unlike dweapon's strict
// per-weapon window; other classes never fit.
bool window_holds(const drone *d, int32_t target_class, int32_t distance)
{
    if (target_class == TARGET_CLASS_SURFACE)
        return d->surface_min_range <= distance && distance <= d->surface_max_range;
    if (target_class == TARGET_CLASS_AIR)
        return d->air_min_range <= distance && distance <= d->air_max_range;
    return false;
}

// Whether a drone of the task type with a current target switches to one of
// the class.
bool switches_to(int32_t type, int32_t target_class)
{
    // Types 4, 5, 8, 9, 12 and 17 switch only to surface targets; 10, 11 and 16 never switch.
    // Other types 1 to 17 switch only to air, and any other type never switches.
    switch (type) {
    case 4: case 5: case 8: case 9: case 12: case 17:
        return target_class == TARGET_CLASS_SURFACE;
    case 10: case 11: case 16:
        return false;
    default:
        return type >= 1 && type <= 17 && target_class == TARGET_CLASS_AIR;
    }
}
} // namespace

int32_t drone_may_fire(drone *d, int32_t weapon)
{
    if (d->target == nullptr || weapon == 0 || !weapon_type_valid(weapon))
        return 0;
    // Both of these checks go through selected_slot, which re-runs the weapon pick.
    if (game_time < drone_next_fire_time(d) || drone_rounds(d) <= 0)
        return 0;
    if (d->target->kind == TARGET_NONE)
        return 0;
    if (d->target->kind == TARGET_POINT && task_type(d) == TASK_COMBAT_AIR_PATROL)
        return 0;
    const winfo_row &w = weapon_info[weapon];
    // Air-to-air missiles wait out a hard manoeuvre, and infrared guidance is refused in either
    // fog mode.
    if (w.launch_class == LAUNCH_AAM && (d->flags & DRONE_FLAG_HARD_MANOEUVRE))
        return 0;
    if (w.guidance == GUIDANCE_INFRARED &&
        (view3d_settings.cloud_mode == CLOUD_FOG || view3d_settings.cloud_mode == CLOUD_FOG_DENSE))
        return 0;
    return 1;
}

void drone_fire(drone *d)
{
    int32_t w = drone_pick_weapon(d);
    if (!drone_may_fire(d, w))
        return;
    // The target is held before the shot, so the victim found afterwards is the one that was fired
    // at.
    target_record *target = d->target;
    int32_t fired;
    const int32_t round_class = weapon_info[w].round_class;
    // The round class decides the path: shells for indirect rounds, drops for decoys and bombs,
    // the bomb release for laser bombs by type, and guided launches for the rest.
    if (round_class == ROUND_CLASS_INDIRECT)
        fired = shell_shot(d, w);
    else if (round_class == ROUND_CLASS_DECOY || round_class == ROUND_CLASS_BOMB)
        fired = drop_shot(d, w);
    else if (laser_bomb(w))
        fired = drone_bomb_release(d) ? (drone_use_round(d), 1) : 0;
    else
        fired = missile_shot(d, w);
    if (fired == 0)
        return;
    // Rounds are read from weapon_slot as the pick left it. With rounds left, the next shot waits
    // drone_fire_interval; an empty slot rearranges the arming instead.
    int32_t left = d->weapon_slot < DRONE_WEAPON_SLOTS ? d->weapon_slots[d->weapon_slot].rounds : 0;
    if (left > 0)
        drone_set_next_fire_time(d, game_time + drone_fire_interval(w, left, target));
    else
        slots_run_dry(d);
    // A drone that owns the target reacts to being fired at and is handed the shooter's own
    // record.
    if (drone *victim = owner_of(target))
        drone_acquire_reaction(victim, &d->own_target);
}

int32_t drone_bomb_release(drone *d)
{
    if (d->target == nullptr || d->target->kind == TARGET_NONE)
        return 0;
    matrix3 m;
    // The aim axis is row 1 of the drone's matrix pitched down by NOSE_DOWN. The heading and pitch
    // errors to the unit vector toward the target are then compared with the tolerance.
    matrix_from_angles((uint32_t)d->heading, (uint32_t)d->pitch - (uint32_t)NOSE_DOWN, (uint32_t)d->roll, &m);
    int32_t at[3] = {};
    target_get_position(d->target, at);
    int64_t v64[3] = {(int64_t)at[0] - d->position.x, (int64_t)at[1] - d->position.z,
                      (int64_t)at[2] - d->position.altitude};
    int32_t v[3];
    drone_unit_vector(v64, v);
    uint32_t h, p;
    vec_angles_between(m.m[1], v, &h, &p);
    const winfo_row &bomb = weapon_info[DRONE_WEAPON_LASER_BOMB];
    bool no_cone = bomb.round_class == ROUND_CLASS_INDIRECT || bomb.round_class == ROUND_CLASS_DECOY;
    int64_t tolerance = no_cone ? 0 : (int64_t)((double)bomb.cone * BOMB_TOLERANCE_SHARE);
    // A heading miss also re-arms the Bombs Away call for the next release; a pitch miss or no
    // lock in the window only refuses.
    if (std::llabs((int64_t)(int32_t)h) > tolerance) {
        dweapon_bombs_away_said = 0;
        return 0;
    }
    if (std::llabs((int64_t)(int32_t)p) > tolerance || !target_lock_in_window())
        return 0;
    target_record *designator = user_drone != nullptr ? &user_drone->own_target : nullptr;
    weapon_round *r =
        round_launched(round_launch_guided(DRONE_WEAPON_LASER_BOMB, &d->position, &d->own_target, designator,
                                           d->target, d));
    if (r == nullptr)
        return 0;
    d->own_missile = r;
    if (!dweapon_bombs_away_said) {
        dweapon_bombs_away_said = 1;
        drone_world.sound_play(SAMPLE_BOMBS_AWAY, CHANNEL_RADIO, VOLUME_FULL, PAN_CENTRE);
        drone_world.message_panel_print("Bombs Away", BOMBS_AWAY_PRIORITY, BOMBS_AWAY_TICKS);
    }
    round_motor_effect_off(r);
    return 1;
}

int32_t drone_chaff_check(drone *d)
{
    // Only aircraft above altitude 0 drop decoys. The player's drone goes through chaff_release or
    // flare_release instead of its ticks.
    if (!is_aircraft(d) || d->position.altitude <= 0)
        return 0;
    if (d == user_drone)
        return chaff_release(0);
    // When the tick is due, a successful launch sets the next tick. A check before then moves the
    // due tick to a fresh decoy_interval from now.
    if (game_time >= d->next_chaff_tick) {
        drone_chaff_launch(d);
        return 1;
    }
    d->next_chaff_tick = game_time + decoy_interval(d, WEAPON_CHAFF);
    return 0;
}

int32_t drone_flare_check(drone *d)
{
    if (!is_aircraft(d) || d->position.altitude <= 0)
        return 0;
    if (d == user_drone)
        return flare_release(0);
    if (game_time >= d->next_flare_tick) {
        drone_flare_launch(d);
        return 1;
    }
    d->next_flare_tick = game_time + decoy_interval(d, WEAPON_FLARE);
    return 0;
}

void drone_chaff_launch(drone *d)
{
    obj_position from = d->position;
    const int32_t *forward = d->position.matrix.m[1];
    // Moves the release point CHAFF_OFFSET back along the forward row, read as Q31 fractions with
    // rounding.
    from.x = (int32_t)((int64_t)from.x - (((int64_t)CHAFF_OFFSET * forward[0] + (INT64_C(1) << 30)) >> 31));
    from.z = (int32_t)((int64_t)from.z - (((int64_t)CHAFF_OFFSET * forward[1] + (INT64_C(1) << 30)) >> 31));
    from.altitude =
        (int32_t)((int64_t)from.altitude - (((int64_t)CHAFF_OFFSET * forward[2] + (INT64_C(1) << 30)) >> 31));
    weapon_round *r = decoy_launch(d, WEAPON_CHAFF, from);
    if (r == nullptr)
        return;
    decoy_record(d->chaff_decoy, r);
    // The player's drone waits the plain fire interval; computer drones wait a randomised
    // decoy_interval.
    d->next_chaff_tick = game_time + (d == user_drone ? weapon_info[WEAPON_CHAFF].fire_interval
                                                      : decoy_interval(d, WEAPON_CHAFF));
}

void drone_flare_launch(drone *d)
{
    weapon_round *r = decoy_launch(d, WEAPON_FLARE, d->position);
    if (r == nullptr)
        return;
    decoy_record(d->flare_decoy, r);
    d->next_flare_tick = game_time + (d == user_drone ? weapon_info[WEAPON_FLARE].fire_interval
                                                      : decoy_interval(d, WEAPON_FLARE));
}

int32_t drone_chaff_active(drone *d)
{
    return decoy_active(d->chaff_decoy, d->next_chaff_tick, WEAPON_CHAFF) ? 1 : 0;
}

int32_t drone_flares_active(drone *d)
{
    return decoy_active(d->flare_decoy, d->next_flare_tick, WEAPON_FLARE) ? 1 : 0;
}

void drone_missile_warning(drone *d, weapon_round *round)
{
    if (d == nullptr || round == nullptr || round->speed <= 0)
        return;
    int32_t distance = vec_length((int32_t)((int64_t)round->position.x - d->position.x),
                                  (int32_t)((int64_t)round->position.z - d->position.z),
                                  (int32_t)((int64_t)round->position.altitude - d->position.altitude));
    // t is the round's time to arrive, distance over speed: 3000 units at speed 500 gives 6, the
    // last value that still releases decoys.
    int32_t t = (int32_t)((uint32_t)distance / (uint32_t)round->speed);
    if (d == user_drone) {
        threat_missile_launch(round, t);
        return;
    }
    // Another machine's player releases his own decoys: his drone here drops
    // them when his packets say so, never on its own, or the rounds aimed at
    // him would be decoyed on one machine only.
    if (drone_player_name(d) != nullptr)
        return;
    if (t > DECOY_WARNING_TIME || !weapon_type_valid(round->type))
        return;
    int32_t released = 0;
    // Radar-guided rounds draw chaff and infrared ones draw flares. A release sets REACTING with
    // REACT_TICKS of busy time, unless the drone is already reacting.
    if (weapon_info[round->type].guidance == GUIDANCE_RADAR)
        released = drone_chaff_check(d);
    else if (weapon_info[round->type].guidance == GUIDANCE_INFRARED)
        released = drone_flare_check(d);
    if (released && (d->flags & DRONE_FLAG_REACTING) == 0) {
        d->flags |= DRONE_FLAG_REACTING;
        d->busy_until = game_time + REACT_TICKS;
    }
}

void drone_acquire_reaction(drone *d, target_record *target)
{
    if (d == user_drone)
        return;
    int32_t side = d->task_of != nullptr ? d->task_of->side : SIDE_NEUTRAL;
    // An allied ship calls at most once per SHIP_CALL_TICKS, and only when game_random() % 10 is
    // below 2. Other drones not yet reacting start reacting when war_random() % 15 is 0 if they
    // hold a target, or % 5 if they do not.
    if (d->drone_class == DRONE_CLASS_SHIP && side == SIDE_ALLIED) {
        if ((int64_t)game_time - dweapon_ship_call_time > SHIP_CALL_TICKS && game_random() % 10 < 2) {
            drone_world.sound_play(SAMPLE_SHIP_CALL, CHANNEL_RADIO, VOLUME_FULL, PAN_CENTRE);
            dweapon_ship_call_time = game_time;
        }
    } else if ((d->flags & DRONE_FLAG_REACTING) == 0) {
        int32_t odds = (d->flags & DRONE_FLAG_HAS_TARGET) ? 15 : 5;
        if (war_random() % odds == 0) {
            d->flags |= DRONE_FLAG_REACTING;
            d->busy_until = game_time + war_random() % REACT_SPREAD;
        }
    }
    // Every path ends by trying to take the shooter as a target, under drone_take_target's own
    // checks.
    drone_take_target(d, target);
}

void drone_target_seen(drone *d, target_record *target)
{
    if (d != user_drone && d->target == nullptr)
        drone_take_target(d, target);
}

void drone_take_target(drone *d, target_record *target)
{
    // Refuses, in this order: no target or task; unarmed or already HAS_TARGET; the same side;
    // task types 10, 11, 16 and 20; bombing tasks with slot 1 rounds left; a class the task does
    // not switch to; then a target outside the range window or out of line of sight.
    if (target == nullptr || d->task_of == nullptr)
        return;
    if ((d->flags & DRONE_FLAG_ARMED) == 0 || (d->flags & DRONE_FLAG_HAS_TARGET) != 0)
        return;
    if (target_get_side(target) == d->task_of->side)
        return;
    int32_t type = d->task_of->type;
    if (type == 10 || type == 11 || type == 16 || type == 20)
        return;
    if ((type == TASK_PRECISION_BOMBING || type == TASK_BOMBING_TACTICAL || type == TASK_BOMBING_LASER) &&
        d->weapon_slots[1].rounds > 0)
        return;
    int32_t target_class = target_get_class(target);
    if (d->target != nullptr && !switches_to(type, target_class))
        return;
    int32_t at[3] = {};
    target_get_position(target, at);
    int32_t distance = approx_dist2(at[0] - d->position.x, at[1] - d->position.z);
    if (!window_holds(d, target_class, distance) || !target_line_of_sight(&d->own_target, target))
        return;
    if (d->target != nullptr)
        drone_world.drone_clear_target(d);
    d->target = target;
    // Taking a target clears REACTING and sets HAS_TARGET, which blocks further takes. It marks
    // aircraft ENGAGING and delays the first shot by FIRST_SHOT_TICKS.
    d->busy_until = game_time + war_random() % TAKE_BUSY_SPREAD + TAKE_BUSY_BASE;
    if (is_aircraft(d))
        d->flags |= DRONE_FLAG_ENGAGING;
    d->flags |= DRONE_FLAG_HAS_TARGET;
    d->flags &= ~(uint32_t)DRONE_FLAG_REACTING;
    drone_set_next_fire_time(d, game_time + FIRST_SHOT_TICKS);
}

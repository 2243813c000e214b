// The player's aircraft as a drone: the choice of the drone at flight start,
// the object rebuilt every frame, the gear, air brake and wheel brake with
// their keys, and the touchdown smoke, damage smoke and exhaust haze.
#include "source/drone/userdr.h"

#include <cmath>
#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/network/netnode.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/control.h"
#include "source/drone/dgeom.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/ship.h"
#include "source/drone/userdr_p.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/launch.h"

// gear_state holds one of the GEAR_* values and is also read by userdr_parts.cpp to pick the gear
// shapes. gear_door_pos and gear_leg_pos run from 0 to GEAR_TRAVEL, kept in that range by the
// clamps at the end of userdr_gear_frame.
int32_t gear_state;
int32_t gear_door_pos;
int32_t gear_leg_pos;
// airbrake_state holds one of the AIRBRAKE_* values. While the air brake is not jammed,
// airbrake_angle is clamped each frame to 0 through the current speed limit.
int32_t airbrake_state;
int32_t airbrake_angle;
// Toggled between 0 and 1 only by the W key handler, which keeps the cockpit wheel-brake lamp bit
// in step with it.
int32_t wheelbrake_on;
// Written by surfaces_frame and read by userdr_turn_surfaces. Each frame starts from the already
// speed-scaled value stored here.
int32_t userdr_roll_angle, userdr_pitch_angle, userdr_yaw_angle;

namespace {
// Passed to fatal_error together with __LINE__ to name where the failure happened.
const char USERDR_PATH[] = "\\source\\drone\\userdr";

// Keys.
constexpr int32_t KEY_GEAR = 0x22;       // G
constexpr int32_t KEY_AIRBRAKE = 0x30;   // B
constexpr int32_t KEY_WHEELBRAKE = 0x11; // W

// Sounds.
constexpr int32_t SAMPLE_TOUCHDOWN = 4;
// The lowering sample plays both when the legs start down and when they start up. The doors sample
// plays both when the doors start to open and when they start to close.
constexpr int32_t SAMPLE_GEAR_LOWERING = 45;
constexpr int32_t SAMPLE_GEAR_DOORS = 46;
constexpr int32_t SAMPLE_AIRBRAKE = 47;
// Touchdown is played at this fixed volume and centre pan, not scaled by distance as
// aircraft_sound does.
constexpr int32_t TOUCHDOWN_VOLUME = 30;

// Messages: priority and lifetime in ticks.
constexpr int32_t MESSAGE_PRIORITY = 2;
constexpr int32_t MESSAGE_TICKS = 400;

// The gear key works below this speed (knots).
constexpr int32_t GEAR_SPEED_LIMIT = 300;

// The air brake's limit: 45 degrees up to 200 knots (x 256), 20 degrees from
// 600 knots, between them falling with the speed.
constexpr int32_t AIRBRAKE_SLOW = 86400;
constexpr int32_t AIRBRAKE_FAST = 259200;
// Kept in 64 bits because AIRBRAKE_SPAN times a speed gap of up to 172800 is about 5e13, far
// beyond int32_t.
constexpr int64_t AIRBRAKE_MAX = 45LL * USERDR_DEGREE;
constexpr int64_t AIRBRAKE_MIN = 20LL * USERDR_DEGREE;
constexpr int64_t AIRBRAKE_SPAN = 25LL * USERDR_DEGREE;

// Control surfaces: the angle at full input, the limit and the rate per
// second (degrees).
constexpr int32_t SURFACE_ANGLE = 20 * USERDR_DEGREE;
constexpr int32_t ROLL_SURFACE_ANGLE = 15 * USERDR_DEGREE;
// Per-second rates; surface_step scales them by frame_dt_fixed to get the largest move allowed in
// one frame.
constexpr int32_t SURFACE_RATE = 40 * USERDR_DEGREE;
constexpr int32_t ROLL_SURFACE_RATE = 30 * USERDR_DEGREE;

// Ground contact: only within 20 ft of the ground.
constexpr int32_t CONTACT_HEIGHT = 5120;
// The nose wheel: 8 ft forward, 5 ft down, and 38.4 units of tyre.
constexpr int32_t NOSE_FORWARD = 2048;
// Negative, so point_along moves against the aircraft's third axis, below the fuselage.
constexpr int32_t NOSE_DOWN = -1280;
// Subtracted from the nose point's height to get the bottom of the tyre.
constexpr double NOSE_TYRE = 38.4;
// Touchdown smoke: 15 ft back along the wheel, its size, life and count.
constexpr int32_t TOUCHDOWN_SMOKE_LENGTH = 3840;
constexpr int32_t TOUCHDOWN_SMOKE_SIZE = 64, TOUCHDOWN_SMOKE_LIFE = 20, TOUCHDOWN_SMOKE_COUNT = 4;

// Damage smoke and haze: 23 ft behind the aircraft.
constexpr int32_t TAIL_OFFSET = 5888;
// Minimum drone_distance the tail point must move before another damage-smoke segment is laid.
constexpr int64_t DAMAGE_SMOKE_SPACING = 256;
constexpr int32_t DAMAGE_SMOKE_SIZE = 256, DAMAGE_SMOKE_LIFE = 100, DAMAGE_SMOKE_COUNT = 6;
constexpr int32_t HAZE_SIZE = 384, HAZE_COUNT = 5;

// The lamps' glow falls by this much each time more than one tick passed.
constexpr int32_t GLOW_FALL = 10;

// WHEEL_COUNT sizes both wheel_part and wheel_contact, and the enum values index them.
enum wheel { WHEEL_NOSE, WHEEL_LEFT, WHEEL_RIGHT, WHEEL_COUNT };
constexpr int32_t wheel_part[WHEEL_COUNT] = {USERDR_PART_NOSE_GEAR, USERDR_PART_LEFT_GEAR,
                                             USERDR_PART_RIGHT_GEAR};

// Set to 1 while a wheel stays on the ground, so smoke and sound come only once per touchdown. Set
// back to 0 when that wheel is found above the terrain.
int32_t wheel_contact[WHEEL_COUNT];
// Set to 1 by userdr_init so that the first userdr_damage_smoke call seeds smoke_last_point
// instead of drawing from an old point.
int32_t smoke_first_point;
int32_t smoke_last_point[3];
int32_t glow_level;
int32_t glow_ticks;

// Tests one bit of the shared failure_flags. While it is set, the key handler refuses gear input
// and the gear frame only lets the gear come down.
bool gear_jammed()
{
    return (failure_flags[FAILURE_GEAR_BYTE] & FAILURE_GEAR_BIT) != 0;
}

bool airbrake_jammed()
{
    return (failure_flags[FAILURE_AIRBRAKE_BYTE] & FAILURE_AIRBRAKE_BIT) != 0;
}

void message(const char *text)
{
    drone_world.message_panel_print(text, MESSAGE_PRIORITY, MESSAGE_TICKS);
}

// A gear or air-brake sound: half the loudness at the aircraft, its pan.
void aircraft_sound(int32_t sample)
{
    // With no user drone the sample still plays, at volume 0 and centre pan.
    int32_t volume = 0;
    int32_t pan = SOUND_PAN_CENTRE;
    if (user_drone != nullptr) {
        volume = sound_volume_at(&user_drone->position.x) / 2;
        pan = sound_pan_at(&user_drone->position.x);
    }
    drone_world.sound_play(sample, SOUND_CLASS_ONE_SHOT, volume, pan);
}

// The gear's and air brake's travel this frame: a quarter of the frame time
// per time-acceleration step, so that each movement takes 2 s. Summed in 64
// bits, it never wraps before the limits are applied.
int64_t travel_step()
{
    return (int64_t)(frame_dt_fixed / 4) * time_accel;
}

// Clamps in 64 bits and only then narrows to int32_t. Callers pass bounds that fit in 32 bits.
int32_t clamp_to(int64_t value, int64_t lo, int64_t hi)
{
    return (int32_t)(value < lo ? lo : value > hi ? hi : value);
}

// A distance along a 1.31 unit vector: (d x u + 2^30) >> 31.
int32_t along(int32_t d, int32_t u)
{
    return fixed_mul(d, u);
}

// The sum is done in uint32_t, so it wraps by defined modular arithmetic instead of signed
// overflow.
void point_along(const int32_t from[3], const int32_t *axis, int32_t d, int32_t out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = (int32_t)((uint32_t)from[i] + (uint32_t)along(d, axis[i]));
}

// The point 23 ft behind the aircraft on its forward axis.
void tail_point(const obj_position *p, int32_t out[3])
{
    point_along(&p->x, p->matrix.m[1], -TAIL_OFFSET, out);
}

// One control surface: toward its target at most at its rate, within its
// limit, then less with speed (f = 1 - 0.00000095 x knots^2, 0.1 to 1).
int32_t surface_step(int32_t angle, int32_t target, int32_t rate, int32_t limit, double f)
{
    int64_t max_step = fixed_mul(rate, frame_dt_fixed);
    int64_t diff = (int64_t)target - angle;
    // Moves by at most max_step toward the target. For example, angle 0, target 10 degrees and
    // max_step 2 degrees give 2 degrees; once within 2 degrees of the target it lands on it
    // exactly.
    int64_t a = diff > max_step ? angle + max_step : diff < -max_step ? angle - max_step : target;
    a = clamp_to(a, -limit, limit);
    // The scaled result is what gets stored. With a steady target, the surface settles at f times
    // that target when the gap fits within one step.
    return (int32_t)((double)a * f);
}

void surfaces_frame()
{
    int32_t yaw = 0, pitch = 0, roll = 0;
    // Under autoland all three targets stay 0, so the surfaces ease back to neutral at their
    // rates.
    if (!autoland_active) {
        yaw = fixed_mul(model_heading, SURFACE_ANGLE);
        pitch = fixed_mul(model_pitch, -SURFACE_ANGLE);
        roll = fixed_mul(model_roll, -ROLL_SURFACE_ANGLE);
    }
    double knots = player_airspeed;
    // At 500 knots, f = 1 - 0.2375 = 0.7625. At 1000 knots the formula gives 0.05, which the next
    // line raises to 0.1.
    double f = 1 - 0.00000095 * knots * knots;
    f = f < 0.1 ? 0.1 : f > 1 ? 1 : f;
    userdr_yaw_angle = surface_step(userdr_yaw_angle, yaw, SURFACE_RATE, SURFACE_ANGLE, f);
    userdr_pitch_angle = surface_step(userdr_pitch_angle, pitch, SURFACE_RATE, SURFACE_ANGLE, f);
    userdr_roll_angle = surface_step(userdr_roll_angle, roll, ROLL_SURFACE_RATE, ROLL_SURFACE_ANGLE, f);
}

// The lamps follow the reheat: up at once, down by 10 each time more than a
// tick has passed (never below the reheat).
void lamps_frame()
{
    int32_t reheat = cockpit_data.reheat;
    // The glow switch follows any reheat at all, whatever the level.
    drone_world.set_glow_on(reheat > 0 ? 1 : 0);
    if (reheat >= glow_level) {
        glow_level = reheat;
        glow_ticks = 0;
    } else {
        glow_ticks += frame_ticks;
        // Only one fall of GLOW_FALL per call, however many ticks passed. For example, level 50
        // with reheat 20: a 2-tick frame gives 40, then two 1-tick frames are needed to reach 30.
        if (glow_ticks > 1) {
            glow_level = glow_level - GLOW_FALL > reheat ? glow_level - GLOW_FALL : reheat;
            glow_ticks = 0;
        }
    }
    drone_world.set_glow_level(glow_level);
}

// This machine's entry of the player table names its drone and player.
void net_entry_fill(const task *t, drone *d, int32_t index)
{
    // An index outside the table leaves every entry untouched.
    if (index < 0 || index >= NET_PLAYERS_MAX)
        return;
    net_player &p = net_player_table[index];
    // Task number in the high 16 bits, drone number in the low 16. For example, task 3 and drone 5
    // give 0x00030005.
    p.drone_key = (int32_t)(((uint32_t)t->number << 16) | ((uint32_t)d->number & 0xFFFFu));
    p.flown = d;
    if (net_active) {
        const char *text = net_node_text(index);
        // Only a networked game rewrites the name, zeroing it and copying at most NET_NAME_SIZE -
        // 1 characters. Otherwise the old name is kept.
        std::memset(p.name, 0, sizeof p.name);
        if (text != nullptr)
            std::strncpy(p.name, text, NET_NAME_SIZE - 1);
    }
    // Replaces only the index bits of flags and leaves the other bits as they were.
    p.flags = (p.flags & ~NET_PLAYER_INDEX_MASK) | (((uint32_t)index << NET_PLAYER_INDEX_SHIFT) & NET_PLAYER_INDEX_MASK);
}

// Walks the task's drone list and returns the first drone whose number matches, or null.
drone *lead_numbered(const task *t, int32_t number)
{
    for (drone *d = t->first_drone; d != nullptr; d = d->next)
        if (d->number == number)
            return d;
    return nullptr;
}
} // namespace

void userdr_init()
{
    wheelbrake_on = 0;
    airbrake_state = AIRBRAKE_IN;
    airbrake_angle = 0;
    smoke_first_point = 1;
    // Cleared first, so any early return below leaves no user drone.
    user_drone = nullptr;
    task *t = task_list;
    int32_t index = net_self_index;
    // In the four networked modes the player flies the drone numbered like this machine's net
    // index. A missing task or drone returns quietly. Every other mode takes the task's first
    // drone.
    switch (game_mode) {
    case GAME_HEAD_TO_HEAD:
    case GAME_LEADER_WINGMAN:
    case GAME_DEATH_MATCH:
    case GAME_CAPTURE_FLAG: {
        if (t == nullptr)
            return;
        task_set_user(t);
        drone *d = lead_numbered(t, index);
        if (d == nullptr)
            return;
        // userdr_set builds the object before network_player and the table entry are filled.
        userdr_set(d);
        d->network_player = index;
        net_entry_fill(t, d, index);
        return;
    }
    default: {
        drone *d = t != nullptr ? t->first_drone : nullptr;
        if (d == nullptr) {
            fatal_error("No user drone set", USERDR_PATH, __LINE__);
            return;
        }
        userdr_set(d);
        d->network_player = 0;
        net_entry_fill(t, d, index);
        return;
    }
    }
}

void userdr_set(drone *d)
{
    user_drone = d;
    if (d == nullptr)
        return;
    int32_t parts[USERDR_PART_LIST_SIZE];
    userdr_build_part_list(parts);
    const obj3d_part_list list = {parts, USERDR_PART_LIST_SIZE};
    // The old instance is freed before a new one is built. part_turn multiplies into the placement
    // the part was built with, so each frame's turns start from a fresh build instead of
    // compounding.
    drone_world.free_instance(&d->object);
    drone_world.build_instance(USERDR_SHAPE, &d->object, &d->position, &list);
    d->object.shape = USERDR_SHAPE;
    d->object.position = &d->position;
    player_object = &d->object;
    player_position = &d->position;
    d->object.owner_kind = OWNER_DRONE;
    d->object.owner = d;
    d->target = &designated_target;
    d->object.local = &ship_player_placement;
    // A drone flagged as starting on deck also starts the ship sequence for the user.
    if (d->flags & DRONE_FLAG_ON_DECK)
        ship_start_user();
    // Runs after build_instance because each step turns parts of the new object. Each call also
    // advances the gear and air-brake state machines by one frame.
    surfaces_frame();
    userdr_turn_surfaces(&d->object);
    userdr_gear_frame();
    userdr_airbrake_frame();
    lamps_frame();
}

void userdr_bind_keys()
{
    key_add_handler(KEY_GEAR, userdr_gear_key);
    key_add_handler(KEY_AIRBRAKE, userdr_airbrake_key);
    key_add_handler(KEY_WHEELBRAKE, userdr_wheelbrake_key);
}

int32_t userdr_gear_key(int32_t, key_handler *)
{
    // Returns 1 whether or not anything changed, including when jammed or on the ground. Only the
    // fully up and fully down states react; presses during travel do nothing.
    if (gear_jammed() || player_on_ground)
        return 1;
    if (gear_state == GEAR_UP) {
        // Autoland may lower the gear at any speed.
        if (player_airspeed < GEAR_SPEED_LIMIT || autoland_active) {
            gear_state = GEAR_DOORS_OPENING;
            aircraft_sound(SAMPLE_GEAR_DOORS);
            message("gear doors");
            message("opening");
            // Lowering the gear clears the weapon selection.
            weapon_selected = 0;
            weapon_current_station = -1;
            weapon_current_type = 0;
            // Lowering starts from fully raised legs.
            gear_leg_pos = 0;
        } else {
            message("SPEED TOO HIGH");
        }
    } else if (gear_state == GEAR_DOWN) {
        gear_state = GEAR_RAISING;
        aircraft_sound(SAMPLE_GEAR_LOWERING);
        message("gear raising");
    }
    return 1;
}

int32_t userdr_airbrake_key(int32_t, key_handler *)
{
    if (airbrake_jammed())
        return 1;
    // Only the fully in and fully out states react; a press during travel returns without a sound.
    if (airbrake_state == AIRBRAKE_IN) {
        airbrake_state = AIRBRAKE_EXTENDING;
        cockpit_warnings |= COCKPIT_LAMP_AIRBRAKE;
    } else if (airbrake_state == AIRBRAKE_OUT) {
        airbrake_state = AIRBRAKE_RETRACTING;
        cockpit_warnings &= (uint16_t)~COCKPIT_LAMP_AIRBRAKE;
    } else {
        return 1;
    }
    aircraft_sound(SAMPLE_AIRBRAKE);
    return 1;
}

int32_t userdr_wheelbrake_key(int32_t, key_handler *)
{
    wheelbrake_on = !wheelbrake_on;
    if (wheelbrake_on)
        cockpit_warnings |= COCKPIT_LAMP_WHEELBRAKE;
    else
        cockpit_warnings &= (uint16_t)~COCKPIT_LAMP_WHEELBRAKE;
    // The click plays on every press, in either direction.
    sound_play_cockpit_click();
    return 1;
}

int32_t userdr_gear_state()
{
    return gear_state;
}

// No range check. The positions follow on the next userdr_gear_frame: GEAR_UP and GEAR_DOWN snap
// them, and moving states continue from where they are.
void userdr_set_gear_state(int32_t state)
{
    gear_state = state;
}

int32_t userdr_airbrake_angle()
{
    return airbrake_angle;
}

void userdr_gear_frame()
{
    int64_t step = travel_step();
    // A jammed gear can only come down.
    if (gear_jammed()) {
        // A jam turns any upward movement back into the matching downward one.
        if (gear_state == GEAR_DOORS_CLOSING)
            gear_state = GEAR_DOORS_OPENING;
        else if (gear_state == GEAR_RAISING)
            gear_state = GEAR_LOWERING;
    }
    // Worked in 64 bits and clamped at the end. For example, doors at GEAR_TRAVEL - 100 plus a
    // step of 500 pass the limit, switch to lowering and are stored as GEAR_TRAVEL.
    int64_t doors = gear_door_pos;
    int64_t legs = gear_leg_pos;
    switch (gear_state) {
    case GEAR_UP:
        doors = legs = 0;
        break;
    case GEAR_DOORS_OPENING:
        doors += step;
        if (doors >= GEAR_TRAVEL) {
            gear_state = GEAR_LOWERING;
            message("gear lowering");
            aircraft_sound(SAMPLE_GEAR_LOWERING);
        }
        break;
    case GEAR_LOWERING:
        doors = GEAR_TRAVEL;
        legs += step;
        if (legs >= GEAR_TRAVEL) {
            message("gear down");
            gear_state = GEAR_DOWN;
        }
        break;
    case GEAR_DOWN:
        doors = legs = GEAR_TRAVEL;
        break;
    case GEAR_RAISING:
        doors = GEAR_TRAVEL;
        legs -= step;
        if (legs <= 0) {
            gear_state = GEAR_DOORS_CLOSING;
            message("gear doors");
            message("closing");
            aircraft_sound(SAMPLE_GEAR_DOORS);
        }
        break;
    case GEAR_DOORS_CLOSING:
        legs = 0;
        doors -= step;
        if (doors <= 0) {
            message("gear up");
            gear_state = GEAR_UP;
        }
        break;
    default:
        break;
    }
    gear_door_pos = clamp_to(doors, 0, GEAR_TRAVEL);
    gear_leg_pos = clamp_to(legs, 0, GEAR_TRAVEL);
    if (user_drone != nullptr)
        userdr_turn_gear_parts(&user_drone->object);
}

int32_t userdr_airbrake_limit(int32_t speed)
{
    if (speed <= AIRBRAKE_SLOW)
        return (int32_t)AIRBRAKE_MAX;
    if (speed >= AIRBRAKE_FAST)
        return (int32_t)AIRBRAKE_MIN;
    // Linear between the two speeds. Midway, at 172800, it gives 20 + 25 x 86400 / 172800 = 32.5
    // degrees.
    return (int32_t)(AIRBRAKE_MIN + AIRBRAKE_SPAN * (AIRBRAKE_FAST - speed) / (AIRBRAKE_FAST - AIRBRAKE_SLOW));
}

void userdr_airbrake_frame()
{
    // A jammed air brake keeps its angle.
    if (!airbrake_jammed()) {
        // With no user drone the speed is taken as 0, giving the 45-degree limit.
        int64_t limit = userdr_airbrake_limit(user_drone != nullptr ? drone_get_speed(user_drone) : 0);
        int64_t angle = airbrake_angle;
        switch (airbrake_state) {
        case AIRBRAKE_IN:
            angle = 0;
            break;
        case AIRBRAKE_EXTENDING:
            angle += travel_step();
            if (angle >= limit)
                airbrake_state = AIRBRAKE_OUT;
            break;
        case AIRBRAKE_OUT:
            // While out, the angle follows the limit, so it closes as speed rises.
            angle = limit;
            break;
        case AIRBRAKE_RETRACTING:
            angle -= travel_step();
            // Fully in once the angle falls below 1.
            if (angle < 1)
                airbrake_state = AIRBRAKE_IN;
            break;
        default:
            break;
        }
        // The clamp also stops an extending brake at the current limit in the frame it reaches it.
        airbrake_angle = clamp_to(angle, 0, limit);
    }
    if (user_drone != nullptr)
        userdr_turn_airbrake_parts(&user_drone->object);
}

void userdr_ground_contact()
{
    drone *d = user_drone;
    if (d == nullptr)
        return;
    // Only low, descending, and with the first gear light at 1; otherwise returns without touching
    // wheel_contact.
    if (cockpit_data.height_above_ground > CONTACT_HEIGHT || cockpit_data.gear_lights[0] != 1 ||
        cockpit_data.climb_rate >= 0)
        return;
    // Refreshes the object's tree so the wheel parts' positions are current before they are read.
    drone_world.update_tree(&d->object);
    for (int32_t w = 0; w < WHEEL_COUNT; w++) {
        obj_instance *part = userdr_part(&d->object, wheel_part[w]);
        const obj_position *wheel_at = part != nullptr ? part->position : nullptr;
        int32_t point[3];
        double bottom;
        // The nose contact point is built from the aircraft's own position: NOSE_FORWARD along the
        // second axis, then NOSE_DOWN along the third. No part is used.
        if (w == WHEEL_NOSE) {
            int32_t ahead[3];
            point_along(&d->position.x, d->position.matrix.m[1], NOSE_FORWARD, ahead);
            point_along(ahead, d->position.matrix.m[2], NOSE_DOWN, point);
            bottom = point[2] - NOSE_TYRE;
        } else {
            // A main wheel without its part has no contact point.
            if (wheel_at == nullptr) {
                wheel_contact[w] = 0;
                continue;
            }
            point[0] = wheel_at->x;
            point[1] = wheel_at->z;
            point[2] = wheel_at->altitude;
            bottom = point[2];
        }
        // Terrain below the tyre's bottom means the wheel is airborne, which rearms its touchdown.
        if (drone_world.terrain_height(point[0], point[1]) < bottom) {
            wheel_contact[w] = 0;
            continue;
        }
        if (wheel_contact[w])
            continue;
        wheel_contact[w] = 1;
        // The smoke runs back along the wheel part's own axis, or along the aircraft's when the
        // nose part is absent.
        const obj_position *axis = wheel_at != nullptr ? wheel_at : &d->position;
        int32_t behind[3];
        point_along(point, axis->matrix.m[1], -TOUCHDOWN_SMOKE_LENGTH, behind);
        drone_world.smoke_trail(point, behind, TOUCHDOWN_SMOKE_SIZE, TOUCHDOWN_SMOKE_LIFE, TOUCHDOWN_SMOKE_COUNT);
        drone_world.sound_play(SAMPLE_TOUCHDOWN, SOUND_CLASS_ONE_SHOT, TOUCHDOWN_VOLUME, SOUND_PAN_CENTRE);
    }
}

void userdr_damage_smoke()
{
    if (user_drone == nullptr)
        return;
    int32_t p[3];
    tail_point(&user_drone->position, p);
    // The first call only seeds the last point. Smoke starts once the tail has moved more than
    // DAMAGE_SMOKE_SPACING from it.
    if (smoke_first_point) {
        std::memcpy(smoke_last_point, p, sizeof p);
        smoke_first_point = 0;
    }
    if (drone_distance(p, smoke_last_point) > DAMAGE_SMOKE_SPACING) {
        // Each segment runs from the previous point to the new one, so the trail is continuous.
        drone_world.smoke_trail(smoke_last_point, p, DAMAGE_SMOKE_SIZE, DAMAGE_SMOKE_LIFE, DAMAGE_SMOKE_COUNT);
        std::memcpy(smoke_last_point, p, sizeof p);
    }
}

void userdr_trail_haze()
{
    if (user_drone == nullptr)
        return;
    int32_t p[3];
    tail_point(&user_drone->position, p);
    // Laid on every call, with no spacing check.
    drone_world.haze_trail(p, HAZE_SIZE, HAZE_COUNT, &user_drone->position);
}

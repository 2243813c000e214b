// Fire and release of the player's weapons (see fire.h).
#include "source/weapons/fire.h"

#include <cmath>
#include <cstdlib>

#include "library/3dvisual/3dbuild.h"
#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/multidr.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/menus/missions/payload.h"
#include "source/models/models.h"
#include "source/radar/hud.h"
#include "source/radar/radar.h"
#include "source/sound/stepev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/ccwr.h"
#include "source/weapons/damage.h"
#include "source/weapons/launch.h"
#include "source/weapons/rounds.h"
#include "source/weapons/select.h"
#include "source/weapons/winfo.h"

// Whether the current release is automatic. weapon_fire recomputes it for every release of a
// ripple.
int32_t release_auto;
// Cached result of weapon_in_range_check; it is 0 without a designation or rounds.
int32_t weapon_in_range;
// Earliest game_time for the next "WHEEL IN WAY" message.
int32_t gun_message_time;
// Earliest game_time for the next "WEAPON RELEASED" message.
int32_t release_message_time;
// Set by launched, and cleared by weapon_round_forget and weapon_fire_reset.
weapon_round *weapon_last_round;

namespace {

constexpr const char *SOURCE_NAME = "\\source\\weapons\\fire";

enum : int32_t {
    // Bombs are refused while the absolute roll exceeds this.
    ROLL_LIMIT_BOMBS = 0x35555555, // 75 degrees
    MESSAGE_PRIORITY = 2,
    WHEEL_TICKS = 400,
    RELEASED_TICKS = 200,
    RELEASE_MESSAGE_GAP = 400,
    FLARE_DROP = 1280,             // 5 ft below the aircraft
    // Type 11 drops this many rounds and then one MINEFIELD_TYPE round per release.
    DISPENSER_ROUNDS = 36,
    MINEFIELD_TYPE = 20,
    AHEAD_LIMIT = 0x40000000,      // 90 degrees
    // In modes other than single player, each gun release fires this many rounds.
    NETWORK_BURST = 4
};
// A single player's gun fires a frame's time worth of rounds at this many
// ticks a second over the gun's fire interval.
constexpr double SINGLE_PLAYER_BURST_TICKS = 200.0;

// A release is refused when either model release angle lies strictly between these bounds.
constexpr double RELEASE_ANGLE_LOW = 0.785398, RELEASE_ANGLE_HIGH = 5.497787;

// The one buffer behind every returned viewpoint pointer, so each call overwrites the last result.
obj_position viewpoint;

int32_t is_gun(int32_t type) { return type == WEAPON_GUN || type == WEAPON_GUN_POD; }

int32_t highest_slot_with_rounds(int32_t station)
{
    // Slots are searched from the highest down, so stores leave the highest slot first; -1 means
    // the station is empty.
    for (int32_t slot = station_slot_count(station) - 1; slot >= 0; slot--)
        if (station_slot_rounds(station, slot) > 0)
            return slot;
    return -1;
}

// The world position of a part of the player's model: child `part` of the
// root (or of child 1 when `under_child_1`), then optionally its child
// `first` (stations 7 and 8) and the selected slot's store. Null when the
// model has no such part.
obj_instance *model_child(obj_instance *parent, int32_t index)
{
    if (parent == nullptr || parent->children == nullptr || index < 0 || index >= parent->child_count)
        return nullptr;
    return parent->children[index];
}

const obj_position *player_viewpoint()
{
    // Reads player_position without a null test, so callers need it set.
    viewpoint = *player_position;
    return &viewpoint;
}

const obj_position *part_viewpoint(obj_instance *part)
{
    if (part == nullptr || part->position == nullptr)
        return player_viewpoint();
    viewpoint = *part->position;
    return &viewpoint;
}

void book_round(int32_t station, int32_t slot, int32_t type)
{
    // With unlimited weapons nothing is counted. Otherwise both the slot count and the type tally
    // stop at 0.
    if (weapons_unlimited)
        return;
    store_slot &s = weapon_stations[station].slots[slot];
    if (s.rounds > 0)
        s.rounds--;
    if (weapon_counts[type] > 0)
        weapon_counts[type]--;
}

weapon_round *launched(weapon_round *r, int32_t to_view)
{
    if (r == nullptr)
        return nullptr;
    // The round is registered, remembered as the last round, and followed by the view when asked.
    round_launched(r);
    weapon_last_round = r;
    if (to_view)
        view_set_followed_weapon(r);
    return r;
}

int32_t designated() { return designated_target.kind != TARGET_NONE ? 1 : 0; }

int32_t release_angles_refuse()
{
    double angles[2] = {models_release_angle_a(), models_release_angle_b()};
    for (double a : angles)
        if (a > RELEASE_ANGLE_LOW && a < RELEASE_ANGLE_HIGH)
            return 1;
    return 0;
}

int32_t hud_failed() { return (failure_flags[FAILURE_HUD_BYTE] & FAILURE_HUD_BIT) != 0 ? 1 : 0; }

int32_t bomb_with_modes(int32_t type) { return (type >= 30 && type <= 35) || type == 39 || type == 40; }

int32_t designated_surface()
{
    return designated_target.kind != TARGET_NONE && target_get_class(&designated_target) == TARGET_CLASS_SURFACE;
}

// The types the fire key knows how to release.
int32_t fire_type_known(int32_t type)
{
    switch (type) {
    case 2: case 3: case 11: case 18: case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28:
    case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40:
    case 41:
        return 1;
    default:
        return 0;
    }
}

// Launches one release of the type from station s, slot; returns -1 to refuse
// the whole press, else the round launched (or none).
int32_t launch_one(int32_t type, int32_t s, int32_t slot, weapon_round **out)
{
    *out = nullptr;
    // own is null when there is no user drone.
    target_record *own = user_drone != nullptr ? &user_drone->own_target : nullptr;
    target_record *target = designated() ? &designated_target : nullptr;
    if (!fire_type_known(type)) {
        fatal_error("Vorn ( oh hang on, its an z44 now ) can't fire weapon requested: %s(%d).", SOURCE_NAME,
                    __LINE__, weapon_names[type] != nullptr ? weapon_names[type] : "", type);
        return -1;
    }
    const obj_position *from = weapon_launch_viewpoint(type);
    switch (type) {
    // These types pass the player's record as both launching arguments and book a round only when
    // one was made.
    case 2: case 18: case 27: case 36: case 37: case 38: {
        weapon_round *r = round_launch_guided(type, from, own, own, target, user_drone);
        if (r != nullptr)
            book_round(s, slot, type);
        *out = launched(r, 1);
        return 0;
    }
    case 3: case 23: case 24: case 28: case 41: {
        weapon_round *r = round_launch_guided(type, from, own, nullptr, target, user_drone);
        if (r != nullptr)
            book_round(s, slot, type);
        *out = launched(r, 1);
        // After a type 28 launch the next target is selected.
        if (type == 28)
            target_next();
        return 0;
    }
    case 25: case 26: {
        weapon_round *r = round_launch_ballistic(type, from, own, user_drone);
        if (r != nullptr) {
            book_round(s, slot, type);
            // Without a designated target, the ballistic round is flagged ROUND_GUIDED.
            if (target == nullptr)
                r->flags |= ROUND_GUIDED;
        }
        *out = launched(r, 1);
        return 0;
    }
    case WEAPON_GUN: case WEAPON_GUN_POD: {
        // A failed gun ends the press with no round and no refusal.
        if (type == WEAPON_GUN && (failure_flags[FAILURE_GUN_BYTE] & FAILURE_GUN_BIT) != 0)
            return 0;
        if (type == WEAPON_GUN)
            gun_fired_step = 1;
        else
            burst_fired_step = 1;
        int32_t n;
        if (game_mode == GAME_SINGLE) {
            int32_t interval = weapon_info[type].fire_interval > 0 ? weapon_info[type].fire_interval : 1;
            // Example: frame_dt 0.05 and interval 2 give 5 rounds, capped to the rounds left and
            // at least 1.
            n = (int32_t)std::trunc(frame_dt * SINGLE_PLAYER_BURST_TICKS / interval);
            int32_t left = station_slot_rounds(s, slot);
            if (n > left)
                n = left;
            if (n < 1)
                n = 1;
        } else {
            n = NETWORK_BURST;
        }
        // Each pass books a round even when no round was launched; *out keeps the last launched
        // one.
        for (int32_t i = 0; i < n && station_slot_rounds(s, slot) > 0; i++) {
            burst_fired_step = 1;
            weapon_round *r = round_launch_ballistic(type, from, own, user_drone);
            book_round(s, slot, type);
            if (r != nullptr && target == nullptr)
                r->flags |= ROUND_GUIDED;
            weapon_round *l = launched(r, 0);
            if (l != nullptr)
                *out = l;
        }
        return 0;
    }
    case 11: case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 39: case 40: {
        if (release_angles_refuse())
            return -1;
        if (type == 11) {
            for (int32_t i = 0; i < DISPENSER_ROUNDS; i++) {
                weapon_round *r = launched(round_launch_drop(11, from, own, 0, user_drone), 1);
                if (r != nullptr)
                    *out = r;
            }
            weapon_round *r = launched(round_launch_drop(MINEFIELD_TYPE, from, own, 0, user_drone), 1);
            if (r != nullptr)
                *out = r;
        } else {
            *out = launched(round_launch_drop(type, from, own, 0, user_drone), 1);
        }
        // The dispenser's 37 drops book a single round, and the mass falls by one round's worth.
        book_round(s, slot, type);
        if (!weapons_unlimited)
            player_mass_count -= weapon_info[type].mass_per_round;
        return 0;
    }
    default:
        return -1;
    }
}

// The tallies' first stations again from the rounds left.
void first_stations_rebuild()
{
    for (int32_t type = 0; type < WEAPON_TYPE_COUNT; type++)
        first_station[type] = -1;
    for (int32_t station = 0; station < STATION_COUNT; station++) {
        int32_t type = weapon_stations[station].weapon_type;
        // Type 0, invalid types, and types that already have a station are skipped, so the
        // lowest-numbered station with rounds wins.
        if (type <= 0 || !weapon_type_valid(type) || first_station[type] != -1)
            continue;
        for (int32_t slot = 0; slot < station_slot_count(station); slot++)
            if (station_slot_rounds(station, slot) > 0) {
                first_station[type] = station;
                // The winning station's selected slot moves to its first slot holding rounds.
                weapon_stations[station].selected_slot = slot;
                break;
            }
    }
}

} // namespace

int32_t weapon_fire(int32_t code)
{
    // No fire once the flight has ended, while the latch is set, with Alt held, when the key guard
    // refuses, or with nothing selected.
    if (flight_end_reason != 0 || fire_key_latch || key_is_down(SCAN_ALT) || !weapon_key_guard(code) ||
        !weapon_selected)
        return 0;
    int32_t type = weapon_current_type;
    if (!weapon_type_valid(type) || type == 0)
        return 0;
    const winfo_row &w = weapon_info[type];
    if (type == WEAPON_GUN_POD && userdr_gear_state() != GEAR_UP) {
        // The message is shown at most once every WHEEL_TICKS.
        if (game_time > gun_message_time) {
            message_panel_print("WHEEL IN WAY", MESSAGE_PRIORITY, WHEEL_TICKS);
            gun_message_time = game_time + WHEEL_TICKS;
        }
        return 0;
    }
    if (player_on_ground)
        return 0;
    if (w.launch_class == LAUNCH_BOMB && std::llabs((int64_t)player_roll) > ROLL_LIMIT_BOMBS)
        return 0;
    // Guided weapons other than bombs need a designated target.
    if (w.round_class == ROUND_CLASS_GUIDED && w.launch_class != LAUNCH_BOMB && !designated())
        return 0;
    if ((type == 23 || type == 24 || type == 27 || type == 28 || type == 41) && !weapon_in_range_check())
        return 0;
    if (!weapon_type_ready(type))
        return 0;

    int32_t s = first_station[type];
    if (s < 0 || s >= STATION_COUNT)
        return 0;
    // ripple is the number of releases per press. Each release moves to the mirror station.
    int32_t n = weapon_stations[s].ripple;
    while (n > 0) {
        int32_t slot = highest_slot_with_rounds(s);
        if (slot < 0)
            break;
        weapon_stations[s].selected_slot = slot;
        int32_t air_target = designated() && designated_target.target_class == TARGET_CLASS_AIR;
        // Guns are automatic for an air target or with hud_gun_auto, but only with a working HUD
        // in air mode. Moded bombs are automatic in lay or loft mode with a working HUD.
        if (is_gun(type))
            release_auto = (air_target || hud_gun_auto) && !hud_failed() && weapon_air_mode;
        else if (bomb_with_modes(type))
            release_auto = !hud_failed() && (hud_bomb_mode == HUD_BOMB_LAY || hud_bomb_mode == HUD_BOMB_LOFT);
        else
            release_auto = 0;
        // An automatic gun holds fire until gun_hit_solution reports a hit.
        if (is_gun(type) && hud_gun_auto && release_auto && !gun_hit_solution())
            return 0;
        if (bomb_with_modes(type)) {
            // Outside the cockpit, against a surface target, the release timing is worked out with
            // the routine that matches the type and bomb mode.
            if (view_mode != VIEW_COCKPIT && designated_surface()) {
                int32_t ticks;
                if (type == 39 || type == 40)
                    ccwr_cluster_time(&ticks);
                else if (hud_bomb_mode == HUD_BOMB_LAY)
                    ccwr_time_to_release(&ticks);
                else if (hud_bomb_mode == HUD_BOMB_LOFT)
                    ccwr_loft_release(&ticks);
            }
            if (release_auto) {
                // An automatic bomb waits for a designation and for the release point.
                if (!designated() || !release_point_reached())
                    return 0;
                if (game_time > release_message_time) {
                    message_panel_print("WEAPON RELEASED", MESSAGE_PRIORITY, RELEASED_TICKS);
                    // The latch is set together with the message and turns away further
                    // weapon_fire calls while it stays set.
                    fire_key_latch = 1;
                    release_message_time = game_time + RELEASE_MESSAGE_GAP;
                }
            }
        }
        // The store's mass is removed before the launch, except for the gun pod.
        if (type != WEAPON_GUN_POD)
            stores_mass_remove(type);
        weapon_round *r = nullptr;
        if (launch_one(type, s, slot, &r) < 0)
            return 0;
        payload_check_weights();
        if (r != nullptr)
            multidr_send_launch(r);
        // A drone that owns the designated object gets to react to the player's record.
        if (designated_target.kind == TARGET_MOBILE && designated_target.object != nullptr) {
            obj_instance *o = (obj_instance *)designated_target.object;
            if (o->owner_kind == OWNER_DRONE && user_drone != nullptr)
                drone_acquire_reaction((drone *)o->owner, &user_drone->own_target);
        }
        // weapon_type_ready on later presses is measured from next_fire_time.
        next_fire_time[type] = game_time + w.fire_interval;
        n--;
        s = station_mirror[s];
        // The mirror station becomes the first station, so the next press starts there.
        first_station[type] = s;
    }
    const weapon_station &st = weapon_stations[s];
    // If the last station used still has rounds in its selected slot, the tallies stand.
    if (station_slot_rounds(s, st.selected_slot) > 0)
        return 1;
    // Otherwise the first stations are rebuilt, and the current station moves to the new first
    // station only if that station has rounds.
    first_stations_rebuild();
    int32_t f = first_station[type];
    if (f >= 0 && station_slot_rounds(f, weapon_stations[f].selected_slot) > 0)
        weapon_current_station = f;
    return 1;
}

const obj_position *weapon_launch_viewpoint(int32_t type)
{
    // Flares and chaff leave from 5 ft below the player's position.
    if (type == WEAPON_FLARE || type == WEAPON_CHAFF) {
        player_viewpoint();
        viewpoint.altitude -= FLARE_DROP;
        return &viewpoint;
    }
    // Only type 11 and types 21..42 have a store position. Any other type is fatal and gets a
    // zeroed position.
    if (type != 11 && !(type >= 21 && type <= 42)) {
        fatal_error("Tried to get launch viewpoint for illegal/unknown weapon type", SOURCE_NAME, __LINE__);
        viewpoint = obj_position{};
        return &viewpoint;
    }
    int32_t station = first_station[type];
    if (station < 0 || station >= STATION_COUNT || player_object == nullptr)
        return player_viewpoint();
    // The model tree is updated first so that the child positions read below are current.
    obj3d_update_tree(player_object);
    obj_instance *part = model_child(player_object, station_model_part[station]);
    // Stations 7 and 8 go one level deeper, to child 0.
    if (part != nullptr && (station == 7 || station == 8))
        part = model_child(part, 0);
    const weapon_station &st = weapon_stations[station];
    // On a pylon type with a shape, the store is the part's child at the selected slot. A missing
    // child keeps the pylon part.
    if (part != nullptr && st.pylon_type >= 0 && st.pylon_type < PYLON_TYPE_COUNT &&
        pylon_type_table[st.pylon_type].shape != 0) {
        obj_instance *store = model_child(part, st.selected_slot);
        if (store != nullptr)
            part = store;
    }
    return part_viewpoint(part);
}

const obj_position *pod_viewpoint(int32_t slot)
{
    if (slot < 0 || slot >= SENSOR_SLOT_COUNT || player_object == nullptr)
        return player_viewpoint();
    obj3d_update_tree(player_object);
    int32_t index = pod_model_part[slot];
    // Pod part indices up to 2 are children of child 1; higher indices are children of the root.
    obj_instance *part = index <= 2 ? model_child(model_child(player_object, 1), index)
                                    : model_child(player_object, index);
    return part_viewpoint(part);
}

int32_t weapon_in_range_check()
{
    int32_t type = weapon_current_type;
    if (designated_target.kind == TARGET_NONE || !weapon_type_valid(type) || player_position == nullptr)
        return 0;
    int32_t dir[3];
    target_get_direction(&designated_target, dir);
    // aspect is the target's direction angle minus the player's heading.
    uint32_t aspect = (uint32_t)atan2_angle(dir[0], dir[1]) - (uint32_t)player_heading;
    // The cosine, divided by 2^31, is read as a 1.31 value in about -1..1.
    double c = trig_cosine(aspect) / 2147483648.0;
    int32_t pos[3];
    if (!target_get_position(&designated_target, pos))
        return 0;
    double dx = (double)pos[0] - player_position->x, dz = (double)pos[1] - player_position->z,
           dy = (double)pos[2] - player_position->altitude;
    double d = std::sqrt(dx * dx + dz * dz + dy * dy);
    const winfo_row &w = weapon_info[type];
    // Example: max_range 10000, speed 100, range_factor 10 and c 1 give 0.9 * 9000 = 8100. A
    // negative c lengthens the range.
    double r = 0.9 * (w.max_range - target_get_speed(&designated_target) * (double)w.range_factor * c);
    if (d >= r)
        return 0;
    // The target must also lie within 90 degrees of the player's heading and pitch. dz pairs world
    // coordinate 1 with the player's z.
    int32_t heading = (int32_t)((uint32_t)atan2_angle((int32_t)dx, (int32_t)dz) - (uint32_t)player_heading);
    int32_t pitch = (int32_t)((uint32_t)atan2_angle((int32_t)dy, (int32_t)std::sqrt(dx * dx + dz * dz)) -
                              (uint32_t)player_pitch);
    return std::llabs((int64_t)heading) <= AHEAD_LIMIT && std::llabs((int64_t)pitch) <= AHEAD_LIMIT ? 1 : 0;
}

void weapon_in_range_update()
{
    int32_t type = weapon_current_type;
    // 0 without a designation, with an invalid type, or with no rounds of the type left.
    weapon_in_range = designated_target.kind != TARGET_NONE && weapon_type_valid(type) && weapon_counts[type] > 0
                          ? weapon_in_range_check()
                          : 0;
}

int32_t weapon_in_range_get() { return weapon_in_range; }

weapon_round *weapon_last_round_get() { return weapon_last_round; }

void weapon_round_forget(const weapon_round *round)
{
    // The stored pointer is cleared only when it is this very round.
    if (round != nullptr && round == weapon_last_round)
        weapon_last_round = nullptr;
}

void weapon_fire_reset()
{
    // All firing state goes back to zero, so the message timers and the last round start fresh.
    release_auto = 0;
    weapon_in_range = 0;
    weapon_last_round = nullptr;
    gun_message_time = 0;
    release_message_time = 0;
}

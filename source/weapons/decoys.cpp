// Decoys, reconnaissance and jettison (see decoys.h).
#include "source/weapons/decoys.h"

#include <cstdlib>
#include <cstring>

#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/multidr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/missions/payload.h"
#include "source/models/engine.h"
#include "source/models/models.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/fire.h"
#include "source/weapons/launch.h"
#include "source/weapons/rounds.h"
#include "source/weapons/select.h"
#include "source/weapons/winfo.h"

int32_t recon_sent_count;
// The letters of the recon waypoints already sent, kept zero-terminated; the extra byte holds the
// terminator when the list is full.
char recon_sent_letters[RECON_LETTERS_MAX + 1];
// Set by recon_reset to the number of recon waypoints on the player's drone.
int32_t recon_waypoint_count;

namespace {

constexpr const char *SOURCE_NAME = "\\source\\weapons\\decoys";

// RECON_ROLL_LIMIT is compared with the absolute player roll, and RECON_RANGE with approx_dist2 of
// the horizontal offset.
enum : int32_t {
    RECON_ROLL_LIMIT = 0x40000000, // 90 degrees
    RECON_RANGE = 2519685,         // about 9843 ft
    RECON_PRIORITY = 1,
    RECON_TICKS = 200,
    SPEECH_RECON_SENT = 201,
    SPEECH_NO_RECON = 202,
    SAMPLE_JETTISON = 22,
    SOUND_ONE_SHOT = -1,
    VOLUME_FULL = 63,
    PAN_CENTRE = 0x8000,
    STATIONS_DROPPED = 9           // stations 0-8; station 9 keeps its gun
};

constexpr double FUEL_AFTER_JETTISON = 1000.0;

struct jettison_pair {
    int32_t store, falls_as;
};
// Maps a store type to the type of object it falls as; jettison_type returns unlisted types
// unchanged.
constexpr jettison_pair jettison_table[] = {
    {22, 84}, {23, 87}, {24, 88}, {25, 85}, {26, 86}, {27, 89}, {28, 90}, {29, 108}, {30, 97}, {31, 98},
    {32, 99}, {33, 100}, {34, 101}, {35, 102}, {36, 103}, {37, 104}, {38, 105}, {39, 106}, {40, 107}, {41, 91}};

// When jettison is refused, the public jettison routines still return 1.
int32_t jettison_refused() { return weapons_unlimited || player_on_ground; }

// Invalid types drop nothing. A decoy passes its cone as the drop value, and every other store
// passes 0. The round is followed by the view only when the launch returned one.
void drop_store(int32_t type, const obj_position *from)
{
    if (!weapon_type_valid(type))
        return;
    const winfo_row &w = weapon_info[type];
    int32_t drop = w.round_class == ROUND_CLASS_DECOY ? w.cone : 0;
    target_record *own = user_drone != nullptr ? &user_drone->own_target : nullptr;
    weapon_round *r = round_launched(round_launch_drop(type, from, own, drop, user_drone));
    if (r != nullptr)
        view_set_followed_weapon(r);
}

void jettison_sound() { sound_play(SAMPLE_JETTISON, SOUND_ONE_SHOT, VOLUME_FULL, PAN_CENTRE); }

// The pod's mass is removed before it falls. The slot is then cleared so that the recount and
// weight check see it empty. The caller must pass a pod kind that jettison_pod_type knows.
void drop_pod(int32_t slot)
{
    int32_t kind = sensor_slots[slot].pod_kind;
    stores_mass_pod_drop(kind);
    drop_store(jettison_pod_type(kind), pod_viewpoint(slot));
    sensor_slots[slot].pod_kind = POD_NONE;
    pods_recount();
    payload_check_weights();
}

// Drops the stores of stations 0-8, all of them or all but air-to-air
// missiles.
void jettison_stations(int32_t keep_missiles)
{
    // Empty or invalid stations are skipped, and with keep_missiles a station of air-to-air
    // missiles is skipped whole. Each station plays one sound, and each slot with rounds drops one
    // falling object. The station is marked jettisoned even when none of its slots held rounds.
    for (int32_t station = 0; station < STATIONS_DROPPED; station++) {
        int32_t type = weapon_stations[station].weapon_type;
        if (type <= 0 || !weapon_type_valid(type))
            continue;
        if (keep_missiles && weapon_info[type].launch_class == LAUNCH_AAM)
            continue;
        jettison_sound();
        for (int32_t slot = 0; slot < station_slot_count(station); slot++) {
            if (station_slot_rounds(station, slot) <= 0)
                continue;
            stores_mass_remove(type);
            drop_store(jettison_type(type), weapon_launch_viewpoint(type));
        }
        station_jettisoned(station);
        pods_recount();
        payload_check_weights();
    }
}

int32_t letter_sent(uint8_t letter)
{
    // The scan stops at the first zero, and the letters are compared as unsigned bytes.
    for (int32_t i = 0; i < RECON_LETTERS_MAX && recon_sent_letters[i] != 0; i++)
        if ((uint8_t)recon_sent_letters[i] == letter)
            return 1;
    return 0;
}

// The key guard is checked first, then the fire time and the count. The count drops and the
// network is told even when there is no player drone to launch from. Unlimited weapons leave both
// counts as they are. Returns 1 only when a decoy is released.
int32_t decoy_release(int32_t code, int32_t type, decoy_store &store, int32_t interval, void (*launch)(drone *),
                      void (*tell)())
{
    if (!weapon_key_guard(code))
        return 0;
    if (game_time < next_fire_time[type] || weapon_counts[type] <= 0)
        return 0;
    if (user_drone != nullptr)
        launch(user_drone);
    if (!weapons_unlimited) {
        weapon_counts[type]--;
        if (store.rounds > 0)
            store.rounds--;
    }
    next_fire_time[type] = game_time + interval;
    tell();
    return 1;
}

} // namespace

int32_t jettison_type(int32_t store_type)
{
    for (const jettison_pair &p : jettison_table)
        if (p.store == store_type)
            return p.falls_as;
    return store_type;
}

int32_t jettison_pod_type(int32_t kind)
{
    // Kinds 1..5 map to types 92..96; any other kind is a fatal error.
    if (kind >= 1 && kind <= 5)
        return 91 + kind;
    fatal_error("unknown sensor type %d", SOURCE_NAME, __LINE__, kind);
    return 0;
}

int32_t flare_release(int32_t code)
{
    // Flares use half the fire interval from the weapon table, chaff the full one.
    return decoy_release(code, WEAPON_FLARE, flare_store, weapon_info[WEAPON_FLARE].fire_interval / 2,
                         drone_flare_launch, multidr_send_flare);
}

int32_t chaff_release(int32_t code)
{
    return decoy_release(code, WEAPON_CHAFF, chaff_store, weapon_info[WEAPON_CHAFF].fire_interval,
                         drone_chaff_launch, multidr_send_chaff);
}

int32_t recon_send(int32_t code)
{
    if (!weapon_key_guard(code))
        return 0;
    // A failed recon pod returns 1 with no message or sound.
    if ((failure_flags[FAILURE_RECON_POD_BYTE] & FAILURE_RECON_POD_BIT) != 0)
        return 1;
    waypoint *found = nullptr;
    // A search needs a player drone, a roll under 90 degrees either way and the camera below the
    // cloud base. It takes the first unsent recon waypoint in list order that is within range.
    if (user_drone != nullptr && std::llabs((int64_t)player_roll) < RECON_ROLL_LIMIT &&
        view3d_camera.altitude < view3d_settings.cloud_base) {
        for (waypoint *wp = user_drone->first_waypoint; wp != nullptr; wp = wp->next) {
            if (wp->type != WAYPOINT_RECON || letter_sent(wp->letter))
                continue;
            int32_t d = approx_dist2(wp->x - player_position->x, wp->z - player_position->z);
            if (d < RECON_RANGE) {
                found = wp;
                break;
            }
        }
    }
    if (found == nullptr) {
        message_panel_print("NO RECON", RECON_PRIORITY, RECON_TICKS);
        sound_play_speech(SPEECH_NO_RECON);
        return 1;
    }
    // Once RECON_LETTERS_MAX letters are stored, a find is still reported but not recorded, and
    // the debriefing gets the unchanged count.
    if (recon_sent_count < RECON_LETTERS_MAX) {
        recon_sent_letters[recon_sent_count] = (char)found->letter;
        recon_sent_count++;
        recon_sent_letters[recon_sent_count] = 0;
    }
    dbrecord_recon_sent(recon_sent_count);
    message_panel_print("RECON SENT", RECON_PRIORITY, RECON_TICKS);
    sound_play_speech(SPEECH_RECON_SENT);
    return 1;
}

void recon_reset()
{
    recon_sent_count = 0;
    std::memset(recon_sent_letters, 0, sizeof recon_sent_letters);
    recon_waypoint_count = 0;
    if (user_drone == nullptr)
        return;
    for (waypoint *wp = user_drone->first_waypoint; wp != nullptr; wp = wp->next)
        if (wp->type == WAYPOINT_RECON)
            recon_waypoint_count++;
}

int32_t jettison_tanks(int32_t)
{
    if (jettison_refused())
        return 1;
    // Each slot holding a centre or wing tank plays the jettison sound and is dropped.
    for (int32_t slot = 0; slot < SENSOR_SLOT_COUNT; slot++) {
        int32_t kind = sensor_slots[slot].pod_kind;
        if (kind != POD_CENTRE_TANK && kind != POD_WING_TANKS)
            continue;
        jettison_sound();
        drop_pod(slot);
    }
    return 1;
}

int32_t jettison_stores(int32_t)
{
    if (jettison_refused())
        return 1;
    jettison_stations(1);
    if (weapon_type_valid(weapon_current_type) && weapon_current_type != 0 &&
        weapon_info[weapon_current_type].launch_class == LAUNCH_AAM)
        weapon_select_next(-1);
    return 1;
}

int32_t jettison_all(int32_t)
{
    if (jettison_refused())
        return 1;
    jettison_stations(0);
    // Unlike the tanks, pods dropped here play no sound of their own.
    for (int32_t slot = 0; slot < SENSOR_SLOT_COUNT; slot++) {
        int32_t kind = sensor_slots[slot].pod_kind;
        // The targeting pod stays; the left targeting pod counts as no pod.
        if (kind == POD_NONE || kind == POD_TARGETING || kind == POD_LEFT_TARGETING)
            continue;
        drop_pod(slot);
    }
    // Fuel is only lowered to the cap, never raised.
    if (engine_get_fuel() > FUEL_AFTER_JETTISON)
        engine_set_fuel(FUEL_AFTER_JETTISON);
    return 1;
}

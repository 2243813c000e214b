// Weapon selection and keys (see select.h).
#include "source/weapons/select.h"

#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/avionics/msgpanel.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/hud.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/decoys.h"
#include "source/weapons/fire.h"
#include "source/weapons/winfo.h"

int32_t fire_key_latch;

namespace {

// The codes that key_add_handler binds, and the priority and lifetime of the air or ground mode
// banner.
enum : int32_t {
    KEY_ENTER_ANY = 0x1001C,
    KEY_SPACE_HELD = 0x20039,
    KEY_SPACE = 0x39,
    KEY_C = 0x2E,
    KEY_F = 0x21,
    KEY_T = 0x14,
    KEY_KEYPAD3_ANY = 0x10051,
    KEY_J = 0x24,
    KEY_CTRL_J = 0x2024,
    KEY_ALT_J = 0x1024,
    KEY_SHIFT_ENTER = 0x401C,
    MODE_MESSAGE_PRIORITY = 2,
    MODE_MESSAGE_TICKS = 400
};

// Weapon-type rows that decide how Enter and Shift+Enter step hud_bomb_mode: types 30-35 cycle
// three delivery modes, and types 39 and 40 cycle two.
int32_t is_gun(int32_t type) { return type == WEAPON_GUN || type == WEAPON_GUN_POD; }
int32_t is_three_mode_bomb(int32_t type) { return type >= 30 && type <= 35; }
int32_t is_cluster(int32_t type) { return type == 39 || type == 40; }

// All three globals are cleared together. Station -1 is what select_walk tests to start from one
// end of the stations.
void deselect()
{
    weapon_current_station = -1;
    weapon_current_type = 0;
    weapon_selected = 0;
}

// The highest slot of a station with rounds that qualifies, or -1.
int32_t qualifying_slot(int32_t station, int32_t filter)
{
    const weapon_station &s = weapon_stations[station];
    if (s.slots == nullptr)
        return -1;
    int32_t type = s.weapon_type;
    // The current type is skipped so the walk moves to a different weapon type. A station carrying
    // the same type as the selected one is never picked by the walk.
    if (type == weapon_current_type || (filter != -1 && type != filter) || !weapon_type_allowed(type))
        return -1;
    for (int32_t slot = station_slot_count(station) - 1; slot >= 0; slot--)
        if (station_slot_rounds(station, slot) > 0)
            return slot;
    return -1;
}

int32_t select_walk(int32_t filter, int32_t step)
{
    // With nothing selected the walk starts at station 0 (forward) or 9
    // (back), so every station is looked at.
    int32_t start;
    if (weapon_current_station < 0)
        start = step > 0 ? 0 : STATION_COUNT - 1;
    else
        start = (weapon_current_station + step + STATION_COUNT) % STATION_COUNT;
    // The loop makes STATION_COUNT+1 tries. With ten stations, current station 3 and step 1, it
    // starts at 4 and visits 4..9, 0..3 and then 4 again. So every station, the current one
    // included, is looked at.
    for (int32_t i = 0; i <= STATION_COUNT; i++) {
        // The double modulo keeps the index in 0..STATION_COUNT-1 for a backward step. With start
        // 0 and step -1, i=1 gives -1 % 10 = -1, then +10 and % 10 gives 9.
        int32_t station = ((start + step * i) % STATION_COUNT + STATION_COUNT) % STATION_COUNT;
        int32_t slot = qualifying_slot(station, filter);
        if (slot < 0)
            continue;
        weapon_current_station = station;
        weapon_stations[station].selected_slot = slot;
        weapon_current_type = weapon_stations[station].weapon_type;
        fire_key_latch = 1;
        weapon_selected = 1;
        return 1;
    }
    // Nothing else qualifies, so the current weapon is kept only if its selected slot still has
    // rounds and its type fits the mode. In that case fire_key_latch is left as it is.
    if (weapon_current_station >= 0) {
        const weapon_station &s = weapon_stations[weapon_current_station];
        if (station_slot_rounds(weapon_current_station, s.selected_slot) > 0 &&
            weapon_type_allowed(weapon_current_type))
            return 1;
    }
    deselect();
    return 0;
}

// These adapt the key_handler signature to fire and decoy routines that take only the code.
int32_t key_recon(int32_t code, key_handler *) { return recon_send(code); }
int32_t key_flare(int32_t code, key_handler *) { return flare_release(code); }
int32_t key_chaff(int32_t code, key_handler *) { return chaff_release(code); }
int32_t key_fire(int32_t code, key_handler *) { return weapon_fire(code); }
int32_t key_jettison_tanks(int32_t code, key_handler *) { return jettison_tanks(code); }
int32_t key_jettison_stores(int32_t code, key_handler *) { return jettison_stores(code); }
int32_t key_jettison_all(int32_t code, key_handler *) { return jettison_all(code); }

} // namespace

void apweapon_register_keys()
{
    key_add_handler(KEY_ENTER_ANY, weapon_key_next);
    // The fire routine is bound both to Space held and to Space pressed.
    key_add_handler(KEY_SPACE_HELD, key_fire);
    key_add_handler(KEY_SPACE, key_fire);
    key_add_handler(KEY_C, key_chaff);
    key_add_handler(KEY_F, key_flare);
    key_add_handler(KEY_T, key_recon);
    key_add_handler(KEY_KEYPAD3_ANY, air_ground_mode_toggle);
    key_add_handler(KEY_J, key_jettison_tanks);
    key_add_handler(KEY_CTRL_J, key_jettison_stores);
    key_add_handler(KEY_ALT_J, key_jettison_all);
    key_add_handler(KEY_SHIFT_ENTER, weapon_key_previous);
}

int32_t weapon_key_guard(int32_t code)
{
    if (control_mode == CONTROL_PILOT)
        return 0;
    if (control_mode == CONTROL_GUNNER && netkeys_check(code))
        return 0;
    return 1;
}

// The gun's sight in air mode: automatic steps to manual (the key is used
// up, true), manual back to automatic (the key goes on to select).
static bool gun_sight_step()
{
    // In ground mode the gun sight is left untouched, and the key goes straight on to weapon
    // selection.
    if (!weapon_air_mode)
        return false;
    if (hud_gun_auto) {
        hud_gun_auto = 0;
        return true;
    }
    hud_gun_auto = 1;
    return false;
}

int32_t weapon_key_next(int32_t code, key_handler *)
{
    if (!weapon_key_guard(code))
        return 0;
    // Ctrl is tested before Alt, so a code with both deselects. Both branches use up the key even
    // while landed. Deselecting happens only in a running flight with a weapon selected.
    if ((code & KEY_CTRL) != 0) {
        if (flight_running && weapon_selected)
            deselect();
        return 1;
    }
    if ((code & KEY_ALT) != 0) {
        ripple_count_next();
        return 1;
    }
    // While landed the key is used up but neither the delivery mode nor the selection changes.
    if (player_landed)
        return 1;
    int32_t type = weapon_current_type;
    if (is_gun(type)) {
        if (gun_sight_step())
            return 1;
    } else if (is_three_mode_bomb(type)) {
        // From CCIP or LAY the mode moves to the next value in hud_bomb_mode's numbering. From any
        // later mode it falls back to CCIP and the selection moves on. So Enter walks through the
        // three modes, then to the next weapon.
        if (hud_bomb_mode == HUD_BOMB_CCIP || hud_bomb_mode == HUD_BOMB_LAY) {
            hud_bomb_mode++;
            return 1;
        }
        hud_bomb_mode = HUD_BOMB_CCIP;
    } else if (is_cluster(type)) {
        // Only two modes here: CCIP goes to LAY. From LAY it resets to CCIP and selects the next
        // weapon.
        if (hud_bomb_mode == HUD_BOMB_CCIP) {
            hud_bomb_mode = HUD_BOMB_LAY;
            return 1;
        }
        hud_bomb_mode = HUD_BOMB_CCIP;
    } else {
        // Any other weapon hands over with bomb delivery at CCIP and the gun sight automatic.
        hud_bomb_mode = HUD_BOMB_CCIP;
        hud_gun_auto = 1;
    }
    weapon_select_next(-1);
    return 1;
}

int32_t weapon_key_previous(int32_t code, key_handler *)
{
    if (!weapon_key_guard(code))
        return 0;
    if (player_landed)
        return 1;
    int32_t type = weapon_current_type;
    if (is_gun(type)) {
        if (gun_sight_step())
            return 1;
    } else if (is_three_mode_bomb(type)) {
        // Backward, a three-mode bomb jumps straight to CCIP from either later mode, not one step
        // down. From CCIP it moves to the previous weapon and leaves the mode at CCIP.
        if (hud_bomb_mode != HUD_BOMB_CCIP) {
            hud_bomb_mode = HUD_BOMB_CCIP;
            return 1;
        }
    } else if (is_cluster(type)) {
        if (hud_bomb_mode == HUD_BOMB_LAY) {
            hud_bomb_mode = HUD_BOMB_CCIP;
            return 1;
        }
        hud_bomb_mode = HUD_BOMB_CCIP;
    } else {
        // Stepping back from any other weapon sets the delivery mode to LOFT rather than CCIP.
        hud_bomb_mode = HUD_BOMB_LOFT;
        hud_gun_auto = 1;
    }
    weapon_select_previous(-1);
    return 1;
}

int32_t weapon_select_next(int32_t filter) { return select_walk(filter, 1); }

int32_t weapon_select_previous(int32_t filter) { return select_walk(filter, -1); }

void ripple_count_next()
{
    int32_t type = weapon_current_type;
    // The ripple applies only to bomb-launch types; type 0 and invalid types leave it unchanged.
    if (!weapon_type_valid(type) || type == 0 || weapon_info[type].launch_class != LAUNCH_BOMB)
        return;
    int32_t s = first_station[type];
    if (s < 0 || s >= STATION_COUNT)
        return;
    int32_t m = station_mirror[s];
    // The pair's rounds are summed, and a station that is its own mirror is counted once. With 4
    // rounds on each side the total is 8.
    int32_t total = station_rounds_left(s) + (m != s ? station_rounds_left(m) : 0);
    weapon_station &st = weapon_stations[s];
    // The ripple steps up to the total and then wraps. With a total of 8, ripple 3 becomes 4 and
    // ripple 8 becomes 1. With no rounds left (total 0) it is set to 1.
    st.ripple = st.ripple < total ? st.ripple + 1 : 1;
    // The mirror station gets the same ripple; when m equals s this rewrites the same value.
    weapon_stations[m].ripple = st.ripple;
}

int32_t air_ground_mode_toggle(int32_t, key_handler *)
{
    weapon_air_mode = weapon_air_mode ? 0 : 1;
    int32_t type = weapon_current_type;
    int32_t gun = weapon_type_valid(type) && type != 0 && weapon_info[type].launch_class == LAUNCH_GUN;
    // A selected non-gun weapon is walked past. The walk picks another type that fits the new
    // mode, keeps the current one only if nothing else qualifies and it is still allowed, or else
    // deselects. A gun stays selected.
    if (!gun && weapon_selected)
        weapon_select_next(-1);
    radar_air_mode = weapon_air_mode;
    radar_ground_mode = weapon_air_mode ? 0 : 1;
    message_panel_print(weapon_air_mode ? "AIR MODE" : "GROUND MODE", MODE_MESSAGE_PRIORITY, MODE_MESSAGE_TICKS);
    // The designated target is dropped on each mode change.
    designated_target.kind = TARGET_NONE;
    return 1;
}

// The game-mode set-up of a flight: the flight options from the front-end
// choices. A single-player flight is set up here; a link or network game by
// the links layer.
#include "library/config/prefs.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/apnet/netmsg.h"
#include "source/drone/skill.h"
#include "source/keypoll.h"
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mload.h"
#include "source/models/engine.h"
#include "source/models/models.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

// Set by the debug levels that include keys and cleared by every default level and by each link or
// network set-up.
int32_t debug_keys_enabled;
int32_t radio_set = RADIO_SET_NONE;

namespace {

// The debug levels of the setting.
enum : int32_t {
    DEBUG_KEYS = 1,
    DEBUG_WEAPONS = 2,
    DEBUG_INVULNERABLE = 3,
    DEBUG_KEYS_WEAPONS = 4,
    DEBUG_ALL = 5,
    DEBUG_FREEZE = 8
};
// The quick-start kinds: 1 infinite fuel and unlimited weapons, 3 also
// invulnerable.
enum : int32_t { QUICKSTART_KIND_ARMED = 1, QUICKSTART_KIND_SAFE = 3 };

void apply_debug_level(int32_t flow)
{
    // Each case only sets the flags it names and leaves the others as they were: level 1 turns the
    // debug keys on but keeps whatever weapons_unlimited and player_invulnerable already held. Any
    // level without a case (0, 6, 7 or more) clears the keys and invulnerability.
    switch (debug_level) {
    case DEBUG_KEYS:
        debug_keys_enabled = 1;
        break;
    case DEBUG_WEAPONS:
        weapons_unlimited = 1;
        break;
    case DEBUG_INVULNERABLE:
        player_invulnerable = 1;
        weapons_unlimited = 1;
        break;
    case DEBUG_KEYS_WEAPONS:
        debug_keys_enabled = 1;
        weapons_unlimited = 1;
        break;
    case DEBUG_ALL:
        debug_keys_enabled = 1;
        weapons_unlimited = 1;
        player_invulnerable = 1;
        break;
    // The freeze level offers the freeze pause and sets flight_model_hold to 0.
    case DEBUG_FREEZE:
        debug_keys_enabled = 1;
        freeze_pause_option = 1;
        flight_model_hold = 0;
        break;
    default:
        debug_keys_enabled = 0;
        player_invulnerable = 0;
        // A training flight keeps the weapons_unlimited it already had; every other flow loses
        // unlimited weapons at a level without a case.
        if (flow != GAMEFLOW_TRAINING)
            weapons_unlimited = 0;
        break;
    }
}

void apply_single_player()
{
    game_mode = GAME_SINGLE;
    connection_type = CONNECTION_NONE;
    control_mode = CONTROL_BOTH;
    link_player_number = 1;
    int32_t forces = 0;
    // forces_type changes only when the preference is read; otherwise the previous value stays.
    if (prefs_get_int("Forces Type", &forces))
        forces_type = forces;
    int32_t flow = gameflow_get();
    // no_crash survives only in training; every other flow starts with crashes on.
    no_crash = flow == GAMEFLOW_TRAINING ? no_crash : 0;
    // The debug level comes before the quick-start options, so a quick start can only add infinite
    // fuel, weapons or invulnerability on top of it, never take them away.
    apply_debug_level(flow);
    if (flow == GAMEFLOW_QUICK_START) {
        no_crash = 0;
        // Kind 1 gets infinite fuel and unlimited weapons, kind 3 the same plus invulnerability;
        // any other kind leaves what the debug level set.
        if (quickstart_mode == QUICKSTART_KIND_ARMED || quickstart_mode == QUICKSTART_KIND_SAFE) {
            infinite_fuel = 1;
            weapons_unlimited = 1;
        }
        if (quickstart_mode == QUICKSTART_KIND_SAFE)
            player_invulnerable = 1;
    }
}

// The two-player and network games: the forces, noon and evening, and the
// lobby's option words.
enum : int32_t {
    FORCES_TWO_PLAYER = 9,
    FORCES_COOPERATIVE = 2,
    START_NOON = 8640000,     // 12:00 in ticks
    START_EVENING = 14760000, // 20:30
    NETLOBBY_FUEL_WORD = 0,
    NETLOBBY_WEAPONS_WORD = 1,
    NETLOBBY_COLLISIONS_WORD = 3
};

// Position 0 is player 1; every other position, including a negative one, is player 2.
int32_t player_number_of(int32_t position) { return position == 0 ? 1 : 2; }

void apply_head_to_head()
{
    control_mode = CONTROL_BOTH;
    mission_wind_speed = 0;
    mission_wind_direction = 0;
    forces_type = FORCES_TWO_PLAYER;
    mission_weather = link_weather_choice;
    link_player_number = player_number_of(link_position);
    // Choice 0 starts at noon; any other value starts in the evening.
    mission_start_time = link_time_choice == 0 ? START_NOON : START_EVENING;
    // Crash choice 0 turns crashes off (no_crash 1); any other value leaves them on.
    no_crash = link_crash_choice == 0 ? 1 : 0;
}

void apply_cooperative_options()
{
    forces_type = FORCES_COOPERATIVE;
    // This runs after net_apply_link_game_mode has chosen client-server for a network game, so
    // cooperative modes always use the peer-to-peer path, even over the network.
    net_client_server = 0;
    infinite_fuel = 0;
    weapons_unlimited = 0;
    no_crash = 0;
}

void apply_wingman()
{
    control_mode = CONTROL_BOTH;
    apply_cooperative_options();
    // The link variant of leader and wingman keeps the "no set" radio value written before the
    // switch.
    if (game_mode == GAME_LEADER_WINGMAN)
        radio_set = RADIO_SET_WINGMAN;
    link_player_number = player_number_of(link_position);
}

void apply_pilot_gunner()
{
    apply_cooperative_options();
    // Position 0 flies the aircraft and shows the pilot's radio set; any other position is the
    // gunner.
    bool pilot = link_position == 0;
    control_mode = pilot ? CONTROL_PILOT : CONTROL_GUNNER;
    radio_set = pilot ? RADIO_SET_PILOT : RADIO_SET_GUNNER;
    link_player_number = pilot ? 1 : 2;
}

void apply_lobby_game()
{
    control_mode = CONTROL_BOTH;
    // Every machine of a lobby game flies as player 1: the rank a peer of an
    // earlier two-player game took is no peer's here.
    link_player_number = 1;
    link_peer_number = 0;
    mission_wind_speed = 0;
    mission_wind_direction = 0;
    mission_weather = 0;
    mission_start_time = START_NOON;
    // Collisions word 1 gives no_crash 0 (crashes on); word 0 gives no_crash 1.
    no_crash = 1 - netlobby_options[NETLOBBY_COLLISIONS_WORD];
    forces_type = FORCES_TWO_PLAYER;
    infinite_fuel = netlobby_options[NETLOBBY_FUEL_WORD];
    weapons_unlimited = netlobby_options[NETLOBBY_WEAPONS_WORD];
}

} // namespace

void net_apply_link_game_mode()
{
    // The common resets come first so the per-mode functions only add to them. A link game takes
    // its connection from the player's choice, and a network game always starts as client-server.
    // An unknown game mode keeps only these common settings.
    game_mode = link_game_choice;
    weapons_unlimited = 0;
    player_invulnerable = 0;
    debug_keys_enabled = 0;
    radio_set = RADIO_SET_NONE;
    if (link_game) {
        net_client_server = 0;
        connection_type = link_connection_choice;
    } else {
        net_client_server = 1;
        connection_type = CONNECTION_NETWORK;
    }
    switch (game_mode) {
    case GAME_HEAD_TO_HEAD:
        apply_head_to_head();
        break;
    case GAME_LEADER_WINGMAN:
    case GAME_LINK_LEADER_WINGMAN:
        apply_wingman();
        break;
    case GAME_PILOT_GUNNER:
        apply_pilot_gunner();
        break;
    case GAME_DEATH_MATCH:
    case GAME_CAPTURE_FLAG:
        apply_lobby_game();
        break;
    default:
        break;
    }
}

void net_apply_game_mode()
{
    // A flight is single-player only when there is neither a link nor an active network.
    if (!link_game && !net_active)
        apply_single_player();
    else
        net_apply_link_game_mode();
    // The network keys are reset after either set-up.
    netkeys_reset();
}

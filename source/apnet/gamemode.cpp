// The game-mode set-up of a flight: the flight options from the front-end
// choices. A single-player flight is set up here; a link or network game by
// the links layer.
#include "library/config/prefs.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/drone/skill.h"
#include "source/keypoll.h"
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/models/engine.h"
#include "source/models/models.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

int32_t debug_keys_enabled;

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
    case DEBUG_FREEZE:
        debug_keys_enabled = 1;
        freeze_pause_option = 1;
        flight_model_hold = 0;
        break;
    default:
        debug_keys_enabled = 0;
        player_invulnerable = 0;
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
    if (prefs_get_int("Forces Type", &forces))
        forces_type = forces;
    int32_t flow = gameflow_get();
    no_crash = flow == GAMEFLOW_TRAINING ? no_crash : 0;
    apply_debug_level(flow);
    if (flow == GAMEFLOW_QUICK_START) {
        no_crash = 0;
        if (quickstart_mode == QUICKSTART_KIND_ARMED || quickstart_mode == QUICKSTART_KIND_SAFE) {
            infinite_fuel = 1;
            weapons_unlimited = 1;
        }
        if (quickstart_mode == QUICKSTART_KIND_SAFE)
            player_invulnerable = 1;
    }
}

} // namespace

void net_apply_game_mode()
{
    if (!link_game && !net_active)
        apply_single_player();
    else
        net_apply_link_game_mode();
    netkeys_reset();
}

// The start of a two-player or network game and the front end after its
// flight: the scores of a head-to-head game, the debriefing of a leader and
// wingman or pilot and gunner game, the lobby after death match and
// capture the flag.
#include <cstdio>

#include "library/debug/fatal.h"
#include "library/network/netnode.h"
#include "library/ui/object.h"
#include "library/ui/uscreen.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/apnet/netmsg.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/gameflow.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/menus/network.h"
#include "source/menus/takeoff.h"
#include "source/menus/twoplayer.h"

int32_t netgame_own_score;
int32_t netgame_other_score;

namespace {

const char *const NETGAME_PATH = "\\source\\menus\\netgame";

// A network game from the lobby takes 1 to 15 other players; a two-player
// game over the network exactly one.
enum : int32_t { LOBBY_OTHERS_MAX = 15 };

void visible(ui_object *o, int32_t on)
{
    if (o != nullptr)
        object_set_visible(o, on);
}

void pickable(ui_object *o, int32_t on)
{
    if (o != nullptr)
        object_set_attrs(o, {TAG_PICKABLE, on, TAG_END});
}

// The mission select screen for player 1 (the mission choice controls
// shown) or player 2 (hidden: player 1's machine drives them).
void mission_select_layout(int32_t player)
{
    const int32_t own = player == 1 ? 1 : 0;
    pickable(mselect_list, own);
    for (ui_object *button : mselect_bottom)
        visible(button, own);
    visible(mselect_load_button, 0);
    visible(mselect_remote_message, own ? 0 : 1);
}

// Leader and wingman, pilot and gunner: both machines go to the mission
// select screen of war zone 2; player 1 chooses.
void two_player_missions()
{
    mission_select_layout(link_player_number);
    if (link_player_number != 1)
        map_tools_reset();
    visible(map_tool_box, 0);
    visible(map_takeoff_button, link_player_number == 1 ? 1 : 0);
    set_war_zone(WAR_ZONE_KOREA);
    gameflow_set(GAMEFLOW_SINGLE);
    mission_filter_clear();
    mission_filter_set_zone(WAR_ZONE_KOREA);
    mission_filter_flow3();
    visible(mselect_background, 0);
    if (mselect_screen != nullptr)
        screen_stack_goto(mselect_screen);
}

// Whether the other machines on the channel suit the game; says why not on
// the two-player screen.
bool network_players_fit()
{
    net_player_count = net_count_others();
    if (game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG)
        return net_player_count >= 1 && net_player_count <= LOBBY_OTHERS_MAX;
    if (net_player_count == 0) {
        modem_message_add("You must have one other player");
        return false;
    }
    if (net_player_count >= 2) {
        modem_message_add("Game already running. Select another channel");
        return false;
    }
    return true;
}

} // namespace

int32_t netgame_startable()
{
    return connection_type >= CONNECTION_NONE && connection_type <= CONNECTION_NETWORK &&
                   game_mode >= GAME_HEAD_TO_HEAD && game_mode <= GAME_CAPTURE_FLAG
               ? 1
               : 0;
}

void netgame_start()
{
    net_apply_game_mode();
    if (link_player_number == link_peer_number) {
        modem_message_add("Must select different ranks");
        return;
    }
    switch (connection_type) {
    case CONNECTION_NETWORK:
        if (!network_players_fit())
            return;
        break;
    case CONNECTION_NONE:
        return;
    case CONNECTION_SERIAL:
    case CONNECTION_MODEM:
        break;
    default:
        fatal_error("Unknown connection type", NETGAME_PATH, __LINE__);
        return;
    }
    switch (game_mode) {
    case GAME_SINGLE:
        fatal_error("why single in a 2 player game !", NETGAME_PATH, __LINE__);
        return;
    case GAME_HEAD_TO_HEAD:
    case GAME_DEATH_MATCH:
        gameflow_set(GAMEFLOW_MULTIPLAYER);
        break;
    case GAME_CAPTURE_FLAG:
        gameflow_set(GAMEFLOW_CAPTURE_FLAG);
        break;
    case GAME_LEADER_WINGMAN:
    case GAME_PILOT_GUNNER:
        two_player_missions();
        return;
    default:
        fatal_error("Unknown game mode %d", NETGAME_PATH, __LINE__, static_cast<int>(game_mode));
        return;
    }
    set_war_zone(WAR_ZONE_KOREA);
    mission_load_current_flow();
    flight_thread_start();
}

void netgame_start_from_peer()
{
    // The game mode and connection as the start would set them: a start this
    // machine cannot make is ignored rather than ending the program.
    net_apply_game_mode();
    if (!netgame_startable())
        return;
    netgame_start();
}

void netgame_store_scores()
{
    netgame_own_score = link_scores[0];
    netgame_other_score = link_scores[1];
}

void netgame_after_flight()
{
    mission_select_layout(1);
    visible(map_tool_box, 0);
    visible(map_takeoff_button, 1);
    switch (game_mode) {
    case GAME_SINGLE:
        fatal_error("shouldnt be here. SINGLE in multi player!", NETGAME_PATH, __LINE__);
        return;
    case GAME_HEAD_TO_HEAD: {
        debrief_restore_objects();
        char line[48];
        std::snprintf(line, sizeof line, "Your score = %d", static_cast<int>(netgame_own_score));
        modem_message_add(line);
        std::snprintf(line, sizeof line, "Their score = %d", static_cast<int>(netgame_other_score));
        modem_message_add(line);
        twoplayer_game_mode_reset();
        break;
    }
    case GAME_LEADER_WINGMAN:
    case GAME_PILOT_GUNNER:
        debrief_evaluate();
        break;
    case GAME_DEATH_MATCH:
    case GAME_CAPTURE_FLAG:
        debrief_restore_objects();
        for (net_player &p : net_player_table)
            p.flags &= ~(NET_FLAG_READY | NET_FLAG_SERVER_READY);
        netlobby_players_refresh();
        break;
    default:
        fatal_error("Unknown/Illegal game mode", NETGAME_PATH, __LINE__);
        return;
    }
    net_server_index = 0;
}

void netlobby_state_after_flight() { netlobby_options[NETLOBBY_GAME_TYPE_WORD] = NETLOBBY_CAPTURE_FLAG; }

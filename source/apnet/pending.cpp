// Stand-ins for multiplayer, not built yet: neutral values only.
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"

int32_t game_mode;
int32_t connection_type;
int32_t control_mode;

int32_t net_spectator;

void links_send_mission_end()
{
}

void links_respawn_user()
{
}

// The links: link state, the link and network per flight and per frame.
int32_t link_player_number;
// No carrier check has failed.
int32_t link_frontend_carrier = 1;
void net_apply_link_game_mode() {}
void netkeys_reset() {}
int32_t netkeys_check(int32_t) { return 0; }
void links_start() {}
void links_send() {}
void links_receive() {}
void links_flight_end() {}
void links_count_flags() {}
int32_t net_is_server() { return 0; }
void server_send_host_end() {}
void server_send_client_end() {}
void server_timing() {}
void multidr_update() {}


// The hand-over after a multiplayer flight.
void twoplayer_network_connect() {}
void server_reset() {}
void twoplayer_connection_screen_show() {}
void twoplayer_connection_screen_ready() {}
void links_frontend_event(int32_t, input_event *) {}

void links_weapon_hook(weapon_round *)
{
}

// The session's neighbours: the lobby, the two-player screen, the link
// games, the client/server games and the kill lists.
int32_t netlobby_options[NETLOBBY_OPTION_WORDS];
void links_respawn_clear() {}
void links_player_destroyed() {}
void server_score_own_kill() {}
void server_receive_kill(int32_t) {}
void server_receive(int32_t, const uint8_t *, int32_t) {}
int32_t twoplayer_screen_shown() { return 0; }
const char *twoplayer_message_current() { return nullptr; }
void twoplayer_message_add(const char *) {}
void twoplayer_start_from_peer(input_event *) {}
void netmenu_deliver(const char *, int32_t, input_event *) {}
int32_t link_peer_number;
int32_t link_end_pending;
// The link packets' neighbours: the key list of pilot-and-gunner games
// and the radio set of the game-mode set-up (none).
int32_t netkeys_list(int32_t *) { return 0; }
int32_t radio_set = 100;
// The client/server start: client announcements before giving up ("/retry").
int32_t net_retry_count = 60;

// Stand-ins for multiplayer, not built yet: neutral values only.
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"

int32_t game_mode;
int32_t connection_type;
int32_t control_mode;

void apser_set_packet_value(int32_t)
{
}

uint8_t link_game;
int32_t net_spectator;
int32_t outside_view_close_zoom;

void links_send_mission_end()
{
}

void links_respawn_user()
{
}

void msgline_add(const char *)
{
}

// The links: link state, the link and network per flight and per frame.
int32_t link_player_number;
// No carrier check has failed.
int32_t link_frontend_carrier = 1;
int32_t msgline_show;
int32_t link_scores[2];
void net_apply_link_game_mode() {}
void netkeys_reset() {}
int32_t netkeys_check(int32_t) { return 0; }
void links_start() {}
void links_send() {}
void links_receive() {}
void links_flight_end() {}
void links_count_flags() {}
void apser_setup() {}
void apser_send() {}
void apser_receive() {}
int32_t link_result_word() { return 0; }
int32_t net_is_server() { return 0; }
void server_send_host_end() {}
void server_send_client_end() {}
void server_timing() {}

// The message line and the radio keys.
int32_t msgline_typing() { return 0; }
void msgline_input() {}
void msgline_draw() {}
int32_t msgline_key(int32_t, key_handler *) { return 0; }
void radio_bind_keys() {}

// The hand-over after a multiplayer flight.
void netgame_store_scores() {}
void twoplayer_network_connect() {}
void server_reset() {}
void netgame_after_flight() {}
void netlobby_state_after_flight() {}
void net_frontend_state_sync() {}
void netlobby_options_show() {}
void netlobby_options_enable(int32_t) {}
void twoplayer_connection_screen_show() {}
void twoplayer_connection_screen_ready() {}
void links_frontend_event(int32_t, input_event *) {}
void radio_load_messages() {}

void links_weapon_hook(weapon_round *)
{
}

// The session's neighbours: the lobby, the two-player screen, the link
// games, the client/server games and the kill lists.
int32_t netlobby_options[NETLOBBY_OPTION_WORDS];
void netlobby_players_refresh() {}
void netlobby_marks_hide() {}
void netlobby_show_flag(int32_t, int32_t) {}
void netgame_start() {}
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
int32_t msgline_info_on;
void apser_receive_packet(const uint8_t *) {}
void link_queue_launch(weapon_round *) {}
void link_queue_chaff() {}
void link_queue_flare() {}

// Stand-ins for multiplayer, not built yet: neutral values only.
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/links.h"

int32_t game_mode;
int32_t connection_type;
int32_t control_mode;
int32_t net_active;
int32_t net_self_index = -1;
net_player net_player_table[NET_PLAYERS_MAX];
int32_t net_player_count;
int32_t net_player_kills[NET_PLAYERS_MAX];

void net_send_crash()
{
}

void net_send_flag_state(int32_t)
{
}

void apser_set_packet_value(int32_t)
{
}

uint8_t link_game;
int32_t net_spectator;
int32_t outside_view_close_zoom;

void links_send_mission_end()
{
}

void net_send_leave()
{
}

void links_respawn_user()
{
}

void msgline_add(const char *)
{
}

// The links: link state, the link and network per flight and per frame.
int32_t net_type;
int32_t link_player_number;
// No carrier check has failed.
int32_t link_frontend_carrier = 1;
int32_t net_client_server;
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
void multidr_update() {}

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
void net_set_compaction(int32_t) {}
void netgame_after_flight() {}
void net_reset_players() {}
void netlobby_state_after_flight() {}
void net_frontend_state_sync() {}
void netlobby_options_show() {}
void netlobby_options_enable(int32_t) {}
void twoplayer_connection_screen_show() {}
void twoplayer_connection_screen_ready() {}
void links_frontend_event(int32_t, input_event *) {}
void radio_load_messages() {}

// Kill passing.
void net_send_kill(int32_t)
{
}

void killpass_add_kill(int32_t, int32_t, int32_t)
{
}

void killpass_add_gob(const int32_t *, int32_t)
{
}

void links_weapon_hook(weapon_round *)
{
}

// Stand-ins for multiplayer, not built yet: neutral values only.
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"

void apser_set_packet_value(int32_t)
{
}

uint8_t link_game;
int32_t outside_view_close_zoom;

void msgline_add(const char *)
{
}

// The links: link state, the link and network per flight and per frame.
int32_t msgline_show;
int32_t link_scores[2];
void apser_setup() {}
void apser_send() {}
void apser_receive() {}
int32_t link_result_word() { return 0; }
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
void netgame_after_flight() {}
void netlobby_state_after_flight() {}
void net_frontend_state_sync() {}
void netlobby_options_show() {}
void netlobby_options_enable(int32_t) {}
void twoplayer_connection_screen_show() {}
void twoplayer_connection_screen_ready() {}
void radio_load_messages() {}

// The session's neighbours: the lobby, the two-player screen, the link
// games, the client/server games and the kill lists.
int32_t netlobby_options[NETLOBBY_OPTION_WORDS];
void netlobby_players_refresh() {}
void netlobby_marks_hide() {}
void netlobby_show_flag(int32_t, int32_t) {}
void netgame_start() {}
int32_t twoplayer_screen_shown() { return 0; }
const char *twoplayer_message_current() { return nullptr; }
void twoplayer_message_add(const char *) {}
void twoplayer_start_from_peer(input_event *) {}
void netmenu_deliver(const char *, int32_t, input_event *) {}
int32_t link_peer_number;
int32_t link_end_pending;
int32_t msgline_info_on;
void apser_receive_packet(const uint8_t *) {}

// The pilot-and-gunner packet over the network.
void apser_build_pilot_packet(uint8_t *) {}

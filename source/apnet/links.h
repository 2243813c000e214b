// The links between machines: game-mode set-up, the link per flight and per
// frame, the message line and the hand-over after a multiplayer flight.
#pragma once
#include <cstdint>

#include "library/network/netnode.h"
#include "source/apnet/apnet.h"

struct input_event;
struct key_handler;
struct weapon_round;

// This machine's number in a two-player link game (1 or 2); link_game is
// apnet.h's.
extern int32_t link_player_number;
// The last carrier check of a modem link: 1 present (and at start), 0 lost.
extern int32_t link_frontend_carrier;
// Debug keys are on (debug levels).
extern int32_t debug_keys_enabled;
// A client/server network game.
extern int32_t net_client_server;
// The message line: shown, and the player types on it.
extern int32_t msgline_show;

// The flight's game-mode set-up: a single-player flight here, a link or
// network game by net_apply_link_game_mode.
void net_apply_game_mode();
void net_apply_link_game_mode();
// The pilot-and-gunner key list.
void netkeys_reset();
int32_t netkeys_check(int32_t key);
// The link per flight and per frame.
void links_start();
void links_send();
void links_receive();
void links_flight_end();
void links_count_flags();
void apser_setup();
void apser_send();
void apser_receive();
void link_short_timeout();
void link_long_timeout();
void link_resync_start();
// The two-player result of a head-to-head flight: 1 won, -1 lost, 0 none;
// the two players' scores.
int32_t link_result_word();
extern int32_t link_scores[2];
// The network's end of a flight and its per-step work.
int32_t net_is_server();
void server_send_host_end();
void server_send_client_end();
void server_timing();
// The message line.
int32_t msgline_typing();
void msgline_input();
void msgline_draw();
int32_t msgline_key(int32_t code, key_handler *node);
void radio_bind_keys();
// The hand-over to the score screens after a multiplayer flight.
void netgame_store_scores();
void modem_messages_clear();
void twoplayer_network_connect();
void server_reset();
void netgame_after_flight();
void net_reset_players();
void netlobby_state_after_flight();
void net_frontend_state_sync();
void netlobby_options_show();
void netlobby_options_enable(int32_t on);
void link_lost_reset();
void twoplayer_connection_screen_show();
void twoplayer_connection_screen_ready();
// Passes a front-end press to the other machine.
void links_frontend_event(int32_t sub_code, input_event *event);
// Start-up: the radio message texts.
void radio_load_messages();
// The player's launch, chaff and flares for the next link packet.
void link_queue_launch(weapon_round *round);
void link_queue_chaff();
void link_queue_flare();

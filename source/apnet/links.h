// The links between machines: game-mode set-up, the link per flight and per
// frame, the message line and the hand-over after a multiplayer flight.
#pragma once
#include <cstdint>

#include "library/network/netnode.h"
#include "source/apnet/apnet.h"
#include "source/apnet/msgline.h"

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
// The radio message set of the radio keys: none, or the pilot's, the
// gunner's or the wingman's texts.
enum : int32_t { RADIO_SET_PILOT = 0, RADIO_SET_GUNNER = 1, RADIO_SET_WINGMAN = 2, RADIO_SET_NONE = 100 };
extern int32_t radio_set;
// A client/server network game.
extern int32_t net_client_server;

// The flight's game-mode set-up: a single-player flight here, a link or
// network game by net_apply_link_game_mode.
void net_apply_game_mode();
void net_apply_link_game_mode();
// The pilot-and-gunner key list: emptied; a key of this frame (1: already
// handled this frame, or the list is full; 0: listed now, handle it; always 0
// outside pilot and gunner); the listed 16-bit codes and their count.
enum : int32_t { NETKEYS_LIST_SIZE = 10 };
void netkeys_reset();
int32_t netkeys_check(int32_t key);
int32_t netkeys_list(int32_t codes[NETKEYS_LIST_SIZE]);
// The other machine's keys (little-endian 16-bit codes, a count above 10
// reads 10), handled here with both seats' controls: only the keys of the
// shared aircraft (leaving, waypoints, weapons, decoys, reconnaissance).
int32_t netkeys_peer_allowed(int32_t code);
void netkeys_dispatch_peer(const uint8_t *codes, int32_t count);
// The link per flight and per frame; the respawn's memory of the last
// waypoint index drawn.
extern int32_t respawn_last_waypoint;
// The seed every machine of a link or network game sets in every frame, so
// that all of them draw the same random numbers.
constexpr uint32_t LINKS_SHARED_SEED = 1;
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
void multidr_update();
// The radio keys.
void radio_bind_keys();
// The last line entered, and a chat line waits for the next link packet.
enum : int32_t { MSGLINE_PREVIOUS_SIZE = 100 };
extern char msgline_previous[MSGLINE_PREVIOUS_SIZE];
extern int32_t msgline_link_chat;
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
// Passes a front-end press to the other machine (the event's y becomes -1:
// a press from the other machine is never sent back); the serial menu
// exchange's byte of a press, waited for until the exchange has taken it.
void links_frontend_event(int32_t sub_code, input_event *event);
void links_send_byte(int32_t sub_code, const input_event *event);
// Start-up: the radio message texts.
void radio_load_messages();

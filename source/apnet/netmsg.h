// The network session: its 488-byte messages, the senders of each type, the
// player table they fill, the receive dispatcher, and the session's life
// cycle with its two barriers (start of a flight, every frame).
//
// Every received message is outside input: the dispatcher checks it whole
// (length for its type, sender, indices, names, positions, choices) before
// any handler reads it, and drops what fails (counted in net_dropped).
#pragma once
#include <cstdint>

#include "source/apnet/apnet.h"

struct net_packet;
struct input_event;

// Message types.
enum : int32_t {
    NETMSG_HELLO = 2,
    NETMSG_COUNT_ANSWER = 3,
    NETMSG_RECOUNT = 4,
    NETMSG_RENAME = 5,
    NETMSG_FRONTEND_STATE = 6,
    NETMSG_MENU_EVENT = 7,
    NETMSG_WIND = 8,
    NETMSG_READY_RESET = 9,
    NETMSG_RESYNC = 10,
    NETMSG_STATE = 12,
    NETMSG_LAUNCH = 13,
    NETMSG_KILL = 16,
    NETMSG_DRONE_DESTROYED = 17,
    NETMSG_LEAVE = 18,
    NETMSG_QUIT = 19,
    NETMSG_RESPAWN = 20,
    NETMSG_CRASH = 21,
    NETMSG_COLLISION = 22,
    NETMSG_CHAFF = 23,
    NETMSG_FLARE = 24,
    NETMSG_PILOT_PACKET = 25,
    NETMSG_KILLS = 26,
    NETMSG_HITS = 27,
    NETMSG_FLAG_STATE = 28,
    NETMSG_CLIENT_STATE = 29,
    NETMSG_SERVER_STATES = 30,
    NETMSG_SERVER_READY = 31,
    NETMSG_HOST_END = 32,
    NETMSG_CLIENT_END = 33,
    NETMSG_NEW_SERVER = 34,
    NETMSG_SERVER_START = 35,
    NETMSG_SCORES = 36,
    NETMSG_START_GAME = 37,
    NETMSG_CLIENT_HELLO = 39,
    NETMSG_MENU_SETTINGS = 40,
    NETMSG_CHAT = 41,
    NETMSG_TYPE_MIN = 2,
    NETMSG_TYPE_MAX = 41
};

// Sizes and offsets of the wire record (little-endian words).
enum : int32_t {
    NETMSG_SIZE = 488,
    NETMSG_SERVER_STATES_SIZE = 516,
    NETMSG_MENU_SETTINGS_SIZE = 24,
    NETMSG_TYPE = 0,
    NETMSG_NAME = 4,
    NETMSG_NAME_END = 12,        // the name's terminating zero
    NETMSG_INDEX = 16,
    NETMSG_POSITION = 24,        // an obj_position: x, z, altitude, 3x3 rows
    NETMSG_POSITION_SIZE = 48,
    NETMSG_HELLO_SIDE = 72,
    NETMSG_AIRCRAFT = 76,
    NETMSG_SPEED = 72,
    NETMSG_OPTIONS = 24,
    NETMSG_OPTIONS_WORDS = 5,
    NETMSG_MENU_CODE = 44,
    NETMSG_MENU_EVENT_AT = 48,
    NETMSG_WIND_SPEED = 68,
    NETMSG_WIND_DIRECTION = 72,
    NETMSG_WAR_RANDOM = 88,
    NETMSG_GAME_RANDOM = 92,
    NETMSG_WEAPON = 96,
    NETMSG_LAUNCH_AUX = 116,
    NETMSG_TARGET_KIND = 472,
    NETMSG_TARGET = 476,         // three words
    NETMSG_TASK = 480,
    NETMSG_FLAG_SIDE = 480,
    NETMSG_PILOT = 24,
    NETMSG_PILOT_SIZE = 104,
    NETMSG_SCORES_AT = 24,
    NETMSG_CHAT_TEXT = 24,
    NETMSG_CHAT_SIZE = 80,
    NETMSG_SETTINGS_MODE = 4,
    NETMSG_SETTINGS_POSITION = 8,
    NETMSG_SETTINGS_WEATHER = 12,
    NETMSG_SETTINGS_TIME = 16,
    NETMSG_SETTINGS_CRASH = 20
};

// Menu event sub-codes (message 7).
enum : int32_t {
    NETMENU_GAME_MODE = 1,
    NETMENU_WEATHER_FIRST = 2,
    NETMENU_WEATHER_LAST = 5,
    NETMENU_TIME_FIRST = 6,
    NETMENU_TIME_LAST = 7,
    NETMENU_CRASH_FIRST = 8,
    NETMENU_CRASH_LAST = 9,
    NETMENU_POSITION_FIRST = 10,
    NETMENU_POSITION_LAST = 11,
    NETMENU_NOT_SENT = 12,
    NETMENU_WAR_ZONE_FIRST = 13,
    NETMENU_WAR_ZONE_LAST = 15,
    NETMENU_MISSION_CLICK = 16,
    NETMENU_MISSION_CHOICE = 17,
    NETMENU_TAKE_OFF = 18,
    NETMENU_CLOSED = 19,
    NETMENU_LAST = 20
};

// Slot states in bits 8..15 of a player's flags.
enum : uint32_t {
    NET_SLOT_GONE = 0xFF,
    NET_SLOT_REMOVED = 0xFE,
    NET_FLAG_LOBBY_ROW = 0xFF,
    NET_FLAG_READY = 1u << 16,
    NET_FLAG_SERVER_READY = 1u << 17,
    NET_FLAG_CLIENT_STATE = 1u << 18,
    NET_FLAG_SIDE = 1u << 19
};

enum : int32_t {
    NET_TARGET_NONE = 0,
    NET_TARGET_GROUND = 1,
    NET_TARGET_DRONE = 2,
    NET_AIRCRAFT_CHOICE_DEFAULT = 3,
    NET_TASK_SHIFT = 16
};

// Session globals.
extern char net_self_name[NET_NAME_SIZE];
extern int32_t net_sender_index;
extern int32_t net_victim_index;
extern int32_t net_state_seen[NET_PLAYERS_MAX];
extern int32_t net_states_received;
extern int32_t net_resync_seen[NET_PLAYERS_MAX];
extern int32_t net_resyncs_received;
extern int32_t net_mission_pick;
extern int32_t net_server_index;
extern int32_t net_channel;
extern uint8_t net_aircraft_choice;
// The "Check Network" thread has been created.
extern int32_t net_thread_started;

// Senders: each returns at once while net_active is clear.
void net_send_hello();
void net_send_count_answer(int32_t node);
void net_send_rename(const char *name);
void net_send_frontend_state();
void net_send_menu_event(int32_t sub_code, const input_event *event);
void net_send_wind();
void net_send_ready_reset();
void net_send_resync();
void net_send_state();
void net_send_launch(int32_t weapon, int32_t aux, const int32_t aim[3], int32_t aim_kind);
void net_session_quit();
void net_send_respawn();
void net_send_collision(int32_t drone_number, int32_t task_number);
void net_send_chaff();
void net_send_flare();
void net_send_pilot_packet(const uint8_t packet[NETMSG_PILOT_SIZE]);
void server_send_scores();
void net_send_37();
void net_send_menu_settings(int32_t mode, int32_t position, int32_t weather, int32_t time, int32_t crash);
void net_send_chat(const char *text);

// The receiver of every packet.
void apnet_receive_dispatch(net_packet *packet);
// Copies a message 6 block into the lobby options and redraws them.
void net_apply_frontend_state(const uint8_t *message);

// A waiting slot's name: "Connecting ...." as far as the 8 characters of a
// name hold it.
void net_name_connecting(char name[NET_NAME_SIZE]);

// The node table was compacted (net_nodes_follower): each player's entry
// (name, side, aircraft, ready marks) moves with his node, the slot byte of
// a player in the game becomes his new index, and the own index follows
// the own node; a dropped node's entry becomes a waiting slot.
void net_players_follow_nodes(const int32_t origin[NET_PLAYERS_MAX], int32_t dropped);

// Object type of the aircraft choice (1 and 4: 64, 2: 607, 3: 606); other
// values leave the type.
int32_t net_aircraft_type(int32_t current);

// Life cycle.
void net_session_start();
void net_check_thread();
void net_set_name(const char *text);
void net_connecting_banner();
void net_session_end();
void net_start_barrier();
void net_wait_all();
// Leaves seen this flight: cleared at the start of each.
void net_leaves_clear();
// The session's admission of a datagram from an address not yet in the
// node table: a hello, outside a flight.
int32_t netrecv_admits(const uint8_t *data, int32_t length);
// The player who flies the drone of that task and number, or -1.
int32_t net_player_of_drone(int32_t task_number, int32_t drone_number);

// Checks and readers a message's handler shares: an aircraft type (0 or an
// object type's key); a position block's x and z within the world; the block
// read over the last position (rows off unit length keep its orientation).
bool net_aircraft_valid(int32_t type);
bool net_position_in_world(const uint8_t *message, int32_t offset);
obj_position net_position_read(const uint8_t *message, int32_t offset, const obj_position &last);
// Polls the transport and delivers; a poll that brought nothing lets the
// clock move, so that a wait's deadlines pass in a scripted run.
void net_poll_and_deliver();

// Neighbours the session calls: the lobby, the two-player screen, the link
// games, the client/server games and the kill lists.
enum : int32_t { NETLOBBY_OPTION_WORDS = 5, NETLOBBY_GAME_TYPE_WORD = 4 };
extern int32_t netlobby_options[NETLOBBY_OPTION_WORDS];
void netlobby_players_refresh();
void netlobby_marks_hide();
void netlobby_show_flag(int32_t row, int32_t first_table);
void netgame_start();
void links_respawn_clear();
void links_player_destroyed();
int32_t twoplayer_screen_shown();
const char *twoplayer_message_current();
void twoplayer_message_add(const char *text);
void twoplayer_start_from_peer(input_event *event);
void netmenu_deliver(const char *control, int32_t sub_code, input_event *event);
// Whether a menu event of the other machine can be taken now: its screen
// shown, and the rest the press needs (the menus' rule).
int32_t netmenu_accepts(int32_t sub_code);
// A flight thread has been started and has not ended.
int32_t flight_thread_pending();
extern int32_t link_game_choice;
extern int32_t link_position;
extern int32_t link_peer_number;
extern int32_t link_weather_choice;
extern int32_t link_time_choice;
extern int32_t link_crash_choice;
extern int32_t link_end_pending;
extern int32_t msgline_info_on;

// Players skipped by the frame wait until their next state (one that left
// without a word).
extern int32_t net_wait_skipped[NET_PLAYERS_MAX];

// Client/server network games (death match, capture the flag): one machine,
// net_server_index, serves. Clients report their aircraft every frame
// (message 29); the server answers each with the packed states of all 16
// players (message 30), moves the clients' aircraft between reports by dead
// reckoning, keeps the scores and hands the role on when it leaves (32) or
// falls silent.
#pragma once
#include <cstdint>

#include "source/apnet/apnet.h"

enum : int32_t {
    SERVER_RECORD_SIZE = 32,         // a player's packed state in message 30
    SERVER_RECORDS_AT = 4,
    SERVER_CLIENT_TIME = 80,         // message 29: the client's time (a double)
    SERVER_SILENT_TICKS = 2000,      // a server silent this long is passed over
    SERVER_RETRIES_DEFAULT = 60,     // client announcements before giving up
    SERVER_HELLO_TICKS = 200,        // between client announcements
    SERVER_START_TICKS = 400,        // between the server's start announcements
    SERVER_START_ANNOUNCEMENTS = 5,  // a round of the server's start wait
    SERVER_START_ROUNDS = 3
};

// The start handshake and the per-frame exchange.
extern int32_t server_start_seen;
extern int32_t server_host_done;
extern int32_t server_ready_seen;
extern int32_t server_states_seen;
extern int32_t server_deadline;
extern int32_t server_wait_ticks;
extern double server_time_base;
extern double server_time_sum[NET_PLAYERS_MAX];
extern int32_t server_state_count;
extern double server_dt;
extern int32_t net_retry_count;

// This machine serves a client/server game now.
int32_t net_is_server();
void server_reset();
// The start handshake of each side; each gives up the flight when the other
// side never answers.
void server_host_wait();
void server_client_wait();
// Message 30 to one client, message 29 to the server.
void server_send_states(int32_t client);
void client_send_state();
// The server's states to every other player in the game, polling after each.
void server_send_states_all();
// Dead reckoning of the clients' aircraft, once a simulation step.
void server_timing();
// The next player after the index (cyclically) whose node is in use and who
// has not left; the own index when there is none.
int32_t server_next_index(int32_t index);
// Senders: each returns at once unless a client/server session is active
// and this machine has the role (server for 31, 32, 35; client for 33, 39).
void server_send_typed(int32_t type);
void server_send_ready();
void server_send_host_end();
void server_send_client_end();
void client_send_hello();
// Scores: a kill this machine makes, a kill a client reports to the server.
void server_score_own_kill();
void server_receive_kill(int32_t sender);
// The dispatcher's check of messages 29-36 and 39 (false drops the message)
// and their handling.
bool server_message_ok(int32_t type, const uint8_t *message, int32_t node);
void server_receive(int32_t type, const uint8_t *message, int32_t node, int32_t receive_time);
// The 16 scores join the run hash and are printed on a line of their own
// ("net scores ..."), when a hashed run that played a network game ends.
void server_scores_report();
void server_scores_report_register();

// The two-player link games: one packet a frame each way over the framed
// serial link (head-to-head, leader and wingman: 96 bytes; pilot and gunner:
// 104 bytes), then the frame's kill and hit lists and a chat line, how a
// received packet is applied, how the end of the flight is agreed, and the
// radio messages with their keys.
//
// Every received byte is the peer's: a value outside what this machine can
// use is ignored or read as the neutral one, never an index or a fatal stop.
#pragma once
#include <cstdint>

#include "source/apnet/links.h"

struct weapon_round;
struct key_handler;

enum : int32_t {
    APSER_PACKET_SIZE = 96,
    APSER_PILOT_SIZE = 104,
    APSER_CHAT_SIZE = 90,
    APSER_CHAT_FLAG = 90,
    APSER_KEYS_MAX = 10,
    // Offsets of the 96-byte packet.
    APSER_POSITION = 0,
    APSER_SPEED = 48,
    APSER_WEAPON = 52,
    APSER_TARGET = 56,
    APSER_LAUNCH_AUX = 68,
    APSER_TARGET_KIND = 72,
    APSER_VIEWPOINT = 76,
    APSER_CHAT = 88,
    APSER_KILLS = 89,
    APSER_HITS = 90,
    APSER_REASON = 91,
    APSER_RADIO = 92,
    APSER_TICKS = 93,
    APSER_FLAGS = 94,
    // Offsets of the pilot-and-gunner packet.
    PILOT_HEADING = 0,
    PILOT_PITCH = 4,
    PILOT_ROLL = 8,
    PILOT_AIRSPEED_EXACT = 12,
    PILOT_CLIMB = 16,
    PILOT_FUEL = 24,
    PILOT_MASS_COUNT = 26,
    PILOT_DRONE = 28,
    PILOT_TASK = 30,
    PILOT_KILLS = 32,
    PILOT_HITS = 33,
    PILOT_MODEL_FLAGS = 34,
    PILOT_CONTROLS = 35,
    PILOT_CONTROL_COUNT = 8,
    PILOT_REASON = 43,
    PILOT_KEY_COUNT = 44,
    PILOT_ENGINE_BITS = 45,
    PILOT_AIRSPEED = 46,
    PILOT_RADIO = 47,
    PILOT_TICKS = 48,
    PILOT_LANDING = 49,
    PILOT_FLAGS = 50,
    PILOT_POSITION = 52,
    PILOT_TARGET_WORDS = 52,
    PILOT_TARGET_KIND = 76,
    PILOT_TARGET_GROUND = 80,
    PILOT_KEYS = 84
};

// Flag bits of the 96-byte packet (and 0x02, 0x04 of the pilot's).
enum : uint8_t {
    APSER_FLAG_COUNTDOWN = 0x02,
    APSER_FLAG_LAUNCH = 0x04,
    APSER_FLAG_ENDING = 0x08,
    APSER_FLAG_OTHER_DEAD = 0x10,
    APSER_FLAG_CHAFF = 0x20,
    APSER_FLAG_FLARE = 0x40,
    PILOT_FLAG_ON_GROUND = 0x04
};

// The radio: three sets of ten texts of up to 17 characters; no set while
// radio_set is 100.
enum : int32_t {
    RADIO_SETS = 3,
    RADIO_MESSAGES = 10,
    RADIO_TEXT_SIZE = 18,
    RADIO_KEY_FIRST = 0x203B, // Ctrl+F1
    RADIO_KEY_LAST = 0x2044,  // Ctrl+F10
    RADIO_SAMPLE_BASE = 184
};

// 0 undecided, 1 this player won, -1 this player lost (head-to-head).
extern int32_t link_die_flag;
extern int32_t link_dead_shown;
extern int32_t link_launch_pending, link_chaff_pending, link_flare_pending;
extern weapon_round link_launch_round;
extern int32_t link_landing_value;
// The radio message number (1-10) the next packet carries, 0 none; the set
// this machine shows (written by the game-mode set-up).
extern int32_t radio_pending;
extern char radio_messages[RADIO_SETS][RADIO_MESSAGES][RADIO_TEXT_SIZE];
// The two players' head-to-head scores: this machine's, the other's.
extern int32_t link_scores[2];

// Stores a value copied into the next pilot-and-gunner packet.
void apser_set_packet_value(int32_t value);
// The flight's set-up and the frame's send and receive, by game mode.
void apser_setup();
void apser_send();
void apser_receive();
void link_players_setup();
void apser_build_packet(uint8_t packet[APSER_PACKET_SIZE]);
void apser_apply_packet(const uint8_t packet[APSER_PACKET_SIZE]);
void apser_build_pilot_packet(uint8_t packet[APSER_PILOT_SIZE]);
// A pilot-and-gunner packet from the link or a network message.
void apser_apply_pilot_packet(const uint8_t packet[APSER_PILOT_SIZE]);
// The weapon release's hooks in a link game.
void link_queue_launch(const weapon_round *round);
void link_queue_chaff();
void link_queue_flare();
// Destroys the other player's drone unless it is already dead.
void link_kill_other();
// The head-to-head result for the frame loop's score: link_die_flag.
int32_t link_result_word();
// The peer's end reason handled as this machine's game mode says.
void link_peer_reason(int32_t reason);

void radio_load_messages();
void radio_bind_keys();
int32_t radio_key(int32_t code, key_handler *node);
// Shows radio message n (1-10) of this machine's set with its sample.
void radio_show(int32_t n);

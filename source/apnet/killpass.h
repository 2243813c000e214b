// Kill and hit passing: in cooperative games the damage the player's side
// does in a frame (drones damaged, ground objects hit) travels to the other
// machine, which repeats it on its own copies of the world.
#pragma once
#include <cstdint>

enum : int32_t {
    MAX_KILLS_PER_FRAME = 63,
    MAX_GOBS_PER_FRAME = 28,
    KILL_ENTRY_SIZE = 4,
    GOB_ENTRY_SIZE = 12,
    // A frame over the serial link carries at most this many hits.
    KILLPASS_SERIAL_GOBS = 21,
    // Entries past a frame's list wait for the next frames, up to these.
    KILLPASS_KILL_BACKLOG = 4 * MAX_KILLS_PER_FRAME,
    KILLPASS_GOB_BACKLOG = 4 * MAX_GOBS_PER_FRAME,
    KILLPASS_DAMAGE_KINDS = 4,
    // Message 26 and 27: the count byte, then the entries.
    KILLPASS_COUNT_AT = 24,
    KILLPASS_KILLS_AT = 26,
    KILLPASS_GOBS_AT = 28
};

struct kill_entry {
    int16_t drone_number;
    uint8_t task;
    uint8_t kind;
};

struct gob_entry {
    int32_t location[2];
    uint8_t kind;
    uint8_t unused[3];
};

// Entries added and not yet sent; entries dropped with a full backlog.
extern int32_t killpass_kill_count;
extern int32_t killpass_gob_count;
extern int32_t killpass_lost;

void killpass_clear();
void killpass_clear_kills();
void killpass_clear_gobs();
// Sends up to a frame's list as message 26 or 27 when there is one, then
// takes those entries off.
void net_send_kills();
void net_send_hits();
// An incoming list: each entry repeated on this machine's world.
void killpass_apply_kills(const kill_entry *entries, int32_t count);
void killpass_apply_gobs(const gob_entry *entries, int32_t count);
// Messages 26 and 27: a list the dispatcher may hand on (its count within
// a frame's list, every damage kind known), and its receipt.
bool killpass_list_ok(const uint8_t *message, bool kills);
void killpass_receive_kills(const uint8_t *message);
void killpass_receive_hits(const uint8_t *message);
// The serial forms: the counts the next send carries; the send (then those
// entries are taken off); the receipt of lists of those counts, SECURE_PACKET
// or the link's failure (a count above a frame's list reads as none came).
int32_t killpass_serial_kills();
int32_t killpass_serial_gobs();
void apser_send_lists();
int32_t apser_receive_lists(int32_t kills, int32_t gobs);

// Kill and hit passing. A frame's list holds at most 63 kills and 28 hits
// (the wire forms); what a busy frame adds beyond that waits in a bounded
// backlog for the next frames instead of stopping the program.
#include "source/apnet/killpass.h"

#include <cstring>

#include "library/3dvisual/gndobjs.h"
#include "library/network/netnode.h"
#include "library/system/secure.h"
#include "source/apnet/apnet.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/netwire.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/weapons/damage.h"

// Entries waiting in the backlogs; each send or clear takes entries off the front and moves the
// rest forward.
int32_t killpass_kill_count;
int32_t killpass_gob_count;
// Counts every kill or hit dropped because its backlog was full; it is never reset here.
int32_t killpass_lost;

namespace {

// Entries 0 to count-1 are live, in the order they were added; the slots after them are zeroed by
// killpass_take.
kill_entry killpass_kills[KILLPASS_KILL_BACKLOG];
gob_entry killpass_gobs[KILLPASS_GOB_BACKLOG];

// Takes the first n entries off a list.
template <typename T> void killpass_take(T *list, int32_t *count, int32_t n)
{
    // A request for more than the list holds takes the whole list. For example, with 70 entries
    // and n 63, the last 7 move to the front, the count becomes 7, and slots 7 to 69 are zeroed.
    if (n > *count)
        n = *count;
    std::memmove(list, list + n, sizeof(T) * static_cast<size_t>(*count - n));
    *count -= n;
    std::memset(list + *count, 0, sizeof(T) * static_cast<size_t>(n));
}

// Damage kinds 0 to 3 are known; any other byte from the peer is refused.
bool killpass_kind_ok(int32_t kind) { return kind >= 0 && kind < KILLPASS_DAMAGE_KINDS; }

// Keeps the entries whose damage kind is known, in order; their count.
template <typename T> int32_t killpass_known_kinds(T *entries, int32_t count)
{
    // The list is compacted in place and keeps its order: kinds 0, 7, 2 leave two entries, 0 then
    // 2.
    int32_t kept = 0;
    for (int32_t i = 0; i < count; i++)
        if (killpass_kind_ok(entries[i].kind))
            entries[kept++] = entries[i];
    return kept;
}

int32_t killpass_at_most(int32_t count, int32_t limit) { return count < limit ? count : limit; }

// The wire forms of the first count entries (4 and 12 bytes each).
void killpass_put_kills(uint8_t *bytes, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        // Each kill is written as the drone number in two bytes, low byte first, then the task
        // byte, then the kind. A drone number of -2 goes out as FE FF.
        uint8_t *at = bytes + KILL_ENTRY_SIZE * i;
        uint16_t number = static_cast<uint16_t>(killpass_kills[i].drone_number);
        at[0] = static_cast<uint8_t>(number);
        at[1] = static_cast<uint8_t>(number >> 8);
        at[2] = killpass_kills[i].task;
        at[3] = killpass_kills[i].kind;
    }
}

void killpass_put_gobs(uint8_t *bytes, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        uint8_t *at = bytes + GOB_ENTRY_SIZE * i;
        // Only the two stored coordinates and the kind are written. Bytes 9 to 11 of each 12-byte
        // entry keep the zeros the caller put there.
        netwire_put(at, 0, killpass_gobs[i].location[0]);
        netwire_put(at, 4, killpass_gobs[i].location[1]);
        at[8] = killpass_gobs[i].kind;
    }
}

void killpass_get_kills(const uint8_t *bytes, int32_t count, kill_entry *entries)
{
    for (int32_t i = 0; i < count; i++) {
        const uint8_t *at = bytes + KILL_ENTRY_SIZE * i;
        // The two bytes are put back together as an unsigned value and then read as signed, so FE
        // FF comes back as -2.
        entries[i].drone_number = static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8));
        entries[i].task = at[2];
        entries[i].kind = at[3];
    }
}

void killpass_get_gobs(const uint8_t *bytes, int32_t count, gob_entry *entries)
{
    for (int32_t i = 0; i < count; i++) {
        const uint8_t *at = bytes + GOB_ENTRY_SIZE * i;
        // The entry is zeroed first so its padding never carries stale bytes.
        entries[i] = gob_entry{};
        entries[i].location[0] = netwire_get(at, 0);
        entries[i].location[1] = netwire_get(at, 4);
        entries[i].kind = at[8];
    }
}

} // namespace

void killpass_add_kill(int32_t task_number, int32_t drone_number, int32_t kind)
{
    // With a full backlog the kill is counted as lost and dropped, rather than stopping the
    // program.
    if (killpass_kill_count >= KILLPASS_KILL_BACKLOG) {
        killpass_lost++;
        return;
    }
    kill_entry &e = killpass_kills[killpass_kill_count++];
    e.drone_number = static_cast<int16_t>(drone_number);
    // Only the low 8 bits of the task number and the kind are kept, and 16 bits of the drone
    // number.
    e.task = static_cast<uint8_t>(task_number);
    e.kind = static_cast<uint8_t>(kind);
}

void killpass_add_gob(const int32_t position[3], int32_t side_code)
{
    if (killpass_gob_count >= KILLPASS_GOB_BACKLOG) {
        killpass_lost++;
        return;
    }
    gob_entry &e = killpass_gobs[killpass_gob_count++];
    e = gob_entry{};
    // The third coordinate is not stored; a receiver looks the object up at height 0.
    e.location[0] = position[0];
    e.location[1] = position[1];
    e.kind = static_cast<uint8_t>(side_code);
}

void killpass_clear()
{
    killpass_clear_kills();
    killpass_clear_gobs();
}

void killpass_clear_kills()
{
    // Only one frame's list (63 entries) is taken off, so any backlog past it waits for the next
    // frame.
    killpass_take(killpass_kills, &killpass_kill_count, MAX_KILLS_PER_FRAME);
}

void killpass_clear_gobs()
{
    killpass_take(killpass_gobs, &killpass_gob_count, MAX_GOBS_PER_FRAME);
}

void net_send_kills()
{
    // Without an active network nothing is taken off, so the backlog stays until the network is up
    // or the list is cleared.
    if (!net_active || killpass_kill_count == 0)
        return;
    uint8_t bytes[NETMSG_SIZE] = {};
    // For example, with 70 pending, 63 go in this message and 7 wait.
    int32_t count = killpass_at_most(killpass_kill_count, MAX_KILLS_PER_FRAME);
    netwire_put(bytes, NETMSG_TYPE, NETMSG_KILLS);
    // One byte less than the name size is copied, so the last byte of the name field stays zero
    // from the initialiser.
    std::memcpy(bytes + NETMSG_NAME, net_self_name, NET_NAME_SIZE - 1);
    netwire_put(bytes, NETMSG_INDEX, net_self_index);
    bytes[KILLPASS_COUNT_AT] = static_cast<uint8_t>(count);
    killpass_put_kills(bytes + KILLPASS_KILLS_AT, count);
    net_send_all(bytes, NETMSG_SIZE);
    net_poll();
    // Clearing takes at most 63, which is never fewer than count, so exactly the entries just sent
    // are removed.
    killpass_clear_kills();
}

void net_send_hits()
{
    if (!net_active || killpass_gob_count == 0)
        return;
    uint8_t bytes[NETMSG_SIZE] = {};
    int32_t count = killpass_at_most(killpass_gob_count, MAX_GOBS_PER_FRAME);
    netwire_put(bytes, NETMSG_TYPE, NETMSG_HITS);
    std::memcpy(bytes + NETMSG_NAME, net_self_name, NET_NAME_SIZE - 1);
    netwire_put(bytes, NETMSG_INDEX, net_self_index);
    bytes[KILLPASS_COUNT_AT] = static_cast<uint8_t>(count);
    killpass_put_gobs(bytes + KILLPASS_GOBS_AT, count);
    net_send_all(bytes, NETMSG_SIZE);
    net_poll();
    killpass_clear_gobs();
}

void killpass_apply_kills(const kill_entry *entries, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        drone *d = drone_find(entries[i].task, entries[i].drone_number);
        // A drone this machine does not know is skipped.
        if (d == nullptr)
            continue;
        // A kill on this machine's own drone ends the flight as shot down instead of applying
        // damage.
        if (d == user_drone)
            flight_end_request(FLIGHT_END_SHOT_DOWN);
        else
            damage_drone(d, entries[i].kind);
    }
}

void killpass_apply_gobs(const gob_entry *entries, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        // Hits are matched by x and z only, with height 0, and a location with no ground object is
        // ignored.
        int32_t at[3] = {entries[i].location[0], entries[i].location[1], 0};
        if (gndobj_entry *g = gndobj_find_at(at))
            damage_ground_object_kill(g, at, entries[i].kind);
    }
}

void killpass_receive_kills(const uint8_t *message)
{
    // The count is clamped to the array, but the kinds are not checked here; killpass_list_ok must
    // have passed the message first.
    int32_t count = killpass_at_most(message[KILLPASS_COUNT_AT], MAX_KILLS_PER_FRAME);
    kill_entry entries[MAX_KILLS_PER_FRAME];
    killpass_get_kills(message + KILLPASS_KILLS_AT, count, entries);
    killpass_apply_kills(entries, count);
}

void killpass_receive_hits(const uint8_t *message)
{
    int32_t count = killpass_at_most(message[KILLPASS_COUNT_AT], MAX_GOBS_PER_FRAME);
    gob_entry entries[MAX_GOBS_PER_FRAME];
    killpass_get_gobs(message + KILLPASS_GOBS_AT, count, entries);
    killpass_apply_gobs(entries, count);
}

// A list the dispatcher may hand on: its count within the list and every
// entry's damage kind known.
bool killpass_list_ok(const uint8_t *message, bool kills)
{
    // The count is a single byte (0 to 255); anything over a frame's list refuses the whole
    // message.
    int32_t count = message[KILLPASS_COUNT_AT];
    if (count > (kills ? MAX_KILLS_PER_FRAME : MAX_GOBS_PER_FRAME))
        return false;
    for (int32_t i = 0; i < count; i++) {
        int32_t kind = kills ? message[KILLPASS_KILLS_AT + KILL_ENTRY_SIZE * i + 3]
                             : message[KILLPASS_GOBS_AT + GOB_ENTRY_SIZE * i + 8];
        if (!killpass_kind_ok(kind))
            return false;
    }
    return true;
}

// The serial forms: the counts go in the frame's packet, then one framed
// packet of the kill entries and one of the hits, each only when its count
// is not zero. A frame carries at most 21 hits (22 would not fit a frame);
// the rest waits in the backlog like the network's excess.
int32_t killpass_serial_kills() { return killpass_at_most(killpass_kill_count, MAX_KILLS_PER_FRAME); }

// 21 hits of 12 bytes fill exactly the 252 bytes of 63 kills of 4 bytes, so both lists share one
// buffer.
int32_t killpass_serial_gobs() { return killpass_at_most(killpass_gob_count, KILLPASS_SERIAL_GOBS); }

void apser_send_lists()
{
    int32_t kills = killpass_serial_kills();
    int32_t gobs = killpass_serial_gobs();
    uint8_t bytes[MAX_KILLS_PER_FRAME * KILL_ENTRY_SIZE];
    if (kills > 0) {
        // The buffer is zeroed before each list so the unused bytes of a short list go out as
        // zeros.
        std::memset(bytes, 0, sizeof bytes);
        killpass_put_kills(bytes, kills);
        secure_send(bytes, kills * KILL_ENTRY_SIZE);
    }
    if (gobs > 0) {
        std::memset(bytes, 0, sizeof bytes);
        killpass_put_gobs(bytes, gobs);
        secure_send(bytes, gobs * GOB_ENTRY_SIZE);
    }
    // The counts were fixed before sending, so exactly the entries sent are taken off, and any
    // extra waits for the next frame.
    killpass_take(killpass_kills, &killpass_kill_count, kills);
    killpass_take(killpass_gobs, &killpass_gob_count, gobs);
}

int32_t apser_receive_lists(int32_t kills, int32_t gobs)
{
    // Counts from the peer outside the frame limits refuse the lists without reading any bytes
    // from the link.
    if (kills < 0 || kills > MAX_KILLS_PER_FRAME || gobs < 0 || gobs > KILLPASS_SERIAL_GOBS)
        return SECURE_NONE;
    uint8_t bytes[MAX_KILLS_PER_FRAME * KILL_ENTRY_SIZE];
    if (kills > 0) {
        int32_t result = rx_secure(bytes, kills * KILL_ENTRY_SIZE, 0);
        // A failed read returns the link's result at once. The kills are then not applied, and the
        // hit list is not read.
        if (result != SECURE_PACKET)
            return result;
        kill_entry entries[MAX_KILLS_PER_FRAME];
        killpass_get_kills(bytes, kills, entries);
        // Entries with an unknown damage kind are dropped and the rest applied in order.
        killpass_apply_kills(entries, killpass_known_kinds(entries, kills));
    }
    if (gobs > 0) {
        int32_t result = rx_secure(bytes, gobs * GOB_ENTRY_SIZE, 0);
        // If only the hit read fails, the kills already applied stay applied.
        if (result != SECURE_PACKET)
            return result;
        gob_entry entries[KILLPASS_SERIAL_GOBS];
        killpass_get_gobs(bytes, gobs, entries);
        killpass_apply_gobs(entries, killpass_known_kinds(entries, gobs));
    }
    return SECURE_PACKET;
}

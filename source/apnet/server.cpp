// Client/server network games: the start handshake, the per-frame states
// (29 up, 30 down), dead reckoning on the server, the hand-over of the
// server role, and the scores.
#include "source/apnet/server.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "library/3dvisual/mobobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/maths/vector.h"
#include "library/network/netnode.h"
#include "library/system/exit.h"
#include "library/system/timer.h"
#include "platform/host/runhash.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/netwire.h"
#include "source/avionics/msgpanel.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/models/models.h"

// Set by a NETMSG_SERVER_START message and cleared by server_reset; server_client_wait trusts it
// only while start_heard_until has not passed.
int32_t server_start_seen;
// Ends the loop in server_host_wait once every other player has reported ready; cleared by
// server_reset and again when that wait begins.
int32_t server_host_done;
// Ends server_client_wait. It is set when NETMSG_SERVER_READY arrives, or on the server itself by
// any server_send_typed.
int32_t server_ready_seen;
// Starts at 1, and server_reset and every states message set it back to 1; no code here clears it.
int32_t server_states_seen = 1;
// Tick by which the next message from the server is due. States, ready and host-end messages each
// push it SERVER_SILENT_TICKS ahead.
int32_t server_deadline;
// Read only by client_send_state, which turns it into whole seconds there.
int32_t server_wait_ticks;
// Subtracted from each client's receive time and client time before they are stored or summed.
double server_time_base;
// Per-player running sum of reported client times less server_time_base, added to on each accepted
// client state.
double server_time_sum[NET_PLAYERS_MAX];
// Counts client states accepted while a flight runs, across all senders.
int32_t server_state_count;
// Ticks since the last dead-reckoning step; after server_timing it holds the value for the last
// player it moved.
double server_dt;
// server_client_wait sends net_retry_count + 1 hellos before it gives up. With 3, hellos go out at
// announced 0 to 3, and the fifth deadline ends the wait.
int32_t net_retry_count = SERVER_RETRIES_DEFAULT;

namespace {

// Source path handed to fatal_error along with the line of the failing role check.
const char *const SERVER_PATH = "\\source\\apnet\\server";

enum : int32_t {
    SERVER_PANEL_INFO = 3,
    SERVER_PANEL_ALERT = 4,
    // At SERVER_SECONDS_PER_TICK, 200 ticks keep a panel message up for one second.
    SERVER_PANEL_TICKS = 200,
    // snprintf cuts any longer line, names included, to 159 characters and a terminator.
    SERVER_LINE_SIZE = 160,
    // 24 bits of x / 16 reach 0xFFFFFF << 4 = 0x0FFFFFF0, which covers the world range up to
    // SERVER_WORLD_MAX.
    SERVER_POSITION_SHIFT = 4,       // positions travel as x / 16
    SERVER_ROW_SHIFT = 16,           // orientation elements as their top 16 bits
    SERVER_FIELD_MASK = 0xFFFFFF,
    // server_timing clamps dead-reckoned x and z to this bound.
    SERVER_WORLD_MAX = 0x0FFFFFFF,
    // Record offsets.
    SERVER_RECORD_SPEED = 9,
    // Two-byte aircraft type. It is read even for slots with no flight, and records_ok checks it
    // for every slot.
    SERVER_RECORD_TYPE = 12,
    // Nine signed 16-bit orientation elements, row by row, in bytes 14 to 31 of a record.
    SERVER_RECORD_ROWS = 14
};

// A packed row of three 16-bit elements within 1/16 of unit length (0x7FFF).
constexpr double SERVER_ROW_UNIT = 32767.0 * 32767.0;
// Squared bounds are unit² × 225/256 and unit² × 289/256. A zero row sums to 0 and fails.
constexpr double SERVER_ROW_LOW = SERVER_ROW_UNIT * (15.0 / 16.0) * (15.0 / 16.0);
constexpr double SERVER_ROW_HIGH = SERVER_ROW_UNIT * (17.0 / 16.0) * (17.0 / 16.0);
// 200 ticks per second; server_timing uses it to turn ticks into seconds.
constexpr double SERVER_SECONDS_PER_TICK = 0.005;

bool server_session() { return net_active && net_client_server; }
// True on every session member except the one at net_server_index.
bool server_is_client() { return server_session() && net_self_index != net_server_index; }

// Slot number kept in the NET_PLAYER_INDEX_MASK bits of the player's flags.
uint32_t slot_of(int32_t index)
{
    return (net_player_table[index].flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT;
}

// Replaces only the slot bits and keeps every other flag. slot is not masked, so it must fit the
// field.
void set_slot(int32_t index, uint32_t slot)
{
    net_player &p = net_player_table[index];
    p.flags = (p.flags & ~NET_PLAYER_INDEX_MASK) | slot << NET_PLAYER_INDEX_SHIFT;
}

// A player still in the game: its node is in use and it has not left.
bool in_game(int32_t index) { return net_node_in_use(index) && slot_of(index) != NET_SLOT_GONE; }

// True once the tick count is strictly past deadline, judged by the sign of the difference.
bool deadline_passed(int32_t deadline) { return ticks_now() - deadline > 0; }

// A message with its type, and the own name and index when named.
void message_start(uint8_t *bytes, int32_t type, bool named)
{
    netwire_put(bytes, NETMSG_TYPE, type);
    // Copies NET_NAME_SIZE - 1 bytes. Callers zero the buffer, so the last name byte stays a
    // terminator.
    if (named)
        std::memcpy(bytes + NETMSG_NAME, net_self_name, NET_NAME_SIZE - 1);
    // The sender's index is written even in unnamed messages.
    netwire_put(bytes, NETMSG_INDEX, net_self_index);
}

// One zeroed, named message of the given type goes to every node, then a poll pushes it out.
void named_to_all(int32_t type)
{
    uint8_t bytes[NETMSG_SIZE] = {};
    message_start(bytes, type, true);
    net_send_all(bytes, NETMSG_SIZE);
    net_poll();
}

// Writes the double's bit pattern low byte first, so the wire order does not depend on the host.
void put_double(uint8_t *bytes, int32_t offset, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int32_t i = 0; i < 8; i++)
        bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Inverse of put_double: rebuilds the 64-bit pattern little-endian and copies it into a double.
double get_double(const uint8_t *bytes, int32_t offset)
{
    uint64_t bits = 0;
    for (int32_t i = 0; i < 8; i++)
        bits |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Keeps the low 24 bits, so a negative value wraps: -1 is stored as FF FF FF.
void put24(uint8_t *at, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value) & SERVER_FIELD_MASK;
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
}

uint32_t get24(const uint8_t *at) { return at[0] | at[1] << 8 | static_cast<uint32_t>(at[2]) << 16; }

// Sign-extends bit 23 by flipping it and subtracting 0x800000. 0xFFFFFF becomes -1, and 0x7FFFFF
// stays 8388607.
int32_t get24_signed(const uint8_t *at)
{
    uint32_t v = get24(at);
    return static_cast<int32_t>(v ^ 0x800000u) - 0x800000;
}

// Two little-endian bytes read as a signed 16-bit value.
int16_t get16(const uint8_t *at) { return static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8)); }

void put16(uint8_t *at, int32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Packs position / 16 (truncated toward zero), speed as 24 signed bits (±0x7FFFFF), type, and each
// orientation element's top 16 bits.
void pack_record(uint8_t *at, const net_player &p)
{
    put24(at, p.position.x / 16);
    put24(at + 3, p.position.z / 16);
    put24(at + 6, p.position.altitude / 16);
    put24(at + SERVER_RECORD_SPEED, p.speed);
    put16(at + SERVER_RECORD_TYPE, p.aircraft_type);
    for (int32_t r = 0; r < 3; r++)
        for (int32_t c = 0; c < 3; c++)
            put16(at + SERVER_RECORD_ROWS + 2 * (3 * r + c), p.position.matrix.m[r][c] >> SERVER_ROW_SHIFT);
}

// Every row's sum of squares must lie within the bounds. Row (32767, 0, 0) sums to exactly
// SERVER_ROW_UNIT and passes; a row of zeros fails.
bool packed_rows_unit(const uint8_t *at)
{
    for (int32_t r = 0; r < 3; r++) {
        double sum = 0;
        for (int32_t c = 0; c < 3; c++) {
            double v = get16(at + SERVER_RECORD_ROWS + 2 * (3 * r + c));
            sum += v * v;
        }
        if (sum < SERVER_ROW_LOW || sum > SERVER_ROW_HIGH)
            return false;
    }
    return true;
}

// A record's state: the position restored (low 4 bits lost), the speed with
// its sign, the rows normalised; rows off unit length (an empty slot's zero
// rows among them) keep the last orientation.
void unpack_record(const uint8_t *at, net_player &p)
{
    // Shifting back leaves the low 4 bits zero: x = 1000 travels as 62 and returns as 992.
    p.position.x = static_cast<int32_t>(get24(at) << SERVER_POSITION_SHIFT);
    p.position.z = static_cast<int32_t>(get24(at + 3) << SERVER_POSITION_SHIFT);
    p.position.altitude = static_cast<int32_t>(get24(at + 6) << SERVER_POSITION_SHIFT);
    p.speed = get24_signed(at + SERVER_RECORD_SPEED);
    // Every row is checked before any is written, so the matrix is either replaced whole or left
    // alone. Position and speed are already updated either way.
    if (!packed_rows_unit(at))
        return;
    for (int32_t r = 0; r < 3; r++) {
        int32_t row[3];
        for (int32_t c = 0; c < 3; c++)
            row[c] = get16(at + SERVER_RECORD_ROWS + 2 * (3 * r + c));
        vec_normalise(row);
        for (int32_t c = 0; c < 3; c++)
            p.position.matrix.m[r][c] = row[c];
    }
}

// Prefers the own drone's shape. Without a drone it uses the table entry, and 0 when no own index
// is known.
int32_t own_aircraft_type()
{
    if (user_drone != nullptr)
        return user_drone->object.shape;
    return net_self_index >= 0 ? net_player_table[net_self_index].aircraft_type : 0;
}

// format takes exactly one %s, which is filled with name.
void server_panel(int32_t colour, const char *format, const char *name)
{
    char line[SERVER_LINE_SIZE];
    std::snprintf(line, sizeof line, format, name);
    message_panel_print(line, colour, SERVER_PANEL_TICKS);
}

void left_the_game(const char *name)
{
    // The message line gets the departure only while msgline_info_on is set.
    if (!msgline_info_on)
        return;
    char line[SERVER_LINE_SIZE];
    std::snprintf(line, sizeof line, "%s has left the game.", name);
    msgline_add(line);
}

// The player's aircraft leaves the world (its slot reads 0xFE).
void take_out_of_world(int32_t index)
{
    drone *d = net_player_table[index].flown;
    // Does nothing when there is no aircraft, it is destroyed, or the player is already gone.
    // Otherwise the aircraft object leaves the world and the slot is marked removed.
    if (d == nullptr || d->destroyed || slot_of(index) == NET_SLOT_GONE)
        return;
    mobobj_remove(&d->object);
    set_slot(index, NET_SLOT_REMOVED);
}

// Other players flagged ready. server_host_wait compares this with net_player_count, so the own
// entry must not count.
int32_t ready_others()
{
    int32_t ready = 0;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        if (i != net_self_index && (net_player_table[i].flags & NET_FLAG_SERVER_READY) != 0)
            ready++;
    return ready;
}

// The players whose node has gone are out of the game.
void drop_vanished_players()
{
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        // Skips self, players already gone, and nodes still in use. Each vanished player lowers
        // net_player_count, which never drops below zero.
        if (i == net_self_index || slot_of(i) == NET_SLOT_GONE || net_node_in_use(i))
            continue;
        if (net_player_count > 0)
            net_player_count--;
        set_slot(i, NET_SLOT_GONE);
    }
}

void on_client_state(const uint8_t *message, int32_t sender, int32_t receive_time)
{
    // States are ignored outside a flight and from this node's own index.
    if (!flight_running || sender == net_self_index)
        return;
    net_player &p = net_player_table[sender];
    // net_position_read is given the current position as its fallback.
    p.position = net_position_read(message, NETMSG_POSITION, p.position);
    p.speed = netwire_get(message, NETMSG_SPEED);
    p.client_time = get_double(message, SERVER_CLIENT_TIME);
    p.receive_time = receive_time - server_time_base;
    p.flags |= NET_FLAG_CLIENT_STATE;
    server_state_count++;
    server_time_sum[sender] += p.client_time - server_time_base;
}

void on_server_states(const uint8_t *message)
{
    // Every slot, the own one included, takes its aircraft type. Positions are updated only while
    // a flight runs.
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        const uint8_t *at = message + SERVER_RECORDS_AT + SERVER_RECORD_SIZE * i;
        net_player &p = net_player_table[i];
        p.aircraft_type = get16(at + SERVER_RECORD_TYPE);
        if (flight_running)
            unpack_record(at, p);
    }
    server_states_seen = 1;
    // Any states message counts as the server being alive and pushes the silence deadline forward.
    server_deadline = ticks_now() + SERVER_SILENT_TICKS;
}

void on_host_end(int32_t sender)
{
    // server_message_ok lets this type through only from the server, so sender is the old server
    // whose name is printed.
    if (flight_running) {
        int32_t old = net_server_index;
        net_drop_node(old);
        server_deadline = ticks_now() + SERVER_SILENT_TICKS;
        take_out_of_world(old);
        // The dropped node fails in_game, so the role passes to the next player in play after it,
        // or to self when none is left.
        net_server_index = server_next_index(old);
        const char *name = net_player_table[sender].name;
        server_panel(SERVER_PANEL_ALERT, "%s LEFT", name);
        left_the_game(name);
    }
    // The handshake flags are cleared even when no flight runs.
    server_reset();
}

void on_client_end(int32_t sender)
{
    if (!flight_running)
        return;
    take_out_of_world(sender);
    const char *name = net_player_table[sender].name;
    server_panel(SERVER_PANEL_INFO, "%s left", name);
    left_the_game(name);
}

void on_scores(const uint8_t *message)
{
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        int32_t score = netwire_get(message, NETMSG_SCORES_AT + 4 * i);
        // Every slot whose incoming score differs from the stored one gets a "Scored" line. The
        // stored scores are replaced only after all comparisons.
        if (score != net_scores[i])
            server_panel(SERVER_PANEL_ALERT, "%s Scored", net_player_table[i].name);
    }
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        net_scores[i] = netwire_get(message, NETMSG_SCORES_AT + 4 * i);
}

void on_client_hello(const uint8_t *message, int32_t sender)
{
    net_player &p = net_player_table[sender];
    // A hello is taken only once the own ready flag is set, as server_host_wait does, and only
    // once per sender. Repeats do not change the recorded aircraft type.
    if ((net_player_table[net_self_index].flags & NET_FLAG_SERVER_READY) == 0 || (p.flags & NET_FLAG_SERVER_READY) != 0)
        return;
    p.flags |= NET_FLAG_SERVER_READY;
    p.aircraft_type = netwire_get(message, NETMSG_AIRCRAFT);
}

bool records_ok(const uint8_t *message)
{
    // Every slot's aircraft type must pass net_aircraft_valid, empty slots included, or the whole
    // states message is refused.
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        if (!net_aircraft_valid(get16(message + SERVER_RECORDS_AT + SERVER_RECORD_SIZE * i + SERVER_RECORD_TYPE)))
            return false;
    return true;
}

// Makes sure server_scores_report is registered with exit_register only once.
bool scores_reported_registered;
// The client's start wait: the tick by which a server heard announcing its
// start (35) counts as gone.
int32_t start_heard_until;

} // namespace

int32_t net_is_server()
{
    // The role needs a known own index (>= 0) equal to net_server_index.
    return server_session() && net_self_index >= 0 && net_self_index == net_server_index ? 1 : 0;
}

void server_reset()
{
    server_host_done = 0;
    server_ready_seen = 0;
    // start_heard_until is left as it is. With server_start_seen at 0 it is not consulted.
    server_states_seen = 1;
    server_start_seen = 0;
}

int32_t server_next_index(int32_t index)
{
    for (int32_t step = 1; step <= NET_PLAYERS_MAX; step++) {
        // The double modulo keeps the result in range for negative indices: index -1, step 1 gives
        // 0. Step NET_PLAYERS_MAX tries index itself last.
        int32_t i = ((index + step) % NET_PLAYERS_MAX + NET_PLAYERS_MAX) % NET_PLAYERS_MAX;
        if (in_game(i))
            return i;
    }
    // Self when no player is in game.
    return net_self_index;
}

void server_send_typed(int32_t type)
{
    if (!net_is_server())
        return;
    named_to_all(type);
    // The sending server counts itself as having seen ready and turns compaction off, as clients
    // do on receiving these messages.
    server_ready_seen = 1;
    net_set_compaction(0);
}

void server_send_ready()
{
    if (net_is_server())
        named_to_all(NETMSG_SERVER_READY);
}

void server_send_host_end() { server_send_typed(NETMSG_HOST_END); }

void server_send_client_end()
{
    // Only clients announce leaving; a server uses server_send_host_end.
    if (server_is_client())
        named_to_all(NETMSG_CLIENT_END);
}

void client_send_hello()
{
    if (!server_is_client())
        return;
    uint8_t bytes[NETMSG_SIZE] = {};
    message_start(bytes, NETMSG_CLIENT_HELLO, true);
    // The aircraft type goes to the server only, which records it in on_client_hello.
    netwire_put(bytes, NETMSG_AIRCRAFT, own_aircraft_type());
    net_send(net_server_index, bytes, NETMSG_SIZE);
    net_poll();
}

void client_send_state()
{
    if (!server_is_client())
        return;
    uint8_t bytes[NETMSG_SIZE] = {};
    message_start(bytes, NETMSG_CLIENT_STATE, false);
    // Without a player position, the position words stay zero.
    if (player_position != nullptr) {
        const obj_position &p = *player_position;
        netwire_put(bytes, NETMSG_POSITION, p.x);
        netwire_put(bytes, NETMSG_POSITION + 4, p.z);
        netwire_put(bytes, NETMSG_POSITION + 8, p.altitude);
        for (int32_t r = 0; r < 3; r++)
            for (int32_t c = 0; c < 3; c++)
                netwire_put(bytes, NETMSG_POSITION + 12 + 4 * (3 * r + c), p.matrix.m[r][c]);
    }
    netwire_put(bytes, NETMSG_SPEED, player_airspeed);
    // Whole seconds waited for the last states (an integer division by 200
    // ticks: the remainder is dropped).
    put_double(bytes, SERVER_CLIENT_TIME, frame_dt - server_wait_ticks / 200);
    net_send(net_server_index, bytes, NETMSG_SIZE);
    net_poll();
}

void server_send_states(int32_t client)
{
    if (!net_is_server() || client < 0 || client >= NET_PLAYERS_MAX)
        return;
    net_player &own = net_player_table[net_self_index];
    // The own entry is refreshed from the live aircraft before packing, so the record it sends
    // about itself is current.
    if (player_position != nullptr)
        own.position = *player_position;
    own.speed = player_airspeed;
    own.aircraft_type = own_aircraft_type();
    uint8_t bytes[NETMSG_SERVER_STATES_SIZE] = {};
    netwire_put(bytes, NETMSG_TYPE, NETMSG_SERVER_STATES);
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        pack_record(bytes + SERVER_RECORDS_AT + SERVER_RECORD_SIZE * i, net_player_table[i]);
    net_send(client, bytes, NETMSG_SERVER_STATES_SIZE);
    // Clears the recipient's client-state flag once its states have been sent.
    net_player_table[client].flags &= ~NET_FLAG_CLIENT_STATE;
}

void server_send_states_all()
{
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        if (i == net_self_index || !in_game(i))
            continue;
        server_send_states(i);
        // Polls after each send so the messages do not pile up.
        net_poll();
    }
}

void server_client_wait()
{
    // Only a client may wait here; the server index leads to a fatal error.
    if (net_self_index == net_server_index)
        fatal_error("server in client function ", SERVER_PATH, __LINE__);
    int32_t announced = 0;
    int32_t next = ticks_now();
    bool first = true;
    for (;;) {
        if (server_ready_seen)
            break;
        // The first pass sends at once, and later hellos follow every SERVER_HELLO_TICKS.
        if (first || deadline_passed(next)) {
            first = false;
            // Every announcement unanswered, and the server's start not heard
            // within the last silent spell: the flight goes on alone.
            bool start_heard = server_start_seen && !deadline_passed(start_heard_until);
            if (announced > net_retry_count && !start_heard) {
                // Giving up clears flight_running. The own ready flag below is set in either case.
                flight_running = 0;
                break;
            }
            client_send_hello();
            announced++;
            next = ticks_now() + SERVER_HELLO_TICKS;
        }
        net_poll_and_deliver();
    }
    net_player_table[net_self_index].flags |= NET_FLAG_SERVER_READY;
}

void server_host_wait()
{
    // Only the server may run this loop.
    if (net_self_index != net_server_index)
        fatal_error("client in server function", SERVER_PATH, __LINE__);
    server_host_done = 0;
    // The own ready flag must be set before polling, or on_client_hello ignores every hello.
    net_player_table[net_self_index].flags |= NET_FLAG_SERVER_READY;
    int32_t rounds = SERVER_START_ROUNDS;
    int32_t announcements = SERVER_START_ANNOUNCEMENTS;
    int32_t next = ticks_now();
    bool first = true;
    while (!server_host_done) {
        // Checked on every pass. After SERVER_START_ROUNDS full rounds without all players ready,
        // the flight does not run.
        if (rounds == 0) {
            flight_running = 0;
            return;
        }
        if (first || deadline_passed(next)) {
            first = false;
            // Each announcement also sets server_ready_seen on the server.
            server_send_typed(NETMSG_SERVER_START);
            next = ticks_now() + SERVER_START_TICKS;
            // Counted before vanished players are dropped in this round.
            if (ready_others() == net_player_count) {
                server_send_ready();
                server_send_states_all();
                server_host_done = 1;
                break;
            }
            // After every SERVER_START_ANNOUNCEMENTS announcements a round ends. Vanished players
            // are dropped, and ready and states go out even though not all have answered.
            if (--announcements == 0) {
                rounds--;
                announcements = SERVER_START_ANNOUNCEMENTS;
                drop_vanished_players();
                server_send_ready();
                server_send_states_all();
            }
        }
        net_poll_and_deliver();
    }
}

void server_timing()
{
    if (!net_is_server())
        return;
    double now = ticks_now();
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        net_player &p = net_player_table[i];
        if (i == net_self_index || p.flown == nullptr)
            continue;
        // Ticks since this player was last moved. Dead reckoning applies to each other player with
        // an aircraft.
        server_dt = now - p.receive_time;
        p.receive_time = now;
        int32_t *at[3] = {&p.position.x, &p.position.z, &p.position.altitude};
        for (int32_t k = 0; k < 3; k++) {
            // Speed times row 1 of the orientation gives the motion along each axis. A step of 100
            // over 200 ticks moves 100 × 200 × 0.005 = 100 units.
            double step = fixed_mul(p.speed, p.position.matrix.m[1][k]);
            double moved = *at[k] + std::nearbyint(step * server_dt * SERVER_SECONDS_PER_TICK);
            // x and z are clamped to 0 to SERVER_WORLD_MAX; altitude only to the int32 range.
            double low = k < 2 ? 0.0 : INT32_MIN;
            double high = k < 2 ? SERVER_WORLD_MAX : INT32_MAX;
            // A NaN result leaves that axis unchanged.
            if (std::isnan(moved))
                continue;
            *at[k] = static_cast<int32_t>(moved < low ? low : (moved > high ? high : moved));
        }
    }
}

void server_score_own_kill()
{
    // Only the server counts its own kill and broadcasts the scores; a client just shows its
    // current score.
    if (net_is_server()) {
        net_scores[net_self_index]++;
        server_send_scores();
    }
    if (net_self_index < 0 || net_self_index >= NET_PLAYERS_MAX)
        return;
    char line[SERVER_LINE_SIZE];
    std::snprintf(line, sizeof line, "Score : %d", net_scores[net_self_index]);
    message_panel_print(line, SERVER_PANEL_ALERT, SERVER_PANEL_TICKS);
}

void server_receive_kill(int32_t sender)
{
    // Senders outside the table are ignored before the score is indexed.
    if (sender < 0 || sender >= NET_PLAYERS_MAX)
        return;
    server_panel(SERVER_PANEL_ALERT, "%s Scored", net_player_table[sender].name);
    net_scores[sender]++;
    server_send_scores();
}

bool server_message_ok(int32_t type, const uint8_t *message, int32_t node)
{
    // Server-origin checks compare the sending node with net_server_index.
    bool from_server = node == net_server_index;
    switch (type) {
    case NETMSG_CLIENT_STATE:
        // Accepted from any node, when the position passes net_position_in_world and the client
        // time is finite.
        return net_position_in_world(message, NETMSG_POSITION) && std::isfinite(get_double(message, SERVER_CLIENT_TIME));
    case NETMSG_SERVER_STATES:
        // Only the server's own states are taken, never by the server itself, and only when every
        // record's type is valid.
        return from_server && !net_is_server() && records_ok(message);
    case NETMSG_SERVER_READY:
    case NETMSG_SERVER_START:
        return from_server;
    case NETMSG_HOST_END:
    case NETMSG_SCORES:
        return from_server && !net_is_server();
    case NETMSG_CLIENT_END:
        return true;
    case NETMSG_CLIENT_HELLO:
        // Hellos are accepted only by the server, and only with a valid aircraft type.
        return net_is_server() && net_aircraft_valid(netwire_get(message, NETMSG_AIRCRAFT));
    default:
        // 34 (nothing sends it) would make the receiver the server.
        return false;
    }
}

void server_receive(int32_t type, const uint8_t *message, int32_t node, int32_t receive_time)
{
    switch (type) {
    case NETMSG_CLIENT_STATE:
        on_client_state(message, node, receive_time);
        break;
    case NETMSG_SERVER_STATES:
        on_server_states(message);
        break;
    case NETMSG_SERVER_READY:
        // Ends server_client_wait and counts as the server being heard.
        server_ready_seen = 1;
        server_deadline = ticks_now() + SERVER_SILENT_TICKS;
        net_set_compaction(0);
        break;
    case NETMSG_HOST_END:
        on_host_end(node);
        break;
    case NETMSG_CLIENT_END:
        on_client_end(node);
        break;
    case NETMSG_SERVER_START:
        server_start_seen = 1;
        // Lets server_client_wait go past its retry limit for SERVER_SILENT_TICKS after each start
        // heard.
        start_heard_until = ticks_now() + SERVER_SILENT_TICKS;
        net_set_compaction(0);
        break;
    case NETMSG_SCORES:
        on_scores(message);
        break;
    case NETMSG_CLIENT_HELLO:
        on_client_hello(message, node);
        break;
    default:
        break;
    }
}

void server_scores_report()
{
    // Reports only when run hashing is enabled. Scores enter the hash as little-endian words and
    // are printed one line at exit.
    if (!run_hash_enabled())
        return;
    uint8_t bytes[4 * NET_PLAYERS_MAX];
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        netwire_put(bytes, 4 * i, net_scores[i]);
    run_hash_add(bytes, sizeof bytes);
    std::printf("net scores");
    for (int32_t score : net_scores)
        std::printf(" %d", score);
    std::printf("\n");
    std::fflush(stdout);
}

void server_scores_report_register()
{
    if (scores_reported_registered)
        return;
    scores_reported_registered = true;
    // Runs server_scores_report once at exit.
    exit_register(server_scores_report);
}

// The network session's messages: the player table, the session globals and
// the sender of each message type. A message is built in a zeroed record, so
// no byte of an earlier message or of another peer ever leaves with it.
#include "source/apnet/netmsg.h"

#include <cstdio>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/network/netnode.h"
#include "library/system/input.h"
#include "source/apnet/links.h"
#include "source/apnet/netwire.h"
#include "source/apnet/server.h"
#include "source/drone/drone.h"
#include "source/menus/missions/mload.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/sound/stepev.h"
#include "source/warmodel/war.h"
#include "source/weapons/targets.h"
#include "library/3dvisual/3dbuild.h"

// Set while a session runs. Every sender in this file returns at once while it is zero, and
// on_menu_event clears it when the other machine reports its menu closed.
int32_t net_active;
// -1 means this machine has no index yet. In that case netmsg_own_drone returns null,
// netmsg_own_side_word returns 1, net_send_resync stops with a fatal error, and the hello, respawn
// and crash messages carry 0 where the player's own entry would be read.
int32_t net_self_index = -1;
// One entry per node, as the static_assert in net_players_follow_nodes requires. Bits 8..15 of an
// entry's flags hold either a slot state (gone 0xFF, removed 0xFE) or, for a player in the game,
// his own index.
net_player net_player_table[NET_PLAYERS_MAX];
int32_t net_player_count;
// Sent whole by server_send_scores, one word per player starting at offset 24.
int32_t net_scores[NET_PLAYERS_MAX];
int32_t net_client_server;
// netrecv_sender_ok takes a FROM_SERVER message only from a greeted node equal to this index.
int32_t net_server_index;
int32_t net_channel;
char net_self_name[NET_NAME_SIZE];
// Written by apnet_receive_dispatch just before an accepted message is handled, so it names the
// sender of the message in hand.
int32_t net_sender_index;
// on_kill sets it to the reported victim. on_collision sets it to the player found flying the
// collided drone, or -1 when there is none.
int32_t net_victim_index;
// A nonzero entry makes on_state and on_pilot_packet ignore further messages from that player.
// net_states_received counts the messages they took.
int32_t net_state_seen[NET_PLAYERS_MAX];
int32_t net_states_received;
// The same per-player guard for on_resync. net_resyncs_received counts accepted resyncs.
int32_t net_resync_seen[NET_PLAYERS_MAX];
int32_t net_resyncs_received;
// The mission index of the last menu choice that mission_select_nth accepted. A later mission
// click is delivered with this index in place of the sender's x.
int32_t net_mission_pick;
// Read by net_aircraft_type. With the default 3, the aircraft type becomes 606.
uint8_t net_aircraft_choice = NET_AIRCRAFT_CHOICE_DEFAULT;

namespace {

// Passed with __LINE__ to fatal_error as the place of the failure.
const char *const NETMSG_PATH = "\\source\\apnet\\netmsg";

// Client/server games have no resync: the number the fatal report names.
enum : int32_t { NET_PEER_CHECK_RESYNC = 20 };

// The aircraft object types of the choices.
enum : int32_t { NET_AIRCRAFT_Z44 = 64, NET_AIRCRAFT_TWO = 607, NET_AIRCRAFT_THREE = 606 };

// A record with its type; the sender's name and index when named.
struct netmsg_out {
    // Sized for the largest record, 516 bytes. The zero initialiser means every field a sender
    // leaves alone travels as zero. Most senders send only the first NETMSG_SIZE (488) bytes.
    uint8_t bytes[NETMSG_SERVER_STATES_SIZE] = {};
    // Writes the type at offset 0, and the name at offset 4 when named. The name's final byte
    // stays zero from the initialiser.
    explicit netmsg_out(int32_t type, bool named = true)
    {
        netwire_put(bytes, NETMSG_TYPE, type);
        if (named)
            std::memcpy(bytes + NETMSG_NAME, net_self_name, NET_NAME_SIZE - 1);
        // The index is written even for unnamed messages. netrecv_check drops any index-carrying
        // type whose index differs from the sending node.
        netwire_put(bytes, NETMSG_INDEX, net_self_index);
    }
    void put(int32_t offset, int32_t value) { netwire_put(bytes, offset, value); }
};

// Sends the first length bytes to every node, then polls the transport.
void netmsg_to_all(const netmsg_out &m, int32_t length = NETMSG_SIZE)
{
    net_send_all(m.bytes, length);
    net_poll();
}

// Lays out 12 words, 48 bytes in all. x, z and altitude sit at +0, +4 and +8, then the 3x3 matrix
// row by row from +12. For example, row 1, column 2 lands at offset+12+4*5 = offset+32.
void netmsg_put_position(netmsg_out &m, int32_t offset, const obj_position &p)
{
    m.put(offset, p.x);
    m.put(offset + 4, p.z);
    m.put(offset + 8, p.altitude);
    for (int32_t r = 0; r < 3; r++)
        for (int32_t c = 0; c < 3; c++)
            m.put(offset + 12 + 4 * (3 * r + c), p.matrix.m[r][c]);
}

// The player's own drone, found by the player's task and the own index.
drone *netmsg_own_drone()
{
    // No task or no own index gives null. Otherwise the drone is looked up by the task's number
    // and the own index.
    if (user_task == nullptr || net_self_index < 0)
        return nullptr;
    return drone_find(user_task->number, net_self_index);
}

// The word is 1 while there is no own index, -1 when the side flag is set, and 0 otherwise.
// on_hello keeps only bit 0, so both -1 and 1 set the side flag on the receiver and only 0 clears
// it.
int32_t netmsg_own_side_word()
{
    if (net_self_index < 0)
        return 1;
    return (net_player_table[net_self_index].flags & NET_FLAG_SIDE) != 0 ? -1 : 0;
}

// The drone a target names, or null.
const drone *netmsg_drone_of(const target_record &t)
{
    // Only a mobile target whose object is owned by a drone yields that drone. Ground targets and
    // other owners give null.
    if (t.kind != TARGET_MOBILE || t.object == nullptr)
        return nullptr;
    const obj_instance *o = static_cast<const obj_instance *>(t.object);
    return o->owner_kind == OWNER_DRONE ? static_cast<const drone *>(o->owner) : nullptr;
}

// A named record carrying only type, name and index.
void netmsg_simple(int32_t type)
{
    if (!net_active)
        return;
    netmsg_out m(type);
    netmsg_to_all(m);
}

} // namespace

// Keeps as much of the text as NET_NAME_SIZE-1 bytes hold, then ends it with a zero.
void net_name_connecting(char name[NET_NAME_SIZE])
{
    std::memcpy(name, "Connecting ....", NET_NAME_SIZE - 1);
    name[NET_NAME_SIZE - 1] = 0;
}

// Choices 1 and 4 share the first type. Any choice outside 1-4 keeps the caller's current type.
int32_t net_aircraft_type(int32_t current)
{
    switch (net_aircraft_choice) {
    case 1:
    case 4:
        return NET_AIRCRAFT_Z44;
    case 2:
        return NET_AIRCRAFT_TWO;
    case 3:
        return NET_AIRCRAFT_THREE;
    default:
        return current;
    }
}

namespace {

// A waiting slot is zeroed, named by net_name_connecting, and given slot byte 0xFF with the side
// flag set. net_in_game never takes it for a player.
void net_player_waiting(net_player &p)
{
    std::memset(&p, 0, sizeof p);
    net_name_connecting(p.name);
    p.flags = NET_SLOT_GONE << NET_PLAYER_INDEX_SHIFT | NET_FLAG_SIDE;
}

// The slot byte: a player's own index while he is in the game, or a state value otherwise.
uint32_t net_slot_of(const net_player &p) { return (p.flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT; }

} // namespace

// origin[i] is the old index whose entry now belongs at i. A copy of the whole table is taken
// first, so entries can move in any order without reading one already overwritten. For example,
// with origin[1] = 2, old entry 2 moves to 1, its slot byte 2 becomes 1, and an own index of 2
// becomes 1.
void net_players_follow_nodes(const int32_t origin[NET_PLAYERS_MAX], int32_t dropped)
{
    static_assert(static_cast<int32_t>(NET_PLAYERS_MAX) == static_cast<int32_t>(NET_NODES_MAX), "a player per node");
    net_player before[NET_PLAYERS_MAX];
    std::memcpy(before, net_player_table, sizeof before);
    int32_t self = -1;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        const int32_t from = origin[i];
        net_player &p = net_player_table[i];
        if (from == dropped) {
            net_player_waiting(p);
            continue;
        }
        // Taken from the copy, never from the live table.
        p = before[from];
        // Only a live slot byte, one that held the old index, is renumbered. Waiting, gone and
        // removed states move unchanged.
        if (net_slot_of(p) == static_cast<uint32_t>(from))
            p.flags = (p.flags & ~NET_PLAYER_INDEX_MASK) | static_cast<uint32_t>(i) << NET_PLAYER_INDEX_SHIFT;
        if (from == net_self_index)
            self = i;
    }
    // An own index of -1 stays -1. If the own node was the dropped one, self was never set and the
    // own index becomes -1.
    if (net_self_index >= 0 && net_self_index < NET_PLAYERS_MAX)
        net_self_index = self;
}

// Every slot becomes waiting, the lobby's game type word is set to 1, and the link respawns are
// cleared.
void net_reset_players()
{
    for (net_player &p : net_player_table)
        net_player_waiting(p);
    netlobby_options[NETLOBBY_GAME_TYPE_WORD] = 1;
    links_respawn_clear();
}

// Broadcast rather than sent to the node table, because netrecv_admits lets a hello in from an
// address not yet in the table, outside a flight. The side word and aircraft type fill the
// receiver's entry in on_hello.
void net_send_hello()
{
    if (!net_active)
        return;
    net_connecting_banner();
    netlobby_players_refresh();
    netmsg_out m(NETMSG_HELLO);
    m.put(NETMSG_HELLO_SIDE, netmsg_own_side_word());
    m.put(NETMSG_AIRCRAFT, net_self_index >= 0 ? net_player_table[net_self_index].aircraft_type : 0);
    net_send_broadcast(m.bytes, NETMSG_SIZE);
    net_poll();
}

// Unnamed, and sent to the one node that said hello. The receiver answers it in on_count by
// recounting and redrawing its lobby.
void net_send_count_answer(int32_t node)
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_COUNT_ANSWER, false);
    net_send(node, m.bytes, NETMSG_SIZE);
    net_poll();
}

// The header is unnamed, but the name field is filled from the argument. strncpy stops at
// NET_NAME_SIZE-1 bytes, so the field's last byte keeps its zero. The name is then also set
// locally.
void net_send_rename(const char *name)
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_RENAME, false);
    if (name != nullptr)
        std::strncpy(reinterpret_cast<char *>(m.bytes + NETMSG_NAME), name, NET_NAME_SIZE - 1);
    net_send_broadcast(m.bytes, NETMSG_SIZE);
    net_poll();
    net_set_name(name);
}

// Five option words at offsets 24..43. A receiver drops the message unless each word is 0 or 1.
void net_send_frontend_state()
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_FRONTEND_STATE, false);
    for (int32_t i = 0; i < NETMSG_OPTIONS_WORDS; i++)
        m.put(NETMSG_OPTIONS + 4 * i, netlobby_options[i]);
    netmsg_to_all(m);
}

// The event's five words sit at 48..67. The receiver overwrites the y word at +12 with -1 before
// delivering it.
void net_send_menu_event(int32_t sub_code, const input_event *event)
{
    if (!net_active || event == nullptr)
        return;
    netmsg_out m(NETMSG_MENU_EVENT);
    m.put(NETMSG_MENU_CODE, sub_code);
    m.put(NETMSG_MENU_EVENT_AT, event->type);
    m.put(NETMSG_MENU_EVENT_AT + 4, event->code);
    m.put(NETMSG_MENU_EVENT_AT + 8, event->x);
    m.put(NETMSG_MENU_EVENT_AT + 12, event->y);
    m.put(NETMSG_MENU_EVENT_AT + 16, event->time);
    netmsg_to_all(m);
}

// Speed at 68 and direction at 72. These are the only fields on_wind reads.
void net_send_wind()
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_WIND);
    m.put(NETMSG_WIND_SPEED, mission_wind_speed);
    m.put(NETMSG_WIND_DIRECTION, mission_wind_direction);
    netmsg_to_all(m);
    net_set_name(net_self_name);
}

// The marks are hidden and the options sent before the reset itself. Receivers take the reset only
// from the server's node.
void net_send_ready_reset()
{
    if (!net_active)
        return;
    netlobby_marks_hide();
    net_send_frontend_state();
    netmsg_simple(NETMSG_READY_RESET);
}

// Both checks end the program. A resync is refused in client/server games, and also when this
// machine has no index.
void net_send_resync()
{
    if (!net_active)
        return;
    if (net_client_server)
        fatal_error("client server games when should be peer-peer (%d)", NETMSG_PATH, __LINE__,
                    NET_PEER_CHECK_RESYNC);
    if (net_self_index == -1)
        fatal_error("Network not setup correctly. Please check network connection and installation",
                    NETMSG_PATH, __LINE__);
    netmsg_out m(NETMSG_RESYNC);
    // The whole position, orientation too: the receiver keeps all 48 bytes.
    if (drone *d = netmsg_own_drone())
        netmsg_put_position(m, NETMSG_POSITION, d->position);
    // The receiver applies both seeds only when the message comes from player 0.
    m.put(NETMSG_WAR_RANDOM, war_random_get_seed());
    m.put(NETMSG_GAME_RANDOM, game_random_get_seed());
    netmsg_to_all(m);
}

// Unnamed. The position is written only when player_position is set. The speed shares offset 72
// with a hello's side word.
void net_send_state()
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_STATE, false);
    if (player_position != nullptr)
        netmsg_put_position(m, NETMSG_POSITION, *player_position);
    m.put(NETMSG_SPEED, player_airspeed);
    const target_record &t = designated_target;
    // A ground target sends three words at 476, 480 and 484. A drone target sends its number at
    // 476 and its task at 480. With neither, the kind stays 0, NET_TARGET_NONE.
    if (t.kind == TARGET_GROUND) {
        m.put(NETMSG_TARGET_KIND, NET_TARGET_GROUND);
        for (int32_t i = 0; i < 3; i++)
            m.put(NETMSG_TARGET + 4 * i, t.position[i]);
    } else if (const drone *d = netmsg_drone_of(t)) {
        m.put(NETMSG_TARGET_KIND, NET_TARGET_DRONE);
        m.put(NETMSG_TARGET, d->number);
        m.put(NETMSG_TASK, d->task_of != nullptr ? d->task_of->number : 0);
    }
    netmsg_to_all(m);
}

// The aim words are written only when aim is given. Otherwise they stay zero, and the receiver may
// still copy them as a gun's aim.
void net_send_launch(int32_t weapon, int32_t aux, const int32_t aim[3], int32_t aim_kind)
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_LAUNCH);
    m.put(NETMSG_WEAPON, weapon);
    m.put(NETMSG_LAUNCH_AUX, aux);
    m.put(NETMSG_TARGET_KIND, aim_kind);
    if (aim != nullptr)
        for (int32_t i = 0; i < 3; i++)
            m.put(NETMSG_TARGET + 4 * i, aim[i]);
    netmsg_to_all(m);
}

// In a client/server game the own kill is scored before the message leaves. The receiver accepts
// the victim only if he is another player in the game.
void net_send_kill(int32_t player_index)
{
    if (!net_active)
        return;
    if (net_client_server)
        server_score_own_kill();
    netmsg_out m(NETMSG_KILL);
    m.put(NETMSG_TARGET, player_index);
    m.put(NETMSG_TASK, user_task != nullptr ? user_task->number : 0);
    netmsg_to_all(m);
}

void net_send_leave()
{
    netmsg_simple(NETMSG_LEAVE);
}

void net_session_quit()
{
    netmsg_simple(NETMSG_QUIT);
}

// Carries the position and aircraft type. The receiver drops the message unless x and z are within
// the world and the type is 0 or a known object type.
void net_send_respawn()
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_RESPAWN);
    if (player_position != nullptr)
        netmsg_put_position(m, NETMSG_POSITION, *player_position);
    m.put(NETMSG_AIRCRAFT, net_self_index >= 0 ? net_player_table[net_self_index].aircraft_type : 0);
    netmsg_to_all(m);
}

// The low 16 bits of the drone key travel sign-extended, and the bits from NET_TASK_SHIFT up
// travel as the task. For example, key 0x0003FFFE sends target -2 and task 3.
void net_send_crash()
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_CRASH);
    int32_t key = net_self_index >= 0 ? net_player_table[net_self_index].drone_key : 0;
    m.put(NETMSG_TARGET, static_cast<int16_t>(key & 0xFFFF));
    m.put(NETMSG_TASK, key >> NET_TASK_SHIFT);
    netmsg_to_all(m);
}

void net_send_collision(int32_t drone_number, int32_t task_number)
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_COLLISION);
    m.put(NETMSG_TARGET, drone_number);
    m.put(NETMSG_TASK, task_number);
    netmsg_to_all(m);
}

void net_send_chaff()
{
    netmsg_simple(NETMSG_CHAFF);
}

void net_send_flare()
{
    netmsg_simple(NETMSG_FLARE);
}

// Copies the 104 bytes to offsets 24..127, where apser_apply_pilot_packet reads them on the
// receiver.
void net_send_pilot_packet(const uint8_t packet[NETMSG_PILOT_SIZE])
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_PILOT_PACKET);
    std::memcpy(m.bytes + NETMSG_PILOT, packet, NETMSG_PILOT_SIZE);
    netmsg_to_all(m);
}

// The own flag row is shown locally first, in the first table. Any nonzero state travels as -1;
// the receiver shows 1 for any nonzero word.
void net_send_flag_state(int32_t state)
{
    if (!net_active)
        return;
    if (net_self_index >= 0)
        netlobby_show_flag(static_cast<int32_t>(net_player_table[net_self_index].flags & NET_FLAG_LOBBY_ROW), 1);
    netmsg_out m(NETMSG_FLAG_STATE, false);
    m.put(NETMSG_FLAG_SIDE, state != 0 ? -1 : 0);
    netmsg_to_all(m);
}

// NET_PLAYERS_MAX score words from offset 24 on.
void server_send_scores()
{
    if (!net_active)
        return;
    netmsg_out m(NETMSG_SCORES);
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        m.put(NETMSG_SCORES_AT + 4 * i, net_scores[i]);
    netmsg_to_all(m);
}

// A bare record: type 37 and nothing else. netmsg_carries_index exempts this type from the index
// check on receipt.
void net_send_37()
{
    if (!net_active)
        return;
    uint8_t bytes[NETMSG_SIZE] = {};
    netwire_put(bytes, NETMSG_TYPE, NETMSG_START_GAME);
    net_send_all(bytes, NETMSG_SIZE);
    net_poll();
}

// A 24-byte record. Mode and weather are words, while position, time and crash are single bytes.
// The receiver accepts only 0 or 1 in each byte and flips the position.
void net_send_menu_settings(int32_t mode, int32_t position, int32_t weather, int32_t time, int32_t crash)
{
    if (!net_active)
        return;
    uint8_t bytes[NETMSG_MENU_SETTINGS_SIZE] = {};
    netwire_put(bytes, NETMSG_TYPE, NETMSG_MENU_SETTINGS);
    netwire_put(bytes, NETMSG_SETTINGS_MODE, mode);
    bytes[NETMSG_SETTINGS_POSITION] = static_cast<uint8_t>(position);
    netwire_put(bytes, NETMSG_SETTINGS_WEATHER, weather);
    bytes[NETMSG_SETTINGS_TIME] = static_cast<uint8_t>(time);
    bytes[NETMSG_SETTINGS_CRASH] = static_cast<uint8_t>(crash);
    net_send_all(bytes, NETMSG_MENU_SETTINGS_SIZE);
    net_poll();
}

void net_send_chat(const char *text)
{
    if (!net_active || text == nullptr)
        return;
    netmsg_out m(NETMSG_CHAT);
    // Up to 80 bytes fill offsets 24..103. A text of 80 or more characters leaves the field
    // unended, but byte 104 stays zero from the initialiser.
    std::strncpy(reinterpret_cast<char *>(m.bytes + NETMSG_CHAT_TEXT), text, NETMSG_CHAT_SIZE);
    netmsg_to_all(m);
    char line[160];
    // The local echo prints at most 80 characters of the field. With "> ", the name and ": ", it
    // fits the 160-byte line.
    std::snprintf(line, sizeof line, "> %s: %.80s", net_self_name, reinterpret_cast<const char *>(m.bytes + NETMSG_CHAT_TEXT));
    msgline_add(line);
}

/*
 * Gives the session tests a fake clock, a pause that moves it, and a record of panel and
 * message-window text, by defining the linker's wrapper symbols that the networking code's calls
 * reach. test_message builds a peer's packet field by field, and deliver hands it to
 * apnet_receive_dispatch as a net_packet from a node. SetUp leaves three players on nodes 0 to 2
 * with this machine as player 0. TearDown returns every queued packet to the pool before it drops
 * the nodes.
 */
#include "session_fixture.h"

#include <cstring>

#include "library/maths/random.h"
#include "source/apnet/links.h"
#include "source/fxgloop.h"

int32_t fake_ticks;
std::function<void()> fake_pause_hook;
std::vector<std::string> panel_lines;
std::vector<std::string> window_lines;

extern "C" {
int32_t __wrap__Z9ticks_nowv() { return fake_ticks; }
// Moves the clock before the hook runs, so a hook that delivers a message during a wait sees the
// new tick.
void __wrap__Z11ticks_pausev()
{
    fake_ticks++;
    if (fake_pause_hook)
        fake_pause_hook();
}
void __wrap__Z19message_panel_printPKcii(const char *text, int32_t, int32_t) { panel_lines.emplace_back(text); }
void __wrap__Z11msgline_addPKc(const char *text) { window_lines.emplace_back(text); }
}

test_message::test_message(int32_t type, int32_t index, const char *name)
{
    put(NETMSG_TYPE, type);
    // At most 8 bytes are copied, and a shorter name is padded with zeros; a name of 8 or more
    // characters leaves the field with no zero after it.
    std::strncpy(reinterpret_cast<char *>(bytes + NETMSG_NAME), name, 8);
    put(NETMSG_INDEX, index);
}

test_message &test_message::position(int32_t x, int32_t z, int32_t altitude)
{
    put(NETMSG_POSITION, x).put(NETMSG_POSITION + 4, z).put(NETMSG_POSITION + 8, altitude);
    // The matrix follows the three words row by row, four bytes an entry: row 1, column 2 lands at
    // +12 + 4 * 5 = +32.
    for (int32_t r = 0; r < 3; r++)
        for (int32_t c = 0; c < 3; c++)
            put(NETMSG_POSITION + 12 + 4 * (3 * r + c), r == c ? 0x7FFFFFFF : 0);
    return *this;
}

void deliver(const test_message &m, int32_t node)
{
    net_packet p{};
    p.node = node;
    p.length = m.length;
    // The whole data buffer is copied, not just length bytes, so bytes past the length arrive as
    // test_message holds them.
    std::memcpy(p.data, m.bytes, sizeof p.data);
    apnet_receive_dispatch(&p);
}

void SessionTest::SetUp()
{
    fake_ticks = 0;
    fake_pause_hook = nullptr;
    panel_lines.clear();
    window_lines.clear();
    net_dropped = 0;
    net_active = 1;
    net_client_server = 0;
    net_server_index = 0;
    net_type = NET_TYPE_IPX;
    net_compact_nodes = 1;
    game_mode = GAME_DEATH_MATCH;
    flight_running = 1;
    flight_end_reason = 0;
    msgline_info_on = 1;
    // A fixed seed makes each test's random draws repeat.
    random_srand(0);
    net_reset_players();
    net_leaves_clear();
    std::memset(net_state_seen, 0, sizeof net_state_seen);
    std::memset(net_resync_seen, 0, sizeof net_resync_seen);
    std::memset(net_wait_skipped, 0, sizeof net_wait_skipped);
    net_states_received = net_resyncs_received = 0;
    player_task.number = 7;
    for (int32_t i = 0; i < 3; i++) {
        drones[i] = drone{};
        drones[i].number = i;
        drones[i].task_of = &player_task;
        drones[i].object.position = &drones[i].position;
        net_player_table[i].flown = &drones[i];
        net_player_table[i].flags = static_cast<uint32_t>(i) << NET_PLAYER_INDEX_SHIFT;
        net_player_table[i].name[0] = 'P';
        net_player_table[i].name[1] = static_cast<char>('0' + i);
        net_player_table[i].name[2] = 0;
    }
    net_self_index = 0;
    // Three table entries are filled, but only two count as players.
    net_player_count = 2;
    std::snprintf(net_self_name, sizeof net_self_name, "P0");
    // Players 0, 1 and 2 on transport nodes 0, 1 and 2, each having said
    // hello.
    for (int32_t i = 0; i < 3; i++) {
        net_register_sender(session_node_address(i).data());
        net_node_greet(i);
    }
}

std::array<uint8_t, NET_ADDRESS_SIZE> session_node_address(int32_t player)
{
    // The ninth byte is 0x10 times (player + 1), giving 0x10, 0x20 and 0x30 for players 0 to 2, so
    // the addresses rise with the player index.
    return {0, 0, 0, 0, 127, 0, 0, 1, static_cast<uint8_t>(0x10 * (player + 1)), 0};
}

void SessionTest::TearDown()
{
    // Nodes are walked from the highest down, and each node's queued packets are released before a
    // node still in use is dropped.
    for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--) {
        while (net_packet *p = net_take_send(i))
            net_packet_release(p);
        if (net_nodes[i].in_use)
            net_drop_node(i);
    }
    while (net_packet *p = net_take_broadcast())
        net_packet_release(p);
    for (net_player &p : net_player_table)
        p = net_player{};
    net_active = 0;
    net_type = NET_TYPE_NONE;
    net_self_index = -1;
    net_player_count = 0;
    flight_running = 0;
    game_mode = GAME_SINGLE;
    msgline_info_on = 0;
    fake_pause_hook = nullptr;
}

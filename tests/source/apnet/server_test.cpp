// Client/server games on the scripted clock: the packed states against a
// packer of the test's own, dead reckoning against a reference in doubles,
// the hand-over of the server role, the start handshake's give-ups, the
// scores, and hostile messages of the client/server kinds dropped.
#include <cmath>
#include <cstring>

#include "library/network/netnode.h"
#include "platform/host/runhash.h"
#include "nodes_fixture.h"
#include "source/apnet/links.h"
#include "source/apnet/server.h"
#include "source/fxgloop.h"
#include "source/models/models.h"

namespace {

class ServerTest : public NodesTest {
protected:
    // Starts each test in client/server mode with player 0 serving and the handshake counters
    // cleared. The silence deadline counts from tick 0.
    void SetUp() override
    {
        NodesTest::SetUp();
        net_client_server = 1;
        net_server_index = 0;
        net_retry_count = SERVER_RETRIES_DEFAULT;
        server_reset();
        server_deadline = SERVER_SILENT_TICKS;
        server_wait_ticks = 0;
        server_time_base = 0;
        server_state_count = 0;
        std::memset(net_scores, 0, sizeof net_scores);
    }
    void TearDown() override
    {
        // Client/server mode and the retry count go back to their defaults so later fixtures start
        // from the plain game.
        net_client_server = 0;
        net_retry_count = SERVER_RETRIES_DEFAULT;
        server_reset();
        std::memset(net_scores, 0, sizeof net_scores);
        NodesTest::TearDown();
    }
};

// The test's own packer of message 30: a record per player of x, z and
// altitude / 16 and the speed in 24 bits, the type in 16, the rows' top 16
// bits.
struct record {
    // x, z and altitude lose their low 4 bits when packed; speed keeps its low 24 bits and type
    // its low 16.
    int32_t x, z, altitude, speed, type;
    int16_t rows[9];
};

// Puts a 4-byte header before 32 bytes per player. Bytes 0 to 8 hold x, z and altitude shifted
// right by 4, three bytes each with the low byte first. Bytes 9 to 11 hold speed, 12 and 13 hold
// type, and 14 to 31 hold the nine rows, low byte first. For example, x 0x0FFFFFFF packs as FF FF
// FF.
test_message states_message(const record (&records)[NET_PLAYERS_MAX])
{
    test_message m(NETMSG_SERVER_STATES, 0, "");
    // Bytes after the header are zeroed so unset players read as all zeros.
    std::memset(m.bytes + 4, 0, NETMSG_SERVER_STATES_SIZE - 4);
    m.length = NETMSG_SERVER_STATES_SIZE;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        uint8_t *at = m.bytes + 4 + 32 * i;
        const record &r = records[i];
        int32_t fields[4] = {r.x >> 4, r.z >> 4, r.altitude >> 4, r.speed};
        for (int32_t f = 0; f < 4; f++)
            for (int32_t b = 0; b < 3; b++)
                at[3 * f + b] = static_cast<uint8_t>(fields[f] >> (8 * b));
        at[12] = static_cast<uint8_t>(r.type);
        at[13] = static_cast<uint8_t>(r.type >> 8);
        for (int32_t e = 0; e < 9; e++) {
            at[14 + 2 * e] = static_cast<uint8_t>(r.rows[e]);
            at[15 + 2 * e] = static_cast<uint8_t>(r.rows[e] >> 8);
        }
    }
    return m;
}

TEST_F(ServerTest, StatesArriveAsTheIndependentPackerPutThem)
{
    become(1);
    record records[NET_PLAYERS_MAX] = {};
    // Worked values: x 0x0FFFFFFF comes back as 0x0FFFFFF0, and altitude 0x40010, a multiple of
    // 16, comes back exactly. Speed -4321 is sent in 24 bits and must return with its sign. Row
    // tops of 0x5A82 are about 0.7071, expected back near 1518500249.
    records[0] = {0x0FFFFFFF, 0x1234567, 0x40010, -4321, 64, {0x7FFF, 0, 0, 0, 0x5A82, 0x5A82, 0, -0x5A82, 0x5A82}};
    records[2] = {16, 32, 48, 0x7FFFFF, 607, {0x7FFF, 0, 0, 0, 0x7FFF, 0, 0, 0, 0x7FFF}};
    records[3] = {0, 0, 0, 0, 606, {}};
    // A value set beforehand shows that slot 3's all-zero rows do not overwrite the orientation.
    net_player_table[3].position.matrix.m[1][1] = 12345;
    deliver(states_message(records), 0);
    ASSERT_EQ(net_dropped, 0);
    const net_player &server = net_player_table[0];
    EXPECT_EQ(server.position.x, 0x0FFFFFF0);
    EXPECT_EQ(server.position.z, 0x1234560);
    EXPECT_EQ(server.position.altitude, 0x40010);
    EXPECT_EQ(server.speed, -4321);
    EXPECT_EQ(server.aircraft_type, 64);
    // Rows renormalised: the 16-bit tops come back as unit 1.31 rows (to
    // within the normaliser's rounding).
    EXPECT_NEAR(server.position.matrix.m[0][0], 0x7FFFFFFF, 0x10000);
    EXPECT_NEAR(server.position.matrix.m[1][1], 1518500249, 40000);
    EXPECT_NEAR(server.position.matrix.m[2][1], -1518500249, 40000);
    EXPECT_EQ(server.position.matrix.m[1][1], server.position.matrix.m[1][2]);
    EXPECT_EQ(net_player_table[2].speed, 0x7FFFFF);
    // An empty slot's zero rows keep the last orientation.
    EXPECT_EQ(net_player_table[3].position.matrix.m[1][1], 12345);
    EXPECT_EQ(net_player_table[3].aircraft_type, 606);
    EXPECT_EQ(server_states_seen, 1);
    // A states arrival moves the silence deadline to SERVER_SILENT_TICKS past the current tick.
    EXPECT_EQ(server_deadline, fake_ticks + SERVER_SILENT_TICKS);
    // Outside a flight only the aircraft types are taken.
    flight_running = 0;
    records[2].type = 64;
    records[2].x = 4096;
    deliver(states_message(records), 0);
    EXPECT_EQ(net_player_table[2].aircraft_type, 64);
    EXPECT_EQ(net_player_table[2].position.x, 16);
}

TEST_F(ServerTest, ServerPacksWhatTheClientUnpacks)
{
    // This machine is the server (self 0). own's x and the airspeed of -250 become record 0. In 24
    // bits these are 0xFFFFFF and 0x1000000 - 250, and the identity row's top 16 bits are 0x7FFF.
    own.x = 0x0FFFFFFF;
    own.z = 1000;
    own.altitude = 99999;
    player_airspeed = -250;
    net_player_table[2].position.x = 777777;
    net_player_table[2].speed = 480;
    net_player_table[2].aircraft_type = 607;
    // Set here so the test can check that sending the states clears the flag.
    net_player_table[2].flags |= NET_FLAG_CLIENT_STATE;
    server_send_states(2);
    std::vector<sent_message> out = take_sent(2);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].bytes.size(), static_cast<size_t>(NETMSG_SERVER_STATES_SIZE));
    EXPECT_EQ(out[0].type, NETMSG_SERVER_STATES);
    EXPECT_EQ(net_player_table[2].flags & NET_FLAG_CLIENT_STATE, 0u);
    const uint8_t *r0 = out[0].bytes.data() + 4;
    EXPECT_EQ(r0[0] | r0[1] << 8 | r0[2] << 16, 0xFFFFFF);
    EXPECT_EQ(r0[9] | r0[10] << 8 | r0[11] << 16, 0x1000000 - 250);
    EXPECT_EQ(r0[14] | r0[15] << 8, 0x7FFF);
    // Player 1's machine takes it.
    become(1);
    test_message m(NETMSG_SERVER_STATES, 0, "");
    m.length = NETMSG_SERVER_STATES_SIZE;
    std::memcpy(m.bytes, out[0].bytes.data(), NETMSG_SERVER_STATES_SIZE);
    deliver(m, 0);
    EXPECT_EQ(net_dropped, 0);
    EXPECT_EQ(net_player_table[0].position.x, 0x0FFFFFF0);
    EXPECT_EQ(net_player_table[0].position.altitude, 99984);
    EXPECT_EQ(net_player_table[0].speed, -250);
    EXPECT_EQ(net_player_table[2].position.x, 777776);
    EXPECT_EQ(net_player_table[2].aircraft_type, 607);
}

// The reference: each axis moves by the 1.31 product of speed and the
// second row's element (rounded to nearest) times the seconds passed,
// rounded; x and z stay within the world, the altitude within 32 bits.
int32_t reference_step(int32_t at, int32_t speed, int32_t element, double ticks, bool horizontal)
{
    // Example: speed 480 times 0x7FFFFFFF / 2^31 rounds to 480, and 480 × 7 ticks × 0.005 s = 16.8
    // rounds to 17, so x goes from 500000 to 500017.
    long double product = std::nearbyintl(static_cast<long double>(speed) * element / 2147483648.0L);
    long double moved = at + std::nearbyintl(product * ticks * 0.005L);
    long double low = horizontal ? 0 : INT32_MIN, high = horizontal ? 0x0FFFFFFF : INT32_MAX;
    // Clamps x and z to 0 to 0x0FFFFFFF and the altitude to the int32 range.
    return static_cast<int32_t>(std::fmin(std::fmax(moved, low), high));
}

TEST_F(ServerTest, DeadReckoningFollowsTheDoubleReference)
{
    struct Case {
        const char *what;
        int32_t position[3];
        int32_t speed;
        int32_t row[3];
        int32_t ticks;
    };
    // The last two cases push far enough to hit the clamps: x past 0x0FFFFFFF with z below 0, and
    // an altitude past INT32_MAX.
    const Case cases[] = {
        {"level east", {500000, 600000, 80000}, 480, {0x7FFFFFFF, 0, 0}, 7},
        {"climbing south-west", {500000, 600000, 80000}, 600, {-0x40000000, -0x40000000, 0x5A82799A}, 200},
        {"backwards", {500000, 600000, 80000}, -300, {0x12345678, -0x23456789, 0x3456789A}, 13},
        {"off the world's edge", {0x0FFFFF00, 100, 80000}, 0x7FFFFF, {0x7FFFFFFF, -0x7FFFFFFF, 0}, 100000},
        {"through the roof", {5000, 5000, 0x7FFF0000}, 0x7FFFFF, {0, 0, 0x7FFFFFFF}, 1 << 30},
    };
    // Player 1 alone has an aircraft to move.
    net_player_table[2].flown = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fake_ticks = 1000;
        net_player &p = net_player_table[1];
        p.position.x = c.position[0];
        p.position.z = c.position[1];
        p.position.altitude = c.position[2];
        p.speed = c.speed;
        for (int32_t k = 0; k < 3; k++)
            p.position.matrix.m[1][k] = c.row[k];
        // receive_time is set to the starting tick so server_timing measures c.ticks since the
        // last update; it must then move receive_time up to the current tick.
        p.receive_time = fake_ticks;
        fake_ticks += c.ticks;
        server_timing();
        EXPECT_EQ(server_dt, c.ticks);
        EXPECT_EQ(p.receive_time, fake_ticks);
        EXPECT_EQ(p.position.x, reference_step(c.position[0], c.speed, c.row[0], c.ticks, true));
        EXPECT_EQ(p.position.z, reference_step(c.position[1], c.speed, c.row[1], c.ticks, true));
        EXPECT_EQ(p.position.altitude, reference_step(c.position[2], c.speed, c.row[2], c.ticks, false));
    }
    // A client's machine leaves the positions alone.
    become(1);
    net_player_table[2].flown = &drones[2];
    net_player_table[2].position.x = 1234;
    net_player_table[2].speed = 400;
    net_player_table[2].position.matrix.m[1][0] = 0x7FFFFFFF;
    fake_ticks += 500;
    server_timing();
    EXPECT_EQ(net_player_table[2].position.x, 1234);
}

TEST_F(ServerTest, ServerLeavingHandsTheRoleToTheNextPlayer)
{
    // Player 2 hears the server's end from node 0. The role passes to index 1, node 0 is released
    // and its slot is marked removed. The departure is shown on the panel and in the window.
    become(2);
    msgline_info_on = 1;
    deliver(test_message(NETMSG_HOST_END, 0, "RED"), 0);
    EXPECT_EQ(net_dropped, 0);
    EXPECT_EQ(net_server_index, 1);
    EXPECT_EQ(net_node_in_use(0), 0);
    EXPECT_EQ(net_player_table[0].flags >> NET_PLAYER_INDEX_SHIFT & 0xFF, NET_SLOT_REMOVED);
    EXPECT_EQ(panel_lines, std::vector<std::string>{"P0 LEFT"});
    EXPECT_EQ(window_lines, std::vector<std::string>{"P0 has left the game."});
    EXPECT_EQ(server_ready_seen, 0);
    // The new server leaves too: this machine serves itself.
    deliver(test_message(NETMSG_HOST_END, 1), 1);
    EXPECT_EQ(net_server_index, 2);
    EXPECT_EQ(net_is_server(), 1);
}

TEST_F(ServerTest, SilentServerPassedOverAfterTwoThousandTicks)
{
    become(1);
    server_ready_seen = 1;
    server_states_seen = 0;
    server_deadline = fake_ticks + SERVER_SILENT_TICKS;
    // With no states seen, the receive waits until the deadline passes. That is one tick past
    // SERVER_SILENT_TICKS counted from 0, after which the role passes from 0 to this machine and
    // the deadline is renewed.
    links_receive();
    EXPECT_EQ(fake_ticks, SERVER_SILENT_TICKS + 1);
    EXPECT_EQ(net_server_index, 1);
    EXPECT_EQ(server_deadline, fake_ticks + SERVER_SILENT_TICKS);
    // Now the server: the states go to both others.
    take_sent(0);
    links_receive();
    EXPECT_EQ(types_of(take_sent(2)), std::vector<int32_t>{NETMSG_SERVER_STATES});
    EXPECT_EQ(types_of(take_sent(0)), std::vector<int32_t>{NETMSG_SERVER_STATES});
}

TEST_F(ServerTest, ClientWaitsForStatesAndCountsTheTicks)
{
    become(1);
    server_ready_seen = 1;
    server_states_seen = 1;
    // A client sends one state for each states message it has seen: the first send clears the
    // flag, so the second sends nothing.
    links_send();
    std::vector<sent_message> up = take_sent(0);
    ASSERT_EQ(types_of(up), std::vector<int32_t>{NETMSG_CLIENT_STATE});
    EXPECT_EQ(server_states_seen, 0);
    // Nothing more until the server's states come.
    links_send();
    EXPECT_TRUE(take_sent(0).empty());
    record records[NET_PLAYERS_MAX] = {};
    // The hook runs on each scripted pause, so the states arrive at tick 37. The receive ends
    // there, records 37 waited ticks and keeps server 0.
    fake_pause_hook = [&] {
        if (fake_ticks == 37)
            deliver(states_message(records), 0);
    };
    links_receive();
    EXPECT_EQ(server_wait_ticks, 37);
    EXPECT_EQ(net_server_index, 0);
}

TEST_F(ServerTest, ClientStateReachesTheServer)
{
    become(1);
    own.x = 5000;
    own.z = 6000;
    player_airspeed = 333;
    frame_dt = 0.25;
    // 450 waited ticks count as 2 whole seconds, so the client time arrives as 0.25 - 2 = -1.75.
    server_wait_ticks = 450;
    client_send_state();
    std::vector<sent_message> up = take_sent(0);
    ASSERT_EQ(up.size(), 1u);
    become(0);
    test_message m(NETMSG_CLIENT_STATE, 1);
    std::memcpy(m.bytes, up[0].bytes.data(), NETMSG_SIZE);
    // The packet is built by hand so that its receive_time of 321 can be checked on the player
    // record.
    net_packet p{};
    p.node = 1;
    p.length = NETMSG_SIZE;
    p.receive_time = 321;
    std::memcpy(p.data, m.bytes, NETMSG_SIZE);
    apnet_receive_dispatch(&p);
    EXPECT_EQ(net_dropped, 0);
    const net_player &client = net_player_table[1];
    EXPECT_EQ(client.position.x, 5000);
    EXPECT_EQ(client.speed, 333);
    // The frame's seconds less the whole seconds waited.
    EXPECT_DOUBLE_EQ(client.client_time, 0.25 - 2);
    EXPECT_DOUBLE_EQ(client.receive_time, 321);
    EXPECT_NE(client.flags & NET_FLAG_CLIENT_STATE, 0u);
    EXPECT_EQ(server_state_count, 1);
}

TEST_F(ServerTest, ClientGivesUpAfterItsAnnouncementsUnlessTheServerStarts)
{
    become(1);
    // With no retries, the client gives up after one hello and stops the flight, though player 1's
    // ready flag is still set.
    net_retry_count = 0;
    server_client_wait();
    EXPECT_EQ(flight_running, 0);
    EXPECT_EQ(types_of(take_sent(0)), std::vector<int32_t>{NETMSG_CLIENT_HELLO});
    EXPECT_NE(net_player_table[1].flags & NET_FLAG_SERVER_READY, 0u);
    // The server announces its start: the client waits on for the ready.
    flight_running = 1;
    // Resets the flags to only the index field of 1, which clears the ready flag set above.
    net_player_table[1].flags = 1u << NET_PLAYER_INDEX_SHIFT;
    // Start announcements every 400 ticks keep the client waiting until the ready arrives at tick
    // 3000.
    fake_pause_hook = [] {
        if (fake_ticks % 400 == 1)
            deliver(test_message(NETMSG_SERVER_START, 0), 0);
        if (fake_ticks == 3000)
            deliver(test_message(NETMSG_SERVER_READY, 0), 0);
    };
    server_client_wait();
    EXPECT_EQ(flight_running, 1);
    EXPECT_EQ(fake_ticks, 3000);
    EXPECT_EQ(server_ready_seen, 1);
    EXPECT_GT(take_sent(0).size(), 10u);
    // A server that announced its start and fell silent is given up too.
    server_reset();
    fake_pause_hook = [] {
        if (fake_ticks == 3100)
            deliver(test_message(NETMSG_SERVER_START, 0), 0);
    };
    server_client_wait();
    EXPECT_EQ(flight_running, 0);
    EXPECT_GT(fake_ticks, 3100 + SERVER_SILENT_TICKS);
    EXPECT_LT(fake_ticks, 3100 + SERVER_SILENT_TICKS + 2 * SERVER_HELLO_TICKS);
}

TEST_F(ServerTest, ServerGivesUpAfterThreeRoundsAndStartsWhenAllAreReady)
{
    net_player_count = 2;
    // Without any hello, the server sends SERVER_START_ANNOUNCEMENTS starts in each of
    // SERVER_START_ROUNDS rounds to node 1, spaced SERVER_START_TICKS apart, and then stops the
    // flight.
    server_host_wait();
    EXPECT_EQ(flight_running, 0);
    std::vector<int32_t> to_one = types_of(take_sent(1));
    int32_t starts = 0;
    for (int32_t t : to_one)
        starts += t == NETMSG_SERVER_START;
    EXPECT_EQ(starts, SERVER_START_ROUNDS * SERVER_START_ANNOUNCEMENTS);
    EXPECT_GT(fake_ticks, (SERVER_START_ROUNDS * SERVER_START_ANNOUNCEMENTS - 1) * SERVER_START_TICKS);
    EXPECT_EQ(server_host_done, 0);
    // Both clients say hello: ready, then the states go out.
    flight_running = 1;
    // Node 2's queue is emptied so the last two messages checked come from this second wait.
    take_sent(2);
    int32_t started = fake_ticks;
    fake_pause_hook = [started] {
        if (fake_ticks == started + 500)
            deliver(test_message(NETMSG_CLIENT_HELLO, 1).put(NETMSG_AIRCRAFT, 607), 1);
        if (fake_ticks == started + 600)
            deliver(test_message(NETMSG_CLIENT_HELLO, 2).put(NETMSG_AIRCRAFT, 606), 2);
    };
    server_host_wait();
    EXPECT_EQ(server_host_done, 1);
    EXPECT_EQ(flight_running, 1);
    EXPECT_GT(fake_ticks, started + 600);
    EXPECT_LT(fake_ticks, started + 600 + 2 * SERVER_START_TICKS);
    EXPECT_EQ(net_player_table[1].aircraft_type, 607);
    std::vector<int32_t> last = types_of(take_sent(2));
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last[last.size() - 2], NETMSG_SERVER_READY);
    EXPECT_EQ(last.back(), NETMSG_SERVER_STATES);
}

TEST_F(ServerTest, ServerWaitDropsAPlayerWhoseNodeHasGone)
{
    net_player_count = 2;
    // Node 2 is dropped before the wait. Only player 1 answers, yet the wait finishes, counts one
    // player and marks slot 2 gone.
    net_drop_node(2);
    fake_pause_hook = [] {
        if (fake_ticks == 100)
            deliver(test_message(NETMSG_CLIENT_HELLO, 1).put(NETMSG_AIRCRAFT, 64), 1);
    };
    server_host_wait();
    EXPECT_EQ(server_host_done, 1);
    EXPECT_EQ(net_player_count, 1);
    EXPECT_EQ(net_player_table[2].flags >> NET_PLAYER_INDEX_SHIFT & 0xFF, NET_SLOT_GONE);
}

TEST_F(ServerTest, ScoresKeptByTheServerAndShownByClients)
{
    // On the server, a kill reported from node 2 scores for player 2 and sends the scores out to
    // the clients.
    deliver(test_message(NETMSG_KILL, 2).put(NETMSG_TARGET, 1), 2);
    EXPECT_EQ(net_scores[2], 1);
    EXPECT_EQ(panel_lines.front(), "P2 Scored");
    std::vector<sent_message> out = take_sent(1);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().type, NETMSG_SCORES);
    // The server's own kill.
    net_send_kill(2);
    EXPECT_EQ(net_scores[0], 1);
    EXPECT_EQ(panel_lines.back(), "Score : 1");
    // A client takes the scores and names who scored.
    become(1);
    panel_lines.clear();
    test_message m(NETMSG_SCORES, 0);
    std::memcpy(m.bytes, out.back().bytes.data(), NETMSG_SIZE);
    // Player 0's score is set to 1 in the copy and the local scores are cleared, so the client
    // names both players who gained, in index order.
    netwire_put(m.bytes, NETMSG_SCORES_AT + 4 * 0, 1);
    std::memset(net_scores, 0, sizeof net_scores);
    deliver(m, 0);
    EXPECT_EQ(net_scores[2], 1);
    EXPECT_EQ(panel_lines, (std::vector<std::string>{"P0 Scored", "P2 Scored"}));
}

// Everything a hostile client/server message could change.
struct server_snapshot {
    net_player players[NET_PLAYERS_MAX];
    int32_t server, ready, states, start, deadline, count, scores[NET_PLAYERS_MAX];
    // memcmp compares every byte, padding included, which is why server_state zeroes the whole
    // snapshot before filling it.
    bool operator==(const server_snapshot &o) const
    {
        return std::memcmp(this, &o, sizeof *this) == 0;
    }
};

server_snapshot server_state()
{
    server_snapshot s;
    std::memset(&s, 0, sizeof s);
    std::memcpy(s.players, net_player_table, sizeof s.players);
    s.server = net_server_index;
    s.ready = server_ready_seen;
    s.states = server_states_seen;
    s.start = server_start_seen;
    s.deadline = server_deadline;
    s.count = server_state_count;
    std::memcpy(s.scores, net_scores, sizeof s.scores);
    return s;
}

TEST_F(ServerTest, HostileClientServerMessagesDropped)
{
    struct Case {
        const char *what;
        int32_t self;
        test_message message;
        int32_t node;
    };
    record records[NET_PLAYERS_MAX] = {};
    test_message states = states_message(records);
    // Changed after states was packed, so bad_type differs from states only in slot 5's type.
    records[5].type = 996;
    test_message bad_type = states_message(records);
    test_message nan_time = test_message(NETMSG_CLIENT_STATE, 2).position(100, 100, 100);
    const double nan = std::nan("");
    // The NaN is written straight over the client time field at SERVER_CLIENT_TIME.
    std::memcpy(nan_time.bytes + SERVER_CLIENT_TIME, &nan, sizeof nan);
    const Case cases[] = {
        {"states from a client", 1, states, 2},
        {"states on the server", 0, states, 0},
        {"states with an unknown aircraft", 1, bad_type, 0},
        {"server's end from a client", 1, test_message(NETMSG_HOST_END, 2), 2},
        {"server's end on the server", 0, test_message(NETMSG_HOST_END, 0), 0},
        {"a new server", 1, test_message(NETMSG_NEW_SERVER, 0), 0},
        {"a new server from a client", 0, test_message(NETMSG_NEW_SERVER, 2), 2},
        {"ready from a client", 1, test_message(NETMSG_SERVER_READY, 2), 2},
        {"start from a client", 1, test_message(NETMSG_SERVER_START, 2), 2},
        {"scores from a client", 1, test_message(NETMSG_SCORES, 2).put(NETMSG_SCORES_AT, 50), 2},
        {"hello to a client", 1, test_message(NETMSG_CLIENT_HELLO, 2), 2},
        {"hello with an unknown aircraft", 0, test_message(NETMSG_CLIENT_HELLO, 2).put(NETMSG_AIRCRAFT, 996), 2},
        {"state outside the world", 0, test_message(NETMSG_CLIENT_STATE, 2).position(0x10000000, 5, 5), 2},
        {"state with a time not a number", 0, nan_time, 2},
    };
    // Each case is delivered to the chosen self from the chosen node. It must count exactly one
    // drop, leave the snapshot byte for byte unchanged and show no panel line.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        become(c.self);
        net_dropped = 0;
        panel_lines.clear();
        server_snapshot before = server_state();
        deliver(c.message, c.node);
        EXPECT_EQ(net_dropped, 1);
        EXPECT_TRUE(server_state() == before);
        EXPECT_TRUE(panel_lines.empty());
    }
}

TEST_F(ServerTest, HashedRunPrintsTheScores)
{
    net_scores[3] = 4;
    net_scores[15] = -1;
    // When hashing is off, the report prints nothing. If an earlier test already enabled it, this
    // check is skipped.
    if (!run_hash_enabled()) {
        testing::internal::CaptureStdout();
        server_scores_report();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        run_hash_enable();
    }
    uint64_t before = run_hash_value();
    testing::internal::CaptureStdout();
    server_scores_report();
    // Sixteen scores are printed in slot order, and printing them also changes the run hash.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "net scores 0 0 0 4 0 0 0 0 0 0 0 0 0 0 0 -1\n");
    EXPECT_NE(run_hash_value(), before);
}

} // namespace

// The receive dispatcher: what each message does, and hostile messages
// dropped without any change.
#include <cstring>

#include "library/network/ipx.h"
#include "session_fixture.h"
#include "source/apnet/links.h"
#include "source/fxgloop.h"
#include "source/sound/stepev.h"
#include "source/warmodel/war.h"

namespace {

// Everything a hostile message could have changed.
struct session_snapshot {
    // Copied whole, so a change to any field of any slot makes the snapshots differ.
    net_player players[NET_PLAYERS_MAX];
    int32_t count, self, active, running, states, resyncs, victim;
    // Compares the player table byte for byte, then each counter. The test uses it through
    // EXPECT_TRUE rather than EXPECT_EQ.
    bool operator==(const session_snapshot &o) const
    {
        return std::memcmp(players, o.players, sizeof players) == 0 && count == o.count && self == o.self &&
               active == o.active && running == o.running && states == o.states && resyncs == o.resyncs &&
               victim == o.victim;
    }
};

// Reads the session globals as they stand. Taken before and after a delivery, two snapshots are
// equal only if the message changed none of them.
session_snapshot snapshot()
{
    session_snapshot s;
    std::memcpy(s.players, net_player_table, sizeof s.players);
    s.count = net_player_count;
    s.self = net_self_index;
    s.active = net_active;
    s.running = flight_running;
    s.states = net_states_received;
    s.resyncs = net_resyncs_received;
    s.victim = net_victim_index;
    return s;
}

// Each case starts from a fresh fixture. It may run a hook, then delivers one message from the
// given node and expects exactly one drop, an unchanged snapshot and no panel line.
TEST_F(SessionTest, HostileMessagesDroppedWithoutChange)
{
    struct Case {
        const char *what;
        test_message message;
        int32_t node;
        // Runs after SetUp and before the first snapshot. The cases that need the lobby clear
        // flight_running here, so that the drop is down to the case's own flaw and not to the
        // flight state.
        std::function<void()> before;
    };
    // A state whose position lies inside the world, so only the flaw each case adds can cause the
    // drop.
    auto state = [](int32_t index) { return test_message(NETMSG_STATE, index).position(1000, 1000, 500); };
    std::vector<Case> cases;
    // The message names index 2 but comes from node 1, and the index must match the sending node.
    cases.push_back({"borrowed index", state(2), 1, nullptr});
    cases.push_back({"index -1 outside hellos", state(-1), 1, nullptr});
    cases.push_back({"index past the table", state(16), 1, nullptr});
    {
        test_message m = state(1);
        // One byte short of a full message.
        m.length = NETMSG_SIZE - 1;
        cases.push_back({"short state", m, 1, nullptr});
    }
    cases.push_back({"x outside the world", test_message(NETMSG_STATE, 1).position(0x10000000, 5, 5), 1, nullptr});
    cases.push_back({"negative z", test_message(NETMSG_STATE, 1).position(5, -1, 5), 1, nullptr});
    cases.push_back({"unknown type", test_message(99, 1), 1, nullptr});
    cases.push_back({"type 11", test_message(11, 1), 1, nullptr});
    cases.push_back({"victim 16", test_message(NETMSG_KILL, 1).put(NETMSG_TARGET, 16), 1, nullptr});
    cases.push_back({"victim -1", test_message(NETMSG_KILL, 1).put(NETMSG_TARGET, -1), 1, nullptr});
    cases.push_back({"flags in a death match", test_message(NETMSG_FLAG_STATE, 1), 1, nullptr});
    // The fixture leaves flight_running set, so a start from the server's node arrives in flight.
    cases.push_back({"start game in flight", test_message(NETMSG_START_GAME, 0), 0, nullptr});
    cases.push_back({"start game from a client", test_message(NETMSG_START_GAME, 1), 1, [] { flight_running = 0; }});
    cases.push_back({"hello with an unknown aircraft", test_message(NETMSG_HELLO, -1).put(NETMSG_AIRCRAFT, 996), 1,
                     [] { flight_running = 0; }});
    cases.push_back({"option word 2", test_message(NETMSG_FRONTEND_STATE, 1).put(NETMSG_OPTIONS + 8, 2), 1, nullptr});
    cases.push_back({"menu sub-code 12", test_message(NETMSG_MENU_EVENT, 1).put(NETMSG_MENU_CODE, 12), 1, nullptr});
    cases.push_back({"menu sub-code 21", test_message(NETMSG_MENU_EVENT, 1).put(NETMSG_MENU_CODE, 21), 1, nullptr});
    cases.push_back({"network closed in a death match", test_message(NETMSG_MENU_EVENT, 1).put(NETMSG_MENU_CODE, 19), 1,
                     nullptr});
    cases.push_back({"launch of weapon 109", test_message(NETMSG_LAUNCH, 1).put(NETMSG_WEAPON, 109), 1, nullptr});
    {
        test_message m(NETMSG_MENU_SETTINGS, 0);
        m.length = NETMSG_MENU_SETTINGS_SIZE;
        m.put(NETMSG_SETTINGS_MODE, 1);
        cases.push_back({"settings off the two-player screen", m, 1, [] { flight_running = 0; }});
    }
    {
        test_message m(NETMSG_MENU_SETTINGS, 0);
        m.length = NETMSG_MENU_SETTINGS_SIZE - 1;
        cases.push_back({"short settings", m, 1, [] { flight_running = 0; }});
    }
    {
        test_message m(NETMSG_SERVER_STATES, 1);
        m.length = NETMSG_SIZE;
        // A full message length on this type is treated as the wrong size.
        cases.push_back({"server states of 488 bytes", m, 1, nullptr});
    }
    {
        test_message m(NETMSG_HELLO, 1);
        // One byte below the datagram minimum, so the message is refused before its type is looked
        // at.
        m.length = IPX_DATAGRAM_MIN - 1;
        cases.push_back({"19 bytes", m, 1, nullptr});
    }
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp is called again for every case so that no case sees the changes the previous case
        // made.
        SetUp();
        if (c.before)
            c.before();
        session_snapshot before = snapshot();
        deliver(c.message, c.node);
        EXPECT_EQ(net_dropped, 1);
        EXPECT_TRUE(snapshot() == before);
        EXPECT_TRUE(panel_lines.empty());
    }
}

// An index of -1 leaves the hello to be filed under the node it came from, which is slot 2 here.
TEST_F(SessionTest, HelloWithoutIndexFiledUnderItsNode)
{
    flight_running = 0;
    deliver(test_message(NETMSG_HELLO, -1, "BLUEBLUEBLUE").put(NETMSG_AIRCRAFT, 606).put(NETMSG_HELLO_SIDE, 0), 2);
    EXPECT_EQ(net_dropped, 0);
    // The twelve-letter name is cut to its first eight characters.
    EXPECT_STREQ(net_player_table[2].name, "BLUEBLUE");
    EXPECT_EQ(net_player_table[2].aircraft_type, 606);
    EXPECT_EQ(net_player_table[2].flags & NET_FLAG_SIDE, 0u);
    // The shift binds before the mask, so this reads the index byte stored in flags, which must
    // equal the slot.
    EXPECT_EQ(net_player_table[2].flags >> NET_PLAYER_INDEX_SHIFT & 0xFF, 2u);
}

TEST_F(SessionTest, StateOncePerRoundWithCheckedOrientation)
{
    // The first state of a round is taken whole: position, orientation and speed.
    deliver(test_message(NETMSG_STATE, 1).position(4096, 8192, 300).put(NETMSG_SPEED, 420), 1);
    EXPECT_EQ(net_player_table[1].position.x, 4096);
    EXPECT_EQ(net_player_table[1].position.matrix.m[2][2], 0x7FFFFFFF);
    EXPECT_EQ(net_player_table[1].speed, 420);
    EXPECT_EQ(net_states_received, 1);
    // A second one this round is not counted or taken.
    deliver(test_message(NETMSG_STATE, 1).position(9999, 9999, 300), 1);
    EXPECT_EQ(net_player_table[1].position.x, 4096);
    EXPECT_EQ(net_states_received, 1);
    // Rows off unit length: the position moves, the orientation stays.
    net_state_seen[1] = 0;
    test_message bent = test_message(NETMSG_STATE, 1).position(5000, 5000, 300);
    // Overwrites one matrix word so that its row is off unit length.
    bent.put(NETMSG_POSITION + 12, 0x40000000);
    deliver(bent, 1);
    EXPECT_EQ(net_player_table[1].position.x, 5000);
    EXPECT_EQ(net_player_table[1].position.matrix.m[0][0], 0x7FFFFFFF);
}

TEST_F(SessionTest, StateFromPlayerWithoutDroneIsDropped)
{
    // With no flown drone the state has nowhere to go: it is dropped and not counted.
    net_player_table[2].flown = nullptr;
    deliver(test_message(NETMSG_STATE, 2).position(4096, 8192, 300), 2);
    EXPECT_EQ(net_dropped, 1);
    EXPECT_EQ(net_states_received, 0);
}

TEST_F(SessionTest, RepeatedLeavesCountOnce)
{
    // The second leave from the same player is ignored, so the count falls from 2 to 1 only once.
    deliver(test_message(NETMSG_LEAVE, 1), 1);
    deliver(test_message(NETMSG_LEAVE, 1), 1);
    EXPECT_EQ(net_player_count, 1);
    EXPECT_EQ(panel_lines.front(), "P1 left");
    deliver(test_message(NETMSG_LEAVE, 2), 2);
    deliver(test_message(NETMSG_LEAVE, 2), 2);
    EXPECT_EQ(net_player_count, 0);
    EXPECT_EQ(panel_lines.back(), "No players!");
    EXPECT_EQ(drones[2].destroyed, 1);
}

TEST_F(SessionTest, ResyncFromFirstPlayerSetsRandomStates)
{
    // With this machine as player 1, player 0's resync is the first player's, and it sets both
    // random seeds.
    net_self_index = 1;
    deliver(test_message(NETMSG_RESYNC, 0).position(100, 200, 300).put(NETMSG_WAR_RANDOM, 1234).put(NETMSG_GAME_RANDOM, 777),
            0);
    EXPECT_EQ(net_resyncs_received, 1);
    EXPECT_EQ(war_random_get_seed(), 1234);
    EXPECT_EQ(game_random_get_seed(), 777);
    // The second position argument ends up in z.
    EXPECT_EQ(net_player_table[0].position.z, 200);
    // A second resync in the same round is not counted.
    deliver(test_message(NETMSG_RESYNC, 0).position(100, 200, 300), 0);
    EXPECT_EQ(net_resyncs_received, 1);
}

TEST_F(SessionTest, CollisionVictimIsThePlayerOfTheDrone)
{
    // Drone 1 of the player task is player 1's; a member number names nobody.
    deliver(test_message(NETMSG_COLLISION, 2).put(NETMSG_TARGET, 1).put(NETMSG_TASK, 7), 2);
    // Target 1 in task 7 resolves to player 1. Target 476 resolves to nobody and gives -1, yet
    // both collisions put a line on the panel.
    EXPECT_EQ(net_victim_index, 1);
    deliver(test_message(NETMSG_COLLISION, 2).put(NETMSG_TARGET, 476).put(NETMSG_TASK, 7), 2);
    EXPECT_EQ(net_victim_index, -1);
    EXPECT_EQ(panel_lines.size(), 2u);
}

TEST_F(SessionTest, ChatAndNamesCutAndTerminated)
{
    test_message m(NETMSG_CHAT, 1, "LONGNAMEX");
    // Twelve name bytes and a text 40 bytes longer than its field: both are cut to their field
    // size, and the line still ends.
    std::memset(m.bytes + NETMSG_NAME, 'N', 12);
    std::memset(m.bytes + NETMSG_CHAT_TEXT, 'x', NETMSG_CHAT_SIZE + 40);
    deliver(m, 1);
    ASSERT_EQ(window_lines.size(), 1u);
    EXPECT_EQ(window_lines[0], "> NNNNNNNN : " + std::string(NETMSG_CHAT_SIZE, 'x'));
}

TEST_F(SessionTest, NetworkClosedInLinkModes)
{
    // In head to head the network-closed code is obeyed and ends the session. The same code in a
    // death match is a drop case above.
    game_mode = GAME_HEAD_TO_HEAD;
    flight_running = 0;
    deliver(test_message(NETMSG_MENU_EVENT, 1).put(NETMSG_MENU_CODE, 19), 1);
    EXPECT_EQ(net_active, 0);
    EXPECT_EQ(net_player_count, 0);
}

// Each sender's message, taken off the send queue and handed to another
// player's dispatcher, does what it says.
TEST_F(SessionTest, MessagesRoundTrip)
{
    // The two addresses differ only in their port byte. The own address sorts first, so this
    // machine becomes node 0, as the assert below requires.
    uint8_t self_address[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x10, 0};
    uint8_t other_address[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x20, 0};
    struct Case {
        const char *what;
        std::function<void()> send;
        std::function<void()> check;
    };
    // Each case sends as player 0. The packet queued for node 1 is then fed back as if it came
    // from node 0 to a machine that is player 1.
    const Case cases[] = {
        {"crash", [] { net_send_crash(); }, [] { EXPECT_EQ(panel_lines.at(0), "P0 crashed"); }},
        {"leave", [] { net_send_leave(); }, [] { EXPECT_EQ(net_player_count, 1); }},
        {"quit", [] { net_session_quit(); },
         [] { EXPECT_EQ(net_player_table[0].flags >> NET_PLAYER_INDEX_SHIFT & 0xFF, NET_SLOT_GONE); }},
        {"kill", [] { net_send_kill(1); }, [] { EXPECT_EQ(net_victim_index, 1); }},
        {"chat", [] { net_send_chat("hello there"); },
         [] { EXPECT_EQ(window_lines.back(), "> P0 : hello there"); }},
        {"chaff", [] { net_player_table[0].flown = nullptr; net_send_chaff(); }, [] { EXPECT_EQ(window_lines.back(), "P0 plays with tinsel."); }},
        {"launch", [] { int32_t aim[3] = {11, 22, 33}; net_send_launch(19, 5, aim, 1); },
         [] {
             EXPECT_EQ(net_player_table[0].launch_weapon, 19);
             EXPECT_EQ(net_player_table[0].launch_aux, 5);
             EXPECT_EQ(net_player_table[0].launch_target[2], 33);
         }},
        // The gun's aim arrives whole whatever the target kind.
        {"gun launch", [] { int32_t aim[3] = {-3, 0x7FFFFFFF, 4}; net_send_launch(21, 6, aim, 0); },
         [] {
             EXPECT_EQ(net_player_table[0].launch_weapon, 21);
             EXPECT_EQ(net_player_table[0].launch_target[0], -3);
             EXPECT_EQ(net_player_table[0].launch_target[1], 0x7FFFFFFF);
             EXPECT_EQ(net_player_table[0].launch_target[2], 4);
         }},
        {"resync", [] { net_send_resync(); }, [] { EXPECT_EQ(net_resyncs_received, 1); }},
        {"scores", [] { net_scores[3] = 9; server_send_scores(); }, [] { EXPECT_EQ(net_dropped, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Registration order fixes the node numbers: own address at node 0, the other address at
        // node 1.
        net_register_sender(self_address);
        net_mark_self(self_address);
        net_register_sender(other_address);
        ASSERT_EQ(net_find_self_node(), 0);
        c.send();
        net_packet *p = net_take_send(1);
        ASSERT_NE(p, nullptr);
        // Each sender must queue exactly one packet for node 1.
        EXPECT_EQ(net_take_send(1), nullptr);
        // The packet is copied before it is released, so dispatch works on memory the test owns.
        net_packet copy = *p;
        net_packet_release(p);
        window_lines.clear();
        panel_lines.clear();
        // The roles flip: this machine becomes player 1, and the packet appears to come from node
        // 0.
        net_self_index = 1;
        copy.node = 0;
        apnet_receive_dispatch(&copy);
        EXPECT_EQ(net_dropped, 0);
        c.check();
        // TearDown runs per case because SetUp did. The fixture's own TearDown still runs once
        // after the loop.
        TearDown();
    }
}

} // namespace

// The receive gates: each message is taken only in the state where its
// sender could have sent it, and only from a machine that may send it; a
// machine that never said hello is obeyed in nothing but its hello.
#include <cstring>
#include <string>

#include "library/3dvisual/mobobjs.h"
#include "library/ui/object.h"
#include "library/ui/uscreen.h"
#include "session_fixture.h"
#include "source/apnet/links.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/menus/maps/mapscrn.h"

namespace {

// The states a message may find this machine in.
enum gate_state : int32_t {
    LOBBY,            // a death match's lobby
    MAP_SCREEN,       // leader and wingman: player 2 on the map screen, a mission loaded
    DEATH_MATCH,      // a client/server death match in flight
    COOPERATIVE,      // leader and wingman in flight (peer to peer)
    GATE_STATES
};

// Senders: node 0 is the session's server, node 1 a client, node 3 a
// machine that has not said hello. This machine is player 2.
constexpr int32_t SENDERS[3] = {0, 1, 3};

ui_object fake_map_screen;

class GatesTest : public SessionTest {
protected:
    void enter(int32_t state)
    {
        uint8_t stranger[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x40, 0};
        net_register_sender(stranger);
        net_self_index = 2;
        net_server_index = 0;
        flight_running = state == DEATH_MATCH || state == COOPERATIVE;
        game_mode = state == LOBBY || state == DEATH_MATCH ? GAME_DEATH_MATCH : GAME_LEADER_WINGMAN;
        net_client_server = game_mode == GAME_DEATH_MATCH;
        link_player_number = 2;
        saved_map = map_screen;
        saved_control = control_mode;
        saved_connection = connection_type;
        screen_stack_count = 0;
        if (state == MAP_SCREEN) {
            map_screen = &fake_map_screen;
            screen_stack[0] = map_screen;
            screen_stack_count = 1;
            user_drone = &drones[2];
        }
    }
    void leave()
    {
        // A respawn put the drone's object on the mobile grid.
        for (drone &d : drones)
            mobobj_remove(&d.object);
        map_screen = saved_map;
        // An obeyed start sets the game mode's options.
        control_mode = saved_control;
        connection_type = saved_connection;
        screen_stack_count = 0;
        user_drone = nullptr;
        link_player_number = 0;
        net_client_server = 0;
    }
    ui_object *saved_map = nullptr;
    int32_t saved_control = 0, saved_connection = 0;
};

// A message from the sender's node, naming the other player as victim.
test_message message_of(int32_t type, int32_t sender, int32_t sub_code)
{
    test_message m(type, sender);
    if (type == NETMSG_STATE || type == NETMSG_RESPAWN)
        m.position(1000, 1000, 500);
    if (type == NETMSG_KILL)
        m.put(NETMSG_TARGET, sender == 0 ? 1 : 0);
    if (type == NETMSG_MENU_EVENT)
        m.put(NETMSG_MENU_CODE, sub_code);
    if (type == NETMSG_KILLS || type == NETMSG_HITS)
        m.bytes[24] = 0;
    if (type == NETMSG_CHAT)
        std::memcpy(m.bytes + NETMSG_CHAT_TEXT, "hello", 5);
    return m;
}

// A player listed in his slot: its state byte holds his index.
bool slot_listed(int32_t i)
{
    return ((net_player_table[i].flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT) == static_cast<uint32_t>(i);
}

TEST_F(GatesTest, EachMessageOnlyWhereItsSenderCouldHaveSentIt)
{
    struct Row {
        const char *what;
        int32_t type;
        int32_t sub_code;
        // Per state, the senders obeyed: S server, C client, U the stranger.
        const char *obeyed[GATE_STATES];
    };
    const Row rows[] = {
        {"hello", NETMSG_HELLO, 0, {"SCU", "SCU", "---", "---"}},
        {"rename", NETMSG_RENAME, 0, {"SCU", "SCU", "---", "---"}},
        {"lobby options", NETMSG_FRONTEND_STATE, 0, {"SC-", "SC-", "---", "---"}},
        {"wind", NETMSG_WIND, 0, {"S--", "S--", "---", "---"}},
        {"ready reset", NETMSG_READY_RESET, 0, {"S--", "S--", "S--", "S--"}},
        {"take-off event", NETMSG_MENU_EVENT, 18, {"---", "SC-", "---", "---"}},
        {"war-zone event", NETMSG_MENU_EVENT, 13, {"---", "---", "---", "---"}},
        {"mission click", NETMSG_MENU_EVENT, 16, {"---", "---", "---", "---"}},
        {"position event", NETMSG_MENU_EVENT, 10, {"---", "---", "---", "---"}},
        {"start", NETMSG_START_GAME, 0, {"S--", "---", "---", "---"}},
        {"state", NETMSG_STATE, 0, {"---", "---", "SC-", "SC-"}},
        {"kill", NETMSG_KILL, 0, {"---", "---", "SC-", "SC-"}},
        {"kill list", NETMSG_KILLS, 0, {"---", "---", "---", "SC-"}},
        {"hit list", NETMSG_HITS, 0, {"---", "---", "---", "SC-"}},
        {"chat", NETMSG_CHAT, 0, {"---", "---", "SC-", "SC-"}},
        {"respawn", NETMSG_RESPAWN, 0, {"---", "---", "SC-", "SC-"}},
        {"scores", NETMSG_SCORES, 0, {"S--", "S--", "S--", "S--"}},
    };
    const char letters[3] = {'S', 'C', 'U'};
    for (const Row &row : rows) {
        for (int32_t state = 0; state < GATE_STATES; state++) {
            for (int32_t s = 0; s < 3; s++) {
                SCOPED_TRACE(std::string(row.what) + ", state " + std::to_string(state) + ", sender " + letters[s]);
                SetUp();
                enter(state);
                deliver(message_of(row.type, SENDERS[s], row.sub_code), SENDERS[s]);
                EXPECT_EQ(net_dropped == 0, row.obeyed[state][s] == letters[s]);
                leave();
                TearDown();
            }
        }
    }
}

TEST_F(GatesTest, AHelloLetsItsNodeSpeak)
{
    enter(LOBBY);
    test_message options(NETMSG_FRONTEND_STATE, 3);
    deliver(options, 3);
    EXPECT_EQ(net_dropped, 1);
    deliver(test_message(NETMSG_HELLO, 3), 3);
    EXPECT_TRUE(net_node_greeted(3));
    deliver(options, 3);
    EXPECT_EQ(net_dropped, 1);
    leave();
}

// A machine that joins the lobby says hello with the index it had alone on
// the channel (0, refused here where it is node 3), then hears this machine
// and renames itself with its own index before its next hello. The rename
// lists nobody: listed, it would be a player whose every message in flight
// is refused.
TEST_F(GatesTest, AMachineIsListedByItsHelloNotByARename)
{
    enter(LOBBY);
    deliver(test_message(NETMSG_HELLO, 0, "NEW"), 3);
    EXPECT_EQ(net_dropped, 1);
    deliver(test_message(NETMSG_RENAME, 3, "NEW"), 3);
    EXPECT_FALSE(net_node_greeted(3));
    EXPECT_FALSE(slot_listed(3));
    deliver(test_message(NETMSG_HELLO, 3, "NEW"), 3);
    EXPECT_TRUE(net_node_greeted(3));
    EXPECT_TRUE(slot_listed(3));
    EXPECT_STREQ(net_player_table[3].name, "NEW");
    // In flight the listed machine is heard.
    flight_running = 1;
    deliver(test_message(NETMSG_CHAT, 3, "NEW"), 3);
    EXPECT_EQ(net_dropped, 1);
    leave();
}

// This machine alone on the channel lists itself in slot 0 with its own
// hello, whether it has taken index 0 yet or not. Another machine's count
// answer comes before its hello and its node sorts first: this machine's
// index becomes 1, and slot 0 lists nobody until that machine's hello is
// heard.
TEST_F(GatesTest, ACountAnswerThatMovesTheOwnIndexLeavesTheOldSlotWaiting)
{
    for (int32_t own_index_before : {0, -1}) {
        SCOPED_TRACE(own_index_before);
        SetUp();
        enter(LOBBY);
        for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
            net_drop_node(i);
        net_reset_players();
        net_self_index = -1;
        const uint8_t own[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x20, 0};
        const uint8_t other[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x10, 0};
        net_mark_self(own);
        deliver(test_message(NETMSG_HELLO, -1, "OWN"), 0);
        ASSERT_TRUE(slot_listed(0));
        net_self_index = own_index_before;
        ASSERT_EQ(net_register_sender(other), 0);
        deliver(test_message(NETMSG_COUNT_ANSWER, 0), 0);
        EXPECT_EQ(net_self_index, 1);
        EXPECT_FALSE(net_node_greeted(0));
        EXPECT_FALSE(slot_listed(0));
        deliver(test_message(NETMSG_HELLO, 0, "OTHER"), 0);
        EXPECT_TRUE(net_node_greeted(0));
        EXPECT_TRUE(slot_listed(0));
        EXPECT_STREQ(net_player_table[0].name, "OTHER");
        EXPECT_EQ(net_dropped, 0);
        leave();
        TearDown();
    }
}

TEST_F(GatesTest, TwoShootersOfOneVictimBothScore)
{
    // This machine, player 2, is the server; players 0 and 1 each shot
    // down its aircraft on their own machine.
    enter(DEATH_MATCH);
    net_server_index = 2;
    std::memset(net_scores, 0, sizeof net_scores);
    deliver(test_message(NETMSG_KILL, 0).put(NETMSG_TARGET, 2), 0);
    deliver(test_message(NETMSG_KILL, 1).put(NETMSG_TARGET, 2), 1);
    EXPECT_EQ(net_scores[0], 1);
    EXPECT_EQ(net_scores[1], 1);
    EXPECT_EQ(net_dropped, 0);
    // A victim already down here still scores his next shooter.
    ASSERT_TRUE(drones[0].destroyed == 0);
    drones[0].destroyed = 1;
    deliver(test_message(NETMSG_KILL, 1).put(NETMSG_TARGET, 0), 1);
    EXPECT_EQ(net_scores[1], 2);
    // Himself, a waiting slot, a victim past the table: no score.
    deliver(test_message(NETMSG_KILL, 1).put(NETMSG_TARGET, 1), 1);
    deliver(test_message(NETMSG_KILL, 1).put(NETMSG_TARGET, 5), 1);
    deliver(test_message(NETMSG_KILL, 1).put(NETMSG_TARGET, 99), 1);
    EXPECT_EQ(net_scores[1], 2);
    EXPECT_EQ(net_dropped, 3);
    leave();
}

TEST_F(GatesTest, NamesShowEachStrangeByteAndChatKeepsTheCharactersALineIsTypedWith)
{
    enter(LOBBY);
    struct Row {
        uint8_t name[8];
        const char *shown;
    };
    const Row rows[] = {
        {{'B', 0x80, 'L', 0x1B, 'U', 0xFF, 'E', 0x7F}, "B?L?U?E?"},
        {{0x80, 0x9B, 0xC3, 0xFF, 0, 0, 0, 0}, "????"},
        {{'R', 'E', 'D', 0, 0x80, 0, 0, 0}, "RED"},
    };
    for (const Row &r : rows) {
        test_message rename(NETMSG_RENAME, 1);
        std::memcpy(rename.bytes + NETMSG_NAME, r.name, sizeof r.name);
        deliver(rename, 1);
        EXPECT_STREQ(net_player_table[1].name, r.shown);
        EXPECT_STREQ(net_node_text(1), r.shown);
    }
    leave();
    enter(DEATH_MATCH);
    window_lines.clear();
    test_message chat(NETMSG_CHAT, 1, "BLUE");
    const char text[] = "go\x9b[2Jnow\x07!";
    std::memcpy(chat.bytes + NETMSG_CHAT_TEXT, text, sizeof text - 1);
    deliver(chat, 1);
    ASSERT_EQ(window_lines.size(), 1u);
    EXPECT_EQ(window_lines[0], "> BLUE : go[2Jnow!");
    leave();
}

} // namespace

// The network lobby: the player rows, the name entry, the options, the
// take-off and the start of a game, and its small pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/graphics/blit.h"
#include "library/graphics/loadgfx.h"
#include "library/system/memory.h"
#include "library/network/netnode.h"
#include "library/os/file.h"
#include "platform/net/udp.h"
#include "library/system/key.h"
#include "library/ui/uimanage.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/apnet/netmsg.h"
#include "source/menus/brief/brief.h"
#include "source/menus/gameflow.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/network.h"
#include "source/menus/twoplayer.h"
#include "source/models/engine.h"
#include "source/models/models.h"
#include "source/radar/mfd.h"
#include "source/weapons/apweapon.h"
#include "support/tempdir.h"
#include "tools/datakit/iff_pbm.h"
#include "tools/datakit/menu_layout.h"

namespace {

// A node heard on the channel: in use, maybe this machine, maybe named.
struct node_setup {
    // The index is both the node slot and the player-table entry that nodes() fills.
    int32_t index;
    bool self;
    const char *node_name; // null: unnamed
    const char *player_name;
    // The slot byte itself comes from the index, so these flags hold only the other bits.
    uint32_t flags;        // the player's flags beside the slot byte
};

// From the last: a drop moves the nodes above it down.
void nodes_clear()
{
    for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
        if (net_nodes[i].in_use)
            net_drop_node(i);
    // Every entry is then zeroed, including ones never in use, so no field a test set survives
    // into the next.
    for (net_node &n : net_nodes)
        n = {};
}

// A fresh session state: no nodes, the player table reset, this machine
// not found, the server player 0, no session active, no transport.
class NetLobby : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_enter_temp_dir();
        frontend_start();
        nodes_clear();
        net_reset_players();
        // -1 means this machine has no node. Tests that need one get it through nodes().
        net_self_index = -1;
        net_server_index = 0;
        net_active = 0;
        net_type = NET_TYPE_NONE;
        link_game = 0;
        // The session's receive thread stays out of these tests.
        net_thread_started = 1;
        frontend_recorded = {};
    }
    void TearDown() override
    {
        // Clearing the nodes here frees any names the test gave them.
        net_active = 0;
        link_game = 0;
        nodes_clear();
    }
    // Each node, with its player's slot byte set to its index.
    void nodes(const std::vector<node_setup> &setups)
    {
        for (const node_setup &s : setups) {
            net_nodes[s.index].in_use = 1;
            net_nodes[s.index].self = s.self ? 1 : 0;
            // A null node_name leaves the node unnamed, and the lobby then shows the player
            // entry's name, as BRAVO does below.
            if (s.node_name != nullptr)
                net_node_set_name(s.index, s.node_name);
            net_player &p = net_player_table[s.index];
            std::snprintf(p.name, sizeof p.name, "%s", s.player_name);
            // The index is shifted into the slot byte and the row's flags are ORed beside it:
            // index 2 with no flags gives just 2 << NET_PLAYER_INDEX_SHIFT.
            p.flags = static_cast<uint32_t>(s.index) << NET_PLAYER_INDEX_SHIFT | s.flags;
            if (s.self)
                net_self_index = s.index;
        }
    }
};

std::string text_of(ui_object *o)
{
    const char *t = object_get_text(o);
    return t != nullptr ? t : "";
}

// The visible bit is read straight from the object's flags.
bool shown(ui_object *o) { return (o->flags & OBJ_VISIBLE) != 0; }

// The int8_t cast reads the masked row bits as signed, so the marker for an unlisted player comes
// out as -1.
int32_t row_of(int32_t player) { return static_cast<int8_t>(net_player_table[player].flags & NET_FLAG_LOBBY_ROW); }

TEST_F(NetLobby, RowsListTheNodesInSlotOrder)
{
    constexpr uint32_t IN_FLIGHT = 1u << 17;
    nodes({
        {0, true, "ALPHA", "ALPHA", NET_FLAG_SIDE | NET_FLAG_READY},
        {2, false, nullptr, "BRAVO", IN_FLIGHT},
        {3, false, "CHARLIE", "OLDNAME", NET_FLAG_SIDE},
        {5, false, "DELTA", "DELTA", 0},
    });
    // Server index 3 puts the server mark on the third row, which holds player 3.
    net_server_index = 3;
    netlobby_players_refresh();
    struct row {
        int32_t player;
        const char *name;
        const char *state;
        bool blue, server;
    };
    // A node's own name wins over the player entry's; the server sprite
    // marks the slot equal to the server index.
    const row rows[] = {
        {0, "ALPHA", "Ready.", true, false},
        {2, "BRAVO", "In Flight", false, false},
        {3, "CHARLIE", "", true, true},
        {5, "DELTA", "", false, false},
    };
    // Players 0, 2, 3 and 5 fill rows 0 to 3 with no gaps where players 1 and 4 are absent. Player
    // 3's node name CHARLIE wins over its player name OLDNAME.
    for (int32_t k = 0; k < 4; k++) {
        const row &r = rows[k];
        const netlobby_row &o = netlobby_rows[k];
        EXPECT_EQ(row_of(r.player), k) << r.name;
        EXPECT_TRUE(shown(o.bar)) << r.name;
        ASSERT_NE(o.bar->picture, nullptr);
        EXPECT_EQ(static_cast<const sprite_header *>(o.bar->picture)->width, 289);
        EXPECT_EQ(text_of(o.name), r.name);
        EXPECT_EQ(text_of(o.state), r.state) << r.name;
        EXPECT_EQ(shown(o.server), r.server) << r.name;
    }
    // The two bars are the two pictures: blue rows share one, red rows the other.
    EXPECT_EQ(netlobby_rows[0].bar->picture, netlobby_rows[2].bar->picture);
    EXPECT_EQ(netlobby_rows[1].bar->picture, netlobby_rows[3].bar->picture);
    EXPECT_NE(netlobby_rows[0].bar->picture, netlobby_rows[1].bar->picture);
    // A player never listed has row -1.
    EXPECT_EQ(row_of(1), -1);
    EXPECT_EQ(row_of(4), -1);
    // Every row past the listed players stays hidden, unmarked and empty.
    for (int32_t k = 4; k < NETLOBBY_ROWS; k++) {
        EXPECT_FALSE(shown(netlobby_rows[k].bar)) << k;
        EXPECT_FALSE(shown(netlobby_rows[k].server)) << k;
        EXPECT_EQ(text_of(netlobby_rows[k].name), "") << k;
    }

    // "Ready." shows once: the bit is spent, and the row then shows the
    // server mark's state (player 0 is not the server).
    EXPECT_EQ(net_player_table[0].flags & NET_FLAG_READY, 0u);
    netlobby_players_refresh();
    EXPECT_EQ(text_of(netlobby_rows[0].state), "");
    EXPECT_EQ(text_of(netlobby_rows[1].state), "In Flight");

    // A node that goes hides the last row; the rows close up.
    memory_free(net_nodes[2].name, "test", __LINE__);
    net_nodes[2] = {};
    netlobby_players_refresh();
    // The rows close up: CHARLIE moves from row 2 to row 1, and player 2's row becomes -1.
    EXPECT_EQ(text_of(netlobby_rows[1].name), "CHARLIE");
    EXPECT_FALSE(shown(netlobby_rows[3].bar));
    EXPECT_EQ(row_of(2), -1);
}

TEST_F(NetLobby, FlagsShowOnListedRowsOnly)
{
    // -1 lies before the first row, and 16, 255 and 100000 all lie past the last, so none of these
    // calls shows anything.
    for (int32_t row : {-1, 16, 255, 100000})
        netlobby_show_flag(row, 1);
    for (const netlobby_row &r : netlobby_rows)
        for (ui_object *flag : r.flags)
            EXPECT_FALSE(shown(flag));
    // The second argument picks which of a row's two flag objects shows: 1 the first, 0 the
    // second.
    netlobby_show_flag(2, 1);
    netlobby_show_flag(5, 0);
    EXPECT_TRUE(shown(netlobby_rows[2].flags[0]));
    EXPECT_FALSE(shown(netlobby_rows[2].flags[1]));
    EXPECT_TRUE(shown(netlobby_rows[5].flags[1]));
    // Hiding the marks clears both kinds of flag at once.
    netlobby_marks_hide();
    EXPECT_FALSE(shown(netlobby_rows[2].flags[0]));
    EXPECT_FALSE(shown(netlobby_rows[5].flags[1]));
}

// The character travels in the event's third field. A caller can add KEY_RELEASE to the code.
void type(int32_t character, int32_t code = 0x10)
{
    input_event key = {EV_KEY, code, character, 0, 0};
    netlobby_name_key(netlobby_name_text, &key);
}

std::string pref(const char *key)
{
    // "(absent)" tells a missing key apart from a stored empty string.
    char value[64] = "";
    return prefs_get_string(key, value, sizeof value) ? value : "(absent)";
}

TEST_F(NetLobby, TheTypedNameKeepsEightPrintableCharacters)
{
    nodes({{0, true, nullptr, "", 0}});
    net_active = 1;
    input_event on = {EV_SELECT, 1, 0, 0, 0};
    // The toggle's state is set before the handler runs, because the handler is handed the button
    // itself.
    object_set_attrs(netlobby_name_toggle, {TAG_STATE, 1, TAG_END});
    netlobby_name_button(netlobby_name_toggle, &on);
    EXPECT_EQ(ui_focus, netlobby_name_text);

    struct row {
        const char *what;
        std::vector<int32_t> keys;
        const char *text;
    };
    // The rows run in order, each starting from the text the previous one left. After Backspace
    // the name is 7 long, so the space fills the eighth place and the tilde, a ninth, is dropped.
    const row rows[] = {
        {"a ninth character is ignored", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}, "ABCDEFGH"},
        {"Backspace takes the last", {8}, "ABCDEFG"},
        {"Ctrl+M, Tab, Delete and high codes stay out", {13, 9, 127, 200, 0x1E00}, "ABCDEFG"},
        {"a space and a tilde are names", {' ', '~'}, "ABCDEFG "},
        {"Escape empties", {27}, ""},
        {"Backspace on empty", {8}, ""},
        {"typing again", {'r', 'e', 'd', '1'}, "red1"},
    };
    for (const row &r : rows) {
        for (int32_t k : r.keys)
            type(k);
        EXPECT_EQ(text_of(netlobby_name_text), r.text) << r.what;
    }
    // A release and a key without a character change nothing.
    type('x', 0x10 | KEY_RELEASE);
    type(0);
    EXPECT_EQ(text_of(netlobby_name_text), "red1");

    // Enter commits the text to the own name, to this machine's player entry (player 0 here) and
    // to the preference.
    type(10);
    EXPECT_STREQ(net_self_name, "red1");
    EXPECT_STREQ(net_player_table[0].name, "red1");
    EXPECT_EQ(pref("Network Name"), "red1");
    EXPECT_EQ(object_get_state(netlobby_name_toggle), 0) << "Enter ends the entry";
    EXPECT_NE(ui_focus, netlobby_name_text);

    // An empty name given with Enter is no name.
    type(27);
    type(10);
    EXPECT_STREQ(net_self_name, "NO NAME");
    EXPECT_EQ(pref("Network Name"), "NO NAME");
}

TEST_F(NetLobby, ALoadedNameLosesItsControlCharacters)
{
    struct row {
        const char *stored, *name;
    };
    // Control characters are removed, a name made only of them becomes NO NAME, and a long name is
    // cut to 8. In the last row the preference is read as \x01 plus seven digits, and removing the
    // \x01 leaves 7.
    const row rows[] = {
        {"Ab\tc\rd\x7f" "e", "Abcde"},
        {"\x1b\x1b", "NO NAME"},
        {"LONGERTHANEIGHT", "LONGERTH"},
        // The preference is read 8 characters long, then cleaned.
        {"\x01" "123456789", "1234567"},
    };
    for (const row &r : rows) {
        prefs_set_string("Network Name", r.stored);
        // A session start reloads the name from the preference for each row.
        net_active = 1;
        net_session_start();
        EXPECT_STREQ(net_self_name, r.name) << r.stored;
    }
}

TEST_F(NetLobby, OptionButtonsSetTheGameAndThePreferences)
{
    // The screen is entered so its option buttons take clicks.
    screen_stack_goto(netlobby_screen);
    frontend_settle();
    nodes({{0, true, "ME", "ME", NET_FLAG_SIDE}});
    // The game type starts as death match, so the capture-the-flag click in the table is a real
    // change.
    netlobby_options[NETLOBBY_GAME_TYPE_WORD] = NETLOBBY_DEATH_MATCH;
    netlobby_options_show();
    netlobby_options_enable(1);
    struct row {
        int32_t button;
        const char *pref;
        int32_t pref_value;
        int32_t word, word_value;
    };
    // Each click writes one preference and one option word. The rows add up, so the globals
    // checked after the loop reflect all four.
    const row rows[] = {
        {NETLOBBY_FUEL_INFINITE, "Network infinite_fuel", 1, NETLOBBY_FUEL_WORD, 1},
        {NETLOBBY_WEAPONS_UNLIMITED, "Network unlimited_weapons", 1, NETLOBBY_WEAPONS_WORD, 1},
        {NETLOBBY_COLLISION_ON, "Network collisions", 1, NETLOBBY_COLLISIONS_WORD, 1},
        {NETLOBBY_CAPTURE_FLAG_BUTTON, "Network deathmatch", 0, NETLOBBY_GAME_TYPE_WORD, NETLOBBY_CAPTURE_FLAG},
    };
    for (const row &r : rows) {
        frontend_click(netlobby_option_buttons[r.button]);
        int32_t value = -1;
        EXPECT_TRUE(prefs_get_int(r.pref, &value)) << r.pref;
        EXPECT_EQ(value, r.pref_value) << r.pref;
        EXPECT_EQ(netlobby_options[r.word], r.word_value) << r.pref;
    }
    EXPECT_EQ(infinite_fuel, 1);
    EXPECT_EQ(weapons_unlimited, 1);
    EXPECT_EQ(no_crash, 0);
    EXPECT_EQ(game_mode, GAME_CAPTURE_FLAG);
    EXPECT_EQ(link_game_choice, GAME_CAPTURE_FLAG);
    EXPECT_TRUE(shown(netlobby_option_buttons[NETLOBBY_BLUE_TEAM]));
    EXPECT_TRUE(shown(netlobby_option_buttons[NETLOBBY_RED_TEAM]));

    // The team: no preference, the own side flag.
    frontend_click(netlobby_option_buttons[NETLOBBY_RED_TEAM]);
    EXPECT_EQ(net_player_table[0].flags & NET_FLAG_SIDE, 0u);
    EXPECT_EQ(object_get_state(netlobby_option_buttons[NETLOBBY_BLUE_TEAM]), 0);
    frontend_click(netlobby_option_buttons[NETLOBBY_FUEL_LIMITED]);
    EXPECT_EQ(infinite_fuel, 0);
    EXPECT_EQ(netlobby_options[NETLOBBY_FUEL_WORD], 0);
    frontend_click(netlobby_option_buttons[NETLOBBY_COLLISION_OFF]);
    EXPECT_EQ(no_crash, 1);

    // Death match again: the own side is blue and both team buttons go.
    frontend_click(netlobby_option_buttons[NETLOBBY_DEATH_MATCH_BUTTON]);
    EXPECT_EQ(game_mode, GAME_DEATH_MATCH);
    EXPECT_NE(net_player_table[0].flags & NET_FLAG_SIDE, 0u);
    EXPECT_FALSE(shown(netlobby_option_buttons[NETLOBBY_BLUE_TEAM]));
    EXPECT_FALSE(shown(netlobby_option_buttons[NETLOBBY_RED_TEAM]));

    // While players are ready the fuel, weapons and collision buttons
    // cannot be picked.
    netlobby_options_enable(0);
    const int32_t before = netlobby_options[NETLOBBY_WEAPONS_WORD];
    frontend_click(netlobby_option_buttons[NETLOBBY_WEAPONS_LIMITED]);
    EXPECT_EQ(netlobby_options[NETLOBBY_WEAPONS_WORD], before);
}

TEST_F(NetLobby, ReceivedOptionsSetTheButtonsAndTheGame)
{
    nodes({{0, true, "ME", "ME", 0}});
    struct row {
        int32_t words[NETLOBBY_OPTION_WORDS];
        int32_t fuel, weapons, no_crash, mode, flow;
        bool teams;
    };
    // Each row sets all words at once. netlobby_options_show turns them into the fuel, weapons,
    // collision, mode and gameflow globals, and into the button states, with the team buttons
    // shown only for capture the flag.
    const row rows[] = {
        {{1, 0, 0, 1, 1}, 1, 0, 0, GAME_DEATH_MATCH, GAMEFLOW_MULTIPLAYER, false},
        {{0, 1, 0, 0, 0}, 0, 1, 1, GAME_CAPTURE_FLAG, GAMEFLOW_CAPTURE_FLAG, true},
    };
    for (const row &r : rows) {
        for (int32_t i = 0; i < NETLOBBY_OPTION_WORDS; i++)
            netlobby_options[i] = r.words[i];
        netlobby_options_show();
        EXPECT_EQ(infinite_fuel, r.fuel);
        EXPECT_EQ(weapons_unlimited, r.weapons);
        EXPECT_EQ(no_crash, r.no_crash);
        EXPECT_EQ(game_mode, r.mode);
        EXPECT_EQ(gameflow_get(), r.flow);
        EXPECT_EQ(object_get_state(netlobby_option_buttons[NETLOBBY_FUEL_INFINITE]), r.fuel);
        EXPECT_EQ(object_get_state(netlobby_option_buttons[NETLOBBY_FUEL_LIMITED]), 1 - r.fuel);
        EXPECT_EQ(object_get_state(netlobby_option_buttons[NETLOBBY_COLLISION_ON]), 1 - r.no_crash);
        EXPECT_EQ(shown(netlobby_option_buttons[NETLOBBY_RED_TEAM]), r.teams);
    }
    // After capture the flag the lobby stays on it.
    netlobby_options[NETLOBBY_GAME_TYPE_WORD] = NETLOBBY_DEATH_MATCH;
    netlobby_state_after_flight();
    EXPECT_EQ(netlobby_options[NETLOBBY_GAME_TYPE_WORD], NETLOBBY_CAPTURE_FLAG);
}

// The server (player 0) and two others, each with a named node.
const std::vector<node_setup> three_players = {
    {0, true, "SERVER", "SERVER", NET_FLAG_SIDE},
    {1, false, "BLUE2", "BLUE2", NET_FLAG_SIDE},
    {2, false, "RED3", "RED3", 0},
};

void press_takeoff()
{
    // The handler is called directly with a select event, without going through the screen.
    input_event select = {EV_SELECT, 0, 0, 0, 0};
    netlobby_takeoff(netlobby_takeoff_button, &select);
}

TEST_F(NetLobby, OnlyTheServerTakesOffWithEveryoneNamedAndBothTeams)
{
    struct row {
        const char *what;
        int32_t self, server, mode;
        uint32_t red_flags;       // player 2's side
        const char *node_name_2;  // player 2's node name ("" for none)
        int32_t flights;
    };
    // Only the server, when it has found its own node, starts a game. Capture the flag also needs
    // both teams. Every node must carry a name equal to its player's name, so RED4 against the
    // player name RED3 is refused, as is an unnamed node.
    const row rows[] = {
        {"the server starts death match", 0, 0, GAME_DEATH_MATCH, 0, "RED3", 1},
        {"the server starts capture the flag", 0, 0, GAME_CAPTURE_FLAG, 0, "RED3", 1},
        {"a client cannot", 1, 0, GAME_DEATH_MATCH, 0, "RED3", 0},
        {"this machine not found", -1, -1, GAME_DEATH_MATCH, 0, "RED3", 0},
        {"capture the flag with one team", 0, 0, GAME_CAPTURE_FLAG, NET_FLAG_SIDE, "RED3", 0},
        {"death match with one team", 0, 0, GAME_DEATH_MATCH, NET_FLAG_SIDE, "RED3", 1},
        {"an unnamed node", 0, 0, GAME_DEATH_MATCH, 0, "", 0},
        {"a node named otherwise", 0, 0, GAME_DEATH_MATCH, 0, "RED4", 0},
    };
    for (const row &r : rows) {
        nodes_clear();
        net_reset_players();
        nodes(three_players);
        // An empty string means the node loses its name: the name is freed and the pointer
        // cleared.
        if (r.node_name_2[0] == '\0') {
            memory_free(net_nodes[2].name, "test", __LINE__);
            net_nodes[2].name = nullptr;
        } else {
            net_node_set_name(2, r.node_name_2);
        }
        // Only player 2's side bit is replaced; its slot byte and other flags stay.
        net_player_table[2].flags = (net_player_table[2].flags & ~NET_FLAG_SIDE) | r.red_flags;
        net_self_index = r.self;
        net_server_index = r.server;
        net_active = 1;
        link_game_choice = r.mode;
        game_mode = r.mode;
        connection_type = CONNECTION_NETWORK;
        link_player_number = 1;
        frontend_recorded = {};
        press_takeoff();
        EXPECT_EQ(frontend_recorded.flights, r.flights) << r.what;
        if (r.flights == 1) {
            EXPECT_EQ(frontend_recorded.flight_gameflow,
                      r.mode == GAME_CAPTURE_FLAG ? GAMEFLOW_CAPTURE_FLAG : GAMEFLOW_MULTIPLAYER)
                << r.what;
            // The game loads war zone 2 and the gameflow it starts the flight with.
            EXPECT_EQ(frontend_recorded.war_zones, std::vector<int32_t>{2}) << r.what;
            EXPECT_EQ(frontend_recorded.flow_loads, std::vector<int32_t>{frontend_recorded.flight_gameflow}) << r.what;
        }
    }
}

struct start_row {
    const char *what;
    int32_t connection, mode, others;
    bool flight;
    const char *message; // the two-player list's last line, or null
};

// Node 0 is this machine in every row. Nodes 1 to others are bare in-use entries, so 15 others
// fill nodes 0 to 15.
void start_setup(const start_row &r)
{
    nodes_clear();
    net_reset_players();
    net_nodes[0].in_use = 1;
    net_nodes[0].self = 1;
    for (int32_t i = 1; i <= r.others; i++)
        net_nodes[i].in_use = 1;
    // A network connection is a session; the others are linked machines.
    net_active = r.connection == CONNECTION_NETWORK ? 1 : 0;
    link_game = r.connection == CONNECTION_NETWORK ? 0 : 1;
    link_connection_choice = r.connection;
    connection_type = r.connection;
    link_game_choice = r.mode;
    game_mode = r.mode;
    link_player_number = 1;
    // The messages are cleared so that one left by an earlier row cannot match.
    modem_messages_clear();
    frontend_recorded = {};
}

TEST_F(NetLobby, TheStartDependsOnConnectionModeAndPlayers)
{
    // Head-to-head over the network needs exactly one other node: none gets a request for a
    // player, two get the already-running message. Over a cable or a modem it starts with no nodes
    // at all.
    const start_row rows[] = {
        {"death match with one other", CONNECTION_NETWORK, GAME_DEATH_MATCH, 1, true, nullptr},
        {"capture the flag with fifteen", CONNECTION_NETWORK, GAME_CAPTURE_FLAG, 15, true, nullptr},
        {"death match alone", CONNECTION_NETWORK, GAME_DEATH_MATCH, 0, false, nullptr},
        {"head-to-head over the network alone", CONNECTION_NETWORK, GAME_HEAD_TO_HEAD, 0, false,
         "You must have one other player"},
        {"head-to-head with two others", CONNECTION_NETWORK, GAME_HEAD_TO_HEAD, 2, false,
         "Game already running. Select another channel"},
        {"head-to-head with one other", CONNECTION_NETWORK, GAME_HEAD_TO_HEAD, 1, true, nullptr},
        {"head-to-head over a cable", CONNECTION_SERIAL, GAME_HEAD_TO_HEAD, 0, true, nullptr},
        {"head-to-head over a modem", CONNECTION_MODEM, GAME_HEAD_TO_HEAD, 0, true, nullptr},
    };
    for (const start_row &r : rows) {
        start_setup(r);
        netgame_start();
        EXPECT_EQ(frontend_recorded.flights, r.flight ? 1 : 0) << r.what;
        if (r.message != nullptr) {
            EXPECT_STREQ(modem_messages[0], r.message) << r.what;
        }
    }

    // Two players of the same rank.
    start_row same = {"same rank", CONNECTION_SERIAL, GAME_HEAD_TO_HEAD, 0, false, nullptr};
    start_setup(same);
    // A peer number equal to this machine's player number 1 gives the two machines the same rank.
    link_peer_number = 1;
    netgame_start();
    link_peer_number = 0;
    EXPECT_EQ(frontend_recorded.flights, 0);
    EXPECT_STREQ(modem_messages[0], "Must select different ranks");

    // Leader and wingman: both go to the mission select screen of war zone
    // 2; only player 1 chooses.
    start_row missions = {"leader and wingman", CONNECTION_SERIAL, GAME_LEADER_WINGMAN, 0, false, nullptr};
    // Leader and wingman starts no flight here; it opens the single-mission select screen in war
    // zone 2 instead.
    start_setup(missions);
    netgame_start();
    frontend_settle();
    EXPECT_EQ(frontend_recorded.flights, 0);
    EXPECT_EQ(frontend_top(), "Missions Select Screen");
    EXPECT_EQ(gameflow_get(), GAMEFLOW_SINGLE);
    EXPECT_EQ(frontend_recorded.war_zones, std::vector<int32_t>{2});
}

TEST_F(NetLobby, APeersStartItCannotMakeDoesNothing)
{
    // A start sent by the peer runs only for a known connection and a mode it can start. Every
    // other row does nothing rather than exit.
    const start_row rows[] = {
        {"no connection", CONNECTION_NONE, GAME_DEATH_MATCH, 1, false, nullptr},
        {"an unknown connection", 7, GAME_DEATH_MATCH, 1, false, nullptr},
        {"single player", CONNECTION_SERIAL, GAME_SINGLE, 1, false, nullptr},
        {"an unknown mode", CONNECTION_NETWORK, 9, 1, false, nullptr},
        {"a link leader and wingman mode", CONNECTION_NETWORK, GAME_LINK_LEADER_WINGMAN, 1, false, nullptr},
        {"death match", CONNECTION_NETWORK, GAME_DEATH_MATCH, 1, true, nullptr},
    };
    for (const start_row &r : rows) {
        start_setup(r);
        netgame_start_from_peer();
        EXPECT_EQ(frontend_recorded.flights, r.flight ? 1 : 0) << r.what;
    }
}

TEST_F(NetLobby, ALocalStartOfAnUnknownModeOrConnectionIsFatal)
{
    const start_row mode = {"", CONNECTION_SERIAL, 9, 0, false, nullptr};
    // EXPECT_EXIT runs the block in a child process, which must exit with code 10 and a message
    // matching the pattern.
    EXPECT_EXIT(
        {
            start_setup(mode);
            netgame_start();
        },
        ::testing::ExitedWithCode(10), "Unknown game mode 9");
    const start_row connection = {"", 7, GAME_HEAD_TO_HEAD, 0, false, nullptr};
    EXPECT_EXIT(
        {
            start_setup(connection);
            netgame_start();
        },
        ::testing::ExitedWithCode(10), "Unknown connection type");
}

TEST_F(NetLobby, AfterADeathMatchNoRowIsReadyOrInFlight)
{
    constexpr uint32_t IN_FLIGHT = 1u << 17;
    // This machine is ready and the other node is in flight, with the server set to node 1, so the
    // reset shows in all three.
    nodes({{0, true, "ME", "ME", NET_FLAG_READY}, {1, false, "YOU", "YOU", IN_FLIGHT}});
    net_server_index = 1;
    game_mode = GAME_DEATH_MATCH;
    netgame_after_flight();
    EXPECT_EQ(text_of(netlobby_rows[0].state), "");
    EXPECT_EQ(text_of(netlobby_rows[1].state), "");
    EXPECT_EQ(net_server_index, 0);

    // Head-to-head: the two scores on the two-player screen.
    link_scores[0] = 3;
    link_scores[1] = 5;
    // The scores are stored while still in death match. The head-to-head return then shows them,
    // this machine's score first.
    netgame_store_scores();
    game_mode = GAME_HEAD_TO_HEAD;
    modem_messages_clear();
    netgame_after_flight();
    EXPECT_STREQ(modem_messages[0], "Your score = 3");
    EXPECT_STREQ(modem_messages[1], "Their score = 5");
    link_scores[0] = link_scores[1] = 0;
}

// ---- Back from the debriefing ----

TEST_F(NetLobby, LeavingTheDebriefingReturnsToTheLobbyWithItsStartButtonUp)
{
    // Only the main and combat screens are on the stack, so no multiplayer screen has been
    // entered.
    screen_stack_count = 0;
    screen_stack_goto_locked(main_screen);
    screen_stack_goto_locked(combat_screen);
    frontend_settle();
    // Neither multiplayer screen entered: the stack stays as it is.
    netlobby_return();
    EXPECT_EQ(frontend_stack(), (std::vector<std::string>{"Main Screen", "Combat Screen"}));

    // The lobby's hellos stay on this machine.
    udp_set_broadcast(0x7FFFFFFF);
    frontend_click(frontend_find(combat_screen, "Network Button"));
    ASSERT_EQ(frontend_top(), "DeathMatch Screen");
    // The start button is left pressed, so the return must be seen to release it.
    object_set_attrs(netlobby_takeoff_button, {TAG_STATE, 1, TAG_END});
    frontend_debrief_exit(GAME_DEATH_MATCH);
    EXPECT_EQ(frontend_stack(), (std::vector<std::string>{"Main Screen", "Combat Screen", "DeathMatch Screen"}));
    EXPECT_EQ(object_get_state(netlobby_takeoff_button), 0);
    // Its label is painted on its picture: no text drawn over it.
    EXPECT_EQ(text_of(netlobby_takeoff_button), "");
    // Back in the lobby the map screen's exit shows and the debriefing's exit hides.
    EXPECT_TRUE(shown(map_exit_button));
    EXPECT_FALSE(shown(debrief_exit_button));
    // A start button that shows a text reads "Start Game" again.
    object_set_text(netlobby_takeoff_button, "In flight");
    frontend_debrief_exit(GAME_DEATH_MATCH);
    EXPECT_EQ(frontend_top(), "DeathMatch Screen");
    EXPECT_EQ(text_of(netlobby_takeoff_button), "Start Game");
    net_session_end();
    net_close();
    net_type = NET_TYPE_NONE;
}

// A visit to the lobby sets its game mode; a single mission chosen after
// it is a one-machine game again, whose briefing offers the planner's tool
// box (it used to keep the lobby's mode until the flight).
TEST_F(NetLobby, ASingleMissionAfterTheLobbyIsASinglePlayerGameAgain)
{
    screen_stack_count = 0;
    screen_stack_goto_locked(main_screen);
    screen_stack_goto_locked(combat_screen);
    frontend_settle();
    udp_set_broadcast(0x7FFFFFFF);
    frontend_click(frontend_find(combat_screen, "Network Button"));
    ASSERT_EQ(frontend_top(), "DeathMatch Screen");
    EXPECT_EQ(game_mode, GAME_DEATH_MATCH);
    frontend_click(frontend_find(netlobby_screen, "Small Back Button"));
    ASSERT_EQ(frontend_top(), "Combat Screen");
    frontend_click(frontend_find(combat_screen, "Single Missions Button"));
    EXPECT_EQ(game_mode, GAME_SINGLE);
    // The planner preference is set so the briefing can offer the tool box.
    prefs_set_int("Mission Planner", 1);
    brief_start("Fly.");
    frontend_settle();
    EXPECT_TRUE(shown(map_tool_box));
    EXPECT_TRUE(shown(briefing_buttons[BRIEFING_BUTTON_TAKEOFF]));
    net_session_end();
    net_close();
    net_type = NET_TYPE_NONE;
}

// ---- The small pictures ----

TEST_F(NetLobby, TheSmallPicturesShareTheirBlockAtTheirSizes)
{
    struct row {
        int32_t width, height, offset;
    };
    // The four pictures sit one after another in one block. The third starts at 340 and takes 16 x
    // 14 = 224 bytes, ending at 564, just where the fourth starts.
    const row rows[NETLOBBY_SPRITES] = {{13, 13, 0}, {13, 13, 170}, {16, 14, 340}, {11, 13, 564}};
    const uint8_t *block = netlobby_sprites[0].pixels;
    for (int32_t i = 0; i < NETLOBBY_SPRITES; i++) {
        EXPECT_EQ(netlobby_sprites[i].width, rows[i].width) << i;
        EXPECT_EQ(netlobby_sprites[i].height, rows[i].height) << i;
        EXPECT_EQ(netlobby_sprites[i].pixels - block, rows[i].offset) << i;
        EXPECT_LE(rows[i].offset + rows[i].width * rows[i].height, NETLOBBY_SPRITE_BYTES) << i;
        if (i + 1 < NETLOBBY_SPRITES) {
            EXPECT_LE(rows[i].offset + rows[i].width * rows[i].height, rows[i + 1].offset) << i;
        }
    }
    // The screen itself.
    int32_t w = 0, h = 0;
    uint8_t *pixels = nullptr;
    // The screen's picture is loaded through its backslash game path, and its pixels are freed at
    // once.
    ASSERT_TRUE(picture_load("menuscrn\\net_off.lbm", &pixels, &w, &h, 0, nullptr));
    memory_free(pixels, "test", __LINE__);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

void write_picture(const char *name, int32_t width, int32_t height)
{
    std::filesystem::create_directories("menuscrn");
    // Every pixel is 7 and the palette is all zero; only the size matters to the check.
    const iff_pbm::bytes pixels((size_t)width * height, 7), palette(768, 0);
    const iff_pbm::bytes file = iff_pbm::picture(width, height, pixels, palette, false);
    std::ofstream(std::string("menuscrn/") + name, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()), (std::streamsize)file.size());
}

TEST(NetLobbyPictures, APictureOfAnotherSizeIsFatal)
{
    struct row {
        const char *file;
        int32_t width, height;
        const char *message;
    };
    // The messages are regular expressions, so their parentheses are escaped. Each names the size
    // found and the size required.
    const row rows[] = {
        {"nw_r-flg.bbm", 16, 16, "nw_r-flg.bbm is not a usable lobby picture \\(16 x 16, not 13 x 13\\)"},
        {"nw_taken.bbm", 11, 200, "nw_taken.bbm is not a usable lobby picture \\(11 x 200, not 11 x 13\\)"},
        {"nw_serve.bbm", 15, 14, "nw_serve.bbm is not a usable lobby picture \\(15 x 14, not 16 x 14\\)"},
        {"nw_b-bar.bbm", 300, 22, "nw_b-bar.bbm is not a usable lobby picture \\(300 x 22, not 289 x 22\\)"},
    };
    for (const row &r : rows) {
        // Each row runs in its own child, which sets up debugging, a temp directory and the data
        // drive before it writes its one bad picture.
        EXPECT_EXIT(
            {
                debug_init();
                test_enter_temp_dir();
                cd_find_drive("z44.rop");
                write_picture(r.file, r.width, r.height);
                netlobby_pictures_load();
            },
            ::testing::ExitedWithCode(10), r.message);
    }
}

} // namespace

namespace {

// The credits command's crew: sixteen distinct short names a typed word can
// match (lower-case letters, at most 8), each portrait the sample data has
// is 140 x 140, and some have none.
TEST(CrewNames, ShortNamesAndTheirPortraits)
{
    debug_init();
    cd_find_drive("z44.rop");
    std::set<std::string> names;
    int32_t with_picture = 0;
    for (const char *name : mfd_crew_names) {
        const std::string n = name;
        // insert returns false for a repeat, so any name that appears twice fails the test.
        EXPECT_TRUE(names.insert(n).second) << n;
        EXPECT_GE(n.size(), 1u);
        EXPECT_LE(n.size(), 8u) << n;
        for (char ch : n)
            EXPECT_TRUE(ch >= 'a' && ch <= 'z') << n;
        const std::string path = "menuscrn\\" + n + ".bbm";
        // A name without a portrait file is skipped but still counted in the name checks.
        if (!file_exists(path.c_str()))
            continue;
        with_picture++;
        int32_t w = 0, h = 0;
        uint8_t *pixels = nullptr;
        ASSERT_TRUE(picture_load(path.c_str(), &pixels, &w, &h, 0, nullptr)) << n;
        memory_free(pixels, "test", __LINE__);
        EXPECT_EQ(w, 140) << n;
        EXPECT_EQ(h, 140) << n;
    }
    // At least one portrait exists, and fewer than all the names have one.
    EXPECT_GT(with_picture, 0);
    EXPECT_LT(with_picture, MFD_CREW_COUNT);
}

} // namespace

namespace {

// The lobby as the display shows it: a blue server, a red player who is
// ready, a blue one in flight with a flag taken, capture the flag chosen.
TEST_F(NetLobby, GoldenFrame)
{
    constexpr uint32_t IN_FLIGHT = 1u << 17;
    nodes({
        {0, true, "LEADER", "LEADER", NET_FLAG_SIDE},
        {1, false, "RED1", "RED1", NET_FLAG_READY},
        {2, false, "BLUE2", "BLUE2", NET_FLAG_SIDE | IN_FLIGHT},
    });
    net_server_index = 0;
    netlobby_options[NETLOBBY_GAME_TYPE_WORD] = NETLOBBY_CAPTURE_FLAG;
    netlobby_options[NETLOBBY_WEAPONS_WORD] = 1;
    netlobby_options_show();
    screen_stack_goto(netlobby_screen);
    netlobby_players_refresh();
    // Row 2 holds BLUE2, whose flag shows as the second flag object.
    netlobby_show_flag(2, 0);
    object_set_text(netlobby_name_text, "LEADER");
    frontend_settle();
    // The settled frame is compared with the stored golden picture named netlobby.
    frontend_expect_golden("netlobby");
}

} // namespace

// The lobby as the transport fills it: each machine's hello arrives as a
// datagram from its address, the node table sorts the machines by address
// and closes up when one goes, and the server's take-off starts the game.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "frontend_fixture.h"
#include "library/network/ipx.h"
#include "library/network/netnode.h"
#include "library/ui/uoaccess.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/netwire.h"
#include "source/fxgloop.h"
#include "source/menus/network.h"
#include "support/tempdir.h"

namespace {

constexpr int32_t AIRCRAFT_606 = 606;
constexpr int32_t AIRCRAFT_607 = 607;

// Machine n's address: the machines sort as their numbers.
std::array<uint8_t, NET_ADDRESS_SIZE> address_of(int32_t n)
{
    return {0, 0, 0, 0, 127, 0, 0, 1, static_cast<uint8_t>(0x10 * (n + 1)), 0};
}

int32_t node_of(int32_t n)
{
    for (int32_t i = 0; i < NET_NODES_MAX; i++)
        if (net_nodes[i].in_use && std::memcmp(net_nodes[i].address, address_of(n).data(), NET_ADDRESS_SIZE) == 0)
            return i;
    return -1;
}

bool blue(int32_t player) { return (net_player_table[player].flags & NET_FLAG_SIDE) != 0; }

std::string row_name(int32_t k)
{
    const char *t = object_get_text(netlobby_rows[k].name);
    return t != nullptr ? t : "";
}

void sent_drop()
{
    for (int32_t i = 0; i < NET_NODES_MAX; i++)
        while (net_packet *p = net_take_send(i))
            net_packet_release(p);
    while (net_packet *p = net_take_broadcast())
        net_packet_release(p);
}

// This machine in a death match's lobby: a session started on an open
// transport, its own datagrams heard, nothing else yet.
class LobbyPeers : public testing::Test {
protected:
    void SetUp() override
    {
        test_enter_temp_dir();
        frontend_start();
        net_thread_started = 1;
        net_type = NET_TYPE_IPX;
        net_active = 1;
        net_compact_nodes = 1;
        net_server_index = 0;
        link_game = 0;
        link_game_choice = game_mode = GAME_DEATH_MATCH;
        connection_type = CONNECTION_NETWORK;
        link_player_number = 1;
        net_session_start();
        net_set_receive_callback(apnet_receive_dispatch);
        flight_running = 0;
        frontend_recorded = {};
    }
    void TearDown() override
    {
        sent_drop();
        for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
            if (net_nodes[i].in_use)
                net_drop_node(i);
        net_reset_players();
        net_active = 0;
        net_type = NET_TYPE_NONE;
        net_self_index = -1;
    }
    // This machine is machine n, its own node heard.
    void own(int32_t n)
    {
        net_mark_self(address_of(n).data());
        net_connecting_banner();
    }
    // Machine n's hello as it sends it once it knows its index: the index,
    // its side and aircraft, a name of 8 bytes.
    void hello_from(int32_t n, const char *name, bool side_blue, int32_t aircraft)
    {
        uint8_t bytes[NETMSG_SIZE] = {};
        netwire_put(bytes, NETMSG_TYPE, NETMSG_HELLO);
        std::memcpy(bytes + NETMSG_NAME, name, std::strlen(name) < 8 ? std::strlen(name) : 8);
        netwire_put(bytes, NETMSG_INDEX, node_of(n));
        netwire_put(bytes, NETMSG_HELLO_SIDE, side_blue ? -1 : 0);
        netwire_put(bytes, NETMSG_AIRCRAFT, aircraft);
        // A newcomer says hello before it knows where it sorts.
        if (node_of(n) < 0)
            netwire_put(bytes, NETMSG_INDEX, -1);
        ipx_accept(address_of(n).data(), bytes, NETMSG_SIZE);
        net_deliver();
        sent_drop();
    }
    void press_takeoff()
    {
        input_event select = {EV_SELECT, 0, 0, 0, 0};
        netlobby_takeoff(netlobby_takeoff_button, &select);
        sent_drop();
    }
};

TEST_F(LobbyPeers, ANameOfBytesAboveTheTypedOnesStillLetsTheServerStart)
{
    own(0);
    net_set_name("ALPHA");
    const char strange[] = "\x80\x9b\xc3\xa9\xe4\xf0\xfe\xff";
    hello_from(1, strange, true, AIRCRAFT_606);
    ASSERT_EQ(node_of(1), 1);
    EXPECT_STREQ(net_player_table[1].name, "????????");
    netlobby_players_refresh();
    EXPECT_EQ(row_name(1), "????????");
    press_takeoff();
    EXPECT_EQ(frontend_recorded.flights, 1);
}

TEST_F(LobbyPeers, WhenTheFirstMachineGoesTheOthersKeepTheirSidesAndAircraft)
{
    // Machine 1 (this one, blue, the aircraft of its choice); machine 0
    // chose red and aircraft 606, machine 2 red and aircraft 607.
    net_aircraft_choice = NET_AIRCRAFT_CHOICE_DEFAULT;
    own(1);
    hello_from(0, "ALPHA", false, AIRCRAFT_606);
    hello_from(2, "CHARLIE", false, AIRCRAFT_607);
    net_set_name("BRAVO");
    ASSERT_EQ(net_self_index, 1);
    const int32_t own_aircraft = net_player_table[1].aircraft_type;
    ASSERT_TRUE(blue(1));
    ASSERT_FALSE(blue(0));

    // Machine 0 falls silent and is dropped: the nodes close up.
    net_drop_node(node_of(0));
    net_send_hello();
    EXPECT_EQ(net_self_index, 0);
    EXPECT_STREQ(net_player_table[0].name, "BRAVO");
    EXPECT_TRUE(blue(0));
    EXPECT_EQ(net_player_table[0].aircraft_type, own_aircraft);
    EXPECT_STREQ(net_player_table[1].name, "CHARLIE");
    EXPECT_FALSE(blue(1));
    EXPECT_EQ(net_player_table[1].aircraft_type, AIRCRAFT_607);
    // The departed machine's slot waits for a player.
    EXPECT_EQ((net_player_table[2].flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT, NET_SLOT_GONE);
    // This machine's hello announces its own side, at its new index.
    net_packet *hello = net_take_broadcast();
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(netwire_get(hello->data, NETMSG_INDEX), 0);
    EXPECT_EQ(netwire_get(hello->data, NETMSG_HELLO_SIDE), -1);
    net_packet_release(hello);
    netlobby_players_refresh();
    EXPECT_EQ(row_name(0), "BRAVO");
    EXPECT_EQ(row_name(1), "CHARLIE");
    EXPECT_EQ(row_name(2), "");

    // This machine now sorts first: the server, and its take-off starts.
    hello_from(2, "CHARLIE", false, AIRCRAFT_607);
    press_takeoff();
    EXPECT_EQ(frontend_recorded.flights, 1);
}

} // namespace

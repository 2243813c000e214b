// The session tests' world: two or three players in one process (the
// player table swaps its own index between them), a fake clock that moves
// one tick at each empty poll, and the panel and message-window lines kept.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "library/network/netnode.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/netwire.h"
#include "source/drone/drone.h"

extern int32_t fake_ticks;
// Runs at each empty poll of a wait (after the tick moved).
extern std::function<void()> fake_pause_hook;
extern std::vector<std::string> panel_lines;
extern std::vector<std::string> window_lines;

// A message as a peer sends it.
struct test_message {
    uint8_t bytes[NET_PACKET_DATA_SIZE] = {};
    int32_t length = NETMSG_SIZE;
    test_message(int32_t type, int32_t index, const char *name = "PEER");
    test_message &put(int32_t offset, int32_t value)
    {
        netwire_put(bytes, offset, value);
        return *this;
    }
    // A position: x, z, altitude and the unit matrix.
    test_message &position(int32_t x, int32_t z, int32_t altitude);
};

// The transport address of player n's node (nodes sort as the players).
std::array<uint8_t, NET_ADDRESS_SIZE> session_node_address(int32_t player);

// Hands the message to the dispatcher as a packet from the node.
void deliver(const test_message &m, int32_t node);

class SessionTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Players 0 (this machine), 1 and 2 with drones of the player task, on
    // nodes 0, 1 and 2 that have said hello.
    drone drones[3] = {};
    task player_task = {};
};

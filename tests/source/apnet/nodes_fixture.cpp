/*
 * Drains a transport node's send queue into owned copies, each keyed by the wire type read from
 * offset 0, and rebuilds such a copy as a test_message that can be delivered. The fixture
 * registers three senders so that node i is player i, and marks node 0 as this machine. It points
 * player_position at its own aircraft, whose orientation is the identity in 1.31. TearDown puts
 * back the three globals it saved before the base class tears down.
 */
#include "nodes_fixture.h"

#include <cstring>

#include "library/network/netnode.h"
#include "source/fxgloop.h"
#include "source/models/models.h"

std::vector<sent_message> take_sent(int32_t node)
{
    std::vector<sent_message> all;
    // Each packet's bytes are copied out before the packet is released, so the result does not
    // depend on the packet afterwards.
    while (net_packet *p = net_take_send(node)) {
        all.push_back({netwire_get(p->data, 0), std::vector<uint8_t>(p->data, p->data + p->length)});
        net_packet_release(p);
    }
    return all;
}

std::vector<int32_t> types_of(const std::vector<sent_message> &all)
{
    std::vector<int32_t> types;
    for (const sent_message &s : all)
        types.push_back(s.type);
    return types;
}

test_message as_received(const sent_message &sent)
{
    test_message m(sent.type, 0);
    // Zeroing first means nothing from construction is left past the copied length; the sent bytes
    // must fit in m.bytes.
    std::memset(m.bytes, 0, sizeof m.bytes);
    std::memcpy(m.bytes, sent.bytes.data(), sent.bytes.size());
    m.length = static_cast<int32_t>(sent.bytes.size());
    return m;
}

void NodesTest::SetUp()
{
    SessionTest::SetUp();
    for (int32_t i = 0; i < 3; i++)
        ASSERT_EQ(net_register_sender(session_node_address(i).data()), i);
    net_nodes[0].self = 1;
    net_compact_nodes = 0;
    // Saved here so that TearDown can restore them, because the tests redirect player_position to
    // own and change the speed and frame time.
    saved_position = player_position;
    saved_airspeed = player_airspeed;
    saved_frame_dt = frame_dt;
    player_position = &own;
    own = obj_position{};
    // 0x7FFFFFFF is the largest int32, which is 1.0 in 1.31, so the diagonal gives an identity
    // orientation.
    own.matrix.m[0][0] = own.matrix.m[1][1] = own.matrix.m[2][2] = 0x7FFFFFFF;
}

void NodesTest::TearDown()
{
    player_position = saved_position;
    player_airspeed = saved_airspeed;
    frame_dt = saved_frame_dt;
    SessionTest::TearDown();
}

void NodesTest::become(int32_t n)
{
    // Clears the old owner's flag so only one node is marked as self; before any index is set,
    // that is node 0, which SetUp marked.
    net_nodes[net_self_index >= 0 ? net_self_index : 0].self = 0;
    net_nodes[n].self = 1;
    net_self_index = n;
}

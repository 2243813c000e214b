// The node table, the packet queues and the transport over loopback UDP.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/network/ipx.h"
#include "library/network/netnode.h"
#include "platform/net/udp.h"

namespace {

// Host and port go in bytes 4..9, big-endian, with zeros elsewhere. Host 0x7F000001 with port
// 0x1234 gives the node text "7f0000011234".
std::vector<uint8_t> address_of(uint32_t host, uint16_t port)
{
    std::vector<uint8_t> a(NET_ADDRESS_SIZE, 0);
    a[4] = host >> 24;
    a[5] = host >> 16;
    a[6] = host >> 8;
    a[7] = host;
    a[8] = port >> 8;
    a[9] = port;
    return a;
}

// The receive callback gets no context pointer, so delivered packets are collected in this global.
std::vector<net_packet> received;

// Keeps a copy of the packet, so the test can read it after delivery has finished.
void keep_packet(net_packet *p) { received.push_back(*p); }

// A free listening port for a channel of this test alone.
int32_t free_channel()
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int32_t channel = 0;
    // Starting from an offset taken from the process id spreads test runs that happen at the same
    // time over different ports. The result is 0 if no port binds.
    for (uint16_t port = 20000 + getpid() % 9000; port < 32000; port++) {
        a.sin_port = htons(port);
        if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
            // A channel is the port minus NET_SOCKET_BASE, so net_set_channel reaches this port
            // again.
            channel = port - NET_SOCKET_BASE;
            break;
        }
    }
    // Closing the socket frees the port for net_open to bind.
    close(s);
    return channel;
}

class NetNodeTest : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override
    {
        net_close();
        clear();
    }
    static void clear()
    {
        net_compact_nodes = 1;
        // Walking down from the top means that a drop which compacts the table only moves nodes
        // that have already been visited.
        for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
            if (net_nodes[i].in_use)
                net_drop_node(i);
        while (net_packet *p = net_take_broadcast())
            net_packet_release(p);
        net_set_receive_callback(keep_packet);
        // net_deliver is called with a network type set, to empty the received queue into
        // received, which is then cleared.
        net_type = NET_TYPE_IPX;
        net_deliver();
        net_type = NET_TYPE_NONE;
        net_set_receive_callback(nullptr);
        received.clear();
        net_dropped = 0;
        net_set_channel(0);
        udp_set_broadcast(0);
        udp_set_own_port(0);
    }
    void open_loopback()
    {
        udp_set_broadcast(0x7FFFFFFF);
        net_set_channel(free_channel());
        ASSERT_EQ(net_open(), 1);
        ASSERT_TRUE(udp_is_open());
        net_set_receive_callback(keep_packet);
    }
};

TEST_F(NetNodeTest, JoinOrdersGiveOneOrder)
{
    const uint16_t ports[] = {5000, 4000, 6000, 4500};
    // The same four addresses are registered in opposite orders; both tables must come out sorted
    // by address, with 4000 first and 6000 last.
    std::vector<std::vector<uint8_t>> orders[2];
    for (int32_t run = 0; run < 2; run++) {
        clear();
        for (int32_t i = 0; i < 4; i++) {
            uint16_t port = run == 0 ? ports[i] : ports[3 - i];
            net_register_sender(address_of(0x7F000001, port).data());
        }
        for (int32_t i = 0; i < 4; i++)
            orders[run].emplace_back(net_nodes[i].address, net_nodes[i].address + NET_ADDRESS_SIZE);
        EXPECT_FALSE(net_nodes[4].in_use);
    }
    EXPECT_EQ(orders[0], orders[1]);
    EXPECT_EQ(orders[0][0], address_of(0x7F000001, 4000));
    EXPECT_EQ(orders[0][3], address_of(0x7F000001, 6000));
}

TEST_F(NetNodeTest, CompactionOffKeepsGapsAndIndices)
{
    for (uint16_t port : {4000, 5000, 6000})
        net_register_sender(address_of(0x7F000001, port).data());
    net_set_compaction(0);
    net_drop_node(1);
    EXPECT_FALSE(net_node_in_use(1));
    // Byte 9 is the low byte of the port. Node 2 keeps 6000 even though node 1 is now empty.
    EXPECT_EQ(net_nodes[2].address[9], 6000 & 0xFF);
    // A newcomer fills the gap; nobody moves.
    EXPECT_EQ(net_register_sender(address_of(0x7F000001, 3000).data()), 1);
    EXPECT_EQ(net_nodes[0].address[9], 4000 & 0xFF);
}

// A received packet stays with the machine that sent it while the table is
// compacted around it (a newcomer sorting first moves every index), and
// loses its sender when that node is dropped.
TEST_F(NetNodeTest, QueuedPacketsFollowTheirSenders)
{
    auto blue = address_of(0x7F000001, 5000);
    int32_t node = net_register_sender(blue.data());
    ASSERT_EQ(node, 0);
    const uint8_t data[24] = {41};
    net_queue_received(node, data, sizeof data);
    // 4000 sorts before 5000, so it becomes node 0 and the queued packet's sender moves to node 1.
    EXPECT_EQ(net_register_sender(address_of(0x7F000001, 4000).data()), 0);
    ASSERT_EQ(net_nodes[1].address[9], 5000 & 0xFF);
    auto green = address_of(0x7F000001, 6000);
    net_queue_received(net_register_sender(green.data()), data, sizeof data);
    // The node 6000 sent from is dropped while its packet is still queued, so that packet is
    // delivered with node -1.
    net_drop_node(2);
    net_type = NET_TYPE_IPX;
    net_set_receive_callback(keep_packet);
    net_deliver();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].node, 1);
    EXPECT_EQ(received[1].node, -1);
}

// With an admission rule, an unknown address gets a node only for the
// datagrams it lets in; a known one is heard whatever it sends.
TEST_F(NetNodeTest, AdmissionDecidesWhoGetsANode)
{
    // Only datagrams whose first byte is 2 are admitted.
    net_set_admission([](const uint8_t *data, int32_t) -> int32_t { return data[0] == 2 ? 1 : 0; });
    const uint8_t other[24] = {37};
    const uint8_t hello[24] = {2};
    auto low = address_of(0x7F000001, 1000);
    EXPECT_EQ(net_register_sender(low.data(), other, sizeof other), -1);
    EXPECT_FALSE(net_node_in_use(0));
    EXPECT_EQ(net_register_sender(low.data(), hello, sizeof hello), 0);
    EXPECT_EQ(net_register_sender(low.data(), other, sizeof other), 0);
    net_node_greet(0);
    EXPECT_TRUE(net_node_greeted(0));
    // The greeting moves with its node and goes with it.
    EXPECT_EQ(net_register_sender(address_of(0x7F000001, 500).data(), hello, sizeof hello), 0);
    EXPECT_FALSE(net_node_greeted(0));
    EXPECT_TRUE(net_node_greeted(1));
    net_drop_node(1);
    EXPECT_FALSE(net_node_greeted(1));
    net_set_admission(nullptr);
}

TEST_F(NetNodeTest, SelfFlaggedAndNamedInHex)
{
    auto own = address_of(0x7F000001, 0x1234);
    // The own port 0x1234 sorts before 0x2000, so self is node 0 and one other node remains.
    net_register_sender(address_of(0x7F000001, 0x2000).data());
    net_mark_self(own.data());
    EXPECT_EQ(net_find_self_node(), 0);
    EXPECT_EQ(net_count_others(), 1);
    EXPECT_STREQ(net_node_text(0), "7f0000011234");
    net_node_set_name(0, "RED");
    EXPECT_STREQ(net_node_text(0), "RED");
    // An empty name gives empty text; it does not bring back the hex form.
    net_node_set_name(0, "");
    EXPECT_STREQ(net_node_text(0), "");
    EXPECT_EQ(net_node_text(-1), nullptr);
    EXPECT_EQ(net_node_text(NET_NODES_MAX), nullptr);
}

TEST_F(NetNodeTest, SeventeenthSenderDropped)
{
    for (uint16_t i = 0; i < NET_NODES_MAX; i++)
        ASSERT_GE(net_register_sender(address_of(0x7F000001, 4000 + i).data()), 0);
    EXPECT_EQ(net_register_sender(address_of(0x7F000001, 9000).data()), -1);
    // The ports 4000..4015 have a high byte of 15, while 9000 has 35, so no node may hold 35.
    for (const net_node &n : net_nodes)
        EXPECT_NE(n.address[8], 9000 >> 8);
}

TEST_F(NetNodeTest, FullPoolLosesSendsSilently)
{
    net_type = NET_TYPE_IPX;
    uint8_t data[NET_PACKET_DATA_SIZE] = {1};
    int32_t before = net_packets_in_use();
    // The count starts from the packets already in use, so the loop fills the pool exactly.
    for (int32_t i = before; i < NET_PACKET_POOL_SIZE; i++)
        net_send_broadcast(data, sizeof data);
    EXPECT_EQ(net_packets_in_use(), NET_PACKET_POOL_SIZE);
    net_send_broadcast(data, sizeof data);
    EXPECT_EQ(net_packets_in_use(), NET_PACKET_POOL_SIZE);
    // Longer than a packet: never copied.
    while (net_packet *p = net_take_broadcast())
        net_packet_release(p);
    net_send_broadcast(data, NET_PACKET_DATA_SIZE + 1);
    EXPECT_EQ(net_broadcast_pending(), 0);
}

TEST_F(NetNodeTest, ReservedSocketIsFatal)
{
    debug_init();
    // EXPECT_EXIT runs the call in a child process. The regex escapes the parentheses and the
    // backslashes of the message.
    EXPECT_EXIT(ipx_open(IPX_SOCKET_MIN - 1), testing::ExitedWithCode(10),
                "FATAL \\*\\*\\* IPX Socket number RESERVED \\(\\\\library\\\\network\\\\ipx:");
    EXPECT_EXIT(ipx_close(IPX_SOCKET_MAX + 1), testing::ExitedWithCode(10), "IPX Socket number RESERVED");
}

// Datagrams of every length from a stranger's socket: only 20..546 bytes
// reach the receiver, with zeros after the datagram.
TEST_F(NetNodeTest, DatagramLengthsChecked)
{
    open_loopback();
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    udp_address self = udp_self();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(self.host);
    to.sin_port = htons(self.port);
    std::vector<uint8_t> bytes(2000, 0xAB);
    struct Case {
        size_t length;
        bool kept;
    };
    // The boundaries run from 20 to 546 inclusive; the cases test each side of both ends, plus an
    // empty datagram and a very long one.
    const Case cases[] = {{0, false}, {19, false}, {20, true}, {488, true}, {546, true}, {547, false}, {2000, false}};
    for (const Case &c : cases) {
        received.clear();
        net_dropped = 0;
        sendto(s, bytes.data(), c.length, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
        // Polls for up to about 200 ms and stops as soon as the datagram is either received or
        // counted as dropped.
        for (int32_t tries = 0; tries < 200 && received.empty() && net_dropped == 0; tries++) {
            net_poll();
            net_deliver();
            usleep(1000);
        }
        ASSERT_EQ(received.size(), c.kept ? 1u : 0u) << c.length;
        EXPECT_EQ(net_dropped, c.kept ? 0 : 1) << c.length;
        if (c.kept) {
            EXPECT_EQ(received[0].length, static_cast<int32_t>(c.length));
            EXPECT_EQ(received[0].data[c.length - 1], 0xAB);
            // The byte after the data can only be checked when the datagram is shorter than the
            // packet.
            if (c.length < NET_PACKET_DATA_SIZE) {
                EXPECT_EQ(received[0].data[c.length], 0);
            }
        }
    }
    close(s);
}

TEST_F(NetNodeTest, FloodReadInBoundedPolls)
{
    open_loopback();
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    int bytes = 4 << 20;
    udp_address self = udp_self();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(self.host);
    to.sin_port = htons(self.port);
    // A 4 MiB send buffer lets the sender queue all 700 datagrams at once.
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    uint8_t data[24] = {};
    for (int32_t i = 0; i < 700; i++)
        sendto(s, data, sizeof data, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    // Gives the datagrams time to arrive, so that one poll could read far more than the limit.
    usleep(20000);
    net_poll();
    EXPECT_LE(net_packets_in_use(), IPX_POLL_DATAGRAMS_MAX);
    net_deliver();
    EXPECT_LE(received.size(), static_cast<size_t>(IPX_POLL_DATAGRAMS_MAX));
    close(s);
}

// Four processes on one channel: each lists every node alike, itself
// flagged, every node named.
TEST_F(NetNodeTest, FourProcessesListAllNodesAlike)
{
    const int32_t channel = free_channel();
    const char *names[] = {"RED", "BLUE", "GREEN", "WHITE"};
    // Each child broadcasts its name until the test says stop: the test
    // says so once every child has named all four nodes (told on `ready`),
    // however long a loaded machine takes.
    int pipes[4][2], ready[4][2], go[4][2];
    pid_t children[4];
    for (int32_t c = 0; c < 4; c++) {
        ASSERT_EQ(pipe(pipes[c]), 0);
        ASSERT_EQ(pipe(ready[c]), 0);
        ASSERT_EQ(pipe(go[c]), 0);
        children[c] = fork();
        if (children[c] == 0) {
            // The alarm ends a child that hangs, so the parent's reads cannot wait forever.
            alarm(120);
            udp_set_broadcast(0x7FFFFFFF);
            net_set_channel(channel);
            net_open();
            net_set_receive_callback([](net_packet *p) {
                net_node_set_name(p->node, reinterpret_cast<const char *>(p->data));
            });
            // The name is padded with zeros to 24 bytes, so the receiver's callback reads it as a
            // terminated string.
            char message[24] = {};
            std::snprintf(message, sizeof message, "%s", names[c]);
            bool told = false;
            pollfd stop{go[c][0], POLLIN, 0};
            while (poll(&stop, 1, 0) == 0) {
                net_send_broadcast(message, sizeof message);
                net_poll();
                net_deliver();
                // Ready once every node is in and named by its own broadcast:
                // a datagram read in the same poll as a newcomer's first one
                // is delivered under the node number it had before the table
                // was sorted again, and names the wrong node until that node's
                // next broadcast.
                int32_t named = 0;
                for (const char *n : names) {
                    bool found = false;
                    for (int32_t i = 0; i < NET_NODES_MAX; i++)
                        found = found || (net_node_in_use(i) && net_node_has_name(i) &&
                                          std::strcmp(net_node_text(i), n) == 0 && (n == names[c]) == (net_nodes[i].self != 0));
                    named += found ? 1 : 0;
                }
                if (named == 4 && !told) {
                    (void)!write(ready[c][1], "r", 1);
                    told = true;
                }
                usleep(20000);
            }
            std::string list;
            for (int32_t i = 0; i < NET_NODES_MAX; i++)
                if (net_node_in_use(i))
                    list += std::string(net_node_text(i)) + (net_nodes[i].self ? "*" : "") + " ";
            (void)!write(pipes[c][1], list.data(), list.size());
            // _exit skips the exit handlers that the child copied from the test process.
            _exit(0);
        }
        // Closing the parent's copies of the write ends lets its reads see end-of-file once a
        // child exits.
        close(pipes[c][1]);
        close(ready[c][1]);
        close(go[c][0]);
    }
    for (int32_t c = 0; c < 4; c++) {
        char b = 0;
        (void)!read(ready[c][0], &b, 1);   // a child that ended closed it
        close(ready[c][0]);
    }
    // Stop is sent only once all four children are ready, so none stops broadcasting while another
    // still needs its name.
    for (int32_t c = 0; c < 4; c++) {
        (void)!write(go[c][1], "g", 1);
        close(go[c][1]);
    }
    std::vector<std::string> lists;
    for (int32_t c = 0; c < 4; c++) {
        char buffer[512] = {};
        size_t got = 0;
        ssize_t n;
        // Reads until end-of-file, keeping the last byte free so the zeroed buffer stays
        // terminated.
        while ((n = read(pipes[c][0], buffer + got, sizeof buffer - 1 - got)) > 0)
            got += n;
        close(pipes[c][0]);
        int status = 0;
        waitpid(children[c], &status, 0);
        lists.emplace_back(buffer);
    }
    for (int32_t c = 0; c < 4; c++) {
        SCOPED_TRACE(lists[c]);
        std::string plain = lists[c];
        std::string self = std::string(names[c]) + "*";
        EXPECT_NE(plain.find(self), std::string::npos);
        // Removes the '*' after this child's own name; for example "RED* " becomes "RED ". The
        // result must equal RED's list with its own star removed.
        plain.erase(plain.find(self) + std::strlen(names[c]), 1);
        std::string first = lists[0];
        first.erase(first.find("RED*") + 3, 1);
        EXPECT_EQ(plain, first);
        for (const char *n : names)
            EXPECT_NE(plain.find(n), std::string::npos);
    }
}

} // namespace

// The IPX transport over UDP datagrams.
#include "library/network/ipx.h"

#include <cstring>

#include "library/debug/fatal.h"
#include "library/network/netnode.h"
#include "platform/net/udp.h"

namespace {

const char *const IPX_PATH = "\\library\\network\\ipx";

enum : int32_t { IPX_RECEIVE_BUFFER = 1024 };

struct ipx_state {
    // Recorded before the open and kept even when udp_open fails.
    int32_t socket_number = 0;
    // Stays zero until an open succeeds; ipx_accept compares incoming addresses against it.
    uint8_t own_address[NET_ADDRESS_SIZE] = {};
};
ipx_state ipx;

void ipx_check_socket(int32_t socket_number)
{
    // The range is inclusive: 0x0C00 and 0x8000 are both accepted.
    if (socket_number < IPX_SOCKET_MIN || socket_number > IPX_SOCKET_MAX)
        fatal_error("IPX Socket number RESERVED", IPX_PATH, __LINE__);
}

// Network number 0; node number: the IPv4 address then the port, big-endian.
void ipx_address_from_udp(const udp_address &a, uint8_t out[NET_ADDRESS_SIZE])
{
    // The network-number bytes before NET_NODE_NUMBER_OFFSET are zeroed; a port of 0x0C00 ends the
    // node number with bytes 0C 00.
    std::memset(out, 0, NET_ADDRESS_SIZE);
    uint8_t *node = out + NET_NODE_NUMBER_OFFSET;
    node[0] = static_cast<uint8_t>(a.host >> 24);
    node[1] = static_cast<uint8_t>(a.host >> 16);
    node[2] = static_cast<uint8_t>(a.host >> 8);
    node[3] = static_cast<uint8_t>(a.host);
    node[4] = static_cast<uint8_t>(a.port >> 8);
    node[5] = static_cast<uint8_t>(a.port);
}

udp_address ipx_address_to_udp(const uint8_t address[NET_ADDRESS_SIZE])
{
    const uint8_t *node = address + NET_NODE_NUMBER_OFFSET;
    udp_address a;
    a.host = static_cast<uint32_t>(node[0]) << 24 | static_cast<uint32_t>(node[1]) << 16 |
             static_cast<uint32_t>(node[2]) << 8 | node[3];
    // Reads back the same big-endian layout, ignoring the network number.
    a.port = static_cast<uint16_t>(node[4] << 8 | node[5]);
    return a;
}

bool ipx_same_network(const uint8_t a[NET_ADDRESS_SIZE], const uint8_t b[NET_ADDRESS_SIZE])
{
    // Only the network-number prefix is compared, not the node number.
    return std::memcmp(a, b, NET_NODE_NUMBER_OFFSET) == 0;
}

} // namespace

int32_t ipx_noop(int32_t value)
{
    return value;
}

int32_t winsock_init()
{
    return 1;
}

void ipx_open(int32_t socket_number)
{
    ipx_check_socket(socket_number);
    ipx.socket_number = socket_number;
    if (udp_open(static_cast<uint16_t>(socket_number)))
        ipx_address_from_udp(udp_self(), ipx.own_address);
}

void ipx_close(int32_t socket_number)
{
    ipx_check_socket(socket_number);
    // The socket number is only checked; udp_close is called whatever number is given.
    udp_close();
}

int32_t ipx_is_open()
{
    return udp_is_open() ? 1 : 0;
}

const uint8_t *ipx_own_address()
{
    return ipx.own_address;
}

void ipx_send(int32_t node, const void *data, int32_t length)
{
    // An out-of-range node or an empty length is ignored without counting.
    if (node < 0 || node >= NET_NODES_MAX || length <= 0)
        return;
    udp_send(ipx_address_to_udp(net_nodes[node].address), data, static_cast<size_t>(length));
}

void ipx_broadcast(const void *data, int32_t length)
{
    if (length > 0)
        udp_broadcast(data, static_cast<size_t>(length));
}

void ipx_accept(const uint8_t address[NET_ADDRESS_SIZE], const uint8_t *data, long length)
{
    // Too short to name its sender, or longer than a packet holds.
    if (length < IPX_DATAGRAM_MIN || length > IPX_PACKET_SIZE || !ipx_same_network(address, ipx.own_address)) {
        net_dropped++;
        return;
    }
    // A datagram carrying this machine's own address goes to net_mark_self before its sender is
    // registered.
    if (std::memcmp(address, ipx.own_address, NET_ADDRESS_SIZE) == 0)
        net_mark_self(address);
    // A negative node means the node table did not take the sender.
    int32_t node = net_register_sender(address, data, static_cast<int32_t>(length));
    if (node < 0) {
        net_dropped++;
        return;
    }
    net_queue_received(node, data, static_cast<int32_t>(length));
}

void ipx_receive()
{
    uint8_t buffer[IPX_RECEIVE_BUFFER];
    // The cap bounds how long one call spends reading; a negative length from udp_receive ends the
    // reading early.
    for (int32_t n = 0; n < IPX_POLL_DATAGRAMS_MAX; n++) {
        udp_address from;
        long length = udp_receive(buffer, sizeof buffer, &from);
        if (length < 0)
            break;
        uint8_t address[NET_ADDRESS_SIZE];
        ipx_address_from_udp(from, address);
        ipx_accept(address, buffer, length);
    }
    // Sending comes after receiving; each packet goes to its own p->node, not the loop's node, and
    // is released once handed to UDP.
    for (int32_t node = 0; node < NET_NODES_MAX; node++) {
        while (net_packet *p = net_take_send(node)) {
            ipx_send(p->node, p->data, p->length);
            net_packet_release(p);
        }
    }
    // Broadcasts are flushed last, after every node queue.
    while (net_packet *p = net_take_broadcast()) {
        ipx_broadcast(p->data, p->length);
        net_packet_release(p);
    }
}

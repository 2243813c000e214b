// The IPX transport: two datagram sockets on the session's socket number,
// sending a queued packet to one node or to every machine of the local
// network, and receiving datagrams for the node layer. Our datagrams travel
// over UDP (platform/net): network number 0, node number the IPv4 address
// and UDP port of the machine's own socket, all big-endian.
#pragma once
#include <cstdint>

#include "library/network/netnode.h"

enum : int32_t {
    IPX_SOCKET_MIN = 0x0C00,
    IPX_SOCKET_MAX = 0x8000,
    IPX_PACKET_SIZE = 546,        // the packets handed up
    IPX_DATAGRAM_MIN = 20,        // a message's name and index at least
    IPX_POLL_DATAGRAMS_MAX = 500  // datagrams read in one step
};

// Returns its argument and does nothing else: the empty network start-up
// hook (library start-up, network start-up and lobby entry call it).
int32_t ipx_noop(int32_t value);
// 1: the datagram service is available.
int32_t winsock_init();
// Opens and closes the sockets on a socket number (3072..32768, else fatal
// "IPX Socket number RESERVED").
void ipx_open(int32_t socket_number);
void ipx_close(int32_t socket_number);
int32_t ipx_is_open();
// This machine's 10-byte address (network and node number).
const uint8_t *ipx_own_address();
void ipx_send(int32_t node, const void *data, int32_t length);
void ipx_broadcast(const void *data, int32_t length);
// One datagram as it arrived from an address: dropped (counted in
// net_dropped) when its length or network is wrong or the node table does
// not take its sender, else queued under the sender's node.
void ipx_accept(const uint8_t address[NET_ADDRESS_SIZE], const uint8_t *data, long length);
// Reads the waiting datagrams (at most IPX_POLL_DATAGRAMS_MAX), queues them
// by sender, then sends every queued packet.
void ipx_receive();

// Network nodes and packet queues: the table of up to 16 machines heard on
// the channel (this machine included), a send queue per node, a broadcast
// queue and a receive queue, handed to one registered receiver. Nothing is
// sent or received until net_poll. Packet contents are the session's.
//
// Everything here is used from one cooperative thread at a time.
#pragma once
#include <cstdint>

enum : int32_t {
    NET_NODES_MAX = 16,
    NET_ADDRESS_SIZE = 10,       // network number (4) then node number (6)
    NET_NODE_NUMBER_OFFSET = 4,
    NET_NODE_NUMBER_SIZE = 6,
    NET_PACKET_DATA_SIZE = 548,
    NET_PACKET_POOL_SIZE = 500,
    NET_SOCKET_BASE = 4661,      // the socket number of channel 0
    NET_TYPE_NONE = 0,
    NET_TYPE_IPX = 1
};

struct net_packet {
    net_packet *next;
    int32_t in_use;
    int32_t node;                // -1 for broadcast
    uint8_t data[NET_PACKET_DATA_SIZE];
    int32_t length;
    int32_t receive_time;        // ticks, on received packets
};

struct net_node {
    int32_t in_use;
    int32_t self;
    uint8_t address[NET_ADDRESS_SIZE];
    uint8_t pad[2];
    char *name;                  // owned copy, or null
    net_packet *send_queue;
    int32_t last_receive;        // ticks
    int32_t greeted;             // the machine has introduced itself (the session says so)
};

extern net_node net_nodes[NET_NODES_MAX];
// The open transport: NET_TYPE_NONE or NET_TYPE_IPX.
extern int32_t net_type;
// 1 keeps the node table compacted and sorted (front end); 0 leaves entries
// in place while a game runs.
extern int32_t net_compact_nodes;
// Received datagrams and messages dropped as malformed or from a stranger
// (the session's checks count here too).
extern int32_t net_dropped;
// Datagrams queued for the receiver since the program started.
extern int32_t net_datagrams_received;

using net_receiver = void (*)(net_packet *packet);
// Whether a datagram from an address not in the table may take a node:
// the session's rule (none registered: every datagram may).
using net_admission = int32_t (*)(const uint8_t *data, int32_t length);
// Told after each compaction of the node table: origin[i] is the slot the
// entry now in slot i held before, dropped the slot of the node whose drop
// caused it (-1 none). What the session keeps per node follows its node.
using net_nodes_follower = void (*)(const int32_t origin[NET_NODES_MAX], int32_t dropped);

int32_t net_open();
void net_init();
void net_close();
void net_set_channel(int32_t channel);
int32_t net_socket_number();
int32_t net_reopen(int32_t socket_number);
void net_close_transport(int32_t socket_number);
void net_drop_node(int32_t node);
void net_set_compaction(int32_t flag);
void net_set_receive_callback(net_receiver receiver);
void net_set_admission(net_admission admission);
void net_set_nodes_follower(net_nodes_follower follower);

void net_send(int32_t node, const void *data, int32_t length);
void net_send_all(const void *data, int32_t length);
void net_send_broadcast(const void *data, int32_t length);
// The argument (1 while no flight runs) is not used.
void net_poll(int32_t idle = 0);
void net_deliver();

// The node's name, or its node number as twelve hex digits (a shared
// buffer); null for a node outside the table.
const char *net_node_text(int32_t node);
void net_node_set_name(int32_t node, const char *text);
int32_t net_node_has_name(int32_t node);
int32_t net_node_in_use(int32_t node);
// The session's mark on a node that has introduced itself; it moves with
// the node when the table is compacted and goes with it when dropped.
void net_node_greet(int32_t node);
int32_t net_node_greeted(int32_t node);
void net_nodes_forget_greetings();
int32_t net_find_self_node();
int32_t net_count_others();
int32_t net_broadcast_pending();
void net_drop_silent(int32_t limit);

// Called by the transport for each datagram: the node index of the sender
// (a new entry when unknown and the admission lets the datagram in; -1 when
// it does not or the table is full), and marking the sender as this
// machine. A compaction carries the packets waiting on the receive queue
// along with their nodes (a dropped node's packets are dropped).
int32_t net_register_sender(const uint8_t address[NET_ADDRESS_SIZE], const uint8_t *data = nullptr,
                            int32_t length = 0);
void net_mark_self(const uint8_t address[NET_ADDRESS_SIZE]);
// Queues a received datagram (length bytes, zeros after them) under a node.
void net_queue_received(int32_t node, const uint8_t *data, int32_t length);
// Release of a packet taken off a queue; the packets in use.
void net_packet_release(net_packet *packet);
int32_t net_packets_in_use();
// The send and broadcast queues, for the transport's send step.
net_packet *net_take_send(int32_t node);
net_packet *net_take_broadcast();

// Network nodes and packet queues.
#include "library/network/netnode.h"

#include <cstdio>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/network/ipx.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "library/system/timer.h"

// Keeps the table of machines heard on the channel, and a fixed pool of packets that every queue
// draws from: per-node send queues, one broadcast queue and one receive queue. The transport
// reports arrivals through net_register_sender and net_queue_received, and drains net_take_send
// and net_take_broadcast when it sends. net_deliver hands received packets to the registered
// receiver and returns them to the pool. Adding a node, marking this machine or dropping a node
// may reorder the table through net_compact, which tells the waiting received packets and the
// session's follower where each entry went. Broadcasts and delivery do nothing while net_type is
// NET_TYPE_NONE, which is how a failed net_open leaves it.
net_node net_nodes[NET_NODES_MAX];
int32_t net_type;
// Starts at 1, so the table is compacted until net_set_compaction turns it off.
int32_t net_compact_nodes = 1;
int32_t net_dropped;
// Counted by net_queue_received, and only for datagrams that got a packet.
int32_t net_datagrams_received;

namespace {

// The source path tag handed to memory_alloc, memory_free and fatal_error.
const char *const NET_PATH = "\\library\\network\\net";

// Singly linked through net_packet::next; tail is null exactly when head is, which append and pop
// both keep.
struct net_queue {
    net_packet *head = nullptr;
    net_packet *tail = nullptr;
};

// All module state lives in one instance; pool slots are allocated the first time they are needed
// and are then reused, never freed here.
struct net_state {
    net_packet *pool[NET_PACKET_POOL_SIZE] = {};
    // Packets taken from the pool and not yet released.
    int32_t in_use = 0;
    net_queue broadcast;
    net_queue received;
    net_receiver receiver = nullptr;
    net_admission admission = nullptr;
    net_nodes_follower follower = nullptr;
    // The socket net_init opens: NET_SOCKET_BASE plus the channel, so channel 3 gives 4664.
    int32_t socket_number = NET_SOCKET_BASE;
    int32_t open_socket = 0;   // the socket number the transport is open on
    bool exit_registered = false;
    // Twelve hex digits and a terminator, filled by net_node_text.
    char text[2 * NET_NODE_NUMBER_SIZE + 1] = {};
};
net_state net;

bool net_valid_node(int32_t node) { return node >= 0 && node < NET_NODES_MAX; }

// Scans the pool in order, allocating a slot's packet the first time the scan reaches an empty
// slot, and hands out the first packet not in use. With all NET_PACKET_POOL_SIZE packets in use it
// returns null, and callers then drop what they were asked to queue.
net_packet *net_packet_take()
{
    for (net_packet *&slot : net.pool) {
        if (slot == nullptr)
            slot = static_cast<net_packet *>(memory_alloc(sizeof(net_packet), NET_PATH, __LINE__));
        if (!slot->in_use) {
            // Zeroing clears next and any old length, so the data past a new copy reads as zeros.
            std::memset(slot, 0, sizeof *slot);
            slot->in_use = 1;
            net.in_use++;
            return slot;
        }
    }
    return nullptr;
}

// A packet holding a copy of the data (at most a packet's room; zeros after
// it), or null with the pool exhausted.
net_packet *net_packet_fill(int32_t node, const void *data, int32_t length)
{
    // A negative or oversized length gets no packet, so the caller drops the data.
    if (length < 0 || length > NET_PACKET_DATA_SIZE)
        return nullptr;
    net_packet *p = net_packet_take();
    if (p == nullptr)
        return nullptr;
    p->node = node;
    if (length > 0)
        std::memcpy(p->data, data, static_cast<size_t>(length));
    p->length = length;
    return p;
}

// Head and tail are taken by reference so the same code serves a net_queue and a node's send_queue
// with a local tail; appending to an empty queue sets head.
void net_queue_append(net_packet *&head, net_packet *&tail, net_packet *p)
{
    if (tail == nullptr)
        head = p;
    else
        tail->next = p;
    tail = p;
}

// The popped packet's next is cleared, so it never points back into the queue.
net_packet *net_queue_pop(net_queue &q)
{
    net_packet *p = q.head;
    if (p != nullptr) {
        q.head = p->next;
        if (q.head == nullptr)
            q.tail = nullptr;
        p->next = nullptr;
    }
    return p;
}

void net_queue_clear(net_queue &q)
{
    // Each popped packet goes back to the pool, so net_packets_in_use falls by the queue's length.
    while (net_packet *p = net_queue_pop(q))
        net_packet_release(p);
}

// Releases the send queue, frees the name and zeroes the entry, which leaves it not in use, not
// self and not greeted.
void net_node_clear(net_node &n)
{
    while (net_packet *p = n.send_queue) {
        n.send_queue = p->next;
        net_packet_release(p);
    }
    memory_free(n.name, NET_PATH, __LINE__);
    std::memset(&n, 0, sizeof n);
}

// Only the six node-number bytes are compared, byte by byte, so the order is that of the number
// read most significant byte first; the network number plays no part.
bool net_node_greater(const net_node &a, const net_node &b)
{
    return std::memcmp(a.address + NET_NODE_NUMBER_OFFSET, b.address + NET_NODE_NUMBER_OFFSET,
                       NET_NODE_NUMBER_SIZE) > 0;
}

// The packets waiting on the receive queue follow their nodes: a swap of
// two entries swaps their packets' node indices.
void net_received_follow_swap(int32_t a, int32_t b)
{
    for (net_packet *p = net.received.head; p != nullptr; p = p->next) {
        if (p->node == a)
            p->node = b;
        else if (p->node == b)
            p->node = a;
    }
}

// origin[i]: the slot the entry now in slot i held before the compaction.
void net_swap_nodes(int32_t i, int32_t origin[NET_NODES_MAX])
{
    // The table and the origin record swap together, and packets waiting on the receive queue are
    // renumbered to match.
    std::swap(net_nodes[i], net_nodes[i + 1]);
    std::swap(origin[i], origin[i + 1]);
    net_received_follow_swap(i, i + 1);
}

// Used nodes to the front, in ascending node-number order, so that every
// machine on the channel numbers the nodes alike. The session's follower
// then moves what it keeps per node the same way (dropped: the slot of a
// node just dropped, -1 none).
void net_compact(int32_t dropped = -1)
{
    // With compaction off, entries stay where they are and the follower is not called.
    if (!net_compact_nodes)
        return;
    int32_t origin[NET_NODES_MAX];
    for (int32_t i = 0; i < NET_NODES_MAX; i++)
        origin[i] = i;
    // First pass: a free slot followed by a used one swaps until every used entry is before every
    // free one. Example: free, A, B becomes A, B, free, with origin 1, 2, 0.
    for (bool moved = true; moved;) {
        moved = false;
        for (int32_t i = 0; i + 1 < NET_NODES_MAX; i++) {
            if (!net_nodes[i].in_use && net_nodes[i + 1].in_use) {
                net_swap_nodes(i, origin);
                moved = true;
            }
        }
    }
    // Second pass sorts the used entries by node number; a swap needs both used, so free slots
    // stay at the end. Continuing the example with A's number above B's: B, A, free, with origin
    // 2, 1, 0, so the follower learns that B came from slot 2.
    for (bool moved = true; moved;) {
        moved = false;
        for (int32_t i = 0; i + 1 < NET_NODES_MAX; i++) {
            if (net_nodes[i].in_use && net_nodes[i + 1].in_use && net_node_greater(net_nodes[i], net_nodes[i + 1])) {
                net_swap_nodes(i, origin);
                moved = true;
            }
        }
    }
    if (net.follower != nullptr)
        net.follower(origin, dropped);
}

// A dropped node's waiting packets have no sender any more.
void net_received_orphan(int32_t node)
{
    // Set to -1, which no swap matches, so these packets keep no node while the compaction
    // renumbers the rest.
    for (net_packet *p = net.received.head; p != nullptr; p = p->next)
        if (p->node == node)
            p->node = -1;
}

// Matches all ten bytes, network number included; only used entries count.
int32_t net_find_address(const uint8_t address[NET_ADDRESS_SIZE])
{
    for (int32_t i = 0; i < NET_NODES_MAX; i++)
        if (net_nodes[i].in_use && std::memcmp(net_nodes[i].address, address, NET_ADDRESS_SIZE) == 0)
            return i;
    return -1;
}

// Takes the lowest free slot, or returns -1 with the table full. last_receive starts at now, so
// net_drop_silent does not drop a new node at once.
int32_t net_fill_free(const uint8_t address[NET_ADDRESS_SIZE], int32_t self)
{
    for (int32_t i = 0; i < NET_NODES_MAX; i++) {
        net_node &n = net_nodes[i];
        if (n.in_use)
            continue;
        std::memset(&n, 0, sizeof n);
        n.in_use = 1;
        n.self = self;
        std::memcpy(n.address, address, NET_ADDRESS_SIZE);
        n.last_receive = ticks_now();
        return i;
    }
    return -1;
}

} // namespace

// Null and packets already released are ignored, so a second release leaves the count unchanged.
// The packet stays in its pool slot for net_packet_take to reuse.
void net_packet_release(net_packet *packet)
{
    if (packet != nullptr && packet->in_use) {
        packet->in_use = 0;
        net.in_use--;
    }
}

int32_t net_packets_in_use()
{
    return net.in_use;
}

// net_type is reset first, so a failed winsock_init leaves NET_TYPE_NONE and returns 0. On success
// every node is cleared, net_close is registered with exit_register once however often this runs,
// and net_init opens the socket.
int32_t net_open()
{
    net_type = NET_TYPE_NONE;
    if (!winsock_init())
        return 0;
    net_type = NET_TYPE_IPX;
    for (net_node &n : net_nodes)
        net_node_clear(n);
    if (!net.exit_registered) {
        exit_register(net_close);
        net.exit_registered = true;
    }
    net_init();
    return 1;
}

// Closes any socket opened before and opens the one set by net_set_channel; a channel change takes
// effect only here or through net_reopen.
void net_init()
{
    if (net_type != NET_TYPE_IPX)
        fatal_error("Initialise No Network", NET_PATH, __LINE__);
    if (net.open_socket != 0)
        ipx_close(net.open_socket);
    ipx_open(net.socket_number);
    net.open_socket = net.socket_number;
}

// With compaction off, each used node is dropped here, which frees its name and send queue; with
// it on, the entries stay. The socket is then closed and both shared queues emptied.
void net_close()
{
    if (!net_compact_nodes)
        for (int32_t i = 0; i < NET_NODES_MAX; i++)
            if (net_nodes[i].in_use)
                net_drop_node(i);
    if (net.open_socket != 0)
        ipx_close(net.open_socket);
    net.open_socket = 0;
    // Nothing queued outlives the transport.
    net_queue_clear(net.broadcast);
    net_queue_clear(net.received);
}

void net_set_channel(int32_t channel)
{
    // Only records the number; nothing is reopened.
    net.socket_number = NET_SOCKET_BASE + channel;
}

int32_t net_socket_number()
{
    return net.socket_number;
}

// 0 without a transport, else the socket number now open.
int32_t net_reopen(int32_t socket_number)
{
    if (net_type != NET_TYPE_IPX)
        return 0;
    if (net.open_socket != 0)
        ipx_close(net.open_socket);
    ipx_open(socket_number);
    net.open_socket = socket_number;
    return socket_number;
}

// open_socket is cleared whatever number is closed, so a later net_init or net_reopen will not
// close it again.
void net_close_transport(int32_t socket_number)
{
    if (net_type != NET_TYPE_IPX)
        return;
    ipx_close(socket_number);
    net.open_socket = 0;
}

void net_drop_node(int32_t node)
{
    // Order matters: the entry is cleared first so compaction treats it as free, and its waiting
    // packets are orphaned before the swaps renumber the others.
    if (!net_valid_node(node))
        return;
    net_node_clear(net_nodes[node]);
    net_received_orphan(node);
    net_compact(node);
}

void net_set_compaction(int32_t flag)
{
    net_compact_nodes = flag;
}

void net_set_receive_callback(net_receiver receiver)
{
    net.receiver = receiver;
}

void net_set_admission(net_admission admission)
{
    net.admission = admission;
}

void net_set_nodes_follower(net_nodes_follower follower)
{
    net.follower = follower;
}

// Nothing is queued for this machine's own entry, for an unused or out-of-range node, or when no
// packet can be had.
void net_send(int32_t node, const void *data, int32_t length)
{
    if (!net_valid_node(node) || !net_nodes[node].in_use || net_nodes[node].self)
        return;
    net_node &n = net_nodes[node];
    net_packet *p = net_packet_fill(node, data, length);
    if (p == nullptr)
        return;
    // Nodes keep only a head, so the tail is found by walking; net_queue_append sets send_queue
    // itself when the queue was empty.
    net_packet *tail = n.send_queue;
    while (tail != nullptr && tail->next != nullptr)
        tail = tail->next;
    net_queue_append(n.send_queue, tail, p);
}

void net_send_all(const void *data, int32_t length)
{
    // net_send skips the self entry, so this machine never queues to itself.
    for (int32_t i = 0; i < NET_NODES_MAX; i++)
        if (net_nodes[i].in_use)
            net_send(i, data, length);
}

void net_send_broadcast(const void *data, int32_t length)
{
    if (net_type == NET_TYPE_NONE)
        return;
    // Broadcast packets carry node -1.
    if (net_packet *p = net_packet_fill(-1, data, length))
        net_queue_append(net.broadcast.head, net.broadcast.tail, p);
}

void net_poll(int32_t)
{
    // Reads only while a socket is open.
    if (net_type == NET_TYPE_IPX && net.open_socket != 0)
        ipx_receive();
}

void net_deliver()
{
    if (net_type == NET_TYPE_NONE || net.receiver == nullptr)
        return;
    // Each packet is released as soon as the receiver returns and may then be reused, so the
    // receiver must copy what it keeps. Without a receiver, packets stay queued.
    while (net_packet *p = net_queue_pop(net.received)) {
        net.receiver(p);
        net_packet_release(p);
    }
}

void net_queue_received(int32_t node, const uint8_t *data, int32_t length)
{
    if (!net_valid_node(node))
        return;
    // A datagram too long for a packet, or one arriving with the pool exhausted, is dropped and
    // not counted; the receive time is taken when it is queued.
    if (net_packet *p = net_packet_fill(node, data, length)) {
        p->receive_time = ticks_now();
        net_datagrams_received++;
        net_queue_append(net.received.head, net.received.tail, p);
    }
}

// The caller owns the returned packet and gives it back with net_packet_release.
net_packet *net_take_send(int32_t node)
{
    if (!net_valid_node(node))
        return nullptr;
    net_packet *p = net_nodes[node].send_queue;
    if (p != nullptr) {
        net_nodes[node].send_queue = p->next;
        p->next = nullptr;
    }
    return p;
}

net_packet *net_take_broadcast()
{
    return net_queue_pop(net.broadcast);
}

const char *net_node_text(int32_t node)
{
    if (!net_valid_node(node))
        return nullptr;
    const net_node &n = net_nodes[node];
    if (n.name != nullptr)
        return n.name;
    // Without a name, the six node-number bytes become twelve hex digits in net.text, which the
    // next call overwrites.
    const uint8_t *b = n.address + NET_NODE_NUMBER_OFFSET;
    std::snprintf(net.text, sizeof net.text, "%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
    return net.text;
}

void net_node_set_name(int32_t node, const char *text)
{
    if (!net_valid_node(node) || !net_nodes[node].in_use || text == nullptr)
        return;
    net_node &n = net_nodes[node];
    // An empty text never creates a name, and an identical one changes nothing; an empty text over
    // an existing name stores an empty name, which still counts for net_node_has_name.
    if (n.name == nullptr && text[0] == '\0')
        return;
    if (n.name != nullptr && std::strcmp(n.name, text) == 0)
        return;
    memory_free(n.name, NET_PATH, __LINE__);
    size_t size = std::strlen(text) + 1;
    n.name = static_cast<char *>(memory_alloc(static_cast<uint32_t>(size), NET_PATH, __LINE__));
    std::memcpy(n.name, text, size);
}

int32_t net_node_has_name(int32_t node)
{
    return net_valid_node(node) && net_nodes[node].name != nullptr ? 1 : 0;
}

int32_t net_node_in_use(int32_t node)
{
    return net_valid_node(node) && net_nodes[node].in_use ? 1 : 0;
}

void net_node_greet(int32_t node)
{
    if (net_valid_node(node) && net_nodes[node].in_use)
        net_nodes[node].greeted = 1;
}

int32_t net_node_greeted(int32_t node)
{
    return net_valid_node(node) && net_nodes[node].in_use && net_nodes[node].greeted ? 1 : 0;
}

void net_nodes_forget_greetings()
{
    for (net_node &n : net_nodes)
        n.greeted = 0;
}

int32_t net_find_self_node()
{
    for (int32_t i = 0; i < NET_NODES_MAX; i++)
        if (net_nodes[i].in_use && net_nodes[i].self)
            return i;
    return -1;
}

int32_t net_count_others()
{
    int32_t count = 0;
    for (const net_node &n : net_nodes)
        if (n.in_use && !n.self)
            count++;
    return count;
}

int32_t net_broadcast_pending()
{
    return net.broadcast.head != nullptr ? 1 : 0;
}

void net_drop_silent(int32_t limit)
{
    int32_t now = ticks_now();
    // Top down: in a compacted, sorted table a drop only shifts higher entries down, and those
    // have already been checked. With a limit of 100, a node last heard 150 ticks ago is dropped.
    for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
        if (net_nodes[i].in_use && now - net_nodes[i].last_receive > limit)
            net_drop_node(i);
}

int32_t net_register_sender(const uint8_t address[NET_ADDRESS_SIZE], const uint8_t *data, int32_t length)
{
    // A known sender only has its receive time refreshed; the admission rule is not asked again.
    int32_t found = net_find_address(address);
    if (found >= 0) {
        net_nodes[found].last_receive = ticks_now();
        return found;
    }
    // The admission rule is consulted only when the transport passed the datagram.
    if (net.admission != nullptr && data != nullptr && !net.admission(data, length))
        return -1;
    if (net_fill_free(address, 0) < 0)
        return -1;
    // Compaction may have moved the new entry, so it is looked up again by address.
    net_compact();
    return net_find_address(address);
}

void net_mark_self(const uint8_t address[NET_ADDRESS_SIZE])
{
    // At most one entry is self: every mark is cleared before the address is found or added. With
    // the table full and the address unknown, no entry ends up marked.
    for (net_node &n : net_nodes)
        if (n.in_use)
            n.self = 0;
    int32_t found = net_find_address(address);
    if (found >= 0)
        net_nodes[found].self = 1;
    else
        net_fill_free(address, 1);
    net_compact();
}

// Datagrams between machines over UDP, standing where the game asks for IPX
// datagram sockets. A machine's address is its IPv4 address and the UDP
// port of its own socket: it sends from that socket and every datagram meant
// for it alone arrives there. Broadcasts travel to a listening port shared
// by every process of one channel (the IPX socket number), opened with
// address reuse so that several processes of one machine can share it.
//
// A broadcast goes to the broadcast address (the first interface that is up
// and not loopback, or 127.255.255.255 on a machine alone), to each peer
// named with --net-peer, and to the sender itself, so that every machine
// hears its own broadcast exactly once (the copy that comes back through the
// broadcast address is dropped).
//
// Every call takes one lock: the cooperative threads that use it are
// operating-system threads.
#pragma once
#include <cstddef>
#include <cstdint>

// An address: IPv4 address and port, both in host order.
struct udp_address {
    uint32_t host = 0;
    uint16_t port = 0;
};

enum : int32_t { UDP_PEERS_MAX = 16 };

// The command-line options of the network (host options, never passed to
// the game): --net-port P, --net-broadcast ADDR, --net-peer HOST (repeated),
// --net-lockstep N (platform/net/lockstep.h).
// Returns true when argv[*index] was one (and steps over its value). A value
// that cannot be read stops the program with a message on standard error.
bool udp_config_option(int argc, char **argv, int *index);

// Settings used at the next udp_open: the own port (0: any free port), the
// broadcast address (0: found from the interfaces), the listed peers.
void udp_set_own_port(uint16_t port);
void udp_set_broadcast(uint32_t host);
void udp_clear_peers();
bool udp_add_peer(const char *host_name);

// Joins the lockstep group asked for with --net-lockstep (on the broadcast
// address given, or the loopback network's, and the listed peers): from
// then on every datagram travels through the group. True when no group was
// asked for.
bool udp_lockstep_open();

// Opens the own socket and the broadcast listener on listen_port (closing
// open ones first). False when a socket could not be made or bound (the
// reason is on standard error); nothing stays open then.
bool udp_open(uint16_t listen_port);
void udp_close();
bool udp_is_open();
// This machine's address (valid while open).
udp_address udp_self();

// Sends one datagram; a datagram that cannot be sent is lost.
void udp_send(const udp_address &to, const void *data, size_t length);
void udp_broadcast(const void *data, size_t length);

// Takes the next waiting datagram (own socket first, then the listener)
// into buffer: returns its whole length (which may exceed size: only size
// bytes are kept), or -1 when none waits. Never blocks.
long udp_receive(void *buffer, size_t size, udp_address *from);

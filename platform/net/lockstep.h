// Processes on the program's clock in lockstep (--net-lockstep N), for
// tests that run two or more headless processes against each other and
// want the same run every time.
//
// Each process of the group counts the virtual ticks it has finished. A
// tick ends, at the clock's step, only once every process of the group has
// finished it: the process broadcasts a finish note (the ticks it has
// finished and how many datagrams it has sent so far) and waits until it
// holds every other member's note for the tick and every datagram those
// notes count. While the group runs, the network's datagrams travel through
// the group's own port (LOCKSTEP_PORT, on the broadcast address and the
// listed peers): each carries its sender's tick and is handed to the game at
// the first poll after that tick, in the order (tick, sender, sequence), to
// the process whose own address it names or, for a broadcast, to every
// process listening on its port (and to its sender). So a process hears
// the same datagrams at the same points of its run whatever the machine's
// load; the order of two senders follows their own ports (give each
// process --net-port for a repeatable order).
//
// A process that ends leaves with a note (its last tick and count); one
// that stays silent (or whose datagrams stop short of its note) for
// LOCKSTEP_SILENT_MS of wall time is left behind with a line on standard
// error. The others go on without it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/udp.h"

enum : uint32_t {
    LOCKSTEP_PORT = 4660,          // the group's notes and datagrams
    LOCKSTEP_MEMBERS_MAX = 16,
    LOCKSTEP_SILENT_MS = 10000,    // a member silent this long is left behind
    LOCKSTEP_RESEND_MS = 200,      // the latest note again, while the process lives
    LOCKSTEP_PAYLOAD_MAX = 2048    // datagram bytes carried (the length is kept whole)
};

// The command-line options --net-lockstep N (1..16) and --net-lockstep-port P
// (the group's port, LOCKSTEP_PORT unless given). Returns true when
// argv[*index] was one (and steps over its value); a bad value stops the
// program with a message on standard error.
bool lockstep_config_option(int argc, char **argv, int *index);
// The group size asked for (0: no lockstep).
int32_t lockstep_members_wanted();

// Opens the group's socket and announces this process (host start, on the
// program's clock). False, with the reason on standard error, when the
// socket cannot be made; true and nothing done when no group was asked for.
bool lockstep_open(uint32_t broadcast, const uint32_t *peers, int32_t peer_count, uint16_t own_port);
bool lockstep_active();

// The clock's step: this process has finished its current tick; returns
// once every member has (or has left or gone silent).
void lockstep_tick_end();
// The process leaves the group (at the end of its run); repeated calls do
// nothing. Datagrams sent afterwards are dropped.
void lockstep_leave();

// The network's side. A datagram sent now (stamped with the current tick):
// to one address, or broadcast to a listening port.
void lockstep_send(const udp_address &from, const udp_address &to, bool broadcast, const void *data,
                   size_t length);
// The network is opened or closed: datagrams stamped before the current
// tick are lost, as a socket's would be.
void lockstep_set_listening(bool on);
// The next datagram due for this process (own address self, listening on
// listen_port): its whole length, or -1 when none is due.
long lockstep_receive(const udp_address &self, uint16_t listen_port, void *buffer, size_t size,
                      udp_address *from);

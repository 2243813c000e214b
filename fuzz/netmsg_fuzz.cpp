// Datagrams from up to 20 senders through the node table and the session's
// dispatcher, in the lobby and in flight, peer to peer and client/server.
// Each record of the input is one datagram: a sender byte (its low five bits
// pick one of 20 addresses, bit 5 toggles a client/server game, bit 6 hands
// the server role to the next player, bit 7 toggles the flight), two length
// bytes and that many bytes of data (cut at the input's end). In flight each
// datagram is followed by a simulation step's dead reckoning and remote
// players' drones (their reported positions and remote fire). Nothing may
// crash, overrun or stop the program: every hostile datagram is dropped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "library/network/netnode.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/server.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"

namespace {

enum : int32_t { FUZZ_SENDERS = 20, FUZZ_DATAGRAM_MAX = 1024, FUZZ_DRONES = 4 };

// The players' aircraft: the first four players fly a drone each.
task fuzz_task;
drone fuzz_drones[FUZZ_DRONES];

void fuzz_drones_reset()
{
    fuzz_task = task{};
    for (int32_t i = 0; i < FUZZ_DRONES; i++) {
        drone &d = fuzz_drones[i];
        d = drone{};
        d.number = i;
        d.task_of = &fuzz_task;
        d.object.position = &d.position;
        net_player_table[i].flown = &d;
    }
}

void fuzz_session_reset()
{
    for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
        if (net_nodes[i].in_use)
            net_drop_node(i);
    net_type = NET_TYPE_IPX;
    net_active = 1;
    net_compact_nodes = 1;
    net_client_server = 0;
    net_server_index = 0;
    game_mode = GAME_DEATH_MATCH;
    flight_running = 0;
    net_reset_players();
    fuzz_drones_reset();
    server_reset();
    net_leaves_clear();
    std::memset(net_state_seen, 0, sizeof net_state_seen);
    std::memset(net_resync_seen, 0, sizeof net_resync_seen);
    net_states_received = net_resyncs_received = 0;
    net_set_receive_callback(apnet_receive_dispatch);
    uint8_t own[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x40, 0};
    net_mark_self(own);
    net_self_index = net_find_self_node();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    bool returned = fuzz_guard([&] {
        fuzz_session_reset();
        size_t at = 0;
        while (at + 3 <= size) {
            uint8_t sender = data[at];
            size_t length = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
            at += 3;
            if (length > size - at)
                length = size - at;
            if (length > FUZZ_DATAGRAM_MAX)
                length = FUZZ_DATAGRAM_MAX;
            if (sender & 0x80)
                flight_running = !flight_running;
            if (sender & 0x20)
                net_client_server = !net_client_server;
            if (sender & 0x40)
                net_server_index = (net_server_index + 1) % NET_PLAYERS_MAX;
            uint8_t address[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x30, static_cast<uint8_t>((sender & 0x1F) % FUZZ_SENDERS)};
            // The transport's own checks, as it makes them.
            if (length >= 20 && length <= 546) {
                int32_t node = net_register_sender(address);
                if (node >= 0)
                    net_queue_received(node, data + at, static_cast<int32_t>(length));
            }
            at += length;
            net_deliver();
            if (flight_running) {
                server_timing();
                multidr_update();
            }
            // Sends the handlers queued are not kept.
            for (int32_t i = 0; i < NET_NODES_MAX; i++)
                while (net_packet *p = net_take_send(i))
                    net_packet_release(p);
            while (net_packet *p = net_take_broadcast())
                net_packet_release(p);
        }
    });
    // No datagram may end the program, not even through its fatal report.
    if (!returned) {
        std::fprintf(stderr, "fuzz: a datagram stopped the program\n");
        std::abort();
    }
    return 0;
}

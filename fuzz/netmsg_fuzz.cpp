// Datagrams from up to 20 addresses through the transport's receive path
// (the node table's admission of strangers included) and the session's
// dispatcher, in the lobby and in flight, peer to peer and client/server.
// Each record of the input is one datagram: a sender byte (its low five bits
// pick one of 20 addresses, bit 5 toggles a client/server game, bit 6 hands
// the server role to the next player, bit 7 toggles the flight), two length
// bytes and that many bytes of data (cut at the input's end). Nothing may
// crash, overrun or stop the program: every hostile datagram is dropped. In
// flight every datagram is followed by a simulation step as the frame loop
// runs it: the client/server dead reckoning, then the remote players'
// drones: their reported states move them and their launch requests are
// fired (the rounds, decoys and the 3D objects are stand-ins that keep
// nothing).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "library/3dvisual/3dbuild.h"
#include "library/network/ipx.h"
#include "library/network/netnode.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/server.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/multidr.h"
#include "source/drone/objtype.h"
#include "source/fxgloop.h"
#include "source/menus/network.h"
#include "source/weapons/rounds.h"

// A peer's start of the game (message 37, the two-player settings) is
// checked as the program checks it, then counted: the game itself would load
// a war zone these runs do not have.
int32_t fuzz_game_starts;
extern "C" void __wrap__Z13netgame_startv() { fuzz_game_starts++; }
extern "C" void __wrap__Z23netgame_start_from_peerv()
{
    net_apply_game_mode();
    if (netgame_startable())
        fuzz_game_starts++;
}

namespace {

enum : int32_t { FUZZ_SENDERS = 20, FUZZ_DATAGRAM_MAX = 1024, FUZZ_TASK_LEADS = NET_PLAYERS_MAX };

// The rounds the stand-in launches hand out (their seeds are written).
weapon_round fuzz_round;

obj_instance *fuzz_build(int32_t shape, obj_instance *node, obj_position *position, const obj3d_part_list *)
{
    node->shape = shape;
    node->position = position;
    return node;
}
obj_instance *fuzz_object(obj_instance *o) { return o; }
void fuzz_drone_nothing(drone *) {}
weapon_round *fuzz_ballistic(int32_t, const obj_position *, target_record *, drone *) { return &fuzz_round; }
weapon_round *fuzz_guided(int32_t, const obj_position *, target_record *, target_record *, const target_record *,
                          drone *)
{
    return &fuzz_round;
}
weapon_round *fuzz_drop(int32_t, const obj_position *, target_record *, int32_t, drone *) { return &fuzz_round; }
weapon_round *fuzz_launched(weapon_round *r) { return r; }

// The drones' neighbours that would need the world's shapes, grid and war
// data are stand-ins; the drone code itself, the ground-object search and
// the target records are the program's own.
void fuzz_drones_init()
{
    objtype_init();
    drone_world.build_instance = fuzz_build;
    drone_world.free_instance = [](obj_instance *) {};
    drone_world.update_tree = [](obj_instance *) {};
    drone_world.mobobj_remove = fuzz_object;
    drone_world.mobobj_insert = fuzz_object;
    drone_world.mobobj_move_to = [](obj_instance *o, int32_t x, int32_t z, int32_t altitude) {
        o->position->x = x;
        o->position->z = z;
        o->position->altitude = altitude;
    };
    drone_world.terrain_height = [](int32_t, int32_t) { return 0; };
    drone_world.view_get_watched_object = []() -> obj_instance * { return nullptr; };
    drone_world.view_set_watched_object = [](obj_instance *) {};
    drone_world.view_forget_object = [](obj_instance *) {};
    drone_world.drone_clear_target = fuzz_drone_nothing;
    drone_world.fragment_spawn_tree = [](const obj_instance *) {};
    drone_world.human_state_create_soldier = fuzz_drone_nothing;
    drone_world.human_state_create_crew = fuzz_drone_nothing;
    drone_world.human_state_create_plain = fuzz_drone_nothing;
    drone_world.ship_register = fuzz_drone_nothing;
    multidr_world.war_leave = fuzz_object;
    multidr_world.war_enter = fuzz_object;
    multidr_world.ship_launch = fuzz_drone_nothing;
    multidr_world.launch_ballistic = fuzz_ballistic;
    multidr_world.launch_guided = fuzz_guided;
    multidr_world.launch_drop = fuzz_drop;
    multidr_world.launched = fuzz_launched;
    multidr_world.flare_launch = fuzz_drone_nothing;
    multidr_world.chaff_launch = fuzz_drone_nothing;
}

// The network mission's two tasks of 16 leads.
void fuzz_tasks_reset()
{
    tasks_free_all();
    user_task = nullptr;
    user_drone = nullptr;
    for (int32_t t = 0; t < 2; t++) {
        task *made = task_alloc();
        task_set_side(made, SIDE_ALLIED);
        for (int32_t i = 0; i < FUZZ_TASK_LEADS; i++)
            task_add_drone(made);
    }
}

// The modes whose frame loop steps the remote drones.
bool fuzz_remote_mode()
{
    return game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_DEATH_MATCH ||
           game_mode == GAME_CAPTURE_FLAG || game_mode == GAME_LINK_LEADER_WINGMAN;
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
    // The session's own start (its admission of strangers and the players
    // following their nodes), without its receive thread.
    net_thread_started = 1;
    net_session_start();
    net_set_receive_callback(apnet_receive_dispatch);
    uint8_t own[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x40, 0};
    net_mark_self(own);
    net_self_index = net_find_self_node();
    fuzz_tasks_reset();
    server_reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    fuzz_drones_init();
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
            if (sender & 0x80) {
                flight_running = !flight_running;
                // Flight start: the players present get their drones.
                if (flight_running && fuzz_remote_mode())
                    multidr_allocate();
            }
            if (sender & 0x20)
                net_client_server = !net_client_server;
            if (sender & 0x40)
                net_server_index = (net_server_index + 1) % NET_PLAYERS_MAX;
            uint8_t address[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x30, static_cast<uint8_t>((sender & 0x1F) % FUZZ_SENDERS)};
            // As the transport hands up a datagram from that address.
            ipx_accept(address, data + at, static_cast<long>(length));
            at += length;
            net_deliver();
            if (flight_running)
                server_timing();
            if (flight_running && fuzz_remote_mode())
                multidr_update();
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

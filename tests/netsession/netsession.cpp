// netsession: one player of a network session, headless on the program's
// clock, for runs of several processes in a lockstep group:
//   netsession [host options] NAME CHANNEL [barrier|stay]
// The player opens the session on CHANNEL and sends its hello every
// NETSESSION_HELLO_TICKS for NETSESSION_LOBBY_TICKS; then prints its player
// table. With "barrier" it goes through the start barrier as a flight
// starts and prints how it left it; with "stay" it waits on the clock until
// its script closes the run; else it ends. Every message received and
// every resync sent is printed with its tick, so that two runs compare line by line.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/network/netnode.h"
#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/timer.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/netwire.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"

namespace {

enum : int32_t {
    NETSESSION_LOBBY_TICKS = 400,   // 2 s of hellos
    NETSESSION_HELLO_TICKS = 50
};

void netsession_receive(net_packet *packet)
{
    std::printf("tick %d: node %d type %d index %d length %d\n", ticks_now(), packet->node,
                netwire_get(packet->data, NETMSG_TYPE), netwire_get(packet->data, NETMSG_INDEX), packet->length);
    apnet_receive_dispatch(packet);
}

void netsession_print_table()
{
    std::printf("tick %d: table", ticks_now());
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        if ((net_player_table[i].flags >> NET_PLAYER_INDEX_SHIFT & 0xFF) == static_cast<uint32_t>(i))
            std::printf(" %d:%s", i, net_player_table[i].name);
    std::printf(", self %d\n", net_self_index);
}

int netsession_game(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "netsession: NAME CHANNEL [barrier|stay]\n");
        exit_process(2);
    }
    const char *after = argc > 3 ? argv[3] : "";
    net_set_channel(std::atoi(argv[2]));
    if (!net_open()) {
        std::fprintf(stderr, "netsession: the network did not open\n");
        exit_process(2);
    }
    net_active = 1;
    net_self_index = -1;
    game_mode = GAME_DEATH_MATCH;
    flight_running = 0;
    net_reset_players();
    std::snprintf(net_self_name, sizeof net_self_name, "%.8s", argv[1]);
    net_set_receive_callback(netsession_receive);
    int32_t start = ticks_now();
    for (int32_t tick = 0; ticks_now() - start < NETSESSION_LOBBY_TICKS; tick++) {
        if (tick % NETSESSION_HELLO_TICKS == 0)
            net_send_hello();
        net_poll();
        net_deliver();
        ticks_pause();
    }
    netsession_print_table();
    if (std::strcmp(after, "barrier") == 0) {
        // As a flight starts: the table stays as it is, each player flies.
        net_set_compaction(0);
        net_player_count = net_count_others();
        flight_running = 1;
        static drone flown[NET_PLAYERS_MAX];
        for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
            net_player_table[i].flown = &flown[i];
        std::printf("tick %d: start barrier, %d others\n", ticks_now(), net_player_count);
        net_start_barrier();
        std::printf("tick %d: barrier left, session %s\n", ticks_now(), net_active ? "on" : "off");
    } else if (std::strcmp(after, "stay") == 0) {
        for (;;) {
            net_poll();
            net_deliver();
            ticks_pause();
        }
    }
    exit_process(0);
}

} // namespace

// The resyncs the barriers send, printed on their way (linked with --wrap,
// see tests/CMakeLists.txt).
extern "C" {
void __real__Z15net_send_resyncv();
void __wrap__Z15net_send_resyncv()
{
    std::printf("tick %d: resync sent\n", ticks_now());
    __real__Z15net_send_resyncv();
}
}

int main(int argc, char **argv) { return devices_run_program(argc, argv, netsession_game); }

// Sessions of separate processes on loopback UDP: the lobby's hellos fill
// every player table alike, another channel hears nothing, and the start
// barrier passes with every player, or goes on alone when one has gone. The
// lobbies last until every player has heard all the others, however long a
// loaded machine takes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/net/udp.h"
#include "session_fixture.h"
#include "source/apnet/links.h"
#include "source/fxgloop.h"

namespace {

using wall = std::chrono::steady_clock;

int32_t free_channel()
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int32_t channel = 0;
    // Four ports a process: tests started one after another (neighbouring
    // process numbers) look at pairs of their own, so one test's second
    // channel is never another's first.
    for (uint32_t port = 20000 + (uint32_t)getpid() % 2900 * 4; port < 32000; port += 4) {
        a.sin_port = htons((uint16_t)port);
        sockaddr_in b = a;
        b.sin_port = htons((uint16_t)(port + 1));
        int t = socket(AF_INET, SOCK_DGRAM, 0);
        bool free = bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
                    bind(t, reinterpret_cast<sockaddr *>(&b), sizeof b) == 0;
        close(t);
        if (free) {
            channel = port - NET_SOCKET_BASE;
            break;
        }
        close(s);
        s = socket(AF_INET, SOCK_DGRAM, 0);
    }
    close(s);
    return channel;
}

// The players listed in this process's table (each in its own slot).
int32_t players_listed()
{
    int32_t listed = 0;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        if ((net_player_table[i].flags >> NET_PLAYER_INDEX_SHIFT & 0xFF) == static_cast<uint32_t>(i))
            listed++;
    return listed;
}

// Whether a byte waits on the pipe's reading end.
bool byte_waiting(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

// How fast a player's clock moves in the start barrier and the frames after
// it: a tick at each empty poll, at least this many microseconds apart.
// (Its waits count ticks: 2000 between the barrier's resyncs, seven in all;
// 200 then 400 between a frame's resyncs, five in all.)
enum : useconds_t {
    // The program's own tick: the barrier waits 10 s between resyncs and a
    // minute in all, so a player that a loaded machine starts many seconds
    // late still meets the others (the barrier ends as soon as he does).
    TICK_PROGRAM_US = 5000,
    // A barrier that is to run out (its player waits for one who has gone):
    // nothing to meet, so its minute passes in a few seconds.
    TICK_QUICK_US = 200
};

// One player's process: the lobby, sending hellos, until the test says the
// lobby is over (it says so once every player of the channel has listed all
// it expects, and it tells the test on `ready`), then (when asked) the start
// barrier and a few frames. Writes what it saw: its table's names by slot,
// its own index, and after the barrier whether the session is still on.
void player_process(const char *name, int32_t channel, int32_t expected, useconds_t tick_us, int ready, int go,
                    int out)
{
    const bool barrier = tick_us != 0;
    udp_set_broadcast(0x7FFFFFFF);
    net_set_channel(channel);
    net_open();
    net_active = 1;
    net_self_index = -1;
    game_mode = GAME_DEATH_MATCH;
    flight_running = 0;
    net_reset_players();
    std::snprintf(net_self_name, sizeof net_self_name, "%s", name);
    net_set_receive_callback(apnet_receive_dispatch);
    auto last_hello = wall::now() - std::chrono::seconds(1);
    bool told = false;
    while (!byte_waiting(go)) {
        if (wall::now() - last_hello > std::chrono::milliseconds(100)) {
            net_send_hello();
            last_hello = wall::now();
        }
        net_poll();
        net_deliver();
        if (!told && players_listed() >= expected) {
            (void)!write(ready, "r", 1);
            told = true;
        }
        usleep(2000);
    }
    std::string seen;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        if ((net_player_table[i].flags >> NET_PLAYER_INDEX_SHIFT & 0xFF) == static_cast<uint32_t>(i))
            seen += std::to_string(i) + ":" + net_player_table[i].name + " ";
    seen += "self " + std::to_string(net_self_index);
    if (barrier) {
        net_set_compaction(0);
        net_player_count = net_count_others();
        flight_running = 1;
        static useconds_t pause_us;
        pause_us = tick_us;
        fake_pause_hook = [] { usleep(pause_us); };
        static drone flown[NET_PLAYERS_MAX];
        for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
            net_player_table[i].flown = &flown[i];
        net_start_barrier();
        seen += " active " + std::to_string(net_active);
        // A few frames: a state each, then the wait for the others' (whose
        // resyncs also let a player that came late leave his barrier).
        for (int32_t frame = 0; frame < 20 && net_active; frame++) {
            net_send_state();
            net_wait_all();
            // Every other player's state came: all have left their
            // barriers, nobody needs this player's resyncs, and the frames
            // left run on the quick clock.
            if (std::none_of(std::begin(net_wait_skipped), std::end(net_wait_skipped), [](int32_t s) { return s != 0; }))
                pause_us = TICK_QUICK_US;
        }
    }
    (void)!write(out, seen.data(), seen.size());
    _exit(0);
}

struct player_run {
    pid_t pid;
    int pipe_out;
    int ready;
    int go;
};

// A player that expects `expected` players in its lobby (itself counted);
// with a tick (TICK_) he then passes the start barrier on a clock of that
// pace, with none he leaves after the lobby.
player_run start_player(const char *name, int32_t channel, int32_t expected, useconds_t tick_us)
{
    int out[2], ready[2], go[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(go), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        close(ready[0]);
        close(go[1]);
        alarm(120);
        player_process(name, channel, expected, tick_us, ready[1], go[0], out[1]);
    }
    close(out[1]);
    close(ready[1]);
    close(go[0]);
    return {pid, out[0], ready[0], go[1]};
}

// Waits until every player has listed all it expects (a player that ends
// first closes its end: the wait is over for it too), then ends every lobby.
void end_lobbies(std::initializer_list<player_run *> players)
{
    for (player_run *p : players) {
        char b = 0;
        (void)!read(p->ready, &b, 1);
        close(p->ready);
    }
    for (player_run *p : players) {
        (void)!write(p->go, "g", 1);
        close(p->go);
    }
}

std::string finish_player(const player_run &run)
{
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(run.pipe_out, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(run.pipe_out);
    int status = 0;
    waitpid(run.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    return text;
}

// The table part of a report (before " self").
std::string table_of(const std::string &report) { return report.substr(0, report.find("self")); }

TEST_F(SessionTest, TwoPlayersListEachOtherAlikeAndPassTheStartBarrier)
{
    TearDown();
    int32_t channel = free_channel();
    ASSERT_NE(channel, 0);
    player_run red = start_player("RED", channel, 2, TICK_PROGRAM_US);
    player_run blue = start_player("BLUE", channel, 2, TICK_PROGRAM_US);
    player_run green = start_player("GREEN", channel + 1, 1, 0);
    end_lobbies({&red, &blue, &green});
    std::string r = finish_player(red), b = finish_player(blue), g = finish_player(green);
    SCOPED_TRACE(r + " | " + b + " | " + g);
    EXPECT_EQ(table_of(r), table_of(b));
    EXPECT_NE(r.find(":RED "), std::string::npos);
    EXPECT_NE(r.find(":BLUE "), std::string::npos);
    // Each knows its own slot (the nodes' order, by port, decides which).
    bool red_first = r.find("self 0") != std::string::npos;
    EXPECT_NE(r.find(red_first ? "0:RED 1:BLUE" : "0:BLUE 1:RED"), std::string::npos);
    EXPECT_NE(b.find(red_first ? "self 1" : "self 0"), std::string::npos);
    EXPECT_NE(r.find("active 1"), std::string::npos);
    EXPECT_NE(b.find("active 1"), std::string::npos);
    // Another channel hears neither.
    EXPECT_EQ(g.substr(0, g.find(" active")), "0:GREEN self 0");
    SetUp();
}

TEST_F(SessionTest, AStartBarrierWithAPlayerGoneGoesOnAlone)
{
    TearDown();
    int32_t channel = free_channel();
    ASSERT_NE(channel, 0);
    player_run red = start_player("RED", channel, 2, TICK_QUICK_US);
    player_run blue = start_player("BLUE", channel, 2, 0);
    end_lobbies({&red, &blue});
    std::string r = finish_player(red), b = finish_player(blue);
    SCOPED_TRACE(r + " | " + b);
    EXPECT_NE(r.find(":BLUE "), std::string::npos);
    EXPECT_NE(r.find("active 0"), std::string::npos);
    SetUp();
}

} // namespace

// Three machines' lobby on loopback UDP, each a process of its own: when
// the machine that sorts first goes, the node tables close up on the other
// two, and each player keeps the side and aircraft he chose, on his own
// machine and on the other's, and announces his own side in his hellos.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "library/system/timer.h"
#include "platform/net/udp.h"
#include "session_fixture.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/fxgloop.h"

namespace {

using wall = std::chrono::steady_clock;

enum : int32_t {
    MACHINES = 3,
    PORTS = MACHINES + 1,      // the channel's port, then each machine's own
    SILENT_TICKS = 1000,       // the lobby drops a node silent this long
    HELLO_MILLISECONDS = 100,
    GIVE_UP_SECONDS = 100      // a machine that never sees its lobby as awaited
};

// A machine's choices: name, side and aircraft (the lobby's choice byte).
struct machine {
    const char *name;
    bool blue;
    uint8_t aircraft_choice;
};
// Their own ports rise in this order, so ALPHA sorts first.
constexpr machine machines[MACHINES] = {{"ALPHA", false, 2}, {"BRAVO", true, 3}, {"CHARLIE", false, 1}};

// A base port with PORTS free ports from it: the channel is base - 4661.
uint16_t free_ports()
{
    for (uint32_t base = 20000 + (uint32_t)getpid() % 2900 * 4; base + PORTS < 32000; base += PORTS) {
        int sockets[PORTS];
        bool free = true;
        for (int32_t i = 0; i < PORTS; i++) {
            sockets[i] = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons((uint16_t)(base + i));
            free = free && bind(sockets[i], reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        }
        for (int s : sockets)
            close(s);
        if (free)
            return (uint16_t)base;
    }
    return 0;
}

bool byte_waiting(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

uint32_t slot_of(int32_t i) { return net_player_table[i].flags >> NET_PLAYER_INDEX_SHIFT & 0xFF; }

// "0:NAME/side/aircraft ... self N": the players this machine lists.
std::string table_text()
{
    std::string text;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        const net_player &p = net_player_table[i];
        if (slot_of(i) == static_cast<uint32_t>(i))
            text += std::to_string(i) + ":" + p.name + "/" + ((p.flags & NET_FLAG_SIDE) != 0 ? "blue" : "red") + "/" +
                    std::to_string(p.aircraft_type) + " ";
    }
    return text + "self " + std::to_string(net_self_index);
}

// The pipes between the test and one machine: the machine writes a line
// when its lobby is as the test waits for, and goes on when the test writes
// a byte.
struct machine_run {
    pid_t pid;
    int from_machine;
    int to_machine;
};

void say(int fd, const std::string &line)
{
    std::string text = line + "\n";
    (void)!write(fd, text.data(), text.size());
}

// Hellos taken from each node at the index the node has here (its sender
// had closed up its own table when it sent it), and the side word of the
// last hello this machine heard from itself (as it went on the wire).
int32_t hellos_heard[NET_NODES_MAX];
int32_t own_side_word = 1;

void machine_receive(net_packet *packet)
{
    if (packet->node >= 0 && netwire_get(packet->data, NETMSG_TYPE) == NETMSG_HELLO &&
        netwire_get(packet->data, NETMSG_INDEX) == packet->node) {
        hellos_heard[packet->node]++;
        if (packet->node == net_find_self_node())
            own_side_word = netwire_get(packet->data, NETMSG_HELLO_SIDE);
    }
    apnet_receive_dispatch(packet);
}

// Past the deadline the machine tells the table it has and ends.
void machine_give_up(int out, wall::time_point deadline)
{
    if (wall::now() < deadline)
        return;
    say(out, table_text() + " (gave up)");
    _exit(1);
}

// One pass of a machine's lobby: its hello when HELLO_MILLISECONDS have
// gone since the last, then what has arrived, taken and delivered.
void lobby_step(wall::time_point &last_hello)
{
    if (wall::now() - last_hello > std::chrono::milliseconds(HELLO_MILLISECONDS)) {
        net_send_hello();
        last_hello = wall::now();
    }
    net_poll();
    net_deliver();
    ticks_pause();
}

// One machine of the lobby: a hello every HELLO_MILLISECONDS, a tick of
// the program's clock at each turn; it takes its side (the team button,
// pressed once) as soon as it is listed. It tells the test its table once
// it lists `three`; ALPHA ends when the test says so. The others go on,
// dropping silent nodes as the lobby does; once ALPHA's node is gone and a
// hello of the other machine and one of its own at their new indices have
// been taken, each tells its table and the side its own hello announced,
// and goes on until the test ends it.
void machine_process(int32_t n, const std::string &three, int32_t channel, uint16_t own_port, int out, int in)
{
    const machine &m = machines[n];
    udp_set_broadcast(0x7FFFFFFF);
    udp_set_own_port(own_port);
    net_set_channel(channel);
    net_open();
    // The lobby's state, whatever the tests before left.
    net_set_compaction(1);
    net_active = 1;
    net_client_server = 0;
    net_server_index = 0;
    game_mode = GAME_DEATH_MATCH;
    flight_running = 0;
    net_thread_started = 1;
    net_session_start();
    std::snprintf(net_self_name, sizeof net_self_name, "%s", m.name);
    net_aircraft_choice = m.aircraft_choice;
    net_set_receive_callback(machine_receive);
    auto last_hello = wall::now() - std::chrono::seconds(1);
    const auto give_up = wall::now() + std::chrono::seconds(GIVE_UP_SECONDS);
    bool side_taken = false, told = false;
    for (;;) {
        lobby_step(last_hello);
        if (!side_taken && net_self_index >= 0 && slot_of(net_self_index) == static_cast<uint32_t>(net_self_index)) {
            net_player &own = net_player_table[net_self_index];
            own.flags = m.blue ? own.flags | NET_FLAG_SIDE : own.flags & ~NET_FLAG_SIDE;
            side_taken = true;
        }
        if (!told && table_text() == three + "self " + std::to_string(n)) {
            say(out, table_text());
            told = true;
        }
        if (told && byte_waiting(in))
            break;
        machine_give_up(out, give_up);
        usleep(2000);
    }
    char go = 0;
    (void)!read(in, &go, 1);
    if (n == 0)
        _exit(0);
    std::memset(hellos_heard, 0, sizeof hellos_heard);
    told = false;
    while (!byte_waiting(in)) {
        lobby_step(last_hello);
        net_drop_silent(SILENT_TICKS);
        const int32_t self = net_self_index, other = 1 - self;
        if (!told && net_count_others() == 1 && (self == 0 || self == 1) && hellos_heard[other] > 0 &&
            hellos_heard[self] > 0) {
            say(out, table_text() + " announces " + (own_side_word == -1 ? "blue" : "red"));
            told = true;
        }
        if (!told)
            machine_give_up(out, give_up);
        usleep(2000);
    }
    _exit(0);
}

machine_run start_machine(int32_t n, const std::string &three, int32_t channel, uint16_t own_port)
{
    int out[2], in[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(in), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        close(in[1]);
        alarm(120);
        machine_process(n, three, channel, own_port, out[1], in[0]);
    }
    close(out[1]);
    close(in[0]);
    return {pid, out[0], in[1]};
}

// The machine's next line (empty when it ended without one).
std::string line_of(const machine_run &run)
{
    std::string line;
    char c;
    while (read(run.from_machine, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

bool ended_well(const machine_run &run)
{
    int status = 0;
    waitpid(run.pid, &status, 0);
    close(run.from_machine);
    close(run.to_machine);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(LobbyLeave, WhenTheFirstMachineGoesTheOthersKeepTheirSidesAndAircraft)
{
    uint16_t base = free_ports();
    ASSERT_NE(base, 0);
    // A machine that gave up has closed its pipe: the writes to it fail.
    auto before = signal(SIGPIPE, SIG_IGN);
    const std::string three = "0:ALPHA/red/607 1:BRAVO/blue/606 2:CHARLIE/red/64 ";
    machine_run runs[MACHINES];
    for (int32_t i = 0; i < MACHINES; i++)
        runs[i] = start_machine(i, three, base - NET_SOCKET_BASE, static_cast<uint16_t>(base + 1 + i));
    for (int32_t i = 0; i < MACHINES; i++)
        EXPECT_EQ(line_of(runs[i]), three + "self " + std::to_string(i));
    for (machine_run &run : runs)
        (void)!write(run.to_machine, "g", 1);
    // ALPHA has gone: BRAVO moves to slot 0, CHARLIE to slot 1.
    const std::string two = "0:BRAVO/blue/606 1:CHARLIE/red/64 ";
    EXPECT_EQ(line_of(runs[1]), two + "self 0 announces blue");
    EXPECT_EQ(line_of(runs[2]), two + "self 1 announces red");
    for (int32_t i = 1; i < MACHINES; i++)
        (void)!write(runs[i].to_machine, "e", 1);
    for (machine_run &run : runs)
        EXPECT_TRUE(ended_well(run));
    signal(SIGPIPE, before);
}

} // namespace

// Processes on the program's clock in lockstep (see lockstep.h).
//
// On the wire (big-endian), every message starts with a header:
//   0  "Z44L"            4  kind (note, leave, datagram)
//   5  broadcast (0/1)   6  port the datagram goes to
//   8  sender's id (8)   16 the sender's finished ticks (notes) or the
//                           datagram's tick
//   20 datagrams sent (notes) or the datagram's sequence number
// and a datagram goes on with
//   24 host it goes to   28 sender's host   32 sender's port
//   34 its whole length  36 its bytes (at most LOCKSTEP_PAYLOAD_MAX)
#include "platform/net/lockstep.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using wall = std::chrono::steady_clock;

enum : uint8_t { LOCKSTEP_NOTE = 1, LOCKSTEP_LEAVE = 2, LOCKSTEP_DATAGRAM = 3 };

enum : uint32_t {
    LOCKSTEP_NOTE_SIZE = 24,
    LOCKSTEP_HEADER_SIZE = 36,
    LOCKSTEP_POLL_MS = 2,           // a waiting process looks at its socket this often
    LOCKSTEP_LEAVE_COPIES = 3,      // a leave is sent more than once: nobody resends it
    LOCKSTEP_BUFFER_BYTES = 1 << 20
};

const uint8_t LOCKSTEP_MAGIC[4] = {'Z', '4', '4', 'L'};

struct lockstep_member {
    uint64_t id = 0;
    uint32_t done = 0;        // ticks it has finished
    uint32_t count = 0;       // datagrams its latest note counts
    uint32_t received = 0;    // its datagrams received
    bool left = false;
    bool gone = false;        // left behind after its silence
    wall::time_point heard;
    wall::time_point short_since;
    bool short_of_data = false;
};

struct lockstep_datagram {
    udp_address from, to;
    bool broadcast = false;
    uint32_t length = 0;
    std::vector<uint8_t> bytes;
};

// Datagrams in the order they are handed out: tick, sender, sequence.
using lockstep_key = std::tuple<uint32_t, uint64_t, uint32_t>;

struct lockstep_state {
    std::mutex lock;
    int32_t wanted = 0;       // the group's size asked for
    int32_t expected = 0;     // the group's size still waited for
    uint16_t group_port = LOCKSTEP_PORT;  // --net-lockstep-port
    int socket = -1;
    uint32_t broadcast = 0;
    uint32_t peers[UDP_PEERS_MAX] = {};
    int32_t peer_count = 0;
    uint64_t id = 0;
    uint32_t done = 0;        // ticks finished: the current tick's number
    uint32_t sequence = 0;
    uint32_t sent = 0;        // datagrams sent to the others
    bool left = false;
    bool listening = false;
    std::vector<lockstep_member> members;
    std::map<lockstep_key, lockstep_datagram> due;
};

// Never destroyed: the note thread may still run while the process ends.
lockstep_state &ls()
{
    static lockstep_state *state = new lockstep_state;
    return *state;
}

void put16(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
void put32(uint8_t *p, uint32_t v)
{
    put16(p, v >> 16);
    put16(p + 2, v);
}
uint32_t get16(const uint8_t *p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t get32(const uint8_t *p) { return get16(p) << 16 | get16(p + 2); }

bool lockstep_is_loopback(uint32_t host) { return (host >> 24) == 0x7F; }

void lockstep_header(uint8_t *out, uint8_t kind, uint32_t ticks, uint32_t number)
{
    std::memcpy(out, LOCKSTEP_MAGIC, 4);
    out[4] = kind;
    out[5] = 0;
    put16(out + 6, 0);
    put32(out + 8, static_cast<uint32_t>(ls().id >> 32));
    put32(out + 12, static_cast<uint32_t>(ls().id));
    put32(out + 16, ticks);
    put32(out + 20, number);
}

// To every member: the broadcast address and the listed peers.
void lockstep_send_all_locked(const uint8_t *bytes, size_t length)
{
    lockstep_state &s = ls();
    auto send_to = [&](uint32_t host) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(host);
        a.sin_port = htons(s.group_port);
        sendto(s.socket, bytes, length, 0, reinterpret_cast<sockaddr *>(&a), sizeof a);
    };
    send_to(s.broadcast);
    for (int32_t i = 0; i < s.peer_count; i++)
        send_to(s.peers[i]);
}

void lockstep_send_note_locked(uint8_t kind)
{
    uint8_t note[LOCKSTEP_NOTE_SIZE];
    lockstep_header(note, kind, ls().done, ls().sent);
    lockstep_send_all_locked(note, sizeof note);
}

lockstep_member *lockstep_member_of(uint64_t id)
{
    lockstep_state &s = ls();
    for (lockstep_member &m : s.members)
        if (m.id == id)
            return &m;
    if (s.members.size() >= LOCKSTEP_MEMBERS_MAX - 1)
        return nullptr;
    lockstep_member m;
    m.id = id;
    s.members.push_back(m);
    return &s.members.back();
}

// One message from the group's socket; anything malformed is dropped.
void lockstep_take_locked(const uint8_t *p, size_t n)
{
    lockstep_state &s = ls();
    if (n < LOCKSTEP_NOTE_SIZE || std::memcmp(p, LOCKSTEP_MAGIC, 4) != 0)
        return;
    uint64_t id = static_cast<uint64_t>(get32(p + 8)) << 32 | get32(p + 12);
    if (id == s.id)
        return;
    lockstep_member *m = lockstep_member_of(id);
    if (m == nullptr || m->gone)
        return;
    m->heard = wall::now();
    uint32_t ticks = get32(p + 16), number = get32(p + 20);
    if (p[4] == LOCKSTEP_NOTE || p[4] == LOCKSTEP_LEAVE) {
        m->done = std::max(m->done, ticks);
        m->count = std::max(m->count, number);
        m->left = m->left || p[4] == LOCKSTEP_LEAVE;
        return;
    }
    if (p[4] != LOCKSTEP_DATAGRAM || n < LOCKSTEP_HEADER_SIZE)
        return;
    lockstep_datagram d;
    d.broadcast = p[5] != 0;
    d.to = {get32(p + 24), static_cast<uint16_t>(get16(p + 6))};
    d.from = {get32(p + 28), static_cast<uint16_t>(get16(p + 32))};
    d.length = get16(p + 34);
    size_t kept = std::min<size_t>(std::min<size_t>(d.length, LOCKSTEP_PAYLOAD_MAX), n - LOCKSTEP_HEADER_SIZE);
    d.bytes.assign(p + LOCKSTEP_HEADER_SIZE, p + LOCKSTEP_HEADER_SIZE + kept);
    if (s.due.emplace(lockstep_key{ticks, id, number}, std::move(d)).second)
        m->received++;
}

void lockstep_drain_locked()
{
    static uint8_t buffer[LOCKSTEP_HEADER_SIZE + LOCKSTEP_PAYLOAD_MAX];
    for (;;) {
        ssize_t n = recv(ls().socket, buffer, sizeof buffer, 0);
        if (n < 0)
            return;
        lockstep_take_locked(buffer, static_cast<size_t>(n));
    }
}

// The datagrams of past ticks that nobody will read are lost.
void lockstep_forget_past_locked()
{
    lockstep_state &s = ls();
    while (!s.due.empty() && std::get<0>(s.due.begin()->first) < s.done)
        s.due.erase(s.due.begin());
}

// Whether every member has finished the current tick; leaves behind those
// silent (or short of datagrams) for too long.
bool lockstep_all_done_locked(wall::time_point wait_start)
{
    lockstep_state &s = ls();
    wall::time_point now = wall::now();
    auto too_long = [&](wall::time_point since) { return now - since > std::chrono::milliseconds(LOCKSTEP_SILENT_MS); };
    bool all = true;
    for (lockstep_member &m : s.members) {
        if (m.gone)
            continue;
        bool noted = m.left || m.done >= s.done;
        bool complete = m.received >= m.count;
        if (noted && complete) {
            m.short_of_data = false;
            continue;
        }
        if (noted && !m.short_of_data) {
            m.short_of_data = true;
            m.short_since = now;
        }
        if (too_long(m.heard) || (m.short_of_data && too_long(m.short_since))) {
            std::fprintf(stderr, "z44: lockstep: a process stayed silent at tick %u; going on without it\n",
                         s.done);
            m.gone = true;
            continue;
        }
        all = false;
    }
    // Those left behind count as come.
    int32_t came = static_cast<int32_t>(s.members.size()) + 1;
    if (came < s.expected) {
        if (!too_long(wait_start))
            return false;
        std::fprintf(stderr, "z44: lockstep: %d of %d processes came; going on with them\n", came, s.expected);
        s.expected = came;
    }
    return all;
}

void lockstep_note_thread()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(LOCKSTEP_RESEND_MS));
        std::lock_guard<std::mutex> hold(ls().lock);
        if (ls().left)
            return;
        lockstep_send_note_locked(LOCKSTEP_NOTE);
    }
}

[[noreturn]] void lockstep_bad_option(const char *value)
{
    std::fprintf(stderr, "z44: --net-lockstep: cannot use \"%s\" (a group of 1 to %u processes)\n", value,
                 LOCKSTEP_MEMBERS_MAX);
    std::exit(2);
}

[[noreturn]] void lockstep_bad_port(const char *value)
{
    std::fprintf(stderr, "z44: --net-lockstep-port: cannot use \"%s\" (a UDP port from 1024 to 65535)\n", value);
    std::exit(2);
}

// The whole number after the option at *index, from low to high; anything
// else (none, a sign of other text, out of range) ends the program through
// bad.
long lockstep_number(int argc, char **argv, int *index, long low, long high, void (*bad)(const char *))
{
    if (*index + 1 >= argc)
        bad("");
    const char *value = argv[++*index];
    char *end = nullptr;
    long n = std::strtol(value, &end, 10);
    if (end == value || *end != '\0' || n < low || n > high)
        bad(value);
    return n;
}

} // namespace

bool lockstep_config_option(int argc, char **argv, int *index)
{
    // --net-lockstep-port P: the group's own port, so that groups run side
    // by side on one machine never hear each other.
    if (std::strcmp(argv[*index], "--net-lockstep-port") == 0) {
        long port = lockstep_number(argc, argv, index, 1024, 65535, lockstep_bad_port);
        std::lock_guard<std::mutex> hold(ls().lock);
        ls().group_port = static_cast<uint16_t>(port);
        return true;
    }
    if (std::strcmp(argv[*index], "--net-lockstep") != 0)
        return false;
    long n = lockstep_number(argc, argv, index, 1, static_cast<long>(LOCKSTEP_MEMBERS_MAX), lockstep_bad_option);
    std::lock_guard<std::mutex> hold(ls().lock);
    ls().wanted = ls().expected = static_cast<int32_t>(n);
    return true;
}

int32_t lockstep_members_wanted()
{
    std::lock_guard<std::mutex> hold(ls().lock);
    return ls().wanted;
}

bool lockstep_open(uint32_t broadcast, const uint32_t *peers, int32_t peer_count, uint16_t own_port)
{
    std::unique_lock<std::mutex> hold(ls().lock);
    lockstep_state &s = ls();
    if (s.wanted == 0 || s.socket >= 0)
        return true;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1, bytes = LOCKSTEP_BUFFER_BYTES;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(s.group_port);
    if (fd >= 0) {
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    }
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        std::fprintf(stderr, "z44: lockstep: cannot use UDP port %u: %s\n", s.group_port, std::strerror(errno));
        if (fd >= 0)
            close(fd);
        return false;
    }
    s.socket = fd;
    s.broadcast = broadcast;
    s.peer_count = std::clamp<int32_t>(peer_count, 0, UDP_PEERS_MAX);
    std::copy(peers, peers + s.peer_count, s.peers);
    // The own port first, so that processes given their ports sort alike
    // in every run.
    s.id = static_cast<uint64_t>(own_port) << 32 | static_cast<uint32_t>(getpid());
    lockstep_send_note_locked(LOCKSTEP_NOTE);
    std::thread(lockstep_note_thread).detach();
    // Nothing is sent before every member has been heard: each has its
    // socket then, and no datagram counted in a note goes astray.
    wall::time_point start = wall::now();
    for (;;) {
        lockstep_drain_locked();
        if (static_cast<int32_t>(s.members.size()) + 1 >= s.expected)
            break;
        if (wall::now() - start > std::chrono::milliseconds(LOCKSTEP_SILENT_MS)) {
            lockstep_all_done_locked(start);
            break;
        }
        pollfd p{s.socket, POLLIN, 0};
        hold.unlock();
        poll(&p, 1, LOCKSTEP_POLL_MS);
        hold.lock();
    }
    return true;
}

bool lockstep_active()
{
    std::lock_guard<std::mutex> hold(ls().lock);
    return ls().socket >= 0 && !ls().left;
}

void lockstep_tick_end()
{
    std::unique_lock<std::mutex> hold(ls().lock);
    lockstep_state &s = ls();
    if (s.socket < 0 || s.left)
        return;
    s.done++;
    lockstep_send_note_locked(LOCKSTEP_NOTE);
    wall::time_point start = wall::now();
    for (;;) {
        lockstep_drain_locked();
        if (lockstep_all_done_locked(start))
            break;
        pollfd p{s.socket, POLLIN, 0};
        hold.unlock();
        poll(&p, 1, LOCKSTEP_POLL_MS);
        hold.lock();
    }
    if (!s.listening)
        lockstep_forget_past_locked();
}

void lockstep_leave()
{
    std::lock_guard<std::mutex> hold(ls().lock);
    lockstep_state &s = ls();
    if (s.socket < 0 || s.left)
        return;
    s.left = true;
    for (uint32_t i = 0; i < LOCKSTEP_LEAVE_COPIES; i++)
        lockstep_send_note_locked(LOCKSTEP_LEAVE);
}

void lockstep_send(const udp_address &from, const udp_address &to, bool broadcast, const void *data, size_t length)
{
    std::lock_guard<std::mutex> hold(ls().lock);
    lockstep_state &s = ls();
    if (s.socket < 0 || s.left)
        return;
    uint32_t kept = static_cast<uint32_t>(std::min<size_t>(length, LOCKSTEP_PAYLOAD_MAX));
    uint32_t number = s.sequence++;
    // A copy for this process itself: a datagram to itself, or its own
    // broadcast (which it hears as any sender does).
    bool to_self = broadcast || (to.port == from.port && (to.host == from.host || lockstep_is_loopback(to.host)));
    if (to_self) {
        lockstep_datagram d;
        d.from = from;
        d.to = to;
        d.broadcast = broadcast;
        d.length = static_cast<uint32_t>(std::min<size_t>(length, 0xFFFF));
        d.bytes.assign(static_cast<const uint8_t *>(data), static_cast<const uint8_t *>(data) + kept);
        s.due.emplace(lockstep_key{s.done, s.id, number}, std::move(d));
        if (!broadcast)
            return;
    }
    std::vector<uint8_t> out(LOCKSTEP_HEADER_SIZE + kept);
    lockstep_header(out.data(), LOCKSTEP_DATAGRAM, s.done, number);
    out[5] = broadcast ? 1 : 0;
    put16(&out[6], to.port);
    put32(&out[24], to.host);
    put32(&out[28], from.host);
    put16(&out[32], from.port);
    put16(&out[34], static_cast<uint32_t>(std::min<size_t>(length, 0xFFFF)));
    std::memcpy(&out[LOCKSTEP_HEADER_SIZE], data, kept);
    s.sent++;
    lockstep_send_all_locked(out.data(), out.size());
}

void lockstep_set_listening(bool on)
{
    std::lock_guard<std::mutex> hold(ls().lock);
    ls().listening = on;
    lockstep_forget_past_locked();
}

long lockstep_receive(const udp_address &self, uint16_t listen_port, void *buffer, size_t size, udp_address *from)
{
    std::lock_guard<std::mutex> hold(ls().lock);
    lockstep_state &s = ls();
    if (s.socket < 0)
        return -1;
    lockstep_drain_locked();
    while (!s.due.empty() && std::get<0>(s.due.begin()->first) < s.done) {
        auto first = s.due.begin();
        lockstep_datagram d = std::move(first->second);
        bool own = std::get<1>(first->first) == s.id;
        s.due.erase(first);
        bool for_us = d.broadcast ? (own || d.to.port == listen_port)
                                  : d.to.port == self.port && (d.to.host == self.host || lockstep_is_loopback(d.to.host));
        if (!for_us)
            continue;
        *from = d.from;
        std::memcpy(buffer, d.bytes.data(), std::min(size, d.bytes.size()));
        return static_cast<long>(d.length);
    }
    return -1;
}

// Datagrams between machines over UDP (see udp.h).
#include "platform/net/udp.h"

#include "platform/net/lockstep.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// UDP_BUFFER_BYTES is applied as both the send and the receive buffer size of every socket that
// udp_make_socket creates.
enum : uint32_t {
    UDP_LOOPBACK_HOST = 0x7F000001,      // 127.0.0.1
    UDP_LOOPBACK_BROADCAST = 0x7FFFFFFF, // 127.255.255.255
    UDP_BUFFER_BYTES = 128000            // room for a burst of session messages
};

// Every field is read and written only under lock. Both sockets are -1 while closed, and udp_open
// leaves either both open or both closed. broadcast, own_port and peers are the settings, where a
// broadcast of 0 means "search the interfaces". broadcast_used and self are worked out at each
// open.
struct udp_state {
    std::mutex lock;
    int own_socket = -1;
    int listen_socket = -1;
    uint16_t listen_port = 0;
    udp_address self;
    // Settings for the next open.
    uint16_t own_port = 0;
    uint32_t broadcast = 0;
    uint32_t broadcast_used = 0;
    uint32_t peers[UDP_PEERS_MAX] = {};
    int32_t peer_count = 0;
};

// A function-local static, so the state is built on first use and C++ makes that construction
// happen once even when several threads arrive together.
udp_state &udp()
{
    static udp_state state;
    return state;
}

// Takes host and port in host order and turns both into network order here, so no caller converts
// them.
sockaddr_in udp_socket_address(uint32_t host, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(host);
    a.sin_port = htons(port);
    return a;
}

bool udp_is_loopback(uint32_t host) { return (host >> 24) == 0x7F; }

// The broadcast address and this machine's address on that network: the
// given broadcast (or, with none, the first interface that is up, not
// loopback and broadcasts), else the loopback network.
void udp_find_interface(uint32_t wanted, uint32_t *broadcast, uint32_t *host)
{
    *broadcast = wanted != 0 ? wanted : UDP_LOOPBACK_BROADCAST;
    *host = UDP_LOOPBACK_HOST;
    if (wanted != 0 && udp_is_loopback(wanted))
        return;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return;
    for (ifaddrs *i = list; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || i->ifa_broadaddr == nullptr)
            continue;
        if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0 || (i->ifa_flags & IFF_BROADCAST) == 0)
            continue;
        uint32_t address = ntohl(reinterpret_cast<sockaddr_in *>(i->ifa_addr)->sin_addr.s_addr);
        uint32_t cast = ntohl(reinterpret_cast<sockaddr_in *>(i->ifa_broadaddr)->sin_addr.s_addr);
        // When a broadcast is given, only the interface with that broadcast address counts. If no
        // interface matches, the given broadcast is paired with the loopback host, which is the
        // default set above.
        if (wanted == 0 || wanted == cast) {
            *broadcast = cast;
            *host = address;
            break;
        }
    }
    freeifaddrs(list);
}

// Only the listener passes reuse, so several processes can share one listening port while each own
// port stays exclusive. Port 0 binds any free port. Non-blocking mode lets the receive loops end
// as soon as nothing waits.
int udp_make_socket(uint16_t port, bool reuse)
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0)
        return -1;
    int on = 1;
    int bytes = UDP_BUFFER_BYTES;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    if (reuse)
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int flags = fcntl(s, F_GETFL, 0);
    fcntl(s, F_SETFL, flags | O_NONBLOCK);
    sockaddr_in a = udp_socket_address(INADDR_ANY, port);
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        std::fprintf(stderr, "z44: network: cannot use UDP port %u: %s\n", port, std::strerror(errno));
        close(s);
        return -1;
    }
    return s;
}

void udp_close_locked()
{
    udp_state &u = udp();
    // Lockstep hears "closed" only when sockets really were open, so closing an already-closed
    // network sends it no second signal.
    if (u.own_socket >= 0)
        lockstep_set_listening(false);
    if (u.own_socket >= 0)
        close(u.own_socket);
    if (u.listen_socket >= 0)
        close(u.listen_socket);
    u.own_socket = u.listen_socket = -1;
}

// The result of sendto is ignored: a datagram that fails to send is simply lost.
void udp_send_locked(uint32_t host, uint16_t port, const void *data, size_t length)
{
    sockaddr_in a = udp_socket_address(host, port);
    sendto(udp().own_socket, data, length, 0, reinterpret_cast<sockaddr *>(&a), sizeof a);
}

// Returns 0 for a null name or a failed lookup, and callers read 0 as "not found". Only the first
// result of the lookup is used.
uint32_t udp_resolve(const char *name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (name == nullptr || getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
        return 0;
    uint32_t host = ntohl(reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return host;
}

[[noreturn]] void udp_bad_option(const char *option, const char *value)
{
    std::fprintf(stderr, "z44: %s: cannot use \"%s\"\n", option, value);
    std::exit(2);
}

} // namespace

// The word is read before lockstep's options are tried, because a match there advances *index past
// its value.
bool udp_config_option(int argc, char **argv, int *index)
{
    const char *word = argv[*index];
    if (lockstep_config_option(argc, argv, index))
        return true;
    if (std::strcmp(word, "--net-port") != 0 && std::strcmp(word, "--net-broadcast") != 0 &&
        std::strcmp(word, "--net-peer") != 0)
        return false;
    // A missing value is reported as an empty string.
    if (*index + 1 >= argc)
        udp_bad_option(word, "");
    const char *value = argv[++*index];
    if (std::strcmp(word, "--net-port") == 0) {
        char *end = nullptr;
        // The whole text must be a number from 1 to 65535, so the command line cannot ask for port
        // 0 (any free port).
        long port = std::strtol(value, &end, 10);
        if (end == value || *end != '\0' || port < 1 || port > 65535)
            udp_bad_option(word, value);
        udp_set_own_port(static_cast<uint16_t>(port));
    } else if (std::strcmp(word, "--net-broadcast") == 0) {
        in_addr a{};
        if (inet_pton(AF_INET, value, &a) != 1)
            udp_bad_option(word, value);
        udp_set_broadcast(ntohl(a.s_addr));
    } else if (!udp_add_peer(value)) {
        udp_bad_option(word, value);
    }
    return true;
}

void udp_set_own_port(uint16_t port)
{
    std::lock_guard<std::mutex> hold(udp().lock);
    udp().own_port = port;
}

void udp_set_broadcast(uint32_t host)
{
    std::lock_guard<std::mutex> hold(udp().lock);
    udp().broadcast = host;
}

void udp_clear_peers()
{
    std::lock_guard<std::mutex> hold(udp().lock);
    udp().peer_count = 0;
}

// The name is resolved before the lock is taken, so a slow lookup does not hold it. An
// unresolvable name fails, and so does a seventeenth peer.
bool udp_add_peer(const char *host_name)
{
    uint32_t host = udp_resolve(host_name);
    std::lock_guard<std::mutex> hold(udp().lock);
    udp_state &u = udp();
    if (host == 0 || u.peer_count >= UDP_PEERS_MAX)
        return false;
    u.peers[u.peer_count++] = host;
    return true;
}

// Any open sockets are closed first. The own socket is made before the listener, and if either
// fails both are closed again.
bool udp_open(uint16_t listen_port)
{
    std::lock_guard<std::mutex> hold(udp().lock);
    udp_state &u = udp();
    udp_close_locked();
    u.own_socket = udp_make_socket(u.own_port, false);
    u.listen_socket = u.own_socket < 0 ? -1 : udp_make_socket(listen_port, true);
    if (u.listen_socket < 0) {
        udp_close_locked();
        return false;
    }
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    // getsockname reveals the port the system chose when own_port was 0. self.host comes from the
    // interface search instead, because the socket is bound to INADDR_ANY.
    getsockname(u.own_socket, reinterpret_cast<sockaddr *>(&bound), &size);
    udp_find_interface(u.broadcast, &u.broadcast_used, &u.self.host);
    u.self.port = ntohs(bound.sin_port);
    u.listen_port = listen_port;
    lockstep_set_listening(true);
    return true;
}

bool udp_lockstep_open()
{
    std::lock_guard<std::mutex> hold(udp().lock);
    udp_state &u = udp();
    // Lockstep gets the configured broadcast, or the loopback one, without the interface search
    // that udp_open does.
    return lockstep_open(u.broadcast != 0 ? u.broadcast : UDP_LOOPBACK_BROADCAST, u.peers, u.peer_count, u.own_port);
}

void udp_close()
{
    std::lock_guard<std::mutex> hold(udp().lock);
    udp_close_locked();
}

bool udp_is_open()
{
    std::lock_guard<std::mutex> hold(udp().lock);
    return udp().own_socket >= 0;
}

udp_address udp_self()
{
    std::lock_guard<std::mutex> hold(udp().lock);
    return udp().self;
}

void udp_send(const udp_address &to, const void *data, size_t length)
{
    std::lock_guard<std::mutex> hold(udp().lock);
    if (udp().own_socket < 0)
        return;
    // In lockstep, the datagram goes to the group stamped with this process as sender, and nothing
    // is written to the socket.
    if (lockstep_active())
        lockstep_send(udp().self, to, false, data, length);
    else
        udp_send_locked(to.host, to.port, data, length);
}

// The broadcast goes to the broadcast address and to each peer, all on the listening port, and
// also to this process's own port. That last copy is the one udp_receive returns; the echo through
// the broadcast address reaches the listener and is dropped there.
void udp_broadcast(const void *data, size_t length)
{
    std::lock_guard<std::mutex> hold(udp().lock);
    udp_state &u = udp();
    if (u.own_socket < 0)
        return;
    if (lockstep_active()) {
        lockstep_send(u.self, udp_address{u.broadcast_used, u.listen_port}, true, data, length);
        return;
    }
    udp_send_locked(u.broadcast_used, u.listen_port, data, length);
    for (int32_t i = 0; i < u.peer_count; i++)
        udp_send_locked(u.peers[i], u.listen_port, data, length);
    udp_send_locked(u.self.host, u.self.port, data, length);
}

long udp_receive(void *buffer, size_t size, udp_address *from)
{
    std::lock_guard<std::mutex> hold(udp().lock);
    udp_state &u = udp();
    // Both sockets are drained on every call in lockstep, so real arrivals cannot fill the
    // buffers. A closed network yields -1.
    if (lockstep_active()) {
        // Only the group's datagrams count: anything else is read and lost.
        for (int s : {u.own_socket, u.listen_socket})
            while (s >= 0 && recv(s, buffer, size, 0) >= 0) {
            }
        return u.own_socket >= 0 ? lockstep_receive(u.self, u.listen_port, buffer, size, from) : -1;
    }
    for (int s : {u.own_socket, u.listen_socket}) {
        while (s >= 0) {
            sockaddr_in a{};
            socklen_t a_size = sizeof a;
            // With MSG_TRUNC, recvfrom reports the datagram's whole length even when it is larger
            // than size, which is the length udp_receive returns.
            ssize_t n = recvfrom(s, buffer, size, MSG_TRUNC, reinterpret_cast<sockaddr *>(&a), &a_size);
            if (n < 0)
                break;
            from->host = ntohl(a.sin_addr.s_addr);
            from->port = ntohs(a.sin_port);
            // Our own broadcast coming back: the copy sent to ourselves
            // stands for it.
            if (s == u.listen_socket && from->port == u.self.port &&
                (from->host == u.self.host || udp_is_loopback(from->host)))
                continue;
            return static_cast<long>(n);
        }
    }
    return -1;
}

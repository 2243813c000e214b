// nullmodem: two pseudo-terminals, linked under the names A and B (the
// names the two games open as $Z44_COMn), joined like a null-modem cable:
// what one end writes the other reads. Faults can be laid on the line, each
// byte's fate drawn from a seeded generator so that a run can be repeated:
//
//   nullmodem A B [--seed N] [--drop PM] [--corrupt PM] [--duplicate PM]
//                 [--delay MS] [--stall-after N MS] [--babble-after N COUNT]
//                 [--hangup-after N]
//
//   --drop, --corrupt, --duplicate  per mille of bytes lost, changed, doubled
//   --delay       every byte held this long before it passes
//   --stall-after after N bytes the line carries nothing for MS
//   --babble-after after N bytes COUNT stray bytes go to both ends
//   --hangup-after after N bytes the relay closes both ends and ends, as if
//                 the cable were pulled
// It prints "ready" once both names stand, and runs until killed.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "tools/ptylink.h"

namespace {

int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct options {
    uint32_t seed = 1;
    int drop = 0;
    int corrupt = 0;
    int duplicate = 0;
    int64_t delay = 0;
    int64_t stall_after = -1;
    int64_t stall_ms = 0;
    int64_t babble_after = -1;
    int64_t babble_count = 0;
    int64_t hangup_after = -1;
};

struct end {
    std::string name;
    int master = -1;
    std::deque<std::pair<int64_t, uint8_t>> out;   // due time, byte to write here
};

uint32_t random_state;

// The C library's formula, kept here so that a seed gives the same faults
// on every machine.
int random_per_mille()
{
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int>((random_state >> 16) & 0x7FFF) % 1000;
}

void pty_make(end &e) { e.master = pty_link_make(e.name, "nullmodem"); }

volatile std::sig_atomic_t stopping;

void on_signal(int) { stopping = 1; }

bool parse(int argc, char **argv, options &o, end ends[2])
{
    if (argc < 3)
        return false;
    ends[0].name = argv[1];
    ends[1].name = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](int64_t &v) {
            if (i + 1 >= argc)
                return false;
            v = std::atoll(argv[++i]);
            return true;
        };
        int64_t v = 0;
        if (a == "--seed" && next(v))
            o.seed = static_cast<uint32_t>(v);
        else if (a == "--drop" && next(v))
            o.drop = static_cast<int>(v);
        else if (a == "--corrupt" && next(v))
            o.corrupt = static_cast<int>(v);
        else if (a == "--duplicate" && next(v))
            o.duplicate = static_cast<int>(v);
        else if (a == "--delay" && next(v))
            o.delay = v;
        else if (a == "--stall-after" && next(o.stall_after) && next(o.stall_ms))
            continue;
        else if (a == "--babble-after" && next(o.babble_after) && next(o.babble_count))
            continue;
        else if (a == "--hangup-after" && next(o.hangup_after))
            continue;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    options o;
    end ends[2];
    if (!parse(argc, argv, o, ends)) {
        std::fprintf(stderr, "usage: nullmodem A B [--seed N] [--drop PM] [--corrupt PM] [--duplicate PM] "
                             "[--delay MS] [--stall-after N MS] [--babble-after N COUNT] [--hangup-after N]\n");
        return 2;
    }
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    random_state = o.seed;
    pty_make(ends[0]);
    pty_make(ends[1]);
    std::printf("ready\n");
    std::fflush(stdout);
    int64_t carried = 0;
    int64_t stalled_until = 0;
    while (!stopping) {
        pollfd fds[2] = {{ends[0].master, POLLIN, 0}, {ends[1].master, POLLIN, 0}};
        poll(fds, 2, 2);
        usleep(500);   // a master without its terminal end open polls as hung up at once
        int64_t now = now_ms();
        for (int side = 0; side < 2; ++side) {
            end &from = ends[side];
            end &to = ends[1 - side];
            uint8_t buffer[256];
            ssize_t n = read(from.master, buffer, sizeof buffer);
            for (ssize_t k = 0; k < n; ++k) {
                carried += 1;
                if (carried == o.hangup_after)
                    stopping = 1;
                if (carried == o.stall_after)
                    stalled_until = now + o.stall_ms;
                if (carried == o.babble_after)
                    for (int64_t b = 0; b < o.babble_count; ++b) {
                        uint8_t stray = static_cast<uint8_t>(random_per_mille() & 0xFF);
                        ends[0].out.push_back({now, stray});
                        ends[1].out.push_back({now, stray});
                    }
                uint8_t b = buffer[k];
                int64_t due = std::max(now + o.delay, stalled_until);
                if (random_per_mille() < o.drop)
                    continue;
                if (random_per_mille() < o.corrupt)
                    b ^= static_cast<uint8_t>(1 + random_per_mille() % 255);
                to.out.push_back({due, b});
                if (random_per_mille() < o.duplicate)
                    to.out.push_back({due, b});
            }
        }
        for (end &e : ends)
            while (!e.out.empty() && e.out.front().first <= now) {
                if (write(e.master, &e.out.front().second, 1) != 1)
                    break;
                e.out.pop_front();
            }
    }
    for (end &e : ends) {
        unlink(e.name.c_str());
        if (e.master >= 0)
            close(e.master);
    }
    return 0;
}

// testmodem: one or two scripted Hayes-style modems, each on a
// pseudo-terminal linked under a given name (the name the game opens as
// $Z44_COMn).
//
//   testmodem [--late MS] NAME[=SCRIPT] [NAME2[=SCRIPT2]]
//
// Each modem answers AT commands: E0/E1 (echo), V0/V1 (word or numeric
// replies), &F (defaults), S0=n (auto answer after n rings), H0/H (hang
// up), A (answer), DT/DP (dial), "+++" after a 1 s guard (command mode,
// "OK" 0.2 s later);
// any other command gets OK. Two modems are joined: a dial rings the other,
// which connects on auto answer or ATA ("CONNECT 28800" on both); bytes then
// pass both ways until a hang-up ("NO CARRIER" on the other) or a carrier
// loss. The answering modem says CONNECT first and the caller
// CONNECT_GAP_MS later, so that what the answerer's program sends at once
// meets a caller still in command mode, the same way every run. SIGUSR1
// cuts the line between two joined modems: both carriers are lost (both
// terminals closed and made anew).
//
// A script overrides the replies, one rule a line:
//   PREFIX => ITEM; ITEM; ...
// the first rule whose PREFIX starts the command (without "AT") applies;
// each ITEM is a reply, optionally after a delay: "+250 RING". Replies are
// any word ("OK", "BUSY", "CONNECT 28800", "NO DIALTONE" ...) or:
//   silence   nothing at all
//   garbage   a line of stray bytes
//   break     a line error as a raw port reads it (a break or a framing
//             error: one NUL byte)
//   long      a 300-byte line without a carriage return
//   drop      the carrier lost: the terminal is closed and made anew
//             under the same name
// Lines starting with # are comments. In command mode what comes before
// "AT" on a line is dropped, as a Hayes modem does (a "+++" without its
// guard time is such). The modem runs until killed.
//
// --late MS makes a slow line: every byte a modem sends its terminal (its
// echo, its replies and, on line, the other end's data) leaves MS
// milliseconds later than it would, in order, and the echo and replies a
// byte at a time, LATE_BYTE_GAP_MS apart. A program that waits for the
// modem then waits that much longer, and meets each reply in several
// pieces.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "tools/ptylink.h"
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

int64_t now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now().time_since_epoch()).count();
}

// The escape's OK comes a fifth of a second after the "+++" (a Hayes modem
// waits out a second guard time first): the game drops what comes for 1.2 s
// after its "+++" and then takes the next OK as its "ATH0"'s, so an OK of a
// modem process that a loaded machine holds back past those 1.2 s would
// shift every later reply by one.
enum : int64_t { GUARD_MS = 1000, ESCAPE_OK_MS = 200, RING_MS = 300, CONNECT_GAP_MS = 1500, LONG_LINE = 300 };

// The slow line (--late): the lateness of every byte sent, and the gap
// between the bytes of an echo or a reply. The escape's OK must still come
// within the 1.2 s the game drops after its "+++".
enum : int64_t { LATE_MAX_MS = 500, LATE_BYTE_GAP_MS = 3 };
int64_t late_ms;

struct rule {
    std::string prefix;
    std::vector<std::pair<int64_t, std::string>> items;   // delay, reply
};

struct pending_reply {
    int64_t due;
    std::string reply;
};

struct late_byte {
    int64_t due;
    char byte;
};

struct modem {
    std::string name;
    std::vector<rule> rules;
    int master = -1;
    int echo = 1;
    int verbose = 1;
    int auto_answer = 0;
    int ringing = 0;
    int online = 0;          // data mode: bytes pass to the other modem
    int64_t last_byte_ms = 0;
    int plus_count = 0;
    std::string line;
    std::deque<pending_reply> replies;
    std::deque<late_byte> outbound;   // the slow line's bytes not yet sent
    modem *other = nullptr;
};

std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

void script_load(modem &m, const char *path)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "testmodem: cannot read %s\n", path);
        std::exit(2);
    }
    std::string text;
    while (std::getline(in, text)) {
        text = trim(text);
        if (text.empty() || text[0] == '#')
            continue;
        size_t arrow = text.find("=>");
        if (arrow == std::string::npos)
            continue;
        rule r;
        r.prefix = trim(text.substr(0, arrow));
        std::string rest = text.substr(arrow + 2);
        size_t start = 0;
        while (start <= rest.size()) {
            size_t end = rest.find(';', start);
            std::string item = trim(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
            int64_t delay = 0;
            if (!item.empty() && item[0] == '+') {
                size_t space = item.find(' ');
                delay = std::atoll(item.substr(1, space).c_str());
                item = space == std::string::npos ? "" : trim(item.substr(space));
            }
            if (!item.empty())
                r.items.push_back({delay, item});
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        m.rules.push_back(r);
    }
}

void pty_make(modem &m) { m.master = pty_link_make(m.name, "testmodem"); }

void write_now(modem &m, const std::string &bytes)
{
    if (m.master < 0)
        return;
    size_t done = 0;
    int tries = 0;
    while (done < bytes.size() && tries < 1000) {
        ssize_t n = write(m.master, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else {
            ++tries;
            usleep(1000);
        }
    }
}

// The bytes to the modem's terminal: at once, or on a slow line late and in
// order (an echo or a reply, paced, a byte at a time).
void send_raw(modem &m, const std::string &bytes, bool paced = true)
{
    if (late_ms == 0) {
        write_now(m, bytes);
        return;
    }
    if (m.master < 0)
        return;
    int64_t due = now_ms() + late_ms;
    for (char b : bytes) {
        if (!m.outbound.empty())
            due = std::max(due, m.outbound.back().due + (paced ? int64_t{LATE_BYTE_GAP_MS} : int64_t{0}));
        m.outbound.push_back({due, b});
    }
}

// The slow line's bytes that are due.
void send_due(modem &m)
{
    std::string due;
    while (!m.outbound.empty() && m.outbound.front().due <= now_ms()) {
        due.push_back(m.outbound.front().byte);
        m.outbound.pop_front();
    }
    if (!due.empty())
        write_now(m, due);
}

const char *numeric_code(const std::string &word)
{
    static const char *const words[] = {"OK", "CONNECT", "RING", "NO CARRIER", "ERROR", "CONNECT 1200",
                                        "NO DIALTONE", "BUSY", "NO ANSWER"};
    static const char *const codes[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
    for (int i = 8; i >= 0; --i)
        if (word == words[i] || (i == 1 && word.rfind("CONNECT", 0) == 0 && word != "CONNECT 1200"))
            return codes[i];
    return nullptr;
}

void carrier_drop(modem &m);

void say(modem &m, const std::string &reply)
{
    if (reply == "silence")
        return;
    if (reply == "drop") {
        carrier_drop(m);
        return;
    }
    if (reply == "garbage") {
        send_raw(m, std::string("\x01\x7f#@\xfe!\r\n", 8));
        return;
    }
    if (reply == "break") {
        send_raw(m, std::string(1, '\0'));
        return;
    }
    if (reply == "long") {
        send_raw(m, std::string(LONG_LINE, 'X'));
        return;
    }
    if (reply.rfind("CONNECT", 0) == 0)
        m.online = 1;
    if (m.verbose) {
        send_raw(m, "\r\n" + reply + "\r\n");
        return;
    }
    const char *code = numeric_code(reply);
    send_raw(m, std::string(code != nullptr ? code : reply.c_str()) + "\r");
}

void queue(modem &m, int64_t delay, const std::string &reply)
{
    int64_t base = m.replies.empty() ? now_ms() : std::max(now_ms(), m.replies.back().due);
    m.replies.push_back({base + delay, reply});
}

// The answerer (after its RING) first, the caller CONNECT_GAP_MS later;
// each goes on line as it says CONNECT.
void connect_both(modem &caller, modem &answerer)
{
    caller.ringing = answerer.ringing = 0;
    queue(answerer, 0, "CONNECT 28800");
    queue(caller, answerer.replies.back().due - now_ms() + CONNECT_GAP_MS, "CONNECT 28800");
}

void hang_up(modem &m)
{
    m.ringing = 0;
    if (m.online && m.other != nullptr && m.other->online) {
        m.other->online = 0;
        queue(*m.other, 0, "NO CARRIER");
    }
    m.online = 0;
}

void carrier_drop(modem &m)
{
    hang_up(m);
    m.replies.clear();
    m.outbound.clear();
    if (m.master >= 0)
        close(m.master);
    m.master = -1;
    unlink(m.name.c_str());
    usleep(200000);
    pty_make(m);
}

void set_flag(const std::string &cmd, const char *name, int *flag)
{
    size_t at = cmd.find(name);
    if (at != std::string::npos && at + 1 < cmd.size())
        *flag = cmd[at + 1] == '1';
}

// The built-in behaviour of one command (without "AT").
void command_default(modem &m, const std::string &cmd)
{
    // The factory settings first: the echo and reply flags after them
    // ("&FE0") are the ones kept.
    if (cmd.find("&F") != std::string::npos) {
        m.echo = 1;
        m.verbose = 1;
    }
    set_flag(cmd, "E", &m.echo);
    set_flag(cmd, "V", &m.verbose);
    size_t s0 = cmd.find("S0=");
    if (s0 != std::string::npos)
        m.auto_answer = std::atoi(cmd.c_str() + s0 + 3);
    if (cmd.rfind("H", 0) == 0) {
        hang_up(m);
        queue(m, 0, "OK");
        return;
    }
    if (cmd.rfind("D", 0) == 0) {
        if (m.other == nullptr || m.other->master < 0) {
            queue(m, 500, "NO CARRIER");
            return;
        }
        if (m.other->online) {
            queue(m, 200, "BUSY");
            return;
        }
        m.other->ringing = 1;
        queue(*m.other, RING_MS, "RING");
        if (m.other->auto_answer > 0)
            connect_both(m, *m.other);
        return;
    }
    if (cmd == "A") {
        if (m.ringing && m.other != nullptr)
            connect_both(m, *m.other);
        else
            queue(m, 500, "NO CARRIER");
        return;
    }
    queue(m, 0, "OK");
}

void command(modem &m, const std::string &text)
{
    if (m.echo)
        send_raw(m, text + "\r");
    std::string upper = text;
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t at = upper.find("AT");
    if (at != std::string::npos)
        upper.erase(0, at);
    if (upper.rfind("AT", 0) != 0) {
        if (!trim(upper).empty())
            queue(m, 0, "ERROR");
        return;
    }
    std::string cmd = upper.substr(2);
    for (const rule &r : m.rules) {
        if (cmd.rfind(r.prefix, 0) != 0)
            continue;
        // The state changes still happen; the replies are the script's.
        set_flag(cmd, "E", &m.echo);
        set_flag(cmd, "V", &m.verbose);
        if (cmd.rfind("H", 0) == 0)
            hang_up(m);
        for (const auto &item : r.items)
            queue(m, item.first, item.second);
        return;
    }
    command_default(m, cmd);
}

void byte_in(modem &m, char b)
{
    int64_t now = now_ms();
    int64_t quiet = now - m.last_byte_ms;
    m.last_byte_ms = now;
    if (b == '+' && (m.plus_count > 0 || quiet >= GUARD_MS)) {
        if (++m.plus_count == 3) {
            m.plus_count = 0;
            m.line.clear();
            m.online = 0;
            bool scripted = false;
            for (const rule &r : m.rules)
                if (r.prefix == "+++") {
                    for (const auto &item : r.items)
                        queue(m, item.first, item.second);
                    scripted = true;
                    break;
                }
            if (!scripted)
                queue(m, ESCAPE_OK_MS, "OK");
        }
        return;
    }
    if (m.plus_count > 0) {
        if (!m.online)
            m.line.append(static_cast<size_t>(m.plus_count), '+');
        else if (m.other != nullptr && m.other->online)
            send_raw(*m.other, std::string(static_cast<size_t>(m.plus_count), '+'), false);
        m.plus_count = 0;
    }
    if (m.online) {
        if (m.other != nullptr && m.other->online)
            send_raw(*m.other, std::string(1, b), false);
        return;
    }
    if (b == '\r') {
        command(m, m.line);
        m.line.clear();
    } else if (b != '\n' && m.line.size() < 255) {
        m.line.push_back(b);
    }
}

volatile std::sig_atomic_t stopping;
volatile std::sig_atomic_t line_cut;

void on_signal(int) { stopping = 1; }
void on_line_cut(int) { line_cut = 1; }

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--late") == 0) {
        char *end = nullptr;
        long ms = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != 0 || ms < 0 || ms > LATE_MAX_MS) {
            std::fprintf(stderr, "testmodem: --late takes 0 to %d ms\n", static_cast<int>(LATE_MAX_MS));
            return 2;
        }
        late_ms = ms;
        argv += 2;
        argc -= 2;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: testmodem [--late MS] NAME[=SCRIPT] [NAME2[=SCRIPT2]]\n");
        return 2;
    }
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    std::signal(SIGUSR1, on_line_cut);
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<modem> modems(static_cast<size_t>(argc - 1));
    for (int i = 1; i < argc; ++i) {
        modem &m = modems[static_cast<size_t>(i - 1)];
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        m.name = arg.substr(0, eq);
        if (eq != std::string::npos)
            script_load(m, arg.substr(eq + 1).c_str());
        pty_make(m);
    }
    if (modems.size() == 2) {
        modems[0].other = &modems[1];
        modems[1].other = &modems[0];
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (!stopping) {
        std::vector<pollfd> fds;
        for (modem &m : modems)
            fds.push_back({m.master, POLLIN, 0});
        poll(fds.data(), fds.size(), 5);
        usleep(1000);   // a master without its terminal end open polls as hung up at once
        if (line_cut) {
            line_cut = 0;
            for (modem &m : modems)
                m.online = 0;   // no NO CARRIER into the other's data: its carrier goes too
            for (modem &m : modems)
                carrier_drop(m);
        }
        for (size_t i = 0; i < modems.size(); ++i) {
            modem &m = modems[i];
            char buffer[256];
            ssize_t n = m.master >= 0 ? read(m.master, buffer, sizeof buffer) : -1;
            for (ssize_t k = 0; k < n; ++k)
                byte_in(m, buffer[k]);
            while (!m.replies.empty() && m.replies.front().due <= now_ms()) {
                std::string reply = m.replies.front().reply;
                m.replies.pop_front();
                say(m, reply);
            }
            send_due(m);
        }
    }
    for (modem &m : modems) {
        unlink(m.name.c_str());
        if (m.master >= 0)
            close(m.master);
    }
    return 0;
}

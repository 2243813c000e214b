// The serial port over termios (see port.h).
#include "platform/serial/port.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/serial/port_internal.h"

namespace {

struct port_rate_entry {
    int32_t rate;
    speed_t constant;   // 0: no constant (a free rate)
};

// Every rate the game offers, in rising order; a rate the device refuses
// falls back to the next lower entry.
constexpr port_rate_entry port_rates[] = {
    {2400, B2400},   {9600, B9600},   {14400, 0},       {19200, B19200},
    {28800, 0},      {38400, B38400}, {57600, B57600},  {115200, B115200},
};
constexpr int32_t PORT_RATE_COUNT = sizeof port_rates / sizeof port_rates[0];

// fd is -1 whenever no device is open. lost keeps the path for retries, and port_is_open counts a
// lost port as open. An empty path means no port was asked for.
struct port_state {
    int fd = -1;
    char path[PATH_MAX] = {};
    int32_t rate = 0;           // asked for
    int32_t rate_set = 0;       // the device's
    int32_t lost = 0;           // the far end hung up; the path is tried again
    int32_t has_modem_lines = 0;
    int64_t last_try_us = 0;
};

port_state port;

// Starts at the highest entry not above rate, or at the lowest entry for a rate under 2400, and
// walks downward until the device accepts one. For example, 20000 starts at 19200; if that is
// refused it tries 14400 through port_set_free_rate, then 9600. Returns 0 when every entry fails.
int32_t port_set_rate(int fd, termios *settings, int32_t rate)
{
    int32_t start = -1;
    for (int32_t i = 0; i < PORT_RATE_COUNT; ++i)
        if (port_rates[i].rate <= rate)
            start = i;
    if (start < 0)
        start = 0;
    for (int32_t i = start; i >= 0; --i) {
        if (port_rates[i].constant == 0) {
            if (tcsetattr(fd, TCSANOW, settings) == 0 && port_set_free_rate(fd, port_rates[i].rate))
                return port_rates[i].rate;
            continue;
        }
        cfsetispeed(settings, port_rates[i].constant);
        cfsetospeed(settings, port_rates[i].constant);
        if (tcsetattr(fd, TCSANOW, settings) == 0)
            return port_rates[i].rate;
    }
    return 0;
}

// Opens and sets up the device of the kept path; 1 on success.
int32_t port_open_device()
{
    // O_NONBLOCK keeps the open from waiting and makes reads return at once. TIOCEXCL then refuses
    // further opens of the device.
    int fd = open(port.path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0) {
        close(fd);
        return 0;
    }
    termios settings {};
    if (tcgetattr(fd, &settings) != 0) {
        close(fd);
        return 0;
    }
    cfmakeraw(&settings);
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    // VMIN and VTIME of 0 make read return immediately with whatever bytes are there, even none.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    int32_t rate = port_set_rate(fd, &settings, port.rate);
    if (rate == 0) {
        close(fd);
        return 0;
    }
    int lines = 0;
    // A device where TIOCMGET fails, such as a pseudo-terminal, counts as having no modem lines,
    // so its carrier is judged by hang-ups instead.
    port.has_modem_lines = ioctl(fd, TIOCMGET, &lines) == 0;
    if (port.has_modem_lines) {
        int dtr = TIOCM_DTR;
        ioctl(fd, TIOCMBIS, &dtr);
    }
    // Bytes left over from before this open are discarded.
    tcflush(fd, TCIOFLUSH);
    port.fd = fd;
    port.rate_set = rate;
    port.lost = 0;
    return 1;
}

void port_close_device()
{
    if (port.fd >= 0)
        close(port.fd);
    port.fd = -1;
}

// The far end of a pseudo-terminal has closed: our side reads a hang-up.
bool port_hung_up()
{
    if (port.fd < 0)
        return false;
    pollfd p {port.fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0)
        return false;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The time is recorded so that the first reopen waits a full PORT_REOPEN_INTERVAL_US.
void port_mark_lost()
{
    port_close_device();
    port.lost = 1;
    port.last_try_us = port_wall_us();
}

// While lost: the path again, at most every PORT_REOPEN_INTERVAL_US.
void port_try_reopen()
{
    int64_t now = port_wall_us();
    if (now - port.last_try_us < PORT_REOPEN_INTERVAL_US)
        return;
    port.last_try_us = now;
    // A device that opens but already reads a hang-up, meaning no far end stands under it yet,
    // goes straight back to lost.
    if (port_open_device() && port_hung_up())
        port_mark_lost();
}

} // namespace

int64_t port_wall_us()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int32_t port_open(const char *path, int32_t rate)
{
    port_close();
    // A null or overlong path fails without being kept, so it is never retried.
    if (path == nullptr || std::strlen(path) >= sizeof port.path)
        return 0;
    std::snprintf(port.path, sizeof port.path, "%s", path);
    port.rate = rate;
    if (!port_open_device()) {
        port.path[0] = 0;
        return 0;
    }
    return 1;
}

void port_close()
{
    port_close_device();
    port.path[0] = 0;
    port.rate = 0;
    port.rate_set = 0;
    port.lost = 0;
}

int32_t port_is_open() { return port.fd >= 0 || port.lost ? 1 : 0; }

int32_t port_rate() { return port.fd >= 0 ? port.rate_set : 0; }

int32_t port_write(uint8_t byte, int64_t timeout_us)
{
    if (port.fd < 0)
        return 0;
    int64_t start = port_wall_us();
    for (;;) {
        ssize_t n = write(port.fd, &byte, 1);
        if (n == 1)
            return 1;
        // EAGAIN and EINTR are retried until the timeout runs out. Any other error ends the write,
        // and EIO also marks the port lost.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            if (errno == EIO)
                port_mark_lost();
            return 0;
        }
        int64_t left = timeout_us - (port_wall_us() - start);
        if (left <= 0)
            return 0;
        pollfd p {port.fd, POLLOUT, 0};
        // Microseconds round up to milliseconds, so 1500 µs waits 2 ms and a short wait never
        // becomes zero.
        poll(&p, 1, static_cast<int>((left + 999) / 1000));
    }
}

int32_t port_read()
{
    // Reads retry the lost path, at most once per interval.
    if (port.lost)
        port_try_reopen();
    if (port.fd < 0)
        return PORT_NO_BYTE;
    uint8_t byte = 0;
    ssize_t n = read(port.fd, &byte, 1);
    if (n == 1)
        return byte;
    if (n < 0 && errno == EIO)
        port_mark_lost();   // a pseudo-terminal whose far end has gone
    return PORT_NO_BYTE;
}

void port_wait(int64_t timeout_us)
{
    // With no device, the whole timeout is slept away, so callers that loop on waits still keep
    // their pace.
    if (port.fd < 0) {
        if (timeout_us > 0)
            usleep(static_cast<useconds_t>(timeout_us));
        return;
    }
    pollfd p {port.fd, POLLIN, 0};
    poll(&p, 1, static_cast<int>((timeout_us + 999) / 1000));
}

// While lost, a reopen is tried first. A real port reports DCD, while a pseudo-terminal counts as
// present until it reads a hang-up.
int32_t port_carrier()
{
    if (port.lost) {
        port_try_reopen();
        if (port.lost)
            return 0;
    }
    if (port.fd < 0)
        return 0;
    if (port.has_modem_lines) {
        int lines = 0;
        if (ioctl(port.fd, TIOCMGET, &lines) != 0)
            return 0;
        return (lines & TIOCM_CD) != 0 ? 1 : 0;
    }
    if (port_hung_up()) {
        port_mark_lost();
        return 0;
    }
    return 1;
}

void port_flush()
{
    if (port.fd >= 0)
        tcflush(port.fd, TCIOFLUSH);
}

// Two ends of the serial link over a pseudo-terminal pair, each in its own
// process: this one on the termios port at the pair's terminal end, the
// other on the pair's master; packets go out and come back changed.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "library/system/secure.h"
#include "library/system/serial.h"

namespace {

int far_fd = -1;

int32_t far_open(const char *, int32_t) { return 1; }
void far_close() {}
int32_t far_is_open() { return 1; }
int32_t far_write(uint8_t b, int64_t) { return write(far_fd, &b, 1) == 1 ? 1 : 0; }
int32_t far_read()
{
    uint8_t b = 0;
    return read(far_fd, &b, 1) == 1 ? b : SERIAL_NO_BYTE;
}
void far_wait(int64_t us)
{
    pollfd p {far_fd, POLLIN, 0};
    poll(&p, 1, static_cast<int>((us + 999) / 1000));
}
int32_t far_carrier() { return 1; }
void far_flush() {}
int64_t far_clock()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
const serial_device far_device = {far_open, far_close, far_is_open, far_write, far_read,
                                  far_wait, far_carrier, far_flush, far_clock};

enum : int32_t { ROUNDS = 40, PACKET = 24 };

// The far end: every packet comes back with each byte plus one.
[[noreturn]] void far_end(int master)
{
    far_fd = master;
    serial_device_set(&far_device);
    serial_open(0, 5, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
    secure_reset();
    for (int32_t i = 0; i < ROUNDS; ++i) {
        uint8_t packet[PACKET];
        if (rx_secure(packet, PACKET, 0) != SECURE_PACKET)
            _exit(1);
        for (uint8_t &b : packet)
            b = static_cast<uint8_t>(b + 1);
        secure_send(packet, PACKET);
    }
    // Stay until the near end has read the last answer.
    usleep(300000);
    _exit(0);
}

TEST(SecureOverPty, PacketsRoundTripBetweenTwoProcesses)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw {};
    tcgetattr(master, &raw);
    cfmakeraw(&raw);
    tcsetattr(master, TCSANOW, &raw);
    close(slave);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        far_end(master);
    ::setenv("Z44_COM2", name, 1);
    serial_device_set(nullptr);
    serial_open(1, 7, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
    secure_reset();
    for (int32_t i = 0; i < ROUNDS; ++i) {
        uint8_t packet[PACKET];
        for (int32_t j = 0; j < PACKET; ++j)
            packet[j] = static_cast<uint8_t>(i * 7 + j * 13);
        packet[0] = 0x67;   // bytes that look like the protocol's own pass as data
        packet[1] = 0x66;
        secure_send(packet, PACKET);
        uint8_t back[PACKET] = {};
        ASSERT_EQ(rx_secure(back, PACKET, 0), SECURE_PACKET) << i;
        for (int32_t j = 0; j < PACKET; ++j)
            ASSERT_EQ(back[j], static_cast<uint8_t>(packet[j] + 1)) << i << " " << j;
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    serial_close();
    close(master);
    ::unsetenv("Z44_COM2");
}

TEST(SecureOverPty, FarEndClosedTimesOutOnADirectLink)
{
    int master = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    // The port is opened through a link of our own that goes with the far
    // end: another process may be given the same terminal number at once,
    // and the port must not find that one when it looks for its line again.
    char folder[] = "/tmp/z44-com-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string link = std::string(folder) + "/com1";
    ASSERT_EQ(symlink(name, link.c_str()), 0);
    ::setenv("Z44_COM1", link.c_str(), 1);
    serial_device_set(nullptr);
    serial_open(0, 5, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
    secure_reset();
    unlink(link.c_str());
    rmdir(folder);
    close(master);
    // 200 ticks (1 s) a wait: five waits, about five seconds of real time.
    uint8_t got[4];
    EXPECT_EQ(rx_secure(got, 4, 0), SECURE_NONE);
    serial_open(0, 5, SERIAL_MODEM, SERIAL_IRQ_DEFAULT);
    EXPECT_EQ(serial_carrier(), 0);
    EXPECT_EQ(rx_secure(got, 4, 0), SECURE_CARRIER_LOST);
    serial_close();
    ::unsetenv("Z44_COM1");
}

} // namespace

// The termios serial port on pseudo-terminals: bytes both ways, no byte
// waiting, a far end gone read as the carrier lost, and the same path
// opened again once something stands under it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "platform/serial/port.h"
#include "support/tempdir.h"

namespace {

// The master side of a pseudo-terminal, which the test reads and writes while the port opens the
// slave by its path.
struct pty_end {
    int master = -1;
    std::string slave_path;

    void open_pair()
    {
        int slave = -1;
        char name[256] = {};
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        termios raw {};
        tcgetattr(master, &raw);
        // Raw mode on the master keeps its side of the line from changing the bytes the test
        // checks.
        cfmakeraw(&raw);
        tcsetattr(master, TCSANOW, &raw);
        // Only the name is kept: the port opens the slave itself.
        close(slave);
        slave_path = name;
    }
    void close_master()
    {
        if (master >= 0)
            close(master);
        // Reset so that a second call, from the test and then from TearDown, closes nothing twice.
        master = -1;
    }
    int read_byte()
    {
        uint8_t b = 0;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < give_up) {
            if (read(master, &b, 1) == 1)
                return b;
            usleep(1000);
        }
        // If no byte comes within 10 s, it returns -1, which matches no byte value.
        return -1;
    }
};

class PortTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs after every test, a failed ASSERT included, so no open port or master reaches the
        // next test.
        port_close();
        end.close_master();
    }
    pty_end end;
};

// Polls the port for up to 10 s with port_wait between tries, and returns PORT_NO_BYTE if nothing
// came.
int32_t read_soon()
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        int32_t b = port_read();
        if (b != PORT_NO_BYTE)
            return b;
        port_wait(1000);
    }
    return PORT_NO_BYTE;
}

TEST_F(PortTest, BytesPassBothWaysRaw)
{
    end.open_pair();
    ASSERT_EQ(port_open(end.slave_path.c_str(), 38400), 1);
    EXPECT_EQ(port_rate(), 38400);
    EXPECT_EQ(port_read(), PORT_NO_BYTE);
    // Every byte value arrives as it was sent: no line discipline in between.
    for (int v : {0x00, 0x0A, 0x0D, 0x03, 0x11, 0x7F, 0xFF}) {
        uint8_t b = static_cast<uint8_t>(v);
        ASSERT_EQ(write(end.master, &b, 1), 1);
        EXPECT_EQ(read_soon(), v);
        ASSERT_EQ(port_write(b, 100000), 1);
        EXPECT_EQ(end.read_byte(), v);
    }
    EXPECT_EQ(port_carrier(), 1);
}

// A far end that reads nothing: once the line holds all it can, a write
// that may not wait takes no byte, and returns.
TEST_F(PortTest, AFullLineTakesNoByteWithoutWaiting)
{
    end.open_pair();
    ASSERT_EQ(port_open(end.slave_path.c_str(), 115200), 1);
    int32_t written = 0;
    // The cap ends the loop if the line never fills; the check below shows the line filled before
    // the cap.
    while (port_write(0x55, 0) == 1 && written < (1 << 22))
        written++;
    EXPECT_GT(written, 0);
    EXPECT_LT(written, 1 << 22);
    EXPECT_EQ(port_write(0x55, 0), 0);
    // Once the far end reads, bytes go again.
    uint8_t drain[4096];
    ASSERT_GT(read(end.master, drain, sizeof drain), 0);
    int32_t again = 0;
    // Room freed by the read may show a moment later, so this tries up to 200 times, 1 ms apart.
    for (int i = 0; i < 200 && again == 0; ++i) {
        again = port_write(0x55, 0);
        if (again == 0)
            usleep(1000);
    }
    EXPECT_EQ(again, 1);
}

TEST_F(PortTest, RatesWithoutConstantsAreTakenOrFallBack)
{
    end.open_pair();
    for (int32_t rate : {14400, 28800}) {
        ASSERT_EQ(port_open(end.slave_path.c_str(), rate), 1);
        // 14400 and 28800 must read back as asked, or as 9600 and 19200.
        EXPECT_TRUE(port_rate() == rate || port_rate() == (rate == 14400 ? 9600 : 19200)) << port_rate();
    }
}

TEST_F(PortTest, OpenIsExclusive)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser opens an exclusive terminal all the same";
    end.open_pair();
    ASSERT_EQ(port_open(end.slave_path.c_str(), 9600), 1);
    // O_NONBLOCK keeps this open from hanging; while the port holds the terminal, it must fail.
    int other = open(end.slave_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_LT(other, 0);
    if (other >= 0)
        close(other);
}

TEST_F(PortTest, MissingDeviceReadsNothing)
{
    EXPECT_EQ(port_open("/nonexistent/z44-port", 9600), 0);
    EXPECT_EQ(port_read(), PORT_NO_BYTE);
    EXPECT_EQ(port_write(1, 1000), 0);
    EXPECT_EQ(port_carrier(), 0);
}

TEST_F(PortTest, FarEndGoneIsCarrierLostUntilThePathIsBack)
{
    // A link in a temp dir gives a path that can be removed and then pointed at a new
    // pseudo-terminal.
    std::string link = test_enter_temp_dir() + "/com2";
    end.open_pair();
    ASSERT_EQ(symlink(end.slave_path.c_str(), link.c_str()), 0);
    ASSERT_EQ(port_open(link.c_str(), 9600), 1);
    EXPECT_EQ(port_carrier(), 1);
    end.close_master();
    unlink(link.c_str());
    EXPECT_EQ(port_carrier(), 0);
    EXPECT_EQ(port_read(), PORT_NO_BYTE);
    // Losing the far end leaves the port open, so it can come back on the same path.
    EXPECT_EQ(port_is_open(), 1);

    pty_end again;
    again.open_pair();
    ASSERT_EQ(symlink(again.slave_path.c_str(), link.c_str()), 0);
    int32_t carrier = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (carrier == 0 && std::chrono::steady_clock::now() < give_up) {
        // Polled at a quarter of the reopen interval, for up to 20 s.
        usleep(PORT_REOPEN_INTERVAL_US / 4);
        carrier = port_carrier();
    }
    EXPECT_EQ(carrier, 1);
    uint8_t b = 0x42;
    ASSERT_EQ(write(again.master, &b, 1), 1);
    EXPECT_EQ(read_soon(), 0x42);
    // again is not the fixture's pair, so it is closed here; TearDown closes only end.
    port_close();
    again.close_master();
}

} // namespace

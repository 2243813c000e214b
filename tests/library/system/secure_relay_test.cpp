// Two processes on the serial-link protocol through tools/nullmodem, with
// seeded line faults: every packet arrives whole and in order; a relay
// pulled out ends both ends' calls with 257.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "library/system/secure.h"
#include "library/system/serial.h"
#include "support/tempdir.h"

namespace {

enum : int32_t { PACKET = 20 };

struct relay {
    pid_t pid = -1;

    void start(const std::vector<std::string> &args)
    {
        std::string tool = std::string(std::getenv("Z44_BINARY_DIR")) + "/tools/nullmodem/nullmodem";
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(out[1], 1);
            std::vector<char *> argv;
            argv.push_back(const_cast<char *>("nullmodem"));
            for (const std::string &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(tool.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        char ready[8] = {};
        ASSERT_GT(read(out[0], ready, 5), 0) << tool;
        close(out[0]);
    }
    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~relay() { stop(); }
};

void packet_fill(uint8_t *p, int32_t round)
{
    for (int32_t j = 0; j < PACKET; ++j)
        p[j] = static_cast<uint8_t>(round * 31 + j * 7);
    p[3] = 0x67;
    p[4] = 0x66;
    p[5] = 0x68;
}

// A packet, asked for again when a call gives up: ten short waits in one
// call end it, and on a loaded machine the relay or the far end can be held
// off the processor that long without a fault on the line. What arrives must
// still be whole and in order.
int32_t rx_patient(uint8_t *p)
{
    int32_t result = SECURE_NONE;
    for (int32_t call = 0; call < 5 && result == SECURE_NONE; ++call)
        result = rx_secure(p, PACKET, 0);
    return result;
}

// The far end on COM1: answers each packet with each byte plus one; its
// exit code is the number of rounds it completed.
[[noreturn]] void far_end(int32_t rounds)
{
    serial_device_set(nullptr);
    serial_open(0, 7, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
    secure_reset();
    int32_t done = 0;
    for (; done < rounds; ++done) {
        uint8_t p[PACKET];
        if (rx_patient(p) != SECURE_PACKET)
            break;
        for (uint8_t &b : p)
            b = static_cast<uint8_t>(b + 1);
        secure_send(p, PACKET);
    }
    // Linger so that the last answer can be asked for again.
    uint8_t p[PACKET];
    rx_secure(p, PACKET, 0);
    _exit(done);
}

class SecureRelay : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test_enter_temp_dir();
        ::setenv("Z44_COM1", (dir + "/b").c_str(), 1);
        ::setenv("Z44_COM2", (dir + "/a").c_str(), 1);
    }
    void TearDown() override
    {
        serial_close();
        serial_device_set(nullptr);
        secure_reset();
        ::unsetenv("Z44_COM1");
        ::unsetenv("Z44_COM2");
    }
    std::string dir;
};

TEST_F(SecureRelay, PacketsArriveWholeAndInOrderThroughFaults)
{
    const std::vector<std::vector<std::string>> faults = {
        {"--seed", "7", "--corrupt", "5"},
        {"--seed", "5", "--duplicate", "5"},
        {"--seed", "3", "--drop", "3", "--delay", "2"},
        {"--seed", "11", "--stall-after", "300", "1500", "--babble-after", "500", "40"},
    };
    const int32_t rounds = 10;
    for (const auto &fault : faults) {
        SCOPED_TRACE(fault[1]);
        relay line;
        std::vector<std::string> args = {dir + "/a", dir + "/b"};
        args.insert(args.end(), fault.begin(), fault.end());
        line.start(args);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            far_end(rounds);
        serial_device_set(nullptr);
        serial_open(1, 7, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
        secure_reset();
        for (int32_t i = 0; i < rounds; ++i) {
            uint8_t p[PACKET];
            packet_fill(p, i);
            secure_send(p, PACKET);
            uint8_t back[PACKET] = {};
            ASSERT_EQ(rx_patient(back), SECURE_PACKET) << i;
            for (int32_t j = 0; j < PACKET; ++j)
                ASSERT_EQ(back[j], static_cast<uint8_t>(p[j] + 1)) << i << " " << j;
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), rounds);
        serial_close();
    }
}

TEST_F(SecureRelay, PulledRelayEndsBothEnds)
{
    relay line;
    line.start({dir + "/a", dir + "/b", "--hangup-after", "200"});
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        far_end(1000);
    serial_device_set(nullptr);
    serial_open(1, 7, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
    secure_reset();
    int32_t result = SECURE_PACKET;
    int32_t i = 0;
    for (; i < 1000 && result == SECURE_PACKET; ++i) {
        uint8_t p[PACKET];
        packet_fill(p, i);
        secure_send(p, PACKET);
        result = rx_secure(p, PACKET, 0);
    }
    EXPECT_EQ(result, SECURE_NONE);
    EXPECT_LT(i, 10);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_LT(WEXITSTATUS(status), 10);
}

} // namespace

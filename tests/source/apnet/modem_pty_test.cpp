// The modem dialogue on the termios port against tools/testmodem on a
// pseudo-terminal: real bytes, real time (the modem answers in
// milliseconds; only the hang-up's guard times are waited).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "library/config/prefs.h"
#include "library/system/serial.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "support/tempdir.h"

namespace {

// Runs the testmodem tool as a child process for one test; the destructor stops it, so each test
// gets a fresh modem and never leaves the child running.
struct test_modem {
    pid_t pid = -1;

    void start(const std::string &a, const std::string &b = "")
    {
        std::string tool = std::string(std::getenv("Z44_BINARY_DIR")) + "/tools/testmodem/testmodem";
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child's standard output becomes the pipe's write end, so the parent can read the
            // tool's first output as its sign that it is ready.
            dup2(out[1], 1);
            if (b.empty())
                execl(tool.c_str(), "testmodem", a.c_str(), static_cast<char *>(nullptr));
            else
                execl(tool.c_str(), "testmodem", a.c_str(), b.c_str(), static_cast<char *>(nullptr));
            // Only reached if execl fails; _exit leaves the forked copy of the test runner without
            // running its exit handlers.
            _exit(127);
        }
        close(out[1]);
        char ready[8] = {};
        // Blocks until the tool writes something. If it ends without writing, read returns 0 and
        // the assertion fails with the tool's path. Being an ASSERT in a void function, it only
        // leaves start, not the test.
        ASSERT_GT(read(out[0], ready, 5), 0) << tool;
        close(out[0]);
    }
    ~test_modem()
    {
        // A pid is set only after a fork, so a test that never started the tool kills nothing.
        // waitpid reaps the child so no zombie is left behind.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

class ModemPtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own temporary directory. Z44_COM2 names a path inside it, and the
        // tests hand the same path to the tool.
        dir = test_enter_temp_dir();
        ::setenv("Z44_COM2", (dir + "/com2").c_str(), 1);
        serial_device_set(nullptr);
        prefs_exit();
        link_game = 0;
        link_connection_choice = CONNECTION_MODEM;
        com_port = 1;
        baud_index = 4;
        irq_index = 1;
        modem_type = 0;
        phone_type = 0;
        modem_auto_answer_set = 0;
        modem_command = 0;
        // Clears the messages before the table load, so a test sees only the lines its own command
        // shows.
        modem_messages_clear();
        modem_table_load(1);
    }
    void TearDown() override
    {
        // Clears the command and the waiting flag before closing the port, so nothing is left for
        // a later test's worker turn.
        modem_command = 0;
        modem_waiting = 0;
        link_game = 0;
        link_connection_choice = 1;
        serial_close();
        modem_messages_clear();
        prefs_exit();
        ::unsetenv("Z44_COM2");
    }

    // Worker turns a millisecond apart until the command ends or the stop
    // step is reached; at most 20 s.
    void run(int32_t stop_step = -1)
    {
        // 20000 turns, each followed by a 1 ms sleep, give at least 20 s. FAIL records the failure
        // but does not stop the test.
        for (int i = 0; i < 20000; ++i) {
            if (modem_command == 0 || modem_step == stop_step)
                return;
            modem_worker_turn();
            usleep(1000);
        }
        FAIL() << "the modem command did not end";
    }

    bool shown(const std::string &text) const
    {
        for (int32_t i = 0; i < modem_message_count; ++i)
            if (text == modem_messages[i])
                return true;
        return false;
    }

    std::string dir;
};

TEST_F(ModemPtyTest, InitialiseAnsweredOk)
{
    test_modem modem;
    modem.start(dir + "/com2");
    modem_init_start();
    run();
    EXPECT_TRUE(shown("Initialise Modem"));
    EXPECT_TRUE(shown("AT&FE0&C1%C0"));
    EXPECT_TRUE(shown("ATS0=0"));
    EXPECT_TRUE(shown("OK"));
    EXPECT_FALSE(shown("Checksum Error!"));
}

// A line error before the modem's reply (a break, or a framing error: the
// raw port reads it as a NUL byte) stops nothing: the reply is read, and
// the initialisation goes on to its end without an error line.
TEST_F(ModemPtyTest, ALineErrorBeforeTheReplyLeavesItRead)
{
    {
        std::ofstream script(dir + "/noisy.txt");
        script << "# the line breaks before each reply\n&F => break; +50 OK\nS0 => break; +50 OK\n";
    }
    test_modem modem;
    modem.start(dir + "/com2=" + dir + "/noisy.txt");
    modem_init_start();
    run();
    EXPECT_TRUE(shown("AT&FE0&C1%C0"));
    EXPECT_TRUE(shown("ATS0=0"));
    int32_t oks = 0;
    for (int32_t i = 0; i < modem_message_count; ++i)
        oks += std::string(modem_messages[i]) == "OK" ? 1 : 0;
    // One OK is expected for each command's reply, so at least two.
    EXPECT_GE(oks, 2);
    // The empty string also checks that no empty message line was shown.
    for (const char *error : {"Checksum Error!", "Unexpected reply", "UART Break Command!", "UART Framing Error!", ""})
        EXPECT_FALSE(shown(error)) << error;
}

TEST_F(ModemPtyTest, DialBusyEndsTheCall)
{
    {
        std::ofstream script(dir + "/busy.txt");
        script << "# a line that is always engaged\nD => +100 BUSY\n";
    }
    test_modem modem;
    modem.start(dir + "/com2=" + dir + "/busy.txt");
    std::snprintf(phone_number_text, sizeof phone_number_text, "5550199");
    serial_open(com_port, baud_index, SERIAL_MODEM, irq_index);
    modem_hangup_reset(0, 0);
    modem_step = 0;
    // A nonzero answer mode is set so the test can see the busy reply reset it to 0.
    answer_mode = 3;
    modem_command = MODEM_CMD_DIAL;
    run();
    EXPECT_TRUE(shown("ATDT 5550199"));
    EXPECT_TRUE(shown("BUSY"));
    EXPECT_EQ(answer_mode, 0);
    EXPECT_EQ(link_game, 0);
}

TEST_F(ModemPtyTest, DialRingsTheJoinedModemAndBytesPass)
{
    test_modem modem;
    // With a second path the tool serves two joined terminals, and the test plays the other
    // machine on the second one.
    modem.start(dir + "/com2", dir + "/other");
    // The other machine: its modem on auto answer.
    int other = open((dir + "/other").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    termios raw {};
    tcgetattr(other, &raw);
    // Raw mode passes the bytes unchanged, without echo or line buffering.
    cfmakeraw(&raw);
    tcsetattr(other, TCSANOW, &raw);
    ASSERT_EQ(write(other, "ATE0S0=1\r", 9), 9);
    // Auto answer is on once the other modem has said OK.
    std::string said;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (said.find("OK") == std::string::npos && std::chrono::steady_clock::now() < give_up) {
        char reply[64];
        ssize_t n = read(other, reply, sizeof reply);
        if (n > 0)
            said.append(reply, static_cast<size_t>(n));
        else
            usleep(1000);
    }
    ASSERT_NE(said.find("OK"), std::string::npos) << said;
    std::snprintf(phone_number_text, sizeof phone_number_text, "1");
    serial_open(com_port, baud_index, SERIAL_MODEM, irq_index);
    modem_hangup_reset(0, 0);
    modem_step = 0;
    modem_command = MODEM_CMD_DIAL;
    // Stops at the connected step, so the command stays in its online state for the byte check
    // below.
    run(MODEM_STEP_CONNECTED);
    EXPECT_EQ(link_game, 1);
    EXPECT_TRUE(shown("CONNECT 28800"));
    // Online: what the other machine writes arrives here.
    char drain[256];
    // Reads until nothing is waiting (the non-blocking read returns -1), emptying what the other
    // terminal has received so far.
    while (read(other, drain, sizeof drain) > 0) {
    }
    // The second byte is zero, so the check also covers a NUL passing online.
    ASSERT_EQ(write(other, "\x67\x00", 2), 2);
    int32_t got[2] = {-1, -1};
    // Up to 2000 looks, 1 ms apart (about 2 s), stopping once both bytes are in.
    for (int i = 0, k = 0; i < 2000 && k < 2; ++i) {
        int32_t b = serial_read_byte();
        if (b >= 0)
            got[k++] = b;
        else
            usleep(1000);
    }
    EXPECT_EQ(got[0], 0x67);
    EXPECT_EQ(got[1], 0x00);
    close(other);
}

} // namespace

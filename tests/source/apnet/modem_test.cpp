// The modem dialogue against a scripted modem on the scripted port: the
// reply reader as a table of byte streams, every command byte for byte, the
// hang-up's tries, calls and their failures, the modem types in the
// preferences. The clock is the port's: a step is 5 ms and no real minutes
// pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/system/secure.h"
#include "library/system/serial.h"
#include "platform/host/clock.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "support/fake_serial.h"
#include "support/program_clock_threads.h"
#include "support/scripted_modem.h"
#include "session_fixture.h"

namespace {

class ModemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        line = &fake_serial_install();
        modem.line = line;
        line->on_write = [this](uint8_t b) { modem.hear(b); };
        prefs_exit();
        link_game = 0;
        connection_type = 0;
        link_connection_choice = CONNECTION_MODEM;
        com_port = 1;
        baud_index = 5;
        irq_index = 1;
        phone_type = 0;
        answer_mode = 0;
        phone_number_text[0] = 0;
        modem_command_text[0] = 0;
        modem_command = 0;
        modem_auto_answer_set = 0;
        modem_messages_clear();
        modem_table_load(1);
        serial_open(1, 5, SERIAL_MODEM, SERIAL_IRQ_DEFAULT);
    }
    void TearDown() override
    {
        modem_command = 0;
        modem_worker_turn();   // no command: the worker lets go of the program's clock
        modem_waiting = 0;
        modem_auto_answer_set = 0;
        link_game = 0;
        link_connection_choice = 1;
        modem_messages_clear();
        prefs_exit();
        fake_serial_remove();
    }

    // Runs the worker a step at a time, 5 ms of the port's clock apart,
    // until the command ends (or a command and step are reached).
    int32_t run(int32_t max_steps = 200000, int32_t stop_command = -1, int32_t stop_step = -1)
    {
        for (int32_t i = 0; i < max_steps; ++i) {
            if (modem_command == 0 || (modem_command == stop_command && modem_step == stop_step))
                return i;
            line->clock_us += 5000;
            modem_worker_turn();
        }
        return max_steps;
    }

    // A call (answer or dial) from its hang-up until connected.
    void call_until_connected(int32_t command)
    {
        link_game = 0;
        modem_hangup_reset(0, 0);
        modem_step = 0;
        modem_command = command;
        run(2000, command, MODEM_STEP_CONNECTED);
    }

    std::vector<std::string> messages() const
    {
        return std::vector<std::string>(modem_messages, modem_messages + modem_message_count);
    }
    bool shown(const std::string &text) const
    {
        for (int32_t i = 0; i < modem_message_count; ++i)
            if (text == modem_messages[i])
                return true;
        return false;
    }

    fake_serial *line = nullptr;
    scripted_modem modem;
};

struct reply_case {
    const char *name;
    std::string stream;
    int32_t code;
};

TEST_F(ModemTest, ReadReplyTable)
{
    const reply_case cases[] = {
        {"verbose OK", "\r\nOK\r\n", MODEM_OK},
        {"echo dropped", "ATH0\r\r\nOK\r\n", MODEM_OK},
        {"LF only after CR", "\rOK\r\n", MODEM_OK},
        {"connect speed", "\r\nCONNECT 28800\r\n", MODEM_CONNECT},
        {"connect 1200", "\r\nCONNECT 1200\r\n", MODEM_CONNECT},
        {"no carrier", "\r\nNO CARRIER\r\n", MODEM_NO_CARRIER},
        {"no answer", "\r\nNO ANSWER\r\n", MODEM_NO_ANSWER},
        {"numeric 1", "1\r", MODEM_CONNECT},
        {"numeric 3", "3\r", MODEM_NO_CARRIER},
        {"numeric 08", "08\r", MODEM_NO_ANSWER},
        {"numeric 10", "10\r", MODEM_UNEXPECTED},
        {"numeric 12", "12\r", MODEM_UNEXPECTED},
        {"numeric 9", "9\r", MODEM_UNEXPECTED},
        {"garbage", "\r\n#$%@!\r\n", MODEM_UNEXPECTED},
        {"overlong", std::string(300, 'A'), MODEM_UNEXPECTED},
        {"split", "\r\nBU", MODEM_NO_LINE},
    };
    for (const reply_case &c : cases) {
        SCOPED_TRACE(c.name);
        line->input.clear();
        std::snprintf(modem_last_command, sizeof modem_last_command, "ATH0\r");
        modem_new_line = 1;
        modem_elapsed = 0;
        modem_timeout = 100;
        line->feed(c.stream);
        int32_t code = MODEM_NO_LINE;
        while (!line->input.empty() && code == MODEM_NO_LINE)
            code = modem_read_reply(modem_reply_line);
        EXPECT_EQ(code, c.code);
    }
    // The split line goes on where it stopped.
    line->feed("SY\r\n");
    int32_t code = MODEM_NO_LINE;
    while (!line->input.empty() && code == MODEM_NO_LINE)
        code = modem_read_reply(modem_reply_line);
    EXPECT_EQ(code, MODEM_BUSY);
    modem_elapsed = 101;
    EXPECT_EQ(modem_read_reply(modem_reply_line), MODEM_TIMED_OUT);
}

// The port's event mask is never set, so nothing on the line stops the
// reply reader: bytes the far end never took (the output queue overflowed)
// are only dropped, and the reply that follows is read, with no line shown
// and nothing flushed.
TEST_F(ModemTest, AnOverflowingOutputQueueOnlyDropsBytes)
{
    std::snprintf(modem_last_command, sizeof modem_last_command, "AT\r");
    modem_new_line = 1;
    modem_elapsed = 0;
    modem_timeout = 100;
    line->on_write = nullptr;
    line->full = 1;
    for (int32_t i = 0; i < SERIAL_OUTPUT_QUEUE + 1; i++)
        serial_write_byte('A');
    line->full = 0;
    const int32_t flushes = line->flushes;
    line->feed("\r\nOK\r\n");
    int32_t code = MODEM_NO_LINE;
    while (!line->input.empty() && code == MODEM_NO_LINE)
        code = modem_read_reply(modem_reply_line);
    EXPECT_EQ(code, MODEM_OK);
    EXPECT_EQ(line->flushes, flushes);
    EXPECT_TRUE(messages().empty());
    // The queue's bytes went out once the far end read again, the extra one
    // dropped.
    EXPECT_EQ(line->output.size(), static_cast<size_t>(SERIAL_OUTPUT_QUEUE));
}

// The bytes a closed port lost went with it: the next port opened (the
// next call) reads its replies without an overflow line.
TEST_F(ModemTest, AnOverflowGoesWithThePortThatLostTheBytes)
{
    line->on_write = nullptr;
    line->full = 1;
    for (int32_t i = 0; i < SERIAL_OUTPUT_QUEUE + 1; i++)
        serial_write_byte('A');
    line->full = 0;
    serial_close();
    serial_open(1, 5, SERIAL_MODEM, SERIAL_IRQ_DEFAULT);
    std::snprintf(modem_last_command, sizeof modem_last_command, "AT\r");
    modem_new_line = 1;
    modem_elapsed = 0;
    modem_timeout = 100;
    line->feed("\r\nOK\r\n");
    int32_t code = MODEM_NO_LINE;
    while (!line->input.empty() && code == MODEM_NO_LINE)
        code = modem_read_reply(modem_reply_line);
    EXPECT_EQ(code, MODEM_OK);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ModemTest, InitialiseSendsEachTypesCommandsByteForByte)
{
    const char *expected[MODEM_TYPES] = {
        "+++ATH0\rAT&FE0&C1%C0\rATS0=0\r",
        "+++ATH0\rAT&F1E0&C1&K0\rATS0=0\r",
        "+++ATH0\rAT&F1E0&C1&K3S46=0\rATS0=0\rAT%LCD=\"Z44\"\r",
        "+++ATH0\rAT&FE0&C1%C0\rAT-SSE=1#VLS=5\rATS0=0\r",
        "+++ATH0\rAT&FE0X7&K1\rATS0=0\r",
    };
    for (int32_t type = 0; type < MODEM_TYPES; ++type) {
        SCOPED_TRACE(type);
        line->output.clear();
        modem_messages_clear();
        modem_type = type;
        modem.echo = type % 2;
        modem.verbose = type != 3;
        modem_init_start();
        EXPECT_EQ(line->path, "/dev/ttyS1");
        run();
        EXPECT_EQ(modem_command, 0);
        EXPECT_EQ(line->output_text(), expected[type]);
        EXPECT_TRUE(shown("Initialise Modem"));
        EXPECT_FALSE(shown("Checksum Error!"));
    }
}

TEST_F(ModemTest, HangUpAfterAutoAnswerSwitchesItOff)
{
    modem_auto_answer_set = 1;
    modem_hangup_reset(1, 1);
    run();
    EXPECT_EQ(line->output_text(), "+++ATH0\rATS0=0\r");
    EXPECT_EQ(modem_auto_answer_set, 0);
    EXPECT_TRUE(shown("Hangup Phone"));
    line->output.clear();
    modem_hangup_reset(0, 1);
    run();
    EXPECT_EQ(line->output_text(), "+++ATH0\r");
}

TEST_F(ModemTest, HangUpGivesUpAfterThreeTries)
{
    const struct {
        const char *reply;
        const char *text;
    } cases[] = {{"", "Esc pressed, aborted, reset modem and retry"},
                 {"ERROR", "ERROR, reset modem and retry"},
                 {"RING", "RING, reset modem and retry"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        std::string answer = c.reply;
        modem.reply = [answer](const std::string &command) { return command == "ATH0" ? answer : "OK"; };
        modem.commands.clear();
        modem_messages_clear();
        modem_init_start();
        EXPECT_LT(run(), 200000);
        EXPECT_EQ(modem_command, 0);
        EXPECT_TRUE(shown(c.text));
        EXPECT_EQ(std::count(modem.commands.begin(), modem.commands.end(), "ATH0"), 3);
        EXPECT_EQ(std::count(modem.commands.begin(), modem.commands.end(), "AT&FE0&C1%C0"), 0);
    }
}

TEST_F(ModemTest, AutoAnswerConnectsAfterRing)
{
    bool rang = false;
    modem.reply = [&](const std::string &command) {
        if (command == "ATS0=1")
            return std::string("OK");
        return std::string("OK");
    };
    modem_command = MODEM_CMD_AUTO_ANSWER;
    modem_step = 0;
    modem_hangup_reset(0, 0);
    modem_command = MODEM_CMD_AUTO_ANSWER;
    run(200000, MODEM_CMD_AUTO_ANSWER, 1);
    // Waiting for the call: a ring, then the connection.
    for (int i = 0; i < 20 && !rang; ++i) {
        line->clock_us += 5000;
        modem_worker_turn();
        if (modem.commands.size() >= 3 && modem.commands.back() == "ATS0=1") {
            modem.say("RING");
            modem.say("CONNECT 28800");
            rang = true;
        }
    }
    run(2000, MODEM_CMD_AUTO_ANSWER, MODEM_STEP_CONNECTED);
    EXPECT_EQ(link_game, 1);
    EXPECT_EQ(modem_step, MODEM_STEP_CONNECTED);
    EXPECT_TRUE(shown("Awaiting phone call"));
    EXPECT_TRUE(shown("RING"));
    EXPECT_TRUE(shown("CONNECT 28800"));
    EXPECT_EQ(modem_auto_answer_set, 1);
}

TEST_F(ModemTest, CallFailuresEndTheCall)
{
    const char *words[] = {"NO CARRIER", "ERROR", "NO DIALTONE", "BUSY", "NO ANSWER", ""};
    for (int32_t command : {MODEM_CMD_AUTO_ANSWER, MODEM_CMD_ANSWER, MODEM_CMD_DIAL}) {
        for (const char *word : words) {
            SCOPED_TRACE(::testing::Message() << command << " " << word);
            std::string failure = word;
            modem.reply = [failure](const std::string &c) {
                bool call = c == "ATS0=1" || c == "ATA" || c.rfind("ATD", 0) == 0;
                return call ? failure : std::string("OK");
            };
            modem_messages_clear();
            std::snprintf(phone_number_text, sizeof phone_number_text, "555-0199");
            modem_hangup_reset(0, 0);
            modem_step = 0;
            answer_mode = 3;
            modem_command = command;
            // Auto answer waits 5 minutes, the others 90 s.
            run(70000);
            EXPECT_EQ(modem_command, 0);
            EXPECT_EQ(link_game, 0);
            EXPECT_EQ(answer_mode, 0);
            EXPECT_TRUE(shown(failure.empty() ? "Unknown error!" : failure));
            if (command == MODEM_CMD_AUTO_ANSWER) {   // the short hang-up switched auto answer off
                EXPECT_EQ(modem.commands.back(), "ATS0=0");
            }
        }
    }
}

TEST_F(ModemTest, DialSendsOnlyDialCharacters)
{
    modem.reply = [](const std::string &c) { return c.rfind("ATD", 0) == 0 ? "CONNECT 9600" : "OK"; };
    std::snprintf(phone_number_text, sizeof phone_number_text, "9,555;H\r+1*2%%3\\4-5");
    call_until_connected(MODEM_CMD_DIAL);
    EXPECT_EQ(modem.commands.back(), "ATDT 9,555+1*2%3\\4-5");
    EXPECT_EQ(link_game, 1);
    phone_type = 1;
    call_until_connected(MODEM_CMD_DIAL);
    EXPECT_EQ(modem.commands.back(), "ATDP 9,555+1*2%3\\4-5");
    char out[8];
    modem_dial_filter(std::string(200, '7').c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), "7777777");
}

// The dial's CONNECT is its outcome, not a failed OK: no checksum line
// follows it (an answer's first reply is still shown strictly).
TEST_F(ModemTest, DialShowsItsConnectPlainly)
{
    modem.reply = [](const std::string &c) { return c.rfind("ATD", 0) == 0 ? "CONNECT 28800" : "OK"; };
    std::snprintf(phone_number_text, sizeof phone_number_text, "5551234");
    call_until_connected(MODEM_CMD_DIAL);
    EXPECT_TRUE(shown("CONNECT 28800"));
    EXPECT_FALSE(shown("Checksum Error!"));
    modem.reply = [](const std::string &c) { return c == "ATA" ? "CONNECT 28800" : "OK"; };
    modem_messages_clear();
    call_until_connected(MODEM_CMD_ANSWER);
    EXPECT_TRUE(shown("Checksum Error!"));
}

// A scripted run's clock stands still while the worker awaits the modem's
// reply, and goes on once the reply is in and the command has ended.
TEST_F(ModemTest, TheProgramClockIsHeldWhileAReplyIsAwaited)
{
    modem.reply = [](const std::string &) { return std::string(); };   // silence
    modem_init_start();
    line->clock_us += 5000;
    modem_worker_turn();
    EXPECT_EQ(modem_waiting, 1);
    EXPECT_TRUE(host_clock_held());
    modem.reply = [](const std::string &) { return "OK"; };
    run();
    EXPECT_EQ(modem_command, 0);
    modem_worker_turn();
    EXPECT_FALSE(host_clock_held());
}

// On the program's own clock the worker's held waits take the same turns
// however late the modem's bytes come: initialising the modem (the hang-up
// with its guard time, then the type's commands) leaves the scheduler in
// one state, and the same threads run after it, whether each byte of the
// replies comes after one look that found nothing or after 150.
TEST_F(ModemTest, HeldWaitsLeaveTheSchedulerAsIfTheRepliesCameAtOnce)
{
    auto initialise = [this](int32_t late_reads) {
        program_clock_threads_start();
        // This executable's tick time is the session tests' fake one: here
        // it follows the program's clock.
        fake_ticks = 0;
        timer_tick_handler = [](int32_t count) { fake_ticks = 2 * count; };
        line->late_reads = late_reads;
        modem_messages_clear();
        modem_init_start();
        thread_create("Tx Rx Modem Messages", modem_worker_thread, 32000, 0);
        while (modem_command != MODEM_CMD_NONE)
            thread_sleep(1);
        thread_sleep(20);   // the picks after the last wait
        std::string record = program_clock_scheduler_record();
        program_clock_threads_stop();
        fake_ticks = 0;
        return record;
    };
    const std::string first = initialise(1);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Initialise Modem", "+++", "ATH0", "AT&FE0&C1%C0", "OK", "ATS0=0", "OK"}));
    for (int32_t late_reads : {10, 150})
        EXPECT_EQ(initialise(late_reads), first) << "each byte after " << late_reads << " looks";
}

TEST_F(ModemTest, TypedCommandIsOneLine)
{
    modem.reply = [](const std::string &) { return "OK"; };
    std::snprintf(modem_command_text, sizeof modem_command_text, "ATI3\rATH");
    modem_command = MODEM_CMD_TYPED;
    run();
    EXPECT_EQ(line->output_text(), "ATI3ATH\r");
    EXPECT_TRUE(shown("OK"));
}

TEST_F(ModemTest, TableLoadWritesBuiltInsAndReadsValues)
{
    char value[256];
    for (int i = 0; i < 5; ++i) {
        std::string key = "MODEM" + std::to_string(i);
        ASSERT_EQ(prefs_get_string(key.c_str(), value, sizeof value), 1) << key;
        EXPECT_STREQ(value, modem_type_table[i]);
    }
    EXPECT_EQ(prefs_get_string("MODEM5", value, sizeof value), 0);
    EXPECT_STREQ(modem_commands[4], "AT&FE0X7&K1|ATS0=0|");
    prefs_set_string("MODEM0", "Old-Modem|ATZ|");
    prefs_set_string("MODEM2", "No bar at all");
    prefs_set_string("MODEM7", "Mine|ATX3|ATS0=0|");
    prefs_set_int("MODEM_TYPE", 4);
    modem_table_load(1);
    prefs_get_string("MODEM0", value, sizeof value);
    EXPECT_STREQ(value, modem_type_table[0]);
    EXPECT_EQ(prefs_get_string("MODEM_CONNECTION0", value, sizeof value), 1);
    EXPECT_STREQ(modem_commands[2], "");
    EXPECT_STREQ(modem_commands[7], "ATX3|ATS0=0|");
    EXPECT_EQ(modem_type, 4);
}

TEST_F(ModemTest, ModemTypeOutsideTheTableIsFatal)
{
    prefs_set_int("MODEM_TYPE", 7);
    EXPECT_EXIT(
        {
            debug_init();
            modem_table_load(1);
        },
        ::testing::ExitedWithCode(10), "Illegal modem type - 7");
}

TEST_F(ModemTest, LinkFailuresResetTheModemOrOnlyUnlink)
{
    link_game = 1;
    EXPECT_EQ(link_rx_result(SECURE_PACKET), 0);
    EXPECT_EQ(link_rx_result(SECURE_NONE), 1);
    EXPECT_TRUE(shown("No response - Timed out"));
    EXPECT_TRUE(shown("Data link lost - Resetting modem"));
    EXPECT_EQ(link_game, 0);
    EXPECT_EQ(modem_command, MODEM_CMD_INIT);
    // A direct link is not a modem: nothing is written into the peer.
    link_connection_choice = 1;
    serial_open(1, 5, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
    line->output.clear();
    link_game = 1;
    modem_command = MODEM_CMD_EXCHANGE;
    EXPECT_EQ(link_rx_result(SECURE_CARRIER_LOST), 1);
    EXPECT_TRUE(shown("NO CARRIER"));
    EXPECT_EQ(link_game, 0);
    EXPECT_EQ(modem_command, 0);
    run();
    EXPECT_TRUE(line->output.empty());
}

TEST_F(ModemTest, CarrierCheckOnAModemLine)
{
    serial_open(1, 5, SERIAL_MODEM, SERIAL_IRQ_DEFAULT);
    EXPECT_EQ(link_carrier_check(), 1);
    line->carrier = 0;
    EXPECT_EQ(link_carrier_check(), 0);
    EXPECT_TRUE(shown("NO CARRIER"));
    EXPECT_EQ(modem_command, MODEM_CMD_INIT);
}

TEST_F(ModemTest, MessageListScrollsAfterTwelve)
{
    for (int i = 0; i < 15; ++i)
        modem_message_add(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(modem_message_count, 12);
    EXPECT_STREQ(modem_messages[0], "line 3");
    EXPECT_STREQ(modem_messages[11], "line 14");
}

} // namespace

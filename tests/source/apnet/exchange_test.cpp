// The link test and menu exchange against a scripted peer on the scripted
// port: the bytes each state sends, what each received byte does, the
// choices agreed, and a dead line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/system/secure.h"
#include "library/system/serial.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/menus/twoplayer.h"
#include "support/fake_serial.h"

// The game's start once the machines agree is counted, not made: it loads
// the chosen war zone, which these tests do not have.
int32_t netgame_starts;
extern "C" void __wrap__Z13netgame_startv() { netgame_starts++; }

namespace {

using bytes = std::vector<uint8_t>;

// The peer's frames, built apart from the protocol's sender.
struct peer_link {
    uint8_t seq = 0;
    bytes frame(const bytes &payload)
    {
        bytes f = {0x67, seq, static_cast<uint8_t>(payload.size())};
        unsigned sum = 0;
        for (uint8_t b : payload) {
            f.push_back(b);
            sum += b;
        }
        f.push_back(static_cast<uint8_t>(sum & 0xFF));
        f.push_back(static_cast<uint8_t>(sum >> 8));
        seq = static_cast<uint8_t>((seq + 1) % 10);
        return f;
    }
};

// What the own side sent: the payloads of its frames in order.
std::vector<bytes> sent_payloads(const bytes &out)
{
    std::vector<bytes> payloads;
    for (size_t i = 0; i + 2 < out.size();) {
        if (out[i] != 0x67) {
            ++i;
            continue;
        }
        size_t len = out[i + 2];
        payloads.emplace_back(out.begin() + static_cast<long>(i + 3), out.begin() + static_cast<long>(i + 3 + len));
        i += len + 5;
    }
    return payloads;
}

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        line = &fake_serial_install();
        link_connection_choice = CONNECTION_SERIAL;
        link_game_choice = 1;
        link_position = 0;
        link_weather_choice = 0;
        link_time_choice = 0;
        link_crash_choice = 1;
        link_spare_option = 3;
        link_player_number = 1;
        link_button_pending = 0;
        link_game = 1;
        modem_messages_clear();
        link_test_start();
        line->output.clear();
    }
    void TearDown() override
    {
        modem_command = 0;
        link_exchange_state = 0;
        link_button_pending = 0;
        link_game = 0;
        link_player_number = 0;
        link_connection_choice = 1;
        modem_messages_clear();
        secure_reset();
        fake_serial_remove();
    }
    bool shown(const std::string &text) const
    {
        for (int32_t i = 0; i < modem_message_count; ++i)
            if (text == modem_messages[i])
                return true;
        return false;
    }

    fake_serial *line = nullptr;
    peer_link peer;
};

TEST_F(ExchangeTest, LinkTestOpensTheCableAndStartsTheExchange)
{
    EXPECT_EQ(line->path, "/dev/ttyS1");
    EXPECT_EQ(modem_command, MODEM_CMD_EXCHANGE);
    EXPECT_EQ(link_exchange_state, 0);
    EXPECT_EQ(secure_timeout, SECURE_TIMEOUT_LONG);
    EXPECT_TRUE(shown("Testing Link"));
}

TEST_F(ExchangeTest, HeadToHeadAgreesOnTheWorseWeather)
{
    line->feed(peer.frame({1}));
    line->feed(peer.frame({0, 1, 1, 2, 1, 0, 0}));
    link_exchange_step();
    EXPECT_TRUE(shown("Machines Linked"));
    link_exchange_step();
    EXPECT_TRUE(shown("Received other machine's menu data"));
    EXPECT_TRUE(shown("Updating Menu Buttons"));
    EXPECT_EQ(link_weather_choice, 2);
    EXPECT_EQ(link_time_choice, 1);
    EXPECT_EQ(link_crash_choice, 1);
    EXPECT_EQ(link_spare_option, 3);
    EXPECT_EQ(link_exchange_state, 2);
    netgame_starts = 0;
    link_exchange_step();
    EXPECT_EQ(link_exchange_state, 0);
    EXPECT_EQ(modem_command, 0);
    EXPECT_EQ(netgame_starts, 1);
    EXPECT_EQ(sent_payloads(line->output), (std::vector<bytes>{{1}, {0, 1, 0, 0, 0, 1, 3}}));
}

TEST_F(ExchangeTest, MenuDataThatDoesNotFitIsRefused)
{
    const struct {
        bytes other;
        const char *text;
    } cases[] = {
        {{0, 1, 0, 0, 0, 1, 3}, "Error, both players set to Red Leader!"},
        {{0, 2, 1, 0, 0, 1, 3}, "Error, both players must pick Single Missions or "},
        {{0, 5, 1, 0, 0, 1, 3}, "Error, the other machine's choices are not valid!"},
        {{0, 1, 2, 0, 0, 1, 3}, "Error, the other machine's choices are not valid!"},
        {{0, 1, 1, 7, 0, 1, 3}, "Error, the other machine's choices are not valid!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        modem_messages_clear();
        link_exchange_state = 1;
        line->feed(peer.frame(c.other));
        link_exchange_step();
        EXPECT_TRUE(shown(c.text));
        EXPECT_EQ(link_exchange_state, 9);
        EXPECT_EQ(link_weather_choice, 0);
    }
}

TEST_F(ExchangeTest, PlayerTwoFollowsPlayerOnesBytes)
{
    // state, byte, next state, ignored
    const struct {
        int32_t state;
        uint8_t byte;
        int32_t next;
        bool ignored;
    } cases[] = {
        {3, 0, 3, false},   {3, 99, 3, true},   {3, 14, 4, false}, {4, 0, 4, false},  {4, 70, 4, false},
        {4, 255, 4, false}, {4, 49, 4, false},  {4, 13, 4, true},  {4, 16, 5, false}, {5, 16, 5, true},
        {5, 18, 0, false},
    };
    link_game_choice = 2;
    link_player_number = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << " " << int(c.byte));
        modem_messages_clear();
        line->output.clear();
        modem_command = MODEM_CMD_EXCHANGE;
        link_exchange_state = c.state;
        line->feed(peer.frame({c.byte}));
        link_exchange_step();
        EXPECT_EQ(link_exchange_state, c.next);
        EXPECT_EQ(sent_payloads(line->output), (std::vector<bytes>{{1}}));   // every byte is answered
        EXPECT_EQ(modem_message_count > 0, c.ignored);
        EXPECT_EQ(modem_command, c.next == 0 ? 0 : MODEM_CMD_EXCHANGE);
    }
}

TEST_F(ExchangeTest, PlayerOneSendsItsPressesUntilTakeOff)
{
    link_game_choice = 2;
    link_exchange_state = 2;
    link_exchange_step();
    EXPECT_EQ(link_exchange_state, 6);
    link_button_set(13);
    link_exchange_step();
    EXPECT_EQ(link_exchange_state, 7);
    EXPECT_EQ(link_button_pending, 0);
    line->feed(peer.frame({1}));
    link_exchange_step();
    EXPECT_EQ(link_exchange_state, 6);
    link_exchange_step();   // nothing pressed: a 0 keeps the line going
    line->feed(peer.frame({1}));
    link_exchange_step();
    link_button_set(18);
    link_exchange_step();
    EXPECT_EQ(link_exchange_state, 8);
    line->feed(peer.frame({1}));
    link_exchange_step();
    EXPECT_EQ(link_exchange_state, 0);
    EXPECT_EQ(modem_command, 0);
    EXPECT_EQ(sent_payloads(line->output), (std::vector<bytes>{{13}, {0}, {18}}));
}

TEST_F(ExchangeTest, IdleStateAfterAFlight)
{
    link_resync_start();
    EXPECT_EQ(link_exchange_state, 9);
    EXPECT_EQ(modem_command, MODEM_CMD_EXCHANGE);
    EXPECT_EQ(link_exchange_idle(), 0);
    link_button_set(12);
    for (uint8_t b : {0, 12, 20, 77})
        line->feed(peer.frame({b}));
    for (int i = 0; i < 4; ++i)
        link_exchange_step();
    EXPECT_EQ(link_exchange_state, 9);
    EXPECT_EQ(sent_payloads(line->output), (std::vector<bytes>{{12}, {0}, {0}, {0}}));
    EXPECT_TRUE(shown("Ignored link byte 77 in state 9"));
}

TEST_F(ExchangeTest, SilentPeerEndsTheDirectLink)
{
    serial_timeout_short();
    link_exchange_step();
    EXPECT_TRUE(shown("No response - Timed out"));
    EXPECT_TRUE(shown("Data link lost - Resetting modem"));
    EXPECT_EQ(link_game, 0);
    EXPECT_EQ(modem_command, 0);
    EXPECT_FALSE(shown("Machines Linked"));
}

// A far end that answers every byte after a flight with a byte the idle
// exchange does not know: one line for the run, not one a byte.
TEST_F(ExchangeTest, StrayBytesAfterAFlightShowOneLineARun)
{
    link_resync_start();
    auto count_lines = [] {
        int32_t n = 0;
        for (int32_t i = 0; i < modem_message_count; ++i)
            if (std::string(modem_messages[i]) == "Ignored link byte 1 in state 9")
                n++;
        return n;
    };
    for (int i = 0; i < 40; ++i)
        line->feed(peer.frame({1}));
    for (int i = 0; i < 40; ++i)
        link_exchange_step();
    EXPECT_EQ(count_lines(), 1);
    // A byte the exchange acts on ends the run.
    line->feed(peer.frame({12}));
    line->feed(peer.frame({1}));
    link_exchange_step();
    link_exchange_step();
    EXPECT_EQ(count_lines(), 2);
}

// A far end that sends its bytes but reads none of ours: nothing waits for
// it, and once our bytes have stood still for the exchange's time-out the
// link is lost as a silent one is.
TEST_F(ExchangeTest, AFarEndThatStopsReadingIsALostLink)
{
    link_resync_start();
    line->full = 1;
    for (int i = 0; i < 400; ++i)
        line->feed(peer.frame({0}));
    int32_t steps = 0;
    const int64_t step_us = 50000;
    while (!shown("No response - Timed out") && steps < 400) {
        int64_t before = line->clock_us;
        link_exchange_step();
        EXPECT_EQ(line->clock_us, before);   // no step waited for the far end
        line->clock_us += step_us;
        steps++;
    }
    EXPECT_TRUE(shown("Data link lost - Resetting modem"));
    EXPECT_EQ(link_game, 0);
    // Within the long time-out (2000 ticks, 10 s) and a step.
    EXPECT_LE(steps * step_us, 10000000 + 2 * step_us);
    EXPECT_GE(steps * step_us, 10000000 - 2 * step_us);
}

} // namespace

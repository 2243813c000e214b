// The two-player connection screen clicked as a player clicks it, with a
// scripted peer or a scripted modem on the fake serial port: a cable link
// to the exchange of choices, a dial that is busy or connects, auto answer,
// a typed modem command, a hang-up, the link lost after a flight, and
// player 2 following player 1's mission line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/config/prefs.h"
#include "library/graphics/colour.h"
#include "library/graphics/text.h"
#include "library/system/secure.h"
#include "library/system/serial.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/netwire.h"
#include "library/network/netnode.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/menus/gameflow.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/network.h"
#include "source/menus/twoplayer.h"
#include "support/fake_serial.h"
#include "support/scripted_modem.h"

namespace {

using bytes = std::vector<uint8_t>;

// The peer's frames of the link protocol, built apart from its sender.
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

class TwoPlayerScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        frontend_start();
        line = &fake_serial_install();
        modem.line = line;
        modem_command = MODEM_CMD_NONE;
        modem_waiting = 0;
        modem_auto_answer_set = 0;
        answer_mode = 0;
        link_game = 0;
        connection_type = 0;
        link_connection_choice = CONNECTION_SERIAL;
        link_game_choice = 1;
        link_position = 0;
        link_weather_choice = 0;
        link_time_choice = 0;
        link_crash_choice = 1;
        link_spare_option = 3;
        link_button_pending = 0;
        link_exchange_state = 0;
        phone_number_text[0] = 0;
        modem_command_text[0] = 0;
        flight_end_reason = 0;
        link_lost_rearm();
        modem_messages_clear();
        screen_stack_count = 0;
        screen_stack_goto_locked(main_screen);
        screen_stack_goto_locked(combat_screen);
        frontend_settle();
        click("Two player Button");
    }
    void TearDown() override
    {
        modem_command = MODEM_CMD_NONE;
        modem_waiting = 0;
        modem_auto_answer_set = 0;
        answer_mode = 0;
        link_game = 0;
        link_exchange_state = 0;
        link_button_pending = 0;
        link_player_number = 0;
        link_connection_choice = CONNECTION_SERIAL;
        flight_end_reason = 0;
        phone_number_text[0] = 0;
        modem_command_text[0] = 0;
        modem_messages_clear();
        secure_reset();
        fake_serial_remove();
    }

    static ui_object *find(const char *name)
    {
        ui_object *o = frontend_find(twoplayer_screen, name);
        if (o == nullptr)
            o = frontend_find(menu_root, name);
        return o;
    }
    static void click(const char *name)
    {
        ui_object *o = find(name);
        ASSERT_NE(o, nullptr) << name;
        frontend_click(o);
    }
    // Clicks a connection's button and waits until it shows it chosen. On a
    // heavily loaded machine a click now and then never reaches the button
    // (the cause is not found; a whole run of these tests under a load of
    // about 15 loses one in a few dozen): it is clicked again, and a
    // button that stays unchosen fails the test.
    static void choose(const char *name)
    {
        click(name);
        for (int32_t attempt = 0; attempt < 3 && object_get_state(find(name)) != 1; attempt++) {
            for (int32_t i = 0; i < 20 && object_get_state(find(name)) != 1; i++)
                frontend_settle();
            if (object_get_state(find(name)) != 1)
                click(name);
        }
        ASSERT_EQ(object_get_state(find(name)), 1) << name;
    }
    // Clicks a typed text's button and waits until its text box has the
    // keyboard (its cursor then flashes, and the screen never comes to rest).
    static void start_typing(const char *button, const char *text)
    {
        click(button);
        ui_object *box = find(text);
        ASSERT_NE(box, nullptr) << text;
        ASSERT_TRUE(frontend_wait_for([box] { return ui_focus == box; })) << text;
    }
    static std::string text_of_object(const ui_object *o)
    {
        const char *t = object_get_text(o);
        return t != nullptr ? t : "";
    }
    static std::string text_of(const char *name) { return text_of_object(find(name)); }
    static int32_t state_of(const char *name) { return object_get_state(find(name)); }
    static void type(const char *text_object, const std::string &keys)
    {
        ui_object *o = find(text_object);
        ASSERT_NE(o, nullptr);
        for (char c : keys) {
            input_event key = {EV_KEY, c, c, 0, 0};
            object_deliver(o, &key);
        }
    }
    // The modem worker's turns, 50 ms of the port's clock apart, until the
    // condition holds (false when it never does).
    bool run_until(const std::function<bool()> &done, int32_t max_turns = 4000)
    {
        for (int32_t i = 0; i < max_turns; ++i) {
            if (done())
                return true;
            line->clock_us += 50000;
            modem_worker_turn();
        }
        return done();
    }
    bool shown(const std::string &text) const
    {
        for (int32_t i = 0; i < modem_message_count; ++i)
            if (text == modem_messages[i])
                return true;
        return false;
    }
    // The modem chosen and initialised, every command answered by the script.
    void modem_ready()
    {
        line->on_write = [this](uint8_t b) { modem.hear(b); };
        choose("Modem");
        ASSERT_TRUE(run_until([] { return modem_command == MODEM_CMD_NONE; }));
        modem.commands.clear();
        modem_messages_clear();
    }

    fake_serial *line = nullptr;
    scripted_modem modem;
    peer_link peer;
};

TEST_F(TwoPlayerScreen, EnteringShowsTheChoicesAndKeepsOnlyTheLinkGames)
{
    EXPECT_EQ(frontend_top(), "Two Player Screen");
    EXPECT_EQ(text_of("Game mode text area"), "Combat");
    EXPECT_EQ(text_of("Weather text area"), "Clear");
    EXPECT_EQ(link_player_number, 1);
    // After a lobby game the choice is 4 or 5: the screen offers only 1 and 2.
    link_game_choice = 5;
    link_position = 1;
    screen_stack_count = 0;
    screen_stack_goto_locked(combat_screen);
    frontend_settle();
    click("Two player Button");
    EXPECT_EQ(link_game_choice, 1);
    EXPECT_EQ(link_player_number, 2);
    EXPECT_EQ(text_of("Position text area"), "Blue Leader");
    // The weather wraps both ways.
    click("Weather text area minus");
    EXPECT_EQ(text_of("Weather text area"), "Thick Fog");
    click("Weather text area plus");
    EXPECT_EQ(text_of("Weather text area"), "Clear");
}

// The position row names the position as the exchange's refusal does
// ("Error, both players set to %s!"), in the game chosen.
TEST_F(TwoPlayerScreen, ThePositionRowNamesThePositionOfTheChosenGame)
{
    const struct {
        const char *press;
        int32_t game, position;
        const char *shown;
    } steps[] = {
        {nullptr, 1, 0, "Red Leader"},
        {"Position text area plus", 1, 1, "Blue Leader"},
        {"Game mode text area plus", 2, 1, "Wingman"},
        {"Position text area minus", 2, 0, "Leader"},
        {"Game mode text area minus", 1, 0, "Red Leader"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.shown);
        if (step.press != nullptr)
            click(step.press);
        EXPECT_EQ(link_game_choice, step.game);
        EXPECT_EQ(link_position, step.position);
        EXPECT_EQ(text_of("Position text area"), step.shown);
        EXPECT_EQ(std::string(position_names[step.game - 1][step.position]), step.shown);
    }
}

// Twelve lines of the modem's messages, each set in a font whose lines fit
// the step between them, the last one inside the list.
TEST_F(TwoPlayerScreen, TheMessageLinesDoNotRunIntoEachOther)
{
    ui_object *box = find("Modem Messages");
    ASSERT_NE(box, nullptr);
    for (int32_t i = 0; i < MODEM_MESSAGE_LINES + 2; ++i)
        modem_message_add(i % 2 ? "Received other machine's menu data" : "jgpqy Error, both players set to Leader!");
    std::vector<ui_object *> lines;
    for (ui_object *o = box->first_child; o != nullptr; o = o->next)
        if (std::string(o->name) == "Modem Message Line")
            lines.push_back(o);
    ASSERT_EQ(lines.size(), static_cast<size_t>(MODEM_MESSAGE_LINES));
    std::sort(lines.begin(), lines.end(),
              [](ui_object *a, ui_object *b) { return object_y_in_parent(a) < object_y_in_parent(b); });
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const font_record *font = object_get_font(lines[i]);
        ASSERT_NE(font, nullptr);
        const int32_t line_height = font->height + 1;
        EXPECT_NE(text_of_object(lines[i]), "");
        if (i + 1 < lines.size())
            EXPECT_LE(line_height, object_y_in_parent(lines[i + 1]) - object_y_in_parent(lines[i]));
        else
            EXPECT_LE(object_y_in_parent(lines[i]) + line_height, object_height(box));
    }
}

// The answer row says how the modem takes a call: nothing until an answer
// mode is chosen, nothing while dialling out, nothing again once a call
// has failed.
TEST_F(TwoPlayerScreen, TheAnswerRowFollowsTheAnswerMode)
{
    modem.reply = [](const std::string &command) {
        return command == "ATA" ? std::string("NO CARRIER") : command == "ATS0=1" ? std::string() : std::string("OK");
    };
    modem_ready();
    EXPECT_EQ(text_of("modem answer text area"), "");
    click("modem answer text area plus");
    EXPECT_EQ(text_of("modem answer text area"), "Auto Answer");
    ASSERT_TRUE(run_until([this] { return !modem.commands.empty() && modem.commands.back() == "ATS0=1"; }));
    click("modem answer text area plus");
    EXPECT_EQ(text_of("modem answer text area"), "Manual Answer");
    ASSERT_TRUE(run_until([] { return modem_command == MODEM_CMD_NONE; }));
    EXPECT_TRUE(shown("NO CARRIER"));
    EXPECT_EQ(answer_mode, 0);
    EXPECT_EQ(text_of("modem answer text area"), "");
    std::snprintf(phone_number_text, sizeof phone_number_text, "%s", "5550123");
    click("Dial number button");
    EXPECT_EQ(answer_mode, 3);
    EXPECT_EQ(text_of("modem answer text area"), "");
}

// The screen as the display shows it: a cable chosen for a head-to-head
// game, then a modem for single missions, the message list full. Only the
// areas of the choices made show (the others leave the screen's own
// background), the message lines stand clear of each other, the position
// row names the position, the answer row is empty with no answer mode.
TEST_F(TwoPlayerScreen, TheScreenAsShown)
{
    ui_palette_set_table(frontend_ui_colours);
    ui_palette_install();
    const struct {
        const char *connection;
        bool single_missions;
        const char *golden;
    } variants[] = {{"Direct", false, "twoplayer_direct"}, {"Modem", true, "twoplayer_modem"}};
    for (const auto &v : variants) {
        SCOPED_TRACE(v.golden);
        if (std::string(v.connection) == "Modem")
            modem_ready();
        else
            choose(v.connection);
        if (v.single_missions)
            click("Game mode text area plus");
        modem_messages_clear();
        for (int32_t i = 0; i < MODEM_MESSAGE_LINES; ++i)
            modem_message_add(i % 2 ? "Received other machine's menu data" : "Error, both players set to Leader!");
        frontend_settle();
        frontend_expect_golden(v.golden);
    }
}

TEST_F(TwoPlayerScreen, DirectStartGameTestsTheLinkAndExchangesTheChoices)
{
    line->feed(peer.frame({1}));
    line->feed(peer.frame({0, 1, 1, 2, 1, 0, 0}));
    choose("Direct");
    click("Start Game");
    EXPECT_TRUE(shown("Testing Link"));
    EXPECT_EQ(line->path, "/dev/ttyS1");
    ASSERT_TRUE(run_until([] { return modem_command == MODEM_CMD_NONE; }));
    EXPECT_TRUE(shown("Machines Linked"));
    // The menus are exchanged on the screen's own thread once linked: on a
    // loaded machine that thread may not have had its turn yet.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!shown("Updating Menu Buttons") && std::chrono::steady_clock::now() < give_up)
        frontend_settle();
    EXPECT_TRUE(shown("Updating Menu Buttons"));
    EXPECT_EQ(link_game, 1);
    EXPECT_EQ(link_weather_choice, 2);
    EXPECT_EQ(object_visible_flag(find("Direct")), 1);
    EXPECT_EQ(object_visible_flag(find("Modem")), 0);
    EXPECT_EQ(object_visible_flag(find("Network")), 0);
}

TEST_F(TwoPlayerScreen, ADialThatIsBusyReleasesTheDialButtonAndAConnectShowsStartGame)
{
    const struct {
        const char *reply;
        int32_t linked;
    } cases[] = {{"BUSY", 0}, {"CONNECT 28800", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        modem.reply = [&c](const std::string &command) {
            return command.rfind("ATD", 0) == 0 ? std::string(c.reply) : std::string("OK");
        };
        phone_number_text[0] = 0;
        modem_ready();
        start_typing("Phone number button", "Phone number text");
        type("Phone number text", "555-01x2\n");   // the x is not a dial character
        EXPECT_EQ(std::string(phone_number_text), "555-012");
        click("Dial number button");
        EXPECT_EQ(state_of("Dial number button"), 1);
        ASSERT_TRUE(run_until([] { return modem_command != MODEM_CMD_DIAL; }));
        EXPECT_EQ(modem.commands.back(), "ATDT 555-012");
        EXPECT_EQ(link_game, c.linked);
        if (c.linked) {
            EXPECT_EQ(modem_command, MODEM_CMD_EXCHANGE);
            EXPECT_TRUE(shown("Testing Link"));
            EXPECT_EQ(object_visible_flag(find("Start Game")), 1);
        } else {
            EXPECT_TRUE(shown("BUSY"));
            EXPECT_EQ(state_of("Dial number button"), 0);
            EXPECT_EQ(answer_mode, 0);
        }
        modem_command = MODEM_CMD_NONE;
        link_game = 0;
    }
}

// A dialled call that links and then loses its line: the modem is hung up
// and set up again, and the dial button, down since the dial, comes up.
TEST_F(TwoPlayerScreen, ADialledLinkLostLetsTheDialButtonGo)
{
    modem.reply = [](const std::string &command) {
        return command.rfind("ATD", 0) == 0 ? std::string("CONNECT 28800") : std::string("OK");
    };
    modem_ready();
    std::snprintf(phone_number_text, sizeof phone_number_text, "%s", "5550123");
    click("Dial number button");
    ASSERT_TRUE(run_until([] { return modem_command == MODEM_CMD_EXCHANGE; }));
    EXPECT_EQ(state_of("Dial number button"), 1);
    EXPECT_EQ(link_rx_result(SECURE_NONE), 1);
    EXPECT_TRUE(shown("No response - Timed out"));
    EXPECT_TRUE(shown("Data link lost - Resetting modem"));
    EXPECT_EQ(modem_command, MODEM_CMD_INIT);
    EXPECT_EQ(state_of("Dial number button"), 0);
    EXPECT_EQ(text_of("modem answer text area"), "");
}

TEST_F(TwoPlayerScreen, AutoAnswerWaitsForTheRingAndConnects)
{
    modem.reply = [](const std::string &command) { return command == "ATS0=1" ? std::string() : std::string("OK"); };
    modem_ready();
    click("modem answer text area plus");
    EXPECT_EQ(text_of("modem answer text area"), "Auto Answer");
    ASSERT_TRUE(run_until([this] { return !modem.commands.empty() && modem.commands.back() == "ATS0=1"; }));
    EXPECT_TRUE(shown("Awaiting phone call"));
    line->feed("\r\nRING\r\n");
    line->feed("\r\nCONNECT 28800\r\n");
    ASSERT_TRUE(run_until([] { return modem_command == MODEM_CMD_EXCHANGE; }));
    EXPECT_EQ(link_game, 1);
    EXPECT_TRUE(shown("RING"));
    EXPECT_TRUE(shown("CONNECT 28800"));
    EXPECT_TRUE(shown("Testing Link"));
}

TEST_F(TwoPlayerScreen, ATypedCommandGoesOutAsOneLineAndItsReplyIsShown)
{
    modem.reply = [](const std::string &command) { return command == "ATX9" ? "ERROR" : "OK"; };
    modem_ready();
    start_typing("Modem command button", "Modem command text");
    type("Modem command text", "ATX9\r\n");   // a control character never reaches the modem
    EXPECT_TRUE(shown("Sending modem command"));
    EXPECT_EQ(modem_command, MODEM_CMD_TYPED);
    ASSERT_TRUE(run_until([] { return modem_command == MODEM_CMD_NONE; }));
    EXPECT_EQ(modem.commands, (std::vector<std::string>{"ATX9"}));
    EXPECT_TRUE(shown("ERROR"));
    EXPECT_EQ(state_of("Modem command button"), 0);
}

TEST_F(TwoPlayerScreen, HangUpEndsTheCallAndLetsTheButtonGo)
{
    modem_ready();
    link_game = 1;
    click("Hang up phone button");
    EXPECT_TRUE(shown("Hangup Phone"));
    EXPECT_EQ(link_game, 0);
    EXPECT_EQ(modem_command, MODEM_CMD_HANGUP);
    ASSERT_TRUE(run_until([] { return modem_command == MODEM_CMD_NONE; }));
    EXPECT_EQ(modem.commands, (std::vector<std::string>{"+++", "ATH0"}));
    EXPECT_EQ(state_of("Hang up phone button"), 0);
}

TEST_F(TwoPlayerScreen, ALinkLostInFlightResetsTheModemOnceForThatFlight)
{
    modem_ready();
    flight_end_reason = FLIGHT_END_LINK_RECEIVE;
    // The screen shown three times after the flight.
    for (int i = 0; i < 3; ++i) {
        screen_stack_goto_locked(main_screen);
        frontend_settle();
        screen_stack_goto_locked(twoplayer_screen);
        frontend_settle();
    }
    int32_t lost = 0;
    for (int32_t i = 0; i < modem_message_count; ++i)
        lost += std::string(modem_messages[i]) == "Data link lost - Resetting modem" ? 1 : 0;
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(shown("NO CARRIER"));
    EXPECT_EQ(modem_command, MODEM_CMD_INIT);
    // The next flight's loss is dealt with again.
    link_lost_rearm();
    modem_messages_clear();
    screen_stack_goto_locked(main_screen);
    frontend_settle();
    screen_stack_goto_locked(twoplayer_screen);
    frontend_settle();
    EXPECT_TRUE(shown("Data link lost - Resetting modem"));
}

TEST_F(TwoPlayerScreen, PlayerTwoSelectsTheLinePlayerOneClicked)
{
    // Thirty missions of one zone and flow; player 1 clicks line 25.
    mission_list_head = nullptr;
    mission_selected = nullptr;
    std::vector<mission *> made;
    for (int32_t n = 30; n >= 1; --n) {
        mission *m = mission_new();
        m->number = n;
        m->war_zone = 1;
        m->game_flow = 3;
        made.insert(made.begin(), m);
    }
    mission_filter_clear();
    mission_filter_flow3();
    gameflow_set(GAMEFLOW_SINGLE);
    screen_stack_goto_locked(mselect_screen);
    frontend_settle();
    link_player_number = 2;
    // One step of the exchange here, on an open cable; the worker stays idle.
    serial_open(1, 5, SERIAL_DIRECT, SERIAL_IRQ_DEFAULT);
    secure_reset();
    link_exchange_state = 4;
    line->feed(peer.frame({50 + 25}));
    link_exchange_step();
    ASSERT_NE(mission_selected, nullptr);
    EXPECT_EQ(mission_selected->number, 26);
    EXPECT_EQ(mselect_list->data.select, 25);
    EXPECT_EQ(link_exchange_state, 4);
    mission_list_head = nullptr;
    mission_selected = nullptr;
}

} // namespace

namespace {

TEST_F(TwoPlayerScreen, LeavingTheDebriefingReturnsToThisScreenReadyToStartAgain)
{
    ui_object *start = find("Start Game");
    ASSERT_NE(start, nullptr);
    object_set_attrs(start, {TAG_STATE, 1, TAG_END});
    // The flight's screens over this one, the debriefing on top.
    screen_stack_goto(mselect_screen);
    frontend_debrief_exit(GAME_LEADER_WINGMAN);
    EXPECT_EQ(frontend_stack(), (std::vector<std::string>{"Main Screen", "Combat Screen", "Two Player Screen"}));
    EXPECT_EQ(object_get_state(start), 0);
    // Its face is a picture with the label painted on: no text over it.
    EXPECT_EQ(text_of("Start Game"), "");
    EXPECT_NE(map_exit_button->flags & OBJ_VISIBLE, 0u);
    EXPECT_EQ(debrief_exit_button->flags & OBJ_VISIBLE, 0u);
}

TEST_F(TwoPlayerScreen, AfterAHeadToHeadFlightTheGameModeControlIsLetGoAndShowsTheChoice)
{
    ui_object *minus = find("Game mode text area minus");
    ui_object *plus = find("Game mode text area plus");
    ASSERT_NE(minus, nullptr);
    ASSERT_NE(plus, nullptr);
    // A choice the other machine changed while this one flew, the buttons
    // left down.
    for (int32_t choice : {2, 1}) {
        link_game_choice = choice;
        object_set_attrs(minus, {TAG_STATE, 1, TAG_END});
        object_set_attrs(plus, {TAG_STATE, 1, TAG_END});
        object_set_text(find("Game mode text area"), "");
        game_mode = GAME_HEAD_TO_HEAD;
        netgame_after_flight();
        EXPECT_EQ(object_get_state(minus), 0);
        EXPECT_EQ(object_get_state(plus), 0);
        EXPECT_EQ(text_of("Game mode text area"), choice == 2 ? "Single Missions" : "Combat");
    }
    game_mode = 0;
}

// After a link flight the exchange goes round for as long as the machines
// stay linked, the other machine answering every round. Each round waits
// for the next tick of the clock: a scripted run's clock moves only when
// every thread waits, and the exchange holds it still while it waits for
// the other machine, so a worker that went round again at once left the
// clock standing (the run hung on the two-player screen after its first
// link flight). One round a tick also keeps two machines' clocks in step.
TEST_F(TwoPlayerScreen, TheLinkExchangeGoesRoundOnceATick)
{
    // A round sends one byte in a frame of six and waits for the answer.
    constexpr int32_t ROUND_BYTES = 6;
    std::vector<int32_t> round_ticks;
    int32_t written = 0;
    line->on_write = [this, &written, &round_ticks](uint8_t) {
        if (++written % ROUND_BYTES != 0)
            return;
        round_ticks.push_back(ticks_now());
        line->feed(peer.frame({0}));
    };
    serial_open(com_port, baud_index, SERIAL_DIRECT, irq_index);
    link_game = 1;
    link_resync_start();
    // The worker wakes and goes round: a few rounds, however long a loaded
    // machine takes to give the worker its turns.
    constexpr size_t ROUNDS = 4;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (round_ticks.size() < ROUNDS && std::chrono::steady_clock::now() < give_up)
        thread_sleep(1);
    modem_command = MODEM_CMD_NONE;
    thread_sleep(2);
    line->on_write = nullptr;
    EXPECT_GE(round_ticks.size(), ROUNDS);
    int32_t same_tick = 0;
    for (size_t i = 1; i < round_ticks.size(); ++i)
        same_tick += round_ticks[i] <= round_ticks[i - 1] ? 1 : 0;
    EXPECT_EQ(same_tick, 0) << "of " << round_ticks.size() << " rounds";
}

// Over the network the other machine's position event names its own
// position: this machine takes the other one, so that both start (a start
// with equal positions is refused "Must select different ranks").
TEST_F(TwoPlayerScreen, APositionEventLeavesTheOtherPositionAndBothStart)
{
    const uint8_t own[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x10, 0};
    const uint8_t other[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x20, 0};
    net_type = NET_TYPE_IPX;
    net_register_sender(own);
    net_mark_self(own);
    ASSERT_EQ(net_register_sender(other), 1);
    net_node_greet(1);
    net_active = 1;
    net_self_index = 0;
    link_connection_choice = CONNECTION_NETWORK;
    link_game_choice = 1;
    net_apply_game_mode();
    ASSERT_EQ(game_mode, GAME_HEAD_TO_HEAD);
    for (int32_t peer_position : {0, 1, 1, 0}) {
        SCOPED_TRACE(peer_position);
        net_packet p{};
        p.node = 1;
        p.length = NETMSG_SIZE;
        netwire_put(p.data, NETMSG_TYPE, NETMSG_MENU_EVENT);
        netwire_put(p.data, NETMSG_INDEX, 1);
        netwire_put(p.data, NETMSG_MENU_CODE, NETMENU_POSITION_FIRST + peer_position);
        netwire_put(p.data, NETMSG_MENU_EVENT_AT, EV_SELECT);
        apnet_receive_dispatch(&p);
        EXPECT_EQ(link_position, 1 - peer_position);
        EXPECT_EQ(link_player_number, 2 - peer_position);
        EXPECT_EQ(link_peer_number, peer_position + 1);
        int32_t flights = frontend_recorded.flights;
        modem_messages_clear();
        netgame_start();
        EXPECT_FALSE(shown("Must select different ranks"));
        EXPECT_EQ(frontend_recorded.flights, flights + 1);
        screen_stack_count = 0;
        screen_stack_goto_locked(main_screen);
        screen_stack_goto_locked(combat_screen);
        screen_stack_goto_locked(twoplayer_screen);
    }
    for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
        if (net_nodes[i].in_use)
            net_drop_node(i);
    net_type = NET_TYPE_NONE;
    net_active = 0;
    net_self_index = -1;
    game_mode = GAME_SINGLE;
}

} // namespace

// The message line on a scripted clock, the typed line, where chat goes, the
// drawn pixels and text from peers.
#include <cstring>
#include <functional>

#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/network/netnode.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "msgline_fixture.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/netwire.h"
#include "source/fxgloop.h"
#include "source/menus/debrief/judge.h"

namespace {

const std::string BLANKS(78, ' ');

// One step of the scripted clock: the time, the lines added then, and what
// the frame's update shows afterwards (nothing when wiped).
struct clock_step {
    int32_t time;
    std::vector<std::string> add;
    bool drawn;
    std::vector<std::string> lines;
};

TEST_F(MsglineTest, LinesScrollAndWipeOnTheClock)
{
    const std::vector<clock_step> steps = {
        // A sixth message pushes the first one out.
        {0, {"one", "two", "three", "four", "five", "six"}, true, {"two", "three", "four", "five", "six"}},
        // Five seconds and no more: nothing moves; a tick later the lines
        // move up and the bottom shows "> ".
        {1000, {}, true, {"two", "three", "four", "five", "six"}},
        {1001, {}, true, {"three", "four", "five", "six", "> "}},
        {2001, {}, true, {"three", "four", "five", "six", "> "}},
        {2002, {}, true, {"four", "five", "six", "> ", "> "}},
        // A message restarts both clocks.
        {2100, {"seven"}, true, {"five", "six", "> ", "> ", "seven"}},
        {3100, {}, true, {"five", "six", "> ", "> ", "seven"}},
        // Thirty seconds after the last message: wiped, nothing drawn.
        {8100, {}, true, {"six", "> ", "> ", "seven", "> "}},
        {8101, {}, false, {BLANKS, BLANKS, BLANKS, BLANKS, "> "}},
        // The next message shows under the previous last line.
        {9000, {"eight"}, true, {BLANKS, BLANKS, BLANKS, "> ", "eight"}},
    };
    for (const clock_step &s : steps) {
        game_time = s.time;
        for (const std::string &line : s.add)
            msgline_add(line.c_str());
        EXPECT_EQ(msgline_update(), s.drawn ? 1 : 0) << "at " << s.time;
        EXPECT_EQ(shown(), s.lines) << "at " << s.time;
    }
}

// Nothing shows before the flight's first message, and then nothing of the
// last flight: its lines do not move up above the new one.
TEST_F(MsglineTest, NothingShowsBeforeTheFlightsFirstMessage)
{
    msgline_add("last flight");
    msgline_flight_start();
    EXPECT_EQ(msgline_update(), 0);
    msgline_add("first");
    EXPECT_EQ(msgline_hidden, 0);
    EXPECT_EQ(msgline_update(), 1);
    EXPECT_EQ(shown(), (std::vector<std::string>{BLANKS, BLANKS, BLANKS, BLANKS, "first"}));
}

// Typing: keys pressed after Shift+M, the line typed and what Enter does.
struct typing_case {
    const char *name;
    std::function<void()> keys;
    int32_t typing;
    std::string typed; // the typed line's first typed_length characters
    std::vector<std::string> chat;
};

TEST_F(MsglineTest, TypedLineTakesKeysAsTheyCome)
{
    const std::vector<typing_case> cases = {
        {"backspace on an empty line", [] { press(KEY_BACKSPACE); }, 1, "", {}},
        {"backspace and delete", [] { type("abcd"), press(KEY_BACKSPACE), press(KEY_DELETE), type("x"); }, 1, "abx",
         {}},
        {"the 81st character", [] { type(std::string(80, 'a') + "bc"); }, 1, std::string(80, 'a'), {}},
        {"shift and capitals", [] { type("Hi There!"); }, 1, "Hi There!", {}},
        {"control and alt keys type nothing", [] { press(0x1E | KEY_CTRL), press(0x1E | KEY_ALT); }, 1, "", {}},
        {"escape", [] { type("abc"), press(KEY_ESCAPE); }, 0, "", {}},
        {"enter sends", [] { type("hello"), press(KEY_ENTER); }, 0, "", {"hello"}},
        {"keys after enter are taken", [] { press(KEY_ENTER), type("zz"); }, 0, "", {""}},
    };
    for (const typing_case &c : cases) {
        sent_chat.clear();
        msgline_start_typing();
        c.keys();
        msgline_input();
        EXPECT_EQ(msgline_typing, c.typing) << c.name;
        EXPECT_EQ(std::string(msgline_typed, (size_t)msgline_typed_length), c.typed) << c.name;
        EXPECT_EQ(sent_chat, c.chat) << c.name;
        input_clear();
        msgline_typing = 0;
    }
}

TEST_F(MsglineTest, EnteredLineIsEndedZeroPaddedAndRecalled)
{
    enter("/quack");
    EXPECT_EQ(msgline_info_on, 1);
    EXPECT_EQ(msgline_previous_length, 6);
    for (int32_t i = 6; i < MSGLINE_TEXT_SIZE; i++)
        ASSERT_EQ(msgline_typed[i], 0) << "byte " << i;
    // The up arrow brings the line back, ready to be entered again.
    msgline_start_typing();
    press(KEY_UP);
    msgline_input();
    EXPECT_EQ(std::string(msgline_typed, (size_t)msgline_typed_length), "/quack");
    press(KEY_ENTER);
    msgline_input();
    EXPECT_EQ(msgline_info_on, 0);
    EXPECT_EQ(answers, (std::vector<std::string>{"Quack messages are ON.", "Quack messages are OFF."}));
}

// Where an entered chat line goes, by game mode, link and connection.
enum chat_route { ROUTE_NETWORK, ROUTE_LINK, ROUTE_HERE };
struct route_case {
    int32_t mode;
    uint8_t link;
    int32_t connection;
    chat_route route;
};

TEST_F(MsglineTest, ChatGoesByModeAndConnection)
{
    const route_case cases[] = {
        {GAME_SINGLE, 0, CONNECTION_NONE, ROUTE_NETWORK},
        {GAME_DEATH_MATCH, 0, CONNECTION_NETWORK, ROUTE_NETWORK},
        {GAME_CAPTURE_FLAG, 0, CONNECTION_NETWORK, ROUTE_NETWORK},
        {GAME_HEAD_TO_HEAD, 1, CONNECTION_SERIAL, ROUTE_LINK},
        {GAME_LEADER_WINGMAN, 1, CONNECTION_MODEM, ROUTE_LINK},
        {GAME_LINK_LEADER_WINGMAN, 1, CONNECTION_SERIAL, ROUTE_LINK},
        {GAME_HEAD_TO_HEAD, 1, CONNECTION_NETWORK, ROUTE_LINK},
        {GAME_PILOT_GUNNER, 1, CONNECTION_SERIAL, ROUTE_HERE},
        {GAME_PILOT_GUNNER, 1, CONNECTION_MODEM, ROUTE_HERE},
        {GAME_PILOT_GUNNER, 1, CONNECTION_NETWORK, ROUTE_NETWORK},
    };
    for (const route_case &c : cases) {
        game_mode = c.mode;
        link_game = c.link;
        connection_type = c.connection;
        sent_chat.clear();
        msgline_link_chat = 0;
        std::memset(msgline_text, 0, sizeof msgline_text);
        enter("over here");
        const std::string where = "mode " + std::to_string(c.mode) + " connection " + std::to_string(c.connection);
        EXPECT_EQ(sent_chat.size(), c.route == ROUTE_NETWORK ? 1u : 0u) << where;
        EXPECT_EQ(msgline_link_chat, c.route == ROUTE_LINK ? 1 : 0) << where;
        EXPECT_EQ(shown().back(), c.route == ROUTE_HERE ? "> ME: over here" : "") << where;
        if (c.route == ROUTE_LINK) {
            // The link's 90 bytes: the line, then zeros.
            EXPECT_STREQ(msgline_typed, "over here");
            for (int32_t i = 9; i < MSGLINE_LINK_CHAT_SIZE; i++)
                ASSERT_EQ(msgline_typed[i], 0) << where;
        }
    }
}

// ---- Pixels ----

constexpr int32_t CANVAS_W = 640, CANVAS_H = 480;
constexpr uint8_t BACKGROUND = 200, TEXT = 7, OUTLINE = 0;

class MsglinePixels : public MsglineTest {
protected:
    void SetUp() override
    {
        MsglineTest::SetUp();
        canvas = screen_create(CANVAS_W, CANVAS_H);
        previous = screen_current();
        screen_select(canvas);
        screen_clip_full();
        glide = gfx_glide_mode;
        gfx_glide_mode = 0;
    }
    void TearDown() override
    {
        gfx_glide_mode = glide;
        screen_select(previous);
        screen_free(canvas);
        MsglineTest::TearDown();
    }
    screen_record *canvas = nullptr;
    screen_record *previous = nullptr;
    int32_t glide = 0;
};

// The expected picture: a glyph's bits stamped at each offset in turn.
void stamp(std::vector<uint8_t> &image, char c, int32_t x, int32_t y, uint8_t colour)
{
    for (int32_t r = 0; r < 9; r++)
        for (int32_t col = 0; col < 5; col++)
            if (font_glyphs_5x9[(size_t)c * 9 + (size_t)r] & (0x80 >> col))
                image[(size_t)(y + r) * CANVAS_W + (size_t)(x + col)] = colour;
}

TEST_F(MsglinePixels, OutlineLevelsDrawTheirCopiesAndTheShadow)
{
    // The outline copies, level 8 first; level n draws the last n.
    const int32_t copies[8][2] = {{2, 0}, {0, 0}, {1, -1}, {1, 1}, {0, 1}, {2, -1}, {0, -1}, {2, 1}};
    msgline_colour = TEXT;
    msgline_add("W");
    for (int32_t level : {0, 1, 8}) {
        msgline_shadow = level;
        screen_clear(0x01010101u * BACKGROUND);
        msgline_paint();
        std::vector<uint8_t> expected((size_t)CANVAS_W * CANVAS_H, BACKGROUND);
        const int32_t y = 10 * (msgline_lines - 1);
        for (int32_t k = 8 - level; k < 8; k++)
            stamp(expected, 'W', copies[k][0], y + copies[k][1], OUTLINE);
        stamp(expected, 'W', 2, y + 1, OUTLINE);
        stamp(expected, 'W', 1, y, TEXT);
        for (int32_t py = 0; py < CANVAS_H; py++)
            for (int32_t px = 0; px < CANVAS_W; px++)
                ASSERT_EQ(screen_rows[py][px], expected[(size_t)py * CANVAS_W + (size_t)px])
                    << "level " << level << " at " << px << "," << py;
    }
}

TEST_F(MsglinePixels, TypedLineShowsUnderTheLinesWithItsCursor)
{
    msgline_start_typing();
    type("I");
    msgline_input();
    screen_clear(0x01010101u * BACKGROUND);
    msgline_paint();
    // ":- I" at (1, 55) in colour 1; the cursor after the one typed
    // character at (26, 58), its shade at (27, 59).
    std::vector<uint8_t> expected((size_t)CANVAS_W * CANVAS_H, BACKGROUND);
    stamp(expected, '_', 26, 58, 1);
    stamp(expected, '_', 27, 59, OUTLINE);
    const int32_t around[8][2] = {{0, 0}, {2, 0}, {1, 1}, {1, -1}, {0, -1}, {0, 1}, {2, 1}, {2, -1}};
    const char *text = ":- I";
    for (const auto &o : around)
        for (int32_t i = 0; text[i]; i++)
            stamp(expected, text[i], o[0] + 6 * i, 55 + o[1], OUTLINE);
    for (int32_t i = 0; text[i]; i++)
        stamp(expected, text[i], 1 + 6 * i, 55, 1);
    for (int32_t py = 0; py < 80; py++)
        for (int32_t px = 0; px < 60; px++)
            ASSERT_EQ(screen_rows[py][px], expected[(size_t)py * CANVAS_W + (size_t)px]) << px << "," << py;
}

// ---- Text from peers ----

TEST_F(MsglineTest, LongTextIsCutToALine)
{
    const std::string long_text(300, 'q');
    msgline_add(long_text.c_str());
    EXPECT_EQ(shown().back(), std::string(99, 'q'));
    // A link chat line of 90 bytes without a zero.
    char link_chat[MSGLINE_LINK_CHAT_SIZE + 8];
    std::memset(link_chat, 'L', sizeof link_chat);
    msgline_add_peer(link_chat, MSGLINE_LINK_CHAT_SIZE);
    EXPECT_EQ(shown().back(), std::string(MSGLINE_LINK_CHAT_SIZE, 'L'));
}

class MsglinePeer : public MsglineTest {
protected:
    void SetUp() override
    {
        MsglineTest::SetUp();
        net_active = 1;
        net_client_server = 0;
        game_mode = GAME_DEATH_MATCH;
        flight_running = 1;
        net_self_index = 0;
        // Player 1 on node 1: he has said hello and is in the game.
        for (uint8_t last : {0x10, 0x20}) {
            const uint8_t address[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, last, 0};
            net_register_sender(address);
        }
        net_node_greet(1);
        net_player_table[1].flags = 1u << NET_PLAYER_INDEX_SHIFT;
    }
    void TearDown() override
    {
        for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
            if (net_nodes[i].in_use)
                net_drop_node(i);
        net_player_table[1] = net_player{};
        flight_running = 0;
        net_self_index = -1;
        MsglineTest::TearDown();
    }
    // A chat message (41) from player 1 with the given name and text bytes.
    static void chat_from_peer(const char *name, size_t name_bytes, const std::string &text)
    {
        net_packet p{};
        p.node = 1;
        p.length = NETMSG_SIZE;
        netwire_put(p.data, NETMSG_TYPE, NETMSG_CHAT);
        netwire_put(p.data, NETMSG_INDEX, 1);
        std::memcpy(p.data + NETMSG_NAME, name, name_bytes);
        std::memcpy(p.data + NETMSG_CHAT_TEXT, text.data(), text.size());
        apnet_receive_dispatch(&p);
    }
};

TEST_F(MsglinePeer, ChatFromAPeerIsCutAndNeverRun)
{
    // An unterminated name and 80 characters of text with no zero.
    chat_from_peer("LONGNAMEXYZW", 12, std::string(NETMSG_CHAT_SIZE, 'x'));
    const std::string line = shown().back();
    EXPECT_EQ(line, "> LONGNAME : " + std::string(NETMSG_CHAT_SIZE, 'x'));
    // A peer's command is shown, not run.
    chat_from_peer("PEER", 5, std::string("/success") + '\0');
    EXPECT_EQ(shown().back(), "> PEER : /success");
    EXPECT_EQ(debrief_force_success, 0);
}

} // namespace

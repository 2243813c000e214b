// The message panel: order by priority, ageing only while shown, the limit
// of 16 lines, pinned lines, the idle lines, and its life around flights.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/debug/fatal.h"
#include "source/avionics/ils.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/weapons/apweapon.h"

namespace {

// Each test starts from an empty panel in the single-player flow and the cockpit view. With
// frame_ticks at 100, each update takes 100 from a shown line's life, so a life of 300 lasts three
// updates.
struct MessagePanelTest : testing::Test {
    void SetUp() override
    {
        message_panel_init();
        frame_ticks = 100;
        gameflow_state = GAMEFLOW_SINGLE;
        selected_waypoint = nullptr;
        view_mode = VIEW_COCKPIT;
    }
    void TearDown() override { message_panel_free(); }
    // Composes before reading, so the line reflects the panel's state at that moment. Trailing
    // blanks are trimmed because composed lines are padded to the panel's width of 17 characters.
    static std::string line(int i)
    {
        message_panel_compose();
        std::string s = message_panel.lines[i];
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
};

// Priority 4 goes above both priority-2 lines. A and C share priority 2, so they keep the order in
// which they were posted.
TEST_F(MessagePanelTest, HigherPriorityFirstOlderFirstWhenEqual)
{
    message_panel_print("A", 2, 400);
    message_panel_print("B", 4, 400);
    message_panel_print("C", 2, 400);
    EXPECT_EQ(line(0), "B");
    EXPECT_EQ(line(1), "A");
    EXPECT_EQ(line(2), "C");
}

TEST_F(MessagePanelTest, WaitingLinesDoNotAge)
{
    for (const char *t : {"L1", "L2", "L3", "L4", "L5"})
        message_panel_print(t, 1, 300);
    // This compose shows L1 to L3, and only shown lines age. Three updates of 100 each end L1 to
    // L3's life of 300, while L4 and L5 still hold all 300.
    message_panel_compose();
    message_panel_update();
    message_panel_update();
    EXPECT_EQ(line(0), "L1");
    message_panel_update(); // L1-L3 reach 0 and go; L4 moves up unaged
    EXPECT_EQ(line(0), "L4");
    EXPECT_EQ(line(1), "L5");
    message_panel_update();
    message_panel_update();
    EXPECT_EQ(line(0), "L4");
    message_panel_update();
    EXPECT_EQ(message_panel.count, 0);
}

// Ten updates pass with no compose, so the line's 200 is untouched. Once line() composes it, two
// updates of 100 use it up.
TEST_F(MessagePanelTest, LineKeepsItsLifeUntilShown)
{
    message_panel_print("WAIT", 1, 200);
    for (int i = 0; i < 10; i++)
        message_panel_update(); // never composed: outside the cockpit
    EXPECT_EQ(line(0), "WAIT");
    message_panel_update();
    message_panel_update();
    EXPECT_EQ(message_panel.count, 0);
}

TEST_F(MessagePanelTest, SeventeenthPostIsLostAndLongTextsAreCut)
{
    // The panel holds 16 lines. The 17th post is dropped despite its higher priority, so X rather
    // than LOST leads.
    for (int i = 0; i < 16; i++)
        message_panel_print("X", 1, 100);
    message_panel_print("LOST", 9, 100);
    EXPECT_EQ(message_panel.count, 16);
    EXPECT_EQ(line(0), "X");
    message_panel_init();
    message_panel_print("A very long line of text that goes on and on", 1, 100);
    // The stored text keeps 31 characters. The shown line is upper-cased and cut to 17, and the
    // helper trims the trailing blank.
    EXPECT_EQ(std::strlen(message_panel.head->text), 31u);
    EXPECT_EQ(line(0), "A VERY LONG LINE"); // 17 characters, the last a blank
}

TEST_F(MessagePanelTest, PinnedLinesOnceAndGoneAtUnpin)
{
    // Pinning compares text, not pointers: the static string and the stack copy make one line.
    // Unpinning through the copy removes it.
    static const char warning[] = "Engine Fire";
    char copy[] = "Engine Fire";
    message_panel_pin(warning, 3);
    message_panel_pin(copy, 3);
    EXPECT_EQ(message_panel.count, 1);
    // Fifty compose-and-update rounds of 100 each show that a pinned line does not age.
    for (int i = 0; i < 50; i++) {
        message_panel_compose();
        message_panel_update();
    }
    EXPECT_EQ(line(0), "ENGINE FIRE");
    message_panel_unpin(copy);
    EXPECT_EQ(message_panel.count, 0);
}

TEST_F(MessagePanelTest, QuickStartScoreLine)
{
    // The quick-start flow replaces the idle lines with the score and weapon lines, the score
    // right-aligned in its field.
    gameflow_state = GAMEFLOW_QUICK_START;
    quickstart_score = 1234;
    weapon_current_type = 0;
    EXPECT_EQ(line(0), " --QUICKSTART--");
    EXPECT_EQ(line(1), "SCORE:       1234");
    EXPECT_EQ(line(2), "WPN:");
    // A number wider than its field is cut to the panel's width.
    quickstart_score = -2000000000;
    EXPECT_EQ(line(1), "SCORE:-2000000000");
    EXPECT_EQ(std::strlen(message_panel.lines[1]), 17u);
}

TEST_F(MessagePanelTest, IdleLinesWithAndWithoutWaypoint)
{
    // With no message, no waypoint and no airfield selected, the idle lines show only the empty
    // ILS line.
    EXPECT_EQ(line(0), "");
    EXPECT_EQ(line(1), "NO ILS   000.0 00");
    EXPECT_EQ(line(2), "");
    // The selected airfield's station, frequency and runway.
    ils_clear_airfields();
    airfield_record &a = airfield_table[0];
    a.tag = a.beacon[0].tag = ILS_BEACON_OBJECT;
    std::strcpy(a.name, "OSAN");
    std::strcpy(a.frequency, "110.5");
    a.beacon[0].runway = 9;
    ils_selected_airfield = 0;
    EXPECT_EQ(line(1), "OSAN     110.5 09");
    ils_clear_airfields();
    // The speed is shown divided by 432, so 432 * 350 shows 350KT. The altitude drops its low 8
    // bits, so 256 * 12000 + 255 shows 12000FT. The letter is upper-cased.
    waypoint wp{};
    wp.letter = 'b';
    wp.speed = 432 * 350;
    wp.altitude = 256 * 12000 + 255;
    selected_waypoint = &wp;
    EXPECT_EQ(line(0), " B: 350KT:12000FT");
    wp.speed = 432 * 123456;
    wp.altitude = 256 * 1234567;
    EXPECT_EQ(std::strlen(message_panel.lines[0]), 17u);
    message_panel_print("GONE", 1, 10);
    message_panel_compose();
    message_panel_update();
    EXPECT_EQ(line(2), "");
}

TEST_F(MessagePanelTest, RepeatedInitReusesItsNodesAndPostsAfterFreeAreIgnored)
{
    // A second init keeps the same node array and only empties the panel. After free, every call
    // is ignored and the nodes stay null.
    message_node *nodes = message_panel.nodes;
    message_panel_print("A", 1, 100);
    message_panel_init();
    EXPECT_EQ(message_panel.nodes, nodes);
    EXPECT_EQ(message_panel.count, 0);
    message_panel_free();
    message_panel_print("AFTER", 1, 100);
    message_panel_pin("AFTER", 1);
    message_panel_unpin("AFTER");
    message_panel_update();
    message_panel_compose();
    EXPECT_EQ(message_panel.nodes, nullptr);
    EXPECT_EQ(message_panel.count, 0);
}

TEST(MessagePanelDeathTest, DrawOutsideTheCockpitIsFatal)
{
    // debug_init sets up the fatal-error path that message_panel_draw takes in any view other than
    // the cockpit.
    debug_init();
    message_panel_init();
    view_mode = VIEW_CHASE;
    EXPECT_EXIT(message_panel_draw(), testing::ExitedWithCode(10), "Unknown view mode\\.");
    view_mode = VIEW_COCKPIT;
    message_panel_free();
}

} // namespace

// The front-end screens and their buttons, clicked as a player clicks them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "platform/net/udp.h"
#include "source/menus/logs/pilotlog.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "source/apnet/links.h"
#include "source/initgame.h"
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/notify.h"
#include "source/menus/prefscrn.h"
#include "source/models/models.h"
#include "source/weapons/apweapon.h"

namespace {

// Drives the built front end with real mouse clicks and checks where each button leads: the screen
// on top or the whole screen stack, the game flow, the quick-start and training flags, and the
// calls the recorders of frontend_wraps.cpp saw. Each test calls frontend_start, puts a screen
// over the main screen with open_over_main, then presses buttons by name with click. The fixture
// resets the front end after each test, so a test sets every flag it checks before clicking.
// Lookups go depth first under menu_root or under a screen.
ui_object *screen_named(const std::string &name) { return frontend_find(menu_root, name.c_str()); }

// Opens a screen over the main screen.
void open_over_main(ui_object *screen)
{
    // Cutting the count to zero drops whatever stack the previous click left, so the stack is
    // rebuilt from the main screen up.
    screen_stack_count = 0;
    screen_stack_goto_locked(main_screen);
    // Skipping main_screen here keeps it from being pushed twice when a test opens the main screen
    // itself.
    if (screen != main_screen)
        screen_stack_goto_locked(screen);
    // Settling lets the showing actions and repaints finish, so the next click lands on a screen
    // at rest.
    frontend_settle();
}

void click(ui_object *screen, const char *button)
{
    // The gtest assertion below returns from this helper only; the test is marked failed but goes
    // on.
    ui_object *b = frontend_find(screen, button);
    ASSERT_NE(b, nullptr) << button;
    frontend_click(b);
}

TEST(FrontEnd, ButtonsLeadToTheirScreens)
{
    frontend_start();
    // The lobby opens channel 0: its hellos stay on this machine.
    udp_set_broadcast(0x7FFFFFFF);
    // One row is one click: from which screen, which button, and what must follow.
    struct row {
        const char *from;
        const char *button;
        const char *to;      // the screen on top afterwards
        int32_t gameflow;    // afterwards (-1: not checked)
    };
    const row rows[] = {
        {"Main Screen", "Quick Button", "Quick Start Screen", -1},
        {"Main Screen", "Combat Button", "Combat Screen", 0},
        {"Main Screen", "Small Help Button", "Help page 1", -1},
        {"Main Screen", "Small Quit Button", "Exit Screen", -1},
        {"Main Screen", "Small Prefs Button", "Preferences Screen", -1},
        {"Main Screen", "Small Log Button", "Log Screen", -1},
        {"Main Screen", "Small Recog Button", "Vehicle Recognition Screen", -1},
        {"Quick Start Screen", "Small Back Button", "Main Screen", -1},
        {"Quick Start Screen", "Small Quit Button", "Exit Screen", -1},
        {"Combat Screen", "Single Missions Button", "Game Screen", 3},
        {"Combat Screen", "Campaign Button", "Game Screen", 4},
        {"Combat Screen", "Network Button", "DeathMatch Screen", 5},
        {"Combat Screen", "Small Back Button", "Main Screen", -1},
        {"Game Screen", "Small Back Button", "Main Screen", -1},
        {"Exit Screen", "Don't Quit Game", "Main Screen", -1},
        {"Situation Screen", "Small Help Button", "Help page 1", -1},
        {"Situation Screen", "Small Back Button", "Main Screen", -1},
    };
    for (const row &r : rows) {
        ui_object *from = screen_named(r.from);
        ASSERT_NE(from, nullptr) << r.from;
        open_over_main(from);
        // The flow is cleared before each click, so an expected flow of 3, 4 or 5 can only come
        // from this row's button and not from an earlier row.
        gameflow_set(GAMEFLOW_NONE);
        click(from, r.button);
        EXPECT_EQ(frontend_top(), r.to) << r.from << " / " << r.button;
        if (r.gameflow >= 0) {
            EXPECT_EQ(gameflow_get(), r.gameflow) << r.from << " / " << r.button;
        }
        // The screen on top must also be shown, not only pushed.
        EXPECT_EQ(object_is_visible(screen_named(r.to)), 1) << r.to;
    }
}

TEST(FrontEnd, HelpPagesFormARing)
{
    frontend_start();
    // Index 0 stays empty so that page[n] is the screen named "Help page n".
    ui_object *page[5] = {nullptr, help_pages[0], help_pages[1], help_pages[2], help_pages[3]};
    // Back on page 1 lands on page 4 with pages 2 and 3 under it.
    open_over_main(page[1]);
    click(page[1], "Back Button");
    EXPECT_EQ(frontend_stack(), (std::vector<std::string>{"Main Screen", "Help page 1", "Help page 2",
                                                           "Help page 3", "Help page 4"}));
    // Forward on page 4 goes back round to page 1; Exit there leaves the help.
    click(page[4], "Forward Button");
    EXPECT_EQ(frontend_stack(), (std::vector<std::string>{"Main Screen", "Help page 1"}));
    click(page[1], "Exit Button");
    EXPECT_EQ(frontend_stack(), (std::vector<std::string>{"Main Screen"}));
    // Forward twice, then Exit on page 3 pops all three pages; Back pops one.
    open_over_main(page[1]);
    click(page[1], "Forward Button");
    click(page[2], "Forward Button");
    EXPECT_EQ(frontend_top(), "Help page 3");
    click(page[3], "Back Button");
    EXPECT_EQ(frontend_top(), "Help page 2");
    click(page[2], "Forward Button");
    click(page[3], "Exit Button");
    EXPECT_EQ(frontend_stack(), (std::vector<std::string>{"Main Screen"}));
    EXPECT_EQ(object_is_visible(main_screen), 1);
}

// Back-button vetoes for notify_set_back_check: 0 refuses, 1 allows.
int32_t refuse() { return 0; }
int32_t allow() { return 1; }

TEST(FrontEnd, TheBackButtonAsksTheVeto)
{
    frontend_start();
    // The main screen puts its own veto in while shown and takes it out when hidden.
    EXPECT_EQ(back_check, notify_back_allowed);
    open_over_main(combat_screen);
    EXPECT_EQ(back_check, nullptr);
    // With the refusing veto the back button must leave the combat screen on top.
    notify_set_back_check(refuse);
    click(combat_screen, "Small Back Button");
    EXPECT_EQ(frontend_top(), "Combat Screen");
    notify_set_back_check(allow);
    click(combat_screen, "Small Back Button");
    EXPECT_EQ(frontend_top(), "Main Screen");
    // Coming back to the main screen puts its own veto in again.
    EXPECT_EQ(back_check, notify_back_allowed);
}

TEST(FrontEnd, QuickStartsFlyTheirZoneScoredOrInvincible)
{
    frontend_start();
    // The count starts at 4; each of the three quick starts adds one, giving the 7 checked at the
    // end.
    run_count_set(4);
    struct row {
        bool invincible;
        const char *button;
        int32_t zone, mode;
    };
    const row rows[] = {{false, "Quick Start Warzone 1", 1, QUICKSTART_SCORED},
                        {true, "Quick Start Warzone 2", 2, QUICKSTART_INVINCIBLE},
                        {false, "Quick Start Warzone 3", 3, QUICKSTART_SCORED}};
    int32_t flights = 0;
    for (const row &r : rows) {
        open_over_main(quickstart_screen);
        // All three network flags are set to 1 before each click; a quick start must clear them,
        // so their sum is 0 afterwards.
        net_active = link_game = net_type = 1;
        // The toggle is pressed only when its state disagrees with the row, since each press
        // changes it.
        if ((object_get_state(invincible_toggle) != 0) != r.invincible)
            click(quickstart_screen, "Invincible button on");
        EXPECT_EQ(quickstart_invincible != 0, r.invincible);
        // These recorders are cleared per row, while flights is not, so it is compared with a
        // running count.
        frontend_recorded.war_zones.clear();
        frontend_recorded.quick_missions.clear();
        click(quickstart_screen, r.button);
        // The zone is selected before its quick-start mission loads, then the flight starts.
        EXPECT_EQ(frontend_recorded.quick_missions,
                  (std::vector<std::pair<int32_t, int32_t>>{{r.zone, QUICKSTART_AIR}}))
            << r.button;
        EXPECT_EQ(frontend_recorded.flights, ++flights) << r.button;
        EXPECT_EQ(frontend_recorded.flight_gameflow, GAMEFLOW_QUICK_START);
        EXPECT_EQ(frontend_recorded.flight_mode, r.mode);
        EXPECT_EQ(frontend_recorded.war_zones, std::vector<int32_t>{r.zone});
        EXPECT_EQ(net_active + link_game + net_type, 0);
    }
    EXPECT_EQ(run_count_get(), 7);
}

TEST(FrontEnd, TheKindButtonsChooseAirOrGround)
{
    frontend_start();
    open_over_main(main_screen);
    click(main_screen, "Quick Button");
    // Entering the quick-start screen leaves the kind at air.
    EXPECT_EQ(quickstart_type, QUICKSTART_AIR);
    click(quickstart_screen, "Gnd combat button");
    EXPECT_EQ(quickstart_type, QUICKSTART_GROUND);
    // The kind buttons act as a pair: choosing one leaves the other's state at 0.
    EXPECT_EQ(object_get_state(air_combat_button), 0);
    click(quickstart_screen, "Air combat button");
    EXPECT_EQ(quickstart_type, QUICKSTART_AIR);
    EXPECT_EQ(object_get_state(gnd_combat_button), 0);
}

TEST(FrontEnd, TrainingSetsUnlimitedWeaponsAndNoCrashes)
{
    frontend_start();
    // Each flag starts opposite to what training sets, so the checks below prove the click changed
    // it.
    weapons_unlimited = 0;
    no_crash = 0;
    quickstart_mode = QUICKSTART_SCORED;
    frontend_recorded.war_zones.clear();
    open_over_main(main_screen);
    click(main_screen, "Training Button");
    EXPECT_EQ(gameflow_get(), GAMEFLOW_TRAINING);
    EXPECT_EQ(weapons_unlimited, 1);
    EXPECT_EQ(no_crash, 1);
    EXPECT_EQ(quickstart_mode, QUICKSTART_OFF);
    // Training selects war zone 4, seen through the war-zone recorder.
    EXPECT_EQ(frontend_recorded.war_zones, std::vector<int32_t>{4});
    // The toggles then set each flag from their state.
    ui_object *weapons = object_create(UI_TOGGLE, main_screen, "weapons toggle", {TAG_STATE, 0, TAG_END});
    ui_object *crashes = object_create(UI_TOGGLE, main_screen, "crashes toggle", {TAG_STATE, 0, TAG_END});
    notify_training_weapons_toggle(weapons, nullptr);
    notify_training_crashes_toggle(crashes, nullptr);
    EXPECT_EQ(weapons_unlimited, 0);
    EXPECT_EQ(no_crash, 0);
    object_set_attrs(weapons, {TAG_STATE, 1, TAG_END});
    notify_training_weapons_toggle(weapons, nullptr);
    EXPECT_EQ(weapons_unlimited, 1);
}

TEST(FrontEnd, AMapWithoutAnActivePilotChangesNothing)
{
    frontend_start();
    // The default pilot, made inactive: the map leads to the log screen.
    const int32_t status = current_pilot->status;
    current_pilot->status = LOG_STATUS_INACTIVE;
    open_over_main(warzone_screen);
    gameflow_set(GAMEFLOW_SINGLE);
    frontend_recorded.war_zones.clear();
    // The picture name is copied before the click so it can be compared after it: a map without an
    // active pilot must not change the situation screen.
    const std::string picture = situation_screen->data.file_name;
    click(warzone_screen, "Korea Map");
    EXPECT_TRUE(frontend_recorded.war_zones.empty());
    EXPECT_EQ(std::string(situation_screen->data.file_name), picture);
    EXPECT_EQ(std::string(situation_bottom[BOTTOM_HELP]->data.file_name), "menuscrn\\mi_help.bbm");
    EXPECT_EQ(frontend_top(), "Log Screen");
    current_pilot->status = status;
}

TEST(FrontEnd, TheMovieButtonGoesRoundTheEightMovies)
{
    frontend_start();
    pref_animations = 0;
    // Starting at 6, three clicks trace 6 to 7, 7 to 8, and past the eighth movie back to 1.
    animation_index = 6;
    open_over_main(main_screen);
    click(main_screen, "Small Anims Button");
    EXPECT_EQ(animation_index, 7);
    click(main_screen, "Small Anims Button");
    EXPECT_EQ(animation_index, 8);
    click(main_screen, "Small Anims Button");
    EXPECT_EQ(animation_index, 1) << "past the eighth it starts again at the first";
    EXPECT_EQ(frontend_top(), "Main Screen");
}

TEST(FrontEnd, ShowingTheCombatScreenClearsTheGameFlow)
{
    frontend_start();
    // The flow is set to campaign first, so NONE afterwards can only come from showing the combat
    // screen.
    gameflow_set(GAMEFLOW_CAMPAIGN);
    open_over_main(main_screen);
    click(main_screen, "Combat Button");
    EXPECT_EQ(gameflow_get(), GAMEFLOW_NONE);
}

TEST(FrontEnd, TheRemoteLabelSitsAtTheTopRightCorner)
{
    frontend_start();
    // On the 640-wide display the label spans x 520 to 640 from the top edge, 120 pixels wide, and
    // starts hidden.
    EXPECT_EQ(warzone_remote_message->x1, 640 - 120);
    EXPECT_EQ(warzone_remote_message->x2, 640);
    EXPECT_EQ(warzone_remote_message->y1, 0);
    EXPECT_EQ(object_visible_flag(warzone_remote_message), 0);
}

} // namespace

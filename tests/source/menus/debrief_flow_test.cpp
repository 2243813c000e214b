// Around a flight in the front end: the training toggles show what is set,
// the map shows one exit, a flight that left nothing to judge asks nothing,
// and a logged campaign mission goes back to the war-zone choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "source/apnet/apnet.h"
#include "source/initgame.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/debrief/judge.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/logscrn.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/models/models.h"
#include "source/weapons/apweapon.h"

namespace {

void to_training_list()
{
    screen_stack_count = 0;
    screen_stack_goto_locked(main_screen);
    frontend_settle();
    frontend_click(frontend_find(main_screen, "Training Button"));
    frontend_settle();
    ASSERT_EQ(frontend_top(), "Missions Select Screen");
}

// "Free Arms" and "No Crash" switched off stay off when the list comes back
// after a training mission's map (whose own file asks for unlimited
// weapons): each toggle shows the flag it sets.
TEST(AroundAFlight, TheTrainingTogglesShowWhatIsSet)
{
    frontend_start();
    to_training_list();
    EXPECT_EQ(object_get_state(training_weapons_toggle), 1) << "training starts with unlimited weapons";
    EXPECT_EQ(object_get_state(training_crashes_toggle), 1) << "and without crashes";
    frontend_click(training_weapons_toggle);
    frontend_click(training_crashes_toggle);
    frontend_settle();
    EXPECT_EQ(weapons_unlimited, 0);
    EXPECT_EQ(no_crash, 0);
    for (int pass = 0; pass < 2; pass++) {
        mission_infinite_weapons = 1; // a training mission's map opened
        screen_stack_goto(map_screen);
        frontend_click(map_exit_button);
        frontend_settle();
        ASSERT_EQ(frontend_top(), "Missions Select Screen");
        EXPECT_EQ(object_get_state(training_weapons_toggle), 0) << "pass " << pass;
        EXPECT_EQ(object_get_state(training_crashes_toggle), 0) << "pass " << pass;
        EXPECT_EQ(weapons_unlimited, 0);
        EXPECT_EQ(no_crash, 0);
    }
    mission_infinite_weapons = 0;
}

// The map shows one exit at a time: its own outside a debriefing (the
// training entry restores local control), the debriefing's during one. A
// debriefing of a flight without records leaves on Exit without asking
// "Do you wish to log this mission?".
TEST(AroundAFlight, TheMapHasOneExitAndAFlightWithNothingToJudgeAsksNothing)
{
    frontend_start();
    to_training_list();
    EXPECT_TRUE(object_visible_flag(map_exit_button));
    EXPECT_FALSE(object_visible_flag(debrief_exit_button)) << "no debriefing shows";
    screen_stack_goto(map_screen);
    game_mode = GAME_SINGLE;
    debrief_free_records();
    debrief_evaluate();
    frontend_settle();
    EXPECT_TRUE(object_visible_flag(debrief_exit_button));
    EXPECT_FALSE(object_visible_flag(map_exit_button));
    frontend_click(debrief_exit_button);
    frontend_settle();
    EXPECT_FALSE(object_visible_flag(log_question_box));
    EXPECT_EQ(frontend_top(), "Missions Select Screen") << "left without a question";
    EXPECT_TRUE(object_visible_flag(map_exit_button));
    EXPECT_FALSE(object_visible_flag(debrief_exit_button));
    EXPECT_EQ(debrief_showing, 0);
}

// A campaign mission is logged as the debriefing's Exit is pressed, and the
// logging goes back to the screen before the campaign's situation: a pilot
// missing in action lands on the log screen over the war-zone choice, so
// Back cannot reach the situation screen's "Load Mission" with him.
TEST(AroundAFlight, ALoggedCampaignMissionReturnsToTheWarZoneChoice)
{
    frontend_start();
    pilot_log *pilot = log_new();
    log_set_call_sign(pilot, "Cougar");
    pilot->rank = 2;
    pilot->status = LOG_STATUS_ACTIVE;
    pilot->campaign_zone = WAR_ZONE_CYPRUS;
    log_set_campaign_level(pilot, 3);
    log_set_campaign_lives(pilot, 3);
    log_select_current(pilot);
    // The war zone's world: the logging reloads its ground objects.
    frontend_real_loads = true;
    set_war_zone(WAR_ZONE_CYPRUS);
    frontend_real_loads = false;
    mission_number = 4;
    log_add_campaign_mission(pilot, mission_number);
    screen_stack_count = 0;
    for (ui_object *s : {main_screen, combat_screen, warzone_screen, situation_screen, map_screen})
        screen_stack_goto_locked(s);
    frontend_settle();
    // As the "Campaign Button" sets it, once the combat screen has shown.
    gameflow_set(GAMEFLOW_CAMPAIGN);
    debrief_result = DEBRIEF_FAILURE;
    debrief_lost = 1;
    debrief_pilot_fate = FATE_MISSING;
    debrief_flight_ticks = 400;
    debrief_finish();
    frontend_settle();
    EXPECT_EQ(log_get_campaign_level(pilot), 2) << "logged: the front one level back";
    EXPECT_EQ(pilot->status, LOG_STATUS_MIA);
    const std::vector<std::string> expected = {"Main Screen", "Combat Screen", "Game Screen", "Log Screen"};
    EXPECT_EQ(frontend_stack(), expected);
    gameflow_set(GAMEFLOW_NONE);
    debrief_lost = 0;
    debrief_pilot_fate = FATE_NONE;
}

} // namespace

// Every sample briefing briefs: each braced command becomes an item, the
// FLY and ROTATE letters naming waypoints of the loaded mission's route. A
// training mission asks for no more targets than it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "missions_fixture.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/menus/brief/brief.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/warzone.h"

namespace {

TEST_F(MissionTest, EverySampleBriefingBriefsEachOfItsCommands)
{
    mission_list_load();
    int32_t briefed = 0, with_route_commands = 0;
    for (mission *m = mission_list_head; m != nullptr; m = m->next) {
        if (m->briefing == nullptr)
            continue;
        const std::string text = m->briefing;
        current_war_zone = m->war_zone;
        mission_load(m);
        brief_clear();
        brief_parse(m->briefing);
        const int32_t commands = (int32_t)std::count(text.begin(), text.end(), '{');
        int32_t items = 0;
        for (int32_t i = 0; i < brief_count; i++)
            items += brief_items[i].type != BRIEF_TEXT;
        EXPECT_EQ(items, commands) << m->title << " (" << m->number << "): " << text;
        EXPECT_GT(brief_count, 0) << m->title;
        briefed++;
        with_route_commands += text.find("{FLY") != std::string::npos || text.find("{ROTATE") != std::string::npos;
    }
    brief_clear();
    EXPECT_GT(briefed, 0);
    EXPECT_GT(with_route_commands, 0) << "the samples name waypoints";
}

// The debriefing counts the drones flagged KILL SUCCESS against the
// mission's SUCCESS COUNT: a lesson without such targets (the circuit, the
// route) must ask for none, or "Insufficient targets destroyed." fails it
// whatever the flight; one with targets asks for no more than it has.
TEST_F(MissionTest, EveryTrainingMissionAsksForNoMoreTargetsThanItHas)
{
    mission_list_load();
    int32_t lessons = 0, without_targets = 0;
    for (mission *m = mission_list_head; m != nullptr; m = m->next) {
        if (m->game_flow != GAMEFLOW_TRAINING)
            continue;
        current_war_zone = m->war_zone;
        mission_load(m);
        int32_t targets = 0;
        for (task *t = task_first(); t != nullptr; t = task_next(t))
            for (drone *d = task_first_drone(t); d != nullptr; d = drone_next(d))
                targets += (drone_get_flags(d) & DRONE_FLAG_KILL_SUCCESS) != 0;
        EXPECT_LE(mission_success_count, targets) << m->title;
        without_targets += targets == 0;
        lessons++;
    }
    EXPECT_EQ(lessons, 4);
    EXPECT_EQ(without_targets, 2) << "the circuit and the route";
}

} // namespace

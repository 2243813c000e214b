// Every sample briefing briefs: each braced command becomes an item, the
// FLY and ROTATE letters naming waypoints of the loaded mission's route.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "missions_fixture.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/menus/brief/brief.h"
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

} // namespace

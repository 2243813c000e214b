// The campaign's choice of its next mission, the destroyed-objects list and
// the war zone selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "library/3dvisual/scene.h"
#include "library/config/prefs.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/palette.h"
#include "missions_fixture.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/missions/campaign.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/warzone.h"

namespace {

class Campaign : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        // Only a non-null pilot is needed here: NoChoiceAnswers shows that a null current_pilot
        // makes the choice answer CAMPAIGN_NO_ZONE.
        current_pilot = reinterpret_cast<pilot_log *>(&pilot_storage);
        fakes.campaign.zone = 2;
        fakes.campaign.level = 3;
        fakes.campaign.lives = 2;
        fakes.campaign.seed = 1234;
    }
    void TearDown() override
    {
        // Cleared before the base TearDown, because it points into this fixture's own
        // pilot_storage, which is gone once the test object is destroyed.
        current_pilot = nullptr;
        MissionTest::TearDown();
    }

    // Campaign missions of Korea, level 3, in list order (the list is built
    // at its head, so they are added last first).
    void level_three(const std::vector<int32_t> &numbers)
    {
        // Walking backwards makes {4, 5, 6} add 6, then 5, then 4, so the list reads 4, 5, 6; zone
        // 2 and level 3 match the fixture's campaign state, so each of these can be chosen.
        for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) {
            mission *m = mission_new();
            m->war_zone = 2;
            m->game_flow = 4;
            m->campaign_level = 3;
            m->number = *n;
        }
    }

    // The numbers the choice gives over many seeds.
    std::set<int32_t> choices()
    {
        std::set<int32_t> got;
        // Each of 200 seeds must give a mission, the same one recorded in fakes.campaign.selected
        // and carrying the returned number, so the set holds every mission the choice can reach.
        for (int32_t seed = 0; seed < 200; seed++) {
            fakes.campaign.seed = seed;
            mission *m = nullptr;
            const int32_t n = campaign_choose_mission(&m);
            EXPECT_NE(m, nullptr);
            EXPECT_EQ(fakes.campaign.selected, m);
            if (m != nullptr) {
                EXPECT_EQ(m->number, n);
            }
            // The number goes in even when no mission came back, so a bad pick still shows in the
            // set compared by the caller.
            got.insert(n);
        }
        return got;
    }

    // Eight zeroed bytes: current_pilot points here, and NoChoiceAnswers starts m here so a
    // non-null value must be reset to nullptr by the choice.
    int64_t pilot_storage = 0;
};

TEST_F(Campaign, UntriedFirstThenFailedThenAny)
{
    level_three({4, 5, 6});
    // Another level and another zone stay out.
    mission *other = mission_new();
    // A level-2 mission in zone 2 and a level-3 mission in zone 1 must never appear among the
    // choices.
    other->war_zone = 2, other->game_flow = 4, other->campaign_level = 2, other->number = 9;
    other = mission_new();
    other->war_zone = 1, other->game_flow = 4, other->campaign_level = 3, other->number = 8;

    // With 4 absent from the states only 4 comes; with 5 at state 1 and the others at 3 only 5
    // comes; with no mission absent or at 1, all three can come.
    fakes.campaign.states = {{5, 2}, {6, 3}};
    EXPECT_EQ(choices(), std::set<int32_t>{4});
    fakes.campaign.states = {{4, 3}, {5, 1}, {6, 3}};
    EXPECT_EQ(choices(), std::set<int32_t>{5});
    fakes.campaign.states = {{4, 3}, {5, 4}, {6, 3}};
    EXPECT_EQ(choices(), (std::set<int32_t>{4, 5, 6}));
}

TEST_F(Campaign, OnlyTheFirstEightTakePart)
{
    // Ten missions at level three: the set must hold exactly eight numbers, and neither 9 nor 10.
    level_three({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const std::set<int32_t> got = choices();
    EXPECT_EQ(got.count(9) + got.count(10), 0u);
    EXPECT_EQ(got.size(), 8u);
}

// The pick is one step of the seed as stored: the same state always gives
// the same mission.
TEST_F(Campaign, SameSeedSameChoice)
{
    level_three({1, 2, 3, 4, 5});
    fakes.campaign.seed = 1234;
    mission *m = nullptr;
    const int32_t first = campaign_choose_mission(&m);
    // Repeated calls must not move fakes.campaign.seed, or the answer could differ between calls.
    for (int32_t i = 0; i < 5; i++)
        EXPECT_EQ(campaign_choose_mission(&m), first);
    // ((1234 * 1103515245 + 12345) >> 16 & 0x7fff) % 5, worked out by hand.
    const uint32_t step = 1234u * 1103515245u + 12345u;
    // Mod 2^32 the step is 233,191,843; shifted right by 16 that is 3558, and 3558 % 5 = 3, so the
    // fourth mission, number 4, is expected; the + 1 maps the list index to the numbers 1 to 5.
    EXPECT_EQ(first, (int32_t)((step >> 16) & 0x7fff) % 5 + 1);
}

TEST_F(Campaign, NoChoiceAnswers)
{
    level_three({1});
    struct {
        int32_t zone, level, lives, answer;
    } cases[] = {
        {0, 3, 2, CAMPAIGN_NO_ZONE}, {2, 0, 2, CAMPAIGN_LOST}, {2, 3, 0, CAMPAIGN_LOST},
        {2, 11, 2, CAMPAIGN_WON},    {2, 4, 2, CAMPAIGN_NO_MISSION},
    };
    // Zone 0 gives CAMPAIGN_NO_ZONE, level 0 or no lives CAMPAIGN_LOST, level 11 CAMPAIGN_WON, and
    // level 4, with only a level-3 mission, CAMPAIGN_NO_MISSION; m starts non-null so each answer
    // must also clear it.
    for (const auto &c : cases) {
        fakes.campaign.zone = c.zone, fakes.campaign.level = c.level, fakes.campaign.lives = c.lives;
        mission *m = reinterpret_cast<mission *>(&pilot_storage);
        EXPECT_EQ(campaign_choose_mission(&m), c.answer) << c.zone << " " << c.level << " " << c.lives;
        EXPECT_EQ(m, nullptr);
    }
    // Without a pilot the answer is CAMPAIGN_NO_ZONE even though the last case left zone 2 set.
    current_pilot = nullptr;
    mission *m = nullptr;
    EXPECT_EQ(campaign_choose_mission(&m), CAMPAIGN_NO_ZONE);
}

std::vector<std::pair<int32_t, int32_t>> destroyed()
{
    std::vector<std::pair<int32_t, int32_t>> out;
    int32_t x, y;
    // Entries are read from index 0 until destroy_list_get returns 0, so the vector keeps the
    // stored order.
    for (int32_t i = 0; destroy_list_get(i, &x, &y); i++)
        out.emplace_back(x, y);
    return out;
}

TEST_F(MissionTest, DestroyListKeepsOrderAndLimit)
{
    destroy_list_add(10, 10);
    destroy_list_add(20, 20);
    destroy_list_add(30, 30);
    // Squared distances from (21, 19): (20, 20) is 2, while (10, 10) and (30, 30) are both 202, so
    // (20, 20) goes.
    destroy_list_remove_nearest(21, 19);
    EXPECT_EQ(destroyed(), (std::vector<std::pair<int32_t, int32_t>>{{10, 10}, {30, 30}}));
    // Equal distances: the earlier goes.
    destroy_list_remove_nearest(20, 20);
    EXPECT_EQ(destroyed(), (std::vector<std::pair<int32_t, int32_t>>{{30, 30}}));
    // Points at the far ends of 32 bits compare without overflow.
    destroy_list_add(INT32_MIN, INT32_MIN);
    destroy_list_remove_nearest(INT32_MAX, INT32_MAX);
    EXPECT_EQ(destroyed(), (std::vector<std::pair<int32_t, int32_t>>{{INT32_MIN, INT32_MIN}}));
    destroy_list_remove_nearest(0, 0);
    // The second removal finds an empty list and must change nothing.
    destroy_list_remove_nearest(0, 0);
    EXPECT_TRUE(destroyed().empty());

    // The list holds 128 entries, so the 129th add, (128, -128), is dropped and (127, -127) stays
    // last; indices 128 and -1 lie outside and return 0.
    for (int32_t i = 0; i < 129; i++)
        destroy_list_add(i, -i);
    EXPECT_EQ(destroy_list.count, 128);
    EXPECT_EQ(destroyed().back(), std::make_pair(127, -127));
    int32_t x = 5, y = 5;
    EXPECT_EQ(destroy_list_get(128, &x, &y), 0);
    EXPECT_EQ(destroy_list_get(-1, &x, &y), 0);
}

TEST_F(MissionTest, DestroyListApplyDestroysTheNearestObjects)
{
    gndobj_entry tower{}, hangar{}, other{};
    tower.shape = 680;
    hangar.shape = 712;
    other.shape = 300;
    // The second point, (2000, 4000), gets no object, so only three objects change: shapes 680 and
    // 712 are replaced by 710 and 720, shape 300 is handed to the "damaged shape" call, and all
    // three get flag bit 1.
    fakes.nearest = {&tower, nullptr, &hangar, &other};
    for (int32_t i = 1; i <= 4; i++)
        destroy_list_add(i * 1000, i * 2000);
    destroy_list_apply();
    EXPECT_EQ(recorded("nearest").size(), 4u);
    EXPECT_EQ(recorded("nearest")[3].values, (std::vector<int32_t>{4000, 8000}));
    EXPECT_EQ(tower.shape, 710);
    EXPECT_EQ(hangar.shape, 720);
    EXPECT_EQ(recorded("damaged shape"), (std::vector<recorded_call>{{"damaged shape", {300}}}));
    for (const gndobj_entry *e : {&tower, &hangar, &other})
        EXPECT_EQ(e->flags & 1, 1);
}

TEST_F(MissionTest, WarZoneSelectionLoadsOnlyOnAChange)
{
    // Cleared first so the test sees Korea set it to 1, and Nevada clear it again.
    palette_zone_flag = 0;
    set_war_zone(WAR_ZONE_KOREA);
    EXPECT_EQ(get_war_zone(), WAR_ZONE_KOREA);
    EXPECT_EQ(palette_zone_flag, 1);
    int32_t stored = 0;
    ASSERT_TRUE(prefs_get_int("Set Map", &stored));
    EXPECT_EQ(stored, 2);
    EXPECT_STREQ(game_world_setup.world_folder, "korea.wz\\");
    EXPECT_STREQ(game_world_setup.shapes_folder, "3ddata\\");
    // The loads are checked in this order: world data, beacons, textures, then the maximum height.
    const std::vector<recorded_call> load = {
        {"world load", {WORLD3D_LOAD_DATA}}, {"beacons", {}}, {"textures", {}}, {"max height", {}}};
    EXPECT_EQ(fakes.calls, load);
    // The world is loaded with WORLD3D_LOAD_DATA, yet both load flags must be clear afterwards.
    EXPECT_EQ(game_world_setup.flags & (WORLD3D_LOAD_DATA | WORLD3D_BUILD_PALETTES), 0);

    // The same zone again touches nothing, the preference included.
    fakes.calls.clear();
    // Changed to 4 so the test can see that selecting the same zone does not write the preference
    // back.
    prefs_set_int("Set Map", 4);
    set_war_zone(WAR_ZONE_KOREA);
    EXPECT_TRUE(fakes.calls.empty());
    ASSERT_TRUE(prefs_get_int("Set Map", &stored));
    EXPECT_EQ(stored, 4);

    set_war_zone(WAR_ZONE_NEVADA);
    EXPECT_EQ(palette_zone_flag, 0);
    EXPECT_STREQ(game_world_setup.world_folder, "nevada.wz\\");
    EXPECT_EQ(fakes.calls.size(), 4u);
}

// A hand-edited "Set Map" outside 1-4 keeps the zone, or takes zone 3 at
// start-up.
TEST_F(MissionTest, WarZoneOutsideOneToFour)
{
    // No zone has been chosen yet in this fixture, so zone 0 leads to Cyprus with the full
    // four-call load; the values after it, down to the extremes of 32 bits, must keep Cyprus and
    // make no calls.
    set_war_zone(0);
    EXPECT_EQ(get_war_zone(), WAR_ZONE_CYPRUS);
    EXPECT_EQ(fakes.calls.size(), 4u);
    fakes.calls.clear();
    for (int32_t zone : {5, -1, INT32_MIN, INT32_MAX}) {
        set_war_zone(zone);
        EXPECT_EQ(get_war_zone(), WAR_ZONE_CYPRUS);
    }
    EXPECT_TRUE(fakes.calls.empty());
}

} // namespace

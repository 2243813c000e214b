// The designation: the next and previous steps with their wrap among the
// first ten contacts, the anti-radiation missile's steps, a lost target,
// short range entered from search, the ground map's waypoint choice, laser
// targets with the radar off, the stick steps, and a second flight that
// finds nothing of the first.
#include <gtest/gtest.h>

#include <vector>

#include "radar_fixture.h"
#include "source/avionics/view.h"
#include "source/control.h"
#include "source/drone/waypoint.h"
#include "source/radar/radar.h"
#include "source/radar/radar_p.h"
#include "source/radar/tarscan.h"
#include "source/radar/threat.h"
#include "source/weapons/apweapon.h"

namespace {

constexpr int32_t NM = 1555456;

class RadarDesignation : public ::testing::Test {
protected:
    std::vector<drone *> fighters;
    void SetUp() override { radar_start(20 << 22, 20 << 22, 5000 * FEET); }
    void TearDown() override
    {
        user_drone = nullptr;
        threat_step_request = 0;
    }
    // n fighters ahead, 2.5 miles apart in range from 5 miles on, nearest
    // first in the list, to the left and right by turns (17 degrees off the
    // nose): none close enough to another on the picture to group.
    void fighters_ahead(int32_t n)
    {
        for (int32_t k = 0; k < n; k++) {
            const int64_t range = (int64_t)(10 + 5 * k) * NM / 2;
            const int32_t lateral = (int32_t)(range * 3 / 10) * (k % 2 ? 1 : -1);
            fighters.push_back(radar_place_drone(SHAPE_FIGHTER, 2, 2, own_position.x + lateral,
                                                 own_position.z + (int32_t)range, own_position.altitude));
        }
    }
    // One update after a tick.
    static void update()
    {
        radar_tick();
        auto_target_update();
    }
    int32_t designated_fighter() const
    {
        for (size_t k = 0; k < fighters.size(); k++)
            if (designated_target.kind == TARGET_MOBILE && designated_target.object == &fighters[k]->object)
                return (int32_t)k;
        return designated_target.kind == TARGET_NONE ? -1 : -2;
    }
    void press(int32_t request)
    {
        if (request == TARGET_STEP_NEXT)
            target_next();
        else
            target_previous();
        update();
    }
};

TEST_F(RadarDesignation, StepsWrapAmongTheFirstTenVisibleContacts)
{
    fighters_ahead(12);
    update();
    ASSERT_EQ(radar_air_visible_count, 12);
    std::vector<const void *> order;
    for (int32_t k = 0; k < 12; k++)
        order.push_back(radar_air_visible[k]->target.object);
    EXPECT_EQ(designated_target.object, order[0]);
    struct step {
        int32_t request, expected;
    };
    const step steps[] = {{TARGET_STEP_PREVIOUS, 9}, {TARGET_STEP_NEXT, 0}, {TARGET_STEP_NEXT, 1},
                          {TARGET_STEP_PREVIOUS, 0}};
    for (const step &s : steps) {
        press(s.request);
        EXPECT_EQ(designated_target.object, order[s.expected]);
        EXPECT_EQ(target_visible_index, s.expected);
        EXPECT_EQ(target_step_request, TARGET_STEP_NONE);
    }
    // Without a request the designation stays.
    update();
    EXPECT_EQ(designated_target.object, order[0]);
}

TEST_F(RadarDesignation, BackspaceWithTheAntiRadiationMissileAsksTheThreatWarning)
{
    fighters_ahead(3);
    update();
    weapon_current_type = 41;
    target_next();
    EXPECT_EQ(threat_step_request, TARGET_STEP_NEXT);
    EXPECT_EQ(target_step_request, TARGET_STEP_NONE);
    target_previous();
    EXPECT_EQ(threat_step_request, TARGET_STEP_PREVIOUS);
    update();
    EXPECT_EQ(designated_fighter(), 0);
}

TEST_F(RadarDesignation, AContactLeavingTheFirstTenGivesWayToTheFirst)
{
    fighters_ahead(12);
    update();
    designated_target = radar_air_visible[11]->target;
    target_auto_choose = 0;
    target_reselect = 0;
    auto_target_update();
    EXPECT_EQ(designated_fighter(), 0);
    EXPECT_EQ(target_auto_choose, 1);
    EXPECT_EQ(target_visible_index, 0);
}

TEST_F(RadarDesignation, ADestroyedTargetIsReplaced)
{
    fighters_ahead(2);
    update();
    ASSERT_EQ(designated_fighter(), 0);
    fighters[0]->object.state |= TARGET_BIT_DESTROYED;
    update();
    EXPECT_EQ(designated_fighter(), 1);
}

TEST_F(RadarDesignation, ShortRangeFromSearchDropsATargetBeyondItsRange)
{
    // 12 nm ahead; the only contact.
    drone *far = radar_place_drone(SHAPE_FIGHTER, 2, 2, east_of_own(0), north_of_own(12 * NM / FEET), 5000 * FEET);
    update();
    ASSERT_EQ(designated_target.object, &far->object);
    radar_previous_mode = RADAR_TWS;
    radar_mode = RADAR_ACM;
    radar_set_acm_range(10);
    update();
    EXPECT_EQ(designated_target.kind, TARGET_NONE);
    EXPECT_EQ(radar_range_nm, 10);
    // Closer, it is designated again from the visible contacts in range.
    far->position.z = north_of_own(5 * NM / FEET);
    update();
    EXPECT_EQ(designated_target.object, &far->object);
}

// The ground map with a target waypoint 3 nm ahead.
class RadarGroundChoice : public RadarDesignation {
protected:
    drone self{};
    waypoint target_point{};
    void SetUp() override
    {
        RadarDesignation::SetUp();
        radar_air_mode = 0;
        radar_ground_mode = 1;
        target_point.type = 4;
        target_point.x = east_of_own(0);
        target_point.z = north_of_own(3 * NM / FEET);
        self.first_waypoint = &target_point;
        user_drone = &self;
    }
};

TEST_F(RadarGroundChoice, TheContactNearTheWaypointWinsWithinAMile)
{
    struct row {
        int32_t feet_from_waypoint;
        bool near_one_designated;
    };
    const row rows[] = {{(int32_t)(NM * 9LL / 10 / FEET), true}, {(int32_t)(NM * 11LL / 10 / FEET), false}};
    for (const row &r : rows) {
        radar_start(20 << 22, 20 << 22, 5000 * FEET);
        radar_air_mode = 0;
        radar_ground_mode = 1;
        user_drone = &self;
        // The nearer tank ranks higher; the other stands off the waypoint.
        drone *near_aircraft = radar_place_drone(SHAPE_TANK, 2, 3, east_of_own(0), north_of_own(NM / FEET / 2), 0);
        drone *by_waypoint = radar_place_drone(SHAPE_TANK, 2, 3, target_point.x + r.feet_from_waypoint * FEET,
                                               target_point.z, 0);
        update();
        ASSERT_EQ(radar_ground_list.head->object, &near_aircraft->object);
        EXPECT_EQ(designated_target.object == &by_waypoint->object, r.near_one_designated) << r.feet_from_waypoint;
        EXPECT_EQ(designated_target.object == &near_aircraft->object, !r.near_one_designated);
    }
}

TEST_F(RadarGroundChoice, WithAutomaticChoiceOffALostTargetGivesWayToTheHead)
{
    drone *head = radar_place_drone(SHAPE_TANK, 2, 3, east_of_own(0), north_of_own(NM / FEET / 2), 0);
    drone *by_waypoint = radar_place_drone(SHAPE_TANK, 2, 3, target_point.x, target_point.z, 0);
    auto_target_toggle(0x18, nullptr);
    EXPECT_EQ(fake.messages.back(), "AUTO TARGET OFF");
    designated_target = {};
    update();
    EXPECT_EQ(designated_target.object, &head->object);
    (void)by_waypoint;
    // Next steps along the list.
    target_next();
    update();
    EXPECT_EQ(designated_target.object, &by_waypoint->object);
    target_next();
    update();
    EXPECT_EQ(designated_target.object, &head->object);
}

TEST_F(RadarDesignation, WithTheRadarOffALaserMarkedVehicleServesTheGuidedWeapon)
{
    radar_on = 0;
    weapon_current_type = 27;
    radar_air_mode = 0;
    radar_ground_mode = 1;
    drone *plain = radar_place_drone(SHAPE_TANK, 2, 3, east_of_own(0), north_of_own(6000), 0);
    drone *marked = radar_place_drone(SHAPE_TANK, 2, 3, east_of_own(500), north_of_own(9000), 0);
    drone *marked_too = radar_place_drone(SHAPE_TANK, 2, 3, east_of_own(-500), north_of_own(12000), 0);
    drone_set_laser_designated(marked, 1);
    drone_set_laser_designated(marked_too, 1);
    // The ground picture the guided weapon makes with the radar off.
    radar_lists_empty();
    tarscan_update(&own_position);
    gndradar_update(&own_position);
    auto_target_update();
    EXPECT_EQ(designated_target.object, &marked->object);
    for (const void *expected : {(const void *)&marked_too->object, (const void *)&marked->object}) {
        target_next();
        radar_lists_empty();
        tarscan_update(&own_position);
        gndradar_update(&own_position);
        auto_target_update();
        EXPECT_EQ(designated_target.object, expected);
    }
    EXPECT_NE(designated_target.object, &plain->object);
}

TEST_F(RadarDesignation, TheStickStepsToTheNearestFartherContactEveryQuarterSecond)
{
    fighters_ahead(4);
    update();
    ASSERT_EQ(designated_fighter(), 0);
    control_type = CONTROL_KEYBOARD;
    view_mode = VIEW_COCKPIT;
    fake.stick_pitch = -1; // stick forward: farther
    radar_air_designated_index = 0;
    radar_stick_select();  // the first call steps at once
    EXPECT_EQ(designated_fighter(), 1);
    EXPECT_EQ(target_auto_choose, 0);
    for (int32_t call = 0; call < 9; call++) {
        radar_air_designated_index = 1;
        radar_stick_select();
    }
    // 200 x 0.025 s = 5 ticks a call: the tenth call after a step steps.
    EXPECT_EQ(designated_fighter(), 1);
    radar_air_designated_index = 1;
    radar_stick_select();
    radar_air_designated_index = 1;
    radar_stick_select();
    EXPECT_EQ(designated_fighter(), 2);
    // An index of an earlier picture past the visible count names nothing.
    radar_stick_timer = RADAR_STICK_PERIOD;
    radar_air_designated_index = 7;
    radar_stick_select();
    EXPECT_EQ(designated_fighter(), 2);
}

TEST_F(RadarDesignation, ASecondFlightFindsNothingOfTheFirst)
{
    radar_air_mode = 0;
    radar_ground_mode = 1;
    gndobj_entry *e = radar_place_ground(SHAPE_TANK, 2, east_of_own(0), north_of_own(8000));
    e->flags |= GNDOBJ_FLAG_LASED;
    weapon_current_type = 27;
    update();
    ASSERT_EQ(designated_target.object, e);
    ASSERT_NE(radar_ground_list.head, nullptr);
    // The first flight's world goes; the next flight starts.
    radar_start(20 << 22, 20 << 22, 5000 * FEET);
    EXPECT_EQ(radar_ground_list.head, nullptr);
    EXPECT_EQ(radar_air_list.head, nullptr);
    EXPECT_EQ(radar_ground_contact_count, 0);
    EXPECT_EQ(radar_air_visible_count, 0);
    EXPECT_EQ(designated_target.object, nullptr);
    EXPECT_EQ(radar_laser_target.kind, TARGET_NONE);
    EXPECT_EQ(target_visible_index, -1);
    EXPECT_EQ(radar_stick_timer, RADAR_STICK_PERIOD);
    radar_on = 0;
    radar_air_mode = 0;
    radar_ground_mode = 1;
    weapon_current_type = 27;
    radar_track_or_freeze(0x23, nullptr);
    auto_target_update();
    EXPECT_EQ(designated_target.kind, TARGET_NONE);
}

TEST_F(RadarDesignation, AFixedPointDesignationIsReplacedQuietly)
{
    fighters_ahead(1);
    update();
    designated_target = {};
    designated_target.kind = TARGET_POINT;
    target_reselect = 0;
    auto_target_update();
    EXPECT_EQ(designated_fighter(), 0);
}

} // namespace

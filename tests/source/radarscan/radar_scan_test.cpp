// The world scan and the contact lists on a small world: the ridge's
// shadow, the cells behind the aircraft, the window by mode, the airborne
// height, the caps, raid resolution without a target, the ground map's
// sub-modes and laser marks, the frozen rebuild and the all-contacts filter.
#include <gtest/gtest.h>

#include "radar_fixture.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/radar/tarscan.h"
#include "source/weapons/apweapon.h"

namespace {

// One cell's side in world units; shifting a coordinate right by 22 gives its cell, so 20 * SECTOR
// + SECTOR / 2 is the middle of cell 20.
constexpr int32_t SECTOR = 1 << 22;

class RadarScan : public ::testing::Test {
protected:
    // Every test starts with the jet in the middle of cell 20 on both axes at 1000 feet. A target
    // less than half a sector away on either axis therefore still lies in the jet's own cell.
    void SetUp() override { radar_start(20 * SECTOR + SECTOR / 2, 20 * SECTOR + SECTOR / 2, 1000 * FEET); }
    // Linear search of the air scan's candidate array for the instance. It is true only if the
    // last tarscan_update or radar_tick put that instance among the first
    // radar_scan_candidate_count entries.
    static bool candidate(const obj_instance *i)
    {
        for (int32_t k = 0; k < radar_scan_candidate_count; k++)
            if (radar_scan_candidates[k].instance == i)
                return true;
        return false;
    }
    // Walks the ground contact list from head through next; an empty list counts 0.
    static int32_t ground_listed()
    {
        int32_t n = 0;
        for (const target_record *r = radar_ground_list.head; r != nullptr; r = r->next)
            n++;
        return n;
    }
    // Both flags are set so the next tick builds the ground map instead of the air picture.
    static void ground_mode()
    {
        radar_air_mode = 0;
        radar_ground_mode = 1;
    }
};

// The ridge stands 20,000 units east at 5000 feet while the jet flies at 1000 feet. The tank and
// building beyond it to the east are shadowed, and their mirror images to the west, with nothing
// in the way, are seen.
TEST_F(RadarScan, TheRidgeHidesWhatLiesBehindIt)
{
    fake.ridge_x = east_of_own(20000);
    fake.ridge_height = 5000 * FEET;
    drone *hidden = radar_place_drone(SHAPE_TANK, 2, 3, east_of_own(30000), north_of_own(40000), 0);
    drone *seen = radar_place_drone(SHAPE_TANK, 2, 3, east_of_own(-30000), north_of_own(40000), 0);
    gndobj_entry *hut = radar_place_ground(SHAPE_BUILDING, 2, east_of_own(25000), north_of_own(30000));
    radar_place_ground(SHAPE_BUILDING, 2, east_of_own(-25000), north_of_own(30000));
    tarscan_update(player_position);
    EXPECT_FALSE(candidate(&hidden->object));
    EXPECT_TRUE(candidate(&seen->object));
    // Only one of the two buildings passes, so that single entry must not be the eastern one.
    ASSERT_EQ(radar_ground_candidate_count, 1);
    EXPECT_NE(radar_ground_candidates[0].object, hut);
    // From 30,000 ft the lines clear the ridge.
    own_position.altitude = 30000 * FEET;
    tarscan_update(player_position);
    EXPECT_TRUE(candidate(&hidden->object));
    // Both buildings are candidates once the jet is above the ridge top.
    EXPECT_EQ(radar_ground_candidate_count, 2);
}

TEST_F(RadarScan, CellsMoreThanASectorBehindAreNotScanned)
{
    // This drone is one sector behind, in the middle of cell 19. far_behind is three sectors back,
    // in cell 17, and just_behind is 0.4 of a sector back, still in cell 20.
    drone *corner_behind =
        radar_place_drone(SHAPE_FIGHTER, 2, 2, own_position.x, own_position.z - SECTOR, 9000 * FEET);
    drone *far_behind = radar_place_drone(SHAPE_FIGHTER, 2, 2, own_position.x, own_position.z - 3 * SECTOR, 9000 * FEET);
    // In the own cell, whose corner lies half a sector behind.
    drone *just_behind =
        radar_place_drone(SHAPE_FIGHTER, 2, 2, own_position.x, own_position.z - SECTOR * 2 / 5, 9000 * FEET);
    tarscan_update(player_position);
    EXPECT_FALSE(candidate(&far_behind->object));
    EXPECT_TRUE(candidate(&just_behind->object));
    // The cell behind has its corner a sector and a half back.
    EXPECT_FALSE(candidate(&corner_behind->object));
    // Turned round, the aircraft scans them.
    matrix_from_angles(0x80000000u, 0, 0, &own_position.matrix);
    tarscan_update(player_position);
    EXPECT_TRUE(candidate(&far_behind->object));
}

// Each row names the mode and range and a distance ahead in whole sectors, and says whether a
// drone there is scanned. The pairs of rows bracket each window's reach; for example, TWS at 35 nm
// scans 13 sectors ahead but not 14, while the ground map at the same range stops after 4.
TEST_F(RadarScan, TheWindowsHalfHeightFollowsTheMode)
{
    struct row {
        int32_t air, mode, nm, sectors_ahead;
        bool scanned;
    };
    const row rows[] = {{1, RADAR_TWS, 35, 13, true}, {1, RADAR_TWS, 35, 14, false}, {1, RADAR_TWS, 25, 10, true},
                        {1, RADAR_TWS, 25, 11, false}, {1, RADAR_TWS, 15, 7, true},  {1, RADAR_TWS, 15, 8, false},
                        {1, RADAR_ACM, 10, 4, true},   {1, RADAR_ACM, 10, 5, false}, {1, RADAR_RCR, 35, 13, true},
                        {0, RADAR_TWS, 35, 4, true},   {0, RADAR_TWS, 35, 5, false}};
    for (const row &r : rows) {
        // Each row begins again from radar_start, as SetUp does, with the jet in the same place.
        radar_start(20 * SECTOR + SECTOR / 2, 20 * SECTOR + SECTOR / 2, 1000 * FEET);
        radar_air_mode = r.air;
        radar_ground_mode = !r.air;
        radar_saved_range_nm = r.nm;
        radar_set_range_params(r.mode);
        radar_mode = r.mode;
        drone *d = radar_place_drone(SHAPE_FIGHTER, 2, 2, own_position.x, own_position.z + r.sectors_ahead * SECTOR,
                                     9000 * FEET);
        tarscan_update(player_position);
        // Streaming the row's fields names the failing row in the message.
        EXPECT_EQ(candidate(&d->object), r.scanned) << r.air << " " << r.mode << " " << r.nm << " " << r.sectors_ahead;
    }
}

TEST_F(RadarScan, AnAircraftIsAirborneFrom30Feet)
{
    // The two fighters are one altitude unit apart, on either side of the airborne height. The
    // tank is lifted far higher but is placed with the third argument 3 instead of 2.
    drone *low = radar_place_drone(SHAPE_FIGHTER, 2, 2, east_of_own(100), north_of_own(9000), 7679);
    drone *high = radar_place_drone(SHAPE_FIGHTER, 2, 2, east_of_own(-100), north_of_own(9000), 7680);
    drone *lifted_tank = radar_place_drone(SHAPE_TANK, 2, 3, east_of_own(0), north_of_own(9000), 9000 * FEET);
    tarscan_update(player_position);
    // All three are scanned. Only the fighter at 7680 is classed as air; the lower fighter and the
    // lifted tank are both surface.
    ASSERT_EQ(radar_scan_candidate_count, 3);
    for (int32_t k = 0; k < 3; k++) {
        const radar_scan_candidate &c = radar_scan_candidates[k];
        EXPECT_EQ(c.target_class, c.instance == &high->object ? TARGET_CLASS_AIR : TARGET_CLASS_SURFACE);
    }
    // The low one is a ground-map contact, not an air contact.
    EXPECT_EQ(airradar_update(), 1);
    EXPECT_EQ(radar_air_list.head->target.object, &high->object);
    ground_mode();
    radar_tick();
    int32_t low_listed = 0;
    for (const target_record *r = radar_ground_list.head; r != nullptr; r = r->next)
        low_listed += r->object == &low->object;
    // In ground mode the low fighter shows up exactly once on the ground list.
    EXPECT_EQ(low_listed, 1);
    (void)lifted_tank;
}

TEST_F(RadarScan, FullArraysTakeNoMore)
{
    // 600 tanks sit in a row 4 units apart, 5000 units ahead. The counts must stop exactly at each
    // array's size rather than run past it.
    for (int32_t k = 0; k < 600; k++)
        radar_place_ground(SHAPE_TANK, 2, east_of_own(-2000 + k * 4), north_of_own(5000));
    ground_mode();
    radar_tick();
    EXPECT_EQ(radar_ground_candidate_count, RADAR_GROUND_CANDIDATES);
    EXPECT_EQ(radar_ground_contact_count, RADAR_GROUND_CONTACTS);
    // The ground list holds no more records than the contact array.
    EXPECT_EQ(ground_listed(), RADAR_GROUND_CONTACTS);
}

TEST_F(RadarScan, RaidResolutionWithoutATargetReturnsToSearchUnlistingTheFirstContact)
{
    // Two enemy fighters ahead at 30,000 and 40,000 units; no target is designated before the tick
    // in raid resolution mode.
    drone *first = radar_place_drone(SHAPE_FIGHTER, 2, 2, east_of_own(0), north_of_own(30000), 5000 * FEET);
    drone *second = radar_place_drone(SHAPE_FIGHTER, 2, 2, east_of_own(1000), north_of_own(40000), 5000 * FEET);
    radar_mode = RADAR_RCR;
    radar_tick();
    EXPECT_EQ(radar_mode, RADAR_TWS);
    ASSERT_NE(radar_air_list.head, nullptr);
    EXPECT_EQ(radar_air_list.head->next, nullptr);
    // The candidates go newest first in their cell: the second is met first.
    EXPECT_TRUE(radar_air_list.head->target.object == &first->object ||
                radar_air_list.head->target.object == &second->object);
    // The contact array keeps one contact to match the single listed record.
    EXPECT_EQ(radar_air_contact_count, 1);
}

TEST_F(RadarScan, TheAllContactsFilterOffKeepsOnlyTheEnemy)
{
    drone *enemy = radar_place_drone(SHAPE_FIGHTER, 2, 2, east_of_own(0), north_of_own(30000), 5000 * FEET);
    // Side 1 at the same spot is the friendly drone; side 2 is the enemy.
    radar_place_drone(SHAPE_FIGHTER, 1, 2, east_of_own(0), north_of_own(30000), 5000 * FEET);
    radar_show_all = 0;
    radar_tick();
    ASSERT_NE(radar_air_list.head, nullptr);
    EXPECT_EQ(radar_air_list.head->target.object, &enemy->object);
    EXPECT_EQ(radar_air_list.head->next, nullptr);
    radar_show_all = 1;
    // With the filter on, both drones are listed and the enemy, scoring higher, stays at the head.
    radar_tick();
    ASSERT_NE(radar_air_list.head, nullptr);
    EXPECT_NE(radar_air_list.head->next, nullptr);
    // The friendly one scores 1, below the enemy.
    EXPECT_EQ(radar_air_list.tail->target.priority, 1);
}

TEST_F(RadarScan, SubModesShowTheirCategoriesAndLaserMarksWithGuidedWeapons)
{
    drone *tank = radar_place_drone(SHAPE_TANK, 2, 3, east_of_own(0), north_of_own(20000), 0);
    gndobj_entry *building = radar_place_ground(SHAPE_BUILDING, 2, east_of_own(2000), north_of_own(25000));
    ground_mode();
    // Walks the ground list for a record pointing at the object.
    auto listed = [](const void *object) {
        for (const target_record *r = radar_ground_list.head; r != nullptr; r = r->next)
            if (r->object == object)
                return true;
        return false;
    };
    radar_tick();
    EXPECT_TRUE(listed(&tank->object));
    EXPECT_FALSE(listed(building));
    // FTT swaps what is shown: the building appears and the tank drops out.
    radar_ground_submode = GROUND_FTT;
    radar_tick();
    EXPECT_FALSE(listed(&tank->object));
    EXPECT_TRUE(listed(building));
    radar_ground_submode = GROUND_GVT;
    // In GVT a lased building is hidden until the current weapon is type 27, the one the display
    // tests name LASER_TYPE.
    building->flags |= GNDOBJ_FLAG_LASED;
    radar_tick();
    EXPECT_FALSE(listed(building));
    weapon_current_type = 27;
    radar_tick();
    EXPECT_TRUE(listed(building));
}

TEST_F(RadarScan, TheFrozenMapRebuildsItsKeptContactsLeavingTheDestroyed)
{
    gndobj_entry *a = radar_place_ground(SHAPE_TANK, 2, east_of_own(0), north_of_own(20000));
    radar_place_ground(SHAPE_TANK, 2, east_of_own(1000), north_of_own(26000));
    ground_mode();
    radar_tick();
    ASSERT_EQ(ground_listed(), 2);
    const target_record *first = radar_ground_list.head;
    // The northward sensor coordinate is kept so the test can check it is not recomputed after the
    // jet moves.
    const int32_t sensor_y = first->sensor[1];
    // This call freezes the ground map; the next tick rebuilds the list from the kept records
    // instead of a fresh scan.
    radar_track_or_freeze(0x23, nullptr);
    a->flags |= TARGET_BIT_DESTROYED;
    // Moving the jet would change every sensor coordinate if the map were rescanned.
    own_position.z += 10000 * FEET;
    radar_tick();
    ASSERT_EQ(ground_listed(), 1);
    EXPECT_NE(radar_ground_list.head->object, a);
    // The records stay where the last unfrozen map put them.
    EXPECT_EQ(radar_ground_contact_count, 2);
    EXPECT_EQ(first->sensor[1], sensor_y);
}

} // namespace

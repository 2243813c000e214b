// The threat warning: bearing slots and their limits, visibility, the
// slots' lists, the periodic update with its lamps and clock calls, the
// anti-radiation selection, the missile lists and the display's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "radar_fixture.h"
#include "source/avionics/avionics.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/radar/threat_p.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

namespace {

// The jet's coordinate on both axes: 0x08000000 >> 22 is 32, so the jet sits on the near corner of
// cell 32.
constexpr int32_t MID = 0x08000000;
constexpr int32_t NM = RADAR_NM;
// Side 2 is the enemy in every placement here; side 1 is used for the allied emitter and the
// player's drone.
constexpr int32_t ENEMY = 2;
constexpr double PI = 3.14159265358979323846;

// The receiver's sector limits (binary angles).
constexpr int32_t LIMIT_15 = 178956971, LIMIT_23 = 274400688, LIMIT_68 = 811271601, LIMIT_113 = 1348142512,
                  LIMIT_158 = 1885013425, LIMIT_165 = 1968526678;
constexpr int32_t DEG_170 = 2028427434; // well inside the rear sectors

// The display's places (16.16) and its symbol half-size.
constexpr int32_t S = 104857;
// In 16.16, S is 1.6, P64 is 6.4 and P128 is 12.8. The inner ring of the display lies 6.4 from the
// centre and the outer ring 12.8.
constexpr int32_t P128 = 838860, P64 = 419430;

class ThreatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The jet starts at MID on both axes at 2000 feet, the game clock at zero, no time
        // acceleration, and frames of 0.025 seconds.
        radar_start(MID, MID, 2000 * FEET);
        game_time = 0;
        time_accel = 1;
        frame_dt = 0.025;
        // The weapon table is saved here because the display tests change guidance rows; TearDown
        // copies it back.
        std::copy(std::begin(weapon_info), std::end(weapon_info), saved_info.begin());
        designated_target = {};
        // Emitters and aircraft of the table as the fixture's shapes.
        for (int32_t type : {84, 46, 328, 99, 87, 77, 111})
            fake.shapes[type] = {1, 40000};
        for (int32_t type : {231, 225, 1085, 1145})
            fake.shapes[type] = {2, 30000};
        // Creates the block that filing and updating need; without it those calls do nothing, as
        // WithoutABlockFilingAndUpdatesDoNothing shows.
        threat_warning_init();
    }
    void TearDown() override
    {
        // Frees the block and restores every global the tests change, so no test sees another's
        // designation, lamps or clock.
        threat_warning_free();
        std::copy(saved_info.begin(), saved_info.end(), std::begin(weapon_info));
        weapon_current_type = 0;
        designated_target = {};
        cockpit_data = {};
        avionics_lamps = 0;
        game_time = 0;
    }

    // Bearing is in degrees clockwise from north, with sin giving east and cos giving north, and
    // distance is in world units from MID. For example, bearing 90 at distance d gives east MID +
    // d and north MID.
    static int32_t east(double bearing, double distance) { return MID + (int32_t)std::lround(distance * std::sin(bearing * PI / 180)); }
    static int32_t north(double bearing, double distance) { return MID + (int32_t)std::lround(distance * std::cos(bearing * PI / 180)); }

    // A ground object of the type at a bearing (degrees) and distance
    // (world units) from the player's jet, with its record.
    target_record *ground(int32_t type, double bearing, double distance, int32_t side = ENEMY)
    {
        // The record's position is rebuilt from the entry: the cell's origin plus the entry's
        // in-cell x and z in steps of 256 units.
        gndobj_entry *e = radar_place_ground(type, side, east(bearing, distance), north(bearing, distance));
        const int32_t cx = east(bearing, distance) >> 22, cz = north(bearing, distance) >> 22;
        // records is a deque, so adding a record never moves those already handed out as pointers.
        target_record &r = records.emplace_back();
        r.kind = TARGET_GROUND;
        r.object = e;
        r.position[0] = (cx << 22) + e->x * 256;
        r.position[1] = (cz << 22) + e->z * 256;
        return &r;
    }
    // An aircraft (drone class 2) of the type at a bearing, distance and
    // altitude; its own record.
    drone *aircraft(int32_t type, double bearing, double distance, int32_t altitude, int32_t side = ENEMY)
    {
        drone *d = radar_place_drone(type, side, 2, east(bearing, distance), north(bearing, distance), altitude);
        // The own record is cleared first and then made a mobile record pointing at the drone's
        // object, so threat filing can reach the drone through it.
        d->own_target = {};
        d->own_target.kind = TARGET_MOBILE;
        d->own_target.object = &d->object;
        return d;
    }
    // Only the horizontal position changes; altitude is kept.
    static void move(drone *d, double bearing, double distance)
    {
        d->position.x = east(bearing, distance);
        d->position.z = north(bearing, distance);
    }

    std::deque<target_record> records;
    std::array<winfo_row, WEAPON_TYPE_COUNT> saved_info{};
};

// ---- Slots by bearing and distance ----

TEST_F(ThreatTest, BearingsFallIntoTheirSectorsAtTheExactLimits)
{
    // Each limit belongs to the sector below it (low exclusive, high
    // inclusive); one unit past it is the next sector's.
    struct {
        int32_t bearing, outer, inner;
    } cases[] = {
        {LIMIT_15, 0, 12},        {LIMIT_15 + 1, 1, 12},    {-LIMIT_15, 11, 12},       {-LIMIT_15 + 1, 0, 12},
        {LIMIT_23, 1, 12},        {LIMIT_23 + 1, 1, 13},    {-LIMIT_23, 11, 19},       {-LIMIT_23 + 1, 11, 12},
        {LIMIT_68, 2, 13},        {LIMIT_68 + 1, 2, 14},    {-LIMIT_68, 10, 18},       {-LIMIT_68 + 1, 10, 19},
        {LIMIT_113, 4, 14},       {LIMIT_113 + 1, 4, 15},   {-LIMIT_113, 8, 17},       {-LIMIT_113 + 1, 8, 18},
        {LIMIT_158, 5, 15},       {LIMIT_158 + 1, 5, 16},   {-LIMIT_158, 7, 16},       {-LIMIT_158 + 1, 7, 17},
        {LIMIT_165, 5, 16},       {LIMIT_165 + 1, 6, 16},   {-LIMIT_165, 6, 16},       {-LIMIT_165 + 1, 7, 16},
        {DEG_170, 6, 16},         {-DEG_170, 6, 16},        {INT32_MIN, 6, 16},        {0, 0, 12},
    };
    // Each bearing is checked against both the outer slot (0 to 11) and the inner sector (12 to
    // 19). For example, LIMIT_15 is outer 0, one more is outer 1, and INT32_MIN, half a turn,
    // falls in rear slots 6 and 16.
    for (const auto &c : cases) {
        EXPECT_EQ(threat_outer_slot(c.bearing), c.outer) << c.bearing;
        EXPECT_EQ(threat_inner_sector(c.bearing), c.inner) << c.bearing;
    }
}

// The reference slot of a bearing in degrees (-180, 180], away from limits.
int32_t reference_outer(double b)
{
    // Beyond 165 degrees either way is the rear slot, 6.
    if (b > 165 || b <= -165)
        return 6;
    if (b > -15 && b <= 15)
        return 0;
    // Outside the front, slots 1 to 5 run clockwise in 30-degree steps and 11 down to 7 run the
    // other way. For example, 50 gives 1 + 35/30 = 2 and -50 gives 11 - 1 = 10.
    return b > 0 ? 1 + (int32_t)((b - 15) / 30) : 11 - (int32_t)((-15 - b) / 30);
}
// Inner sectors are 45 degrees wide: 12 in front within 23 degrees, 16 in the rear beyond 158, and
// 13 to 15 and 19 to 17 on each side. For example, 70 gives 13 + 47/45 = 14.
int32_t reference_inner(double b)
{
    if (b > 158 || b <= -158)
        return 16;
    if (b > -23 && b <= 23)
        return 12;
    return b > 0 ? 13 + (int32_t)((b - 23) / 45) : 19 - (int32_t)((-23 - b) / 45);
}

TEST_F(ThreatTest, ThreatsAreBinnedByBearingAndApproximateDistanceAroundAnyHeading)
{
    for (double heading : {0.0, 77.0, 250.0}) {
        // Converts degrees to a binary angle of 2^32 per turn. The uint64 to uint32 to int32 casts
        // wrap 250 degrees into a negative heading.
        cockpit_data.heading = (int32_t)(uint32_t)(uint64_t)std::llround(heading * 4294967296.0 / 360.0);
        // Steps of 6.1 degrees from -179.1 keep every bearing off the sector limits, which the
        // reference functions are not meant for.
        for (double b = -179.1; b < 180; b += 6.1) {
            // The objects are placed at b plus the heading in world terms, so the expected bin
            // uses b alone: bins follow the bearing relative to the nose.
            double relative = b;
            target_record *far = ground(46, b + heading, 40.0 * NM);
            // At 40 nm every type files outer; at 3 nm the SA-6 files inner.
            target_record *near = ground(84, b + heading, 3.0 * NM);
            EXPECT_EQ(threat_bin(far), reference_outer(relative)) << heading << " " << b;
            EXPECT_EQ(threat_bin(near), reference_inner(relative)) << heading << " " << b;
        }
    }
    // Heading is back to north for the checks that follow.
    cockpit_data.heading = 0;
    // The SA-6 (type 84) turns inner within 8 nm; the early-warning radar
    // (46) never does.
    EXPECT_EQ(threat_bin(ground(84, 30, 10.0 * NM)), 1);
    EXPECT_EQ(threat_bin(ground(84, 30, 7.0 * NM)), 13);
    EXPECT_EQ(threat_bin(ground(46, 30, 1.0 * NM)), 1);
    // The distance is the quick approximation (largest plus a quarter of
    // the lesser horizontal component): at 44 degrees 8.9 nm counts as
    // 7.95 nm, 9.05 nm as 8.08.
    own_position.altitude = 0;
    EXPECT_EQ(threat_bin(ground(84, 44, 8.9 * NM)), 13);
    EXPECT_EQ(threat_bin(ground(84, 44, 9.05 * NM)), 1);
    // A type without a row is removed and answers -1.
    target_record *tank = ground(SHAPE_TANK, 0, NM);
    EXPECT_EQ(threat_bin(tank), -1);
}

TEST_F(ThreatTest, VisibilityNeedsRangeAndAboutADegreeOffTheHorizonUnlessAirborne)
{
    struct {
        int32_t type;
        double distance;
        // Aircraft cases set their own altitude; ground cases sit on the ground.
        int32_t own_feet, target_feet; // target_feet < 0: a ground object
        int32_t visible;
    } cases[] = {
        {84, 10.0 * NM, 150, -1, 0},   {84, 10.0 * NM, 2000, -1, 1},  {84, 19.0 * NM, 20000, -1, 1},
        {84, 20.1 * NM, 20000, -1, 0}, {46, 59.0 * NM, 10000, -1, 1}, {46, 61.0 * NM, 10000, -1, 0},
        {231, 49.0 * NM, 500, 500, 1}, {231, 51.0 * NM, 500, 500, 0},
    };
    for (const auto &c : cases) {
        own_position.altitude = c.own_feet * FEET;
        // A negative target_feet picks a ground object; otherwise the aircraft's own record is
        // used.
        target_record *r = c.target_feet < 0 ? ground(c.type, 0, c.distance)
                                             : &aircraft(c.type, 0, c.distance, c.target_feet * FEET)->own_target;
        EXPECT_EQ(threat_visible(r), c.visible) << c.type << " at " << c.distance / NM << " nm";
    }
}

// ---- The slots' lists ----

TEST_F(ThreatTest, ASlotListsByPriorityAfterEqualsAndRefusesItsTwentiethThreat)
{
    // a and b are equidistant, so they score equally; nearer is a mile closer.
    target_record *a = ground(84, 0, 12.0 * NM), *b = ground(84, 0, 12.0 * NM);
    target_record *nearer = ground(84, 0, 11.0 * NM);
    // A successful add returns 0.
    ASSERT_EQ(threat_slot_add(0, a), 0);
    ASSERT_EQ(threat_slot_add(0, b), 0);
    ASSERT_EQ(threat_slot_add(0, nearer), 0);
    const threat_slot &s = threat_slots[0];
    EXPECT_EQ(s.marker->target, a);
    std::vector<target_record *> order;
    // Walks the slot's list, checking that priorities never rise along it.
    for (const threat_entry *e = s.head; e != nullptr; e = e->next) {
        order.push_back(e->target);
        if (e->next != nullptr)
            EXPECT_GE(e->priority, e->next->priority);
    }
    // The head and the third entry differ, so the nearer threat does not tie with a and b.
    ASSERT_NE(threat_slots[0].head->priority, s.head->next->next->priority) << "the nearer ranks apart";
    const auto at = std::find(order.begin(), order.end(), a);
    ASSERT_NE(at, order.end());
    ASSERT_NE(at + 1, order.end());
    EXPECT_EQ(*(at + 1), b) << "an equal priority goes after";
    EXPECT_EQ(s.count, 3);
    // Fills the slot to 19 threats; the next add is refused with -1 and leaves the count
    // unchanged.
    for (int32_t k = 3; k < 19; k++)
        ASSERT_EQ(threat_slot_add(0, ground(84, 0, 12.0 * NM)), 0) << k;
    EXPECT_EQ(threat_slot_add(0, ground(84, 0, 12.0 * NM)), -1);
    EXPECT_EQ(s.count, 19);
    threat_slot_remove(0, a);
    EXPECT_EQ(s.count, 18);
    EXPECT_EQ(threat_find_slot(a), -1);
    // Removing from a slot that does not hold the threat changes nothing: b stays in slot 0.
    threat_slot_remove(5, b); // not there: nothing
    EXPECT_EQ(threat_find_slot(b), 0);
}

TEST_F(ThreatTest, TheMarkerIsTheFirstThreatOfAnEmptySlotAndClearsWhenItEmpties)
{
    // An empty slot's marker becomes its first threat, and removing that last threat clears both
    // the marker and the head.
    target_record *a = ground(84, 0, 12.0 * NM);
    threat_slot_add(3, a);
    EXPECT_EQ(threat_slots[3].marker->target, a);
    threat_slot_remove(3, a);
    EXPECT_EQ(threat_slots[3].marker, nullptr);
    EXPECT_EQ(threat_slots[3].head, nullptr);
}

TEST_F(ThreatTest, AMoveToAFullSlotKeepsTheThreatWhereItWas)
{
    // Slot 1, which covers 15 to 45 degrees, is filled to its 19-threat limit.
    for (int32_t k = 0; k < 19; k++)
        ASSERT_EQ(threat_slot_add(1, ground(84, 30, 12.0 * NM)), 0);
    drone *jet = aircraft(231, 0, 40.0 * NM, 2000 * FEET);
    threat_update_one(&jet->own_target);
    ASSERT_EQ(threat_find_slot(&jet->own_target), 0);
    move(jet, 30, 40.0 * NM);
    // At 30 degrees the jet bins to full slot 1, so it stays in slot 0. At 90 degrees it bins to
    // slot 3, which has room, and leaves slot 0 empty.
    threat_update_one(&jet->own_target);
    EXPECT_EQ(threat_find_slot(&jet->own_target), 0);
    move(jet, 90, 40.0 * NM);
    threat_update_one(&jet->own_target);
    EXPECT_EQ(threat_find_slot(&jet->own_target), 3);
    EXPECT_EQ(threat_slots[0].count, 0);
}

TEST_F(ThreatTest, FilingPlaysTheLockToneOfGunsMissilesAndAircraft)
{
    struct {
        int32_t type;
        std::vector<int32_t> tones;
    } cases[] = {{99, {26}}, {84, {27}}, {231, {25}}, {46, {}}};
    for (const auto &c : cases) {
        fake.threat_tones.clear();
        target_record *r = c.type == 231 ? &aircraft(231, 0, 5.0 * NM, 2000 * FEET)->own_target : ground(c.type, 0, 5.0 * NM);
        threat_update_one(r);
        EXPECT_EQ(fake.threat_tones, c.tones) << c.type;
    }
}

TEST_F(ThreatTest, WithoutABlockFilingAndUpdatesDoNothing)
{
    // With the block freed, filing, the update and collection leave no slot entry and no lamp.
    threat_warning_free();
    target_record *r = ground(84, 0, 5.0 * NM);
    threat_update_one(r);
    threat_warning_update();
    threat_emitters_collect();
    EXPECT_EQ(threat_find_slot(r), -1);
    EXPECT_EQ(avionics_lamps, 0);
}

// ---- Collection at flight start ----

TEST_F(ThreatTest, CollectionTakesEnemyEmittersOnceEachAndKeepsToItsTable)
{
    // Of the four ground objects, only the enemy, intact type 328 is taken; the allied copy, the
    // destroyed copy and the SAM are not. With the early-warning aircraft that makes two emitter
    // records, and the aircraft is filed in exactly one slot.
    ground(328, 10, 20.0 * NM);
    ground(328, 20, 20.0 * NM, 1);                                  // allied
    radar_place_ground(328, ENEMY, east(30, 20.0 * NM), north(30, 20.0 * NM))->flags |= TARGET_BIT_DESTROYED;
    ground(84, 40, 5.0 * NM);                                       // a SAM: not a radar
    drone *aew = aircraft(1085, 200, 60.0 * NM, 20000 * FEET);
    threat_emitters_collect();
    EXPECT_EQ(threat_emitter_count, 2);
    EXPECT_EQ(threat_aew_count, 0) << "the early-warning aircraft is taken once";
    int32_t filed = 0;
    for (int32_t s = 0; s < THREAT_SLOTS; s++)
        for (const threat_entry *e = threat_slots[s].head; e != nullptr; e = e->next)
            filed += e->target->object == &aew->object;
    EXPECT_EQ(filed, 1);
    // The records stand where their objects do.
    const target_record &radar = threat_emitter_records[0].kind == TARGET_GROUND ? threat_emitter_records[0]
                                                                                   : threat_emitter_records[1];
    // The position may be off by less than 256 units, the step of the entry's in-cell position.
    EXPECT_NEAR(radar.position[0], east(10, 20.0 * NM), 256);
    EXPECT_NEAR(radar.position[1], north(10, 20.0 * NM), 256);
}

TEST_F(ThreatTest, CollectionHoldsFiftyGroundEmitters)
{
    // Sixty enemy radars at 6-degree steps, all 20 nm out; collection stops at the array's size.
    for (int32_t k = 0; k < 60; k++)
        ground(328, k * 6, 20.0 * NM);
    threat_emitters_collect();
    EXPECT_EQ(threat_emitter_count, THREAT_EMITTER_RECORDS);
}

// ---- The periodic update ----

TEST_F(ThreatTest, UpdateDropsFortificationsAndTheDestroyed)
{
    task fort{};
    fort.type = THREAT_TASK_FORTIFICATIONS;
    // The gun belongs to a fortifications task; the update drops it, and drops the radar once it
    // is destroyed.
    drone *gun = aircraft(231, 0, 5.0 * NM, 2000 * FEET);
    gun->task_of = &fort;
    target_record *radar = ground(328, 90, 10.0 * NM);
    threat_update_one(&gun->own_target);
    threat_update_one(radar);
    ASSERT_EQ(threat_find_slot(radar), 3);
    static_cast<gndobj_entry *>(radar->object)->flags |= TARGET_BIT_DESTROYED;
    threat_warning_update();
    EXPECT_EQ(threat_find_slot(&gun->own_target), -1);
    EXPECT_EQ(threat_find_slot(radar), -1);
}

TEST_F(ThreatTest, AnAttackerIsRebinnedWhileItAimsAtThePlayerAndHiddenAfter)
{
    // The player's drone stands at the jet's own spot on side 1, and the enemy jet targets its
    // record, which makes it the player's attacker.
    drone *player = aircraft(THREAT_PLAYER_TYPE, 0, 0, 2000 * FEET, 1);
    drone *jet = aircraft(231, 0, 30.0 * NM, 2000 * FEET);
    jet->target = &player->own_target;
    threat_update_one(&jet->own_target);
    // The jet moves to 90 degrees left, which bins to slot 9. The update refiles it there because
    // it aims at the player.
    move(jet, -90, 30.0 * NM);
    threat_warning_update();
    EXPECT_EQ(threat_find_slot(&jet->own_target), 9);
    threat_warning_update();
    EXPECT_EQ(threat_slots[9].head->visible, 1);
    EXPECT_EQ(avionics_lamps & AVIONICS_LAMP_AIR_THREAT, AVIONICS_LAMP_AIR_THREAT);
    // Without a target the update neither moves it to slot 3 for 90 degrees right nor shows it,
    // and the list and air lamp empty.
    jet->target = nullptr; // no target: not the player's attacker
    move(jet, 90, 30.0 * NM);
    threat_warning_update();
    EXPECT_EQ(threat_find_slot(&jet->own_target), 9) << "kept where it was";
    EXPECT_EQ(threat_slots[9].head->visible, 0);
    EXPECT_EQ(threat_list_count, 0);
    EXPECT_EQ(avionics_lamps & AVIONICS_LAMP_AIR_THREAT, 0);
}

TEST_F(ThreatTest, TheSurfaceLampNeedsFiveFeetOfRadarAltitude)
{
    threat_update_one(ground(84, 0, 5.0 * NM));
    struct {
        int32_t height, lamp;
    } cases[] = {{1281, AVIONICS_LAMP_SURFACE_THREAT}, {1280, 0}, {100000, AVIONICS_LAMP_SURFACE_THREAT}};
    for (const auto &c : cases) {
        cockpit_data.height_above_ground = c.height;
        threat_warning_update();
        EXPECT_EQ(avionics_lamps & AVIONICS_LAMP_SURFACE_THREAT, c.lamp) << c.height;
    }
    own_position.altitude = 0; // level with it: not seen
    threat_warning_update();
    EXPECT_EQ(avionics_lamps, 0);
}

TEST_F(ThreatTest, ClockCallsComeAboutTenSecondsApartAtAnyFrameRate)
{
    // The player's attacker sits at 45 degrees, 10 nm out.
    drone *player = aircraft(THREAT_PLAYER_TYPE, 0, 0, 2000 * FEET, 1);
    drone *jet = aircraft(231, 45, 10.0 * NM, 2000 * FEET);
    jet->target = &player->own_target;
    threat_update_one(&jet->own_target);
    for (int32_t fps : {10, 100}) {
        threat_warning_init();
        threat_update_one(&jet->own_target);
        fake.clock_calls.clear();
        float since = 0;
        // game_time advances 200 units per second for one minute. The update runs whenever more
        // than half a second has built up, so the frame rate only changes how finely time steps:
        // 20 units a frame at 10 fps, 2 at 100.
        for (game_time = 0; game_time < 200 * 60; game_time += 200 / fps) {
            if (since > 0.5f) {
                threat_warning_update();
                since = 0;
            }
            since += 1.0f / (float)fps;
        }
        ASSERT_GE(fake.clock_calls.size(), 5u) << fps;
        // Every pair of calls must be 2000 to 2200 units apart, that is 10 to 11 seconds at 200
        // units a second.
        for (size_t k = 1; k < fake.clock_calls.size(); k++) {
            const int32_t gap = fake.clock_calls[k].first - fake.clock_calls[k - 1].first;
            EXPECT_GE(gap, 2000) << fps;
            EXPECT_LE(gap, 2200) << fps;
        }
        // The first call names the attacking jet's record.
        EXPECT_EQ(fake.clock_calls[0].second, &jet->own_target);
    }
}

// ---- The anti-radiation selection ----

class ThreatArmTest : public ThreatTest {
protected:
    void SetUp() override
    {
        ThreatTest::SetUp();
        // Three enemy radars lie ahead at 12, 20 and 28 nm, at 10,000 feet, all filed. The current
        // weapon is the anti-radiation one, so each update selects among them.
        own_position.altitude = 10000 * FEET;
        radars = {ground(328, 0, 12.0 * NM), ground(328, 5, 20.0 * NM), ground(328, -5, 28.0 * NM)};
        for (target_record *r : radars)
            threat_update_one(r);
        weapon_current_type = THREAT_ARM_WEAPON;
    }
    // A designation of kind none counts as no object.
    const void *designated() const { return designated_target.kind == TARGET_NONE ? nullptr : designated_target.object; }
    const void *listed(int32_t k) const { return threat_list[k].entry->target->object; }
    std::vector<target_record *> radars;
};

TEST_F(ThreatArmTest, TheMissileTakesTheTopThreatAndStepsBothWaysRound)
{
    threat_warning_update();
    ASSERT_EQ(threat_list_count, 3);
    EXPECT_EQ(designated(), listed(0));
    EXPECT_EQ(threat_selection.slot, threat_list[0].slot);
    EXPECT_EQ(threat_selection.threat_class, THREAT_CLASS_RADAR);
    const std::vector<int32_t> order = {1, 2, 0};
    // Request 1 steps to the next listed threat, wrapping from the last back to the top.
    for (int32_t k : order) {
        threat_step_request = 1;
        threat_warning_update();
        EXPECT_EQ(designated(), listed(k));
    }
    threat_step_request = 2;
    threat_warning_update();
    EXPECT_EQ(designated(), listed(2)) << "previous from the top wraps to the last";
    EXPECT_EQ(threat_step_request, 0);
    // Without a request the designation stays.
    threat_warning_update();
    EXPECT_EQ(designated(), listed(2));
}

TEST_F(ThreatArmTest, ALostSelectionSteps)
{
    threat_warning_update();
    const void *first = designated();
    // The designated object is a ground entry, so its destroyed flag is set through the entry.
    static_cast<gndobj_entry *>(const_cast<void *>(first))->flags |= TARGET_BIT_DESTROYED;
    threat_warning_update();
    EXPECT_NE(designated(), nullptr);
    EXPECT_NE(designated(), first);
    // Out of range: the 28 nm radar is lost once the jet is 3 nm farther.
    threat_step_request = 1;
    threat_warning_update();
    const target_record *far = radars[2];
    // Steps until the 28 nm radar is designated, whatever order the list holds.
    while (designated() != far->object) {
        threat_step_request = 1;
        threat_warning_update();
    }
    own_position.z -= 3 * NM;
    threat_warning_update();
    EXPECT_NE(designated(), far->object);
    // The selection falls to the 20 nm radar.
    EXPECT_EQ(designated(), radars[1]->object);
}

TEST_F(ThreatArmTest, AnotherWeaponOrAnotherFlightLeavesNoSelection)
{
    threat_warning_update();
    ASSERT_NE(threat_selection.target, nullptr);
    // Weapon type 24 is not the anti-radiation weapon, so the selection, its slot and the
    // targeting flag are all cleared.
    weapon_current_type = 24;
    threat_warning_update();
    EXPECT_EQ(threat_selection.target, nullptr);
    EXPECT_EQ(threat_selection.slot, -1);
    EXPECT_EQ(arm_threat_targeting, 0);
    // A selected aircraft freed between two flights is never read again.
    weapon_current_type = THREAT_ARM_WEAPON;
    // A heap copy of the first radar's record is filed and then forced into the selection with a
    // pending step. It is freed between free and init, so init must clear everything that could
    // point at it.
    auto freed = std::make_unique<target_record>();
    *freed = *radars[0];
    threat_update_one(freed.get());
    designated_target = {};
    threat_warning_update();
    threat_selection.target = freed.get();
    arm_threat_targeting = 1;
    threat_step_request = 1;
    threat_warning_free();
    freed.reset();
    threat_warning_init();
    EXPECT_EQ(threat_selection.target, nullptr);
    EXPECT_EQ(threat_step_request, 0);
    EXPECT_EQ(arm_threat_targeting, 0);
    threat_warning_update();
    // The new block starts with nothing filed, so nothing is listed.
    EXPECT_EQ(threat_list_count, 0);
}

TEST_F(ThreatArmTest, ADesignationThatIsNoEnemyEmitterIsDropped)
{
    target_record *tank = ground(SHAPE_TANK, 0, 5.0 * NM);
    // The tank has no threat row, so the designation is replaced by the top listed threat.
    designated_target = *tank;
    threat_warning_update();
    EXPECT_EQ(designated(), listed(0));
}

// ---- Missiles and the display ----

class ThreatDisplayTest : public ThreatTest {
protected:
    void SetUp() override
    {
        ThreatTest::SetUp();
        fake.recording_lines = true;
        // Gives the three types used here their guidance so launches are classed as radar,
        // infrared or laser.
        weapon_info[RADAR_TYPE].guidance = GUIDANCE_RADAR;
        weapon_info[IR_TYPE].guidance = GUIDANCE_INFRARED;
        weapon_info[LASER_TYPE].guidance = GUIDANCE_LASER;
    }
    void TearDown() override
    {
        fake.recording_lines = false;
        ThreatTest::TearDown();
    }
    void launch(int32_t type, double bearing, int32_t seconds)
    {
        // A round is launched 2 nm out at the bearing and at the jet's altitude, with seconds as
        // its time. rounds is a deque, so earlier rounds keep their addresses.
        weapon_round &r = rounds.emplace_back();
        r.type = type;
        r.position.x = east(bearing, 2.0 * NM);
        r.position.z = north(bearing, 2.0 * NM);
        r.position.altitude = own_position.altitude;
        threat_missile_launch(&r, seconds);
    }
    // Turns a symbol table of unit endpoints into expected 16.16 lines around (x, y), scaled by S.
    // The fifth field is 217 here and 221 for the bar and box lines.
    static std::vector<std::array<int32_t, 5>> symbol(const std::vector<std::array<int8_t, 4>> &table, int32_t x, int32_t y)
    {
        std::vector<std::array<int32_t, 5>> out;
        for (const auto &l : table)
            out.push_back({x + l[0] * S, y + l[1] * S, x + l[2] * S, y + l[3] * S, 217});
        return out;
    }
    // One horizontal line across the bottom of the symbol, from x - S to x + S at y + S.
    static std::vector<std::array<int32_t, 5>> bar(int32_t x, int32_t y) { return {{x - S, y + S, x + S, y + S, 221}}; }
    // The box is the symbol's two vertical sides, at x - S and x + S.
    static std::vector<std::array<int32_t, 5>> box(int32_t x, int32_t y)
    {
        return {{x - S, y - S, x - S, y + S, 221}, {x + S, y - S, x + S, y + S, 221}};
    }
    static constexpr int32_t RADAR_TYPE = 24, IR_TYPE = 21, LASER_TYPE = 27;
    std::deque<weapon_round> rounds;
};

// Concatenates in the given order, so the expected lines must come in the order they are drawn.
template <typename T> T joined(std::initializer_list<T> parts)
{
    T out;
    for (const T &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(ThreatDisplayTest, MissilesAreListedByInnerSectorSoonestFirst)
{
    // With no missiles the soonest time is 12000.
    EXPECT_EQ(threat_missile_soonest(), 12000);
    struct {
        double bearing;
        int32_t sector;
    } cases[] = {{0, 12}, {45, 13}, {90, 14}, {135, 15}, {180, 16}, {-135, 17}, {-90, 18}, {-45, 19}};
    for (const auto &c : cases) {
        threat_missiles_clear();
        launch(RADAR_TYPE, c.bearing, 30);
        EXPECT_EQ(missile_warning_list[c.sector - 12].count, 1) << c.bearing;
    }
    threat_missiles_clear();
    // Four infrared launches at 90 degrees go to sector 14, list index 2. They keep their launch
    // order in entries, so the second 4, entries[3], comes before the first.
    for (int32_t t : {9, 4, 6, 4})
        launch(IR_TYPE, 90, t);
    std::vector<int32_t> times;
    for (const threat_missile *m = missile_warning_list[2].head; m != nullptr; m = m->next)
        times.push_back(m->time);
    EXPECT_EQ(times, (std::vector<int32_t>{4, 4, 6, 9}));
    EXPECT_EQ(missile_warning_list[2].head, &missile_warning_list[2].entries[3]) << "the later of equals goes first";
    EXPECT_EQ(threat_missile_soonest(), 4) << "sector 12 empty";
    // Sixteen more fill the sector to 20, so the launch at 1 second is refused and the soonest
    // stays 4.
    for (int32_t k = 4; k < 20; k++)
        launch(IR_TYPE, 90, 50);
    launch(IR_TYPE, 90, 1);
    EXPECT_EQ(missile_warning_list[2].count, 20);
    EXPECT_EQ(threat_missile_soonest(), 4) << "the 21st is refused";
    threat_missiles_clear();
    EXPECT_EQ(threat_missile_soonest(), 12000);
}

TEST_F(ThreatDisplayTest, AMissileSectorShowsItsSoonestMissileWithABarAndTheBox)
{
    // At 90 degrees the radar missile due in 4 seconds is shown, not the infrared one due in 9. It
    // sits at (6.4, 0) with the bar and box, and only the radar-missile lamp lights.
    launch(IR_TYPE, 90, 9);
    launch(RADAR_TYPE, 90, 4);
    threat_display_draw();
    const std::vector<std::array<int8_t, 4>> radar_missile = {{0, -1, 1, 1}, {-1, 1, 1, 1}, {-1, 1, 0, -1}};
    EXPECT_EQ(fake.lines, joined({symbol(radar_missile, P64, 0), bar(P64, 0), box(P64, 0)}));
    EXPECT_EQ(avionics_lamps, AVIONICS_LAMP_RADAR_MISSILE);
    threat_missiles_clear();
    fake.lines.clear();
    // An infrared missile alone at -90 degrees shows at (-6.4, 0) with the box but no bar.
    launch(IR_TYPE, -90, 3);
    threat_display_draw();
    const std::vector<std::array<int8_t, 4>> ir_missile = {{0, -1, 1, 1}, {-1, 1, 0, -1}};
    EXPECT_EQ(fake.lines, joined({symbol(ir_missile, -P64, 0), box(-P64, 0)}));
    EXPECT_EQ(avionics_lamps, AVIONICS_LAMP_IR_MISSILE);
    // A laser-guided missile shows as a radar-guided one.
    threat_missiles_clear();
    fake.lines.clear();
    launch(LASER_TYPE, 0, 3);
    threat_display_draw();
    // Bearing 0 puts the laser missile at (0, 6.4), drawn with the radar-missile table.
    EXPECT_EQ(fake.lines, joined({symbol(radar_missile, 0, P64), box(0, P64)}));
}

TEST_F(ThreatDisplayTest, AnAircraftShowsItsSymbolAndHoldsTheAirLampTwoSeconds)
{
    // At 0 degrees and 40 nm the jet files in outer slot 0, drawn at (0, 12.8).
    drone *jet = aircraft(231, 0, 40.0 * NM, 2000 * FEET);
    threat_update_one(&jet->own_target);
    threat_display_draw();
    const std::vector<std::array<int8_t, 4>> aircraft_symbol = {{-1, -1, 0, 1}, {-1, -1, 0, 0}, {0, 1, 1, -1}, {0, 0, 1, -1}};
    EXPECT_EQ(fake.lines, joined({symbol(aircraft_symbol, 0, P128), box(0, P128)}));
    EXPECT_EQ(avionics_lamps, AVIONICS_LAMP_AIR_THREAT);
    threat_slot_remove(0, &jet->own_target);
    frame_dt = 0.125;
    // At 0.125 seconds a frame, the lamp stays lit for frames 1 to 16, two seconds after the
    // threat is removed, and then goes out.
    for (int32_t frame = 1; frame <= 40; frame++) {
        threat_display_draw();
        EXPECT_EQ(avionics_lamps, frame <= 16 ? AVIONICS_LAMP_AIR_THREAT : 0) << frame;
    }
    EXPECT_FLOAT_EQ(threat_class4_timer, 4.0f) << "the timer stops at four seconds";
}

TEST_F(ThreatDisplayTest, TheSelectedEmitterTakesTheBoxAndShowsItsClassOverAMissile)
{
    own_position.altitude = 10000 * FEET;
    // At 3 nm the type 328 radar still files outer, in slot 3, at 90 degrees. Selecting it with
    // the anti-radiation weapon puts the box on it instead of on the infrared missile behind.
    target_record *radar = ground(328, 90, 3.0 * NM);
    threat_update_one(radar);
    ASSERT_EQ(threat_find_slot(radar), 3);
    weapon_current_type = THREAT_ARM_WEAPON;
    threat_warning_update();
    ASSERT_EQ(threat_selection.slot, 3);
    launch(IR_TYPE, 180, 5);
    threat_display_draw();
    EXPECT_EQ(arm_threat_targeting, 1);
    const std::vector<std::array<int8_t, 4>> radar_symbol = {{-1, -1, 1, -1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {-1, 0, 0, 1}, {0, 1, 1, 0}};
    const std::vector<std::array<int8_t, 4>> ir_missile = {{0, -1, 1, 1}, {-1, 1, 0, -1}};
    // The selected radar is drawn at the outer ring, 12.8 to the right.
    const int32_t P128X = 838860;
    EXPECT_EQ(fake.lines, joined({symbol(radar_symbol, P128X, 0), symbol(ir_missile, 0, -P64), box(P128X, 0)}));
}

} // namespace

// The ILS receiver: the runway it serves, its readings as tables of
// aircraft states, its texts and its selection of the airfield.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ils_fixture.h"
#include "library/3dvisual/view.h"
#include "library/graphics/view.h"
#include "source/avionics/avionics.h"
#include "source/avionics/ils.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/menus/missions/mload.h"
#include "source/models/models.h"

namespace {

constexpr int32_t BX = 0x8000000, BZ = 0x8000000; // the beacon of airfield 0
constexpr int32_t FT = 256;
// The reading at full deflection is the clamp as a fraction of full scale in 2^31 units, and the
// needle tests compare against it.
const int32_t FULL = (int32_t)((int64_t)ILS_CLAMP * ((int64_t)1 << 31) / ILS_FULL_SCALE);

struct Ils : testing::Test {
    void SetUp() override
    {
        ils_test_start();
        // Runway 36 (heading north) with its beacon at (BX, BZ), runway 18
        // at the other end.
        airfield_set(0, BX, BZ + 4000 * FT, {{BX, BZ, 0}, {BX, BZ + 8000 * FT, 180}}, "OSAN", "110.5");
    }
    // Places the aircraft through player_position, which ils_test_start points at the fixture's
    // aircraft, and sets heading and pitch as binary angles.
    static void aircraft(int32_t x, int32_t z, int32_t altitude, double heading_deg = 0, double pitch_deg = 0,
                         int32_t knots = 150)
    {
        player_position->x = x;
        player_position->z = z;
        player_position->altitude = altitude;
        cockpit_data.heading = degrees(heading_deg);
        cockpit_data.pitch = degrees(pitch_deg);
        cockpit_data.airspeed = knots;
    }
    // The order matters: the cone test reads the localizer and glideslope errors just computed,
    // and time to go is expected to be -1 outside the cone.
    static void step()
    {
        ils_localizer_deviation();
        ils_glideslope_deviation();
        ils_cone_test();
        ils_time_to_go();
        ils_distance();
    }
    // Three digits: localizer flag, glideslope flag and steering cue.
    static std::string flags()
    {
        return std::to_string(ils_localizer_flag) + std::to_string(ils_glideslope_flag) +
               std::to_string(ils_steering_cue);
    }
};

} // namespace

TEST_F(Ils, TheRunwayClosestToTheWindServesAndTiesKeepTheLowerSlot)
{
    const struct {
        double wind;
        int32_t slot; // -1: none
    } cases[] = {{0, 0}, {170, 1}, {180, 1}, {350, 0}, {90, 0}, {270, 0}, {89, 0}, {92, 1}};
    for (const auto &c : cases) {
        mission_wind_direction = degrees(c.wind);
        EXPECT_EQ(ils_current_beacon(), &airfield_table[0].beacon[c.slot]) << c.wind;
    }
    // An enemy-held runway end serves nobody.
    mission_wind_direction = 0;
    // With the wind on runway 36, its beacon is now enemy-held, and the test expects no beacon
    // rather than a switch to the other end.
    enemy_boxes.push_back({BX - 10, BZ - 10, BX + 10, BZ + 10});
    EXPECT_EQ(ils_current_beacon(), nullptr);
    ils_selected_airfield = 1; // an empty record
    enemy_boxes.clear();
    EXPECT_EQ(ils_current_beacon(), nullptr);
}

TEST_F(Ils, DeviationsSidesAndReversals)
{
    // The needle's reversal boundary lies between 89 and 91 degrees off the runway heading, and
    // the glideslope's between pitches of -86 and -88.
    const struct {
        const char *what;
        int32_t dx_ft, dz_ft, alt_ft;
        double heading, pitch;
        int32_t localizer_sign, side, glideslope_sign;
    } cases[] = {
        // 20,000 ft out on the centreline, below and above the glide path.
        {"below the path", 0, -20000, 500, 0, 0, -1, -1, 1},
        {"above the path", 0, -20000, 2000, 0, 0, -1, -1, -1},
        // Right of the centreline (east): the beacon lies left.
        {"right of it", 1000, -20000, 1048, 0, 0, -1, -1, 0},
        {"left of it", -1000, -20000, 1048, 0, 0, 1, 1, 0},
        // Flying away from the runway heading: the needle reverses, the side
        // does not.
        {"left, heading south", -1000, -20000, 1048, 180, 0, -1, 1, 0},
        {"left, heading 91", -1000, -20000, 1048, 91, 0, -1, 1, 0},
        {"left, heading 89", -1000, -20000, 1048, 89, 0, 1, 1, 0},
        // Pitched beyond the vertical: the glideslope reverses.
        {"above, pitch -88", 0, -20000, 2000, 0, -88, -1, -1, 1},
        {"above, pitch -86", 0, -20000, 2000, 0, -86, -1, -1, -1},
    };
    for (const auto &c : cases) {
        // dx runs east and dz south of the beacon, in feet; the aircraft heads north, so east is
        // right of the centreline.
        aircraft(BX + c.dx_ft * FT, BZ + c.dz_ft * FT, c.alt_ft * FT, c.heading, c.pitch);
        step();
        const int32_t loc = cockpit_data.localizer_deviation, gs = cockpit_data.glideslope_deviation;
        // The localizer has a sign to check only off the centreline; on it, the reading must be
        // within one unit of zero and the side must be -1.
        if (c.localizer_sign != 0 && c.dx_ft != 0) {
            EXPECT_EQ(loc > 0 ? 1 : -1, c.localizer_sign) << c.what;
        }
        if (c.dx_ft == 0) {
            EXPECT_LE(std::abs(loc), 1) << c.what;
        }
        EXPECT_EQ(cockpit_data.localizer_side, c.dx_ft == 0 ? -1 : c.side) << c.what;
        // At 20,000 ft out, a 3-degree path is about 1,048 ft up, so 500 ft reads below (positive)
        // and 2,000 ft reads above (negative).
        if (c.glideslope_sign != 0)
            EXPECT_EQ(gs > 0 ? 1 : -1, c.glideslope_sign) << c.what;
        else
            EXPECT_LT(std::abs(gs), FULL / 50) << c.what; // 1,048 ft is on the path
    }
    // Far off: the errors clamp at 2.99 degrees, full deflection.
    aircraft(BX + 5000 * FT, BZ - 20000 * FT, 0);
    step();
    // At 5,000 ft east and at ground level, both errors pass the clamp and read full deflection.
    EXPECT_EQ(cockpit_data.localizer_deviation, -FULL);
    EXPECT_EQ(cockpit_data.glideslope_deviation, FULL);
}

TEST_F(Ils, WithoutABeaconTheNeedlesSitAtTheirStops)
{
    ils_clear_airfields();
    // This value no computation would give, which shows the localizer error is left alone without
    // a beacon.
    ils_localizer_error = 12345;
    aircraft(BX, BZ - 20000 * FT, 1000 * FT);
    step();
    EXPECT_EQ(cockpit_data.localizer_deviation, -FULL);
    EXPECT_EQ(cockpit_data.localizer_side, 1);
    EXPECT_EQ(cockpit_data.glideslope_deviation, FULL);
    // Both flags are up and there is no steering cue.
    EXPECT_EQ(flags(), "110");
    EXPECT_EQ(cockpit_data.ils_time_to_go, -1);
    EXPECT_EQ(cockpit_data.ils_range, 0);
    EXPECT_EQ(ils_localizer_error, 12345); // kept
}

TEST_F(Ils, ConeFlagsAtTheirLimits)
{
    const int32_t nm = ILS_NAUTICAL_MILE;
    // The inner and outer limits are inclusive. Just over the inner limit all three digits rise,
    // and past the outer limit, or at 13 nautical miles, only the flags do. 180 degrees is
    // INT32_MIN and counts as beyond the outer limit.
    const struct {
        const char *what;
        int32_t localizer, glideslope, distance;
        const char *flags;
    } cases[] = {
        {"on the beam", 0, 0, nm, "000"},
        {"5 degrees on both", ILS_CONE_INNER, -ILS_CONE_INNER, nm, "000"},
        {"just over 5", ILS_CONE_INNER + 1, 0, nm, "111"},
        {"glideslope over 5", 0, -ILS_CONE_INNER - 1, nm, "111"},
        {"20 degrees", ILS_CONE_OUTER, 0, nm, "111"},
        {"just over 20", -ILS_CONE_OUTER - 1, 0, nm, "110"},
        {"glideslope over 20", 0, ILS_CONE_OUTER + 1, nm, "110"},
        {"180 degrees", (int32_t)0x80000000, 0, nm, "110"},
        {"a quotient of 12", 0, 0, 13 * nm - 1, "000"},
        {"13 nautical miles", 0, 0, 13 * nm, "110"},
    };
    for (const auto &c : cases) {
        // Only the distance matters here, since the cone test reads the errors set directly below.
        aircraft(BX, BZ - c.distance, 0);
        ils_localizer_error = c.localizer;
        ils_glideslope_error = c.glideslope;
        ils_cone_test();
        EXPECT_EQ(flags(), c.flags) << c.what;
    }
}

TEST_F(Ils, TimeToGoAndRange)
{
    // Time to go is in 1/200 s: 17,000 ft at 170 ft/s is 100 s, or 20,000. At 171 ft/s, 99.4 s
    // truncates to 99 s. It is -1 below one knot, backwards or outside the cone, while the range
    // is reported in every case. 891 ft is the 3-degree path at 17,000 ft.
    const struct {
        const char *what;
        int32_t knots, distance_ft, altitude_ft;
        int32_t time;
    } cases[] = {
        {"100 knots, 17,000 ft", 100, 17000, 891, 20000},          // 170 ft/s, 100 s
        {"truncated speed and time", 101, 17000, 891, 99 * 200},  // 171 ft/s: 99.4 s
        {"below one knot", 0, 17000, 891, -1},
        {"rolling backwards", -10, 17000, 891, -1},
        {"outside the cone", 100, 17000, 10000, -1},
    };
    for (const auto &c : cases) {
        aircraft(BX, BZ - c.distance_ft * FT, c.altitude_ft * FT, 0, 0, c.knots);
        step();
        EXPECT_EQ(cockpit_data.ils_time_to_go, c.time) << c.what;
        EXPECT_EQ(cockpit_data.ils_range, c.distance_ft * FT) << c.what;
    }
}

TEST_F(Ils, StationTexts)
{
    char name[ILS_TEXT_SIZE], frequency[ILS_TEXT_SIZE], runway[ILS_TEXT_SIZE];
    const auto texts = [&] {
        ils_name_text(name);
        ils_frequency_text(frequency);
        ils_runway_text(runway);
        return std::string(name) + "|" + frequency + "|" + runway;
    };
    // Names are padded with spaces to eight characters, and runway numbers take two digits.
    EXPECT_EQ(texts(), "OSAN    |110.5|36");
    mission_wind_direction = degrees(180);
    // A wind from the south makes the other end, runway 18, serve.
    EXPECT_EQ(texts(), "OSAN    |110.5|18");
    airfield_set(0, BX, BZ, {{BX, BZ, 90}}, "ABCDEFGHIJKLMNOPQ", "123.456");
    // Only eight characters of the name show, but all seven of the frequency do.
    EXPECT_EQ(texts(), "ABCDEFGH|123.456|09");
    airfield_set(0, BX, BZ, {{BX, BZ, 90}}, "ABC", "110.1");
    EXPECT_EQ(texts(), "ABC     |110.1|09");
    enemy_boxes.push_back({BX, BZ, BX, BZ});
    // An enemy-held beacon and an airfield with no beacon give the same placeholder texts.
    EXPECT_EQ(texts(), "NO ILS  |000.0|00");
    enemy_boxes.clear();
    airfield_set(0, BX, BZ, {}, "BARE", "110.1");
    EXPECT_EQ(texts(), "NO ILS  |000.0|00");
}

TEST_F(Ils, SelectionByTheRouteEnd)
{
    // Airfields 1 and 2 lie 400,000 and 800,000 ft east of airfield 0.
    airfield_set(1, BX + 400000 * FT, BZ, {{BX + 400000 * FT, BZ, 0}}, "TWO");
    airfield_set(2, BX + 800000 * FT, BZ, {{BX + 800000 * FT, BZ, 0}}, "THREE");
    drone d{};
    waypoint first{}, last{};
    first.next = &last;
    last.prev = &first;
    d.current_waypoint = &first;
    user_drone = &d;
    // The route's last waypoint picks an airfield within 9,000 ft of it. At 9,001 ft, or at an
    // enemy-held airfield, the first usable airfield, 0, is chosen.
    const struct {
        const char *what;
        int32_t end_x, end_z;
        bool two_enemy;
        int32_t selected;
    } cases[] = {
        {"ends 9,000 ft from the second", BX + 400000 * FT + 9000 * FT, BZ, false, 1},
        {"ends 9,001 ft from it", BX + 400000 * FT + 9001 * FT, BZ, false, 0},
        {"ends at the third", BX + 800000 * FT, BZ, false, 2},
        {"ends at an enemy-held one", BX + 400000 * FT, BZ, true, 0},
    };
    for (const auto &c : cases) {
        last.x = c.end_x;
        last.z = c.end_z;
        enemy_boxes.clear();
        if (c.two_enemy)
            enemy_boxes.push_back({BX + 400000 * FT, BZ, BX + 400000 * FT, BZ});
        // Setting this beforehand shows that each case replaces the selection rather than keeping
        // it.
        ils_selected_airfield = 2;
        ils_select_airfield();
        EXPECT_EQ(ils_selected_airfield, c.selected) << c.what;
    }
    // No route: the first usable airfield; none usable: 0.
    user_drone = nullptr;
    // This box covers airfield 0's centre and the runway 36 beacon that the wind at 0 selects, so
    // airfield 1 is the first usable one.
    enemy_boxes = {{BX, BZ, BX, BZ + 4000 * FT}};
    ils_select_airfield();
    EXPECT_EQ(ils_selected_airfield, 1);
    // Every positive coordinate is enemy-held, so nothing is usable and the selection falls back
    // to 0.
    enemy_boxes = {{0, 0, INT32_MAX, INT32_MAX}};
    ils_selected_airfield = 2;
    ils_select_airfield();
    EXPECT_EQ(ils_selected_airfield, 0);
}

TEST_F(Ils, NextAirfieldSkipsTheUnusableAndWraps)
{
    airfield_set(1, BX + 400000 * FT, BZ, {{BX + 400000 * FT, BZ, 0}});
    airfield_set(2, BX + 800000 * FT, BZ, {{BX + 800000 * FT, BZ, 0}});
    airfield_set(3, BX, BZ + 400000 * FT, {});
    // Airfield 1 is enemy-held, 2 is usable, 3 has no beacon, and every record from 4 on is empty.
    enemy_boxes = {{BX + 400000 * FT, BZ, BX + 400000 * FT, BZ}};
    EXPECT_EQ(ils_next_airfield(8, nullptr), 1);
    EXPECT_EQ(ils_selected_airfield, 2); // 1 is enemy-held
    ils_next_airfield(8, nullptr);
    EXPECT_EQ(ils_selected_airfield, 0); // 3 has no beacon: round to 0
    ils_next_airfield(8, nullptr);
    EXPECT_EQ(ils_selected_airfield, 2);
    // From 3 the next record is empty, and the test expects the search to end at 0 there rather
    // than step on.
    ils_selected_airfield = 3;
    ils_next_airfield(8, nullptr);
    EXPECT_EQ(ils_selected_airfield, 0); // the record after 3 is empty
    // Nothing usable: round the table once, then 0.
    enemy_boxes = {{0, 0, INT32_MAX, INT32_MAX}};
    ils_selected_airfield = 1;
    ils_next_airfield(8, nullptr);
    EXPECT_EQ(ils_selected_airfield, 0);
}

TEST_F(Ils, NextAirfieldOfAFullTableWrapsAt512)
{
    // Every record is filled and usable, so each step moves by exactly one.
    for (int32_t i = 0; i < AIRFIELD_TABLE_SIZE; i++)
        airfield_set(i, BX, BZ, {{BX, BZ, 0}});
    ils_selected_airfield = 510;
    ils_next_airfield(8, nullptr);
    EXPECT_EQ(ils_selected_airfield, 511);
    ils_next_airfield(8, nullptr);
    // Past index 511 the search wraps to 0.
    EXPECT_EQ(ils_selected_airfield, 0);
}

TEST_F(Ils, TheMapDrawsTheApproachConeFromTheBeacon)
{
    // A runway 09 beacon lies 5,000 and 7,000 units into the cell at row and column 32.
    airfield_set(0, BX + 5000, BZ + 7000, {{BX + 5000, BZ + 7000, 90}});
    ils_draw_runway();
    // The map view is centred on the cell's corner, and the drawn points are relative to it, so
    // they carry the beacon's offsets of 5,000 and 7,000.
    EXPECT_EQ(view2d_state.centre_x, 32 << 22);
    EXPECT_EQ(view2d_state.centre_y, 32 << 22);
    ASSERT_EQ(rotations.size(), 4u);
    const int32_t widths[4] = {1633228, -1633228, 6781788, -6781788};
    // Each of the four cone points is rotated about the beacon by minus the beacon's heading.
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(rotations[i].x, 5000 + widths[i]);
        EXPECT_EQ(rotations[i].y, 7000 - 18665472);
        EXPECT_EQ(rotations[i].cx, 5000);
        EXPECT_EQ(rotations[i].cy, 7000);
        EXPECT_EQ(rotations[i].angle, -0x40000000);
    }
    ASSERT_EQ(dashed_lines.size(), 5u);
    // Four dashed lines run from the beacon to the cone points, in colour 207.
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(dashed_lines[i].x1, 5000);
        EXPECT_EQ(dashed_lines[i].y1, 7000);
        EXPECT_EQ(dashed_lines[i].x2, 5000 + widths[i]);
        EXPECT_EQ(dashed_lines[i].colour, 207);
    }
    // The fifth line joins the two wider points, closing the cone's far end.
    EXPECT_EQ(dashed_lines[4].x1, 5000 + widths[2]);
    EXPECT_EQ(dashed_lines[4].x2, 5000 + widths[3]);
    // No beacon: nothing drawn.
    rotations.clear();
    dashed_lines.clear();
    // With no airfield there is no beacon, and the test expects nothing to be drawn.
    ils_clear_airfields();
    ils_draw_runway();
    EXPECT_TRUE(dashed_lines.empty());
}

TEST_F(Ils, NextAirfieldPastTheLastTakesAirfieldZeroUntested)
{
    airfield_set(1, BX + 400000 * FT, BZ, {{BX + 400000 * FT, BZ, 0}});
    enemy_boxes = {{BX, BZ, BX, BZ + 4000 * FT}}; // airfield 0 enemy-held
    ils_selected_airfield = 1;
    // Wrapping past the last usable airfield lands on 0 without testing it, so an enemy-held
    // airfield 0 is still selected.
    ils_next_airfield(8, nullptr);
    EXPECT_EQ(ils_selected_airfield, 0);
    EXPECT_FALSE(ils_airfield_usable(0));
}

// The head-up display's symbols as the painters hand them over, recorded in
// HUD units: the pitch ladder, heading tape and steering caret, G, the
// border clamp, the missile range arc, the gun range bar, the CCIP fall
// line, the loft cues, the EEGS dots and funnel, and the ILS bars.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "avionics_fixture.h"
#include "hud_fakes.h"
#include "hud_recorder.h"
#include "library/3dvisual/3dbuild.h"
#include "library/maths/matrix.h"
#include "source/avionics/avionics.h"
#include "source/avionics/ils.h"
#include "source/avionics/vcockpit.h"
#include "source/radar/hud_p.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"

namespace {

constexpr int32_t DEGREE = 11930465;
constexpr int32_t KNOT = 432;

class HudSymbols : public testing::Test {
protected:
    void SetUp() override
    {
        avionics_test_start();
        hud_init();
        hud_fakes = {};
        weapon_current_type = 0;
        aircraft(0, 0, 0);
    }
    void TearDown() override
    {
        hud_fakes = {};
        weapon_current_type = 0;
        weapon_info[23] = weapon_info[25] = weapon_info[21] = weapon_info[30] = {};
    }
    // The aircraft, its cockpit data and the cockpit camera at rest.
    void aircraft(int32_t heading, int32_t pitch, int32_t roll)
    {
        test_aircraft_at(0x4000000, 0x4000000, 400000, (uint32_t)heading, (uint32_t)pitch, (uint32_t)roll);
        cockpit_data.heading = heading;
        cockpit_data.pitch = pitch;
        cockpit_data.roll = roll;
        vcockpit.pan_x = 0;
        vcockpit.pan_y = VCOCKPIT_REST_Y;
        camera3d camera;
        vcockpit_camera(&test_aircraft, &camera);
    }
    // A designated fixed point straight ahead (level) at a distance.
    void target_ahead(int64_t distance, int32_t target_class = TARGET_CLASS_AIR)
    {
        designated_target = {};
        designated_target.kind = TARGET_POINT;
        designated_target.target_class = target_class;
        designated_target.position[0] = test_aircraft.x;
        designated_target.position[1] = (int32_t)(test_aircraft.z + distance);
        designated_target.position[2] = test_aircraft.altitude;
    }
    std::map<std::string, int> texts() const
    {
        std::map<std::string, int> out;
        for (const hud_op &op : hud_recorded())
            if (op.kind == hud_op::TEXT)
                out[op.text]++;
        return out;
    }
};

int64_t u(double fraction) { return hud_units(fraction); }

} // namespace

TEST_F(HudSymbols, PitchLadderRungs)
{
    struct {
        int32_t pitch;
        std::map<std::string, int> labels;
        int horizon_pairs;
    } cases[] = {
        {85 * DEGREE, {{"70", 2}, {"80", 2}}, 0},           // 70, 80 and the zenith
        {5 * DEGREE, {{"10", 4}}, 1},                       // -10, the horizon, 10
        {-5 * DEGREE, {{"20", 2}, {"10", 2}}, 1},           // -20, -10, the horizon
        {0x40000000, {{"80", 4}}, 0},                       // 80, the zenith, and 100 shown as 80
    };
    for (const auto &c : cases) {
        aircraft(0, c.pitch, 0);
        hud_recording recording;
        hud_draw_ladder();
        EXPECT_EQ(texts(), c.labels) << c.pitch / DEGREE;
        int horizon = 0;
        for (const hud_op &op : hud_recorded())
            horizon += op.kind == hud_op::LINE && std::llabs(std::llabs((int64_t)op.x2 - op.x1) - u(0.29)) <= 1;
        EXPECT_EQ(horizon, 2 * c.horizon_pairs) << c.pitch / DEGREE;
    }
}

// Negative rungs: four dashes a side and ticks pointing up; the horizon
// rung lies on the horizon.
TEST_F(HudSymbols, NegativeRungAndHorizon)
{
    aircraft(0, 5 * DEGREE, 0);
    hud_recording recording;
    hud_draw_ladder();
    // The horizon: the level direction's projection.
    const int32_t level[3] = {0, 0x7fffffff, 0};
    int64_t hx, hy;
    ASSERT_TRUE(hud_project(level, &hx, &hy));
    EXPECT_TRUE(hud_has_line(u(0.1), hy, u(0.39), hy, 2));
    EXPECT_TRUE(hud_has_line(-u(0.1), hy, -u(0.39), hy, 2));
    // The -10 rung below it: dashes and an upward tick.
    int dashes = 0;
    for (const hud_op &op : hud_recorded())
        dashes += op.kind == hud_op::LINE && op.y1 == op.y2 && op.y1 < hy &&
                  std::llabs(std::llabs((int64_t)op.x2 - op.x1) - u(0.025)) <= 1;
    EXPECT_EQ(dashes, 8);
    bool up_tick = false;
    for (const hud_op &op : hud_recorded())
        up_tick |= op.kind == hud_op::LINE && op.x1 == op.x2 && op.y1 < hy && op.y2 - op.y1 == u(0.03);
    EXPECT_TRUE(up_tick);
}

TEST_F(HudSymbols, HeadingTapeWrapsAtNorth)
{
    for (int32_t heading : {2 * DEGREE, 357 * DEGREE}) {
        aircraft(heading, 0, 0);
        hud_mode = HUD_NAV;
        hud_recording recording;
        hud_draw_heading_tape();
        std::vector<std::string> labels;
        for (const hud_op &op : hud_recorded())
            if (op.kind == hud_op::TEXT)
                labels.push_back(op.text);
        EXPECT_EQ(labels, (std::vector<std::string>{"35", "00", "01"})) << heading / DEGREE;
        const hud_op *first = hud_find_text("35");
        ASSERT_NE(first, nullptr);
        // 2 degrees past a tick: the first tick 0.06 left of -0.3 (heading 2)
        // or the second, 0.15 on (heading 357).
        const int64_t x = heading == 2 * DEGREE ? -u(0.36) : -u(0.36) + u(0.15);
        EXPECT_NEAR(first->x1, x, 2) << heading / DEGREE;
        EXPECT_EQ(first->y1, -u(0.25) - u(0.12));
    }
}

TEST_F(HudSymbols, SteeringCaretParksAtItsLimits)
{
    struct {
        double degrees;
        int64_t x;
    } cases[] = {{-20, -u(0.45)}, {-16, -u(0.45)}, {-15, -u(0.45)}, {-10, -u(0.3)},
                 {0, 0},          {5.5, 173015},   {15.9, u(0.45)},  {16, u(0.45)}, {40, u(0.45)}};
    for (const auto &c : cases) {
        aircraft(0, 0, 0);
        hud_mode = HUD_NAV;
        waypoint_steering.bearing = (int32_t)std::lround(c.degrees * 11930464.7111);
        hud_recording recording;
        hud_draw_steering_caret();
        ASSERT_EQ(hud_recorded().size(), 2u);
        EXPECT_NEAR(hud_recorded()[0].x2, c.x, 1) << c.degrees;
        EXPECT_EQ(hud_recorded()[0].y2, -u(0.25) - u(0.04));
    }
}

TEST_F(HudSymbols, GReadout)
{
    struct {
        double g;
        const char *text;
    } cases[] = {{1.26, "G1.3"}, {-0.3, "G-0.2"}, {-1.3, "G-1.2"}, {0.0, "G0.0"}, {9.0, "G9.0"}};
    for (const auto &c : cases) {
        cockpit_data.g_load = c.g;
        hud_recording recording;
        hud_draw_g();
        ASSERT_EQ(hud_recorded().size(), 1u);
        EXPECT_EQ(hud_recorded()[0].text, c.text) << c.g;
        EXPECT_EQ(hud_recorded()[0].x1, -u(0.85));
    }
}

TEST_F(HudSymbols, BorderClamp)
{
    struct {
        int64_t x, y, cx, cy;
        int moved;
    } cases[] = {
        {u(0.5), u(0.5), u(0.5), u(0.5), 0},                // inside
        {u(2.0), HUD_BORESIGHT_Y, u(1.0), HUD_BORESIGHT_Y, 1}, // on the boresight line
        {0, u(0.9), 0, HUD_EDGE_Y, 1},                       // just above the top edge
        {0, -u(1.2), 0, -HUD_EDGE_Y, 1},
        {u(2.0), u(0.2), u(1.0), u(0.1), 1},                 // to the side
        {u(0.5), u(2.0), u(0.2), HUD_EDGE_Y, 1},             // to the top
        {-u(3.0), -u(3.0), -u(0.8), -HUD_EDGE_Y, 1},         // 45 degrees: top or bottom
        {u(1.0e-6), u(50.0), 0, HUD_EDGE_Y, 1},              // nearly straight up
    };
    for (const auto &c : cases) {
        int64_t x = c.x, y = c.y;
        EXPECT_EQ(hud_clamp_border(&x, &y), c.moved);
        EXPECT_NEAR(x, c.cx, 1500) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.cy, 1500) << c.x << "," << c.y;
    }
}

// The SRM arc: a dot at the minimum range plus a second of travel, 90
// degrees at 0.67 of the reach, the full circle far beyond.
TEST_F(HudSymbols, MissileRangeArc)
{
    weapon_current_type = 23;
    weapon_info[23].min_range = 1000 * 256;
    weapon_info[23].max_range = 20000 * 256;
    weapon_info[23].burn_time = 600;
    cockpit_data.airspeed = 400;
    hud_mode = HUD_SRM;
    const int64_t l = hud_min_range_travel();
    const int64_t v = (int64_t)((double)hud_max_range_reach() * 0.67 / 256);
    struct {
        int64_t d;
        int dots;
    } cases[] = {{l, 1}, {l + (v - l) / 2, 16}, {v, 31}, {10 * v, 120}, {l / 2, 1}};
    for (const auto &c : cases) {
        target_ahead(c.d * 256);
        hud_recording recording;
        hud_draw_missile_reticle();
        EXPECT_EQ(hud_dots(), c.dots) << c.d;
        EXPECT_TRUE(hud_has_line(0, u(0.47), 0, u(0.44)));
    }
}

// Closer than the minimum range plus a second of travel: the large X.
TEST_F(HudSymbols, GunRangeBarAndTheLargeX)
{
    weapon_current_type = 25;
    weapon_info[25].min_range = 500 * 256;
    weapon_info[25].max_range = 8000 * 256;
    weapon_info[25].launch_speed = 3000 * 256;
    cockpit_data.airspeed = 300;
    hud_mode = HUD_RCKT;
    const int64_t r = hud_min_range_travel();
    for (bool close : {true, false}) {
        target_ahead((close ? r / 2 : r * 3) * 256);
        hud_recording recording;
        hud_draw_gun_pipper();
        EXPECT_EQ(hud_has_line(HUD_ONE, HUD_EDGE_Y, -HUD_ONE, -HUD_EDGE_Y, 0), close);
        EXPECT_EQ(hud_has_line(-HUD_ONE, HUD_EDGE_Y, HUD_ONE, -HUD_EDGE_Y, 0), close);
    }
}

// The fall line from the flight path marker to the pipper is left out
// while the two lie within 0.05.
TEST_F(HudSymbols, CcipFallLine)
{
    hud_fakes.on = true;
    weapon_current_type = 30;
    hud_mode = HUD_CCIP;
    hud_fakes.impact[0] = test_aircraft.x;
    hud_fakes.impact[1] = test_aircraft.z + 3000 * 256;
    hud_fakes.impact[2] = test_aircraft.altitude - 300 * 256;
    int64_t px, py;
    ASSERT_TRUE(hud_project_point(hud_fakes.impact, &px, &py));
    hud_fpm_x = (int32_t)px;
    hud_fpm_y = (int32_t)(py + u(0.04));
    size_t close_lines;
    {
        hud_recording recording;
        hud_draw_ccip();
        close_lines = hud_recorded().size();
        EXPECT_FALSE(hud_has_line(px, hud_fpm_y - u(0.02), px, py + u(0.03), 2));
    }
    hud_fpm_y = (int32_t)(py + u(0.3));
    hud_recording recording;
    hud_draw_ccip();
    EXPECT_EQ(hud_recorded().size(), close_lines + 1);
    EXPECT_TRUE(hud_has_line(px, hud_fpm_y - u(0.02), px, py + u(0.03), 2));
}

// Before the pull-up the tick and bar close on the marker at 1.0 in 30 s;
// after it the bar follows the commanded pitch of 4 degrees a second.
TEST_F(HudSymbols, LoftCuesAroundThePullUp)
{
    hud_fakes.on = true;
    weapon_current_type = 30;
    hud_mode = HUD_LOFT;
    hud_bomb_mode = HUD_BOMB_LOFT;
    target_ahead(30000 * 256, TARGET_CLASS_SURFACE);
    hud_fpm_x = 0;
    hud_fpm_y = 0;
    struct {
        double loft, release;
        int64_t tick, bar;
        const char *time;
    } cases[] = {
        {15, 0, u(0.02) + u(0.5), -u(0.02) - u(0.5), "00:15"},
        {-2, 3, u(0.02) + u(0.1), -u(0.02) + u(0.8), "00:03"}, // 8 degrees commanded
        {60, 0, HUD_EDGE_Y, -HUD_EDGE_Y, "01:00"},
    };
    for (const auto &c : cases) {
        hud_fakes.loft_seconds = c.loft;
        hud_fakes.release_seconds = c.release;
        hud_recording recording;
        hud_draw_bomb_steering();
        EXPECT_TRUE(hud_has_line(-u(0.06), c.tick, u(0.06), c.tick, 2)) << c.loft;
        EXPECT_TRUE(hud_has_line(-u(0.2), c.bar, u(0.2), c.bar, 200)) << c.loft;
        EXPECT_TRUE(hud_has_line(0, HUD_EDGE_Y, 0, -HUD_EDGE_Y, 0)) << c.loft;
        EXPECT_NE(hud_find_text(c.time), nullptr) << c.loft;
    }
}

// An air contact designated in LAY or LOFT: no release computation (it would
// be fatal for one), no steering.
TEST_F(HudSymbols, BombSteeringNeedsASurfaceTarget)
{
    hud_fakes.on = true;
    weapon_current_type = 30;
    target_ahead(30000 * 256, TARGET_CLASS_AIR);
    for (int32_t mode : {HUD_CCIP, HUD_LOFT}) {
        hud_mode = mode;
        hud_recording recording;
        hud_draw_bomb_steering();
        EXPECT_TRUE(hud_recorded().empty());
    }
    EXPECT_EQ(hud_fakes.release_calls, 0);
}

// The closure readout: the designated record's velocity words (the radar's
// own-less-target velocity) along the line of sight, so a target the jet
// overtakes or meets reads positive and one that draws away negative,
// whatever way the target itself flies; "0K" without a target.
TEST_F(HudSymbols, ClosureFromTheRecordsRelativeVelocity)
{
    hud_mode = HUD_MRM;
    constexpr int32_t HALF = KNOT / 2; // the unit vector falls just short of 1
    struct {
        int32_t closure[3]; // units per second: own velocity less the target's
        int32_t knots;
        const char *text;
    } cases[] = {
        {{0, 1000 * KNOT + HALF, 0}, 1000, "+1000K"},   // head on: 600 kt against 400 kt
        {{0, 150 * KNOT + HALF, 0}, 150, "+150K"},      // overtaking one that flies away slower
        {{0, -200 * KNOT - HALF, 0}, -200, "-200K"},    // one that flies away faster
        {{300 * KNOT, 0, 40 * KNOT}, 0, "0K"},          // crossing: nothing along the line of sight
    };
    for (const auto &c : cases) {
        target_ahead(20 * 1555456);
        for (int k = 0; k < 3; k++)
            designated_target.closure[k] = c.closure[k];
        EXPECT_EQ(hud_closure_knots(), c.knots);
        hud_recording recording;
        hud_draw_closure();
        EXPECT_EQ(texts().count(c.text), 1u) << c.text;
    }
    designated_target.kind = TARGET_NONE;
    hud_recording recording;
    hud_draw_closure();
    EXPECT_EQ(texts().count("0K"), 1u);
    EXPECT_EQ(hud_closure_knots(), 0);
}

// The weapon text's count: the rounds aboard; with unlimited weapons
// (a quick start's) "INF" in place of a count that would never fall; NAV
// and no weapon read "Unarmed".
TEST_F(HudSymbols, WeaponTextSaysWhenWeaponsAreUnlimited)
{
    struct {
        int32_t mode, type, unlimited;
        const char *count;
    } cases[] = {
        {HUD_MRM, 24, 0, "2 "},
        {HUD_MRM, 24, 1, "INF "},
        {HUD_NAV, 24, 1, "Unarmed"},
        {HUD_MRM, 0, 1, "Unarmed"},
    };
    for (const auto &c : cases) {
        hud_mode = c.mode;
        weapon_current_type = c.type;
        weapon_counts[24] = 2;
        weapons_unlimited = c.unlimited;
        hud_recording recording;
        hud_draw_weapon_text();
        EXPECT_EQ(texts().count(c.count), 1u) << c.count;
    }
    weapons_unlimited = 0;
    weapon_counts[24] = 0;
}

TEST_F(HudSymbols, EegsRangeDots)
{
    hud_mode = HUD_EEGS;
    struct {
        int32_t weapon;
        int64_t distance;
        int dots;
    } cases[] = {
        {21, 6000 * 256, 37 + 1},  // half the circle, and the small circle's centre
        {21, 12000 * 256, 72 + 1}, // the full circle from 12,000 ft
        {21, 40 * 256, 1 + 1},
        {0, 6000 * 256, 72},       // no weapon: the full circle, no small circle
    };
    for (const auto &c : cases) {
        weapon_current_type = c.weapon;
        target_ahead(c.distance);
        hud_recording recording;
        hud_draw_eegs_circle();
        EXPECT_EQ(hud_dots(), c.dots) << c.distance / 256;
    }
}

// The gun funnel: flat through the gun cross without a mobile target; with
// one whose closing speed cancels the rounds' launch speed, no drop and
// still a funnel of five stations.
TEST_F(HudSymbols, EegsFunnel)
{
    hud_fakes.on = true;
    hud_mode = HUD_EEGS;
    weapon_current_type = 21;
    weapon_info[21].launch_speed = 3000 * 256;
    weapon_info[21].max_speed = 3000 * 256;
    designated_target = {};
    {
        hud_recording recording;
        hud_draw_eegs_funnel();
        EXPECT_TRUE(hud_has_line(-u(0.415), HUD_GUN_CROSS_Y, -u(0.015), HUD_GUN_CROSS_Y, 0));
        EXPECT_TRUE(hud_has_line(u(0.415), HUD_GUN_CROSS_Y, u(0.015), HUD_GUN_CROSS_Y, 0));
        EXPECT_EQ(hud_recorded().size(), 2u);
    }
    obj_position place = test_aircraft;
    place.z += 2000 * 256;
    place.x += 300 * 256;
    obj_instance object{};
    object.position = &place;
    designated_target.kind = TARGET_MOBILE;
    designated_target.object = &object;
    // Flying away from the target at the rounds' launch speed: c = -Slaunch.
    hud_fakes.velocity[1] = -3000 * 256;
    hud_recording recording;
    hud_draw_eegs_funnel();
    EXPECT_EQ(hud_recorded().size(), 10u);
}

TEST_F(HudSymbols, IlsBarsParkedOrCrossing)
{
    hud_mode = HUD_ILS;
    cockpit_data.roll = 0;
    for (bool valid : {false, true}) {
        ils_localizer_flag = ils_glideslope_flag = valid ? 0 : 1;
        cockpit_data.localizer_deviation = cockpit_data.glideslope_deviation = 0;
        hud_recording recording;
        hud_draw_ils_symbols();
        const hud_op::kind_t kind = valid ? hud_op::LINE : hud_op::DASHED;
        const int64_t x = valid ? 0 : -u(0.24), y = valid ? -u(0.4) : -u(0.64);
        bool localizer = false, glideslope = false;
        for (const hud_op &op : hud_recorded()) {
            if (op.kind != kind)
                continue;
            localizer |= op.x1 == x && op.x2 == x && std::llabs(op.y1 - (-u(0.4) + u(0.25))) <= 1 &&
                         std::llabs(op.y2 - (-u(0.4) - u(0.25))) <= 1;
            glideslope |= op.y1 == y && op.y2 == y && op.x1 == -u(0.25) && op.x2 == u(0.25);
        }
        EXPECT_TRUE(localizer) << valid;
        EXPECT_TRUE(glideslope) << valid;
        EXPECT_EQ(hud_count(hud_op::DASHED), valid ? 0 : 2);
    }
}

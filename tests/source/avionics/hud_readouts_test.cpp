// The head-up display's scales and readouts against the numbers of their
// own rules, recorded in HUD units: the airspeed and altitude scales, Mach,
// the mode name, the radar-altitude box, the weapon text, the altitude
// warning; the missile range scale's range, "LOCK", the closure and the
// time to impact without a target; the ILS angle-of-attack bracket, the
// vertical-velocity scale and the steering cue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "avionics_fixture.h"
#include "hud_recorder.h"
#include "source/avionics/avionics.h"
#include "source/avionics/ils.h"
#include "source/avionics/ilsbeacn.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/radar/hud_p.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/fire.h"
#include "source/weapons/winfo.h"

namespace {

constexpr int32_t FEET = 256, KNOT = 432, NM = 1555456;
constexpr double DEGREE = 4294967296.0 / 360.0;

int64_t u(double fraction) { return hud_units(fraction); }

// A recorded text: its anchor, its pixel move and its pieces joined.
struct seen_text {
    int64_t x, y;
    int32_t dx, dy;
    std::string text;
};
std::vector<seen_text> texts()
{
    std::vector<seen_text> out;
    for (const hud_op &op : hud_recorded())
        if (op.kind == hud_op::TEXT)
            out.push_back({op.x1, op.y1, op.x2, op.y2, op.text});
    return out;
}
bool near(int64_t a, int64_t b) { return std::llabs(a - b) <= 1; }
// The text at an anchor (within a unit), "" when none.
std::string text_at(double x, double y)
{
    for (const seen_text &t : texts())
        if (near(t.x, u(x)) && near(t.y, u(y)))
            return t.text;
    return "";
}
// The recorder's font: 6 pixels a character.
int32_t width(const std::string &s) { return 6 * (int32_t)s.size(); }

class HudReadouts : public testing::Test {
protected:
    drone player{};
    waypoint next{};
    void SetUp() override
    {
        avionics_test_start();
        hud_init();
        hud_mode = HUD_NAV;
        cockpit_data = {};
        weapon_current_type = 0;
        weapon_in_range = 0;
        designated_target = {};
        radar_on = 0;
        radar_air_mode = 1;
        radar_ground_mode = 0;
        player = drone{};
        next = waypoint{};
        player.current_waypoint = &next;
        user_drone = &player;
    }
    void TearDown() override
    {
        user_drone = nullptr;
        weapon_current_type = 0;
        weapon_in_range = 0;
        designated_target = {};
        radar_on = 0;
        ils_steering_cue = 0;
        ils_selected_airfield = -1;
    }
    void target_ahead(int64_t distance)
    {
        designated_target = {};
        designated_target.kind = TARGET_POINT;
        designated_target.target_class = TARGET_CLASS_AIR;
        designated_target.position[0] = test_aircraft.x;
        designated_target.position[1] = (int32_t)(test_aircraft.z + distance);
        designated_target.position[2] = test_aircraft.altitude;
    }
};

} // namespace

// 350 knots true: ticks from 250 to 440 knots, long ones at 250, 300, 350
// and 400 labelled in tens of knots, right-aligned 6 pixels left of the
// scale; below 100 knots the scale starts at 0; "I" for indicated.
TEST_F(HudReadouts, AirspeedScale)
{
    struct row {
        int32_t mode, speed;
        std::vector<int32_t> labelled; // knots
        int ticks;
        const char *letter;
    };
    const row rows[] = {{0, 350, {250, 300, 350, 400}, 20, "T"}, {1, 35, {0, 50, 100}, 14, "I"}};
    for (const row &r : rows) {
        hud_airspeed_mode = r.mode;
        cockpit_data.true_airspeed = r.mode == 0 ? r.speed : 999;
        cockpit_data.equivalent_airspeed = r.mode == 1 ? r.speed : 999;
        hud_recording recording;
        hud_draw_airspeed();
        const double ox = -0.7, oy = 0.1;
        EXPECT_TRUE(hud_has_line(u(ox + 0.02), u(oy), u(ox + 0.07), u(oy))) << "pointer";
        std::vector<seen_text> labels;
        for (const seen_text &t : texts())
            if (t.text != r.letter)
                labels.push_back(t);
        ASSERT_EQ(labels.size(), r.labelled.size()) << r.speed;
        for (size_t i = 0; i < labels.size(); i++) {
            const int32_t v = r.labelled[i];
            const double y = oy + (v - r.speed) * 0.004;
            EXPECT_EQ(labels[i].text, std::to_string(v / 10)) << v;
            EXPECT_TRUE(near(labels[i].x, u(ox))) << v;
            EXPECT_NEAR(labels[i].y, y * HUD_ONE, 2) << v;
            EXPECT_EQ(labels[i].dx, -6 - width(labels[i].text)) << v;
            EXPECT_EQ(labels[i].dy, -4) << v;
            EXPECT_TRUE(hud_has_line(u(ox), (int64_t)(y * HUD_ONE), u(ox - 0.05), (int64_t)(y * HUD_ONE), 2)) << v;
        }
        EXPECT_EQ(hud_count(hud_op::LINE), r.ticks + 1) << r.speed;
        const hud_op *letter = hud_find_text(r.letter);
        ASSERT_NE(letter, nullptr);
        EXPECT_TRUE(near(letter->x1, u(ox + 0.02)) && near(letter->y1, u(oy)));
        EXPECT_EQ(letter->y2, -10);
    }
    hud_airspeed_mode = 0;
}

// 12,345 ft: ticks every 100 ft from 11,300 ft; the long ones every 500 ft
// read thousands and a point with the hundreds digit (12.5). In ILS mode at
// 250 ft: ticks every 20 ft, long every 100 ft reading ".1" to ".4".
TEST_F(HudReadouts, AltitudeScale)
{
    struct row {
        int32_t mode, feet;
        std::vector<std::string> labels;
        std::vector<int32_t> long_ticks;
    };
    const row rows[] = {
        {HUD_NAV, 12345, {"11", ".5", "12", ".0", "12", ".5", "13", ".0"}, {11500, 12000, 12500, 13000}},
        {HUD_ILS, 250, {".1", ".2", ".3", ".4"}, {100, 200, 300, 400}},
        {HUD_NAV, 123456, {"22", ".5", "23", ".0", "23", ".5", "24", ".0"}, {122500, 123000, 123500, 124000}},
    };
    for (const row &r : rows) {
        hud_mode = r.mode;
        cockpit_data.altitude = r.feet * FEET;
        hud_recording recording;
        hud_draw_altitude();
        std::vector<std::string> got;
        for (const seen_text &t : texts())
            got.push_back(t.text);
        EXPECT_EQ(got, r.labels) << r.feet;
        const double step = r.mode == HUD_ILS ? 20 : 100;
        for (int32_t v : r.long_ticks) {
            const double y = 0.1 + (v - r.feet) * 0.04 / step;
            EXPECT_TRUE(hud_has_line(u(0.7), (int64_t)(y * HUD_ONE), u(0.75), (int64_t)(y * HUD_ONE), 2)) << v;
        }
        // The point stands 18 pixels right of the tick; thousands end 20
        // pixels right of it.
        for (const seen_text &t : texts())
            EXPECT_EQ(t.dx, t.text[0] == '.' ? 18 : 20 - width(t.text)) << t.text;
    }
}

TEST_F(HudReadouts, MachModeNameAndRadarAltitude)
{
    struct mach_row {
        double mach;
        const char *text;
    };
    for (const mach_row &r : {mach_row{0.73, "0.73"}, mach_row{1.05, "1.05"}, mach_row{12.34, "2.34"}}) {
        cockpit_data.mach = r.mach;
        hud_recording recording;
        hud_draw_mach();
        EXPECT_EQ(text_at(-0.75, -0.65), r.text);
        EXPECT_EQ(texts()[0].dy, -4);
    }
    struct mode_row {
        int32_t mode, gun_auto, weapon;
        const char *name;
    };
    const mode_row modes[] = {{HUD_NAV, 0, 0, "NAV"},        {HUD_EEGS, 1, 21, "EEGS AUTO"}, {HUD_EEGS, 0, 21, "EEGS MAN"},
                              {HUD_RCKT, 0, 21, "STRF"},     {HUD_RCKT, 0, 25, "RCKT"},      {HUD_MRM, 0, 24, "MRM"}};
    for (const mode_row &r : modes) {
        hud_mode = r.mode;
        hud_gun_auto = r.gun_auto;
        weapon_current_type = r.weapon;
        hud_recording recording;
        hud_draw_mode_name();
        EXPECT_EQ(text_at(-0.75, -0.75), r.name);
    }
    struct box_row {
        int32_t feet;
        const char *text;
        int32_t dx;
    };
    const box_row boxes[] = {{850, "850", -25}, {50, " 50", -25}, {12345, "12,345", -21 - 12}, {1000, "1,000", -21 - 6}};
    for (const box_row &r : boxes) {
        cockpit_data.height_above_ground = r.feet * FEET;
        hud_recording recording;
        hud_draw_radar_altitude();
        EXPECT_EQ(text_at(0.97, 0.6), r.text);
        const hud_op *t = hud_find_text(r.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x2, r.dx) << r.feet;
        EXPECT_EQ(text_at(0.63, 0.6), "R");
        EXPECT_TRUE(hud_has_line(u(0.63), u(0.55), u(0.97), u(0.55)));
        EXPECT_TRUE(hud_has_line(u(0.97), u(0.67), u(0.63), u(0.67)));
    }
}

TEST_F(HudReadouts, WeaponText)
{
    const char *saved = weapon_names[23];
    weapon_names[23] = "AIM-9M";
    struct row {
        int32_t mode, type, count;
        const char *text;
    };
    const row rows[] = {{HUD_NAV, 23, 2, "Unarmed"}, {HUD_SRM, 23, 2, "2 AIM-9M"}, {HUD_CCIP, 29, 8, "8 DUR"},
                        {HUD_SRM, 0, 0, "Unarmed"}};
    for (const row &r : rows) {
        hud_mode = r.mode;
        weapon_current_type = r.type;
        if (r.type > 0)
            weapon_counts[r.type] = r.count;
        hud_recording recording;
        hud_draw_weapon_text();
        EXPECT_EQ(text_at(-0.75, -0.55), r.text) << r.mode << " " << r.type;
    }
    weapon_counts[23] = weapon_counts[29] = 0;
    weapon_names[23] = saved;
}

// Descending through 150 ft toward a waypoint at 1,000 ft warns; toward one
// at 100 ft it does not until 100 ft; climbing or in the blink's dark half
// nothing is drawn.
TEST_F(HudReadouts, AltitudeWarning)
{
    struct row {
        int32_t climb, radar_ft, waypoint_ft, blink;
        bool shown;
    };
    const row rows[] = {{-1000, 150, 1000, 1, true}, {-1000, 150, 100, 1, false}, {-1000, 100, 100, 1, true},
                        {-1000, 200, 1000, 1, true}, {-1000, 201, 1000, 1, false}, {1000, 50, 1000, 1, false},
                        {-1000, 50, 1000, 0, false}};
    for (const row &r : rows) {
        cockpit_data.climb_rate = r.climb * FEET;
        cockpit_data.height_above_ground = r.radar_ft * FEET;
        next.altitude = r.waypoint_ft * FEET;
        hud_warning_blink = r.blink;
        hud_recording recording;
        hud_draw_altitude_warning();
        const hud_op *t = hud_find_text("ALTITUDE WARNING");
        EXPECT_EQ(t != nullptr, r.shown) << r.climb << " " << r.radar_ft << " " << r.waypoint_ft << " " << r.blink;
        if (t != nullptr) {
            EXPECT_EQ(t->x1, 0);
            EXPECT_EQ(t->y1, -u(0.14));
            EXPECT_EQ(t->x2, -width("ALTITUDE WARNING") / 2);
            EXPECT_EQ(t->y2, 0);
        }
    }
    hud_warning_blink = 0;
}

// The scale's range: the radar's when an air mode is powered, the ground
// map's when it is powered, 10 nm for the ground-attack missiles and bombs
// with the radar off (the AGM-65 reads 10), 0 for others and without a
// target.
TEST_F(HudReadouts, MissileRangeScaleRange)
{
    radar_range_units = 20 * NM;
    radar_ground_range_units = 5 * NM;
    struct row {
        int32_t mode, type, on, air, target;
        const char *text;
    };
    const row rows[] = {
        {HUD_EO, 27, 0, 0, 1, "10"}, {HUD_EO, 27, 0, 1, 1, "10"}, {HUD_EO, 27, 1, 0, 1, "5"},
        {HUD_SRM, 23, 1, 1, 1, "20"}, {HUD_SRM, 23, 0, 1, 1, "0"}, {HUD_ARM, 41, 0, 1, 1, "10"},
        {HUD_EO, 37, 0, 0, 1, "10"}, {HUD_SRM, 23, 1, 1, 0, "0"},
    };
    for (const row &r : rows) {
        hud_mode = r.mode;
        weapon_current_type = r.type;
        radar_on = r.on;
        radar_air_mode = r.air;
        radar_ground_mode = r.air ? 0 : 1;
        designated_target = {};
        if (r.target)
            target_ahead(3 * NM);
        hud_recording recording;
        hud_draw_range_scale();
        EXPECT_EQ(text_at(0.5, 0.3), r.text) << r.mode << " " << r.type << " " << r.on << " " << r.air;
    }
    hud_mode = HUD_MRM;
    weapon_current_type = 24;
    radar_on = 1;
    radar_air_mode = 1;
    radar_ground_mode = 0;
    target_ahead(3 * NM);
    hud_recording recording;
    hud_draw_range_scale();
    EXPECT_EQ(text_at(0.35, 0.3), "20") << "the MRM scale stands further left";
}

// Without a target: the box on the boresight without "LOCK", the closure
// "0K", the time to impact "--". With a target in range: "LOCK" and the
// time of flight at the weapon's top speed.
TEST_F(HudReadouts, LockClosureAndTimeToImpact)
{
    hud_mode = HUD_SRM;
    weapon_current_type = 23;
    const winfo_row saved = weapon_info[23];
    weapon_info[23].max_speed = 2000 * KNOT;
    {
        hud_recording recording;
        hud_draw_target_box();
        hud_draw_closure();
        hud_draw_time_to_impact();
        EXPECT_EQ(hud_find_text("LOCK"), nullptr);
        EXPECT_TRUE(hud_has_line(-u(0.1), HUD_BORESIGHT_Y, 0, HUD_BORESIGHT_Y + u(0.1)));
        EXPECT_EQ(text_at(0.55, -0.65), "0K");
        EXPECT_EQ(text_at(0.5, -0.17), "--");
    }
    target_ahead(10 * NM);
    weapon_in_range = 1;
    {
        hud_recording recording;
        hud_draw_target_box();
        hud_draw_time_to_impact();
        EXPECT_EQ(text_at(-0.85, 0.7), "LOCK");
        // 10 nm at 2,000 knots: 18 s.
        EXPECT_EQ(text_at(0.5, -0.17), "18");
    }
    weapon_info[23] = saved;
}

// The bracket's centre is 0.15 left of the flight path marker and c - 0.15
// above it, c = 0.075 a degree between 11 and 15 degrees; the pointer of
// the vertical-velocity scale stands at climb x 0.4 / 2,000 ft a minute;
// the cue stands beside the marker at 0.24 x the heading error over 10
// degrees, the error held to 9.
TEST_F(HudReadouts, IlsBracketVerticalVelocityAndCue)
{
    hud_mode = HUD_ILS;
    hud_fpm_x = (int32_t)u(0.1);
    hud_fpm_y = (int32_t)-u(0.2);
    ils_localizer_flag = ils_glideslope_flag = 1;
    struct aoa_row {
        double degrees, c;
    };
    for (const aoa_row &r : {aoa_row{9, 0}, aoa_row{11, 0}, aoa_row{13, 0.15}, aoa_row{15, 0.3}, aoa_row{20, 0.3}}) {
        cockpit_data.angle_of_attack = (int32_t)std::llround(r.degrees * DEGREE);
        hud_recording recording;
        hud_draw_ils_symbols();
        const double x = 0.1 - 0.15, y = -0.2 + r.c - 0.15;
        EXPECT_TRUE(hud_has_line(u(x), u(y + 0.15), u(x), u(y - 0.15), 3)) << r.degrees;
        EXPECT_TRUE(hud_has_line(u(x), u(y + 0.15), u(x + 0.025), u(y + 0.15), 3)) << r.degrees;
        EXPECT_TRUE(hud_has_line(u(x), u(y - 0.15), u(x + 0.025), u(y - 0.15), 3)) << r.degrees;
    }
    struct climb_row {
        int32_t feet_a_minute;
        double e;
    };
    for (const climb_row &r : {climb_row{0, 0}, climb_row{1000, 0.2}, climb_row{-500, -0.1}, climb_row{2000, 0.4},
                               climb_row{5000, 0.4}, climb_row{-3000, -0.4}}) {
        cockpit_data.climb_rate = r.feet_a_minute * FEET;
        hud_recording recording;
        hud_draw_ils_symbols();
        int triangles = 0;
        for (const hud_op &op : hud_recorded()) {
            if (op.kind != hud_op::TRIANGLE)
                continue;
            triangles++;
            EXPECT_NEAR(op.x1, u(0.6 - 0.03), 1);
            EXPECT_NEAR(op.y1, (0.1 + r.e) * HUD_ONE, 2) << r.feet_a_minute;
            EXPECT_NEAR(op.x2, u(0.6 - 0.055), 1);
            EXPECT_NEAR(op.y2, (0.1 + r.e - 0.025) * HUD_ONE, 2) << r.feet_a_minute;
            EXPECT_NEAR(op.y3, (0.1 + r.e + 0.025) * HUD_ONE, 2) << r.feet_a_minute;
        }
        EXPECT_EQ(triangles, 1);
        // Long ticks every 0.2, short ones between, every 0.04.
        for (double y : {0.4, 0.2, 0.0, -0.2, -0.4})
            EXPECT_TRUE(hud_has_line(u(0.6), u(0.1 + y), u(0.56), u(0.1 + y), 2)) << y;
        EXPECT_TRUE(hud_has_line(u(0.6), u(0.14), u(0.58), u(0.14), 2));
    }
    // The cue: a beacon of the selected airfield on a runway heading north.
    airfield_record saved = airfield_table[0];
    airfield_table[0] = airfield_record{};
    airfield_table[0].tag = ILS_BEACON_OBJECT;
    airfield_table[0].beacon[0].tag = ILS_BEACON_OBJECT;
    airfield_table[0].beacon[0].heading = 0;
    ils_selected_airfield = 0;
    ils_steering_cue = 1;
    cockpit_data.roll = 0;
    struct cue_row {
        int32_t side;
        double heading_deg, x;
    };
    // Intercepts: 45 degrees (side +1) or -45 (side -1); the error held to
    // 9 degrees gives 0.9 x 0.24.
    const cue_row cues[] = {{1, 0, 0.216}, {-1, 0, -0.216}, {1, 40, 0.12}, {1, 50, -0.12}, {-1, -43, -0.048}};
    for (const cue_row &r : cues) {
        cockpit_data.localizer_side = r.side;
        cockpit_data.heading = (int32_t)(uint32_t)(int64_t)std::llround(r.heading_deg * DEGREE);
        hud_recording recording;
        hud_draw_ils_symbols();
        ASSERT_EQ(hud_count(hud_op::CIRCLE), 1) << r.heading_deg;
        for (const hud_op &op : hud_recorded())
            if (op.kind == hud_op::CIRCLE) {
                EXPECT_NEAR(op.x1, (0.1 + r.x) * HUD_ONE, 30) << r.side << " " << r.heading_deg;
                EXPECT_NEAR(op.y1, -u(0.2), 30) << "turned by a roll of 0 through the sine table";
                EXPECT_NEAR(op.x2, u(0.03), 1);
            }
    }
    ils_steering_cue = 0;
    {
        hud_recording recording;
        hud_draw_ils_symbols();
        EXPECT_EQ(hud_count(hud_op::CIRCLE), 0) << "no cue without the steering flag";
    }
    airfield_table[0] = saved;
}

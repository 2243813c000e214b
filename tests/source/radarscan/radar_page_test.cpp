// The radar page's overlay as the page hands it over (lines and texts
// recorded in the radar frame, -70..70): the designated aircraft's
// altitude, name and bearing (0 dead ahead, 359 just left of the nose), the
// ground map's target texts and distance, and the scan carets scaled by
// the scan limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "library/graphics/screen.h"
#include "radar_fixture.h"
#include "source/avionics/avionics.h"
#include "source/radar/mfdradar.h"
#include "source/radar/radar.h"
#include "source/weapons/winfo.h"

namespace {

// SIZE is the page's width and height in pixels, and PAGE_TEXT is the colour that every overlay
// text and caret must have.
constexpr int32_t NM = 1555456, SIZE = 140, PAGE_TEXT = 222;
// The number of binary angle units in one degree, 2^32 / 360.
constexpr double DEGREE = 4294967296.0 / 360.0;

// A whole number of degrees as a binary angle (rounded up, as the range
// table's limits are).
int32_t degrees(double d) { return (int32_t)(int64_t)std::ceil(d * DEGREE); }

// Short names of the fixture's shapes.
uint8_t shape_records[2][SHAPE_REC_LONG_NAME + SHAPE_REC_LONG_NAME_SIZE];
// Gives the page a record for each of the two shapes the tests use and null for any other shape,
// so the names shown come from shape_records.
uint8_t *named_shape(int32_t shape)
{
    uint8_t *r = shape == SHAPE_FIGHTER ? shape_records[0] : shape == SHAPE_TANK ? shape_records[1] : nullptr;
    return r;
}

class RadarPageOverlay : public ::testing::Test {
protected:
    // The rectangle passed to mfd_draw_radar covers the whole 140 x 140 screen.
    const int32_t rect[4] = {0, 0, SIZE, SIZE};
    target_world_routines saved{};
    screen_record *screen = nullptr;
    void SetUp() override
    {
        radar_start(20 << 22, 20 << 22, 5000 * FEET);
        // The bearing test runs SetUp again for every row, so the screen is created only once and
        // reused across those calls.
        if (screen == nullptr)
            screen = screen_create(SIZE, SIZE);
        screen_select(screen);
        // target_world is saved here and restored in TearDown, so the shape lookup cannot reach
        // other tests.
        saved = target_world;
        std::memset(shape_records, 0, sizeof shape_records);
        std::strcpy(reinterpret_cast<char *>(shape_records[0] + SHAPE_REC_SHORT_NAME), "MIG-29");
        std::strcpy(reinterpret_cast<char *>(shape_records[1] + SHAPE_REC_SHORT_NAME), "T-62");
        target_world.shape_record = named_shape;
        // The page paints nothing before its first scan; these flags let it draw the overlay at
        // once.
        avionics_state.air_radar_ran = 1;
        avionics_state.ground_radar_ran = 1;
    }
    void TearDown() override
    {
        target_world = saved;
        avionics_state = {};
        radar_name_ground_targets = 0;
        designated_target = {};
        screen_select(nullptr);
        screen_free(screen);
    }
    void paint()
    {
        fake.lines.clear();
        fake.texts.clear();
        // Only lines drawn inside mfd_draw_radar are recorded, so lines drawn during setup can
        // never match.
        fake.recording_lines = true;
        mfd_draw_radar(rect);
        fake.recording_lines = false;
    }
    // The text drawn at an anchor of the radar frame ("" when none).
    std::string text_at(int32_t x, int32_t y) const
    {
        for (const radar_fake::text &t : fake.texts)
            if (t.x == x && t.y == y) {
                // Every overlay text that is found must also be in the page text colour.
                EXPECT_EQ(t.colour, PAGE_TEXT) << t.text;
                return t.text;
            }
        return "";
    }
    bool has_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
    {
        // Each recorded line holds x1, y1, x2, y2 and then the colour.
        for (const auto &l : fake.lines)
            if (l[0] == x1 && l[1] == y1 && l[2] == x2 && l[3] == y2 && l[4] == PAGE_TEXT)
                return true;
        return false;
    }
    // An enemy fighter at (east, north) feet from the player and an
    // altitude, designated.
    void designate_fighter(int32_t east_ft, int32_t north_ft, int32_t altitude_ft)
    {
        drone *d = radar_place_drone(SHAPE_FIGHTER, 2, 2, east_of_own(east_ft), north_of_own(north_ft),
                                     altitude_ft * FEET);
        // Clearing the whole record first means no field is left over from an earlier row.
        designated_target = {};
        designated_target.kind = TARGET_MOBILE;
        designated_target.object = &d->object;
        // The page shows this speed as "450", which the test takes as knots.
        d->speed = 450 * 432;
    }
};

TEST_F(RadarPageOverlay, AirTargetAltitudeNameAndBearing)
{
    struct row {
        const char *name;
        int32_t east_ft, north_ft, heading_deg;
        const char *bearing;
    };
    // Bearings are cut down to a whole degree, not rounded. A target 100 ft left at 60,000 ft is
    // 0.095 degrees left of the nose, so 359.9, shown as 359. The same offset to the right is
    // shown as 0.
    const row rows[] = {
        {"dead ahead", 0, 60000, 0, "0"},
        {"just left of the nose", -100, 60000, 0, "359"},
        {"just right of the nose", 100, 60000, 0, "0"},
        {"off the right wing", 60000, 0, 0, "90"},
        {"behind", 0, -60000, 0, "180"},
        {"ahead when heading east", 60000, 0, 90, "0"},
        {"left when heading east", 0, 60000, 90, "270"},
    };
    for (const row &r : rows) {
        // Each row calls SetUp again, so it starts from a fresh radar_start.
        SetUp();
        designate_fighter(r.east_ft, r.north_ft, 12345);
        // Heading east, a target due east is dead ahead (0), and one due north is on the left
        // (270).
        cockpit_data.heading = (int32_t)(uint32_t)std::llround(r.heading_deg * DEGREE);
        paint();
        EXPECT_EQ(text_at(50, 68), r.bearing) << r.name;
        EXPECT_EQ(text_at(-46, 68), "123") << r.name << ": 12,345 ft in hundreds";
        EXPECT_EQ(text_at(-30, 68), "TGT: MIG-29") << r.name;
        EXPECT_EQ(text_at(50, -45), "450") << r.name << ": the drone's speed in knots";
        EXPECT_EQ(text_at(-68, 68), "TWS");
        EXPECT_EQ(text_at(-68, 60), "CUR") << "the active display shows the radar";
    }
}

TEST_F(RadarPageOverlay, GroundTargetTextsAndDistance)
{
    radar_air_mode = 0;
    radar_ground_mode = 1;
    struct row {
        int32_t side, named;
        const char *text;
    };
    // Each row gives the target's side, whether ground targets are named, and the expected text. A
    // named side 2 target gets an E prefix and a bracketed suffix, a named side 1 target gets an F
    // prefix, and unnamed targets get plain TGT.
    const row rows[] = {{2, 0, "TGT: T-62"}, {2, 1, "ETGT: T-62(11)"}, {1, 1, "FTGT: T-62"}, {1, 0, "TGT: T-62"}};
    for (const row &r : rows) {
        gndobj_entry *tank = radar_place_ground(SHAPE_TANK, r.side, own_position.x, own_position.z + 3 * NM);
        designated_target = {};
        designated_target.kind = TARGET_GROUND;
        designated_target.object = tank;
        designated_target.position[0] = own_position.x;
        designated_target.position[1] = own_position.z + 3 * NM;
        radar_name_ground_targets = r.named;
        paint();
        EXPECT_EQ(text_at(-30, 68), r.text) << r.side << " " << r.named;
        // 3 nm ahead, 5,000 ft below: 3.11 nm.
        EXPECT_EQ(text_at(50, -37), "3.11");
        EXPECT_EQ(text_at(-68, 68), "GVT");
        // On the ground page CUR stands at -49, 68, unlike its -68, 60 on the air page.
        EXPECT_EQ(text_at(-49, 68), "CUR");
    }
}

TEST_F(RadarPageOverlay, ScanCaretsScaleWithTheScanLimits)
{
    struct row {
        int32_t limit_deg;
        double antenna_deg;
        int32_t place;
    };
    // 45 degrees: one unit a degree; 30: two; 20: three; 0: the degrees
    // themselves.
    const row rows[] = {{45, 10.4, 10},  {45, -20.7, -20}, {30, 10.4, 20}, {30, -15.2, -30},
                        {20, 12.9, 36},  {60, 25.3, 25},   {0, 7.5, 7}};
    for (const row &r : rows) {
        radar_mode = RADAR_TWS;
        radar_slew_az_limit = degrees(r.limit_deg);
        radar_slew_el_limit = degrees(r.limit_deg);
        // Azimuth and elevation are set equal, so both carets sit at the same place.
        radar_antenna_az = (int32_t)(r.antenna_deg * DEGREE);
        radar_antenna_el = (int32_t)(r.antenna_deg * DEGREE);
        paint();
        const int32_t x = r.place, y = r.place;
        // The azimuth caret is a 5-pixel bar at y -61 with a stem to -64. The elevation caret is a
        // bar at x -54 with a stem to -57.
        EXPECT_TRUE(has_line(x - 2, -61, x + 2, -61)) << r.limit_deg << " " << r.antenna_deg;
        EXPECT_TRUE(has_line(x, -61, x, -64)) << r.limit_deg << " " << r.antenna_deg;
        EXPECT_TRUE(has_line(-54, y - 2, -54, y + 2)) << r.limit_deg << " " << r.antenna_deg;
        EXPECT_TRUE(has_line(-54, y, -57, y)) << r.limit_deg << " " << r.antenna_deg;
    }
    // In track mode both carets stand at 0.
    radar_mode = RADAR_RCR;
    // The antenna is still off centre from the last row, yet RCR puts both carets at 0.
    paint();
    EXPECT_TRUE(has_line(-2, -61, 2, -61));
    EXPECT_TRUE(has_line(-54, -2, -54, 2));
    EXPECT_EQ(text_at(-68, 68), "RCR");
}

} // namespace

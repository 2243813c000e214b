// The cockpit instruments as pixels: the dial tables against the degrees
// they are drawn to span, needles where the geometry puts them, the ILS bars
// and their stops, drums rolling through 9, the tapes' windows, the
// shading add-blit, the lamps' rules, the compass card and the situation
// indicator, the badge, and the whole panel inside its picture at any value.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "avionics_fixture.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/palette.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/ils.h"
#include "source/avionics/instrum.h"
#include "source/avionics/vcockpit.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar.h"
#include "source/radar/threat.h"
#include "source/weapons/damage.h"

namespace {
// Counts calls that reach the wrapped automatic-ECM reset, so the ECM test can see how often the
// failure fired.
int32_t ecm_resets;
struct horizon_call {
    int32_t x, y, width, height, ground, sky;
};
std::vector<horizon_call> ext_calls, plain_calls;
} // namespace

extern "C" void __wrap__Z20radar_auto_ecm_resetv() { ecm_resets++; }
// The threat display's symbols (their own tests are the radar's): the lamp
// tests set every lamp bit themselves.
extern "C" void __wrap__Z19threat_display_drawv() {}
// Stands in for the extended horizon routine and keeps the box and the ground and sky colours it
// was given, for the attitude test to compare against the bezel gauge.
extern "C" void __wrap__Z24horizon_draw_in_view_extiiiiPK12obj_positionii(int32_t x, int32_t y, int32_t w, int32_t h,
                                                                          const obj_position *, int32_t ground,
                                                                          int32_t sky)
{
    ext_calls.push_back({x, y, w, h, ground, sky});
}
// The plain horizon routine's calls go to their own list, so the standby instrument's box and
// colours can be told apart from the main ball's.
extern "C" void __wrap__Z20horizon_draw_in_viewiiiiPK12obj_positionii(int32_t x, int32_t y, int32_t w, int32_t h,
                                                                      const obj_position *, int32_t ground, int32_t sky)
{
    plain_calls.push_back({x, y, w, h, ground, sky});
}

namespace {

// One full turn in binary angle units, 2^32, so a uint32 angle divided by it is a fraction of 360
// degrees.
constexpr double TURN = 4294967296.0;
// Background colour every screen is filled with; a pixel still holding it after a draw was not
// touched.
constexpr uint8_t PANEL = 235;

// Binary angle to degrees 0..360.
double degrees_of(uint32_t angle) { return angle * 360.0 / TURN; }

// The angle difference in degrees, -180..180.
double degrees_apart(double a, double b) { return std::remainder(a - b, 360.0); }

// Each test starts from a freshly loaded cockpit with every global input zeroed, so lamp, failure
// and ECM state cannot leak between tests.
class Instruments : public testing::Test {
protected:
    void SetUp() override
    {
        avionics_test_start();
        cockpit_load();
        instruments_reset();
        cockpit_refresh_request = 0;
        // Failure bytes drive several lamps and the ECM draw; a stale bit would light a lamp in an
        // unrelated case.
        std::fill(std::begin(failure_flags), std::end(failure_flags), 0);
        avionics_lamps = 0;
        night_vision_word = 0;
        ils_localizer_flag = ils_glideslope_flag = 0;
        radar_auto_ecm = 0;
        time_accel = 1;
        game_time = 0;
        player_on_ground = 0;
        player_airspeed = 0;
        ecm_resets = 0;
        ext_calls.clear();
        plain_calls.clear();
        // A screen of the virtual cockpit's size filled with PANEL; its border check later tells
        // whether any drawing strayed outside the picture.
        screen = std::make_unique<sentinel_screen>(VCOCKPIT_WIDTH, VCOCKPIT_HEIGHT, PANEL);
    }
    void TearDown() override
    {
        // Released before cockpit_free, so the screen is gone before the cockpit data it was drawn
        // from.
        screen.reset();
        cockpit_free();
    }
    std::unique_ptr<sentinel_screen> screen;

    // Where a gauge box's view puts a point of view units (the needle's
    // geometry, in pixels): the middle of the box, (width - 1) / 2^21 pixels
    // a unit, y upwards.
    static void box_point(const cockpit_gauge &g, double ux, double uy, double *px, double *py)
    {
        *px = g.x + (g.width - 1) / 2.0 + ux * (g.width - 1) / 2097152.0;
        *py = g.y + (g.height - 1) / 2.0 - uy * (g.height - 1) / 2097152.0;
    }

    // The pixels of a colour inside a box.
    std::vector<std::pair<int, int>> pixels_in(const cockpit_gauge &g, uint8_t colour)
    {
        // Scanned row by row inside the box only, so a pixel outside the gauge never counts
        // towards its needle.
        std::vector<std::pair<int, int>> out;
        for (int y = g.y; y < g.y + g.height; y++)
            for (int x = g.x; x < g.x + g.width; x++)
                if (screen->at(x, y) == colour)
                    out.push_back({x, y});
        return out;
    }

    // A needle of a colour in a box: its farthest pixel lies within a
    // pixel and a half of the tip the angle and length give, and every pixel
    // of it within a pixel of the line from the middle to that tip.
    void expect_needle(const cockpit_gauge &g, double angle_deg, double length, uint8_t colour,
                       const cockpit_gauge *drums = nullptr)
    {
        // Angles run clockwise from straight up: sin gives x and cos gives y, so 90 degrees puts
        // the tip at (length, 0), right of the middle.
        const double a = angle_deg * M_PI / 180;
        double cx, cy, tx, ty;
        box_point(g, 0, 0, &cx, &cy);
        box_point(g, length * std::sin(a), length * std::cos(a), &tx, &ty);
        const auto pixels = pixels_in(g, colour);
        ASSERT_FALSE(pixels.empty()) << "no needle";
        // far starts below any distance, so the first pixel kept always becomes the tip candidate.
        double far = -1, fx = 0, fy = 0;
        for (auto [x, y] : pixels) {
            // The shaded drums' marks take the needle colour.
            if (drums && x >= drums->x && x < drums->x + 3 * drums->width && y >= drums->y &&
                y < drums->y + drums->height / 10)
                continue;
            // The needle pixel farthest from the middle is taken as the drawn tip.
            const double d = std::hypot(x - cx, y - cy);
            if (d > far)
                far = d, fx = x, fy = y;
            // Distance from the segment.
            const double lx = tx - cx, ly = ty - cy,
                         t = std::clamp(((x - cx) * lx + (y - cy) * ly) / (lx * lx + ly * ly), 0.0, 1.0);
            // t is the projection onto the middle-to-tip segment, clamped to 0..1, so pixels
            // beyond either end are measured to that end rather than to the infinite line.
            EXPECT_LE(std::hypot(x - (cx + t * lx), y - (cy + t * ly)), 1.0) << x << "," << y;
        }
        // Half a pixel more slack than the body check, to allow for rounding of the tip's end.
        EXPECT_LE(std::hypot(fx - tx, fy - ty), 1.5) << "tip at " << fx << "," << fy << " not " << tx << "," << ty;
    }
};

// The tables span the degrees the dials are drawn for, linearly within
// each segment (thousandths of a degree apart at most).
TEST_F(Instruments, DialTablesSpanTheirDegrees)
{
    // One straight stretch of a table: entries first..last run linearly from one angle to another.
    struct segment {
        int first, last;
        double from, to; // degrees at first and last
    };
    struct table {
        const char *name;
        const int32_t *values;
        std::vector<segment> segments;
    } tables[] = {
        {"engine",
         instrument_engine_table,
         {{0, 59, 0, 119}, {60, 99, 120, 120 + 39 * 199.0 / 40}, {100, 100, 320, 320}}},
        {"airspeed",
         instrument_airspeed_table,
         {{0, 99, 0, 44},
          {100, 199, 45, 135},
          {200, 299, 135, 188},
          {300, 399, 188, 230},
          {400, 849, 230, 349},
          {850, 850, 350, 350}}},
        {"temperature",
         instrument_temperature_table,
         {{0, 699, 0, 110},
          {700, 899, 110, 235},
          {900, 1099, 700 * 55.0 / 199 - 125, 899 * 55.0 / 199 - 125},
          {1100, 1100, 310, 310}}},
    };
    // Every entry of every segment is checked, not just the ends, so a kink inside a segment
    // fails.
    for (const table &t : tables)
        for (const segment &s : t.segments)
            for (int i = s.first; i <= s.last; i++) {
                // Linear interpolation: in the engine's first segment (0..59 over 0..119 degrees),
                // entry 30 wants 119 * 30 / 59, about 60.5 degrees.
                const double want =
                    s.last == s.first ? s.from : s.from + (s.to - s.from) * (i - s.first) / (s.last - s.first);
                // degrees_apart wraps the difference into -180..180, so 359.9995 against 0 counts
                // as near.
                EXPECT_NEAR(degrees_apart(degrees_of((uint32_t)t.values[i]), want), 0, 0.001)
                    << t.name << "[" << i << "]";
            }
}

// Each case pairs an angle function's result for an in-range, edge or out-of-range input with the
// degrees it should show.
TEST_F(Instruments, NeedleAngles)
{
    struct {
        const char *what;
        uint32_t angle;
        double degrees;
    } cases[] = {
        {"nozzle shut", instrument_nozzle_angle(0), 30},
        {"nozzle 99", instrument_nozzle_angle(99), 327},
        {"nozzle 100 stops short of 99", instrument_nozzle_angle(100), 325},
        {"nozzle beyond 100", instrument_nozzle_angle(150), 325},
        {"nozzle below 0", instrument_nozzle_angle(-3), 30},
        {"engine 100", instrument_engine_angle(100), 320},
        {"engine beyond", instrument_engine_angle(1000), 320},
        {"engine below", instrument_engine_angle(-1), 0},
        {"airspeed 850", instrument_airspeed_angle(850), 350},
        {"airspeed over 850 pins", instrument_airspeed_angle(851), 350},
        {"airspeed far over 850", instrument_airspeed_angle(INT32_MAX), 350},
        {"airspeed below 0", instrument_airspeed_angle(-20), 0},
        {"fuel empty", instrument_fuel_angle(0), 127},
        {"fuel half", instrument_fuel_angle(3750), 0},
        {"fuel 7500", instrument_fuel_angle(7500), -127},
        {"fuel over 7500", instrument_fuel_angle(9000), -127},
        {"fuel below 0", instrument_fuel_angle(-9000), 127},
        {"temperature 0", instrument_temperature_angle(0), -90},
        {"temperature 700", instrument_temperature_angle(700), -200},
        {"temperature 900", instrument_temperature_angle(900), 90 - (700 * 55.0 / 199 - 125)},
        {"temperature 1100", instrument_temperature_angle(1100), -400},
        {"temperature beyond", instrument_temperature_angle(5000), -400},
        {"altimeter 500 ft", instrument_altimeter_angle(128000), 180},
        {"altimeter 1,250 ft", instrument_altimeter_angle(320000), 90},
        {"altimeter below ground", instrument_altimeter_angle(-5000), 0},
    };
    // Expectations may be negative (fuel -127, temperature -400): the wrapped difference lets them
    // match the unsigned angle, -127 being 233 degrees.
    for (const auto &c : cases)
        EXPECT_NEAR(degrees_apart(degrees_of(c.angle), c.degrees), 0, 0.01) << c.what;
}

// The needles as pixels: from the dial's middle to the tip that the angle
// and length give.
TEST_F(Instruments, NeedlesLieWhereTheGeometrySays)
{
    struct {
        const char *what;
        std::function<void()> set;
        void (*draw)();
        int32_t face;
        double degrees, length;
        uint8_t colour;
    } cases[] = {
        {"nozzle 99", [] { cockpit_data.reheat = 99; }, instrument_nozzle_dial, GAUGE_NOZZLE_FACE, 327, 0xc0000, 241},
        {"nozzle 100", [] { cockpit_data.reheat = 100; }, instrument_nozzle_dial, GAUGE_NOZZLE_FACE, 325, 0xc0000, 241},
        {"airspeed 900", [] { cockpit_data.equivalent_airspeed = 900; }, instrument_airspeed, GAUGE_AIR_FACE, 350,
         0xc0000, 241},
        {"airspeed 150", [] { cockpit_data.equivalent_airspeed = 150; }, instrument_airspeed, GAUGE_AIR_FACE,
         45 + 50 * 90.0 / 99, 0xc0000, 241},
        {"internal fuel 7500", [] { cockpit_data.internal_fuel = 7500; cockpit_data.external_fuel = 0; },
         instrument_fuel_dial, GAUGE_FUEL_FACE, -127, 0xc0000, 241},
        {"external fuel 9000", [] { cockpit_data.internal_fuel = 0; cockpit_data.external_fuel = 9000; },
         instrument_fuel_dial, GAUGE_FUEL_FACE, -127, 0x99999, 249},
        {"engine 60", [] { cockpit_data.engine = 60; }, instrument_engine_dial, GAUGE_RPM_FACE, 120, 0xc0000, 241},
        {"temperature 800", [] { cockpit_data.engine_temperature = 800; }, instrument_temperature_dial,
         GAUGE_TEMP_FACE, -90 - (110 + 100 * 125.0 / 199), 0xc0000, 241},
        {"altimeter 250 ft", [] { cockpit_data.altitude = 64000; }, instrument_altimeter, GAUGE_ALT_FACE, 90, 0xc0000,
         241},
    };
    // Each case draws one needle on a freshly filled screen and checks both its geometry and that
    // nothing left the picture.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        screen->fill(PANEL);
        // All cockpit data is zeroed before the case's own setter, so only that one input moves
        // the needle.
        cockpit_data = {};
        c.set();
        c.draw();
        // The airspeed and altitude faces carry drums whose marks share the needle colour; those
        // pixels are skipped.
        const cockpit_gauge *drums = c.face == GAUGE_AIR_FACE   ? &cockpit_gauges[GAUGE_AIR_DIGITS]
                                     : c.face == GAUGE_ALT_FACE ? &cockpit_gauges[GAUGE_ALT_DIGITS]
                                                                : nullptr;
        expect_needle(cockpit_gauges[c.face], c.degrees, c.length, c.colour, drums);
        EXPECT_TRUE(screen->border_intact());
    }
}

TEST_F(Instruments, IlsBarsAndTheirStops)
{
    // Inputs: deviation and flag; outputs: the localizer bar's x and the glideslope bar's y, in
    // view units.
    struct {
        int32_t deviation, flagged, x, y;
    } cases[] = {
        {0, 0, 0, -10485},
        {INT32_MAX, 0, 838859, 828374 - 0}, // full deflection; the glideslope's top stop is 828,375
        {INT32_MIN, 0, -838860, -849345},
        {0x40000000, 0, 419430, 419430 - 10485},
        {0, 1, -838860, -849345},
        {INT32_MAX, 1, -838860, -849345},
    };
    for (const auto &c : cases) {
        // A flagged bar reads its stop, -838860, whatever the deviation.
        EXPECT_EQ(instrument_localizer_bar(c.deviation, c.flagged), c.x) << c.deviation << " " << c.flagged;
        // The glideslope expectation is capped at 828375, so any row listed above that top stop
        // expects the stop.
        EXPECT_EQ(instrument_glideslope_bar(c.deviation, c.flagged), std::min(c.y, 828375)) << c.deviation;
    }
    // Drawn: a flagged bar stays at its stop column and row whatever the
    // deviation says.
    const cockpit_gauge &g = cockpit_gauges[GAUGE_ATTITUDE_BEZEL];
    // The flagged stops, converted from view units to pixels on the attitude bezel: the
    // localizer's column and the glideslope's row.
    double stop_x, stop_y, unused;
    box_point(g, -838860, 0, &stop_x, &unused);
    box_point(g, 0, -849345, &unused, &stop_y);
    ils_localizer_flag = ils_glideslope_flag = 1;
    // Deviations include both extremes and an arbitrary value, none of which may move a flagged
    // bar.
    for (int32_t deviation : {0, INT32_MAX, INT32_MIN, 12345678}) {
        screen->fill(PANEL);
        cockpit_data.localizer_deviation = cockpit_data.glideslope_deviation = deviation;
        instrument_attitude();
        int column_count = 0, row_count = 0;
        const int cx = (int)std::lround(stop_x), cy = (int)std::lround(stop_y);
        const int mx = g.x + g.width / 2, my = g.y + g.height / 2;
        // Counts needle-coloured pixels in the stop column within 10 rows of the box middle; the
        // column test skips the case where the stop column is the middle column.
        for (int y = g.y; y < g.y + g.height; y++)
            column_count += std::abs(y - my) < 10 && std::abs(cx - mx) > 0 && screen->at(cx, y) == 241;
        for (int x = g.x; x < g.x + g.width; x++)
            row_count += std::abs(x - mx) < 10 && screen->at(x, cy) == 241;
        // At least 15 of the roughly 19 pixels looked at, allowing for a few covered by other
        // marks.
        EXPECT_GE(column_count, 15) << "the localizer bar at its stop, deviation " << deviation;
        EXPECT_GE(row_count, 15) << "the glideslope bar at its stop, deviation " << deviation;
    }
}

// A strip of 2 x 3 digits whose rows are numbered 1..30: a drum's window
// shows which rows it reads.
TEST_F(Instruments, DrumsRollThroughNine)
{
    // A strip 2 pixels wide and 30 rows tall, row r coloured r + 1, so a pixel's value tells which
    // strip row it was copied from.
    std::vector<uint8_t> pixels(2 * 30);
    for (int r = 0; r < 30; r++)
        pixels[r * 2] = pixels[r * 2 + 1] = (uint8_t)(r + 1);
    // 30 rows for 10 digits gives each drum a window of 3 rows.
    const cockpit_gauge strip{0, 0, 2, 30, pixels.data()};
    struct {
        std::vector<int32_t> digits;
        int32_t roll;
        std::vector<int> first_rows; // the strip row at the top of each window
    } cases[] = {
        {{1, 2, 3}, 0, {3, 6, 9}},
        {{1, 2, 3}, 2, {3, 6, 11}},     // only the lowest rolls
        {{1, 2, 9}, 2, {3, 8, 29}},     // a 9 below: the next rolls with it
        {{1, 9, 9}, 1, {4, 28, 28}},    // all the way up
        {{0, 9, 9}, 2, {2, 29, 29}},    // 9 rolling into the 0 at the top
        {{9, 9, 9}, 0, {27, 27, 27}},
        {{12, -1, 19}, 0, {6, 27, 27}}, // digits modulo 10
    };
    // At roll 0 digit d starts at strip row 3d: digits 1, 2, 3 start at rows 3, 6, 9, so the
    // lowest drum's top pixel reads 10.
    for (const auto &c : cases) {
        screen->fill(PANEL);
        // Drum k lands at x 100 + 2k, one strip width apart, with its top row at y 50.
        instrument_drums(&strip, 100, 50, c.digits.data(), 3, c.roll);
        for (int k = 0; k < 3; k++)
            for (int r = 0; r < 3; r++)
                EXPECT_EQ(screen->at(100 + 2 * k, 50 + r), (c.first_rows[k] + r) % 30 + 1)
                    << "drum " << k << " row " << r << " of " << c.digits[0] << c.digits[1] << c.digits[2];
    }
}

// The tapes: a 39 x 39 window cleared to 224, the tape's rows from the
// value's row on (rows outside the picture stay clear), the reference line.
TEST_F(Instruments, TapesShowTheirWindow)
{
    // top is the tape row expected at the window's first row, middle the window row of the
    // reference line.
    struct {
        const char *what;
        int32_t gauge, aoa, climb, rows, top, middle;
    } cases[] = {
        {"aoa 0", GAUGE_AOA_TAPE, 0, 0, 150, 95, 18},
        {"aoa 1 degree", GAUGE_AOA_TAPE, 11930465, 0, 150, 92, 18},
        {"aoa far below", GAUGE_AOA_TAPE, INT32_MIN, 0, 150, 110, 18},
        {"aoa far above: row -1 unread", GAUGE_AOA_TAPE, INT32_MAX, 0, 150, -1, 18},
        {"aoa on a short tape", GAUGE_AOA_TAPE, 0, 0, 100, 95, 18},
        {"climb 0", GAUGE_VVI_TAPE, 0, 0, 200, 105, 19},
        {"climb 1000 ft/min", GAUGE_VVI_TAPE, 0, 256000, 200, 85, 19},
        {"climb far up", GAUGE_VVI_TAPE, 0, INT32_MAX, 200, -15, 19},
        {"sink far down", GAUGE_VVI_TAPE, 0, INT32_MIN, 200, 225, 19},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Tape rows are coloured 1..200, so they never clash with the clear colour 224 or the
        // reference colour 240.
        std::vector<uint8_t> tape((size_t)39 * c.rows);
        for (int r = 0; r < c.rows; r++)
            std::fill_n(tape.begin() + r * 39, 39, (uint8_t)(r % 200 + 1));
        // The real gauge is swapped for the test tape and restored right after drawing, so later
        // cases and tests see the loaded cockpit.
        const cockpit_gauge real = cockpit_gauges[c.gauge];
        cockpit_gauges[c.gauge] = {real.x, real.y, 39, c.rows, tape.data()};
        cockpit_data.angle_of_attack = c.aoa;
        cockpit_data.climb_rate = c.climb;
        screen->fill(PANEL);
        (c.gauge == GAUGE_AOA_TAPE ? instrument_aoa_tape : instrument_vvi_tape)();
        cockpit_gauges[c.gauge] = real;
        for (int r = 0; r < 39; r++) {
            const int row = c.top + r;
            // For aoa 0 the window starts at tape row 95, so window row 0 reads 96; row 18 is the
            // reference line in 240; rows before 0 or past the tape's end stay 224.
            const int want = r == c.middle ? 240 : row >= 0 && row < c.rows ? row % 200 + 1 : 224;
            for (int x : {0, 38})
                ASSERT_EQ(screen->at(real.x + x, real.y + r), want) << "window row " << r;
        }
        // One pixel beyond the window on the left, right and bottom must still read PANEL.
        EXPECT_EQ(screen->at(real.x - 1, real.y), PANEL);
        EXPECT_EQ(screen->at(real.x + 39, real.y), PANEL);
        EXPECT_EQ(screen->at(real.x, real.y + 39), PANEL);
    }
}

TEST_F(Instruments, AddBlitSkipsZeroAndTheKeyAndWraps)
{
    // A separate 4 x 3 screen filled with 10, with two pixels preset: one in the key colour, one
    // near the top of the byte range.
    sentinel_screen small(4, 3, 10);
    small.at(1, 2) = 224;
    small.at(2, 2) = 250;
    // A 3 x 2 glyph; its zero pixel must add nothing.
    const uint8_t glyph[] = {1, 2, 3, 0, 20, 30};
    const cockpit_gauge picture{0, 0, 3, 2, glyph};
    // Placed so that its top row and its last column hang off the screen.
    blit_add_glyph(224, 1, 1, &picture);
    // A second overlapping blit, so a pixel hit twice shows both additions.
    blit_add_glyph(224, 2, 1, &picture);
    EXPECT_EQ(small.at(1, 1), 11);
    EXPECT_EQ(small.at(2, 1), 12);
    EXPECT_EQ(small.at(3, 1), 13);
    EXPECT_EQ(small.at(1, 2), 224) << "the key colour is left alone";
    // 250 + 2 + 20 is 272, kept as 16 in the byte.
    EXPECT_EQ(small.at(2, 2), (250 + 2 + 20) & 255) << "8-bit wrap-around";
    EXPECT_EQ(small.at(0, 2), 10);
    EXPECT_TRUE(small.border_intact());
    // Negative and bottom-edge placements: only the parts on the screen may change, and the border
    // must survive.
    blit_add_glyph(0, -1, -2, &picture);
    blit_add_glyph(0, 2, 3, &picture);
    EXPECT_EQ(small.at(0, 0), 10 + 30);
    EXPECT_EQ(small.at(3, 2), 10 + 30 + 3 + 1);
    EXPECT_TRUE(small.border_intact());
}

// A lamp shows lit or unlit: its middle pixel is that of the frame.
uint8_t lamp_middle(const cockpit_picture &p, bool lit)
{
    // Frames are row-major with width as the stride; the middle pixel stands for the lamp's state.
    return (lit ? p.lit : p.unlit)[(p.height / 2) * p.width + p.width / 2];
}

// Each case sets one input, draws one lamp routine and reads the lamp's middle pixel on screen.
TEST_F(Instruments, LampRules)
{
    struct {
        const char *what;
        std::function<void()> set;
        void (*draw)();
        int32_t lamp;
        bool lit;
    } cases[] = {
        {"gear light 2 down", [] { cockpit_data.gear_lights[1] = 1; }, instrument_gear_lights, LAMP_GEAR_FIRST + 1,
         true},
        {"gear light 3 up", [] { cockpit_data.gear_lights[1] = 1; }, instrument_gear_lights, LAMP_GEAR_FIRST + 2,
         false},
        {"master caution", [] { cockpit_warnings = COCKPIT_LAMP_CAUTION; }, instrument_master_caution, LAMP_CAUTION,
         true},
        {"engine fire", [] { failure_flags[2] = 0x80; }, instrument_fire_lamp, LAMP_FIRE, true},
        {"engine damage", [] { failure_flags[2] = 0x20; }, instrument_fire_lamp, LAMP_FIRE, true},
        {"other byte 2 failures", [] { failure_flags[2] = 0x5f; }, instrument_fire_lamp, LAMP_FIRE, false},
        {"nose wheel at 149 kt",
         [] {
             // 149 kt on the ground lights the nose wheel lamp; the next case at 150 kt leaves it
             // dark.
             player_on_ground = 1;
             player_airspeed = 149;
         },
         instrument_nose_wheel_lamp, LAMP_NOSE_WHEEL, true},
        {"nose wheel at 150 kt",
         [] {
             player_on_ground = 1;
             player_airspeed = 150;
         },
         instrument_nose_wheel_lamp, LAMP_NOSE_WHEEL, false},
        {"nose wheel airborne", [] { player_airspeed = 100; }, instrument_nose_wheel_lamp, LAMP_NOSE_WHEEL, false},
        {"wheel brake", [] { cockpit_warnings = COCKPIT_LAMP_WHEELBRAKE; }, instrument_wheel_brake_lamp,
         LAMP_WHEEL_BRAKE, true},
        {"air brake", [] { cockpit_warnings = COCKPIT_LAMP_AIRBRAKE; }, instrument_air_brake_lamp, LAMP_AIR_BRAKE,
         true},
        {"obstacle failure", [] { failure_flags[1] = 0x10; }, instrument_obstacle_lamp, LAMP_OBSTACLE, true},
        {"collision warning", [] { cockpit_warnings = COCKPIT_LAMP_COLLISION; }, instrument_obstacle_lamp,
         LAMP_OBSTACLE, true},
        {"landing configuration",
         [] {
             // Height one below 2,560,000, 189 kt and a sink just past -64,000, with all three
             // gear lights on, light the landing lamp; 190 kt or a gear leg up does not.
             cockpit_data.height_above_ground = 2559999;
             cockpit_data.airspeed = 189;
             cockpit_data.climb_rate = -64001;
             cockpit_data.gear_lights[0] = cockpit_data.gear_lights[1] = cockpit_data.gear_lights[2] = 1;
         },
         instrument_landing_lamp, LAMP_LANDING, true},
        {"landing at 190 kt",
         [] {
             cockpit_data.airspeed = 190;
             cockpit_data.climb_rate = -70000;
             cockpit_data.gear_lights[0] = cockpit_data.gear_lights[1] = cockpit_data.gear_lights[2] = 1;
         },
         instrument_landing_lamp, LAMP_LANDING, false},
        {"landing with a gear leg up",
         [] {
             cockpit_data.airspeed = 150;
             cockpit_data.climb_rate = -70000;
             cockpit_data.gear_lights[0] = cockpit_data.gear_lights[1] = 1;
         },
         instrument_landing_lamp, LAMP_LANDING, false},
    };
    // Every lamp input is cleared before each case, so only the case's setter decides the lamp.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        cockpit_data = {};
        cockpit_warnings = 0;
        std::fill(std::begin(failure_flags), std::end(failure_flags), 0);
        player_on_ground = player_airspeed = 0;
        // Drawn from the opposite state, so that a change shows.
        cockpit_lamp_draw(c.lamp, !c.lit);
        c.set();
        c.draw();
        const cockpit_picture &p = cockpit_lamps[c.lamp];
        // The screen's middle pixel must match the frame for the expected state, not the opposite
        // one drawn first.
        EXPECT_EQ(screen->at(p.x + p.width / 2, p.y + p.height / 2), lamp_middle(p, c.lit));
    }
}

// The hydraulic lamp latches: once the failure bit is seen it stays lit after the bit clears,
// until instruments_reset starts a new flight.
TEST_F(Instruments, HydraulicLampStaysLit)
{
    const cockpit_picture &p = cockpit_lamps[LAMP_HYDRAULIC_OIL];
    cockpit_lamp_draw(LAMP_HYDRAULIC_OIL, 0);
    failure_flags[3] = 0x40;
    instrument_hydraulic_lamp();
    failure_flags[3] = 0;
    instrument_hydraulic_lamp();
    EXPECT_EQ(screen->at(p.x + p.width / 2, p.y + p.height / 2), lamp_middle(p, true));
    instruments_reset();
    instrument_hydraulic_lamp();
    EXPECT_EQ(screen->at(p.x + p.width / 2, p.y + p.height / 2), lamp_middle(p, false)) << "a new flight";
}

// Threat lamps 1, 4 and 5 are drawn on a change, the others every frame;
// under the threat-warning failure all six are dark.
TEST_F(Instruments, ThreatLamps)
{
    // Six low bits, one per threat lamp.
    avionics_lamps = 0x3f;
    instrument_threat_display();
    for (int k = 0; k < 6; k++) {
        const cockpit_picture &p = cockpit_lamps[LAMP_THREAT_FIRST + k];
        ASSERT_EQ(screen->at(p.x + p.width / 2, p.y + p.height / 2), lamp_middle(p, true)) << "lamp " << k + 1;
        // Each middle pixel is overwritten with 7, so a later redraw shows up as a change back.
        screen->at(p.x + p.width / 2, p.y + p.height / 2) = 7;
    }
    instrument_threat_display();
    for (int k = 0; k < 6; k++) {
        const cockpit_picture &p = cockpit_lamps[LAMP_THREAT_FIRST + k];
        // Lamps 1, 4 and 5 (indexes 0, 3, 4) were not redrawn because nothing changed, so the 7
        // survives there.
        const bool on_change = k == 0 || k == 3 || k == 4;
        EXPECT_EQ(screen->at(p.x + p.width / 2, p.y + p.height / 2), on_change ? 7 : lamp_middle(p, true))
            << "lamp " << k + 1;
    }
    // The failure path turns all six dark regardless of avionics_lamps.
    instrument_threat_off();
    for (int k = 0; k < 6; k++) {
        const cockpit_picture &p = cockpit_lamps[LAMP_THREAT_FIRST + k];
        EXPECT_EQ(screen->at(p.x + p.width / 2, p.y + p.height / 2), lamp_middle(p, false)) << "lamp " << k + 1;
    }
}

// The failed ECM: one draw per flight from game_time; 70 or below takes the
// automatic ECM down, every frame while it is on.
TEST_F(Instruments, EcmFailureDrawsOncePerFlight)
{
    // A 0..99 value from game_time, mirroring the draw the ECM failure test expects the
    // instruments to make.
    auto draw_of = [](uint32_t t) { return (((t * 1103515245u + 12345u) >> 16) & 0x7fff) % 100; };
    // low ends as the first time whose draw is 70 or below, high as the first whose draw is above
    // 70.
    int32_t low = 1, high = 1;
    while (draw_of((uint32_t)low) > 70)
        low++;
    while (draw_of((uint32_t)high) <= 70)
        high++;
    failure_flags[3] = 0x02;
    radar_auto_ecm = 1;
    // The flight's draw is made at the first call, at a high time; the low time on the next call
    // must not change it.
    game_time = high;
    instrument_threat_display();
    game_time = low;
    instrument_threat_display();
    EXPECT_EQ(ecm_resets, 0) << "the flight's draw was above 70";
    // A new flight draws again, this time at the low time, so each frame with auto ECM on resets
    // it: two frames, two resets.
    instruments_reset();
    instrument_threat_display();
    instrument_threat_display();
    EXPECT_EQ(ecm_resets, 2);
    radar_auto_ecm = 0;
    // Auto ECM off: nothing to reset, so the count stays.
    instrument_threat_display();
    EXPECT_EQ(ecm_resets, 2);
    failure_flags[3] = 0;
    radar_auto_ecm = 1;
    instrument_threat_display();
    EXPECT_EQ(ecm_resets, 2) << "no failure, no draw";
}

TEST_F(Instruments, AttitudeBallsTheirBoxesAndColours)
{
    // Normal colours first, then with night vision requested, then the standby ball, which uses
    // the plain horizon routine.
    instrument_attitude();
    night_vision_word = NIGHT_VISION_REQUESTED;
    instrument_attitude();
    instrument_standby_attitude();
    const cockpit_gauge &b = cockpit_gauges[GAUGE_ATTITUDE_BEZEL], &s = cockpit_gauges[GAUGE_STANDBY];
    ASSERT_EQ(ext_calls.size(), 2u);
    EXPECT_EQ(ext_calls[0].x, b.x);
    EXPECT_EQ(ext_calls[0].y, b.y);
    EXPECT_EQ(ext_calls[0].width, b.width);
    EXPECT_EQ(ext_calls[0].height, b.height);
    EXPECT_EQ(ext_calls[0].ground, 230);
    EXPECT_EQ(ext_calls[0].sky, 226);
    EXPECT_EQ(ext_calls[1].ground, 222) << "night vision";
    EXPECT_EQ(ext_calls[1].sky, 226);
    ASSERT_EQ(plain_calls.size(), 1u);
    EXPECT_EQ(plain_calls[0].x, s.x);
    EXPECT_EQ(plain_calls[0].width, s.width);
    EXPECT_EQ(plain_calls[0].ground, 224);
    EXPECT_EQ(plain_calls[0].sky, 242);
}

// The compass card: nine ticks 346,030 units apart, the one under the
// heading in the middle, moved by the heading past its last 10 degrees;
// a label over every 30 degrees.
TEST_F(Instruments, CompassCard)
{
    const cockpit_gauge &g = cockpit_gauges[GAUGE_COMPASS_BEZEL];
    double unused, tick_y;
    // The tick row lies midway between 314572 and 419429 view units up.
    box_point(g, 0, (314572 + 419429) / 2.0, &unused, &tick_y);
    const int row = (int)std::lround(tick_y);
    // 359.5 checks the wrap at north; 93 checks the shift past a 10-degree tick.
    for (double heading : {0.0, 5.0, 93.0, 359.5}) {
        SCOPED_TRACE(heading);
        screen->fill(PANEL);
        // Through uint32_t, so 359.5 degrees wraps into int32 instead of overflowing.
        cockpit_data.heading = (int32_t)(uint32_t)(heading * TURN / 360);
        instrument_compass();
        std::vector<int> want;
        for (int i = 0; i < 9; i++) {
            double x;
            // Heading 93 gives past 3: ticks at -43, -33 ... 37 degrees, 34603 units a degree, the
            // middle one 103,809 units left of the centre.
            const double past = std::fmod(heading, 10.0);
            box_point(g, ((i - 4) * 10 - past) * 34603.0, 0, &x, &unused);
            // Only ticks clear of the box's edge margins are expected.
            if (x > g.x + 2 && x < g.x + g.width - 3)
                want.push_back((int)std::lround(x));
        }
        std::vector<int> got;
        for (int x = g.x + 2; x < g.x + g.width - 2; x++)
            if (screen->at(x, row) == 240)
                got.push_back(x);
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < got.size(); k++)
            EXPECT_NEAR(got[k], want[k], 1);
    }
    // At north the N sits over the middle tick.
    screen->fill(PANEL);
    cockpit_data.heading = 0;
    instrument_compass();
    // The box's middle column, where the N label should sit at heading 0.
    const int mx = g.x + (g.width - 1) / 2;
    int marks_above = 0;
    // Scans the rows above the tick row, within 3 pixels either side of the middle column.
    for (int y = g.y + 2; y < row - 2; y++)
        for (int x = mx - 3; x <= mx + 3; x++)
            marks_above += screen->at(x, y) == 240;
    EXPECT_GE(marks_above, 8) << "a label over the middle tick";
    EXPECT_TRUE(screen->border_intact());
}

// The situation indicator's drums: the waypoint's bearing from the nose in
// whole degrees 0-359 and the range in nautical miles, read back against
// the digit strip.
TEST_F(Instruments, HsiBearingAndRange)
{
    const cockpit_gauge &bezel = cockpit_gauges[GAUGE_HSI_BEZEL], &strip = cockpit_gauges[GAUGE_HSI_DIGITS];
    // Reads three drums by matching each one's top digit-height block against the strip's ten
    // digit images; '?' where none matches.
    auto read_drums = [&](int x0, int y0) {
        std::string out;
        for (int k = 0; k < 3; k++) {
            char found = '?';
            for (int d = 0; d < 10 && found == '?'; d++) {
                bool same = true;
                for (int r = 0; r < strip.height / 10 && same; r++)
                    for (int c = 0; c < strip.width && same; c++)
                        same = screen->at(x0 + k * strip.width + c, y0 + r) ==
                               strip.pixels[(d * (strip.height / 10) + r) * strip.width + c];
                if (same)
                    found = (char)('0' + d);
            }
            out += found;
        }
        return out;
    };
    // Bearing is relative to the nose, wrapped into 0..359: heading 90 to bearing 0 reads 270.
    // Range is 1555456 units a mile: one unit short reads 000, 1234 miles shows its last three
    // digits, and a negative range reads 000.
    struct {
        double heading, bearing;
        int32_t range;
        const char *bearing_text, *range_text;
    } cases[] = {
        {0, 90, 10 * 1555456, "090", "010"},
        {90, 0, 1555455, "270", "000"},
        {350, 20, 999 * 1555456, "030", "999"},
        {0, 0, 1234 * 1555456, "000", "234"},
        {0, 0, -5, "000", "000"},
    };
    // Each case redraws on a fresh screen and reads the bearing drums at the left and the range
    // drums at the right.
    for (const auto &c : cases) {
        screen->fill(PANEL);
        cockpit_data.heading = (int32_t)(uint32_t)(c.heading * TURN / 360);
        // 1000 units above the whole degree, so a reading that truncates still gives that degree.
        cockpit_data.waypoint_bearing = (int32_t)(uint32_t)(c.bearing * TURN / 360 + 1000);
        cockpit_data.waypoint_range = c.range;
        instrument_hsi();
        EXPECT_EQ(read_drums(bezel.x + 6, bezel.y + 4), c.bearing_text);
        EXPECT_EQ(read_drums(bezel.x + bezel.width - 6 - 3 * strip.width, bezel.y + 4), c.range_text);
    }
    // The needle points at the waypoint from the nose.
    screen->fill(PANEL);
    cockpit_data.heading = 0;
    // A quarter turn: the waypoint lies 90 degrees right of the nose.
    cockpit_data.waypoint_bearing = 0x40000000;
    instrument_hsi();
    const int cy = bezel.y + (bezel.height - 1) / 2, cx = bezel.x + (bezel.width - 1) / 2;
    int right = 0;
    // Needle pixels on the middle row or the one below it, from 3 to 25 pixels right of the
    // centre.
    for (int x = cx + 3; x < cx + 25; x++)
        right += screen->at(x, cy) == 241 || screen->at(x, cy + 1) == 241;
    EXPECT_GE(right, 18);
}

TEST_F(Instruments, TimeAccelerationBadge)
{
    // A 64 x 32 screen of 0 for the badge.
    sentinel_screen s(64, 32, 0);
    // Speeds of 1 or below draw nothing.
    for (int32_t accel : {1, 0, -4}) {
        time_accel = accel;
        time_accel_badge();
        EXPECT_EQ(s.pixels_not(0).size(), 0u) << accel;
    }
    int width_8 = 0;
    // 8 and 16: only colours 15 and 16, all in the top 10 rows; 16's two digits must reach at
    // least 4 pixels further right.
    for (int32_t accel : {8, 16}) {
        s.fill(0);
        time_accel = accel;
        time_accel_badge();
        int right = 0, text = 0;
        for (auto [x, y] : s.pixels_not(0)) {
            EXPECT_TRUE(s.at(x, y) == 15 || s.at(x, y) == 16);
            EXPECT_LT(y, 10);
            right = std::max(right, x);
            text += s.at(x, y) == 15;
        }
        EXPECT_GT(text, 5);
        if (accel == 8)
            width_8 = right;
        else
            EXPECT_GE(right, width_8 + 4) << "two digits";
    }
    EXPECT_TRUE(s.border_intact());
}

// The whole panel at values far out of range on every input, with every
// failure: nothing is drawn outside the picture and nothing overflows.
TEST_F(Instruments, PanelAtAnyValueStaysInside)
{
    // A NaN goes into one floating field when v is 0, so the zero case still tests a value out of
    // range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int32_t v : {0, INT32_MIN, INT32_MAX, -1}) {
        SCOPED_TRACE(v);
        // Every field set to v, in declaration order: a NaN or v in one double field and 1e300 in
        // another.
        cockpit_data = {v, v, v, v, v, v, v, v, v, v, v, v == 0 ? nan : (double)v, 1e300, v, v, v, v, v, v, v, v,
                        {v, v, v}, v, v, v, v, v, v, v};
        cockpit_warnings = (uint16_t)v;
        std::fill(std::begin(failure_flags), std::end(failure_flags), (uint8_t)v);
        avionics_lamps = v;
        radar_auto_ecm = 1;
        game_time = v;
        player_airspeed = v;
        // A full refresh, then both halves of the panel, with every failure byte and lamp bit set
        // from v.
        cockpit_refresh();
        instrument_panel_first();
        instrument_panel_second();
        // The refresh request must be consumed, left at 0, after a full panel draw.
        EXPECT_EQ(cockpit_refresh_request, 0);
        time_accel = v;
        time_accel_badge();
        EXPECT_TRUE(screen->border_intact());
    }
}

} // namespace

// The sky: the horizon and the sun against real arithmetic, what each
// attitude draws (the 80 deg limits as signed angles), the sun's height
// limits and glare, the stars by darkness, the cloud layer's interior, the
// cloud flag of fog given back at the frame's end, the star map's checks,
// and the attitude pictures of the instruments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/sky.h"
#include "library/3dvisual/starmap.h"
#include "library/debug/fatal.h"
#include "library/graphics/colour.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "view3d_fixture.h"
#include "world_fixture.h"

namespace {
constexpr double TWO31 = 2147483648.0;
constexpr int32_t FOOT = 256;

uint32_t degrees(double d) { return (uint32_t)(int32_t)std::llround(d * 4294967296.0 / 360.0); }
double table_sine(uint32_t a) { return trig_sine(a) / TWO31; }
double table_cosine(uint32_t a) { return trig_cosine(a) / TWO31; }

// The sky's picture: a 160 x 120 viewport on a screen of its own, identity
// colours, default settings without clouds or yields.
struct sky_view {
    sentinel_screen screen{160, 120, 0};
    sky_view()
    {
        view3d_test_tables();
        shade_table_identity();
        view3d_set_viewport(0, 0, 160, 120);
        for (int i = 0; i < 256; i++)
            pal3d_remap[i] = (uint8_t)i;
        terrain_sky_colours[1] = 100;
        view_settings s = view3d_default_settings;
        s.flags = 0;
        s.sun_elevation = (int32_t)degrees(40); // below the horizon unless a test sets it
        view3d_set_settings(&s);
        sky_init();
        pal3d_sun_glare = 0;
    }
    void look(double heading, double pitch, double roll, int32_t altitude = 1000 * FOOT)
    {
        const camera3d c = test_camera(0x8000000, 0x8000000, altitude, degrees(heading), degrees(pitch),
                                       degrees(roll));
        view3d_set_camera(&c);
    }
};

// ---------------------------------------------------------------------------
// Against real arithmetic.

// The horizon as it crosses the picture (its left edge, middle and right
// edge) lies within a pixel (1000 units of the 2D view) of the real
// horizon; the end points themselves lie far outside the picture.
TEST(SkyHorizon, TheHorizonFollowsTheRealOne)
{
    view3d_test_tables();
    view3d_set_viewport(0, 0, 640, 480);
    for (double pitch : {0.0, 12.0, -33.0, 70.0, -79.0})
        for (double roll : {0.0, 25.0, -60.0, 135.0, 180.0}) {
            const uint32_t p = degrees(pitch), r = degrees(roll);
            sky_build_horizon(p, r);
            const double sP = table_sine(p), cP = table_cosine(p), sR = table_sine(r), cR = table_cosine(r);
            const double wx = 500.0 * 640, wy = 500.0 * 480, aspect = view3d_aspect[0] / 134217728.0;
            double ref[2][2];
            for (int sign : {-1, 1}) {
                const double x = sign * 2560000.0, y = 25600.0;
                const double h = cR * x + sR * sP * y, d = cP * y, v = sR * x - cR * sP * y;
                ref[sign > 0][0] = h * wx / d;
                ref[sign > 0][1] = v * aspect * wy / d;
            }
            const int32_t *l = sky_horizon.left, *rr = sky_horizon.right;
            for (double x : {-wx, 0.0, wx}) {
                const double got = l[1] + (double)(rr[1] - l[1]) * (x - l[0]) / (double)(rr[0] - l[0]);
                const double want = ref[0][1] + (ref[1][1] - ref[0][1]) * (x - ref[0][0]) / (ref[1][0] - ref[0][0]);
                EXPECT_NEAR(got, want, 1000.0) << pitch << " " << roll << " at x " << x;
            }
            EXPECT_NEAR(sky_horizon.up[0], -sR * (1 << 28), 1.0);
            EXPECT_NEAR(sky_horizon.up[1], cR * (1 << 28), 1.0);
        }
}

// Straight up and straight down (a jet pulled through the vertical, as the
// cockpit's attitude pictures follow it) the horizon has no end points: it
// is left at the centre, the division by a zero depth never made.
TEST(SkyHorizon, StraightUpOrDownLeavesNoEndPoints)
{
    view3d_test_tables();
    view3d_set_viewport(0, 0, 640, 480);
    for (double pitch : {90.0, -90.0}) {
        sky_build_horizon(degrees(pitch), degrees(30.0));
        EXPECT_EQ(sky_horizon.left[0], 0) << pitch;
        EXPECT_EQ(sky_horizon.left[1], 0) << pitch;
        EXPECT_EQ(sky_horizon.right[0], 0) << pitch;
        EXPECT_EQ(sky_horizon.right[1], 0) << pitch;
    }
}

TEST(SkySun, ThePositionFollowsTheRealProjection)
{
    sky_view v;
    view3d_set_viewport(0, 0, 640, 480);
    for (double azimuth : {10.0, 40.0, -25.0})
        for (double elevation : {-20.0, -35.0, -60.0}) {
            view_settings s = view3d_settings;
            s.sun_azimuth = (int32_t)degrees(azimuth);
            s.sun_elevation = (int32_t)degrees(elevation);
            view3d_set_settings(&s);
            // Looking at the sun (its vector points away from its azimuth)
            // from a little aside and below.
            v.look(azimuth + 180 + 8, -elevation - 5, 10);
            int32_t cx, cy, r;
            ASSERT_TRUE(sky_sun_position(&cx, &cy, &r)) << azimuth << " " << elevation;
            double sun[3], view[3];
            for (int k = 0; k < 3; k++)
                sun[k] = view3d_sun_vector[k] / TWO31 * (1 << 23);
            for (int a = 0; a < 3; a++) {
                view[a] = 0;
                for (int k = 0; k < 3; k++)
                    view[a] += view3d_matrix.m[a][k] / TWO31 * sun[k];
            }
            const double aspect = view3d_aspect[0] / 134217728.0;
            const double x = (view[0] + view[1]) * 320 / view[1], y = 479 - (view[2] * aspect + view[1]) * 240 / view[1];
            const double edge = (view[0] + 500000 + view[1]) * 320 / view[1];
            EXPECT_NEAR(cx, x, 1.0) << azimuth << " " << elevation;
            EXPECT_NEAR(cy, y, 1.0) << azimuth << " " << elevation;
            EXPECT_NEAR(r, edge - x, 1.0);
        }
}

// ---------------------------------------------------------------------------
// What each attitude draws.

// Pitches are compared as signed angles: 80 deg up or more the sky's
// ground pass draws nothing, 80 deg down or more it fills the picture, and
// anything between draws the ground below the horizon.
TEST(SkyDraw, EightyDegreesUpOrDownAreSignedLimits)
{
    sky_view v;
    const uint32_t up80 = 0x38E38E39u, down80 = 0xC71C71C7u;
    auto pitched = [&](double look, uint32_t pitch) {
        v.screen.fill(0);
        v.look(0, look, 0);
        view3d_camera_angles.pitch = pitch;
    };
    pitched(79, up80);
    sky_draw();
    EXPECT_EQ(v.screen.pixels_not(0).size(), 0u) << "80 deg up: the ground pass draws nothing";
    sky_draw_objects();
    EXPECT_EQ(v.screen.pixels_not(156).size(), 0u) << "and the sky clears to its top colour";

    pitched(-79, down80);
    sky_draw();
    EXPECT_EQ(v.screen.pixels_not(100).size(), 0u) << "80 deg down: the ground colour fills it";

    for (double look : {30.0, -30.0}) {
        pitched(look, degrees(look));
        sky_draw();
        EXPECT_EQ(v.screen.at(80, 119), 100) << look << ": the ground below the horizon";
        EXPECT_EQ(v.screen.at(80, 0), 0) << look << ": the sky's half left to the upper sky";
    }
    EXPECT_TRUE(v.screen.border_intact());
}

TEST(SkyDraw, ALevelViewHasGroundBandAndSky)
{
    sky_view v;
    v.look(0, 0, 0);
    sky_draw();
    sky_draw_objects();
    EXPECT_EQ(v.screen.at(5, 110), 100) << "ground";
    EXPECT_EQ(v.screen.at(5, 2), 156) << "the top of the sky";
    // The band just above the horizon mixes 166 and 167.
    const uint8_t band = v.screen.at(80, 56);
    EXPECT_TRUE(band >= 156 && band <= 167) << (int)band;
    EXPECT_TRUE(v.screen.border_intact());
    // Banked right (right wing down) the ground rises on the right.
    v.screen.fill(0);
    v.look(0, 0, 30);
    sky_draw();
    EXPECT_EQ(v.screen.at(150, 45), 100);
    EXPECT_EQ(v.screen.at(10, 45), 0);
}

TEST(SkyDraw, InsideTheLayerThePictureIsOneColour)
{
    sky_view v;
    view_settings s = view3d_settings;
    s.flags = VIEW_CLOUDS;
    s.sun_elevation = (int32_t)degrees(-30);
    view3d_set_settings(&s);
    v.look(0, 20, 0, 26000 * FOOT);
    ASSERT_EQ(view3d_sky_state, 1);
    sky_draw();
    sky_draw_objects();
    EXPECT_EQ(v.screen.pixels_not(166).size(), 0u);
    EXPECT_EQ(pal3d_sun_glare, 0);
}

// The sun's height limits (elevations are negative above the horizon) and
// its glare.
TEST(SkySun, TooLowOrBelowTheHorizonItIsNotDrawnAndGivesNoGlare)
{
    struct {
        double elevation;
        bool drawn;
    } cases[] = {{-9, false}, {20, false}, {-11, true}, {-45, true}};
    for (const auto &k : cases) {
        sky_view v;
        view_settings s = view3d_settings;
        s.sun_azimuth = 0;
        s.sun_elevation = (int32_t)degrees(k.elevation);
        view3d_set_settings(&s);
        v.look(180, -k.elevation, 0);
        pal3d_sun_glare = 0;
        sky_draw_sun_moon();
        int32_t cx, cy, r;
        EXPECT_EQ(sky_sun_position(&cx, &cy, &r), k.drawn) << k.elevation;
        EXPECT_EQ(v.screen.pixels_not(0).empty(), !k.drawn) << k.elevation;
        EXPECT_EQ(pal3d_sun_glare != 0, k.drawn) << "looking straight at it";
        if (k.drawn) {
            EXPECT_EQ(v.screen.at(80, 60), 191);
        }
    }
}

// ---------------------------------------------------------------------------
// Stars.

// One star of each class straight ahead and a little up, side by side.
void write_test_stars()
{
    std::vector<uint8_t> stars;
    for (uint8_t c = 0; c < 5; c++)
        stars.insert(stars.end(), {c, (uint8_t)(28 + 2 * c), 62, 40});
    write_test_file("W/STARMAP.BIN", stars);
    test_world("W\\");
    starmap_load();
}

TEST(SkyStars, EachClassShowsFromItsDarkness)
{
    test_enter_temp_dir();
    write_test_stars();
    ASSERT_EQ(starmap_count, 5);
    struct {
        int32_t darkness;
        int stars; // classes 0 .. stars - 1 are drawn
    } cases[] = {{644245093, 0}, {644245094, 3}, {0x3FFFFFFF, 3}, {0x40000000, 4}, {0x60000000, 5}, {0x7FFFFFFF, 5}};
    for (const auto &k : cases) {
        sky_view v;
        view_settings s = view3d_settings;
        s.darkness = k.darkness;
        s.sun_elevation = (int32_t)degrees(40); // the moon well below the horizon
        view3d_set_settings(&s);
        v.look(0, 0, 0);
        sky_draw_sun_moon();
        int drawn = 0;
        for (int c = 0; c < 5; c++)
            drawn += v.screen.pixels_not((uint8_t)(168 + c)).size() < 160u * 120u;
        EXPECT_EQ(drawn, k.stars) << k.darkness;
        EXPECT_EQ(v.screen.pixels_not(0).size(), (size_t)k.stars) << "one pixel each";
    }
}

TEST(StarMapDeathTest, ABadFileIsFatal)
{
    struct {
        std::vector<uint8_t> bytes;
        const char *message;
    } cases[] = {
        {{0, 32, 32, 40, 1, 32}, "STARMAP\\.BIN file length is not a multiple of \\(sizeof\\) star\\."},
        {{0, 32, 32, 40, 5, 32, 32, 40}, "STARMAP\\.BIN star 1 has brightness class 5; classes are 0-4\\."},
        {{4, 65, 32, 40}, "STARMAP\\.BIN star 0 has direction byte 65; directions are 0-64\\."},
        {{4, 32, 32, 200}, "STARMAP\\.BIN star 0 has direction byte 200; directions are 0-64\\."},
    };
    for (const auto &k : cases)
        EXPECT_EXIT(
            {
                test_enter_temp_dir();
                debug_init();
                write_test_file("W/STARMAP.BIN", k.bytes);
                test_world("W\\");
                starmap_load();
            },
            ::testing::ExitedWithCode(10), std::string("FATAL \\*\\*\\* ") + k.message);
}

// ---------------------------------------------------------------------------
// Fog below the layer: the cloud flag is off for the frame, then back.

int32_t flags_in_frame;
void remember_flags() { flags_in_frame = view3d_settings.flags; }

TEST(SkyFrame, FogBelowTheLayerTurnsTheCloudFlagOffForOneFrameOnly)
{
    sky_view v;
    world3d_setup setup{};
    world3d_load(&setup);
    view_settings s = view3d_default_settings;
    s.cloud_mode = CLOUD_FOG;
    s.flags = VIEW_CLOUDS;
    view3d_set_settings(&s);
    world3d_set_frame_hook(remember_flags);
    const camera3d c = test_camera(0x8000000, 0x8000000, 1000 * FOOT);
    world3d_render(&c);
    EXPECT_EQ(flags_in_frame & VIEW_CLOUDS, 0);
    EXPECT_EQ(view3d_settings.flags & VIEW_CLOUDS, VIEW_CLOUDS);
    world3d_render(&c);
    EXPECT_EQ(flags_in_frame & VIEW_CLOUDS, 0);
    EXPECT_EQ(view3d_settings.flags & VIEW_CLOUDS, VIEW_CLOUDS);
}

// ---------------------------------------------------------------------------
// The instruments.

obj_position attitude(double pitch, double roll)
{
    obj_position p{};
    matrix_from_angles(0, degrees(pitch), degrees(roll), &p.matrix);
    return p;
}

TEST(SkyInstrument, TheHorizonSplitsTheTwoColours)
{
    sky_view v;
    const obj_position level = attitude(0, 0);
    horizon_draw_in_view(20, 20, 60, 40, &level, 230, 226);
    EXPECT_EQ(v.screen.at(50, 55), 230) << "ground below";
    EXPECT_EQ(v.screen.at(50, 25), 226) << "sky above";
    EXPECT_EQ(v.screen.at(10, 10), 0) << "nothing outside the instrument";
    const obj_position steep = attitude(85, 0);
    horizon_draw_in_view(20, 20, 60, 40, &steep, 230, 226);
    EXPECT_EQ(v.screen.pixels_not(0).size(), 60u * 40u);
    EXPECT_EQ(v.screen.at(50, 55), 226);
    // The second form: pitched up, the bent horizon lies below the middle.
    v.screen.fill(0);
    const obj_position up = attitude(10, 0);
    horizon_draw_in_view_ext(20, 20, 60, 40, &up, 230, 226);
    EXPECT_EQ(v.screen.at(50, 41), 226);
    const obj_position down = attitude(-10, 0);
    horizon_draw_in_view_ext(20, 20, 60, 40, &down, 230, 226);
    EXPECT_EQ(v.screen.at(50, 39), 230);
    EXPECT_TRUE(v.screen.border_intact());
}

// On the board a steep attitude fills the instrument, not the whole buffer.
TEST(SkyInstrument, OnTheBoardASteepAttitudeFillsOnlyTheInstrument)
{
    view3d_test_tables();
    sentinel_screen screen(640, 480, 0);
    open_board board(0x000000);
    for (int i = 0; i < 256; i++)
        palette_shadow[i][0] = palette_shadow[i][1] = palette_shadow[i][2] = (uint8_t)i;
    palette_dirty = 1;
    palette_update();
    const obj_position steep = attitude(-85, 0);
    horizon_draw_in_view(100, 100, 60, 40, &steep, 230, 226);
    EXPECT_EQ(open_board::pixel(130, 120), working_rgb(230));
    EXPECT_EQ(open_board::pixel(50, 50), 0u);
    EXPECT_EQ(open_board::pixel(300, 300), 0u);
}

} // namespace

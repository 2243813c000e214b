// Shadows against a double-precision reference: the plane (flat and sloped
// ground, a receiver's deck, the cloud top), the push along the sun's slope,
// the substitute shape, and what each target draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/shadows.h"
#include "library/graphics/screen.h"
#include "mobile_fixture.h"

namespace {

// Besides the mobile shapes: 5, a plate with a glass half; 6, a fixed-axis
// plate that casts a shadow.
std::string shadow_shapes()
{
    return mobile_shapes() +
           "shape 5 rotating\nflags shadow\nvertex a -160 -160 0\nvertex b -160 160 0\nvertex c 160 160 0\n"
           "vertex d 160 -160 0\nvertex e 0 -160 0\nvertex f 0 160 0\nfaces\nflat 40 : a b f e\n"
           "translucent : e f c d\nend\n"
           "shape 6 fixed\nflags shadow\nvertex a -160 -160 0\nvertex b -160 160 0\nvertex c 160 160 0\n"
           "vertex d 160 -160 0\nnormal up 0 0 1\nfaces\nlit_flat 40 up : a b c d\nend\n";
}

struct shadow_call {
    std::string drawer;
    uint32_t colour = 0, alpha = 0;
    std::vector<double> xs, depths, heights;
};
std::vector<shadow_call> shadow_calls;

shadow_call &record_call(const char *name, const clip_vertex *list)
{
    shadow_call c;
    c.drawer = name;
    for (const clip_vertex *v = list; v != nullptr; v = v->next) {
        c.xs.push_back(v->x);
        c.depths.push_back(v->depth);
        c.heights.push_back(v->height);
    }
    shadow_calls.push_back(c);
    return shadow_calls.back();
}

const shadow_drawer_table shadow_recorder = {
    [](clip_vertex *l, int32_t colour, uint32_t alpha) {
        shadow_call &c = record_call("alpha", l);
        c.colour = (uint32_t)colour;
        c.alpha = alpha;
    },
    [](clip_vertex *l, uint32_t word) { record_call("stipple_column", l).colour = word; },
    [](clip_vertex *l, uint32_t word) { record_call("stipple_half", l).colour = word; },
};

struct shadow_scene : object_scene {
    shadow_scene() : object_scene(shadow_shapes(), 3, MOBILE_SLOTS)
    {
        mobobj_init();
        shadow_drawers = shadow_recorder;
        shadow_calls.clear();
        pal3d_remap[SHADOW_COLOUR_ENTRY] = 77;
    }
    ~shadow_scene()
    {
        shadow_drawers = shadow_real_drawers;
        mobobj_init();
        for (auto &row : terrain_posts)
            for (grid_post &p : row)
                p.height = 0;
        gfx_glide_mode = 0;
    }
    // The sun (degrees), the clouds, and a camera straight above (x, z) at
    // an altitude looking down.
    void look_down(int32_t x, int32_t z, int32_t altitude, double azimuth_deg, double elevation_deg, int32_t flags)
    {
        view_settings s = view3d_default_settings;
        s.sun_azimuth = (int32_t)(uint32_t)std::lround(azimuth_deg / 360.0 * 4294967296.0);
        s.sun_elevation = (int32_t)std::lround(-elevation_deg / 360.0 * 4294967296.0);
        s.flags = flags;
        view3d_set_settings(&s);
        camera.x = x;
        camera.z = z;
        camera.altitude = altitude;
        matrix_from_angles(0, (uint32_t)-0x40000000, 0, &camera.matrix);
        view3d_set_camera(&camera);
    }
};

// The view point of a world point, in doubles.
void reference_view(double x, double z, double altitude, double out[3])
{
    const double d[3] = {x - view3d_camera.x, z - view3d_camera.z, altitude - view3d_camera.altitude};
    for (int r = 0; r < 3; r++) {
        out[r] = 0;
        for (int c = 0; c < 3; c++)
            out[r] += view3d_matrix.m[r][c] / 2147483648.0 * d[c];
    }
}

// The shadow of the plate's top corners (local (-10,-10), (-10,10),
// (10,10), (10,-10) ft; the instance unturned) h above a plane, for a sun
// of azimuth and elevation in degrees, against what was drawn.
void expect_plate_shadow(const shadow_call &drawn_shadow, const obj_position &p, double h, double plane,
                         double azimuth_deg, double elevation_deg)
{
    const double pi = 3.14159265358979323846;
    const double az = azimuth_deg * pi / 180, el = elevation_deg * pi / 180;
    const double slope_x = std::sin(az) / std::tan(el), slope_z = std::cos(az) / std::tan(el);
    const double corner[4][2] = {{-2560, -2560}, {-2560, 2560}, {2560, 2560}, {2560, -2560}};
    ASSERT_EQ(drawn_shadow.xs.size(), 4u);
    const double aspect = 640.0 / 480.0;
    for (int k = 0; k < 4; k++) {
        double v[3];
        reference_view(p.x + corner[k][0] + h * slope_x, p.z + corner[k][1] + h * slope_z, plane, v);
        EXPECT_NEAR(drawn_shadow.xs[k], v[0], 4 + std::abs(v[0]) * 1e-4) << k;
        EXPECT_NEAR(drawn_shadow.depths[k], v[1], 4 + std::abs(v[1]) * 1e-4) << k;
        EXPECT_NEAR(drawn_shadow.heights[k], v[2] * aspect, 6 + std::abs(v[2]) * 1e-4) << k;
    }
}

} // namespace

TEST(Shadows, AFlyingObjectOverFlatGroundAt45DegreesIsDisplacedByItsHeight)
{
    shadow_scene scene;
    const int32_t x = 0x8000000, z = 0x8000000;
    mobile plate(PLATE, x, z, 1000 * FOOT);
    // Azimuths the sine table holds exactly.
    for (double azimuth : {0.0, 90.0, 225.0}) {
        const double pi = 3.14159265358979323846;
        scene.look_down(x + (int32_t)(1000 * FOOT * std::sin(azimuth * pi / 180)),
                        z + (int32_t)(1000 * FOOT * std::cos(azimuth * pi / 180)), 3000 * FOOT, azimuth, 45,
                        VIEW_SHADOWS);
        // 1000 ft on (4.28 slopes: the shift of 31 after 8 x h).
        int32_t point[2];
        shadow_point(x, z, 1000 * FOOT, point);
        EXPECT_NEAR(std::hypot(point[0] - x, point[1] - z), 1000 * FOOT, 2 * FOOT) << azimuth;
        shadow_calls.clear();
        plate.node.distance = 0;
        shadow_draw_object(&plate.node);
        ASSERT_EQ(shadow_calls.size(), 1u) << azimuth; // the top's shadow; the bottom's faces away
        SCOPED_TRACE(azimuth);
        expect_plate_shadow(shadow_calls[0], plate.position, 1000 * FOOT, 0, azimuth, 45);
    }
}

TEST(Shadows, OnTheGroundTheShadowLiesAFootBelowTheOrigin)
{
    shadow_scene scene;
    const int32_t x = 0x8000000, z = 0x8000000;
    mobile plate(PLATE, x, z, 300 * FOOT);
    scene.look_down(x, z, 2000 * FOOT, 0, 45, VIEW_SHADOWS);
    // Ground at 300 ft under the object: h = 0, the plane 1 ft below it.
    for (int i = 120; i <= 140; i++)
        for (int j = 120; j <= 140; j++)
            terrain_posts[i][j].height = 300;
    shadow_draw_object(&plate.node);
    ASSERT_EQ(shadow_calls.size(), 1u);
    expect_plate_shadow(shadow_calls[0], plate.position, 0, 299 * FOOT, 0, 45);
}

TEST(Shadows, OnSlopedGroundThePlaneIsTheHeightWhereTheShadowFalls)
{
    shadow_scene scene;
    // The ground rises 100 ft a post (4096 ft) to the north.
    for (int i = 0; i < 257; i++)
        for (int j = 0; j < 257; j++)
            terrain_posts[i][j].height = (uint16_t)std::max(0, (j - 100) * 100);
    const int32_t x = 0x8000000 + 0x40000, z = 0x8000000 + 0x50000;
    mobile plate(PLATE, x, z, 5000 * FOOT);
    scene.look_down(x, z + 2000 * FOOT, 6000 * FOOT, 0, 45, VIEW_SHADOWS);
    const int32_t ground = terrain_height(x, z);
    const double h = plate.position.altitude - ground;
    int32_t point[2];
    shadow_point(x, z, (int64_t)h, point);
    const int32_t plane = terrain_height(point[0], point[1]);
    EXPECT_GT(plane, ground + 30 * FOOT); // the shadow falls uphill
    shadow_draw_object(&plate.node);
    ASSERT_EQ(shadow_calls.size(), 1u);
    expect_plate_shadow(shadow_calls[0], plate.position, h, plane, 0, 45);
}

TEST(Shadows, AShadowFallingOnAReceiverLiesOnItsDeck)
{
    shadow_scene scene;
    const int32_t x = 0x8000000, z = 0x8000000;
    mobile plate(PLATE, x, z, 500 * FOOT);
    // A deck 20 ft high whose box holds the point 500 ft north of the plate.
    mobile deck(DECK, x, z + 450 * FOOT, 0);
    mobobj_insert(&deck.node);
    scene.look_down(x, z + 500 * FOOT, 2000 * FOOT, 0, 45, VIEW_SHADOWS);
    shadow_draw_object(&plate.node);
    ASSERT_EQ(shadow_calls.size(), 1u);
    expect_plate_shadow(shadow_calls[0], plate.position, 480 * FOOT, 20 * FOOT, 0, 45);
    // Off the deck's box the shadow stays on the ground.
    mobobj_move_by(&deck.node, 0x100000, 0, 0);
    shadow_calls.clear();
    shadow_draw_object(&plate.node);
    ASSERT_EQ(shadow_calls.size(), 1u);
    expect_plate_shadow(shadow_calls[0], plate.position, 500 * FOOT, 0, 0, 45);
}

TEST(Shadows, AboveTheCloudsTheShadowFallsOnTheCloudTop)
{
    shadow_scene scene;
    const int32_t x = 0x8000000, z = 0x8000000;
    const int32_t top = view3d_default_settings.cloud_top;
    mobile plate(PLATE, x, z, top + 800 * FOOT);
    for (int32_t flags : {(int32_t)(VIEW_CLOUDS | VIEW_SHADOWS), (int32_t)VIEW_SHADOWS}) {
        const int32_t falls = flags & VIEW_CLOUDS ? 800 * FOOT : top + 800 * FOOT;
        scene.look_down(x, z + falls, top + 3000 * FOOT, 0, 45, flags);
        shadow_calls.clear();
        shadow_draw_object(&plate.node);
        ASSERT_EQ(shadow_calls.size(), 1u);
        if (flags & VIEW_CLOUDS) {
            expect_plate_shadow(shadow_calls[0], plate.position, 800 * FOOT, top, 0, 45);
        } else {
            // Clouds off in cloud mode 0: on the ground, as the listing has it.
            expect_plate_shadow(shadow_calls[0], plate.position, top + 800.0 * FOOT, 0, 0, 45);
        }
    }
}

TEST(Shadows, TheExhaustShapesCastTheNozzlesShadow)
{
    shadow_scene scene;
    const int32_t x = 0x8000000, z = 0x8000000;
    scene.look_down(x, z, 2000 * FOOT, 0, 90, VIEW_SHADOWS);
    const struct {
        int32_t shape;
        size_t corners;
    } cases[] = {{GLOW, 3}, {GLOW_STILL, 3}, {PLATE, 4}, {NOZZLE, 3}};
    for (const auto &c : cases) {
        mobile m(c.shape, x, z, 100 * FOOT);
        shadow_calls.clear();
        shadow_draw_object(&m.node);
        ASSERT_EQ(shadow_calls.size(), 1u) << c.shape;
        EXPECT_EQ(shadow_calls[0].xs.size(), c.corners) << c.shape;
    }
}

TEST(Shadows, EachTargetDrawsInTheRemapsShadowColour)
{
    shadow_scene scene;
    const int32_t x = 0x8000000, z = 0x8000000;
    scene.look_down(x, z, 2000 * FOOT, 0, 60, VIEW_SHADOWS);
    mobile half_glass(5, x, z, 100 * FOOT), fixed(6, x, z, 100 * FOOT);
    gfx_glide_mode = 1;
    shadow_draw_object(&half_glass.node);
    gfx_glide_mode = 0;
    shadow_draw_object(&half_glass.node);
    shadow_draw_object(&fixed.node); // fixed-axis shapes cast no shadow
    ASSERT_EQ(shadow_calls.size(), 4u);
    const struct {
        const char *drawer;
        uint32_t colour, alpha;
    } expected[] = {{"alpha", 77, SHADOW_ALPHA_SOLID},
                    {"alpha", 77, SHADOW_ALPHA_GLASS},
                    {"stipple_half", 0x4D4D4D4D, 0},
                    {"stipple_column", 0x4D4D4D4D, 0}};
    for (size_t k = 0; k < 4; k++) {
        EXPECT_EQ(shadow_calls[k].drawer, expected[k].drawer) << k;
        EXPECT_EQ(shadow_calls[k].colour, expected[k].colour) << k;
        EXPECT_EQ(shadow_calls[k].alpha, expected[k].alpha) << k;
    }
}

// Object transforms, lighting, projection and the glow animation against a
// double-precision reference; visibility of the bounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "library/maths/matrix.h"
#include "object_fixture.h"

namespace {

// Shape 1: four rotating vertices, each triangle in both windings (the
// colour tells which was drawn); shape 2 the same, fixed-axis; shape 3 lit
// triangles of their own normals; 1210 the glow shape: vertex 1 on the rim,
// 2 and 3 fixed, 60 in the flame.
std::string transform_shapes()
{
    std::string text;
    for (int kind = 0; kind < 2; kind++) {
        text += std::string("shape ") + (kind ? "2 fixed\n" : "1 rotating\n");
        text += "vertex p -20 16 8\nvertex q 20 -12 24\nvertex r 4 24 -20\nvertex s -8 -4 -24\nfaces\n";
        text += "flat 10 : p q r\nflat 11 : r q p\nflat 12 : p r s\nflat 13 : s r p\nend\n";
    }
    text += "shape 3 rotating\nvertex p -20 16 8\nvertex q 20 -12 24\nvertex r 4 24 -20\n"
            "normal n 0.36 -0.48 0.8\nnormal m -0.36 0.48 -0.8\nfaces\n"
            "lit_flat 20 n : p q r\nlit_flat 20 m : r q p\nend\n";
    text += "shape 1210 rotating\n";
    for (int i = 0; i < 91; i++)
        text += "vertex v" + std::to_string(i) + " " + std::to_string((i % 7) * 6 - 18) + " " +
                std::to_string(-372 - (i % 11) * 9) + " " + std::to_string(92 + (i % 5) * 7 - 14) + "\n";
    text += "faces\nflat 30 : v1 v2 v3\nflat 31 : v3 v2 v1\nflat 32 : v60 v2 v3\nflat 33 : v3 v2 v60\nend\n";
    return text;
}

// The vertices of a triangle group by its colour.
const std::map<int32_t, std::vector<int32_t>> triangles = {
    {10, {0, 1, 2}}, {11, {2, 1, 0}}, {12, {0, 2, 3}}, {13, {3, 2, 0}},
    {30, {1, 2, 3}}, {31, {3, 2, 1}}, {32, {60, 2, 3}}, {33, {3, 2, 60}},
};

struct reference_view {
    double h, d, v; // v scaled by the viewport's aspect
};

// A local point (world units) of an object at p, into view space.
reference_view reference(const camera3d &camera, const obj_position &p, const double local[3], bool fixed_axis)
{
    double world[3] = {(double)p.x, (double)p.z, (double)p.altitude};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
            world[j] += fixed_axis ? (i == j ? local[i] : 0.0) : local[i] * p.matrix.m[i][j] / 2147483648.0;
    const double eye[3] = {(double)camera.x, (double)camera.z, (double)camera.altitude};
    double view[3];
    for (int r = 0; r < 3; r++) {
        view[r] = 0;
        for (int j = 0; j < 3; j++)
            view[r] += camera.matrix.m[r][j] / 2147483648.0 * (world[j] - eye[j]);
    }
    return {view[0], view[1], view[2] * view3d_aspect[0] / 134217728.0};
}

// The raw vertex of a shape in world units (fixed-axis decoded), scaled by
// an 8.24 factor (rounded to whole units as the system does), for rotating
// shapes.
void local_point(const shape_header *shape, int32_t i, const int32_t scale[3], double out[3])
{
    const uint8_t *raw = obj3d_vertex_bytes(shape) + 6 * i;
    for (int a = 0; a < 3; a++) {
        if (shape->kind == SHAPE_FIXED_AXIS) {
            out[a] = (raw[a] - 32) * 4096.0 + (raw[3 + a] - 32) * 64.0;
            continue;
        }
        double v = obj3d_read_i16(raw + 2 * a) * 16.0;
        out[a] = scale != nullptr ? std::floor(v * scale[a] / 16777216.0 + 0.5) : v;
    }
}

void expect_view(const drawn_call &c, size_t k, const reference_view &r, const char *what)
{
    EXPECT_NEAR(c.xs[k], r.h, 1.001) << what;
    EXPECT_NEAR(c.depths[k], r.d, 1.001) << what;
    // The height is scaled (x 4/3) after the transform, then rounded.
    EXPECT_NEAR(c.heights[k], r.v, 1.84) << what;
    // Projection: the viewport's half width over the depth on both axes.
    double sx = (r.h + r.d) * 320.0 / r.d, sy = 479.0 - (r.v + r.d) * 240.0 / r.d;
    EXPECT_NEAR(c.points[k].first, sx, 1.5) << what;
    EXPECT_NEAR(c.points[k].second, sy, 1.5) << what;
}

} // namespace

TEST(ObjectTransforms, RotatingScaledAndFixedAxisVerticesAgainstAReference)
{
    object_scene scene(transform_shapes(), 3, OBJ3D_SHAPE_SLOTS);
    std::mt19937 random(1500);
    for (int trial = 0; trial < 60; trial++) {
        const bool fixed_axis = trial % 3 == 2;
        obj_position p = scene.ahead(3000 + (int32_t)(random() % 4000), (int32_t)(random() % 1200) - 600,
                                     (int32_t)(random() % 800) - 400, random(), random(), random());
        test_instance object(fixed_axis ? 2 : 1, p);
        int32_t scale[3] = {0x1000000, 0x1000000, 0x1000000};
        const bool scaled = trial % 3 == 1;
        if (scaled) {
            object.node.scale_flag = 1;
            for (int32_t &f : scale)
                f = 0x800000 + (int32_t)(random() % 0x2000000);
            object.node.scale_x = scale[0];
            object.node.scale_y = scale[1];
            object.node.scale_z = scale[2];
        }
        drawn.clear();
        obj3d_draw(&object.node);
        ASSERT_FALSE(drawn.empty()) << trial;
        const shape_header *shape = obj3d_shape(fixed_axis ? 2 : 1);
        for (const drawn_call &c : drawn) {
            const std::vector<int32_t> &order = triangles.at((int32_t)(c.word & 255));
            for (size_t k = 0; k < order.size(); k++) {
                double local[3];
                local_point(shape, order[k], scaled ? scale : nullptr, local);
                expect_view(c, k, reference(scene.camera, object.position, local, fixed_axis), fixed_axis ? "fixed" : "rotating");
            }
        }
    }
}

TEST(ObjectTransforms, LightIsTheNormalsDotTheSunInTheObjectsAxes)
{
    object_scene scene(transform_shapes(), 3, OBJ3D_SHAPE_SLOTS);
    for (int s = 0; s < 256; s++)
        shade_table[20 * 256 + s] = (uint8_t)s;
    std::mt19937 random(7);
    const shape_header *shape = obj3d_shape(3);
    for (int trial = 0; trial < 40; trial++) {
        scene.settings.sun_azimuth = (int32_t)random();
        scene.settings.sun_elevation = (int32_t)(0xC0000000u + random() % 0x40000000u);
        view3d_set_settings(&scene.settings);
        test_instance object(3, scene.ahead(4000, 0, 0, random(), random(), random()));
        drawn.clear();
        obj3d_draw(&object.node);
        ASSERT_EQ(drawn.size(), 1u) << trial;
        // The face drawn is the one toward the camera: its first vertex is p
        // (normal n, the first) or r (normal m, the second).
        double p_local[3], r_local[3];
        local_point(shape, 0, nullptr, p_local);
        local_point(shape, 2, nullptr, r_local);
        double to_p = std::fabs(drawn[0].xs[0] - reference(scene.camera, object.position, p_local, false).h);
        double to_r = std::fabs(drawn[0].xs[0] - reference(scene.camera, object.position, r_local, false).h);
        const int8_t *n = obj3d_normal_bytes(shape) + (to_p <= to_r ? 0 : 3);
        const double sun[3] = {view3d_sun_vector[0] / 2147483648.0, view3d_sun_vector[1] / 2147483648.0,
                               view3d_sun_vector[2] / 2147483648.0};
        double light = 0;
        for (int i = 0; i < 3; i++) {
            double l = 0;
            for (int j = 0; j < 3; j++)
                l += object.position.matrix.m[i][j] / 2147483648.0 * sun[j];
            light += n[i] / 128.0 * l;
        }
        double expected = light <= 0 ? 0 : std::min(255.0, std::floor(light * 256.0));
        EXPECT_NEAR(drawn[0].word & 255, expected, 1.0) << trial;
    }
}

namespace {

// The glow's reference animation of a vertex at a level.
void glow_reference(int32_t i, int32_t level, double p[3])
{
    const int32_t rim[] = {1, 4, 5, 8, 9, 14, 15, 16, 17, 19, 22, 23, 28, 29, 30, 31};
    bool flame = i >= 57 && i <= 90;
    bool widened = flame || std::find(std::begin(rim), std::end(rim), i) != std::end(rim);
    if (!widened)
        return;
    double e = 0.0025 * level + 0.7, f = 0.0025 * level + 0.9;
    p[0] = std::trunc(p[0] * e);
    p[2] = std::trunc(std::trunc(std::trunc(p[2] - 1472) * e) + 1472);
    if (flame)
        p[1] = std::trunc(std::trunc(std::trunc(p[1] + 5952) * f) - 5952);
}

} // namespace

TEST(ObjectTransforms, TheGlowWidensTheRimAndStretchesTheFlameByLevel)
{
    object_scene scene(transform_shapes(), 3, OBJ3D_SHAPE_SLOTS);
    const shape_header *shape = obj3d_shape(1210);
    for (int32_t level : {0, 50, 100}) {
        obj3d_set_glow_on(1);
        obj3d_set_glow_level(level);
        test_instance object(1210, scene.ahead(9000, 0, -1500));
        drawn.clear();
        obj3d_draw(&object.node);
        ASSERT_EQ(drawn.size(), 2u) << level;
        for (const drawn_call &c : drawn) {
            const std::vector<int32_t> &order = triangles.at((int32_t)(c.word & 255));
            for (size_t k = 0; k < order.size(); k++) {
                double local[3];
                local_point(shape, order[k], nullptr, local);
                glow_reference(order[k], level, local);
                expect_view(c, k, reference(scene.camera, object.position, local, false), "glow");
            }
        }
    }
}

TEST(ObjectTransforms, GlowColoursLieBetweenTheBaseAndTheTipAndHoldToAByte)
{
    object_scene scene(transform_shapes(), 3, OBJ3D_SHAPE_SLOTS);
    const uint8_t tip[3] = {250, 200, 100}, base[3] = {50, 40, 30};
    for (int c = 0; c < 3; c++) {
        palette_working[178][c] = tip[c];
        palette_working[180][c] = base[c];
    }
    const struct {
        int32_t on, level, darkness;
        uint8_t colour[3];
        int32_t alpha, flicker;
    } cases[] = {
        {1, 0, 0, {50, 40, 30}, 110, 50},
        {1, 50, 0, {150, 120, 65}, 110, 50},
        {1, 100, 0, {250, 200, 100}, 110, 50},
        {1, 100, 1 << 30, {250, 200, 100}, 70, 50},
        {1, 100, 0x7fffffff, {250, 200, 100}, 36, 50}, // darkness counts up to 0.915
        {1, 300, 0, {255, 255, 240}, 110, 50},         // past the tip: held to a byte
        {1, -200, 0, {0, 0, 0}, 110, 50},
        {0, 100, 0, {15, 15, 15}, 0, 0},
    };
    for (const auto &c : cases) {
        obj3d_set_glow_on(c.on);
        obj3d_set_glow_level(c.level);
        scene.settings.darkness = c.darkness;
        view3d_set_settings(&scene.settings);
        test_instance object(1210, scene.ahead(9000, 0, -1500));
        obj3d_draw(&object.node);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(obj3d_glow.colour[k], c.colour[k]) << c.level << " " << k;
        EXPECT_EQ(obj3d_glow.alpha, c.alpha) << c.level << " " << c.darkness;
        EXPECT_EQ(obj3d_glow.flicker, c.flicker);
        EXPECT_EQ(obj3d_glow.base[0], 50.0f);
        EXPECT_EQ(obj3d_glow.flag, 1);
    }
    // Another rotating shape clears the flag; a fixed-axis one takes no glow
    // and the plain glass colour.
    test_instance rotating(1, scene.ahead(9000));
    obj3d_draw(&rotating.node);
    EXPECT_EQ(obj3d_glow.flag, 0);
    test_instance glow(1210, scene.ahead(9000, 0, -1500));
    obj3d_draw(&glow.node);
    test_instance fixed(2, scene.ahead(9000));
    obj3d_draw(&fixed.node);
    EXPECT_EQ(obj3d_glow.flag, 0);
    EXPECT_EQ(obj3d_glow.translucent, OBJ3D_GLASS_COLOUR);
}

TEST(ObjectTransforms, BoundsDecideNothingAllOrClipped)
{
    object_scene scene(transform_shapes(), 3, OBJ3D_SHAPE_SLOTS);
    // Behind the camera: nothing, not even a classification's worth of work.
    test_instance behind(1, scene.ahead(-5000));
    drawn.clear();
    obj3d_draw(&behind.node);
    EXPECT_TRUE(drawn.empty());
    // Far to the side: nothing.
    test_instance aside(1, scene.ahead(3000, 100000));
    drawn.clear();
    obj3d_draw(&aside.node);
    EXPECT_TRUE(drawn.empty());
    // Straddling the left edge: what is drawn is cut to the viewport.
    test_instance edge(1, scene.ahead(3000, -3000));
    drawn.clear();
    obj3d_draw(&edge.node);
    ASSERT_FALSE(drawn.empty());
    for (const drawn_call &c : drawn)
        for (auto [x, y] : c.points) {
            EXPECT_GE(x, 0);
            EXPECT_LE(x, 639);
            EXPECT_GE(y, 0);
            EXPECT_LE(y, 479);
        }
}

TEST(ObjectTransforms, FixedAxisShapesAreLitFromTheirStoredTables)
{
    object_scene scene(R"(
shape 2 fixed
vertex p -64 -64 64
vertex q 64 -64 64
vertex r 64 -64 -64
normal toward 0 -1 0
normal up 0 0 1
faces
  lit_flat 20 toward : p q r
end
)");
    for (int s = 0; s < 256; s++)
        shade_table[20 * 256 + s] = (uint8_t)s;
    // A sun low in the south lights the south face; overhead, not at all.
    scene.settings.sun_azimuth = 0;
    scene.settings.sun_elevation = 0;
    view3d_set_settings(&scene.settings);
    EXPECT_EQ(obj3d_relight_pending, 0);
    const shape_header *shape = obj3d_shape(2);
    EXPECT_GT(obj3d_light_table(shape)[0], 0x7e000000);
    EXPECT_EQ(obj3d_light_table(shape)[1], 0);
    test_instance object(2, scene.ahead(9000));
    drawn.clear();
    obj3d_draw(&object.node);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_GE(drawn[0].word & 255, 252u);
    scene.settings.sun_elevation = (int32_t)0xC0000000;
    view3d_set_settings(&scene.settings);
    drawn.clear();
    obj3d_draw(&object.node);
    EXPECT_EQ(drawn[0].word & 255, 0u);
}

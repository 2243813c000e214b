// Ground marks: crater scales, the two rings, the scorch marks' state bits
// and their end, the scale the drawing instance applies, the listing, and
// the hit tests at the height limits with the sample shapes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "view3d_fixture.h"

namespace {
constexpr int32_t FOOT = 256;
constexpr int32_t X = 0x8123456, Z = 0x7654321;
constexpr int32_t TICK = 10737418;

// The sample shapes, empty rings, and a camera over the marks looking along
// them into a small screen of their own: the marks drawn here land on it.
struct mark_world {
    sentinel_screen screen{160, 120};
    mark_world()
    {
        debug_init();
        view3d_test_tables();
        view3d_set_viewport(0, 0, 160, 120);
        const camera3d camera = test_camera(X, Z - 2000 * FOOT, 100 * FOOT);
        view3d_set_camera(&camera);
        const char *cd = std::getenv("Z44_CD");
        obj3d_free_shapes();
        obj3d_load_shapes_from((std::string(cd) + "/3DDATA/").c_str());
        groundmark_init();
    }
    ~mark_world() { obj3d_free_shapes(); }
    static const shape_header &shape(int32_t s) { return *obj3d_shape(s); }
};

TEST(GroundMarks, CraterScalesBySizeAndKind)
{
    mark_world w;
    struct {
        int32_t size, kind, shape, scale;
    } cases[] = {
        {16384, 0, 11, 0x2000000}, // e = 64: twice
        {4096, 0, 11, 0x400000},   // e = 16, q = 2
        {2048, 0, 11, 0x200000},   // q = 4
        {0, 0, 11, 0x40000},       // e taken as 1: q = 32
        {8192, 0, 11, 0x1000000},  // q = 1: full size
        {24576, 0, 11, 0x3000000},
        {40000, 0, 11, 0x3000000 + (28 << 18)}, // e = 156: at most 3 times, plus 28/32
        {10752, 1, 385, 0x1000000},
        {4096, 1, 385, 0x400000},
        {256, 1, 385, 0x40000},
    };
    for (const auto &k : cases) {
        groundmark_init();
        const int32_t p[3] = {X, Z, 0};
        groundmark_add_crater(p, k.size, k.kind);
        const groundmark_record &r = groundmark_ring_b.slots[0];
        EXPECT_EQ(r.shape, k.shape) << k.size << " " << k.kind;
        EXPECT_EQ(r.scale_x, k.scale) << k.size << " " << k.kind;
        EXPECT_EQ(r.scale_y, k.scale);
        EXPECT_EQ(r.scale_z, k.scale);
    }
}

TEST(GroundMarks, EachRingOverwritesItsOldestAndIgnoresMarksOffTheMap)
{
    mark_world w;
    for (int32_t k = 0; k <= GROUNDMARK_RING_SIZE; k++) {
        const int32_t p[3] = {X + k, Z, 0};
        groundmark_add_crater(p, 4096, 0);
        groundmark_push(p, GROUNDMARK_ORIENTED, (uint32_t)k);
    }
    EXPECT_EQ(groundmark_ring_b.slots[0].x, X + GROUNDMARK_RING_SIZE) << "the 129th crater replaced the first";
    EXPECT_EQ(groundmark_ring_b.slots[1].x, X + 1);
    EXPECT_EQ(groundmark_ring_a.slots[0].heading, (uint32_t)GROUNDMARK_RING_SIZE);
    const int32_t off[3] = {0x10000000, Z, 0};
    groundmark_add_crater(off, 4096, 0);
    groundmark_add_scorch(off);
    EXPECT_EQ(groundmark_ring_b.next, 1);
    EXPECT_EQ(groundmark_ring_a.next, 1);
}

// A scorch mark shows state bit 1 for its first three ticks and is gone on
// its fifth; marks of ring A are drawn at full size.
TEST(GroundMarks, AScorchMarkFlashesThenGoes)
{
    mark_world w;
    const int32_t p[3] = {X, Z, 0};
    groundmark_add_scorch(p);
    groundmark_record &r = groundmark_ring_a.slots[0];
    for (int32_t tick = 0; tick < 5; tick++) {
        depth_entry e{};
        e.type = DEPTH_GROUND_MARK;
        e.object.pointer = &r;
        groundmark_draw(&e);
        EXPECT_EQ(groundmark_instance.shape, GROUNDMARK_SCORCH);
        EXPECT_EQ(groundmark_instance.state, tick < 3 ? 1u : 0u) << tick;
        EXPECT_EQ(groundmark_instance.scale_x, 0x1000000) << "full size, not scale 0";
        EXPECT_EQ(groundmark_instance.scale_flag, 1);
        world3d_tick_effects(TICK);
        EXPECT_EQ(r.shape, tick < 4 ? GROUNDMARK_SCORCH : GROUNDMARK_FREE) << tick;
    }
    // An oriented mark keeps its heading and never ages away.
    obj_position o{};
    matrix_from_angles(0x30000000, 0, 0, &o.matrix);
    groundmark_add_oriented(p, &o.matrix);
    for (int k = 0; k < 10; k++)
        world3d_tick_effects(TICK);
    EXPECT_EQ(groundmark_ring_a.slots[1].shape, GROUNDMARK_ORIENTED);
    EXPECT_EQ(groundmark_ring_a.slots[1].heading, matrix_heading(&o.matrix));
}

TEST(GroundMarks, MarksAreListedOnlyBelowTheCloudBase)
{
    mark_world w;
    sentinel_screen screen(160, 120, 0);
    view3d_set_viewport(0, 0, 160, 120);
    view3d_set_settings(&view3d_default_settings);
    const int32_t ahead[3] = {X, Z + 2000 * FOOT, 0};
    groundmark_add_crater(ahead, 4096, 0);
    groundmark_add_scorch(ahead);
    for (int32_t altitude_ft : {1000, 26000, 28000}) {
        const camera3d c = test_camera(X, Z, altitude_ft * FOOT);
        view3d_set_camera(&c);
        depthlist_reset();
        groundmark_add_to_depth_list();
        EXPECT_EQ(depthlist_counts.used, altitude_ft < 25000 ? 2 : 0) << altitude_ft;
    }
}

TEST(GroundMarks, APointHitsACraterUpToItsShapesHeight)
{
    mark_world w;
    const int32_t p[3] = {X, Z, 0};
    groundmark_add_crater(p, 8192, 0);
    const shape_header &crater = mark_world::shape(GROUNDMARK_CRATER);
    ASSERT_GT(crater.radius, 0);
    ASSERT_GT(crater.height, 0);
    ASSERT_GE(groundmark_max_height, crater.height);
    struct {
        int32_t dx, altitude, hit;
    } cases[] = {
        {0, 0, 1},
        {0, crater.height, 1},
        {0, crater.height + 1, 0},
        {0, -1, 0},
        {crater.radius - 1, 0, 1},
        {crater.radius, 0, 0},
        {-(crater.radius - 1), crater.height, 1},
    };
    for (const auto &k : cases) {
        const int32_t q[3] = {X + k.dx, Z, k.altitude};
        EXPECT_EQ(groundmark_point_hit(q), k.hit) << k.dx << " " << k.altitude;
    }
    const int32_t off[3] = {-5, Z, 0};
    EXPECT_EQ(groundmark_point_hit(off), 0);
    // A crater in the next tile is not searched from this one.
    groundmark_init();
    const int32_t edge[3] = {(X | 0x3FFFFF) + 1, Z, 0};
    groundmark_add_crater(edge, 8192, 0);
    const int32_t near[3] = {X | 0x3FFFFF, Z, 0};
    EXPECT_EQ(groundmark_point_hit(near), 0);
}

TEST(GroundMarks, ASegmentHitsACraterItPassesThrough)
{
    mark_world w;
    const int32_t p[3] = {X, Z, 0};
    groundmark_add_crater(p, 8192, 0);
    const int32_t r = mark_world::shape(GROUNDMARK_CRATER).radius;
    struct {
        int32_t ax, az, aalt, bx, bz, balt, hit;
    } cases[] = {
        {X - 4 * r, Z, 5, X + 4 * r, Z, 5, 1},               // straight through, low
        {X - 4 * r, Z + r + 10, 5, X + 4 * r, Z + r + 10, 5, 0}, // beside it
        {X, Z, 100000, X + 3 * r, Z, 100000, 0},              // far above
        {X - 4 * r, Z, 100000, X + 4 * r, Z, -100000, 1},     // diving through it
        {X - 4 * r, Z, 5, -1, Z, 5, 0},                       // an end off the map
    };
    for (const auto &k : cases) {
        const int32_t a[3] = {k.ax, k.az, k.aalt}, b[3] = {k.bx, k.bz, k.balt};
        EXPECT_EQ(groundmark_segment_hit(a, b), k.hit) << k.ax - X << " " << k.az - Z << " " << k.aalt;
    }
}

} // namespace

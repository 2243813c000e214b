// Fragments: a tree breaks into pieces depth first; each piece flies, spins
// and falls as real arithmetic says, comes to rest on the ground, sinks in
// water leaving a scorch mark; the ring overwrites its oldest; the listing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "feature_fixture.h"
#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fragment.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fxterr.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "view3d_fixture.h"

namespace {
// World units per foot; altitudes and distances below are written as feet times FOOT.
constexpr int32_t FOOT = 256;
// 0x8000000 >> 22 is 32, so the spawn point lies in cell 32, 32; the water test marks that cell's
// layer entry from these same shifts.
constexpr int32_t X = 0x8000000, Z = 0x8000000;
constexpr int32_t TICK = 10737418; // 1/200 s
// Fixed-point scale: spin-axis components and matrix entries are fractions of 2^31. TICK / TWO31
// is one tick in seconds, so 400 ticks come to about 2.0 s.
constexpr double TWO31 = 2147483648.0;

// Each construction resets the view tables, flattens the ground to height 0 and empties the
// fragment and ground-mark rings, so slot numbers and ring counters start from zero in every test.
// It then stands a node of shape 600, state 5, at X, Z and the given altitude, to be used as the
// spawn source.
struct fragment_world {
    obj_position place{};
    obj_instance node{};
    fragment_world(int32_t altitude = 3000 * FOOT)
    {
        view3d_test_tables();
        std::memset(terrain_posts, 0, sizeof terrain_posts);
        fragment_init();
        groundmark_init();
        place.x = X;
        place.z = Z;
        place.altitude = altitude;
        // A turned matrix rather than the identity gives the spin check a general starting
        // orientation to rotate.
        matrix_from_angles(0x10000000, 0x08000000, 0, &place.matrix);
        node.shape = 600;
        node.state = 5;
        node.position = &place;
    }
};

TEST(Fragments, ATreeBreaksDepthFirst)
{
    fragment_world w;
    obj_instance root = w.node, a = w.node, a1 = w.node, b = w.node, c = w.node;
    a.shape = 601;
    a1.shape = 602;
    b.shape = 603;
    c.shape = 604;
    // The null child must be skipped without taking a slot.
    obj_instance *root_children[4] = {&a, nullptr, &b, &c};
    obj_instance *a_children[1] = {&a1};
    root.children = root_children;
    root.child_count = 4;
    a.children = a_children;
    a.child_count = 1;
    fragment_spawn_tree(&root);
    // Root first, then a and its child a1, before b and c.
    const int32_t order[5] = {600, 601, 602, 603, 604};
    for (int k = 0; k < 5; k++) {
        const fragment_record &f = fragment_ring.slots[k];
        EXPECT_EQ(f.instance.shape, order[k]) << k;
        EXPECT_EQ(f.instance.state, 5u);
        // Each piece points at its own position copy, and the memcmp below checks that the copy
        // equals the node's place.
        EXPECT_EQ(f.instance.position, &f.position);
        EXPECT_EQ(f.instance.children, nullptr);
        EXPECT_EQ(f.instance.scale_flag, 0);
        EXPECT_EQ(f.instance.flags, 1);
        EXPECT_EQ(std::memcmp(&f.position, &w.place, sizeof w.place), 0);
    }
    // A free sixth slot shows that exactly five pieces were made and none was made for the null
    // child.
    EXPECT_EQ(fragment_ring.slots[5].type, FRAGMENT_FREE);
}

TEST(Fragments, TheSixtyFifthOverwritesTheOldest)
{
    fragment_world w;
    // FRAGMENT_RING_SIZE + 1 spawns, so the last one wraps round to slot 0.
    for (int32_t k = 0; k <= FRAGMENT_RING_SIZE; k++) {
        w.node.shape = 700 + k;
        fragment_spawn(&w.node);
    }
    EXPECT_EQ(fragment_ring.slots[0].instance.shape, 700 + FRAGMENT_RING_SIZE);
    EXPECT_EQ(fragment_ring.slots[1].instance.shape, 701);
}

// Flight, spin and fall over two seconds against real arithmetic, then the
// rest on flat ground.
TEST(Fragments, FlightSpinAndFallFollowRealArithmetic)
{
    // Three seeds give three different draws of axis, direction and speed.
    for (uint32_t seed : {1u, 77u, 123456u}) {
        fragment_world w;
        random_srand(seed);
        fragment_record &f = *fragment_spawn(&w.node);
        // The draws: a unit spin axis, a direction never pointing down, a
        // speed of at most 75 ft/s.
        const double axis_length = std::sqrt(std::pow(f.spin_axis[0] / TWO31, 2) +
                                             std::pow(f.spin_axis[1] / TWO31, 2) + std::pow(f.spin_axis[2] / TWO31, 2));
        EXPECT_NEAR(axis_length, 1.0, 1e-6);
        EXPECT_GE(f.velocity[2], 0);
        // 75 ft/s is 75 * 256 = 19200 units a second; the extra half unit allows for rounding.
        EXPECT_LE(std::hypot(f.velocity[0], std::hypot(f.velocity[1], f.velocity[2])), 19200.5);

        // Kept because the vertical velocity changes under gravity from here on.
        const double v0[3] = {(double)f.velocity[0], (double)f.velocity[1], (double)f.velocity[2]};
        // The turn of each tick, as the sine table holds it (steps of 2^19).
        const uint32_t tick_turn = (uint32_t)(int32_t)(((int64_t)(int32_t)f.spin_rate * TICK + (1LL << 30)) >> 31);
        const double turn = (double)(int32_t)(trig_angle_index(tick_turn) << 19) / TWO31 * 3.14159265358979323846;
        double u[3];
        for (int k = 0; k < 3; k++)
            u[k] = f.spin_axis[k] / TWO31;
        matrix3 start = f.position.matrix;
        const int ticks = 400;
        for (int t = 0; t < ticks; t++)
            world3d_tick_effects(TICK);
        // s is 400 * 10737418 / 2^31, just under 2.0 s. g is 8192 units/s², that is 32 ft/s² at
        // 256 units a foot.
        const double s = ticks * (TICK / TWO31), g = 8192.0;
        // About 0.6 units of rounding are allowed for each integer step of position.
        EXPECT_NEAR(f.position.x, X + v0[0] * s, ticks * 0.6) << seed;
        EXPECT_NEAR(f.position.z, Z + v0[1] * s, ticks * 0.6) << seed;
        EXPECT_NEAR(f.position.altitude, w.place.altitude + v0[2] * s - g * s * s / 2, ticks * 1.2 + g * s * 0.01)
            << seed;
        // The piece loses g * s of vertical speed: about 16384 units/s over the two seconds.
        EXPECT_NEAR(f.velocity[2], v0[2] - g * s, ticks * 0.6);
        // Rodrigues: R = c I + s [u]x + (1 - c) u u^T for the angle turned.
        const double a = turn * ticks, ca = std::cos(a), sa = std::sin(a);
        const double cross[3][3] = {{0, -u[2], u[1]}, {u[2], 0, -u[0]}, {-u[1], u[0], 0}};
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                double want = 0;
                for (int k = 0; k < 3; k++) {
                    const double r = (i == k ? ca : 0) + sa * cross[i][k] + (1 - ca) * u[i] * u[k];
                    // want is (R * start)[i][j] as a fraction: the start orientation turned about
                    // the axis by the whole angle.
                    want += r * start.m[k][j] / TWO31;
                }
                EXPECT_NEAR(f.position.matrix.m[i][j] / TWO31, want, 0.01) << seed << " " << i << j;
            }
    }
}

TEST(Fragments, APieceComesToRestOnTheGround)
{
    fragment_world w(40 * FOOT);
    for (auto &row : terrain_posts)
        for (grid_post &p : row)
            p.height = 30;
    // Dropped from 40 ft onto ground 30 ft high.
    fragment_record &f = *fragment_spawn(&w.node);
    // 1000 ticks is five seconds; the checks below need the piece to have landed by then.
    for (int t = 0; t < 1000; t++)
        world3d_tick_effects(TICK);
    // Landing keeps the slot in use; only water frees it, as the next test shows.
    EXPECT_EQ(f.type, FRAGMENT_FLYING) << "at rest and still there";
    EXPECT_EQ(f.position.altitude, 30 * FOOT);
    // The OR is zero only if all three components are zero.
    EXPECT_EQ(f.velocity[0] | f.velocity[1] | f.velocity[2], 0);
    EXPECT_EQ(f.spin_rate, 0u);
    // It turns no more (a turn of 0 each tick leaves only rounding).
    const matrix3 resting = f.position.matrix;
    for (int t = 0; t < 1000; t++)
        world3d_tick_effects(TICK);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(f.position.matrix.m[i][j], resting.m[i][j], 2000);
}

// At height 0 over rivers, lakes and the sea (surfaces 1-3) a piece sinks
// and leaves a scorch mark; over other surfaces it stays.
TEST(Fragments, APieceSinksInWaterLeavingAScorchMark)
{
    for (uint8_t surface : {1, 2, 3, 5, 0}) {
        // A fresh folder for each case, so every surface gets its own feature files.
        test_enter_temp_dir();
        feature_test_block b;
        b.vertices = feature_list(4, {0, 128, 128, 0, 128, 144, 0, 144, 144, 0, 144, 128});
        b.primitives = feature_list(1, feature_primitive_bytes(FEATURE_POLYGON, surface, 79, {0, 1, 2, 3}));
        feature_test_world fw;
        fw.features = feature_file_bytes({b});
        // (X >> 22) * 64 + (Z >> 22) is 32 * 64 + 32, the cell holding the spawn point.
        fw.layer[(X >> 22) * 64 + (Z >> 22)] = 1;
        fw.write_and_load();
        fragment_world w(20 * FOOT);
        // 0x200000 is half of a 2^22 cell.
        w.place.x += 0x200000; // the tile's middle
        w.place.z += 0x200000;
        fragment_record &f = *fragment_spawn(&w.node);
        // Stops when the piece is freed or reaches height 0, with at most 3000 ticks (15 s).
        for (int t = 0; t < 3000 && f.type == FRAGMENT_FLYING && f.position.altitude > 0; t++)
            world3d_tick_effects(TICK);
        const bool sinks = surface >= 1 && surface <= 3;
        EXPECT_EQ(f.type, sinks ? FRAGMENT_FREE : FRAGMENT_FLYING) << (int)surface;
        // next moves to 1 only when a mark is laid.
        EXPECT_EQ(groundmark_ring_a.next, sinks ? 1 : 0) << (int)surface;
        if (sinks) {
            EXPECT_EQ(groundmark_ring_a.slots[0].shape, GROUNDMARK_SCORCH);
        }
    }
}

TEST(Fragments, NeverListedFromInsideTheLayerButInReducedPictures)
{
    fragment_world w(1000 * FOOT);
    sentinel_screen screen(160, 120, 0);
    view3d_set_viewport(0, 0, 160, 120);
    w.place.z = Z + 2000 * FOOT;
    fragment_spawn(&w.node);
    struct {
        int32_t camera_ft, view_type, listed;
    } cases[] = {{1000, VIEW_TYPE_NORMAL, 1}, {1000, VIEW_TYPE_REDUCED, 1}, {26000, VIEW_TYPE_NORMAL, 0}, {28000, VIEW_TYPE_NORMAL, 0}};
    for (const auto &k : cases) {
        view_settings s = view3d_default_settings;
        s.view_type = k.view_type;
        view3d_set_settings(&s);
        const camera3d c = test_camera(X, Z, k.camera_ft * FOOT);
        view3d_set_camera(&c);
        // Reset for each case so that the count covers only this case's listing.
        depthlist_reset();
        fragment_add_to_depth_list();
        EXPECT_EQ(depthlist_counts.used, k.listed) << k.camera_ft << " " << k.view_type;
    }
}

} // namespace

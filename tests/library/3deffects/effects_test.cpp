// Explosions, smoke and haze: the rings, the ageing tick by tick, the
// pictures each hands to the board (slot, constant alpha, alpha-test
// reference, corners), and the listing into the depth list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effect_recorder.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fxexplod.h"
#include "library/3dvisual/fxhaze.h"
#include "library/3dvisual/fxsmoke.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view3d_fixture.h"
#include "library/graphics/screen.h"
#include "library/maths/random.h"

namespace {
constexpr int32_t FOOT = 256;
constexpr int32_t X = 0x8000000, Z = 0x8000000;
constexpr int32_t SECOND = 0x7FFFFFFF;
constexpr int32_t TICK = 10737418; // 1/200 s in 1.31

// The depth entries a listing filed, by type.
std::vector<depth_entry> listed;
void record_entry(depth_entry *e) { listed.push_back(*e); }

// A camera at (X, Z) 1,000 ft up looking north, level, on the board (the
// front end is recorded, so no board is opened), with empty rings.
struct effects_view {
    sentinel_screen screen{160, 120, 0};
    effects_view()
    {
        view3d_test_tables();
        view3d_set_viewport(0, 0, 160, 120);
        view3d_set_settings(&view3d_default_settings);
        look(0);
        explosion_init();
        smoke_init();
        haze_init();
        effect_pictures.clear();
        gfx_glide_mode = 1;
    }
    ~effects_view() { gfx_glide_mode = 0; }
    void look(int32_t roll)
    {
        const camera3d c = test_camera(X, Z, 1000 * FOOT, 0, 0, (uint32_t)roll);
        view3d_set_camera(&c);
    }
    // Lists a pool and draws what it listed.
    std::vector<depth_entry> list(void (*add)(), int32_t type)
    {
        listed.clear();
        depthlist_reset();
        const depth_drawer saved = depthlist_drawers[type];
        depthlist_drawers[type] = record_entry;
        add();
        depthlist_flush();
        depthlist_drawers[type] = saved;
        return listed;
    }
};

int32_t at(int32_t feet_ahead) { return Z + feet_ahead * FOOT; }

// ---------------------------------------------------------------------------
// Rings.

TEST(EffectRings, AFullRingOverwritesItsOldest)
{
    effects_view v;
    for (int32_t k = 0; k <= EXPLOSION_RING_SIZE; k++) {
        const int32_t p[3] = {X + k, Z, 0};
        explosion_spawn(p, 100 + k);
    }
    EXPECT_EQ(explosion_ring.slots[0].size, 100 + EXPLOSION_RING_SIZE) << "the 129th took the first slot";
    EXPECT_EQ(explosion_ring.slots[1].size, 101);
    EXPECT_EQ(explosion_ring.next, 1);

    for (int32_t k = 0; k <= SMOKE_RING_SIZE; k++) {
        const int32_t p[3] = {X + k, Z, 1000};
        smoke_spawn(p, 50, 100 + k);
    }
    EXPECT_EQ(smoke_ring.slots[0].life, 100 + SMOKE_RING_SIZE);
    EXPECT_EQ(smoke_ring.slots[1].life, 101);

    for (int32_t k = 0; k <= HAZE_RING_SIZE; k++) {
        const int32_t p[3] = {X + k, Z, 1000};
        haze_spawn(p, 50, 200, k);
    }
    EXPECT_EQ(haze_ring.slots[0].shade, HAZE_RING_SIZE) << "the 36th patch";
    EXPECT_EQ(haze_ring.slots[1].shade, 1);
    // Nothing is added off the map.
    const int32_t off[3] = {-1, Z, 0};
    explosion_spawn(off, 7);
    EXPECT_EQ(explosion_ring.next, 1);
}

// ---------------------------------------------------------------------------
// Explosions.

TEST(Explosions, AGroundExplosionTickByTick)
{
    effects_view v;
    random_srand(1);
    const int32_t p[3] = {X, at(2000), 5000};
    explosion_spawn(p, 20 * FOOT);
    const explosion_record &r = explosion_ring.slots[0];
    EXPECT_EQ(r.altitude, 0) << "at the terrain's height";
    const int32_t first_slot = r.variant == 0 ? 202 : 234;
    // Before its first tick it has no picture.
    v.list(explosion_add_to_depth_list, DEPTH_EXPLOSION);
    explosion_draw(&listed.at(0));
    EXPECT_TRUE(effect_pictures.empty());
    for (int32_t tick = 1; tick <= 33; tick++) {
        world3d_tick_effects(TICK);
        const int32_t frame = tick - 1;
        if (frame >= 32) {
            EXPECT_EQ(r.type, EXPLOSION_FREE) << tick;
            EXPECT_TRUE(v.list(explosion_add_to_depth_list, DEPTH_EXPLOSION).empty());
            continue;
        }
        ASSERT_EQ(r.type, EXPLOSION_GROUND) << tick;
        EXPECT_EQ(r.frame, frame);
        EXPECT_EQ(r.fade, 55 + 5 * std::max(0, frame - 11)) << tick;
        effect_pictures.clear();
        explosion_draw(&v.list(explosion_add_to_depth_list, DEPTH_EXPLOSION).at(0));
        ASSERT_EQ(effect_pictures.size(), 1u);
        EXPECT_EQ(effect_pictures[0].slot, first_slot + frame);
        EXPECT_EQ(effect_pictures[0].constant, (uint32_t)r.fade);
        EXPECT_EQ(effect_pictures[0].reference, 60);
    }
}

TEST(Explosions, AnAirExplosionTickByTickHeldAboveTheGround)
{
    effects_view v;
    const int32_t p[3] = {X, at(2000), 30 * FOOT};
    const int32_t down[3] = {FOOT, 0, -400 * FOOT};
    explosion_spawn_moving(p, 20 * FOOT, down, 1);
    const explosion_record &r = explosion_ring.slots[0];
    EXPECT_EQ(r.variant, 2);
    int32_t x = X;
    for (int32_t tick = 1; tick <= 21; tick++) {
        world3d_tick_effects(TICK);
        const int32_t frame = tick - 1;
        if (frame >= 20) {
            EXPECT_EQ(r.type, EXPLOSION_FREE);
            continue;
        }
        EXPECT_EQ(r.fade, 55 + 10 * std::max(0, frame - 5)) << tick;
        if (frame > 0)
            x += (int32_t)(((int64_t)FOOT * TICK + (1 << 30)) >> 31);
        EXPECT_EQ(r.x, x) << "it moves from its second tick";
        EXPECT_GE(r.altitude, 20 * FOOT) << "never below the terrain plus its size";
        effect_pictures.clear();
        explosion_draw(&v.list(explosion_add_to_depth_list, DEPTH_EXPLOSION).at(0));
        EXPECT_EQ(effect_pictures.at(0).slot, 306 + frame);
    }
    EXPECT_EQ(explosion_ring.slots[0].altitude, 20 * FOOT);
}

// The pictures face the camera and turn with its roll: a ground explosion
// stands on its position, two sizes wide and one high.
TEST(Explosions, PicturesTurnWithTheCameraRoll)
{
    effects_view v;
    random_srand(1);
    const int32_t p[3] = {X, at(2000), 0};
    explosion_spawn(p, 30 * FOOT);
    world3d_tick_effects(TICK);
    for (double roll : {0.0, 30.0, -75.0}) {
        v.look((int32_t)std::llround(roll * 4294967296.0 / 360.0));
        effect_pictures.clear();
        explosion_draw(&v.list(explosion_add_to_depth_list, DEPTH_EXPLOSION).at(0));
        const std::vector<clip_vertex> &c = effect_pictures.at(0).corners;
        ASSERT_EQ(c.size(), 4u);
        int32_t centre[3];
        view3d_world_to_view(p[0], p[1], 0, centre);
        // The roll the camera's matrix gives back.
        const double r = (int32_t)view3d_camera_angles.roll * 3.14159265358979323846 / 2147483648.0, size = 30.0 * FOOT;
        // Corner 0 lies at -A, corner 2 at A + B: A = size (cos, sin) of the
        // roll, B the same turned a quarter.
        EXPECT_NEAR(c[0].x - centre[0], -size * std::cos(r), 2) << roll;
        EXPECT_NEAR(c[0].height - centre[2], -size * std::sin(r), 2) << roll;
        EXPECT_NEAR(c[2].x - centre[0], size * (std::cos(r) - std::sin(r)), 2) << roll;
        EXPECT_NEAR(c[2].height - centre[2], size * (std::sin(r) + std::cos(r)), 2) << roll;
        for (const clip_vertex &k : c)
            EXPECT_EQ(k.depth, centre[1]);
        EXPECT_EQ(c[1].u, 0);
        EXPECT_EQ(c[0].v, 0x1FFFFF) << "a 64 x 32 picture";
    }
}

// ---------------------------------------------------------------------------
// Smoke and haze.

TEST(Smoke, PictureAlphaAndSizeByAge)
{
    effects_view v;
    const int32_t p[3] = {X, at(1000), 1000 * FOOT};
    smoke_spawn(p, 10 * FOOT, 80);
    const smoke_record &r = smoke_ring.slots[0];
    const int32_t alphas[8] = {90, 100, 110, 120, 140, 160, 170, 180};
    for (int32_t age = 0; age < 80; age += 9) {
        smoke_ring.slots[0].age = age;
        effect_pictures.clear();
        smoke_draw(&v.list(smoke_add_to_depth_list, DEPTH_SMOKE).at(0));
        const int32_t picture = age * 8 / 80;
        EXPECT_EQ(smoke_picture(r.age, r.life), picture);
        ASSERT_EQ(effect_pictures.size(), 1u);
        EXPECT_EQ(effect_pictures[0].slot, 194 + picture) << age;
        EXPECT_EQ(effect_pictures[0].constant, (uint32_t)alphas[picture]) << age;
        EXPECT_EQ(effect_pictures[0].reference, 60);
        // Half-size: the size and four times the size by the part of the
        // life gone; the corners lie that far from the middle along both
        // axes turned by the puff's heading.
        const std::vector<clip_vertex> &c = effect_pictures[0].corners;
        const double half = 10.0 * FOOT * (1.0 + 4.0 * age / 80.0);
        EXPECT_NEAR(std::hypot(c[0].x - c[2].x, c[0].height - c[2].height), 2 * std::sqrt(2.0) * half, 4) << age;
    }
    // It ages by the tick count and goes at the end of its life.
    smoke_ring.slots[0].age = 0;
    for (int k = 0; k < 79; k++)
        world3d_tick_effects(TICK);
    EXPECT_EQ(r.type, 1);
    world3d_tick_effects(TICK);
    EXPECT_EQ(r.type, 0);
}

// A puff without a life is never added: it would divide by zero when
// drawn. The random draw it takes is still taken.
TEST(Smoke, APuffWithoutALifeIsNotAdded)
{
    effects_view v;
    random_srand(5);
    const int32_t p[3] = {X, at(1000), 1000 * FOOT};
    smoke_spawn(p, 10 * FOOT, 0);
    smoke_spawn(p, 10 * FOOT, -3);
    EXPECT_EQ(smoke_ring.next, 0);
    EXPECT_TRUE(v.list(smoke_add_to_depth_list, DEPTH_SMOKE).empty());
    random_srand(5);
    random_seed_step();
    random_seed_step();
    const uint32_t expected = random_seed;
    random_srand(5);
    smoke_spawn(p, 10 * FOOT, 0);
    smoke_spawn(p, 10 * FOOT, -3);
    EXPECT_EQ(random_seed, expected);
}

TEST(Smoke, ATrailSpreadsItsPuffsAndHoldsItsCount)
{
    effects_view v;
    const int32_t from[3] = {X, Z, 1000 * FOOT}, to[3] = {X + 800 * FOOT, Z - 400 * FOOT, 1200 * FOOT};
    smoke_trail(from, to, 4 * FOOT, 100, 3);
    ASSERT_EQ(smoke_ring.next, 8);
    for (int k = 0; k < 8; k++) {
        const smoke_record &r = smoke_ring.slots[k];
        EXPECT_EQ(r.x, X + k * (800 * FOOT >> 3));
        EXPECT_EQ(r.z, Z + k * ((-400 * FOOT) >> 3));
        EXPECT_GE(r.life, 100);
        EXPECT_LE(r.life, 300);
    }
    // An exponent past the ring's size is held to it: one full ring.
    smoke_clear();
    smoke_trail(from, to, 4 * FOOT, 100, 31);
    EXPECT_EQ(smoke_ring.next, 0);
    EXPECT_EQ(smoke_ring.slots[SMOKE_RING_SIZE - 1].type, 1);
    EXPECT_EQ(smoke_ring.slots[1].x - smoke_ring.slots[0].x, (800 * FOOT) >> 12);
}

TEST(Haze, ATrailRisesInShadeAndADrawnPatchGoesAtTheNextTick)
{
    effects_view v;
    const int32_t p[3] = {X, at(500), 1000 * FOOT};
    obj_position block{};
    matrix_identity(&block.matrix); // forward is +z: the trail runs back toward -z
    haze_trail(p, 3 * FOOT, 9, &block);
    ASSERT_EQ(haze_ring.next, 32 % HAZE_RING_SIZE) << "held to 2^5 patches";
    for (int k = 0; k < 32; k++) {
        EXPECT_EQ(haze_ring.slots[k].shade, std::min(240 + k, 255));
        EXPECT_EQ(haze_ring.slots[k].z, at(500) - k * (4096 >> 5));
        EXPECT_EQ(haze_ring.slots[k].life, 200);
    }
    haze_clear();
    haze_trail(p, 3 * FOOT, 0, &block);
    const int32_t behind[3] = {X, Z - 2000 * FOOT, 1000 * FOOT};
    haze_spawn(behind, 3 * FOOT, 200, 250);
    const std::vector<depth_entry> seen = v.list(haze_add_to_depth_list, DEPTH_HAZE);
    ASSERT_EQ(seen.size(), 1u) << "the patch 2,000 ft behind the camera is beyond the near limit";
    haze_draw(const_cast<depth_entry *>(&seen[0]));
    EXPECT_EQ(effect_pictures.at(0).slot, 196);
    EXPECT_EQ(effect_pictures.at(0).constant, 240u);
    EXPECT_EQ(effect_pictures.at(0).reference, 2);
    world3d_tick_effects(TICK);
    EXPECT_EQ(haze_ring.slots[0].type, 0) << "drawn: gone";
    EXPECT_EQ(haze_ring.slots[1].type, 1) << "never in view: stays";
}

// ---------------------------------------------------------------------------
// Listing.

TEST(EffectListing, DepthLimitsTheLayerAndReducedPictures)
{
    effects_view v;
    const int32_t behind[3] = {X, Z - 1000 * FOOT, 1000 * FOOT};
    const int32_t far_behind[3] = {X, Z - 1030 * FOOT, 1000 * FOOT};
    const int32_t ahead[3] = {X, at(3000), 1000 * FOOT};
    const int32_t too_far[3] = {X, at(16400), 1000 * FOOT};
    const int32_t high[3] = {X, at(3000), 26000 * FOOT};
    for (const int32_t *p : {behind, far_behind, ahead, too_far, high})
        smoke_spawn(p, FOOT, 100);
    std::vector<depth_entry> seen = v.list(smoke_add_to_depth_list, DEPTH_SMOKE);
    ASSERT_EQ(seen.size(), 2u) << "1,000 ft behind and ahead; not 1,030 behind, past 16,384 ft or in the layer";
    int negative = 0;
    for (const depth_entry &e : seen)
        negative += e.distance < 0;
    EXPECT_EQ(negative, 1) << "the one behind the eye goes to the near list";
    // A patch behind the eye is listed but drawn only in front of it.
    for (depth_entry &e : seen)
        smoke_draw(&e);
    EXPECT_EQ(effect_pictures.size(), 1u);

    view_settings s = view3d_default_settings;
    s.view_type = VIEW_TYPE_REDUCED;
    view3d_set_settings(&s);
    EXPECT_TRUE(v.list(smoke_add_to_depth_list, DEPTH_SMOKE).empty());
    // Above the layer only the effects above its top.
    view3d_set_settings(&view3d_default_settings);
    const camera3d c = test_camera(X, Z, 28000 * FOOT);
    view3d_set_camera(&c);
    seen = v.list(smoke_add_to_depth_list, DEPTH_SMOKE);
    EXPECT_TRUE(seen.empty()) << "the puff in the layer is not above its top";
    const camera3d inside = test_camera(X, Z, 26000 * FOOT);
    view3d_set_camera(&inside);
    EXPECT_TRUE(v.list(smoke_add_to_depth_list, DEPTH_SMOKE).empty());
}

// The 8-bit screen shows no effects.
TEST(EffectListing, NothingIsDrawnOnTheEightBitScreen)
{
    effects_view v;
    gfx_glide_mode = 0;
    const int32_t p[3] = {X, at(1000), 1000 * FOOT};
    smoke_spawn(p, 10 * FOOT, 80);
    smoke_draw(&v.list(smoke_add_to_depth_list, DEPTH_SMOKE).at(0));
    EXPECT_TRUE(effect_pictures.empty());
    EXPECT_TRUE(v.screen.pixels_not(0).empty());
}

} // namespace

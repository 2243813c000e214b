// The mobile-object grid: linking with the hooks, removal of instances that
// left their cell, the point, segment and radius queries, the boxes, and the
// listing of a cell with its shadows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "library/3dvisual/shadows.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "mobile_fixture.h"

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::IsEmpty;

namespace {

struct grid_scene : object_scene {
    grid_scene() : object_scene(mobile_shapes(), 3, MOBILE_SLOTS)
    {
        mobobj_init();
        record_grid_hooks();
    }
    ~grid_scene() { mobobj_init(); }
};

// A place in cell (cx, cz), offset inside it.
int32_t at(int32_t cell, int32_t offset = 0x200000) { return cell * CELL + offset; }

} // namespace

TEST(MobileGrid, HooksRunInOrderAsAnInstanceIsInsertedMovedAndRemoved)
{
    grid_scene scene;
    mobile m(PLATE, at(2), at(3), 100 * FOOT);
    EXPECT_EQ(mobobj_insert(&m.node), &hook_answer); // the hook's result comes back
    EXPECT_THAT(cell_list(2, 3), ElementsAre(&m.node));

    const struct {
        const char *what;
        int32_t dx, dz;
        std::vector<hook_call> calls;
        int32_t cell_x, cell_z;
    } steps[] = {
        {"within the cell", 0x100000, -0x100000, {}, 2, 3},
        {"across x", 0x100000, 0, {{"remove", &m.node, 2, 3}, {"insert", &m.node, 3, 3}}, 3, 3},
        {"across z backwards", 0, -0x200000, {{"remove", &m.node, 3, 3}, {"insert", &m.node, 3, 2}}, 3, 2},
    };
    for (const auto &s : steps) {
        hook_calls.clear();
        mobobj_move_by(&m.node, s.dx, s.dz, FOOT);
        EXPECT_EQ(hook_calls, s.calls) << s.what;
        EXPECT_THAT(cell_list(s.cell_x, s.cell_z), ElementsAre(&m.node)) << s.what;
    }
    hook_calls.clear();
    mobobj_move_to(&m.node, at(40), at(41), 0);
    EXPECT_EQ(hook_calls, (std::vector<hook_call>{{"remove", &m.node, 3, 2}, {"insert", &m.node, 40, 41}}));
    EXPECT_THAT(cell_list(3, 2), IsEmpty());

    hook_calls.clear();
    EXPECT_EQ(mobobj_remove(&m.node), &hook_answer);
    EXPECT_EQ(hook_calls, (std::vector<hook_call>{{"remove", &m.node, 40, 41}}));
    EXPECT_THAT(cell_list(40, 41), IsEmpty());
}

TEST(MobileGrid, OnlyPositionsOnTheMapAreLinked)
{
    grid_scene scene;
    mobile last(PLATE, 0x0FFFFFFF, 0x0FFFFFFF, 0);
    mobobj_insert(&last.node);
    EXPECT_THAT(cell_list(63, 63), ElementsAre(&last.node));
    for (int32_t x : {0x10000000, -1}) {
        hook_calls.clear();
        mobile off(PLATE, x, 0x100, 0);
        EXPECT_EQ(mobobj_insert(&off.node), &off.node);
        EXPECT_THAT(hook_calls, IsEmpty());
        EXPECT_EQ(off.node.grid_cell, 0);
    }
}

// An owner that wrote a new position without moving the instance through
// the grid, then removed and freed it: the instance was the head of its
// old cell's list, which must not reach it afterwards (AddressSanitizer
// reports any use of the freed node).
TEST(MobileGrid, AnInstanceRemovedAfterLeavingItsCellIsReachedByNothingOnceFreed)
{
    for (uint8_t flags : {uint8_t{0}, uint8_t{MOBOBJ_REMOVE_ANYWAY}}) {
        grid_scene scene;
        mobile stays(PLATE, at(1), at(1), 0);
        mobobj_insert(&stays.node);
        auto leaves = std::make_unique<mobile>(PLATE, at(1, 0x210000), at(1), 0);
        mobobj_insert(&leaves->node);
        ASSERT_THAT(cell_list(1, 1), ElementsAre(&leaves->node, &stays.node));

        leaves->node.flags = flags;
        leaves->position.x = at(5); // not through the grid
        hook_calls.clear();
        mobobj_remove(&leaves->node);
        // The hook runs only for an instance marked to be removed anyway.
        EXPECT_EQ(hook_calls.size(), flags ? 1u : 0u);
        obj_instance *const gone = &leaves->node;
        leaves.reset();

        EXPECT_THAT(cell_list(1, 1), ElementsAre(&stays.node));
        EXPECT_EQ(stays.node.cell_previous, nullptr);
        const int32_t centre[3] = {at(1), at(1), 0};
        EXPECT_EQ(mobobj_search(centre, 0x400000, 0), &stays.node);
        EXPECT_EQ(mobobj_search(centre, 0x400000, 1), nullptr);
        EXPECT_EQ(mobobj_point_hit(centre, nullptr, nullptr), &stays.node);
        const int32_t a[3] = {at(0), at(1), 0}, b[3] = {at(2), at(1), 0};
        EXPECT_EQ(mobobj_segment_hit(a, b, nullptr, nullptr), &stays.node);
        for (const listed_entry &e : list_and_flush(1, 1))
            EXPECT_NE(e.instance, gone);
    }
}

TEST(MobileGrid, RemovingAfterTheGridWasEmptiedFollowsNoStaleLinks)
{
    grid_scene scene;
    mobile a(PLATE, at(1), at(1), 0), b(PLATE, at(1), at(1), 0);
    mobobj_insert(&b.node);
    mobobj_insert(&a.node);
    mobobj_init(); // a world load
    record_grid_hooks();
    a.node.flags = MOBOBJ_REMOVE_ANYWAY;
    mobobj_remove(&a.node);
    EXPECT_EQ(hook_calls.size(), 1u); // the mark still calls the hook
    EXPECT_EQ(b.node.cell_previous, &a.node); // b's stale links are not written through
    EXPECT_THAT(cell_list(1, 1), IsEmpty());
    mobobj_insert(&b.node);
    EXPECT_THAT(cell_list(1, 1), ElementsAre(&b.node));
    EXPECT_EQ(b.node.cell_previous, nullptr);
}

TEST(MobileGrid, InsertingALinkedInstanceAgainKeepsOneLink)
{
    grid_scene scene;
    mobile a(PLATE, at(1), at(1), 0), b(PLATE, at(1), at(1), 0);
    mobobj_insert(&a.node);
    mobobj_insert(&b.node);
    mobobj_insert(&a.node);
    EXPECT_THAT(cell_list(1, 1), ElementsAre(&a.node, &b.node));
}

TEST(MobileGrid, RadiusSearchWalksItsCellsXMajorAndEachListHeadFirst)
{
    grid_scene scene;
    // Radius 0x500000 about x = 0x100000 covers x cells 0 and 1.
    mobile near0(PLATE, 0x100000, 0x100000, 0), far1(PLATE, 0x5FFFF0, 0x100000, 0), z1(PLATE, 0x100000, 0x500000, 0),
        head0(PLATE, 0x180000, 0x100000, 0), out(PLATE, 0x600000, 0x100000, 0), nosolid(NOT_SOLID, 0x100000, 0x80000, 0);
    for (mobile *m : {&near0, &far1, &z1, &out, &head0, &nosolid})
        mobobj_insert(&m->node);
    const int32_t centre[3] = {0x100000, 0x100000, 0};
    std::vector<obj_instance *> found;
    for (obj_instance *o = mobobj_search(centre, 0x500000, 0); o != nullptr; o = mobobj_search(centre, 0x500000, 1))
        found.push_back(o);
    EXPECT_THAT(found, ElementsAre(&nosolid.node, &head0.node, &near0.node, &z1.node, &far1.node));
    // A centre off the map answers none and leaves the search as it was.
    EXPECT_EQ(mobobj_search(centre, 0x500000, 0), &nosolid.node);
    const int32_t off[3] = {-5, 0x100000, 0};
    EXPECT_EQ(mobobj_search(off, 0x500000, 0), nullptr);
    EXPECT_EQ(mobobj_search(centre, 0x500000, 1), &head0.node);
}

TEST(MobileGrid, ASearchGoesOnAfterItsLastResultWasRemovedAndFreed)
{
    grid_scene scene;
    mobile first(PLATE, at(1), at(1), 0), third(PLATE, at(1), at(1), 0);
    auto second = std::make_unique<mobile>(PLATE, at(1), at(1), 0);
    mobobj_insert(&first.node);
    mobobj_insert(&second->node);
    mobobj_insert(&third.node);
    const int32_t centre[3] = {at(1), at(1), 0};
    EXPECT_EQ(mobobj_search(centre, 0x100000, 0), &third.node);
    EXPECT_EQ(mobobj_search(centre, 0x100000, 1), &second->node);
    mobobj_remove(&second->node);
    second.reset();
    EXPECT_EQ(mobobj_search(centre, 0x100000, 1), &first.node);
    // The next instance to look at removed as well.
    mobobj_search(centre, 0x100000, 0);
    mobobj_remove(&first.node);
    EXPECT_EQ(mobobj_search(centre, 0x100000, 1), nullptr);
}

TEST(MobileGrid, ContinuingASearchThatIsNotUnderWayIsFatal)
{
    static const int32_t centre[3] = {0x100000, 0x100000, 0};
    EXPECT_EXIT(
        {
            debug_init();
            mobobj_init();
            mobobj_search(centre, 0x1000, 0); // finds nothing: completed
            mobobj_search(centre, 0x1000, 1);
        },
        ExitedWithCode(EXIT_CODE_FATAL),
        "FATAL \\*\\*\\* Attempted to continue completed search\\. \\(\\\\library\\\\3dvisual\\\\mobobjs:[0-9]+\\)");
}

TEST(MobileGrid, SegmentHitTakesTheSolidObjectNearestTheSegment)
{
    grid_scene scene;
    const int32_t z = at(10), x = 11 * CELL;
    // Along x across the boundary of cells 10 and 11 at 500 ft: objects
    // beside the line.
    const int32_t a[3] = {x - 1000 * FOOT, z, 500 * FOOT}, b[3] = {x + 1000 * FOOT, z, 500 * FOOT};
    mobile near(PLATE, x + 300 * FOOT, z + 40 * FOOT, 500 * FOOT), farther(PLATE, x - 300 * FOOT, z - 80 * FOOT, 500 * FOOT),
        closest_not_solid(NOT_SOLID, x, z, 500 * FOOT), beyond_end(PLATE, b[0] + 50 * FOOT, z, 500 * FOOT),
        wide(PLATE, x + 100 * FOOT, z + 150 * FOOT, 500 * FOOT);
    for (mobile *m : {&near, &farther, &closest_not_solid, &beyond_end, &wide})
        mobobj_insert(&m->node);
    const struct {
        const obj_instance *skip1, *skip2;
        const obj_instance *expected;
    } cases[] = {
        {nullptr, nullptr, &near.node},
        {&near.node, nullptr, &farther.node},
        {&farther.node, &near.node, nullptr}, // the foot of beyond_end lies past b; wide is outside its radius
    };
    for (const auto &c : cases)
        EXPECT_EQ(mobobj_segment_hit(a, b, c.skip1, c.skip2), c.expected) << (c.skip1 == nullptr) << (c.skip2 == nullptr);
    const int32_t off[3] = {0x10000000, z, 0};
    EXPECT_EQ(mobobj_segment_hit(a, off, nullptr, nullptr), nullptr);
}

// The segment test in full: every solid object of the cells under the
// segment's box, in list order, the nearest within its shape's radius (the
// first of equals).
const obj_instance *segment_hit_walking_all(const int32_t a[3], const int32_t b[3])
{
    const obj_instance *best = nullptr;
    int32_t best_distance = 0x7FFFFFFF;
    for (int32_t x = std::min(a[0], b[0]) >> 22; x <= std::max(a[0], b[0]) >> 22; x++)
        for (int32_t z = std::min(a[1], b[1]) >> 22; z <= std::max(a[1], b[1]) >> 22; z++)
            for (const obj_instance *o : cell_list(x, z)) {
                const shape_header *shape = obj3d_shape(o->shape);
                if (shape == nullptr || !(shape->flags & SHAPE_SOLID))
                    continue;
                const int32_t q[3] = {o->position->x, o->position->z, o->position->altitude};
                const int32_t t = dist_point_to_segment(a, b, q);
                if (t < shape->radius && t < best_distance) {
                    best = o;
                    best_distance = t;
                }
            }
    return best;
}

// A cell crowded with solid and other objects, some at equal distances, and
// segments of every length through it: the test with its cheap bound first
// finds what the whole walk finds, also once a shape's solid flag changes.
TEST(MobileGrid, SegmentHitInACrowdedCellFindsWhatTheWholeWalkFinds)
{
    grid_scene scene;
    const int32_t x0 = at(20, 0), z0 = at(30, 0);
    std::vector<std::unique_ptr<mobile>> crowd;
    uint32_t seed = 12345;
    auto next = [&seed](int32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 8) % (uint32_t)range);
    };
    const int32_t shapes[] = {PLATE, NOT_SOLID, DECK, STANDING, NOZZLE, 999};
    for (int32_t n = 0; n < 300; n++) {
        const int32_t x = x0 + 0x100000 + next(0x200000), z = z0 + 0x100000 + next(0x200000);
        crowd.push_back(std::make_unique<mobile>(shapes[n % 6], x, z, 500 * FOOT + next(200 * FOOT)));
        crowd.back()->node.shape = shapes[n % 6];   // 999: an empty slot
        mobobj_insert(&crowd.back()->node);
    }
    // Two at the same place: the first in the list wins.
    mobile twin_a(PLATE, x0 + 0x180000, z0 + 0x180000, 600 * FOOT), twin_b(PLATE, x0 + 0x180000, z0 + 0x180000, 600 * FOOT);
    mobobj_insert(&twin_a.node);
    mobobj_insert(&twin_b.node);
    int32_t hits = 0;
    for (int32_t round = 0; round < 2; round++) {
        for (int32_t n = 0; n < 400; n++) {
            const int32_t length = n % 4 == 0 ? 0x300000 : 0x2000 << (n % 8);
            const int32_t a[3] = {x0 + 0x100000 + next(0x200000), z0 + 0x100000 + next(0x200000),
                                  500 * FOOT + next(200 * FOOT)};
            const int32_t b[3] = {a[0] + next(length) - length / 2, a[1] + next(length) - length / 2,
                                  a[2] + next(length / 8) - length / 16};
            const obj_instance *expected = segment_hit_walking_all(a, b);
            ASSERT_EQ(mobobj_segment_hit(a, b, nullptr, nullptr), expected) << round << " " << n;
            hits += expected != nullptr;
        }
        const int32_t through[3] = {x0 + 0x180000, z0 + 0x100000, 600 * FOOT};
        const int32_t beyond[3] = {x0 + 0x180000, z0 + 0x200000, 600 * FOOT};
        EXPECT_EQ(mobobj_segment_hit(through, beyond, nullptr, nullptr), segment_hit_walking_all(through, beyond));
        // The plates stop being solid, a fifth of the crowd leaves, and a
        // plate comes in across the cell: the walk and the test follow.
        obj3d_shape(PLATE)->flags &= ~SHAPE_SOLID;
        for (size_t i = 0; i < crowd.size(); i += 5)
            mobobj_remove(&crowd[i]->node);
        crowd.push_back(std::make_unique<mobile>(DECK, x0 + 0x100000, z0 + 0x100000, 600 * FOOT));
        mobobj_insert(&crowd.back()->node);
        // A linked object that was not solid is built again as a deck, and
        // another solid one is moved by writing its position: each is hit
        // where it is now, with what it is now.
        mobile &rebuilt = *crowd[1 + 6 * round];
        ASSERT_EQ(rebuilt.node.shape, NOT_SOLID);
        obj3d_free_instance(&rebuilt.node);
        obj3d_build_instance(DECK, &rebuilt.node, &rebuilt.position, nullptr);
        mobile &moved = *crowd[2 + 6 * round];
        moved.position.x = x0 + 0x300000 + 40 * round;
        for (const mobile *m : {&rebuilt, &moved}) {
            const int32_t from[3] = {m->position.x - 0x8000, m->position.z - 0x8000, m->position.altitude};
            const int32_t to[3] = {m->position.x + 0x8000, m->position.z + 0x8000, m->position.altitude};
            EXPECT_EQ(segment_hit_walking_all(from, to), &m->node) << round;
            EXPECT_EQ(mobobj_segment_hit(from, to, nullptr, nullptr), &m->node) << round;
        }
    }
    obj3d_shape(PLATE)->flags |= SHAPE_SOLID;
    EXPECT_GT(hits, 40);
    for (auto &m : crowd)
        mobobj_remove(&m->node);
    mobobj_remove(&twin_a.node);
    mobobj_remove(&twin_b.node);
}

#ifndef NDEBUG
// Checked builds take each cell's solid list again at every segment test: a
// shape written under a linked instance without mobobj_shape_changed stops
// the program instead of missing hits.
static void shape_changed_unannounced()
{
    debug_init();
    grid_scene scene;
    mobile m(NOT_SOLID, at(5), at(5), 0);
    mobobj_insert(&m.node);
    const int32_t a[3] = {at(5, 0x100000), at(5), 0}, b[3] = {at(5, 0x300000), at(5), 0};
    mobobj_segment_hit(a, b, nullptr, nullptr);
    m.node.shape = PLATE;
    mobobj_segment_hit(a, b, nullptr, nullptr);
}

TEST(MobileGrid, AShapeChangedUnannouncedIsFatalInCheckedBuilds)
{
    EXPECT_EXIT(shape_changed_unannounced(),
        ExitedWithCode(EXIT_CODE_FATAL),
        "FATAL \\*\\*\\* Mobile object changed shape unannounced\\. \\(\\\\library\\\\3dvisual\\\\mobobjs:[0-9]+\\)");
}
#endif

TEST(MobileGrid, PointHitLooksInThePointsCellWithinTheRadius)
{
    grid_scene scene;
    mobile solid(PLATE, at(7), at(7), 0), not_solid(NOT_SOLID, at(7), at(7), 0), other_cell(PLATE, at(8, 10), at(7), 0);
    for (mobile *m : {&solid, &not_solid, &other_cell})
        mobobj_insert(&m->node);
    const struct {
        int32_t x, z, altitude;
        const obj_instance *skip;
        const obj_instance *expected;
    } cases[] = {
        {at(7), at(7), 99 * FOOT, nullptr, &solid.node},
        {at(7), at(7), 100 * FOOT, nullptr, nullptr}, // the radius, not less
        {at(7), at(7), 0, &solid.node, nullptr},
        {at(8) - 1, at(7), 0, nullptr, nullptr}, // other_cell is near, but in the next cell
    };
    for (const auto &c : cases) {
        const int32_t p[3] = {c.x, c.z, c.altitude};
        EXPECT_EQ(mobobj_point_hit(p, c.skip, nullptr), c.expected) << c.altitude;
    }
}

TEST(MobileGrid, PointInTreeIsStrictPointInBoxInclusiveInTheObjectsAxes)
{
    grid_scene scene;
    mobile m(DECK, at(20), at(20), 1000 * FOOT);
    matrix_from_angles(0x40000000, 0, 0, &m.position.matrix); // heading 90: forward is +x
    const struct {
        int32_t dx, dz, da;
        bool tree, box;
    } cases[] = {
        {150 * FOOT, 0, 10 * FOOT, true, true},     // along the deck
        {0, 150 * FOOT, 10 * FOOT, false, false},   // across it: outside the 50 ft half width
        {200 * FOOT, 0, 10 * FOOT, false, true},    // on the box's end
        {0, 0, 20 * FOOT, false, true},             // on its top
        {0, 0, 21 * FOOT, false, false},
    };
    for (const auto &c : cases) {
        const int32_t p[3] = {m.position.x + c.dx, m.position.z + c.dz, m.position.altitude + c.da};
        EXPECT_EQ(mobobj_point_in_tree(&m.node, p), c.tree ? &m.node : nullptr) << c.dx << " " << c.dz;
        EXPECT_EQ(mobobj_point_in_box(&m.node, p), c.box ? 1 : 0) << c.dx << " " << c.dz;
    }
    // The farthest points a word holds: the differences do not wrap.
    const int32_t far[3] = {INT32_MIN, INT32_MAX, INT32_MIN};
    EXPECT_EQ(mobobj_point_in_tree(&m.node, far), nullptr);
    EXPECT_EQ(mobobj_point_in_box(&m.node, far), 0);
}

// ---- Listing a cell ----

namespace {

// Settings of a listing case, the camera at an altitude over cell (32, 32)
// looking north, level.
void set_sky(object_scene &scene, int32_t camera_ft, int32_t flags, int32_t cloud_mode)
{
    view_settings s = view3d_default_settings;
    s.flags = flags;
    s.cloud_mode = cloud_mode;
    s.sun_elevation = (int32_t)0xE0000000; // 45 deg
    s.cloud_base = 25000 * FOOT;
    s.cloud_top = 27000 * FOOT;
    view3d_set_settings(&s);
    scene.camera.altitude = camera_ft * FOOT;
    matrix_identity(&scene.camera.matrix);
    view3d_set_camera(&scene.camera);
}

} // namespace

TEST(MobileGrid, ListingACellByTheSkyStateCloudsAndCloudMode)
{
    grid_scene scene;
    const int32_t x = 0x8000000 + 1000 * FOOT, z = 0x8000000 + 1500 * FOOT;
    mobile under(NOT_SOLID, x - 200 * FOOT, z, 10000 * FOOT), low(NOT_SOLID, x, z, 20000 * FOOT),
        high(NOT_SOLID, x + 200 * FOOT, z, 27500 * FOOT);
    for (mobile *m : {&under, &low, &high})
        mobobj_insert(&m->node);
    view3d_cloud_offset = 0; // cloud mode 1 puts the layer at 13000 - 15000 ft
    const struct {
        int32_t camera_ft, flags, cloud_mode;
        std::vector<obj_instance *> listed;
        int32_t shadows;
    } cases[] = {
        // Below the layer (25000 - 27000 ft): under it, or everything without clouds.
        {10000, VIEW_CLOUDS | VIEW_SHADOWS, CLOUD_CLEAR, {&under.node, &low.node}, 0},
        {10000, VIEW_SHADOWS, CLOUD_CLEAR, {&under.node, &low.node, &high.node}, 0},
        // In the layer: nothing with clouds or in cloud mode 1, else above it.
        {26000, VIEW_CLOUDS | VIEW_SHADOWS, CLOUD_CLEAR, {}, 0},
        {14000, VIEW_SHADOWS, CLOUD_LAYER, {}, 0},
        {26000, VIEW_SHADOWS, CLOUD_FOG, {&high.node}, 0}, // no shadows inside
        // Above it: with clouds or a cloud mode, what is above, its shadow on
        // the cloud top 500 ft on (the others' fall too far).
        {28000, VIEW_CLOUDS | VIEW_SHADOWS, CLOUD_CLEAR, {&high.node}, 1},
        {28000, VIEW_SHADOWS, CLOUD_FOG, {&high.node}, 1},
        {16000, VIEW_SHADOWS, CLOUD_LAYER, {&low.node, &high.node}, 0},
        {28000, VIEW_SHADOWS, CLOUD_CLEAR, {&under.node, &low.node, &high.node}, 0},
    };
    for (const auto &c : cases) {
        set_sky(scene, c.camera_ft, c.flags, c.cloud_mode);
        std::vector<obj_instance *> objects;
        int32_t shadows = 0;
        for (const listed_entry &e : list_and_flush(32, 32)) {
            if (e.type == DEPTH_MOBILE_OBJECT)
                objects.push_back(e.instance);
            else
                shadows++;
        }
        std::sort(objects.begin(), objects.end());
        std::vector<obj_instance *> expected = c.listed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(objects, expected) << c.camera_ft << " " << c.flags << " " << c.cloud_mode;
        EXPECT_EQ(shadows, c.shadows) << c.camera_ft << " " << c.flags << " " << c.cloud_mode;
    }
}

TEST(MobileGrid, AShadowIsListedOnlyNearerThan2048FtAndDrawnBeforeItsObjectOnTheGround)
{
    grid_scene scene;
    set_sky(scene, 500, VIEW_SHADOWS, CLOUD_CLEAR);
    // On the ground: the shadow lies under it, filed before it.
    mobile standing(PLATE, 0x8000000, 0x8000000 + 1000 * FOOT, 0);
    // Farther than 2048 ft: the object, but not its shadow.
    mobile far(PLATE, 0x8000000, 0x8000000 + 3000 * FOOT, 0);
    // Its shadow falls 1000 ft beyond the object: nearer than the far limit
    // of shadows while the object is listed.
    mobile flying(PLATE, 0x8000000 + 100 * FOOT, 0x8000000 + 1000 * FOOT, 1000 * FOOT);
    for (mobile *m : {&standing, &far, &flying})
        mobobj_insert(&m->node);
    std::vector<std::pair<int32_t, obj_instance *>> drawn_entries;
    for (const listed_entry &e : list_and_flush(32, 32))
        drawn_entries.push_back({e.type, e.instance});
    const std::vector<std::pair<int32_t, obj_instance *>> expected = {
        {DEPTH_MOBILE_OBJECT, &far.node},
        {DEPTH_SHADOW, &flying.node},
        {DEPTH_MOBILE_OBJECT, &flying.node},
        {DEPTH_SHADOW, &standing.node},
        {DEPTH_MOBILE_OBJECT, &standing.node},
    };
    EXPECT_EQ(drawn_entries, expected);
}

TEST(MobileGrid, TheHiddenInstanceIsNotDrawnButItsShadowIs)
{
    grid_scene scene;
    set_sky(scene, 500, VIEW_SHADOWS, CLOUD_CLEAR);
    mobile m(PLATE, 0x8000000, 0x8000000 + 1000 * FOOT, 100 * FOOT);
    shadow_drawers = {nullptr, nullptr, [](clip_vertex *, uint32_t) {
                          drawn_call c;
                          c.drawer = "shadow";
                          drawn.push_back(c);
                      }};
    depth_entry object{}, shadow{};
    object.type = DEPTH_MOBILE_OBJECT;
    object.object.pointer = &m.node;
    shadow.type = DEPTH_SHADOW;
    shadow.object.pointer = &m.node;
    for (int32_t flags : {(int32_t)VIEW_SHADOWS, (int32_t)(VIEW_SHADOWS | VIEW_SHOW_HIDDEN)}) {
        view_settings s = view3d_settings;
        s.hidden_instance = &m.node;
        s.flags = flags;
        view3d_set_settings(&s);
        drawn.clear();
        mobobj_draw_entry(&object);
        mobobj_draw_shadow_entry(&shadow);
        EXPECT_EQ(drawer_names(), (flags & VIEW_SHOW_HIDDEN) ? (std::vector<std::string>{"flat", "shadow"})
                                                             : (std::vector<std::string>{"shadow"}));
    }
    shadow_drawers = shadow_real_drawers;
}

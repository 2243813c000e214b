// Object instance trees: building with the caller's part list, freeing,
// propagation of position and orientation, and scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "library/system/memory.h"
#include "shape_fixture.h"

using testing::ExitedWithCode;

namespace {

// Shapes: 1 has no sub-objects; 2 has two placeholders; 3 has a fixed child
// (1) between two placeholders; 4 has a placeholder and a fixed child 2
// (whose own placeholders take list entries after 4's first).
const char *const tree_shapes = R"(
shape 1 rotating
vertex a 0 0 0
faces
  points 1 : a
end
shape 2 rotating
vertex a 0 0 0
sub 0 10 20 30
sub 0 -5 0 0 90
faces
  points 1 : a
end
shape 3 rotating
vertex a 0 0 0
sub 0 0 0 0
sub 1 1 2 3
sub 0 0 0 0
faces
  points 1 : a
end
shape 4 rotating
vertex a 0 0 0
sub 0 0 0 0
sub 2 0 0 0
faces
  points 1 : a
end
shape 12 rotating
vertex a 0 0 0
faces
  points 1 : a
end
)";

// Compiles the shapes above and loads them with a texture file, so shape numbers 1, 2, 3, 4 and 12
// can be built.
void load_trees()
{
    debug_init();
    load_shape_files(compile_shapes(tree_shapes), texture_file(0, 0));
}

// The shapes of a tree, depth first, "-" for an empty entry.
std::string shapes_of(const obj_instance *node)
{
    // A leaf is its bare shape number, for example "12"; a parent lists its children in brackets.
    std::string out = std::to_string(node->shape);
    if (node->child_count == 0)
        return out;
    out += "(";
    for (int32_t i = 0; i < node->child_count; i++) {
        out += i ? " " : "";
        // An empty child is "-", so "4(12 2(- 1))" shows 4's placeholder filled with 12, while the
        // first placeholder of its fixed child 2 is empty.
        out += node->children[i] != nullptr ? shapes_of(node->children[i]) : "-";
    }
    return out + ")";
}

// Bytes in use in the pools and the heap.
uint64_t memory_in_use()
{
    uint64_t used = memory_heap_used;
    // The pool table ends at an entry with a null base; blocks in use times block size are added
    // to the heap bytes.
    for (const block_pool *p = memory_pools; p->base != nullptr; p++)
        used += (uint64_t)p->used * p->block_size;
    return used;
}

} // namespace

TEST(InstanceTrees, BuildTakesTheListInDepthFirstOrderForPlaceholdersOnly)
{
    load_trees();
    const struct {
        int32_t shape;
        std::vector<int32_t> list;
        const char *tree;
        int32_t left; // entries not taken
    } cases[] = {
        {1, {}, "1", 0},
        {2, {12, 0}, "2(12 -)", 0},
        {2, {12, 12, 5}, "2(12 12)", 1},
        {3, {12, 12}, "3(12 1 12)", 0},
        // 4's placeholder takes the first entry, its fixed child 2 the next two.
        {4, {12, 0, 1}, "4(12 2(- 1))", 0},
        // A placeholder given a shape with placeholders of its own.
        {2, {2, 1, 12, 0}, "2(2(1 12) -)", 0},
    };
    for (const auto &c : cases) {
        // The build advances the list through the pointer, so each case needs a new one; count
        // ends as the number of entries not taken.
        obj3d_part_list list{c.list.data(), (int32_t)c.list.size()};
        obj_position position{};
        obj_instance node{};
        // Placeholders take entries in depth-first order, fixed children take none, and an entry
        // of 0 leaves the child null.
        obj3d_build_tree(c.shape, &node, &position, &list, 1);
        EXPECT_EQ(shapes_of(&node), c.tree) << c.tree;
        EXPECT_EQ(list.count, c.left) << c.tree;
        obj3d_free_instance(&node);
    }
}

TEST(InstanceTrees, ChildrenTakeTheirPlacementsAndOwnBlocksTheRootLeavesToItsCaller)
{
    load_trees();
    const int32_t parts[] = {12, 1};
    obj3d_part_list list{parts, 2};
    obj_position position{};
    obj_instance node{};
    node.state = 0x55;
    node.owner_kind = 1;
    node.flags = 0x13;
    obj3d_build_instance(2, &node, &position, &list);
    EXPECT_EQ(node.position, &position);
    // The root has no local placement and keeps the caller's position; only children get their
    // own.
    EXPECT_EQ(node.local, nullptr);
    EXPECT_EQ(node.state, 0x55u);
    EXPECT_EQ(node.owner_kind, 1);
    EXPECT_EQ(node.flags, 0x03); // bit 4 cleared, the rest the caller's
    ASSERT_EQ(node.child_count, 2);
    const obj_instance *first = node.children[0], *second = node.children[1];
    // The sub-object's offsets 10, 20 and 30 are kept as 16 times themselves on x, z and altitude:
    // 160, 320, 480.
    EXPECT_EQ(first->local->x, 160);
    EXPECT_EQ(first->local->z, 320);
    EXPECT_EQ(first->local->altitude, 480);
    // 0x7fffffff is the largest entry of a fixed-point matrix, used here for 1.
    EXPECT_EQ(first->local->matrix.m[0][0], 0x7fffffff);
    EXPECT_EQ(second->local->x, -80);
    // A quarter turn: the child's right axis is the parent's backward one.
    EXPECT_EQ(second->local->matrix.m[0][1], -0x7fffffff);
    // Children get owner_kind 0 and no scale, whatever the root was given.
    EXPECT_EQ(first->owner_kind, 0);
    EXPECT_NE(first->position, nullptr);
    EXPECT_EQ(first->scale_flag, 0);
    obj3d_free_instance(&node);
    // Freeing nulls the child pointers, so a freed tree cannot be walked again.
    EXPECT_EQ(node.children[0], nullptr);
    EXPECT_EQ(node.children[1], nullptr);
}

TEST(InstanceTrees, AShapeWithoutPartsInCallerMemoryAllocatesAndFreesNothing)
{
    load_trees();
    uint64_t before = memory_in_use();
    obj_position position{};
    obj_instance node{};
    // Shape 1 has no placeholders, so a null list is allowed, and with caller memory nothing is
    // taken from the pools or heap.
    obj3d_build_instance(1, &node, &position, nullptr);
    EXPECT_EQ(node.allocation, nullptr);
    EXPECT_EQ(memory_in_use(), before);
    obj3d_free_instance(&node);
    EXPECT_EQ(memory_in_use(), before);
}

TEST(InstanceTrees, FreeingATreeReturnsEveryBlock)
{
    load_trees();
    uint64_t before = memory_in_use();
    // Three rounds show that the memory returns to the baseline each time, not just once.
    for (int round = 0; round < 3; round++) {
        // The root 2's first placeholder takes 2, which takes 1 and 12; its second takes 4, whose
        // placeholder takes 12 and whose fixed child 2 takes 0 and 1.
        const int32_t parts[] = {2, 1, 12, 4, 12, 0, 1};
        obj3d_part_list list{parts, 7};
        // No node and no position given: the root's block holds both.
        obj_instance *root = obj3d_build_tree(2, nullptr, nullptr, &list, 1);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(shapes_of(root), "2(2(1 12) 4(12 2(- 1)))");
        EXPECT_GT(memory_in_use(), before);
        obj3d_free_instance(root);
        EXPECT_EQ(memory_in_use(), before) << round;
    }
}

namespace {

void build_with(const std::vector<int32_t> *parts)
{
    load_trees();
    obj3d_part_list list{parts != nullptr ? parts->data() : nullptr, parts != nullptr ? (int32_t)parts->size() : 0};
    obj_position position{};
    obj_instance node{};
    obj3d_build_instance(2, &node, &position, parts != nullptr ? &list : nullptr);
}

} // namespace

TEST(InstanceTrees, APlaceholderWithoutAListOrPastItsEndIsFatal)
{
    const std::vector<int32_t> one_part = {12};
    EXPECT_EXIT(build_with(nullptr),
        ExitedWithCode(EXIT_CODE_FATAL),
        "FATAL \\*\\*\\* Variable sub-object list is a NULL pointer\\. \\(\\\\library\\\\3dvisual\\\\3dbuild:[0-9]+\\)");
    EXPECT_EXIT(build_with(&one_part),
        ExitedWithCode(EXIT_CODE_FATAL),
        "FATAL \\*\\*\\* Variable sub-object list is too short for shape 2\\. \\(\\\\library\\\\3dvisual\\\\3dbuild:[0-9]+\\)");
}

namespace {

// Double-precision propagation: the child at the parent's position plus the
// parent's axes times the offset; its matrix local x parent. The offset is
// scaled first as the system does, rounded to whole units (round half up).
void reference_child(const obj_position &p, const obj_position &local, const double scale[3], double out[3],
                     double m[3][3])
{
    // floor(v * f + 0.5) rounds half up, so 2.5 becomes 3 and -2.5 becomes -2.
    auto scaled = [](int32_t v, double f) { return std::floor(v * f + 0.5); };
    const double off[3] = {scaled(local.x, scale[0]), scaled(local.z, scale[1]), scaled(local.altitude, scale[2])};
    const double pos[3] = {(double)p.x, (double)p.z, (double)p.altitude};
    for (int j = 0; j < 3; j++) {
        double s = 0;
        for (int i = 0; i < 3; i++)
            s += off[i] * p.matrix.m[i][j] / 2147483648.0;
        out[j] = pos[j] + s;
    }
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double s = 0;
            for (int k = 0; k < 3; k++)
                s += (double)local.matrix.m[i][k] * p.matrix.m[k][j] / 2147483648.0;
            m[i][j] = s / 2147483648.0 * 2147483648.0;
        }
}

} // namespace

TEST(InstanceTrees, PropagationPlacesChildrenInWorldAxesWithinOneUnit)
{
    load_trees();
    trig_init();
    // A fixed seed makes the 200 trials the same on every run.
    std::mt19937 random(15);
    const int32_t parts[] = {12, 12};
    for (int trial = 0; trial < 200; trial++) {
        obj3d_part_list list{parts, 2};
        obj_position root_position{};
        obj_instance root{};
        obj3d_build_instance(2, &root, &root_position, &list);
        // Positions are masked to non-negative ranges; offsets lie within ±1,000,000.
        root_position.x = (int32_t)(random() & 0x0fffffff);
        root_position.z = (int32_t)(random() & 0x0fffffff);
        root_position.altitude = (int32_t)(random() & 0x3ffffff);
        matrix_from_angles(random(), random(), random(), &root_position.matrix);
        obj_instance *child = root.children[0];
        child->local->x = (int32_t)(random() % 2000000) - 1000000;
        child->local->z = (int32_t)(random() % 2000000) - 1000000;
        child->local->altitude = (int32_t)(random() % 2000000) - 1000000;
        matrix_from_angles(random(), random(), random(), &child->local->matrix);
        double scale[3] = {1, 1, 1};
        // Odd trials add a scale of up to 0x4000000, that is 4.0, with 2^24 standing for 1.0.
        if (trial % 2) {
            child->scale_flag = 1;
            child->scale_x = (int32_t)(random() % 0x4000000);
            child->scale_y = (int32_t)(random() % 0x4000000);
            child->scale_z = (int32_t)(random() % 0x4000000);
            scale[0] = child->scale_x / 16777216.0;
            scale[1] = child->scale_y / 16777216.0;
            scale[2] = child->scale_z / 16777216.0;
        }
        obj3d_update_tree(&root);
        double expected[3], m[3][3];
        reference_child(root_position, *child->local, scale, expected, m);
        // Positions must come within one unit and matrix entries within two of the
        // double-precision result.
        EXPECT_NEAR(child->position->x, expected[0], 1.0) << trial;
        EXPECT_NEAR(child->position->z, expected[1], 1.0) << trial;
        EXPECT_NEAR(child->position->altitude, expected[2], 1.0) << trial;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(child->position->matrix.m[i][j], m[i][j], 2.0) << trial;
        obj3d_free_instance(&root);
    }
}

TEST(InstanceTrees, PropagationCases)
{
    load_trees();
    trig_init();
    const int32_t parts[] = {12, 12};
    obj3d_part_list list{parts, 2};
    obj_position root_position{};
    obj_instance root{};
    obj3d_build_instance(2, &root, &root_position, &list);
    root_position.x = 1000000;
    root_position.z = 2000000;
    root_position.altitude = 300000;
    // 0x40000000 is a quarter of the 2^32 turn.
    matrix_from_angles(0x40000000, 0, 0, &root_position.matrix); // heading 90 degrees: forward is +x
    obj_instance *child = root.children[0];
    // A zero offset: the parent's position exactly, the matrix still multiplied.
    child->local->x = child->local->z = child->local->altitude = 0;
    matrix_from_angles(0x40000000, 0, 0, &child->local->matrix);
    obj3d_update_tree(&root);
    EXPECT_EQ(child->position->x, 1000000);
    EXPECT_EQ(child->position->z, 2000000);
    EXPECT_EQ(child->position->altitude, 300000);
    matrix3 expected;
    matrix_multiply(&child->local->matrix, &root_position.matrix, &expected);
    // With a zero offset the matrix must match matrix_multiply bit for bit, not just within
    // rounding.
    EXPECT_EQ(std::memcmp(&child->position->matrix, &expected, sizeof expected), 0);
    // An offset forward in the parent's axes lies along world x; scale 0.5
    // halves it.
    child->local->z = 100000;
    obj3d_update_tree(&root);
    // Forward is +x after the quarter turn, so a z offset of 100000 moves the child to x
    // 1,100,000.
    EXPECT_NEAR(child->position->x, 1100000, 1);
    EXPECT_NEAR(child->position->z, 2000000, 1);
    child->scale_flag = 1;
    // 0x800000 is 0.5 with 2^24 as 1, halving the offset to 50000.
    child->scale_x = child->scale_y = child->scale_z = 0x800000;
    obj3d_update_tree(&root);
    EXPECT_NEAR(child->position->x, 1050000, 1);
    // The root itself is not moved.
    EXPECT_EQ(root_position.x, 1000000);
    obj3d_free_instance(&root);
}

TEST(InstanceTrees, ScaleReachesEveryNodeHeldToTheWordsRange)
{
    load_trees();
    // Root 2's first placeholder takes 2, which takes 1 and 12; the second gets 0. So
    // children[0]->children[1] is the nested 12, a grandchild.
    const int32_t parts[] = {2, 1, 12, 0};
    obj3d_part_list list{parts, 4};
    obj_position position{};
    obj_instance root{};
    obj3d_build_instance(2, &root, &position, &list);
    const struct {
        double factor;
        int32_t word;
    } cases[] = {{1.0, 0x1000000}, {0.5, 0x800000}, {-2.25, -0x2400000}, {127.99, (int32_t)(127.99 * 16777216.0)},
                 {128.0, 0x7fffffff}, {1e9, 0x7fffffff}, {-128.0, (int32_t)0x80000000}, {-1e9, (int32_t)0x80000000},
                 {std::nan(""), 0}};
    for (const auto &c : cases) {
        // Only the x factor varies; y and z at 1.0 and 2.0 check that the axes are kept apart.
        obj3d_set_scale(&root, c.factor, 1.0, 2.0);
        for (const obj_instance *n : {&root, root.children[0], root.children[0]->children[1]}) {
            EXPECT_EQ(n->scale_flag, 1);
            EXPECT_EQ(n->scale_x, c.word) << c.factor;
            EXPECT_EQ(n->scale_y, 0x1000000);
            EXPECT_EQ(n->scale_z, 0x2000000);
        }
    }
    obj3d_free_instance(&root);
}

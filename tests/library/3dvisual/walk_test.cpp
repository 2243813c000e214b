// The face-stream walk of obj3d_draw, seen through a recording drawer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "library/3dvisual/scene.h"
#include "library/system/exit.h"
#include "object_fixture.h"

using testing::ElementsAre;
using testing::ExitedWithCode;

namespace {

// A triangle facing the camera (front) and the same turned away (back), at
// the side of the object toward the camera; a face behind it for details.
const char *const corners = R"(
vertex a -10 -10 10
vertex b 10 -10 10
vertex c 10 -10 -10
vertex d -10 -10 -10
)";

// Every shape uses the same corners a to d, so its faces differ only in colour and in winding. The
// text holds the shape line, the head lines (lod, sub), the corners, and then the faces between
// "faces" and "end".
std::string shape(int32_t index, const std::string &head, const std::string &faces)
{
    return "shape " + std::to_string(index) + " rotating\n" + head + corners + "faces\n" + faces + "end\n";
}

// Each face's colour comes back as the drawn word, so the order of words() is the order in which
// the walk drew faces. Writing "c b a" instead of "a b c" turns a triangle away from the camera.
const std::string walk_shapes =
    // Levels of detail: 1 beyond 5000, 2 beyond 9000, then 3.
    shape(1, "lod 5000 2\n", "flat 41 : a b c\n") + shape(2, "lod 9000 3\n", "flat 42 : a b c\n") +
    shape(3, "", "flat 43 : a b c\n") +
    // Details after a front face and after a back face.
    shape(4, "", "flat 41 : a b c\nfront flat 51 : a b c\nflat 42 : c b a\nfront flat 52 : a b c\nflat 43 : a b c\n") +
    // Splits facing the camera and away.
    shape(5, "", "split a b c\nflat 61 : a b c\nelse\nflat 62 : a b c\nend\nflat 63 : a b c\n") +
    shape(6, "", "split c b a\nflat 61 : a b c\nelse\nflat 62 : a b c\nend\nflat 63 : a b c\n") +
    // A state table of two entries indexed by (state >> 4) & 3.
    shape(7, "", "select 3 4\ncase\nflat 70 : a b c\ncase\nflat 71 : a b c\nend\nflat 72 : a b c\n") +
    // State tests.
    shape(8, "", "ifstate 0x100\nflat 80 : a b c\nend\neither 0x200\nflat 81 : a b c\nelse\nflat 82 : a b c\nend\n") +
    // One child; the stream names it, a child past the array, and itself.
    shape(9, "sub 3 0 0 0\n", "child 0\nchild 5\nflat 90 : a b c\n") +
    // A level of detail without children that names child 0.
    shape(10, "lod 100 11\nsub 3 0 0 0\n", "child 0\nflat 100 : a b c\n") +
    shape(11, "", "child 1\nflat 101 : a b c\n");

// A chain of nested children: shape 20 holds 21, which holds 22 ...
std::string nested_shapes(int32_t levels)
{
    std::string text;
    for (int32_t i = 0; i < levels; i++) {
        // Each level except the last names shape 21 + i as its only child and draws it with "child
        // 0" before its own face. With six levels, shapes 20 to 25 carry colours 120 to 125, and
        // 125, the deepest, is drawn first.
        std::string head = i + 1 < levels ? "sub " + std::to_string(21 + i) + " 0 0 0\n" : "";
        text += shape(20 + i, head, (i + 1 < levels ? "child 0\n" : "") + std::string("flat ") + std::to_string(120 + i) + " : a b c\n");
    }
    return text;
}

uint32_t solid(uint32_t c) { return colour_word_solid(c); }

// Collects the word of each call recorded in drawn, in the order the drawer received them.
std::vector<uint32_t> words()
{
    std::vector<uint32_t> out;
    for (const drawn_call &c : drawn)
        out.push_back(c.word);
    return out;
}

void draw_shape(object_scene &scene, int32_t shape, int32_t distance = 0, uint32_t state = 0)
{
    // The record is cleared only after the instance is built, so words() afterwards holds this
    // single draw.
    test_instance object(shape, scene.ahead(25600), distance);
    object.node.state = state;
    drawn.clear();
    obj3d_draw(&object.node);
}

// These hold the arguments of the latest object-hook call.
int32_t hook_steps;
obj_instance *hook_instance;
void record_hook(obj_instance *instance, int32_t steps)
{
    hook_instance = instance;
    hook_steps = steps;
}

} // namespace

TEST(ObjectWalk, LevelOfDetailKeepsALevelAtItsOwnDistanceAndTellsTheHookTheSteps)
{
    object_scene scene(walk_shapes);
    world3d_set_object_hook(record_hook);
    const struct {
        int32_t distance;
        uint32_t colour;
        int32_t steps;
    } cases[] = {{0, 41, 0}, {5000, 41, 0}, {5001, 42, 1}, {9000, 42, 1}, {9001, 43, 2}};
    for (const auto &c : cases) {
        draw_shape(scene, 1, c.distance);
        EXPECT_THAT(words(), ElementsAre(solid(c.colour))) << c.distance;
        EXPECT_EQ(hook_steps, c.steps) << c.distance;
    }
    world3d_set_object_hook(nullptr);
}

TEST(ObjectWalk, AFrontOnlyGroupIsSkippedAfterABackFaceAndDrawnAfterAFrontOne)
{
    object_scene scene(walk_shapes);
    // Face 41 faces the camera, so its front group, 51, follows. Face 42 is wound c b a and turned
    // away, so group 52 is skipped. Face 43 ends the stream.
    draw_shape(scene, 4);
    EXPECT_THAT(words(), ElementsAre(solid(41), solid(51), solid(43)));
}

TEST(ObjectWalk, ASplitWalksTheFarSideFirst)
{
    object_scene scene(walk_shapes);
    draw_shape(scene, 5); // the split polygon faces the camera: A, then B
    EXPECT_THAT(words(), ElementsAre(solid(61), solid(62), solid(63)));
    draw_shape(scene, 6); // turned away: B, then A
    EXPECT_THAT(words(), ElementsAre(solid(62), solid(61), solid(63)));
}

TEST(ObjectWalk, SelectStateTakesTheEntryOfTheStateBitsAndNothingPastTheTable)
{
    object_scene scene(walk_shapes);
    const struct {
        uint32_t state;
        std::vector<uint32_t> expected;
    } cases[] = {
        {0x00, {solid(70), solid(72)}},
        {0x10, {solid(71), solid(72)}},
        {0x2f, {solid(72)}}, // entry 2 of a table of two: nothing, and the stream goes on
        {0x30, {solid(72)}},
        {0x40, {solid(70), solid(72)}}, // bit 6 lies outside the mask
    };
    // The entry is (state >> 4) & 3. For 0x2f that is 2 and for 0x30 it is 3, both past the two
    // cases, so only the face after the table is drawn.
    for (const auto &c : cases) {
        draw_shape(scene, 7, 0, c.state);
        EXPECT_EQ(words(), c.expected) << std::hex << c.state;
    }
}

TEST(ObjectWalk, StateTestsReadTheInstancesStateBits)
{
    object_scene scene(walk_shapes);
    // With no state bits set, the ifstate group is skipped and either takes its else branch, 82.
    // State 0x300 sets both 0x100 and 0x200, so 80 and then 81 are drawn.
    draw_shape(scene, 8, 0, 0);
    EXPECT_THAT(words(), ElementsAre(solid(82)));
    draw_shape(scene, 8, 0, 0x300);
    EXPECT_THAT(words(), ElementsAre(solid(80), solid(81)));
}

TEST(ObjectWalk, AChildIsDrawnAtItsParentsDistanceAndOnePastTheArrayIsNothing)
{
    object_scene scene(walk_shapes);
    test_instance object(9, scene.ahead(25600), 1234);
    drawn.clear();
    obj3d_draw(&object.node);
    // Shape 9's single child is shape 3, so 43 comes before 90. Child 5 lies past the one-element
    // array and adds nothing, and a stack depth of 0 shows that each push was popped.
    EXPECT_THAT(words(), ElementsAre(solid(43), solid(90)));
    ASSERT_EQ(object.node.child_count, 1);
    EXPECT_EQ(object.node.children[0]->distance, 1234);
    EXPECT_EQ(obj3d_stack_depth, 0);
    // A level of detail naming a child the tree lacks.
    test_instance far(10, scene.ahead(25600), 200);
    drawn.clear();
    // At 200, beyond shape 10's limit of 100, the walk uses shape 11; its child 1 draws nothing,
    // so only 101 appears.
    obj3d_draw(&far.node);
    EXPECT_THAT(words(), ElementsAre(solid(101)));
}

TEST(ObjectWalk, AShapeOutsideTheTableOrAnEmptySlotDrawsNothing)
{
    object_scene scene(walk_shapes);
    // None of these shapes may draw anything, whether negative, zero or past the eleven defined.
    // The node is built by hand with only its shape and position set.
    for (int32_t shape : {0, 15, 16, 1237, 5000, -1}) {
        obj_position p = scene.ahead(25600);
        obj_instance node{};
        node.shape = shape;
        node.position = &p;
        drawn.clear();
        obj3d_draw(&node);
        EXPECT_TRUE(drawn.empty()) << shape;
    }
}

TEST(ObjectWalk, FiveNestedLevelsBelowAnObjectDrawAndASixthIsFatal)
{
    {
        // Six levels are the object plus five nested children, drawn deepest first. Seven levels
        // must exit with the complexity error that names fx3dobj1.
        object_scene scene(nested_shapes(6));
        draw_shape(scene, 20);
        EXPECT_THAT(words(), ElementsAre(solid(125), solid(124), solid(123), solid(122), solid(121), solid(120)));
        EXPECT_EQ(obj3d_stack_depth, 0);
    }
    EXPECT_EXIT(
        {
            object_scene scene(nested_shapes(7));
            draw_shape(scene, 20);
        },
        ExitedWithCode(EXIT_CODE_FATAL),
        "FATAL \\*\\*\\* Error - object complexity exceeded normal limits\\. \\(\\\\library\\\\3dvisual\\\\fx3dobj1:[0-9]+\\)");
}

TEST(ObjectWalk, PoppingAnEmptyStackIsFatal)
{
    // Because the depth is forced to 0, a single pop has nothing to return to.
    EXPECT_EXIT(
        {
            debug_init();
            obj3d_stack_depth = 0;
            obj3d_pop_state();
        },
        ExitedWithCode(EXIT_CODE_FATAL),
        "FATAL \\*\\*\\* Error - attempted to recurse back past start of object stack\\. \\(\\\\library\\\\3dvisual\\\\fx3dobj1:[0-9]+\\)");
}

TEST(ObjectWalk, AnUnknownOpcodeIsFatalInEitherWalker)
{
    // The stream starts with opcode 9, which both walkers refuse. Only the unclipped walker's
    // message names the type.
    const uint8_t stream[] = {9, 7};
    clip_vertex v[1]{};
    int32_t light[1]{};
    EXPECT_EXIT(
        {
            debug_init();
            obj3d_walk_faces(stream, v, light);
        },
        ExitedWithCode(EXIT_CODE_FATAL), "FATAL \\*\\*\\* Illegal face type 9 encountered in 3D object data\\.");
    EXPECT_EXIT(
        {
            debug_init();
            obj3d_walk_faces_clipped(stream, v, light);
        },
        ExitedWithCode(EXIT_CODE_FATAL), "FATAL \\*\\*\\* Illegal face type encountered in 3D object data\\. \\(");
}

TEST(ObjectWalk, ARenderModeOf22IsFatalWithTheRenderersOwnPath)
{
    // The group starts with render mode 22. Each renderer is paired with its own file name, and
    // the fatal message must carry that name.
    const uint8_t group[] = {22, 1, 0};
    clip_vertex v[1]{};
    int32_t light[1]{};
    const struct {
        const uint8_t *(*renderer)(const uint8_t *, clip_vertex *, const int32_t *);
        const char *path;
    } renderers[] = {{obj3d_face_group, "fx3dobj2"},
                     {obj3d_face_group_detail, "fx3dobj3"},
                     {obj3d_face_group_clipped, "fx3dobj4"},
                     {obj3d_face_group_detail_clipped, "fx3dobj5"}};
    for (const auto &r : renderers)
        EXPECT_EXIT(
            {
                debug_init();
                r.renderer(group, v, light);
            },
            ExitedWithCode(EXIT_CODE_FATAL),
            std::string("FATAL \\*\\*\\* Illegal render mode encountered in 3D object data\\. \\(\\\\library\\\\3dvisual\\\\") +
                r.path + ":[0-9]+\\)");
}

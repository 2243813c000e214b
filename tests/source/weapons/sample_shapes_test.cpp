// The rounds in the sample data: every round shape and every variant the
// round code builds is in the sample shape set and takes its place, and the
// objects rounds hit (aircraft, vehicles and ships, buildings) are solid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "source/weapons/objtypes.h"
#include "source/weapons/winfo.h"
#include "support/tempdir.h"

namespace {

class SampleRounds : public testing::Test {
protected:
    void SetUp() override
    {
        test_enter_temp_dir();
        debug_init();
        trig_init();
        obj3d_free_shapes();
        obj3d_load_shapes_from((std::string(std::getenv("Z44_CD")) + "/3DDATA/").c_str());
        ASSERT_NE(obj3d_shape_table, nullptr);
        winfo_init();
    }
};

void shapes_of(const obj_instance *node, std::vector<int32_t> &out)
{
    out.push_back(node->shape);
    for (int32_t i = 0; i < node->child_count; i++)
        if (node->children[i] != nullptr)
            shapes_of(node->children[i], out);
}

// Builds a shape with one variant part and checks the variant is in the tree.
void expect_builds(int32_t shape, int32_t variant, const std::string &what)
{
    ASSERT_NE(obj3d_shape(shape), nullptr) << what << ": shape " << shape;
    if (variant != 0) {
        ASSERT_NE(obj3d_shape(variant), nullptr) << what << ": variant " << variant;
    }
    obj_position at{};
    obj_instance node{};
    const int32_t parts[4] = {variant}; // as the round code builds
    obj3d_part_list list{parts, 4};
    obj3d_build_instance(shape, &node, &at, &list);
    std::vector<int32_t> tree;
    shapes_of(&node, tree);
    if (variant != 0) {
        EXPECT_NE(std::find(tree.begin(), tree.end(), variant), tree.end()) << what << ": " << shape << "+" << variant;
    }
    obj3d_free_instance(&node);
}

TEST_F(SampleRounds, EveryRoundShapeAndVariantIsThere)
{
    for (int32_t type = 1; type < WEAPON_TYPE_COUNT; type++) {
        const winfo_row &w = weapon_info[type];
        if (w.round_class < ROUND_CLASS_BALLISTIC || w.round_class > ROUND_CLASS_RETARDED ||
            w.round_class == ROUND_CLASS_INDIRECT)
            continue;
        std::string what = "type " + std::to_string(type);
        expect_builds(w.round_shape, 0, what);
        // The jettisoned stores (84-108) keep row 30's motor effect, but their
        // pod and tank shapes have no place for it: built, it is left out.
        // So do the general-purpose bombs (30-32): the aircraft's part list
        // gives those stores no variant entry, and a place would take the
        // next store of a rack.
        const bool general_purpose_bomb = type >= 30 && type <= 32;
        if (w.motor_effect != 0 && type < 84 && !general_purpose_bomb)
            expect_builds(w.round_shape, w.motor_effect, what + " motor");
        if (general_purpose_bomb) {
            EXPECT_EQ(obj3d_sub_object_count(obj3d_shape(w.round_shape)), 0) << what;
        }
    }
    // The stages and guidance shapes of the staged and guided bombs.
    expect_builds(weapon_info[33].round_shape, 1125, "retarder");
    for (int32_t v : {1158, 1160, 1162})
        expect_builds(weapon_info[29].round_shape, v, "dispenser stage");
    expect_builds(1164, 495, "dispenser rocket");
    expect_builds(weapon_info[39].round_shape, 1169, "bomblet dispenser");
    expect_builds(weapon_info[40].round_shape, 1172, "mine dispenser");
    for (int32_t s : {1131, 1137, 1143})
        expect_builds(s, 0, "guidance shape");
}

TEST_F(SampleRounds, TargetsAreSolid)
{
    int32_t checked = 0;
    for (const object_type_row &row : object_type_table) {
        if (row.category != OBJECT_CATEGORY_AIRCRAFT && row.category != OBJECT_CATEGORY_VEHICLE &&
            row.category != OBJECT_CATEGORY_BUILDING)
            continue;
        const shape_header *s = obj3d_shape(row.key);
        if (s == nullptr)
            continue;
        EXPECT_NE(s->flags & SHAPE_SOLID, 0) << row.key << " " << row.long_name;
        checked++;
    }
    EXPECT_GT(checked, 20);
}

} // namespace

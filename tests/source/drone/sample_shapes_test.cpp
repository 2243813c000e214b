// The drones in the sample data: every shape of the part lists and of the
// formations is in the sample shape set and takes its place, and the
// player's aircraft (606) has the pieces its animation turns where it turns
// them: lowered, the legs hang, the doors open and the air brake rises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "drone_fixture.h"
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/formation.h"
#include "source/drone/objtype.h"
#include "source/drone/userdr.h"
#include "source/drone/userdr_p.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"
#include "support/tempdir.h"

namespace {

// The part lists the drone code builds with, as the real builder takes them.
std::vector<std::vector<int32_t>> lists_built;

obj_instance *build_and_keep(int32_t shape, obj_instance *node, obj_position *position, const obj3d_part_list *list)
{
    lists_built.emplace_back(list->shapes, list->shapes + list->count);
    return obj3d_build_instance(shape, node, position, list);
}

class SampleDrones : public DroneTest {
protected:
    void SetUp() override
    {
        DroneTest::SetUp();
        test_enter_temp_dir();
        debug_init();
        trig_init();
        obj3d_free_shapes();
        obj3d_load_shapes_from((std::string(std::getenv("Z44_CD")) + "/3DDATA/").c_str());
        ASSERT_NE(obj3d_shape_table, nullptr);
        objtype_init();
        drone_world.build_instance = build_and_keep;
        drone_world.free_instance = obj3d_free_instance;
        lists_built.clear();
    }
};

void shapes_of(const obj_instance *node, std::vector<int32_t> &out)
{
    out.push_back(node->shape);
    for (int32_t i = 0; i < node->child_count; i++)
        if (node->children[i] != nullptr)
            shapes_of(node->children[i], out);
}

// Every entry of the last list is a sample shape built into the object.
void expect_list_in_object(const drone *d, int32_t type)
{
    ASSERT_FALSE(lists_built.empty());
    std::vector<int32_t> tree;
    shapes_of(&d->object, tree);
    for (int32_t shape : lists_built.back()) {
        if (shape == 0)
            continue;
        EXPECT_NE(obj3d_shape(shape), nullptr) << type << ": part " << shape;
        EXPECT_NE(std::find(tree.begin(), tree.end(), shape), tree.end()) << type << ": part " << shape;
    }
}

TEST_F(SampleDrones, EveryPartOfTheListsTakesItsPlace)
{
    const int32_t types[] = {3,   99,  222, 990, 225, 228, 231, 1232, 234, 237, 453, 606,  607,  640,  743,  984,
                             852, 966, 916, 919, 917, 920, 918, 921,  932, 987, 988, 989,  1038, 1085, 1056, 1066, 1145};
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 1);
    drone *d = t->first_drone;
    for (int32_t type : types) {
        d->flags &= ~(uint32_t)DRONE_FLAG_GEAR_SHOWN;
        d->position.altitude = 0;
        d->speed = 0;
        drone_set_object_type(d, type);
        expect_list_in_object(d, type);
        // Up in the air, and down again.
        d->position.altitude = 1000 * 256;
        drone_update_gear_model(d);
        expect_list_in_object(d, type);
        d->position.altitude = 0;
        drone_update_gear_model(d);
        expect_list_in_object(d, type);
    }
}

TEST_F(SampleDrones, EveryFormationTypeIsASampleShape)
{
    for (int32_t n = 1; n <= FORMATION_COUNT; n++) {
        const formation &f = *formation_table[n];
        for (int32_t r = 0; r < f.count; r++)
            EXPECT_NE(obj3d_shape(f.rows[r].object_type), nullptr) << n << " row " << r;
    }
}

// The Z44 as a drone: the nozzle takes part 15 of the list, the exhaust.
TEST_F(SampleDrones, TheZ44DronesNozzleIsItsExhaust)
{
    drone *d = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1)->first_drone;
    drone_set_object_type(d, USERDR_SHAPE);
    ASSERT_EQ(d->object.child_count, 24);
    ASSERT_NE(d->object.children[23], nullptr);
    EXPECT_EQ(d->object.children[23]->shape, 1034);
    for (int32_t place : {1, 3, 4, 5, 7})
        EXPECT_EQ(d->object.children[place], nullptr) << place;
}

// How far a part's vertices reach from its origin, in feet: lowest and
// highest altitude, and farthest to the side or along.
struct reach {
    double low = 1e9, high = -1e9, across = 0;
};

reach reach_of(const obj_instance *part)
{
    reach r;
    const shape_header *s = obj3d_shape(part->shape);
    const uint8_t *v = obj3d_vertex_bytes(s);
    const int32_t(*m)[3] = part->position->matrix.m;
    for (int32_t i = 0; i < obj3d_vertex_count(s); i++, v += 6) {
        double p[3] = {obj3d_read_i16(v) * 16.0, obj3d_read_i16(v + 2) * 16.0, obj3d_read_i16(v + 4) * 16.0};
        double w[3];
        for (int32_t axis = 0; axis < 3; axis++)
            w[axis] = (p[0] * m[0][axis] + p[1] * m[1][axis] + p[2] * m[2][axis]) / 2147483648.0 / 256.0;
        r.low = std::min(r.low, w[2]);
        r.high = std::max(r.high, w[2]);
        r.across = std::max(r.across, std::hypot(w[0], w[1]));
    }
    return r;
}

class SampleZ44 : public SampleDrones {
protected:
    void SetUp() override
    {
        SampleDrones::SetUp();
        matrix_identity(&position.matrix);
        position.altitude = 100000;
    }
    void TearDown() override
    {
        free_root();
        SampleDrones::TearDown();
    }
    void free_root()
    {
        if (root.allocation != nullptr)
            obj3d_free_instance(&root);
        root = obj_instance{};
    }
    // The player's aircraft for the gear state, as the frame builds it, with
    // its parts turned for the gear and air brake.
    void build(int32_t state, int32_t travel, int32_t brake)
    {
        free_root();
        gear_state = state;
        gear_door_pos = gear_leg_pos = travel;
        airbrake_angle = brake;
        int32_t parts[USERDR_PART_LIST_SIZE];
        userdr_build_part_list(parts);
        const obj3d_part_list list = {parts, USERDR_PART_LIST_SIZE};
        obj3d_build_instance(USERDR_SHAPE, &root, &position, &list);
        userdr_turn_gear_parts(&root);
        userdr_turn_airbrake_parts(&root);
        obj3d_update_tree(&root);
    }
    obj_instance *part(int32_t index, int32_t child = -1)
    {
        obj_instance *p = userdr_part(&root, index);
        return child < 0 ? p : userdr_part(p, child);
    }
    obj_position position{};
    obj_instance root{};
};

TEST_F(SampleZ44, TheAnimatedPartsAreTheirPieces)
{
    build(GEAR_DOWN, GEAR_TRAVEL, 0);
    ASSERT_EQ(root.child_count, 24);
    struct piece {
        int32_t index, child, shape;
    };
    const piece pieces[] = {
        {0, -1, 590},           // canopy
        {1, -1, 1022},          // nose gear: the wheel part of the nose
        {1, 0, 1212},           // its leg
        {1, 1, 602},            // its door
        {2, -1, 601},           // the pods' fairing
        {5, -1, 1096},          // left leg (left wheel)
        {6, -1, 603},           // left door
        {7, -1, 1094},          // right leg (right wheel)
        {8, -1, 604},           // right door
        {15, -1, 592},          // outer wings and their ailerons
        {15, 0, 594},
        {16, -1, 593},
        {16, 0, 595},
        {19, -1, 591},          // air brake and its four panels
        {19, 0, 608},
        {19, 1, 605},
        {19, 2, 608},
        {19, 3, 605},
        {20, -1, 596},          // elevators
        {21, -1, 597},
        {22, -1, 598},          // rudder
        {23, -1, 1210},         // the glowing exhaust, last of the list
    };
    for (const piece &p : pieces) {
        obj_instance *node = part(p.index, p.child);
        ASSERT_NE(node, nullptr) << p.index << " " << p.child;
        EXPECT_EQ(node->shape, p.shape) << p.index << " " << p.child;
    }
}

TEST_F(SampleZ44, LoweredLegsHangAndOpenDoorsSwingDown)
{
    build(GEAR_DOWN, GEAR_TRAVEL, 0);
    for (int32_t leg : {USERDR_PART_LEFT_GEAR, USERDR_PART_RIGHT_GEAR}) {
        reach r = reach_of(part(leg));
        EXPECT_LT(r.low, -5.0) << leg;
        EXPECT_LT(r.across, 2.5) << leg;
    }
    EXPECT_LT(reach_of(part(6)).low, -2.5);
    EXPECT_LT(reach_of(part(8)).low, -2.5);
    EXPECT_LT(reach_of(part(1, 1)).low, -1.5);
}

TEST_F(SampleZ44, LegsStartStowedAndDoorsClosed)
{
    // Lowering with the legs still up: the legs lie along the belly; gear
    // up: the doors lie flat.
    build(GEAR_LOWERING, 0, 0);
    for (int32_t leg : {USERDR_PART_LEFT_GEAR, USERDR_PART_RIGHT_GEAR})
        EXPECT_GT(reach_of(part(leg)).low, -2.5) << leg;
    build(GEAR_UP, 0, 0);
    for (int32_t door : {6, 8}) {
        reach r = reach_of(part(door));
        EXPECT_NEAR(r.low, 0.0, 0.1) << door;
        EXPECT_NEAR(r.high, 0.0, 0.1) << door;
    }
}

TEST_F(SampleZ44, TheAirBrakePanelsRiseFromTheSpine)
{
    build(GEAR_UP, 0, 45 * USERDR_DEGREE);
    for (int32_t panel = 0; panel < 4; panel++)
        EXPECT_GT(reach_of(part(19, panel)).high, 1.4) << panel;
    build(GEAR_UP, 0, 0);
    for (int32_t panel = 0; panel < 4; panel++)
        EXPECT_NEAR(reach_of(part(19, panel)).high, 0.0, 0.1) << panel;
}

// Nested levels below a node.
int32_t depth_of(const obj_instance *node)
{
    int32_t deepest = 0;
    for (int32_t i = 0; i < node->child_count; i++)
        if (node->children[i] != nullptr)
            deepest = std::max(deepest, 1 + depth_of(node->children[i]));
    return deepest;
}

const obj_instance *find_shape(const obj_instance *node, int32_t shape)
{
    if (node->shape == shape)
        return node;
    for (int32_t i = 0; i < node->child_count; i++)
        if (node->children[i] != nullptr)
            if (const obj_instance *found = find_shape(node->children[i], shape))
                return found;
    return nullptr;
}

// A six-store rack of each store the player carries: six stores side by
// side on the rack's places, each the weapon's own shape, and an object no
// deeper than the drawing's state stack (a store that took the next store
// as its variant made a chain of them, fatal when drawn).
TEST_F(SampleZ44, EveryStoreOfASixRackHangsFromTheRack)
{
    constexpr int32_t RACK_SHAPE = 1109, RACK_PLACES = 6, STATION = 3;
    winfo_init();
    const pylon_type saved_pylon = pylon_type_table[1];
    const weapon_station saved_station = weapon_stations[STATION];
    pylon_type_table[1] = {RACK_SHAPE, RACK_PLACES};
    store_slot slots[RACK_PLACES];
    for (int32_t weapon = 23; weapon <= 41; weapon++) {
        const winfo_row &info = weapon_info[weapon];
        if (info.round_shape == 0 || info.pod_shape != 0)
            continue;
        for (store_slot &slot : slots)
            slot = {weapon, 1, {}};
        weapon_stations[STATION] = weapon_station{};
        weapon_stations[STATION].pylon_type = 1;
        weapon_stations[STATION].weapon_type = weapon;
        weapon_stations[STATION].slots = slots;
        build(GEAR_UP, 0, 0);
        const obj_instance *rack = find_shape(&root, RACK_SHAPE);
        ASSERT_NE(rack, nullptr) << weapon_names[weapon];
        ASSERT_EQ(rack->child_count, RACK_PLACES);
        for (int32_t i = 0; i < RACK_PLACES; i++) {
            ASSERT_NE(rack->children[i], nullptr) << weapon_names[weapon] << " place " << i;
            EXPECT_EQ(rack->children[i]->shape, info.round_shape) << weapon_names[weapon] << " place " << i;
        }
        EXPECT_LE(depth_of(&root), OBJECT_STACK_MAX) << weapon_names[weapon];
    }
    weapon_stations[STATION] = saved_station;
    pylon_type_table[1] = saved_pylon;
}

} // namespace

// Soldier groups: the states on the sample figures, the group walk, the
// death animations in turn and the figure posed once a frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "drone_fixture.h"
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/formation.h"
#include "source/drone/human.h"
#include "source/drone/human_p.h"
#include "source/drone/manmanip.h"
#include "source/drone/objtype.h"
#include "source/fxgloop.h"
#include "support/tempdir.h"

namespace {

class Soldiers : public DroneTest {
protected:
    void SetUp() override
    {
        DroneTest::SetUp();
        debug_init();
        trig_init();
        obj3d_free_shapes();
        obj3d_load_shapes_from((std::string(std::getenv("Z44_CD")) + "/3DDATA/").c_str());
        objtype_init();
        cd_root = nullptr;
        cd_find_drive("z44.rop");
        manmanip_load_all();
        drone_world = drone_world_default;
        drone_world.drone_clear_target = [](drone *) {};
        drone_world.mobobj_remove = [](obj_instance *i) { return i; };
        human_reset();
    }
    void TearDown() override
    {
        tasks_free_all();
        DroneTest::TearDown();
    }
    drone *soldier(task *t, int32_t type)
    {
        drone *d = task_add_drone(t);
        drone_set_object_type(d, type);
        return d;
    }
};

TEST_F(Soldiers, TheFigureKeepsElevenJointsAndTheWeaponByType)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    const struct {
        int32_t type;
        bool carries, shown;
    } cases[] = {{640, false, false}, {917, true, true}, {916, true, false}, {987, true, false}, {988, true, true}};
    for (const auto &c : cases) {
        drone *d = soldier(t, c.type);
        ASSERT_NE(d->soldier, nullptr) << c.type;
        for (int32_t j = 0; j < HUMAN_JOINTS; j++)
            EXPECT_NE(d->soldier->joints[j], nullptr) << c.type << " joint " << j + 1;
        EXPECT_EQ((d->soldier->flags & HUMAN_HAS_WEAPON) != 0, c.carries) << c.type;
        if (c.carries)
            EXPECT_EQ(d->soldier->weapon_holder->children[0] != nullptr, c.shown) << c.type;
        EXPECT_EQ(d->soldier->leader, d);
        // Setting the type again makes one state, not two (the leak checker
        // sees the first).
        drone_set_object_type(d, c.type);
    }
    drone *gun = soldier(t, 852);
    ASSERT_NE(gun->soldier, nullptr);
    EXPECT_EQ(gun->soldier->joints[0], gun->object.children[0]->local);
}

TEST_F(Soldiers, EightDeathsInTurnThenAgain)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    for (int32_t k = 0; k < 10; k++) {
        drone *d = soldier(t, 916);
        int32_t live = t->live_count;
        human_kill(d);
        EXPECT_EQ(d->soldier->anim, HUMAN_ANIM_DEATH_FIRST + k % 8);
        EXPECT_EQ(d->soldier->action, ACTION_DEAD);
        EXPECT_EQ(d->soldier->body, BODY_DYING);
        EXPECT_EQ(t->live_count, live - 1);
        human_kill(d); // once only
        EXPECT_EQ(t->live_count, live - 1);
    }
}

TEST_F(Soldiers, GroupsWalkFromTheLeaderThroughItsMembers)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *lead = task_add_drone(t);
    drone_set_formation(lead, 90); // four soldiers
    ASSERT_EQ(lead->drone_class, DRONE_CLASS_SOLDIER);
    int32_t n = 0;
    for (drone *m = human_group_next(lead); m != nullptr; m = human_group_next(m)) {
        EXPECT_EQ(m->soldier->leader, lead);
        n++;
    }
    EXPECT_EQ(n, formation_table[90]->count - 1);
    // A second group's leader is not a member of the first.
    drone *other = soldier(t, 916);
    (void)other;
    drone *last = lead->first_member;
    while (last->next != nullptr)
        last = last->next;
    EXPECT_EQ(human_group_next(last), nullptr);
}

TEST_F(Soldiers, AFigureDrawnTwiceInAFrameIsPosedOnce)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = soldier(t, 916);
    d->soldier->anim = manmanip_find("walk");
    d->soldier->clock = 250;
    frame_dt = 0.05;
    manmanip_step_time(d);
    EXPECT_EQ(d->soldier->clock, 300);
    human_draw_hook(&d->object, 0);
    matrix3 posed = d->soldier->joints[1]->matrix;
    human_pose p{};
    manmanip_interpolate(&human_anims[d->soldier->anim], 300, &p);
    matrix3 want;
    matrix_from_angles_yx(0u - p.second[2], p.first[2], &want);
    EXPECT_EQ(std::memcmp(&posed, &want, sizeof want), 0);
    // Drawn again in the same frame: the joint is left as it is.
    matrix_identity(&d->soldier->joints[1]->matrix);
    human_draw_hook(&d->object, 0);
    matrix3 identity;
    matrix_identity(&identity);
    EXPECT_EQ(std::memcmp(&d->soldier->joints[1]->matrix, &identity, sizeof identity), 0);
    // A stride of nothing advances nothing.
    int32_t stride = human_anims[d->soldier->anim].stride;
    human_anims[d->soldier->anim].stride = 0;
    d->speed = 2592;
    manmanip_step_distance(d);
    EXPECT_EQ(d->soldier->clock, 300);
    human_anims[d->soldier->anim].stride = stride;
    manmanip_step_distance(d);
    EXPECT_GT(d->soldier->clock, 300);
}
} // namespace

// The war model tests' world.
#include "war_fixture.h"

#include <cstring>

#include "library/3dvisual/mobobjs.h"
#include "library/maths/random.h"
#include "source/apnet/apnet.h"
#include "source/drone/dworld.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/dynamic.h"
#include "source/radar/radar.h"
#include "source/weapons/targets.h"

// This one log is shared by every test and the recording functions, and it is reset at each SetUp.
war_world_log war_log;

// Copies, in their original order, the calls whose name matches. A test can therefore clear calls
// afterwards and still hold the result.
std::vector<war_call> war_world_log::of(const std::string &what) const
{
    std::vector<war_call> out;
    for (const war_call &c : calls)
        if (c.what == what)
            out.push_back(c);
    return out;
}

war_point war_sector_centre(int32_t sx, int32_t sz, int32_t altitude)
{
    // A sector is 1 << 22 units wide, and adding 1 << 21 gives its middle. For example, sector (3,
    // 4) gives x = 12582912 + 2097152 = 14680064 and z = 16777216 + 2097152 = 18874368.
    return {(sx << 22) + (1 << 21), (sz << 22) + (1 << 21), altitude};
}

namespace {

// Fills in only the shape and position pointer and hands back the node it was given, so drones get
// objects without any 3D data.
obj_instance *fake_build(int32_t shape, obj_instance *node, obj_position *position, const obj3d_part_list *)
{
    node->shape = shape;
    node->position = position;
    return node;
}

void fake_free(obj_instance *) {}
void fake_update(obj_instance *) {}
void fake_watch(obj_instance *) {}
int32_t flat(int32_t, int32_t)
{
    return 0;
}
int32_t clear_los(const int32_t *, const int32_t *, int32_t)
{
    // Reads the answer from war_log, so a test can switch line of sight off.
    return war_log.line_of_sight;
}
obj_instance *no_mobile(const int32_t *, const int32_t *, const obj_instance *, const obj_instance *)
{
    return nullptr;
}
gndobj_entry *no_ground(const int32_t *, const int32_t *, int32_t *, const gndobj_entry *)
{
    return nullptr;
}

target_world_routines saved_target_world;

} // namespace

// Resets the world in order. The hooks are swapped first, then the task, drone and waypoint pools
// are emptied and the seeds and clocks fixed. war_initialise comes last because it seeds the war's
// random numbers from random_seed and link_game.
void WarTest::SetUp()
{
    war_log = war_world_log{};
    drone_world = drone_world_default;
    drone_world.build_instance = fake_build;
    drone_world.free_instance = fake_free;
    drone_world.update_tree = fake_update;
    drone_world.view_set_watched_object = fake_watch;
    drone_world.view_forget_object = fake_watch;
    drone_world.terrain_height = flat;
    // The target hooks are saved before being overwritten, so TearDown can put them back.
    saved_target_world = target_world;
    target_world.terrain_height = flat;
    target_world.terrain_los = clear_los;
    target_world.mobobj_segment_hit = no_mobile;
    target_world.gndobj_segment_hit = no_ground;
    tasks_free_all();
    std::memset(drone_in_use, 0, sizeof drone_in_use);
    std::memset(waypoint_in_use, 0, sizeof waypoint_in_use);
    task_counter = 0;
    user_drone = nullptr;
    game_time = 0;
    frame_count = 0;
    link_game = 0;
    random_seed = 7;
    designated_target = target_record{};
    mobobj_init();
    dynamic_free_lists();
    war_initialise();
}

void WarTest::TearDown()
{
    // Sector records and their targets are released before the grid and tasks are emptied. Both
    // hook tables are then restored.
    war_release_all();
    mobobj_init();
    tasks_free_all();
    user_drone = nullptr;
    dynamic_free_lists();
    drone_world = drone_world_default;
    target_world = saved_target_world;
}

task *WarTest::task_of(int32_t type, int32_t side)
{
    task *t = task_alloc();
    task_set_type(t, type);
    task_set_side(t, side);
    return t;
}

namespace {

// Makes the drone's own record a mobile target pointing at its object, and marks the object as
// owned by the drone. The sector records store the address of this own record.
void own_target_up(drone *d)
{
    d->own_target = target_record{};
    d->own_target.kind = TARGET_MOBILE;
    d->own_target.object = &d->object;
    d->object.owner_kind = OWNER_DRONE;
    d->object.owner = d;
}

} // namespace

drone *WarTest::drone_at(task *t, int32_t drone_class, war_point p)
{
    drone *d = task_add_drone(t);
    d->drone_class = drone_class;
    d->position.x = p.x;
    d->position.z = p.z;
    d->position.altitude = p.altitude;
    // Only the side field of the object state is replaced by the task's side; all other state bits
    // are kept.
    d->object.state = (d->object.state & ~DRONE_OBJECT_SIDE_MASK) | ((uint32_t)t->side << DRONE_OBJECT_SIDE_SHIFT);
    own_target_up(d);
    return d;
}

drone *WarTest::drone_in_grid(task *t, int32_t drone_class, war_point p)
{
    drone *d = drone_at(t, drone_class, p);
    // Inserting into the grid runs the war model's enter hook, which files the drone in its sector
    // record.
    mobobj_insert(&d->object);
    return d;
}

// The member copies its leader's class, position and whole object state, side included, before its
// own record is set up.
drone *WarTest::member_of(drone *leader)
{
    drone *m = drone_add_member(leader);
    m->drone_class = leader->drone_class;
    m->position = leader->position;
    m->object.state = leader->object.state;
    own_target_up(m);
    return m;
}

void WarTest::move_to(drone *d, war_point p)
{
    mobobj_move_to(&d->object, p.x, p.z, p.altitude);
}

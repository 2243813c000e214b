// One step of the war model with its record pool full (2,000 sector
// records, each holding 8 aircraft and 8 ground targets) and 400 drones
// taking part: on a frame when a quarter of them choose targets, and on an
// ordinary one. The goal is well under 1 ms a step on one core.
#include <benchmark/benchmark.h>

#include <cstring>

#include "library/3dvisual/mobobjs.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/dynamic.h"
#include "source/warmodel/war.h"
#include "source/weapons/targets.h"

namespace {

obj_instance *bench_build(int32_t shape, obj_instance *node, obj_position *position, const obj3d_part_list *)
{
    node->shape = shape;
    node->position = position;
    return node;
}
void bench_nothing(obj_instance *) {}
int32_t bench_flat(int32_t, int32_t)
{
    return 0;
}
int32_t bench_clear(const int32_t *, const int32_t *, int32_t)
{
    return 1;
}
obj_instance *bench_no_mobile(const int32_t *, const int32_t *, const obj_instance *, const obj_instance *)
{
    return nullptr;
}
gndobj_entry *bench_no_ground(const int32_t *, const int32_t *, int32_t *, const gndobj_entry *)
{
    return nullptr;
}

enum : int32_t { BENCH_TASKS = 8, BENCH_LEADS = 50 };

// 400 drones over the middle of the map: fighters, tanks, ships and
// artillery of both sides, armed and under way, each on a leg.
void bench_world()
{
    drone_world.build_instance = bench_build;
    drone_world.free_instance = bench_nothing;
    drone_world.update_tree = bench_nothing;
    drone_world.view_set_watched_object = bench_nothing;
    target_world.terrain_height = bench_flat;
    target_world.terrain_los = bench_clear;
    target_world.mobobj_segment_hit = bench_no_mobile;
    target_world.gndobj_segment_hit = bench_no_ground;
    tasks_free_all();
    mobobj_init();
    dynamic_free_lists();
    war_initialise();
    const int32_t kinds[BENCH_TASKS][2] = {{1, DRONE_CLASS_FIXED_WING}, {3, DRONE_CLASS_FIXED_WING},
                                          {8, DRONE_CLASS_VEHICLE},      {9, DRONE_CLASS_SHIP},
                                          {6, DRONE_CLASS_HELICOPTER},   {2, DRONE_CLASS_FIXED_WING},
                                          {8, DRONE_CLASS_TANK},         {16, DRONE_CLASS_ARTILLERY}};
    for (int32_t k = 0; k < BENCH_TASKS; k++) {
        task *t = task_alloc();
        task_set_type(t, kinds[k][0]);
        task_set_side(t, 1 + k % 2);
        for (int32_t i = 0; i < BENCH_LEADS; i++) {
            drone *d = task_add_drone(t);
            d->drone_class = kinds[k][1];
            d->object.state = (uint32_t)t->side << DRONE_OBJECT_SIDE_SHIFT;
            d->object.owner_kind = OWNER_DRONE;
            d->object.owner = d;
            d->own_target.kind = TARGET_MOBILE;
            d->own_target.object = &d->object;
            d->position.x = (30 << 22) + (i % 10) * 800000;
            d->position.z = (30 << 22) + (i / 10) * 800000 + k * 100000;
            d->position.altitude = d->drone_class <= DRONE_CLASS_FIXED_WING ? 400000 : 0;
            d->flags |= DRONE_FLAG_ARMED | DRONE_FLAG_MOVING;
            d->attention_range = 3 << 22;
            d->air_min_range = 0;
            d->air_max_range = 2 << 22;
            d->speed = 100000;
            for (int32_t dz : {-2000000, 2000000}) {
                waypoint *wp = waypoint_append(d);
                wp->x = d->position.x;
                wp->z = d->position.z + dz;
                wp->altitude = d->position.altitude;
            }
            d->previous_waypoint = d->first_waypoint;
            d->current_waypoint = d->first_waypoint->next;
            mobobj_insert(&d->object);
        }
    }
    // The rest of the pool: records of both sides round the drones, each
    // with eight aircraft and eight ground targets taken from the drones.
    drone *any[DRONES_MAX];
    int32_t n = 0;
    for (task *t = task_first(); t != nullptr; t = task_next(t))
        for (drone *d = t->first_drone; d != nullptr; d = d->next)
            any[n++] = d;
    for (int32_t s = 0; war_pool_used < WAR_POOL_SLOTS; s++) {
        war_sector_data *r = war_sector_data_side(1 + s % 2, (s / 2) % 64, (s / 128) % 64);
        for (int32_t i = 0; i < WAR_SECTOR_TARGETS; i++) {
            if (r->air_count < WAR_SECTOR_TARGETS)
                r->air[r->air_count++] = &any[(s * 16 + i) % BENCH_LEADS]->own_target;
            if (r->ground_count < WAR_SECTOR_TARGETS)
                r->ground[r->ground_count++] = &any[2 * BENCH_LEADS + (s * 16 + i) % BENCH_LEADS]->own_target;
        }
    }
}

void BM_WarUpdate(benchmark::State &state)
{
    bench_world();
    for (auto _ : state) {
        frame_count = (int32_t)state.range(0);
        game_time += 10;
        war_update();
    }
    state.SetLabel(state.range(0) == 0 ? "search frame" : "ordinary frame");
    war_release_all();
    mobobj_init();
    tasks_free_all();
}
BENCHMARK(BM_WarUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

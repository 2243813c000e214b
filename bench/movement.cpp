// Drone movement steps every drone once per simulation step, up to eight
// steps a frame with time acceleration: one movement_update with the whole
// pool of 400 drones must stay under 1 ms on one core. The drones drive,
// sail and fly long routes over the sample world of Korea: vehicle columns,
// trains, helicopters, jets and ships, started as a flight starts them.
#include <benchmark/benchmark.h>

#include "source/drone/drone.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

constexpr int32_t FOOT = 256;
constexpr int32_t HELI_TYPE = 100; // object types given the classes here
constexpr int32_t SHIP_TYPE = 101;
constexpr int32_t JET_TYPE = 102;

void route(drone *d, int32_t x, int32_t z, int32_t altitude, int32_t speed)
{
    for (int32_t i = 0; i < 4; i++) {
        waypoint *wp = waypoint_append(d);
        wp->x = x + (i % 2) * 400000;
        wp->z = z + i * 300000;
        wp->altitude = altitude;
        wp->speed = speed;
    }
}

void prepare()
{
    static bool done;
    if (done)
        return;
    done = true;
    terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
    objtype_init();
    objtype_set_class(HELI_TYPE, DRONE_CLASS_HELICOPTER, MOVE_KIND_HELICOPTER, SHIP_KIND_NONE);
    objtype_set_class(SHIP_TYPE, DRONE_CLASS_SHIP, MOVE_KIND_OTHER, 3);
    objtype_set_class(JET_TYPE, DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, SHIP_KIND_NONE);
    const terrainshot_camera place = terrainshot_cameras(zone_layout::KOREA)[1];
    int32_t x0 = place.x_ft * FOOT, z0 = place.z_ft * FOOT;
    task *t = task_alloc();
    task_set_type(t, 0);
    task_set_side(t, 2);
    for (int32_t i = 0; i < DRONES_MAX; i++) {
        drone *d = task_add_drone(t);
        int32_t x = x0 + (i % 20) * 60000, z = z0 + (i / 20) * 60000;
        switch (i % 5) {
        case 0:
            d->drone_class = DRONE_CLASS_VEHICLE;
            route(d, x, z, 0, 4320);
            break;
        case 1:
            d->drone_class = DRONE_CLASS_TRAIN;
            route(d, x, z, 0, 8640);
            break;
        case 2:
            d->drone_class = DRONE_CLASS_HELICOPTER;
            d->object.shape = HELI_TYPE;
            route(d, x, z, 2000 * FOOT, 43200);
            break;
        case 3:
            d->drone_class = DRONE_CLASS_FIXED_WING;
            d->object.shape = JET_TYPE;
            route(d, x, z, 6000 * FOOT, 172800);
            break;
        default:
            d->drone_class = DRONE_CLASS_SHIP;
            d->object.shape = SHIP_TYPE;
            route(d, x, z, 0, 8640);
            break;
        }
    }
    frame_dt = 0.05;
    frame_dt_fixed = 107374182;
    game_time = 0;
    movement_start();
    movement_update(); // every drone started
}

void BM_movement_update_400(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        movement_update();
        game_time += 10;
        benchmark::DoNotOptimize(drone_pool[0].position.x);
    }
}
BENCHMARK(BM_movement_update_400);

} // namespace

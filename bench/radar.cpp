// A radar tick over the sample zone with the most ground objects: the world
// scan and the 35 nm search picture with 200 enemy fighters ahead, and the
// scan and the 10 nm ground map over the zone's objects, with the
// designation's update after each. The goal: under 2 ms a tick on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/maths/matrix.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/radar/tarscan.h"
#include "source/weapons/winfo.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

constexpr int32_t FOOT = 256, SECTOR = 1 << 22, MIG29 = 234, FIGHTERS = 200;

int32_t ground_objects()
{
    int32_t n = 0;
    for (const gndobj_list &l : gndobj_cells)
        n += l.count;
    return n;
}

// The zone with the most ground objects, opened; the sector holding the
// most of them within the map's reach is where the player flies.
struct radar_world_fixture {
    obj_position own{};
    std::array<drone, FIGHTERS> fighters{};
    radar_world_fixture()
    {
        int best = 0, most = -1;
        for (int z = 0; z < (int)std::size(zone_layout::zones); z++) {
            terrainshot_open(zone_layout::zones[z].folder);
            const int32_t n = ground_objects();
            if (n > most) {
                most = n;
                best = z;
            }
            terrainshot_close();
        }
        terrainshot_open(zone_layout::zones[best].folder);
        winfo_init();
        int32_t densest = 0, cell_most = -1;
        for (int32_t c = 0; c < GNDOBJ_CELLS * GNDOBJ_CELLS; c++)
            if (gndobj_cells[c].count > cell_most) {
                cell_most = gndobj_cells[c].count;
                densest = c;
            }
        // Two sectors short of the densest one, heading at it (north).
        own.x = (densest / GNDOBJ_CELLS) * SECTOR + SECTOR / 2;
        own.z = (densest % GNDOBJ_CELLS) * SECTOR - SECTOR;
        own.altitude = 8000 * FOOT;
        matrix_from_angles(0, 0, 0, &own.matrix);
        player_position = &own;
        cockpit_data.heading = cockpit_data.pitch = cockpit_data.roll = 0;
        mobobj_init();
        for (int32_t k = 0; k < FIGHTERS; k++) {
            drone &d = fighters[k];
            d.drone_class = DRONE_CLASS_FIXED_WING;
            d.position.x = own.x + (k % 20 - 10) * 6000 * FOOT;
            d.position.z = own.z + (20000 + (k / 20) * 18000) * FOOT;
            d.position.altitude = (6000 + (k % 7) * 1000) * FOOT;
            matrix_identity(&d.position.matrix);
            d.object.shape = MIG29;
            d.object.position = &d.position;
            d.object.state = 2 << TARGET_SIDE_SHIFT;
            d.object.owner_kind = OWNER_DRONE;
            d.object.owner = &d;
            mobobj_insert(&d.object);
        }
        radar_initialise();
        radar_on = 1;
    }
};

radar_world_fixture &world()
{
    static radar_world_fixture w;
    return w;
}

void tick()
{
    radar_lists_empty();
    tarscan_update(player_position);
    if (radar_ground_mode)
        gndradar_update(player_position);
    else
        airradar_update();
    auto_target_update();
}

void BM_RadarTickSearch35(benchmark::State &state)
{
    world();
    radar_air_mode = 1;
    radar_ground_mode = 0;
    radar_mode = RADAR_TWS;
    radar_saved_range_nm = 35;
    radar_set_range_params(RADAR_TWS);
    for (auto _ : state)
        tick();
    state.counters["contacts"] = radar_air_contact_count;
}

void BM_RadarTickGroundMap10(benchmark::State &state)
{
    world();
    radar_air_mode = 0;
    radar_ground_mode = 1;
    radar_ground_frozen = 0;
    radar_ground_range_nm = 10;
    radar_ground_range_units = 10 * 1555456;
    for (auto _ : state)
        tick();
    state.counters["candidates"] = radar_ground_candidate_count;
    state.counters["contacts"] = radar_ground_contact_count;
}

} // namespace

BENCHMARK(BM_RadarTickSearch35)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RadarTickGroundMap10)->Unit(benchmark::kMicrosecond);

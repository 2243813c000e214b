// The war model's step runs once per simulation step: with 2,000 gameplay
// objects in the grid, every AAA and SAM slot of the 4 x 4 sectors around
// the player filled and each of those holding a target in range, and four
// tank battles of eight armed tanks a side (T-62s against M1A1s firing their
// guns at each other over the sample world of Korea), one war_update must
// stay well under 1 ms on one core.
#include <benchmark/benchmark.h>

#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "source/drone/battle.h"
#include "source/drone/drone.h"
#include "source/drone/objtype.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/gameplay.h"
#include "source/models/models.h"
#include "source/warmodel/battle.h"
#include "source/warmodel/war.h"
#include "source/weapons/rounds.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

constexpr int32_t SECTOR = 1 << 22;
constexpr int32_t PLAYER_SECTOR = 30;
constexpr int32_t WEAPON = 60;
constexpr int32_t ALLIED_TANK = 244; // M1A1 Abrams
constexpr int32_t ENEMY_TANK = 90;   // T62

int32_t flat(int32_t, int32_t)
{
    return 0;
}

std::vector<gndobj_entry> entries(GAMEPLAY_OBJECTS_MAX);
obj_position player{};

void fill_grid()
{
    gameplay_world.terrain_height = flat;
    gameplay_clear_sectors();
    weapon_info[WEAPON].launch_class = LAUNCH_SAM;
    weapon_info[WEAPON].max_range = 0x800000;
    player.x = PLAYER_SECTOR * SECTOR + SECTOR / 2;
    player.z = PLAYER_SECTOR * SECTOR + SECTOR / 2;
    player_position = &player;
    int32_t n = 0;
    for (int32_t sx = 0; sx < 62 && n < GAMEPLAY_OBJECTS_MAX; sx++)
        for (int32_t sz = 0; sz < 62 && n < GAMEPLAY_OBJECTS_MAX; sz++) {
            const int32_t side = 1 + (sx + sz) % 2;
            gameplay_set_side(side, sx * SECTOR, sz * SECTOR);
            for (int32_t type = GAMEPLAY_AAA; type <= GAMEPLAY_APC && n < GAMEPLAY_OBJECTS_MAX; type++)
                for (int32_t slot = 0; slot < gameplay_type_slots[type] && n < GAMEPLAY_OBJECTS_MAX; slot++) {
                    const int32_t x = sx * SECTOR + 256 * (100 + 40 * slot), z = sz * SECTOR + 256 * (100 + 40 * type);
                    gameplay_add_object(type, x, z);
                    gameplay_object &o = gameplay_objects[n];
                    gndobj_entry &e = entries[n++];
                    e.shape = 84;
                    e.flags = (uint16_t)(side << 1);
                    if (type <= GAMEPLAY_SAM) {
                        o.ground_target = target_new_ground_object(&e, x, z, 0);
                        const int32_t aim[3] = {x + 20000, z, 40000};
                        o.current_target = target_new_point(aim);
                    }
                }
        }
}

// Four cells of eight tanks a side, each drone at its target waypoint with
// its battle gun loaded.
void fill_battles()
{
    tasks_free_all();
    for (int32_t cell = 1; cell <= 4; cell++)
        for (int32_t side : {SIDE_ALLIED, SIDE_ENEMY}) {
            task *t = task_alloc();
            task_set_side(t, side);
            task_set_battle_cell(t, cell);
            for (int32_t i = 0; i < 8; i++) {
                drone *d = task_add_drone(t);
                drone_set_object_type(d, side == SIDE_ALLIED ? ALLIED_TANK : ENEMY_TANK);
                for (int32_t w = 0; w < 3; w++) {
                    waypoint *wp = waypoint_append(d);
                    wp->type = w == 1 ? WAYPOINT_TARGET : 2;
                    wp->x = (20 + cell) * SECTOR + i * 5000 + side * 200000;
                    wp->z = 20 * SECTOR + w * 300000;
                    wp->speed = 3000;
                }
                d->current_waypoint = d->first_waypoint->next;
                d->position.x = d->current_waypoint->x;
                d->position.z = d->current_waypoint->z;
                d->flags &= ~(uint32_t)(DRONE_FLAG_ADVANCING | DRONE_FLAG_REACTING);
            }
        }
    battle_cells_init();
}

// The shells the guns fire land in the rounds' own step, not here: the
// pool is emptied, untimed, before it fills.
void free_rounds()
{
    for (weapon_round &r : round_pool)
        if (r.type != 0)
            round_free(&r);
}

// The world the shells fly over and the weapon and object-type tables,
// loaded by the first run.
bool open_world()
{
    terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
    winfo_init();
    rounds_init();
    objtype_init();
    return true;
}

void war_step(benchmark::State &state)
{
    static const bool world_open = open_world();
    benchmark::DoNotOptimize(world_open);
    free_rounds();
    fill_grid();
    fill_battles();
    game_time = 100000;
    int64_t shots = 0;
    for (auto _ : state) {
        war_update();
        frame_count++;
        game_time += 20;
        if (rounds_in_use >= ROUND_POOL_SIZE / 2) {
            state.PauseTiming();
            shots += rounds_in_use;
            free_rounds();
            state.ResumeTiming();
        }
    }
    state.counters["shells"] = benchmark::Counter((double)(shots + rounds_in_use), benchmark::Counter::kAvgIterations);
}
BENCHMARK(war_step)->Unit(benchmark::kMicrosecond);

} // namespace

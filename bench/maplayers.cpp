// The planner map's layers redrawn whole over Cyprus's sample world (one
// core, a 640x480 bitmap): the ground (terrain map), and the overlay (grid,
// compass rose, ILS fans, names, then the territory tint and site symbols of
// all 4,096 sectors), at scales 256, 20,000 and 209,715 world units a pixel,
// turned and not. Goal: under 100 ms a layer ("ms" counter); at 256 a tint
// disc's radius reaches 2,048,000 pixels.
#include <benchmark/benchmark.h>

#include "library/3dvisual/mapview.h"
#include "library/graphics/screen.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/maps/mapkey.h"
#include "source/menus/maps/maplayer.h"
#include "source/menus/maps/mapview.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

void open_map()
{
    static bool opened;
    if (opened)
        return;
    terrainshot_open(zone_layout::zones[2].folder); // Cyprus
    static screen_record *screen = screen_create(640, 480);
    screen_select(screen);
    // A front down the middle of the zone, allied to the west, with a ring
    // of AAA and SAM sites along it.
    for (int32_t x = 0; x < GAMEPLAY_SECTORS; x++)
        for (int32_t z = 0; z < GAMEPLAY_SECTORS; z++)
            gameplay_set_side(x < 32 ? GAMEPLAY_SIDE_ALLIED : GAMEPLAY_SIDE_ENEMY, x << 22, z << 22);
    gameplay_front_distance_build();
    for (int32_t z = 0; z < GAMEPLAY_SECTORS; z += 4)
        for (int32_t type : {GAMEPLAY_AAA, GAMEPLAY_SAM})
            for (int32_t x : {30, 33})
                gameplay_add_object(type, (x << 22) + 0x100000, (z << 22) + 0x100000);
    for (int32_t &flag : map_key_flags)
        flag = 1;
    map_key_flags[MAP_KEY_OTHER_ROUTES] = 0;
    opened = true;
}

const int32_t scales[3] = {256, 20000, 209715};

void set_view(const benchmark::State &state)
{
    map_view_set(0x7800000, 0x7800000, scales[state.range(0)], state.range(1) ? 0x20000000u : 0u);
    map_transform_setup();
}

void BM_MapGroundLayer(benchmark::State &state)
{
    open_map();
    set_view(state);
    for (auto _ : state) {
        mapview_set_origin(&MAPVIEW_PLANNER);
        map_transform_setup();
        mapview_draw();
    }
    state.counters["ms"] = benchmark::Counter((double)state.iterations() / 1000.0,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MapOverlayLayer(benchmark::State &state)
{
    open_map();
    set_view(state);
    for (auto _ : state) {
        screen_clear(0);
        map_draw_ils_fans();
        map_draw_airfield_names();
        map_draw_grid();
        map_draw_compass_rose();
        for (int32_t pass = 0; pass < 2; pass++)
            for (int32_t y = 0; y < GAMEPLAY_SECTORS; y++)
                for (int32_t x = 0; x < GAMEPLAY_SECTORS; x++) {
                    if (pass == 0) {
                        map_cell_tint_allied(x, y);
                        continue;
                    }
                    map_cell_tint_enemy(x, y);
                    map_draw_cell_symbols(x, y);
                }
    }
    state.counters["ms"] = benchmark::Counter((double)state.iterations() / 1000.0,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_MapGroundLayer)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapOverlayLayer)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

// The simulator's queries of the world's objects, on the sample Korea: a
// line of sight (at most 15 height queries), a weapon's segment against the
// ground objects around an airfield, and radius searches and segment hits
// through a grid of 1,000 mobile objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/terrlos.h"
#include "library/maths/matrix.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

// Coordinates are in units of 1/256 ft.
constexpr int32_t FOOT = 256;

// The static flag opens the zone once for all four benchmarks; it is never closed.
void open_korea()
{
    static bool opened;
    if (!opened) {
        terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
        opened = true;
    }
}

const zone_layout::airfield &osan() { return zone_layout::zones[zone_layout::KOREA].airfields[0]; }

void BM_LineOfSight(benchmark::State &state)
{
    open_korea();
    int32_t k = 0, clear = 0;
    for (auto _ : state) {
        // Start x steps 1,000 ft over 256 positions, from 300,000 to 555,000 ft; the end lies
        // 200,000 ft along x, 150,000 ft along the second axis and 200 ft lower.
        const int32_t a[3] = {(300000 + (k & 255) * 1000) * FOOT, 500000 * FOOT, 500 * FOOT};
        const int32_t b[3] = {a[0] + 200000 * FOOT, a[1] + 150000 * FOOT, 300 * FOOT};
        // Summing the results and passing the sum to DoNotOptimize keeps the calls from being
        // removed.
        clear += terrain_los(a, b, 3);
        k++;
    }
    benchmark::DoNotOptimize(clear);
}

void BM_GroundSegmentHit(benchmark::State &state)
{
    open_korea();
    int32_t hit[3], k = 0;
    for (auto _ : state) {
        // Start x runs from 3,000 ft below the airfield centre to 3,300 ft above it in 100 ft
        // steps; the segment falls from 20 ft to the ground over 3,000 ft.
        const int32_t a[3] = {(osan().centre.x - 3000 + (k & 63) * 100) * FOOT, (osan().centre.z + 1500) * FOOT, 20 * FOOT};
        const int32_t b[3] = {a[0], a[1] - 3000 * FOOT, 0};
        benchmark::DoNotOptimize(gndobj_segment_hit(a, b, hit, nullptr));
        k++;
    }
}

// Each object lives in its own heap block, so the addresses handed to the grid stay fixed while
// the vectors grow.
struct grid_of_objects {
    std::vector<std::unique_ptr<obj_position>> positions;
    std::vector<std::unique_ptr<obj_instance>> nodes;
    grid_of_objects()
    {
        mobobj_init();
        uint32_t r = 12345;
        for (int i = 0; i < 1000; i++) {
            auto p = std::make_unique<obj_position>();
            // A fixed-seed linear congruential step places every object in x and z
            // 0x6000000..0x9FFFFFF, around the searches' centre at 0x8000000, and below 20,000 ft.
            r = r * 1103515245u + 12345u;
            p->x = (int32_t)(0x6000000 + (r >> 8) % 0x4000000);
            r = r * 1103515245u + 12345u;
            p->z = (int32_t)(0x6000000 + (r >> 8) % 0x4000000);
            p->altitude = (int32_t)((r >> 4) % (20000 * FOOT));
            matrix_identity(&p->matrix);
            auto n = std::make_unique<obj_instance>();
            obj3d_build_instance(34, n.get(), p.get(), nullptr);
            mobobj_insert(n.get());
            positions.push_back(std::move(p));
            nodes.push_back(std::move(n));
        }
    }
    // Emptying the grid here leaves no link to objects freed with the struct.
    ~grid_of_objects() { mobobj_init(); }
};

void BM_MobileSearch(benchmark::State &state)
{
    open_korea();
    grid_of_objects grid;
    const int32_t centre[3] = {0x8000000, 0x8000000, 5000 * FOOT};
    for (auto _ : state) {
        int32_t found = 0;
        // The first call passes 0 and later ones pass 1; the count ends when the search returns
        // null.
        for (obj_instance *o = mobobj_search(centre, 30000 * FOOT, 0); o != nullptr; o = mobobj_search(centre, 30000 * FOOT, 1))
            found++;
        benchmark::DoNotOptimize(found);
    }
}

void BM_MobileSegmentHit(benchmark::State &state)
{
    open_korea();
    grid_of_objects grid;
    int32_t k = 0;
    for (auto _ : state) {
        // The segment climbs from 5,000 to 8,000 ft diagonally across the objects' square; its
        // start steps 0x10000 along x over 256 positions.
        const int32_t a[3] = {0x7000000 + (k & 255) * 0x10000, 0x7000000, 5000 * FOOT};
        const int32_t b[3] = {a[0] + 0x1000000, a[1] + 0x1000000, 8000 * FOOT};
        benchmark::DoNotOptimize(mobobj_segment_hit(a, b, nullptr, nullptr));
        k++;
    }
}

} // namespace

BENCHMARK(BM_LineOfSight);
BENCHMARK(BM_GroundSegmentHit);
BENCHMARK(BM_MobileSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MobileSegmentHit)->Unit(benchmark::kMicrosecond);

// The parts of the 3D frame that run for every polygon and every listed
// thing: the clip-and-project front ends (a polygon wholly inside costs the
// coding and the projection only; one crossing the frustum one division per
// cut), the 3D line clip, and the depth list filled to its 7,200 entries and
// flushed.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "library/3dvisual/clip.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/line3d.h"
#include "library/3dvisual/view.h"

namespace {

// Value-initialising the vertex leaves every other field zero, so next is null and a vertex ends a
// list until it is linked; the shade is the same for every vertex.
clip_vertex bench_vertex(int32_t x, int32_t depth, int32_t height)
{
    clip_vertex v{};
    v.x = x;
    v.depth = depth;
    v.height = height;
    v.shade = 0x40000000;
    return v;
}

// Returns 256 four-vertex polygons from a fixed seed, so each run clips the same set; with span
// 20000, x and height fall in -20000..20000 and depth in -5000..40000, so many polygons reach past
// the viewport or to negative depth.
std::vector<std::vector<clip_vertex>> bench_polygons(int32_t span)
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int32_t> coordinate(-span, span), depth(-span / 4, 2 * span);
    std::vector<std::vector<clip_vertex>> polygons(256);
    for (std::vector<clip_vertex> &p : polygons) {
        for (int i = 0; i < 4; i++)
            p.push_back(bench_vertex(coordinate(random), depth(random), coordinate(random)));
        // Linking happens only after all four push_backs, because a push_back may reallocate and
        // leave earlier next pointers dangling.
        for (size_t i = 0; i + 1 < p.size(); i++)
            p[i].next = &p[i + 1];
    }
    return polygons;
}

void BM_clip3d_colour_poly_inside(benchmark::State &state)
{
    // The viewport is set again in each benchmark, so the result does not depend on which ran
    // before.
    view3d_set_viewport(0, 0, 640, 480);
    std::vector<clip_vertex> quad = {bench_vertex(-100, 1000, -100), bench_vertex(100, 1000, -100),
                                     bench_vertex(100, 1200, 100), bench_vertex(-100, 1200, 100)};
    for (size_t i = 0; i + 1 < quad.size(); i++)
        quad[i].next = &quad[i + 1];
    for (auto _ : state)
        benchmark::DoNotOptimize(clip3d_colour_poly(quad.data()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_clip3d_colour_poly_inside);

void BM_clip3d_colour_poly_crossing(benchmark::State &state)
{
    view3d_set_viewport(0, 0, 640, 480);
    std::vector<std::vector<clip_vertex>> polygons = bench_polygons(20000);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(clip3d_colour_poly(polygons[i++ & 255].data()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_clip3d_colour_poly_crossing);

void BM_line3d_clip(benchmark::State &state)
{
    view3d_set_viewport(0, 0, 640, 480);
    std::vector<std::vector<clip_vertex>> ends = bench_polygons(20000);
    size_t i = 0;
    for (auto _ : state) {
        std::vector<clip_vertex> &e = ends[i++ & 255];
        // The ends are copied each pass, so the stored polygons stay the same for every pass
        // whatever line3d_clip does through its pointers.
        clip_vertex a = e[0], b = e[1];
        benchmark::DoNotOptimize(line3d_clip(&a, &b));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_line3d_clip);

// This drawer does nothing, so the flush measures the list's own work and no drawing.
void bench_skip(depth_entry *) {}

void BM_depthlist_full_frame(benchmark::State &state)
{
    for (depth_drawer &d : depthlist_drawers)
        d = bench_skip;
    std::mt19937 random(5);
    // Distances are drawn once from a fixed seed, some negative, so the generator is never timed.
    std::uniform_int_distribution<int32_t> distance(-0x100000, 0x5000000);
    std::vector<int32_t> distances(DEPTH_MAX_ENTRIES);
    for (int32_t &d : distances)
        d = distance(random);
    for (auto _ : state) {
        // Each frame starts from an empty list and takes exactly DEPTH_MAX_ENTRIES entries.
        depthlist_reset();
        for (int32_t d : distances) {
            depth_entry *e = depthlist_alloc();
            e->type = DEPTH_SMOKE;
            e->distance = d;
            depthlist_insert(e);
        }
        depthlist_flush();
    }
    // Items count entries, 7,200 per frame, so the rate is per listed thing.
    state.SetItemsProcessed(state.iterations() * DEPTH_MAX_ENTRIES);
}
BENCHMARK(BM_depthlist_full_frame);

} // namespace

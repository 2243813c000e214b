// The software 3D board at 640x480: fill rate of full-screen triangles in
// megapixels per second, small triangles per second, whole frames of small
// triangles, and the cost of presenting a frame, on 1, 2, 4 and all cores
// (the caller's thread and cores - 1 workers). The boards the renderer was
// written for filled about 45 Mpixel/s; the goals here are at least 200 on
// one core with bilinear 8-bit textures, fog and blending, 1,000 on eight
// cores, at least 1.8 times the one-core figure on two, 4 million small
// triangles a second on eight cores and a present of at most 0.1 ms.
#include "platform/board/board.h"
#include "platform/board/glide.h"
#include "platform/host/gamma.h"
#include "platform/host/present.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

int opened_workers = -1; // the workers of the open board; -1 closed

int all_cores()
{
    int n = (int)std::thread::hardware_concurrency();
    return n < 1 ? 1 : n;
}

uint8_t texels[2][64 * 64];

// Opens the board with cores - 1 workers (again when the count differs),
// with two 64x64 textures of 8-bit indexes, a palette and a fog table.
void open_board(int cores)
{
    if (opened_workers == cores - 1)
        return;
    if (opened_workers >= 0)
        grGlideShutdown();
    board_set_threads(cores - 1);
    GrHwConfiguration hw;
    grGlideInit();
    if (!grSstQueryHardware(&hw))
        std::abort();
    grSstSelect(0);
    grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_RGBA, GR_ORIGIN_UPPER_LEFT,
                 2, 1);
    opened_workers = cores - 1;

    uint32_t seed = 1;
    for (auto &texture : texels)
        for (uint8_t &t : texture) {
            seed = seed * 1103515245u + 12345u;
            t = (uint8_t)(seed >> 16);
        }
    uint32_t palette[256];
    for (int i = 0; i < 256; i++)
        palette[i] = (uint32_t)(i << 16 | (255 - i) << 8 | (i * 7 & 255));
    for (int k = 0; k < 2; k++) {
        GrTexInfo info{GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, texels[k]};
        grTexDownloadMipMap(GR_TMU0, (FxU32)k * 4096, GR_MIPMAPLEVELMASK_BOTH, &info);
    }
    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, palette);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
    grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_FUNCTION_LOCAL,
                 GR_COMBINE_FACTOR_ZERO, FXFALSE, FXFALSE);
    GrFog_t fog[GR_FOG_TABLE_SIZE];
    guFogGenerateExp2(fog, 0.000035f);
    grFogTable(fog);
    grFogColorValue(0xDAE3E400);
    grGammaCorrectionValue(0.8f);
}

void texture_source(int k)
{
    GrTexInfo info{GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, texels[k]};
    grTexSource(GR_TMU0, (FxU32)k * 4096, GR_MIPMAPLEVELMASK_BOTH, &info);
}

GrVertex corner(float x, float y, float oow, float s, float t, float shade)
{
    GrVertex v{};
    v.x = x + 786432.0f;
    v.y = y + 786432.0f;
    v.r = v.g = v.b = shade;
    v.a = 255;
    v.oow = oow;
    v.tmuvtx[0] = {s * oow, t * oow, oow};
    return v;
}

// Two triangles covering the screen, seen in perspective: far at the top.
void draw_screen()
{
    GrVertex v[4] = {corner(0, 0, 1.0f / 30000, 0, 0, 255), corner(640, 0, 1.0f / 30000, 2560, 0, 200),
                     corner(640, 480, 1.0f / 2, 2560, 2560, 120), corner(0, 480, 1.0f / 2, 0, 2560, 60)};
    grDrawTriangle(&v[0], &v[1], &v[2]);
    grDrawTriangle(&v[2], &v[3], &v[0]);
}

// Arguments: the span routines (2 AVX-512, 1 AVX2, 0 portable) and the
// cores that draw.
void prepare(benchmark::State &state)
{
    open_board((int)state.range(1));
    if (board_select_spans((int)state.range(0)) != state.range(0))
        state.SkipWithError("the processor lacks these instructions");
}

// Bilinear 8-bit texture times vertex colour, table fog, alpha blending.
void textured_fog_blend_state()
{
    texture_source(0);
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grConstantColorValue(0x000000C0);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
    grFogMode(GR_FOG_WITH_TABLE);
}

// Full screens, each finished before the next (so the time holds all the
// drawing, not only the queueing).
void run_screens(benchmark::State &state)
{
    for (auto _ : state) {
        draw_screen();
        board_finish();
    }
    double pixels = 640.0 * 480.0 * (double)state.iterations();
    state.counters["Mpixel/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}

void BM_TexturedFogBlend(benchmark::State &state)
{
    prepare(state);
    textured_fog_blend_state();
    run_screens(state);
}

// Vertex colours only (fog is on but the board's table fog is applied to
// every drawing once set, as the renderer leaves it).
void BM_Gouraud(benchmark::State &state)
{
    prepare(state);
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grConstantColorValue(0x000000FF);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    grFogMode(GR_FOG_WITH_TABLE);
    run_screens(state);
}

// An 8x8 right triangle lights 28 pixel centres: 7 + 6 + ... + 1 in its
// rows, the centres on the long edge being outside.
const double small_triangle_pixels = 28;

// Small textured triangles, the texture changing with each, as terrain and
// shapes are drawn: the cost of setting up a triangle.
void BM_SmallTriangles(benchmark::State &state)
{
    prepare(state);
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grConstantColorValue(0x000000FF);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    grFogMode(GR_FOG_WITH_TABLE);
    int64_t triangles = 0;
    for (auto _ : state) {
        for (int y = 0; y < 480; y += 8)
            for (int x = 0; x < 640; x += 8) {
                texture_source(x / 8 & 1);
                GrVertex a = corner((float)x, (float)y, 0.001f, 0, 0, 200);
                GrVertex b = corner((float)x + 8, (float)y, 0.001f, 256, 0, 200);
                GrVertex c = corner((float)x, (float)y + 8, 0.001f, 0, 256, 200);
                grDrawTriangle(&a, &b, &c);
                triangles++;
            }
        board_finish();
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter((double)triangles * small_triangle_pixels / 1e6, benchmark::Counter::kIsRate);
    state.counters["Mtriangle/s"] = benchmark::Counter((double)triangles / 1e6, benchmark::Counter::kIsRate);
}

// Whole frames: a clear, then the given number of small textured, fogged,
// blended triangles scattered over the screen (a texture for every two, as
// terrain squares are drawn), then the swap. Arguments: triangles, cores.
void BM_Frame(benchmark::State &state)
{
    const int count = (int)state.range(0);
    open_board((int)state.range(1));
    board_select_spans(BOARD_SPANS_AVX512);
    textured_fog_blend_state();
    std::vector<GrVertex> corners;
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < count; i++) {
        float x = (float)((next() >> 8) % 632), y = (float)((next() >> 8) % 472);
        float oow = 1.0f / (float)(50 + (next() >> 8) % 20000);
        corners.push_back(corner(x, y, oow, 0, 0, 220));
        corners.push_back(corner(x + 8, y, oow, 256, 0, 180));
        corners.push_back(corner(x, y + 8, oow, 0, 256, 140));
    }
    for (auto _ : state) {
        grBufferClear(0x40608000, 0, 0xFFFF);
        for (int i = 0; i < count; i++) {
            if ((i & 1) == 0)
                texture_source(i >> 1 & 1);
            grDrawTriangle(&corners[3 * i], &corners[3 * i + 1], &corners[3 * i + 2]);
        }
        grBufferSwap(1);
    }
    double triangles = (double)count * (double)state.iterations();
    state.counters["Mtriangle/s"] = benchmark::Counter(triangles / 1e6, benchmark::Counter::kIsRate);
    state.counters["Mpixel/s"] =
        benchmark::Counter(triangles * small_triangle_pixels / 1e6, benchmark::Counter::kIsRate);
    state.counters["frame/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// A swap with the board's output on: the queue is empty, so this is the
// present alone (the picture handed to the window).
void BM_Present(benchmark::State &state)
{
    open_board(1);
    grSstControl(GR_CONTROL_ACTIVATE);
    for (auto _ : state)
        grBufferSwap(1);
    grSstControl(GR_CONTROL_DEACTIVATE);
}

// The gamma applied when the window (or a dump) takes the picture, by each
// routine: 0 portable, 1 AVX-512 VBMI.
void BM_PictureGamma(benchmark::State &state)
{
    const host_gamma_fn routines[] = {host_gamma_portable, host_gamma_vbmi};
    const bool available[] = {true, host_gamma_vbmi_available()};
    if (!available[state.range(0)]) {
        state.SkipWithError("the processor lacks these instructions");
        return;
    }
    std::vector<uint32_t> src(640 * 480), dst(640 * 480);
    for (size_t i = 0; i < src.size(); i++)
        src[i] = (uint32_t)(i * 2654435761u);
    uint8_t table[256];
    for (int i = 0; i < 256; i++)
        table[i] = (uint8_t)(255 - i);
    for (auto _ : state) {
        routines[state.range(0)](table, src.data(), dst.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
    }
}

// Each span kind on one core; the best on 1, 2, 4 and all cores.
void span_and_core_args(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"spans", "cores"});
    b->Args({BOARD_SPANS_AVX2, 1})->Args({BOARD_SPANS_PORTABLE, 1});
    for (int cores : {1, 2, 4})
        if (cores < all_cores())
            b->Args({BOARD_SPANS_AVX512, cores});
    b->Args({BOARD_SPANS_AVX512, all_cores()});
}

void frame_args(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"triangles", "cores"});
    for (int triangles : {10000, 50000}) {
        for (int cores : {1, 2, 4})
            if (cores < all_cores())
                b->Args({triangles, cores});
        b->Args({triangles, all_cores()});
    }
}

} // namespace

BENCHMARK(BM_TexturedFogBlend)->Apply(span_and_core_args)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gouraud)->Apply(span_and_core_args)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallTriangles)->Apply(span_and_core_args)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame)->Apply(frame_args)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureGamma)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

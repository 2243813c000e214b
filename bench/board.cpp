// Fill rate of the software 3D board: full-screen triangles at 640x480 on
// one core, in megapixels per second. The boards the renderer was written
// for filled about 45; the goal here is at least 200 with bilinear 8-bit
// textures, fog and blending.
#include "platform/board/board.h"
#include "platform/board/glide.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

bool board_opened;

void open_board()
{
    if (board_opened)
        return;
    GrHwConfiguration hw;
    grGlideInit();
    if (!grSstQueryHardware(&hw))
        std::abort();
    grSstSelect(0);
    grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_RGBA, GR_ORIGIN_UPPER_LEFT,
                 2, 1);

    // A 64x64 texture of 8-bit indexes and a palette of them.
    std::vector<uint8_t> texels(64 * 64);
    uint32_t seed = 1;
    for (uint8_t &t : texels) {
        seed = seed * 1103515245u + 12345u;
        t = (uint8_t)(seed >> 16);
    }
    uint32_t palette[256];
    for (int i = 0; i < 256; i++)
        palette[i] = (uint32_t)(i << 16 | (255 - i) << 8 | (i * 7 & 255));
    GrTexInfo info{GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, texels.data()};
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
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
    board_opened = true;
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

void run(benchmark::State &state)
{
    for (auto _ : state)
        draw_screen();
    double pixels = 640.0 * 480.0 * (double)state.iterations();
    state.counters["Mpixel/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}

void select_spans(benchmark::State &state)
{
    open_board();
    if (board_select_spans((int)state.range(0)) != state.range(0))
        state.SkipWithError("the processor lacks these instructions");
}

// Bilinear 8-bit texture times vertex colour, table fog, alpha blending.
void BM_TexturedFogBlend(benchmark::State &state)
{
    select_spans(state);
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grConstantColorValue(0x000000C0);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
    grFogMode(GR_FOG_WITH_TABLE);
    run(state);
}

// Vertex colours only (fog is on but the board's table fog is applied to
// every drawing once set, as the renderer leaves it).
void BM_Gouraud(benchmark::State &state)
{
    select_spans(state);
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grConstantColorValue(0x000000FF);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    grFogMode(GR_FOG_WITH_TABLE);
    run(state);
}

// Small textured triangles of 32 pixels, the texture changing with each,
// as terrain and shapes are drawn: the cost of setting up a triangle.
void BM_SmallTriangles(benchmark::State &state)
{
    select_spans(state);
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    grFogMode(GR_FOG_WITH_TABLE);
    static uint8_t texels[64 * 64];
    GrTexInfo info{GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, texels};
    grTexDownloadMipMap(GR_TMU0, 4096, GR_MIPMAPLEVELMASK_BOTH, &info);
    int64_t triangles = 0;
    for (auto _ : state) {
        for (int y = 0; y < 480; y += 8)
            for (int x = 0; x < 640; x += 8) {
                grTexSource(GR_TMU0, (x / 8 & 1) * 4096, GR_MIPMAPLEVELMASK_BOTH, &info);
                GrVertex a = corner((float)x, (float)y, 0.001f, 0, 0, 200);
                GrVertex b = corner((float)x + 8, (float)y, 0.001f, 256, 0, 200);
                GrVertex c = corner((float)x, (float)y + 8, 0.001f, 0, 256, 200);
                grDrawTriangle(&a, &b, &c);
                triangles++;
            }
    }
    state.counters["Mpixel/s"] = benchmark::Counter((double)triangles * 32 / 1e6, benchmark::Counter::kIsRate);
    state.counters["Mtriangle/s"] = benchmark::Counter((double)triangles / 1e6, benchmark::Counter::kIsRate);
}

} // namespace

// Argument: the span routines, 2 AVX-512, 1 AVX2, 0 portable.
BENCHMARK(BM_TexturedFogBlend)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gouraud)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallTriangles)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

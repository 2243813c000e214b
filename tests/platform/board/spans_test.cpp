// The vector span routines give exactly the pixels of the portable ones,
// over every combination of the pipeline settings the board offers.
#include "board_fixture.h"

#include <cstring>

namespace {

// One generator feeds the textures, palette, flags and scenes. draw_scene reseeds it, so each
// scene's triangles, and the flags drawn after it, are the same on every run.
uint32_t seed = 99;
uint32_t next() { return seed = seed * 1103515245u + 12345u; }
// Maps bits 8 to 23 of the next value onto lo..hi, with both ends included.
float uniform(float lo, float hi) { return lo + (hi - lo) * (float)(next() >> 8 & 0xFFFF) / 65535.0f; }

struct setting {
    int colour_function, colour_factor, colour_local, colour_other;
    int alpha_function, alpha_local, alpha_other;
    bool textured, alpha_index, wrap, fog, blend, alpha_test;
};

void apply(const setting &s)
{
    // Only the scaling alpha functions get FACTOR_ONE and the others take none, which is why
    // alpha_forms carry no factor.
    int factor = s.alpha_function == GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL ||
                         s.alpha_function == GR_COMBINE_FUNCTION_SCALE_OTHER
                     ? GR_COMBINE_FACTOR_ONE
                     : GR_COMBINE_FACTOR_NONE;
    grColorCombine(s.colour_function, s.colour_factor, s.colour_local, s.colour_other, FXFALSE);
    grAlphaCombine(s.alpha_function, factor, s.alpha_local, s.alpha_other, FXFALSE);
    int clamp = s.wrap ? GR_TEXTURECLAMP_WRAP : GR_TEXTURECLAMP_CLAMP;
    // t gets the opposite clamp mode to s, so every scene mixes one wrapping axis and one clamping
    // axis.
    grTexClampMode(GR_TMU0, clamp, s.wrap ? GR_TEXTURECLAMP_CLAMP : GR_TEXTURECLAMP_WRAP);
    // Without blending the pixel is replaced: source one, destination zero.
    grAlphaBlendFunction(s.blend ? GR_BLEND_SRC_ALPHA : GR_BLEND_ONE,
                         s.blend ? GR_BLEND_ONE_MINUS_SRC_ALPHA : GR_BLEND_ZERO,
                         s.blend ? GR_BLEND_ZERO : GR_BLEND_ONE, GR_BLEND_ZERO);
    // The reference only matters once the scene loop has turned the alpha test on.
    grAlphaTestReferenceValue(s.alpha_test ? 90 : 0);
    grConstantColorValue(0x9060C0A0);
}

// Random triangles with wild attributes, some beyond the screen.
void draw_scene(uint32_t scene_seed)
{
    // Reseeding makes the 40 triangles depend only on scene_seed, so the portable and vector runs
    // draw the same ones.
    seed = scene_seed;
    for (int i = 0; i < 40; i++) {
        GrVertex v[3];
        float cx = uniform(-50, 690), cy = uniform(-50, 530);
        for (GrVertex &p : v) {
            // w ranges from 1 to 65535 and texture coordinates reach +-600, well past the texture.
            // Colours and alpha run from -30 to 290, beyond 0..255.
            float oow = 1.0f / uniform(1.0f, 65535.0f);
            p = biased(vertex(cx + uniform(-100, 100), cy + uniform(-100, 100), uniform(-30, 290), uniform(-30, 290),
                              uniform(-30, 290), uniform(-30, 290), oow, uniform(-600, 600),
                              uniform(-600, 600)));
        }
        grDrawTriangle(&v[0], &v[1], &v[2]);
    }
}

} // namespace

class SpansTest : public BoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpansTest, VectorAndPortableSpansAgree)
{
    const int kind = GetParam();
    // board_select_spans returns the kind it selected. A different kind means this one cannot run
    // here.
    if (board_select_spans(kind) != kind)
        GTEST_SKIP() << "the processor lacks these instructions";

    static uint8_t p8[64 * 64];
    static uint16_t ap88[32 * 32];
    for (uint8_t &t : p8)
        t = (uint8_t)(next() >> 16);
    // The index is 0..3. Index 0 keeps alpha 0 and the others get a random alpha, so the alpha
    // test has texels to drop.
    for (uint16_t &t : ap88) {
        uint8_t index = (uint8_t)(next() >> 16 & 3);
        t = (uint16_t)(index | (index ? (next() >> 16 & 0xFF00) : 0));
    }
    uint32_t palette[256];
    for (uint32_t &p : palette)
        p = next();
    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, palette);
    GrTexInfo p8_info{GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, p8};
    GrTexInfo ap88_info{GR_LOD_32, GR_LOD_32, GR_ASPECT_1x1, GR_TEXFMT_AP_88, ap88};
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &p8_info);
    grTexDownloadMipMap(GR_TMU0, 8192, GR_MIPMAPLEVELMASK_BOTH, &ap88_info);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    GrFog_t fog[GR_FOG_TABLE_SIZE];
    guFogGenerateExp2(fog, 0.00007f);
    grFogTable(fog);
    grFogColorValue(0x30A0F000);

    const int colour_forms[][4] = {
        {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT},
        {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT},
        {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE},
        {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE},
        {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE},
        {GR_COMBINE_FUNCTION_ZERO, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT},
    };
    const int alpha_forms[][3] = {
        {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT},
        {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT},
        {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE},
        {GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE},
        {GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT},
    };
    int differing = 0;
    // Scenes 0 to 29 cover each of the 6 x 5 colour and alpha pairs once. The run stops after
    // three scenes differ, which keeps failures short.
    for (int scene = 0; scene < 64 && differing < 3; scene++) {
        const int *c = colour_forms[scene % 6];
        const int *a = alpha_forms[(scene / 6) % 5];
        int flags = (int)(next() >> 16 & 31);
        setting s{c[0], c[1], c[2], c[3], a[0], a[1], a[2], true, (flags & 1) != 0,
                  (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0, (flags & 16) != 0};
        // Table fog and the alpha test stay on once set, as on the board.
        if (s.fog)
            grFogMode(GR_FOG_WITH_TABLE);
        if (s.alpha_test)
            grAlphaTestFunction(GR_CMP_GREATER);
        GrTexInfo &info = s.alpha_index ? ap88_info : p8_info;
        std::vector<uint32_t> frames[2];
        for (int vector = 0; vector < 2; vector++) {
            // Run 0 uses the portable spans and run 1 the kind under test, each starting from the
            // same clear, state and scene.
            board_select_spans(vector == 1 ? kind : BOARD_SPANS_PORTABLE);
            grBufferClear(0x10E07000, 0x33, 0);
            apply(s);
            grTexSource(GR_TMU0, s.alpha_index ? 8192 : 0, GR_MIPMAPLEVELMASK_BOTH, &info);
            draw_scene(1000 + (uint32_t)scene);
            uint32_t *p = back();
            // The whole back buffer is kept, stride padding included, so a span written past a
            // row's end also counts as a difference.
            frames[vector].assign(p, p + (size_t)BOARD_STRIDE_PIXELS * BOARD_HEIGHT);
        }
        int wrong = 0;
        for (size_t i = 0; i < frames[0].size(); i++)
            wrong += frames[0][i] != frames[1][i];
        differing += wrong != 0;
        EXPECT_EQ(wrong, 0) << "scene " << scene << " flags " << flags;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpansTest, ::testing::Values(BOARD_SPANS_AVX2, BOARD_SPANS_AVX512),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return info.param == BOARD_SPANS_AVX2 ? "Avx2" : "Avx512";
                         });

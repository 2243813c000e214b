// What the board's pixel pipeline makes of textures, combines, the alpha
// test, fog and blending.
#include "board_fixture.h"

#include <cmath>

namespace {

uint32_t palette_a[256], palette_b[256];

uint32_t colour_of(const uint32_t *palette, int index) { return palette[index] & 0x00FFFFFF; }

// A 64x64 texture of 8-bit indexes (i, j) -> index, at texture address 0.
template <typename F>
GrTexInfo download_p8(F index)
{
    static uint8_t texels[64 * 64];
    for (int j = 0; j < 64; j++)
        for (int i = 0; i < 64; i++)
            texels[j * 64 + i] = (uint8_t)index(i, j);
    GrTexInfo info{GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, texels};
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    return info;
}

int checker(int i, int j) { return (i * 7 + j * 13) & 255; }

// A screen square from (x, y), size pixels wide, with texture coordinates
// s0..s1 and t0..t1 (texture units) and one 1/w.
void draw_square(float x, float y, float size, float s0, float s1, float t0, float t1, float oow = 1,
                 float r = 255, float g = 255, float b = 255)
{
    GrVertex v[4] = {biased(vertex(x, y, r, g, b, 255, oow, s0, t0)),
                     biased(vertex(x + size, y, r, g, b, 255, oow, s1, t0)),
                     biased(vertex(x + size, y + size, r, g, b, 255, oow, s1, t1)),
                     biased(vertex(x, y + size, r, g, b, 255, oow, s0, t1))};
    grDrawPolygonVertexList(4, v);
}

void texture_colour_state()
{
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
    grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_FUNCTION_LOCAL,
                 GR_COMBINE_FACTOR_ZERO, FXFALSE, FXFALSE);
}

void blend_on()
{
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
}

} // namespace

class PipelineTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        for (int i = 0; i < 256; i++) {
            palette_a[i] = 0xFF000000u | rgb(i, 255 - i, i ^ 0x55);
            palette_b[i] = 0xFF000000u | rgb(255 - i, i / 2, 200);
        }
        grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, palette_a);
        grBufferClear(0, 0, 0);
    }
};

// Drawn one texel per pixel, every pixel centre falls on a texel centre and
// takes that texel exactly; beyond the texture, wrap repeats it and clamp
// holds its edge texels.
TEST_F(PipelineTest, TexelCentresGiveTheTexelWrappedOrClamped)
{
    texture_colour_state();
    download_p8(checker);
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrap" : "clamp");
        int mode = wrap ? GR_TEXTURECLAMP_WRAP : GR_TEXTURECLAMP_CLAMP;
        grTexClampMode(GR_TMU0, mode, mode);
        grBufferClear(0, 0, 0);
        // 128 pixels across texture units -128..384: texel = pixel - 32.
        draw_square(100, 100, 128, -128, 384, -128, 384);
        int wrong = 0;
        for (int py = 0; py < 128; py++)
            for (int px = 0; px < 128; px++) {
                int i = px - 32, j = py - 32;
                if (wrap) {
                    i &= 63;
                    j &= 63;
                } else {
                    i = i < 0 ? 0 : i > 63 ? 63 : i;
                    j = j < 0 ? 0 : j > 63 ? 63 : j;
                }
                wrong += pixel(100 + px, 100 + py) != colour_of(palette_a, checker(i, j));
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Between texel centres the four nearest texels are mixed by distance.
TEST_F(PipelineTest, BilinearFilterMixesNeighbours)
{
    texture_colour_state();
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP);
    for (int i = 0; i < 256; i++)
        palette_b[i] = 0xFF000000u | rgb(i, i, i);
    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, palette_b);
    download_p8([](int i, int j) { return i * 4 + j; });
    // Two pixels per texel: pixel centres at texel positions 0.25, 0.75, ...
    draw_square(0, 0, 128, 0, 256, 0, 256);
    // Pixel 21 lies a quarter of the way from texel 10's centre to texel
    // 11's; row 0 is above the first texel centre row, which is held.
    EXPECT_EQ(pixel(21, 0), rgb(41, 41, 41)); // 40 + 0.25 x 4
    // A quarter of the way down too: 50 + 0.25 x 4 + 0.25 x 1, truncated.
    EXPECT_EQ(pixel(21, 21), rgb(51, 51, 51));
}

// s and t are interpolated as s/w and t/w over 1/w: halfway across a square
// whose right edge lies three times as far away, the texture is at a quarter.
TEST_F(PipelineTest, TexturesArePerspectiveCorrect)
{
    texture_colour_state();
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP);
    for (int i = 0; i < 256; i++)
        palette_b[i] = 0xFF000000u | rgb(i, i, i);
    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, palette_b);
    download_p8([](int i, int) { return i * 4; });
    GrVertex v[4] = {biased(vertex(0, 0, 0, 0, 0, 255, 1.0f, 0, 0)),
                     biased(vertex(256, 0, 0, 0, 0, 255, 1.0f / 3, 256, 0)),
                     biased(vertex(256, 64, 0, 0, 0, 255, 1.0f / 3, 256, 256)),
                     biased(vertex(0, 64, 0, 0, 0, 255, 1.0f, 0, 256))};
    grDrawPolygonVertexList(4, v);
    // Screen fraction f gives s = 256 f / (3 - 2 f): at f = 0.5, s = 64,
    // texel 16 (index 64); an affine mapping would give texel 32.
    // Pixel 128's centre is a little past halfway: texel position 15.6.
    EXPECT_EQ(pixel(128, 32), rgb(62, 62, 62));
}

// Index 0 of an alpha-and-index texture has alpha 0, which the alpha test
// (greater than 0) drops; the other texels are drawn.
TEST_F(PipelineTest, AlphaTestDropsTransparentTexels)
{
    grBufferClear(0x10203000, 0, 0);
    texture_colour_state();
    grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    grAlphaTestFunction(GR_CMP_GREATER);
    grAlphaTestReferenceValue(0);
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP);
    static uint16_t texels[32 * 32];
    for (int j = 0; j < 32; j++)
        for (int i = 0; i < 32; i++) {
            int index = ((i / 4 + j / 4) & 1) ? 5 : 0;
            texels[j * 32 + i] = (uint16_t)(index | (index ? 0xFF00 : 0));
        }
    GrTexInfo info{GR_LOD_32, GR_LOD_32, GR_ASPECT_1x1, GR_TEXFMT_AP_88, texels};
    ASSERT_EQ(grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &info), 2048u);
    grTexDownloadMipMap(GR_TMU0, 4096, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU0, 4096, GR_MIPMAPLEVELMASK_BOTH, &info);
    draw_square(50, 60, 32, 0, 256, 0, 256);
    int wrong = 0;
    for (int j = 0; j < 32; j++)
        for (int i = 0; i < 32; i++) {
            bool opaque = (i / 4 + j / 4) & 1;
            wrong += pixel(50 + i, 60 + j) != (opaque ? colour_of(palette_a, 5) : rgb(0x10, 0x20, 0x30));
        }
    EXPECT_EQ(wrong, 0);
}

// Source alpha / one minus source alpha over a known background.
TEST_F(PipelineTest, BlendingMixesByAlpha)
{
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    blend_on();
    struct {
        uint32_t alpha, expected;
    } cases[] = {{128, rgb(128, 128, 80)}, {255, rgb(0xC0, 0xA0, 0x20)}, {0, rgb(0x40, 0x60, 0x80)}};
    for (auto c : cases) {
        grBufferClear(0x40608000, 0, 0);
        grConstantColorValue(0xC0A02000 | c.alpha);
        draw_square(10, 10, 4, 0, 0, 0, 0);
        EXPECT_EQ(pixel(11, 11), c.expected) << c.alpha;
    }
    // Opaque again: the colour replaces the background whatever the alpha.
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    grConstantColorValue(0xC0A02010);
    draw_square(10, 10, 4, 0, 0, 0, 0);
    EXPECT_EQ(pixel(11, 11), rgb(0xC0, 0xA0, 0x20));
}

// The translucent slot textures: texture alpha minus the constant's alpha,
// blended, and the alpha test against a reference.
TEST_F(PipelineTest, TextureAlphaMinusConstantAlpha)
{
    grBufferClear(0, 0, 0);
    texture_colour_state();
    download_p8([](int, int) { return 200; }); // colour (200, 55, 157), alpha 255
    grConstantColorValue(0x0000009B);         // alpha 155: 255 - 155 = 100 left
    grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL, GR_COMBINE_FACTOR_ONE,
                   GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    blend_on();
    grAlphaTestFunction(GR_CMP_GREATER);
    grAlphaTestReferenceValue(0);
    draw_square(0, 0, 8, 0, 256, 0, 256);
    // 200 x 100 / 255 = 78.4, 55 x 100 / 255 = 21.6, 157 x 100 / 255 = 61.6
    EXPECT_EQ(pixel(3, 3), rgb(78, 22, 62));
    grBufferClear(0, 0, 0);
    grAlphaTestReferenceValue(100); // alpha 100 is not greater than 100
    draw_square(0, 0, 8, 0, 256, 0, 256);
    EXPECT_EQ(pixel(3, 3), 0u);
}

// Texture times vertex colour.
TEST_F(PipelineTest, TextureModulatedByVertexColour)
{
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    download_p8([](int, int) { return 200; }); // (200, 55, 157)
    draw_square(0, 0, 8, 0, 256, 0, 256, 1, 128, 255, 0);
    EXPECT_EQ(pixel(3, 3), rgb(100, 55, 0));
}

// Fog by the table: none at w = 1, nearly all fog colour at the far end of
// the range, more with distance in between.
TEST_F(PipelineTest, FogByDistance)
{
    GrFog_t table[GR_FOG_TABLE_SIZE];
    guFogGenerateExp2(table, 0.000035f);
    EXPECT_EQ(table[0], 0);
    EXPECT_GE(table[GR_FOG_TABLE_SIZE - 1], 250);
    grFogTable(table);
    grFogColorValue(0xDAE3E400);
    grFogMode(GR_FOG_WITH_TABLE);
    vertex_colour_state();
    int previous = -1;
    for (float w : {1.0f, 5000.0f, 20000.0f, 40000.0f, 65535.0f}) {
        grBufferClear(0, 0, 0);
        draw_square(0, 0, 4, 0, 0, 0, 0, 1.0f / w, 10, 20, 30);
        uint32_t p = pixel(1, 1);
        int r = (int)(p >> 16), g = (int)(p >> 8 & 255), b = (int)(p & 255);
        if (w == 1.0f) {
            EXPECT_EQ(p, rgb(10, 20, 30));
        } else if (w == 65535.0f) {
            EXPECT_NEAR(r, 0xDA, 6);
            EXPECT_NEAR(g, 0xE3, 6);
            EXPECT_NEAR(b, 0xE4, 6);
        }
        EXPECT_GT(r, previous) << w;
        previous = r;
        (void)g;
        (void)b;
    }
}

// Textures look the palette up when they are drawn: a palette downloaded
// after the texture recolours it, a partial download only its range.
TEST_F(PipelineTest, PaletteDownloadRecolours)
{
    texture_colour_state();
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP);
    download_p8([](int i, int) { return i < 32 ? 10 : 100; });
    draw_square(0, 0, 64, 0, 256, 0, 256);
    EXPECT_EQ(pixel(5, 5), colour_of(palette_a, 10));
    EXPECT_EQ(pixel(50, 5), colour_of(palette_a, 100));

    grTexDownloadTablePartial(GR_TMU0, GR_TEXTABLE_PALETTE, palette_b, 0, 50);
    draw_square(0, 0, 64, 0, 256, 0, 256);
    EXPECT_EQ(pixel(5, 5), colour_of(palette_b, 10));
    EXPECT_EQ(pixel(50, 5), colour_of(palette_a, 100));

    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, palette_b);
    draw_square(0, 0, 64, 0, 256, 0, 256);
    EXPECT_EQ(pixel(50, 5), colour_of(palette_b, 100));
}

// A texture downloaded again at the same address is drawn with its new
// texels.
TEST_F(PipelineTest, TextureDownloadReplacesTexels)
{
    texture_colour_state();
    download_p8([](int, int) { return 1; });
    draw_square(0, 0, 16, 0, 256, 0, 256);
    EXPECT_EQ(pixel(8, 8), colour_of(palette_a, 1));
    download_p8([](int, int) { return 2; });
    draw_square(0, 0, 16, 0, 256, 0, 256);
    EXPECT_EQ(pixel(8, 8), colour_of(palette_a, 2));
}

// A 64x32 texture (aspect 2:1) spans texture units 0..256 across and 0..128
// down.
TEST_F(PipelineTest, WideTextureAspect)
{
    texture_colour_state();
    static uint16_t texels[64 * 32];
    for (int j = 0; j < 32; j++)
        for (int i = 0; i < 64; i++)
            texels[j * 64 + i] = (uint16_t)(0xFF00 | (j < 16 ? 7 : 9));
    GrTexInfo info{GR_LOD_64, GR_LOD_64, GR_ASPECT_2x1, GR_TEXFMT_AP_88, texels};
    ASSERT_EQ(grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &info), 4096u);
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexSource(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &info);
    GrVertex v[4] = {vertex(0, 0, 0, 0, 0, 255, 1, 0, 0), vertex(64, 0, 0, 0, 0, 255, 1, 256, 0),
                     vertex(64, 32, 0, 0, 0, 255, 1, 256, 128), vertex(0, 32, 0, 0, 0, 255, 1, 0, 128)};
    grDrawPolygonVertexList(4, v);
    EXPECT_EQ(pixel(30, 8), colour_of(palette_a, 7));
    EXPECT_EQ(pixel(30, 24), colour_of(palette_a, 9));
}

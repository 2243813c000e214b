// The board's buffers, frame-buffer locks, output switch and texture memory.
#include "board_fixture.h"

#include "platform/host/present.h"
#include "support/tempdir.h"

#include <cstdio>
#include <cstring>

class BufferTest : public BoardTest {};

TEST_F(BufferTest, ClearFillsTheBackBufferOnly)
{
    grBufferClear(0x11223344, 0x55, 0x6677);
    EXPECT_EQ(back()[0], 0x55112233u);
    EXPECT_EQ(back()[479 * BOARD_STRIDE_PIXELS + 639], 0x55112233u);
    EXPECT_EQ(back()[BOARD_WIDTH], 0u); // the row padding is not part of the screen
    grBufferSwap(1);
    EXPECT_EQ(back()[0], 0u);
}

// A clear does not go through the pixel pipeline: settings that would
// draw from a texture before any was chosen do not stop it.
TEST_F(BufferTest, ClearNeedsNoTextureSource)
{
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    grBufferClear(0x10203000, 0, 0);
    EXPECT_EQ(back()[7 * BOARD_STRIDE_PIXELS + 9], 0x00102030u);
}

// Write locks hand out the back buffer with its padded stride and nest; the
// front buffer reads back as RGB565 with its own stride.
TEST_F(BufferTest, WriteLockStrideAnd565ReadBack)
{
    GrLfbInfo_t outer, inner;
    ASSERT_TRUE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888,
                          GR_ORIGIN_UPPER_LEFT, FXFALSE, &outer));
    ASSERT_TRUE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888,
                          GR_ORIGIN_UPPER_LEFT, FXFALSE, &inner));
    EXPECT_EQ(outer.lfbPtr, inner.lfbPtr);
    EXPECT_EQ(outer.strideInBytes, 4096u);
    EXPECT_EQ(outer.writeMode, GR_LFBWRITEMODE_888);
    auto put = [&](int x, int y, uint32_t p) {
        *(uint32_t *)((uint8_t *)outer.lfbPtr + (size_t)y * outer.strideInBytes + x * 4) = p;
    };
    put(639, 479, 0x00FF8040);
    put(0, 1, 0x00FFFFFF);
    put(1, 0, 0x00070307);
    EXPECT_TRUE(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER));
    EXPECT_TRUE(grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER));
    grBufferSwap(1);

    GrLfbInfo_t info;
    ASSERT_TRUE(grLfbLock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER, GR_LFBWRITEMODE_ANY, GR_ORIGIN_ANY,
                          FXFALSE, &info));
    EXPECT_EQ(info.writeMode, GR_LFBWRITEMODE_565);
    EXPECT_EQ(info.strideInBytes, 2048u);
    auto get = [&](int x, int y) {
        return *(const uint16_t *)((const uint8_t *)info.lfbPtr + (size_t)y * info.strideInBytes + x * 2);
    };
    EXPECT_EQ(get(639, 479), 0xFC08); // 31, 32, 8
    EXPECT_EQ(get(0, 1), 0xFFFF);
    EXPECT_EQ(get(1, 0), 0x0000);
    EXPECT_EQ(get(2, 0), 0x0000);
    EXPECT_TRUE(grLfbUnlock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER));
}

TEST(BoardClosed, LocksFailWhenTheBoardIsNotOpen)
{
    GrLfbInfo_t info;
    EXPECT_FALSE(grLfbLock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER, GR_LFBWRITEMODE_ANY, GR_ORIGIN_ANY,
                           FXFALSE, &info));
    BoardTest::open_board();
    EXPECT_TRUE(grLfbLock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER, GR_LFBWRITEMODE_ANY, GR_ORIGIN_ANY,
                          FXFALSE, &info));
    grLfbUnlock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER);
    grGlideShutdown();
    EXPECT_FALSE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888,
                           GR_ORIGIN_UPPER_LEFT, FXFALSE, &info));
}

TEST(BoardClosed, MissingBoardIsReported)
{
    board_set_missing(true);
    GrHwConfiguration hw;
    EXPECT_TRUE(grSstQueryBoards(&hw));
    EXPECT_EQ(hw.num_sst, 0);
    grGlideInit();
    EXPECT_FALSE(grSstQueryHardware(&hw));
    EXPECT_FALSE(grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_RGBA,
                              GR_ORIGIN_UPPER_LEFT, 2, 1));
    board_set_missing(false);
}

// The output switch chooses what the window shows; a swap shows the new
// front buffer with the gamma applied.
TEST_F(BufferTest, OutputSwitchAndPresentation)
{
    grGammaCorrectionValue(0.8f);
    grBufferClear(0x80808000, 0, 0);
    grBufferSwap(1);
    EXPECT_EQ(host_get_output(), HOST_SOURCE_DISPLAY);
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    EXPECT_FALSE(host_latest_frame(shown, w, h)); // nothing shown while the output is off

    EXPECT_TRUE(grSstControl(GR_CONTROL_ACTIVATE));
    EXPECT_EQ(host_get_output(), HOST_SOURCE_BOARD);
    ASSERT_TRUE(host_latest_frame(shown, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(shown[0] & 0x00FFFFFF, 0x006C6C6Cu); // 255 x (128 / 255)^(1 / 0.8) = 107.7

    grBufferClear(0xFF000000, 0, 0);
    grBufferSwap(1);
    ASSERT_TRUE(host_latest_frame(shown, w, h));
    EXPECT_EQ(shown[1000] & 0x00FFFFFF, 0x00FF0000u);

    EXPECT_TRUE(grSstControl(GR_CONTROL_DEACTIVATE));
    EXPECT_EQ(host_get_output(), HOST_SOURCE_DISPLAY);
}

TEST_F(BufferTest, FrontBufferDumpsAsPng)
{
    test_enter_temp_dir();
    grBufferClear(0x20406000, 0, 0);
    grBufferSwap(1);
    ASSERT_TRUE(board_dump_png("front.png"));
    FILE *f = std::fopen("front.png", "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[8];
    ASSERT_EQ(std::fread(head, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_FALSE(board_dump_png("no-such-folder/front.png"));
}

// Texture memory is as large as set; a texture takes 1 byte per texel for
// 8-bit indexes and 2 for alpha and index; a download past the end asserts.
// The board's drawing workers of earlier tests still run in the process:
// the death tests start a fresh process instead of forking this one, whose
// child could inherit a lock a worker held (under load it hung so).
TEST(TextureMemory, SizeRequirementsAndExhaustion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    board_set_texture_memory_size(12288);
    BoardTest::open_board();
    EXPECT_EQ(grTexMinAddress(GR_TMU0), 0u);
    EXPECT_EQ(grTexMaxAddress(GR_TMU0), 12288u);
    struct {
        GrLOD_t lod;
        GrAspectRatio_t aspect;
        GrTextureFormat_t format;
        FxU32 bytes;
    } cases[] = {
        {GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, 4096},  {GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_AP_88, 8192},
        {GR_LOD_64, GR_ASPECT_2x1, GR_TEXFMT_AP_88, 4096}, {GR_LOD_32, GR_ASPECT_1x1, GR_TEXFMT_AP_88, 2048},
        {GR_LOD_64, GR_ASPECT_1x2, GR_TEXFMT_P_8, 2048},  {GR_LOD_256, GR_ASPECT_8x1, GR_TEXFMT_P_8, 8192},
    };
    for (auto c : cases) {
        GrTexInfo info{c.lod, c.lod, c.aspect, c.format, nullptr};
        EXPECT_EQ(grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &info), c.bytes);
    }
    GrTexInfo mipmapped{GR_LOD_32, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, nullptr};
    EXPECT_EQ(grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &mipmapped), 4096u + 1024u);

    static uint8_t texels[4096];
    GrTexInfo info{GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, texels};
    grTexDownloadMipMap(GR_TMU0, 8192, GR_MIPMAPLEVELMASK_BOTH, &info); // ends at the last byte
    EXPECT_EXIT(grTexDownloadMipMap(GR_TMU0, 8193, GR_MIPMAPLEVELMASK_BOTH, &info),
                testing::ExitedWithCode(255), "ASSERT .*texture_memory");
    EXPECT_EXIT(grTexSource(GR_TMU0, 12000, GR_MIPMAPLEVELMASK_BOTH, &info), testing::ExitedWithCode(255),
                "ASSERT .*texture_memory");
    grGlideShutdown();
    board_set_texture_memory_size(0); // back to the default
}

// The board offers the forms the renderer uses; anything else stops the
// program with an assertion.
TEST_F(BufferTest, UnsupportedFormsAssert)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL, GR_COMBINE_FACTOR_ONE,
                               GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE, FXFALSE),
                testing::ExitedWithCode(255), "ASSERT function == GR_COMBINE_FUNCTION_SCALE_OTHER");
    EXPECT_EXIT(grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE,
                               GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT, FXTRUE),
                testing::ExitedWithCode(255), "ASSERT invert == FXFALSE");
    EXPECT_EXIT(grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO),
                testing::ExitedWithCode(255), "ASSERT opaque \\|\\| blended");
    EXPECT_EXIT(grFogMode(0), testing::ExitedWithCode(255), "ASSERT mode == GR_FOG_WITH_TABLE");
    EXPECT_EXIT(grTexClampMode(GR_TMU0, 7, GR_TEXTURECLAMP_CLAMP), testing::ExitedWithCode(255), "ASSERT");
    EXPECT_EXIT(grLfbLock(GR_LFB_READ_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_ANY, GR_ORIGIN_ANY,
                          FXFALSE, nullptr),
                testing::ExitedWithCode(255), "ASSERT info != nullptr");
    // Drawing with the texture as a source before any texture was chosen.
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    GrVertex v[3] = {vertex(0, 0), vertex(10, 0), vertex(0, 10)};
    EXPECT_EXIT(grDrawTriangle(&v[0], &v[1], &v[2]), testing::ExitedWithCode(255),
                "ASSERT board.tex_set");
}

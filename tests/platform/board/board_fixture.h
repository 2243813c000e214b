// Shared helpers of the board tests: an open board, vertices, pixel reads.
#pragma once
#include "platform/board/board.h"
#include "platform/board/glide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The snapping bias that the polygon drawers add to screen coordinates.
constexpr float kBias = 786432.0f;

inline GrVertex vertex(float x, float y, float r = 0, float g = 0, float b = 0, float a = 255,
                       float oow = 1.0f, float s = 0, float t = 0)
{
    GrVertex v{};
    v.x = x;
    v.y = y;
    v.r = r;
    v.g = g;
    v.b = b;
    v.a = a;
    v.oow = oow;
    v.tmuvtx[0].sow = s * oow;
    v.tmuvtx[0].tow = t * oow;
    v.tmuvtx[0].oow = oow;
    return v;
}

inline GrVertex biased(GrVertex v)
{
    v.x += kBias;
    v.y += kBias;
    return v;
}

class BoardTest : public ::testing::Test {
public:
    void SetUp() override { open_board(); }
    void TearDown() override { grGlideShutdown(); }

    static void open_board()
    {
        GrHwConfiguration hw;
        grSstQueryBoards(&hw);
        grGlideInit();
        ASSERT_TRUE(grSstQueryHardware(&hw));
        grSstSelect(0);
        ASSERT_TRUE(grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_RGBA,
                                 GR_ORIGIN_UPPER_LEFT, 2, 1));
    }

    // The back buffer through the write lock (the board's memory itself).
    static uint32_t *back()
    {
        GrLfbInfo_t info;
        EXPECT_TRUE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888,
                              GR_ORIGIN_UPPER_LEFT, FXFALSE, &info));
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
        EXPECT_EQ(info.strideInBytes, (FxU32)BOARD_STRIDE_PIXELS * 4);
        return (uint32_t *)info.lfbPtr;
    }

    static uint32_t pixel(int x, int y) { return back()[y * BOARD_STRIDE_PIXELS + x] & 0x00FFFFFF; }

    // Colour combine: the iterated vertex colour; alpha: the constant's.
    static void vertex_colour_state()
    {
        grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                       GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    }

    // Every visible pixel as 0x00RRGGBB, row by row.
    static std::vector<uint32_t> frame()
    {
        std::vector<uint32_t> out;
        uint32_t *p = back();
        for (int y = 0; y < BOARD_HEIGHT; y++)
            for (int x = 0; x < BOARD_WIDTH; x++)
                out.push_back(p[y * BOARD_STRIDE_PIXELS + x] & 0x00FFFFFF);
        return out;
    }
};

inline uint32_t rgb(int r, int g, int b) { return (uint32_t)(r << 16 | g << 8 | b); }

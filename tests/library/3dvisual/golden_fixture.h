// What the 3D renderer's golden-frame tests share: the board's state as its
// set-up leaves it, its back buffer read through the frame-buffer lock, and
// the comparison of a picture with a stored one (or its storing, while
// Z44_GOLDEN_UPDATE is set).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/graphics/polygon.h"
#include "platform/board/glide.h"
#include "platform/image/png_read.h"
#include "platform/image/png_write.h"

// The board's texture and blend state as the board set-up and the blended
// drawers leave it, and an empty vertex pool.
inline void golden_board_state()
{
    std::fill(std::begin(glide_vertex_pool), std::end(glide_vertex_pool), GrVertex{});
    grAlphaTestFunction(GR_CMP_GREATER);
    grAlphaTestReferenceValue(0);
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP);
    grTexMipMapMode(GR_TMU0, GR_MIPMAP_NEAREST, FXFALSE);
    grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_FUNCTION_LOCAL,
                 GR_COMBINE_FACTOR_NONE, FXFALSE, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grConstantColorValue(255);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
}

// The board's back buffer (0x00RRGGBB in the low bits) and its stride in
// pixels.
inline const uint32_t *golden_board_back(size_t *stride)
{
    GrLfbInfo_t info;
    EXPECT_TRUE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT,
                          FXFALSE, &info));
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    *stride = info.strideInBytes / 4;
    return static_cast<const uint32_t *>(info.lfbPtr);
}

// The top-left width x height pixels of the board's back buffer, row by
// row, as 0x00RRGGBB.
inline std::vector<uint32_t> golden_board_picture(int width, int height)
{
    size_t stride;
    const uint32_t *p = golden_board_back(&stride);
    std::vector<uint32_t> out;
    out.reserve((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            out.push_back(p[(size_t)y * stride + x] & 0x00FFFFFF);
    return out;
}

// Pixels of the two pictures that differ in some channel by more than a
// small step (what a board rounding a coordinate another way changes).
inline int golden_differing_pixels(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); i++)
        for (int shift : {0, 8, 16})
            if (std::abs((int)(a[i] >> shift & 255) - (int)(b[i] >> shift & 255)) > 8) {
                n++;
                break;
            }
    return n;
}

// Compares a picture with golden/<name>.png of a test folder (relative to
// the source tree), or stores it there while Z44_GOLDEN_UPDATE is set; at
// most the tolerance's share of the pixels may differ.
inline void golden_expect(const std::string &folder, const std::string &name, const std::vector<uint32_t> &pixels,
                          int width, int height, double tolerance)
{
    const char *source = std::getenv("Z44_SOURCE_DIR");
    const std::string path = std::string(source ? source : ".") + "/" + folder + "/golden/" + name + ".png";
    if (std::getenv("Z44_GOLDEN_UPDATE")) {
        ASSERT_TRUE(png_write_xrgb(path.c_str(), pixels.data(), width, height, width)) << path;
        return;
    }
    std::vector<uint32_t> stored;
    int stored_width = 0, stored_height = 0;
    ASSERT_TRUE(png_read_xrgb(path.c_str(), stored, stored_width, stored_height)) << path << " (see golden/README.md)";
    ASSERT_EQ(stored_width, width);
    ASSERT_EQ(stored_height, height);
    const int differing = golden_differing_pixels(pixels, stored);
    EXPECT_LE(differing, (int)(tolerance * width * height))
        << name << ": " << differing << " pixels differ from " << path
        << " (Z44_GOLDEN_UPDATE=1 stores the new pictures; see golden/README.md)";
}

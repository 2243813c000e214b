// The 3D board calls the 2D drawers make, with the board library's names and
// arguments. The software board provides them; tests link a recording fake.
#pragma once
#include <cstdint>

using FxU32 = uint32_t;
using FxI32 = int32_t;
using FxBool = int32_t;
using GrColor_t = uint32_t; // 0xRRGGBBAA: the board is opened in RGBA order
using GrAlpha_t = uint8_t;
using GrChipID_t = int32_t;
using GrBuffer_t = int32_t;
using GrLock_t = int32_t;
using GrLfbWriteMode_t = int32_t;
using GrOriginLocation_t = int32_t;
using GrCombineFunction_t = int32_t;
using GrCombineFactor_t = int32_t;
using GrCombineLocal_t = int32_t;
using GrCombineOther_t = int32_t;
using GrAlphaBlendFnc_t = int32_t;
using GrLOD_t = int32_t;
using GrAspectRatio_t = int32_t;
using GrTextureFormat_t = int32_t;

constexpr FxBool FXFALSE = 0;
constexpr FxBool FXTRUE = 1;

// Texture coordinates of one texture unit: s/w, t/w and 1/w.
struct GrTmuVertex {
    float sow, tow, oow;
};

// One board vertex: 15 floats.
struct GrVertex {
    float x, y, z;
    float r, g, b;
    float ooz;
    float a;
    float oow;
    GrTmuVertex tmuvtx[2];
};
static_assert(sizeof(GrVertex) == 15 * sizeof(float));

// A texture description: levels of detail, aspect, format and texels.
struct GrTexInfo {
    GrLOD_t smallLod;
    GrLOD_t largeLod;
    GrAspectRatio_t aspectRatio;
    GrTextureFormat_t format;
    void *data;
};

// What a frame-buffer lock hands out.
struct GrLfbInfo_t {
    int32_t size;
    void *lfbPtr;
    FxU32 strideInBytes;
    GrLfbWriteMode_t writeMode;
    GrOriginLocation_t origin;
};

enum : int32_t {
    GR_TMU0 = 0,
    GR_MIPMAPLEVELMASK_BOTH = 3,

    GR_LFB_READ_ONLY = 0,
    GR_LFB_WRITE_ONLY = 1,
    GR_BUFFER_FRONTBUFFER = 0,
    GR_BUFFER_BACKBUFFER = 1,
    GR_LFBWRITEMODE_888 = 4,
    GR_ORIGIN_UPPER_LEFT = 0,

    GR_COMBINE_FUNCTION_ZERO = 0,
    GR_COMBINE_FUNCTION_LOCAL = 1,
    GR_COMBINE_FUNCTION_LOCAL_ALPHA = 2,
    GR_COMBINE_FUNCTION_SCALE_OTHER = 3,
    GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL = 6,

    GR_COMBINE_FACTOR_NONE = 0,
    GR_COMBINE_FACTOR_LOCAL = 1,
    GR_COMBINE_FACTOR_ONE = 8,

    GR_COMBINE_LOCAL_ITERATED = 0,
    GR_COMBINE_LOCAL_CONSTANT = 1,

    GR_COMBINE_OTHER_ITERATED = 0,
    GR_COMBINE_OTHER_TEXTURE = 1,
    GR_COMBINE_OTHER_CONSTANT = 2,

    GR_BLEND_ZERO = 0,
    GR_BLEND_SRC_ALPHA = 1,
    GR_BLEND_ONE = 4,
    GR_BLEND_ONE_MINUS_SRC_ALPHA = 5,
};

void grDrawPolygonVertexList(int nverts, const GrVertex vlist[]);
void grDrawPoint(const GrVertex *pt);
void grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert);
void grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert);
void grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_sf, GrAlphaBlendFnc_t rgb_df, GrAlphaBlendFnc_t alpha_sf,
                          GrAlphaBlendFnc_t alpha_df);
void grConstantColorValue(GrColor_t value);
void grAlphaTestReferenceValue(GrAlpha_t value);
void grTexSource(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, GrTexInfo *info);
FxBool grLfbLock(GrLock_t type, GrBuffer_t buffer, GrLfbWriteMode_t writeMode, GrOriginLocation_t origin,
                 FxBool pixelPipeline, GrLfbInfo_t *info);
FxBool grLfbUnlock(GrLock_t type, GrBuffer_t buffer);

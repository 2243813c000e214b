// The 3D board: a software rasteriser behind the board library's calls.
//
// One board, one texture unit, 640x480 with RGBA colour words (0xRRGGBBAA,
// alpha in the low byte). Every setting stays until it is changed again; the
// drawers rely on what earlier drawing left set. Only the calls, arguments
// and modes that the renderer uses exist; any other combine, blend, fog or
// texture form asserts (exit 255 with an "ASSERT" line on stderr).
//
// Pixels: the back and front buffers hold 32-bit 0xAARRGGBB words with rows
// 1024 pixels apart (4096 bytes); the auxiliary buffer holds 16-bit depth
// words. The write lock hands out the back buffer itself (the 2D layer
// writes 0x00RRGGBB words into it); the read lock of the front buffer hands
// out a 16-bit RGB565 copy.
//
// Drawing is queued and drawn by worker threads (board.h sets how many);
// the pixels are the same as when drawn one call after the other. A
// frame-buffer lock, a swap, the output switch and the texture, palette and
// fog table downloads first wait for the drawing queued before them, so a
// lock hands out every earlier drawing; a write lock taken while another
// is held does not wait. Writes through a write lock's pointer are thus
// ordered after the drawing queued before the outermost lock was taken;
// drawing queued while a lock is held may land after them, so a writer
// that must cover it first waits for the rows it writes (board_finish_rows
// in board.h), as the 2D layer's frame-buffer writers do.
//
// Coordinates: vertex x and y are screen pixels. Drawers that add the
// snapping bias 786432.0 (3 x 2^18) get it removed again; every coordinate
// is snapped to 1/16 pixel. Triangles follow the top-left rule (pixel centres
// on a left or top edge are inside, on a right or bottom edge outside), so
// triangles sharing an edge draw each pixel once. Everything is clipped to
// the screen.
#pragma once
#include <cstdint>

typedef int32_t FxBool;
typedef uint8_t FxU8;
typedef uint16_t FxU16;
typedef uint32_t FxU32;
typedef int32_t FxI32;

enum : FxBool { FXFALSE = 0, FXTRUE = 1 };

typedef FxU32 GrColor_t; // 0xRRGGBBAA
typedef FxU8 GrAlpha_t;
typedef FxI32 GrChipID_t;
typedef FxI32 GrCombineFunction_t;
typedef FxI32 GrCombineFactor_t;
typedef FxI32 GrCombineLocal_t;
typedef FxI32 GrCombineOther_t;
typedef FxI32 GrAlphaBlendFnc_t;
typedef FxI32 GrCmpFnc_t;
typedef FxI32 GrFogMode_t;
typedef FxI32 GrLOD_t;
typedef FxI32 GrAspectRatio_t;
typedef FxI32 GrTextureFormat_t;
typedef FxI32 GrTextureFilterMode_t;
typedef FxI32 GrTextureClampMode_t;
typedef FxI32 GrMipMapMode_t;
typedef FxI32 GrTexTable_t;
typedef FxI32 GrLock_t;
typedef FxI32 GrBuffer_t;
typedef FxI32 GrLfbWriteMode_t;
typedef FxI32 GrOriginLocation_t;
typedef FxI32 GrScreenResolution_t;
typedef FxI32 GrScreenRefresh_t;
typedef FxI32 GrColorFormat_t;
typedef FxU8 GrFog_t;

// The values fixed by the callers (lock type 1, back buffer 1, write mode 4,
// origin 0, control codes 1 and 2); all others are this board's own.
enum : FxI32 {
    GR_TMU0 = 0,

    GR_RESOLUTION_640x480 = 1,
    GR_REFRESH_60Hz = 1,
    GR_COLORFORMAT_RGBA = 1,

    GR_ORIGIN_UPPER_LEFT = 0,
    GR_ORIGIN_ANY = 0xFF,

    GR_BUFFER_FRONTBUFFER = 0,
    GR_BUFFER_BACKBUFFER = 1,

    GR_LFB_READ_ONLY = 0,
    GR_LFB_WRITE_ONLY = 1,

    GR_LFBWRITEMODE_565 = 0, // what the read lock reports
    GR_LFBWRITEMODE_888 = 4,
    GR_LFBWRITEMODE_ANY = 0xFF,

    GR_CONTROL_ACTIVATE = 1,   // the window shows the board
    GR_CONTROL_DEACTIVATE = 2, // the window shows the 8-bit display

    GR_COMBINE_FUNCTION_ZERO = 0,
    GR_COMBINE_FUNCTION_LOCAL = 1,
    GR_COMBINE_FUNCTION_LOCAL_ALPHA = 2,
    GR_COMBINE_FUNCTION_SCALE_OTHER = 3,
    GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL = 4,

    GR_COMBINE_FACTOR_ZERO = 0,
    GR_COMBINE_FACTOR_NONE = GR_COMBINE_FACTOR_ZERO,
    GR_COMBINE_FACTOR_LOCAL = 1,
    GR_COMBINE_FACTOR_ONE = 2,

    GR_COMBINE_LOCAL_ITERATED = 0,
    GR_COMBINE_LOCAL_CONSTANT = 1,

    GR_COMBINE_OTHER_ITERATED = 0,
    GR_COMBINE_OTHER_TEXTURE = 1,
    GR_COMBINE_OTHER_CONSTANT = 2,

    GR_BLEND_ZERO = 0,
    GR_BLEND_ONE = 1,
    GR_BLEND_SRC_ALPHA = 2,
    GR_BLEND_ONE_MINUS_SRC_ALPHA = 3,

    GR_CMP_GREATER = 1,

    GR_FOG_WITH_TABLE = 1,

    GR_MIPMAPLEVELMASK_BOTH = 3,
    GR_MIPMAP_NEAREST = 1,

    GR_TEXTUREFILTER_BILINEAR = 1,

    GR_TEXTURECLAMP_WRAP = 0,
    GR_TEXTURECLAMP_CLAMP = 1,

    GR_TEXTABLE_PALETTE = 1,

    GR_TEXFMT_P_8 = 1,   // one byte per texel: a palette index, alpha 255
    GR_TEXFMT_AP_88 = 2, // two bytes per texel: index in the low, alpha in the high byte

    // Level of detail: the larger side of a texture level.
    GR_LOD_256 = 0,
    GR_LOD_128 = 1,
    GR_LOD_64 = 2,
    GR_LOD_32 = 3,
    GR_LOD_16 = 4,
    GR_LOD_8 = 5,
    GR_LOD_4 = 6,
    GR_LOD_2 = 7,
    GR_LOD_1 = 8,

    // Width : height.
    GR_ASPECT_8x1 = 0,
    GR_ASPECT_4x1 = 1,
    GR_ASPECT_2x1 = 2,
    GR_ASPECT_1x1 = 3,
    GR_ASPECT_1x2 = 4,
    GR_ASPECT_1x4 = 5,
    GR_ASPECT_1x8 = 6,
};

// The fog table: entry i holds the fog amount (0 none .. 255 all fog colour)
// at w = 2^(i/4) x (1 + (i mod 4) / 4), so entry 0 is w = 1 and entry 63
// w = 57344; between entries the amount is interpolated, beyond them held.
enum : int { GR_FOG_TABLE_SIZE = 64 };

// A texture coordinate set: s/w and t/w in texture units (0..256 across the
// larger side of the texture, the smaller side in proportion) and 1/w.
struct GrTmuVertex {
    float sow, tow, oow;
};

// A vertex: screen x and y, colour r, g, b and alpha a (0..255), 1/w for
// fog and perspective, texture coordinates for two units (the board has
// one). z and ooz are not used.
struct GrVertex {
    float x, y, z;
    float r, g, b;
    float ooz;
    float a;
    float oow;
    GrTmuVertex tmuvtx[2];
};
static_assert(sizeof(GrVertex) == 60, "a vertex is 15 floats");

// A texture: levels smallLod..largeLod (the board draws single-level
// textures), aspect, format and the texel data to download.
struct GrTexInfo {
    GrLOD_t smallLod;
    GrLOD_t largeLod;
    GrAspectRatio_t aspectRatio;
    GrTextureFormat_t format;
    void *data;
};

// Filled by grLfbLock: the address of pixel (0, 0), the distance between
// rows in bytes and the pixel format.
struct GrLfbInfo_t {
    int size;
    void *lfbPtr;
    FxU32 strideInBytes;
    GrLfbWriteMode_t writeMode;
    GrOriginLocation_t origin;
};

struct GrSstInfo {
    FxU32 frame_buffer_bytes;
    FxU32 texture_bytes;
    int tmu_count;
};

struct GrHwConfiguration {
    int num_sst;
    GrSstInfo sst[1];
};

// Opening and closing.
FxBool grSstQueryBoards(GrHwConfiguration *hw);   // counts the boards
void grGlideInit();
FxBool grSstQueryHardware(GrHwConfiguration *hw); // non-zero when a board is present
void grSstSelect(int which);
FxBool grSstWinOpen(intptr_t window, GrScreenResolution_t resolution, GrScreenRefresh_t refresh,
                    GrColorFormat_t format, GrOriginLocation_t origin, int colour_buffers,
                    int aux_buffers);
void grGammaCorrectionValue(float gamma); // applied to what the window shows
void grGlideShutdown();

// Buffers. Clear fills the back buffer with the colour (its alpha byte taken
// from alpha) and the auxiliary buffer with depth. Swap exchanges back and
// front and shows the front buffer while the board's output is on.
void grBufferClear(GrColor_t colour, GrAlpha_t alpha, FxU16 depth);
void grBufferSwap(int swap_interval);
FxBool grSstControl(FxU32 code); // GR_CONTROL_ACTIVATE / GR_CONTROL_DEACTIVATE

// Linear frame buffer: write-only 888 on the back buffer (locks may nest),
// read-only on the front buffer (RGB565). False when the board is not open.
FxBool grLfbLock(GrLock_t type, GrBuffer_t buffer, GrLfbWriteMode_t write_mode,
                 GrOriginLocation_t origin, FxBool pixel_pipeline, GrLfbInfo_t *info);
FxBool grLfbUnlock(GrLock_t type, GrBuffer_t buffer);

// Pixel pipeline state.
void grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert);
void grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert);
void grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_source, GrAlphaBlendFnc_t rgb_dest,
                          GrAlphaBlendFnc_t alpha_source, GrAlphaBlendFnc_t alpha_dest);
void grConstantColorValue(GrColor_t colour);
void grAlphaTestFunction(GrCmpFnc_t function);
void grAlphaTestReferenceValue(GrAlpha_t reference);

// Drawing with the current state.
void grDrawPoint(const GrVertex *a);
void grDrawLine(const GrVertex *a, const GrVertex *b);
void grDrawTriangle(const GrVertex *a, const GrVertex *b, const GrVertex *c);
void grDrawPolygonVertexList(int count, const GrVertex *vertices); // a convex fan

// Textures. Texture memory is a byte range from grTexMinAddress to
// grTexMaxAddress; a texture takes grTexTextureMemRequired bytes (1 per
// texel for GR_TEXFMT_P_8, 2 for GR_TEXFMT_AP_88, all its levels).
FxU32 grTexMinAddress(GrChipID_t tmu);
FxU32 grTexMaxAddress(GrChipID_t tmu);
FxU32 grTexTextureMemRequired(FxU32 even_odd, const GrTexInfo *info);
void grTexDownloadMipMap(GrChipID_t tmu, FxU32 start, FxU32 even_odd, const GrTexInfo *info);
void grTexSource(GrChipID_t tmu, FxU32 start, FxU32 even_odd, const GrTexInfo *info);
// Palette words are 0x??RRGGBB; textures look them up when they are drawn.
void grTexDownloadTable(GrChipID_t tmu, GrTexTable_t type, const void *table);
// Downloads entries first..last of the 256-word table at table.
void grTexDownloadTablePartial(GrChipID_t tmu, GrTexTable_t type, const void *table, int first,
                               int last);
void grTexFilterMode(GrChipID_t tmu, GrTextureFilterMode_t minify, GrTextureFilterMode_t magnify);
void grTexClampMode(GrChipID_t tmu, GrTextureClampMode_t s_mode, GrTextureClampMode_t t_mode);
void grTexMipMapMode(GrChipID_t tmu, GrMipMapMode_t mode, FxBool lod_blend);
void grTexCombine(GrChipID_t tmu, GrCombineFunction_t rgb_function, GrCombineFactor_t rgb_factor,
                  GrCombineFunction_t alpha_function, GrCombineFactor_t alpha_factor,
                  FxBool rgb_invert, FxBool alpha_invert);

// Fog by the table, indexed by w = 1 / oow.
void guFogGenerateExp2(GrFog_t *table, float density); // 255 (1 - e^-(density w)^2)
void grFogTable(const GrFog_t *table);
void grFogColorValue(GrColor_t colour);
void grFogMode(GrFogMode_t mode);

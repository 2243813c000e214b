/*
 * Records each board call the 2D drawers make as a board_call appended to board_calls, in call
 * order, and serves the frame buffer the write lock hands out. Calls with only integer arguments
 * go through board_record. Polygon, point and texture calls build their own entry so they can also
 * keep vertices or the info pointer. board_recorder_reset clears the list and sizes
 * board_recorder_lfb, so it runs before a test draws; board_calls_named filters the list
 * afterward.
 */
#include "board_recorder.h"

std::vector<board_call> board_calls;
board_lfb board_recorder_lfb;

namespace {
void board_record(const char *name, std::vector<int64_t> args)
{
    board_call call;
    call.name = name;
    call.args = std::move(args);
    board_calls.push_back(std::move(call));
}
} // namespace

void board_recorder_reset(int32_t width, int32_t height, int32_t stride_words, uint32_t sentinel)
{
    board_calls.clear();
    board_recorder_lfb.width = width;
    board_recorder_lfb.height = height;
    // A stride below the width is raised to it: width 640 with the default stride 0 gives 640
    // words per row.
    board_recorder_lfb.stride_words = stride_words < width ? width : stride_words;
    // The padding words past the width also get the sentinel, so a write outside the visible row
    // shows as a changed word. Reassigning may move the buffer, so a pointer from an earlier
    // grLfbLock no longer points into it.
    board_recorder_lfb.pixels.assign((size_t)board_recorder_lfb.stride_words * (size_t)height, sentinel);
    board_recorder_lfb.lock_fails = false;
}

std::vector<board_call> board_calls_named(const std::string &name)
{
    // Returns copies, which stay valid after the next reset clears board_calls.
    std::vector<board_call> out;
    for (const board_call &c : board_calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

void grDrawPolygonVertexList(int nverts, const GrVertex vlist[])
{
    board_call call;
    call.name = "grDrawPolygonVertexList";
    call.args = {nverts};
    // Copies the nverts vertices, so the caller may reuse its array after the call.
    call.vertices.assign(vlist, vlist + nverts);
    board_calls.push_back(std::move(call));
}

void grDrawPoint(const GrVertex *pt)
{
    board_call call;
    call.name = "grDrawPoint";
    call.vertices.push_back(*pt);
    board_calls.push_back(std::move(call));
}

void grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert)
{
    board_record("grColorCombine", {function, factor, local, other, invert});
}

void grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert)
{
    board_record("grAlphaCombine", {function, factor, local, other, invert});
}

void grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_sf, GrAlphaBlendFnc_t rgb_df, GrAlphaBlendFnc_t alpha_sf,
                          GrAlphaBlendFnc_t alpha_df)
{
    board_record("grAlphaBlendFunction", {rgb_sf, rgb_df, alpha_sf, alpha_df});
}

void grConstantColorValue(GrColor_t value) { board_record("grConstantColorValue", {value}); }

void grAlphaTestReferenceValue(GrAlpha_t value) { board_record("grAlphaTestReferenceValue", {value}); }

void grTexSource(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd, GrTexInfo *info)
{
    board_call call;
    call.name = "grTexSource";
    call.args = {tmu, startAddress, evenOdd};
    // Only the pointer is kept, so the GrTexInfo must outlive any check of this entry.
    call.info = info;
    board_calls.push_back(std::move(call));
}

FxBool grLfbLock(GrLock_t type, GrBuffer_t buffer, GrLfbWriteMode_t writeMode, GrOriginLocation_t origin,
                 FxBool pixelPipeline, GrLfbInfo_t *info)
{
    // Recorded before the failure check, so a failed lock still appears in board_calls.
    board_record("grLfbLock", {type, buffer, writeMode, origin, pixelPipeline});
    if (board_recorder_lfb.lock_fails)
        return FXFALSE;
    info->lfbPtr = board_recorder_lfb.pixels.data();
    // Pixels are 32-bit words, so the byte stride is the word stride times four.
    info->strideInBytes = (FxU32)board_recorder_lfb.stride_words * 4;
    info->writeMode = writeMode;
    info->origin = origin;
    return FXTRUE;
}

FxBool grLfbUnlock(GrLock_t type, GrBuffer_t buffer)
{
    board_record("grLfbUnlock", {type, buffer});
    return FXTRUE;
}

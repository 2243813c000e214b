// A recording stand-in for the 3D board: every board call the 2D drawers
// make is appended to board_calls with its arguments (and, for polygons and
// points, a copy of the vertices), in call order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/graphics/boardcalls.h"

struct board_call {
    std::string name;
    std::vector<int64_t> args;        // integer arguments in order
    std::vector<GrVertex> vertices;   // grDrawPolygonVertexList, grDrawPoint
    const GrTexInfo *info = nullptr;  // grTexSource
};
extern std::vector<board_call> board_calls;

// The frame buffer the write lock hands out, and whether the lock succeeds.
struct board_lfb {
    std::vector<uint32_t> pixels; // width * height words, padded rows
    int32_t width = 0, height = 0, stride_words = 0;
    bool lock_fails = false;
};
extern board_lfb board_recorder_lfb;

// Forgets the calls; sets up a frame buffer of the size given (stride in
// 32-bit words, at least the width) filled with a sentinel word.
void board_recorder_reset(int32_t width = 0, int32_t height = 0, int32_t stride_words = 0,
                          uint32_t sentinel = 0xDEADBEEF);

// The calls with this name, in order.
std::vector<board_call> board_calls_named(const std::string &name);

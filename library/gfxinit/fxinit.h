// The 3D board's texture slots: each holds the board library's texture
// description and the start of the texture in the board's texture memory.
// The board set-up fills them at start-up; the polygon drawers select them.
#pragma once
#include <cstdint>

#include "platform/board/glide.h"

constexpr int32_t TEX_SLOT_COUNT = 369;

struct tex_slot_record {
    GrTexInfo info;
    uint32_t start_address;
};
extern tex_slot_record tex_slot[TEX_SLOT_COUNT];

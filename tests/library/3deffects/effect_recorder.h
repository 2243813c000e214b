// A recording stand-in for the front end the effects draw their pictures
// through (clip3d_draw_tex_alpha_slot), reached through link-time wrapping
// (tests/CMakeLists.txt): each call is recorded and nothing is drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "library/graphics/polyvert.h"

struct effect_picture {
    int32_t slot;
    uint32_t constant;
    int32_t reference;
    std::vector<clip_vertex> corners; // x, depth, unscaled height, u, v
};
extern std::vector<effect_picture> effect_pictures;

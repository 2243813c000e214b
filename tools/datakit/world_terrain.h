// The ground of a sample war zone as the terrain writer builds it from the
// zone layout: post heights, the cells' kinds and their ground choice.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/datakit/zone_layout.h"

namespace world_terrain {

constexpr int RECORD_BYTES = 18;

struct cell_ground {
    uint8_t texture;   // 0..127
    uint8_t near_class;
    uint8_t colour1, colour2;
    bool diagonal;     // split along (i, j) - (i + 1, j + 1)
    bool at_once;      // a feature cell: flat at 0, drawn at once
};

struct ground {
    std::vector<uint16_t> height; // 257 x 257 feet, index x post * 257 + z post
    zone_layout::cell_map kinds;
    std::vector<cell_ground> cells; // 256 x 256
};

// Builds (once per zone, then kept) the zone's ground.
const ground &zone_ground(int zone_index);

// The "FXGRDPST.BIN" bytes of a zone: 257 x 257 records of 18 bytes.
std::vector<uint8_t> zone_post_file(int zone_index);

} // namespace world_terrain

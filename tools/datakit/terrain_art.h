// The terrain textures of the sample worlds: 97 textures of the main set
// (0-96) and 31 of the special set (97-127), 64 x 64 palette indexes each,
// drawn procedurally in the terrain colours of palette_roles.h. Every
// texture exists twice: the version for cells split along the diagonal and
// the version for the other split, which is the first mirrored left to
// right, so that anything drawn along one split line follows the other.
//
// Texel (u, v) of a cell texture: u runs with x (west to east), v against z
// (row 0 is the cell's north edge).
#pragma once
#include <array>
#include <cstdint>

namespace terrain_art {

constexpr int TEXELS = 64;
using texture = std::array<uint8_t, TEXELS * TEXELS>;

// The texture numbers by ground kind. Numbers 0-6 repeat across cells (the
// board wraps them); 6 (water) repeats 22 times within one cell.
enum : int {
    TEX_GRASS = 0,
    TEX_FOREST = 1,
    TEX_ROCK = 2,
    TEX_SAND = 3,
    TEX_CONCRETE = 4,
    TEX_FARMLAND = 5,
    TEX_WATER = 6,
    TEX_FIELDS = 7,        // 7-14: crop stripes in four directions, green and golden
    TEX_FOREST_EDGE = 15,  // 15-22: forest on one side, the side turning by 45 degrees
    TEX_ROCKY = 23,        // 23-30: rock outcrops over grass, thicker with the number
    TEX_SCRUB = 31,        // 31-38: desert scrub
    TEX_SHORE = 39,        // 39-46: beach with water on one side (eight directions)
    TEX_TOWN = 47,         // 47-54: streets and buildings
    TEX_AIRFIELD = 55,     // 55-62: mown grass with aprons and taxiways
    TEX_WETLAND = 63,      // 63-70: grass with pools and reeds
    TEX_SNOW = 71,         // 71-78: grey rock with snow, more with the number
    TEX_ORCHARD = 79,      // 79-86: rows of trees
    TEX_EARTH = 87,        // 87-96: bare earth, gravel and dry mud
    TEX_MAIN_COUNT = 97,
    TEX_SPECIAL_FIRST = 97, // 97-126: meadows; the board draws them as grass
    TEX_UNTEXTURED = 127,
    TEX_SPECIAL_COUNT = 31,
    VARIANTS = 8,           // textures per family (TEX_EARTH has 10)
};

// Texture t (0..96) of the main set or t (97..127) of the special set, for
// the diagonal split; other_split mirrors it.
const texture &terrain_texture(int t, bool other_split);

// The 32 x 32 version of a 64 x 64 texture: each texel the rounded mean of
// its 2 x 2 block when they share a terrain ramp, else the block's first.
std::array<uint8_t, 32 * 32> terrain_texture_32(const texture &t);

// The 64 colours of the 8 x 8 subdivision of a cell triangle: block 0 and 1
// the first and second triangle of a diagonal-split cell, 2 and 3 of the
// other split; each colour the texel under the small triangle's centre.
std::array<uint8_t, 64> terrain_colour_map(int block, int t);

} // namespace terrain_art

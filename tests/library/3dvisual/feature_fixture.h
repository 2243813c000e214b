// Small feature files of the tests' own: blocks built from vertex and
// primitive bytes, written with their layers into the folder "W" of the
// working folder, and the camera over a tile that the 3D view's feature
// drawing reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/visibility.h"
#include "world_fixture.h"

using bytes = std::vector<uint8_t>;

inline void put16(bytes &b, int32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
inline void put32(bytes &b, int32_t v)
{
    for (int k = 0; k < 4; k++)
        b.push_back((uint8_t)((uint32_t)v >> (8 * k)));
}

// A list: its int16 count, then its items' bytes.
inline bytes feature_list(int32_t count, const bytes &items)
{
    bytes b;
    put16(b, count);
    b.insert(b.end(), items.begin(), items.end());
    return b;
}

// A tile vertex at a tile-local position in 1/4 ft steps from the corner,
// written with all three step sizes (7 bytes) plus extra flag bits.
inline bytes tile_vertex_at(int32_t x_quarter_feet, int32_t z_quarter_feet, uint8_t extra_flags = 0)
{
    bytes b = {(uint8_t)(0x0C | extra_flags), 0, 0, 0, 0, 0, 0};
    const int32_t q[2] = {x_quarter_feet, z_quarter_feet};
    for (int a = 0; a < 2; a++) {
        int32_t u = q[a] * 64; // world units
        const int32_t c = (u + (1 << 17)) >> 18;
        u -= c << 18;
        const int32_t f = (u + (1 << 11)) >> 12;
        u -= f << 12;
        b[1 + a] = (uint8_t)(128 + c);
        b[3 + a] = (uint8_t)(32 + f);
        b[5 + a] = (uint8_t)(32 + u / 64);
    }
    return b;
}

// A primitive: mode, surface, colour and vertex indexes (mode 3 takes the
// second colour, mode 17 a shade byte after each index).
inline bytes feature_primitive_bytes(uint8_t mode, uint8_t surface, uint8_t colour, const std::vector<int> &indexes,
                                     uint8_t colour2 = 0, uint8_t shade = 0)
{
    bytes b = {mode, surface, (uint8_t)indexes.size(), colour};
    if (mode == FEATURE_DITHER)
        b.push_back(colour2);
    for (int i : indexes) {
        b.push_back((uint8_t)i);
        if (mode == FEATURE_SHADED)
            b.push_back(shade);
    }
    return b;
}

// A block: its three lists (empty: absent).
struct feature_test_block {
    bytes vertices, primitives, far;

    bytes encode() const
    {
        bytes b;
        int32_t at = 12;
        const bytes *lists[3] = {&vertices, &primitives, &far};
        for (const bytes *l : lists) {
            put32(b, l->empty() ? 0 : at);
            at += (int32_t)l->size();
        }
        for (const bytes *l : lists)
            b.insert(b.end(), l->begin(), l->end());
        return b;
    }
};

inline bytes feature_file_bytes(const std::vector<feature_test_block> &blocks)
{
    bytes b;
    put32(b, (int32_t)blocks.size());
    int32_t at = 4 + 4 * (int32_t)blocks.size();
    std::vector<bytes> bodies;
    for (const feature_test_block &k : blocks) {
        bodies.push_back(k.encode());
        put32(b, at);
        at += (int32_t)bodies.back().size();
    }
    for (const bytes &body : bodies)
        b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The four files of a world "W": the tile file and layer, the super file
// and layer (empty unless given).
struct feature_test_world {
    bytes features = feature_file_bytes({});
    std::vector<int32_t> layer = std::vector<int32_t>(64 * 64, 0);
    bytes supers = feature_file_bytes({});
    std::vector<int32_t> super_layer = std::vector<int32_t>(16 * 16, 0);

    void write_and_load() const
    {
        write_test_file("W/FEATURES.BIN", features);
        write_test_file("W/SUPER.BIN", supers);
        bytes l, s;
        for (int32_t k : layer)
            put32(l, k);
        for (int32_t k : super_layer)
            put32(s, k);
        write_test_file("W/FEATURE1.LYR", l);
        write_test_file("W/SUPER1.LYR", s);
        test_world("W\\");
        feature_load();
    }
};

// world3d_tile as the frame sets it for the tile (tile x, tile z) of a
// camera already set: its corner from the camera's tables, far or near.
inline void feature_test_tile(int32_t x, int32_t z, bool far)
{
    world3d_tile.x = x;
    world3d_tile.z = z;
    world3d_tile.far = far;
    const int32_t i = x - view3d_camera_cell.tile_x, j = z - view3d_camera_cell.tile_z;
    view3d_tile_point(view3d_split_sixteenths(16 * i), view3d_split_sixteenths(16 * j), world3d_tile.corner);
}

// The features' and the star map's readers (library/3dvisual/fxfeatur,
// starmap) and everything that walks what they accept: the surface search,
// a frame's feature drawing on the board and the night sky, and the map's
// feature entries. The first byte picks the file the rest becomes: 0
// "FEATURES.BIN" (every tile's layer entry naming one of its first 64
// blocks in turn), 1 "SUPER.BIN" (the super cells' likewise), 2
// "STARMAP.BIN", 3 and 4 the layer files as they are read: "FEATURE1.LYR"
// (3) or "SUPER1.LYR" (4) beside their block file, the rest being a 4-byte
// length, that many bytes of the block file, and the layer's bytes
// (repeated or cut to the layer's fixed size when bit 7 of byte 0 is set).
// The next two bytes place the camera.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/mapview.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/starmap.h"
#include "library/3dvisual/view.h"
#include "library/graphics/polygon.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"

namespace {

constexpr size_t HEADER = 3;
constexpr int32_t MOST_BLOCKS = 64;

// The world folder is the working folder (the input folder while loading).
world3d_setup feature_setup = {WORLD3D_LOAD_DATA, "", "", nullptr};

void write_layer(const char *name, int32_t cells, const uint8_t *file, size_t size)
{
    int32_t n = 0;
    if (size >= 4)
        std::memcpy(&n, file, 4);
    n = n < 0 ? 0 : n > MOST_BLOCKS ? MOST_BLOCKS : n;
    std::vector<int32_t> layer((size_t)(cells * cells), 0);
    for (int32_t k = 0; k < cells * cells && n > 0; k++)
        layer[k] = 1 + k % n;
    fuzz_write_file(name, reinterpret_cast<const uint8_t *>(layer.data()), layer.size() * 4);
}

void write_empty(const char *file, const char *layer, int32_t cells)
{
    const uint8_t none[4] = {0, 0, 0, 0};
    fuzz_write_file(file, none, 4);
    std::vector<uint8_t> zeros((size_t)(cells * cells * 4), 0);
    fuzz_write_file(layer, zeros.data(), zeros.size());
}

// Modes 3 and 4: a block file and its layer file from the input.
bool write_block_and_layer(bool tiles, bool exact, const uint8_t *file, size_t length)
{
    if (length < 4)
        return false;
    uint32_t block_length = 0;
    std::memcpy(&block_length, file, 4);
    if (block_length > length - 4)
        return false;
    const int32_t cells = tiles ? FEATURE_TILES : FEATURE_SUPERCELLS;
    fuzz_write_file(tiles ? "FEATURES.BIN" : "SUPER.BIN", file + 4, block_length);
    const uint8_t *layer = file + 4 + block_length;
    std::vector<uint8_t> bytes(layer, file + length);
    if (exact && !bytes.empty()) {
        std::vector<uint8_t> sized((size_t)(cells * cells * 4));
        for (size_t i = 0; i < sized.size(); i++)
            sized[i] = bytes[i % bytes.size()];
        bytes.swap(sized);
    }
    fuzz_write_file(tiles ? "FEATURE1.LYR" : "SUPER1.LYR", bytes.data(), bytes.size());
    return true;
}

void load_features()
{
    world3d_current_setup = &feature_setup;
    feature_load();
}

void load_stars()
{
    world3d_current_setup = &feature_setup;
    starmap_load();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    fuzz_in_folder(trig_init);
    fuzz_open_board();
    view3d_set_viewport(0, 0, 160, 120);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HEADER)
        return 0;
    const uint8_t which = (data[0] & 0x7F) % 5;
    const uint8_t *file = data + HEADER;
    const size_t length = size - HEADER;
    write_empty("FEATURES.BIN", "FEATURE1.LYR", FEATURE_TILES);
    write_empty("SUPER.BIN", "SUPER1.LYR", FEATURE_SUPERCELLS);
    if (which >= 3 && !write_block_and_layer(which == 3, (data[0] & 0x80) != 0, file, length))
        return 0;
    if (which == 0) {
        fuzz_write_file("FEATURES.BIN", file, length);
        write_layer("FEATURE1.LYR", FEATURE_TILES, file, length);
    } else if (which == 1) {
        fuzz_write_file("SUPER.BIN", file, length);
        write_layer("SUPER1.LYR", FEATURE_SUPERCELLS, file, length);
    }
    if (!fuzz_guard([] { fuzz_in_folder(load_features); }))
        return 0;
    if (which == 2) {
        fuzz_write_file("STARMAP.BIN", file, length);
        if (!fuzz_guard([] { fuzz_in_folder(load_stars); }))
            return 0;
    }

    int32_t sum = 0;
    for (int32_t k = 0; k < 64; k++) {
        const int32_t x = (int32_t)((uint32_t)k * 0x0450'0001u + data[1] * 0x10'0000u - 0x0100'0000u);
        const int32_t z = (int32_t)((uint32_t)k * 0x0390'0007u + data[2] * 0x10'0000u - 0x0100'0000u);
        sum ^= feature_type_at(x, z);
    }

    view_settings s = view3d_default_settings;
    s.flags = 0;
    s.darkness = 0x7FFFFFFF;
    view3d_set_settings(&s);
    poly_set_depth_range(6);
    camera3d c{};
    c.x = (int32_t)((uint32_t)(data[1] % 64) << 22 | 0x200000u);
    c.z = (int32_t)((uint32_t)(data[2] % 64) << 22 | 0x200000u);
    c.altitude = 3000 << 8;
    matrix_from_angles((uint32_t)data[1] << 24, 0xF0000000u, 0, &c.matrix);
    world3d_render(&c);
    for (int32_t k = 0; k < 4; k++) {
        mapview_tile = {c.x >> 22, (c.z >> 22) + k, {0, k << 22}};
        mapview_supercell = {k + 6, 7, {k << 26, 0}};
        feature_draw_tile_map();
        feature_draw_supercell_map();
    }
    return (int)(sum & 0);
}

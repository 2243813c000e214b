// The fixed-size tables and palettes of a war zone and of the cockpit:
// the terrain's textures and colour maps (library/3dvisual/fxterr), the 3D
// palettes, sky gradients, fog colours, ground colours and glass table
// (3dpal), and the cockpit palette as the board (gfxinit/fxinit) and the
// cockpit (source/avionics/vcockpit) read it. Byte 0 picks the file (its
// low 7 bits) and whether the rest is repeated or cut to the file's own
// size (bit 7; otherwise it stays at its own length, which the loaders
// refuse or read short as their rules say). Every other file holds zeros
// of its size; the loader group of the file then runs.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/palette.h"
#include "source/avionics/vcockpit.h"

namespace {

enum loader_group { GROUP_TERRAIN, GROUP_PALETTES, GROUP_COCKPIT };

struct table_file {
    const char *name; // as written, under the working folder
    size_t size;
    loader_group group;
};

const table_file table_files[] = {
    {"TERRTEXT.BMP", 194 * 1024, GROUP_TERRAIN},
    {"TEXT64.RAW", 194 * 4096, GROUP_TERRAIN},
    {"TEXT64SP.RAW", 62 * 4096, GROUP_TERRAIN},
    {"TERRTEXT.CMP", 4 * 97 * 64, GROUP_TERRAIN},
    {"TERRAIN.RGB", 64 * 3, GROUP_PALETTES},
    {"TERRCOLS.BIN", 2, GROUP_PALETTES},
    {"3DPAL.RGB", 224 * 3, GROUP_PALETTES},
    {"CLEAR.RGB", PAL3D_SKY_COUNT * 3, GROUP_PALETTES},
    {"OVERCAST.RGB", PAL3D_SKY_COUNT * 3, GROUP_PALETTES},
    {"ABOVE.RGB", PAL3D_SKY_COUNT * 3, GROUP_PALETTES},
    {"FOG.RGB", PAL3D_FOG_COUNT * 3, GROUP_PALETTES},
    {"FOGDULL.RGB", PAL3D_FOG_COUNT * 3, GROUP_PALETTES},
    {"GLASS.CMP", 256, GROUP_PALETTES},
    {"COCKPITS/COCKPITS.RGB", 32 * 3, GROUP_COCKPIT},
};
constexpr size_t TABLE_FILES = sizeof table_files / sizeof table_files[0];

// Both folders are the working folder (the input folder while loading).
world3d_setup tables_setup = {WORLD3D_LOAD_DATA, "", "", nullptr};

void load_terrain()
{
    world3d_current_setup = &tables_setup;
    terrain_load();
    for (int32_t block = 0; block < 4; block++)
        for (int32_t texture = 0; texture < 97; texture += 16)
            (void)terrain_colour_map(block, texture)[63];
}

void load_palettes()
{
    world3d_current_setup = &tables_setup;
    pal3d_build();
    pal3d_frame_update();
    palette_update();
}

void load_cockpit()
{
    glide_load_palette_file("COCKPITS\\COCKPITS.RGB", 224, 255);
    vcockpit_load_palette();
    palette_update();
}

void (*const group_loaders[])() = {load_terrain, load_palettes, load_cockpit};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *folder = fuzz_start();
    std::filesystem::create_directories(std::filesystem::path(folder) / "COCKPITS");
    fuzz_write_zeros("FXGRDPST.BIN", 257 * 257 * 18);
    for (const table_file &f : table_files)
        fuzz_write_zeros(f.name, f.size);
    fuzz_open_board();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const table_file &target = table_files[(data[0] & 0x7F) % TABLE_FILES];
    std::vector<uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 0x80) != 0 && !bytes.empty()) {
        std::vector<uint8_t> exact(target.size);
        for (size_t i = 0; i < exact.size(); i++)
            exact[i] = bytes[i % bytes.size()];
        bytes.swap(exact);
    }
    fuzz_write_file(target.name, bytes.data(), bytes.size());
    fuzz_in_folder(group_loaders[target.group]);
    fuzz_write_zeros(target.name, target.size);
    return 0;
}

// Shared set-up of the terrain and 3D palette tests: world set-up records
// for the sample data or for small worlds written by the test itself.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/3dvisual/scene.h"
#include "library/os/file.h"

// A set-up record with the given world folder (and the sample shapes
// folder unless another is given), made the current one.
inline world3d_setup &test_world(const char *world_folder, const char *shapes_folder = "3DDATA\\")
{
    static world3d_setup setup;
    setup = {};
    setup.flags = WORLD3D_LOAD_DATA | WORLD3D_BUILD_PALETTES;
    std::snprintf(setup.shapes_folder, sizeof setup.shapes_folder, "%s", shapes_folder);
    std::snprintf(setup.world_folder, sizeof setup.world_folder, "%s", world_folder);
    world3d_current_setup = &setup;
    return setup;
}

// The sample data set as the CD; its files are then found by name.
inline void use_sample_cd() { cd_find_drive("z44.rop"); }

// A file of the sample data set, read directly from the CD folder (the
// datakit's own names: "korea.wz/TERRAIN.RGB").
inline std::vector<uint8_t> sample_file(const std::string &name)
{
    const std::filesystem::path path = std::filesystem::path(std::getenv("Z44_CD")) / name;
    std::vector<uint8_t> out(std::filesystem::file_size(path));
    FILE *f = std::fopen(path.string().c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    if (f != nullptr) {
        EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
        std::fclose(f);
    }
    return out;
}

// Writes a file under the working folder, making its folder.
inline void write_test_file(const std::string &name, const std::vector<uint8_t> &bytes)
{
    const std::filesystem::path path(name);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    FILE *f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The sizes of the terrain's files.
constexpr int32_t POST_FILE_BYTES = 257 * 257 * 18;
constexpr int32_t TERRTEXT_BYTES = 194 * 1024;
constexpr int32_t TEXT64_BYTES = 194 * 4096;
constexpr int32_t TEXT64SP_BYTES = 62 * 4096;
constexpr int32_t COLOUR_MAP_BYTES = 4 * 97 * 64;

// A small world of the test's own in the working folder: "W\" for the world
// and "S\" for the shapes, every file at its size, zeros unless given.
struct test_world_files {
    std::vector<uint8_t> posts = std::vector<uint8_t>(POST_FILE_BYTES, 0);
    std::vector<uint8_t> terrtext = std::vector<uint8_t>(TERRTEXT_BYTES, 0);
    std::vector<uint8_t> text64 = std::vector<uint8_t>(TEXT64_BYTES, 0);
    std::vector<uint8_t> text64sp = std::vector<uint8_t>(TEXT64SP_BYTES, 0);
    std::vector<uint8_t> colour_maps = std::vector<uint8_t>(COLOUR_MAP_BYTES, 0);
    std::vector<uint8_t> terrain_rgb = std::vector<uint8_t>(64 * 3, 0);
    std::vector<uint8_t> terrcols = {0, 20};
    std::vector<uint8_t> pal3d = std::vector<uint8_t>(224 * 3, 0);
    std::vector<uint8_t> clear = std::vector<uint8_t>(39, 1), overcast = std::vector<uint8_t>(39, 2),
                         above = std::vector<uint8_t>(39, 3);
    std::vector<uint8_t> fog = std::vector<uint8_t>(60, 4), fogdull = std::vector<uint8_t>(60, 5);
    std::vector<uint8_t> glass = std::vector<uint8_t>(256, 6);

    void write() const
    {
        write_test_file("W/FXGRDPST.BIN", posts);
        write_test_file("W/TERRTEXT.BMP", terrtext);
        write_test_file("W/TEXT64.RAW", text64);
        write_test_file("W/TEXT64SP.RAW", text64sp);
        write_test_file("W/TERRAIN.RGB", terrain_rgb);
        write_test_file("W/TERRCOLS.BIN", terrcols);
        write_test_file("W/FOG.RGB", fog);
        write_test_file("W/FOGDULL.RGB", fogdull);
        write_test_file("W/GLASS.CMP", glass);
        write_test_file("S/TERRTEXT.CMP", colour_maps);
        write_test_file("S/3DPAL.RGB", pal3d);
        write_test_file("S/CLEAR.RGB", clear);
        write_test_file("S/OVERCAST.RGB", overcast);
        write_test_file("S/ABOVE.RGB", above);
    }
    // Post (i, j)'s height in the file.
    void set_height(int i, int j, uint16_t feet)
    {
        posts[(i * 257 + j) * 18] = (uint8_t)feet;
        posts[(i * 257 + j) * 18 + 1] = (uint8_t)(feet >> 8);
    }
};

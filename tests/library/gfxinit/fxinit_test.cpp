/*
 * Tests how glide_init fills the texture slots and the palette from the sample CD. The terrain,
 * smoke and blast textures go into tex_slot entries at rising texture-memory addresses, followed
 * by the non-empty entries of obj3d_objtext_table. glide_palette is built from three palette
 * files. sample_board sets up the folder, the CD, the object table and the world folders before
 * glide_init reads them. glide_shutdown clears the slots, and a failed set-up prints its reason
 * and exits 255. Further tests check that the palette loaders cut files and index ranges to the
 * 256 entries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/world_fixture.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/polygon.h"
#include "platform/board/board.h"
#include "support/tempdir.h"

using testing::ExitedWithCode;

namespace {

// Two object textures with an empty entry before each.
std::vector<uint8_t> object_texels_a(64 * 64, 3), object_texels_b(64 * 64, 4);
soft_texture object_a{2, 0, object_texels_a.data()}, object_b{2, 0, object_texels_b.data()};
// Entries 0 and 2 are null. The checks below expect the two textures in consecutive slots 326 and
// 327, so set-up has to skip the empty entries.
soft_texture *object_table[4] = {nullptr, &object_a, nullptr, &object_b};

// The game's set-up record with the given folders.
void game_folders(const char *shapes, const char *world)
{
    // The record starts with empty folder names, then snprintf copies each name, cut to
    // WORLD3D_FOLDER_SIZE with its terminator.
    game_world_setup = {WORLD3D_LOAD_DATA, "", "", nullptr};
    std::snprintf(game_world_setup.shapes_folder, WORLD3D_FOLDER_SIZE, "%s", shapes);
    std::snprintf(game_world_setup.world_folder, WORLD3D_FOLDER_SIZE, "%s", world);
}

void sample_board()
{
    test_enter_temp_dir();
    use_sample_cd();
    // Everything glide_init reads (CD, object table, folders) has to be in place before the call.
    obj3d_objtext_table = object_table;
    obj3d_objtext_count = 4;
    game_folders("3DDATA\\", "KOREA.WZ\\");
    glide_init();
}

uint32_t palette_word(const std::vector<uint8_t> &rgb, int triple)
{
    // Packs one RGB triple into a word with alpha 0xFF, so the triple (10, 11, 12) gives
    // 0xFF0A0B0C.
    return 0xFF000000u | (uint32_t)rgb[3 * triple] << 16 | (uint32_t)rgb[3 * triple + 1] << 8 | rgb[3 * triple + 2];
}

// A square of the board drawn with a slot's texture at full shade.
void draw_textured_square(int32_t slot)
{
    // The four corners of a 200 x 200 square are linked through next into a chain that ends in
    // null, which is the form the polygon call walks.
    clip_vertex v[4] = {};
    const int32_t xy[4][2] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    const int32_t uv[4][2] = {{0, 0}, {0x3FFFFF, 0}, {0x3FFFFF, 0x3FFFFF}, {0, 0x3FFFFF}};
    for (int k = 0; k < 4; k++) {
        v[k].sx = xy[k][0];
        v[k].sy = xy[k][1];
        v[k].u = uv[k][0];
        v[k].v = uv[k][1];
        v[k].shade = 0x7FFFFFFF;
        v[k].next = k < 3 ? &v[k + 1] : nullptr;
    }
    poly_tex_slot_shade(v, slot);
}

} // namespace

TEST(BoardSetUp, EverySlotAndThePaletteComeFromTheSampleData)
{
    sample_board();
    const uint32_t first = grTexMinAddress(GR_TMU0);
    // Terrain textures: 64 x 64 palette indexes, 4096 bytes apart.
    EXPECT_EQ(tex_slot[0].start_address, first);
    // The terrain textures fill slots 0 to 193, each 4096 bytes on from the one before.
    EXPECT_EQ(tex_slot[193].start_address, first + 193 * 4096);
    EXPECT_EQ(tex_slot[5].info.format, GR_TEXFMT_P_8);
    EXPECT_EQ(tex_slot[5].info.largeLod, GR_LOD_64);
    const std::vector<uint8_t> text64 = sample_file("korea.wz/TEXT64.RAW");
    EXPECT_EQ(std::memcmp(tex_slot[5].info.data, &text64[5 * 4096], 4096), 0);
    // Smoke: 32 x 32 index and alpha texels, then the 64 x 32 blasts.
    EXPECT_EQ(tex_slot[194].start_address, first + 194 * 4096);
    EXPECT_EQ(tex_slot[194].info.largeLod, GR_LOD_32);
    EXPECT_EQ(tex_slot[194].info.format, GR_TEXFMT_AP_88);
    // The smoke slots 194 to 201 hold 32 x 32 texels of two bytes, 2048 bytes each, so slot 202
    // starts 8 * 2048 after 194.
    EXPECT_EQ(tex_slot[202].start_address, tex_slot[194].start_address + 8 * 2048);
    EXPECT_EQ(tex_slot[202].info.aspectRatio, GR_ASPECT_2x1);
    // The 64 blast slots of 64 x 32 two-byte texels take 4096 bytes each. The next 60 slots take
    // 8192 bytes each before the object textures.
    EXPECT_EQ(tex_slot[266].start_address, tex_slot[202].start_address + 64 * 4096);
    EXPECT_EQ(tex_slot[266].info.aspectRatio, GR_ASPECT_1x1);
    EXPECT_EQ(tex_slot[326].start_address, tex_slot[266].start_address + 60 * 8192);
    const std::vector<uint8_t> smoke = sample_file("3DDATA/SMOKE3.BMP");
    const auto *texels = static_cast<const uint16_t *>(tex_slot[196].info.data);
    int clear = 0;
    for (int k = 0; k < 32 * 32; k++) {
        // An index of 0 becomes a fully clear texel (0), and any other index i becomes 0xFF00 | i.
        // The count of clear texels proves the sample exercises the zero case.
        ASSERT_EQ(texels[k], smoke[k] == 0 ? 0 : 0xFF00 | smoke[k]) << k;
        clear += smoke[k] == 0;
    }
    EXPECT_GT(clear, 0);
    // Object textures: the non-empty entries in order; the rest stay empty.
    EXPECT_EQ(tex_slot[326].info.data, object_texels_a.data());
    EXPECT_EQ(tex_slot[327].info.data, object_texels_b.data());
    // An object texture is 64 x 64 one-byte indexes, so it is 4096 bytes after the one before.
    EXPECT_EQ(tex_slot[327].start_address, tex_slot[326].start_address + 4096);
    for (int slot = 328; slot < TEX_SLOT_COUNT; slot++)
        ASSERT_EQ(tex_slot[slot].info.data, nullptr) << slot;

    // The palette: "3dpal.rgb" below 224 but for the 64 terrain colours of
    // "terrain.rgb" (entry 135, which that file lacks, keeps "3dpal.rgb"'s),
    // the cockpit's above.
    const std::vector<uint8_t> pal3d = sample_file("korea.wz/3dpal.rgb");
    const std::vector<uint8_t> terrain = sample_file("korea.wz/TERRAIN.RGB");
    const std::vector<uint8_t> cockpit = sample_file("COCKPITS/COCKPITS.RGB");
    for (int i = 0; i < 256; i++) {
        // Entry 100 takes terrain triple 29, entry 135 keeps "3dpal.rgb"'s, and entry 230 takes
        // cockpit triple 6.
        uint32_t expected = i < 71 || (i > 134 && i < 224) ? palette_word(pal3d, i)
                            : i < 224                       ? palette_word(terrain, i - 71)
                                                            : palette_word(cockpit, i - 224);
        ASSERT_EQ(glide_palette[i], expected) << i;
    }

    // An empty object slot draws nothing; a full one draws.
    gfx_glide_mode = 1;
    const int32_t count = poly_count;
    draw_textured_square(330);
    EXPECT_EQ(poly_count, count);
    draw_textured_square(326);
    EXPECT_EQ(poly_count, count + 1);
    gfx_glide_mode = 0;

    glide_shutdown();
    // After shutdown every terrain, smoke and blast slot has no data left.
    for (int slot = 0; slot < 326; slot++)
        ASSERT_EQ(tex_slot[slot].info.data, nullptr) << slot;
}

TEST(BoardSetUp, ReloadedTerrainTexturesReachTheBoard)
{
    sample_board();
    test_world_files files;
    // The written world files hold texture index 9 throughout, so any reloaded texel must read 9.
    std::fill(files.text64.begin(), files.text64.end(), 9);
    files.write();
    world3d_setup &other = test_world("W\\", "S\\");
    terrain_reload_textures(&other);
    for (int slot : {0, 96, 97, 193})
        EXPECT_EQ(static_cast<const uint8_t *>(tex_slot[slot].info.data)[100], 9) << slot;
    // The reload also reaches the terrain lookup table, not only the board's slots.
    EXPECT_EQ(terrain_lookup_64[0][7]->pixels[5], 9);

    // Drawn with texture slot 0, the square shows palette colour 9.
    gfx_glide_mode = 1;
    // The buffer is cleared first, so the centre pixel can only show the square. It is compared
    // without alpha, as the board pixel carries none.
    grBufferClear(0, 0, 0xFFFF);
    draw_textured_square(0);
    EXPECT_EQ(open_board::pixel(200, 200), glide_palette[9] & 0xFFFFFF);
    gfx_glide_mode = 0;
    glide_shutdown();
}

TEST(BoardSetUp, AFailedSetUpSaysWhyAndExitsWithMinusOne)
{
    EXPECT_EXIT(
        {
            board_set_missing(true);
            sample_board();
        },
        ExitedWithCode(255), "3D board set-up failed: no 3D board");
    // One megabyte is less than the slots need, so set-up stops at whatever slot first fails to
    // fit.
    EXPECT_EXIT(
        {
            board_set_texture_memory_size(1 << 20);
            sample_board();
        },
        ExitedWithCode(255), "3D board set-up failed: texture memory used up at slot [0-9]+");
    EXPECT_EXIT(
        {
            test_enter_temp_dir();
            use_sample_cd();
            game_folders("3DDATA\\", "NOWHERE.WZ\\");
            glide_init();
        },
        ExitedWithCode(255), "3D board set-up failed: \"NOWHERE\\.WZ\\\\TEXT64\\.RAW\" holds 0 bytes, 794624 needed");
    EXPECT_EXIT(
        {
            test_enter_temp_dir();
            use_sample_cd();
            write_test_file("S/SMOKE1.BMP", std::vector<uint8_t>(1023));
            game_folders("S\\", "KOREA.WZ\\");
            glide_init();
        },
        ExitedWithCode(255), "3D board set-up failed: \"S\\\\SMOKE1\\.BMP\" holds 1023 bytes, 1024 needed");
}

TEST(BoardPalette, FilesAndRangesAreCutToThePalette)
{
    test_enter_temp_dir();
    open_board board;
    // Every entry starts as 0xFF010203, so an entry a load leaves alone still shows it.
    for (uint32_t &w : glide_palette)
        w = 0xFF010203;
    write_test_file("TWO.RGB", {10, 11, 12, 20, 21, 22});
    // The range asks for entries 10 to 20, but the file holds two triples, so only 10 and 11
    // change. The load still answers 1.
    EXPECT_EQ(glide_load_palette_file("TWO.RGB", 10, 20), 1);
    EXPECT_EQ(glide_palette[10], 0xFF0A0B0Cu);
    EXPECT_EQ(glide_palette[11], 0xFF141516u);
    EXPECT_EQ(glide_palette[12], 0xFF010203u); // the file has no third triple
    EXPECT_EQ(glide_palette[9], 0xFF010203u);

    std::vector<uint8_t> long_file(900);
    // Byte k holds k / 3, so triple t is (t, t, t), and entry 255 gets 0xFFFFFFFF.
    for (size_t k = 0; k < long_file.size(); k++)
        long_file[k] = (uint8_t)(k / 3);
    write_test_file("LONG.RGB", long_file);
    glide_load_palette_file("LONG.RGB", 0, 299); // 768 bytes read, entries up to 255
    EXPECT_EQ(glide_palette[0], 0xFF000000u);
    EXPECT_EQ(glide_palette[255], 0xFFFFFFFFu);

    uint8_t rgb[3 * 10];
    for (int k = 0; k < 30; k++)
        rgb[k] = (uint8_t)(100 + k / 3);
    glide_set_palette_range(rgb, -2, 5); // entries 0..2 from triples 2..4
    // Triple 2 holds 102 = 0x66 in each channel.
    EXPECT_EQ(glide_palette[0], 0xFF666666u);
    EXPECT_EQ(glide_palette[2], 0xFF686868u);
    EXPECT_EQ(glide_palette[3], 0xFF030303u);
    // Entries 250 to 255 take triples 0 to 5, so entry 255 gets 105 = 0x69.
    glide_set_palette_range(rgb, 250, 10); // 250..255 only
    EXPECT_EQ(glide_palette[250], 0xFF646464u);
    EXPECT_EQ(glide_palette[255], 0xFF696969u);
    // Both ranges lie wholly outside 0 to 255 (-20 with 5 covers -20 to -16), so entry 0 keeps its
    // 0x66.
    glide_set_palette_range(rgb, 256, 3);
    glide_set_palette_range(rgb, -20, 5);
    EXPECT_EQ(glide_palette[0], 0xFF666666u);
}

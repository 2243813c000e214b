/*
 * Tests for terrain height sampling, flat-line tests, zone loading and the terrain palette, all
 * run against global terrain tables that each test resets first. One post spacing is 2^20 world
 * units, and heights come back in feet times 256. The sampling tests fill a small patch of posts
 * with helpers and compare terrain_height with hand-worked or double-precision plane values. The
 * load and palette tests write or copy world files into a temporary directory, call terrain_load
 * or terrain_build_palette, and compare the tables with the source bytes. The fatal cases run
 * inside EXPECT_EXIT child processes and expect exit code 10 with a matching FATAL message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <span>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "support/tempdir.h"
#include "tools/datakit/zone_layout.h"
#include "world_fixture.h"

using testing::ExitedWithCode;

namespace {

// One post spacing: x >> 20 is the post index, and the low 20 bits are the position inside the
// cell.
constexpr int32_t POST = 1 << 20;

// Zeroes every height and flag, so every cell outside a test's patch is flat at 0 feet and uses
// the other split.
void clear_posts() { std::memset(terrain_posts, 0, sizeof terrain_posts); }

// Posts (0..2, 0..2) in feet, row = x post; the four cells' splits.
void three_by_three(const uint16_t feet[3][3], bool diagonal00, bool diagonal10, bool diagonal01, bool diagonal11)
{
    // Clearing first keeps the rest of the map flat, which the off-map and edge cases rely on.
    clear_posts();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            terrain_posts[i][j].height = feet[i][j];
    // The split of cell (i, j) is read from the flags of its low corner post (i, j), so only these
    // four posts need a flag.
    terrain_posts[0][0].flags = diagonal00 ? TERRAIN_SPLIT_DIAGONAL : 0;
    terrain_posts[1][0].flags = diagonal10 ? TERRAIN_SPLIT_DIAGONAL : 0;
    terrain_posts[0][1].flags = diagonal01 ? TERRAIN_SPLIT_DIAGONAL : 0;
    terrain_posts[1][1].flags = diagonal11 ? TERRAIN_SPLIT_DIAGONAL : 0;
}

// Indexed [x post][z post]; with the splits used at 46, cells (0, 0) and (1, 1) are cut along
// their diagonal.
const uint16_t fixture_feet[3][3] = {{0, 100, 200}, {300, 50, 10}, {70, 400, 20}};

} // namespace

TEST(TerrainHeight, AnswersOnThePostsDiagonalsAndCorners)
{
    // Worked case (POST/4, POST/4) in diagonal cell (0, 0): fz <= fx, so the height is 0 +
    // 300*0.25 + (50-300)*0.25 = 12.5 ft, which is 3200 = (50 << 8) / 4.
    three_by_three(fixture_feet, true, false, false, true);
    struct {
        int32_t x, z, feet_x256;
    } cases[] = {
        // Every post of the fixture, on both kinds of cell.
        {0, 0, 0},
        {0, POST, 100 << 8},
        {0, 2 * POST, 200 << 8},
        {POST, 0, 300 << 8},
        {POST, POST, 50 << 8},
        {POST, 2 * POST, 10 << 8},
        {2 * POST, 0, 70 << 8},
        {2 * POST, POST, 400 << 8},
        {2 * POST, 2 * POST, 20 << 8},
        // Cell (0, 0) is cut along (0, 0)-(1, 1): halfway is the mean of 0 and 50.
        {POST / 2, POST / 2, 25 << 8},
        {POST / 4, POST / 4, (50 << 8) / 4},
        // Cell (1, 0) is cut the other way: points with fx + fz = 2^20 lie
        // between post (2, 0) (70 ft) and post (1, 1) (50 ft).
        {POST + POST / 2, POST / 2, 60 << 8},
        {POST + POST / 4, 3 * POST / 4, (70 << 8) / 4 + (50 << 8) * 3 / 4},
        // Off the map.
        {-1, 0, 0},
        {0, -1, 0},
        {0x10000000, POST, 0},
        {POST, 0x10000000, 0},
        {(int32_t)0x80000000, (int32_t)0x80000000, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(terrain_height(c.x, c.z), c.feet_x256) << c.x << ", " << c.z;

    // The last cell of the map serves its far corner.
    terrain_posts[255][255].height = 100;
    // Posts run to 256 on each axis, so cell 255 has its far corners at post 256.
    terrain_posts[255][256].height = 100;
    terrain_posts[256][255].height = 100;
    terrain_posts[256][256].height = 100;
    // 0x0FFFFFFF >> 20 is 255 with a fraction just under 1, the last point still on the map; all
    // four corners are 100, so the result is exact.
    EXPECT_EQ(terrain_height(0x0FFFFFFF, 0x0FFFFFFF), 100 << 8);
    // 0x0FF80000 is halfway along x in cell 255.
    EXPECT_EQ(terrain_height(0x0FF80000, 0x0FFFFFFF), 100 << 8);

    // POST + 5 and 7 fall in cell (1, 0), whose corners are 300, 70, 50 and 400 ft, so the maximum
    // is 400.
    EXPECT_EQ(terrain_cell_max_height(POST + 5, 7), 400 << 8);
    EXPECT_EQ(terrain_cell_max_height(-5, 7), 0);
    EXPECT_EQ(terrain_cell_max_height(7, 0x10000000), 0);
}

// Random points of the four cells against the plane through the three posts
// of their triangle, in double precision.
TEST(TerrainHeight, RandomPointsLieOnTheirTrianglesPlane)
{
    // A fixed seed makes a failing point reproducible.
    std::mt19937 random(14);
    for (int round = 0; round < 20; round++) {
        uint16_t feet[3][3];
        for (auto &row : feet)
            for (uint16_t &h : row)
                h = (uint16_t)(random() % 33280);
        const bool splits[4] = {(random() & 1) != 0, (random() & 1) != 0, (random() & 1) != 0, (random() & 1) != 0};
        three_by_three(feet, splits[0], splits[1], splits[2], splits[3]);
        for (int k = 0; k < 200; k++) {
            // Below 2*POST, so i and j are 0 or 1 and the i + 1, j + 1 posts stay inside the 3x3
            // patch.
            const int32_t x = (int32_t)(random() % (2 * POST)), z = (int32_t)(random() % (2 * POST));
            const int i = x >> 20, j = z >> 20;
            const double fx = (x & (POST - 1)) / (double)POST, fz = (z & (POST - 1)) / (double)POST;
            const double h00 = feet[i][j] * 256.0, h01 = feet[i][j + 1] * 256.0;
            const double h10 = feet[i + 1][j] * 256.0, h11 = feet[i + 1][j + 1] * 256.0;
            double expected;
            if (terrain_posts[i][j].flags & TERRAIN_SPLIT_DIAGONAL) {
                // Triangles (0,0)(1,0)(1,1) below the diagonal, (0,0)(0,1)(1,1) above.
                expected = fz <= fx ? h00 + (h10 - h00) * fx + (h11 - h10) * fz
                                    : h00 + (h01 - h00) * fz + (h11 - h01) * fx;
            } else {
                // Triangles (0,0)(1,0)(0,1) and (1,0)(0,1)(1,1).
                expected = fx + fz <= 1 ? h00 + (h10 - h00) * fx + (h01 - h00) * fz
                                        : h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
            }
            // A tolerance of 2 in feet*256 units allows for fixed-point rounding in the
            // interpolation.
            ASSERT_NEAR(terrain_height(x, z), expected, 2.0) << x << ", " << z;
        }
    }
}

TEST(TerrainFlatLine, CellsOffTheMapCountAsFlat)
{
    clear_posts();
    // Along x from five cells west of the map to three cells in: all flat.
    EXPECT_EQ(terrain_flat_line_test(-5 * POST, POST / 2, 3 * POST + 7, POST / 2), 1);
    EXPECT_EQ(terrain_flat_line_test(-40 * POST, -40 * POST, -2 * POST, 300 * POST), 1);
    terrain_posts[2][1].height = 1; // a corner of cells (1..2, 0..1)
    // The same line now crosses cells (1, 0) and (2, 0), which share the raised post (2, 1), so
    // the line is no longer flat.
    EXPECT_EQ(terrain_flat_line_test(-5 * POST, POST / 2, 3 * POST + 7, POST / 2), 0);
    // Cells 5..9 touch none of the raised post's cells.
    EXPECT_EQ(terrain_flat_line_test(5 * POST, 5 * POST, 9 * POST, 6 * POST), 1);
    // Past the far edge of the map.
    terrain_posts[256][256].height = 3;
    // The line crosses cell (255, 255), whose far corner is the raised post (256, 256).
    EXPECT_EQ(terrain_flat_line_test(250 * POST, 255 * POST, 300 * POST, 255 * POST), 0);
    // Starting at cell 260, the whole line lies off the map.
    EXPECT_EQ(terrain_flat_line_test(260 * POST, 255 * POST, 300 * POST, 255 * POST), 1);
}

TEST(TerrainLoad, TheSampleZoneLoadsWithItsTablesAndFlatAirfields)
{
    test_enter_temp_dir();
    use_sample_cd();
    test_world("KOREA.WZ\\");
    terrain_load();

    // Each record is 18 bytes, and its first two bytes are the height in feet, little-endian.
    const std::vector<uint8_t> posts = sample_file("korea.wz/FXGRDPST.BIN");
    int32_t highest = 0;
    for (size_t p = 0; p < posts.size(); p += 18)
        highest = std::max(highest, posts[p] | posts[p + 1] << 8);
    EXPECT_EQ(terrain_max_height, highest << 8);
    // The loaded grid must equal the file byte for byte, so each post in memory takes the same 18
    // bytes as its record.
    EXPECT_EQ(std::memcmp(terrain_posts, posts.data(), posts.size()), 0);
    // A tile's highest post skips its far edges.
    int32_t tile = 0;
    // Tile (10, 25) spans posts 40..43 and 100..103, four cells a side; posts 44 and 104 are left
    // out.
    for (int i = 40; i < 44; i++)
        for (int j = 100; j < 104; j++)
            tile = std::max<int32_t>(tile, terrain_posts[i][j].height);
    EXPECT_EQ(terrain_tile_max_heights[10][25], tile << 8);
    // 10 << 22 and (25 << 22) + 5 both shift down by 22 to tile indices 10 and 25.
    EXPECT_EQ(terrain_tile_value(10 << 22, (25 << 22) + 5), tile << 8);
    EXPECT_EQ(terrain_tile_value(-1, 0), 0);
    terrain_compute_max_height();
    EXPECT_EQ(terrain_peak_feet, highest); // the map's edge posts are not its highest

    const zone_layout::zone &korea = zone_layout::zones[zone_layout::KOREA];
    for (const zone_layout::airfield &a : std::span(korea.airfields, (size_t)korea.airfield_count)) {
        // Airfield centres are scaled by 256 into world units; each must stand at height 0 with
        // its post flagged TERRAIN_DRAW_AT_ONCE.
        const int32_t x = a.centre.x * 256, z = a.centre.z * 256;
        EXPECT_EQ(terrain_height(x, z), 0) << a.name;
        EXPECT_NE(terrain_posts[x >> 20][z >> 20].texture1 & TERRAIN_DRAW_AT_ONCE, 0) << a.name;
    }

    // The texture lookups by split and number.
    const std::vector<uint8_t> text64 = sample_file("korea.wz/TEXT64.RAW");
    const std::vector<uint8_t> special = sample_file("korea.wz/TEXT64SP.RAW");
    const std::vector<uint8_t> text32 = sample_file("korea.wz/TERRTEXT.BMP");
    struct {
        const terrain_texture *record;
        int32_t kind, size;
        const uint8_t *pixels;
    } lookups[] = {
        {terrain_lookup_64[0][5], 2, 64, &text64[5 * 4096]},
        {terrain_lookup_64[1][5], 2, 64, &text64[102 * 4096]},
        {terrain_lookup_64[0][100], 2, 64, &special[3 * 4096]},
        {terrain_lookup_64[1][127], 2, 64, &special[61 * 4096]},
        {terrain_lookup_32[0][96], 1, 32, &text32[96 * 1024]},
        {terrain_lookup_32[1][3], 1, 32, &text32[100 * 1024]},
        {terrain_lookup_32[0][100], 1, 32, &text32[0]},        // special numbers draw texture 0
        {terrain_lookup_32[1][127], 1, 32, &text32[97 * 1024]},
    };
    for (const auto &l : lookups) {
        EXPECT_EQ(l.record->kind, l.kind);
        EXPECT_EQ(l.record->size, l.size);
        EXPECT_EQ(std::memcmp(l.record->pixels, l.pixels, (size_t)l.size * l.size), 0);
    }
    const std::vector<uint8_t> maps = sample_file("3DDATA/TERRTEXT.CMP");
    // Each colour map holds 64 bytes per texture number, in sets 6208 bytes apart.
    EXPECT_EQ(std::memcmp(terrain_colour_map(1, 3), &maps[6208 + 3 * 64], 64), 0);
    EXPECT_EQ(std::memcmp(terrain_colour_map(3, 96), &maps[3 * 6208 + 96 * 64], 64), 0);
    // The cloud deck's colour words.
    EXPECT_EQ(cloud_deck_grid[30][40].shade, 155 + terrain_posts[30][40].shade * 12 / 255);
}

TEST(TerrainLoad, PostsAboveTheHighestPlaceableHeightAreHeld)
{
    test_enter_temp_dir();
    test_world_files files;
    files.set_height(3, 4, 40000);
    files.set_height(3, 5, 33279);
    files.write();
    test_world("W\\", "S\\");
    terrain_load();
    // 40000 is held to TERRAIN_HEIGHT_MOST_FT, and 33279 comes back as the same value.
    EXPECT_EQ(terrain_posts[3][4].height, TERRAIN_HEIGHT_MOST_FT);
    EXPECT_EQ(terrain_posts[3][5].height, TERRAIN_HEIGHT_MOST_FT);
    // The held value is 33279 ft, since post (3, 4) now samples as 33279 << 8.
    EXPECT_EQ(terrain_height(3 << 20, 4 << 20), 33279 << 8);
    // The maximum uses the held height, not the 40000 in the file.
    EXPECT_EQ(terrain_max_height, 33279 << 8);
}

// A terrain file of any other size than its own ends the program.
TEST(TerrainLoad, AFileOfTheWrongSizeIsFatal)
{
    struct {
        const char *name;
        int32_t size;
        const char *folder;
    } files[] = {
        {"FXGRDPST.BIN", POST_FILE_BYTES, "W"}, {"TERRTEXT.BMP", TERRTEXT_BYTES, "W"},
        {"TEXT64.RAW", TEXT64_BYTES, "W"},      {"TEXT64SP.RAW", TEXT64SP_BYTES, "W"},
        {"TERRTEXT.CMP", COLOUR_MAP_BYTES, "S"},
    };
    for (const auto &f : files) {
        // One byte short and one byte long must both be fatal.
        for (int32_t delta : {-1, 1}) {
            // The block runs in a child process; debug_init comes before the load so that the
            // fatal report is printed. The regex matches the folder and file name, eight hex
            // digits, the expected size and the source location.
            EXPECT_EXIT(
                {
                    test_enter_temp_dir();
                    test_world_files().write();
                    write_test_file(std::string(f.folder) + "/" + f.name,
                                    std::vector<uint8_t>((size_t)(f.size + delta), 0));
                    test_world("W\\", "S\\");
                    debug_init();
                    terrain_load();
                },
                ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* Cannot read : Load File ") + f.folder + "\\\\" + f.name + " [0-9a-f]{8} " +
                    std::to_string(f.size) + " \\(\\\\library\\\\3dvisual\\\\fxterr:[0-9]+\\)")
                << f.name << " " << delta;
        }
    }
}

TEST(TerrainPalette, DarknessTablesSqueezeEveryRampIntoItsBand)
{
    test_enter_temp_dir();
    test_world_files().write();
    test_world("W\\", "S\\");
    // Settings are reset because the palette's fog band depends on them (see 287).
    view3d_settings = view3d_default_settings;
    terrain_build_palette();
    // (lo, hi) of the five ramps at the four darkness levels.
    const int ramp_first[5] = {71, 83, 99, 115, 127}, ramp_count[5] = {12, 16, 16, 12, 8};
    const int bands[4][5][2] = {
        {{0, 12}, {0, 16}, {0, 16}, {0, 12}, {0, 8}},
        {{1, 10}, {1, 13}, {1, 13}, {2, 11}, {1, 6}},
        {{1, 8}, {2, 10}, {2, 10}, {3, 10}, {1, 5}},
        {{2, 5}, {3, 7}, {3, 7}, {5, 8}, {1, 4}},
    };
    for (int level = 0; level < 4; level++) {
        for (int r = 0; r < 5; r++) {
            const int lo = bands[level][r][0], hi = bands[level][r][1];
            for (int c = 0; c < ramp_count[r]; c++) {
                // Entry s is first + lo + s*step/256. For level 3, colour 98 (ramp 1, c = 15, lo
                // 3, hi 7): step = 15*4/16 = 3, so s = 0 gives 86 and s = 255 gives 86 + 2 = 88.
                const int row = ramp_first[r] + c, step = c * (hi - lo) / ramp_count[r];
                for (int s : {0, 100, 255})
                    ASSERT_EQ(terrain_dark_tables[level][row * 256 + s], ramp_first[r] + lo + s * step / 256)
                        << level << " " << row << " " << s;
            }
        }
    }
    // Darkness 0.74: the row of colour 98 runs from 86 to 88.
    EXPECT_EQ(terrain_dark_tables[3][98 * 256], 86);
    EXPECT_EQ(terrain_dark_tables[3][98 * 256 + 255], 88);

    // The main ramps fade from their first colour to nearly the colour itself.
    EXPECT_EQ(shade_table[82 * 256], 71);
    EXPECT_EQ(shade_table[82 * 256 + 255], 82);
    EXPECT_EQ(shade_table[127 * 256 + 255], 127);
    // Fog ramps of the near classes: (row, start, step).
    const int fog[][3] = {{170, 87, 0}, {177, 83, 7}, {187, 83, 3}, {196, 100, 6}, {207, 99, 14},
                          {210, 122, 0}, {217, 118, 6}, {227, 118, 5}, {237, 127, 7}};
    // Entry s is start + s*step/256; row 177 at s = 255 gives 83 + 6 = 89.
    for (const auto &f : fog)
        for (int s : {0, 255})
            EXPECT_EQ(shade_table[f[0] * 256 + s], f[1] + s * f[2] / 256) << f[0];
    // Visual range 6: fog from 4 tiles, 2 wide.
    EXPECT_EQ(terrain_fog.start, 4);
    EXPECT_EQ(terrain_fog.width, 2);
}

TEST(TerrainPalette, TheSkysGroundColourComesFromTheSecondByte)
{
    // Both first-byte values must give the same sky colours, so only the second byte counts.
    for (uint8_t first : {0, 255}) {
        test_enter_temp_dir();
        test_world_files files;
        files.terrcols = std::vector<uint8_t>{first, 184};
        files.write();
        test_world("W\\", "S\\");
        view3d_settings = view3d_default_settings;
        terrain_build_palette();
        EXPECT_EQ(terrain_sky_colours[0], 167);
        EXPECT_EQ(terrain_sky_colours[1], 255);
    }
    // Byte 184 names colour 255 (terrain_sky_colours[1]), so 185 names 256, one past the palette.
    EXPECT_EXIT(
        {
            test_enter_temp_dir();
            test_world_files files;
            files.terrcols[1] = 185;
            files.write();
            test_world("W\\", "S\\");
            debug_init();
            terrain_build_palette();
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* TERRCOLS.BIN names ground colour 256, past the palette\\.");
}

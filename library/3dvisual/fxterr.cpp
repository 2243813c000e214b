// Terrain posts, heights, textures and the terrain palette.
#include "library/3dvisual/fxterr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/visibility.h"
#include "library/3dvisual/worldfile.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"

grid_post terrain_posts[TERRAIN_POSTS][TERRAIN_POSTS];
int32_t terrain_max_height;
int32_t terrain_tile_max_heights[TERRAIN_TILES][TERRAIN_TILES];
int32_t terrain_peak_feet;
const terrain_texture *terrain_lookup_32[2][128];
const terrain_texture *terrain_lookup_64[2][128];
uint8_t terrain_special_texture_remap[TERRAIN_SPECIAL_TEXTURES];
uint8_t terrain_dark_tables[4][65536];
uint8_t terrain_sky_colours[2];

namespace {
const char FXTERR_PATH[] = "\\library\\3dvisual\\fxterr";

// Room for a folder name and a file name; snprintf cuts a longer path to 159 characters.
constexpr int32_t PATH_SIZE = 160;
constexpr int32_t SET_TEXTURES = 194;     // both splits of 97 numbers
constexpr int32_t SPECIAL_TEXTURES = 62;  // both splits of 31 numbers
constexpr int32_t TEXELS_32 = 32 * 32, TEXELS_64 = 64 * 64;
constexpr int32_t COLOUR_MAP_BLOCKS = 4, COLOUR_MAP_ENTRY = 64;
constexpr int32_t COLOUR_MAP_BLOCK = TERRAIN_MAIN_TEXTURES * COLOUR_MAP_ENTRY; // 6208
constexpr int32_t TILE_POSTS = 4;
constexpr int32_t HEIGHT_SHIFT = 8; // feet to world units

// A post's shade byte 0..255 maps to cloud colours 155..167; shade 128 gives 155 + 1536 / 255 =
// 161.
constexpr int32_t CLOUD_COLOUR_FIRST = 155, CLOUD_COLOUR_STEPS = 12;

constexpr int32_t TERRAIN_COLOUR_FIRST = 71, TERRAIN_COLOUR_COUNT = 64;
constexpr int32_t SKY_GROUND_FIRST = 167;
constexpr int32_t SKY_GROUND_BYTE_MOST = 184; // 71 + 184 = 255

// Each buffer's size is the exact byte count its file is loaded as: 194 x 1024 = 198,656 bytes for
// TERRTEXT.BMP, 194 x 4096 for TEXT64.RAW, 62 x 4096 for TEXT64SP.RAW and 4 x 6208 for
// TERRTEXT.CMP.
uint8_t terrain_pixels_32[SET_TEXTURES * TEXELS_32];
uint8_t terrain_pixels_64[SET_TEXTURES * TEXELS_64];
uint8_t terrain_pixels_special[SPECIAL_TEXTURES * TEXELS_64];
uint8_t terrain_colour_maps[COLOUR_MAP_BLOCKS * COLOUR_MAP_BLOCK];
terrain_texture terrain_textures_32[SET_TEXTURES];
terrain_texture terrain_textures_64[SET_TEXTURES];
terrain_texture terrain_textures_special[SPECIAL_TEXTURES];

// The five terrain ramps: first colour, length, and the ends of their
// darkness bands (lo = near(a x), hi = near(b (1 - x) + c)).
struct terrain_ramp {
    int32_t first, count;
    float lo_scale, hi_scale, hi_base;
};
// The ramps lie back to back (71 + 12 = 83, + 16 = 99, + 16 = 115, + 12 = 127, + 8 = 135), so they
// cover the 64 terrain colours 71..134 once each.
constexpr terrain_ramp terrain_ramps[5] = {
    {71, 12, 3, 9, 3}, {83, 16, 4, 12, 4}, {99, 16, 4, 12, 4}, {115, 12, 7, 5, 7}, {127, 8, 2, 6, 2},
};
constexpr float terrain_darkness_levels[4] = {0.04f, 0.26f, 0.47f, 0.74f};

// The near classes' fog ramps: (row, start colour, step).
struct fog_ramp {
    int32_t row, start, step;
};
// Rows come in four runs of eight, 180-187, 210-217, 220-227 and 230-237, and each entry is handed
// as it stands to shade_ramp_set.
constexpr fog_ramp fog_ramps_fixed[] = {
    {180, 87, 0},  {181, 86, 1},  {182, 86, 1},  {183, 85, 2},  {184, 85, 2},  {185, 84, 2},  {186, 84, 2},
    {187, 83, 3},  {210, 122, 0}, {211, 121, 1}, {212, 121, 1}, {213, 120, 3}, {214, 120, 3}, {215, 119, 4},
    {216, 118, 6}, {217, 118, 6}, {220, 120, 0}, {221, 120, 1}, {222, 119, 2}, {223, 119, 3}, {224, 119, 3},
    {225, 118, 4}, {226, 118, 4}, {227, 118, 5}, {230, 129, 0}, {231, 129, 1}, {232, 129, 2}, {233, 128, 3},
    {234, 128, 4}, {235, 128, 5}, {236, 127, 6}, {237, 127, 7},
};

// Both bounds are inclusive, so 0x0FFFFFFF lies in cell 255 and that cell's far posts, 256, stay
// inside terrain_posts.
bool terrain_on_map(int32_t x, int32_t z) { return x >= 0 && x <= TERRAIN_MAP_LAST && z >= 0 && z <= TERRAIN_MAP_LAST; }

int32_t terrain_post_units(int32_t i, int32_t j) { return (int32_t)terrain_posts[i][j].height << HEIGHT_SHIFT; }

// A whole file of a folder of the set-up record, of exactly length bytes.
void terrain_file(const char *folder, const char *name, void *buffer, int32_t length, int line)
{
    char path[PATH_SIZE];
    // The folder must hold its terminating zero within WORLD3D_FOLDER_SIZE bytes before snprintf
    // reads it as a string; line places the report.
    if (std::memchr(folder, 0, WORLD3D_FOLDER_SIZE) == nullptr)
        fatal_error("World set-up folder name is not ended within %d characters.", FXTERR_PATH, line,
                    WORLD3D_FOLDER_SIZE);
    std::snprintf(path, sizeof path, "%s%s", folder, name);
    world3d_load_fixed(path, buffer, length, FXTERR_PATH, line);
}

void terrain_set_records(terrain_texture *records, int32_t count, int32_t kind, int32_t size, const uint8_t *pixels)
{
    // Record k points k x size x size bytes into the buffer, so record 3 of a 64 set starts at
    // byte 12,288.
    for (int32_t k = 0; k < count; k++)
        records[k] = {kind, size, pixels + k * size * size};
}

void terrain_fill_lookups()
{
    for (int32_t t = 0; t < 128; t++) {
        // Numbers 97..127 of the 32 set go through the remap byte, and the second split's record
        // sits 97 records on. With a remap byte of 5 for number 100, split 0 gets record 5 and
        // split 1 record 102, while the 64 lookups give special records 3 and 34.
        const int32_t t32 = t < TERRAIN_MAIN_TEXTURES ? t : terrain_special_texture_remap[t - TERRAIN_MAIN_TEXTURES];
        terrain_lookup_32[0][t] = &terrain_textures_32[t32];
        terrain_lookup_32[1][t] = &terrain_textures_32[TERRAIN_MAIN_TEXTURES + t32];
        if (t < TERRAIN_MAIN_TEXTURES) {
            terrain_lookup_64[0][t] = &terrain_textures_64[t];
            terrain_lookup_64[1][t] = &terrain_textures_64[TERRAIN_MAIN_TEXTURES + t];
        } else {
            const int32_t s = t - TERRAIN_MAIN_TEXTURES;
            terrain_lookup_64[0][t] = &terrain_textures_special[s];
            terrain_lookup_64[1][t] = &terrain_textures_special[TERRAIN_SPECIAL_TEXTURES + s];
        }
    }
}

void terrain_load_textures(const world3d_setup *setup)
{
    terrain_file(setup->world_folder, "TERRTEXT.BMP", terrain_pixels_32, sizeof terrain_pixels_32,
                       __LINE__);
    terrain_set_records(terrain_textures_32, SET_TEXTURES, 1, 32, terrain_pixels_32);
    terrain_file(setup->world_folder, "TEXT64.RAW", terrain_pixels_64, sizeof terrain_pixels_64,
                       __LINE__);
    terrain_set_records(terrain_textures_64, SET_TEXTURES, 2, 64, terrain_pixels_64);
    terrain_file(setup->world_folder, "TEXT64SP.RAW", terrain_pixels_special,
                       sizeof terrain_pixels_special, __LINE__);
    terrain_set_records(terrain_textures_special, SPECIAL_TEXTURES, 2, 64, terrain_pixels_special);
    terrain_fill_lookups();
}

// A post above the highest height the renderer can place is held there, so
// the ground the simulator meets is the ground that is drawn.
void terrain_hold_heights()
{
    for (auto &row : terrain_posts)
        for (grid_post &p : row)
            if (p.height > TERRAIN_HEIGHT_MOST_FT)
                p.height = TERRAIN_HEIGHT_MOST_FT;
}

void terrain_derive_heights()
{
    int32_t highest = 0;
    for (auto &row : terrain_posts)
        for (grid_post &p : row)
            highest = std::max<int32_t>(highest, p.height);
    // Covers all 257 x 257 posts, after terrain_load has capped them with terrain_hold_heights.
    terrain_max_height = highest << HEIGHT_SHIFT;
    // Tiles cover posts 0..255 only, so row and column 256 enter neither a tile maximum nor the
    // 256 x 256 cloud grid.
    for (int32_t a = 0; a < TERRAIN_TILES; a++) {
        for (int32_t b = 0; b < TERRAIN_TILES; b++) {
            int32_t tile_highest = 0;
            for (int32_t i = TILE_POSTS * a; i < TILE_POSTS * a + TILE_POSTS; i++) {
                for (int32_t j = TILE_POSTS * b; j < TILE_POSTS * b + TILE_POSTS; j++) {
                    tile_highest = std::max(tile_highest, terrain_post_units(i, j));
                    // The grid's "colour word" is its shade word.
                    cloud_deck_grid[i][j].shade =
                        CLOUD_COLOUR_FIRST + terrain_posts[i][j].shade * CLOUD_COLOUR_STEPS / 255;
                }
            }
            terrain_tile_max_heights[a][b] = tile_highest;
        }
    }
}

int32_t terrain_near(float v) { return (int32_t)(v + 0.5f); }

void terrain_fill_dark_tables()
{
    for (int32_t level = 0; level < 4; level++) {
        const float x = terrain_darkness_levels[level];
        // shade_table_alt is set to this level's table before the level's ramp calls.
        shade_table_alt = terrain_dark_tables[level];
        for (const terrain_ramp &r : terrain_ramps) {
            // For ramp 0 at darkness 0.04, lo = near(0.12) = 0 and hi = near(9 x 0.96 + 3) = 12,
            // so colour 71 + c gets start 71 and step c. At 0.74, lo = 2 and hi = near(5.34) = 5,
            // and steps c x 3 / 12 run 0, 0, 0, 0, 1, ... from start 73.
            const int32_t lo = terrain_near(r.lo_scale * x);
            const int32_t hi = terrain_near(r.hi_scale * (1.0f - x) + r.hi_base);
            for (int32_t c = 0; c < r.count; c++)
                shade_ramp_set_alt(r.first + c, r.first + lo, c * (hi - lo) / r.count);
        }
    }
}
} // namespace

const uint8_t *terrain_colour_map(int32_t block, int32_t texture)
{
    // block & 3 keeps the block in 0..3; texture is not held and must be 0..96. Block 2, texture 5
    // starts at 2 x 6208 + 5 x 64 = 12,736.
    return terrain_colour_maps + (block & 3) * COLOUR_MAP_BLOCK + texture * COLOUR_MAP_ENTRY;
}

void terrain_load()
{
    const world3d_setup *setup = world3d_current_setup;
    // Posts are capped before terrain_derive_heights reads them, and the derivation runs last;
    // terrain_peak_feet is not computed here.
    terrain_file(setup->world_folder, "FXGRDPST.BIN", terrain_posts, sizeof terrain_posts, __LINE__);
    terrain_hold_heights();
    terrain_load_textures(setup);
    terrain_file(setup->shapes_folder, "TERRTEXT.CMP", terrain_colour_maps, sizeof terrain_colour_maps,
                       __LINE__);
    terrain_derive_heights();
}

void terrain_reload_textures(const world3d_setup *setup)
{
    terrain_load_textures(setup);
    glide_reload_terrain_textures(terrain_pixels_64);
}

void terrain_build_palette()
{
    terrain_fog.visual_range = terrain_visual_range();
    terrain_fog_band(terrain_fog.visual_range, &terrain_fog.start, &terrain_fog.width);

    uint8_t rgb[TERRAIN_COLOUR_COUNT * 3];
    terrain_file(world3d_current_setup->world_folder, "TERRAIN.RGB", rgb, sizeof rgb, __LINE__);
    palette_set_entries(rgb, TERRAIN_COLOUR_FIRST, TERRAIN_COLOUR_COUNT, 0);

    // Each ramp colour r.first + c gets start r.first and step c + 1, so colour 73 gets start 71
    // and step 3.
    for (const terrain_ramp &r : terrain_ramps)
        for (int32_t c = 0; c < r.count; c++)
            shade_ramp_set(r.first + c, r.first, c + 1);

    // Rows 170..177 pair starts 87, 86, 86, 85, 85, 84, 84, 83 with steps 0..7. Rows 190..197 do
    // the same from 103 down, and rows 200..207 from 103 down with steps 0, 2, ..., 14.
    for (int32_t i = 0; i < 4; i++) {
        shade_ramp_set(170 + 2 * i, 87 - i, 2 * i);
        shade_ramp_set(171 + 2 * i, 86 - i, 2 * i + 1);
    }
    for (int32_t i = 0; i < 4; i++) {
        shade_ramp_set(190 + 2 * i, 103 - i, 2 * i);
        shade_ramp_set(191 + 2 * i, 102 - i, 2 * i + 1);
    }
    for (int32_t i = 0; i < 4; i++) {
        shade_ramp_set(200 + 2 * i, 103 - i, 4 * i);
        shade_ramp_set(201 + 2 * i, 102 - i, 4 * i + 2);
    }
    for (const fog_ramp &f : fog_ramps_fixed)
        shade_ramp_set(f.row, f.start, f.step);

    uint8_t colours[2];
    terrain_file(world3d_current_setup->world_folder, "TERRCOLS.BIN", colours, sizeof colours, __LINE__);
    // The byte is an offset from colour 71: 184 gives 255, the last value a uint8_t holds, and 185
    // or more is fatal.
    if (colours[1] > SKY_GROUND_BYTE_MOST)
        fatal_error("TERRCOLS.BIN names ground colour %d, past the palette.", FXTERR_PATH, __LINE__,
                    colours[1] + TERRAIN_COLOUR_FIRST);
    terrain_sky_colours[0] = SKY_GROUND_FIRST;
    terrain_sky_colours[1] = (uint8_t)(colours[1] + TERRAIN_COLOUR_FIRST);

    terrain_fill_dark_tables();
}

int32_t terrain_height(int32_t x, int32_t z)
{
    if (!terrain_on_map(x, z))
        return 0;
    // i and j name the cell; fx and fz, each 0..0xFFFFF, place the point inside it.
    const int32_t i = x >> TERRAIN_POST_SHIFT, j = z >> TERRAIN_POST_SHIFT;
    const int32_t fx = x & 0xFFFFF, fz = z & 0xFFFFF;
    const int32_t h00 = terrain_post_units(i, j), h01 = terrain_post_units(i, j + 1);
    const int32_t h10 = terrain_post_units(i + 1, j), h11 = terrain_post_units(i + 1, j + 1);
    int32_t base, far, side_x, side_z, u;
    // Each cut has a base corner and a u measured from it along x. The diagonal cut takes post (i,
    // j) with u = fx, and the other takes post (i + 1, j) with u = 2^20 - fx. v = fz in both. The
    // larger of u and v names the triangle, its side corner (the base's neighbour along that axis)
    // and big; a tie goes to x.
    if (terrain_posts[i][j].flags & TERRAIN_SPLIT_DIAGONAL) {
        base = h00, far = h11, side_x = h10, side_z = h01, u = fx;
    } else {
        base = h10, far = h01, side_x = h00, side_z = h11, u = 0x100000 - fx;
    }
    const int32_t v = fz;
    int32_t big, small, side;
    if (v > u)
        big = v, small = u, side = side_z;
    else
        big = u, small = v, side = side_x;
    // big is 0 only at the base corner itself, where the division below would divide by zero.
    if (big == 0)
        return base;
    // side + t is the height where the line from the base through the point meets the outer edge,
    // small / big of the way from side to far. The result moves big / 2^20 of the way from base to
    // it. Take a diagonal cut with h00 = 0, h10 = 100, h11 = 300, fx = 2^19 and fz = 2^18: side =
    // h10, t = 100, e = 200, and the height is 100, on the plane 100 fx' + 200 fz'.
    const int64_t t = (int64_t)small * (far - side) / big;
    const int64_t e = t + side - base;
    return base + (int32_t)(((int64_t)big * e) >> TERRAIN_POST_SHIFT);
}

int32_t terrain_cell_max_height(int32_t x, int32_t z)
{
    if (!terrain_on_map(x, z))
        return 0;
    const int32_t i = x >> TERRAIN_POST_SHIFT, j = z >> TERRAIN_POST_SHIFT;
    return std::max({terrain_post_units(i, j), terrain_post_units(i, j + 1), terrain_post_units(i + 1, j),
                     terrain_post_units(i + 1, j + 1)});
}

int32_t terrain_tile_value(int32_t x, int32_t z)
{
    if (!terrain_on_map(x, z))
        return 0;
    return terrain_tile_max_heights[x >> TERRAIN_TILE_SHIFT][z >> TERRAIN_TILE_SHIFT];
}

void terrain_compute_max_height()
{
    int32_t highest = 0;
    // The answer can be below terrain_max_height >> 8 when the highest post lies in row or column
    // 256.
    for (int32_t i = 0; i < TERRAIN_CELLS; i++)
        for (int32_t j = 0; j < TERRAIN_CELLS; j++)
            highest = std::max<int32_t>(highest, terrain_posts[i][j].height);
    terrain_peak_feet = highest;
}

int32_t terrain_flat_line_test(int32_t x0, int32_t z0, int32_t x1, int32_t z1)
{
    const int32_t i0 = x0 >> TERRAIN_POST_SHIFT, j0 = z0 >> TERRAIN_POST_SHIFT;
    const int32_t di = (x1 >> TERRAIN_POST_SHIFT) - i0, dj = (z1 >> TERRAIN_POST_SHIFT) - j0;
    const int32_t steps = std::max(std::abs(di), std::abs(dj));
    // k runs 0..steps, so both end cells are tested, and each step rounds toward zero. With di = 3
    // and dj = 1, the cells are (i0, j0), (i0 + 1, j0), (i0 + 2, j0) and (i0 + 3, j0 + 1).
    for (int32_t k = 0; k <= steps; k++) {
        const int32_t i = steps ? i0 + (int32_t)((int64_t)di * k / steps) : i0;
        const int32_t j = steps ? j0 + (int32_t)((int64_t)dj * k / steps) : j0;
        // Cells off the map are flat ground at 0.
        if (i < 0 || i >= TERRAIN_CELLS || j < 0 || j >= TERRAIN_CELLS)
            continue;
        if (terrain_posts[i][j].height > 0 || terrain_posts[i][j + 1].height > 0 || terrain_posts[i + 1][j].height > 0 ||
            terrain_posts[i + 1][j + 1].height > 0)
            return 0;
    }
    return 1;
}

void terrain_reset()
{
    // Afterward every lookup entry is null and every texture record has a null pixel pointer until
    // the next terrain_load.
    std::memset(terrain_posts, 0, sizeof terrain_posts);
    terrain_max_height = 0;
    std::memset(terrain_tile_max_heights, 0, sizeof terrain_tile_max_heights);
    terrain_peak_feet = 0;
    std::memset(terrain_lookup_32, 0, sizeof terrain_lookup_32);
    std::memset(terrain_lookup_64, 0, sizeof terrain_lookup_64);
    std::memset(terrain_special_texture_remap, 0, sizeof terrain_special_texture_remap);
    std::memset(terrain_dark_tables, 0, sizeof terrain_dark_tables);
    std::memset(terrain_sky_colours, 0, sizeof terrain_sky_colours);
    std::memset(terrain_pixels_32, 0, sizeof terrain_pixels_32);
    std::memset(terrain_pixels_64, 0, sizeof terrain_pixels_64);
    std::memset(terrain_pixels_special, 0, sizeof terrain_pixels_special);
    std::memset(terrain_colour_maps, 0, sizeof terrain_colour_maps);
    std::memset(terrain_textures_32, 0, sizeof terrain_textures_32);
    std::memset(terrain_textures_64, 0, sizeof terrain_textures_64);
    std::memset(terrain_textures_special, 0, sizeof terrain_textures_special);
    std::memset(terrain_post_cache, 0, sizeof terrain_post_cache);
    std::memset(terrain_cache_origin, 0, sizeof terrain_cache_origin);
    std::memset(terrain_camera_post, 0, sizeof terrain_camera_post);
    terrain_fog = {};
    std::memset(cloud_deck_grid, 0, sizeof cloud_deck_grid);
}

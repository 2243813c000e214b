// The terrain writer: "FXGRDPST.BIN" of every war zone, built from the zone
// layout. Hills are ranges of smooth bumps roughened by noise; they fall to
// height 0 at the coast and beside every feature cell, which lies flat at 0.
#include "tools/datakit/world_terrain.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/datakit/datakit.h"
#include "tools/datakit/noise.h"
#include "tools/datakit/palette_roles.h"
#include "tools/datakit/terrain_art.h"

namespace world_terrain {

namespace {

using namespace zone_layout;
using namespace palette_roles;
using namespace terrain_art;

// Folds a cell's two indices and a per-zone seed into one 32-bit value; build_ground then draws
// the texture variant, the percentage, both colour shifts and the diagonal tie-break from
// different bit ranges of that one value.
uint32_t mix(uint32_t a, uint32_t b, uint32_t c) { return datakit_noise::hash3(a, b, c); }

// Smooth value noise over post coordinates, lattice `cell` posts.
double world_noise(double x, double z, double cell, uint32_t seed)
{
    // Both coordinates are shifted by 1000 lattice cells before sampling, so the lattice size also
    // sets the offset.
    return datakit_noise::value_noise(x + 1000 * cell, z + 1000 * cell, cell, seed);
}

// Four octaves on lattices of 24, 10, 4 and 2 posts, each with its own seed; the weights sum to 1,
// so the result stays within the range of a single world_noise sample.
double world_fbm(double x, double z, uint32_t seed)
{
    return 0.4 * world_noise(x, z, 24, seed) + 0.3 * world_noise(x, z, 10, seed + 1) +
           0.2 * world_noise(x, z, 4, seed + 2) + 0.1 * world_noise(x, z, 2, seed + 3);
}

// Shortest distance from (x, z) to a polyline of n points, found by projecting onto each segment
// and clamping to its ends. For the segment (0,0)-(10,0), the point (5,3) gives t = 0.5 and
// distance 3, and the point (15,0) clamps to t = 1 and gives 5. With one point it is the plain
// distance; with none it returns 1e30.
double distance_to_line(const point *pts, int32_t n, double x, double z)
{
    if (n == 1)
        return std::hypot(x - pts[0].x, z - pts[0].z);
    double best = 1e30;
    for (int32_t k = 0; k + 1 < n; k++) {
        const double ax = pts[k].x, az = pts[k].z, vx = pts[k + 1].x - ax, vz = pts[k + 1].z - az;
        const double len2 = vx * vx + vz * vz;
        // A zero-length segment measures to its start point.
        const double t = len2 > 0 ? std::clamp(((x - ax) * vx + (z - az) * vz) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(ax + t * vx - x, az + t * vz - z));
    }
    return best;
}

// The height before the coast and feature masks, in feet.
double open_height(const zone &zn, int i, int j)
{
    // Ridge distances are in feet, but the noise is sampled at post indices, so noise lattice
    // sizes count posts.
    const double x = (double)i * POST_FEET, z = (double)j * POST_FEET;
    double hills = 0;
    for (int32_t k = 0; k < zn.ridge_count; k++) {
        const ridge &r = zn.ridges[k];
        // Ragged flanks: the distance is stretched or shrunk by the noise.
        const double ragged = 0.35 * (world_noise(i, j, 6, (uint32_t)zn.hill_seed + 29) - 0.5);
        // t is 0 on the ridge line and 1 at the half width. The profile (1 - t²)² has zero slope
        // at both ends; t = 0.5 gives 0.5625 of the peak. Only 0 <= t < 1 contributes, and
        // overlapping ridges take the higher value, not the sum.
        const double t = distance_to_line(r.points, r.count, x, z) / r.half_width_ft + ragged;
        if (t >= 0 && t < 1)
            hills = std::max(hills, r.peak_ft * (1 - t * t) * (1 - t * t));
    }
    const double rough = world_fbm(i, j, (uint32_t)zn.hill_seed);
    const double rolling = 420 * world_fbm(i, j, (uint32_t)zn.hill_seed + 17);
    // With rough = 0.5, hills are scaled by 0.85. The rolling term is added everywhere, even where
    // there is no ridge.
    return hills * (0.85 + 0.8 * (rough - 0.5)) + rolling;
}

constexpr int MASK_POSTS = 4; // hills reach full height 4 posts (16,384 ft) from flat ground

// 1 for posts of a non-land cell, rising smoothly to 1 at MASK_POSTS posts.
std::vector<double> flat_mask(const cell_map &kinds)
{
    // Each cell (i, j) owns posts i..i+1 by j..j+1, so the post grid must be one wider than the
    // cell grid. Every corner post of a non-land cell is marked.
    std::vector<uint8_t> zero(POSTS * POSTS, 0);
    for (int i = 0; i < CELLS; i++)
        for (int j = 0; j < CELLS; j++)
            if (kinds.kind[i * CELLS + j] != CELL_LAND)
                for (int a = 0; a < 2; a++)
                    for (int b = 0; b < 2; b++)
                        zero[(i + a) * POSTS + j + b] = 1;
    // Each post finds the nearest marked post inside a 9 x 9 window, measured in posts and capped
    // at MASK_POSTS. Marked posts get 0, and posts with no mark in reach get 1.
    std::vector<double> mask(POSTS * POSTS, 1.0);
    for (int i = 0; i < POSTS; i++) {
        for (int j = 0; j < POSTS; j++) {
            double best = MASK_POSTS;
            for (int a = -MASK_POSTS; a <= MASK_POSTS; a++)
                for (int b = -MASK_POSTS; b <= MASK_POSTS; b++) {
                    const int pi = i + a, pj = j + b;
                    if (pi >= 0 && pi < POSTS && pj >= 0 && pj < POSTS && zero[pi * POSTS + pj])
                        best = std::min(best, std::sqrt((double)(a * a + b * b)));
                }
            const double t = best / MASK_POSTS;
            // Smoothstep of the capped distance: 2 posts gives t = 0.5 and 0.5; 1 post gives t =
            // 0.25 and 0.15625.
            mask[i * POSTS + j] = t * t * (3 - 2 * t);
        }
    }
    return mask;
}

struct vec3 {
    double x, z, up;
};

vec3 normalised(vec3 v)
{
    const double l = std::sqrt(v.x * v.x + v.z * v.z + v.up * v.up);
    return {v.x / l, v.z / l, v.up / l};
}

// The sun the precomputed post shades assume: high in the north-west.
const vec3 shade_sun = normalised({-0.4, 0.4, 0.82});

uint8_t post_shade(vec3 n)
{
    // The dot product with the sun is divided by the sun's up component, so a flat post (0, 0, 1)
    // gets lit = 1 and shade 255. Posts facing away get 0.3, i.e. 77. Slopes turned toward the sun
    // exceed 1 and are held at 255 by the clamp.
    const double lit = std::max(0.0, n.x * shade_sun.x + n.z * shade_sun.z + n.up * shade_sun.up) / shade_sun.up;
    return (uint8_t)std::clamp((int)std::lround(255 * (0.3 + 0.7 * lit)), 0, 255);
}

void put_normal(uint8_t *out, vec3 n)
{
    // Components from -1 to 1 become signed bytes from -127 to 127; a flat normal is stored as 0,
    // 0, 127.
    out[0] = (uint8_t)(int8_t)std::lround(n.x * 127);
    out[1] = (uint8_t)(int8_t)std::lround(n.z * 127);
    out[2] = (uint8_t)(int8_t)std::lround(n.up * 127);
}

// The normal of a triangle of posts, pointing up.
vec3 triangle_normal(const ground &g, const int p[3][2])
{
    vec3 v[3];
    for (int k = 0; k < 3; k++)
        v[k] = {(double)p[k][0] * POST_FEET, (double)p[k][1] * POST_FEET,
                (double)g.height[p[k][0] * POSTS + p[k][1]]};
    const vec3 a = {v[1].x - v[0].x, v[1].z - v[0].z, v[1].up - v[0].up};
    const vec3 b = {v[2].x - v[0].x, v[2].z - v[0].z, v[2].up - v[0].up};
    // Cross product of two edges, with x and z horizontal in feet and up as height.
    vec3 n = {a.z * b.up - a.up * b.z, a.up * b.x - a.x * b.up, a.x * b.z - a.z * b.x};
    // Flipping keeps the normal upward whatever order the three posts are listed in.
    if (n.up < 0)
        n = {-n.x, -n.z, -n.up};
    return normalised(n);
}

vec3 post_normal(const ground &g, int i, int j)
{
    auto h = [&](int a, int b) {
        // Indices clamped at the map border repeat the edge height, so there the difference spans
        // one post but is still divided by two spacings, halving the slope.
        a = std::clamp(a, 0, POSTS - 1);
        b = std::clamp(b, 0, POSTS - 1);
        return (double)g.height[a * POSTS + b];
    };
    // The gradient normal (-dh/dx, -dh/dz, 1) from central differences.
    return normalised({-(h(i + 1, j) - h(i - 1, j)) / (2.0 * POST_FEET), -(h(i, j + 1) - h(i, j - 1)) / (2.0 * POST_FEET),
                       1.0});
}

// The full-lit colour of a near class: the first colour of its pair, moved
// one step either way.
uint8_t class_colour(int near_class, uint32_t r)
{
    static const int pair_first[7] = {90, 86, 106, 114, 123, 82, 134};
    // near_class must be below 7. The result is the pair's first colour minus 0, 1 or 2; class 0
    // with r = 5 gives 90 - 2 = 88.
    const int c = pair_first[near_class] - (int)(r % 3);
    return (uint8_t)c;
}

// Which way the sea lies from a land cell: one of eight directions in
// texture axes (x east, row down = south), or -1 with no sea beside it.
int sea_direction(const cell_map &kinds, int i, int j)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int a = -1; a <= 1; a++)
        for (int b = -1; b <= 1; b++) {
            const int ci = i + a, cj = j + b;
            // Sums the offsets of the sea cells among the eight neighbours: sx grows with i and sy
            // with falling j.
            if ((a || b) && ci >= 0 && ci < CELLS && cj >= 0 && cj < CELLS && kinds.kind[ci * CELLS + cj] == CELL_SEA) {
                sx += a;
                sy -= b; // north is up in a texture
                n++;
            }
        }
    if (n == 0)
        return -1;
    // Sea neighbours that cancel out, such as sea on two opposite sides, give direction 0.
    if (sx == 0 && sy == 0)
        return 0;
    const double angle = std::atan2(sy, sx);
    // The angle is rounded to eighths and wrapped to 0..7; an angle of -pi gives -4 + 8 = 4. Sea
    // at (i+1, j) and (i+1, j-1) gives sx = 2 and sy = 1, atan2 of 26.6 degrees, 0.59 eighths,
    // rounded to 1.
    return ((int)std::lround(angle / (3.14159265358979323846 / 4)) + 8) % 8;
}

struct choice {
    int texture;
    int near_class;
};

choice land_choice(double h, double slope, bool desert, double summit, uint32_t r)
{
    // v comes from the low bits and pct from bits 8 and up, so the two are drawn independently
    // from r.
    const int v = (int)(r % VARIANTS), pct = (int)((r >> 8) % 100);
    // The tests run in order: summit, then snow, then rock, then by height band. summit is 0.9 of
    // the zone's top post, so only zones whose top exceeds about 3333 ft get untextured peaks.
    if (summit > 3000 && h >= summit)
        return {TEX_UNTEXTURED, CLASS_CONCRETE};
    const double snow_line = desert ? 9500 : 6000;
    if (h > snow_line)
        return {TEX_SNOW + std::min(VARIANTS - 1, (int)((h - snow_line) / 500)), CLASS_CONCRETE};
    if (desert) {
        if (h > 3500 || slope > 0.3)
            return {pct < 50 ? TEX_ROCK : TEX_ROCKY + v, CLASS_CONCRETE};
        if (h > 1200)
            return {TEX_SCRUB + v, CLASS_SCRUB};
        if (pct < 45)
            return {TEX_SAND, CLASS_SAND};
        if (pct < 80)
            return {TEX_SCRUB + v, CLASS_SAND};
        if (pct < 95)
            return {TEX_EARTH + (int)(r % 6), CLASS_SAND};
        // Irrigated patches.
        return {TEX_SPECIAL_FIRST + (int)((r >> 16) % 30), CLASS_GRASS};
    }
    if (h > 4200 || slope > 0.35)
        return {pct < 50 ? TEX_ROCK : TEX_ROCKY + v, CLASS_CONCRETE};
    if (h > 1500) {
        if (pct < 60)
            return {TEX_FOREST, CLASS_FOREST};
        if (pct < 80)
            return {TEX_FOREST_EDGE + v, CLASS_FOREST};
        return {TEX_ROCKY + v, CLASS_SCRUB};
    }
    if (h > 600) {
        if (pct < 30)
            return {TEX_FOREST, CLASS_FOREST};
        if (pct < 45)
            return {TEX_ORCHARD + v, CLASS_SCRUB};
        if (pct < 70)
            return {TEX_GRASS, CLASS_GRASS};
        return {TEX_FIELDS + v, CLASS_FIELDS};
    }
    if (pct < 40)
        return {TEX_FIELDS + v, CLASS_FIELDS};
    if (pct < 60)
        return {TEX_GRASS, CLASS_GRASS};
    if (pct < 75)
        return {TEX_FARMLAND, CLASS_FIELDS};
    if (pct < 90)
        return {TEX_SPECIAL_FIRST + (int)((r >> 16) % 30), CLASS_GRASS};
    return {TEX_ORCHARD + v, CLASS_GRASS};
}

choice feature_choice(const ground &g, int i, int j, uint32_t r, bool desert)
{
    const int v = (int)(r % VARIANTS);
    // Every kind not listed, roads included, falls to the lowland choice with zero height, slope
    // and summit.
    switch (g.kinds.kind[i * CELLS + j]) {
    case CELL_SEA: return {TEX_WATER, CLASS_WATER};
    case CELL_AIRFIELD: return {TEX_AIRFIELD + v, CLASS_CONCRETE};
    case CELL_TOWN: return {TEX_TOWN + v, CLASS_CONCRETE};
    case CELL_RIVER: return {TEX_WETLAND + v, CLASS_GRASS};
    // Dry lakes use earth textures 6..9, while desert lowland uses 0..5.
    case CELL_DRY_LAKE: return {TEX_EARTH + 6 + (int)(r % 4), CLASS_SAND};
    default: return land_choice(0, 0, desert, 0, r);
    }
}

std::unique_ptr<ground> build_ground(int zone_index)
{
    const zone &zn = zones[zone_index];
    auto g = std::make_unique<ground>();
    // Order matters: the mask needs the cell kinds, and the heights need the mask. Heights are
    // rounded and held to 0..33279.
    zone_cell_kinds(zn, g->kinds);
    const std::vector<double> mask = flat_mask(g->kinds);
    g->height.assign(POSTS * POSTS, 0);
    for (int i = 0; i < POSTS; i++)
        for (int j = 0; j < POSTS; j++) {
            const double h = open_height(zn, i, j) * mask[i * POSTS + j];
            g->height[i * POSTS + j] = (uint16_t)std::clamp((int)std::lround(h), 0, 33279);
        }
    // The highest cells of the zone are left untextured.
    double top = 0;
    for (uint16_t h : g->height)
        top = std::max(top, (double)h);
    // Computed from the final masked heights of all posts, so it must come after the height loop.
    const double summit = top * 0.9;

    g->cells.resize(CELLS * CELLS);
    for (int i = 0; i < CELLS; i++) {
        for (int j = 0; j < CELLS; j++) {
            // r depends only on the cell and the zone's seed, so every run gives the same ground.
            const uint32_t r = mix((uint32_t)i, (uint32_t)j, (uint32_t)zn.hill_seed * 31u + 7u);
            const double h00 = g->height[i * POSTS + j], h01 = g->height[i * POSTS + j + 1];
            const double h10 = g->height[(i + 1) * POSTS + j], h11 = g->height[(i + 1) * POSTS + j + 1];
            // A noisy offset of 60000 times (noise - 0.5) feet ragged the edge of the desert.
            const double edge = 60000 * (world_noise(i, j, 8, (uint32_t)zn.hill_seed + 41) - 0.5);
            // The whole zone is desert when the limit reaches MAP_FEET. Otherwise a cell is desert
            // when its low-j edge lies below the noisy limit; a limit of 0 or less turns desert
            // off.
            const bool desert = zn.desert_below_z_ft >= MAP_FEET ||
                                (zn.desert_below_z_ft > 0 && (double)j * POST_FEET < zn.desert_below_z_ft + edge);
            cell_ground &c = g->cells[i * CELLS + j];
            // Every non-land cell, roads included, is a feature cell.
            c.at_once = g->kinds.kind[i * CELLS + j] != CELL_LAND;
            choice ch;
            if (c.at_once) {
                ch = feature_choice(*g, i, j, r, desert);
            } else {
                const int sea = sea_direction(g->kinds, i, j);
                const double mean = (h00 + h01 + h10 + h11) / 4;
                // The larger of the two diagonal height differences, divided by one post spacing
                // rather than by the diagonal length.
                const double slope = std::max({std::fabs(h00 - h11), std::fabs(h10 - h01)}) / POST_FEET;
                // Shore texture applies only to low land next to sea; TEX_SHORE plus the direction
                // 0..7 gives the sea's side.
                if (sea >= 0 && mean < 400)
                    ch = {TEX_SHORE + sea, CLASS_SAND};
                else
                    ch = land_choice(std::max({h00, h01, h10, h11}), slope, desert, summit, r);
            }
            c.texture = (uint8_t)ch.texture;
            c.near_class = (uint8_t)ch.near_class;
            // Shifting r by 4 and by 6 bits makes each colour take r % 3 from different bits.
            c.colour1 = class_colour(ch.near_class, r >> 4);
            c.colour2 = class_colour(ch.near_class, r >> 6);
            // Split along the flatter diagonal; flat cells either way.
            const double d_main = std::fabs(h00 - h11), d_other = std::fabs(h10 - h01);
            // diagonal means the split runs from (i, j) to (i + 1, j + 1); it is chosen when that
            // diagonal's height difference is smaller. Ties, including flat feature cells, are
            // settled by bit 20 of r.
            c.diagonal = d_main == d_other ? ((r >> 20) & 1) != 0 : d_main < d_other;
        }
    }
    return g;
}

} // namespace

const ground &zone_ground(int zone_index)
{
    // One ground per zone, built on first request and kept for the rest of the run. zone_index is
    // not range-checked.
    static std::unique_ptr<ground> built[ZONE_COUNT];
    if (!built[zone_index])
        built[zone_index] = build_ground(zone_index);
    return *built[zone_index];
}

std::vector<uint8_t> zone_post_file(int zone_index)
{
    const ground &g = zone_ground(zone_index);
    // Records start zeroed: byte 17 is never written, and posts on the last row or column keep
    // bytes 6..17 at zero.
    std::vector<uint8_t> out((size_t)POSTS * POSTS * RECORD_BYTES, 0);
    for (int i = 0; i < POSTS; i++) {
        for (int j = 0; j < POSTS; j++) {
            uint8_t *p = &out[((size_t)i * POSTS + j) * RECORD_BYTES];
            const uint16_t h = g.height[i * POSTS + j];
            // Height is stored low byte first.
            p[0] = (uint8_t)h;
            p[1] = (uint8_t)(h >> 8);
            const vec3 n = post_normal(g, i, j);
            p[2] = post_shade(n);
            put_normal(p + 3, n);
            if (i == CELLS || j == CELLS)
                continue; // no cell here
            const cell_ground &c = g.cells[i * CELLS + j];
            int first[3][2], second[3][2];
            // Both triangles share the cell's chosen diagonal: (i, j)-(i+1, j+1) when diagonal is
            // set, otherwise (i, j+1)-(i+1, j).
            if (c.diagonal) {
                const int f[3][2] = {{i, j}, {i, j + 1}, {i + 1, j + 1}}, s[3][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}};
                std::copy(&f[0][0], &f[0][0] + 6, &first[0][0]);
                std::copy(&s[0][0], &s[0][0] + 6, &second[0][0]);
            } else {
                const int f[3][2] = {{i, j}, {i, j + 1}, {i + 1, j}}, s[3][2] = {{i, j + 1}, {i + 1, j}, {i + 1, j + 1}};
                std::copy(&f[0][0], &f[0][0] + 6, &first[0][0]);
                std::copy(&s[0][0], &s[0][0] + 6, &second[0][0]);
            }
            put_normal(p + 6, triangle_normal(g, first));
            put_normal(p + 9, triangle_normal(g, second));
            p[12] = c.colour1;
            p[13] = c.colour2;
            // The near class sits in bits 0..2 and again in bits 3..5, with the diagonal in bit 6;
            // class 3 on a diagonal cell gives 3 | 24 | 64 = 91.
            p[14] = (uint8_t)(c.near_class | c.near_class << 3 | (c.diagonal ? 0x40 : 0));
            const uint8_t at_once = c.at_once ? 0x80 : 0;
            // Bytes 15 and 16 both hold the texture, with bit 7 set for feature cells; texture 5
            // on a feature cell gives 133.
            p[15] = (uint8_t)(c.texture | at_once);
            p[16] = (uint8_t)(c.texture | at_once);
        }
    }
    return out;
}

} // namespace world_terrain

DATAKIT_WRITER(write_world_posts)
{
    // Each zone's ground is built through the cache in zone_ground, then written into the zone's
    // own folder.
    for (int z = 0; z < zone_layout::ZONE_COUNT; z++)
        datakit_write_file(cd_root, std::string(zone_layout::zones[z].folder) + "\\FXGRDPST.BIN",
                           world_terrain::zone_post_file(z));
}

// Procedural terrain textures: periodic value noise and a small painter per
// texture family. The plain textures (0-6) tile seamlessly, so the noise has
// a period that divides the texture's 64 texels.
#include "tools/datakit/terrain_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/datakit/noise.h"
#include "tools/datakit/palette_roles.h"

namespace terrain_art {

namespace {

using namespace palette_roles;

constexpr double PI = 3.14159265358979323846;

using datakit_noise::hash3;
using datakit_noise::unit;

// A remainder that is never negative: wrap(-1, 8) is 7, so a cell left of the edge hashes like the
// last cell on the right and the pattern tiles.
int wrap(int v, int period) { return ((v % period) + period) % period; }

// Value noise on a lattice of `cell` texels, periodic over 64 texels.
double value_noise(double x, double y, int cell, uint32_t seed)
{
    // Passes the number of cells across the texture, e.g. 4 for cell 16.
    return datakit_noise::value_noise(x, y, cell, seed, TEXELS / cell);
}

// Four octaves, about 0.2 .. 0.8 around 0.5.
double fbm(double x, double y, uint32_t seed)
{
    // The weights sum to 1 and each octave has its own seed, so the result stays in the range of
    // one value-noise call.
    return 0.45 * value_noise(x, y, 16, seed) + 0.25 * value_noise(x, y, 8, seed + 1) +
           0.18 * value_noise(x, y, 4, seed + 2) + 0.12 * value_noise(x, y, 2, seed + 3);
}

uint8_t pick(terrain_ramp r, double t)
{
    // t in 0..1 chooses one of the ramp's n entries and clamps outside it: with 8 entries t 0.5
    // gives the fifth, t 1.2 the last.
    const int n = terrain_ramp_count[r];
    return (uint8_t)(terrain_ramp_first[r] + std::clamp((int)std::floor(t * n), 0, n - 1));
}

uint32_t speck(int x, int y, uint32_t seed) { return hash3((uint32_t)x, (uint32_t)y, seed) % 100; }

// ---- Plain ground ----

uint8_t grass_at(int x, int y, uint32_t seed)
{
    // Base 0.72 moved by about ±0.12 of noise; 7 of the 100 speck values raise a texel and 6 lower
    // it.
    double t = 0.42 + 0.4 * (fbm(x, y, seed) - 0.5) + 0.3;
    const uint32_t s = speck(x, y, seed + 9);
    if (s < 7)
        t += 0.12;
    else if (s > 93)
        t -= 0.15;
    return pick(TERRAIN_GRASS, t);
}

uint8_t forest_at(int x, int y, uint32_t seed)
{
    // Tree crowns on a jittered 8-texel grid (periodic), lit from the north-west.
    const int cx = x / 8, cy = y / 8;
    double best = 1e9, tone = 0;
    // The covering crown can come from this cell or any neighbour, since centres lie 1.5 to 6.5
    // texels into a cell and radii reach 5.
    for (int a = -1; a <= 1; a++) {
        for (int b = -1; b <= 1; b++) {
            const int gx = cx + a, gy = cy + b;
            // Cells are hashed modulo 8, the cell count across 64 texels, so crowns crossing an
            // edge continue on the opposite side.
            const uint32_t h = hash3((uint32_t)wrap(gx, 8), (uint32_t)wrap(gy, 8), seed);
            const double px = gx * 8 + 1.5 + unit(h) * 5, py = gy * 8 + 1.5 + unit(h * 2654435761u) * 5;
            const double r = 3.2 + unit(h ^ 0x5bd1e995u) * 1.8;
            const double dx = x + 0.5 - px, dy = y + 0.5 - py, d = std::sqrt(dx * dx + dy * dy);
            // The crown nearest relative to its radius sets the tone: 0.5 at the rim to 0.8 at the
            // centre, then +0.15 where dx and dy are both negative and -0.05 elsewhere.
            if (d < r && d / r < best) {
                best = d / r;
                tone = 0.5 + 0.3 * (1 - best) + ((dx < 0 && dy < 0) ? 0.15 : -0.05);
            }
        }
    }
    // best stays 1e9 only when no crown covers the texel.
    if (best < 1e9)
        return pick(TERRAIN_FOREST, tone);
    return pick(TERRAIN_FOREST, 0.12 + 0.15 * fbm(x, y, seed + 5));
}

uint8_t rock_at(int x, int y, uint32_t seed)
{
    const double n = fbm(x, y, seed);
    // Where the 4-texel noise sits within 0.035 of its midpoint, thin seams form at the bottom of
    // the concrete ramp.
    if (std::fabs(value_noise(x, y, 4, seed + 7) - 0.5) < 0.035)
        return pick(TERRAIN_CONCRETE, 0.05);
    if (fbm(x, y, seed + 11) > 0.6)
        return pick(TERRAIN_EARTH, 0.25 + 0.4 * n);
    return pick(TERRAIN_CONCRETE, 0.15 + 0.7 * n);
}

uint8_t sand_at(int x, int y, uint32_t seed)
{
    const double n = fbm(x, y, seed);
    // The argument covers 3 periods across x and 1 across y, so the ripple tiles; the noise bends
    // the lines.
    const double ripple = std::sin(2 * PI * (3 * x + y + 10 * n) / TEXELS);
    return pick(TERRAIN_EARTH, 0.66 + 0.1 * ripple + 0.25 * (n - 0.5));
}

uint8_t concrete_at(int x, int y, uint32_t seed)
{
    // Joints every 16 texels; each slab between them takes one tone from the hash of its slab
    // coordinates.
    if (x % 16 == 0 || y % 16 == 0)
        return pick(TERRAIN_CONCRETE, 0.3);
    const double slab = unit(hash3((uint32_t)(x / 16), (uint32_t)(y / 16), seed)) - 0.5;
    return pick(TERRAIN_CONCRETE, 0.72 + 0.1 * slab + 0.2 * (fbm(x, y, seed + 3) - 0.5));
}

uint8_t farmland_at(int x, int y, uint32_t seed)
{
    const double furrow = (y % 4) < 2 ? 0.48 : 0.3;
    return pick(TERRAIN_EARTH, furrow + 0.2 * (fbm(x, y, seed) - 0.5));
}

uint8_t water_at(int x, int y, uint32_t seed)
{
    const double n = fbm(x, y, seed);
    // 2 and 3 whole periods across the texture, so it tiles; only crests above 0.85 get the raised
    // tone.
    const double wave = std::sin(2 * PI * (2 * x + 3 * y + 8 * n) / TEXELS);
    return pick(TERRAIN_WATER, 0.55 + 0.3 * (n - 0.5) + (wave > 0.85 ? 0.22 : 0));
}

// ---- Families ----

// A unit direction turned by `eighths` x 45 degrees, in texel axes.
void direction(int eighths, double &dx, double &dy)
{
    dx = std::cos(eighths * PI / 4);
    dy = std::sin(eighths * PI / 4);
}

uint8_t fields_at(int x, int y, int v, uint32_t seed)
{
    if (x < 2 || y < 2 || x > 61 || y > 61)
        return pick(TERRAIN_FOREST, 0.3 + 0.2 * fbm(x, y, seed));
    double dx, dy;
    direction(v % 4, dx, dy);
    // Bands 3 texels wide across direction v % 4 (0, 45, 90 or 135 degrees) alternate by band
    // parity; v below 4 uses grass, the rest earth.
    const int stripe = (int)std::floor((x * dx + y * dy) / 3.0) & 1;
    const double n = 0.12 * (fbm(x, y, seed + 1) - 0.5);
    if (v < 4)
        return pick(TERRAIN_GRASS, (stripe ? 0.62 : 0.5) + n);
    return pick(TERRAIN_EARTH, (stripe ? 0.86 : 0.76) + n);
}

double across(int x, int y, int v, double wobble)
{
    double dx, dy;
    direction(v, dx, dy);
    // Signed distance from the texture centre along direction v plus wobble; for v = 0 it is
    // negative left of the centre.
    return (x - 31.5) * dx + (y - 31.5) * dy + wobble;
}

uint8_t forest_edge_at(int x, int y, int v, uint32_t seed)
{
    // The wobble, about ±3 texels, roughens the line between forest on the negative side and
    // grass.
    return across(x, y, v, 10 * (fbm(x, y, seed) - 0.5)) < 0 ? forest_at(x, y, seed) : grass_at(x, y, seed + 1);
}

uint8_t rocky_at(int x, int y, int v, uint32_t seed)
{
    // The rock threshold falls 0.03 per variant, so higher variants show more rock; odd variants
    // fill the rest from the forest ramp.
    if (fbm(x, y, seed + 21) > 0.62 - 0.03 * v)
        return rock_at(x, y, seed);
    return v % 2 ? pick(TERRAIN_FOREST, 0.55 + 0.3 * (fbm(x, y, seed) - 0.5)) : grass_at(x, y, seed);
}

uint8_t scrub_at(int x, int y, int v, uint32_t seed)
{
    // 5-texel cells; each holds one bush with a chance of 18, 24, 30 or 36 percent by v % 4,
    // centred 1 to 4 texels into the cell.
    const int gx = x / 5, gy = y / 5;
    const uint32_t h = hash3((uint32_t)gx, (uint32_t)gy, seed + 31);
    if ((int)(h % 100) < 18 + 6 * (v % 4)) {
        const double px = gx * 5 + 1 + unit(h) * 3, py = gy * 5 + 1 + unit(h * 747796405u) * 3;
        const double d = std::hypot(x + 0.5 - px, y + 0.5 - py);
        if (d < 1.6)
            return pick(TERRAIN_FOREST, d < 0.8 ? 0.45 : 0.3);
    }
    if (v >= 4)
        return pick(TERRAIN_EARTH, 0.45 + 0.3 * (fbm(x, y, seed) - 0.5));
    return sand_at(x, y, seed);
}

uint8_t shore_at(int x, int y, int v, uint32_t seed)
{
    // Beyond 8 water, 0 to 8 a strip of earth, down to -16 sand, then grass; for v = 0 without
    // wobble water begins near x = 40.
    const double d = across(x, y, v, 8 * (fbm(x, y, seed) - 0.5));
    if (d > 8)
        return water_at(x, y, seed + 1);
    if (d > 0)
        return pick(TERRAIN_EARTH, 0.55 + 0.1 * (fbm(x, y, seed + 2) - 0.5));
    if (d > -16)
        return sand_at(x, y, seed + 3);
    return grass_at(x, y, seed + 4);
}

uint8_t town_at(int x, int y, int v, uint32_t seed)
{
    // Each variant shifts the 16-texel block grid, e.g. v = 1 by 5 and 11; the first 2 rows and
    // columns of a block are road.
    const int ox = (v * 5) % 16, oy = (v * 11) % 16;
    const int sx = wrap(x + ox, 16), sy = wrap(y + oy, 16);
    if (sx < 2 || sy < 2)
        return pick(TERRAIN_CONCRETE, 0.8);
    // Four lots of 7 x 7 per block; most hold a building with a one-texel
    // margin and a shadow on its south-east side.
    const int bx = (x + ox) / 16, by = (y + oy) / 16;
    // The 14 remaining texels split into two 7-texel lots per axis; bx * 2 + lx gives each lot its
    // own hash.
    const int lx = (sx - 2) / 7, ly = (sy - 2) / 7;
    const int ix = (sx - 2) % 7, iy = (sy - 2) % 7;
    const uint32_t h = hash3((uint32_t)(bx * 2 + lx), (uint32_t)(by * 2 + ly), seed + (uint32_t)v);
    // 78 of 100 hash values build a lot: a 5 x 5 roof at offsets 1 to 5 in one of three tones, and
    // a shadow along offset 6 starting at offset 2.
    if (h % 100 < 78) {
        if (ix >= 1 && ix <= 5 && iy >= 1 && iy <= 5) {
            switch ((h >> 8) % 3) {
            case 0: return pick(TERRAIN_EARTH, 0.3);
            case 1: return pick(TERRAIN_CONCRETE, 0.5);
            default: return pick(TERRAIN_CONCRETE, 0.72);
            }
        }
        if ((ix == 6 && iy >= 2) || (iy == 6 && ix >= 2))
            return pick(TERRAIN_CONCRETE, 0.08);
    }
    return pick(TERRAIN_GRASS, 0.45 + 0.2 * (fbm(x, y, seed) - 0.5));
}

uint8_t airfield_at(int x, int y, int v, uint32_t seed)
{
    bool hard = false;
    // Variant 0 and any above 7 stay grass; 1 and 2 are 8-texel strips across the middle, 3 a
    // 40-texel square, 4 four 16 x 16 pads, 5 a diagonal band, 6 a cross.
    switch (v) {
    case 1: hard = y >= 28 && y < 36; break;
    case 2: hard = x >= 28 && x < 36; break;
    case 3: hard = x >= 12 && x < 52 && y >= 12 && y < 52; break;
    case 4: hard = (x % 32 >= 8 && x % 32 < 24) && (y % 32 >= 8 && y < 64 && y % 32 < 24); break;
    case 5: hard = std::abs(x - y) < 5; break;
    case 6: hard = (y >= 28 && y < 36) || (x >= 28 && x < 36); break;
    case 7: hard = y >= 4 && y < 16; break;
    default: break;
    }
    if (hard)
        return pick(TERRAIN_CONCRETE, 0.74 + 0.1 * (fbm(x, y, seed) - 0.5));
    return pick(TERRAIN_GRASS, ((y / 8) % 2 ? 0.66 : 0.58) + 0.1 * (fbm(x, y, seed + 1) - 0.5));
}

uint8_t wetland_at(int x, int y, int v, uint32_t seed)
{
    const double n = fbm(x, y, seed + 41);
    // Thresholds fall 0.02 per variant, widening the water; just below it, 40 of 100 speck values
    // draw from the forest ramp.
    if (n > 0.6 - 0.02 * v)
        return pick(TERRAIN_WATER, 0.5 + 0.3 * (n - 0.6));
    if (n > 0.55 - 0.02 * v && speck(x, y, seed) < 40)
        return pick(TERRAIN_FOREST, 0.55);
    return grass_at(x, y, seed);
}

uint8_t snow_at(int x, int y, int v, uint32_t seed)
{
    const double n = fbm(x, y, seed + 51);
    if (n > 0.64 - 0.04 * v)
        return pick(TERRAIN_CONCRETE, n > 0.7 - 0.04 * v ? 0.97 : 0.86);
    return rock_at(x, y, seed);
}

uint8_t orchard_at(int x, int y, int v, uint32_t seed)
{
    // Spacing 6 to 9 by v % 4; from v = 4 the axes swap. da and dr run from the cell centre, e.g.
    // -2.5 to 2.5 for spacing 6.
    const int spacing = 6 + (v % 4);
    const int along = v < 4 ? x : y, row = v < 4 ? y : x;
    const double da = wrap(along, spacing) - spacing / 2.0 + 0.5;
    const double dr = wrap(row, spacing) - spacing / 2.0 + 0.5;
    const double d = std::hypot(da, dr);
    if (d < 2.2)
        return pick(TERRAIN_FOREST, d < 1.2 ? 0.7 : 0.45);
    if (v % 2)
        return pick(TERRAIN_EARTH, 0.5 + 0.2 * (fbm(x, y, seed) - 0.5));
    return pick(TERRAIN_GRASS, 0.55 + 0.2 * (fbm(x, y, seed) - 0.5));
}

uint8_t earth_at(int x, int y, int v, uint32_t seed)
{
    const double n = fbm(x, y, seed + 61);
    // Variants 0-2 are plain earth rising 0.1 each; 3-5 scatter specks on 25 of 100 values, shaded
    // 0.3 to 0.54; from 6 dried mud with cells of 8, 10, 12 texels.
    if (v < 3)
        return pick(TERRAIN_EARTH, 0.35 + 0.1 * v + 0.3 * (n - 0.5));
    if (v < 6) {
        const uint32_t s = speck(x, y, seed + (uint32_t)v);
        if (s < 25)
            return pick(TERRAIN_CONCRETE, 0.3 + 0.01 * s);
        return pick(TERRAIN_EARTH, 0.5 + 0.25 * (n - 0.5));
    }
    // Dry mud: the edges of a jittered grid of plates crack.
    const int cell = 8 + (v - 6) * 2;
    const int cx = x / cell, cy = y / cell;
    double d1 = 1e9, d2 = 1e9;
    for (int a = -1; a <= 1; a++)
        for (int b = -1; b <= 1; b++) {
            const uint32_t h = hash3((uint32_t)(cx + a + 16), (uint32_t)(cy + b + 16), seed + (uint32_t)v);
            const double px = (cx + a) * cell + unit(h) * cell, py = (cy + b) * cell + unit(h * 2246822519u) * cell;
            const double d = std::hypot(x + 0.5 - px, y + 0.5 - py);
            // Keeps the nearest and second-nearest plate centres; where they differ by under one
            // texel the texel lies on a plate boundary and becomes a crack.
            if (d < d1) {
                d2 = d1;
                d1 = d;
            } else if (d < d2)
                d2 = d;
        }
    if (d2 - d1 < 1.0)
        return pick(TERRAIN_EARTH, 0.28);
    return pick(TERRAIN_EARTH, 0.82 + 0.15 * (n - 0.5));
}

uint8_t meadow_at(int x, int y, int i, uint32_t seed)
{
    // density 3 to 8 percent of speck values take the top concrete tone, the same share again the
    // top earth tone unless i % 3 is 0.
    const uint32_t s = speck(x, y, seed + (uint32_t)i);
    const int density = 3 + i % 6;
    if ((int)s < density)
        return pick(TERRAIN_CONCRETE, 0.95);
    if ((int)s < 2 * density && i % 3 != 0)
        return pick(TERRAIN_EARTH, 0.95);
    const double band = i >= 15 ? 0.06 * std::sin(2 * PI * (x + (i % 5) * y) / 32.0) : 0;
    return pick(TERRAIN_GRASS, 0.5 + band + 0.35 * (fbm(x, y, seed + (uint32_t)i) - 0.5));
}

using painter = std::function<uint8_t(int x, int y)>;

texture paint(const painter &p)
{
    texture t{};
    for (int y = 0; y < TEXELS; y++)
        for (int x = 0; x < TEXELS; x++)
            t[y * TEXELS + x] = p(x, y);
    return t;
}

painter painter_for(int t)
{
    // Each index has its own seed, e.g. t = 2 gives 1000 + 2 x 7919 = 16838.
    const uint32_t seed = 1000u + (uint32_t)t * 7919u;
    // v is the index within the family; the returned painter copies v, seed and f.
    auto family = [&](int first, uint8_t (*f)(int, int, int, uint32_t)) -> painter {
        const int v = t - first;
        return [=](int x, int y) { return f(x, y, v, seed); };
    };
    switch (t) {
    case TEX_GRASS: return [=](int x, int y) { return grass_at(x, y, seed); };
    case TEX_FOREST: return [=](int x, int y) { return forest_at(x, y, seed); };
    case TEX_ROCK: return [=](int x, int y) { return rock_at(x, y, seed); };
    case TEX_SAND: return [=](int x, int y) { return sand_at(x, y, seed); };
    case TEX_CONCRETE: return [=](int x, int y) { return concrete_at(x, y, seed); };
    case TEX_FARMLAND: return [=](int x, int y) { return farmland_at(x, y, seed); };
    case TEX_WATER: return [=](int x, int y) { return water_at(x, y, seed); };
    default: break;
    }
    // Each test bounds a family only from above, so the order of tests decides each family's
    // range; indices from TEX_MAIN_COUNT fall to meadow.
    if (t < TEX_FOREST_EDGE)
        return family(TEX_FIELDS, fields_at);
    if (t < TEX_ROCKY)
        return family(TEX_FOREST_EDGE, forest_edge_at);
    if (t < TEX_SCRUB)
        return family(TEX_ROCKY, rocky_at);
    if (t < TEX_SHORE)
        return family(TEX_SCRUB, scrub_at);
    if (t < TEX_TOWN)
        return family(TEX_SHORE, shore_at);
    if (t < TEX_AIRFIELD)
        return family(TEX_TOWN, town_at);
    if (t < TEX_WETLAND)
        return family(TEX_AIRFIELD, airfield_at);
    if (t < TEX_SNOW)
        return family(TEX_WETLAND, wetland_at);
    if (t < TEX_ORCHARD)
        return family(TEX_SNOW, snow_at);
    if (t < TEX_EARTH)
        return family(TEX_ORCHARD, orchard_at);
    if (t < TEX_MAIN_COUNT)
        return family(TEX_EARTH, earth_at);
    return family(TEX_SPECIAL_FIRST, meadow_at);
}

struct texture_cache {
    texture plain[128];
    texture mirrored[128];
    // Paints all 128 indices and keeps a left-right mirror of each for the other split.
    texture_cache()
    {
        for (int t = 0; t < 128; t++) {
            plain[t] = paint(painter_for(t));
            for (int y = 0; y < TEXELS; y++)
                for (int x = 0; x < TEXELS; x++)
                    mirrored[t][y * TEXELS + x] = plain[t][y * TEXELS + (TEXELS - 1 - x)];
        }
    }
};

int ramp_of(uint8_t c)
{
    for (int r = 0; r < TERRAIN_RAMP_COUNT; r++)
        if (c >= terrain_ramp_first[r] && c < terrain_ramp_first[r] + terrain_ramp_count[r])
            return r;
    return -1;
}

} // namespace

const texture &terrain_texture(int t, bool other_split)
{
    // Built once, on the first call; indices outside 0..127 are clamped.
    static const texture_cache cache;
    t = std::clamp(t, 0, 127);
    return other_split ? cache.mirrored[t] : cache.plain[t];
}

std::array<uint8_t, 32 * 32> terrain_texture_32(const texture &t)
{
    std::array<uint8_t, 32 * 32> out{};
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 32; x++) {
            const uint8_t a = t[(2 * y) * TEXELS + 2 * x], b = t[(2 * y) * TEXELS + 2 * x + 1];
            const uint8_t c = t[(2 * y + 1) * TEXELS + 2 * x], d = t[(2 * y + 1) * TEXELS + 2 * x + 1];
            // Index averages only make sense inside one ramp, so mixed blocks keep the top-left
            // texel; +2 rounds, e.g. 10, 11, 11, 12 give 11.
            const int r = ramp_of(a);
            if (r >= 0 && ramp_of(b) == r && ramp_of(c) == r && ramp_of(d) == r)
                out[y * 32 + x] = (uint8_t)((a + b + c + d + 2) / 4);
            else
                out[y * 32 + x] = a;
        }
    }
    return out;
}

std::array<uint8_t, 64> terrain_colour_map(int block, int t)
{
    // The ring (A, B, C) of each triangle in cell corners (x, z).
    static const double rings[4][3][2] = {
        {{0, 0}, {0, 1}, {1, 1}}, // diagonal split, first triangle
        {{1, 1}, {1, 0}, {0, 0}}, // diagonal split, second
        {{1, 0}, {0, 0}, {0, 1}}, // other split, first
        {{0, 1}, {1, 1}, {1, 0}}, // other split, second
    };
    // block & 3 picks the ring; blocks 2 and 3 sample the mirrored texture.
    const auto &ring = rings[block & 3];
    const texture &tex = terrain_texture(t, block >= 2);
    auto grid = [&](int k, int r, double &x, double &z) {
        x = ring[1][0] + k / 8.0 * (ring[2][0] - ring[1][0]) + r / 8.0 * (ring[0][0] - ring[1][0]);
        z = ring[1][1] + k / 8.0 * (ring[2][1] - ring[1][1]) + r / 8.0 * (ring[0][1] - ring[1][1]);
    };
    auto texel_under = [&](const int pts[3][2]) {
        double cx = 0, cz = 0;
        for (int p = 0; p < 3; p++) {
            double x, z;
            grid(pts[p][0], pts[p][1], x, z);
            cx += x / 3;
            cz += z / 3;
        }
        // Clamping sends a coordinate of exactly 1 to texel 63; z is flipped so z = 1 reads row 0.
        const int u = std::clamp((int)std::floor(cx * TEXELS), 0, TEXELS - 1);
        const int v = std::clamp((int)std::floor((1 - cz) * TEXELS), 0, TEXELS - 1);
        return tex[v * TEXELS + u];
    };
    std::array<uint8_t, 64> out{};
    int n = 0;
    // Row r holds 15 - 2r triangles, 64 over 8 rows. For ring 0 the first triangle's centroid,
    // about (0.042, 0.958), samples texel (2, 2).
    for (int r = 0; r < 8; r++) {
        for (int k = 0; k <= 7 - r; k++) {
            const int upright[3][2] = {{k, r + 1}, {k, r}, {k + 1, r}};
            out[n++] = texel_under(upright);
            if (k < 7 - r) {
                const int inverted[3][2] = {{k + 1, r}, {k + 1, r + 1}, {k, r + 1}};
                out[n++] = texel_under(inverted);
            }
        }
    }
    return out;
}

} // namespace terrain_art

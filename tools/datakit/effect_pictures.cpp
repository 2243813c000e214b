// The effect pictures of the shapes folder: bare palette indexes, row by
// row, 0 where the picture is clear (the ".BMP" names are the game's).
//   SMOKE1-8    32 x 32  a soft grey smoke puff, lit from above, paling as it ages
//   GNDEXP1-32  64 x 32  a ground blast: a fireball rising on a burning stem
//                        that cools into a grey smoke column
//   NEWGND1-32  64 x 32  the same blast throwing up earth, its smoke brown dust
//   AIREXP1-20  64 x 64  a fireball: white-hot core, orange, red, then dark smoke
//   AIREXL1-20  64 x 64  a larger fireball that burns longer
//   FLKEXP1-20  64 x 64  a flak burst: a short flash, then a black puff
// Fire takes the fire ramp of palette_roles.h (never darkened at night),
// smoke the object greys, dust the browns.
//
// Every picture is one solid lumpy shape without holes: the board keeps a
// texel whose filtered alpha, less the effect's fading constant, passes the
// alpha test, so a clear texel inside a cloud would show as a round hole
// once the picture is magnified. The pictures fade as a whole through that
// constant instead; their outlines are smooth bulges, which the filter
// draws as soft edges.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/datakit/datakit.h"
#include "tools/datakit/noise.h"
#include "tools/datakit/palette_roles.h"

namespace {

using namespace palette_roles;

using datakit_noise::hash3;
using datakit_noise::unit;

constexpr double PI = 3.14159265358979323846;

double noise(double x, double y, double cell, uint32_t seed) { return datakit_noise::value_noise(x, y, cell, seed); }

// Billows inside a cloud or a flame, 0..1: broad swells with smaller ones on them.
double billows(double x, double y, uint32_t seed) { return 0.6 * noise(x, y, 7, seed) + 0.4 * noise(x, y, 3.5, seed + 1); }

// How far an outline bulges out at an angle, 0..1: smooth in the angle, so
// the edge is a ring of round swells and never a fringe of single texels.
double bulge(double angle, uint32_t seed)
{
    const double ring = 3.0; // lattice cells around the circle
    return 0.65 * noise(ring * std::cos(angle), ring * std::sin(angle), 1, seed) +
           0.35 * noise(2 * ring * std::cos(angle), 2 * ring * std::sin(angle), 1, seed + 1);
}

uint8_t fire(double t) { return (uint8_t)fire_entry(std::clamp((int)std::lround(t * (FIRE_COUNT - 1)), 0, FIRE_COUNT - 1)); }

bool is_fire(uint8_t index) { return is_fire_entry(index); }

uint8_t group(object_group g, double t)
{
    const ramp &r = object_groups[g];
    return (uint8_t)(r.first + std::clamp((int)std::lround(t * (r.count - 1)), 0, r.count - 1));
}

struct picture {
    int width, height;
    datakit_bytes texels;
    picture(int w, int h) : width(w), height(h), texels((size_t)w * h, 0) {}
    uint8_t &at(int x, int y) { return texels[(size_t)y * width + x]; }
};

// An ellipse at (cx, cy) of radii rx, ry whose outline bulges out by up to
// `swell` of its radius: the distance of (px, py) from the centre over the
// outline there (0 centre, 1 on the outline).
struct lump {
    double cx, cy, rx, ry, swell;
    uint32_t seed;
    double distance(double px, double py) const
    {
        const double dx = (px - cx) / rx, dy = (py - cy) / ry;
        const double out = 1.0 - swell + swell * bulge(std::atan2(dy, dx), seed);
        return std::sqrt(dx * dx + dy * dy) / out;
    }
};

// What a fire picture holds at one texel: the distance into the fireball
// (0 centre .. 1 edge, above 1 outside it), whether a smoke cloud covers it
// and how hot it burns there.
struct fire_texel {
    double ball; // distance from the fireball's centre over its outline
    bool smoke;  // inside the smoke around or above the fire
    double heat; // 0 cold .. 1 white hot
};

// Paints a fire picture: fire where the heat is above FLAME_LINE, else the
// smoke colour given for the texel's billows and height (0 top .. 1 bottom).
constexpr double FLAME_LINE = 0.14;

template <class At, class Smoke> void paint_fire(picture &p, uint32_t seed, At &&sample, Smoke &&smoke_colour)
{
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            const double px = x + 0.5, py = y + 0.5;
            const fire_texel t = sample(px, py);
            if (t.ball >= 1 && !t.smoke)
                continue;
            const double b = billows(px, py, seed);
            const double heat = t.ball < 1 && t.heat > 0 ? t.heat + 0.35 * (b - 0.5) : 0;
            p.at(x, y) = heat > FLAME_LINE ? fire((heat - FLAME_LINE) / (1 - FLAME_LINE) * 1.1)
                                           : smoke_colour(b, py / p.height);
        }
}

// ---- Smoke puffs ----

constexpr int SMOKE_PICTURES = 8;

picture smoke_puff(int frame)
{
    picture p(32, 32);
    const double age = frame / (SMOKE_PICTURES - 1.0);
    const uint32_t seed = 100 + (uint32_t)frame;
    const lump puff{16, 16, 12.5, 12.0, 0.22 + 0.1 * age, seed};
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            const double px = x + 0.5, py = y + 0.5, d = puff.distance(px, py);
            if (d >= 1)
                continue;
            // Lit from above: the top pale, the underside darker, the rim a
            // little darker than the body so the puff reads as round.
            const double above = (16 - py) / 12.0;
            const double shade = 0.5 + 0.18 * age + 0.16 * above - 0.18 * d * d + 0.2 * (billows(px, py, seed + 3) - 0.5);
            p.at(x, y) = group(GROUP_GREY, shade);
        }
    return p;
}

// ---- Blasts in the air ----

// A fireball's course: its radius in texels when grown, the frames it takes
// to grow, the frame it starts to cool and the frames it then burns, and
// its smoke (group and lightness).
struct air_style {
    double radius;
    double grow_frames;
    double cool_from, cool_frames;
    object_group smoke;
    double smoke_light;
};

constexpr air_style AIR_FIREBALL = {23, 4, 2, 10, GROUP_GREY, 0.12};
constexpr air_style AIR_FIREBALL_LARGE = {28, 5, 3, 12, GROUP_GREY, 0.1};
constexpr air_style FLAK_BURST = {22, 2, 0, 3, GROUP_DARK, 0.3};

picture air_blast(int frame, const air_style &style, uint32_t seed_base)
{
    picture p(64, 64);
    const uint32_t seed = seed_base + (uint32_t)frame;
    const double grown = std::min(1.0, (frame + 1) / style.grow_frames);
    const double r = style.radius * (0.45 + 0.55 * grown) * (1 + 0.006 * frame);
    const double hot = std::clamp(1.0 - (frame - style.cool_from) / style.cool_frames, 0.0, 1.0);
    const lump ball{32, 32, r, r, 0.25, seed_base};
    paint_fire(
        p, seed,
        [&](double px, double py) {
            const double d = ball.distance(px, py);
            return fire_texel{d, false, hot * (1.05 - 0.9 * d * d)};
        },
        [&](double b, double) { return group(style.smoke, style.smoke_light + 0.3 * b + 0.15 * (1 - hot)); });
    return p;
}

// ---- Blasts on the ground ----

// A ground blast: a fireball that rises on a burning stem and spreads, its
// heat gone by frame 20; smoke (or dust) gathers above it from frame 5 and
// rises as a column; the ground under it glows a while longer.
constexpr int GROUND_FRAMES = 32;
constexpr double GROUND_BASE = 31.5; // the bottom of the picture stands on the ground

struct ground_style {
    double heat;          // the fire's heat at its hottest
    object_group smoke;   // the column's colour group
    double smoke_light;   // and its lightness
    bool clods;           // earth thrown out in the first frames
};

constexpr ground_style GROUND_FIRE = {1.0, GROUP_GREY, 0.15, false};
constexpr ground_style GROUND_DUST = {0.85, GROUP_BROWN, 0.25, true};

// Earth thrown out by the blast: clumps of 2 x 2 texels flying out and
// falling, seen against the sky and the smoke but not over the fire.
void throw_clods(picture &p, int frame)
{
    constexpr int CLODS = 14, CLOD_FRAMES = 12;
    if (frame >= CLOD_FRAMES)
        return;
    for (int k = 0; k < CLODS; k++) {
        const uint32_t h = hash3((uint32_t)k, 7, 400);
        const double angle = PI * (0.15 + 0.7 * unit(h));
        const double speed = 10 + 16 * unit(h * 3u);
        const double s = frame / 11.0;
        const int x = (int)(32 + std::cos(angle) * speed * s);
        const int y = (int)(29 - std::sin(angle) * speed * s + 14 * s * s);
        for (int dy = 0; dy < 2; dy++)
            for (int dx = 0; dx < 2; dx++)
                if (x + dx >= 0 && x + dx < 64 && y + dy >= 0 && y + dy < 32 && !is_fire(p.at(x + dx, y + dy)))
                    p.at(x + dx, y + dy) = group(GROUP_BROWN, 0.15);
    }
}

picture ground_blast(int frame, const ground_style &style, uint32_t seed_base)
{
    picture p(64, 32);
    const uint32_t seed = seed_base + (uint32_t)frame;
    const double grown = std::min(1.0, (frame + 1) / 5.0);
    const double hot = style.heat * std::clamp(1.0 - (frame - 3) / 16.0, 0.0, 1.0);
    // The fireball: grows on the ground, then rises a little and spreads;
    // everything stays inside the picture, whose top and sides stay clear.
    // Once it cools (from frame 10) it shrinks into the smoke, gone by
    // frame 20, so the column above stands on a narrowing base.
    const double rise = std::min(5.0, 0.5 * frame);
    const double shrink = 0.3 + 0.7 * std::clamp(1.0 - (frame - 10) / 10.0, 0.0, 1.0);
    const double r = (4 + 8 * grown + 0.1 * frame) * shrink;
    const lump ball{32, GROUND_BASE - 2 - rise, r * 1.45, r * 0.85, 0.25, seed_base};
    // The stem under it, thinner as the fire dies.
    const double stem = std::max(0.0, r * 0.45 * (1 - frame / 26.0));
    // The smoke: from frame 5 it gathers over the fireball and rises.
    const double column = std::clamp((frame - 4) / 10.0, 0.0, 1.0);
    const lump smoke{32, GROUND_BASE - 9 - 6 * column, 15 + 13 * column, 7 + 5 * column, 0.3, seed_base + 50};
    // The ground burns on under the smoke while the fireball shrinks.
    const double embers = std::clamp(1.0 - (frame - 10) / 10.0, 0.0, 1.0) * style.heat;
    paint_fire(
        p, seed,
        [&](double px, double py) {
            const double d = ball.distance(px, py);
            const double in_stem = py < ball.cy ? 2.0 : std::fabs(px - 32) / std::max(stem, 0.001);
            const double core = std::min(d, in_stem);
            const double ground = std::max(0.0, 1 - (GROUND_BASE - py) / 5) * std::max(0.0, 1 - std::fabs(px - 32) / 20);
            const double heat = std::max(hot * (1.05 - 0.9 * core * core), 0.55 * embers * ground);
            const bool burning = (core < 1 && frame < 20) || ground * embers > 0.3;
            return fire_texel{burning ? std::min(core, 0.99) : 1.0, column > 0 && smoke.distance(px, py) < 1, heat};
        },
        [&](double b, double height) {
            return group(style.smoke, style.smoke_light + 0.3 * b + 0.25 * (1 - height) * column);
        });
    if (style.clods)
        throw_clods(p, frame);
    return p;
}

void write_set(const std::string &cd_root, const char *name, int count, picture (*make)(int))
{
    for (int k = 0; k < count; k++) {
        char file[48];
        std::snprintf(file, sizeof file, "3DDATA\\%s%d.BMP", name, k + 1);
        datakit_write_file(cd_root, file, make(k).texels);
    }
}

} // namespace

DATAKIT_WRITER(write_effect_pictures)
{
    write_set(cd_root, "SMOKE", SMOKE_PICTURES, smoke_puff);
    write_set(cd_root, "GNDEXP", GROUND_FRAMES, [](int f) { return ground_blast(f, GROUND_FIRE, 200); });
    write_set(cd_root, "NEWGND", GROUND_FRAMES, [](int f) { return ground_blast(f, GROUND_DUST, 300); });
    write_set(cd_root, "AIREXP", 20, [](int f) { return air_blast(f, AIR_FIREBALL, 500); });
    write_set(cd_root, "AIREXL", 20, [](int f) { return air_blast(f, AIR_FIREBALL_LARGE, 600); });
    write_set(cd_root, "FLKEXP", 20, [](int f) { return air_blast(f, FLAK_BURST, 700); });
}

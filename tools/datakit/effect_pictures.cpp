// The effect pictures of the shapes folder: bare palette indexes, row by
// row, 0 where the picture is clear (the ".BMP" names are the game's).
//   SMOKE1-8    32 x 32  a smoke puff thinning out as it ages
//   GNDEXP1-32  64 x 32  a ground blast: a fire dome that turns into a smoke column
//   NEWGND1-32  64 x 32  a ground blast throwing up earth, then dust
//   AIREXP1-20  64 x 64  a fireball that burns out into black smoke
//   AIREXL1-20  64 x 64  a larger, longer fireball
//   FLKEXP1-20  64 x 64  a flak burst: a short flash, then a black puff
// Fire takes the fire ramp of palette_roles.h (never darkened at night),
// smoke the object greys, dust the browns.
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

double noise(double x, double y, double cell, uint32_t seed) { return datakit_noise::value_noise(x, y, cell, seed); }

double lumpy(double x, double y, uint32_t seed)
{
    return 0.6 * noise(x, y, 8, seed) + 0.4 * noise(x, y, 3, seed + 1);
}

uint8_t fire(double t) { return (uint8_t)(FIRE_FIRST + std::clamp((int)std::lround(t * (FIRE_COUNT - 1)), 0, FIRE_COUNT - 1)); }

uint8_t group(object_group g, double t)
{
    const ramp &r = object_groups[g];
    return (uint8_t)(r.first + std::clamp((int)std::lround(t * (r.count - 1)), 0, r.count - 1));
}

// Keeps a texel with the given chance (a fixed pattern per picture), so a
// thinning cloud breaks up.
bool keep(int x, int y, uint32_t seed, double chance) { return unit(hash3((uint32_t)x, (uint32_t)y, seed)) < chance; }

struct picture {
    int width, height;
    datakit_bytes texels;
    picture(int w, int h) : width(w), height(h), texels((size_t)w * h, 0) {}
    uint8_t &at(int x, int y) { return texels[(size_t)y * width + x]; }
};

// A round cloud at (cx, cy) of radius r: inside(x, y, d) gets the distance
// from the centre over the lumpy radius (0 centre .. 1 edge).
template <class F> void cloud(picture &p, double cx, double cy, double r, uint32_t seed, F &&paint)
{
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double edge = r * (0.75 + 0.5 * lumpy(x, y, seed));
            const double d = std::sqrt(dx * dx + dy * dy) / edge;
            if (d < 1)
                paint(x, y, d);
        }
}

picture smoke_puff(int frame)
{
    picture p(32, 32);
    const double age = frame / 7.0;
    const uint32_t seed = 100 + (uint32_t)frame;
    cloud(p, 16, 16, 9 + 6 * age, seed, [&](int x, int y, double d) {
        if (keep(x, y, seed + 7, 1.0 - 0.55 * age * d))
            p.at(x, y) = group(GROUP_GREY, 0.45 + 0.4 * age - 0.25 * d + 0.15 * lumpy(x, y, seed + 3));
    });
    return p;
}

// A blast on the ground: the fire dome grows for the first frames, the
// smoke column rises behind it and thins out. dust: earth instead of smoke.
picture ground_blast(int frame, bool dust)
{
    picture p(64, 32);
    const uint32_t seed = (dust ? 300u : 200u) + (uint32_t)frame;
    const double t = frame / 31.0;
    // Smoke (or dust) above.
    if (frame >= 4) {
        const double rise = std::min(1.0, (frame - 4) / 14.0);
        const double r = 8 + 8 * rise;
        const double cy = 30 - 6 - 14 * rise;
        const double thin = frame > 18 ? (frame - 18) / 13.0 : 0;
        cloud(p, 32, cy, r, seed, [&](int x, int y, double d) {
            if (keep(x, y, seed + 9, 1.0 - 0.7 * thin - 0.2 * d))
                p.at(x, y) = dust ? group(GROUP_BROWN, 0.7 - 0.4 * d + 0.2 * thin)
                                  : group(GROUP_GREY, 0.15 + 0.35 * thin - 0.1 * d + 0.1 * lumpy(x, y, seed));
        });
    }
    // The fire dome, standing on the bottom row.
    if (frame < 16) {
        const double grow = std::min(1.0, (frame + 1) / 6.0), fade = frame > 8 ? (frame - 8) / 8.0 : 0;
        const double r = (dust ? 10 : 14) * grow + 2;
        cloud(p, 32, 31, r, seed + 1, [&](int x, int y, double d) {
            if (keep(x, y, seed + 11, 1.0 - 0.8 * fade))
                p.at(x, y) = fire(1.0 - 0.7 * d - 0.5 * fade - 0.2 * t);
        });
    }
    if (dust && frame < 12) // clods of earth thrown out
        for (int k = 0; k < 24; k++) {
            const uint32_t h = hash3((uint32_t)k, 7, 400);
            const double angle = 3.14159265358979323846 * (0.15 + 0.7 * unit(h));
            const double speed = 10 + 18 * unit(h * 3u);
            const int x = (int)(32 + std::cos(angle) * speed * frame / 11.0);
            const int y = (int)(31 - std::sin(angle) * speed * frame / 11.0 + 0.25 * frame * frame / 11.0);
            if (x >= 0 && x < 64 && y >= 0 && y < 32)
                p.at(x, y) = group(GROUP_BROWN, 0.2);
        }
    return p;
}

// A fireball in the air that burns out into smoke; large: bigger and hotter.
picture air_blast(int frame, bool large)
{
    picture p(64, 64);
    const uint32_t seed = (large ? 600u : 500u) + (uint32_t)frame;
    const double grow = std::min(1.0, (frame + 1) / (large ? 8.0 : 6.0));
    const double burn = frame > 5 ? std::min(1.0, (frame - 5) / 12.0) : 0;
    const double r = (large ? 28 : 22) * (0.35 + 0.65 * grow);
    cloud(p, 32, 32, r, seed, [&](int x, int y, double d) {
        const double heat = 1.0 - d * 0.8 - burn * 1.2 + 0.3 * lumpy(x, y, seed + 5);
        if (!keep(x, y, seed + 13, 1.0 - 0.6 * burn * d))
            return;
        p.at(x, y) = heat > 0.15 ? fire(heat) : group(GROUP_GREY, 0.1 + 0.3 * burn - 0.1 * d);
    });
    return p;
}

picture flak_burst(int frame)
{
    picture p(64, 64);
    const uint32_t seed = 700 + (uint32_t)frame;
    const double age = frame / 19.0;
    cloud(p, 32, 32, 10 + 16 * std::sqrt(age), seed, [&](int x, int y, double d) {
        if (keep(x, y, seed + 17, 1.0 - 0.75 * age * d))
            p.at(x, y) = frame < 3 && d < 0.45 ? fire(0.9 - d) : group(GROUP_DARK, 0.3 + 0.7 * age * (1 - d));
    });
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
    write_set(cd_root, "SMOKE", 8, smoke_puff);
    write_set(cd_root, "GNDEXP", 32, [](int f) { return ground_blast(f, false); });
    write_set(cd_root, "NEWGND", 32, [](int f) { return ground_blast(f, true); });
    write_set(cd_root, "AIREXP", 20, [](int f) { return air_blast(f, false); });
    write_set(cd_root, "AIREXL", 20, [](int f) { return air_blast(f, true); });
    write_set(cd_root, "FLKEXP", 20, flak_burst);
}

// The palette the golden frames of the sample shapes are drawn in.
#pragma once
#include <cstdint>

#include "library/3dvisual/3dpal.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "tools/datakit/palette_roles.h"

// The sample palette (the datakit's roles): the object groups as ramps, the
// single colours, the fire ramp the glow takes its colours from, the greys
// and a few cockpit entries (232 glass, 255 white).
inline void sample_palette()
{
    using namespace palette_roles;
    uint8_t entries[256 * 3] = {};
    auto set = [&](int i, palette_roles::rgb c) {
        entries[i * 3] = c.r;
        entries[i * 3 + 1] = c.g;
        entries[i * 3 + 2] = c.b;
    };
    auto ramp_of = [&](const ramp &r) {
        for (int k = 0; k < r.count; k++) {
            double t = r.count == 1 ? 1.0 : (double)k / (r.count - 1);
            set(r.first + k, {(uint8_t)(r.dark.r + (r.light.r - r.dark.r) * t), (uint8_t)(r.dark.g + (r.light.g - r.dark.g) * t),
                              (uint8_t)(r.dark.b + (r.light.b - r.dark.b) * t)});
        }
    };
    for (int i = 0; i < 256; i++)
        set(i, {(uint8_t)i, (uint8_t)i, (uint8_t)i});
    for (const ramp &r : object_groups)
        ramp_of(r);
    for (const single &s : singles)
        set(s.index, {s.colour.r, s.colour.g, s.colour.b});
    for (int k = 0; k < FIRE_COUNT; k++)
        set(fire_entry(k), fire_colour(k));
    set(RADAR_GREY, radar_grey);
    for (int g = GREY_FIRST; g < GREY_FIRST + GREY_COUNT; g++)
        set(g, grey_colour(g));
    set(COCKPIT_TRANSLUCENT, {150, 176, 196});
    set(COCKPIT_WHITE, {255, 255, 255});
    set(0xD0, {70, 90, 120}); // the picture's clear colour
    palette_set_entries(entries, 0, 256, 0);
    palette_dirty = 1;
    palette_update();
    // The shade ramps of the object groups: level 255 gives the colour itself.
    shade_table_identity();
    for (const ramp &r : object_groups)
        for (int k = 1; k <= r.count; k++)
            shade_ramp_set(r.first + k - 1, r.first, k);
    for (int i = 0; i < 256; i++) {
        pal3d_remap[i] = (uint8_t)i;
        pal3d_glass_table[i] = (uint8_t)(i < 224 ? object_colour(GROUP_BLUE, 2) : i);
    }
}

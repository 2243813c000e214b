// The palettes of the 3D world: "3DPAL.RGB" and the sky gradients in the
// shapes folder, each war zone's "3dpal.rgb", "TERRAIN.RGB", "TERRCOLS.BIN",
// "FOG.RGB", "FOGDULL.RGB" and "GLASS.CMP", and the cockpit's
// "COCKPITS\COCKPITS.RGB". The colours are those of palette_roles.h and the
// zone layout; this file only lays them out.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/datakit/datakit.h"
#include "tools/datakit/palette_roles.h"
#include "tools/datakit/zone_layout.h"

namespace {

using namespace palette_roles;

using palette = std::array<rgb, 256>;

rgb mix(rgb a, rgb b, double t)
{
    auto c = [&](uint8_t x, uint8_t y) { return (uint8_t)std::lround(x + (y - x) * t); };
    return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b)};
}

void put_ramp(palette &p, const ramp &r)
{
    for (int k = 0; k < r.count; k++)
        p[r.first + k] = mix(r.dark, r.light, r.count > 1 ? (double)k / (r.count - 1) : 1.0);
}

void put_gradient(palette &p, int first, const rgb *stops, int n_stops, int count)
{
    for (int k = 0; k < count; k++) {
        const double pos = (double)k * (n_stops - 1) / (count - 1);
        const int a = std::min((int)pos, n_stops - 2);
        p[first + k] = mix(stops[a], stops[a + 1], pos - a);
    }
}

// The sky gradients, entry 155 first: the darkest colour, then the top of
// the sky down to the horizon.
const rgb clear_sky[3] = {{22, 50, 112}, {44, 92, 176}, {222, 230, 238}};
const rgb overcast_sky[3] = {{88, 90, 96}, {120, 122, 128}, {204, 206, 210}};
const rgb above_sky[3] = {{16, 34, 96}, {30, 66, 150}, {250, 250, 252}};

void put_sky(palette &p, const rgb stops[3])
{
    p[SKY_FIRST] = stops[0];
    put_gradient(p, SKY_TOP, stops + 1, 2, SKY_COUNT - 1);
}

rgb ramp_colour(const ramp &r, double t) { return mix(r.dark, r.light, t); }

// Haze entries 135-154 for a haze colour: the far quarter of the fog band,
// then four steps towards the haze for grass, forest, earth and the rest.
void put_haze(palette &p, const terrain_palette &tp, rgb haze)
{
    const rgb land = mix(ramp_colour(tp.ramps[TERRAIN_GRASS], 0.6), ramp_colour(tp.ramps[TERRAIN_EARTH], 0.6), 0.5);
    for (int k = 0; k < 4; k++)
        p[HAZE_FIRST + k] = mix(land, haze, 0.8 + 0.2 * k / 3);
    const rgb others = mix(ramp_colour(tp.ramps[TERRAIN_CONCRETE], 0.6), ramp_colour(tp.ramps[TERRAIN_WATER], 0.7), 0.5);
    const rgb bases[4] = {ramp_colour(tp.ramps[TERRAIN_GRASS], 0.7), ramp_colour(tp.ramps[TERRAIN_FOREST], 0.7),
                          ramp_colour(tp.ramps[TERRAIN_EARTH], 0.7), others};
    for (int g = 0; g < 4; g++)
        for (int k = 0; k < 4; k++)
            p[HAZE_FIRST + 4 + 4 * g + k] = mix(bases[g], haze, 0.15 + 0.2 * k);
}

// The 3D palette of a zone (entries 0-223; the cockpit's above).
palette palette_3d(const zone_layout::zone &z)
{
    palette p{};
    for (const ramp &r : object_groups)
        put_ramp(p, r);
    for (const single &s : singles)
        p[s.index] = s.colour;
    for (const ramp &r : z.colours.ramps)
        put_ramp(p, r);
    put_haze(p, z.colours, z.colours.haze);
    put_sky(p, clear_sky);
    for (int k = 0; k < STAR_COUNT; k++)
        p[STAR_FIRST + k] = star_colours[k];
    for (int k = 0; k < FIRE_COUNT; k++)
        p[fire_entry(k)] = fire_colour(k);
    p[RADAR_GREY] = radar_grey;
    p[SUN] = sun_colour;
    for (const single &s : map_colours)
        p[s.index] = s.colour;
    for (int g = GREY_FIRST; g < GREY_FIRST + GREY_COUNT; g++)
        p[g] = grey_colour(g);
    for (int k = 0; k < COCKPIT_COUNT; k++)
        p[COCKPIT_FIRST + k] = cockpit_colours[k];
    return p;
}

datakit_bytes triples(const palette &p, int first, int count)
{
    datakit_bytes out;
    for (int k = first; k < first + count; k++) {
        out.push_back(p[k].r);
        out.push_back(p[k].g);
        out.push_back(p[k].b);
    }
    return out;
}

// Glass: every colour seen through a blue-grey pane, as the nearest colour
// of entries 1-223.
datakit_bytes glass_table(const palette &p)
{
    datakit_bytes out(256);
    for (int c = 0; c < 256; c++) {
        const double tr = 0.55 * p[c].r + 18, tg = 0.6 * p[c].g + 22, tb = 0.7 * p[c].b + 36;
        int best = 1;
        double best_d = 1e30;
        for (int k = 1; k < COCKPIT_FIRST; k++) {
            const double d = (p[k].r - tr) * (p[k].r - tr) + (p[k].g - tg) * (p[k].g - tg) + (p[k].b - tb) * (p[k].b - tb);
            if (d < best_d) {
                best_d = d;
                best = k;
            }
        }
        out[c] = (uint8_t)best;
    }
    return out;
}

// The sky renderer's ground colour: the first colour of the grass pair, or
// of the sand pair in a desert zone; the file keeps it less 71 in byte 1.
datakit_bytes terrain_colours(const zone_layout::zone &z)
{
    const int ground = z.desert_below_z_ft >= zone_layout::MAP_FEET ? 123 : 90;
    return {0, (uint8_t)(ground - TERRAIN_FIRST)};
}

} // namespace

DATAKIT_WRITER(write_world_palettes)
{
    for (const zone_layout::zone &z : zone_layout::zones) {
        const std::string folder = std::string(z.folder) + "\\";
        palette p = palette_3d(z);
        datakit_write_file(cd_root, folder + "3dpal.rgb", triples(p, 0, COCKPIT_FIRST));
        datakit_write_file(cd_root, folder + "TERRAIN.RGB", triples(p, TERRAIN_FIRST, TERRAIN_COUNT));
        datakit_write_file(cd_root, folder + "TERRCOLS.BIN", terrain_colours(z));
        datakit_write_file(cd_root, folder + "FOG.RGB", triples(p, HAZE_FIRST, HAZE_COUNT));
        palette dull = p;
        put_haze(dull, z.colours, z.colours.dull_haze);
        datakit_write_file(cd_root, folder + "FOGDULL.RGB", triples(dull, HAZE_FIRST, HAZE_COUNT));
        datakit_write_file(cd_root, folder + "GLASS.CMP", glass_table(p));
    }
    const palette shared = palette_3d(zone_layout::zones[zone_layout::KOREA]);
    datakit_write_file(cd_root, "3DDATA\\3DPAL.RGB", triples(shared, 0, COCKPIT_FIRST));
    palette sky = shared;
    put_sky(sky, clear_sky);
    datakit_write_file(cd_root, "3DDATA\\CLEAR.RGB", triples(sky, SKY_FIRST, SKY_COUNT));
    put_sky(sky, overcast_sky);
    datakit_write_file(cd_root, "3DDATA\\OVERCAST.RGB", triples(sky, SKY_FIRST, SKY_COUNT));
    put_sky(sky, above_sky);
    datakit_write_file(cd_root, "3DDATA\\ABOVE.RGB", triples(sky, SKY_FIRST, SKY_COUNT));
    datakit_write_file(cd_root, "COCKPITS\\COCKPITS.RGB", triples(shared, COCKPIT_FIRST, COCKPIT_COUNT));
}

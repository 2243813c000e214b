// The terrain triangle renderers of the 8-bit screen and the haze colours.
#include "library/3dvisual/terrsoft.h"

#include <algorithm>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/clip.h"
#include "library/3dvisual/fxtri.h"
#include "library/graphics/polygon.h"
#include "library/maths/distance.h"

namespace {
constexpr int TILE_SHIFT = 22;
constexpr int64_t TILE = (int64_t)1 << TILE_SHIFT;

// The near classes: colour pair in the terrain ramps and fog base (the first
// of eight colours whose shade rows the terrain palette sets to short ramps).
constexpr terrain_near_class_record terrain_near_classes[7] = {
    {90, 89, 170}, {86, 85, 180}, {106, 105, 190}, {114, 113, 200}, {123, 122, 210}, {82, 81, 220}, {134, 133, 230},
};
constexpr int32_t NEAR_CLASS_LAST = 6;
constexpr int32_t CLASS_SHIFT_SECOND = 3;

// Haze: the colours of the fog band.
constexpr int32_t HAZE_WATER_IN = 255, HAZE_WATER = 79; // colour 255 hazes as this water colour
constexpr int32_t HAZE_TERRAIN_FIRST = 71, HAZE_LOW_COLOUR = 115; // colours below the terrain haze as earth
constexpr int32_t HAZE_FAR_BASE = 135;   // the last quarter of the band
constexpr int32_t HAZE_FAR_STEPS = 6;
constexpr int64_t HAZE_FAR_FROM = 6291456; // three quarters of 2^23
constexpr int32_t HAZE_STEP_SHIFT = 20;
struct haze_ramp {
    int32_t first, last, base;
};
constexpr haze_ramp haze_ramps[] = {{83, 98, 139}, {99, 114, 143}, {115, 126, 147}};
constexpr int32_t HAZE_OTHER_BASE = 151;

// Texture sets of the software renderers: extent of a corner in 16.16 texels.
constexpr int32_t TEXTURE_EDGE_64 = 0x3FFFFF, TEXTURE_EDGE_32 = 0x1FFFFF;
constexpr int32_t CLASS_FOG_SHIFT = 19; // eight fog colours over the last tile

// How far the cell lies: approx_dist3 of its first cached post.
int32_t terrain_cell_distance(const terrain_triangle &t)
{
    return approx_dist3(t.cache->x, t.cache->depth, t.cache->height);
}

int32_t terrain_triangle_class(const terrain_triangle &t)
{
    return t.first ? t.post->flags & TERRAIN_CLASS_MASK : (t.post->flags >> CLASS_SHIFT_SECOND) & TERRAIN_CLASS_MASK;
}

// A texture record of the terrain sets as the span fillers take it: its kind
// is the size class (1: 32 texels a row, 2: 64).
soft_texture terrain_soft_texture(const terrain_texture &record)
{
    return {record.kind, record.size, record.pixels};
}

void terrain_draw_flat_haze(terrain_triangle &t)
{
    clip_vertex *list = t.ready(clip3d_plain_list);
    if (list == nullptr)
        return;
    const int32_t colour = (t.flags & TERRAIN_ENTRY_NO_TEXTURE) ? (int32_t)TERRAIN_TEXTURE_NONE : (int32_t)t.colour();
    poly_flat(list, terrain_haze_colour(terrain_cell_distance(t), colour));
}

// Up to the last tile before the fog start the class pair, shaded; over
// that tile the eight fog colours of the class, nearer ones first.
void terrain_draw_class_gouraud(terrain_triangle &t)
{
    clip_vertex *list = t.ready(clip3d_colour_list);
    if (list == nullptr)
        return;
    const terrain_near_class_record &c = terrain_near_class(terrain_triangle_class(t));
    const int64_t d = terrain_cell_distance(t);
    const int64_t fog_start = terrain_fog.start * TILE;
    if (d <= fog_start - TILE) {
        poly_gouraud(list, colour_word_checker(c.first, c.second));
        return;
    }
    const int32_t step = (int32_t)((fog_start - d) / (1 << CLASS_FOG_SHIFT));
    poly_gouraud(list, colour_word_solid(pal3d_remap[(c.fog_base + step) & 0xFF]));
}

// Shaded textures: the 64x64 sets at detail 3, the 32x32 set at detail 2.
// Up to the fog start every textured triangle is drawn with the software
// textured path; the board's fading path draws nothing on this screen.
void terrain_draw_textured(terrain_triangle &t, int32_t detail)
{
    const bool large = detail == 3;
    const terrain_texture *record = (large ? terrain_lookup_64 : terrain_lookup_32)[t.split()][t.texture()];
    if (record == nullptr)
        return;
    t.texture_corners(large ? TEXTURE_EDGE_64 : TEXTURE_EDGE_32);
    clip_vertex *list = t.ready(clip3d_uvs_list);
    if (list == nullptr)
        return;
    const soft_texture texture = terrain_soft_texture(*record);
    poly_tex_gouraud(list, &texture);
}

void terrain_draw_perspective(terrain_triangle &t)
{
    const terrain_texture *record = terrain_lookup_64[t.split()][t.texture()];
    if (record == nullptr)
        return;
    t.texture_corners(TEXTURE_EDGE_64);
    clip_vertex *list = t.ready(clip3d_uvs_list);
    if (list == nullptr)
        return;
    const soft_texture texture = terrain_soft_texture(*record);
    poly_tex_perspective(list, &texture);
}

// The subdivided renderers: the whole triangle is clipped only to learn that
// something of it is left (and which way it faces); the small triangles are
// made from the unclipped ring.
void terrain_draw_fine(terrain_triangle &t, bool colour_map)
{
    const clip_vertex ring[3] = {t.v[0], t.v[1], t.v[2]};
    if (t.ready(clip3d_plain_list) == nullptr)
        return;
    terrain_fine_draw(ring, t.clip != 0, terrain_near_class(terrain_triangle_class(t)),
                      colour_map ? terrain_fine_colour_map(t.post, t.first) : nullptr);
}
} // namespace

const terrain_near_class_record &terrain_near_class(int32_t near_class)
{
    return terrain_near_classes[std::clamp(near_class, 0, NEAR_CLASS_LAST)];
}

terrain_soft_kind terrain_soft_renderer(int32_t detail, int32_t level, int32_t entry_flags)
{
    const bool untextured = (entry_flags & TERRAIN_ENTRY_NO_TEXTURE) != 0;
    const bool near = (entry_flags & TERRAIN_ENTRY_NEAR) != 0;
    const terrain_soft_kind class_kind = near ? TERRAIN_SOFT_CLASS_FINE : TERRAIN_SOFT_CLASS_GOURAUD;
    switch (detail) {
    case 0: return TERRAIN_SOFT_FLAT_HAZE;
    case 1: return level > 0 ? class_kind : TERRAIN_SOFT_FLAT_HAZE;
    case 2:
        if (level == 2) {
            if (untextured)
                return class_kind;
            return near ? TERRAIN_SOFT_COLOUR_MAP_FINE : TERRAIN_SOFT_TEXTURED;
        }
        return level == 1 ? TERRAIN_SOFT_CLASS_GOURAUD : TERRAIN_SOFT_FLAT_HAZE;
    case 3:
        if (level == 2 || level == 3) {
            if (untextured)
                return class_kind;
            return near ? TERRAIN_SOFT_PERSPECTIVE : TERRAIN_SOFT_TEXTURED;
        }
        return level == 1 ? TERRAIN_SOFT_CLASS_GOURAUD : TERRAIN_SOFT_FLAT_HAZE;
    default: return detail < 0 ? TERRAIN_SOFT_FLAT_HAZE : TERRAIN_SOFT_NOTHING;
    }
}

uint32_t terrain_haze_colour(int32_t distance, int32_t colour)
{
    colour &= 0xFF;
    if (colour == HAZE_WATER_IN)
        colour = HAZE_WATER;
    const int64_t fog_start = terrain_fog.start * TILE;
    if (distance < fog_start)
        return colour_word_solid(pal3d_remap[colour]);
    if (colour < HAZE_TERRAIN_FIRST)
        colour = HAZE_LOW_COLOUR;
    // g runs from 0 to 2^23 across the fog band (a band is at least a tile
    // wide once a range has set it).
    const int32_t width = std::max(terrain_fog.width, 1);
    const int64_t g = (int64_t)(((double)distance - (double)fog_start) / (width * 0.5));
    int32_t base, v;
    if (g > HAZE_FAR_FROM) {
        const int64_t far = std::min<int64_t>(g, width * TILE) - HAZE_FAR_FROM;
        v = (int32_t)std::clamp<int64_t>(far * 3 / (1 << HAZE_STEP_SHIFT), 0, HAZE_FAR_STEPS);
        base = HAZE_FAR_BASE;
    } else {
        v = (int32_t)(g >> HAZE_STEP_SHIFT);
        base = HAZE_OTHER_BASE;
        for (const haze_ramp &r : haze_ramps)
            if (colour >= r.first && colour <= r.last)
                base = r.base;
    }
    // Odd steps dither the two colours they lie between.
    const int32_t low = base + v / 2;
    if (v % 2 == 0)
        return colour_word_solid(pal3d_remap[low]);
    return colour_word_checker(pal3d_remap[low + 1], pal3d_remap[low]);
}

void terrain_triangle_soft(depth_entry *entry)
{
    terrain_triangle t(entry);
    const int32_t detail = view3d_settings.terrain_detail;
    switch (terrain_soft_renderer(detail, entry->words[TERRAIN_WORD_LEVEL].value, t.flags)) {
    case TERRAIN_SOFT_FLAT_HAZE: terrain_draw_flat_haze(t); break;
    case TERRAIN_SOFT_CLASS_GOURAUD: terrain_draw_class_gouraud(t); break;
    case TERRAIN_SOFT_CLASS_FINE: terrain_draw_fine(t, false); break;
    case TERRAIN_SOFT_COLOUR_MAP_FINE: terrain_draw_fine(t, true); break;
    case TERRAIN_SOFT_TEXTURED: terrain_draw_textured(t, detail); break;
    case TERRAIN_SOFT_PERSPECTIVE: terrain_draw_perspective(t); break;
    case TERRAIN_SOFT_NOTHING: break;
    }
}

// The ground objects' symbols on the map view: a point in the symbol's
// colour, or the shape's outline turned by the object's heading, for every
// object of a tile whose flags ask for a symbol.
#include <cstdint>

#include "library/3dvisual/gndlayer.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mapview.h"
#include "library/3dvisual/shapedb.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"

namespace {

constexpr int32_t IN_CELL_UNIT = 256; // world units of an in-cell step
constexpr int32_t OUTLINE_UNIT = 16;  // world units of an outline step
constexpr int HEADING_SHIFT = 16;
// Outline polygons with more points than this are not drawn.
constexpr int32_t OUTLINE_MAX_POINTS = 256;

// The outline of a shape (int16 polygon count, then per polygon an int16
// point count and int16 x, z pairs) at (x, z), turned by the negated
// heading for a rotating shape, each polygon filled.
void draw_outline(const shape_header *shape, int32_t x, int32_t z, uint32_t heading, uint32_t colour_word)
{
    const uint8_t *p = obj3d_data(shape->outline);
    if (p == nullptr)
        return;
    const bool turned = shape->kind == SHAPE_ROTATING;
    const uint32_t angle = 0u - (heading << HEADING_SHIFT);
    const int32_t s = trig_sine(angle), c = trig_cosine(angle);
    const int32_t polygons = obj3d_read_i16(p);
    p += 2;
    for (int32_t k = 0; k < polygons; k++) {
        const int32_t n = obj3d_read_i16(p);
        p += 2;
        const uint8_t *pairs = p;
        p += 4 * n;
        if (n < 3 || n > OUTLINE_MAX_POINTS)
            continue;
        clip_vertex points[OUTLINE_MAX_POINTS] = {};
        for (int32_t i = 0; i < n; i++) {
            int32_t px = obj3d_read_i16(pairs + 4 * i), pz = obj3d_read_i16(pairs + 4 * i + 2);
            if (turned) {
                const int32_t tx = fixed_dot2(px, c, -pz, s), tz = fixed_dot2(px, s, pz, c);
                px = tx;
                pz = tz;
            }
            points[i].x = x + px * OUTLINE_UNIT;
            points[i].depth = z + pz * OUTLINE_UNIT;
            points[i].next = i + 1 < n ? &points[i + 1] : nullptr;
        }
        poly2d_draw_flat(points, colour_word);
    }
}

void symbols_of_layer(int32_t layer, int32_t tile_x, int32_t tile_z, int32_t map_flags)
{
    const gndobj_list list = gndobj_layer_list(layer, tile_x, tile_z);
    for (int32_t k = 0; k < list.count; k++)
        gndobj_map_symbol(&list.entries[k], map_flags);
}

} // namespace

void gndobj_map_symbol(const gndobj_entry *entry, int32_t map_flags)
{
    const int32_t symbol = (entry->flags & GNDOBJ_SYMBOL_MASK) >> GNDOBJ_SYMBOL_SHIFT;
    if (entry->shape == 0 || (entry->flags & GNDOBJ_SPECIAL) || symbol == 0)
        return;
    const shape_header *shape = obj3d_shape(entry->shape);
    if (shape == nullptr || !(shape->map_flags & SHAPE_MAP_SYMBOL))
        return;
    const int32_t colour = GNDOBJ_SYMBOL_FIRST_COLOUR + symbol - 1;
    const int32_t x = entry->x * IN_CELL_UNIT, z = entry->z * IN_CELL_UNIT;
    if (!(map_flags & MAPVIEW_OUTLINES)) {
        view2d_draw_point(x, z, colour);
        return;
    }
    draw_outline(shape, x, z, entry->heading, colour_word_solid((uint32_t)colour));
}

void gndobj_map_symbols_of(int32_t tile_x, int32_t tile_z, int32_t map_flags)
{
    if (tile_x < 0 || tile_x >= GNDOBJ_CELLS || tile_z < 0 || tile_z >= GNDOBJ_CELLS)
        return;
    symbols_of_layer(GNDOBJ_STATIC, tile_x, tile_z, map_flags);
    if (map_flags & MAPVIEW_MISSION_LAYER)
        symbols_of_layer(GNDOBJ_MISSION, tile_x, tile_z, map_flags);
}

void gndobj_map_symbols() { gndobj_map_symbols_of(mapview_tile.x, mapview_tile.z, mapview_setup.flags); }

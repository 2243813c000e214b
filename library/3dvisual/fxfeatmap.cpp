// Features in the map view: a tile's features and a super cell's super
// features placed by the map rotation tables in the 2D view's world window
// and drawn in the map's line colours.
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/fxfeatur_internal.h"
#include "library/3dvisual/mapview.h"
#include "library/3dvisual/view.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/polygon.h"
#include "library/graphics/view.h"

namespace {
// Every vertex gets its outcode: a vertex outside its tile or cell may lie
// outside the window even when the box is wholly inside it.
void map_vertex(const int32_t window[2], int32_t k, feature_vertex_set &set)
{
    // The window x and depth are kept even for a clipped vertex, because a polyline edge that
    // crosses the window is clipped from them later. Screen coordinates are computed only when the
    // outcode is 0.
    clip_vertex &v = set.v[k];
    v.x = window[0];
    v.depth = window[1];
    v.clip = view2d_outcode(v.x, v.depth);
    if (v.clip == 0) {
        v.sx = view2d_window_to_screen_x(v.x);
        v.sy = view2d_window_to_screen_y(v.depth);
    }
    // codes_or collects the outcodes of every vertex in the set, so a caller can tell from one
    // value whether any vertex needs clipping.
    set.placed[k] = true;
    set.codes_or |= v.clip;
}

void map_place_tile(const feature_block &b, feature_vertex_set &set)
{
    // codes_or is reset for each block because it is an OR over this block's vertices only.
    set.count = feature_list_count(b.vertices);
    set.codes_or = 0;
    // With no vertices the list is never read, so an empty or absent list gives a zero-vertex set.
    const uint8_t *p = set.count > 0 ? feature_list_items(b.vertices) : nullptr;
    for (int32_t k = 0; k < set.count; k++) {
        feature_vertex_steps s;
        // Feature vertices differ in size according to their flag byte, so the pointer advances by
        // the size the reader returns rather than by a fixed stride.
        p += feature_vertex_read(p, &s);
        // Each vertex starts again from the tile's corner in window space. The three step tables
        // then add the coarse, fine and finest steps one after another, so the map's rotation is
        // applied at each precision.
        int32_t window[2] = {mapview_tile.corner[0], mapview_tile.corner[1]};
        mapview_add_steps(mapview_tile_steps, s.coarse[0], s.coarse[1], window);
        mapview_add_steps(mapview_coarse_steps, s.fine[0], s.fine[1], window);
        mapview_add_steps(mapview_fine_steps, s.finest[0], s.finest[1], window);
        map_vertex(window, k, set);
    }
}

void map_place_cell(const feature_block &b, feature_vertex_set &set)
{
    set.count = feature_list_count(b.vertices);
    set.codes_or = 0;
    const uint8_t *p = set.count > 0 ? feature_list_items(b.vertices) : nullptr;
    // Super vertices have a fixed size, so the pointer steps by a constant.
    for (int32_t k = 0; k < set.count; k++, p += SUPER_VERTEX_BYTES) {
        super_vertex_steps s;
        super_vertex_read(p, &s);
        // This works as for tiles, but starts from the super cell's corner and adds the cell steps
        // and then the tile steps.
        int32_t window[2] = {mapview_supercell.corner[0], mapview_supercell.corner[1]};
        mapview_add_steps(mapview_cell_steps, s.cell[0], s.cell[1], window);
        mapview_add_steps(mapview_tile_steps, s.tile[0], s.tile[1], window);
        map_vertex(window, k, set);
    }
}

// A map line between screen points: at depth 0 its 1/w on the board is 1.
void map_line(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    clip_vertex a{}, b{};
    a.sx = x1;
    a.sy = y1;
    b.sx = x2;
    b.sy = y2;
    feature_target().line(&a, &b, colour);
}

void map_draw_polyline(const feature_vertex_set &set, const feature_primitive &q, int32_t colour)
{
    // A polyline of n indexes draws n - 1 segments, so 0 or 1 indexes draw nothing.
    for (int32_t i = 0; i + 1 < q.count; i++) {
        const clip_vertex &a = set.v[feature_primitive_index(q, i)];
        const clip_vertex &b = set.v[feature_primitive_index(q, i + 1)];
        // When both ends are inside, the segment is drawn from the screen coordinates. Otherwise
        // copies of the window coordinates are clipped, and the segment is drawn only when
        // view2d_clip_line reports that something remains.
        if ((a.clip | b.clip) == 0) {
            map_line(colour, a.sx, a.sy, b.sx, b.sy);
            continue;
        }
        int32_t x1 = a.x, y1 = a.depth, x2 = b.x, y2 = b.depth;
        if (view2d_clip_line(&x1, &y1, a.clip, &x2, &y2, b.clip))
            map_line(colour, x1, y1, x2, y2);
    }
}

void map_draw_polygon(const feature_vertex_set &set, const feature_primitive &q)
{
    if (q.count == 0)
        return;
    // The ring is static, so every call shares it. q.count comes from one byte, which caps it at
    // 255 entries, within FEATURE_MAX_VERTICES.
    static clip_vertex ring[FEATURE_MAX_VERTICES];
    // all starts with every bit set and is ANDed with each outcode, so a nonzero result means
    // every vertex lies beyond the same edge. For example, codes 1, 1 and 3 give all = 1, and the
    // polygon is skipped. any decides whether clipping is needed at all.
    int32_t all = ~0, any = 0;
    for (int32_t i = 0; i < q.count; i++) {
        ring[i] = set.v[feature_primitive_index(q, i)];
        ring[i].next = i + 1 < q.count ? &ring[i + 1] : nullptr;
        all &= ring[i].clip;
        any |= ring[i].clip;
    }
    if (all != 0)
        return;
    clip_vertex *list = ring;
    // The clipper runs only when some vertex is outside. A null result means nothing is left to
    // fill.
    if (any != 0 && (list = poly2d_clip_screen(any, &ring[0], &ring[q.count - 1], clip_vertex_pool)) == nullptr)
        return;
    const uint32_t c = pal3d_line_colours[q.colour];
    // Only the polygon, dither and both stipple modes can reach this switch, because the list
    // reader filters out points, polylines and shaded polygons and the primitive reader rejects
    // unknown modes.
    switch (q.mode) {
    case FEATURE_POLYGON: poly_flat(list, colour_word_solid(c)); break;
    case FEATURE_DITHER: poly_flat(list, colour_word_checker(c, pal3d_line_colours[q.colour2])); break;
    case FEATURE_STIPPLE_HALF: poly_stipple_half(list, colour_word_solid(c)); break;
    default: poly_stipple_quarter(list, colour_word_solid(c)); break;
    }
}

void map_draw_list(const uint8_t *list, const feature_vertex_set &set)
{
    // Each primitive's size comes from the reader, because the records differ in length: dither
    // carries an extra colour byte.
    const uint8_t *p = feature_list_items(list);
    for (int32_t k = feature_list_count(list); k > 0; k--) {
        feature_primitive q;
        // The map draws no shaded polygons: they belong in far lists only.
        if (!feature_primitive_read(p, &q) || q.mode == FEATURE_SHADED) {
            // The rest of the list is abandoned, because without a readable mode the next
            // primitive's position is unknown.
            feature_illegal_mode();
            return;
        }
        p += q.size;
        const int32_t colour = pal3d_line_colours[q.colour];
        if (q.mode == FEATURE_POINTS) {
            for (int32_t i = 0; i < q.count; i++) {
                const clip_vertex &v = set.v[feature_primitive_index(q, i)];
                // Points are never clipped; one outside the window is simply skipped.
                if (v.clip == 0)
                    draw_point(v.sx, v.sy, colour);
            }
        } else if (q.mode == FEATURE_POLYLINE) {
            map_draw_polyline(set, q, colour);
        } else {
            map_draw_polygon(set, q);
        }
    }
}

// Tile drawing and super cell drawing share one vertex set, and each placement overwrites it.
feature_vertex_set map_set;

// The features of a layer's entry at the map's place, placed by the placer.
template <int N>
void map_draw_place(const feature_block *(&layer)[N][N], const mapview_place_record &at,
                    void (*place)(const feature_block &, feature_vertex_set &))
{
    // Casting to unsigned turns a negative index into a large one, so one compare rejects both
    // below 0 and at or above N.
    if ((uint32_t)at.x >= (uint32_t)N || (uint32_t)at.z >= (uint32_t)N)
        return;
    const feature_block *b = layer[at.x][at.z];
    // A block without a primitive list draws nothing, and its vertices are not even placed.
    if (b == nullptr || b->primitives == nullptr)
        return;
    place(*b, map_set);
    map_draw_list(b->primitives, map_set);
}
} // namespace

// Tiles use the 64 x 64 layer and the variable-size vertex placer.
void feature_draw_tile_map() { map_draw_place(feature_layer, mapview_tile, map_place_tile); }

// Super cells use the 16 x 16 layer and the fixed-size vertex placer.
void feature_draw_supercell_map() { map_draw_place(super_layer, mapview_supercell, map_place_cell); }

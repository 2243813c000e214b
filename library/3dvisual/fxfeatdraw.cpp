// Features in the 3D view: a tile's vertices transformed by the camera's
// multiple tables and its primitives drawn on the 3D board or the 8-bit
// screen, after the tile's terrain.
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/clip.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/fxfeatur_internal.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/line3d.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/visibility.h"
#include "library/graphics/linerast.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/maths/distance.h"

namespace {
// Rivers and lakes are drawn translucent on the board.
constexpr uint32_t WATER_ALPHA = 216;
// Shaded polygons are drawn in the concrete pair whatever their colour.
constexpr uint32_t SHADED_FIRST = 134, SHADED_SECOND = 133;

// ---- Placing the vertices ----

void feature_view_vertex(const int32_t view[3], int32_t k, feature_vertex_set &set)
{
    clip_vertex &v = set.v[k];
    v.x = view[0];
    v.depth = view[1];
    v.height = view3d_scale_height(view[2]);
    v.clip = view3d_clip_code(v.x, v.depth, v.height);
    if (v.clip == 0)
        view3d_project(&v);
    set.distance[k] = approx_dist3(view[0], view[1], view[2]);
    set.placed[k] = true;
    set.codes_or |= v.clip;
}

// The view coordinates of a tile's vertices from its corner (the far form
// only those with the far flag). Every vertex gets its clip code: a vertex
// that lies outside its tile may lie outside the view even when the tile's
// box is wholly inside it, and is then clipped rather than projected.
void feature_place_tile(const feature_block &b, bool far_form, feature_vertex_set &set)
{
    set.count = feature_list_count(b.vertices);
    set.codes_or = 0;
    const uint8_t *p = set.count > 0 ? feature_list_items(b.vertices) : nullptr;
    const int32_t *corner = world3d_tile.corner;
    for (int32_t k = 0; k < set.count; k++) {
        feature_vertex_steps s;
        p += feature_vertex_read(p, &s);
        set.placed[k] = false;
        if (far_form && !(s.flags & FEATURE_VERTEX_FAR))
            continue;
        int32_t view[3];
        for (int a = 0; a < 3; a++) {
            int32_t c = corner[a];
            for (int axis = 0; axis < 2; axis++) {
                const int e = 3 * a + axis;
                c = view3d_add(c, view3d_tile_step(e, s.coarse[axis]));
                c = view3d_add(c, view3d_coarse_step(e, s.fine[axis]));
                c = view3d_add(c, view3d_fine_step(e, s.finest[axis]));
            }
            view[a] = c;
        }
        feature_view_vertex(view, k, set);
    }
}

// ---- Drawing ----

// A polygon's vertices copied in its order and linked (a polygon may name a
// vertex twice; copies keep the list a list).
struct feature_ring {
    clip_vertex v[FEATURE_MAX_VERTICES];
    int32_t n = 0;
    int32_t codes_and = ~0, codes_or = 0;
    int32_t nearest = 0x7FFFFFFF; // the smallest distance of its vertices

    feature_ring(const feature_vertex_set &set, const feature_primitive &q)
    {
        for (n = 0; n < q.count; n++) {
            const int32_t k = feature_primitive_index(q, n);
            v[n] = set.v[k];
            v[n].next = n + 1 < q.count ? &v[n + 1] : nullptr;
            codes_and &= v[n].clip;
            codes_or |= v[n].clip;
            if (set.distance[k] < nearest)
                nearest = set.distance[k];
        }
    }
};

// Mode 17 keeps each shade byte unscaled in its shade word, whose level the
// Gouraud drawer takes from bits 23..30: every vertex is drawn at level 0.
int32_t feature_shade_word_as_stored(uint8_t shade_byte) { return shade_byte; }

uint32_t feature_haze_byte(int32_t distance, int32_t colour)
{
    return terrain_haze_colour(distance, colour) & 255;
}

void feature_draw_points(const feature_vertex_set &set, const feature_primitive &q)
{
    for (int32_t i = 0; i < q.count; i++) {
        const int32_t k = feature_primitive_index(q, i);
        const clip_vertex &v = set.v[k];
        if (v.clip == 0)
            draw_point(v.sx, v.sy, (int32_t)feature_haze_byte(set.distance[k], q.colour));
    }
}

void feature_draw_polyline(feature_vertex_set &set, const feature_primitive &q)
{
    if (q.count == 0)
        return;
    const int32_t colour = (int32_t)feature_haze_byte(set.distance[feature_primitive_index(q, 0)], q.colour);
    const feature_target_routines &t = feature_target();
    for (int32_t i = 0; i + 1 < q.count; i++) {
        clip_vertex *a = &set.v[feature_primitive_index(q, i)];
        clip_vertex *b = &set.v[feature_primitive_index(q, i + 1)];
        if (a->clip & b->clip)
            continue;
        if ((a->clip | b->clip) && !line3d_clip_pair(&a, &b))
            continue;
        t.line(a, b, colour);
    }
}

using feature_fill = void (*)(clip_vertex *list, uint32_t colour_word);

void feature_draw_polygon(const feature_vertex_set &set, const feature_primitive &q)
{
    if (q.count == 0)
        return;
    feature_ring ring(set, q);
    const bool shaded = q.mode == FEATURE_SHADED;
    if (shaded)
        for (int32_t i = 0; i < ring.n; i++)
            ring.v[i].shade = feature_shade_word_as_stored(q.indexes[2 * i + 1]);
    if (ring.codes_and != 0)
        return;
    clip_vertex *list = ring.v;
    if (ring.codes_or != 0) {
        list = (shaded ? clip3d_colour_list : clip3d_plain_list)(ring.codes_or, &ring.v[0], &ring.v[ring.n - 1],
                                                                  clip_vertex_pool);
        if (list == nullptr)
            return;
    }
    const bool board = feature_target().board;
    const uint32_t c = pal3d_remap[q.colour];
    uint32_t word = colour_word_solid(c);
    feature_fill fill = poly_flat;
    switch (q.mode) {
    case FEATURE_POLYGON:
        if (!board)
            word = terrain_haze_colour(ring.nearest, q.colour);
        break;
    case FEATURE_DITHER: word = colour_word_checker(c, pal3d_remap[q.colour2]); break;
    case FEATURE_STIPPLE_HALF: fill = poly_stipple_half; break;
    case FEATURE_STIPPLE_QUARTER: fill = poly_stipple_quarter; break;
    default:
        fill = poly_gouraud;
        word = colour_word_checker(SHADED_FIRST, SHADED_SECOND);
        break;
    }
    if (board) {
        const int32_t outline = shaded ? (int32_t)SHADED_FIRST : (int32_t)c;
        feature_outline_glide(list, outline);
        if (q.surface == FEATURE_SURFACE_RIVER || q.surface == FEATURE_SURFACE_LAKE) {
            poly_alpha(list, outline, WATER_ALPHA);
            return;
        }
    }
    fill(list, word);
}

void feature_draw_list(const uint8_t *list, feature_vertex_set &set)
{
    const uint8_t *p = feature_list_items(list);
    for (int32_t k = feature_list_count(list); k > 0; k--) {
        feature_primitive q;
        if (!feature_primitive_read(p, &q)) {
            feature_illegal_mode();
            return;
        }
        p += q.size;
        if (q.mode == FEATURE_POINTS)
            feature_draw_points(set, q);
        else if (q.mode == FEATURE_POLYLINE)
            feature_draw_polyline(set, q);
        else
            feature_draw_polygon(set, q);
    }
}
} // namespace

// The board's line vertices: the colour's RGB, alpha 255 and the 1/w of the
// end's depth, drawn with the iterated colour.
static void feature_board_line_vertex(GrVertex &g, const clip_vertex *v, const uint8_t *rgb)
{
    g.x = (float)v->sx;
    g.y = (float)v->sy;
    g.r = (float)rgb[0];
    g.g = (float)rgb[1];
    g.b = (float)rgb[2];
    g.a = 255.0f;
    g.oow = (float)(1.0 / ((double)poly_depth_scale() * v->depth * 65534.0 + 1.0));
}

// Colour and alpha from the vertices: what an earlier drawer left set
// (a texture, a constant alpha) does not reach the lines.
static void feature_board_combine()
{
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_ITERATED, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_ITERATED, FXFALSE);
}

void feature_board_line(const clip_vertex *a, const clip_vertex *b, int32_t colour)
{
    static GrVertex ends[2];
    const uint8_t *rgb = palette_working[colour & 255];
    feature_board_combine();
    feature_board_line_vertex(ends[0], a, rgb);
    feature_board_line_vertex(ends[1], b, rgb);
    grDrawLine(&ends[0], &ends[1]);
    // Back to the constant alpha of the board's set-up.
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL_ALPHA, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
}

void feature_soft_line(const clip_vertex *a, const clip_vertex *b, int32_t colour)
{
    line_draw(colour, a->sx, a->sy, b->sx, b->sy);
}

namespace {
constexpr feature_target_routines feature_soft = {feature_soft_line, false};
constexpr feature_target_routines feature_board = {feature_board_line, true};
} // namespace

const feature_target_routines &feature_target() { return gfx_glide_mode ? feature_board : feature_soft; }


void feature_outline_glide(const clip_vertex *ring, int32_t colour)
{
    if (ring == nullptr)
        return;
    for (const clip_vertex *v = ring; v != nullptr; v = v->next)
        feature_board_line(v, v->next != nullptr ? v->next : ring, colour);
}

void feature_draw_tile()
{
    const world3d_place_record &t = world3d_tile;
    if ((uint32_t)t.x >= (uint32_t)FEATURE_TILES || (uint32_t)t.z >= (uint32_t)FEATURE_TILES)
        return;
    const feature_block *b = feature_layer[t.x][t.z];
    if (b == nullptr)
        return;
    const bool far_form = t.far && b->far_primitives != nullptr;
    const uint8_t *list = far_form ? b->far_primitives : b->primitives;
    if (list == nullptr)
        return;
    static feature_vertex_set set;
    feature_place_tile(*b, far_form, set);
    feature_draw_list(list, set);
}

void feature_draw_supercell()
{
    // The 3D view shows no super features: a far cell's vertices would be
    // placed as a tile's are, but no renderer draws them.
}

// World polygons of the 2D view: turned through the view, clipped against
// its world window (Sutherland-Hodgman, edges in the order top 8, bottom 4,
// right 2, left 1), scaled to the viewport and handed to a polygon drawer.
// Also the one static pool of clip vertices that every polygon clip builds
// its output in, and the per-layout clip state.
//
// A clip that cannot complete a polygon (an edge pass that leaves nothing or
// leaves it wholly outside, a cut it cannot compute, the vertex pool used
// up) abandons it through the layout's abandon point: the clip returns
// nothing and nothing is drawn.
#pragma once
#include <cstdint>

#include "library/graphics/polyvert.h"
#include "library/graphics/savepoint.h"
#include "library/graphics/span.h"

// Room for the copies of the largest polygon a caller passes and the cut
// points of every edge and plane (chosen: 1,024 records).
constexpr int CLIP_VERTEX_POOL_SIZE = 1024;
extern clip_vertex clip_vertex_pool[CLIP_VERTEX_POOL_SIZE];

// The state of one polygon clip layout: its abandon point and the next free
// pool record. Nothing in it survives a call.
struct clip_state {
    save_point_record abandon;
    clip_vertex *next_free;
};
extern clip_state poly2d_state_shade; // poly2d_clip
extern clip_state poly2d_state_plain; // poly2d_clip_flat, poly2d_clip_screen
extern clip_state poly2d_state_uv;    // poly2d_clip_uv
extern clip_state poly2d_state_uvs;   // poly2d_clip_uvs

// The next free pool record of a clip; a used-up pool abandons the clip.
clip_vertex *clip_vertex_take(clip_state *state);

// An edge or plane cutter of a layout: a is the current vertex, b the
// previous one, exactly one of them beyond the edge. Returns the new vertex
// on the edge, taken from the pool, or takes the layout's abandon point.
using clip_cutter = clip_vertex *(*)(clip_state *state, clip_vertex *a, clip_vertex *b);

// One Sutherland-Hodgman pass over the closed polygon first..last against
// one edge (or plane) bit with the layout's cutter, shared by the 2D and 3D
// polygon clips. The records are relinked, not copied; first and last name
// the output, and the OR of its codes is returned. An output that is empty,
// still beyond the edge or wholly beyond another edge abandons the clip.
int32_t poly2d_cut_polygon(int32_t bit, clip_cutter cut, clip_vertex **first, clip_vertex **last,
                           clip_state *state);

// First forms: the caller's list of world points (x and depth words) with
// the layout's attributes; the list is not changed. The result is the first
// vertex of the clipped polygon in the pool with screen x and y set, or null.
clip_vertex *poly2d_clip(const clip_vertex *first);      // carries shade
clip_vertex *poly2d_clip_flat(const clip_vertex *first); // carries nothing
clip_vertex *poly2d_clip_uv(const clip_vertex *first);   // carries u, v
clip_vertex *poly2d_clip_uvs(const clip_vertex *first);  // carries u, v, shade

// A polygon already in world-window coordinates with its outcodes (the OR of
// them given); cut points go to the free area, which lies in the pool. The
// caller's records are relinked.
clip_vertex *poly2d_clip_screen(int32_t outcodes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area);

// Drawing wrappers: clip, then the drawer with the further arguments. 0 when
// the clip leaves nothing, else 1.
int32_t poly2d_draw_gouraud(const clip_vertex *first, uint32_t colour_word);
int32_t poly2d_draw_gouraud_nofog(const clip_vertex *first, uint32_t colour_word);
int32_t poly2d_draw_flat(const clip_vertex *first, uint32_t colour_word);
int32_t poly2d_draw_flat_nofog(const clip_vertex *first, uint32_t colour_word);
int32_t poly2d_draw_stipple_half(const clip_vertex *first, uint32_t colour_word);
int32_t poly2d_draw_stipple_quarter(const clip_vertex *first, uint32_t colour_word);
int32_t poly2d_draw_alpha(const clip_vertex *first, int32_t colour, uint32_t constant); // board only
int32_t poly2d_draw_translucent(const clip_vertex *first, const uint8_t *table);
int32_t poly2d_draw_translucent_soft(const clip_vertex *first);
int32_t poly2d_draw_tex(const clip_vertex *first, const soft_texture *texture);
int32_t poly2d_draw_tex_shade(const clip_vertex *first, int32_t shade, const soft_texture *texture);
int32_t poly2d_draw_tex_trans(const clip_vertex *first, const soft_texture *texture);
int32_t poly2d_draw_tex_trans_shade(const clip_vertex *first, int32_t shade, const soft_texture *texture);
int32_t poly2d_draw_tex_gouraud(const clip_vertex *first, const soft_texture *texture);
int32_t poly2d_draw_tex_trans_gouraud(const clip_vertex *first, const soft_texture *texture);

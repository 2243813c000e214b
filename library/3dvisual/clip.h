// The 3D polygon clip-and-project front ends. Every polygon of the 3D world
// reaches the screen through one of them: the caller gives the vertices in
// view space (x right, depth forward, height up, world units from the eye);
// the front end drops a polygon that lies wholly beyond one plane of the
// view frustum, cuts it against the near plane and the four side planes one
// plane at a time (Sutherland-Hodgman: near 128, top 8, bottom 4, right 2,
// left 1), projects the surviving vertices into the 3D viewport and returns
// them as a list of clip vertices ready for a polygon drawer.
//
// One front end per vertex layout; a layout fixes the attributes that travel
// with the position, are copied and are interpolated at cut points:
//   colour   shade
//   uv       texture u, v
//   uvs      texture u, v and shade
//   plain    none
// The first forms (clip3d_*_poly) copy the caller's list into
// clip_vertex_pool (the caller's records are not changed) and code the
// copies; the list forms (clip3d_*_list) take vertices the caller has
// already scaled, coded and linked, and only put cut points into the pool.
//
// Every record a front end takes from the pool comes through
// clip_vertex_take: a polygon that would overrun the pool is dropped like
// any other abandoned one. A result lives in the pool (and the caller's
// array) until the next clip of any kind runs.
#pragma once
#include <cstdint>

#include "library/graphics/poly2d.h"
#include "library/graphics/polyvert.h"
#include "library/graphics/span.h"

// The state of each layout: its abandon point and next free pool record.
extern clip_state clip3d_state_colour;
extern clip_state clip3d_state_uv;
extern clip_state clip3d_state_uvs;
extern clip_state clip3d_state_plain;

// First forms: the caller's list (x, depth, unscaled height and the layout's
// attributes). The result is the first vertex of the clipped, projected
// polygon, or null when nothing is visible.
clip_vertex *clip3d_colour_poly(const clip_vertex *first);
clip_vertex *clip3d_uv_poly(const clip_vertex *first);
clip_vertex *clip3d_uvs_poly(const clip_vertex *first);
clip_vertex *clip3d_plain_poly(const clip_vertex *first);

// List forms: the OR of the caller's clip codes, the first and last vertex
// of the list it linked (scaled heights and codes set), and the free area
// for cut points (the start of clip_vertex_pool). No test of all codes
// sharing a bit: such a polygon empties at that plane and is dropped. The
// caller's records are relinked.
clip_vertex *clip3d_colour_list(int32_t codes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area);
clip_vertex *clip3d_uv_list(int32_t codes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area);
clip_vertex *clip3d_uvs_list(int32_t codes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area);
clip_vertex *clip3d_plain_list(int32_t codes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area);

// The plain first form without the projection: the clipped outline in view
// space (x, depth, scaled height), or null.
clip_vertex *clip3d_plain_clip(const clip_vertex *first);

// One Sutherland-Hodgman pass against a plane bit with a layout's cutter
// (the pass the 2D clips use too). Returns the OR of the output's codes; an
// output that is empty, still beyond the plane or wholly beyond another
// plane takes the layout's abandon point.
using clip3d_cutter = clip_cutter;
inline int32_t clip3d_cut_polygon(int32_t bit, clip3d_cutter cut, clip_vertex **first, clip_vertex **last,
                                  clip_state *state)
{
    return poly2d_cut_polygon(bit, cut, first, last, state);
}

// Drawing wrappers: the layout's first form, the facing test, then the
// drawer with the further arguments. 0 when the clip leaves nothing, the
// negative facing value when the polygon faces away, else 1 (drawn).
int32_t clip3d_draw_gouraud(const clip_vertex *first, uint32_t colour_word);
// poly_gouraud_alpha_height with the camera above the cloud layer, else
// poly_gouraud_nofog.
int32_t clip3d_draw_gouraud_layer(const clip_vertex *first, uint32_t colour_word);
int32_t clip3d_draw_tex_alpha_slot(const clip_vertex *first, int32_t slot, uint32_t constant, int32_t reference);
int32_t clip3d_draw_tex_slot_shade(const clip_vertex *first, int32_t slot);
int32_t clip3d_draw_tex(const clip_vertex *first, const soft_texture *texture);
int32_t clip3d_draw_tex_shade(const clip_vertex *first, int32_t shade, const soft_texture *texture);
int32_t clip3d_draw_tex_trans(const clip_vertex *first, const soft_texture *texture);
int32_t clip3d_draw_tex_trans_shade(const clip_vertex *first, int32_t shade, const soft_texture *texture);
int32_t clip3d_draw_tex_glass(const clip_vertex *first, const soft_texture *texture, const uint8_t *remap254,
                              const uint8_t *remap253);
int32_t clip3d_draw_tex_gouraud(const clip_vertex *first, const soft_texture *texture);
int32_t clip3d_draw_tex_trans_gouraud(const clip_vertex *first, const soft_texture *texture);
int32_t clip3d_draw_flat(const clip_vertex *first, uint32_t colour_word);
int32_t clip3d_draw_stipple_half(const clip_vertex *first, uint32_t colour_word);
int32_t clip3d_draw_stipple_quarter(const clip_vertex *first, uint32_t colour_word);
int32_t clip3d_draw_translucent(const clip_vertex *first, const uint8_t *table);
int32_t clip3d_draw_alpha(const clip_vertex *first, int32_t colour, uint32_t constant);
int32_t clip3d_draw_alpha_flicker(const clip_vertex *first, float r, float g, float b, int32_t alpha);

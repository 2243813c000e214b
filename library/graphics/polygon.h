// Polygon drawers: every filled polygon of the program ends in one of them.
// A drawer takes a clipped, projected vertex list and the look arguments of
// its family and draws it on one of two targets:
//  - while gfx_glide_mode is set, on the 3D board: the list becomes board
//    vertices in glide_vertex_pool (the first POLY_MAX_VERTICES of it), the
//    family's combine and blend state is set, and the polygon is drawn;
//  - otherwise into the current 8-bit screen: an edge scanner fills the span
//    edge table, then a span filler (or the perspective mapper) gives the look.
// The drawers marked "board only" draw on the board without looking at
// gfx_glide_mode. A null list draws nothing.
#pragma once
#include <cstdint>

#include "platform/board/glide.h"
#include "library/graphics/polyvert.h"
#include "library/graphics/span.h"

// Board vertices, shared by all drawers: each fills it from entry 0 and
// writes only the fields of its family; the others keep what the previous
// drawer left.
extern GrVertex glide_vertex_pool[POLY_MAX_VERTICES];

// What poly_gouraud_alpha_height reads of the 3D renderer: the eye altitude
// (world units, 1/256 ft) and the middle of the cloud layer (feet): the
// altitude of the renderer's camera and view3d_cloud_mid_ft.
extern const int32_t *poly_eye_altitude;
extern const int32_t *poly_cloud_mid_ft;

// Flat and Gouraud families (colour word; the board uses byte 0).
void poly_flat(clip_vertex *list, uint32_t colour_word);
void poly_flat_nofog(clip_vertex *list, uint32_t colour_word);
void poly_gouraud(clip_vertex *list, uint32_t colour_word);
void poly_gouraud_nofog(clip_vertex *list, uint32_t colour_word);

// Software-textured family. On the board they select texture times vertex
// colour and leave the texture source and the vertex colours as they are.
void poly_tex(clip_vertex *list, const soft_texture *texture);
void poly_tex_shade(clip_vertex *list, int32_t shade, const soft_texture *texture);
void poly_tex_gouraud(clip_vertex *list, const soft_texture *texture);
void poly_tex_glide(clip_vertex *list); // nothing drawn on the 8-bit screen
void poly_tex_perspective(clip_vertex *list, const soft_texture *texture);
void poly_tex_trans(clip_vertex *list, const soft_texture *texture);
void poly_tex_trans_shade(clip_vertex *list, int32_t shade, const soft_texture *texture);
void poly_tex_trans_gouraud(clip_vertex *list, const soft_texture *texture);
void poly_tex_glass(clip_vertex *list, const soft_texture *texture, const uint8_t *remap254,
                    const uint8_t *remap253);

// Stipples: on the board the full opaque polygon of byte 0 (poly_flat).
void poly_stipple_half(clip_vertex *list, uint32_t colour_word);
void poly_stipple_column(clip_vertex *list, uint32_t colour_word);
void poly_stipple_quarter(clip_vertex *list, uint32_t colour_word);

// Translucent: on the board a fixed colour at constant alpha 100; on the
// 8-bit screen every pixel through the remap table.
void poly_translucent(clip_vertex *list, const uint8_t *table);
// 8-bit only: rows shifted by a pixel by the current page's pattern.
void poly_translucent_soft(clip_vertex *list);

// Board only.
void poly_tex_alpha_slot(clip_vertex *list, int32_t slot, uint32_t constant, int32_t reference);
void poly_tex_slot_shade(clip_vertex *list, int32_t slot);
void poly_tex_slot_lit(clip_vertex *list, int32_t slot);
void poly_alpha_rgb(clip_vertex *list, float r, float g, float b, uint32_t constant);
void poly_alpha_flicker(clip_vertex *list, float r, float g, float b, int32_t alpha);
void poly_alpha(clip_vertex *list, int32_t colour, uint32_t constant);
void poly_alpha_nofog(clip_vertex *list, int32_t colour, uint32_t constant);
void poly_gouraud_alpha_height(clip_vertex *list, int32_t colour);
void poly_rgb(clip_vertex *list, float r, float g, float b);
void poly_rgb_record(clip_vertex *list, const float *rgb);

// One point: on the board at (x, y) as given; on the 8-bit screen the colour
// byte at row y, column x (no clipping).
void draw_point(int32_t x, int32_t y, int32_t colour);

// The depth scale of the board's 1/w: 1 / (range * 2^22). 0 until set (every
// 1/w is then 1).
void poly_set_depth_range(int32_t range);
float poly_depth_scale();

// A vertex colour for lit, slot-textured polygons: a grey level (0..255)
// through the palette effects that stand for lights.
void poly_light_colour(double grey, float *rgb);

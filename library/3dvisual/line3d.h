// 3D lines: segments between two view-space points (the line faces of
// shapes and features). A segment is clipped against the near plane and the
// four side planes of the view frustum by moving its ends along it, with the
// planes, clip codes, plane distances, interpolation and projection of the
// polygon front ends, and its ends are projected into the 3D viewport.
//
// A segment that leaves the frustum after a cut, or whose cut cannot be
// computed (overflowing coordinates), is dropped through the 3D line
// abandon point: the clip that set it answers 0.
#pragma once
#include <cstdint>

#include "library/graphics/polyvert.h"
#include "library/graphics/savepoint.h"

extern save_point_record line3d_abandon;

// Clips the caller's two ends in place: their heights become the scaled
// heights, their codes are stored, and the visible part's ends are moved
// onto the frustum and projected. 1 when something is visible, else 0.
int32_t line3d_clip(clip_vertex *a, clip_vertex *b);

// For ends already scaled and coded, those with code 0 already projected,
// and segments whose codes share no bit: an end with a non-zero code is
// replaced by a clipped, projected copy in the first (a) or second (b)
// record of clip_vertex_pool and the caller's pointer is redirected to it;
// the caller's records are never changed. 1, or 0 with both pointers left
// as they were.
int32_t line3d_clip_pair(clip_vertex **pa, clip_vertex **pb);

// Moves p onto the frustum toward q, plane by plane (near, top, bottom,
// right, left, each only while p's code has its bit), or takes the abandon
// point.
void line3d_clip_end(clip_vertex *p, const clip_vertex *q);

// Clips and draws the segment in the colour (a palette index, low 8 bits):
// into the 3D board's frame buffer, locked around the line, while
// gfx_glide_mode is set (nothing when the lock fails), else into the
// current 8-bit screen. The caller's records change as in line3d_clip.
void line3d_draw(clip_vertex *a, clip_vertex *b, int32_t colour);

// The software perspective texture mapper: textured, shaded polygons with
// perspective-correct texture coordinates on the 8-bit screen (the software
// terrain). persp_edge_scan records both ends of every row (x in the span
// edge table; 1/depth, u, v and shade in its own tables), then
// persp_span_fill fills the rows from a 64-texel-wide texture through
// shade_table, dividing once per 16 pixels and stepping linearly between.
#pragma once
#include <cstdint>

#include "library/graphics/edge.h"
#include "library/graphics/polyvert.h"
#include "library/graphics/span.h"

// One entry per screen row. u and v are 16.16 texel positions and shade a
// shade value, all held as doubles.
struct persp_edge_record {
    double left_v[SPAN_ROWS];
    double left_iz[SPAN_ROWS]; // 1 / depth
    double right_iz[SPAN_ROWS];
    double right_v[SPAN_ROWS];
    double left_shade[SPAN_ROWS];
    double right_shade[SPAN_ROWS];
    double left_u[SPAN_ROWS];
    double right_u[SPAN_ROWS];
};
extern persp_edge_record persp_edge_tables;

// The list is convex, clockwise on the screen, rows 0..999, every depth
// above 0.
void persp_edge_scan(const clip_vertex *first);
void persp_span_fill(const soft_texture *texture);

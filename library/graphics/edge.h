// Polygon edge scanners and the span edge table: the first pass of every
// polygon drawn on the 8-bit screen. A scanner walks the vertex list and
// writes, for every row the polygon covers, the left and right x and the
// attributes of its family at both ends; a span filler then fills the rows.
//
// Edges that run downwards are right edges, edges that run upwards left
// edges (the list runs clockwise on the screen). Each edge writes both of its
// end rows; a vertex row is written by both of its edges and the later write
// stands. Rows must lie in 0..SPAN_ROWS-1 and columns in the current screen;
// nothing here checks.
#pragma once
#include <cstdint>

#include "library/graphics/polyvert.h"

constexpr int SPAN_ROWS = 1000;

struct span_edge_record {
    int32_t left_x[SPAN_ROWS];
    int32_t left_u[SPAN_ROWS];     // 16.16 texels
    int32_t left_v[SPAN_ROWS];
    int32_t left_shade[SPAN_ROWS];
    int32_t right_x[SPAN_ROWS];
    int32_t right_u[SPAN_ROWS];
    int32_t right_v[SPAN_ROWS];
    int32_t right_shade[SPAN_ROWS];
    int32_t first_row; // smallest row written for the current polygon
    int32_t last_row;  // largest row written
    const clip_vertex *head; // first vertex of the list being scanned
};
// One table for the whole program: a scan must be followed by its fill
// before anything else scans.
extern span_edge_record span_edge_table;

void edge_scan_flat(const clip_vertex *first);        // x
void edge_scan_gouraud(const clip_vertex *first);     // x, shade
void edge_scan_tex(const clip_vertex *first);         // x, u, v
void edge_scan_tex_gouraud(const clip_vertex *first); // x, u, v, shade

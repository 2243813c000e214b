// Polygon vertex lists and colour words.
//
// Every filled polygon travels from the code that makes it (the 2D and 3D
// clips, the disc code, the shape and terrain renderers) to the drawers, the
// edge scanners and the span fillers as a linked list of clip_vertex records.
// A list is a convex polygon; on the 8-bit screen its vertices run clockwise
// as seen on the screen (y grows downwards). It holds at most
// POLY_MAX_VERTICES vertices (the board drawers draw the first ones only);
// one vertex is a valid polygon.
#pragma once
#include <cstdint>

constexpr int POLY_MAX_VERTICES = 256;

struct clip_vertex {
    int32_t x;      // view-space x, to the right (3D); window x in 2D
    int32_t depth;  // view-space depth, ahead of the eye (3D); window y in 2D
    int32_t height; // view-space height, up (3D only)
    int32_t sx;     // screen column, already clipped
    int32_t sy;     // screen row, already clipped; 0..999
    int32_t u;      // texture u, texels in 16.16
    int32_t v;      // texture v, texels in 16.16
    int32_t shade;  // shade value: level = (shade >> 23) & 255
    int32_t clip;   // clip code: CLIP_NEAR 128 and the side bits 8, 4, 2, 1
    clip_vertex *next;
};

// The shade level of a shade value: the top eight bits below the sign of a
// 1.31 fraction (0x7fffffff is level 255).
inline int32_t shade_level(int32_t shade) { return (shade >> 23) & 255; }

// Colour words: four palette indexes. One colour in all four bytes is a solid
// colour; two colours alternating (a in bytes 0 and 2, b in 1 and 3) is a
// checkerboard on the 8-bit screen. The board uses byte 0 only.
inline uint32_t colour_word_solid(uint32_t c) { return (c & 255u) * 0x01010101u; }
inline uint32_t colour_word_checker(uint32_t a, uint32_t b)
{
    return (a & 255u) * 0x00010001u + (b & 255u) * 0x01000100u;
}

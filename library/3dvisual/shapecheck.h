// The checks of the shape database's files as they load (private to the
// database). Each returns true when the file keeps every rule; otherwise it
// reports the first broken rule through fatal_error and returns false (the
// report returns while the exit list runs).
//
// What a shape file must keep, beyond its offsets lying inside the file with
// their data: at most 256 vertices and normals (count_low <= count_all);
// fixed-axis bytes 0..64; bounds enclosing the vertices; levels of detail,
// sub-objects and damaged shapes naming loaded shapes; face streams of the
// eight opcodes, render modes below 22, groups of at least one vertex,
// vertex and normal indexes inside the shape's lists (face normals below
// count_low), textures naming loaded entries, u and v 0..63, sub-streams
// inside the file and ended by FACE_END, select shifts below 32; fixed-axis
// shapes with normals and a light table; no level-of-detail chain or
// sub-object tree that loops, nor one that builds into more than
// SHAPE_TREE_MAX_PARTS nodes (a subtree named twice counts twice). A face
// stream may nest sub-streams at most SHAPE_STREAM_MAX_DEPTH deep and take at
// most SHAPE_STREAM_MAX_STEPS opcodes to walk, so that drawing it ends and
// its recursion stays small.
#pragma once
#include <cstdint>

constexpr int32_t SHAPE_STREAM_MAX_DEPTH = 16;
constexpr int32_t SHAPE_STREAM_MAX_STEPS = 16384;
constexpr int32_t SHAPE_TREE_MAX_PARTS = 1024;

struct shape_file {
    const uint8_t *bytes;
    int32_t length;
};
struct texture_file {
    const uint8_t *bytes;
    int32_t length;
};

bool shapecheck_textures(const texture_file &textures);
bool shapecheck_shapes(const shape_file &shapes, const texture_file &textures);

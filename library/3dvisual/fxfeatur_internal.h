// The features' reading of their lists (private to the feature modules):
// the variable-size vertices, the primitives, and the placing of vertices
// in tile, super-cell and view space.
#pragma once
#include <cstdint>

#include "library/3dvisual/fxfeatur.h"
#include "library/graphics/polyvert.h"

inline int32_t feature_read_i16(const uint8_t *p) { return (int16_t)(uint16_t)(p[0] | p[1] << 8); }
inline int32_t feature_read_i32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// A list's count and its first element.
inline int32_t feature_list_count(const uint8_t *list) { return list == nullptr ? 0 : feature_read_i16(list); }
inline const uint8_t *feature_list_items(const uint8_t *list) { return list + 2; }

constexpr int32_t FEATURE_COARSE_MIDDLE = 128;
constexpr int32_t FEATURE_FINE_MIDDLE = 32;
constexpr int32_t FEATURE_FINE_MOST = 64;
constexpr int32_t SUPER_CELL_MIDDLE = 8;
constexpr int32_t SUPER_CELL_MOST = 16;
constexpr int32_t SUPER_VERTEX_BYTES = 5;

// A vertex as signed steps of the multiple tables along x and z: coarse
// (2^18), fine (2^12) and finest (2^6); for super vertices, cells (2^26)
// and sixteenths of a tile (2^18).
struct feature_vertex_steps {
    uint8_t flags;
    int32_t coarse[2];
    int32_t fine[2];
    int32_t finest[2];
};
// Reads the feature vertex at p; answers its size (1, 3, 5 or 7 bytes).
int32_t feature_vertex_read(const uint8_t *p, feature_vertex_steps *out);
// The bytes a feature vertex takes by its flags.
inline int32_t feature_vertex_size(uint8_t flags)
{
    if (!(flags & FEATURE_VERTEX_FINE))
        return 3;
    return (flags & FEATURE_VERTEX_FINEST) ? 7 : 5;
}
struct super_vertex_steps {
    int32_t cell[2];
    int32_t tile[2];
};
void super_vertex_read(const uint8_t *p, super_vertex_steps *out);

// A primitive of a list.
struct feature_primitive {
    uint8_t mode, surface, count, colour, colour2;
    const uint8_t *indexes; // the first vertex index
    int32_t stride;         // bytes from one index to the next (2 in mode 17)
    int32_t size;           // bytes of the whole primitive
};
// Reads the primitive at p; false for a render mode the data may not hold.
bool feature_primitive_read(const uint8_t *p, feature_primitive *out);
inline int32_t feature_primitive_index(const feature_primitive &q, int32_t k) { return q.indexes[k * q.stride]; }
inline bool feature_is_polygon(uint8_t mode) { return mode >= FEATURE_POLYGON; }

// The fatal report of a render mode no renderer knows.
void feature_illegal_mode();

// The vertices of one block as its renderer works on them: clip vertices
// (view or window coordinates, codes, screen points), the distance of each
// from the eye, and which ones the transform filled.
struct feature_vertex_set {
    clip_vertex v[FEATURE_MAX_VERTICES];
    int32_t distance[FEATURE_MAX_VERTICES];
    bool placed[FEATURE_MAX_VERTICES];
    int32_t count;
    int32_t codes_or; // the OR of the placed vertices' codes
};

// Where vertices are drawn: the 3D view (the multiple tables of the camera)
// or the map (the map rotation tables and the 2D view's window).
enum feature_space : int { FEATURE_SPACE_VIEW = 0, FEATURE_SPACE_MAP = 1 };

// The lines of each target: from a to b (screen points; the board takes the
// 1/w of their depths) in a palette colour. What differs between the
// targets: lines, and the board's outline and translucent water before a
// polygon's fill.
void feature_board_line(const clip_vertex *a, const clip_vertex *b, int32_t colour);
void feature_soft_line(const clip_vertex *a, const clip_vertex *b, int32_t colour);
struct feature_target_routines {
    void (*line)(const clip_vertex *a, const clip_vertex *b, int32_t colour);
    bool board;
};
const feature_target_routines &feature_target();

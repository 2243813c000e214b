// A terrain triangle of a depth entry as the triangle renderers of both
// targets take it: the three corners copied out of the post cache (a cached
// post is shared by up to six triangles and must keep its values) and
// linked in ring order, with the cell's record and the entry's flags.
// Private to the terrain renderers.
#pragma once
#include <cstdint>

#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/view.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/polygon.h"
#include "library/graphics/polyvert.h"

// The three corners of each triangle as (x, z) offsets in its cell, in ring
// order; [diagonal][second]. All four wind the same way seen from above.
inline constexpr int8_t terrain_rings[2][2][3][2] = {
    {{{1, 0}, {0, 0}, {0, 1}}, {{0, 1}, {1, 1}, {1, 0}}}, // the other split
    {{{0, 0}, {0, 1}, {1, 1}}, {{1, 1}, {1, 0}, {0, 0}}}, // the diagonal split
};

// The light of a normal (three signed top bytes) under the sun, 1.31.
int32_t terrain_light(const int8_t normal[3]);

// A clip front end of the list form: (OR of the codes, first, last, free
// area) -> the clipped, projected list or null.
using terrain_front_end = clip_vertex *(*)(int32_t, clip_vertex *, clip_vertex *, clip_vertex *);

// A flat triangle of three records with screen points and clip codes:
// skipped when the codes share a bit, cut by the front end when some are
// set, then filled.
inline void terrain_fill_flat_triangle(clip_vertex v[3], terrain_front_end cut, uint32_t colour_word)
{
    if (v[0].clip & v[1].clip & v[2].clip)
        return;
    v[0].next = &v[1];
    v[1].next = &v[2];
    v[2].next = nullptr;
    clip_vertex *list = v;
    const int32_t codes = v[0].clip | v[1].clip | v[2].clip;
    if (codes != 0 && (list = cut(codes, &v[0], &v[2], clip_vertex_pool)) == nullptr)
        return;
    poly_flat(list, colour_word);
}

struct terrain_triangle {
    clip_vertex v[3];
    const grid_post *corner_post[3];
    int8_t corner[3][2];
    const grid_post *post;
    const clip_vertex *cache; // the cell's first cached post
    int32_t flags;            // TERRAIN_ENTRY_*
    bool first, at_once, diagonal;
    int32_t clip;

    explicit terrain_triangle(const depth_entry *e)
    {
        post = static_cast<const grid_post *>(e->words[TERRAIN_WORD_POST].pointer);
        cache = static_cast<const clip_vertex *>(e->words[TERRAIN_WORD_CACHE].pointer);
        flags = e->object.value;
        first = (flags & TERRAIN_ENTRY_FIRST) != 0;
        at_once = (flags & TERRAIN_ENTRY_AT_ONCE) != 0;
        clip = e->words[TERRAIN_WORD_CLIP].value;
        diagonal = (post->flags & TERRAIN_SPLIT_DIAGONAL) != 0;
        for (int k = 0; k < 3; k++) {
            const int8_t dx = terrain_rings[diagonal][!first][k][0], dz = terrain_rings[diagonal][!first][k][1];
            corner[k][0] = dx;
            corner[k][1] = dz;
            v[k] = cache[dx * TERRAIN_CACHE_POSTS + dz];
            v[k].next = k < 2 ? &v[k + 1] : nullptr;
            corner_post[k] = post + dx * TERRAIN_POSTS + dz;
        }
    }
    uint8_t colour() const { return first ? post->colour1 : post->colour2; }
    const int8_t *normal() const { return first ? post->normal1 : post->normal2; }
    int32_t texture() const { return (first ? post->texture1 : post->texture2) & TERRAIN_TEXTURE_MASK; }
    // 0 for diagonal-split cells, 1 for the others (the texture lookups'
    // first index).
    int32_t split() const { return diagonal ? TERRAIN_SPLIT_DIAGONAL_INDEX : TERRAIN_SPLIT_OTHER_INDEX; }
    void light_vertices()
    {
        for (int k = 0; k < 3; k++)
            v[k].shade = terrain_light(corner_post[k]->normal);
    }
    // u runs with x and v against z, one texture per post cell.
    void texture_corners(int32_t edge)
    {
        for (int k = 0; k < 3; k++) {
            v[k].u = corner[k][0] ? edge : 0;
            v[k].v = corner[k][1] ? 0 : edge;
        }
    }
    // Clips and projects when needed and tests the facing; null: nothing to
    // draw.
    clip_vertex *ready(terrain_front_end front_end)
    {
        clip_vertex *list = v;
        if (clip != 0) {
            list = front_end(clip, &v[0], &v[2], clip_vertex_pool);
            if (list == nullptr)
                return nullptr;
        }
        if (!at_once && (clip != 0 ? poly_facing(list) : poly_facing3(list)) < 0)
            return nullptr;
        return list;
    }
};

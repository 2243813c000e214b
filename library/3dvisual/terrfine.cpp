// The near ground of a low camera: each terrain triangle cut into 64 small
// flat triangles, shaded by their corners' post shades, so the ground close
// to the eye keeps its shading without per-pixel work.
#include <algorithm>

#include "library/3dvisual/clip.h"
#include "library/3dvisual/fxtri.h"
#include "library/3dvisual/terrsoft.h"
#include "library/3dvisual/view.h"
#include "library/graphics/colour.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/polygon.h"

namespace {
// The words a grid point carries: position and shade.
constexpr int32_t clip_vertex::*fine_words[] = {&clip_vertex::x, &clip_vertex::depth, &clip_vertex::height,
                                                &clip_vertex::shade};
constexpr int FINE_EDGE_SHIFT = 3;                        // eight equal steps along an edge
constexpr int64_t FINE_LEVEL_DIVISOR = 3 * ((int64_t)1 << 23); // three shade words to one level
constexpr int32_t SPECIAL_FIRST = TERRAIN_MAIN_TEXTURES;
constexpr int32_t COLOUR_MAP_OTHER_SPLIT = 2;

// The points of the edge from `from` toward `to`: point j of the edge is
// written through at(j); eight steps of (to - from) >> 3, the last point the
// far corner itself.
template <class At> void fine_edge(const clip_vertex &from, const clip_vertex &to, At at)
{
    for (int32_t j = 0; j <= TERRAIN_FINE_STEPS; j++)
        at(j) = clip_vertex{};
    for (auto word : fine_words) {
        const int32_t step = (int32_t)(((int64_t)(to.*word) - (from.*word)) >> FINE_EDGE_SHIFT);
        at(0).*word = from.*word;
        for (int32_t j = 1; j < TERRAIN_FINE_STEPS; j++)
            at(j).*word = view3d_add(at(j - 1).*word, step);
        at(TERRAIN_FINE_STEPS).*word = to.*word;
    }
}

uint32_t fine_colour(const terrain_fine_triangle &t, int32_t n, const terrain_near_class_record &pair,
                     const uint8_t *colour_map)
{
    if (colour_map != nullptr)
        return colour_word_solid(shade_table[colour_map[n] * 256 + t.level]);
    return colour_word_checker(shade_table[pair.first * 256 + t.level], shade_table[pair.second * 256 + t.level]);
}
} // namespace

void terrain_fine_grid(const clip_vertex &a, const clip_vertex &b, const clip_vertex &c,
                       clip_vertex grid[TERRAIN_FINE_POINTS])
{
    fine_edge(b, c, [&](int32_t k) -> clip_vertex & { return grid[terrain_fine_index(k, 0)]; });
    fine_edge(b, a, [&](int32_t r) -> clip_vertex & { return grid[terrain_fine_index(0, r)]; });
    // An inner point P(k, r) lies k steps along the line from P(0, k + r)
    // to P(k + r, 0), a step being the line's difference over k + r.
    for (int32_t s = 2; s <= TERRAIN_FINE_STEPS; s++) {
        const clip_vertex &left = grid[terrain_fine_index(0, s)], &right = grid[terrain_fine_index(s, 0)];
        for (int32_t k = 1; k < s; k++) {
            clip_vertex &p = grid[terrain_fine_index(k, s - k)];
            p = clip_vertex{};
            for (auto word : fine_words) {
                const int64_t step = ((int64_t)(right.*word) - (left.*word)) / s;
                p.*word = (int32_t)(uint32_t)((int64_t)(left.*word) + k * step);
            }
        }
    }
}

void terrain_fine_triangles(const clip_vertex grid[TERRAIN_FINE_POINTS],
                            terrain_fine_triangle out[TERRAIN_FINE_TRIANGLES])
{
    int32_t n = 0;
    auto add = [&](int32_t p, int32_t q, int32_t r) {
        // Three shade words can pass 32 bits: the sum is taken in 64.
        const int64_t sum = (int64_t)grid[p].shade + grid[q].shade + grid[r].shade;
        out[n++] = {{(uint8_t)p, (uint8_t)q, (uint8_t)r}, (uint8_t)((sum / FINE_LEVEL_DIVISOR) & 0xFF)};
    };
    for (int32_t r = 0; r < TERRAIN_FINE_STEPS; r++) {
        const int32_t last = TERRAIN_FINE_STEPS - 1 - r;
        for (int32_t k = 0; k <= last; k++) {
            add(terrain_fine_index(k, r + 1), terrain_fine_index(k, r), terrain_fine_index(k + 1, r));
            if (k < last)
                add(terrain_fine_index(k + 1, r), terrain_fine_index(k + 1, r + 1), terrain_fine_index(k, r + 1));
        }
    }
}

const uint8_t *terrain_fine_colour_map(const grid_post *post, bool first)
{
    const int32_t block = ((post->flags & TERRAIN_SPLIT_DIAGONAL) ? 0 : COLOUR_MAP_OTHER_SPLIT) + (first ? 0 : 1);
    int32_t t = (first ? post->texture1 : post->texture2) & TERRAIN_TEXTURE_MASK;
    if (t >= SPECIAL_FIRST)
        t = terrain_special_texture_remap[t - SPECIAL_FIRST];
    return terrain_colour_map(block, t);
}

void terrain_fine_draw(const clip_vertex ring[3], bool clipped, const terrain_near_class_record &pair,
                       const uint8_t *colour_map)
{
    clip_vertex grid[TERRAIN_FINE_POINTS];
    terrain_fine_grid(ring[0], ring[1], ring[2], grid);
    for (clip_vertex &p : grid) {
        p.clip = clipped ? view3d_clip_code(p.x, p.depth, p.height) : 0;
        if (p.clip == 0)
            view3d_project(&p);
    }
    terrain_fine_triangle triangles[TERRAIN_FINE_TRIANGLES];
    terrain_fine_triangles(grid, triangles);
    for (int32_t n = 0; n < TERRAIN_FINE_TRIANGLES; n++) {
        const terrain_fine_triangle &t = triangles[n];
        clip_vertex v[3] = {grid[t.corner[0]], grid[t.corner[1]], grid[t.corner[2]]};
        terrain_fill_flat_triangle(v, clip3d_plain_list, fine_colour(t, n, pair, colour_map));
    }
}

// The cloud layer: polygons over the cloud-deck grid, listed into the depth
// list and drawn as shaded triangles in the cloud colours 166 and 167.
#include "library/3dvisual/clouds.h"

#include <algorithm>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/clip.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/visibility.h"
#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/maths/distance.h"

namespace {
// The path and the three line numbers below go to fatal_error to tell which check failed: a bad
// table entry, or a bad kind drawn from below or from above the layer.
const char CLOUDS_PATH[] = "\\library\\3dvisual\\clouds";
constexpr int CLOUD_TABLE_LINE = 820;
constexpr int CLOUD_KIND_LINE_BELOW = 1309;
constexpr int CLOUD_KIND_LINE_ABOVE = 1754;

// A tile spans 2^22 world units and TILE_POSTS grid posts; a post's table index is 4 x tile + 16,
// so tile -4 starts at index 0 and the last post of tile 4 is index 35, the last one
// CLOUD_TABLE_SIZE allows.
constexpr int32_t TILE = 1 << 22;
constexpr int32_t TILE_POSTS = 4;
constexpr int32_t INNER_TILES = 4;         // the table covers tiles -4..4
constexpr int32_t TABLE_ORIGIN = 16;       // post offset 0 sits at index 16
constexpr int32_t ALTITUDE_TILE = 1024000; // the camera's altitude in tiles: x 2^22 / 1024000
// Outer tiles between the two fade limits gain FADE_STEP for each twelfth of the gap. Inner posts
// gain FADE_INNER past the start limit, or FADE_INNER_FAR past the full one. Both are capped at
// CLOUD_FADE_FULL.
constexpr int32_t FADE_STEPS = 12, FADE_STEP = 18;
constexpr int32_t FADE_INNER = 54, FADE_INNER_FAR = 162;
constexpr int FADE_SHIFT = 23;
constexpr uint32_t CLOUD_COLOURS = 0xA6A7A6A7; // 167 and 166, shaded

enum : uint8_t {
    KIND_NONE = 0,
    KIND_TILE = 1,
    KIND_JOIN_LOW_X = 2,  // tile at x offset +3: its extra vertex on the low-x side
    KIND_JOIN_LOW_Z = 3,  // z offset +3
    KIND_JOIN_HIGH_X = 4, // x offset -3
    KIND_JOIN_HIGH_Z = 5, // z offset -3
    KIND_CELL = 6,
    KIND_LAST_LISTED = 11,
};

constexpr int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

// Fills the polygon-kind table at compile time. The three loops write disjoint tiles, so their
// order does not change the result.
struct cloud_table_builder {
    uint8_t t[CLOUD_TABLE_SIZE][CLOUD_TABLE_SIZE] = {};
    constexpr void tile(int32_t i, int32_t j, uint8_t kind)
    {
        t[TILE_POSTS * i + TABLE_ORIGIN][TILE_POSTS * j + TABLE_ORIGIN] = kind;
    }
    constexpr cloud_table_builder()
    {
        // Tiles on ring 4 (|i| or |j| equal to 4) and the four corners of ring 3 are whole tiles.
        for (int32_t i = -INNER_TILES; i <= INNER_TILES; i++)
            for (int32_t j = -INNER_TILES; j <= INNER_TILES; j++)
                if (magnitude(i) == 4 || magnitude(j) == 4 || (magnitude(i) == 3 && magnitude(j) == 3))
                    tile(i, j, KIND_TILE);
        // Every second post of tiles -2..2 (posts -8..11) starts a cell of 2 x 2 posts, the fine
        // mesh around the camera's tile.
        for (int32_t p = -2 * TILE_POSTS; p < 3 * TILE_POSTS; p += 2)
            for (int32_t q = -2 * TILE_POSTS; q < 3 * TILE_POSTS; q += 2)
                t[p + TABLE_ORIGIN][q + TABLE_ORIGIN] = KIND_CELL;
        // The other ring-3 tiles join the fine mesh to the coarse ring. Each fans around the
        // middle of the side that faces the cells, so that extra vertex is a post the neighbouring
        // cells also use. Example: tile (3, 0) spans posts 12..16 and gets KIND_JOIN_LOW_X, whose
        // vertex (0, 2) is post (12, 2), a corner of the cell starting at (10, 0).
        for (int32_t k = -2; k <= 2; k++) {
            tile(-3, k, KIND_JOIN_HIGH_X);
            tile(3, k, KIND_JOIN_LOW_X);
            tile(k, -3, KIND_JOIN_HIGH_Z);
            tile(k, 3, KIND_JOIN_LOW_Z);
        }
    }
};
constexpr cloud_table_builder cloud_table_made;

// The triangles of each polygon kind as post offsets (x, z) from its first
// post, all wound as the whole tile's (seen from above). Kinds 2-5 fan
// around the middle of one side.
struct cloud_shape {
    int32_t count;
    int8_t corner[3][3][2];
};
constexpr cloud_shape cloud_shapes[KIND_CELL + 1] = {
    {0, {}},
    {2, {{{4, 0}, {0, 0}, {0, 4}}, {{4, 0}, {0, 4}, {4, 4}}}},
    {3, {{{0, 2}, {4, 0}, {0, 0}}, {{0, 2}, {4, 4}, {4, 0}}, {{0, 2}, {0, 4}, {4, 4}}}},
    {3, {{{2, 0}, {4, 4}, {4, 0}}, {{2, 0}, {0, 4}, {4, 4}}, {{2, 0}, {0, 0}, {0, 4}}}},
    {3, {{{4, 2}, {0, 4}, {4, 4}}, {{4, 2}, {0, 0}, {0, 4}}, {{4, 2}, {4, 0}, {0, 0}}}},
    {3, {{{2, 4}, {0, 0}, {0, 4}}, {{2, 4}, {4, 0}, {0, 0}}, {{2, 4}, {4, 4}, {4, 0}}}},
    {2, {{{2, 0}, {0, 0}, {0, 2}}, {{2, 0}, {0, 2}, {2, 2}}}},
};

// The size of a kind's square in posts.
int32_t cloud_kind_posts(int32_t kind) { return kind == KIND_CELL ? 2 : TILE_POSTS; }

// Grid vertices are indexed [x][z] by absolute post; callers add the camera tile's posts to the
// table offsets.
clip_vertex &grid_at(int32_t post_x, int32_t post_z) { return cloud_deck_grid[post_x][post_z]; }

// The fade sits in bits 23..30 of shade. set_fade replaces the whole shade word, so any other bits
// are cleared; 230 << 23 still fits in int32.
int32_t fade_of(const clip_vertex &v) { return (v.shade >> FADE_SHIFT) & 255; }
void set_fade(clip_vertex &v, int32_t fade) { v.shade = fade << FADE_SHIFT; }

// approx_dist3 of a grid vertex's view position, negated behind the eye.
int32_t cloud_distance(const clip_vertex &v)
{
    const int32_t d = approx_dist3(v.x, v.depth, v.height);
    // A negative distance sends the entry to depthlist_insert's near list, which is drawn after
    // every bucket.
    return v.depth < 0 ? -d : d;
}

// The distances at which the layer fades below it, by the camera's height.
struct cloud_fade_limits {
    int64_t start; // (R - 2) tiles - a
    int64_t full;  // (R - 1) tiles - a
};
cloud_fade_limits cloud_limits()
{
    // Example: an altitude of 1024000 gives a = 2^22, one tile, so with CLOUD_RADIUS 14 fading
    // starts 11 tiles out and is full at 12.
    const int64_t a = (int64_t)view3d_camera.altitude * TILE / ALTITUDE_TILE;
    return {(int64_t)(CLOUD_RADIUS - 2) * TILE - a, (int64_t)(CLOUD_RADIUS - 1) * TILE - a};
}

// Sets all four corners of the tile to full fade; the corners are shared with neighbouring
// polygons, so their edges fade as well.
void fade_tile_corners(int32_t post_x, int32_t post_z)
{
    for (int32_t dx = 0; dx <= TILE_POSTS; dx += TILE_POSTS)
        for (int32_t dz = 0; dz <= TILE_POSTS; dz += TILE_POSTS)
            set_fade(grid_at(post_x + dx, post_z + dz), CLOUD_FADE_FULL);
}

// The kind and the first post are stored in words 0-2 for cloud_poly_draw to read back.
void cloud_list(int32_t kind, int32_t post_x, int32_t post_z, int32_t distance, depth_entry *e)
{
    e->type = DEPTH_CLOUD;
    e->distance = distance;
    e->object.pointer = &grid_at(post_x, post_z);
    e->words[0].value = kind;
    e->words[1].value = post_x;
    e->words[2].value = post_z;
    depthlist_insert(e);
}

// The outer tiles: one whole-tile polygon each, faded by distance.
void cloud_list_outer(int32_t cx, int32_t cz, const cloud_fade_limits &limits)
{
    // Runs on cloud_tile_range before cloud_layer_draw clamps it, so this pass reaches beyond the
    // inner 9 x 9 block and skips that block.
    const tile_range &r = cloud_tile_range;
    for (int32_t i = r.first_x; i <= r.last_x; i++) {
        for (int32_t j = r.first_z; j <= r.last_z; j++) {
            if (magnitude(i) <= INNER_TILES && magnitude(j) <= INNER_TILES)
                continue;
            const int32_t px = TILE_POSTS * (cx + i), pz = TILE_POSTS * (cz + j);
            clip_vertex &v = grid_at(px, pz);
            const int32_t d = cloud_distance(v);
            // A tile farther than CLOUD_RADIUS tiles is not listed, and neither is one met when
            // the pool is empty; its corners are set fully faded. The ternary avoids allocating
            // for distant tiles.
            depth_entry *e = d > CLOUD_RADIUS * TILE ? nullptr : depthlist_alloc();
            if (e == nullptr) {
                fade_tile_corners(px, pz);
                continue;
            }
            if (view3d_sky_state == 0 && d > limits.start) {
                // The gap between the limits is one tile, 2^22, so step is 349525. A distance of
                // start + 3 x step adds 54 to the vertex's fade, capped at 230.
                const int64_t step = (limits.full - limits.start) / FADE_STEPS;
                const int64_t f = (d - limits.start) / step * FADE_STEP + fade_of(v);
                set_fade(v, (int32_t)std::min<int64_t>(f, CLOUD_FADE_FULL));
                // Past the full limit, the corner loop also overwrites v's fade with the full
                // value.
                if (d > limits.full)
                    fade_tile_corners(px, pz);
            }
            cloud_list(KIND_TILE, px, pz, d, e);
        }
    }
}

// The largest depth among the corners of a kind's square.
int32_t cloud_deepest_corner(int32_t kind, int32_t px, int32_t pz)
{
    // The deepest of the four corners serves as an inner polygon's distance, whereas outer tiles
    // use their radial distance.
    const int32_t n = cloud_kind_posts(kind);
    int32_t deepest = grid_at(px, pz).depth;
    for (int32_t dx = 0; dx <= n; dx += n)
        for (int32_t dz = 0; dz <= n; dz += n)
            deepest = std::max(deepest, grid_at(px + dx, pz + dz).depth);
    return deepest;
}

// The posts of the inner 9 x 9 tiles with a polygon kind.
void cloud_list_inner(int32_t cx, int32_t cz, const cloud_fade_limits &limits)
{
    const tile_range &r = cloud_tile_range;
    // Called after the clamp: p runs from 4 x first_x to 4 x last_x + 3, so with range -4..4 the
    // index p + 16 stays within 0..35.
    for (int32_t p = TILE_POSTS * r.first_x; p < TILE_POSTS * (r.last_x + 1); p++) {
        for (int32_t q = TILE_POSTS * r.first_z; q < TILE_POSTS * (r.last_z + 1); q++) {
            const int32_t kind = cloud_poly_table[p + TABLE_ORIGIN][q + TABLE_ORIGIN];
            if (kind == KIND_NONE)
                continue;
            // A kind above KIND_LAST_LISTED is fatal and ends the listing.
            if (kind > KIND_LAST_LISTED) {
                fatal_error("Illegal cloud poly type in cloud poly lookup table.", CLOUDS_PATH, CLOUD_TABLE_LINE);
                return;
            }
            depth_entry *e = depthlist_alloc();
            // When the pool is full this post is skipped, but later posts still try.
            if (e == nullptr)
                continue;
            const int32_t px = TILE_POSTS * cx + p, pz = TILE_POSTS * cz + q;
            clip_vertex &v = grid_at(px, pz);
            if (view3d_sky_state == 0) {
                // Inner posts fade by a fixed amount past each limit, not by distance steps, and
                // their distance here is not signed.
                const int32_t d = approx_dist3(v.x, v.depth, v.height);
                if (d > limits.start) {
                    const int32_t add = d > limits.full ? FADE_INNER_FAR : FADE_INNER;
                    set_fade(v, std::min(fade_of(v) + add, CLOUD_FADE_FULL));
                }
            }
            cloud_list(kind, px, pz, cloud_deepest_corner(kind, px, pz), e);
        }
    }
}
} // namespace

const uint8_t (&cloud_poly_table)[CLOUD_TABLE_SIZE][CLOUD_TABLE_SIZE] = cloud_table_made.t;

// The order is needed: the outer pass needs the unclamped range, and the clamp then rewrites the
// shared cloud_tile_range so the inner pass stays inside the table.
void cloud_layer_draw()
{
    const int32_t cx = view3d_camera_cell.tile_x, cz = view3d_camera_cell.tile_z;
    const cloud_fade_limits limits = cloud_limits();
    cloud_list_outer(cx, cz, limits);
    tile_range &r = cloud_tile_range;
    r.first_x = std::clamp(r.first_x, -INNER_TILES, INNER_TILES);
    r.last_x = std::clamp(r.last_x, -INNER_TILES, INNER_TILES);
    r.first_z = std::clamp(r.first_z, -INNER_TILES, INNER_TILES);
    r.last_z = std::clamp(r.last_z, -INNER_TILES, INNER_TILES);
    cloud_list_inner(cx, cz, limits);
}

void cloud_poly_draw(depth_entry *entry)
{
    const int32_t kind = entry->words[0].value;
    const int32_t px = entry->words[1].value, pz = entry->words[2].value;
    // Seen from below, each triangle's corners are taken in reverse order (2, 1, 0), which flips
    // its winding.
    const bool below = view3d_sky_state == 0;
    if (kind < KIND_TILE || kind > KIND_CELL) {
        fatal_error("Illegal cloud polygon type.", CLOUDS_PATH, below ? CLOUD_KIND_LINE_BELOW : CLOUD_KIND_LINE_ABOVE);
        return;
    }
    const cloud_shape &shape = cloud_shapes[kind];
    const bool board = gfx_glide_mode != 0;
    // On the board target the colours go unchanged to the layer drawer; otherwise they are
    // remapped through the 3D palette.
    const uint32_t colours = board ? CLOUD_COLOURS : pal3d_remap_word(CLOUD_COLOURS);
    for (int32_t t = 0; t < shape.count; t++) {
        // Drawing works on copies of the grid vertices, linked into a three-vertex chain ending in
        // nullptr, so the shared grid is left unchanged.
        clip_vertex v[3];
        for (int k = 0; k < 3; k++) {
            const int8_t *c = shape.corner[t][below ? 2 - k : k];
            v[k] = grid_at(px + c[0], pz + c[1]);
            v[k].next = k < 2 ? &v[k + 1] : nullptr;
        }
        if (board)
            clip3d_draw_gouraud_layer(v, colours);
        else
            clip3d_draw_gouraud(v, colours);
    }
}

// The terrain tile renderers: the post cache, the tile listers of both
// targets, the fog band, the board's triangle renderers and the cloud deck.
#include <algorithm>
#include <cstdlib>

#include "library/3dvisual/clip.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/fxtri.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/visibility.h"
#include "library/debug/assert.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/maths/distance.h"

// View-space records of the posts around the camera, filled by terrain_cache_posts and read
// through cached(). Element [a][b] holds map post (terrain_cache_origin[0] + a,
// terrain_cache_origin[1] + b). terrain_triangle also walks it as a flat array with a row stride
// of TERRAIN_CACHE_POSTS.
clip_vertex terrain_post_cache[TERRAIN_CACHE_POSTS][TERRAIN_CACHE_POSTS];
// The map post held in terrain_post_cache[0][0]. It is four posts per tile from the camera tile
// plus the first tile of the near range.
int32_t terrain_cache_origin[2];
// The camera's post, found by shifting its x and z by TERRAIN_POST_SHIFT. Listing compares cells
// with it to choose the near detail.
int32_t terrain_camera_post[2];
// Keeps the visual range for which start and width were last computed, so the band is recomputed
// only when the range changes.
terrain_fog_band_record terrain_fog;
// Indexed directly by map post, unlike the post cache, so only the posts that cloud_deck_build
// reaches are refreshed.
clip_vertex cloud_deck_grid[TERRAIN_CELLS][TERRAIN_CELLS];

namespace {
// Passed to assert_fail to name this module.
const char FXTILES_PATH[] = "\\library\\3dvisual\\fxtiles";

// The three counts must agree: 4 posts of 4 sixteenths make the 16 sixteenths of a tile.
constexpr int32_t TILE_POSTS = 4;
constexpr int32_t SIXTEENTHS_PER_POST = 4;
constexpr int32_t SIXTEENTHS_PER_TILE = 16;
// A view distance divided by 2^22 gives the whole tiles that are compared with the fog band.
constexpr int TILE_SHIFT = 22;
constexpr int32_t NEAR_DETAIL_HEIGHT = 0x200000; // 8192 ft
constexpr int32_t NEAR_DETAIL_POSTS = 3;         // post differences below this
constexpr int32_t LOW_RANGE = 4;                 // visual ranges below this draw no textures
// A palette index whose working RGB becomes the board's fog colour.
constexpr int32_t FOG_COLOUR = 166;

constexpr int32_t TEXTURE_EDGE = 0x3FFFFF;       // 64 texels in 16.16, less one unit
constexpr int32_t TEXTURE_EDGE_REPEAT = 0x57FFFFF; // 22 times across the cell
// Added to a texture number for cells that are not split on the diagonal, so texture 6 in such a
// cell uses slot 103.
constexpr int32_t OTHER_SPLIT_SLOT = 97;
// Texture numbers from here up are drawn with texture 0 on the board.
constexpr int32_t BOARD_SPECIAL_FIRST = 97;

// Within this many posts of the camera tile, the deck is not dropped.
constexpr int32_t CLOUD_FLAT_POSTS = 8;
constexpr int32_t CLOUD_DROP_LAYER = 155, CLOUD_DROP_OTHER = 288; // feet per post of distance

// The view coordinates of a point at an offset (in sixteenths of a tile)
// from the camera's tile corner and a height in feet, taken to the nearest
// 16 ft as 1024 p + 16 s; the vertical coordinate unscaled.
void terrain_point_view(int32_t ox, int32_t oz, int32_t feet, int32_t out[3])
{
    // Heights outside 0..TERRAIN_HEIGHT_MOST_FT are held at the ends of the range before being
    // split.
    feet = std::clamp(feet, 0, TERRAIN_HEIGHT_MOST_FT);
    // p counts whole 1024 ft steps, rounded, and s counts the 16 ft remainder, which may be
    // negative. For 5000 ft, p is (5512 >> 10) = 5 and s is (-120 + 8) >> 4 = -7, so the point is
    // placed at 5120 - 112 = 5008 ft.
    const int32_t p = (feet + 512) >> 10;
    const int32_t s = (feet - 1024 * p + 8) >> 4;
    // The base point comes from the split sixteenths of the two offsets. For each view axis a, the
    // steps for p and s are then added from entry 3*a+2 of the tile and coarse step tables.
    view3d_tile_point(view3d_split_sixteenths(ox), view3d_split_sixteenths(oz), out);
    for (int a = 0; a < 3; a++)
        out[a] = view3d_add(view3d_add(out[a], view3d_tile_step(3 * a + 2, p)), view3d_coarse_step(3 * a + 2, s));
}

void terrain_set_camera_post()
{
    // Called by both terrain_cache_posts and cloud_deck_build, so the near test uses this frame's
    // camera.
    terrain_camera_post[0] = view3d_camera.x >> TERRAIN_POST_SHIFT;
    terrain_camera_post[1] = view3d_camera.z >> TERRAIN_POST_SHIFT;
}

// ---- Listing ----

const clip_vertex *cached(int32_t post_x, int32_t post_z)
{
    // The post must lie inside the window that terrain_cache_posts filled, because there is no
    // range check here.
    return &terrain_post_cache[post_x - terrain_cache_origin[0]][post_z - terrain_cache_origin[1]];
}

using triangle_drawer = void (*)(depth_entry *entry);

// Lists the two triangles of each of the 16 post cells of world3d_tile. A triangle flagged to draw
// at once is drawn now with the target's renderer. Every other triangle becomes a depth entry that
// the depth list sorts and draws later.
void terrain_list_tile(bool board)
{
    // Changing the visual range recomputes the fog band once and stores the new range in
    // terrain_fog.
    const int32_t range = terrain_visual_range();
    if (range != terrain_fog.visual_range) {
        terrain_fog_band(range, &terrain_fog.start, &terrain_fog.width);
        terrain_fog.visual_range = range;
    }
    view_settings &s = view3d_settings;
    // At short ranges the detail setting itself is lowered to 1, and the change stays in
    // view3d_settings for later frames.
    if (range < LOW_RANGE && s.terrain_detail > 1)
        s.terrain_detail = 1;
    // Used only for the at-once triangles; the depth list draws the others.
    const triangle_drawer draw_now = board ? terrain_triangle_glide : terrain_triangle_soft;
    // By terrain_fog_band, start + width equals the clamped range, so cells that are range or more
    // tiles away are skipped.
    const int32_t limit = terrain_fog.start + terrain_fog.width;
    const bool low_camera = view3d_height_above_ground < NEAR_DETAIL_HEIGHT;

    // The tile covers posts 4*x to 4*x+3 on each axis; the closing posts belong to the next tile.
    for (int32_t i = TILE_POSTS * world3d_tile.x; i < TILE_POSTS * world3d_tile.x + TILE_POSTS; i++) {
        for (int32_t j = TILE_POSTS * world3d_tile.z; j < TILE_POSTS * world3d_tile.z + TILE_POSTS; j++) {
            const clip_vertex *first_post = cached(i, j);
            // The cell is judged by its first post only, not by all four corners.
            const int32_t d = approx_dist3(first_post->x, first_post->depth, first_post->height);
            // For example, d = 3*2^22 + 5 gives 3 tiles.
            const int32_t tiles_away = d / (1 << TILE_SHIFT);
            if (tiles_away >= limit)
                continue;
            grid_post *post = &terrain_posts[i][j];
            const bool diagonal = (post->flags & TERRAIN_SPLIT_DIAGONAL) != 0;
            // Near means within 2 posts of the camera post on both axes while the camera is below
            // 8192 ft above ground.
            const bool near = low_camera && std::abs(i - terrain_camera_post[0]) < NEAR_DETAIL_POSTS &&
                              std::abs(j - terrain_camera_post[1]) < NEAR_DETAIL_POSTS;
            // Pass 0 is the first triangle of the cell and pass 1 is the second; terrain_rings
            // gives each its three corners.
            for (int second = 0; second < 2; second++) {
                const clip_vertex *corner[3];
                for (int k = 0; k < 3; k++)
                    corner[k] = cached(i + terrain_rings[diagonal][second][k][0], j + terrain_rings[diagonal][second][k][1]);
                // A bit shared by all three clip codes puts the whole triangle beyond one plane,
                // so nothing of it can show.
                if (corner[0]->clip & corner[1]->clip & corner[2]->clip)
                    continue;
                const uint8_t texture = second ? post->texture2 : post->texture1;
                // terrain_triangle reads TERRAIN_ENTRY_FIRST back to choose the colour, normal,
                // texture and ring of pass 0.
                int32_t flags = second ? 0 : TERRAIN_ENTRY_FIRST;
                if (texture & TERRAIN_DRAW_AT_ONCE)
                    flags |= TERRAIN_ENTRY_AT_ONCE;
                if ((texture & TERRAIN_TEXTURE_MASK) == TERRAIN_TEXTURE_NONE)
                    flags |= TERRAIN_ENTRY_NO_TEXTURE;
                if (near)
                    flags |= TERRAIN_ENTRY_NEAR;
                // At-once entries are built on the stack and never enter the depth list. If the
                // depth list has no free entry, only this triangle is dropped.
                depth_entry local{};
                depth_entry *e = (flags & TERRAIN_ENTRY_AT_ONCE) ? &local : depthlist_alloc();
                if (e == nullptr)
                    continue;
                e->type = DEPTH_TERRAIN;
                // Sorting uses the farthest corner.
                e->distance = std::max({corner[0]->depth, corner[1]->depth, corner[2]->depth});
                e->object.value = flags;
                e->words[TERRAIN_WORD_POST].pointer = post;
                // Stored as a plain pointer; terrain_triangle reads the cache through it as const.
                e->words[TERRAIN_WORD_CACHE].pointer = const_cast<clip_vertex *>(first_post);
                // Zero here tells terrain_triangle::ready that no clipping is needed.
                e->words[TERRAIN_WORD_CLIP].value = corner[0]->clip | corner[1]->clip | corner[2]->clip;
                // The sum of the three depths, kept as a second sort key.
                e->words[TERRAIN_WORD_TIE].value = view3d_add(view3d_add(corner[0]->depth, corner[1]->depth), corner[2]->depth);
                // The board keeps full detail everywhere. The other target drops to level 0 once
                // the cell is inside the fog band (tiles_away >= start).
                e->words[TERRAIN_WORD_LEVEL].value =
                    board ? s.terrain_detail : (tiles_away < terrain_fog.start ? s.terrain_detail : 0);
                // The local entry is drawn before it goes out of scope at the end of this pass.
                if (e == &local)
                    draw_now(e);
                else
                    depthlist_insert(e);
            }
        }
    }
}

// ---- The board's triangle renderers ----

enum board_renderer : int { RENDER_NOTHING, RENDER_FLAT, RENDER_GOURAUD, RENDER_TEXTURED, RENDER_TEXTURED_LIT };

// Maps the detail setting and the entry's level to a method. For example, detail 2 with level 1
// gives Gouraud, detail 3 with level 3 gives lit texture, detail 4 or more draws nothing, and a
// negative detail draws flat.
board_renderer terrain_board_renderer(int32_t detail, int32_t level)
{
    switch (detail) {
    case 0: return RENDER_FLAT;
    case 1: return level > 0 ? RENDER_GOURAUD : RENDER_FLAT;
    case 2: return level == 2 ? RENDER_TEXTURED : level == 1 ? RENDER_GOURAUD : RENDER_FLAT;
    case 3: return level == 2 || level == 3 ? RENDER_TEXTURED_LIT : level == 1 ? RENDER_GOURAUD : RENDER_FLAT;
    default: return detail < 0 ? RENDER_FLAT : RENDER_NOTHING;
    }
}

void terrain_draw_flat(terrain_triangle &t)
{
    // A null list means the triangle was clipped away or faces away.
    clip_vertex *list = t.ready(clip3d_plain_list);
    if (list == nullptr)
        return;
    // The light is 1.31, so bits 23 to 30 give a level from 0 to 255; full light gives 255.
    const int32_t level = (terrain_light(t.normal()) >> 23) & 0xFF;
    // shade_table has 256 levels per colour, and its entry picks a palette colour.
    const uint8_t *rgb = palette_working[shade_table[t.colour() * 256 + level]];
    // The palette colour is scaled again by level/255, so level 255 leaves it as it is.
    const float scale = (float)level / 255.0f;
    const float colour[3] = {rgb[0] * scale, rgb[1] * scale, rgb[2] * scale};
    poly_rgb_record(list, colour);
}

void terrain_draw_gouraud(terrain_triangle &t)
{
    // The corners are lit before ready, so the shades are in the records the front end works from.
    t.light_vertices();
    clip_vertex *list = t.ready(clip3d_colour_list);
    if (list != nullptr)
        poly_gouraud(list, colour_word_solid(t.colour()));
}

// The board's slot of a texture number by split. Numbers 97-126 have no
// board texture of their own (their slots hold the effect pictures): they
// are drawn as texture 0, as the 32x32 set draws them.
int32_t terrain_board_slot(const grid_post *post, int32_t texture)
{
    // Numbers 97 and up fall back to texture 0 before the split is applied.
    if (texture >= BOARD_SPECIAL_FIRST)
        texture = 0;
    // For example, texture 6 gives slot 6 in a diagonal cell and slot 103 in any other cell.
    return (post->flags & TERRAIN_SPLIT_DIAGONAL) ? texture : texture + OTHER_SPLIT_SLOT;
}

void terrain_draw_textured(terrain_triangle &t, bool lit)
{
    // Only the lit path sets the clamp mode. Slot 6 of either split wraps with a 22-fold edge,
    // slots 0-5 of either split wrap with the plain edge, and all others clamp.
    const int32_t slot = terrain_board_slot(t.post, t.texture());
    int32_t edge = TEXTURE_EDGE;
    if (lit) {
        t.light_vertices();
        grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP);
        if (slot == 6 || slot == 6 + OTHER_SPLIT_SLOT)
            edge = TEXTURE_EDGE_REPEAT;
        else if (!(slot <= 5 || (slot >= OTHER_SPLIT_SLOT && slot <= 5 + OTHER_SPLIT_SLOT)))
            grTexClampMode(GR_TMU0, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP);
    }
    // Each corner takes u and v of 0 or edge, according to its offset in the cell.
    t.texture_corners(edge);
    clip_vertex *list = t.ready(clip3d_uvs_list);
    if (list != nullptr)
        poly_tex_slot_shade(list, slot);
}
} // namespace

// A normal longer than one lights past 1.0; it is held at full light
// instead of wrapping.
int32_t terrain_light(const int8_t normal[3])
{
    // Each signed normal byte is raised by 2^24 and multiplied by the sun component, and the sum
    // is accumulated in 64 bits.
    int64_t sum = 0;
    for (int k = 0; k < 3; k++)
        sum += (int64_t)((int32_t)normal[k] * (1 << 24)) * view3d_sun_vector[k];
    // Adding 2^30 before the shift by 31 rounds to nearest.
    const int64_t lit = (sum + ((int64_t)1 << 30)) >> 31;
    // A normal facing away gives a negative sum and is held at 0, unlit.
    return (int32_t)std::clamp<int64_t>(lit, 0, 0x7FFFFFFF);
}

void terrain_fog_band(int32_t visual_range, int32_t *start, int32_t *width)
{
    // Rows are indexed by range 1 to 6; row 0 is never read because the range is clamped to at
    // least 1.
    static const int32_t table[7][2] = {{0, 0}, {0, 1}, {0, 2}, {2, 1}, {2, 2}, {3, 2}, {4, 2}};
    const int32_t range = std::clamp(visual_range, 1, TERRAIN_RANGE_MOST);
    // In every row start + width equals the range. For example, range 4 gives start 2 and width 2,
    // and range 9 gives start 5 and width 4.
    if (range <= 6) {
        *start = table[range][0];
        *width = table[range][1];
    } else {
        *start = 5;
        *width = range - 5;
    }
}

void terrain_cache_posts()
{
    terrain_set_camera_post();
    const tile_range &r = near_tile_range;
    const int32_t cx = view3d_camera_cell.tile_x, cz = view3d_camera_cell.tile_z;
    // Covers the near tile range around the camera tile, four posts per tile.
    terrain_cache_origin[0] = TILE_POSTS * (cx + r.first_x);
    terrain_cache_origin[1] = TILE_POSTS * (cz + r.first_z);
    // Adds one closing post per axis. For example, tiles -2..2 need 4*4 + 4 + 1 = 21 posts.
    const int32_t rows = TILE_POSTS * (r.last_x - r.first_x) + TILE_POSTS + 1;
    const int32_t columns = TILE_POSTS * (r.last_z - r.first_z) + TILE_POSTS + 1;
    // The cache must hold the window, and the window must lie inside the map.
    if (rows > TERRAIN_CACHE_POSTS || columns > TERRAIN_CACHE_POSTS || terrain_cache_origin[0] < 0 ||
        terrain_cache_origin[1] < 0 || terrain_cache_origin[0] + rows > TERRAIN_POSTS ||
        terrain_cache_origin[1] + columns > TERRAIN_POSTS)
        assert_fail("the visible tiles fit the post cache and the map", FXTILES_PATH, __LINE__);
    for (int32_t a = 0; a < rows; a++) {
        for (int32_t b = 0; b < columns; b++) {
            const grid_post &post = terrain_posts[terrain_cache_origin[0] + a][terrain_cache_origin[1] + b];
            int32_t view[3];
            // Offsets are in sixteenths from the camera tile's corner, 16 per tile and 4 per post.
            terrain_point_view(SIXTEENTHS_PER_TILE * r.first_x + SIXTEENTHS_PER_POST * a,
                               SIXTEENTHS_PER_TILE * r.first_z + SIXTEENTHS_PER_POST * b, post.height, view);
            clip_vertex &v = terrain_post_cache[a][b];
            v.x = view[0];
            v.depth = view[1];
            // terrain_point_view returns the vertical coordinate unscaled, so the ground scales it
            // here.
            v.height = view3d_scale_height(view[2]);
            // Puts the post's shade on the same 1.31 scale as terrain_light, so >> 23 recovers it.
            v.shade = (int32_t)post.shade << 23;
            // Only posts with no clip bit are projected here.
            v.clip = view3d_clip_code(v.x, v.depth, v.height);
            if (v.clip == 0)
                view3d_project(&v);
        }
    }
}

// The board target lists with terrain_triangle_glide and keeps full detail in the fog band.
void terrain_draw_tile_glide() { terrain_list_tile(true); }
void terrain_draw_tile_soft() { terrain_list_tile(false); }

// Sets the board's fog colour, picks the renderer from the current detail and the entry's stored
// level, and draws the triangle.
void terrain_triangle_glide(depth_entry *entry)
{
    const uint8_t *fog = palette_working[FOG_COLOUR];
    // The red, green and blue bytes of FOG_COLOUR go in the top three bytes, with the low byte
    // zero.
    grFogColorValue((uint32_t)fog[0] << 24 | (uint32_t)fog[1] << 16 | (uint32_t)fog[2] << 8);
    terrain_triangle t(entry);
    board_renderer renderer =
        terrain_board_renderer(view3d_settings.terrain_detail, entry->words[TERRAIN_WORD_LEVEL].value);
    // Untextured ground on a textured level is drawn lit and shaded.
    if ((renderer == RENDER_TEXTURED || renderer == RENDER_TEXTURED_LIT) && t.texture() == TERRAIN_TEXTURE_NONE)
        renderer = RENDER_GOURAUD;
    switch (renderer) {
    case RENDER_FLAT: terrain_draw_flat(t); break;
    case RENDER_GOURAUD: terrain_draw_gouraud(t); break;
    case RENDER_TEXTURED: terrain_draw_textured(t, false); break;
    case RENDER_TEXTURED_LIT: terrain_draw_textured(t, true); break;
    case RENDER_NOTHING: break;
    }
}

// Fills the cloud deck over cloud_tile_range around the camera tile at view3d_cloud_mid_ft. The
// deck bends down with distance beyond the flat square.
void cloud_deck_build()
{
    terrain_set_camera_post();
    const tile_range &r = cloud_tile_range;
    // With no cloud tiles the grid keeps its last values.
    if (r.count <= 0)
        return;
    const int32_t cx = view3d_camera_cell.tile_x, cz = view3d_camera_cell.tile_z;
    const int32_t drop = view3d_settings.cloud_mode == CLOUD_LAYER ? CLOUD_DROP_LAYER : CLOUD_DROP_OTHER;
    // i and j are post offsets from the camera tile's corner, and the closing posts are included.
    for (int32_t i = TILE_POSTS * r.first_x; i <= TILE_POSTS * r.last_x + TILE_POSTS; i++) {
        for (int32_t j = TILE_POSTS * r.first_z; j <= TILE_POSTS * r.last_z + TILE_POSTS; j++) {
            const int32_t post_x = TILE_POSTS * cx + i, post_z = TILE_POSTS * cz + j;
            // Posts off the map are skipped.
            if (post_x < 0 || post_x >= TERRAIN_CELLS || post_z < 0 || post_z >= TERRAIN_CELLS)
                continue;
            // The deck curves down beyond eight posts, like the ground
            // beyond the horizon; above the layer it stays flat.
            const int32_t reach = approx_dist2(i, j) - CLOUD_FLAT_POSTS;
            int32_t fall = 0;
            // A post inside the 8-post square stays flat even when its distance exceeds 8. A sky
            // state of 2 keeps the whole deck flat.
            if (reach >= 0 && !(std::abs(i) <= CLOUD_FLAT_POSTS && std::abs(j) <= CLOUD_FLAT_POSTS) &&
                view3d_sky_state != 2)
                fall = reach * drop;
            int32_t view[3];
            // A fall below 0 ft is held at 0 by terrain_point_view.
            terrain_point_view(SIXTEENTHS_PER_POST * i, SIXTEENTHS_PER_POST * j, view3d_cloud_mid_ft - fall, view);
            clip_vertex &v = cloud_deck_grid[post_x][post_z];
            v.x = view[0];
            v.depth = view[1];
            // The deck's vertical coordinate is left unscaled, unlike the ground's.
            v.height = view[2];
            // Each deck post takes the shade of the ground post under it.
            v.shade = (int32_t)terrain_posts[post_x][post_z].shade << 23;
        }
    }
}

// The terrain of a war zone: the grid of height posts with their per-cell
// triangles, the terrain textures in three sets with the colour maps of the
// subdivided renderer, the terrain palette with its shade ramps, and the
// ground-height queries. Also the post cache and the tile listers of both
// targets, the fog band, the board's terrain triangle renderers and the
// cloud-deck vertex grid.
//
// Units: world coordinates in 1/256 ft over 0..0x0FFFFFFF; posts 2^20 units
// (4096 ft) apart, 257 x 257 of them; a post cell is the square from post
// (i, j) to (i + 1, j + 1); a tile is 4 x 4 cells (64 x 64 tiles). Post
// heights are whole feet.
#pragma once
#include <bit>
#include <cstdint>

#include "library/graphics/polyvert.h"

struct depth_entry;
struct world3d_setup;

constexpr int32_t TERRAIN_POSTS = 257;
constexpr int32_t TERRAIN_CELLS = 256;
constexpr int32_t TERRAIN_TILES = 64;
constexpr int32_t TERRAIN_POST_SHIFT = 20;
constexpr int32_t TERRAIN_TILE_SHIFT = 22;
constexpr int32_t TERRAIN_MAP_LAST = 0x0FFFFFFF;
// The highest post the renderer can place: 33,279 ft is 32 steps of 1024 ft
// and 32 of 16 ft, the last entries of the camera's height tables.
constexpr int32_t TERRAIN_HEIGHT_MOST_FT = 33279;

// Cell flags.
enum : uint8_t {
    TERRAIN_CLASS_MASK = 7,        // near class of the first triangle; << 3 the second's
    TERRAIN_SPLIT_DIAGONAL = 0x40, // cut from post (i, j) to (i + 1, j + 1)
};
// Texture bytes.
enum : uint8_t {
    TERRAIN_TEXTURE_MASK = 0x7F,
    TERRAIN_TEXTURE_NONE = 127,  // untextured
    TERRAIN_DRAW_AT_ONCE = 0x80, // drawn while the tile is listed, before the depth list, no facing test
};

// One post and the cell whose lower corner it is (18 bytes, the file's
// layout). Normals are three signed bytes, each the top byte of a 1.31
// component, in the axes of view3d_sun_vector (x, z, altitude).
struct grid_post {
    uint16_t height;   // feet
    uint8_t shade;     // light level 0..255 (<< 23: a shade word)
    int8_t normal[3];  // the post's smoothed normal
    int8_t normal1[3]; // the first triangle's
    int8_t normal2[3]; // the second triangle's
    uint8_t colour1;   // palette colours (shade-table rows) of the triangles
    uint8_t colour2;
    uint8_t flags;     // near classes and split
    uint8_t texture1;  // texture number and draw-at-once bit
    uint8_t texture2;
    uint8_t spare;
};
static_assert(sizeof(grid_post) == 18, "a post record is 18 bytes");
static_assert(std::endian::native == std::endian::little, "the post file is read as it lies");

// "FXGRDPST.BIN": row = x post, column = z post.
extern grid_post terrain_posts[TERRAIN_POSTS][TERRAIN_POSTS];
// The highest post of all 257 x 257, in world units.
extern int32_t terrain_max_height;
// Per tile (row = tile x) the highest of its 4 x 4 posts (x 4a..4a+3, z
// 4b..4b+3), in world units.
extern int32_t terrain_tile_max_heights[TERRAIN_TILES][TERRAIN_TILES];
// The highest post of rows and columns 0..255 in feet (terrain_compute_max_height).
extern int32_t terrain_peak_feet;

// A terrain texture: kind 1 for the 32x32 set, 2 for the 64x64 sets; edge
// size in texels; size x size palette bytes, row after row.
struct terrain_texture {
    int32_t kind;
    int32_t size;
    const uint8_t *pixels;
};
enum : int32_t { TERRAIN_SPLIT_DIAGONAL_INDEX = 0, TERRAIN_SPLIT_OTHER_INDEX = 1 };
constexpr int32_t TERRAIN_MAIN_TEXTURES = 97;    // numbers 0-96 in the main sets
constexpr int32_t TERRAIN_SPECIAL_TEXTURES = 31; // numbers 97-127 in the special set
// By split (0 diagonal, 1 other) and texture number 0..127: the 32x32 set
// (numbers 97 and above drawn as the special remap says) and the 64x64 sets
// (numbers below 97 from the main set, the others from the special set).
extern const terrain_texture *terrain_lookup_32[2][128];
extern const terrain_texture *terrain_lookup_64[2][128];
// What the 32x32 renderers draw for the special numbers 97..127: texture 0.
extern uint8_t terrain_special_texture_remap[TERRAIN_SPECIAL_TEXTURES];
// "TERRTEXT.CMP": block 0 and 1 the first and second triangle of
// diagonal-split cells, 2 and 3 of other-split cells; per texture 0..96 the
// 64 colours of the 8 x 8 subdivision in drawing order.
const uint8_t *terrain_colour_map(int32_t block, int32_t texture);

// The four darkness shade tables (darkness 0.04, 0.26, 0.47, 0.74) of the
// darkness Gouraud span fillers; rows 71..134 are filled by
// terrain_build_palette.
extern uint8_t terrain_dark_tables[4][65536];
// The ground colours kept for the sky: 167 and the file's colour.
extern uint8_t terrain_sky_colours[2];

// Loads the posts, the three texture sets and the colour maps of the
// current world and derives the height tables.
void terrain_load();
// Test processes only: the ground flat at 0 with no textures, colour maps,
// heights or fog, as before any load.
void terrain_reset();
// Reloads the texture sets (and the board's terrain texture slots) from the
// record's world folder.
void terrain_reload_textures(const world3d_setup *setup);
// The terrain colours 71-134, their shade ramps, the fog ramps of the near
// classes, the sky's ground colour and the four darkness tables; also the
// fog band of the current visual range.
void terrain_build_palette();

// The ground height at (x, z) in world units; 0 off the map.
int32_t terrain_height(int32_t x, int32_t z);
// The highest of the four posts of the cell holding (x, z); 0 off the map.
int32_t terrain_cell_max_height(int32_t x, int32_t z);
// The tile's entry of terrain_tile_max_heights; 0 off the map.
int32_t terrain_tile_value(int32_t x, int32_t z);
// Computes terrain_peak_feet.
void terrain_compute_max_height();
// Walks the post cells from (x0, z0) toward (x1, z1), one cell per step
// along the longer axis: 0 at the first cell with a post above 0, else 1.
// Cells off the map count as height 0.
int32_t terrain_flat_line_test(int32_t x0, int32_t z0, int32_t x1, int32_t z1);

// ---- Tile rendering ----

// The post cache: 117 x 117 clip vertices (29 tiles x 4 + 1 a side), row =
// x post from terrain_cache_origin.
constexpr int32_t TERRAIN_CACHE_POSTS = 117;
extern clip_vertex terrain_post_cache[TERRAIN_CACHE_POSTS][TERRAIN_CACHE_POSTS];
extern int32_t terrain_cache_origin[2];
extern int32_t terrain_camera_post[2];

// The fog band: cells whose first post lies fog start + fog width tiles
// away or more are not drawn.
struct terrain_fog_band_record {
    int32_t start, width;
    int32_t visual_range; // the range they were computed for
};
extern terrain_fog_band_record terrain_fog;
void terrain_fog_band(int32_t visual_range, int32_t *start, int32_t *width);

// The cloud-deck grid: one clip vertex per post position (row = x post).
// The world load sets each one's shade word to its cloud colour 155..167;
// cloud_deck_build fills the positions of the frame's cloud range.
extern clip_vertex cloud_deck_grid[TERRAIN_CELLS][TERRAIN_CELLS];

// A terrain triangle's depth entry: the object word holds the flag byte;
// words 0..4 the cell's post record, its first cached post, the OR of the
// three clip codes, the tie key (sum of the three depths) and the level.
enum : int32_t {
    TERRAIN_ENTRY_FIRST = 1,    // the cell's first triangle (clear: second)
    TERRAIN_ENTRY_AT_ONCE = 2,  // drawn while its tile is listed, no facing test
    TERRAIN_ENTRY_NO_TEXTURE = 4,
    TERRAIN_ENTRY_NEAR = 8,     // a low camera within two posts
};
enum : int32_t {
    TERRAIN_WORD_POST = 0,
    TERRAIN_WORD_CACHE = 1,
    TERRAIN_WORD_CLIP = 2,
    TERRAIN_WORD_TIE = 3,
    TERRAIN_WORD_LEVEL = 4,
};

// Fills the post cache for the visible tile range (once per frame).
void terrain_cache_posts();
// List world3d_tile's triangles on the board or on the 8-bit screen.
void terrain_draw_tile_glide();
void terrain_draw_tile_soft();
// Draw one terrain triangle entry (depth type 0) on the board or the 8-bit
// screen.
void terrain_triangle_glide(depth_entry *entry);
void terrain_triangle_soft(depth_entry *entry);
// The haze colour word of a palette colour at a distance (world units,
// approx_dist3): the colour itself through the active remap before the fog
// start, then the haze colours 135-154 across the fog band (two of them
// dithered on odd steps).
uint32_t terrain_haze_colour(int32_t distance, int32_t colour);
// Fills the cloud-deck grid for the frame's cloud range.
void cloud_deck_build();

// The renderer's picture of the world for one frame: the view settings, the
// 3D viewport on the screen, and the camera with everything derived from it
// once per frame (its tile and super cell, its angles, the sky state, the
// sun and the shadow slopes, and the tables of multiples of the camera
// matrix that let the terrain, feature and object code transform grid
// points with additions only). Also the clip codes and facing tests that all
// polygon code uses, the projection into the viewport, and the conversion of
// a matrix to heading, pitch and roll.
//
// World coordinates: x and z horizontal, altitude upward, 32-bit integers in
// 1/256 ft; the map spans 0..0x0FFFFFFF in x and z. Tiles are 2^22 units
// (64 x 64 on the map), super cells 2^26 units counted from -0x18000000 (the
// map lies in super cells 6 to 9 of 0..15).
#pragma once
#include <cstdint>

#include "library/graphics/polyvert.h"
#include "library/maths/matrix.h"

struct obj_instance;

// 32-bit sums and differences that wrap modulo 2^32.
inline int32_t view3d_add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t view3d_sub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }

// ---------------------------------------------------------------------------
// View settings.

enum : int32_t {
    VIEW_YIELD = 1,       // yield after each terrain row when the slice is used up
    VIEW_CLOUDS = 2,      // the cloud layer is drawn
    VIEW_SHOW_HIDDEN = 4, // the hidden instance is drawn after all
    VIEW_SHADOWS = 8,     // objects cast shadows
};

// Cloud modes and view types.
enum : int32_t { CLOUD_CLEAR = 0, CLOUD_LAYER = 1, CLOUD_FOG = 2, CLOUD_FOG_DENSE = 3 };
enum : int32_t { VIEW_TYPE_NORMAL = 0, VIEW_TYPE_SENSOR = 1, VIEW_TYPE_REDUCED = 2 };

// Copied whole by value. The hidden instance is an address (a native
// pointer), so the record is wider than fourteen 32-bit words.
struct view_settings {
    int32_t visual_range;   // near terrain radius in tiles
    int32_t near_limit;     // objects and effects with depth not above this are not listed
    int32_t far_limit;      // ... nor those with depth not below this
    int32_t sun_azimuth;    // binary angle
    int32_t sun_elevation;  // binary angle, negative above the horizon
    int32_t darkness;       // 0 day .. 2^31 full night
    int32_t cloud_base;     // world units
    int32_t cloud_top;      // world units
    int32_t terrain_detail; // 0..3
    int32_t object_level;   // object texture level 0..3
    int32_t cloud_mode;     // CLOUD_*
    int32_t view_type;      // VIEW_TYPE_*
    obj_instance *hidden_instance; // not drawn unless VIEW_SHOW_HIDDEN, or null
    int32_t flags;          // VIEW_*
};

extern const view_settings view3d_default_settings;
// The active copy; other subsystems read its darkness and clouds here.
extern view_settings view3d_settings;
// The height in feet of the middle of the cloud layer (26000 unless the
// cloud mode is 1), and the random offset of the layer drawn at world load.
extern int32_t view3d_cloud_mid_ft;
extern int32_t view3d_cloud_offset;

// Copies the record into view3d_settings (view type 2 drops detail and
// clouds; cloud mode 1 places the layer by the cloud offset), then updates
// the sun.
void view3d_set_settings(const view_settings *settings);

// ---------------------------------------------------------------------------
// Positions and the camera.

// A position and orientation: the rows of the matrix are the object's axes in
// world terms (row 1 forward). For the camera, row 0 is right, row 1 forward
// (depth) and row 2 up.
struct obj_position {
    int32_t x, z, altitude;
    matrix3 matrix;
};
using camera3d = obj_position;

// The camera's tile and super cell with the fractions within them.
struct view3d_cell_record {
    int32_t tile_x, tile_z;             // x >> 22, z >> 22
    int32_t tile_frac_x, tile_frac_z;   // x & 0x3FFFFF, z & 0x3FFFFF
    int32_t cell_x, cell_z;             // (x + 0x18000000) >> 26
    int32_t cell_frac_x, cell_frac_z;   // (x + 0x18000000) & 0x3FFFFFF
};

struct view3d_angles_record {
    uint32_t heading, pitch, roll;
    int32_t sin_heading, cos_heading;
    int32_t sin_pitch, cos_pitch;
    int32_t sin_roll, cos_roll;
};

extern camera3d view3d_camera;  // the camera of the frame (lifted above the ground)
extern matrix3 view3d_matrix;   // its matrix
extern matrix3 view3d_object_matrix; // view3d_set_object_matrix's result
extern int32_t view3d_height_above_ground;
extern int32_t view3d_inside_map;
extern view3d_cell_record view3d_camera_cell;
extern view3d_angles_record view3d_camera_angles;
// View coordinates (h, d, v) of the corner of the camera's tile and of its
// super cell, at altitude 0.
extern int32_t view3d_tile_base[3];
extern int32_t view3d_cell_base[3];
// 0 below the cloud base, 1 inside the layer, 2 above its top.
extern int32_t view3d_sky_state;
extern int32_t view3d_shadows_on;

// Sets the camera of the frame (see view3d_set_camera in the module).
void view3d_set_camera(const camera3d *camera);
// The remembered tile and super-cell indexes become 0x7FFFFFFF (world load).
void view3d_reset_cells();
// view3d_object_matrix = view3d_matrix x transpose(the block's matrix): turns
// the object's local vectors into view vectors.
void view3d_set_object_matrix(const obj_position *position);

// A world point's view coordinates (h, d, v), v unscaled: each a sum of
// three 1.31 products rounded once, the difference from the eye wrapping.
void view3d_world_to_view(int32_t x, int32_t z, int32_t altitude, int32_t out[3]);

// ---------------------------------------------------------------------------
// Multiple tables: entry k of element m for a step of 2^u units is
// floor(k x m x 2^u / 2^31), entry -k its negation. A grid point's view
// coordinate along axis a is the axis's base plus the entries of the x and z
// offsets (elements 3a and 3a + 1) and of the height (element 3a + 2).

constexpr int VIEW3D_CELL_STEPS = 8;    // 2^26 (super cell), k = -8..8
constexpr int VIEW3D_TILE_STEPS = 128;  // 2^18 (1/16 tile), k = -128..128
constexpr int VIEW3D_COARSE_STEPS = 32; // 2^12 (16 ft), k = -32..32
constexpr int VIEW3D_FINE_STEPS = 32;   // 2^6 (1/4 ft), k = -32..32
constexpr int VIEW3D_CELL_SHIFT = 26, VIEW3D_TILE_SHIFT = 18, VIEW3D_COARSE_SHIFT = 12, VIEW3D_FINE_SHIFT = 6;

// Indexed [matrix element 0..8][k + steps]. The super-cell table serves the
// horizontal elements (0, 1, 3, 4, 6, 7) and the height elements of the
// sixteenth table are used for k = 0..32 only; every row is filled.
extern int32_t view3d_cell_steps[9][2 * VIEW3D_CELL_STEPS + 1];
extern int32_t view3d_tile_steps[9][2 * VIEW3D_TILE_STEPS + 1];
extern int32_t view3d_coarse_steps[9][2 * VIEW3D_COARSE_STEPS + 1];
extern int32_t view3d_fine_steps[9][2 * VIEW3D_FINE_STEPS + 1];

inline int32_t view3d_cell_step(int element, int32_t k) { return view3d_cell_steps[element][k + VIEW3D_CELL_STEPS]; }
inline int32_t view3d_tile_step(int element, int32_t k) { return view3d_tile_steps[element][k + VIEW3D_TILE_STEPS]; }
inline int32_t view3d_coarse_step(int element, int32_t k)
{
    return view3d_coarse_steps[element][k + VIEW3D_COARSE_STEPS];
}
inline int32_t view3d_fine_step(int element, int32_t k) { return view3d_fine_steps[element][k + VIEW3D_FINE_STEPS]; }

// An offset in sixteenths of a tile written o = 256 q + r with r in
// -128..128: q indexes the super-cell tables, r the sixteenth tables (as o
// grows past +128 within a cell, r goes on at -124 in the next).
struct view3d_split_record {
    int32_t cells, sixteenths;
};
inline view3d_split_record view3d_split_sixteenths(int32_t o)
{
    const int32_t q = o >= 0 ? (o + 128) / 256 : (o - 128) / 256;
    return {q, o - 256 * q};
}

// The view coordinates (vertical unscaled) of a ground point at altitude 0,
// offset from the corner of the camera's tile by split sixteenths of a tile
// in x and in z: the tile base plus the table entries.
void view3d_tile_point(view3d_split_record x, view3d_split_record z, int32_t out[3]);

// Fills one table row: entries -steps..steps of element m for steps of 2^shift.
void view3d_build_steps(int32_t *row, int32_t steps, int32_t m, int shift);

// ---------------------------------------------------------------------------
// The sun.

// (-S c, -C c, -s) in world axes (x, z, altitude), 1.31.
extern int32_t view3d_sun_vector[3];
// x and z in 4.28: how far a shadow moves per unit of height.
extern int32_t view3d_shadow_slope[2];
// Recomputes the sun state when the settings' sun moved or the shape
// database asks for a relight, and relights the fixed-axis shapes.
void view3d_set_sun();
// Test processes only (with world3d_reset): no sun vector or shadow slopes,
// and the next view3d_set_sun computes them whatever the angles.
void view3d_reset_sun();

// ---------------------------------------------------------------------------
// The viewport.

struct view3d_viewport_record {
    int32_t x, y, width, height;   // left, top
    int32_t right, bottom;         // x + width - 1, y + height - 1
    int32_t half_width, half_height;
};
extern view3d_viewport_record view3d_viewport;
// trunc(width x 2^31 / (height x 16)) and trunc(height x 2^31 / (width x 16)):
// width over height and height over width with 27 fraction bits.
extern int32_t view3d_aspect[2];

// Stores the viewport, makes it the current screen's clip window and
// computes the aspect factors. A side of 0 or less, or one side 16 or more
// times the other (a factor beyond 32 bits), is fatal.
void view3d_set_viewport(int32_t x, int32_t y, int32_t width, int32_t height);
// Fills the viewport of the current 8-bit screen with the colour.
void view3d_clear_viewport(int32_t colour);

// ---------------------------------------------------------------------------
// Clip codes, projection and facing.

enum : int32_t {
    CLIP_LEFT = 1,   // h < -d
    CLIP_RIGHT = 2,  // h > d
    CLIP_BOTTOM = 4, // v < -d
    CLIP_TOP = 8,    // v > d
    CLIP_SIDES = 15,
    CLIP_NEAR = 128, // not in front of the eye
};

// The clip code of a view point whose vertical coordinate is already scaled
// by the aspect. A point not in front of the eye carries CLIP_NEAR and every
// side bit, less for each plane it lies beyond (measured against |d|) the
// bit of the opposite plane.
int32_t view3d_clip_code(int32_t h, int32_t d, int32_t v);
// The codes of n points (v unscaled): 0 when they all lie beyond one plane,
// 1 when some code is set, 2 when all are inside.
int32_t view3d_clip_codes(const int32_t *h, const int32_t *d, const int32_t *v, int32_t n);

// The vertical coordinate scaled by the aspect (v x width / height):
// (v x view3d_aspect[0] + 2^26) >> 27, wrapping to 32 bits.
int32_t view3d_scale_height(int32_t v);

// Projects a vertex (x, depth >= 1, scaled height) into the viewport: screen
// x = left + ((x + d) x width / 2) / d, at most right; screen y = bottom -
// ((h + d) x height / 2) / d, at least top.
void view3d_project(clip_vertex *v);

// Facing of a projected polygon: the upper 32 bits of the cross product of
// the screen positions of its first three vertices; negative when it faces
// away. 0 for fewer than three vertices.
int32_t poly_facing3(const clip_vertex *list);
// The same with repeated screen points skipped (see the module).
int32_t poly_facing(const clip_vertex *list);

// ---------------------------------------------------------------------------
// Angles of a matrix.

void matrix_to_angles(const matrix3 *m, uint32_t *heading, uint32_t *pitch, uint32_t *roll);
uint32_t matrix_heading(const matrix3 *m);

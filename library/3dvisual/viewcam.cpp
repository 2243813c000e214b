// The camera of the frame, the multiple tables and the sun (the view module).
#include <algorithm>
#include <climits>
#include <iterator>
#include <cstdint>

#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/view.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"

camera3d view3d_camera;
matrix3 view3d_matrix;
matrix3 view3d_object_matrix;
int32_t view3d_height_above_ground;
int32_t view3d_inside_map;
view3d_cell_record view3d_camera_cell;
view3d_angles_record view3d_camera_angles;
int32_t view3d_tile_base[3];
int32_t view3d_cell_base[3];
int32_t view3d_sky_state;
int32_t view3d_shadows_on;

int32_t view3d_cell_steps[9][2 * VIEW3D_CELL_STEPS + 1];
int32_t view3d_tile_steps[9][2 * VIEW3D_TILE_STEPS + 1];
int32_t view3d_coarse_steps[9][2 * VIEW3D_COARSE_STEPS + 1];
int32_t view3d_fine_steps[9][2 * VIEW3D_FINE_STEPS + 1];

int32_t view3d_sun_vector[3];
int32_t view3d_shadow_slope[2];

namespace {
constexpr uint32_t MAP_LIMIT = 0x0FFFFFFF;
constexpr int TILE_SHIFT = 22;
constexpr uint32_t TILE_FRACTION = 0x3FFFFF;
constexpr uint32_t SUPERCELL_ORIGIN = 0x18000000; // super cell 0 starts at -0x18000000
constexpr int SUPERCELL_SHIFT = 26;
constexpr uint32_t SUPERCELL_FRACTION = 0x3FFFFFF;
constexpr int32_t UNSET_CELL = 0x7FFFFFFF;
constexpr int32_t ONE_FOOT = 256;

// Shadows are cast, and their slopes are held, as for a sun at least 10 deg
// above the horizon (elevations are negative above it)...
constexpr int32_t SUN_LOWEST = (int32_t)0xF8E38E39; // -10 deg
// ...and at most 10 deg short of the far horizon, so that the sine is never
// 0 (a division by zero at -180 deg) and the slopes never grow beyond those
// of the lowest sun.
constexpr int32_t SUN_FARTHEST = (int32_t)0x871C71C8; // -170 deg

// The sun of the last computation: azimuth 0, elevation 90 deg below the
// horizon until the first.
constexpr int32_t SUN_AZIMUTH_AT_START = 0;
constexpr int32_t SUN_ELEVATION_AT_START = 0x40000000;
int32_t view3d_sun_azimuth_done = SUN_AZIMUTH_AT_START;
int32_t view3d_sun_elevation_done = SUN_ELEVATION_AT_START;

// The view coordinates of a vector from the eye: row a of the camera matrix
// times the vector, one rounding.
void view3d_rotate(const matrix3 *m, int32_t dx, int32_t dz, int32_t da, int32_t out[3])
{
    const int32_t vector[3] = {dx, dz, da};
    for (int a = 0; a < 3; a++)
        out[a] = fixed_dot3(m->m[a], vector);
}

void view3d_build_tables(const matrix3 *m)
{
    for (int e = 0; e < 9; e++) {
        const int32_t element = m->m[e / 3][e % 3];
        view3d_build_steps(view3d_cell_steps[e], VIEW3D_CELL_STEPS, element, VIEW3D_CELL_SHIFT);
        view3d_build_steps(view3d_tile_steps[e], VIEW3D_TILE_STEPS, element, VIEW3D_TILE_SHIFT);
        view3d_build_steps(view3d_coarse_steps[e], VIEW3D_COARSE_STEPS, element, VIEW3D_COARSE_SHIFT);
        view3d_build_steps(view3d_fine_steps[e], VIEW3D_FINE_STEPS, element, VIEW3D_FINE_SHIFT);
    }
}

void view3d_set_cells(int32_t x, int32_t z)
{
    view3d_cell_record &c = view3d_camera_cell;
    c.tile_x = x >> TILE_SHIFT;
    c.tile_z = z >> TILE_SHIFT;
    c.tile_frac_x = (int32_t)((uint32_t)x & TILE_FRACTION);
    c.tile_frac_z = (int32_t)((uint32_t)z & TILE_FRACTION);
    const uint32_t sx = (uint32_t)x + SUPERCELL_ORIGIN, sz = (uint32_t)z + SUPERCELL_ORIGIN;
    c.cell_x = (int32_t)sx >> SUPERCELL_SHIFT;
    c.cell_z = (int32_t)sz >> SUPERCELL_SHIFT;
    c.cell_frac_x = (int32_t)(sx & SUPERCELL_FRACTION);
    c.cell_frac_z = (int32_t)(sz & SUPERCELL_FRACTION);
}

void view3d_set_angles(const matrix3 *m)
{
    view3d_angles_record &a = view3d_camera_angles;
    matrix_to_angles(m, &a.heading, &a.pitch, &a.roll);
    a.sin_heading = trig_sine(a.heading);
    a.cos_heading = trig_cosine(a.heading);
    a.sin_pitch = trig_sine(a.pitch);
    a.cos_pitch = trig_cosine(a.pitch);
    a.sin_roll = trig_sine(a.roll);
    a.cos_roll = trig_cosine(a.roll);
}

int32_t view3d_sky_state_at(int32_t altitude)
{
    if (altitude < view3d_settings.cloud_base)
        return 0;
    if (altitude < view3d_settings.cloud_top)
        return 1;
    return 2;
}

int32_t view3d_shadow_switch()
{
    const view_settings &s = view3d_settings;
    if (!(s.flags & VIEW_SHADOWS) || s.darkness != 0 || s.sun_elevation > SUN_LOWEST)
        return 0;
    return view3d_sky_state == 2 || (view3d_sky_state == 0 && s.cloud_mode == CLOUD_CLEAR);
}

// The slope of one axis in 4.28: -(component x c' / s'), the 62-bit product
// shifted right by 3 and divided with truncation. The sun's clamp keeps the
// sine away from 0 with sound tables; a sine of 0 (a damaged table) gives a
// flat slope, and a quotient beyond 32 bits is held at the bound.
int32_t view3d_slope(int32_t component, int32_t cosine, int32_t sine)
{
    if (sine == 0)
        return 0;
    const int64_t slope = -((((int64_t)component * cosine) >> 3) / sine);
    return (int32_t)std::clamp<int64_t>(slope, INT32_MIN, INT32_MAX);
}
} // namespace

void view3d_build_steps(int32_t *row, int32_t steps, int32_t m, int shift)
{
    for (int32_t k = 0; k <= steps; k++) {
        // floor(k m 2^shift / 2^31): exact in 64 bits (|k m 2^shift| < 2^62),
        // the arithmetic shift rounding toward minus infinity.
        const int32_t entry = (int32_t)((((int64_t)k * m) * ((int64_t)1 << shift)) >> 31);
        row[steps + k] = entry;
        row[steps - k] = (int32_t)(0u - (uint32_t)entry);
    }
}

void view3d_world_to_view(int32_t x, int32_t z, int32_t altitude, int32_t out[3])
{
    view3d_rotate(&view3d_matrix, view3d_sub(x, view3d_camera.x), view3d_sub(z, view3d_camera.z),
                  view3d_sub(altitude, view3d_camera.altitude), out);
}

void view3d_tile_point(view3d_split_record x, view3d_split_record z, int32_t out[3])
{
    for (int a = 0; a < 3; a++) {
        int32_t c = view3d_tile_base[a];
        c = view3d_add(c, view3d_cell_step(3 * a, x.cells));
        c = view3d_add(c, view3d_tile_step(3 * a, x.sixteenths));
        c = view3d_add(c, view3d_cell_step(3 * a + 1, z.cells));
        c = view3d_add(c, view3d_tile_step(3 * a + 1, z.sixteenths));
        out[a] = c;
    }
}

void view3d_reset_cells()
{
    view3d_camera_cell.tile_x = UNSET_CELL;
    view3d_camera_cell.tile_z = UNSET_CELL;
    view3d_camera_cell.cell_x = UNSET_CELL;
    view3d_camera_cell.cell_z = UNSET_CELL;
}

void view3d_set_camera(const camera3d *camera)
{
    view3d_camera = *camera;
    const int32_t ground = terrain_height(view3d_camera.x, view3d_camera.z);
    if (ground >= view3d_camera.altitude)
        view3d_camera.altitude = view3d_add(ground, ONE_FOOT);
    view3d_height_above_ground = view3d_sub(view3d_camera.altitude, ground);

    const int32_t x = view3d_camera.x, z = view3d_camera.z;
    view3d_inside_map = (uint32_t)x <= MAP_LIMIT && (uint32_t)z <= MAP_LIMIT;
    view3d_set_cells(x, z);

    view3d_matrix = view3d_camera.matrix;
    view3d_set_angles(&view3d_matrix);
    view3d_build_tables(&view3d_matrix);

    const int32_t down = fixed_neg(view3d_camera.altitude);
    view3d_rotate(&view3d_matrix, fixed_neg(view3d_camera_cell.tile_frac_x), fixed_neg(view3d_camera_cell.tile_frac_z),
                  down, view3d_tile_base);
    view3d_rotate(&view3d_matrix, fixed_neg(view3d_camera_cell.cell_frac_x), fixed_neg(view3d_camera_cell.cell_frac_z),
                  down, view3d_cell_base);

    view3d_sky_state = view3d_sky_state_at(view3d_camera.altitude);
    view3d_shadows_on = view3d_shadow_switch();
}

void view3d_set_object_matrix(const obj_position *position)
{
    matrix3 transposed;
    matrix_transpose(&transposed, &position->matrix);
    matrix_multiply(&view3d_matrix, &transposed, &view3d_object_matrix);
}

void view3d_set_sun()
{
    const int32_t azimuth = view3d_settings.sun_azimuth, elevation = view3d_settings.sun_elevation;
    if (azimuth == view3d_sun_azimuth_done && elevation == view3d_sun_elevation_done && !obj3d_relight_pending)
        return;
    const int32_t S = trig_sine((uint32_t)azimuth), C = trig_cosine((uint32_t)azimuth);
    const int32_t s = trig_sine((uint32_t)elevation), c = trig_cosine((uint32_t)elevation);
    view3d_sun_vector[0] = fixed_neg(fixed_mul(S, c));
    view3d_sun_vector[1] = fixed_neg(fixed_mul(C, c));
    view3d_sun_vector[2] = fixed_neg(s);

    int32_t held = elevation;
    if (held > SUN_LOWEST)
        held = SUN_LOWEST;
    if (held < SUN_FARTHEST)
        held = SUN_FARTHEST;
    const int32_t s_held = trig_sine((uint32_t)held), c_held = trig_cosine((uint32_t)held);
    view3d_shadow_slope[0] = view3d_slope(S, c_held, s_held);
    view3d_shadow_slope[1] = view3d_slope(C, c_held, s_held);

    view3d_sun_azimuth_done = azimuth;
    view3d_sun_elevation_done = elevation;
    obj3d_relight_fixed_shapes();
}

void view3d_reset_sun()
{
    std::fill(std::begin(view3d_sun_vector), std::end(view3d_sun_vector), 0);
    std::fill(std::begin(view3d_shadow_slope), std::end(view3d_shadow_slope), 0);
    view3d_sun_azimuth_done = SUN_AZIMUTH_AT_START;
    view3d_sun_elevation_done = SUN_ELEVATION_AT_START;
}

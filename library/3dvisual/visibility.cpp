// Terrain tile and super-cell visibility.
#include "library/3dvisual/visibility.h"

#include <algorithm>

#include "library/3dvisual/clip.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/graphics/view.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"

tile_range near_tile_range;
tile_range far_cell_range;
tile_range cloud_tile_range;
tile_range map_tile_range;
tile_range map_cell_range;
int32_t tile_box_state;
int32_t cell_box_state;
int32_t map_tile_box_state;
int32_t map_cell_box_state;
map_box_record map_box;

namespace {
constexpr int32_t EMPTY_FIRST = 0x7FFFFFFF;
constexpr int32_t EMPTY_LAST = (int32_t)0x80000000;
constexpr int32_t MAP_TILES = 64;
constexpr int32_t MAP_CELLS = 16;
constexpr int TILE_SHIFT = 22, CELL_SHIFT = 26;
constexpr uint32_t SUPERCELL_ORIGIN = 0x18000000;
constexpr int32_t TILE_SIXTEENTHS = 16;      // one tile in the sixteenth tables
constexpr int32_t HIGH_PASS_STEPS = 16;      // 16,384 ft in steps of 1024 ft
constexpr int32_t GROUND_SQUARE_NEAR = -2, GROUND_SQUARE_FAR = 3; // super-cell offsets of the ground passes
constexpr int32_t LOW_CAMERA = 0x400000;     // 16,384 ft
constexpr int32_t SUPERCELL_NEAR_ALTITUDE = 512000, SUPERCELL_MID_ALTITUDE = 1024000;
constexpr int32_t SUPERCELL_LOWER_HALF = 0x2000000;

constexpr int32_t CLOUD_RADIUS = 14;
constexpr int32_t CLOUD_STEEP_RADIUS = 3;
constexpr int32_t CLOUD_STEEP_PITCH = 0x31C71C72; // 70 deg
constexpr uint32_t QUARTER = 0x40000000, EIGHTH = 0x20000000;
constexpr uint32_t CLOUD_TAN_MOST = 0x1F49F49F, CLOUD_TAN_LEAST = 0x20B60B61; // 44 and 46 deg
constexpr int32_t CLOUD_WALK = 28;
constexpr int32_t CLOUD_LAST_TILE = MAP_TILES - 2; // the grid holds posts 0..255: tiles up to 62 and their far posts

// A range being widened point by point.
struct range_builder {
    int32_t first_x = EMPTY_FIRST, last_x = EMPTY_LAST;
    int32_t first_z = EMPTY_FIRST, last_z = EMPTY_LAST;
    bool any = false;
    void widen(int32_t x, int32_t z)
    {
        first_x = std::min(first_x, x);
        last_x = std::max(last_x, x);
        first_z = std::min(first_z, z);
        last_z = std::max(last_z, z);
        any = true;
    }
};

void range_empty(tile_range &r) { r = {EMPTY_FIRST, EMPTY_LAST, EMPTY_FIRST, EMPTY_LAST, 0}; }

int32_t range_count(tile_range &r)
{
    if (r.first_x > r.last_x || r.first_z > r.last_z) {
        range_empty(r);
        return 0;
    }
    r.count = (r.last_x - r.first_x + 1) * (r.last_z - r.first_z + 1);
    return r.count;
}

tile_range range_of(const range_builder &b) { return {b.first_x, b.last_x, b.first_z, b.last_z, 0}; }

// The world offset from the eye of a clipped view-space point: the aspect
// scaling of its height divided out, then the transposed camera matrix.
void ground_offset(const clip_vertex *v, int32_t &dx, int32_t &dz)
{
    const int32_t up = (int32_t)(((int64_t)v->height * view3d_aspect[1] + ((int64_t)1 << 26)) >> 27);
    const matrix3 &m = view3d_matrix;
    const int32_t view[3] = {v->x, v->depth, up};
    const int32_t column_x[3] = {m.m[0][0], m.m[1][0], m.m[2][0]};
    const int32_t column_z[3] = {m.m[0][1], m.m[1][1], m.m[2][1]};
    dx = fixed_dot3(column_x, view);
    dz = fixed_dot3(column_z, view);
}

// A square at altitude step `up` (sixteenth tables) with corners at
// super-cell offsets lo..hi (plus sixteenths) from the camera's super-cell
// corner, clipped to the frustum; every vertex left widens the range in
// units of 2^shift from the corner of the camera's tile (fraction fx, fz).
void widen_by_square(range_builder &b, const int32_t corner_x[2], const int32_t corner_z[2], int32_t up, int shift,
                     int32_t fx, int32_t fz)
{
    clip_vertex square[4] = {};
    const int32_t order[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; k++) {
        int32_t view[3];
        for (int a = 0; a < 3; a++) {
            int32_t c = view3d_cell_base[a];
            c = view3d_add(c, view3d_cell_step(3 * a, corner_x[order[k][0]]));
            c = view3d_add(c, view3d_cell_step(3 * a + 1, corner_z[order[k][1]]));
            c = view3d_add(c, view3d_tile_step(3 * a + 2, up));
            view[a] = c;
        }
        square[k].x = view[0];
        square[k].depth = view[1];
        square[k].height = view[2];
        square[k].next = k < 3 ? &square[k + 1] : nullptr;
    }
    for (const clip_vertex *v = clip3d_plain_clip(square); v != nullptr; v = v->next) {
        int32_t dx, dz;
        ground_offset(v, dx, dz);
        b.widen((int32_t)(((int64_t)dx + fx) >> shift), (int32_t)(((int64_t)dz + fz) >> shift));
    }
}

// The box test of a tile or super cell: its corner (view terms) and the view
// steps of one tile or cell along x and z, and of its height (none: flat),
// coded at every corner of the box.
int32_t box_state(const int32_t corner[3], const int32_t x_step[3], const int32_t z_step[3], const int32_t *up)
{
    const int corners = up != nullptr ? 8 : 4;
    int32_t coords[3][8];
    for (int k = 0; k < corners; k++) {
        for (int a = 0; a < 3; a++) {
            int32_t c = corner[a];
            if (k & 1)
                c = view3d_add(c, x_step[a]);
            if (k & 2)
                c = view3d_add(c, z_step[a]);
            if (k & 4)
                c = view3d_add(c, up[a]);
            coords[a][k] = c;
        }
    }
    return view3d_clip_codes(coords[0], coords[1], coords[2], corners);
}

// Cuts a range of offsets from (cx, cz) to a grid of n x n; false when it
// lies wholly outside.
bool range_cut_to_grid(tile_range &r, int32_t cx, int32_t cz, int32_t n)
{
    if ((int64_t)cx + r.first_x > n - 1 || (int64_t)cz + r.first_z > n - 1 || (int64_t)cx + r.last_x < 0 ||
        (int64_t)cz + r.last_z < 0)
        return false;
    r.first_x = (int32_t)std::max<int64_t>(r.first_x, -(int64_t)cx);
    r.first_z = (int32_t)std::max<int64_t>(r.first_z, -(int64_t)cz);
    r.last_x = (int32_t)std::min<int64_t>(r.last_x, n - 1 - (int64_t)cx);
    r.last_z = (int32_t)std::min<int64_t>(r.last_z, n - 1 - (int64_t)cz);
    return true;
}

// Clamps a near range to -R..R and cuts it to the map; false when it lies
// wholly off the map.
bool near_range_cut(tile_range &r, int32_t range, int32_t cx, int32_t cz)
{
    r.first_x = std::clamp(r.first_x, -range, range);
    r.last_x = std::clamp(r.last_x, -range, range);
    r.first_z = std::clamp(r.first_z, -range, range);
    r.last_z = std::clamp(r.last_z, -range, range);
    return range_cut_to_grid(r, cx, cz, MAP_TILES);
}
} // namespace

int32_t terrain_visual_range() { return std::clamp(view3d_settings.visual_range, 1, TERRAIN_RANGE_MOST); }

int32_t terrain_visible_tiles()
{
    const int32_t range = terrain_visual_range();
    const int32_t cx = view3d_camera_cell.tile_x, cz = view3d_camera_cell.tile_z;
    const int32_t fx = view3d_camera_cell.tile_frac_x, fz = view3d_camera_cell.tile_frac_z;
    const int32_t square[2] = {GROUND_SQUARE_NEAR, GROUND_SQUARE_FAR};
    tile_range &r = near_tile_range;
    range_empty(r);
    bool have = false;
    // The ground at altitude 0, then the same square at 16,384 ft: high
    // ground near the edges of the view widens the range.
    for (int32_t up : {0, HIGH_PASS_STEPS}) {
        range_builder b;
        if (have) {
            b.first_x = r.first_x, b.last_x = r.last_x, b.first_z = r.first_z, b.last_z = r.last_z;
            b.any = true;
        }
        widen_by_square(b, square, square, up, TILE_SHIFT, fx, fz);
        if (!b.any)
            continue;
        tile_range cut = range_of(b);
        have = near_range_cut(cut, range, cx, cz);
        r = have ? cut : tile_range{EMPTY_FIRST, EMPTY_LAST, EMPTY_FIRST, EMPTY_LAST, 0};
    }

    if (view3d_inside_map && view3d_camera.altitude <= LOW_CAMERA) {
        // A low camera always takes in its own row or column of tiles.
        const uint32_t q = view3d_camera_angles.heading + EIGHTH;
        if (!have) {
            if (q <= QUARTER || (q > 2 * QUARTER && q <= 3 * QUARTER))
                r = {-1, 1, 0, 0, 0};
            else
                r = {0, 0, -1, 1, 0};
            have = range_cut_to_grid(r, cx, cz, MAP_TILES);
            if (!have)
                range_empty(r);
        } else if (q <= QUARTER) {
            if (r.first_z == 1)
                r.first_z = 0;
        } else if (q <= 2 * QUARTER) {
            if (r.first_x == 1)
                r.first_x = 0;
        } else if (q <= 3 * QUARTER) {
            if (r.last_z == -1)
                r.last_z = 0;
        } else if (r.last_x == -1) {
            r.last_x = 0;
        }
    }
    if (!have) {
        range_empty(r);
        return 0;
    }
    return range_count(r);
}

int32_t terrain_tile_visible()
{
    const int32_t steps[3] = {view3d_tile_step(0, TILE_SIXTEENTHS), view3d_tile_step(3, TILE_SIXTEENTHS),
                              view3d_tile_step(6, TILE_SIXTEENTHS)};
    const int32_t z_steps[3] = {view3d_tile_step(1, TILE_SIXTEENTHS), view3d_tile_step(4, TILE_SIXTEENTHS),
                                view3d_tile_step(7, TILE_SIXTEENTHS)};
    const int32_t up[3] = {view3d_tile_step(2, HIGH_PASS_STEPS), view3d_tile_step(5, HIGH_PASS_STEPS),
                           view3d_tile_step(8, HIGH_PASS_STEPS)};
    tile_box_state = box_state(world3d_tile.corner, steps, z_steps, up);
    return tile_box_state;
}

int32_t terrain_visible_supercells()
{
    const int32_t altitude = view3d_camera.altitude;
    const int32_t n = altitude < SUPERCELL_NEAR_ALTITUDE ? 1 : altitude < SUPERCELL_MID_ALTITUDE ? 2 : 3;
    const view3d_cell_record &c = view3d_camera_cell;
    const int32_t sx = c.cell_frac_x < SUPERCELL_LOWER_HALF ? 1 : 0;
    const int32_t sz = c.cell_frac_z < SUPERCELL_LOWER_HALF ? 1 : 0;
    const int32_t square_x[2] = {-(n + sx), n + 1 - sx}, square_z[2] = {-(n + sz), n + 1 - sz};
    range_builder b;
    widen_by_square(b, square_x, square_z, 0, CELL_SHIFT, c.cell_frac_x, c.cell_frac_z);
    tile_range &r = far_cell_range;
    range_empty(r);
    if (!b.any)
        return 0;
    tile_range cut = range_of(b);
    cut.first_x = std::clamp(cut.first_x, square_x[0], square_x[1]);
    cut.last_x = std::clamp(cut.last_x, square_x[0], square_x[1]);
    cut.first_z = std::clamp(cut.first_z, square_z[0], square_z[1]);
    cut.last_z = std::clamp(cut.last_z, square_z[0], square_z[1]);
    if (!range_cut_to_grid(cut, c.cell_x, c.cell_z, MAP_CELLS))
        return 0;
    r = cut;
    return range_count(r);
}

int32_t terrain_supercell_visible()
{
    const int32_t steps[3] = {view3d_cell_step(0, 1), view3d_cell_step(3, 1), view3d_cell_step(6, 1)};
    const int32_t z_steps[3] = {view3d_cell_step(1, 1), view3d_cell_step(4, 1), view3d_cell_step(7, 1)};
    cell_box_state = box_state(world3d_supercell.corner, steps, z_steps, nullptr);
    return cell_box_state;
}

namespace {
// 14 tan f, truncated; the tangent from the sine table.
int32_t cloud_tan14(uint32_t f)
{
    const int64_t sine = trig_sine(f), cosine = trig_cosine(f);
    const int64_t tangent = (sine << 31) / cosine;
    return (int32_t)((double)tangent * (1.0 / 2147483648.0) * CLOUD_RADIUS);
}

// The point on the border of the square -14..14 where the left edge of the
// view leaves it.
void cloud_view_edge(uint32_t heading, int32_t &x, int32_t &z)
{
    // The left edge of the 90 deg view, and its quarter: Q1 0..90 deg, Q2
    // 90..180, Q3 -90..0, Q4 -180..-90, each with its lower bound.
    const int64_t d = (int32_t)(heading - EIGHTH);
    int quarter;
    int64_t start;
    if (d >= (int64_t)QUARTER)
        quarter = 2, start = QUARTER;
    else if (d >= 0)
        quarter = 1, start = 0;
    else if (d >= -(int64_t)QUARTER)
        quarter = 3, start = -(int64_t)QUARTER;
    else
        quarter = 4, start = -2 * (int64_t)QUARTER;
    uint32_t f = (uint32_t)(d - start);
    int32_t a, b;
    if (f <= EIGHTH) {
        f = std::min(f, CLOUD_TAN_MOST);
        a = cloud_tan14(f);
        b = CLOUD_RADIUS;
    } else {
        f = std::max(f, CLOUD_TAN_LEAST);
        a = CLOUD_RADIUS;
        b = cloud_tan14(QUARTER - f);
    }
    switch (quarter) {
    case 1: x = a, z = b; break;
    case 2: x = b, z = -a; break;
    case 3: x = -b, z = a; break;
    default: x = -a, z = -b; break;
    }
}

// Walks the border clockwise (as seen from above) by the view's 90 deg.
void cloud_walk(int32_t &x, int32_t &z)
{
    int32_t moves = CLOUD_WALK;
    while (moves > 0) {
        if (z == CLOUD_RADIUS && moves > 0)
            x++, moves--;
        if (z == -CLOUD_RADIUS && moves > 0)
            x--, moves--;
        if (x == -CLOUD_RADIUS && moves > 0)
            z++, moves--;
        if (x == CLOUD_RADIUS && moves > 0)
            z--, moves--;
    }
}

void cloud_clamp_axis(int32_t c, int32_t &first, int32_t &last)
{
    if (c + first >= MAP_TILES)
        first = MAP_TILES - 1 - c;
    if (first < -CLOUD_RADIUS)
        first = -CLOUD_RADIUS;
    if (first > -1 && c > 0)
        first = -1;
    if (c + last >= MAP_TILES - 1)
        last = MAP_TILES - 2 - c;
    if (last > CLOUD_RADIUS)
        last = CLOUD_RADIUS;
    if (last < 1 && c < MAP_TILES - 2)
        last = 1;
}
} // namespace

int32_t cloud_tiles_visible()
{
    tile_range &r = cloud_tile_range;
    const int32_t pitch = (int32_t)view3d_camera_angles.pitch;
    if (pitch > CLOUD_STEEP_PITCH) {
        r = {-CLOUD_STEEP_RADIUS, CLOUD_STEEP_RADIUS, -CLOUD_STEEP_RADIUS, CLOUD_STEEP_RADIUS, 0};
    } else if (view3d_sky_state == 2) {
        r = {-CLOUD_RADIUS, CLOUD_RADIUS, -CLOUD_RADIUS, CLOUD_RADIUS, 0};
    } else {
        int32_t x, z;
        cloud_view_edge(view3d_camera_angles.heading, x, z);
        range_builder b;
        b.widen(0, 0);
        b.widen(x, z);
        cloud_walk(x, z);
        b.widen(x, z);
        r = range_of(b);
    }
    const int32_t cx = view3d_camera_cell.tile_x, cz = view3d_camera_cell.tile_z;
    cloud_clamp_axis(cx, r.first_x, r.last_x);
    cloud_clamp_axis(cz, r.first_z, r.last_z);
    // The clamps above hold only for a camera on the map: cut to the tiles
    // of the grid (0..62), or nothing.
    if (!range_cut_to_grid(r, cx, cz, CLOUD_LAST_TILE + 1)) {
        range_empty(r);
        return 0;
    }
    return range_count(r);
}

namespace {
// The four world points under the viewport's corners with the view centred
// on (0, 0), in grid indexes (index = (v + origin) >> shift).
void map_range(tile_range &r, uint32_t origin, int shift, int32_t n)
{
    view2d_set_centre(0, 0);
    const view2d_record &s = view2d_state;
    const int32_t xs[4] = {s.viewport_x1, s.viewport_x2, s.viewport_x1, s.viewport_x2};
    const int32_t ys[4] = {s.viewport_y1, s.viewport_y1, s.viewport_y2, s.viewport_y2};
    range_builder b;
    for (int k = 0; k < 4; k++) {
        int32_t wx, wz;
        view2d_screen_to_world(xs[k], ys[k], &wx, &wz);
        b.widen((int32_t)((uint32_t)wx + origin) >> shift, (int32_t)((uint32_t)wz + origin) >> shift);
    }
    r = range_of(b);
    if (!range_cut_to_grid(r, 0, 0, n)) {
        range_empty(r);
        return;
    }
    range_count(r);
}

int32_t map_box_test()
{
    const map_box_record &m = map_box;
    const int32_t xs[4] = {m.corner[0], view3d_add(m.corner[0], m.step_x[0]),
                           view3d_add(view3d_add(m.corner[0], m.step_x[0]), m.step_z[0]), view3d_add(m.corner[0], m.step_z[0])};
    const int32_t ys[4] = {m.corner[1], view3d_add(m.corner[1], m.step_x[1]),
                           view3d_add(view3d_add(m.corner[1], m.step_x[1]), m.step_z[1]), view3d_add(m.corner[1], m.step_z[1])};
    return view2d_clip_test(xs, ys, 4);
}
} // namespace

int32_t map_visible_tiles()
{
    map_range(map_tile_range, 0, TILE_SHIFT, MAP_TILES);
    return map_tile_range.count;
}

int32_t map_visible_supercells()
{
    map_range(map_cell_range, SUPERCELL_ORIGIN, CELL_SHIFT, MAP_CELLS);
    return map_cell_range.count;
}

int32_t map_tile_visible()
{
    map_tile_box_state = map_box_test();
    return map_tile_box_state;
}

int32_t map_supercell_visible()
{
    map_cell_box_state = map_box_test();
    return map_cell_box_state;
}

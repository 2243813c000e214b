// The map view: super features, flat or relief terrain, features, ground
// object symbols and contour lines, drawn from above through the 2D view.
#include "library/3dvisual/mapview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/fxtri.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/visibility.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/polygon.h"
#include "library/graphics/view.h"
#include "library/system/thread.h"

mapview_setup_record mapview_setup;
int32_t mapview_relief;
int32_t mapview_relief_base = MAPVIEW_RELIEF_BASE_WIDE;
int32_t mapview_cell_steps[4][2 * MAPVIEW_CELL_STEPS + 1];
int32_t mapview_tile_steps[4][2 * MAPVIEW_TILE_STEPS + 1];
int32_t mapview_coarse_steps[4][2 * MAPVIEW_COARSE_STEPS + 1];
int32_t mapview_fine_steps[4][2 * MAPVIEW_FINE_STEPS + 1];
mapview_place_record mapview_tile;
mapview_place_record mapview_supercell;

namespace {
constexpr int TILE_SHIFT = 22, CELL_SHIFT = 26;
constexpr int32_t SUPERCELL_ORIGIN = 0x18000000;
constexpr int32_t TILE_POSTS = 4, SIXTEENTHS_PER_POST = 4, SIXTEENTHS_PER_TILE = 16;
constexpr int32_t BOX_PARTLY = 1;
constexpr int HEIGHT_SHIFT = 8; // world units to feet

// Relief: heights scale to 0..63 between sea level and 500 ft below the
// highest peak, then four steps to a colour with a 2 x 2 ordered dither.
constexpr int32_t RELIEF_PEAK_UNKNOWN = 6000; // feet, when no peak was computed
constexpr int32_t RELIEF_PEAK_MARGIN = 500;
constexpr double RELIEF_TOP = 63.0;
constexpr int32_t RELIEF_STEPS_WIDE = 15, RELIEF_STEPS_NARROW = 10;
constexpr int32_t relief_dither[2][2] = {{0, 2}, {3, 1}}; // [column parity][row parity]

// Flat class colours of the first and second triangle by near class.
constexpr uint8_t flat_first[8] = {193, 195, 195, 193, 197, 197, 200, 194};
constexpr uint8_t flat_second[7] = {194, 196, 196, 194, 198, 198, 200};
constexpr int32_t CLASS_SECOND_SHIFT = 3;
constexpr int32_t CONTOUR_STEPS = 10; // the contours work in tenths of the interval

// A post of the current tile: world-window point, outcode (partly inside
// tiles only), screen point (outcode 0 only) and height in feet.
struct map_post {
    int32_t window[2];
    int32_t code;
    int32_t sx, sy;
    int32_t height;
};
map_post mapview_posts[TILE_POSTS + 1][TILE_POSTS + 1];

void mapview_screen_point(map_post &p)
{
    p.sx = view2d_window_to_screen_x(p.window[0]);
    p.sy = view2d_window_to_screen_y(p.window[1]);
}

// The 5 x 5 posts of mapview_tile, at sixteenths 0, 4, .. 16 of the tile
// from its corner.
void mapview_place_posts(bool partly)
{
    for (int32_t a = 0; a <= TILE_POSTS; a++)
        for (int32_t b = 0; b <= TILE_POSTS; b++) {
            map_post &p = mapview_posts[a][b];
            p.window[0] = mapview_tile.corner[0];
            p.window[1] = mapview_tile.corner[1];
            mapview_add_steps(mapview_tile_steps, SIXTEENTHS_PER_POST * a, SIXTEENTHS_PER_POST * b, p.window);
            p.code = partly ? view2d_outcode(p.window[0], p.window[1]) : 0;
            if (p.code == 0)
                mapview_screen_point(p);
            p.height = terrain_posts[TILE_POSTS * mapview_tile.x + a][TILE_POSTS * mapview_tile.z + b].height;
        }
}

const grid_post &mapview_cell_post(int32_t a, int32_t b)
{
    return terrain_posts[TILE_POSTS * mapview_tile.x + a][TILE_POSTS * mapview_tile.z + b];
}

bool mapview_partly() { return map_tile_box_state == BOX_PARTLY; }

// The second triangle of a class-7 cell is drawn in the word with bytes 170,
// 0, 0, 0: on the 8-bit screen one column in four in colour 170, the others
// in colour 0.
uint32_t mapview_class7_second_word() { return 170; }

uint32_t mapview_class_colour(bool first, int32_t near_class)
{
    if (first)
        return colour_word_solid(flat_first[near_class]);
    if (near_class == 7)
        return mapview_class7_second_word();
    return colour_word_solid(flat_second[near_class]);
}

// The background is cleared by rect_fill, which draws on the 8-bit screen
// only: on the board the map is drawn over whatever its caller left there.
void mapview_clear_background_on_screen_only(int32_t colour) { view2d_clear(colour_word_solid((uint32_t)colour)); }

// Places the view's centre on a corner (absolute world units) and answers
// the corner's world-window point.
void mapview_set_corner(int32_t x, int32_t z, int32_t corner[2])
{
    view2d_set_centre(x, z);
    view2d_to_window(0, 0, &corner[0], &corner[1]);
}

// The box test of a tile or super cell: its corner and one tile (16
// sixteenths) or one super cell along world x and along world z.
template <size_t N> void mapview_fill_box(const int32_t corner[2], const int32_t (&table)[4][N], int32_t k)
{
    constexpr int32_t steps = (int32_t)(N - 1) / 2;
    map_box.corner[0] = corner[0];
    map_box.corner[1] = corner[1];
    map_box.step_x[0] = table[MAPVIEW_COS_X][steps + k];
    map_box.step_x[1] = table[MAPVIEW_SIN_X][steps + k];
    map_box.step_z[0] = table[MAPVIEW_NSIN_Z][steps + k];
    map_box.step_z[1] = table[MAPVIEW_COS_Z][steps + k];
}

int32_t mapview_enter_tile(int32_t x, int32_t z)
{
    mapview_tile.x = x;
    mapview_tile.z = z;
    mapview_set_corner(x << TILE_SHIFT, z << TILE_SHIFT, mapview_tile.corner);
    mapview_fill_box(mapview_tile.corner, mapview_tile_steps, SIXTEENTHS_PER_TILE);
    return map_tile_visible();
}

int32_t mapview_enter_supercell(int32_t x, int32_t z)
{
    mapview_supercell.x = x;
    mapview_supercell.z = z;
    mapview_set_corner((x << CELL_SHIFT) - SUPERCELL_ORIGIN, (z << CELL_SHIFT) - SUPERCELL_ORIGIN,
                       mapview_supercell.corner);
    mapview_fill_box(mapview_supercell.corner, mapview_cell_steps, 1);
    return map_supercell_visible();
}

void mapview_row_done()
{
    if (mapview_setup.flags & MAPVIEW_YIELD)
        thread_yield_if_due();
}

// Every tile (or super cell) of a visible range, row by row, entered and
// drawn when its box test lets it.
template <class Draw> void mapview_each_place(const tile_range r, int32_t (*enter)(int32_t, int32_t), Draw draw)
{
    for (int32_t i = r.first_x; i <= r.last_x; i++) {
        for (int32_t j = r.first_z; j <= r.last_z; j++)
            if (enter(i, j))
                draw();
        mapview_row_done();
    }
}

void mapview_draw_terrain_tile()
{
    if (!(mapview_setup.flags & MAPVIEW_TERRAIN))
        return;
    if (mapview_relief) {
        mapview_draw_relief_tile();
        mapview_setup.flags &= ~MAPVIEW_CONTOURS;
    } else {
        mapview_draw_tile();
    }
}

// Every triangle of the current tile's cells that the map shows (texture
// byte bit 7 clear): visit(its three posts in ring order, cell record,
// first or second).
template <class Visit> void mapview_each_triangle(Visit visit)
{
    for (int32_t a = 0; a < TILE_POSTS; a++)
        for (int32_t b = 0; b < TILE_POSTS; b++) {
            const grid_post &post = mapview_cell_post(a, b);
            const bool diagonal = (post.flags & TERRAIN_SPLIT_DIAGONAL) != 0;
            for (int second = 0; second < 2; second++) {
                if ((second ? post.texture2 : post.texture1) & TERRAIN_DRAW_AT_ONCE)
                    continue;
                const map_post *corners[3];
                for (int k = 0; k < 3; k++)
                    corners[k] = &mapview_posts[a + terrain_rings[diagonal][second][k][0]]
                                               [b + terrain_rings[diagonal][second][k][1]];
                visit(corners, post, second == 0);
            }
        }
}

// Relief: a corner outside the window moves onto it and takes the ground
// height there, its window point read as a world point.
void mapview_move_onto_window(map_post &p)
{
    const view2d_record &v = view2d_state;
    if (p.code & OUT_LEFT)
        p.window[0] = v.window_x1;
    if (p.code & OUT_RIGHT)
        p.window[0] = v.window_x2;
    if (p.code & OUT_BOTTOM)
        p.window[1] = v.window_y1;
    if (p.code & OUT_TOP)
        p.window[1] = v.window_y2;
    mapview_screen_point(p);
    p.height = terrain_height(p.window[0], p.window[1]) >> HEIGHT_SHIFT;
}

bool mapview_in_viewport(int32_t x, int32_t y)
{
    const view2d_record &v = view2d_state;
    return x >= v.viewport_x1 && x <= v.viewport_x2 && y >= v.viewport_y1 && y <= v.viewport_y2;
}

// ---- Contours ----

struct level_corner {
    int32_t x, y, q;
};

// The per-level step of a point travelling from a to b over their level
// difference (integer division).
void contour_step(const level_corner &a, const level_corner &b, int32_t step[2])
{
    const int64_t levels = b.q - a.q;
    step[0] = (int32_t)(((int64_t)b.x - a.x) / levels);
    step[1] = (int32_t)(((int64_t)b.y - a.y) / levels);
}

void contour_advance(int32_t p[2], const int32_t step[2])
{
    p[0] = (int32_t)((uint32_t)p[0] + (uint32_t)step[0]);
    p[1] = (int32_t)((uint32_t)p[1] + (uint32_t)step[1]);
}

void contour_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The rasterisers test nothing: an end that rounds past the viewport
    // leaves the line out.
    if (mapview_in_viewport(x1, y1) && mapview_in_viewport(x2, y2))
        line_draw_target(MAPVIEW_CONTOUR_COLOUR, x1, y1, x2, y2);
}

void contour_draw(const int32_t a[2], const int32_t b[2], int32_t, void *)
{
    contour_line(view2d_window_to_screen_x(a[0]), view2d_window_to_screen_y(a[1]), view2d_window_to_screen_x(b[0]),
                 view2d_window_to_screen_y(b[1]));
}

void contour_draw_clipped(const int32_t a[2], const int32_t b[2], int32_t, void *)
{
    const int32_t code_a = view2d_outcode(a[0], a[1]), code_b = view2d_outcode(b[0], b[1]);
    if (code_a & code_b)
        return;
    int32_t x1 = a[0], y1 = a[1], x2 = b[0], y2 = b[1];
    if (view2d_clip_line(&x1, &y1, code_a, &x2, &y2, code_b))
        contour_line(x1, y1, x2, y2);
}
} // namespace

void mapview_set_origin(const mapview_setup_record *setup) { mapview_setup = *setup; }

void mapview_build_tables()
{
    const int32_t elements[4] = {view2d_state.cosine, (int32_t)(0u - (uint32_t)view2d_state.sine), view2d_state.sine,
                                 view2d_state.cosine};
    for (int m = 0; m < 4; m++) {
        view3d_build_steps(mapview_cell_steps[m], MAPVIEW_CELL_STEPS, elements[m], CELL_SHIFT);
        view3d_build_steps(mapview_tile_steps[m], MAPVIEW_TILE_STEPS, elements[m], VIEW3D_TILE_SHIFT);
        view3d_build_steps(mapview_coarse_steps[m], MAPVIEW_COARSE_STEPS, elements[m], VIEW3D_COARSE_SHIFT);
        view3d_build_steps(mapview_fine_steps[m], MAPVIEW_FINE_STEPS, elements[m], VIEW3D_FINE_SHIFT);
    }
}

void mapview_draw()
{
    const int32_t centre_x = view2d_state.centre_x, centre_y = view2d_state.centre_y;
    mapview_clear_background_on_screen_only(mapview_relief ? mapview_relief_base : MAPVIEW_BACKGROUND);
    mapview_build_tables();

    if (map_visible_supercells() > 0)
        mapview_each_place(map_cell_range, mapview_enter_supercell, feature_draw_supercell_map);
    if (map_visible_tiles() > 0) {
        mapview_each_place(map_tile_range, mapview_enter_tile, [] {
            mapview_draw_terrain_tile();
            feature_draw_tile_map();
            gndobj_map_symbols();
        });
        if (mapview_setup.flags & MAPVIEW_CONTOURS)
            mapview_each_place(map_tile_range, mapview_enter_tile, mapview_draw_contours);
    }
    view2d_set_centre(centre_x, centre_y);
}

void mapview_draw_tile()
{
    mapview_place_posts(mapview_partly());
    mapview_each_triangle([](const map_post *corners[3], const grid_post &post, bool first) {
        clip_vertex v[3] = {};
        for (int k = 0; k < 3; k++) {
            v[k].x = corners[k]->window[0];
            v[k].depth = corners[k]->window[1];
            v[k].sx = corners[k]->sx;
            v[k].sy = corners[k]->sy;
            v[k].clip = corners[k]->code;
        }
        const int32_t near_class = (post.flags >> (first ? 0 : CLASS_SECOND_SHIFT)) & TERRAIN_CLASS_MASK;
        terrain_fill_flat_triangle(v, poly2d_clip_screen, mapview_class_colour(first, near_class));
    });
}

namespace {

// The relief colour of a pixel from its scaled height value.
void relief_point(int32_t x, int32_t y, double value, int32_t most)
{
    const int32_t s = std::abs((int32_t)value);
    int32_t colour_step = s / 4;
    if (relief_dither[x & 1][y & 1] < s % 4 && s / 4 < most)
        colour_step++;
    draw_point(x, y, mapview_relief_base + std::clamp(colour_step, 0, most));
}

double relief_scale()
{
    const int32_t peak = terrain_peak_feet != 0 ? terrain_peak_feet : RELIEF_PEAK_UNKNOWN;
    // A peak of exactly 500 ft would scale by infinity: the scale is taken
    // from at least one foot of difference.
    return RELIEF_TOP / std::max(std::abs(peak - RELIEF_PEAK_MARGIN), 1);
}

int32_t relief_most()
{
    return mapview_relief_base == MAPVIEW_RELIEF_BASE_WIDE ? RELIEF_STEPS_WIDE : RELIEF_STEPS_NARROW;
}

// A turned view: a cell's corners no longer span an upright rectangle from
// its first post to its last, so the rectangle fill would leave the cell
// empty. The cell is filled as its two triangles instead, each pixel inside
// taking the height the triangle's corners give it.
bool relief_view_turned() { return view2d_state.sine != 0 || view2d_state.cosine < 0; }

struct relief_corner {
    double x, y, value;
};

void relief_fill_triangle(const relief_corner &a, const relief_corner &b, const relief_corner &c, int32_t most)
{
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0)
        return;
    const view2d_record &v = view2d_state;
    const int32_t x1 = std::max(v.viewport_x1, (int32_t)std::floor(std::min({a.x, b.x, c.x})));
    const int32_t x2 = std::min(v.viewport_x2, (int32_t)std::ceil(std::max({a.x, b.x, c.x})));
    const int32_t y1 = std::max(v.viewport_y1, (int32_t)std::floor(std::min({a.y, b.y, c.y})));
    const int32_t y2 = std::min(v.viewport_y2, (int32_t)std::ceil(std::max({a.y, b.y, c.y})));
    // A hair of slack on the shared edges, so that no pixel between two
    // triangles is left out.
    constexpr double EDGE_SLACK = -1e-6;
    for (int32_t y = y1; y <= y2; y++)
        for (int32_t x = x1; x <= x2; x++) {
            const double wa = ((b.x - x) * (c.y - y) - (b.y - y) * (c.x - x)) / area;
            const double wb = ((c.x - x) * (a.y - y) - (c.y - y) * (a.x - x)) / area;
            const double wc = 1.0 - wa - wb;
            if (wa < EDGE_SLACK || wb < EDGE_SLACK || wc < EDGE_SLACK)
                continue;
            relief_point(x, y, wa * a.value + wb * b.value + wc * c.value, most);
        }
}

void mapview_draw_relief_tile_turned()
{
    mapview_place_posts(mapview_partly());
    const double k = relief_scale();
    const int32_t most = relief_most();
    for (int32_t a = 0; a < TILE_POSTS; a++)
        for (int32_t b = 0; b < TILE_POSTS; b++) {
            const grid_post &post = mapview_cell_post(a, b);
            if ((post.texture1 & TERRAIN_DRAW_AT_ONCE) && (post.texture2 & TERRAIN_DRAW_AT_ONCE))
                continue;
            const map_post *c[4] = {&mapview_posts[a][b], &mapview_posts[a + 1][b], &mapview_posts[a + 1][b + 1],
                                    &mapview_posts[a][b + 1]};
            if (c[0]->code & c[1]->code & c[2]->code & c[3]->code)
                continue;
            relief_corner r[4];
            for (int i = 0; i < 4; i++)
                r[i] = {(double)view2d_window_to_screen_x(c[i]->window[0]),
                        (double)view2d_window_to_screen_y(c[i]->window[1]), k * c[i]->height};
            relief_fill_triangle(r[0], r[1], r[2], most);
            relief_fill_triangle(r[0], r[2], r[3], most);
        }
}

} // namespace

void mapview_draw_relief_tile()
{
    if (relief_view_turned()) {
        mapview_draw_relief_tile_turned();
        return;
    }
    const bool partly = mapview_partly();
    mapview_place_posts(partly);
    for (int32_t a = 0; a < TILE_POSTS; a++)
        for (int32_t b = 0; b < TILE_POSTS; b++) {
            const grid_post &post = mapview_cell_post(a, b);
            if ((post.texture1 & TERRAIN_DRAW_AT_ONCE) && (post.texture2 & TERRAIN_DRAW_AT_ONCE))
                continue;
            map_post c00 = mapview_posts[a][b], c01 = mapview_posts[a][b + 1];
            map_post c10 = mapview_posts[a + 1][b], c11 = mapview_posts[a + 1][b + 1];
            if (c00.code & c01.code & c10.code & c11.code)
                continue;
            for (map_post *c : {&c00, &c01, &c10, &c11})
                if (c->code != 0)
                    mapview_move_onto_window(*c);
            mapview_relief_fill(c00.sx, c00.sy, c11.sx, c11.sy, c00.height, c01.height, c10.height, c11.height);
        }
}

void mapview_relief_fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t h00, int32_t h01, int32_t h10,
                         int32_t h11)
{
    if (y0 == y1)
        return;
    const double k = relief_scale();
    const int32_t most = relief_most();
    const double rows = (double)y0 - y1;
    double left = k * h00, right = k * h10;
    const double left_step = (k * h01 - k * h00) / rows, right_step = (k * h11 - k * h10) / rows;
    if (x1 == x0)
        x1 = x0 + 1;
    const double columns = (double)x1 - x0;
    for (int32_t y = y0; y > y1; y--) {
        double value = left;
        const double step = (right - left) / columns;
        for (int32_t x = x0; x < x1; x++, value += step) {
            if (!mapview_in_viewport(x, y))
                continue;
            relief_point(x, y, value, most);
        }
        left += left_step;
        right += right_step;
    }
}

void mapview_draw_contours()
{
    const bool partly = mapview_partly();
    mapview_place_posts(partly);
    const mapview_segment_sink sink = partly ? contour_draw_clipped : contour_draw;
    mapview_each_triangle([sink](const map_post *corners[3], const grid_post &, bool) {
        mapview_corner c[3];
        for (int k = 0; k < 3; k++)
            c[k] = {corners[k]->window[0], corners[k]->window[1], corners[k]->height};
        mapview_contour_walk(c, sink, nullptr);
    });
}

void mapview_contour_walk(const mapview_corner corners[3], mapview_segment_sink sink, void *context)
{
    // Levels are tenths of the interval; every tenth level is drawn. An
    // interval below 10 still steps by at least one foot and draws every
    // level.
    const int32_t interval = mapview_setup.contour_interval;
    const int32_t m = std::max(interval / CONTOUR_STEPS, 1);
    const int32_t l = std::max(interval / m, 1);
    level_corner c[3];
    for (int k = 0; k < 3; k++)
        c[k] = {corners[k].x, corners[k].y, corners[k].height / m};
    if (c[0].q == c[1].q && c[1].q == c[2].q)
        return;
    std::stable_sort(c, c + 3, [](const level_corner &a, const level_corner &b) { return a.q < b.q; });
    const level_corner &low = c[0], &middle = c[1], &high = c[2];

    // One point climbs the long edge, the other the low-to-middle edge and
    // then the middle-to-high one (from the start when the bottom is flat,
    // never when the top is).
    int32_t long_point[2] = {low.x, low.y}, long_step[2];
    contour_step(low, high, long_step);
    int32_t short_point[2] = {low.x, low.y}, short_step[2] = {0, 0};
    if (low.q < middle.q)
        contour_step(low, middle, short_step);
    int32_t counter = l - 1 - (low.q - 1) % l;
    for (int32_t q = low.q; q < high.q; q++) {
        if (q == middle.q) {
            short_point[0] = middle.x;
            short_point[1] = middle.y;
            contour_step(middle, high, short_step);
        }
        if (counter == 0) {
            sink(long_point, short_point, q, context);
            counter = l;
        }
        counter--;
        contour_advance(long_point, long_step);
        contour_advance(short_point, short_step);
    }
}

void mapview_contour_triangle(const mapview_corner corners[3]) { mapview_contour_walk(corners, contour_draw, nullptr); }

void mapview_contour_triangle_clipped(const mapview_corner corners[3])
{
    mapview_contour_walk(corners, contour_draw_clipped, nullptr);
}

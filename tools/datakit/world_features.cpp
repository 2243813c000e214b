// The features of each war zone: "FEATURES.BIN" with its layer
// "FEATURE1.LYR" (one block per 16,384 ft tile) and "SUPER.BIN" with
// "SUPER1.LYR" (one block per super cell of 16 x 16 tiles, the map's in
// cells 6-9 and the sea around it in the others).
//
// From the zone layout:
// - Tiles: each airfield's runway (surface 6; 10,000 x 150 ft, threshold
//   stripes, a centre line, edge lights), taxiway and connectors (4) and
//   apron (7); roads (5) and rivers (1) as narrow polygons along their
//   lines; coastlines as polylines along the edges between water cells and
//   land cells. Every one lies on the flat cells the terrain writer made for
//   it (runways in the airfield's flat area, roads and rivers inside their
//   corridors, coastlines on the water cells' edges at height 0). Far lists
//   hold the paved and water surfaces, the runway shaded.
// - Super cells: the sea (3) outside the zone's land, whose edges at the
//   map's border are carried on to the grid's, so the sea goes on around
//   the map; and the lakes (2) as sixteen-sided polygons.
// The sea and the lakes lie in the super cells only: the 3D view draws no
// super features, so the water shows the terrain's own texture, while the
// map and the surface search find it there.
//
// Polygons are convex and run clockwise seen from above (x east, z north),
// as the point test and the 8-bit drawers take them.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/datakit/datakit.h"
#include "tools/datakit/palette_roles.h"
#include "tools/datakit/zone_layout.h"

namespace {

using namespace zone_layout;

constexpr double PI = 3.14159265358979323846;
constexpr double UNITS_PER_FOOT = 256.0;
constexpr int TILES = 64, SUPERS = 16;
constexpr double SUPER_FEET = 262144.0;          // 2^26 units
constexpr double GRID_LOW_FEET = -6 * SUPER_FEET; // super cell 0 starts at -0x18000000 units
constexpr double GRID_HIGH_FEET = GRID_LOW_FEET + SUPERS * SUPER_FEET;
constexpr int32_t MOST_VERTICES = 256;

// Surfaces.
enum : uint8_t { RIVER = 1, LAKE = 2, SEA = 3, TAXIWAY = 4, ROAD = 5, RUNWAY = 6, APRON = 7 };
// Render modes.
enum : uint8_t { POINTS = 0, POLYLINE = 1, POLYGON = 2, DITHER = 3, STIPPLE_HALF = 4, STIPPLE_QUARTER = 5, SHADED = 17 };
enum : uint8_t { FLAG_FINE = 0x04, FLAG_FINEST = 0x08, FLAG_FAR = 0x10 };

// Chosen: the looks. Roads must be colour 11 and runways 127: the map
// draws those two in its road and town colours, every other colour in 2.
namespace pr = palette_roles;
constexpr uint8_t COLOUR_RUNWAY = pr::UNTEXTURED_GROUND;                             // 127
constexpr uint8_t COLOUR_TAXIWAY = pr::terrain_colour(pr::TERRAIN_CONCRETE, 1);      // 128
constexpr uint8_t COLOUR_APRON_2 = pr::terrain_colour(pr::TERRAIN_CONCRETE, 2);      // 129
constexpr uint8_t COLOUR_MARKING = pr::WHITE;
constexpr uint8_t COLOUR_LIGHT = pr::LAMP_YELLOW;
constexpr uint8_t COLOUR_ROAD = pr::object_colour(pr::GROUP_GREY, 6);                // 11
constexpr uint8_t COLOUR_WATER = pr::WATER_HAZE_COLOUR;                              // 79
constexpr uint8_t COLOUR_SHORE = pr::terrain_colour(pr::TERRAIN_EARTH, 10);          // 125
constexpr uint8_t RUNWAY_FAR_SHADE = 200;
static_assert(COLOUR_ROAD == 11 && COLOUR_RUNWAY == 127);

// Chosen: sizes in feet.
constexpr double ROAD_HALF_WIDTH = 24;
constexpr double RIVER_HALF_WIDTH = 100;
constexpr double CORRIDOR_MARGIN = 20; // a river stays this far inside its corridor
constexpr double STRIPE_FROM_END = 30, STRIPE_LENGTH = 150, STRIPE_WIDTH = 10;
constexpr double stripe_across[] = {-60, -40, -20, 20, 40, 60};
constexpr double CENTRE_LINE_FROM_END = 200;
constexpr double LIGHT_SPACING = 1000, LIGHT_ACROSS = 80;
constexpr double CONNECTOR_FROM_END = 40; // from the taxiway's end, inward
constexpr int LAKE_SIDES = 16;

struct pt {
    double x, z;
};

struct look {
    uint8_t mode, surface, colour, colour2;
};

// ---- Convex geometry in feet ----

// The convex polygon cut to the rectangle.
std::vector<pt> clip_to_box(std::vector<pt> poly, double x0, double z0, double x1, double z1)
{
    auto cut = [&](auto inside, auto cross) {
        std::vector<pt> out;
        for (size_t k = 0; k < poly.size(); k++) {
            const pt &a = poly[(k + poly.size() - 1) % poly.size()], &b = poly[k];
            if (inside(b)) {
                if (!inside(a))
                    out.push_back(cross(a, b));
                out.push_back(b);
            } else if (inside(a)) {
                out.push_back(cross(a, b));
            }
        }
        poly = out;
    };
    auto at_x = [](double x) {
        return [x](const pt &a, const pt &b) { return pt{x, a.z + (b.z - a.z) * (x - a.x) / (b.x - a.x)}; };
    };
    auto at_z = [](double z) {
        return [z](const pt &a, const pt &b) { return pt{a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z), z}; };
    };
    cut([&](const pt &p) { return p.x >= x0; }, at_x(x0));
    cut([&](const pt &p) { return p.x <= x1; }, at_x(x1));
    cut([&](const pt &p) { return p.z >= z0; }, at_z(z0));
    cut([&](const pt &p) { return p.z <= z1; }, at_z(z1));
    return poly;
}

// A rectangle along a direction: from along0 to along1 on the axis (ax, az)
// through the origin, across0..across1 to its right.
std::vector<pt> strip(pt origin, double ax, double az, double along0, double along1, double across0, double across1)
{
    const double px = az, pz = -ax; // to the right
    auto at = [&](double l, double w) { return pt{origin.x + ax * l + px * w, origin.z + az * l + pz * w}; };
    return {at(along0, across0), at(along1, across0), at(along1, across1), at(along0, across1)};
}

// The quad of a segment with half width w, carried on w beyond each end.
std::vector<pt> segment_quad(pt a, pt b, double w)
{
    const double dx = b.x - a.x, dz = b.z - a.z, len = std::hypot(dx, dz);
    if (len == 0)
        return {};
    return strip(a, dx / len, dz / len, -w, len + w, -w, w);
}

// ---- Blocks ----

// A block as it is built: vertices by their encoded bytes, primitives over
// their indexes.
struct primitive {
    look l;
    std::vector<int> index;
    std::vector<uint8_t> shade;
};

struct block_builder {
    bool super;
    double corner_x, corner_z; // feet
    std::vector<std::array<uint8_t, 7>> vertex;
    std::vector<int> vertex_size;
    std::map<std::array<uint8_t, 7>, int> known;
    std::vector<primitive> prims, far;

    // The units of a tile-local or cell-local coordinate in feet.
    static int64_t units(double feet) { return (int64_t)std::llround(feet * UNITS_PER_FOOT); }

    // A tile vertex: coarse (2^18), fine (2^12) and finest (2^6) steps,
    // each the nearest, the position first taken to 1/4 ft.
    static std::array<uint8_t, 7> tile_bytes(double x_ft, double z_ft, int *size)
    {
        std::array<uint8_t, 7> b{};
        int32_t steps[2][3];
        const double feet[2] = {x_ft, z_ft};
        for (int axis = 0; axis < 2; axis++) {
            int64_t u = (int64_t)std::llround(feet[axis] * 4.0) * 64;
            const int64_t c = (int64_t)std::llround((double)u / (1 << 18));
            u -= c << 18;
            const int64_t f = (int64_t)std::llround((double)u / (1 << 12));
            u -= f << 12;
            steps[axis][0] = (int32_t)c;
            steps[axis][1] = (int32_t)f;
            steps[axis][2] = (int32_t)(u / 64);
        }
        const bool finest = steps[0][2] != 0 || steps[1][2] != 0;
        const bool fine = finest || steps[0][1] != 0 || steps[1][1] != 0;
        b[0] = (uint8_t)((fine ? FLAG_FINE : 0) | (finest ? FLAG_FINEST : 0));
        b[1] = (uint8_t)(128 + steps[0][0]);
        b[2] = (uint8_t)(128 + steps[1][0]);
        b[3] = (uint8_t)(32 + steps[0][1]);
        b[4] = (uint8_t)(32 + steps[1][1]);
        b[5] = (uint8_t)(32 + steps[0][2]);
        b[6] = (uint8_t)(32 + steps[1][2]);
        *size = finest ? 7 : fine ? 5 : 3;
        return b;
    }

    // A super vertex: the cell's own (byte 8) and sixteenths of a tile
    // (1,024 ft), the nearest.
    static std::array<uint8_t, 7> super_bytes(double x_ft, double z_ft, int *size)
    {
        std::array<uint8_t, 7> b{};
        const double feet[2] = {x_ft, z_ft};
        for (int axis = 0; axis < 2; axis++) {
            // 256 steps cross the cell: the far half counts back from the
            // next cell's corner.
            const int64_t steps = std::llround(feet[axis] / 1024.0);
            const int64_t cell = steps >= 128 ? 1 : 0;
            b[1 + axis] = (uint8_t)(8 + cell);
            b[3 + axis] = (uint8_t)(128 + steps - 256 * cell);
        }
        *size = 5;
        return b;
    }

    std::array<uint8_t, 7> bytes_of(pt world, int *size) const
    {
        return super ? super_bytes(world.x - corner_x, world.z - corner_z, size)
                     : tile_bytes(world.x - corner_x, world.z - corner_z, size);
    }

    // The position (block-local units) a vertex's bytes stand for.
    static std::array<int64_t, 2> position(const std::array<uint8_t, 7> &b, bool super)
    {
        if (super)
            return {((int64_t)b[1] - 8) * (1 << 26) + ((int64_t)b[3] - 128) * (1 << 18),
                    ((int64_t)b[2] - 8) * (1 << 26) + ((int64_t)b[4] - 128) * (1 << 18)};
        return {((int64_t)b[1] - 128) * (1 << 18) + ((int64_t)b[3] - 32) * (1 << 12) + ((int64_t)b[5] - 32) * 64,
                ((int64_t)b[2] - 128) * (1 << 18) + ((int64_t)b[4] - 32) * (1 << 12) + ((int64_t)b[6] - 32) * 64};
    }

    int add_vertex(const std::array<uint8_t, 7> &b, int size)
    {
        auto found = known.find(b);
        if (found != known.end())
            return found->second;
        vertex.push_back(b);
        vertex_size.push_back(size);
        known[b] = (int)vertex.size() - 1;
        return (int)vertex.size() - 1;
    }

    // A convex polygon: its encoded points' hull, clockwise; nothing when it
    // has no area left.
    std::vector<int> polygon_indexes(const std::vector<pt> &poly)
    {
        struct encoded {
            std::array<uint8_t, 7> b;
            int size;
            std::array<int64_t, 2> p;
        };
        std::vector<encoded> e;
        for (const pt &q : poly) {
            encoded v;
            v.b = bytes_of(q, &v.size);
            v.p = position(v.b, super);
            e.push_back(v);
        }
        std::sort(e.begin(), e.end(), [](const encoded &a, const encoded &b) { return a.p < b.p; });
        e.erase(std::unique(e.begin(), e.end(), [](const encoded &a, const encoded &b) { return a.p == b.p; }),
                e.end());
        if (e.size() < 3)
            return {};
        // Monotone chain: the hull counter-clockwise, then reversed.
        auto cross = [](const encoded &o, const encoded &a, const encoded &b) {
            return (a.p[0] - o.p[0]) * (b.p[1] - o.p[1]) - (a.p[1] - o.p[1]) * (b.p[0] - o.p[0]);
        };
        std::vector<encoded> hull(2 * e.size());
        size_t k = 0;
        for (size_t i = 0; i < e.size(); i++) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], e[i]) <= 0)
                k--;
            hull[k++] = e[i];
        }
        for (size_t i = e.size() - 1, t = k + 1; i > 0; i--) {
            while (k >= t && cross(hull[k - 2], hull[k - 1], e[i - 1]) <= 0)
                k--;
            hull[k++] = e[i - 1];
        }
        hull.resize(k - 1);
        if (hull.size() < 3)
            return {};
        std::reverse(hull.begin(), hull.end());
        std::vector<int> out;
        for (const encoded &v : hull)
            out.push_back(add_vertex(v.b, v.size));
        return out;
    }

    void add_polygon(const std::vector<pt> &poly, look l, const look *far_look)
    {
        std::vector<int> index = polygon_indexes(poly);
        if (index.empty())
            return;
        prims.push_back({l, index, {}});
        if (far_look != nullptr) {
            primitive f{*far_look, index, {}};
            if (far_look->mode == SHADED)
                f.shade.assign(index.size(), RUNWAY_FAR_SHADE);
            far.push_back(f);
        }
    }

    void add_points(const std::vector<pt> &points, look l)
    {
        primitive p{l, {}, {}};
        for (const pt &q : points) {
            int size;
            const std::array<uint8_t, 7> b = bytes_of(q, &size);
            p.index.push_back(add_vertex(b, size));
        }
        if (!p.index.empty())
            prims.push_back(p);
    }

    bool empty() const { return prims.empty() && far.empty(); }

    static void put_list(datakit_bytes &out, const std::vector<primitive> &list)
    {
        datakit_put_u16(out, (uint32_t)list.size());
        for (const primitive &p : list) {
            datakit_put_u8(out, p.l.mode);
            datakit_put_u8(out, p.l.surface);
            datakit_put_u8(out, (uint32_t)p.index.size());
            datakit_put_u8(out, p.l.colour);
            if (p.l.mode == DITHER)
                datakit_put_u8(out, p.l.colour2);
            for (size_t k = 0; k < p.index.size(); k++) {
                datakit_put_u8(out, (uint32_t)p.index[k]);
                if (p.l.mode == SHADED)
                    datakit_put_u8(out, p.shade[k]);
            }
        }
    }

    datakit_bytes bytes(const std::string &where)
    {
        if (vertex.size() > (size_t)MOST_VERTICES)
            datakit_fail(where + ": more than 256 feature vertices in one block");
        for (const primitive &f : far)
            for (int k : f.index)
                vertex[k][0] |= FLAG_FAR;
        datakit_bytes lists;
        datakit_put_u16(lists, (uint32_t)vertex.size());
        for (size_t k = 0; k < vertex.size(); k++)
            for (int b = 0; b < vertex_size[k]; b++)
                lists.push_back(super && b == 0 ? 0 : vertex[k][b]);
        const uint32_t primitives_at = 12 + (uint32_t)lists.size();
        put_list(lists, prims);
        const uint32_t far_at = 12 + (uint32_t)lists.size();
        if (!far.empty())
            put_list(lists, far);
        datakit_bytes out;
        datakit_put_u32(out, 12);
        datakit_put_u32(out, prims.empty() ? 0 : primitives_at);
        datakit_put_u32(out, far.empty() ? 0 : far_at);
        out.insert(out.end(), lists.begin(), lists.end());
        return out;
    }
};

// A features file from its blocks and the layer of block numbers.
void write_feature_file(const std::string &cd_root, const std::string &folder, const char *file, const char *layer_file,
                        std::vector<block_builder> &blocks, const std::vector<int32_t> &layer)
{
    std::vector<datakit_bytes> body;
    for (block_builder &b : blocks)
        body.push_back(b.bytes(folder + file));
    datakit_bytes out;
    datakit_put_u32(out, (uint32_t)blocks.size());
    uint32_t at = 4 + 4 * (uint32_t)blocks.size();
    for (const datakit_bytes &b : body) {
        datakit_put_u32(out, at);
        at += (uint32_t)b.size();
    }
    for (const datakit_bytes &b : body)
        out.insert(out.end(), b.begin(), b.end());
    datakit_write_file(cd_root, folder + file, out);
    datakit_bytes lyr;
    for (int32_t k : layer)
        datakit_put_u32(lyr, (uint32_t)k);
    datakit_write_file(cd_root, folder + layer_file, lyr);
}

// ---- The tiles ----

struct tile_features {
    const zone &z;
    const cell_map &kinds;
    std::vector<bool> water; // per post cell: its middle lies off the land

    // The pieces of a segment (world feet) in each tile it crosses.
    template <class F> void each_segment(pt a, pt b, F &&f)
    {
        const int i0 = std::max(0, (int)std::floor(std::min(a.x, b.x) / TILE_FEET));
        const int i1 = std::min(TILES - 1, (int)std::floor(std::max(a.x, b.x) / TILE_FEET));
        const int j0 = std::max(0, (int)std::floor(std::min(a.z, b.z) / TILE_FEET));
        const int j1 = std::min(TILES - 1, (int)std::floor(std::max(a.z, b.z) / TILE_FEET));
        for (int i = i0; i <= i1; i++)
            for (int j = j0; j <= j1; j++) {
                double t0, t1;
                const bool hit = zone_clip_segment(i * (double)TILE_FEET, j * (double)TILE_FEET,
                                                   (i + 1) * (double)TILE_FEET, (j + 1) * (double)TILE_FEET, a.x, a.z,
                                                   b.x, b.z, t0, t1) &&
                                 t0 < t1;
                const double d[2] = {b.x - a.x, b.z - a.z};
                if (hit)
                    f(i, j, pt{a.x + d[0] * t0, a.z + d[1] * t0}, pt{a.x + d[0] * t1, a.z + d[1] * t1});
            }
    }

    // Adds a polygon given in world feet to every tile it touches.
    template <class F> void each_tile(const std::vector<pt> &poly, F &&f)
    {
        double x0 = 1e30, z0 = 1e30, x1 = -1e30, z1 = -1e30;
        for (const pt &p : poly) {
            x0 = std::min(x0, p.x);
            z0 = std::min(z0, p.z);
            x1 = std::max(x1, p.x);
            z1 = std::max(z1, p.z);
        }
        const int i0 = std::max(0, (int)std::floor(x0 / TILE_FEET)), i1 = std::min(TILES - 1, (int)std::floor(x1 / TILE_FEET));
        const int j0 = std::max(0, (int)std::floor(z0 / TILE_FEET)), j1 = std::min(TILES - 1, (int)std::floor(z1 / TILE_FEET));
        for (int i = i0; i <= i1; i++)
            for (int j = j0; j <= j1; j++) {
                std::vector<pt> piece =
                    clip_to_box(poly, i * (double)TILE_FEET, j * (double)TILE_FEET, (i + 1) * (double)TILE_FEET,
                                (j + 1) * (double)TILE_FEET);
                if (piece.size() >= 3)
                    f(i, j, piece);
            }
    }
};

void add_airfield(std::vector<block_builder> &tiles, tile_features &tf, const airfield &a)
{
    const double h = a.heading_deg * PI / 180.0;
    const double ax = std::sin(h), az = std::cos(h);
    const pt c{(double)a.centre.x, (double)a.centre.z};
    const double half = RUNWAY_LENGTH_FT / 2.0, half_w = RUNWAY_WIDTH_FT / 2.0;
    auto area = [&](const std::vector<pt> &poly, look l, const look *far) {
        tf.each_tile(poly, [&](int i, int j, const std::vector<pt> &piece) {
            tiles[i * TILES + j].add_polygon(piece, l, far);
        });
    };
    const look runway{POLYGON, RUNWAY, COLOUR_RUNWAY, 0}, runway_far{SHADED, RUNWAY, COLOUR_RUNWAY, 0};
    area(strip(c, ax, az, -half, half, -half_w, half_w), runway, &runway_far);
    const look stripe{POLYGON, RUNWAY, COLOUR_MARKING, 0};
    for (double end : {-1.0, 1.0})
        for (double w : stripe_across) {
            const double l0 = end * (half - STRIPE_FROM_END), l1 = end * (half - STRIPE_FROM_END - STRIPE_LENGTH);
            area(strip(c, ax, az, std::min(l0, l1), std::max(l0, l1), w - STRIPE_WIDTH / 2, w + STRIPE_WIDTH / 2),
                 stripe, nullptr);
        }
    const look taxiway{POLYGON, TAXIWAY, COLOUR_TAXIWAY, 0};
    const double tw = TAXIWAY_WIDTH_FT / 2.0, tl = TAXIWAY_HALF_LENGTH_FT;
    area(strip(c, ax, az, -tl, tl, TAXIWAY_OFFSET_FT - tw, TAXIWAY_OFFSET_FT + tw), taxiway, &taxiway);
    for (double end : {-1.0, 1.0}) {
        const double l0 = end * (tl - CONNECTOR_FROM_END), l1 = end * (tl - CONNECTOR_FROM_END - TAXIWAY_WIDTH_FT);
        area(strip(c, ax, az, std::min(l0, l1), std::max(l0, l1), half_w, TAXIWAY_OFFSET_FT - tw), taxiway, &taxiway);
    }
    const look apron{DITHER, APRON, COLOUR_RUNWAY, COLOUR_APRON_2}, apron_far{POLYGON, APRON, COLOUR_RUNWAY, 0};
    area(strip(c, ax, az, -APRON_HALF_LENGTH_FT, APRON_HALF_LENGTH_FT, APRON_NEAR_FT, APRON_FAR_FT), apron, &apron_far);

    // The centre line, cut at the tiles it crosses, and the edge lights.
    const double reach = half - CENTRE_LINE_FROM_END;
    tf.each_segment({c.x - ax * reach, c.z - az * reach}, {c.x + ax * reach, c.z + az * reach},
                    [&](int i, int j, pt p0, pt p1) {
                        tiles[i * TILES + j].add_points({p0, p1}, {POLYLINE, RUNWAY, COLOUR_MARKING, 0});
                    });
    std::map<int, std::vector<pt>> lights;
    for (double l = -half; l <= half; l += LIGHT_SPACING)
        for (double w : {-LIGHT_ACROSS, LIGHT_ACROSS}) {
            const pt p{c.x + ax * l + az * w, c.z + az * l - ax * w};
            const int i = (int)std::floor(p.x / TILE_FEET), j = (int)std::floor(p.z / TILE_FEET);
            if (i >= 0 && i < TILES && j >= 0 && j < TILES)
                lights[i * TILES + j].push_back(p);
        }
    for (auto &[tile, points] : lights)
        tiles[tile].add_points(points, {POINTS, RUNWAY, COLOUR_LIGHT, 0});
}

void add_lines(std::vector<block_builder> &tiles, tile_features &tf, const polyline *lines, int32_t count,
               double half_width, look l)
{
    for (int32_t k = 0; k < count; k++) {
        const polyline &line = lines[k];
        const double w = std::min(half_width, line.half_width_ft - CORRIDOR_MARGIN);
        for (int32_t s = 0; s + 1 < line.count; s++) {
            const pt a{(double)line.points[s].x, (double)line.points[s].z};
            const pt b{(double)line.points[s + 1].x, (double)line.points[s + 1].z};
            tf.each_tile(segment_quad(a, b, w),
                         [&](int i, int j, const std::vector<pt> &piece) {
                             tiles[i * TILES + j].add_polygon(piece, l, &l);
                         });
        }
    }
}

// The coastlines of a tile: the edges between its water cells and its land
// cells (or the neighbouring tiles'), chained into polylines.
void add_coastlines(block_builder &b, const tile_features &tf, int ti, int tj)
{
    using edge = std::array<int, 4>; // post x, post z of both ends
    std::vector<edge> edges;
    auto water = [&](int i, int j) {
        return i >= 0 && i < CELLS && j >= 0 && j < CELLS ? (bool)tf.water[i * CELLS + j] : false;
    };
    for (int i = 4 * ti; i < 4 * ti + 4; i++)
        for (int j = 4 * tj; j < 4 * tj + 4; j++) {
            if (!water(i, j))
                continue;
            if (i > 0 && !water(i - 1, j))
                edges.push_back({i, j, i, j + 1});
            if (i < CELLS - 1 && !water(i + 1, j))
                edges.push_back({i + 1, j + 1, i + 1, j});
            if (j > 0 && !water(i, j - 1))
                edges.push_back({i + 1, j, i, j});
            if (j < CELLS - 1 && !water(i, j + 1))
                edges.push_back({i, j + 1, i + 1, j + 1});
        }
    std::vector<bool> used(edges.size());
    for (size_t start = 0; start < edges.size(); start++) {
        if (used[start])
            continue;
        used[start] = true;
        std::vector<pt> chain = {{edges[start][0] * (double)POST_FEET, edges[start][1] * (double)POST_FEET},
                                 {edges[start][2] * (double)POST_FEET, edges[start][3] * (double)POST_FEET}};
        int ex = edges[start][2], ez = edges[start][3];
        for (bool more = true; more;) {
            more = false;
            for (size_t k = 0; k < edges.size(); k++)
                if (!used[k] && edges[k][0] == ex && edges[k][1] == ez) {
                    used[k] = true;
                    ex = edges[k][2];
                    ez = edges[k][3];
                    chain.push_back({ex * (double)POST_FEET, ez * (double)POST_FEET});
                    more = true;
                    break;
                }
        }
        b.add_points(chain, {POLYLINE, SEA, COLOUR_SHORE, 0});
    }
}

void write_tiles(const std::string &cd_root, int zone_index)
{
    const zone &z = zones[zone_index];
    static cell_map kinds;
    zone_cell_kinds(z, kinds);
    tile_features tf{z, kinds, std::vector<bool>((size_t)CELLS * CELLS)};
    for (int i = 0; i < CELLS; i++)
        for (int j = 0; j < CELLS; j++)
            tf.water[i * CELLS + j] = !zone_on_land(z, (i + 0.5) * POST_FEET, (j + 0.5) * POST_FEET);
    std::vector<block_builder> tiles;
    for (int i = 0; i < TILES; i++)
        for (int j = 0; j < TILES; j++)
            tiles.push_back({false, i * (double)TILE_FEET, j * (double)TILE_FEET, {}, {}, {}, {}, {}});
    for (int32_t k = 0; k < z.airfield_count; k++)
        add_airfield(tiles, tf, z.airfields[k]);
    add_lines(tiles, tf, z.roads, z.road_count, ROAD_HALF_WIDTH, {POLYGON, ROAD, COLOUR_ROAD, 0});
    add_lines(tiles, tf, z.rivers, z.river_count, RIVER_HALF_WIDTH, {POLYGON, RIVER, COLOUR_WATER, 0});
    for (int i = 0; i < TILES; i++)
        for (int j = 0; j < TILES; j++)
            add_coastlines(tiles[i * TILES + j], tf, i, j);

    std::vector<block_builder> used;
    std::vector<int32_t> layer((size_t)TILES * TILES, 0);
    for (int k = 0; k < TILES * TILES; k++)
        if (!tiles[k].empty()) {
            used.push_back(tiles[k]);
            layer[k] = (int32_t)used.size();
        }
    write_feature_file(cd_root, std::string(z.folder) + "\\", "FEATURES.BIN", "FEATURE1.LYR", used, layer);
}

// ---- The super cells ----

// The land polygons with their edges on the map's border carried on to the
// grid's border, so the sea around the map follows the map's edge.
std::vector<std::vector<pt>> extended_land(const zone &z)
{
    auto carry = [](double v) {
        if (v <= 0)
            return GRID_LOW_FEET;
        if (v >= MAP_FEET)
            return GRID_HIGH_FEET;
        return v;
    };
    std::vector<std::vector<pt>> out;
    for (int32_t k = 0; k < z.land_count; k++) {
        std::vector<pt> poly;
        for (int32_t v = 0; v < z.land[k].count; v++)
            poly.push_back({carry(z.land[k].points[v].x), carry(z.land[k].points[v].z)});
        out.push_back(poly);
    }
    return out;
}

bool inside(const std::vector<pt> &p, double x, double z)
{
    bool in = false;
    for (size_t a = 0, b = p.size() - 1; a < p.size(); b = a++)
        if ((p[a].z > z) != (p[b].z > z) && x < (p[b].x - p[a].x) * (z - p[a].z) / (p[b].z - p[a].z) + p[a].x)
            in = !in;
    return in;
}

// The sea of a rectangle cut into convex pieces: vertical slabs between the
// land's corners (and where its edges cross the rectangle's top and
// bottom), each split by the land's edges into trapezoids.
std::vector<std::vector<pt>> sea_pieces(const std::vector<std::vector<pt>> &land, double x0, double z0, double x1,
                                        double z1, bool all_land)
{
    if (all_land)
        return {};
    std::vector<double> xs = {x0, x1};
    for (const auto &poly : land)
        for (size_t k = 0; k < poly.size(); k++) {
            const pt &a = poly[k], &b = poly[(k + 1) % poly.size()];
            if (a.x > x0 && a.x < x1)
                xs.push_back(a.x);
            for (double zz : {z0, z1})
                if ((a.z - zz) * (b.z - zz) < 0) {
                    const double x = a.x + (b.x - a.x) * (zz - a.z) / (b.z - a.z);
                    if (x > x0 && x < x1)
                        xs.push_back(x);
                }
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<std::vector<pt>> out;
    for (size_t s = 0; s + 1 < xs.size(); s++) {
        const double xa = xs[s], xb = xs[s + 1], xm = (xa + xb) / 2;
        struct bound {
            double za, zb, zm;
        };
        std::vector<bound> bounds = {{z0, z0, z0}, {z1, z1, z1}};
        for (const auto &poly : land)
            for (size_t k = 0; k < poly.size(); k++) {
                const pt &a = poly[k], &b = poly[(k + 1) % poly.size()];
                if (std::min(a.x, b.x) > xa || std::max(a.x, b.x) < xb || a.x == b.x)
                    continue;
                auto zat = [&](double x) { return a.z + (b.z - a.z) * (x - a.x) / (b.x - a.x); };
                const double zm = zat(xm);
                if (zm > z0 && zm < z1)
                    bounds.push_back({std::clamp(zat(xa), z0, z1), std::clamp(zat(xb), z0, z1), zm});
            }
        std::sort(bounds.begin(), bounds.end(), [](const bound &a, const bound &b) { return a.zm < b.zm; });
        for (size_t k = 0; k + 1 < bounds.size(); k++) {
            const bound &lo = bounds[k], &hi = bounds[k + 1];
            bool land_here = false;
            for (const auto &poly : land)
                land_here = land_here || inside(poly, xm, (lo.zm + hi.zm) / 2);
            if (!land_here)
                out.push_back({{xa, lo.za}, {xa, hi.za}, {xb, hi.zb}, {xb, lo.zb}});
        }
    }
    return out;
}

void write_supers(const std::string &cd_root, int zone_index)
{
    const zone &z = zones[zone_index];
    const std::vector<std::vector<pt>> land = extended_land(z);
    std::vector<block_builder> used;
    std::vector<int32_t> layer((size_t)SUPERS * SUPERS, 0);
    for (int i = 0; i < SUPERS; i++)
        for (int j = 0; j < SUPERS; j++) {
            const double x0 = GRID_LOW_FEET + i * SUPER_FEET, z0 = GRID_LOW_FEET + j * SUPER_FEET;
            const double x1 = x0 + SUPER_FEET, z1 = z0 + SUPER_FEET;
            block_builder b{true, x0, z0, {}, {}, {}, {}, {}};
            for (int32_t k = 0; k < z.lake_count; k++) {
                std::vector<pt> lake;
                for (int s = 0; s < LAKE_SIDES; s++) {
                    const double a = -2 * PI * s / LAKE_SIDES;
                    lake.push_back({z.lakes[k].centre.x + z.lakes[k].radius_ft * std::cos(a),
                                    z.lakes[k].centre.z + z.lakes[k].radius_ft * std::sin(a)});
                }
                const std::vector<pt> piece = clip_to_box(lake, x0, z0, x1, z1);
                if (piece.size() >= 3)
                    b.add_polygon(piece, {STIPPLE_HALF, LAKE, COLOUR_WATER, 0}, nullptr);
            }
            for (const std::vector<pt> &piece : sea_pieces(land, x0, z0, x1, z1, z.land_count == 0))
                b.add_polygon(piece, {STIPPLE_QUARTER, SEA, COLOUR_WATER, 0}, nullptr);
            if (!b.empty()) {
                used.push_back(b);
                layer[i * SUPERS + j] = (int32_t)used.size();
            }
        }
    write_feature_file(cd_root, std::string(z.folder) + "\\", "SUPER.BIN", "SUPER1.LYR", used, layer);
}

} // namespace

DATAKIT_WRITER(write_world_features)
{
    for (int z = 0; z < ZONE_COUNT; z++) {
        write_tiles(cd_root, z);
        write_supers(cd_root, z);
    }
}

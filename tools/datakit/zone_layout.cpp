// The cells under a zone's features, from the shared layout.
#include "tools/datakit/zone_layout.h"

#include <algorithm>
#include <cmath>

namespace zone_layout {

namespace {

constexpr double PI = 3.14159265358979323846;

struct box {
    double x0, z0, x1, z1;
};

box cell_box(int i, int j)
{
    // Cell (i, j) spans posts i..i+1 by j..j+1, in feet.
    return {(double)i * POST_FEET, (double)j * POST_FEET, (double)(i + 1) * POST_FEET, (double)(j + 1) * POST_FEET};
}

bool inside_polygon(const polygon &p, double x, double z)
{
    bool in = false;
    // Even-odd test with a ray toward +x. Edges whose ends both lie on the same side of z are
    // skipped, which also keeps horizontal edges out of the division.
    for (int32_t a = 0, b = p.count - 1; a < p.count; b = a++) {
        const double xa = p.points[a].x, za = p.points[a].z, xb = p.points[b].x, zb = p.points[b].z;
        if ((za > z) != (zb > z) && x < (xb - xa) * (z - za) / (zb - za) + xa)
            in = !in;
    }
    return in;
}

double distance_to_box(const box &b, double x, double z)
{
    // Zero inside or on the box. For the box 0..10 by 0..10, the point (13, 14) gives dx = 3, dz =
    // 4 and distance 5.
    const double dx = std::max({b.x0 - x, 0.0, x - b.x1});
    const double dz = std::max({b.z0 - z, 0.0, z - b.z1});
    return std::sqrt(dx * dx + dz * dz);
}

double distance_to_segment(double px, double pz, double ax, double az, double bx, double bz)
{
    const double vx = bx - ax, vz = bz - az;
    const double len2 = vx * vx + vz * vz;
    double t = len2 > 0 ? ((px - ax) * vx + (pz - az) * vz) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = ax + t * vx - px, dz = az + t * vz - pz;
    return std::sqrt(dx * dx + dz * dz);
}

// Whether the segment passes through the box.
bool segment_crosses_box(const box &b, double ax, double az, double bx, double bz)
{
    double t0, t1;
    // Only whether a clipped range exists is used; t0 and t1 are discarded.
    return zone_clip_segment(b.x0, b.z0, b.x1, b.z1, ax, az, bx, bz, t0, t1);
}

double segment_box_distance(const box &b, double ax, double az, double bx, double bz)
{
    if (segment_crosses_box(b, ax, az, bx, bz))
        return 0;
    // When the two do not cross, the nearest pair involves a segment end or a box corner, so
    // endpoint-to-box and corner-to-segment distances cover every case.
    double best = std::min(distance_to_box(b, ax, az), distance_to_box(b, bx, bz));
    const double cx[4] = {b.x0, b.x1, b.x1, b.x0}, cz[4] = {b.z0, b.z0, b.z1, b.z1};
    for (int k = 0; k < 4; k++)
        best = std::min(best, distance_to_segment(cx[k], cz[k], ax, az, bx, bz));
    return best;
}

bool polyline_touches(const polyline &l, const box &b)
{
    // Needs at least two points, so a one-point polyline never touches a cell. Being exactly
    // half_width away still counts.
    for (int32_t k = 0; k + 1 < l.count; k++)
        if (segment_box_distance(b, l.points[k].x, l.points[k].z, l.points[k + 1].x, l.points[k + 1].z) <=
            l.half_width_ft)
            return true;
    return false;
}

bool disc_touches(point centre, int32_t radius, const box &b)
{
    return distance_to_box(b, centre.x, centre.z) <= radius;
}

// Separating axes of two convex quadrilaterals.
bool quads_overlap(const double ax[4], const double az[4], const double bx[4], const double bz[4])
{
    // Valid only for convex quadrilaterals whose corners are listed in ring order.
    const double *xs[2] = {ax, bx}, *zs[2] = {az, bz};
    for (int q = 0; q < 2; q++) {
        for (int e = 0; e < 4; e++) {
            const double nx = -(zs[q][(e + 1) % 4] - zs[q][e]), nz = xs[q][(e + 1) % 4] - xs[q][e];
            double amin = 1e30, amax = -1e30, bmin = 1e30, bmax = -1e30;
            for (int k = 0; k < 4; k++) {
                const double pa = ax[k] * nx + az[k] * nz, pb = bx[k] * nx + bz[k] * nz;
                amin = std::min(amin, pa);
                amax = std::max(amax, pa);
                bmin = std::min(bmin, pb);
                bmax = std::max(bmax, pb);
            }
            // A gap on any edge normal separates the two. Projections that only touch count as
            // overlap.
            if (amax < bmin || bmax < amin)
                return false;
        }
    }
    return true;
}

bool airfield_touches(const airfield &a, const box &b)
{
    point c[4];
    zone_airfield_corners(a, c);
    // The airfield corners come in ring order from zone_airfield_corners.
    const double ax[4] = {(double)c[0].x, (double)c[1].x, (double)c[2].x, (double)c[3].x};
    const double az[4] = {(double)c[0].z, (double)c[1].z, (double)c[2].z, (double)c[3].z};
    const double bx[4] = {b.x0, b.x1, b.x1, b.x0}, bz[4] = {b.z0, b.z0, b.z1, b.z1};
    return quads_overlap(ax, az, bx, bz);
}

uint8_t kind_of_cell(const zone &z, int i, int j)
{
    const box b = cell_box(i, j);
    // First match wins, in the order airfield, town, road, river, dry lake, then sea, so a cell
    // under both a road and a river is a road. Sea is tested only at the cell's centre.
    for (int32_t k = 0; k < z.airfield_count; k++)
        if (airfield_touches(z.airfields[k], b))
            return CELL_AIRFIELD;
    for (int32_t k = 0; k < z.town_count; k++)
        if (disc_touches(z.towns[k].centre, z.towns[k].radius_ft, b))
            return CELL_TOWN;
    for (int32_t k = 0; k < z.road_count; k++)
        if (polyline_touches(z.roads[k], b))
            return CELL_ROAD;
    for (int32_t k = 0; k < z.river_count; k++)
        if (polyline_touches(z.rivers[k], b))
            return CELL_RIVER;
    for (int32_t k = 0; k < z.dry_lake_count; k++)
        if (disc_touches(z.dry_lakes[k].centre, z.dry_lakes[k].radius_ft, b))
            return CELL_DRY_LAKE;
    if (!zone_on_land(z, (b.x0 + b.x1) / 2, (b.z0 + b.z1) / 2))
        return CELL_SEA;
    return CELL_LAND;
}

} // namespace

// Slab clipping of the segment from a to b against the box, leaving in [t0, t1] the part inside.
// For the box 0..10 by 0..10 and the segment (-5,5)-(15,5), x gives 0.25..0.75 and z, being
// constant inside the slab, adds no limit. Touching, with t0 equal to t1, returns true.
bool zone_clip_segment(double x0, double z0, double x1, double z1, double ax, double az, double bx, double bz,
                       double &t0, double &t1)
{
    t0 = 0;
    t1 = 1;
    const double d[2] = {bx - ax, bz - az};
    const double lo[2] = {x0 - ax, z0 - az}, hi[2] = {x1 - ax, z1 - az};
    for (int k = 0; k < 2; k++) {
        if (d[k] == 0) {
            // A segment parallel to this axis and outside the slab misses entirely.
            if (lo[k] > 0 || hi[k] < 0)
                return false;
            continue;
        }
        double ta = lo[k] / d[k], tb = hi[k] / d[k];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return false;
    }
    return true;
}

bool zone_on_land(const zone &z, double x_ft, double z_ft)
{
    // A zone without land polygons is all land. Otherwise a point is land when it lies in any land
    // polygon and in no lake disc; the lake's rim counts as water.
    bool land = z.land_count == 0;
    for (int32_t k = 0; k < z.land_count && !land; k++)
        land = inside_polygon(z.land[k], x_ft, z_ft);
    for (int32_t k = 0; k < z.lake_count && land; k++) {
        const double dx = x_ft - z.lakes[k].centre.x, dz = z_ft - z.lakes[k].centre.z;
        if (dx * dx + dz * dz <= (double)z.lakes[k].radius_ft * z.lakes[k].radius_ft)
            land = false;
    }
    return land;
}

void zone_cell_kinds(const zone &z, cell_map &out)
{
    // Kinds are indexed i * CELLS + j.
    for (int i = 0; i < CELLS; i++)
        for (int j = 0; j < CELLS; j++)
            out.kind[i * CELLS + j] = kind_of_cell(z, i, j);
}

void zone_runway_ends(const airfield &a, double &x0, double &z0, double &x1, double &z1)
{
    // The heading turns from +z toward +x; at 90 degrees both ends lie at centre.x plus or minus
    // half the length, with z unchanged.
    const double h = a.heading_deg * PI / 180.0;
    const double half = RUNWAY_LENGTH_FT / 2.0;
    x0 = a.centre.x - std::sin(h) * half;
    z0 = a.centre.z - std::cos(h) * half;
    x1 = a.centre.x + std::sin(h) * half;
    z1 = a.centre.z + std::cos(h) * half;
}

void zone_airfield_corners(const airfield &a, point corners[4])
{
    const double h = a.heading_deg * PI / 180.0;
    const double ax = std::sin(h), az = std::cos(h); // along the runway
    const double px = az, pz = -ax;                  // across it
    // The rectangle reaches past each runway end by the overrun length.
    const double half_len = RUNWAY_LENGTH_FT / 2.0 + RUNWAY_OVERRUN_FT;
    const double half_wid = AIRFIELD_HALF_WIDTH_FT;
    // The signs walk the corners (-L,-W), (+L,-W), (+L,+W), (-L,+W) in ring order, as
    // quads_overlap needs. Corners are rounded to whole feet.
    const double sl[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; k++) {
        corners[k].x = (int32_t)std::lround(a.centre.x + ax * half_len * sl[k] + px * half_wid * sw[k]);
        corners[k].z = (int32_t)std::lround(a.centre.z + az * half_len * sl[k] + pz * half_wid * sw[k]);
    }
}

} // namespace zone_layout

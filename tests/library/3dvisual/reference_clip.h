// A double-precision reference of the frustum clips: the same planes in the
// same order, Sutherland-Hodgman over the same vertex order, each cut point
// interpolated from the current vertex toward the previous one, and the
// same projection, but in real arithmetic. The tests compare the integer
// clips with it.
//
// A cut point of the integer clips is within half a unit of the real cut of
// its two vertices (one rounding; the fraction's truncation is far below a
// unit). A cut of a cut point inherits its parents' deviation, magnified by
// how the plane distances steer the fraction; each reference vertex carries
// that bound (err for the coordinates, attr_err for the attributes), which
// is exactly one rounding for a point cut from two of the caller's vertices.
#pragma once
#include <cmath>
#include <optional>
#include <vector>

#include "library/3dvisual/view.h"

struct ref_vertex {
    double x, d, h; // h: the scaled height
    double shade, u, v;
    double err = 0, attr_err = 0; // bounds of the integer clip's deviation
};

// Plane p (0 near, 1 top, 2 bottom, 3 right, 4 left): the signed distance,
// inside when >= 0.
inline double ref_distance(int p, const ref_vertex &a)
{
    switch (p) {
    case 0:
        return a.d - 1;
    case 1:
        return a.d - a.h;
    case 2:
        return a.d + a.h;
    case 3:
        return a.d - a.x;
    default:
        return a.d + a.x;
    }
}

inline int32_t ref_code(const ref_vertex &a)
{
    // In front when the depth is above 0; behind, the sides are measured
    // against |d| and a point carries every side bit less the opposite of
    // each plane it lies beyond.
    const bool behind = a.d <= 0;
    const double d = std::fabs(a.d);
    const bool right = a.x > d, left = a.x < -d, top = a.h > d, bottom = a.h < -d;
    if (!behind)
        return (right ? CLIP_RIGHT : 0) | (left ? CLIP_LEFT : 0) | (top ? CLIP_TOP : 0) | (bottom ? CLIP_BOTTOM : 0);
    int32_t code = CLIP_NEAR | CLIP_SIDES;
    if (right)
        code &= ~CLIP_LEFT;
    else if (left)
        code &= ~CLIP_RIGHT;
    if (top)
        code &= ~CLIP_BOTTOM;
    else if (bottom)
        code &= ~CLIP_TOP;
    return code;
}

constexpr int32_t REF_PLANE_BITS[5] = {CLIP_NEAR, CLIP_TOP, CLIP_BOTTOM, CLIP_RIGHT, CLIP_LEFT};

// The point on plane p between a (current) and b (previous), with the
// bounds of the integer cut's deviation.
inline ref_vertex ref_cut(int p, const ref_vertex &a, const ref_vertex &b)
{
    const double ea = ref_distance(p, a), eb = ref_distance(p, b);
    const double t = ea / (ea - eb);
    ref_vertex n;
    n.x = a.x + (b.x - a.x) * t;
    n.d = a.d + (b.d - a.d) * t;
    n.h = a.h + (b.h - a.h) * t;
    n.shade = a.shade + (b.shade - a.shade) * t;
    n.u = a.u + (b.u - a.u) * t;
    n.v = a.v + (b.v - a.v) * t;
    // A plane distance uses up to two coordinates; the fraction moves by
    // what the distances may be off, and by its truncation.
    const double span = std::fabs(ea - eb);
    const double dt = (std::fabs(eb) * 2 * a.err + std::fabs(ea) * 2 * b.err) / (span * span) + std::ldexp(1.0, -31);
    const double coordinate_span =
        std::fmax(std::fabs(b.x - a.x), std::fmax(std::fabs(b.d - a.d), std::fabs(b.h - a.h)));
    const double attribute_span =
        std::fmax(std::fabs(b.shade - a.shade), std::fmax(std::fabs(b.u - a.u), std::fabs(b.v - a.v)));
    n.err = a.err * (1 + t) + b.err * t + coordinate_span * dt + 0.5;
    n.attr_err = a.attr_err * (1 + t) + b.attr_err * t + attribute_span * dt + 0.5;
    switch (p) {
    case 0:
        n.d = 1;
        break;
    case 1:
        n.h = n.d;
        break;
    case 2:
        n.h = -n.d;
        break;
    case 3:
        n.x = n.d;
        break;
    default:
        n.x = -n.d;
        break;
    }
    return n;
}

// The tolerance of a comparison: one unit, or the carried bound when more.
inline double ref_tolerance(double bound) { return std::fmax(1.0, bound + 0.5); }

// How close the case comes to a decision that rounding could turn: the
// smallest distance of any vertex considered to a boundary of its clip code
// (x and the height against |d|, d against 0), leaving out the plane a cut
// point was placed on exactly. Cases closer than a few units are left out of
// exact comparisons.
struct ref_result {
    std::optional<std::vector<ref_vertex>> polygon; // empty: nothing visible
    double margin = 1e300;
};

inline void ref_note_margin(ref_result &r, const ref_vertex &a, int on_plane = -1)
{
    const double d = std::fabs(a.d);
    const double distances[5] = {a.d == 1 ? 1e300 : std::fabs(a.d), std::fabs(d - a.h), std::fabs(d + a.h),
                                 std::fabs(d - a.x), std::fabs(d + a.x)};
    for (int p = 0; p < 5; p++)
        if (p != on_plane)
            r.margin = std::fmin(r.margin, distances[p] - 2 * a.err);
}

inline ref_result ref_clip_polygon(const std::vector<ref_vertex> &in)
{
    ref_result r;
    int32_t any = 0, all = ~0;
    for (const ref_vertex &a : in) {
        ref_note_margin(r, a);
        any |= ref_code(a);
        all &= ref_code(a);
    }
    if (in.empty() || all != 0)
        return r;
    std::vector<ref_vertex> poly = in;
    for (int p = 0; p < 5; p++) {
        const int32_t bit = REF_PLANE_BITS[p];
        if (!(any & bit))
            continue;
        std::vector<ref_vertex> out;
        const ref_vertex *previous = &poly.back();
        for (const ref_vertex &current : poly) {
            const bool cur_out = ref_code(current) & bit, prev_out = ref_code(*previous) & bit;
            if (cur_out != prev_out) {
                out.push_back(ref_cut(p, current, *previous));
                ref_note_margin(r, out.back(), p);
            }
            if (!cur_out)
                out.push_back(current);
            previous = &current;
        }
        any = 0;
        all = ~0;
        for (const ref_vertex &a : out) {
            any |= ref_code(a);
            all &= ref_code(a);
        }
        if (out.empty() || (any & bit) || all != 0)
            return r;
        poly = out;
    }
    if (any)
        return r;
    r.polygon = poly;
    return r;
}

// Moves p onto the frustum toward q; false when the segment is dropped.
inline bool ref_clip_end(ref_vertex &p, const ref_vertex &q, ref_result &r)
{
    for (int i = 0; i < 5; i++) {
        const int32_t bit = REF_PLANE_BITS[i];
        if (!(ref_code(p) & bit))
            continue;
        p = ref_cut(i, p, q);
        ref_note_margin(r, p, i);
        if ((ref_code(p) & bit) || (ref_code(p) & ref_code(q)))
            return false;
    }
    return ref_code(p) == 0;
}

// The visible part of a segment (both ends), or nothing.
inline ref_result ref_clip_segment(ref_vertex a, ref_vertex b)
{
    ref_result r;
    ref_note_margin(r, a);
    ref_note_margin(r, b);
    if (ref_code(a) & ref_code(b))
        return r;
    const ref_vertex unmoved_a = a;
    if (ref_code(a) && !ref_clip_end(a, b, r))
        return r;
    if (ref_code(b) && !ref_clip_end(b, unmoved_a, r))
        return r;
    r.polygon = std::vector<ref_vertex>{a, b};
    return r;
}

// The projection of the viewport, in real arithmetic, and how far the
// integer projection may be from it: a unit of truncation, and the
// coordinates' deviation magnified by the division by the depth.
inline double ref_screen_x(const ref_vertex &a)
{
    const double sx = view3d_viewport.x + (a.x + a.d) * view3d_viewport.width / 2 / a.d;
    return std::fmin(sx, view3d_viewport.right);
}
inline double ref_screen_y(const ref_vertex &a)
{
    const double sy = view3d_viewport.bottom - (a.h + a.d) * view3d_viewport.height / 2 / a.d;
    return std::fmax(sy, view3d_viewport.y);
}
inline double ref_screen_tolerance(const ref_vertex &a, int32_t size)
{
    const double d = a.d - a.err;
    return 1.0 + size / 2.0 * (2 * a.err / d + (std::fabs(a.x) + std::fabs(a.h) + 2 * a.d) * a.err / (d * d));
}

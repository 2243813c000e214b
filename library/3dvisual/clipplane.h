// The five planes of the view frustum as the 3D polygon and line clips cut
// against them (private to the clip and line3d modules).
//
// Each plane has a signed distance e, positive or zero on the inside, formed
// in 32-bit arithmetic that wraps; two coordinates that are interpolated at
// a cut; and the coordinate set exactly on the plane.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"
#include "library/graphics/polyvert.h"
#include "library/maths/fixed.h"

struct clip3d_plane {
    int32_t bit;
    int32_t (*distance)(const clip_vertex *v);
    // n's two interpolated coordinates from a toward b by the 1.31 fraction
    // t (n may be a).
    void (*interpolate)(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t t);
    // Sets n's plane coordinate.
    void (*place)(clip_vertex *n);
};

// In cutting order: near (128), top (8), bottom (4), right (2), left (1).
constexpr int CLIP3D_PLANE_COUNT = 5;
extern const clip3d_plane clip3d_planes[CLIP3D_PLANE_COUNT];

// a plus the 1.31 product of (b - a) and t, wrapping.
inline int32_t clip3d_lerp(int32_t a, int32_t b, int32_t t) { return view3d_add(a, fixed_mul(view3d_sub(b, a), t)); }

// Where a cut falls: num = e(current), den = e(current) - e(other).
enum clip3d_cut_kind : int32_t {
    CLIP3D_CUT_BETWEEN,  // t below 1: interpolate
    CLIP3D_CUT_AT_OTHER, // the other vertex lies on the plane: take its coordinates
    CLIP3D_CUT_FAILED,   // the plane is not between the two (overflowing coordinates)
};
struct clip3d_ratio {
    clip3d_cut_kind kind;
    int32_t t; // |num| x 2^31 / |den|, truncated
};

inline clip3d_ratio clip3d_cut_ratio(int32_t num, int32_t den)
{
    if ((num < 0) != (den < 0))
        return {CLIP3D_CUT_FAILED, 0};
    const int64_t n = num < 0 ? -(int64_t)num : num;
    const int64_t d = den < 0 ? -(int64_t)den : den;
    if (n < d)
        return {CLIP3D_CUT_BETWEEN, (int32_t)((n << 31) / d)};
    if (n == d)
        return {CLIP3D_CUT_AT_OTHER, 0};
    return {CLIP3D_CUT_FAILED, 0};
}

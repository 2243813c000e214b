#include "library/3dvisual/view.h"

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/maths/fixed.h"
#include "library/graphics/setmblk.h"
#include "library/maths/trig.h"

namespace {
const char *const VIEW_PATH = "\\library\\3dvisual\\view";

// The cloud layer of cloud mode 1 lies offset + 13000 .. offset + 15000 ft.
constexpr int32_t CLOUD_LAYER_BASE_FT = 13000;
constexpr int32_t CLOUD_LAYER_TOP_FT = 15000;
constexpr int32_t CLOUD_LAYER_MID_FT = 14000;
constexpr int32_t CLOUD_MID_DEFAULT_FT = 26000;
constexpr int32_t UNITS_PER_FOOT = 256;

// A side 16 times the other gives an aspect factor of 2^31.
constexpr int64_t VIEW3D_ASPECT_LIMIT = 16;
} // namespace

constexpr view_settings view3d_default_settings = {
    6,                     // visual range
    -0x40000,              // near limit: 1024 ft in back of the eye
    0x400000,              // far limit: 16384 ft
    0,                     // sun azimuth
    (int32_t)0xC0000000,   // sun elevation: overhead
    0,                     // darkness
    6400000,               // cloud base: 25000 ft
    6912000,               // cloud top: 27000 ft
    2,                     // terrain detail
    3,                     // object level
    CLOUD_CLEAR,           // cloud mode
    VIEW_TYPE_NORMAL,      // view type
    nullptr,               // hidden instance
    VIEW_CLOUDS | VIEW_SHADOWS,
};

view_settings view3d_settings = view3d_default_settings;
int32_t view3d_cloud_mid_ft = CLOUD_MID_DEFAULT_FT;
int32_t view3d_cloud_offset;

view3d_viewport_record view3d_viewport;
int32_t view3d_aspect[2];

void view3d_set_settings(const view_settings *settings)
{
    view3d_settings = *settings;
    if (view3d_settings.view_type == VIEW_TYPE_REDUCED) {
        view3d_settings.object_level = 0;
        view3d_settings.terrain_detail = 0;
        view3d_settings.flags &= ~VIEW_CLOUDS;
    }
    if (view3d_settings.cloud_mode == CLOUD_LAYER) {
        view3d_settings.cloud_base = (view3d_cloud_offset + CLOUD_LAYER_BASE_FT) * UNITS_PER_FOOT;
        view3d_settings.cloud_top = (view3d_cloud_offset + CLOUD_LAYER_TOP_FT) * UNITS_PER_FOOT;
        view3d_cloud_mid_ft = view3d_cloud_offset + CLOUD_LAYER_MID_FT;
    } else {
        view3d_cloud_mid_ft = CLOUD_MID_DEFAULT_FT;
    }
    view3d_set_sun();
}

void view3d_set_viewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A side of 0 divides by zero in the aspect factors, and a side 16 times
    // the other makes a factor that does not fit 32 bits.
    if (width <= 0 || height <= 0 || (int64_t)width >= VIEW3D_ASPECT_LIMIT * height ||
        (int64_t)height >= VIEW3D_ASPECT_LIMIT * width)
        fatal_error("Illegal 3D viewport size %d x %d.", VIEW_PATH, __LINE__, width, height);
    view3d_viewport.x = x;
    view3d_viewport.y = y;
    view3d_viewport.width = width;
    view3d_viewport.height = height;
    view3d_viewport.right = view3d_add(x, width - 1);
    view3d_viewport.bottom = view3d_add(y, height - 1);
    view3d_viewport.half_width = width / 2;
    view3d_viewport.half_height = height / 2;
    screen_set_clip(x, y, view3d_viewport.right, view3d_viewport.bottom);
    view3d_aspect[0] = (int32_t)((double)width * 2147483648.0 / ((double)height * 16.0));
    view3d_aspect[1] = (int32_t)((double)height * 2147483648.0 / ((double)width * 16.0));
}

void view3d_clear_viewport(int32_t colour)
{
    rect_fill(colour_word_solid((uint32_t)colour), view3d_viewport.x, view3d_viewport.y, view3d_viewport.width,
              view3d_viewport.height);
}

// ---------------------------------------------------------------------------

namespace {
// Indexed by 9 when the point is not in front of the eye, plus 3 beyond the
// right plane or 6 beyond the left, plus 1 above the top or 2 below the
// bottom.
constexpr int32_t view3d_clip_code_table[18] = {0,    8,    4,    2,    10,   6,    1,    9,    5,
                                                0x8F, 0x8B, 0x87, 0x8E, 0x8A, 0x86, 0x8D, 0x89, 0x85};
} // namespace

int32_t view3d_clip_code(int32_t h, int32_t d, int32_t v)
{
    int64_t depth = d;
    int index = 0;
    if (depth <= 0) {
        index = 9;
        depth = -depth;
    }
    if (h > depth)
        index += 3;
    else if (h < -depth)
        index += 6;
    if (v > depth)
        index += 1;
    else if (v < -depth)
        index += 2;
    return view3d_clip_code_table[index];
}

int32_t view3d_scale_height(int32_t v)
{
    return (int32_t)(uint32_t)(uint64_t)(((int64_t)v * view3d_aspect[0] + ((int64_t)1 << 26)) >> 27);
}

int32_t view3d_clip_codes(const int32_t *h, const int32_t *d, const int32_t *v, int32_t n)
{
    int32_t any = 0, all = ~0;
    for (int32_t i = 0; i < n; i++) {
        int32_t code = view3d_clip_code(h[i], d[i], view3d_scale_height(v[i]));
        any |= code;
        all &= code;
    }
    if (all != 0)
        return 0;
    return any != 0 ? 1 : 2;
}

void view3d_project(clip_vertex *v)
{
    const int64_t d = v->depth;
    int64_t sx = view3d_viewport.x + (((int64_t)v->x + d) * view3d_viewport.width >> 1) / d;
    if (sx > view3d_viewport.right)
        sx = view3d_viewport.right;
    int64_t sy = view3d_viewport.bottom - (((int64_t)v->height + d) * view3d_viewport.height >> 1) / d;
    if (sy < view3d_viewport.y)
        sy = view3d_viewport.y;
    v->sx = (int32_t)sx;
    v->sy = (int32_t)sy;
}

// ---------------------------------------------------------------------------
// Facing.

namespace {
// The upper 32 bits of the cross product at (a, b, c): 32-bit differences,
// exact 64-bit products, a difference that wraps.
int32_t poly_cross(const clip_vertex *a, const clip_vertex *b, const clip_vertex *c)
{
    const uint64_t first = (uint64_t)((int64_t)view3d_sub(a->sx, b->sx) * view3d_sub(b->sy, c->sy));
    const uint64_t second = (uint64_t)((int64_t)view3d_sub(b->sx, c->sx) * view3d_sub(a->sy, b->sy));
    return (int32_t)((int64_t)(first - second) >> 32);
}

bool poly_same_point(const clip_vertex *a, const clip_vertex *b) { return a->sx == b->sx && a->sy == b->sy; }

// The next vertex after v whose screen point differs from v's, continuing at
// the list head past the end. The caller knows two different points exist.
const clip_vertex *poly_next_different(const clip_vertex *list, const clip_vertex *v)
{
    const clip_vertex *w = v;
    do
        w = w->next != nullptr ? w->next : list;
    while (poly_same_point(w, v));
    return w;
}
} // namespace

int32_t poly_facing3(const clip_vertex *list)
{
    if (list == nullptr || list->next == nullptr || list->next->next == nullptr)
        return 0;
    return poly_cross(list, list->next, list->next->next);
}

int32_t poly_facing(const clip_vertex *list)
{
    if (list == nullptr)
        return 0;
    const clip_vertex *v0 = list, *v1 = list->next;
    while (v1 != nullptr && poly_same_point(v1, v0))
        v1 = v1->next;
    if (v1 == nullptr || v1->next == nullptr)
        return 0;
    const clip_vertex *v2 = poly_next_different(list, v1);
    const clip_vertex *v3 = poly_next_different(list, v2);
    int32_t c1 = poly_cross(v0, v1, v2);
    int32_t c2 = poly_cross(v1, v2, v3);
    if ((c1 < 0) == (c2 < 0))
        return c1;
    const clip_vertex *v4 = poly_next_different(list, v3);
    return poly_cross(v2, v3, v4);
}

// ---------------------------------------------------------------------------
// Angles of a matrix.

void matrix_to_angles(const matrix3 *m, uint32_t *heading, uint32_t *pitch, uint32_t *roll)
{
    const int32_t m5 = m->m[1][2];
    const uint32_t magnitude = m5 < 0 ? 0u - (uint32_t)m5 : (uint32_t)m5;
    uint32_t p = trig_arcsin(magnitude);
    if (m5 < 0)
        p = 0u - p;
    *pitch = p;
    if (p == 0x40000000u || p == 0xC0000000u) {
        *heading = 0;
        *roll = 0;
        return;
    }
    *heading = atan2_angle(m->m[1][0], m->m[1][1]);
    *roll = atan2_angle(fixed_neg(m->m[0][2]), m->m[2][2]);
}

uint32_t matrix_heading(const matrix3 *m)
{
    uint32_t heading, pitch, roll;
    matrix_to_angles(m, &heading, &pitch, &roll);
    return heading;
}

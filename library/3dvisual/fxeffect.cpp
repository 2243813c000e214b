/*
 * Lists effect records into the depth list and draws them on the 3D board as quads that face the
 * camera. effect_listing_on and effect_same_side decide whether a record is listed at all.
 * effect_list_one moves a survivor into view space, drops it outside the depth limits and files it
 * by distance. At draw time, effect_turned_square (or an effect's own corner maths) gives offsets
 * that effect_draw_picture adds to the view point.
 */
#include "library/3dvisual/fxeffect.h"

#include "library/3dvisual/clip.h"
#include "library/graphics/screen.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"

// The wide table's second coordinate stops at half the square's, so the same first-coordinate span
// covers half as many rows.
const int32_t effect_uv_square[4][2] = {{0, 0x3FFFFF}, {0, 0}, {0x3FFFFF, 0}, {0x3FFFFF, 0x3FFFFF}};
const int32_t effect_uv_wide[4][2] = {{0, 0x1FFFFF}, {0, 0}, {0x3FFFFF, 0}, {0x3FFFFF, 0x1FFFFF}};

bool effect_listing_on() { return view3d_settings.view_type != VIEW_TYPE_REDUCED && view3d_sky_state != 1; }

bool effect_same_side(int32_t altitude)
{
    // In state 0 only effects below cloud_base are listed, in other states only those above
    // cloud_top; an effect between base and top is listed in neither.
    if (view3d_sky_state == 0)
        return altitude < view3d_settings.cloud_base;
    return altitude > view3d_settings.cloud_top;
}

bool effect_list_one(int32_t type, void *record, int32_t x, int32_t z, int32_t altitude)
{
    int32_t view[3];
    view3d_world_to_view(x, z, altitude, view);
    const view_settings &s = view3d_settings;
    // Returning true here keeps the caller's loop going, because only a spent depth pool ends the
    // listing.
    if (view[1] <= s.near_limit || view[1] >= s.far_limit)
        return true;
    depth_entry *e = depthlist_alloc();
    if (e == nullptr)
        return false;
    // The sort key is the approximate 3D distance from the camera, given the sign of the view
    // depth.
    const int32_t d = approx_dist3(view3d_sub(x, view3d_camera.x), view3d_sub(z, view3d_camera.z),
                                   view3d_sub(altitude, view3d_camera.altitude));
    e->type = type;
    e->distance = view[1] < 0 ? -d : d;
    e->object.pointer = record;
    depthlist_insert(e);
    return true;
}

void effect_draw_picture(const int32_t view[3], const int32_t corners[4][2], const int32_t uv[4][2], int32_t slot,
                         uint32_t constant, int32_t reference)
{
    // Without the board this returns before touching any vertex, so the 8-bit screen shows no
    // effect.
    if (!gfx_glide_mode)
        return;
    // All four vertices share the point's depth, so the quad lies parallel to the view plane; they
    // are linked in corner order and the null after the fourth ends the list.
    clip_vertex v[4] = {};
    for (int k = 0; k < 4; k++) {
        v[k].x = view3d_add(view[0], corners[k][0]);
        v[k].depth = view[1];
        v[k].height = view3d_add(view[2], corners[k][1]);
        v[k].u = uv[k][0];
        v[k].v = uv[k][1];
        v[k].next = k < 3 ? &v[k + 1] : nullptr;
    }
    clip3d_draw_tex_alpha_slot(v, slot, constant, reference);
}

void effect_turned_square(uint32_t angle, int32_t half_size, int32_t corners[4][2])
{
    // Both products scale the half-size by the angle's cosine and sine in fixed point; the corner
    // sums below rotate the four corners by that angle.
    const int32_t n = fixed_mul(trig_cosine(angle), half_size), l = fixed_mul(trig_sine(angle), half_size);
    const int32_t out[4][2] = {{view3d_sub(l, n), view3d_sub(fixed_neg(l), n)},
                               {view3d_sub(fixed_neg(n), l), view3d_sub(n, l)},
                               {view3d_sub(n, l), view3d_add(n, l)},
                               {view3d_add(n, l), view3d_sub(l, n)}};
    for (int k = 0; k < 4; k++) {
        corners[k][0] = out[k][0];
        corners[k][1] = out[k][1];
    }
}

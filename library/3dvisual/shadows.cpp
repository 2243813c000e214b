// Shadows: the plane and the height above it, the receivers, the shadow
// projection of the vertices, the shadow face walkers and the shadow
// face-group renderers.
#include "library/3dvisual/shadows.h"

#include <algorithm>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/clip.h"
#include "library/3dvisual/fx3dobj.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/maths/fixed.h"
#include "library/maths/matrix.h"

namespace {

const char SHADOWS_PATH[] = "\\library\\3dvisual\\shadows";

constexpr int32_t ONE_FOOT = 256;
// 8h x (4.28 slope) >> 31 is h x slope >> 28.
constexpr int SLOPE_SHIFT = 28;

// The caster's height above the plane while its vertices are placed.
int64_t shadow_height;

// h x slope, shifted right 28 and rounded by the highest bit shifted out,
// wrapped to a word.
int32_t slope_offset(int64_t h, int32_t slope)
{
    // The product of a 64-bit height and a 32-bit slope can need about 95 bits, so it is formed in
    // 128 bits before the shift. Example: h = 1 and slope = 1 << 27 give 0 from the shift plus 1
    // from the rounding bit, so the result is 1.
    const __int128 product = (__int128)h * slope;
    // The chain of casts keeps only the low 32 bits of the rounded result.
    return (int32_t)(uint32_t)(uint64_t)((product >> SLOPE_SHIFT) + ((product >> (SLOPE_SHIFT - 1)) & 1));
}

// A shape point (six bytes, int16 x, y, z) under the shadow projection:
// x16 and scaled, turned into world axes, pushed down along the slope by its
// height above the plane, and into view space from the shadow's origin.
void shadow_project(const uint8_t *raw, int32_t out[3])
{
    int32_t v[3];
    for (int a = 0; a < 3; a++) {
        // The multiply by 16 is done unsigned, so a negative int16 wraps into the right
        // two's-complement value instead of overflowing as a signed value.
        v[a] = (int32_t)((uint32_t)obj3d_read_i16(raw + 2 * a) * 16u);
        if (obj3d_drawing.scale_flag)
            v[a] = obj3d_scale_by(v[a], obj3d_drawing.scale[a]);
    }
    int32_t w[3];
    // object_transposed holds the transpose of the position matrix, which shadow_draw_object sets
    // before the walk. w is the point in world axes, with w[2] its height relative to the caster's
    // origin.
    matrix_apply(&obj3d_drawing.object_transposed, v, w);
    // e is the vertex's height above the shadow plane: the caster's height (shadow_height) plus
    // the vertex's own offset from the origin. It is summed in 64 bits so the sum cannot wrap.
    const int64_t e = (int64_t)w[2] + shadow_height;
    // The two horizontal coordinates move along the sun's slopes by that height, as shadow_point
    // does for a single point. The vertical coordinate is dropped, so every vertex lands flat on
    // the plane.
    const int32_t offset_x = view3d_add(w[0], slope_offset(e, view3d_shadow_slope[0]));
    const int32_t offset_z = view3d_add(w[1], slope_offset(e, view3d_shadow_slope[1]));
    // Only the first two columns of each view-matrix row are used, because the projected point has
    // no height of its own. The plane's height is already in obj3d_drawing.origin.
    const int32_t(*m)[3] = view3d_matrix.m;
    for (int r = 0; r < 3; r++)
        out[r] = view3d_add(obj3d_drawing.origin[r],
                            fixed_reduce(fixed_product(m[r][0], offset_x) + fixed_product(m[r][1], offset_z)));
}

// Projects the shape's bounding corners the same way as the vertices and returns their combined
// clip code. shadow_draw_object draws nothing on 0, clips on 1 and draws unclipped on any other
// value.
int32_t classify_bounds(const shape_header *shape)
{
    const uint8_t *corners = obj3d_data(shape->bounds);
    int32_t h[SHAPE_BOUND_CORNERS], d[SHAPE_BOUND_CORNERS], v[SHAPE_BOUND_CORNERS];
    for (int32_t c = 0; c < SHAPE_BOUND_CORNERS; c++) {
        int32_t p[3];
        shadow_project(corners + 6 * c, p);
        h[c] = p[0];
        d[c] = p[1];
        v[c] = p[2];
    }
    return view3d_clip_codes(h, d, v, SHAPE_BOUND_CORNERS);
}

// Places every vertex at its shadow position in out, at the index the face stream names it by.
// clipped is passed on to obj3d_place_vertex.
void place_vertices(const shape_header *shape, bool clipped, clip_vertex *out)
{
    const int32_t n = obj3d_vertex_count(shape);
    const uint8_t *raw = obj3d_vertex_bytes(shape);
    for (int32_t i = 0; i < n; i++) {
        int32_t p[3];
        shadow_project(raw + 6 * i, p);
        obj3d_place_vertex(&out[i], p, clipped);
    }
}

// ---- The face-group renderers ----

// Where the shadow polygons go: translucent faces (mode 6) and the others.
struct shadow_target {
    void (*glass)(clip_vertex *list, int32_t colour);
    void (*solid)(clip_vertex *list, int32_t colour);
};
// The board draws shadows as alpha-blended polygons without fog. Glass faces get
// SHADOW_ALPHA_GLASS and all other faces get SHADOW_ALPHA_SOLID.
const shadow_target board_target = {
    [](clip_vertex *list, int32_t colour) { shadow_drawers.alpha_nofog(list, colour, SHADOW_ALPHA_GLASS); },
    [](clip_vertex *list, int32_t colour) { shadow_drawers.alpha_nofog(list, colour, SHADOW_ALPHA_SOLID); },
};
// The 8-bit screen stipples shadows with the colour spread into a word: a column stipple for glass
// and a half stipple for the rest.
const shadow_target screen_target = {
    [](clip_vertex *list, int32_t colour) { shadow_drawers.stipple_column(list, colour_word_solid((uint32_t)colour)); },
    [](clip_vertex *list, int32_t colour) { shadow_drawers.stipple_half(list, colour_word_solid((uint32_t)colour)); },
};

// Point and line groups have no area to cast a shadow, so they are skipped, though their bytes are
// still stepped over.
bool draws_nothing(int32_t mode)
{
    return mode == RM_POINTS || mode == RM_LINES || mode == RM_LIT_POINTS || mode == RM_LIT_LINES;
}

// One shadow face group of a face type, fully or partly visible; returns
// the address after it (null after a fatal report that returned).
const uint8_t *shadow_group(int32_t face_type, bool clipped, const uint8_t *group, clip_vertex *v)
{
    const int32_t mode = group[0];
    if (mode >= RENDER_MODE_COUNT) {
        fatal_error("Illegal render mode encountered in 3D object data.", SHADOWS_PATH, __LINE__);
        return nullptr;
    }
    const int32_t n = group[1];
    const uint8_t layout = face_operand_layout[face_type][mode];
    // next is worked out before any other test, so every early return still steps over the whole
    // group.
    const uint8_t *next = group + face_group_size(layout, n);
    if (draws_nothing(mode))
        return next;
    // Header operands are one byte each: colour, second colour, face normal and texture, in that
    // order, after the mode and count bytes.
    const int32_t header = ((layout & OPERAND_COLOUR) != 0) + ((layout & OPERAND_COLOUR2) != 0) +
                           ((layout & OPERAND_NORMAL) != 0) + ((layout & OPERAND_TEXTURE) != 0);
    // Each vertex takes its index byte, one more byte for a vertex normal, and two texel bytes
    // when textured. Example: a textured group with vertex normals has stride 4.
    const int32_t stride = 1 + ((layout & OPERAND_VERTEX_NORMAL) != 0) + ((layout & OPERAND_TEXTURE) ? 2 : 0);
    const uint8_t *indexes = group + 2 + header;
    // Links the named vertices into a list in stream order. A vertex shared with other groups is
    // relinked for each group, so the links hold only for this group.
    for (int32_t i = 0; i + 1 < n; i++)
        v[indexes[i * stride]].next = &v[indexes[(i + 1) * stride]];
    clip_vertex *list = &v[indexes[0]], *last = &v[indexes[(n - 1) * stride]];
    last->next = nullptr;

    // Only face type 0 groups are culled by their facing. Type 1 groups are drawn whatever way
    // they face.
    const bool culled = face_type == 0;
    if (clipped) {
        int32_t all, any;
        clip_codes_of(list, &all, &any);
        // If all the clip-code bits are set, every vertex lies outside one plane, so the group is
        // dropped. A culled group then records a facing of -1.
        if (all != 0) {
            if (culled)
                obj3d_last_facing = -1;
            return next;
        }
        if (any != 0) {
            // Clips against the planes named in any and takes new vertices from clip_vertex_pool.
            // A null result means nothing was left, and the facing is set to -1 whatever the face
            // type.
            list = clip3d_plain_list(any, list, last, clip_vertex_pool);
            if (list == nullptr) {
                obj3d_last_facing = -1;
                return next;
            }
            if (culled)
                obj3d_last_facing = poly_facing(list);
        } else if (culled) {
            obj3d_last_facing = poly_facing3(list);
        }
    } else if (culled) {
        obj3d_last_facing = poly_facing3(list);
    }
    // A back-facing culled group casts no shadow, and neither does any group in mode
    // RM_TRANSLUCENT_SOFT.
    if ((culled && obj3d_last_facing < 0) || mode == RM_TRANSLUCENT_SOFT)
        return next;
    const shadow_target &target = gfx_glide_mode ? board_target : screen_target;
    // Every shadow polygon uses the single colour that the active remap gives for
    // SHADOW_COLOUR_ENTRY.
    const int32_t colour = pal3d_remap[SHADOW_COLOUR_ENTRY];
    if (mode == RM_TRANSLUCENT)
        target.glass(list, colour);
    else
        target.solid(list, colour);
    return next;
}

// These adapt shadow_group to the face_walker signature. The third argument is not used.
const uint8_t *group_plain(const uint8_t *g, clip_vertex *v, const int32_t *) { return shadow_group(0, false, g, v); }
const uint8_t *group_detail(const uint8_t *g, clip_vertex *v, const int32_t *) { return shadow_group(1, false, g, v); }
const uint8_t *group_plain_clipped(const uint8_t *g, clip_vertex *v, const int32_t *)
{
    return shadow_group(0, true, g, v);
}
const uint8_t *group_detail_clipped(const uint8_t *g, clip_vertex *v, const int32_t *)
{
    return shadow_group(1, true, g, v);
}

void fatal_face_type(int32_t)
{
    fatal_error("Illegal face type encountered in 3D object data.", SHADOWS_PATH, __LINE__);
}

// The two walkers differ only in the clipped flag. Both send children to shadow_draw_object, so
// sub-objects draw their own shadows.
const face_walker shadow_walker = {group_plain, group_detail, shadow_draw_object, false, fatal_face_type};
const face_walker shadow_walker_clipped = {group_plain_clipped, group_detail_clipped, shadow_draw_object, true,
                                           fatal_face_type};

} // namespace

const shadow_drawer_table shadow_real_drawers = {poly_alpha_nofog, poly_stipple_column, poly_stipple_half};
// Tests may overwrite shadow_drawers to record calls, then restore it from shadow_real_drawers.
shadow_drawer_table shadow_drawers = shadow_real_drawers;

bool shadow_on_cloud_top()
{
    const view_settings &s = view3d_settings;
    // When the sky state is 0, shadows always fall on the ground.
    return view3d_sky_state != 0 && ((s.flags & VIEW_CLOUDS) || s.cloud_mode != CLOUD_CLEAR);
}

void shadow_point(int32_t x, int32_t z, int64_t h, int32_t out[2])
{
    // A negative height is clamped so that a point below its plane is not moved toward the sun.
    if (h < 0)
        h = 0;
    out[0] = view3d_add(x, slope_offset(h, view3d_shadow_slope[0]));
    out[1] = view3d_add(z, slope_offset(h, view3d_shadow_slope[1]));
}

int32_t shadow_plane_below(int32_t plane, int32_t altitude)
{
    // The sum is formed in 64 bits so altitude - 256 cannot wrap. Example: plane 1000 and altitude
    // 1100 give 844. Plane 1000 and altitude 200 give -56, which becomes 0.
    const int64_t plane_wide = std::min<int64_t>(plane, (int64_t)altitude - ONE_FOOT);
    return plane_wide > 0 ? (int32_t)plane_wide : 0;
}

void shadow_on_receiver(const int32_t point[2], const obj_position *position, int32_t *plane, int64_t *height)
{
    // Only a shadow lying at plane 0 looks for a receiver.
    if (*plane != 0 || !mobobj_on_map(point[0], point[1]))
        return;
    const int32_t at[3] = {point[0], point[1], 0};
    // Walks the list of the mobile cell that holds the point. The first receiving shape whose box
    // contains (x, z, 0) takes the shadow.
    for (const obj_instance *o = mobobj_cells[mobobj_cell_index(point[0], point[1])]; o != nullptr; o = o->cell_next) {
        const shape_header *shape = obj3d_shape(o->shape);
        if (shape == nullptr || !(shape->flags & SHAPE_RECEIVES_SHADOW) || !mobobj_point_in_box(o, at))
            continue;
        *plane = shape->height;
        *height = std::max<int64_t>(0, (int64_t)position->altitude - shape->height);
        return;
    }
}

void shadow_walk_faces(const uint8_t *stream, clip_vertex *vertices)
{
    face_walk(shadow_walker, stream, vertices, nullptr);
}

void shadow_walk_faces_clipped(const uint8_t *stream, clip_vertex *vertices)
{
    face_walk(shadow_walker_clipped, stream, vertices, nullptr);
}

void shadow_draw_object(obj_instance *instance)
{
    int32_t index = instance->shape;
    if (index == SHADOW_SUBSTITUTE_A || index == SHADOW_SUBSTITUTE_B)
        index = SHADOW_SUBSTITUTE_SHAPE;
    const shape_header *shape = obj3d_shape(index);
    if (shape == nullptr)
        return;
    // These globals are read by the face walk and its children, so they must be set before any
    // vertex is placed.
    obj3d_current = instance;
    obj3d_state_bits = instance->state;
    // Only rotating shapes update their sub-object tree and take the instance's scale. A
    // fixed-axis shape leaves scaling off.
    if (shape->kind == SHAPE_ROTATING) {
        obj3d_update_tree(instance);
        obj3d_drawing.scale[0] = instance->scale_x;
        obj3d_drawing.scale[1] = instance->scale_y;
        obj3d_drawing.scale[2] = instance->scale_z;
        obj3d_drawing.scale_flag = instance->scale_flag;
    } else {
        obj3d_drawing.scale_flag = 0;
    }
    int32_t steps = 0;
    // The level of detail may swap in a coarser shape by distance. The step count is not used
    // here.
    shape = obj3d_level_of_detail(shape, instance->distance, &steps);

    // The plane and the height above it.
    const obj_position *p = instance->position;
    const bool cloud_top = shadow_on_cloud_top();
    // The height is measured from the cloud top, or from the ground straight under the caster.
    const int32_t under = cloud_top ? view3d_settings.cloud_top : terrain_height(p->x, p->z);
    int64_t h = std::max<int64_t>(0, (int64_t)p->altitude - under);
    int32_t point[2];
    // The plane is taken where the shadow of the origin lands, not under the caster, and is then
    // kept at least 1 ft below the caster.
    shadow_point(p->x, p->z, h, point);
    int32_t plane = shadow_plane_below(cloud_top ? view3d_settings.cloud_top : terrain_height(point[0], point[1]),
                                       p->altitude);
    shadow_on_receiver(point, p, &plane, &h);
    // The origin is the caster's (x, z) at the plane's height. shadow_project then adds each
    // vertex's slope offset to it.
    view3d_world_to_view(p->x, p->z, plane, obj3d_drawing.origin);
    // Fixed-axis shapes cast no shadow.
    if (shape->kind != SHAPE_ROTATING)
        return;
    // Hands the height to shadow_project through file-scope state. It must be set before
    // classify_bounds runs.
    shadow_height = h;
    view3d_set_object_matrix(p);
    obj3d_drawing.object_to_view = view3d_object_matrix;
    matrix_transpose(&obj3d_drawing.object_transposed, &p->matrix);
    const int32_t visibility = classify_bounds(shape);
    if (visibility == 0)
        return;
    // The array is zeroed, so any vertex the stream never names has empty fields and null links.
    clip_vertex vertices[SHAPE_MAX_VERTICES] = {};
    const bool clipped = visibility == 1;
    place_vertices(shape, clipped, vertices);
    if (clipped)
        shadow_walk_faces_clipped(obj3d_data(shape->faces), vertices);
    else
        shadow_walk_faces(obj3d_data(shape->faces), vertices);
}

// Object drawing: obj3d_draw, the transforms, the lighting, the state stack,
// the glow animation and the face-stream walkers.
#include "library/3dvisual/fx3dobj1.h"

#include "library/3dvisual/fx3dobj.h"

#include <cmath>
#include <cstring>

#include "library/3dvisual/clip.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/line.h"
#include "library/graphics/palette.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/polygon.h"
#include "library/maths/fixed.h"

namespace {

const char OBJ1_PATH[] = "\\library\\3dvisual\\fx3dobj1";

// The vertices the glow animation widens with the level (about the engine
// axis), besides the flame 57..90, which it also stretches backwards.
constexpr int32_t glow_rim[] = {1, 4, 5, 8, 9, 14, 15, 16, 17, 19, 22, 23, 28, 29, 30, 31};
constexpr int32_t GLOW_FLAME_FIRST = 57, GLOW_FLAME_LAST = 90;
constexpr int32_t GLOW_AXIS_Z = 1472, GLOW_NOZZLE_Y = 5952;
constexpr int32_t GLOW_TIP_COLOUR = 178, GLOW_BASE_COLOUR = 180;
constexpr int32_t GLOW_ALPHA_DAY = 110, GLOW_ALPHA_NIGHT_DROP = 80, GLOW_FLICKER = 50, GLOW_OFF_GREY = 15;
constexpr double GLOW_DARKNESS_LIMIT = 0.915;

object_state_entry obj3d_stack[OBJECT_STACK_MAX];

int32_t wrap_add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }

// A double truncated toward zero into an int32, held to its range.
int32_t trunc_held(double v)
{
    if (!(v > -2147483648.0))
        return std::isnan(v) ? 0 : (int32_t)0x80000000;
    if (v >= 2147483647.0)
        return 0x7FFFFFFF;
    return (int32_t)v;
}


bool glow_widened(int32_t i)
{
    if (i >= GLOW_FLAME_FIRST && i <= GLOW_FLAME_LAST)
        return true;
    for (int32_t r : glow_rim)
        if (r == i)
            return true;
    return false;
}

// The glow's colours for this draw of the glow shape: between the working
// palette's base and tip colours by the level, dimmed at night.
void glow_colours()
{
    obj3d_glow_state &g = obj3d_glow;
    if (g.on >= 1) {
        for (int c = 0; c < 3; c++) {
            double base = palette_working[GLOW_BASE_COLOUR][c], tip = palette_working[GLOW_TIP_COLOUR][c];
            int32_t v = trunc_held((tip - base) * 0.01 * g.level + base);
            // Held to a colour byte: levels beyond 0..100 would leave it.
            g.colour[c] = (uint8_t)(v < 0 ? 0 : (v > 255 ? 255 : v));
            g.base[c] = (float)base;
        }
        double q = view3d_settings.darkness / 2147483648.0;
        q = q < 0 ? 0 : (q > GLOW_DARKNESS_LIMIT ? GLOW_DARKNESS_LIMIT : q);
        g.alpha = trunc_held(GLOW_ALPHA_DAY - GLOW_ALPHA_NIGHT_DROP * q);
        g.flicker = GLOW_FLICKER;
    } else {
        g.colour[0] = g.colour[1] = g.colour[2] = GLOW_OFF_GREY;
        g.alpha = 0;
        g.flicker = 0;
    }
}

// The glow animation of vertex i (after the x16 and scale step).
void glow_vertex(int32_t i, int32_t p[3])
{
    if (!glow_widened(i))
        return;
    double level = obj3d_glow.level;
    double e = 0.0025 * level + 0.7;
    p[0] = trunc_held(p[0] * e);
    p[2] = trunc_held(trunc_held(trunc_held((double)p[2] - GLOW_AXIS_Z) * e) + (double)GLOW_AXIS_Z);
    if (i >= GLOW_FLAME_FIRST && i <= GLOW_FLAME_LAST) {
        double f = 0.0025 * level + 0.9;
        p[1] = trunc_held(trunc_held(trunc_held((double)p[1] + GLOW_NOZZLE_Y) * f) - (double)GLOW_NOZZLE_Y);
    }
}

// A point of a rotating shape into view space: shape units x16, scaled,
// glowing (vertex index, or -1), turned and moved to the origin.
void rotate_point(const uint8_t *raw, int32_t glow_index, int32_t out[3])
{
    int32_t p[3];
    for (int a = 0; a < 3; a++) {
        p[a] = (int32_t)((uint32_t)obj3d_read_i16(raw + 2 * a) * 16u);
        if (obj3d_drawing.scale_flag)
            p[a] = obj3d_scale_by(p[a], obj3d_drawing.scale[a]);
    }
    if (glow_index >= 0)
        glow_vertex(glow_index, p);
    const int32_t(*m)[3] = obj3d_drawing.object_to_view.m;
    for (int r = 0; r < 3; r++)
        out[r] = wrap_add(obj3d_drawing.origin[r],
                          fixed_reduce(fixed_product(m[r][0], p[0]) + fixed_product(m[r][1], p[1]) + fixed_product(m[r][2], p[2])));
}

// A point of a fixed-axis shape into view space: six table entries per view
// coordinate, no multiplication.
void fixed_point(const uint8_t *raw, int32_t out[3])
{
    for (int r = 0; r < 3; r++) {
        int32_t v = obj3d_drawing.origin[r];
        for (int a = 0; a < 3; a++) {
            v = wrap_add(v, view3d_coarse_step(3 * r + a, (int32_t)raw[a] - 32));
            v = wrap_add(v, view3d_fine_step(3 * r + a, (int32_t)raw[3 + a] - 32));
        }
        out[r] = v;
    }
}

// 0 when the box lies wholly outside one plane, 2 wholly inside, else 1.
int32_t classify_bounds(const shape_header *shape)
{
    const uint8_t *corners = obj3d_data(shape->bounds);
    int32_t h[SHAPE_BOUND_CORNERS], d[SHAPE_BOUND_CORNERS], v[SHAPE_BOUND_CORNERS];
    for (int32_t c = 0; c < SHAPE_BOUND_CORNERS; c++) {
        int32_t p[3];
        if (shape->kind == SHAPE_ROTATING)
            rotate_point(corners + 6 * c, -1, p);
        else
            fixed_point(corners + 6 * c, p);
        h[c] = p[0];
        d[c] = p[1];
        v[c] = p[2];
    }
    return view3d_clip_codes(h, d, v, SHAPE_BOUND_CORNERS);
}

// Every vertex of the chosen shape into the clip-vertex array.
void transform_vertices(const shape_header *shape, bool clipped, clip_vertex *out)
{
    int32_t n = obj3d_vertex_count(shape);
    const uint8_t *raw = obj3d_vertex_bytes(shape);
    bool glow = shape->kind == SHAPE_ROTATING && obj3d_current->shape == GLOW_SHAPE;
    if (glow)
        glow_colours();
    for (int32_t i = 0; i < n; i++) {
        int32_t p[3];
        if (shape->kind == SHAPE_ROTATING)
            rotate_point(raw + 6 * i, glow ? i : -1, p);
        else
            fixed_point(raw + 6 * i, p);
        obj3d_place_vertex(&out[i], p, clipped);
    }
}

// The glow flag and the glass colour of the shape being transformed. Fixed-
// axis shapes take no glow and the plain glass colour rather than what the
// last rotating shape left.
void set_glow_and_glass(const shape_header *shape)
{
    if (shape->kind != SHAPE_ROTATING) {
        obj3d_glow.flag = 0;
        obj3d_glow.translucent = OBJ3D_GLASS_COLOUR;
        return;
    }
    int32_t index = obj3d_current->shape;
    obj3d_glow.flag = index == GLOW_SHAPE;
    obj3d_glow.translucent = index == GLASS_WHITE_SHAPE_A || index == GLASS_WHITE_SHAPE_B ? OBJ3D_GLASS_WHITE
                                                                                           : OBJ3D_GLASS_COLOUR;
}

// The light of one normal of three signed bytes (b / 128) with a 1.31
// light direction: the dot product rounded once, 0 when not positive, and
// held below 1.0 (a normal longer than 1 would overflow the word).
int32_t light_normal(const int8_t *n, const int32_t l[3])
{
    int64_t sum = 0;
    for (int a = 0; a < 3; a++)
        sum += (int64_t)n[a] * 16777216 * l[a];
    int64_t s = (sum >> 31) + ((sum >> 30) & 1);
    if (s <= 0)
        return 0;
    return s > 0x7FFFFFFF ? 0x7FFFFFFF : (int32_t)s;
}

// Links the k vertices named at p into a polygon; returns its first vertex.
clip_vertex *link_named(const uint8_t *p, int32_t k, clip_vertex *v, clip_vertex **last)
{
    for (int32_t i = 0; i + 1 < k; i++)
        v[p[i]].next = &v[p[i + 1]];
    v[p[k - 1]].next = nullptr;
    *last = &v[p[k - 1]];
    return &v[p[0]];
}

// The facing of a split polygon: fully visible from its screen points; partly
// visible after the clip-code tests and, when it crosses the view, the cut.
int32_t split_facing(const uint8_t *p, int32_t k, clip_vertex *v, bool clipped)
{
    clip_vertex *last;
    clip_vertex *first = link_named(p, k, v, &last);
    if (!clipped)
        return poly_facing3(first);
    int32_t all = ~0, any = 0;
    for (int32_t i = 0; i < k; i++) {
        all &= v[p[i]].clip;
        any |= v[p[i]].clip;
    }
    if (all != 0)
        return -1;
    if (any == 0)
        return poly_facing3(first);
    clip_vertex *cut = clip3d_plain_list(any, first, last, clip_vertex_pool);
    return cut == nullptr ? -1 : poly_facing(cut);
}

// A child instance i of the current one: drawn by the walker's routine at
// the parent's distance between a push and a pop. A missing child, or an
// index past the instance's children (a level of detail may name more than
// the tree has), draws nothing.
void op_child(const face_walker &w, int32_t i)
{
    obj_instance *current = obj3d_current;
    if (current->children == nullptr || i >= current->child_count)
        return;
    obj_instance *child = current->children[i];
    if (child == nullptr)
        return;
    child->distance = current->distance;
    obj3d_push_state();
    w.child(child);
    obj3d_pop_state();
}

void fatal_face_type(int32_t op)
{
    fatal_error("Illegal face type %d encountered in 3D object data.", OBJ1_PATH, __LINE__, op);
}

void fatal_face_type_clipped(int32_t)
{
    fatal_error("Illegal face type encountered in 3D object data.", OBJ1_PATH, __LINE__);
}

const face_walker object_walker = {obj3d_face_group, obj3d_face_group_detail, obj3d_draw, false, fatal_face_type};
const face_walker object_walker_clipped = {obj3d_face_group_clipped, obj3d_face_group_detail_clipped, obj3d_draw, true,
                                           fatal_face_type_clipped};

} // namespace

object_state_entry obj3d_drawing;
int32_t obj3d_stack_depth;
obj3d_glow_state obj3d_glow = {0, 0, {0, 0, 0}, {0, 0, 0}, GLOW_ALPHA_DAY, GLOW_FLICKER, 0, OBJ3D_GLASS_COLOUR};

void obj3d_set_glow_level(int32_t level) { obj3d_glow.level = level; }
void obj3d_set_glow_on(int32_t on) { obj3d_glow.on = on; }

void obj3d_push_state()
{
    if (obj3d_stack_depth >= OBJECT_STACK_MAX) {
        fatal_error("Error - object complexity exceeded normal limits.", OBJ1_PATH, __LINE__);
        return;
    }
    obj3d_drawing.object_to_view = view3d_object_matrix;
    obj3d_stack[obj3d_stack_depth++] = obj3d_drawing;
}

void obj3d_pop_state()
{
    if (obj3d_stack_depth <= 0) {
        fatal_error("Error - attempted to recurse back past start of object stack.", OBJ1_PATH, __LINE__);
        return;
    }
    obj3d_drawing = obj3d_stack[--obj3d_stack_depth];
    view3d_object_matrix = obj3d_drawing.object_to_view;
}

void obj3d_light_normals(const shape_header *shape, const obj_position *position, int32_t count, int32_t *light)
{
    int32_t l[3];
    matrix_apply(&position->matrix, view3d_sun_vector, l);
    const int8_t *n = obj3d_normal_bytes(shape);
    for (int32_t i = 0; i < count; i++)
        light[i] = light_normal(n + 3 * i, l);
}

void obj3d_relight_fixed_shapes()
{
    for (int32_t i = 0; i < OBJ3D_SHAPE_SLOTS; i++) {
        const shape_header *shape = obj3d_shape(i);
        if (shape == nullptr || shape->kind != SHAPE_FIXED_AXIS)
            continue;
        int32_t *table = obj3d_light_table(shape);
        const int8_t *n = obj3d_normal_bytes(shape);
        for (int32_t k = 0; k < obj3d_normal_count_all(shape); k++)
            table[k] = light_normal(n + 3 * k, view3d_sun_vector);
    }
    obj3d_relight_pending = 0;
}

void obj3d_walk_faces(const uint8_t *stream, clip_vertex *vertices, const int32_t *light)
{
    face_walk(object_walker, stream, vertices, light);
}

void obj3d_walk_faces_clipped(const uint8_t *stream, clip_vertex *vertices, const int32_t *light)
{
    face_walk(object_walker_clipped, stream, vertices, light);
}

void obj3d_draw(obj_instance *instance)
{
    const shape_header *shape = obj3d_shape(instance->shape);
    if (shape == nullptr)
        return;
    obj3d_current = instance;
    obj3d_state_bits = instance->state;
    if (shape->kind == SHAPE_ROTATING) {
        obj3d_drawing.scale[0] = instance->scale_x;
        obj3d_drawing.scale[1] = instance->scale_y;
        obj3d_drawing.scale[2] = instance->scale_z;
        obj3d_drawing.scale_flag = instance->scale_flag;
    } else {
        obj3d_drawing.scale_flag = 0;
    }
    int32_t steps = 0;
    shape = obj3d_level_of_detail(shape, instance->distance, &steps);
    const bool rotating = shape->kind == SHAPE_ROTATING;
    if (rotating && obj3d_stack_depth == 0) {
        if (world3d_object_hook != nullptr)
            world3d_object_hook(instance, steps);
        if (shape->sub_objects != 0)
            obj3d_update_tree(instance);
    }
    const obj_position *position = instance->position;
    view3d_world_to_view(position->x, position->z, position->altitude, obj3d_drawing.origin);
    if (rotating) {
        view3d_set_object_matrix(position);
        obj3d_drawing.object_to_view = view3d_object_matrix;
        matrix_transpose(&obj3d_drawing.object_transposed, &position->matrix);
    }
    int32_t visibility = classify_bounds(shape);
    if (visibility == 0)
        return;

    clip_vertex vertices[SHAPE_MAX_VERTICES];
    int32_t light[SHAPE_MAX_NORMALS];
    std::memset(vertices, 0, sizeof vertices);
    std::memset(light, 0, sizeof light);
    const bool clipped = visibility == 1;
    set_glow_and_glass(shape);
    transform_vertices(shape, clipped, vertices);
    const int32_t *lights = light;
    if (!rotating) {
        lights = obj3d_light_table(shape);
    } else if (shape->normals != 0) {
        int32_t count = (view3d_settings.object_level & 2) ? obj3d_normal_count_all(shape) : obj3d_normal_count_low(shape);
        obj3d_light_normals(shape, position, count, light);
    }
    face_walk(clipped ? object_walker_clipped : object_walker, obj3d_data(shape->faces), vertices, lights);
}

int32_t obj3d_scale_by(int32_t v, int32_t factor)
{
    int64_t p = (int64_t)v * factor;
    return (int32_t)(uint32_t)((uint64_t)(p >> 24) + (uint64_t)((p >> 23) & 1));
}

const shape_header *obj3d_level_of_detail(const shape_header *shape, int32_t distance, int32_t *steps)
{
    // A distance equal to a level's keeps it.
    while (shape->lod_distance != -1 && shape->lod_distance < distance) {
        shape = obj3d_shape(shape->lod_next);
        (*steps)++;
    }
    return shape;
}

void obj3d_place_vertex(clip_vertex *v, const int32_t p[3], bool clipped)
{
    v->x = p[0];
    v->depth = p[1];
    v->height = view3d_scale_height(p[2]);
    if (clipped) {
        v->clip = view3d_clip_code(v->x, v->depth, v->height);
        if (v->clip == 0)
            view3d_project(v);
        return;
    }
    // The bounds said the object is inside the view, but the glow animation
    // (or a shadow's rounding) can move vertices past them: the depth is
    // held at 1 or more and the point to all four edges of the viewport.
    if (v->depth < 1)
        v->depth = 1;
    view3d_project(v);
    if (v->sx < view3d_viewport.x)
        v->sx = view3d_viewport.x;
    if (v->sy > view3d_viewport.bottom)
        v->sy = view3d_viewport.bottom;
}

void face_walk(const face_walker &w, const uint8_t *s, clip_vertex *v, const int32_t *light)
{
    auto jump = [](const uint8_t *at) { return at + 2 + obj3d_read_i16(at); };
    while (s != nullptr) {
        uint8_t op = s[0];
        switch (op) {
        case FACE_GROUP:
            s = w.plain(s + 1, v, light);
            break;
        case FACE_GROUP_IF_FRONT:
            s = obj3d_last_facing < 0 ? s + 2 + s[1] : w.detail(s + 2, v, light);
            break;
        case FACE_SPLIT: {
            int32_t k = s[1];
            const uint8_t *after = s + 2 + k;
            obj3d_last_facing = split_facing(s + 2, k, v, w.clipped);
            const bool front = obj3d_last_facing >= 0;
            const uint8_t *a = jump(after + 2), *b = jump(after + 4);
            face_walk(w, front ? a : b, v, light);
            face_walk(w, front ? b : a, v, light);
            s = jump(after);
            break;
        }
        case FACE_IF_STATE:
            if (obj3d_read_u32(s + 1) & obj3d_state_bits)
                face_walk(w, jump(s + 7), v, light);
            s = jump(s + 5);
            break;
        case FACE_EITHER_STATE:
            face_walk(w, obj3d_read_u32(s + 1) & obj3d_state_bits ? jump(s + 7) : jump(s + 9), v, light);
            s = jump(s + 5);
            break;
        case FACE_SELECT_STATE: {
            // An entry past the table (its count is the file's) walks nothing.
            uint32_t entry = (obj3d_state_bits >> s[6]) & obj3d_read_u32(s + 2);
            if (entry < s[1])
                face_walk(w, jump(s + 9 + 2 * entry), v, light);
            s = jump(s + 7);
            break;
        }
        case FACE_CHILD:
            op_child(w, s[1]);
            s += 2;
            break;
        case FACE_END:
            return;
        default:
            w.bad_face_type(op);
            return;
        }
    }
}

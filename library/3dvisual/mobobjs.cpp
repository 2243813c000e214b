// The mobile-object grid: linking, the hooks, the listing of a cell with the
// shadows, the draw entries, and the point, segment and radius queries.
#include "library/3dvisual/mobobjs.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/shadows.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"

namespace {

const char MOBOBJ_PATH[] = "\\library\\3dvisual\\mobobjs";

constexpr int32_t ONE_FOOT = 256;
// Shadows are listed only this near: 2048 ft in depth.
constexpr int32_t SHADOW_FAR_LIMIT = 0x80000;

mobobj_hook insert_hook;
mobobj_hook remove_hook;

// The radius search: the centre and radius, the cell range, the cell being
// walked and the next instance of its list to look at (so that the one
// returned last may be removed and freed between calls).
struct mobobj_search_record {
    bool active;
    int32_t centre[3];
    int32_t radius;
    int32_t first_x, last_x, first_z, last_z;
    int32_t x, z;
    bool in_cell;       // next is valid: the cell's list is being walked
    obj_instance *next; // the next instance of the cell's list, or none
};
mobobj_search_record search;

// Every change of a cell's list (a link or an unlink, or the grid emptied)
// moves the cell's generation on.
uint32_t cell_generation[MOBOBJ_CELLS * MOBOBJ_CELLS];

void cell_changed(int32_t cell) { cell_generation[cell]++; }

// The segment test's copies of a few cells' lists: the solid instances of
// the cell's list, in list order, each with its position and its shape's
// radius, good while the cell's generation stays (a link, an unlink, or a
// linked instance built again with another shape moves it on). A step of a
// thousand rounds walks the few solid objects of their cell instead of
// every round in it; the positions are read where they live, so an object
// moved since the copy is tested where it is now.
struct solid_entry {
    obj_instance *instance;
    const obj_position *position;
    int32_t radius;
};
struct cell_copy {
    int32_t cell = -1;
    uint32_t generation = 0;
    const int32_t *radii = nullptr; // the shapes' radius table the copy was taken with
    std::vector<solid_entry> solid;
};
constexpr int32_t CELL_COPIES = 4;
cell_copy cell_copies[CELL_COPIES];

// The solid instances of a cell's list as they stand.
void solid_list(int32_t cell, std::vector<solid_entry> &out)
{
    out.clear();
    const uint32_t slots = (uint32_t)obj3d_radius_slots;
    for (obj_instance *o = mobobj_cells[cell]; o != nullptr; o = o->cell_next) {
        const uint32_t shape = (uint32_t)o->shape;
        if (shape >= slots || obj3d_radius[shape] < 0 || !(obj3d_shape_table[shape]->flags & SHAPE_SOLID))
            continue;
        out.push_back({o, o->position, obj3d_radius[shape]});
    }
}

#ifndef NDEBUG
bool same_entries(const std::vector<solid_entry> &a, const std::vector<solid_entry> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].instance != b[i].instance || a[i].position != b[i].position || a[i].radius != b[i].radius)
            return false;
    return true;
}
#endif

const std::vector<solid_entry> &cell_solids_now(int32_t cell)
{
    cell_copy &copy = cell_copies[cell & (CELL_COPIES - 1)];
    if (copy.cell != cell || copy.generation != cell_generation[cell] || copy.radii != obj3d_radius) {
        copy.cell = cell;
        copy.generation = cell_generation[cell];
        copy.radii = obj3d_radius;
        solid_list(cell, copy.solid);
    }
#ifndef NDEBUG
    // Checked builds take the list again: a shape changed under a linked
    // instance without mobobj_shape_changed shows here.
    static std::vector<solid_entry> fresh;
    solid_list(cell, fresh);
    if (!same_entries(fresh, copy.solid))
        fatal_error("Mobile object changed shape unannounced.", MOBOBJ_PATH, __LINE__);
#endif
    return copy.solid;
}

const shape_header *own_shape(const obj_instance *instance) { return obj3d_shape(instance->shape); }

bool solid(const obj_instance *instance)
{
    const shape_header *shape = own_shape(instance);
    return shape != nullptr && (shape->flags & SHAPE_SOLID);
}

// Takes the instance out of the list of the cell it was recorded in, head
// included, when it is found there; a search about to look at it steps past
// it. True when it was linked.
bool unlink(obj_instance *instance)
{
    const int32_t recorded = instance->grid_cell;
    instance->grid_cell = 0;
    if (recorded < 1 || recorded > MOBOBJ_CELLS * MOBOBJ_CELLS)
        return false;
    obj_instance *&head = mobobj_cells[recorded - 1];
    obj_instance *p = head;
    while (p != nullptr && p != instance)
        p = p->cell_next;
    if (p == nullptr)
        return false;
    cell_changed(recorded - 1);
    if (search.active && search.in_cell && search.next == instance)
        search.next = instance->cell_next;
    if (instance->cell_previous != nullptr)
        instance->cell_previous->cell_next = instance->cell_next;
    else
        head = instance->cell_next;
    if (instance->cell_next != nullptr)
        instance->cell_next->cell_previous = instance->cell_previous;
    instance->cell_previous = nullptr;
    instance->cell_next = nullptr;
    return true;
}

void search_end() { search = mobobj_search_record{}; }

// Moves the root to (x, z, altitude), relinking it when its cell changes.
void move(obj_instance *instance, int32_t x, int32_t z, int32_t altitude)
{
    obj_position *p = instance->position;
    const bool other_cell = (p->x >> MOBOBJ_CELL_SHIFT) != (x >> MOBOBJ_CELL_SHIFT) ||
                            (p->z >> MOBOBJ_CELL_SHIFT) != (z >> MOBOBJ_CELL_SHIFT);
    if (!other_cell) {
        p->x = x;
        p->z = z;
        p->altitude = altitude;
        return;
    }
    mobobj_remove(instance);
    p->x = x;
    p->z = z;
    p->altitude = altitude;
    mobobj_insert(instance);
}

// ---- Listing ----

int32_t signed_distance(int32_t depth, int32_t x, int32_t z, int32_t altitude)
{
    const int32_t d = approx_dist3(view3d_sub(x, view3d_camera.x), view3d_sub(z, view3d_camera.z),
                                   view3d_sub(altitude, view3d_camera.altitude));
    return depth < 0 ? -d : d;
}

// Which objects of a cell are listed and where their shadows fall.
struct listing_rule {
    bool any;         // anything at all
    int32_t below;    // objects lower than this (or INT32_MAX for all)
    int32_t above;    // objects higher than this (or INT32_MIN for all)
    bool cloud_top;   // shadows on the cloud top, else on the ground
};

listing_rule listing_rule_now()
{
    const view_settings &s = view3d_settings;
    const bool clouds = (s.flags & VIEW_CLOUDS) != 0;
    const int32_t sky = view3d_sky_state;
    listing_rule r{true, INT32_MAX, INT32_MIN, false};
    if (sky == 1 && (clouds || s.cloud_mode == CLOUD_LAYER)) {
        r.any = false;
    } else if (sky == 0) {
        if (clouds)
            r.below = s.cloud_base;
    } else if (clouds || s.cloud_mode != CLOUD_CLEAR) {
        r.above = s.cloud_top;
        r.cloud_top = true;
    }
    return r;
}

// The shadow entry of an object, or null when it has none in reach; *full
// is set when the depth list ran out.
depth_entry *shadow_entry(obj_instance *instance, bool cloud_top, bool *full)
{
    const shape_header *shape = own_shape(instance);
    if (!view3d_shadows_on || shape == nullptr || !(shape->flags & SHAPE_CASTS_SHADOW))
        return nullptr;
    const obj_position *p = instance->position;
    const int32_t under = cloud_top ? view3d_settings.cloud_top : terrain_height(p->x, p->z);
    int32_t point[2];
    shadow_point(p->x, p->z, view3d_sub(p->altitude, under), point);
    int32_t plane = cloud_top ? view3d_settings.cloud_top : terrain_height(point[0], point[1]);
    plane = shadow_plane_below(plane, p->altitude);
    int32_t view[3];
    view3d_world_to_view(point[0], point[1], plane, view);
    const int32_t depth = view[1];
    if (!(view3d_settings.near_limit < depth && depth < SHADOW_FAR_LIMIT))
        return nullptr;
    depth_entry *e = depthlist_alloc();
    if (e == nullptr) {
        *full = true;
        return nullptr;
    }
    e->type = DEPTH_SHADOW;
    e->distance = signed_distance(depth, point[0], point[1], plane);
    e->object.pointer = instance;
    return e;
}

// ---- Boxes ----

// The point in the instance's own axes: its orientation times (point -
// position), the differences and the sums of products formed wide enough
// for any two points, each coordinate rounded.
void local_point(const obj_instance *instance, const int32_t point[3], int64_t out[3])
{
    const obj_position *p = instance->position;
    const int64_t d[3] = {(int64_t)point[0] - p->x, (int64_t)point[1] - p->z, (int64_t)point[2] - p->altitude};
    for (int r = 0; r < 3; r++) {
        __int128 sum = 0;
        for (int c = 0; c < 3; c++)
            sum += (__int128)p->matrix.m[r][c] * d[c];
        out[r] = (int64_t)((sum >> 31) + ((sum >> 30) & 1));
    }
}

bool inside_box(const shape_header *s, const int64_t l[3], bool inclusive)
{
    if (inclusive)
        return s->x_min <= l[0] && l[0] <= s->x_max && s->y_min <= l[1] && l[1] <= s->y_max && s->z_min <= l[2] &&
               l[2] <= s->z_max;
    return s->x_min < l[0] && l[0] < s->x_max && s->y_min < l[1] && l[1] < s->y_max && s->z_min < l[2] &&
           l[2] < s->z_max;
}

int32_t distance_between(const obj_position *p, const int32_t c[3])
{
    return approx_dist3(view3d_sub(p->x, c[0]), view3d_sub(p->z, c[1]), view3d_sub(p->altitude, c[2]));
}

} // namespace

obj_instance *mobobj_cells[MOBOBJ_CELLS * MOBOBJ_CELLS];

void mobobj_search_range(int32_t c, int32_t r, int32_t *first, int32_t *last)
{
    const int64_t cc = c >> MOBOBJ_CELL_SHIFT;
    const int64_t low = ((int64_t)c - r) >> MOBOBJ_CELL_SHIFT, high = ((int64_t)c + r) >> MOBOBJ_CELL_SHIFT;
    *first = (int32_t)std::max<int64_t>(0, std::min(cc, low));
    *last = (int32_t)std::min<int64_t>(MOBOBJ_CELLS - 1, std::max(cc, high));
}

void mobobj_shape_changed(const obj_instance *instance)
{
    const int32_t recorded = instance->grid_cell;
    if (recorded >= 1 && recorded <= MOBOBJ_CELLS * MOBOBJ_CELLS)
        cell_changed(recorded - 1);
}

void mobobj_set_insert_hook(mobobj_hook hook) { insert_hook = hook; }
void mobobj_set_remove_hook(mobobj_hook hook) { remove_hook = hook; }

void mobobj_init()
{
    std::fill(std::begin(mobobj_cells), std::end(mobobj_cells), nullptr);
    for (int32_t cell = 0; cell < MOBOBJ_CELLS * MOBOBJ_CELLS; cell++)
        cell_changed(cell);
    mobobj_clear_hooks();
}

void mobobj_clear_hooks()
{
    insert_hook = nullptr;
    remove_hook = nullptr;
    search_end();
}

obj_instance *mobobj_insert(obj_instance *instance)
{
    unlink(instance);
    const obj_position *p = instance->position;
    if (!mobobj_on_map(p->x, p->z))
        return instance;
    const int32_t cell = mobobj_cell_index(p->x, p->z);
    obj_instance *&head = mobobj_cells[cell];
    cell_changed(cell);
    instance->cell_previous = nullptr;
    instance->cell_next = head;
    if (head != nullptr)
        head->cell_previous = instance;
    head = instance;
    instance->grid_cell = cell + 1;
    return insert_hook != nullptr ? insert_hook(instance) : instance;
}

obj_instance *mobobj_remove(obj_instance *instance)
{
    const obj_position *p = instance->position;
    const int32_t recorded = instance->grid_cell;
    const bool linked = unlink(instance);
    if (!mobobj_on_map(p->x, p->z))
        return instance;
    const bool in_own_cell = linked && recorded == mobobj_cell_index(p->x, p->z) + 1;
    if (!in_own_cell && !(instance->flags & MOBOBJ_REMOVE_ANYWAY))
        return instance;
    return remove_hook != nullptr ? remove_hook(instance) : instance;
}

void mobobj_move_by(obj_instance *instance, int32_t dx, int32_t dz, int32_t daltitude)
{
    const obj_position *p = instance->position;
    move(instance, view3d_add(p->x, dx), view3d_add(p->z, dz), view3d_add(p->altitude, daltitude));
}

void mobobj_move_to(obj_instance *instance, int32_t x, int32_t z, int32_t altitude)
{
    move(instance, x, z, altitude);
}

void mobobj_add_cell()
{
    const listing_rule rule = listing_rule_now();
    if (!rule.any)
        return;
    const view_settings &s = view3d_settings;
    for (obj_instance *o = mobobj_cells[world3d_cell.x * MOBOBJ_CELLS + world3d_cell.z]; o != nullptr; o = o->cell_next) {
        const obj_position *p = o->position;
        if (!(p->altitude < rule.below && p->altitude > rule.above))
            continue;
        int32_t view[3];
        view3d_world_to_view(p->x, p->z, p->altitude, view);
        const int32_t depth = view[1];
        if (!(s.near_limit < depth && depth < s.far_limit))
            continue;
        depth_entry *e = depthlist_alloc();
        if (e == nullptr)
            return;
        e->type = DEPTH_MOBILE_OBJECT;
        e->distance = signed_distance(depth, p->x, p->z, p->altitude);
        e->object.pointer = o;
        bool full = false;
        depth_entry *shadow = shadow_entry(o, rule.cloud_top, &full);
        if (full)
            return;
        // On the ground the shadow goes in first; on the cloud top, after.
        if (shadow != nullptr && !rule.cloud_top)
            depthlist_insert(shadow);
        depthlist_insert(e);
        if (shadow != nullptr && rule.cloud_top)
            depthlist_insert(shadow);
    }
}

void mobobj_draw_entry(depth_entry *entry)
{
    obj_instance *instance = static_cast<obj_instance *>(entry->object.pointer);
    if (instance == view3d_settings.hidden_instance && !(view3d_settings.flags & VIEW_SHOW_HIDDEN))
        return;
    instance->distance = entry->distance;
    obj3d_draw(instance);
}

void mobobj_draw_shadow_entry(depth_entry *entry)
{
    obj_instance *instance = static_cast<obj_instance *>(entry->object.pointer);
    instance->distance = entry->distance;
    shadow_draw_object(instance);
}

obj_instance *mobobj_point_hit(const int32_t point[3], const obj_instance *skip1, const obj_instance *skip2)
{
    if (!mobobj_on_map(point[0], point[1]))
        return nullptr;
    for (obj_instance *o = mobobj_cells[mobobj_cell_index(point[0], point[1])]; o != nullptr; o = o->cell_next) {
        if (o == skip1 || o == skip2 || !solid(o))
            continue;
        if (distance_between(o->position, point) < own_shape(o)->radius)
            return o;
    }
    return nullptr;
}

obj_instance *mobobj_segment_hit(const int32_t a[3], const int32_t b[3], const obj_instance *skip1,
                                 const obj_instance *skip2)
{
    if (!mobobj_on_map(a[0], a[1]) || !mobobj_on_map(b[0], b[1]))
        return nullptr;
    const int32_t x0 = std::min(a[0], b[0]) >> MOBOBJ_CELL_SHIFT, x1 = std::max(a[0], b[0]) >> MOBOBJ_CELL_SHIFT;
    const int32_t z0 = std::min(a[1], b[1]) >> MOBOBJ_CELL_SHIFT, z1 = std::max(a[1], b[1]) >> MOBOBJ_CELL_SHIFT;
    // The segment's box; an object whose centre lies beyond it by more than
    // its shape's radius cannot be hit. Only the cells' solid objects are
    // looked at (their copies hold the radius), the box with the radius
    // first, the distance only for what it lets through.
    int64_t low[3], high[3];
    for (int k = 0; k < 3; k++) {
        low[k] = std::min(a[k], b[k]);
        high[k] = std::max(a[k], b[k]);
    }
    obj_instance *best = nullptr;
    int32_t best_distance = 0x7FFFFFFF;
    for (int32_t x = x0; x <= x1; x++) {
        for (int32_t z = z0; z <= z1; z++) {
            for (const solid_entry &e : cell_solids_now(x * MOBOBJ_CELLS + z)) {
                const int32_t radius = e.radius;
                const obj_position *p = e.position;
                if (p->x < low[0] - radius || p->x > high[0] + radius || p->z < low[1] - radius ||
                    p->z > high[1] + radius || p->altitude < low[2] - radius || p->altitude > high[2] + radius)
                    continue;
                if (e.instance == skip1 || e.instance == skip2)
                    continue;
                const int32_t q[3] = {p->x, p->z, p->altitude};
                const int32_t t = dist_point_to_segment(a, b, q);
                if (t < radius && t < best_distance) {
                    best = e.instance;
                    best_distance = t;
                }
            }
        }
    }
    return best;
}

obj_instance *mobobj_search(const int32_t centre[3], int32_t radius, int32_t continue_flag)
{
    if (continue_flag != 0) {
        if (!search.active) {
            fatal_error("Attempted to continue completed search.", MOBOBJ_PATH, __LINE__);
            return nullptr;
        }
    } else {
        if (!mobobj_on_map(centre[0], centre[1]))
            return nullptr;
        search_end();
        search.centre[0] = centre[0];
        search.centre[1] = centre[1];
        search.centre[2] = centre[2];
        search.radius = radius;
        mobobj_search_range(centre[0], radius, &search.first_x, &search.last_x);
        mobobj_search_range(centre[1], radius, &search.first_z, &search.last_z);
        search.x = search.first_x;
        search.z = search.first_z;
        search.active = true;
    }
    while (search.x <= search.last_x) {
        if (!search.in_cell) {
            search.next = mobobj_cells[search.x * MOBOBJ_CELLS + search.z];
            search.in_cell = true;
        }
        while (search.next != nullptr) {
            obj_instance *o = search.next;
            search.next = o->cell_next;
            if (distance_between(o->position, search.centre) < search.radius)
                return o;
        }
        search.in_cell = false;
        if (++search.z > search.last_z) {
            search.z = search.first_z;
            search.x++;
        }
    }
    search.active = false;
    return nullptr;
}

obj_instance *mobobj_point_in_tree(obj_instance *instance, const int32_t point[3])
{
    const shape_header *shape = own_shape(instance);
    if (shape != nullptr) {
        int64_t l[3];
        local_point(instance, point, l);
        if (inside_box(shape, l, false))
            return instance;
    }
    if (instance->children == nullptr)
        return nullptr;
    for (int32_t i = 0; i < instance->child_count; i++) {
        obj_instance *child = instance->children[i];
        if (child == nullptr)
            continue;
        obj_instance *hit = mobobj_point_in_tree(child, point);
        if (hit != nullptr)
            return hit;
    }
    return nullptr;
}

int32_t mobobj_point_in_box(const obj_instance *instance, const int32_t point[3])
{
    const shape_header *shape = own_shape(instance);
    if (shape == nullptr)
        return 0;
    int64_t l[3];
    local_point(instance, point, l);
    return inside_box(shape, l, true) ? 1 : 0;
}

// Ground objects: loading and checking "GNDOBJS.BIN", listing a cell,
// drawing an entry, the damaged shapes, and the point, segment, radius and
// exact-position queries over both layers. The map symbols are in
// gndmap.cpp.
#include "library/3dvisual/gndobjs.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/gndlayer.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "library/maths/matrix.h"
#include "library/os/file.h"
#include "library/system/memory.h"

namespace {

// Passed with __LINE__ to the memory, file and error calls.
const char GNDOBJS_PATH[] = "\\library\\3dvisual\\gndobjs";
// Joined to the world's directory by world3d_world_path.
const char GNDOBJS_FILE[] = "GNDOBJS.BIN";

// The bytes of one entry in the file, also copied into gndobj_entry when the file is checked.
constexpr int32_t ENTRY_BYTES = 12;
// Widens the stored heading to a full 32-bit angle.
constexpr int HEADING_SHIFT = 16;

// The shapes whose entries get GNDOBJ_SPECIAL at load: roads, embankments,
// inclines, the disused runway, coal and blast walls, the floodlight tower.
constexpr int32_t special_shapes[] = {125, 127, 387, 441, 442, 482, 483, 505, 890, 906, 908};

// Owns the loaded file; every gndobj_cells list points into it, so it is freed only together with
// clearing them.
uint8_t *file_block;

// The radius search.
enum : int32_t { SEARCH_INVALID = 0, SEARCH_STATIC = 1, SEARCH_MISSION = 2, SEARCH_COMPLETED = 3 };
struct gndobj_search_record {
    int32_t state;
    int32_t centre[3];
    int32_t radius;
    // The cell range from mobobj_search_range, with x as the outer loop and z as the inner one.
    int32_t first_x, last_x, first_z, last_z;
    int32_t x, z;
    // Advanced past each hit, so a continued search resumes after it.
    int32_t index; // the next entry of the current list
};
// Starting a new search overwrites this record, so only one search can run at a time.
gndobj_search_record search;

bool is_special(int32_t shape)
{
    return std::find(std::begin(special_shapes), std::end(special_shapes), shape) != std::end(special_shapes);
}

// Both readers copy through memcpy, so the offsets and counts need no alignment.
int32_t read_i32(const uint8_t *p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

int32_t read_i16(const uint8_t *p)
{
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The file's rules (see the header); false after the first broken one was
// reported.
bool check_file(const uint8_t *block, int32_t length)
{
    // The table holds one 32-bit offset per cell.
    if (length < GNDOBJ_FILE_TABLE_BYTES) {
        fatal_error("%s is %d bytes, shorter than its table of %d offsets.", GNDOBJS_PATH, __LINE__, GNDOBJS_FILE,
                    length, GNDOBJ_CELLS * GNDOBJ_CELLS);
        return false;
    }
    // Cells are laid out x-major, as in gndobj_layer_list.
    for (int32_t cell = 0; cell < GNDOBJ_CELLS * GNDOBJ_CELLS; cell++) {
        const int32_t cx = cell / GNDOBJ_CELLS, cz = cell % GNDOBJ_CELLS;
        const int32_t offset = read_i32(block + 4 * cell);
        // An offset of 0 marks a cell with no list.
        if (offset == 0)
            continue;
        // An offset must be non-negative, even, and leave room for the two-byte count. The sums
        // are formed in 64 bits so they cannot wrap.
        if (offset < 0 || offset % 2 != 0 || (int64_t)offset + 2 > length) {
            fatal_error("%s: the list of cell %d, %d at %d lies outside the file.", GNDOBJS_PATH, __LINE__,
                        GNDOBJS_FILE, cx, cz, offset);
            return false;
        }
        const int32_t count = read_i16(block + offset);
        // For example, offset 100 with count 3 needs a file of at least 100 + 2 + 36 = 138 bytes.
        if (count < 0 || (int64_t)offset + 2 + (int64_t)ENTRY_BYTES * count > length) {
            fatal_error("%s: the list of cell %d, %d holds %d objects, which do not fit in the file.", GNDOBJS_PATH,
                        __LINE__, GNDOBJS_FILE, cx, cz, count);
            return false;
        }
        for (int32_t k = 0; k < count; k++) {
            gndobj_entry e;
            std::memcpy(&e, block + offset + 2 + ENTRY_BYTES * k, ENTRY_BYTES);
            // Shape 0 passes, because it marks an entry that stands for no object.
            if (e.shape != 0 && obj3d_shape(e.shape) == nullptr) {
                fatal_error("%s: object %d of cell %d, %d is of shape %d, which is not loaded.", GNDOBJS_PATH,
                            __LINE__, GNDOBJS_FILE, k, cx, cz, e.shape);
                return false;
            }
            // Each in-cell coordinate must be below GNDOBJ_IN_CELL_LIMIT.
            if (e.x >= GNDOBJ_IN_CELL_LIMIT || e.z >= GNDOBJ_IN_CELL_LIMIT) {
                fatal_error("%s: object %d of cell %d, %d stands outside its cell at %d, %d.", GNDOBJS_PATH, __LINE__,
                            GNDOBJS_FILE, k, cx, cz, e.x, e.z);
                return false;
            }
        }
    }
    return true;
}

// Clears every cell, so no list points into the freed block.
void forget_file()
{
    memory_free(file_block, GNDOBJS_PATH, __LINE__);
    file_block = nullptr;
    std::fill(std::begin(gndobj_cells), std::end(gndobj_cells), gndobj_list{nullptr, 0});
}

// The side table of the checked block, and the special flags.
void publish(uint8_t *block)
{
    // Runs only on a checked block, so every offset and count is known to fit. Cells with offset 0
    // keep the empty list that forget_file left.
    for (int32_t cell = 0; cell < GNDOBJ_CELLS * GNDOBJ_CELLS; cell++) {
        const int32_t offset = read_i32(block + 4 * cell);
        if (offset == 0)
            continue;
        gndobj_list &list = gndobj_cells[cell];
        list.entries = reinterpret_cast<gndobj_entry *>(block + offset + 2);
        list.count = read_i16(block + offset);
        // Special flags are written into the loaded block itself.
        for (int32_t k = 0; k < list.count; k++)
            if (is_special(list.entries[k].shape))
                list.entries[k].flags |= GNDOBJ_SPECIAL;
    }
}

// The shape record of an entry that stands for an object, or null (shape 0,
// or a shape not loaded).
const shape_header *standing_shape(const gndobj_entry &e) { return e.shape != 0 ? obj3d_shape(e.shape) : nullptr; }

// The entry's shape, only if it is marked SHAPE_SOLID; the hit tests consider only these.
const shape_header *solid_shape(const gndobj_entry &e)
{
    const shape_header *s = standing_shape(e);
    return s != nullptr && (s->flags & SHAPE_SOLID) ? s : nullptr;
}

// Ground objects stand at height 0, so the third coordinate is always 0.
void write_position(int32_t cell_x, int32_t cell_z, const gndobj_entry &e, int32_t out[3])
{
    out[0] = gndobj_world_x(cell_x, e);
    out[1] = gndobj_world_z(cell_z, e);
    out[2] = 0;
}

// The next entry of the search from its place, or null when its range is
// done; the search state follows the walk.
gndobj_entry *search_next(int32_t hit[3])
{
    // The list is fetched again on each call from the current cell and layer.
    gndobj_search_record &s = search;
    while (s.x <= s.last_x) {
        const gndobj_list list = gndobj_layer_list(s.state == SEARCH_STATIC ? GNDOBJ_STATIC : GNDOBJ_MISSION, s.x, s.z);
        while (s.index < list.count) {
            gndobj_entry &e = list.entries[s.index++];
            if (standing_shape(e) == nullptr)
                continue;
            const int32_t x = gndobj_world_x(s.x, e), z = gndobj_world_z(s.z, e);
            // The horizontal offsets and the centre's own height give an approximate 3D distance,
            // which must be below the radius.
            if (approx_dist3(view3d_sub(x, s.centre[0]), view3d_sub(z, s.centre[1]), s.centre[2]) < s.radius) {
                write_position(s.x, s.z, e, hit);
                return &e;
            }
        }
        // After the static list the same cell's mission list follows. After that, z moves on; when
        // it passes last_z it wraps to first_z and x advances.
        s.index = 0;
        if (s.state == SEARCH_STATIC) {
            s.state = SEARCH_MISSION;
            continue;
        }
        s.state = SEARCH_STATIC;
        if (++s.z > s.last_z) {
            s.z = s.first_z;
            s.x++;
        }
    }
    // The range is used up, and continuing from here is an error.
    s.state = SEARCH_COMPLETED;
    return nullptr;
}

} // namespace

// The static layer: one list per cell, pointing into file_block and empty when no file is loaded.
gndobj_list gndobj_cells[GNDOBJ_CELLS * GNDOBJ_CELLS];

void gndobj_load()
{
    // The old lists are dropped and any search is invalidated before loading, so no stale entry is
    // reached.
    forget_file();
    search.state = SEARCH_INVALID;
    char path[256];
    world3d_world_path(path, sizeof path, GNDOBJS_FILE);
    int32_t length = 0;
    uint8_t *block = static_cast<uint8_t *>(file_load_variable(path, &length, GNDOBJS_PATH, __LINE__));
    if (block == nullptr) {
        // On a failed read or a failed check, the cells stay empty.
        fatal_error("Cannot read %s", GNDOBJS_PATH, __LINE__, path);
        return;
    }
    if (!check_file(block, length)) {
        memory_free(block, GNDOBJS_PATH, __LINE__);
        return;
    }
    // Published only after the whole file has passed its check.
    file_block = block;
    publish(block);
}

void gndobj_free()
{
    forget_file();
    // A zeroed record has state SEARCH_INVALID.
    search = {};
}

// Queues both layers' standing objects of world3d_cell whose view depth lies strictly between the
// near and far limits. When the depth list runs out, the rest of the cell is dropped.
void gndobj_add_cell()
{
    const view_settings &s = view3d_settings;
    const int32_t cx = world3d_cell.x, cz = world3d_cell.z;
    for (int32_t layer : {GNDOBJ_STATIC, GNDOBJ_MISSION}) {
        const gndobj_list list = gndobj_layer_list(layer, cx, cz);
        for (int32_t k = 0; k < list.count; k++) {
            const gndobj_entry &e = list.entries[k];
            if (standing_shape(e) == nullptr)
                continue;
            const int32_t x = gndobj_world_x(cx, e), z = gndobj_world_z(cz, e);
            int32_t view[3];
            view3d_world_to_view(x, z, 0, view);
            const int32_t depth = view[1];
            if (!(s.near_limit < depth && depth < s.far_limit))
                continue;
            depth_entry *d = depthlist_alloc();
            if (d == nullptr)
                return;
            // The sort distance is the 3D distance from the camera, negated when the object lies
            // behind the view plane.
            const int32_t distance = approx_dist3(view3d_sub(x, view3d_camera.x), view3d_sub(z, view3d_camera.z),
                                                  view3d_sub(0, view3d_camera.altitude));
            d->type = DEPTH_GROUND_OBJECT;
            d->distance = depth < 0 ? -distance : distance;
            d->object.value = e.shape;
            // gndobj_draw reads these words back: x, z, the widened heading, the side-specific
            // flag, then the state.
            d->words[0].value = x;
            d->words[1].value = z;
            d->words[2].value = (int32_t)((uint32_t)e.heading << HEADING_SHIFT);
            d->words[3].value = (e.flags & GNDOBJ_SIDE_SPECIFIC) ? 1 : 0;
            d->words[4].value = e.state;
            depthlist_insert(d);
        }
    }
}

// Places the object at ground level, turned by its heading only when the shape rotates, and draws
// it with its state and side flag.
void gndobj_draw(depth_entry *entry)
{
    obj_position position{};
    position.x = entry->words[0].value;
    position.z = entry->words[1].value;
    position.altitude = 0;
    const int32_t shape = entry->object.value;
    const shape_header *record = obj3d_shape(shape);
    if (record != nullptr && record->kind == SHAPE_ROTATING)
        matrix_rotation_z((uint32_t)entry->words[2].value, &position.matrix);
    else
        matrix_identity(&position.matrix);
    obj_instance instance{};
    instance.shape = shape;
    instance.distance = entry->distance;
    instance.position = &position;
    instance.state = (uint32_t)entry->words[4].value;
    instance.flags = entry->words[3].value ? OBJ_INSTANCE_GROUND_SPECIAL : 0;
    obj3d_draw(&instance);
}

void gndobj_set_damaged_shape(gndobj_entry *entry)
{
    const shape_header *shape = standing_shape(*entry);
    if (shape == nullptr)
        return;
    // A damaged shape of -1 turns the entry into shape 0, after which every query and the drawing
    // skip it.
    entry->shape = (uint16_t)(shape->damaged == -1 ? 0 : shape->damaged);
}

// Tests only the cell holding the point, static layer first, and returns the first solid object
// whose height reaches the point and whose approximate horizontal distance is within its radius.
// Off-map points and points above obj3d_max_height find nothing.
gndobj_entry *gndobj_point_hit(const int32_t point[3], int32_t hit[3], const gndobj_entry *skip)
{
    if (!mobobj_on_map(point[0], point[1]) || point[2] > obj3d_max_height)
        return nullptr;
    const int32_t cx = point[0] >> GNDOBJ_CELL_SHIFT, cz = point[1] >> GNDOBJ_CELL_SHIFT;
    for (int32_t layer : {GNDOBJ_STATIC, GNDOBJ_MISSION}) {
        const gndobj_list list = gndobj_layer_list(layer, cx, cz);
        for (int32_t k = 0; k < list.count; k++) {
            gndobj_entry &e = list.entries[k];
            const shape_header *s = solid_shape(e);
            if (&e == skip || s == nullptr || s->height < point[2])
                continue;
            const int32_t dx = view3d_sub(gndobj_world_x(cx, e), point[0]);
            const int32_t dz = view3d_sub(gndobj_world_z(cz, e), point[1]);
            if (approx_dist2(dx, dz) < s->radius) {
                write_position(cx, cz, e, hit);
                return &e;
            }
        }
    }
    return nullptr;
}

gndobj_entry *gndobj_segment_hit(const int32_t a[3], const int32_t b[3], int32_t hit[3], const gndobj_entry *skip)
{
    if (!mobobj_on_map(a[0], a[1]) || !mobobj_on_map(b[0], b[1]))
        return nullptr;
    if (a[2] > obj3d_max_height && b[2] > obj3d_max_height)
        return nullptr;
    // An object counts if it reaches the segment's lower end.
    const int32_t lowest = std::min(a[2], b[2]);
    const int32_t x0 = std::min(a[0], b[0]) >> GNDOBJ_CELL_SHIFT, x1 = std::max(a[0], b[0]) >> GNDOBJ_CELL_SHIFT;
    const int32_t z0 = std::min(a[1], b[1]) >> GNDOBJ_CELL_SHIFT, z1 = std::max(a[1], b[1]) >> GNDOBJ_CELL_SHIFT;
    gndobj_entry *best = nullptr;
    // Set to the largest int32_t, so the first candidate within its radius is taken.
    int32_t best_distance = 0x7FFFFFFF;
    for (int32_t cx = x0; cx <= x1; cx++) {
        for (int32_t cz = z0; cz <= z1; cz++) {
            for (int32_t layer : {GNDOBJ_STATIC, GNDOBJ_MISSION}) {
                const gndobj_list list = gndobj_layer_list(layer, cx, cz);
                for (int32_t k = 0; k < list.count; k++) {
                    gndobj_entry &e = list.entries[k];
                    const shape_header *s = solid_shape(e);
                    if (&e == skip || s == nullptr || s->height < lowest)
                        continue;
                    int32_t q[3];
                    write_position(cx, cz, e, q);
                    bool outside = false;
                    for (int axis = 0; axis < 2; axis++) {
                        // Each axis of the segment's box is widened by the radius in 64 bits,
                        // which cheaply rejects objects that cannot be near the segment.
                        const int64_t low = (int64_t)std::min(a[axis], b[axis]) - s->radius;
                        const int64_t high = (int64_t)std::max(a[axis], b[axis]) + s->radius;
                        outside = outside || q[axis] < low || q[axis] > high;
                    }
                    if (outside)
                        continue;
                    const int32_t t = dist_point_to_segment(a, b, q);
                    // The nearest object wins; on equal distances the first one found stays.
                    if (t < s->radius && t < best_distance) {
                        best = &e;
                        best_distance = t;
                        hit[0] = q[0];
                        hit[1] = q[1];
                        hit[2] = 0;
                    }
                }
            }
        }
    }
    return best;
}

gndobj_entry *gndobj_search(const int32_t centre[3], int32_t radius, int32_t hit[3], int32_t continue_flag)
{
    // A continued search resumes the running walk, and continuing an invalid or finished search is
    // reported as fatal.
    if (continue_flag != 0) {
        switch (search.state) {
        case SEARCH_INVALID:
            fatal_error("Attempted to continue invalid search.", GNDOBJS_PATH, __LINE__);
            return nullptr;
        case SEARCH_COMPLETED:
            fatal_error("Attempted to continue completed search.", GNDOBJS_PATH, __LINE__);
            return nullptr;
        case SEARCH_STATIC:
        case SEARCH_MISSION:
            return search_next(hit);
        default:
            fatal_error("Invalid search type.", GNDOBJS_PATH, __LINE__);
            return nullptr;
        }
    }
    // A centre whose height exceeds the radius cannot reach the ground, so no search starts.
    if (!mobobj_on_map(centre[0], centre[1]) || radius < centre[2])
        return nullptr;
    // The previous search's place is cleared before the new one is set up.
    search = gndobj_search_record{};
    for (int k = 0; k < 3; k++)
        search.centre[k] = centre[k];
    search.radius = radius;
    mobobj_search_range(centre[0], radius, &search.first_x, &search.last_x);
    mobobj_search_range(centre[1], radius, &search.first_z, &search.last_z);
    search.x = search.first_x;
    search.z = search.first_z;
    search.state = SEARCH_STATIC;
    return search_next(hit);
}

// Finds a standing entry at exactly the position's in-cell coordinates, static layer first.
gndobj_entry *gndobj_find_at(const int32_t position[3])
{
    if (!mobobj_on_map(position[0], position[1]))
        return nullptr;
    const int32_t cx = position[0] >> GNDOBJ_CELL_SHIFT, cz = position[1] >> GNDOBJ_CELL_SHIFT;
    // Shifting the world coordinate right by 8 undoes the 256-unit step that gndobj_world_x
    // applies to e.x.
    const uint32_t x = ((uint32_t)position[0] >> 8) & (GNDOBJ_IN_CELL_LIMIT - 1);
    const uint32_t z = ((uint32_t)position[1] >> 8) & (GNDOBJ_IN_CELL_LIMIT - 1);
    for (int32_t layer : {GNDOBJ_STATIC, GNDOBJ_MISSION}) {
        const gndobj_list list = gndobj_layer_list(layer, cx, cz);
        for (int32_t k = 0; k < list.count; k++) {
            gndobj_entry &e = list.entries[k];
            if (standing_shape(e) != nullptr && e.x == x && e.z == z)
                return &e;
        }
    }
    return nullptr;
}

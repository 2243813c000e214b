// Object instance trees: building, freeing, propagation and scale.
#include "library/3dvisual/3dbuild.h"

#include <cmath>
#include <cstring>

#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/system/memory.h"

namespace {

const char BUILD_PATH[] = "\\library\\3dvisual\\3dbuild";

// Rounds n up to a multiple of a, for example align_up(13, 8) gives 16; a must not be 0.
size_t align_up(size_t n, size_t a) { return (n + a - 1) / a * a; }

// The sum is taken in unsigned arithmetic so that overflow wraps instead of being undefined:
// 0x7FFFFFFF plus 1 gives 0x80000000.
int32_t wrap_add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }

// An 8.24 factor applied: the 64-bit product shifted right 24, rounded by
// the highest bit shifted out.
int32_t scale_by(int32_t v, int32_t factor)
{
    int64_t p = (int64_t)v * factor;
    // Example: v = 3 and factor 0x800000 (0.5) give p = 0x1800000; p >> 24 is 1 and bit 23 is set,
    // so 1.5 rounds up to 2.
    return (int32_t)(uint32_t)((uint64_t)(p >> 24) + (uint64_t)((p >> 23) & 1));
}

// The next shape of the caller's list.
int32_t take_part(obj3d_part_list *list, int32_t shape)
{
    if (list == nullptr || list->shapes == nullptr) {
        fatal_error("Variable sub-object list is a NULL pointer.", BUILD_PATH, __LINE__);
        return 0;
    }
    // Each 0 returned from this function makes the caller leave that part out.
    if (list->count <= 0) {
        fatal_error("Variable sub-object list is too short for shape %d.", BUILD_PATH, __LINE__, shape);
        return 0;
    }
    // Taking an entry shrinks the shared list, so the next sub-object of shape 0 anywhere later in
    // the depth-first build takes the next entry.
    list->count--;
    return *list->shapes++;
}

void propagate(const obj_instance *parent)
{
    const obj_position *p = parent->position;
    for (int32_t i = 0; i < parent->child_count; i++) {
        obj_instance *child = parent->children[i];
        if (child == nullptr)
            continue;
        const obj_position *local = child->local;
        int32_t a = local->x, b = local->z, c = local->altitude;
        // Scale touches only the local offset, never the local matrix.
        if (child->scale_flag) {
            a = scale_by(a, child->scale_x);
            b = scale_by(b, child->scale_y);
            c = scale_by(c, child->scale_z);
        }
        obj_position *out = child->position;
        const int32_t(*m)[3] = p->matrix.m;
        // The offset turned from the parent's axes into world axes.
        out->x = wrap_add(p->x, fixed_reduce(fixed_product(a, m[0][0]) + fixed_product(b, m[1][0]) + fixed_product(c, m[2][0])));
        out->z = wrap_add(p->z, fixed_reduce(fixed_product(a, m[0][1]) + fixed_product(b, m[1][1]) + fixed_product(c, m[2][1])));
        out->altitude = wrap_add(p->altitude, fixed_reduce(fixed_product(a, m[0][2]) + fixed_product(b, m[1][2]) +
                                                            fixed_product(c, m[2][2])));
        matrix_multiply(&local->matrix, &p->matrix, &out->matrix);
        // Recursing after the child's own position is written lets the grandchildren build on it.
        propagate(child);
    }
}

// A scale factor of 8.24 from a double, held to the word's range (NaN
// gives 0).
int32_t scale_factor(double f)
{
    // Example: 1.5 gives 25165824 (0x1800000); values beyond the signed word are clamped to its
    // ends.
    double scaled = f * 16777216.0;
    if (std::isnan(scaled))
        return 0;
    if (scaled >= 2147483647.0)
        return 0x7FFFFFFF;
    if (scaled <= -2147483648.0)
        return (int32_t)0x80000000;
    return (int32_t)scaled;
}

void set_scale(obj_instance *node, int32_t sx, int32_t sy, int32_t sz)
{
    node->scale_flag = 1;
    node->scale_x = sx;
    node->scale_y = sy;
    node->scale_z = sz;
    // Every node of the subtree gets the same three factors, and scale_flag is set on each one.
    for (int32_t i = 0; i < node->child_count; i++)
        if (node->children[i] != nullptr)
            set_scale(node->children[i], sx, sy, sz);
}

} // namespace

obj_instance *obj3d_build_tree(int32_t shape, obj_instance *node, obj_position *position, obj3d_part_list *list,
                               int32_t root)
{
    const shape_header *record = obj3d_shape(shape);
    // A shape with no record is built with no sub-objects.
    int32_t m = record != nullptr ? obj3d_sub_object_count(record) : 0;

    // One block: the node, its position, the child's local placement and the
    // child array, each part that is needed.
    size_t node_at = 0, size = 0;
    // Offsets are laid out even for parts that are not needed; size only grows past the parts that
    // are. Example: a root with a caller node and position block and two sub-objects needs only
    // the child array, 16 bytes with 8-byte pointers at offset 0.
    if (node == nullptr)
        size = sizeof(obj_instance);
    size_t position_at = align_up(size, alignof(obj_position));
    if (position == nullptr)
        size = position_at + sizeof(obj_position);
    size_t local_at = align_up(size, alignof(obj_position));
    if (!root)
        size = local_at + sizeof(obj_position);
    size_t children_at = align_up(size, alignof(obj_instance *));
    if (m > 0)
        size = children_at + (size_t)m * sizeof(obj_instance *);
    // When nothing is needed no memory is taken, and allocation stays null so that freeing the
    // node frees nothing.
    uint8_t *block = size > 0 ? static_cast<uint8_t *>(memory_alloc((uint32_t)size, BUILD_PATH, __LINE__)) : nullptr;
    if (size > 0 && block == nullptr)
        return node;
    if (node == nullptr)
        node = reinterpret_cast<obj_instance *>(block + node_at);
    node->allocation = block;
    node->position = position != nullptr ? position : reinterpret_cast<obj_position *>(block + position_at);
    node->local = root ? nullptr : reinterpret_cast<obj_position *>(block + local_at);
    node->children = m > 0 ? reinterpret_cast<obj_instance **>(block + children_at) : nullptr;

    node->distance = 0;
    node->scale_x = node->scale_y = node->scale_z = 0;
    node->scale_flag = 0;
    node->child_count = m;
    node->shape = shape;
    // A root keeps its caller's owner kind; only children are reset.
    if (!root)
        node->owner_kind = 0;
    // Only bit 4 is cleared; the other flag bits are left as the caller set them.
    node->flags &= (uint8_t)~OBJ_INSTANCE_GROUND_SPECIAL;

    for (int32_t i = 0; i < m; i++) {
        const shape_sub_object *slot = obj3d_sub_object(record, i);
        int32_t s = slot->shape;
        // A slot of shape 0 takes its shape from the caller's list; a list entry of 0 leaves the
        // child empty.
        if (s == 0)
            s = take_part(list, shape);
        if (s == 0) {
            node->children[i] = nullptr;
            continue;
        }
        // A child is built with no node and no position block, so its own block holds its node,
        // its position and its local placement, which are filled from the slot.
        obj_instance *child = obj3d_build_tree(s, nullptr, nullptr, list, 0);
        child->local->x = slot->offset[0];
        child->local->z = slot->offset[1];
        child->local->altitude = slot->offset[2];
        std::memcpy(child->local->matrix.m, slot->matrix, sizeof slot->matrix);
        node->children[i] = child;
    }
    return node;
}

obj_instance *obj3d_build_instance(int32_t shape, obj_instance *node, obj_position *position,
                                   const obj3d_part_list *list)
{
    // The list is copied, so entries are taken from the copy and the caller's list is left
    // unchanged.
    obj3d_part_list remaining{};
    if (list != nullptr)
        remaining = *list;
    obj_instance *root = obj3d_build_tree(shape, node, position, list != nullptr ? &remaining : nullptr, 1);
    // The caller's node may be linked in the grid with its old shape.
    if (node != nullptr)
        mobobj_shape_changed(node);
    return root;
}

void obj3d_free_instance(obj_instance *root)
{
    // Children go first because the child array lives in this node's block, which is freed last.
    for (int32_t i = 0; i < root->child_count; i++) {
        if (root->children[i] == nullptr)
            continue;
        obj3d_free_instance(root->children[i]);
        root->children[i] = nullptr;
    }
    if (root->allocation != nullptr)
        memory_free(root->allocation, BUILD_PATH, __LINE__);
}

void obj3d_update_tree(obj_instance *root) { propagate(root); }

void obj3d_set_scale(obj_instance *root, double sx, double sy, double sz)
{
    set_scale(root, scale_factor(sx), scale_factor(sy), scale_factor(sz));
}

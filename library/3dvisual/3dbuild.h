// Object instance trees: an instance names a shape, points to a position
// and orientation and, when the shape has sub-objects, owns one child per
// sub-object with its own local placement.
//
// The simulator builds a tree when an object comes into being, moves and
// turns the root, sets state bits and child placements, and frees the tree
// when the object goes; drawing propagates the root's position and
// orientation down to the children first.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

struct obj_instance {
    int32_t shape;                // shape index
    int32_t distance;             // for the level of detail; set before drawing
    obj_position *position;       // where the object is
    obj_position *local;          // children only: placement relative to the parent
    uint32_t state;               // state bits tested by the face stream
    obj_instance *cell_previous;  // links in a mobile-object grid cell
    obj_instance *cell_next;
    int32_t grid_cell;            // the grid cell it was linked into, index + 1; 0 = none
    obj_instance **children;      // none when the shape has no sub-objects
    int32_t child_count;
    int32_t scale_x, scale_y, scale_z; // 8.24
    int32_t scale_flag;           // non-zero: the scale factors apply
    void *allocation;             // the memory block this node owns, or none
    int32_t owner_kind;           // 1 = a drone; 0 for children
    void *owner;
    uint8_t flags;                // bit 0 the simulator's; bit 4 see below
};

// Bit 4 of the flags: while a ground object is drawn, its flag bit 13 (the
// side-specific variant); nothing in the renderer reads it.
enum : uint8_t { OBJ_INSTANCE_GROUND_SPECIAL = 0x10 };

// 1.0 in the 8.24 scale factors.
constexpr int32_t OBJ3D_SCALE_ONE = 0x1000000;

// The caller's list of part shapes: one entry is taken, in the depth-first
// order of the build, for each sub-object whose shape is 0 (an entry of 0
// leaves that part out). The list carries its length; taking an entry
// advances shapes and lowers count.
struct obj3d_part_list {
    const int32_t *shapes;
    int32_t count;
};

// Builds a root and its subtree into the node given (or a new one) with the
// position block given (or one of the tree's own); returns the root. The
// builder leaves the root's state, cell links (and its grid cell), owner
// kind, owner and flag bits other than bit 4 to the caller (set them before a
// new root is used).
// A sub-object of shape 0 takes the next entry of the list; with no list, or
// an exhausted one, that is fatal.
obj_instance *obj3d_build_instance(int32_t shape, obj_instance *node, obj_position *position,
                                   const obj3d_part_list *list);
// The recursive builder: the list is advanced as entries are taken; root is
// 0 for children (built with no node and no position block).
obj_instance *obj3d_build_tree(int32_t shape, obj_instance *node, obj_position *position, obj3d_part_list *list,
                               int32_t root);
// Frees the tree: every child's tree (its entry emptied), then the node's
// own block. A node in caller memory with a caller's position block and no
// sub-objects frees nothing.
void obj3d_free_instance(obj_instance *root);
// Propagates the root's position and orientation down the tree: each
// child's position is the parent's plus the (scaled) local offset turned
// into world axes, its matrix the local matrix times the parent's.
void obj3d_update_tree(obj_instance *root);
// Sets the scale of every node of the tree (factors times 2^24, held to the
// 8.24 range; nothing in the program calls it).
void obj3d_set_scale(obj_instance *root, double sx, double sy, double sz);

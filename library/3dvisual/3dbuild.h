// Object instance trees: an instance names a shape, points to a position
// and orientation and, when the shape has sub-objects, owns one child per
// sub-object with its own local placement.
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
    obj_instance **children;      // none when the shape has no sub-objects
    int32_t child_count;
    int32_t scale_x, scale_y, scale_z; // 8.24
    int32_t scale_flag;           // non-zero: the scale factors apply
    void *allocation;             // the memory block this node owns, or none
    int32_t owner_kind;           // 1 = a drone; 0 for children
    void *owner;
    uint8_t flags;                // bit 4 while a special ground object is drawn
};

// Frees the tree of an instance (not the memory it was built in).
void obj3d_free_instance(obj_instance *root);

// Propagates the root's position and orientation down the tree: each child's
// position is the parent's plus the local offset turned into world axes, its
// matrix the local matrix times the parent's.
void obj3d_update_tree(obj_instance *root);

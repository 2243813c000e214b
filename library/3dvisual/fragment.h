// Fragments: the pieces of a destroyed object's instance tree. Every node
// becomes a free-flying piece that keeps its shape and orientation, tumbles
// about a random axis, flies off in a random direction, falls under gravity
// and comes to rest on the ground; one that lands on water sinks and leaves
// a scorch mark. They are drawn as mobile objects through the depth list
// (type 2). A ring of 64; a full ring overwrites its oldest fragment.
#pragma once
#include <cstdint>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/effectring.h"
#include "library/3dvisual/view.h"

constexpr int32_t FRAGMENT_RING_SIZE = 64;
enum : int32_t { FRAGMENT_FREE = 0, FRAGMENT_FLYING = 1 };

struct fragment_record {
    int32_t type;
    obj_instance instance;  // its position is the record's own block
    obj_position position;
    int32_t spin_axis[3];   // 1.31 unit vector
    uint32_t spin_rate;     // binary angle per second
    int32_t velocity[3];    // world units per second: x, z, altitude
};
extern effect_ring<fragment_record, FRAGMENT_RING_SIZE> fragment_ring;

// Empties the ring (world load; flight end).
void fragment_init();
void fragment_clear();
// A fragment of every node of the tree, depth first (the node, then each
// child's subtree in order).
void fragment_spawn_tree(const obj_instance *instance);
// A fragment of one node in the next slot; returns it.
fragment_record *fragment_spawn(const obj_instance *node);
// Moves the fragments (once per effects tick).
void fragment_update();
// Lists the visible fragments (depth type 2).
void fragment_add_to_depth_list();

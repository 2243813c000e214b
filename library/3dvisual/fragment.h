// Fragments: the pieces of a destroyed object's instance tree, flying,
// tumbling and coming to rest; drawn as mobile objects through the depth list.
#pragma once

// Empties the fragment ring (world load; flight end).
void fragment_init();
void fragment_clear();
// A fragment of every node of the tree, depth first (the node, then each
// child's subtree in order).
struct obj_instance;
void fragment_spawn_tree(const obj_instance *instance);
// Moves the fragments (once per effects tick).
void fragment_update();
// Lists the visible fragments (depth type 2).
void fragment_add_to_depth_list();

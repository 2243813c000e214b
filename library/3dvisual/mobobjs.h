// The mobile-object grid: 64 x 64 cells of object instances, listed for the
// 3 x 3 cells around the camera, searched and hit-tested.
#pragma once
#include <cstdint>

struct depth_entry;
struct obj_instance;

// Empties every cell, removes both hooks and ends any search (world load).
void mobobj_init();
// Removes both hooks and ends any search (world free).
void mobobj_clear_hooks();
// Lists the objects of world3d_cell and their shadows.
void mobobj_add_cell();
// Draws a mobile object (depth type 2) and a shadow (depth type 3).
void mobobj_draw_entry(depth_entry *entry);
void mobobj_draw_shadow_entry(depth_entry *entry);

// Links an instance into the cell of its position, then calls the insert
// hook; returns the hook's result, or the instance when no hook ran.
obj_instance *mobobj_insert(obj_instance *instance);
// Unlinks an instance from the cell of its position, then calls the remove
// hook.
void mobobj_remove(obj_instance *instance);
// Moves an instance by a step, relinking it when its cell changes.
void mobobj_move_by(obj_instance *instance, int32_t dx, int32_t dz, int32_t daltitude);
// The solid mobile object whose centre lies nearest the segment from a to b,
// skipping the two instances given; null when none is hit.
obj_instance *mobobj_segment_hit(const int32_t a[3], const int32_t b[3], const obj_instance *skip1,
                                 const obj_instance *skip2);
// The radius search: a new one (continue 0) from a centre on the map, or the
// next instance of the one under way (continue non-zero). Null when no more
// lie within the radius, which ends the search.
obj_instance *mobobj_search(const int32_t centre[3], int32_t radius, int32_t continue_flag);
// Moves an instance to (x, z, altitude), relinking it when its cell changes.
void mobobj_move_to(obj_instance *instance, int32_t x, int32_t z, int32_t altitude);
// The first solid object of the point's cell whose shape radius contains the
// point, skipping the two instances given; null when none.
obj_instance *mobobj_point_hit(const int32_t point[3], const obj_instance *skip1, const obj_instance *skip2);
// The node of an instance tree whose shape box contains the point (the
// object's own axes), or null.
obj_instance *mobobj_point_in_tree(obj_instance *instance, const int32_t point[3]);

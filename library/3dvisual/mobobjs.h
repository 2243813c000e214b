// The mobile-object grid: everything that moves (aircraft, drones, vehicles,
// ships, weapon rounds) is an instance tree whose root the simulator links
// into one of 64 x 64 cell lists, one per tile of 2^22 world units. The
// renderer lists the objects of the 3 x 3 cells around the camera (with
// their shadows); the simulator finds objects at a point, along a segment
// or within a radius; and the war model hears through two hooks when an
// object enters or leaves a cell.
//
// Lists are doubly linked through the instances' cell links; a new instance
// goes to the head of its cell's list. Only positions with x and z in
// 0..0x0FFFFFFF are linked. Each instance records the cell it was linked
// into (grid_cell), so it is always taken out of the list that holds it,
// wherever its position has gone meanwhile.
//
// Called from the flight thread only; one radius search at a time.
#pragma once
#include <cstdint>

struct depth_entry;
struct obj_instance;

constexpr int32_t MOBOBJ_CELLS = 64;
constexpr int32_t MOBOBJ_CELL_SHIFT = 22;

// A world position (x, z) lies on the map: both in 0..0x0FFFFFFF.
inline bool mobobj_on_map(int32_t x, int32_t z) { return (uint32_t)x <= 0x0FFFFFFFu && (uint32_t)z <= 0x0FFFFFFFu; }
// The index of the grid cell of a position on the map (x cell x 64 + z cell).
inline int32_t mobobj_cell_index(int32_t x, int32_t z)
{
    return (x >> MOBOBJ_CELL_SHIFT) * MOBOBJ_CELLS + (z >> MOBOBJ_CELL_SHIFT);
}

// Bit 0 of an instance's flag byte: the simulator's mark that the remove
// hook is due even when the instance is not in the list of its position's
// cell.
enum : uint8_t { MOBOBJ_REMOVE_ANYWAY = 0x01 };

// The cell lists, index x cell x 64 + z cell.
extern obj_instance *mobobj_cells[MOBOBJ_CELLS * MOBOBJ_CELLS];

// The hooks (the war model's war_drone_enter and war_drone_leave): called
// with the instance after it is linked, or unlinked; their result is passed
// back to the caller of mobobj_insert or mobobj_remove.
using mobobj_hook = obj_instance *(*)(obj_instance *instance);
void mobobj_set_insert_hook(mobobj_hook hook);
void mobobj_set_remove_hook(mobobj_hook hook);

// To be called when a linked instance takes another shape or position
// record (the segment test keeps each cell's solid objects with their
// radius): building an instance calls it.
void mobobj_shape_changed(const obj_instance *instance);

// Empties every cell, removes both hooks and ends any search (world load).
void mobobj_init();
// Removes both hooks and ends any search (world free).
void mobobj_clear_hooks();

// Links an instance into the cell of its position, then calls the insert
// hook; returns the hook's result, or the instance when no hook ran (a
// position outside the map is not linked and calls no hook). An instance
// still linked is taken out of its list first (without a hook).
obj_instance *mobobj_insert(obj_instance *instance);
// Unlinks an instance from the list that holds it, then calls the remove
// hook when the instance was in the list of its position's cell or carries
// MOBOBJ_REMOVE_ANYWAY (never for a position outside the map); returns the
// hook's result, or the instance when no hook ran.
obj_instance *mobobj_remove(obj_instance *instance);
// Move the root by a step, or to a place: when the x or z cell changes the
// instance is removed with its old position and inserted again with the new
// one (both hooks run); otherwise only the position is written.
void mobobj_move_by(obj_instance *instance, int32_t dx, int32_t dz, int32_t daltitude);
void mobobj_move_to(obj_instance *instance, int32_t x, int32_t z, int32_t altitude);

// Lists the objects of world3d_cell (and their shadows) in the depth list.
void mobobj_add_cell();
// Draw a mobile object (depth type 2) and a shadow (depth type 3).
void mobobj_draw_entry(depth_entry *entry);
void mobobj_draw_shadow_entry(depth_entry *entry);

// The first solid object of the point's cell whose centre lies nearer the
// point than its shape's radius, skipping the two instances given; null
// when none.
obj_instance *mobobj_point_hit(const int32_t point[3], const obj_instance *skip1, const obj_instance *skip2);
// The solid mobile object whose centre lies nearest the segment from a to b
// (within its radius), skipping the two instances given; null when none.
obj_instance *mobobj_segment_hit(const int32_t a[3], const int32_t b[3], const obj_instance *skip1,
                                 const obj_instance *skip2);
// The radius search: a new one (continue 0) from a centre on the map, or the
// next instance of the one under way (continue non-zero; fatal when none is
// under way). Null when no more lie within the radius, which ends the
// search. An instance removed from the grid between calls is passed over.
obj_instance *mobobj_search(const int32_t centre[3], int32_t radius, int32_t continue_flag);
// The cell range of a radius search about c on one axis (the ground
// objects' cells are the same tiles): from max(0, min(cc, (c - r) >> 22)) to
// min(63, max(cc, (c + r) >> 22)), cc the centre's cell, formed in 64 bits.
void mobobj_search_range(int32_t c, int32_t r, int32_t *first, int32_t *last);
// The node of an instance tree whose shape box (strictly) contains the
// point, tried root first, then the children in order; null when none.
obj_instance *mobobj_point_in_tree(obj_instance *instance, const int32_t point[3]);
// 1 when the point lies in the instance's shape box (bounds inclusive; the
// node alone), else 0.
int32_t mobobj_point_in_box(const obj_instance *instance, const int32_t point[3]);

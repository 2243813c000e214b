// The mobile-object grid: 64 x 64 cells of object instances, listed for the
// 3 x 3 cells around the camera, searched and hit-tested.
#pragma once

struct depth_entry;

// Empties every cell, removes both hooks and ends any search (world load).
void mobobj_init();
// Removes both hooks and ends any search (world free).
void mobobj_clear_hooks();
// Lists the objects of world3d_cell and their shadows.
void mobobj_add_cell();
// Draws a mobile object (depth type 2) and a shadow (depth type 3).
void mobobj_draw_entry(depth_entry *entry);
void mobobj_draw_shadow_entry(depth_entry *entry);

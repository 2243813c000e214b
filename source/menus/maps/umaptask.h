// The planner's task box: the tasks of the mission and their drones.
#pragma once
#include <cstdint>

struct ui_object;

// Builds the box (hidden) on the map screen.
void task_box_build(ui_object *map);
// Fills the box's lists from the loaded tasks; with the flag set the line of
// the current task or selected drone is highlighted.
void umaptask_fill(int32_t highlight);

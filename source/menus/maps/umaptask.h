// The planner's task box: the tasks of the mission and their drones.
#pragma once
#include <cstdint>

// Fills the box's lists from the loaded tasks.
void umaptask_fill(int32_t mode);

// The planner's waypoint information box.
#pragma once

struct ui_object;

// Builds the box (hidden) on the map screen.
void waypoint_info_build(ui_object *map);
// Shows the selected waypoint's values.
void waypoint_info_refresh();

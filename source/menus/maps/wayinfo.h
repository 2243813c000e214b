// The planner's waypoint information box.
#pragma once

// Shows the selected waypoint's values.
void waypoint_info_refresh();

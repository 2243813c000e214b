// The planner's waypoints: the drawing lists of the routes and the waypoint
// tool box.
#pragma once

// Rebuilds the drawing lists of every route (after a mission load).
void map_rebuild_waypoints();
// Shows the selected waypoint in the waypoint tool box.
void waypoint_tool_refresh();

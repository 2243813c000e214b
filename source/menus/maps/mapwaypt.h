// The planner's waypoints: the drawing lists of the routes and the waypoint
// tool box.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

// Rebuilds the drawing lists of every route (after a mission load).
void map_rebuild_waypoints();
// Shows the selected waypoint in the waypoint tool box.
void waypoint_tool_refresh();
// The waypoint tool: the map's mouse events with the Way tool, at a world
// point clamped to the world.
void map_waypoint_notify(input_event *event, int32_t x, int32_t z);
// Plays the drawing list through the current 2D view: into the waypoint
// layer, or as the quick preview (no fills, short legs left out).
void map_waypoint_redraw(int32_t to_layer);
// Empties the drawing list.
void waypoint_draw_clear();
// "Ins" and "Del" of the waypoint tool box.
void map_insert_waypoint();
void map_delete_waypoint();
// The "Info" toggle: shows, raises and refreshes the information box, or
// hides it.
void waypoint_info_toggled(ui_object *toggle, input_event *event);

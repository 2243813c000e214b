// The planner's waypoints: the waypoint tool on the map, the drawing list
// the routes are drawn from, "Fit" and the waypoint tool box.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

// The drawing list: commands with a world point (the letter command keeps
// its character in the low byte of x); always ended by an END entry.
enum : int32_t {
    WAYPOINT_DRAW_END = 0,
    WAYPOINT_DRAW_MOVE = 1,
    WAYPOINT_DRAW_LINE = 2,
    WAYPOINT_DRAW_TARGET_OUTLINE = 3,
    WAYPOINT_DRAW_WAY_OUTLINE = 4,
    WAYPOINT_DRAW_FIRST_OUTLINE = 5,
    WAYPOINT_DRAW_TARGET_FILL = 6,
    WAYPOINT_DRAW_WAY_FILL = 7,
    WAYPOINT_DRAW_FIRST_FILL = 8,
    WAYPOINT_DRAW_LETTER = 9,
    WAYPOINT_DRAW_OWN_SECTION = 10,
    WAYPOINT_DRAW_OTHER_SECTION = 11,
    WAYPOINT_DRAW_SIZE = 3072,
};
struct waypoint_draw_entry {
    int32_t command, x, y;
};
extern waypoint_draw_entry waypoint_draw_list[WAYPOINT_DRAW_SIZE];
extern int32_t waypoint_draw_count;
// The world point of the press that picked a waypoint; -1 once the drag
// has moved beyond 4 pixels.
extern int32_t waypoint_drag_origin_x, waypoint_drag_origin_z;

// Rebuilds the drawing list of the edited route and asks for its layer.
void map_rebuild_waypoints();
// Shows the selected waypoint in the waypoint tool box.
void waypoint_tool_refresh();
// The waypoint tool: the map's mouse events with the Way tool, at a world
// point clamped to the world; another event is fatal.
void map_waypoint_notify(input_event *event, int32_t x, int32_t z);
void map_select_waypoint(int32_t x, int32_t z);
void map_move_waypoint(int32_t x, int32_t z);
void map_release_waypoint();
void map_waypoint_refresh();
// Plays the drawing list through the current 2D view: into the waypoint
// layer, or as the quick preview (no fills, short legs left out, the others
// cut by 8 pixels at each end).
void map_waypoint_redraw(int32_t to_layer);
// The route's legs as XOR lines from slot 2 on (the rotate preview; the 2D
// view already turned).
void map_route_xor_preview();
// "Fit": the view around the route, the zoom stack emptied.
void map_fit_route();
// "Ins" and "Del" of the waypoint tool box.
void map_insert_waypoint();
void map_delete_waypoint();
// The "Info" toggle: shows, raises and refreshes the information box, or
// hides it.
void waypoint_info_toggled(ui_object *toggle, input_event *event);

// The list's builders.
void waypoint_draw_clear();
void waypoint_draw_move(int32_t x, int32_t y);
void waypoint_draw_line(int32_t x, int32_t y);
void waypoint_draw_target_outline(int32_t x, int32_t y);
void waypoint_draw_way_outline(int32_t x, int32_t y);
void waypoint_draw_first_outline(int32_t x, int32_t y);
void waypoint_draw_target_fill(int32_t x, int32_t y);
void waypoint_draw_way_fill(int32_t x, int32_t y);
void waypoint_draw_first_fill(int32_t x, int32_t y);
void waypoint_draw_letter(int32_t character);
void waypoint_draw_own_section();
void waypoint_draw_other_section();

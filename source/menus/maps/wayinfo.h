// The planner's waypoint information box: the selected waypoint's position,
// altitude, speed and type, edited with digit steppers, with the time to it
// and the length of the leg ending at it.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;
struct waypoint;

// The box ("Waypoint Information Box"), null until built.
extern ui_object *waypoint_info_box;
// The values the steppers edit in place: metres, feet, knots; and the kind
// the box shows.
extern int32_t waypoint_info_x, waypoint_info_y, waypoint_info_alt, waypoint_info_speed, waypoint_info_kind;

// Builds the box (hidden) on the map screen.
void waypoint_info_build(ui_object *map);
// Shows the selected waypoint's values.
void waypoint_info_refresh();
// World units and metres (839,895 units to the kilometre; 64-bit
// intermediates).
int32_t waypoint_info_metres(int32_t world);
int32_t waypoint_info_world(int32_t metres);
// The kind the box shows: the type, except that a turning waypoint after a
// CAP start shows "Cap End", the last one "Landing", one before a target or
// mine waypoint "Initial Point" (the later rule wins).
int32_t waypoint_info_displayed_kind(const waypoint *wp);
// The box's callbacks: shown or hidden, the position steppers, "Type Text",
// the speed steppers.
void waypoint_info_display(ui_object *box, input_event *event);
void waypoint_info_position_changed(ui_object *stepper, input_event *event);
void waypoint_info_type_pressed(ui_object *button, input_event *event);
void waypoint_info_speed_changed(ui_object *stepper, input_event *event);

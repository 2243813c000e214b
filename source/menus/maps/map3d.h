// The planner's 3D view window: the war zone rendered around a point of the
// map, from a satellite, a circling camera or a camera flying there.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"
#include "library/system/input.h"

struct ui_object;

enum : int32_t { MAP_3D_SAT = 1, MAP_3D_POINT = 2, MAP_3D_FLY = 3 };

extern int32_t map_3d_mode;
extern int32_t map_3d_target_x, map_3d_target_z;
extern camera3d map_3d_camera;
extern uint32_t map_3d_heading, map_3d_pitch, map_3d_orbit_angle;
extern int32_t map_3d_speed;
extern int32_t map_3d_last_width, map_3d_last_height;

void map_3d_view_thread();
void map_3d_mode_pressed(ui_object *button, input_event *event);
void map_3d_set_mode(int32_t mode);
void map_3d_set_target(int32_t x, int32_t z);
void map_3d_set_camera_xz(int32_t x, int32_t z);
void map_3d_box_resized(ui_object *window, input_event *event);
void map_3d_camera_update(double seconds);
// The "3D" tool: places the camera at the selected drone's first waypoint
// and opens the window.
void map_3d_open();

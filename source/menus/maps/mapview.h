// The map view of the planner: which part of the war zone the map shows, at
// which scale and rotation, the zoom stack, the mouse tools (Zoom, Rotate,
// Way, right-button recentring), the tool box buttons, the map's pointer and
// the "Point Data" thread that describes the ground under the pointer.
#pragma once
#include <atomic>
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

// Limits of the view (world units).
enum : int32_t {
    MAP_WORLD_MAX = 0x0fffffff,
    MAP_VIEW_LOW = 0x2000000,  // the shown area stays inside LOW .. HIGH on both axes
    MAP_VIEW_HIGH = 0xe000000,
    MAP_SCALE_MIN = 256,       // 1 ft a pixel
    MAP_SCALE_MAX = 209715,    // 0x33333: 640 pixels stay below 0x8000000
    MAP_SCALE_REQUEST_MAX = 2560000,
    MAP_VIEW_CENTRE = 0x7ffffff,
    MAP_ZOOM_STACK_SIZE = 32,
    MAP_VIEW_WIDTH = 640,      // the display the clamp keeps the view for
    MAP_VIEW_HEIGHT = 480,
};

// The tools (the tool buttons' values) and what a button press started.
enum : int32_t { MAP_TOOL_NONE = 0, MAP_TOOL_ZOOM = 1, MAP_TOOL_ROTATE = 4, MAP_TOOL_WAY = 7 };
enum : int32_t { MAP_DRAG_NONE = 0, MAP_DRAG_ZOOM = 1, MAP_DRAG_ROTATE = 4, MAP_DRAG_CENTRE = 5, MAP_DRAG_WAY = 7 };

// The tool box buttons' values.
enum : int32_t {
    MAP_BUTTON_DISABLE = 0,
    MAP_BUTTON_ZOOM = 1,
    MAP_BUTTON_BACK = 2,
    MAP_BUTTON_FIT = 3,
    MAP_BUTTON_ROTATE = 4,
    MAP_BUTTON_KEY = 6,
    MAP_BUTTON_WAY = 7,
    MAP_BUTTON_MET = 8,
    MAP_BUTTON_POINT = 9,
    MAP_BUTTON_3D = 17,
    MAP_BUTTON_PAY = 18,
    MAP_BUTTON_SAVE = 19,
    MAP_BUTTON_TASK = 21,
    MAP_BUTTON_RESTORE = 28,
};

// Point data requests.
enum : int32_t { POINT_DATA_IDLE = 0, POINT_DATA_REQUESTED = 1, POINT_DATA_BUSY = 2 };
enum : int32_t { POINT_DATA_TEXT_SIZE = 100 };

struct map_view_entry {
    int32_t x, z, scale;
    uint32_t angle;
};

extern int32_t map_view_x, map_view_z, map_view_scale;
extern uint32_t map_view_angle;
extern map_view_entry map_zoom_stack[MAP_ZOOM_STACK_SIZE];
extern int32_t map_zoom_depth;
extern int32_t map_tool;
extern int32_t map_drag;
extern int32_t map_cursor_x, map_cursor_z;
extern int32_t map_zoom_start_x, map_zoom_start_y, map_zoom_pending_scale;
extern uint32_t map_rotate_start_angle;
// The point data thread waits on the request word.
extern std::atomic<int32_t> point_data_request;
extern int32_t point_data_screen_x, point_data_screen_y;
extern char point_data_buffer[POINT_DATA_TEXT_SIZE];

// View operations: each clamps, then redraws all map layers (but the push).
void map_view_set(int32_t x, int32_t z, int32_t scale, uint32_t angle);
void map_view_set_centre_scale(int32_t x, int32_t z, int32_t scale);
void map_view_set_centre(int32_t x, int32_t z);
void map_view_set_angle(uint32_t angle);
void map_view_clamp();
void map_view_push();
void map_view_pop();
void map_zoom_stack_clear();

// The 2D view for drawing and picking on the map.
void map_transform_setup();
// The world point under a screen point through the map transform.
void map_screen_to_world(int32_t screen_x, int32_t screen_y, int32_t *world_x, int32_t *world_z);
// The screen point (x, y) of the world point (x, z) through the map view's
// transform; 1, or 0 when no map view is set up (nothing written).
int32_t map_world_to_screen(int32_t x, int32_t z, int32_t screen[2]);
// The binary angle of a world point seen from the map's centre, from +z
// toward +x; 0 for the centre itself.
uint32_t map_bearing(int32_t x, int32_t z);

void map_event_handler(ui_object *object, input_event *event);
void map_tool_button(ui_object *object, input_event *event);
void map_pointer_update();
void map_tools_reset();

void map_point_data_request(int32_t screen_x, int32_t screen_y);
void map_point_data_thread();
// Builds the point data text of a world point (at most 99 characters).
void map_point_data_text(int32_t x, int32_t z, char *out, int32_t size);

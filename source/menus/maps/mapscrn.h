// The map screen of the mission planner, the briefing and the debriefing:
// the full-screen map with its floating boxes (tools, waypoints, key, met,
// point data, tasks, 3D view, payload), built once at start-up with its five
// layer bitmaps and its five threads.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct screen_record;
struct sprite_header;
struct ui_object;

// Builds the screen (the screen-tree builder calls it once).
void map_screen_create();
void map_screen_build(ui_object *map);
void umapinit_start_threads();
void map_exit_handler();
// Fills the met box from the mission's weather.
void met_box_refresh();
void map_exit_button_pressed(ui_object *object, input_event *event);
void debrief_exit_button_pressed(ui_object *object, input_event *event);
// Fits the map view to the mission's route.
void map_fit_route();
// The map's tools back to their idle state.
void map_tools_reset();
// Hides the planner's route boxes (waypoint tools, waypoint information,
// tasks) for the briefing and the debriefing.
void map_planner_boxes_hide();

// The waypoint tool box's buttons.
void waypoint_tool_insert_visible(int32_t visible);
void waypoint_tool_delete_visible(int32_t visible);
void waypoint_button_visible(int32_t index, int32_t visible);
void waypoint_button_set_state(int32_t index, int32_t state);
void waypoint_button_set_letter(int32_t index, int32_t character);

enum : int32_t { WAYPOINT_BUTTON_COUNT = 40, MAP_3D_MODE_COUNT = 3, BRIEFING_BUTTON_COUNT = 6 };

// The objects the front end shows, hides and fills; null until the screen
// is built.
extern ui_object *map_screen; // the "Map Screen" object
// The planner's "Save" tool button; its colour shows whether the loaded
// mission has unsaved changes.
extern ui_object *map_save_button;
extern ui_object *map_tool_box;
extern ui_object *map_tool_buttons[4]; // Zoom, Rotate, Way, Disable
extern ui_object *map_key_box;
extern ui_object *waypoint_tool_box, *waypoint_insert_button, *waypoint_delete_button, *waypoint_info_toggle;
extern ui_object *waypoint_letter_buttons[WAYPOINT_BUTTON_COUNT];
extern ui_object *map_3d_box, *map_3d_graphic, *map_camera_icon;
extern ui_object *map_3d_mode_buttons[MAP_3D_MODE_COUNT];
extern ui_object *met_box, *met_wind_speed_text, *met_wind_direction_text, *met_weather_text;
extern ui_object *point_data_box, *point_data_text;
extern ui_object *task_box;
// "Briefing Start", "Briefing Back", "Briefing Forward", "Briefing End",
// "Briefing", "Briefing Takeoff": the briefing gives them their actions.
extern ui_object *briefing_buttons[BRIEFING_BUTTON_COUNT];
enum : int32_t {
    BRIEFING_BUTTON_START,
    BRIEFING_BUTTON_BACK,
    BRIEFING_BUTTON_FORWARD,
    BRIEFING_BUTTON_END,
    BRIEFING_BUTTON_BRIEFING,
    BRIEFING_BUTTON_TAKEOFF
};
extern ui_object *map_takeoff_button; // "Briefing Takeoff"
extern ui_object *subtitles_box;
extern ui_object *subtitles_title;
extern ui_object *subtitles_text;
extern ui_object *subtitles_scrollbar;
extern ui_object *log_question_box;
extern ui_object *map_exit_button;
extern ui_object *debrief_exit_button;
extern ui_object *map_remote_message; // "Remote Controlled message"

// The layer bitmaps and their headers.
extern screen_record *map_ground_screen, *map_overlay_screen, *map_waypoint_screen, *map_compose_screen,
    *map_picture_screen;
extern sprite_header *map_overlay_sprite, *map_waypoint_sprite, *map_camera_icon_sprite;
extern uint32_t map_thread_ground, map_thread_overlay, map_thread_waypoint;

// The map screen of the mission planner, the briefing and the debriefing.
#pragma once
#include <cstdint>

struct ui_object;

void map_screen_create();
// Fits the map view to the mission's route.
void map_fit_route();
// The map's tools back to their idle state.
void map_tools_reset();

// The objects the front end shows, hides and fills; null until the screen
// is built.
extern ui_object *map_screen;
// The planner's "Save" tool button; its colour shows whether the loaded
// mission has unsaved changes.
extern ui_object *map_save_button;
extern ui_object *map_tool_box;
extern ui_object *map_takeoff_button;
extern ui_object *map_exit_button;
extern ui_object *debrief_exit_button;
extern ui_object *map_remote_message;
extern ui_object *subtitles_box;
extern ui_object *subtitles_title;
extern ui_object *subtitles_text;
extern ui_object *subtitles_scrollbar;

// The briefing buttons: "Briefing Start", "Briefing Back", "Briefing
// Forward", "Briefing End", "Briefing", "Briefing Takeoff".
enum : int32_t {
    BRIEFING_BUTTON_START,
    BRIEFING_BUTTON_BACK,
    BRIEFING_BUTTON_FORWARD,
    BRIEFING_BUTTON_END,
    BRIEFING_BUTTON_BRIEFING,
    BRIEFING_BUTTON_TAKEOFF,
    BRIEFING_BUTTON_COUNT
};
extern ui_object *briefing_buttons[BRIEFING_BUTTON_COUNT];
// The "Debrief Log Do Not Log Box" with its "Yeap", "No" and "Retry" buttons.
extern ui_object *log_question_box;

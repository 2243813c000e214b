// The map screen of the mission planner, the briefing and the debriefing.
#pragma once

struct ui_object;

// The screen; null until it is built.
extern ui_object *map_screen;
// The planner's "Save" tool button; null until it is built. Its colour shows
// whether the loaded mission has unsaved changes.
extern ui_object *map_save_button;

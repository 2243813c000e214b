// The front-end screen tree: every screen is built once at start-up under
// one root object and then only shown, hidden and changed; and the two menu
// fonts made from the 11x15 glyph picture.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct font_record;
struct ui_object;

// The root of every front-end screen; null until the screens are built.
extern ui_object *menu_root;

// The menu fonts: 11-wide proportional glyphs, 15 high plain and 19 high
// drawn one pixel lower; each has its own width table.
extern font_record *menu_font_15;
extern font_record *menu_font_19;
// 256 glyphs of 16 x 16 bytes (glyph c at c x 256, row-major): 0
// transparent, otherwise the picture's colour minus 1.
enum : int32_t { MENU_GLYPH_SIZE = 16, MENU_GLYPH_BYTES = 256, MENU_GLYPH_COUNT = 256, MENU_GLYPH_PITCH = 17 };
extern uint8_t *menu_glyphs;
// Width of a glyph with no pixels.
enum : int32_t { MENU_GLYPH_BLANK_WIDTH = 4 };

// The screens (children of menu_root); null until built.
extern ui_object *exit_screen;
extern ui_object *main_screen;
extern ui_object *quickstart_screen;
extern ui_object *combat_screen;
extern ui_object *warzone_screen;
extern ui_object *situation_screen;
enum : int32_t { HELP_PAGE_COUNT = 4 };
extern ui_object *help_pages[HELP_PAGE_COUNT];
extern ui_object *promo_screen;
enum : int32_t { MEDAL_COUNT = 3 };
extern ui_object *medal_screens[MEDAL_COUNT];
extern ui_object *tv_scores_screen;
extern ui_object *topten_screen;
extern ui_object *menu_blank_screen;

// The bottom row of a screen: Help, Prefs, Log, Recog, Back and Quit.
enum : int32_t { BOTTOM_HELP, BOTTOM_PREFS, BOTTOM_LOG, BOTTOM_RECOG, BOTTOM_BACK, BOTTOM_QUIT, BOTTOM_COUNT };

// Objects the buttons change later.
enum : int32_t { WARZONE_MAP_COUNT = 3 };
extern ui_object *warzone_maps[WARZONE_MAP_COUNT];
extern ui_object *warzone_bottom[BOTTOM_COUNT];
extern ui_object *warzone_remote_message;
extern ui_object *situation_text;
extern ui_object *situation_load_button;
extern ui_object *situation_bottom[BOTTOM_COUNT];
extern ui_object *air_combat_button;
extern ui_object *gnd_combat_button;
extern ui_object *invincible_toggle;
extern ui_object *training_crashes_toggle;
extern ui_object *training_weapons_toggle;

// Called once by main: the screens, the pilot logs, the debriefing's
// tables, the preferences screen's texts, the default pointer and the menu
// font of the toolkit.
void menus_build_all();
void menus_build_screens();
void fonts_build();
// The glyph drawers of the two fonts: glyph c through a colour table that
// maps 1 to the colour and everything else to transparent.
void font_draw_glyph(int32_t c, int32_t x, int32_t y, int32_t colour);
void font_draw_glyph_shadow(int32_t c, int32_t x, int32_t y, int32_t colour);

void exit_screen_build();
void main_screen_build();
void topten_screen_build();
void warzone_screen_build();
void combat_screen_build();
void situation_screen_build();
void training_toggles_build();
void promo_screens_build();

// A front-end picture's path: "menuscrn\" and the name, in a buffer kept
// until the next call.
const char *menu_picture_path(const char *name);

// The debug level setting (0 none).
extern int32_t debug_level;
// The control devices chosen on the preferences screens.
void control_devices_apply();
// The front end after a flight: the map redrawn, the objects a flight
// changes made visible and pickable again.
void map_redraw();
void frontend_restore_objects();


// The simulator's start-up: the program's main routine, the loading pictures,
// the front end's quit keys and the run counter.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

struct screen_record;

// The "Product Language" preference: 1 English, 2 American English,
// 3 French, 4 German, 5 Spanish, 6 Italian.
enum : int32_t {
    LANGUAGE_ENGLISH = 1,
    LANGUAGE_AMERICAN = 2,
    LANGUAGE_FRENCH = 3,
    LANGUAGE_GERMAN = 4,
    LANGUAGE_SPANISH = 5,
    LANGUAGE_ITALIAN = 6
};
extern int32_t product_language;

// The display kind of option -C (0-3) and the display mode of the flights
// ("Visual Resolution").
extern int32_t graphics_device;
extern int32_t graphics_mode;

// The game's view settings: visual range, object range, sun, darkness,
// detail, clouds, view type and the flag word (bit 2: the player's own
// aircraft is drawn), which the preferences, the time of day and the display
// keys write and every flight renders with.
extern view_settings game_view_settings;
// The settings a flight renders with: the game's, without the clouds switch
// in clear weather, and the player's own aircraft as the hidden instance.
// Clear weather has no cloud layer, so the switch has nothing to show; left
// on, the renderer would lay the settings' default layer (25,000 to 27,000
// ft) across the clear sky: a flat band under the blue from below and white
// in place of the ground from above. The views with cockpit art clear the
// flag that shows the hidden instance: from the seat the jet's own gear,
// stores and the undersides of its wings are not drawn across the
// windscreen (its shadow still falls).
view_settings game_view_in_force();

// The front end's quit keys: Ctrl+Q and Ctrl+Alt+Del.
enum : int32_t { QUIT_KEY_CTRL_Q = 0x2010, QUIT_KEY_CTRL_ALT_DEL = 0x3053 };

// The loading display: stage 0 opens it with the title picture, 0-3 add the
// stage pictures, -1 frees it.
enum : int32_t { LOADING_STAGE_END = -1 };
extern screen_record *loading_screen_record;
void loading_screen(int32_t stage);
// Where a stage picture (240 x 170) goes on the loading display.
enum : int32_t { LOADING_PICTURE_X = 310, LOADING_PICTURE_Y = 220, LOADING_PICTURE_W = 240, LOADING_PICTURE_H = 170 };

// Key handler of the quit keys: stops the music, runs the exit list and ends
// the process. The exit status is the key code's low byte (Ctrl+Q 16,
// Ctrl+Alt+Del 83): the process keeps only 8 bits of it.
int32_t quit_to_system(int32_t code, struct key_handler *node);
// The exit status that a quit key ends the process with.
int32_t quit_exit_status(int32_t code);

// How many times the program has reached its first screen
// ("Quick Start Game Runs").
int32_t run_count_get();
void run_count_set(int32_t value);
// Adds one (never past the largest 32-bit value) and stores it.
void run_count_bump();

// The seven UI colours of the front end (entries 246-252).
extern const uint8_t frontend_ui_colours[7 * 3];

// The quick-start score tables.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

enum : int32_t { TOPTEN_ROWS = 10 };
// A name holds at most 31 characters (a pilot's call sign cut there); the
// player types at most 30. No row being named: -1.
enum : int32_t { TOPTEN_NAME_SIZE = 32, TOPTEN_NAME_TYPED = 30, TOPTEN_NO_ROW = -1 };

struct topten_entry {
    int32_t score;
    char name[TOPTEN_NAME_SIZE];
};
// Best first: the ground attack table (quick-start kind 2) and the air
// combat table (kind 1).
extern topten_entry topten_ground[TOPTEN_ROWS];
extern topten_entry topten_air[TOPTEN_ROWS];
// The row whose name is being typed, or -1.
extern int32_t topten_edit_row;

// The table's objects on the "Quick Start Screen" (made with the screen):
// the ten name texts, the ten score texts and "Last score".
extern ui_object *topten_name_texts[TOPTEN_ROWS];
extern ui_object *topten_score_texts[TOPTEN_ROWS];
extern ui_object *topten_last_score;

// Start-up: both tables from the preferences ("Blank" for a missing name).
void topten_load();
// The tables as a new process holds them: empty, no row edited, no score.
void topten_reset();
// Both tables into the preferences (after every redraw).
void topten_save();
// The shown table, the edited row and the text cursor brought in line.
void topten_draw();
// Starts naming a row: its name text takes the keys, and the name begins as
// the pilot's call sign.
void topten_store_name(int32_t row);
// Around a flight: the quick-start score cleared before it, and after a
// scored one the score put into the table.
void topten_clear_entry();
void topten_insert_score(int32_t score);
void topten_key_handler(ui_object *object, input_event *event);
void topten_screen_display(ui_object *object, input_event *event);

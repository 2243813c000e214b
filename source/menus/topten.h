// The quick-start score tables.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

enum : int32_t { TOPTEN_ROWS = 10 };

// The table's objects on the "Quick Start Screen" (made with the screen):
// the ten name texts, the ten score texts and "Last score".
extern ui_object *topten_name_texts[TOPTEN_ROWS];
extern ui_object *topten_score_texts[TOPTEN_ROWS];
extern ui_object *topten_last_score;

void topten_load();
void topten_draw();
// Around a flight: the quick-start score cleared before it, and after a
// scored one the score put into the table.
void topten_clear_entry();
void topten_insert_score(int32_t score);
void topten_key_handler(ui_object *object, input_event *event);
void topten_screen_display(ui_object *object, input_event *event);

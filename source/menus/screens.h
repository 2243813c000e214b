// The pieces the front-end screens are made of (private to the screen
// builders).
#pragma once
#include <cstdint>

#include "library/ui/object.h"

// A full-size picture screen under the root, created hidden; with a
// callback it answers EV_DISPLAY.
ui_object *menu_screen(const char *name, const char *picture, ui_callback on_display);
// A push button with a picture, answering EV_SELECT, with no background
// unless asked.
ui_object *menu_button(ui_object *parent, const char *name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       const char *picture, ui_callback action, bool background = false);

// One button of a screen's bottom row.
struct bottom_button {
    int32_t slot;       // BOTTOM_* of menus.h: its place
    const char *word;   // the picture's word after the prefix
    const char *name;   // null: the place's own button name
    ui_callback action; // null: the place's own action
};
// The bottom row at y 445-476 with pictures "<prefix>_<word>.bbm"; each
// button made is also stored in row[slot] when row is given.
void menu_bottom_row(ui_object *parent, const char *prefix, const bottom_button *buttons, int32_t count,
                     ui_object **row = nullptr);
// The usual row: Help, Prefs, Log ("logs"), Recog, Back, Quit.
void menu_bottom_row_with_back(ui_object *parent, const char *prefix, ui_object **row = nullptr);

// The places of the bottom row.
enum : int32_t { BOTTOM_Y1 = 445, BOTTOM_Y2 = 476 };
struct bottom_place {
    const char *name;
    int32_t x1, x2;
};
extern const bottom_place bottom_places[];

// The "Remote Controlled message" label at the top right of a screen.
ui_object *menu_remote_message(ui_object *parent);

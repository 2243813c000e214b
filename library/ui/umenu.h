// Menus: UI_MENU with its UI_MENU_LINE separators and UI_MENU_ITEM items,
// and the pop-up menus that the kinds open with the right button. Choosing
// an item makes the menu deliver EV_SELECT with the item's value as code to
// its callback; a pop-up keeps its opener in its user value (object_handle).
#pragma once
#include <cstdint>
#include <initializer_list>

#include "library/ui/object.h"

// Where the next item or line of the menu being filled goes (2 for a new menu).
extern int32_t menu_next_position;
void menu_reset_position();

void menu_add_line(ui_object *menu);
void menu_add_item(ui_object *menu, int32_t value, const char *text);
// Lays the menu out, centres it at (x, y) inside its parent and delivers a
// right press at (x, y) to it.
void menu_open_at(ui_object *menu, int32_t x, int32_t y);
// A pop-up menu under the opener's screen, opened at (x, y) with input
// captured for it; the tags add items, lines and the callback.
ui_object *popup_menu(ui_object *opener, int32_t x, int32_t y, const intptr_t *tags);
ui_object *popup_menu(ui_object *opener, int32_t x, int32_t y, std::initializer_list<intptr_t> tags);
// The opener of a pop-up menu.
ui_object *popup_menu_opener(const ui_object *menu);
// The child of ui_root that contains the object (the root itself for the root).
ui_object *object_screen_of(ui_object *object);

// Kind handlers.
void menu_layout(ui_object *menu);
void menu_event(ui_object *menu, input_event *event);
void menu_draw(ui_object *menu);
void menu_line_layout(ui_object *line);
void menu_line_draw(ui_object *line);
void menu_item_layout(ui_object *item);
void menu_item_draw(ui_object *item);

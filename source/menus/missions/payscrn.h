// The payload planner's window over the map planner: hardpoints, the
// weapons each can carry, the stores' pictures on the aircraft, the all-up
// weight and the load-factor limit, and the salvo window of the middle and
// inner pylons' bombs. It edits the pylon table (payload.h).
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

// The selected pylon 0-10, or 11 for none.
enum : int32_t { PAYLOAD_NO_PYLON = 11 };
extern int32_t payload_selected_pylon;
// Set while "Clear" removes every store.
extern int32_t payload_clearing;
// The window, the salvo window, the two info texts, the eleven hardpoint
// highlights and the 26 weapon buttons; null until built.
extern ui_object *payload_window;
extern ui_object *payload_salvo_window;
extern ui_object *payload_info_text1;
extern ui_object *payload_info_text2;
extern ui_object *payload_highlights[11];
extern ui_object *payload_weapon_buttons[26];

// Built once by the map screen's construction; refreshed each time the
// planner shows the window (the planned loads drawn, no pylon selected).
void payload_screen_create();
void payload_screen_refresh();

// The callbacks; each acts on its events and ignores others.
void payload_hardpoint_event(ui_object *object, input_event *event);
void payload_weapon_event(ui_object *object, input_event *event);
void payload_rocket_event(ui_object *object, input_event *event);
void payload_rocket_choice(ui_object *object, input_event *event);
void payload_count_choice(ui_object *object, input_event *event);
void payload_picture_event(ui_object *object, input_event *event);
void payload_accept(ui_object *object, input_event *event);
void payload_clear(ui_object *object, input_event *event);
void payload_salvo_accept(ui_object *object, input_event *event);
void payload_salvo_back(ui_object *object, input_event *event);
void payload_salvo_plus(ui_object *object, input_event *event);
void payload_salvo_minus(ui_object *object, input_event *event);

// The workings.
// Fits n of the button's weapon on the selected pylon and its mirror (and
// the targeting pods for the laser-guided stores); no pylon is selected
// afterwards.
void payload_fit(ui_object *weapon_button, int32_t n);
// The pop-up menu of how many (1 to most) under the button.
void payload_count_menu(ui_object *weapon_button, input_event *event, int32_t most);
void payload_show_weapons();
void payload_hide_weapons();
void payload_destroy_pictures();
void payload_salvo_build();
void payload_salvo_close();
// "\tTOT AUW: <weight>\t\tMAX G: 9.0" (5.5 when a pylon is over its limit).
void payload_show_weight();
// 1 when the bitmap's pixel under the point is 0 (transparent) or the point
// is off the bitmap.
int32_t payload_pixel_clear(ui_object *object, int32_t x, int32_t y);
// Up to five decimal digits without leading zeros (100,000 and more lose
// their leading digits); the buffer holds 6 characters.
void number_to_text(char *buffer, int32_t value);

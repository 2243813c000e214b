// The two-player connection screen.
#pragma once

#include <cstdint>

#include "library/system/input.h"

struct ui_object;

// The screen ("Two Player Screen"), built once at start-up: it loads the
// modem types, the phone book and the port preferences and starts the
// modem worker.
extern ui_object *twoplayer_screen;
void twoplayer_screen_build();
// The "Two player Button" of the "Combat Screen".
void twoplayer_enter(ui_object *object, input_event *event);

// What the modem dialogue asks of the screen: the connection buttons shown
// again, a pressed button let go, "Start Game" shown, up to count screens
// opened over this one closed, the message list redrawn, the answer row
// shown for the answer mode.
void twoplayer_connection_buttons_show();
void twoplayer_answer_show();
void twoplayer_dial_release();
void twoplayer_hangup_release();
void twoplayer_command_release();
void twoplayer_start_show();
void twoplayer_screens_close(int32_t count);
void twoplayer_messages_changed();
// The link test (opens the port, command 7) and one step of the menu
// exchange that the modem worker runs.
void link_test_start();
void link_exchange_step();

// The game choices of the two-player screen, exchanged over the link:
// game 1 "Combat" or 2 "Single Missions", position 0 or 1, weather 0-3,
// time 0 day or 1 night, crash 1 enabled or 0 not, and a spare byte.
extern int32_t link_game_choice;
extern int32_t link_position;
extern int32_t link_weather_choice;
extern int32_t link_time_choice;
extern int32_t link_crash_choice;
extern int32_t link_spare_option;
extern const char *const position_names[2][2];
extern const char *const game_choice_names[3];

enum : int32_t { LINK_MENU_DATA_SIZE = 7 };

// The menu exchange's state (0-9), and the front-end byte waiting to go to
// the other machine (0 none).
extern int32_t link_exchange_state;
extern int32_t link_button_pending;
void link_button_set(int32_t byte);
int32_t link_exchange_idle();
// After a link flight: the exchange goes on in its idle state.
void link_resync_start();
// The own choices as the 7 bytes that travel.
void link_menu_data_build(uint8_t data[LINK_MENU_DATA_SIZE]);

// What the other machine's presses do here (player 2 repeats player 1):
// the war-zone button 1-3, the mission list, mission line n selected and
// clicked, take-off, "Start Game", the debriefing's exit; and the start of
// the game.
void twoplayer_press_zone(int32_t zone);
void twoplayer_press_mission_list();
void twoplayer_click_mission(int32_t line);
void twoplayer_press_takeoff();
void twoplayer_press_start();
void twoplayer_leave_debrief();
void netgame_start();
// After a head-to-head flight: the game-mode control back to its start.
void twoplayer_game_mode_reset();

// The phone book: six names (20 characters, shown "-" when empty) and
// numbers, kept as "PHONE_BOOK_NAME%d" and "PHONE_BOOK_NUMBER%d".
enum : int32_t { PHONE_BOOK_ENTRIES = 6, PHONE_BOOK_NAME_SIZE = 21 };
extern char phone_book_names[PHONE_BOOK_ENTRIES][PHONE_BOOK_NAME_SIZE];
extern char phone_book_numbers[PHONE_BOOK_ENTRIES][51];
extern int32_t phone_book_selected;
// The player's own name when the screen was entered.
extern char twoplayer_saved_name[9];

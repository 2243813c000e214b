// The network lobby ("DeathMatch Screen"): up to 16 players on channel 0
// name themselves, choose the game options and team, and the server's
// player starts death match or capture the flag on every machine. Also the
// start of every two-player and network game and the hand-over after one.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;
struct sprite_header;

// ---- The screen (network.cpp) ----

// Builds the screen at start-up and starts the "Network find players"
// thread once.
void netlobby_build();
// The "Network Button" of the "Combat Screen".
void netlobby_enter(ui_object *object, input_event *event);
// After a multiplayer debriefing: the start button of the multiplayer
// screen last entered (the lobby or the two-player screen) back to state 0
// (a button that shows a text of its own reads "Start Game" again), and
// that screen on top again. Nothing when neither was entered since the
// screens were built.
void netlobby_return();
// The multiplayer screen and its start button, kept by netlobby_enter and
// twoplayer_enter (null until one of them is entered).
extern ui_object *netlobby_return_screen;
extern ui_object *netlobby_return_start;
void netlobby_keep_return(ui_object *screen, ui_object *start_button);

// Redraws the 16 player rows (the session calls it whenever players or
// their states change).
void netlobby_players_refresh();
// Hides the 32 flag pictures of the rows; shows one of a row's two (the
// first table the red flag, else the blue). Rows outside 0-15 show nothing.
void netlobby_marks_hide();
void netlobby_show_flag(int32_t row, int32_t first_table);
// The option buttons and the game's globals from netlobby_options; the six
// fuel, weapons and collision buttons pickable or not.
void netlobby_options_show();
void netlobby_options_enable(int32_t on);
// Sends the options (message 6) while a session is active.
void net_frontend_state_sync();

// The buttons' actions.
void netlobby_name_button(ui_object *object, input_event *event);
void netlobby_name_key(ui_object *object, input_event *event);
void netlobby_fuel_button(ui_object *object, input_event *event);
void netlobby_weapons_button(ui_object *object, input_event *event);
void netlobby_collision_button(ui_object *object, input_event *event);
void netlobby_game_type_button(ui_object *object, input_event *event);
void netlobby_team_button(ui_object *object, input_event *event);
void netlobby_takeoff(ui_object *object, input_event *event);
// One round of the "Network find players" thread (the thread runs it every
// 200 ticks while a session is active and no flight runs).
void netlobby_find_players_step();

// The option words (netmsg.h's netlobby_options).
enum : int32_t {
    NETLOBBY_FUEL_WORD = 0,
    NETLOBBY_WEAPONS_WORD = 1,
    NETLOBBY_COLLISIONS_WORD = 3,
    NETLOBBY_DEATH_MATCH = 1,
    NETLOBBY_CAPTURE_FLAG = 0
};

// Names keep the printable characters 32-126 only.
enum : int32_t { NETLOBBY_NAME_FIRST = 32, NETLOBBY_NAME_LAST = 126, NETLOBBY_NAME_TYPED = 8 };

// The screen's objects (null until built).
enum : int32_t { NETLOBBY_ROWS = 16, NETLOBBY_FLAG_TABLES = 2 };
struct netlobby_row {
    ui_object *bar;    // "network graphic": the team bar
    ui_object *server; // "server sprite"
    ui_object *name;   // "Names of logged-in players"
    ui_object *state;  // "network scores": "Ready.", "In Flight" or empty
    ui_object *taken;  // "taken off sprite"
    ui_object *flags[NETLOBBY_FLAG_TABLES]; // "red flag sprite", "blue flag sprite"
};
extern netlobby_row netlobby_rows[NETLOBBY_ROWS];
extern ui_object *netlobby_screen;
extern ui_object *netlobby_name_toggle; // "Enter name button"
extern ui_object *netlobby_name_text;   // "player name text"
extern ui_object *netlobby_takeoff_button;
// The option buttons: fuel limited, infinite; weapons limited, unlimited;
// collision on, off; death match, capture the flag; blue, red team.
enum : int32_t {
    NETLOBBY_FUEL_LIMITED,
    NETLOBBY_FUEL_INFINITE,
    NETLOBBY_WEAPONS_LIMITED,
    NETLOBBY_WEAPONS_UNLIMITED,
    NETLOBBY_COLLISION_ON,
    NETLOBBY_COLLISION_OFF,
    NETLOBBY_DEATH_MATCH_BUTTON,
    NETLOBBY_CAPTURE_FLAG_BUTTON,
    NETLOBBY_BLUE_TEAM,
    NETLOBBY_RED_TEAM,
    NETLOBBY_OPTION_BUTTONS
};
extern ui_object *netlobby_option_buttons[NETLOBBY_OPTION_BUTTONS];
// The four small pictures in their 800-byte block: red flag, blue flag,
// server, taken off; and the two team bars.
enum : int32_t { NETLOBBY_SPRITES = 4, NETLOBBY_SPRITE_BYTES = 800 };
extern sprite_header netlobby_sprites[NETLOBBY_SPRITES];
// Loads them (once); a picture of another size is fatal.
void netlobby_pictures_load();
// Test processes only: the lobby as a new process has it. The pictures'
// blocks go back (the next load reads the files again), no session, no
// transport, no game mode, and the player finder not yet started.
void netlobby_reset();

// ---- Starting a game and after the flight (netgame.cpp) ----

// Starts a two-player or network game (the server's take-off, message 37,
// the two-player screen).
void netgame_start();
// Message 37 from another machine: starts the game when this machine can
// start it, else does nothing (a peer's start never ends the program).
void netgame_start_from_peer();
// 1 when netgame_start can start the current game mode over the current
// connection (its fatal cases excluded).
int32_t netgame_startable();
// After a two-player flight: this player's and the other player's score.
void netgame_store_scores();
extern int32_t netgame_own_score;
extern int32_t netgame_other_score;
// The flight thread's hand-over after a flight in game modes 1-5.
void netgame_after_flight();
// After capture the flag the lobby stays on capture the flag (the player
// table's reset set the game type back to death match).
void netlobby_state_after_flight();

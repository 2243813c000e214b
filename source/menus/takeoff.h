// The flight thread: one whole flight on the "Game Thread", its start and
// shutdown, and the hand-over back to the front end.
#pragma once
#include <cstdint>

struct screen_record;
struct waypoint;

enum : uint32_t { FLIGHT_THREAD_STACK = 0x20000 };

// 1 from the start of flight_thread until its end.
extern int32_t flight_active;
// The 640 x 480 screen of the flight's 2D drawing.
extern screen_record *flight_screen;

// Creates the "Game Thread" running flight_thread.
void flight_thread_start();
// A flight thread has been started and has not ended.
int32_t flight_thread_pending();
// The thread's entry: the whole flight and its hand-over.
void flight_thread();
void flight_init();
void flight_shutdown();
// 1 when a waypoint of the list is a target waypoint on a runway.
int32_t route_has_runway_target(waypoint *list);
// Take-off set-up of the player's route: the navigation steers to the first
// waypoint after the take-off point.
void player_route_start();

// Puts the player's failure flags back to their flight-start state.
void failure_flags_clear();
// Clears the warning word but its top byte.
void warning_flags_clear();

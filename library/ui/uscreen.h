// The stack of UI screens (the root's children the front end switches
// between, with a fade to black), and the continuous-move preference.
#pragma once
#include <cstdint>

#include "library/ui/object.h"

constexpr int32_t SCREEN_STACK_SIZE = 32;
extern ui_object *screen_stack[SCREEN_STACK_SIZE];
extern int32_t screen_stack_count;

void screen_stack_goto(ui_object *screen);
void screen_stack_pop();
// The same switches without fades and waits, with thread switching forbidden.
void screen_stack_goto_locked(ui_object *screen);
void screen_stack_pop_locked();
// Fades to black in 10 steps, one per vertical blank.
void screen_fade_out();
// Fade level 0, applied at once.
void screen_fade_reset();

// Reads "UI Continuous Move" into the continuous-move flag (1 when absent)
// and writes it back.
void continuous_move_load();

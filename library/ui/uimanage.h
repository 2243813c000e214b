// The UI toolkit's start-up, the "Object Manager" thread that hands input
// events to the objects, and the flashing text cursor ("Cursor Flash").
#pragma once
#include <atomic>
#include <cstdint>

#include "library/ui/object.h"

// The text cursor: a bar 2 pixels wide and 15 high at (x, y).
struct text_cursor_record {
    int32_t x, y;
    int32_t wanted;          // on/off wanted
    int32_t drawn;           // drawn now (the repaint draws it)
    std::atomic<int32_t> wake;   // the cursor thread waits on it
};
extern text_cursor_record ui_text_cursor;

// 1 while ui_root exists: the update and display threads wait on it.
extern std::atomic<int32_t> ui_root_present;

// Thread ids of the toolkit's threads (0 until started).
extern uint32_t ui_manager_thread_id;
extern uint32_t ui_update_thread_id;
extern uint32_t ui_display_thread_id;
extern uint32_t ui_cursor_thread_id;

// Starts the toolkit: stock images, menu font, Alt+S, the first repaint,
// the low-memory callback, the four threads and the tree's exit callback.
void ui_init();
// Test processes only (the program starts the toolkit once), after
// thread_reset: every object destroyed, the repaint queue and screen stack
// emptied and ui_init's callbacks gone, so that ui_init may start it again.
void ui_reset();

// Routes one event taken from the input ring (the manager's work for it).
void ui_route_event(input_event *event);
// The "Object Manager" thread.
void object_manager_thread();
// The "Cursor Flash" thread.
void cursor_flash_thread();

void text_cursor_place(int32_t x, int32_t y, int32_t on);
// None: cursor off at (0, 0); else after the object's text.
void text_cursor_set(ui_object *object);

// Two routines that hide the pointer and end the program with exit code 0
// unless it is already exiting; nothing calls them.
void ui_quit();
void ui_quit_also();

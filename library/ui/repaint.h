// Repaint: UI objects are never drawn straight to the display. A change
// queues a dirty area; the "Update Screen" thread redraws dirty areas into
// the 800x600 back screen, bottom object first; the "Display Screen" thread
// copies the changed rows to the display once per batch and puts the mouse
// pointer and the XOR overlays back on top. Also the XOR rubber band and
// XOR lines drawn while dragging.
#pragma once
#include <atomic>
#include <cstdint>

#include "library/ui/object.h"

struct screen_record;

constexpr int32_t REPAINT_AREA_COUNT = 128;
constexpr int32_t REPAINT_MERGE_LIMIT = 64; // more pending areas than this are merged into one
constexpr int32_t BACK_SCREEN_WIDTH = 800;
constexpr int32_t BACK_SCREEN_HEIGHT = 600;
constexpr int32_t XOR_LINE_SLOTS = 64;

struct repaint_area {
    repaint_area *next;
    int32_t in_use;
    int32_t x1, y1, x2, y2;
};

struct repaint_state_record {
    repaint_area areas[REPAINT_AREA_COUNT];
    repaint_area *head; // pending areas, first in first out
    repaint_area *tail;
    int32_t pending;              // "Repaint Count"
    // Words the UI threads wait on (the scheduler reads them).
    std::atomic<int32_t> outstanding;    // "Update Required": the update thread waits on it
    std::atomic<int32_t> display_active; // "Display Screen Active"
    std::atomic<int32_t> redisplay;      // "Redisplay Screen Semaphore"
    int32_t peak;                 // most areas pending at once
    int32_t dirty[4];             // rows the display has not shown: x1, y1, x2, y2
    int32_t previous_dirty[4];    // the area of the previous presentation
    screen_record *back_screen;
    int32_t continuous_move;      // "UI Continuous Move"
};
extern repaint_state_record repaint_state;

// Queues an area of the display (inclusive); with priority it is redrawn
// before every area pending.
void repaint_add_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t priority);
// Queues the object's visible bounds when it is shown (or was, before the
// hit list is rebuilt).
void object_invalidate(ui_object *object, int32_t priority = 0);
// Sets the display-active flag and queues the whole 800x600 area with priority.
void repaint_all();
// Clears the display-active flag: presenting stops until repaint_all.
void repaint_all_clear();
// Test processes only (with ui_reset): the queue empty, the back screen
// freed, the overlays off and the update thread's key and exit callback
// gone.
void repaint_reset();
// Calls the object's draw handler.
void object_draw(ui_object *object);
// Frees every pending area and zeroes both counters.
void repaint_clear_all_areas();

// The threads.
void update_screen_thread();
void display_screen_thread();
// Redraws the head area into the back screen (one step of the update thread).
void repaint_redraw_one();
// Copies the dirty rows to the display (one step of the display thread).
void repaint_present();

// XOR overlays, drawn on the display surface over the picture.
void rubber_band_draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void rubber_band_erase();
void xor_line_set(int32_t slot, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void xor_line_erase(int32_t slot);
void xor_lines_erase_all();
// 1 while the band is drawn; the band's corners.
int32_t rubber_band_on();
void rubber_band_get(int32_t out[4]);

// Key handler of Alt+M: flips the continuous-move flag and saves it.
void continuous_move_toggle();

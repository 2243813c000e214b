// The help viewer of the on-line manual: the pages "manual\\page%04d.lbm"
// (600 x 600) on an 800 x 600 screen. Nothing in the front end opens it.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

enum : int32_t { HELP_PAGE_NUMBERS = 10000, HELP_CONTENTS_ROWS = 49 };

// One flag per page number, set when its file exists.
extern uint8_t help_page_flags[HELP_PAGE_NUMBERS];
// The page shown or last asked for.
extern int32_t help_current_page;
// What "Exit Help" runs instead of going back to the previous screen.
using help_exit_routine = void (*)();
extern help_exit_routine help_exit_handler;
// The "Help Screen", or null until it is built.
extern ui_object *help_screen;

// The lines of the contents page (102): where each is and the page number in
// its chapter it leads to (rows 44-48 empty).
struct help_contents_line {
    int32_t x, width, y, height, page;
};
extern const help_contents_line help_contents_lines[HELP_CONTENTS_ROWS];

// Builds the screen, finds the pages there are and shows the contents.
void help_screen_create();
// The flags of the page files under "manual" (numbers of one to four digits).
void help_scan_pages();
// The number of a page file's name ("page0102.lbm" is 102), or -1.
int32_t help_page_number(const char *file_name);
// Shows page n (held to 0-9999) when its file exists; the contents lines
// show on page 102 only.
void help_show_page(int32_t n);
void help_set_exit_handler(help_exit_routine routine);
// The page and chapter buttons, the contents, index and summary buttons and
// the contents lines; any other object is fatal.
void help_move(ui_object *object, input_event *event);
// The screen shown (800 x 600) or hidden (back to 640 x 480).
void help_switch_mode(ui_object *object, input_event *event);

// The briefing: a mission's briefing text split into plain text, which
// fills the map screen's subtitles box, and commands in braces, parsed into
// a table of up to 128 items; and the briefing buttons of the map screen.
#pragma once
#include <cstdint>

struct input_event;
struct ui_object;

enum : int32_t {
    BRIEF_TEXT = 1,
    BRIEF_TRACK = 2,
    BRIEF_SPEECH = 3,
    BRIEF_SYNC = 4,
    BRIEF_RESYNC = 5,
    BRIEF_ZOOM = 6,
    BRIEF_FIT = 7,
    BRIEF_FLY = 8,
    BRIEF_ROTATE = 9,
    BRIEF_KEY = 10,
    BRIEF_NO3D = 11,
    BRIEF_PAY = 12,
    BRIEF_NOPAY = 13
};
enum : int32_t { BRIEF_ITEMS_MAX = 128, BRIEF_COMMAND_MAX = 99 };

// One item: text items and TRACK names keep a heap copy (text), the other
// arguments are numbers.
struct brief_item {
    int32_t type;
    char *text;
    int32_t a1, a2, a3, a4;
};

extern brief_item brief_items[BRIEF_ITEMS_MAX];
extern int32_t brief_count;
extern int32_t brief_position;
extern int32_t brief_playing;
// What the subtitles text holds.
extern char *brief_subtitles;

// A loaded mission's briefing (null: none).
void brief_start(const char *text);
void brief_clear();
void brief_parse(const char *text);
void brief_add_text(const char *text);
void brief_add_command(const char *command);

// The map screen's briefing buttons and the subtitles box's size button and
// scroll bar.
void brief_button_briefing(ui_object *object, input_event *event);
void brief_button_start(ui_object *object, input_event *event);
void brief_button_back(ui_object *object, input_event *event);
void brief_button_forward(ui_object *object, input_event *event);
void brief_button_end(ui_object *object, input_event *event);
void brief_button_takeoff(ui_object *object, input_event *event);
void brief_box_size(ui_object *object, input_event *event);
// The subtitles box at its large size (the debriefing's report).
void brief_box_large();
// The box at its small size (50 high).
void brief_box_small();
// Shows "Subtitles Box" above the map's other boxes.
void brief_subtitles_show();
void brief_scroll(ui_object *object, input_event *event);

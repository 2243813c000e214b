// The pilot log screen: the current user's pilots, made, named, deleted and
// selected; the selected pilot's spoken call sign, rank, status, times,
// mission counts, campaign, kills and medals.
#pragma once
#include <cstdint>
#include <string>

struct input_event;
struct pilot_log;
struct ui_object;

enum : int32_t { LOGSCRN_LINES = 31, LOGSCRN_VISIBLE = 8, LOGSCRN_NAME_MAX = 30, LOGSCRN_SCROLL_LAST = 24 };

// Built once by the front-end builder.
void logscrn_create();
// The list and the details again.
void logscrn_show_details();
// The details column of a pilot, one line per heading ("" for none).
std::string logscrn_details_text(const pilot_log *p);
// The "Log Screen", or null until it is built.
extern ui_object *log_screen;
extern ui_object *logscrn_entries;
extern ui_object *logscrn_callsigns[2];
extern ui_object *logscrn_name_text;
extern ui_object *logscrn_name_box;
extern ui_object *logscrn_error_box;
extern ui_object *logscrn_error_text;
extern ui_object *logscrn_details;

void logscrn_event(ui_object *object, input_event *event);
void logscrn_scroll_up(ui_object *object, input_event *event);
void logscrn_scroll_down(ui_object *object, input_event *event);
void logscrn_select_line(ui_object *object, input_event *event);
void logscrn_select_call_sign(ui_object *object, input_event *event);
void logscrn_create_pilot(ui_object *object, input_event *event);
void logscrn_delete_pilot(ui_object *object, input_event *event);
void logscrn_rename_pilot(ui_object *object, input_event *event);
void logscrn_name_key(ui_object *object, input_event *event);
// A line of "Log Entries" picked (the pilot selected, or one made).
void logscrn_pick_line(int32_t line);
// A line of a call-sign column picked (column 0 or 1).
void logscrn_pick_call_sign(int32_t column, int32_t line);

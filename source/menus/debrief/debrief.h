// The debriefing: the judged report on the map screen, then the mission
// logged or not, the campaign-end movie and the award screens.
#pragma once
#include <cstdint>
#include <string>

#include "library/system/input.h"

struct pilot_log;
struct ui_object;

// Start-up: the debriefing's type map.
void debrief_init();

// The flight's records: freed before each briefing and flight; after a quick
// flight or a mission not logged the objects the flight destroyed come
// back.
void debrief_free_records();
void debrief_restore_objects();
// The flown track on the map (colour 245), in the map's 2D world view.
void debrief_draw_flight_path();

// After a flight: the judgement shown in the map screen's subtitles box.
void debrief_evaluate();
// 1 from a single-player debriefing's judgement until it is left (its Yes,
// No or Retry, or a briefing); the map then shows the debriefing's exit.
extern int32_t debrief_showing;
// 1 when the debriefing on show judged a flight (it had records to judge):
// only then is there a mission to log.
extern int32_t debrief_judged;
// The map's "Takeoff" while a debriefing shows: the mission is not logged,
// prepared afresh as "Retry" does, and flown again from its start.
void debrief_takeoff_again();
// The text shown (the mission's result text and the report).
extern std::string debrief_shown_text;
// A prepared mission's failure, success and outstanding texts, kept for the
// debriefing of its flight (null texts are empty).
void debrief_set_mission_texts(const char *failure, const char *success, const char *outstanding);

// The map screen's "Exit" while the debriefing shows: a campaign is logged
// at once, otherwise "Do you wish to log this mission?".
void debrief_continue();
// "Yes", "No" and "Retry".
void debrief_finish();
void debrief_no_log();
void debrief_retry();
// The log bookkeeping of "Yes".
void debrief_update_log(pilot_log *pilot);
void debrief_log_result(pilot_log *pilot);
// Award bits still to be shown (1 promotion, 2/4/8 medals 1-3).
extern int32_t debrief_awards;
// The "Exit" button of the promotion and medal screens (its value: 1
// promotion, 2-4 medals 1-3).
void debrief_award_button(ui_object *object, input_event *event);
// The same three as the question box's buttons.
void debrief_finish(ui_object *object, input_event *event);
void debrief_no_log(ui_object *object, input_event *event);
void debrief_retry(ui_object *object, input_event *event);

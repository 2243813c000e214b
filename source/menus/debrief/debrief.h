// The debriefing.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

// Start-up: the debriefing's event type map.
void debrief_init();
// The "Exit" button of the promotion and medal screens (its user value:
// 1 promotion, 2-4 medals 1-3).
void debrief_award_button(ui_object *object, input_event *event);

// Flight start: the debrief records go; after a quick flight the objects the
// flight changed come back; after any other the debriefing is shown.
void debrief_free_records();
void debrief_restore_objects();
void debrief_evaluate();
// A prepared mission's failure, success and outstanding texts, kept for the
// debriefing of its flight.
void debrief_set_mission_texts(const char *failure, const char *success, const char *outstanding);
// The debriefing's "Exit" in single play: on to what follows the debriefing.
void debrief_continue();
// The "Yes", "No" and "Retry" buttons of the map screen's logging question.
void debrief_finish(ui_object *object, input_event *event);
void debrief_no_log(ui_object *object, input_event *event);
void debrief_retry(ui_object *object, input_event *event);
// The last flight's track on the planner map, in the current 2D view.
void debrief_draw_flight_path();

// Stand-ins for the debriefing, until it is built: each does nothing and
// answers the neutral value until its module replaces it.
#include "source/menus/debrief/debrief.h"

void debrief_evaluate() {}
void debrief_set_mission_texts(const char *, const char *, const char *) {}
void debrief_init() {}
void debrief_award_button(ui_object *, input_event *) {}

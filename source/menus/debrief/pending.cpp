// Stand-ins for the debriefing and its records, until they are built: each
// does nothing and answers the neutral value until its module replaces it.
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/debrief/objective.h"

void dbrecord_position(int32_t, int32_t)
{
}

void dbrecord_landing(int32_t, int32_t, int32_t)
{
}

void dbrecord_time(int32_t)
{
}

void dbrecord_waypoint_reached(const waypoint *) {}

void debrief_free_records() {}
void debrief_restore_objects() {}
void debrief_evaluate() {}
void objective_check(int32_t)
{
}
void debrief_init() {}
void debrief_award_button(ui_object *, input_event *) {}

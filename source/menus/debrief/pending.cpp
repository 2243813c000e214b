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
void debrief_set_mission_texts(const char *, const char *, const char *) {}
void objective_check(int32_t)
{
}
void debrief_init() {}
void debrief_continue() {}
void debrief_finish(ui_object *, input_event *) {}
void debrief_no_log(ui_object *, input_event *) {}
void debrief_retry(ui_object *, input_event *) {}
void debrief_draw_flight_path() {}
void debrief_award_button(ui_object *, input_event *) {}

// Kill and reconnaissance records.
void dbrecord_ground_object_killed(gndobj_entry *, drone *, gndobj_entry *)
{
}

void dbrecord_ground_object_destroyed(gndobj_entry *, int32_t)
{
}

void dbrecord_drone_killed(drone *, drone *)
{
}

void dbrecord_drone_destroyed(drone *, int32_t)
{
}

void dbrecord_player_killed_by_object(gndobj_entry *)
{
}

void dbrecord_player_killed_by_drone(drone *)
{
}

void dbrecord_recon_sent(int32_t)
{
}

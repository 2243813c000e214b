// Stand-ins for the views, the message panel and the avionics, until they
// are built: neutral values only.
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/ilsbeacn.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"

int32_t view_mode;

const int32_t *view_watched_object_position()
{
    return nullptr;
}

obj_instance *view_get_watched_object()
{
    return nullptr;
}

void view_set_watched_object(obj_instance *)
{
}

void view_watch_object()
{
}

void view_forget_object(obj_instance *)
{
}

cockpit_data_record cockpit_data;
uint16_t cockpit_warnings;

void message_panel_print(const char *, int32_t, int32_t)
{
}

int32_t autoland_active;

// Airfields and ILS beacons.
void ils_build_beacon_table()
{
}

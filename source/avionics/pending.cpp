// Stand-ins for the views, the message panel and the avionics, until they
// are built: neutral values only.
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/caution.h"
#include "source/avionics/gforce.h"
#include "source/avionics/ils.h"
#include "source/avionics/ilsbeacn.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/viewlook.h"

cockpit_data_record cockpit_data;
uint16_t cockpit_warnings;

void message_panel_print(const char *, int32_t, int32_t)
{
}

int32_t autoland_active;

int32_t autoland_stage;

void message_panel_free()
{
}

ils_beacon_slot *ils_current_beacon()
{
    return nullptr;
}

int32_t ils_localizer_flag;
int32_t ils_glideslope_flag;

void caution_aoa_indexer()
{
}

void caution_low_altitude()
{
}

void caution_stall_horn()
{
}

void viewlook_get_cockpit(int32_t *pan, int32_t *tilt)
{
    *pan = 0;
    *tilt = 0;
}

void gforce_set_blackout(double)
{
}

void gforce_set_redout(double)
{
}

// The targeting pod: no laser spot.
int32_t lantirn_laser_spot(int32_t *, int32_t *, int32_t *)
{
    return 1;
}

// Airfields and ILS beacons.
void ils_build_beacon_table()
{
}

// Stand-ins for the views, the message panel and the avionics, until they
// are built: neutral values only.
#include "source/avionics/autoland.h"
#include "source/avionics/ils.h"
#include "source/avionics/ilsbeacn.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/cockpits.h"

int32_t autoland_active;
int32_t autoland_stage;

ils_beacon_slot *ils_current_beacon()
{
    return nullptr;
}

int32_t ils_localizer_flag;
int32_t ils_glideslope_flag;

// The targeting pod: no laser spot.
int32_t lantirn_laser_spot(int32_t *, int32_t *, int32_t *)
{
    return 1;
}

// Airfields and ILS beacons.
void ils_build_beacon_table()
{
}

// The ILS receiver and autoland.
void ils_select_airfield() {}
int32_t ils_beacon_texts(const char **, const char **, const char **) { return 0; }
int32_t model_frozen;
void autoland_update() {}
void autoland_toggle(int32_t) {}
void autoland_reset() {}
int32_t ils_next_airfield(int32_t, key_handler *) { return 1; }
void ils_localizer_deviation() {}
void ils_glideslope_deviation() {}
void ils_cone_test() {}
void ils_time_to_go() {}
void ils_distance() {}
void lantirn_update() {}
int32_t lantirn_zoom;

// The cockpit art's saved copy.
void cockpit_restore_area(int32_t, int32_t, int32_t, int32_t) {}

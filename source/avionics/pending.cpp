// Stand-ins for the views, the message panel and the avionics, until they
// are built: neutral values only.
#include "source/avionics/autoland.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/cockpits.h"

int32_t autoland_active;
int32_t autoland_stage;

// The targeting pod: no laser spot.
int32_t lantirn_laser_spot(int32_t *, int32_t *, int32_t *)
{
    return 1;
}

// The autoland.
int32_t model_frozen;
void autoland_update() {}
void autoland_toggle(int32_t) {}
void autoland_reset() {}
void lantirn_update() {}
int32_t lantirn_zoom;

// The cockpit art's saved copy.
void cockpit_restore_area(int32_t, int32_t, int32_t, int32_t) {}

// Stand-ins for the views, the message panel and the avionics, until they
// are built: neutral values only.
#include "source/avionics/lantirn.h"
#include "source/avionics/cockpits.h"

// The targeting pod: no laser spot.
int32_t lantirn_laser_spot(int32_t *, int32_t *, int32_t *)
{
    return 1;
}

void lantirn_update() {}
int32_t lantirn_zoom;

// The cockpit art's saved copy.
void cockpit_restore_area(int32_t, int32_t, int32_t, int32_t) {}

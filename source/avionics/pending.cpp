// Stand-ins for the targeting pod the views and the avionics call, until it
// is built: neutral values only.
#include "source/avionics/lantirn.h"

// The targeting pod: no laser spot.
int32_t lantirn_laser_spot(int32_t *, int32_t *, int32_t *)
{
    return 1;
}

void lantirn_update() {}
int32_t lantirn_zoom;

// The pod's tracking: manual, nothing acquired or held.
void lantirn_set_auto(int32_t) {}
int32_t lantirn_get_auto() { return 0; }
void lantirn_acquire() {}
void lantirn_hold_spot(int32_t) {}
void lantirn_drop_spot() {}
int32_t lantirn_step_request;

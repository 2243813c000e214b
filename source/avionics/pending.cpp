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
int32_t lantirn_get_auto() { return 0; }
int32_t lantirn_aim_point[3];

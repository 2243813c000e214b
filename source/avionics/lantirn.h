// The targeting pod.
#pragma once
#include <cstdint>

// The spot of the pod's laser: 0 with the spot in x, z and altitude (the pod
// spot while the pod page is shown, else a designated ground target when a
// pod is fitted); non-zero when there is none or the designator has failed.
int32_t lantirn_laser_spot(int32_t *x, int32_t *z, int32_t *altitude);
// Once per step outside the cockpit view.
void lantirn_update();
// The pod's zoom factor, 1-64.
extern int32_t lantirn_zoom;
// Automatic tracking (1) or manual (0), and the ground point (x, z, height)
// the pod or the Maverick camera looks at.
int32_t lantirn_get_auto();
extern int32_t lantirn_aim_point[3];

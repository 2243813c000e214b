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
// The pod's automatic tracking (1) or manual (0); its acquisition of a
// target; holding (1) the spot on the designated target, dropping it; a
// step request (1 next, 2 previous) for the pod's next update.
void lantirn_set_auto(int32_t on);
int32_t lantirn_get_auto();
void lantirn_acquire();
void lantirn_hold_spot(int32_t hold);
void lantirn_drop_spot();
extern int32_t lantirn_step_request;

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
#include "source/avionics/cockpits.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/viewlook.h"

cockpit_data_record cockpit_data;
uint16_t cockpit_warnings;


int32_t autoland_active;

int32_t autoland_stage;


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

// Head look, G effects.
void viewlook_update() {}
void gforce_init() {}
void gforce_clear() {}
void gforce_update() {}

// The autoland.
int32_t model_frozen;
void autoland_update() {}
void autoland_toggle(int32_t) {}

// Avionics, cautions and cockpit data.
uint32_t warning_flags;
void avionics_reset() {}
void avionics_update() {}
void avionics_register_keys() {}
void view_mode_avionics() {}

// The cockpit art's saved copy.
void cockpit_restore_area(int32_t, int32_t, int32_t, int32_t) {}

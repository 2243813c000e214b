// Stand-ins for the missions, not built yet: each does nothing and gives the
// neutral answer until its module replaces it.
#include "source/daytime.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"

int32_t mission_number;
int32_t current_war_zone;

int32_t get_war_zone() { return current_war_zone; }

void payload_apply()
{
}

int32_t payload_check_weights()
{
    return 0;
}

int32_t wpn_weight_first()
{
    return 0;
}

// The time of day at take-off (ticks since midnight).
int32_t mission_start_time;

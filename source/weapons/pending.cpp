// Stand-ins for the weapon parts that are not built yet: each holds or gives
// the neutral value until its module replaces it.
#include "source/weapons/fire.h"

int32_t release_auto;
int32_t weapon_in_range;
int32_t gun_message_time;

// Stand-ins for the payload, not built yet: each does nothing and gives the
// neutral answer until its module replaces it.
#include "source/menus/missions/payload.h"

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

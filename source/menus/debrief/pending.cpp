// Stand-ins for the debriefing records, not built yet: each does nothing
// until its module replaces it.
#include "source/menus/debrief/dbrecord.h"

void dbrecord_position(int32_t, int32_t)
{
}

void dbrecord_landing(int32_t, int32_t, int32_t)
{
}

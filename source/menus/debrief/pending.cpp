// Stand-ins for the debriefing records, not built yet: each does nothing
// until its module replaces it.
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/debrief/objective.h"

void dbrecord_position(int32_t, int32_t)
{
}

void dbrecord_landing(int32_t, int32_t, int32_t)
{
}

void objective_check(int32_t)
{
}

// Stand-ins for the briefing, until it is built: neutral values only.
#include "source/menus/brief/brief.h"

void brief_start(const char *) {}

// Stand-ins for the help viewer, until it is built: neutral values only.
#include "source/menus/help/help.h"

void help_screen_create() {}

// Stand-ins for the views, until they are built: neutral values only.
#include "source/avionics/view.h"

int32_t view_mode;

const int32_t *view_watched_object_position() { return nullptr; }

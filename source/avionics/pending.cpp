// Stand-ins for the views, the message panel and the avionics, until they
// are built: neutral values only.
#include "source/avionics/avionics.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"

int32_t view_mode;

const int32_t *view_watched_object_position() { return nullptr; }

void message_panel_print(const char *, int32_t, int32_t)
{
}

int32_t cockpit_data_reheat()
{
    return 0;
}

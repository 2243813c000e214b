// Shared set-up of the UI toolkit tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/graphics/screen.h"
#include "library/ui/object.h"

// A 640x480 display size and clip window, without a display device: enough
// for objects, the hit list and the repaint queue.
inline void ui_test_display_size()
{
    display_set_size(640, 480);
    display_clip_full();
}

// Events that reached callbacks, as "<name>:<type>:<code>:<x>:<y>".
extern std::vector<std::string> ui_test_events;
void ui_test_record(ui_object *object, input_event *event);

// The "FATAL *** <text> (<path>:<line>)" report of a fatal error of this module.
#define UI_FATAL(text, module) "FATAL \\*\\*\\* " text " \\(\\\\library\\\\ui\\\\" module ":[0-9]+\\)"

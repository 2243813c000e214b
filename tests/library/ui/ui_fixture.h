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

// The toolkit running on the virtual clock: the display device in 640x480
// with the small font, the input hooks, the thread system with the calling
// thread as "System", ui_init's threads, and a root of the display's size with one screen (a
// box filling it), which it returns. All of it is reset at the test's end.
ui_object *ui_test_start_threads();
// Lets every other thread run until the input ring is empty, no redraw is
// outstanding and the display has shown what was drawn.
void ui_test_settle();
// Posts a pointer event into the input ring.
void ui_test_post(int32_t type, int32_t code, int32_t x, int32_t y);
// Moves the pointer to a point and presses the button (the click event's
// code) there, then settles.
void ui_test_press(int32_t button, int32_t x, int32_t y);
// Moves the pointer to a point and releases the button there, then settles.
void ui_test_release(int32_t x, int32_t y);
// The back screen's pixel.
uint8_t ui_test_back_pixel(int32_t x, int32_t y);

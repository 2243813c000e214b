// The keys of a flight, for the in-flight help pages (see flight_keys.h).
// The sensors (head-up display pages, multi-function displays,
// targeting pod) and the radio messages add their keys here as they come.
#include "tools/datakit/flight_keys.h"

namespace flight_keys {

namespace {
// Added to a scan code, this matches that key whatever modifiers are down. The rows use it for
// Enter, Page Down, the comma and full stop, and the held look-back keys 0 and 9.
constexpr int32_t ANY = 0x10000;
// These bits combine, so SHIFT | ALT | 0x08 is a single code for Shift+Alt+7 and SHIFT | CTRL |
// 0x2f a single code for Shift+Ctrl+V.
constexpr int32_t ALT = 0x1000, CTRL = 0x2000, SHIFT = 0x4000;
} // namespace

// Indexed by the page numbers of the enum, so the order must stay Flying, Views, Weapons and then
// Avionics, or a page would show another page's title.
const char *const page_titles[PAGE_COUNT] = {"Flying the Z44", "Views", "Weapons, radar and wingmen",
                                             "Avionics and display"};

// These rows carry no key code. help_lines copies only their key, action and page, and it puts
// them ahead of the handler rows of the same page, so the take-off lines here lead the flying
// page.
const polled_row polled_rows[] = {
    {"Up / Down arrow", "stick forward / back", PAGE_FLYING},
    {"Left / Right arrow", "stick left / right", PAGE_FLYING},
    {"Z / X or Ins / Del", "rudder left / right", PAGE_FLYING},
    {"= / - or keypad + / -", "throttle up / down (held)", PAGE_FLYING},
    // The take-off as a keyboard player flies it: full dry power, then the
    // reheat once the engine has spooled up; the stick comes back from 130
    // knots, the nose rises from about 140 and the aircraft lifts off at
    // 150-160 knots clean (180-190 with a full strike load). The stick stays
    // back until about 50 ft up: let go before the wheels leave and the nose
    // settles, and a bomb-laden roll ends in a gear collapse from speed.
    {"Take-off", "Shift+= twice: full power, then reheat", PAGE_FLYING},
    {"Rotate", "hold Down from 130 kt until about 50 ft up", PAGE_FLYING},
    {"F1 to F4 (held)", "outside views: turn the camera", PAGE_VIEWS},
    {", / . (held)", "chase views: camera out / in", PAGE_VIEWS},
};

// Counted here, where the array's bound is known. Other files see only the extern declaration,
// which has no bound, so sizeof would not work there and they must use this count.
const int32_t polled_row_count = (int32_t)(sizeof polled_rows / sizeof polled_rows[0]);

// A row's page field, not its place in this array, decides the page it shows on, while the array
// order sets its place within that page. So the radar and target rows at the end appear on the
// weapons page after Ctrl+F1 to F10, and the screen shot rows close the avionics page. A range
// such as ALT | 0x02 to ALT | 0x08 puts seven consecutive codes under one line. The same action
// text can sit on several rows with different codes, e.g. "shadows on or off". Only Space sets
// held.
const row rows[] = {
    // Flying: controls, engine, the flight's clock and its end.
    {0x22, 0x22, 0, 0, "G", "landing gear up or down", PAGE_FLYING},
    {0x30, 0x30, 0, 0, "B", "air brake", PAGE_FLYING},
    {0x11, 0x11, 0, 0, "W", "wheel brake", PAGE_FLYING},
    {SHIFT | 0x0d, SHIFT | 0x0d, SHIFT | 0x4e, 0, "Shift+= or keypad +", "throttle up a step", PAGE_FLYING},
    {SHIFT | 0x0c, SHIFT | 0x0c, SHIFT | 0x4a, 0, "Shift+- or keypad -", "throttle down a step", PAGE_FLYING},
    {ALT | 0x0d, ALT | 0x0d, ALT | 0x4e, 0, "Alt+= or keypad +", "engine start", PAGE_FLYING},
    {ALT | 0x0c, ALT | 0x0c, ALT | 0x4a, 0, "Alt+- or keypad -", "engine stop", PAGE_FLYING},
    {CTRL | 0x21, CTRL | 0x21, 0, 0, "Ctrl+F", "engine fire extinguisher", PAGE_FLYING},
    {ALT | 0x1e, ALT | 0x1e, 0, 0, "Alt+A", "autoland on or off", PAGE_FLYING},
    {CTRL | 0x2b, CTRL | 0x2b, 0, 0, "Ctrl+\\", "stick or keyboard control", PAGE_FLYING},
    {CTRL | 0x15, CTRL | 0x15, 0, 0, "Ctrl+Y", "centre the joystick", PAGE_FLYING},
    {ALT | 0x09, ALT | 0x09, 0, 0, "Alt+8", "G effects on or off", PAGE_FLYING},
    {CTRL | 0x12, CTRL | 0x12, 0, 0, "Ctrl+E", "eject", PAGE_FLYING},
    {0x0f, 0x0f, 0, 0, "Tab", "time twice as fast (up to 8)", PAGE_FLYING},
    {SHIFT | 0x0f, SHIFT | 0x0f, 0, 0, "Shift+Tab", "time eight times as fast", PAGE_FLYING},
    {CTRL | 0x0f, CTRL | 0x0f, 0, 0, "Ctrl+Tab", "time half as fast", PAGE_FLYING},
    {0x01, 0x01, 0, 0, "Esc", "time at its own speed", PAGE_FLYING},
    {0x19, 0x19, 0, 0, "P", "pause (P again goes on)", PAGE_FLYING},
    {ALT | 0x2d, ALT | 0x2d, 0, 0, "Alt+X", "end the flight (Y to confirm)", PAGE_FLYING},
    {CTRL | 0x10, CTRL | 0x10, 0, 0, "Ctrl+Q", "end the flight (Y to confirm)", PAGE_FLYING},

    // Views.
    {0x3f, 0x3f, ANY | 0x47, 0, "F5 or Home", "cockpit", PAGE_VIEWS},
    {0x40, 0x40, 0, 0, "F6", "chase: behind the aircraft", PAGE_VIEWS},
    {0x41, 0x41, 0, 0, "F7", "the last weapon released", PAGE_VIEWS},
    {0x42, 0x42, 0, 0, "F8", "from the target at the aircraft", PAGE_VIEWS},
    {0x43, 0x43, 0, 0, "F9", "from the aircraft at the target", PAGE_VIEWS},
    {0x44, 0x44, 0, 0, "F10", "fixed camera", PAGE_VIEWS},
    {0x57, 0x57, 0, 0, "F11", "fly-by camera", PAGE_VIEWS},
    {SHIFT | 0x14, SHIFT | 0x14, 0, 0, "Shift+T", "free camera (Z X J N D C move it)", PAGE_VIEWS},
    {SHIFT | 0x18, SHIFT | 0x18, 0, 0, "Shift+O", "parked camera (Ctrl turns it)", PAGE_VIEWS},
    {SHIFT | CTRL | 0x2f, SHIFT | CTRL | 0x2f, 0, 0, "Shift+Ctrl+V", "next camera place", PAGE_VIEWS},
    {ANY | 0x0b, ANY | 0x0b, 0, 0, "0 (held)", "look back over the right side", PAGE_VIEWS},
    {ANY | 0x0a, ANY | 0x0a, 0, 0, "9 (held)", "look back over the left side", PAGE_VIEWS},
    {0x02, 0x02, 0, 0, "1", "cockpit: look left", PAGE_VIEWS},
    {0x05, 0x05, 0, 0, "4", "cockpit: look right", PAGE_VIEWS},
    {0x03, 0x03, 0, 0, "2", "cockpit: look up", PAGE_VIEWS},
    {0x04, 0x04, 0, 0, "3", "cockpit: look down", PAGE_VIEWS},
    {0x06, 0x06, ANY | 0x4f, 0, "5 or End", "cockpit: look ahead", PAGE_VIEWS},
    {0x07, 0x07, 0, 0, "6", "cockpit: follow an object", PAGE_VIEWS},
    {0x2b, 0x2b, 0, 0, "\\", "cockpit: follow the next object", PAGE_VIEWS},
    {0x26, 0x26, 0, 0, "L", "cockpit panel lights", PAGE_VIEWS},
    {0x58, 0x58, 0, 0, "F12", "watch the next aircraft or vehicle", PAGE_VIEWS},
    {SHIFT | 0x58, SHIFT | 0x58, 0, 0, "Shift+F12", "watch the one before", PAGE_VIEWS},

    // Weapons, decoys, wingmen.
    {ANY | 0x1c, ANY | 0x1c, 0, 0, "Enter", "next weapon or sight mode", PAGE_WEAPONS},
    {SHIFT | 0x1c, SHIFT | 0x1c, 0, 0, "Shift+Enter", "weapon or sight mode before", PAGE_WEAPONS},
    {0x39, 0x39, 0, 1, "Space", "fire or release", PAGE_WEAPONS},
    {ANY | 0x51, ANY | 0x51, 0, 0, "Page Down", "air or ground weapons", PAGE_WEAPONS},
    {0x2e, 0x2e, 0, 0, "C", "chaff", PAGE_WEAPONS},
    {0x21, 0x21, 0, 0, "F", "flare", PAGE_WEAPONS},
    {0x14, 0x14, 0, 0, "T", "send the reconnaissance", PAGE_WEAPONS},
    {0x24, 0x24, 0, 0, "J", "jettison the fuel tanks", PAGE_WEAPONS},
    {CTRL | 0x24, CTRL | 0x24, 0, 0, "Ctrl+J", "jettison the stores", PAGE_WEAPONS},
    {ALT | 0x24, ALT | 0x24, 0, 0, "Alt+J", "jettison everything", PAGE_WEAPONS},
    {CTRL | 0x02, CTRL | 0x05, 0, 0, "Ctrl+1 to 4", "wingman commands", PAGE_WEAPONS},
    {SHIFT | 0x02, SHIFT | 0x05, 0, 0, "Shift+1 to 4", "group commands", PAGE_WEAPONS},
    {SHIFT | 0x32, SHIFT | 0x32, 0, 0, "Shift+M", "type a message", PAGE_WEAPONS},
    {CTRL | 0x3b, CTRL | 0x44, 0, 0, "Ctrl+F1 to F10", "radio message to the other player", PAGE_WEAPONS},

    // Avionics and the display.
    {0x31, 0x31, 0, 0, "N", "next waypoint", PAGE_AVIONICS},
    {SHIFT | 0x31, SHIFT | 0x31, 0, 0, "Shift+N", "waypoint before", PAGE_AVIONICS},
    {ANY | 0x33, ANY | 0x33, 0, 0, ",", "display range down", PAGE_AVIONICS},
    {ANY | 0x34, ANY | 0x34, 0, 0, ".", "display range up", PAGE_AVIONICS},
    {0x17, 0x17, 0, 0, "I", "head-up display colour", PAGE_AVIONICS},
    {0x1f, 0x1f, 0, 0, "S", "indicated or true airspeed", PAGE_AVIONICS},
    {0x2f, 0x2f, 0, 0, "V", "night vision", PAGE_AVIONICS},
    {0x08, 0x08, 0, 0, "7", "ILS: next airfield", PAGE_AVIONICS},
    {0x1a, 0x1a, 0, 0, "[", "left display: next page", PAGE_AVIONICS},
    {SHIFT | 0x1a, SHIFT | 0x1a, 0, 0, "Shift+[", "left display: page before", PAGE_AVIONICS},
    {CTRL | 0x1a, CTRL | 0x1a, 0, 0, "Ctrl+[", "left display on or off", PAGE_AVIONICS},
    {0x1b, 0x1b, 0, 0, "]", "right display: next page", PAGE_AVIONICS},
    {SHIFT | 0x1b, SHIFT | 0x1b, 0, 0, "Shift+]", "right display: page before", PAGE_AVIONICS},
    {CTRL | 0x1b, CTRL | 0x1b, 0, 0, "Ctrl+]", "right display on or off", PAGE_AVIONICS},
    {0x1e, 0x1e, 0, 0, "A", "the other display active", PAGE_AVIONICS},
    {ALT | 0x39, ALT | 0x39, 0, 0, "Alt+Space", "targeting pod: designate", PAGE_AVIONICS},
    {0x32, 0x32, 0, 0, "M", "master caution off", PAGE_AVIONICS},
    {ALT | 0x02, ALT | 0x08, 0, 0, "Alt+1 to 7", "visual range 4 to 10", PAGE_AVIONICS},
    {SHIFT | ALT | 0x02, SHIFT | ALT | 0x07, 0, 0, "Shift+Alt+1 to 6", "visual range 1 to 6", PAGE_AVIONICS},
    {SHIFT | ALT | 0x08, SHIFT | ALT | 0x08, 0, 0, "Shift+Alt+7", "visual range 11", PAGE_AVIONICS},
    {SHIFT | ALT | 0x09, SHIFT | ALT | 0x09, 0, 0, "Shift+Alt+8", "clouds on or off", PAGE_AVIONICS},
    {SHIFT | ALT | 0x0a, SHIFT | ALT | 0x0b, 0, 0, "Shift+Alt+9, 0", "object textures", PAGE_AVIONICS},
    {SHIFT | ALT | 0x3b, SHIFT | ALT | 0x3d, 0, 0, "Shift+Alt+F1 to F3", "terrain detail", PAGE_AVIONICS},
    {SHIFT | ALT | 0x3e, SHIFT | ALT | 0x3e, 0, 0, "Shift+Alt+F4", "shadows on or off", PAGE_AVIONICS},
    {ALT | 0x3b, ALT | 0x3b, ALT | 0x3d, 0, "Alt+F1 or F3", "shadows on or off", PAGE_AVIONICS},
    {ALT | 0x3c, ALT | 0x3c, 0, 0, "Alt+F2", "object textures", PAGE_AVIONICS},
    {ALT | 0x3e, ALT | 0x3e, 0, 0, "Alt+F4", "object range", PAGE_AVIONICS},
    {ALT | 0x3f, ALT | 0x3f, 0, 0, "Alt+F5", "clouds on or off", PAGE_AVIONICS},
    {ALT | 0x40, ALT | 0x40, 0, 0, "Alt+F6", "smoke trail length", PAGE_AVIONICS},
    {ALT | 0x41, ALT | 0x41, 0, 0, "Alt+F7", "smoke trail density", PAGE_AVIONICS},
    {0x13, 0x13, 0, 0, "R", "radar on or off", PAGE_WEAPONS},
    {0x25, 0x25, 0, 0, "K", "radar dogfight mode", PAGE_WEAPONS},
    {0x20, 0x20, 0, 0, "D", "radar mode (on the radar page)", PAGE_WEAPONS},
    {0x23, 0x23, 0, 0, "H", "radar track, or ground map freeze", PAGE_WEAPONS},
    {0x0e, 0x0e, 0, 0, "Backspace", "next target", PAGE_WEAPONS},
    {SHIFT | 0x0e, SHIFT | 0x0e, 0, 0, "Shift+Backspace", "target before", PAGE_WEAPONS},
    {0x18, 0x18, 0, 0, "O", "automatic target choice", PAGE_WEAPONS},
    {0x15, 0x15, SHIFT | 0x15, 0, "Y or Shift+Y", "radar: all sides or the enemy", PAGE_WEAPONS},
    {0x12, 0x12, 0, 0, "E", "automatic ECM (ECM pod)", PAGE_WEAPONS},
    {ALT | 0x0e, ALT | 0x0e, 0, 0, "Alt+Backspace", "screen shot", PAGE_AVIONICS},
    {ALT | 0x01, ALT | 0x01, 0, 0, "Alt+Esc", "nothing (kept from the system)", PAGE_AVIONICS},
};

// Counted here for the same reason as polled_row_count: outside this file the extern array has no
// bound, so this is the only way to walk it.
const int32_t row_count = (int32_t)(sizeof rows / sizeof rows[0]);

// Builds a page by filtering both tables on the page number, each kept in array order. For
// PAGE_VIEWS that is 2 polled lines and then 22 handler rows, 24 lines in all. A page number
// outside 0 to 3 matches nothing and gives an empty vector. The strings point into the static
// tables and stay valid for the life of the program.
std::vector<help_line> help_lines(int32_t page)
{
    std::vector<help_line> lines;
    // The polled lines go first, so the stick, rudder, throttle and take-off lead the flying page,
    // as the header's polled_row comment promises.
    for (int32_t i = 0; i < polled_row_count; i++)
        if (polled_rows[i].page == page)
            lines.push_back({polled_rows[i].key, polled_rows[i].action});
    // A run of codes from first to last gives one line, not one line per code, and the also code
    // never adds a line of its own.
    for (int32_t i = 0; i < row_count; i++)
        if (rows[i].page == page)
            lines.push_back({rows[i].key, rows[i].action});
    return lines;
}

} // namespace flight_keys

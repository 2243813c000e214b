// Every key of a flight, as the in-flight help pages ("menuscrn\h1_off.lbm"
// to "h4_off.lbm") show them: one row per key or run of keys, on one of the
// four pages. The flight tests check the rows against the key handlers a
// flight registers, both ways, so a key added to the flight without its row
// (or a row left for a key gone) fails them.
#pragma once
#include <cstdint>
#include <vector>

namespace flight_keys {

enum : int32_t { PAGE_FLYING = 0, PAGE_VIEWS = 1, PAGE_WEAPONS = 2, PAGE_AVIONICS = 3, PAGE_COUNT = 4 };

// Key codes as the key handlers take them: the scan code plus 0x1000 for
// Alt, 0x2000 for Ctrl and 0x4000 for Shift; 0x10000 matches the scan code
// with any modifiers, 0x20000 is a key held down.
struct row {
    int32_t first, last; // the codes first..last (equal for one key)
    int32_t also;        // one more code of the same action, 0 for none
    int32_t held;        // also a held-key handler of the same codes (0x20000 added)
    const char *key;     // as the page shows it
    const char *action;
    int32_t page;
};

extern const row rows[];
extern const int32_t row_count;

// The keys that the controls poll while they are held, with no handler of
// their own (the stick, the rudder, the throttle, the look and zoom of the
// outside views), and the take-off with those keys: each page shows its
// lines before its handlers' rows, so the flying keys come first.
struct polled_row {
    const char *key;
    const char *action;
    int32_t page;
};
extern const polled_row polled_rows[];
extern const int32_t polled_row_count;

// The lines of a page in the order it shows them.
struct help_line {
    const char *key;
    const char *action;
};
std::vector<help_line> help_lines(int32_t page);

// The pages' titles.
extern const char *const page_titles[PAGE_COUNT];

} // namespace flight_keys

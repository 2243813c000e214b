// The two multi-function displays of the cockpit: their pages, the keys
// that step, power and switch them, which one is active (the one the radar,
// pod and target keys act on), the noise of a failed or flickering display,
// and the painting of both once a frame.
#pragma once
#include <cstdint>

// Page numbers: mfd_page_table holds one painter for each.
enum : int32_t {
    MFD_OFF = 0,
    MFD_NOISE = 1,
    MFD_MAP = 2,
    MFD_RADAR = 3,
    MFD_TACTICAL = 4,
    MFD_LANTIRN = 5,
    MFD_MAVERICK = 6,
    MFD_FLIGHT_PLAN = 7,
    MFD_WEAPONS = 8,
    MFD_ENGINES = 9,
    MFD_WARNINGS = 10,
    MFD_CREDITS1 = 11,
    MFD_CREDITS2 = 12,
    MFD_FRAG_PLAN = 13,
    MFD_FLIGHT_DATA = 14,
    MFD_PAGES = 15,
    MFD_LIST_END = 15 // ends the page lists
};
// The displays (mfd_active).
enum : int32_t { MFD_LEFT = 1, MFD_RIGHT = 2 };

// The four pictures the displays' start-up loads: the stores page's
// background and the three weapon icon strips.
enum : int32_t { MFD_PICTURE_WEAPONS = 0, MFD_PICTURE_SMALL = 1, MFD_PICTURE_MEDIUM = 2, MFD_PICTURE_LARGE = 3,
                 MFD_PICTURES = 4 };
enum : int32_t { MFD_SIZE = 140 }; // each display is 140 x 140 pixels

// A display's rectangle.
struct mfd_rect {
    int32_t x, y, width, height;
};
// A page painter: the display's rectangle on the current screen and the
// page number.
using mfd_painter = void (*)(const mfd_rect &rect, int32_t page);
extern const mfd_painter mfd_page_table[MFD_PAGES];

// The page lists, each ended by MFD_LIST_END: the order the page keys step
// through, and the order in which a page gives way to the radar page.
extern const int32_t mfd_cycle_list[11];
extern const int32_t mfd_priority_list[9];

// The displays' state for the flight.
extern int32_t mfd_left_page, mfd_right_page;                 // 0-14
extern int32_t mfd_active;                                    // MFD_LEFT or MFD_RIGHT
extern int32_t mfd_step_forward; // 1 when the last page key stepped forward, 0 backward (kept across flights)
extern int32_t mfd_left_noise_until, mfd_right_noise_until;   // game time a flicker burst lasts to
extern int32_t mfd_left_flicker_page, mfd_right_flicker_page; // shown between bursts
extern int32_t mfd_left_saved_page, mfd_right_saved_page;     // saved at the first flicker (0 none)
extern int32_t mfd_left_hidden_page, mfd_right_hidden_page;   // the page the noise covers (0 none)
// The generator of the flicker (never reset).
extern uint32_t mfd_flicker_seed;

// The display rectangles in the coordinates of the display surface
// (mfd_surface: the cockpit picture with its columns counted from 1280).
extern const mfd_rect mfd_left_rect, mfd_right_rect;

// The stores page's icon places, filled by mfd_init: icon x and y (pixels
// from the display's top left), the count's alignment class and the count's
// x and y (pixel frame, y up); then the three further count places.
struct mfd_icon_place {
    int32_t icon_x, icon_y;
    int32_t align_class;
    int32_t count_x, count_y;
};
enum : int32_t { MFD_ICON_PLACES = 10 };
extern mfd_icon_place mfd_station_layout[MFD_ICON_PLACES];
struct mfd_text_place {
    int32_t x, y;
};
extern mfd_text_place mfd_stores_counts[3]; // ripple, chaff, flares

// The icon strips: cell size, per-cell offset and the offset added to an
// icon place (size classes 0 small, 1 medium, 2 large).
struct mfd_icon_strip {
    const uint8_t *pixels;
    int32_t width, height;
    int32_t cells;
    int32_t offset_x, offset_y;
};
enum : int32_t { MFD_ICON_CLASSES = 3 };
extern mfd_icon_strip mfd_icon_strips[MFD_ICON_CLASSES];

// Flight start: the pod reset, the default pages, the active display, the
// pictures; bursts and saved pages of an earlier flight forgotten.
void mfd_init();
// The page, power and switch keys.
void mfd_register_keys();
// Once a frame in the cockpit view: flicker, failures, both pages painted
// into the display surface.
void mfd_update();
// The pages of one frame: the electrical flicker and the failed displays'
// noise (and the pages back once the failures are mended).
void mfd_flicker_step();
int32_t mfd_get_active();
int32_t mfd_get_left_page();
int32_t mfd_get_right_page();
// Re-chooses the active display after a page change (also the radar's
// power key).
void mfd_fix_active();
// Puts the radar page on one display and makes that one active.
void mfd_radar_to_front();
// The credits: left page 11, right page 12.
void mfd_show_credits();
// The next page after p in the direction of the last page key, skipping
// pages that are not offered.
int32_t mfd_next_page(int32_t p);
// Whether a page is offered to the page keys.
int32_t mfd_page_available(int32_t page);

// Key handlers.
struct key_handler;
int32_t mfd_key_left_page(int32_t code, key_handler *node);
int32_t mfd_key_right_page(int32_t code, key_handler *node);
int32_t mfd_key_left_power(int32_t code, key_handler *node);
int32_t mfd_key_right_power(int32_t code, key_handler *node);
int32_t mfd_key_switch_active(int32_t code, key_handler *node);
enum : int32_t {
    MFD_KEY_LEFT_PAGE = 0x1A,
    MFD_KEY_LEFT_PAGE_BACK = 0x401A,
    MFD_KEY_RIGHT_PAGE = 0x1B,
    MFD_KEY_RIGHT_PAGE_BACK = 0x401B,
    MFD_KEY_LEFT_POWER = 0x201A,
    MFD_KEY_RIGHT_POWER = 0x201B,
    MFD_KEY_SWITCH = 0x1E
};

// ---- The pages (mfdpages.cpp, mfdinfo.cpp, mfdcredit.cpp) ----

// The moving map's half-width in world units (0x80000 .. 0x1000000).
extern int32_t mfd_map_half_width;
// The map's label: its half-width in nautical miles ("0.3" for a width
// that is not one of the six).
const char *mfd_map_scale_text(int32_t half_width);
// Other players are drawn on the map (the "map" command toggles it).
extern int32_t mfd_map_players;
// The pictures the displays' start-up loads (memory_alloc'd), or null; the
// cockpit art frees them at flight end.
extern uint8_t *mfd_pictures[MFD_PICTURES];
// The noise page's generator and the score table's timer (seconds since
// it was last painted); both kept between flights.
extern uint32_t mfd_noise_seed;
extern float mfd_frag_timer;

// The credits pages: the stage (20 the lists, 1-19 the picture and two
// lines of that stage, 0 none), each page's state (non-zero while offered),
// whether it has been painted, its reveal counter and timer, and the
// 140 x 140 picture of the stages (not owned).
struct mfd_credits_record {
    int32_t stage;
    int32_t state[2];
    int32_t shown[2];
    int32_t counter[2];
    int32_t timer[2];
    const uint8_t *picture;
};
extern mfd_credits_record mfd_credits;
enum : int32_t { MFD_CREDITS_LIST = 20, MFD_CREDITS1_LINES = 21, MFD_CREDITS2_LINES = 17 };
// The credits command: a stage (1-20) offers both credits pages afresh;
// the picture its stages 1-19 show.
void mfd_credits_set(int32_t stage);
void mfd_credits_set_picture(const uint8_t *picture);
// Flight start: no credits offered.
void mfd_credits_reset();
// The crew's sixteen short names (lower case, at most 8 letters); some have
// a 140 x 140 picture "menuscrn\<name>.bbm" for the first credits page.
enum : int32_t { MFD_CREW_COUNT = 16 };
extern const char *const mfd_crew_names[MFD_CREW_COUNT];

// The painters.
void mfd_draw_off(const mfd_rect &rect, int32_t page);         // the title pages
void mfd_draw_tactical(const mfd_rect &rect, int32_t page);
void mfd_draw_flight_plan(const mfd_rect &rect, int32_t page);
void mfd_draw_engines(const mfd_rect &rect, int32_t page);
void mfd_draw_noise(const mfd_rect &rect, int32_t page);
void mfd_draw_map(const mfd_rect &rect, int32_t page);
void mfd_draw_weapons(const mfd_rect &rect, int32_t page);
void mfd_draw_warnings(const mfd_rect &rect, int32_t page);
void mfd_draw_credits(const mfd_rect &rect, int32_t page);
void mfd_draw_credits2(const mfd_rect &rect, int32_t page);
void mfd_draw_frag_plan(const mfd_rect &rect, int32_t page);
void mfd_draw_flight_data(const mfd_rect &rect, int32_t page);

// The map's symbols: the player's route with the waypoints' letters, the
// other players of a network game, and the own aircraft at the centre.
void mfd_draw_route();
void mfd_draw_players();
void mfd_draw_own_symbol();
// The map view's set-up for the moving map.
struct mapview_setup_record;
extern const mapview_setup_record mfd_map_setup;

// The stores page's tables: each station's sensor slot (-1 none) and icon
// place, and each weapon or pod type's icon cell and size class (ended by
// MFD_TABLE_END).
struct mfd_station_row {
    int32_t station, slot;
};
struct mfd_place_row {
    int32_t station, place;
};
struct mfd_icon_row {
    int32_t type, cell, size_class;
};
enum : int32_t { MFD_STATIONS = 10, MFD_ICON_ROWS = 25, MFD_TABLE_END = -1 };
extern const mfd_station_row mfd_station_map[MFD_STATIONS];
extern const mfd_place_row mfd_station_place[MFD_STATIONS];
extern const mfd_icon_row mfd_icon_table[MFD_ICON_ROWS];

// The endurance text and its colour for fuel (lb) and fuel flow (lb per
// hour): "--:--" without flow ("00:00" with no fuel either), else minutes
// and seconds of flight left.
struct mfd_endurance_text {
    char text[16];
    int32_t colour;
};
mfd_endurance_text mfd_endurance(int32_t fuel, int32_t flow);
// The weapons page's name of a weapon type ("None Selected" for 0); fatal
// for a type the page does not know.
const char *mfd_weapon_name(int32_t type);
// Draws the icon of a weapon or pod type with its top left at (x, y) plus
// its strip's offset; types without an icon draw nothing.
void mfd_draw_weapon_icon(int32_t type, int32_t x, int32_t y);

// The page colours (cockpit palette).
enum : int32_t {
    MFD_BACKGROUND = 208,
    MFD_TEXT = 222,
    MFD_WARNING = 204,
    MFD_DIM = 217,
    MFD_LIST = 219,
    MFD_SCAN_LIMITS = 211,
    MFD_NIGHT_TEXT = 207,
    MFD_MAP_TEXT = 224,
    MFD_NOISE_COLOUR = 215,
    MFD_FLAG_CARRIER = 205,
    MFD_OWN_ROW = 1
};

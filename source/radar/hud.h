// The head-up display: drawn every frame of the cockpit view onto the glass
// of the panning cockpit, in a mode chosen from the selected weapon, the
// landing gear, the radar and the designation.
//
// HUD units: 2^20 is half the glass width; x grows to the right, y upward;
// the glass spans x -1.0..+1.0 and y -0.8..+0.8. A decimal written in the
// comments (0.13) is that fraction of 2^20, truncated toward zero.
#pragma once
#include <cstdint>

struct font_record;
struct key_handler;

enum : int32_t {
    HUD_NAV = 0,
    HUD_ILS = 1,
    HUD_RCKT = 2, // also "STRF" with a gun
    HUD_CCIP = 3, // also "LAY" in the laydown bomb mode
    HUD_LOFT = 4,
    HUD_SRM = 5,
    HUD_MRM = 6,
    HUD_EO = 7,
    HUD_ARM = 8,
    HUD_EEGS = 9,
    HUD_LCOS = 10, // never chosen
    HUD_SNAP = 11, // never chosen
    HUD_DGFT = 12, // never chosen
    HUD_MODE_COUNT = 13
};

// Bomb delivery modes: the weapon keys step them.
enum : int32_t { HUD_BOMB_CCIP = 0, HUD_BOMB_LAY = 1, HUD_BOMB_LOFT = 2 };

// The three colours of the HUD's lines and texts (palette indexes: colour 1
// is the palette's white, drawn over its black outline), and the light
// level from which the day colour is chosen at a flight start.
enum : uint8_t { HUD_COLOUR_ONE = 1, HUD_COLOUR_NIGHT = 208, HUD_COLOUR_DAY = 223 };
constexpr int32_t HUD_DAY_LIGHT = 0x29000001;

// Flicker states of a failed display.
enum : int32_t { HUD_FLICKER_NONE = 0, HUD_FLICKER_DARK = 1, HUD_FLICKER_BLINK = 2 };

// One HUD unit scale and the fixed reference points.
constexpr int32_t HUD_ONE = 1 << 20;
constexpr int32_t HUD_BORESIGHT_Y = -136314; // -0.13: the aircraft's axis
constexpr int32_t HUD_GUN_CROSS_Y = -94371;  // -0.09
constexpr int32_t HUD_EDGE_X = HUD_ONE;      // the window that target symbols are held to
constexpr int32_t HUD_EDGE_Y = 838860;       // 0.8
// HUD coordinates are worked in 64 bits and held to this before drawing.
constexpr int64_t HUD_UNITS_LIMIT = (int64_t)1 << 30;

// The HUD's state, set by hud_init at every flight start.
extern int32_t hud_mode;            // HUD_*, chosen again every drawn frame
extern int32_t hud_bomb_mode;       // HUD_BOMB_*
extern int32_t hud_gun_auto;        // gun sight: 1 automatic, 0 manual
extern uint8_t hud_colour;          // palette index of every line and text
extern int32_t hud_airspeed_mode;   // 1 indicated ("I"), 0 true ("T")
extern int32_t hud_altitude_source; // 1 barometric altitude on the scale (always)
extern int32_t hud_glass_visible;   // some of the glass is on screen this frame
extern int32_t hud_flicker_state;   // HUD_FLICKER_*
extern int8_t hud_blink_on;         // while blinking: shown (1) or hidden (0)
extern int32_t hud_blink_next;      // game time of the next blink toggle
extern int32_t hud_warning_blink;   // the altitude warning is in its visible half
extern int32_t hud_warning_blink_time;
extern int32_t hud_fpm_x, hud_fpm_y; // flight path marker, HUD units
extern const font_record *hud_font;

// Flight start: the state above, the ILS flags, and the colour from the
// light of the scene. Returns 1.
int32_t hud_init();
// The frame: flicker, mode, flight path marker, warning blink, the glass cut
// to the panned window, then the symbols of the mode. The cockpit calls it
// inside its frame-buffer lock.
void hud_draw();
// hud_mode from the weapon, bomb mode, gear, radar mode and designation.
void hud_select_mode();
void hud_set_bomb_mode(int32_t mode);
int32_t hud_get_bomb_mode();
void hud_set_gun_auto(int32_t flag);
int32_t hud_get_gun_auto();
void hud_get_fpm(int32_t *x, int32_t *y);

// The I and S keys: the colour (1 -> 208 -> 223 -> 1) and the airspeed shown.
int32_t hud_key_colour(int32_t code, key_handler *node);
int32_t hud_key_airspeed_mode(int32_t code, key_handler *node);

// Projections into HUD units (held to +-HUD_UNITS_LIMIT). A direction from
// the pilot (a 1.31 vector or a velocity; only its ratios count, the HUD
// being focused at infinity), or a world point. Each returns 0 and leaves
// x and y alone for a zero direction or a point at the eye.
int32_t hud_project(const int32_t direction[3], int64_t *x, int64_t *y);
int32_t hud_project_point(const int32_t point[3], int64_t *x, int64_t *y);
// Rotates the point (x, y) about (cx, cy) by the binary angle, in place
// (through its distance and bearing; results rounded toward zero).
void hud_rotate_point(int32_t *x, int32_t *y, int32_t cx, int32_t cy, int32_t angle);
// The forward axis of (heading, pitch, roll) as a 1.31 unit vector.
void hud_angles_to_vector(int32_t heading, int32_t pitch, int32_t roll, int32_t out[3]);
// The closure readout in knots: the designated target's velocity words
// (the radar's closure vector) along the line of sight (in EEGS along the
// record's relative position); 0 without a target.
int32_t hud_closure_knots();
// The designated target's position on the HUD, without the boresight's
// 0.13 (callers subtract it); 0 without a target or at the eye.
int32_t hud_target_position(int64_t *x, int64_t *y);

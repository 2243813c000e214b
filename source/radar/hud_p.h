// The head-up display's workings shared by its symbol painters: the drawing
// routines (a table, picked once: the board's, or a test's recorder), the
// turned frame symbols are drawn in, and the readouts' text placement.
#pragma once
#include <cstdint>

#include "source/radar/hud.h"

// "0.13" as HUD units: a decimal fraction of 2^20, truncated toward zero.
constexpr int64_t hud_units(double fraction) { return (int64_t)(fraction * HUD_ONE); }

// The drawing routines, in HUD units already turned into the glass frame.
// A text is placed at an anchor, its cursor then moved by (dx, dy) screen
// pixels (y down); a following piece of the same readout moves the cursor
// left by the given pixels first.
struct hud_painter {
    void (*line)(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void (*dashed)(int32_t x1, int32_t y1, int32_t x2, int32_t y2); // pattern 0xCCCCCCCC
    void (*circle)(int32_t x, int32_t y, int32_t radius);
    void (*triangle)(const int32_t xs[3], const int32_t ys[3]);     // filled
    void (*text)(int32_t x, int32_t y, int32_t dx, int32_t dy, const char *text);
    void (*text_more)(int32_t left, const char *text);
    int32_t (*text_width)(const char *text);                        // pixels
};
extern const hud_painter hud_board_painter;
extern const hud_painter *hud_paint;

// The frame the following symbols are drawn in: turned by the angle about a
// centre (HUD units), as the 2D view's rotation turns (counter-clockwise for
// a positive angle); hud_turn_reset leaves it straight.
void hud_turn_about(int64_t cx, int64_t cy, int32_t angle);
void hud_turn_reset();

// Drawing in the turned frame, 64-bit HUD units held to the limit.
void hud_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
void hud_dashed(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
void hud_dot(int64_t x, int64_t y); // a zero-length line
void hud_circle(int64_t x, int64_t y, int64_t radius);
void hud_triangle(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2);
void hud_text(int64_t x, int64_t y, int32_t dx, int32_t dy, const char *text);
// A following piece of a readout: drawn on from the last, 2 pixels closer
// on either side of a point or comma (the point's cell is mostly empty;
// digits keep the font's spacing, where 2 pixels less would run them into
// each other).
void hud_text_more(const char *text);
// A readout "4 pixels up" at the anchor: the usual placement.
enum : int32_t { HUD_TEXT_UP = -4, HUD_TEXT_GAP = 2 };
// The colour of the texts' shadow (the palette's black, as the message
// line's outline).
enum : int32_t { HUD_TEXT_SHADOW = 0 };
inline void hud_readout(int64_t x, int64_t y, const char *text) { hud_text(x, y, 0, HUD_TEXT_UP, text); }
// Centred below-style placement: moved left by half the string's width.
void hud_text_centred(int64_t x, int64_t y, int32_t dy, const char *text);

int64_t hud_hold(int64_t v); // to +-HUD_UNITS_LIMIT
int32_t hud_hold32(int64_t v);

// The frame's inputs the painters share.
int32_t hud_weapon_selected(); // a weapon type is current
int32_t hud_target_designated();
// The designated target's world position (a mobile's object, else the record).
void hud_target_world(int32_t out[3]);
// The target's HUD point (0.13 below hud_target_position); the boresight
// when there is none or it is at the eye.
void hud_target_point(int64_t *x, int64_t *y);
// Distance from the aircraft to the designated target, world units (0 with none).
int64_t hud_target_distance();
// Own speed V in world units per second (airspeed x 432).
int64_t hud_own_speed();

// The border clamp: a point outside |x| <= 1.0, |y| <= 0.8 moved onto the
// window's edge along the line from the centre. 1 when it was moved.
int32_t hud_clamp_border(int64_t *x, int64_t *y);

// "N.T": whole nautical miles and the tenths digit of a distance.
void hud_distance_text(int64_t x, int64_t y, int64_t units, int32_t letter);
// "--:--" for 0 or less, else "MM:SS" of ticks.
void hud_time_text(int64_t x, int64_t y, int64_t ticks);

// The frame's first steps: the failure flicker, and the 2D view set on the
// visible part of the glass (hud_glass_visible says whether there is one).
void hud_flicker();
void hud_clip_window();

// The painters of the common symbology.
void hud_compute_fpm();
void hud_warning_timer();
void hud_draw_fpm();
void hud_draw_gun_cross();
void hud_draw_ladder();
void hud_draw_heading_tape();
void hud_draw_steering_caret();
void hud_draw_airspeed();
void hud_draw_altitude();
void hud_draw_mach();
void hud_draw_g();
void hud_draw_mode_name();
void hud_draw_radar_altitude();
void hud_draw_waypoint_distance();
void hud_draw_waypoint_time();
void hud_draw_weapon_text();
void hud_draw_altitude_warning();
// The ones the ILS mode shows in place of the waypoint's.
void hud_draw_ils_distance();
void hud_draw_ils_time();
// The common set: waypoint distance, radar-altitude box, steering caret,
// gun cross, pitch ladder, heading tape.
void hud_draw_common_set();

// Targeting.
void hud_draw_designator_square();
void hud_draw_designator();
void hud_draw_target_box();
void hud_draw_target_cross();
void hud_draw_eo_cross();
void hud_draw_target_range();
void hud_draw_closure();
void hud_draw_missile_reticle();
void hud_draw_range_scale();
void hud_draw_time_to_impact();

// Gun and bombs.
void hud_draw_gun_pipper();
void hud_draw_ccip();
void hud_draw_bomb_steering();
void hud_draw_eegs_circle();
void hud_draw_eegs_funnel();
void hud_draw_release_cue(int64_t x, int64_t y);

// ILS.
void hud_draw_ils_symbols();

// The current weapon's row (null without a weapon), its minimum range plus
// a second of own travel, l = (V + Rmin) / 256, and its reach g = Rmax + B /
// 200 x (V / 256), world units.
struct winfo_row;
const winfo_row *hud_weapon_row();
int64_t hud_min_range_travel();
int64_t hud_max_range_reach();
// The designated target's velocity (world units a second; 0 for anything
// but a drone or a round), its vehicle's heading (0 when it has none), and
// whether it stands on the surface.
void hud_target_velocity(int32_t out[3]);
int32_t hud_target_vehicle_heading(int32_t *heading);
int32_t hud_target_on_surface();
// The missile range scale's range S, world units.
int64_t hud_scale_range();

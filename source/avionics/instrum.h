// The cockpit instruments: dials with needles, rolling digit drums,
// scrolling tapes, the attitude balls, the compass card, the horizontal
// situation indicator and the lamps, each drawn from the cockpit art
// (cockpits.h) at its place on the cockpit picture with the values of
// cockpit_data. They draw into the current screen (the cockpit picture
// while the avionics draw the panel); every blit stays inside that screen.
//
// Needles: a 2D view over the instrument's picture box with the corners
// (-0x100000, -0x100000) and (0x100000, 0x100000); a needle is a line from
// the middle, 0xc0000 long, after turning the view by minus its angle
// (binary angles, 0 straight up, growing clockwise).
#pragma once
#include <cstdint>

struct cockpit_gauge;

// The dial tables, built by instruments_reset.
enum : int32_t {
    INSTRUMENT_ENGINE_ENTRIES = 101,      // 0..100
    INSTRUMENT_AIRSPEED_ENTRIES = 851,    // 0..850 knots
    INSTRUMENT_TEMPERATURE_ENTRIES = 1101 // 0..1100
};
extern int32_t instrument_engine_table[INSTRUMENT_ENGINE_ENTRIES];
extern int32_t instrument_airspeed_table[INSTRUMENT_AIRSPEED_ENTRIES];
extern int32_t instrument_temperature_table[INSTRUMENT_TEMPERATURE_ENTRIES];

// Colours of the panel.
enum : int32_t {
    INSTRUMENT_CLEAR = 224,          // tapes, compass card and rose behind their marks
    INSTRUMENT_ATTITUDE_SKY = 226,
    INSTRUMENT_ATTITUDE_GROUND = 230,
    INSTRUMENT_NIGHT_GROUND = 222,   // the attitude ball's ground under night vision
    INSTRUMENT_MARKS = 240,
    INSTRUMENT_NEEDLE = 241,
    INSTRUMENT_STANDBY_SKY = 242,
    INSTRUMENT_SECOND_NEEDLE = 249,
    INSTRUMENT_BADGE_TEXT = 15,
    INSTRUMENT_BADGE_BOX = 16,
};

// The view units of a needle and of the half-size of a picture box.
enum : int32_t { INSTRUMENT_HALF = 0x100000, INSTRUMENT_NEEDLE_LENGTH = 0xc0000, INSTRUMENT_SHORT_NEEDLE = 0x99999 };

// At each flight start (from the avionics reset): the three dial tables,
// the compass card's text offsets, the threat panel's drawn ECM value (-1:
// none yet) and the lamps' memories.
void instruments_reset();
void instrument_build_engine_table();
void instrument_build_airspeed_table();
void instrument_build_temperature_table();

// Needle angles (binary angles) of the dials for their inputs; out-of-range
// inputs are clamped as the dials clamp them.
uint32_t instrument_nozzle_angle(int32_t reheat);
uint32_t instrument_engine_angle(int32_t engine);
uint32_t instrument_airspeed_angle(int32_t knots);
uint32_t instrument_fuel_angle(int32_t pounds);
uint32_t instrument_temperature_angle(int32_t value);
uint32_t instrument_altimeter_angle(int32_t altitude);

// The ILS bars of the attitude ball, in view units: the localizer bar's x
// and the glideslope bar's y (each at its stop while its flag is set).
int32_t instrument_localizer_bar(int32_t deviation, int32_t flagged);
int32_t instrument_glideslope_bar(int32_t deviation, int32_t flagged);

// The shading add-blit: every non-zero pixel of the picture is added (8-bit
// wrap-around) to the current screen's pixel at (column + i, row + j)
// unless that pixel is the key colour. Rows come from the current screen's
// row table; the part outside the screen is left alone.
void blit_add_glyph(int32_t key, int32_t row, int32_t column, const cockpit_gauge *picture);

// Rolling digit drums: count drums of a digit strip side by side from
// (x, y), digits[0] the leftmost; each shows its digit's window, the
// rightmost rolled down by roll rows (0 .. height - 1), and each other
// drum rolled with it while all drums right of it show 9 (past 9 the
// window runs on into the 0 at the strip's top). Digits are taken modulo 10.
void instrument_drums(const cockpit_gauge *strip, int32_t x, int32_t y, const int32_t *digits, int32_t count,
                      int32_t roll);

// One drawing operation per instrument, in the avionics' order.
void instrument_attitude();
void instrument_threat_display();   // display, lamps 1-6, the ECM failure's draw
void instrument_threat_off();       // the threat-warning failure: background, lamps unlit
void instrument_gear_lights();
void instrument_master_caution();
void instrument_aoa_tape();
void instrument_fire_lamp();
void instrument_hydraulic_lamp();
void instrument_nose_wheel_lamp();
void instrument_wheel_brake_lamp();
void instrument_air_brake_lamp();
void instrument_fuel_flow();
void instrument_fuel_dial();
void instrument_altimeter();
void instrument_nozzle_dial();
void instrument_engine_dial();
void instrument_vvi_tape();
void instrument_airspeed();         // ends with the stall horn
void instrument_compass();
void instrument_obstacle_lamp();
void instrument_temperature_dial();
void instrument_landing_lamp();
void instrument_standby_attitude();
void instrument_hsi();

// The whole panel in the avionics' order, in two halves around the message
// panel (which the avionics draw between them): the first half from the
// attitude ball to the obstacle lamp (with the angle-of-attack indexer and
// the low-altitude lamp of the cautions at their places), the second from
// the temperature dial to the situation indicator; the second half ends a
// requested refresh.
void instrument_panel_first();
void instrument_panel_second();

// The time-acceleration badge at the top left of the current screen (or
// of the board's frame buffer in Glide mode), while time_accel is above 1.
void time_accel_badge();

// The cockpit art: 42 small IFF pictures in "COCKPITS\" from which the
// instruments are drawn onto the 1280 x 580 cockpit picture. Lamp pictures
// hold their frames stacked (frame k starts k x frame height x width bytes
// in); digit pictures hold the ten digits stacked; the rose labels of the
// situation indicator are twelve glyphs of 35 bytes. Everything is loaded
// once per flight and freed at its end.
#pragma once
#include <cstdint>

#include "library/maths/matrix.h"

// A lamp or light: where it sits on the cockpit picture, its size, the lit
// and unlit frames, and the state last drawn.
struct cockpit_picture {
    int32_t x, y;
    int32_t width, height;   // one frame
    const uint8_t *lit;
    const uint8_t *unlit;
    int32_t flags;           // COCKPIT_DRAWN_LIT
};

enum : int32_t { COCKPIT_DRAWN_LIT = 1 };

// The lamp records, in the order the pictures load. The angle-of-attack
// indexer names its lamps by these numbers (11 high, 12 on speed, 13 low).
enum : int32_t {
    LAMP_THREAT_FIRST = 0, // threat lamps 1-6: records 0-5
    LAMP_GEAR_FIRST = 6,   // the three gear lights: 6-8
    LAMP_AUTOPILOT = 9,
    LAMP_CAUTION = 10,
    LAMP_AOA_HIGH = 11,
    LAMP_AOA_ON_SPEED = 12,
    LAMP_AOA_LOW = 13,
    LAMP_FIRE = 14,
    LAMP_HYDRAULIC_OIL = 15,
    LAMP_AIR_BRAKE = 16,
    LAMP_NOSE_WHEEL = 17,
    LAMP_WHEEL_BRAKE = 18,
    LAMP_LANDING = 19,
    LAMP_LOW_ALTITUDE = 20,
    LAMP_OBSTACLE = 21,
    COCKPIT_LAMPS = 22,
    COCKPIT_THREAT_LAMPS = 6,
    COCKPIT_GEAR_LAMPS = 3,
};

// A gauge picture: position on the cockpit picture, size and pixels.
struct cockpit_gauge {
    int32_t x, y;
    int32_t width, height;
    const uint8_t *pixels;
};

enum : int32_t {
    GAUGE_ATTITUDE_BEZEL,   // HOZBEZEL
    GAUGE_ATTITUDE_SHADE,   // HOZSHADE
    GAUGE_AOA_TAPE,         // AOAINDIC
    GAUGE_STANDBY,          // STNDATT
    GAUGE_FLOW_DIGITS,      // DIGITS
    GAUGE_FLOW_SHADE,       // DIGSHADE
    GAUGE_ALT_DIGITS,       // ALTDIG
    GAUGE_ALT_SHADE,        // ALTSHADE
    GAUGE_ALT_FACE,         // ALTBGRND
    GAUGE_NOZZLE_FACE,      // ABURNBG
    GAUGE_NOZZLE_CAP,       // DIALCNTR
    GAUGE_RPM_FACE,         // RPMBGRND
    GAUGE_RPM_CAP,          // RPMCNTR
    GAUGE_VVI_TAPE,         // VVI
    GAUGE_AIR_FACE,         // AIRBGRND
    GAUGE_AIR_CAP,          // AIRCNTR
    GAUGE_AIR_DIGITS,       // AIRDIG
    GAUGE_AIR_SHADE,        // AIRSHADE
    GAUGE_COMPASS_BEZEL,    // COMPBEZ
    GAUGE_COMPASS_SHADE,    // COMPSHDE
    GAUGE_DATA_DISPLAY,     // DATADISP
    GAUGE_HSI_BEZEL,        // HSIBEZEL
    GAUGE_HSI_LABELS,       // HSIDDIGS
    GAUGE_HSI_DIGITS,       // HSIDIG
    GAUGE_FUEL_FACE,        // FUELDIAL
    GAUGE_FUEL_CAP,         // FUELCNTR
    GAUGE_THREAT_DISPLAY,   // THRTDISP
    GAUGE_TEMP_FACE,        // FTITDIAL
    GAUGE_TEMP_CAP,         // FTITCNTR
    COCKPIT_GAUGES
};

// Digit pictures: ten digits of a fixed height, 0 at the top.
enum : int32_t { COCKPIT_DIGIT_COUNT = 10, COCKPIT_DIGITS_TALL = 11, COCKPIT_DIGITS_SHORT = 7 };
// The rose labels: twelve glyphs, 35 bytes apart.
enum : int32_t { COCKPIT_LABEL_COUNT = 12, COCKPIT_LABEL_BYTES = 35 };
// The tapes: 39 columns wide.
enum : int32_t { COCKPIT_TAPE_WIDTH = 39 };

extern cockpit_picture cockpit_lamps[COCKPIT_LAMPS];
extern cockpit_gauge cockpit_gauges[COCKPIT_GAUGES];
// Set by cockpit_load, cleared by cockpit_free.
extern int32_t cockpit_loaded;
// Set by cockpit_refresh: the panel redraws everything (every lamp is drawn
// again whatever its state); the instruments clear it.
extern int32_t cockpit_refresh_request;

// Loads every picture at its place (nothing when they are loaded). A
// missing picture is fatal "<NAME> is missing."; a picture whose size does
// not fit its use (frames, digits, labels, tape, or a place outside the
// cockpit picture) is fatal "<NAME> is not a usable cockpit picture.".
void cockpit_load();
// Frees every picture once, the displays' pictures and the threat warning.
void cockpit_free();
void cockpit_refresh();

// Draws a lamp lit or unlit into the current screen and remembers it.
void cockpit_lamp_draw(int32_t lamp, int32_t lit);
// The same only when the state differs from the one last drawn (or a
// refresh is requested).
void cockpit_lamp_set(int32_t lamp, int32_t lit);

// The rotation about the second axis: rows (c, 0, s), (0, 1, 0), (-s, 0, c)
// with 1.0 as 0x7fffffff.
void matrix_rotation_y(int32_t angle, matrix3 *out);

// The saved copy of the cockpit art under the message panel: the panel's
// box of the cockpit picture as loaded, kept by vcockpit_init once the
// picture is in (again at each flight; freed by cockpit_free).
void cockpit_keep_panel_area(const uint8_t *picture);
// Restores a box of the cockpit picture from the saved copy, with the data
// display's glass laid over it: the message panel's background. The part of
// the box outside the panel's box is left alone; without a saved copy
// nothing is drawn.
void cockpit_restore_area(int32_t x, int32_t y, int32_t width, int32_t height);

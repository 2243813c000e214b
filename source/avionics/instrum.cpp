// The cockpit instruments: the dial tables, the shading add-blit, drums,
// tapes, dials and lamps. The attitude balls, the threat panel, the compass
// card, the situation indicator and the badge are in instrum_cards.cpp.
#include "source/avionics/instrum.h"

#include <algorithm>

#include "library/graphics/blit.h"
#include "library/graphics/line.h"
#include "library/graphics/screen.h"
#include "library/graphics/setmblk.h"
#include "library/graphics/view.h"
#include "source/avionics/avionics.h"
#include "source/avionics/caution.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/instrum_p.h"
#include "source/models/models.h"
#include "source/truncate.h"
#include "source/weapons/damage.h"

// Draws the cockpit instruments onto the current screen from cockpit_data: needle dials whose
// angles come from tables or formulas, rolling digit drums, scrolling tapes, lamps and the shading
// add-blit. instruments_reset must run before any dial is drawn. It builds the three angle tables
// from piecewise-linear segments and zeroes instrument_state, which keeps memories between frames
// such as the latched hydraulic lamp. The two panel functions call each instrument in a fixed
// order, with Glide mode switched off and then restored. Each drawing step checks that its picture
// is loaded and fits the screen, and skips otherwise.
int32_t instrument_engine_table[INSTRUMENT_ENGINE_ENTRIES];
int32_t instrument_airspeed_table[INSTRUMENT_AIRSPEED_ENTRIES];
int32_t instrument_temperature_table[INSTRUMENT_TEMPERATURE_ENTRIES];
instrument_state_record instrument_state;

namespace {

// One segment of a dial table: entries first..last take
// base + (i - offset) x span / divisor, in unsigned 32-bit words with a
// 64-bit product and a truncating division.
struct dial_segment {
    int32_t first, last, offset;
    uint32_t span, divisor, base;
    int32_t negate_base; // the base is subtracted rather than added
};

// Each segment fills only its own index range, and the final entry is stored as given rather than
// computed. For example, engine entry 30 is 30 x 0x549f49f4 / 59 in 64 bits, plus a zero base.
void build_table(int32_t *table, const dial_segment *segments, int32_t count, int32_t last_index, uint32_t last)
{
    for (int32_t s = 0; s < count; s++) {
        const dial_segment &g = segments[s];
        for (int32_t i = g.first; i <= g.last; i++) {
            // The product needs 64 bits, since a span of 0x8d82d82d times 39 is far beyond 32
            // bits. Unsigned wrap-around keeps subtracted bases valid as binary angles.
            const uint32_t step = (uint32_t)((uint64_t)(uint32_t)(i - g.offset) * g.span / g.divisor);
            table[i] = (int32_t)(g.negate_base ? step - g.base : step + g.base);
        }
    }
    table[last_index] = (int32_t)last;
}

constexpr uint32_t DEGREE = INSTRUMENT_DEGREE;
constexpr uint32_t QUARTER_TURN = 0x40000000;

// Altimeter: a drum unit per 100 ft, a needle turn per 1,000 ft.
constexpr int32_t ALT_HUNDREDS = 25600, ALT_THOUSANDS = 256000, ALT_TEN_THOUSANDS = 2560000,
                  ALT_TOP = 25600000;
// Fuel: each needle's full scale, pounds.
constexpr int32_t FUEL_FULL = 7500;
// The tapes: the row at the window's top for a zero value, and the row of
// the reference line within the window.
constexpr int32_t AOA_TAPE_ZERO_ROW = 95, AOA_TAPE_MIDDLE = 18;
constexpr int32_t AOA_MIN = -62634940, AOA_MAX = 384757486; // -5.25 .. 32.25 degrees
constexpr int32_t VVI_TAPE_ZERO_ROW = 105, VVI_TAPE_MIDDLE = 19;
constexpr int32_t VVI_LIMIT = 1536000, VVI_UNITS_PER_ROW = 12800; // 6,000 ft/min; 50 ft/min a row
// Nose-wheel lamp and landing lamp.
constexpr int32_t NOSE_WHEEL_KNOTS = 150;
constexpr int32_t LANDING_HEIGHT = 2560000, LANDING_KNOTS = 190, LANDING_CLIMB = -64000;
// The fuel-flow counter's five drums.
constexpr int32_t FLOW_DRUMS = 5;
constexpr int32_t ALT_DRUMS = 3, MACH_DRUMS = 3;

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

// Digits of a value, most significant first, count of them (the value's
// lower digits; a negative value shows 0).
void digits_of(int64_t value, int32_t *digits, int32_t count)
{
    // Negative values show all zeros. A value with more digits than drums keeps its low ones, so
    // 123456 in five drums shows 2 3 4 5 6.
    value = std::max<int64_t>(value, 0);
    for (int32_t k = count - 1; k >= 0; k--) {
        digits[k] = (int32_t)(value % 10);
        value /= 10;
    }
}

// A dial: face, needle, cap.
void dial(int32_t face, int32_t cap, uint32_t angle)
{
    // The face's view narrows the clip for the needle. screen_clip_full restores the full clip so
    // the cap, drawn last over the needle, is not cut.
    instrument_gauge_draw(face, true);
    instrument_view_over(face);
    instrument_needle(angle, INSTRUMENT_NEEDLE_LENGTH, INSTRUMENT_NEEDLE);
    screen_clip_full();
    instrument_gauge_draw(cap, true);
}

// A tape behind a 39 x 39 window at its place: cleared, the picture row
// top_row at the window's top (rows outside the picture stay clear), and
// the reference line.
void tape(int32_t gauge, int32_t top_row, int32_t middle)
{
    const cockpit_gauge &g = cockpit_gauges[gauge];
    if (g.pixels == nullptr || !instrument_fits(g.x, g.y, COCKPIT_TAPE_WIDTH, COCKPIT_TAPE_WIDTH))
        return;
    // Clearing first leaves the window blank wherever the tape picture does not reach.
    rect_fill(instrument_colour_word(INSTRUMENT_CLEAR), g.x, g.y, COCKPIT_TAPE_WIDTH, COCKPIT_TAPE_WIDTH);
    // Window rows first..last-1 show picture rows from top_row + first onward. For example,
    // top_row -5 with a 100-row picture gives first 5 and last 39, so window rows 5-38 show
    // picture rows 0-33.
    const int32_t first = std::max(0, -top_row), last = std::min<int32_t>(COCKPIT_TAPE_WIDTH, g.height - top_row);
    if (first < last)
        blit_copy(g.x, g.y + first, COCKPIT_TAPE_WIDTH, last - first,
                  g.pixels + (size_t)(top_row + first) * COCKPIT_TAPE_WIDTH, 0);
    rect_fill(instrument_colour_word(INSTRUMENT_MARKS), g.x, g.y + middle, COCKPIT_TAPE_WIDTH, 1);
}
} // namespace

void instrument_needle(uint32_t angle, int32_t length, int32_t colour)
{
    view2d_set_angle(0u - angle);
    draw_line(0, 0, 0, length, colour);
}

bool instrument_fits(int64_t x, int64_t y, int64_t width, int64_t height)
{
    // The 64-bit arguments keep x + width from overflowing, and a missing screen row table means
    // nothing is drawn.
    return screen_rows != nullptr && x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= gfx_context.width &&
           y + height <= gfx_context.height;
}

void instrument_gauge_draw(int32_t gauge, bool transparent)
{
    const cockpit_gauge &g = cockpit_gauges[gauge];
    if (g.pixels == nullptr || !instrument_fits(g.x, g.y, g.width, g.height))
        return;
    if (transparent)
        blit_transparent(g.x, g.y, g.width, g.height, g.pixels, 0);
    else
        blit_copy(g.x, g.y, g.width, g.height, g.pixels, 0);
}

void instrument_view_over(int32_t gauge)
{
    const cockpit_gauge &g = cockpit_gauges[gauge];
    instrument_view_box(g.x, g.y, g.width, g.height);
}

void instrument_view_box(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The view's viewport becomes the clip window: keep it on the screen.
    const int32_t x2 = std::min(x + width, gfx_context.width), y2 = std::min(y + height, gfx_context.height);
    // The box maps to view units of plus or minus INSTRUMENT_HALF, centred and unrotated, so
    // needle lengths scale with the box. Its right and bottom edges are trimmed to the screen
    // first, and after view2d_set the left and top clip edges are kept at or above 0.
    view2d_set(x, y, x2 - x, y2 - y, -INSTRUMENT_HALF, -INSTRUMENT_HALF, INSTRUMENT_HALF, INSTRUMENT_HALF);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
    clip_window.x1 = std::max(clip_window.x1, 0);
    clip_window.y1 = std::max(clip_window.y1, 0);
}

void instrument_build_engine_table()
{
    const dial_segment segments[] = {{0, 59, 0, 0x549f49f4, 59, 0, 0}, {60, 99, 60, 0x8d82d82d, 40, 0x55555555, 0}};
    build_table(instrument_engine_table, segments, 2, 100, 0xe38e38e4);
}

void instrument_build_airspeed_table()
{
    const dial_segment segments[] = {{0, 99, 0, 0x1f49f49f, 99, 0, 0},
                                     {100, 199, 100, 0x40000000, 99, 0x20000000, 0},
                                     {200, 299, 200, 0x25b05b06, 99, 0x60000000, 0},
                                     {300, 399, 300, 0x1ddddddd, 99, 0x7a4fa4fa, 1},
                                     {400, 849, 400, 0x549f49f4, 449, 0x5c71c71d, 1}};
    build_table(instrument_airspeed_table, segments, 5, 850, 0xf8e38e39);
}

void instrument_build_temperature_table()
{
    const dial_segment segments[] = {{0, 699, 0, 0x4e38e38e, 699, 0, 0},
                                     {700, 899, 700, 0x58e38e39, 199, 0x4e38e38e, 0},
                                     {900, 1099, 200, 0x271c71c8, 199, 0x58e38e39, 1}};
    build_table(instrument_temperature_table, segments, 3, 1100, 0xdc71c71c);
}

void instruments_reset()
{
    instrument_build_engine_table();
    instrument_build_airspeed_table();
    instrument_build_temperature_table();
    // The tables are rebuilt first, then all state is zeroed before its non-zero starting values
    // are set.
    instrument_state = {};
    instrument_state.compass_offsets[0] = -2;
    instrument_state.compass_offsets[1] = -5;
    instrument_state.compass_offsets[2] = -9;
    instrument_state.ecm_value = -1;
    instrument_state.random_seed = 1;
}

uint32_t instrument_nozzle_angle(int32_t reheat)
{
    reheat = clamp(reheat, 0, 100);
    // Reheat 0-99 gives 30 degrees plus 3 per step, so 50 gives 180 degrees. 100 gives 325, where
    // the formula would give 330.
    const uint32_t degrees = reheat < 100 ? 30 + (uint32_t)(reheat % 100) * 300 / 100 : 325;
    return degrees * DEGREE;
}

uint32_t instrument_engine_angle(int32_t engine)
{
    return (uint32_t)instrument_engine_table[clamp(engine, 0, INSTRUMENT_ENGINE_ENTRIES - 1)];
}

uint32_t instrument_airspeed_angle(int32_t knots)
{
    return (uint32_t)instrument_airspeed_table[clamp(knots, 0, INSTRUMENT_AIRSPEED_ENTRIES - 1)];
}

uint32_t instrument_fuel_angle(int32_t pounds)
{
    const int32_t v = clamp(pounds, 0, FUEL_FULL);
    if (v >= FUEL_FULL)
        return 0xa5b05b06u;
    // The angle falls from 0x5a4fa4fa at empty as fuel rises, wrapping below zero. For example,
    // 3,750 lb subtracts half of 0xb49f49f5. A full tank takes the fixed end value.
    return 0x5a4fa4fau - (uint32_t)((uint64_t)(uint32_t)(v % FUEL_FULL) * 0xb49f49f5u / FUEL_FULL);
}

uint32_t instrument_temperature_angle(int32_t value)
{
    const int32_t v = clamp(value, 0, INSTRUMENT_TEMPERATURE_ENTRIES - 1);
    const uint32_t t = (uint32_t)instrument_temperature_table[v];
    // Both branches mirror the table value, so a value of 0 gives 0 - 0x40000000, which is
    // 0xc0000000.
    return v >= 900 && v <= 1099 ? QUARTER_TURN - t : 0u - QUARTER_TURN - t;
}

uint32_t instrument_altimeter_angle(int32_t altitude)
{
    const int32_t alt = std::max(altitude, 0);
    // The needle makes one turn per 1,000 ft at 256 units a foot. For example, 500 ft (128,000
    // units) gives 0x80000000, half a turn; the product needs 64 bits.
    return (uint32_t)((uint64_t)(alt % ALT_THOUSANDS) * 0x100000000ull / ALT_THOUSANDS);
}

void blit_add_glyph(int32_t key, int32_t row, int32_t column, const cockpit_gauge *picture)
{
    if (picture == nullptr || picture->pixels == nullptr || screen_rows == nullptr)
        return;
    // The start and end indices trim the picture to the screen. A column of -3 skips the picture's
    // first three columns, and a picture reaching past the right edge stops there. The subtraction
    // is done in 64 bits to avoid overflow.
    const int32_t i0 = std::max(0, -column), j0 = std::max(0, -row);
    const int32_t i1 = (int32_t)std::min<int64_t>(picture->width, (int64_t)gfx_context.width - column);
    const int32_t j1 = (int32_t)std::min<int64_t>(picture->height, (int64_t)gfx_context.height - row);
    for (int32_t j = j0; j < j1; j++) {
        const uint8_t *source = picture->pixels + (size_t)j * picture->width;
        uint8_t *target = screen_rows[row + j] + column;
        for (int32_t i = i0; i < i1; i++)
            if (source[i] != 0 && target[i] != (uint8_t)key)
                target[i] = (uint8_t)(target[i] + source[i]);
    }
}

void instrument_drums(const cockpit_gauge *strip, int32_t x, int32_t y, const int32_t *digits, int32_t count,
                      int32_t roll)
{
    // A strip shorter than COCKPIT_DIGIT_COUNT rows would give zero-height digits, so nothing is
    // drawn.
    if (strip == nullptr || strip->pixels == nullptr || strip->height < COCKPIT_DIGIT_COUNT)
        return;
    const int32_t h = strip->height / COCKPIT_DIGIT_COUNT, w = strip->width;
    if (!instrument_fits(x, y, (int64_t)w * count, h))
        return;
    roll = clamp(roll, 0, h - 1);
    bool rolling = true; // all drums to the right show 9
    for (int32_t k = count - 1; k >= 0; k--) {
        // Negative digits map into 0..9, so -1 shows 9.
        const int32_t digit = ((digits[k] % 10) + 10) % 10;
        const int32_t top = digit * h + (rolling ? roll : 0);
        for (int32_t r = 0; r < h; r++) {
            const int32_t source_row = (top + r) % strip->height;
            blit_copy(x + k * w, y + r, w, 1, strip->pixels + (size_t)source_row * w, 0);
        }
        // The drums carry like an odometer. For 199 rolled by some rows, all three drums roll; for
        // 189, the units and tens drums roll and the hundreds drum stays put.
        rolling = rolling && digit == 9;
    }
}

// ---- Lamps ----

void instrument_gear_lights()
{
    for (int32_t k = 0; k < COCKPIT_GEAR_LAMPS; k++)
        cockpit_lamp_set(LAMP_GEAR_FIRST + k, cockpit_data.gear_lights[k]);
}

void instrument_master_caution() { cockpit_lamp_set(LAMP_CAUTION, cockpit_warnings & COCKPIT_LAMP_CAUTION); }

void instrument_fire_lamp()
{
    cockpit_lamp_set(LAMP_FIRE, failure_flags[FAILURE_FIRE_BYTE] & FAILURE_FIRE_BITS);
}

void instrument_hydraulic_lamp()
{
    // Lit once the failure shows; it is not put out again in the flight.
    if (failure_flags[FAILURE_HYDRAULIC_BYTE] & FAILURE_HYDRAULIC_BIT)
        instrument_state.hydraulic_lit = 1;
    cockpit_lamp_set(LAMP_HYDRAULIC_OIL, instrument_state.hydraulic_lit);
}

void instrument_nose_wheel_lamp()
{
    cockpit_lamp_draw(LAMP_NOSE_WHEEL, player_on_ground && player_airspeed < NOSE_WHEEL_KNOTS);
}

void instrument_wheel_brake_lamp()
{
    cockpit_lamp_set(LAMP_WHEEL_BRAKE, cockpit_warnings & COCKPIT_LAMP_WHEELBRAKE);
}

void instrument_air_brake_lamp() { cockpit_lamp_set(LAMP_AIR_BRAKE, cockpit_warnings & COCKPIT_LAMP_AIRBRAKE); }

void instrument_obstacle_lamp()
{
    // The obstacle failure holds the lamp on whatever the warning says.
    if (failure_flags[FAILURE_OBSTACLE_BYTE] & FAILURE_OBSTACLE_BIT) {
        cockpit_lamp_set(LAMP_OBSTACLE, 1);
        return;
    }
    const int32_t warning = cockpit_warnings & COCKPIT_LAMP_COLLISION;
    // A collision warning also raises the failure bit in cockpit_warnings.
    if (warning)
        cockpit_warnings |= COCKPIT_LAMP_FAILURE;
    cockpit_lamp_set(LAMP_OBSTACLE, warning);
}

void instrument_landing_lamp()
{
    const cockpit_data_record &d = cockpit_data;
    // The lamp needs all four conditions: below LANDING_HEIGHT, under 190 knots, climb_rate below
    // -64000, and all three gear lamps lit.
    const bool gear_down = d.gear_lights[0] && d.gear_lights[1] && d.gear_lights[2];
    cockpit_lamp_set(LAMP_LANDING, d.height_above_ground < LANDING_HEIGHT && d.airspeed < LANDING_KNOTS &&
                                       d.climb_rate < LANDING_CLIMB && gear_down);
}

// ---- Tapes, drums and dials ----

void instrument_aoa_tape()
{
    const int32_t alpha = clamp(cockpit_data.angle_of_attack, AOA_MIN, AOA_MAX);
    // The tape moves three rows per degree, truncated toward zero, with the product in 64 bits.
    // For example, 10 degrees puts picture row 65 at the window's top, and the -5.25 degree stop
    // gives -15, or row 110.
    const int32_t c = (int32_t)((int64_t)alpha * 3 / (int64_t)DEGREE);
    tape(GAUGE_AOA_TAPE, AOA_TAPE_ZERO_ROW - c, AOA_TAPE_MIDDLE);
}

void instrument_vvi_tape()
{
    // The tape moves one row per 50 ft/min within plus or minus 6,000 ft/min. For example, a 6,000
    // ft/min climb gives 120 rows, so picture row -15 sits at the top and the window rows above
    // the picture stay clear.
    const int32_t b = clamp(cockpit_data.climb_rate, -VVI_LIMIT, VVI_LIMIT) / VVI_UNITS_PER_ROW;
    tape(GAUGE_VVI_TAPE, VVI_TAPE_ZERO_ROW - b, VVI_TAPE_MIDDLE);
}

void instrument_fuel_flow()
{
    // Five drums of the flow times ten, without rolling.
    const cockpit_gauge &strip = cockpit_gauges[GAUGE_FLOW_DIGITS];
    int32_t digits[FLOW_DRUMS];
    // For example, a flow of 1,234 shows 1 2 3 4 0, and larger flows lose their top digits.
    digits_of((int64_t)cockpit_data.fuel_flow * 10, digits, FLOW_DRUMS);
    instrument_drums(&strip, strip.x, strip.y, digits, FLOW_DRUMS, 0);
    const cockpit_gauge &shade = cockpit_gauges[GAUGE_FLOW_SHADE];
    // The shade is added over the drums keyed by INSTRUMENT_CLEAR, so clear pixels stay unshaded,
    // whereas the other shades use key 0. Row and column are passed as y then x.
    blit_add_glyph(INSTRUMENT_CLEAR, shade.y, shade.x, &shade);
}

void instrument_fuel_dial()
{
    instrument_gauge_draw(GAUGE_FUEL_FACE, true);
    instrument_view_over(GAUGE_FUEL_FACE);
    instrument_needle(instrument_fuel_angle(cockpit_data.internal_fuel), INSTRUMENT_NEEDLE_LENGTH, INSTRUMENT_NEEDLE);
    // The external-fuel needle is shorter and uses the second needle colour. It is drawn over the
    // internal-fuel needle on the same face.
    instrument_needle(instrument_fuel_angle(cockpit_data.external_fuel), INSTRUMENT_SHORT_NEEDLE,
                      INSTRUMENT_SECOND_NEEDLE);
    screen_clip_full();
    instrument_gauge_draw(GAUGE_FUEL_CAP, true);
}

void instrument_altimeter()
{
    const int32_t alt = std::max(cockpit_data.altitude, 0);
    instrument_gauge_draw(GAUGE_ALT_FACE, true);
    // The drums show ten-thousands, thousands and hundreds of feet. For example, 12,345 ft
    // (3,160,320 units) gives 1 2 3, and the 45 ft past 12,300 rolls the hundreds drum by 0.45 of
    // COCKPIT_DIGITS_SHORT rows. Heights from 100,000 ft upward wrap back to 0.
    const int32_t digits[ALT_DRUMS] = {(alt % ALT_TOP) / ALT_TEN_THOUSANDS, (alt % ALT_TEN_THOUSANDS) / ALT_THOUSANDS,
                                       (alt % ALT_THOUSANDS) / ALT_HUNDREDS};
    const cockpit_gauge &strip = cockpit_gauges[GAUGE_ALT_DIGITS];
    const int32_t roll = (int32_t)((int64_t)(alt % ALT_HUNDREDS) * COCKPIT_DIGITS_SHORT / ALT_HUNDREDS);
    instrument_drums(&strip, strip.x, strip.y, digits, ALT_DRUMS, roll);
    const cockpit_gauge &shade = cockpit_gauges[GAUGE_ALT_SHADE];
    // The shade is added after the drums and before the needle, so the needle is drawn over the
    // shading.
    blit_add_glyph(0, shade.y, shade.x, &shade);
    instrument_view_over(GAUGE_ALT_FACE);
    instrument_needle(instrument_altimeter_angle(alt), INSTRUMENT_NEEDLE_LENGTH, INSTRUMENT_NEEDLE);
    screen_clip_full();
}

void instrument_nozzle_dial()
{
    dial(GAUGE_NOZZLE_FACE, GAUGE_NOZZLE_CAP, instrument_nozzle_angle(cockpit_data.reheat));
}

void instrument_engine_dial() { dial(GAUGE_RPM_FACE, GAUGE_RPM_CAP, instrument_engine_angle(cockpit_data.engine)); }

void instrument_temperature_dial()
{
    dial(GAUGE_TEMP_FACE, GAUGE_TEMP_CAP, instrument_temperature_angle(cockpit_data.engine_temperature));
}

void instrument_airspeed()
{
    dial(GAUGE_AIR_FACE, GAUGE_AIR_CAP, instrument_airspeed_angle(cockpit_data.equivalent_airspeed));
    int32_t digits[MACH_DRUMS];
    // The three drums show the Mach number times 100 after truncate_int32, keeping its low three
    // digits.
    digits_of(truncate_int32(cockpit_data.mach * 100), digits, MACH_DRUMS);
    const cockpit_gauge &strip = cockpit_gauges[GAUGE_AIR_DIGITS];
    instrument_drums(&strip, strip.x, strip.y, digits, MACH_DRUMS, 0);
    const cockpit_gauge &shade = cockpit_gauges[GAUGE_AIR_SHADE];
    blit_add_glyph(0, shade.y, shade.x, &shade);
    // The stall horn is checked once per panel, after the airspeed dial.
    caution_stall_horn();
}

// ---- The panel in order ----

// The panel is an 8-bit picture: its lines and fills go to the current
// screen even while the flight's 2D drawing goes to the board.
void instrument_panel_first()
{
    const int32_t glide = gfx_glide_mode;
    // Glide mode stays off for the whole half and is restored at its end, so every step in between
    // draws to the 8-bit screen.
    gfx_glide_mode = 0;
    instrument_attitude();
    // With the threat-warning failure, the display is replaced by its off picture.
    if (failure_flags[FAILURE_THREAT_WARN_BYTE] & FAILURE_THREAT_WARN_BIT)
        instrument_threat_off();
    else
        instrument_threat_display();
    instrument_gear_lights();
    instrument_master_caution();
    caution_aoa_indexer();
    instrument_aoa_tape();
    instrument_fire_lamp();
    instrument_hydraulic_lamp();
    instrument_nose_wheel_lamp();
    instrument_wheel_brake_lamp();
    instrument_air_brake_lamp();
    instrument_fuel_flow();
    instrument_fuel_dial();
    instrument_altimeter();
    instrument_nozzle_dial();
    instrument_engine_dial();
    caution_low_altitude();
    instrument_vvi_tape();
    instrument_airspeed();
    instrument_compass();
    instrument_obstacle_lamp();
    gfx_glide_mode = glide;
}

void instrument_panel_second()
{
    const int32_t glide = gfx_glide_mode;
    gfx_glide_mode = 0;
    instrument_temperature_dial();
    instrument_landing_lamp();
    instrument_standby_attitude();
    instrument_hsi();
    // A refresh request stays set through both halves and is cleared only here, after the second.
    cockpit_refresh_request = 0;
    gfx_glide_mode = glide;
}

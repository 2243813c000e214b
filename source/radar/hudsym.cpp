// The head-up display's common symbols: flight path marker, pitch ladder,
// heading tape and steering caret, airspeed and altitude scales, Mach, G,
// mode name, gun cross, radar-altitude box, waypoint readouts, weapon text
// and the altitude warning.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "library/debug/fatal.h"
#include "library/maths/vector.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/hud_p.h"
#include "source/truncate.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"

namespace {

const char *const SOURCE_PATH = "\\source\\avionics\\hud";

constexpr uint32_t DEGREE = 11930465;
constexpr uint32_t TEN_DEGREES = 119304647;
constexpr uint32_t FIVE_DEGREES = 59652324;
constexpr int64_t FEET = 256;
constexpr int32_t FPM_LIMIT = 1572864; // 1.5
constexpr int32_t WARNING_BLINK_TICKS = 100;
constexpr int32_t WARNING_LOW = 100 * FEET, WARNING_HIGH = 200 * FEET;
constexpr int32_t LADDER_RUNGS = 3;
constexpr int32_t TAPE_TICKS = 6;

// HUD lengths built once from fractions of the display unit.
const int64_t U002 = hud_units(0.02), U003 = hud_units(0.03), U004 = hud_units(0.04), U005 = hud_units(0.05),
              U006 = hud_units(0.06), U008 = hud_units(0.08), U010 = hud_units(0.1), U015 = hud_units(0.15);

int64_t boresight_y() { return HUD_BORESIGHT_Y; }

// The heading tape's origin by mode; NAV and SRM hang it below.
bool tape_below() { return hud_mode == HUD_NAV || hud_mode == HUD_SRM; }
// MRM hangs the tape at -0.5 and the other modes above at 0.38. tape_below also flips the
// direction of the ticks and carets.
int64_t tape_origin_y()
{
    if (tape_below())
        return -hud_units(0.25);
    return hud_mode == HUD_MRM ? -hud_units(0.5) : hud_units(0.38);
}

// The rung's number: its angle in whole degrees (89 read as 90) over 10.
int32_t rung_number(uint32_t angle)
{
    // The signed cast makes pitches below the horizon negative, and division truncates toward
    // zero. Multiples of TEN_DEGREES divide to x9 (3 × TEN_DEGREES / DEGREE is 29.99...), so 29 is
    // read as 30. In the same way, -19 is read as -20.
    int32_t degrees = (int32_t)angle / (int32_t)DEGREE;
    if (degrees > 0 && degrees % 10 == 9)
        degrees++;
    else if (degrees < 0 && degrees % 10 == -9)
        degrees--;
    int32_t m = degrees / 10;
    if (m > 9)
        m = 8;
    if (m < -9)
        m = -8;
    return m;
}

void rung_label(int64_t cx, int64_t side, int32_t value, int64_t y)
{
    char text[16];
    // The value gets a trailing zero, so rung 3 reads "30".
    std::snprintf(text, sizeof text, "%d0", value);
    const int32_t width = hud_paint->text_width(text);
    // Labels sit 0.34 out on each side, centred by half the text width.
    hud_text(cx + side * hud_units(0.34), y, -width / 2 + 1, HUD_TEXT_UP, text);
}

// One rung about its centre (cx, cy), already in the turned frame.
void draw_rung(int32_t m, int64_t cx, int64_t cy)
{
    const int64_t inner = U010, outer = hud_units(0.275);
    for (int64_t side : {-1, 1}) {
        // The horizon is one solid line from 0.1 to 0.39. Rungs above it are solid to 0.275 with
        // an end tick down. Rungs below it are four 0.025 dashes with an end tick up and are
        // labelled with -m, so they read positive. The rung at ±90 degrees (m = ±9) gets no tick
        // or label.
        if (m == 0) {
            hud_line(cx + side * inner, cy, cx + side * hud_units(0.39), cy);
        } else if (m > 0) {
            hud_line(cx + side * inner, cy, cx + side * outer, cy);
            if (m < 9) {
                hud_line(cx + side * outer, cy, cx + side * outer, cy - U003);
                rung_label(cx, side, m, cy - hud_units(0.015));
            }
        } else {
            for (double from : {0.1, 0.15, 0.2, 0.25})
                hud_line(cx + side * hud_units(from), cy, cx + side * hud_units(from + 0.025), cy);
            if (m > -9) {
                hud_line(cx + side * outer, cy, cx + side * outer, cy + U003);
                rung_label(cx, side, -m, cy + hud_units(0.015));
            }
        }
    }
}

void tape_label(int64_t x, int64_t y, int32_t value)
{
    char text[16];
    // Labels show tens of degrees, so 270 reads "27" and 0 reads "00".
    std::snprintf(text, sizeof text, "%02d", value / 10 % 100);
    hud_text(x, y, -5, tape_below() ? 5 : -10, text);
}

bool warning_high_rule()
{
    // The 200 ft warning applies when there is no drone or waypoint. Otherwise it applies only
    // when the current waypoint's altitude is above 200 ft.
    const waypoint *w = user_drone != nullptr ? user_drone->current_waypoint : nullptr;
    return w == nullptr || w->altitude > WARNING_HIGH;
}

void box(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    hud_line(x1, y1, x2, y1);
    hud_line(x2, y1, x2, y2);
    hud_line(x2, y2, x1, y2);
    hud_line(x1, y2, x1, y1);
}

} // namespace

// With no forward airspeed, the marker follows the nose's heading and pitch. Otherwise the
// velocity's angles from the nose axis (matrix row 1) are added, with wrapping, to heading and
// pitch. hud_fpm_x and hud_fpm_y are read by hud_draw_fpm and the ILS bracket and cue, so this has
// to run first to give them the current frame's position.
void hud_compute_fpm()
{
    const cockpit_data_record &d = cockpit_data;
    int32_t direction[3];
    int64_t x = 0, y = boresight_y();
    if (d.airspeed <= 0) {
        hud_angles_to_vector(d.heading, d.pitch, 0, direction);
        hud_project(direction, &x, &y);
    } else {
        int32_t forward[3] = {player_position->matrix.m[1][0], player_position->matrix.m[1][1],
                              player_position->matrix.m[1][2]};
        int32_t velocity[3];
        models_get_world_velocity(velocity);
        // Both vectors are normalised so that the angles depend only on direction.
        vec_normalise(forward);
        vec_normalise(velocity);
        uint32_t heading, pitch;
        vec_angles_between(velocity, forward, &heading, &pitch);
        hud_angles_to_vector((int32_t)((uint32_t)d.heading + heading), (int32_t)((uint32_t)d.pitch + pitch), 0,
                             direction);
        hud_project(direction, &x, &y);
        // Each axis is held to ±1.5 so that large drift keeps the marker near the glass.
        x = std::clamp<int64_t>(x, -FPM_LIMIT, FPM_LIMIT);
        y = std::clamp<int64_t>(y, -FPM_LIMIT, FPM_LIMIT);
    }
    hud_fpm_x = hud_hold32(x);
    hud_fpm_y = hud_hold32(y);
}

void hud_warning_timer()
{
    // Flips hud_warning_blink once more than WARNING_BLINK_TICKS have passed since the last flip.
    // It has to be called every frame for the blink to run.
    if (game_time - hud_warning_blink_time > WARNING_BLINK_TICKS) {
        hud_warning_blink = hud_warning_blink ? 0 : 1;
        hud_warning_blink_time = game_time;
    }
}

void hud_draw_fpm()
{
    // The reset stops a roll turn left by another symbol from tilting the marker.
    hud_turn_reset();
    const int64_t x = hud_fpm_x, y = hud_fpm_y;
    hud_circle(x, y, U002);
    hud_line(x - U002, y, x - U006, y);
    hud_line(x + U002, y, x + U006, y);
    hud_line(x, y + U002, x, y + U005);
}

void hud_draw_gun_cross()
{
    const int64_t y = HUD_GUN_CROSS_Y;
    // The arms run from 0.02 to 0.08, which leaves the centre open.
    hud_line(-U002, y, -U008, y);
    hud_line(U002, y, U008, y);
    hud_line(0, y + U002, 0, y + U008);
    hud_line(0, y - U002, 0, y - U008);
}

void hud_draw_ladder()
{
    const cockpit_data_record &d = cockpit_data;
    // The pitch is truncated to a 10 degree multiple, less one step. Example: 23 degrees gives
    // rungs at 10, 20 and 30. Below the horizon the unsigned arithmetic wraps: -5 degrees gives
    // rungs at -20, -10 and 0.
    const uint32_t first = (uint32_t)d.pitch / TEN_DEGREES * TEN_DEGREES - TEN_DEGREES;
    for (int32_t n = 0; n < LADDER_RUNGS; n++) {
        const uint32_t rung = first + (uint32_t)n * TEN_DEGREES;
        int32_t direction[3];
        hud_angles_to_vector(d.heading, (int32_t)rung, 0, direction);
        int64_t x, y;
        // Rungs whose direction does not project are skipped.
        if (!hud_project(direction, &x, &y))
            continue;
        int32_t cx = hud_hold32(x), cy = hud_hold32(y);
        // The rung centre is turned by -roll, then the frame by +roll. This returns the centre to
        // its projected spot while the rung's lines tilt with roll.
        hud_rotate_point(&cx, &cy, 0, HUD_BORESIGHT_Y, (int32_t)(0u - (uint32_t)d.roll));
        hud_turn_about(0, HUD_BORESIGHT_Y, d.roll);
        draw_rung(rung_number(rung), cx, cy);
    }
    // Each pass sets a new turn, so the reset comes after the loop.
    hud_turn_reset();
}

void hud_draw_heading_tape()
{
    const uint32_t heading = (uint32_t)cockpit_data.heading;
    // b is the heading in 5 degree steps, two steps back, and f is the remainder. Example: 92.5
    // degrees gives b = 80, with ticks from 80 to 105 at -0.375 … 0.375, which puts 92.5 on the
    // centre line at x = 0. For heading 3, b = -10 becomes 350.
    const uint32_t s = heading / FIVE_DEGREES, f = heading % FIVE_DEGREES;
    int32_t b = (int32_t)(5 * s) - 10;
    if (b < 0)
        b += 360;
    const int64_t oy = tape_origin_y();
    int64_t x = -hud_units(0.3) - (int64_t)f * U015 / FIVE_DEGREES;
    const int64_t sign = tape_below() ? -1 : 1;
    hud_line(0, oy + sign * -hud_units(0.01), 0, oy + sign * U004);
    for (int32_t n = 0; n < TAPE_TICKS; n++) {
        // Each 10 degrees gets a long labelled tick, and each 5 degrees between gets a short tick.
        if (b % 10 != 0) {
            hud_line(x, oy + sign * U008, x, oy + sign * U010);
        } else {
            hud_line(x, oy + sign * hud_units(0.12), x, oy + sign * U008);
            tape_label(x, oy + sign * hud_units(0.12), b);
        }
        b = b == 355 ? 0 : b + 5;
        x += U015;
    }
}

void hud_draw_steering_caret()
{
    // The signed bearing error comes from wrapped subtraction. Inside the band, the caret moves
    // 0.03 per degree (10 degrees gives 0.3), up to ±0.45. Outside it, the caret is pinned at the
    // limit.
    const int32_t d = (int32_t)((uint32_t)waypoint_steering.bearing - (uint32_t)cockpit_data.heading);
    const int32_t c = d / (int32_t)DEGREE;
    const int64_t limit = hud_units(0.45);
    int64_t x;
    if (c < -15)
        x = -limit;
    else if (c >= 16)
        x = limit;
    else
        x = std::clamp<int64_t>(truncate_int32((double)d * (0.03 * HUD_ONE) / DEGREE), -limit, limit);
    const int64_t oy = tape_origin_y();
    const int64_t p = tape_below() ? hud_units(0.01) : -hud_units(0.01);
    const int64_t q = tape_below() ? -U004 : U004;
    // Two strokes meet at the caret's tip, which points at the tape. p and q flip with the tape's
    // side.
    hud_line(x - hud_units(0.025), oy + p, x, oy + q);
    hud_line(x + hud_units(0.025), oy + p, x, oy + q);
}

void hud_draw_airspeed()
{
    const cockpit_data_record &d = cockpit_data;
    // Mode 1 shows equivalent airspeed with "I"; any other mode shows true airspeed with "T".
    // Negative speeds read 0.
    const int64_t speed = std::max(0, hud_airspeed_mode == 1 ? d.equivalent_airspeed : d.true_airspeed);
    const char *letter = hud_airspeed_mode == 1 ? "I" : "T";
    char text[24];
    std::snprintf(text, sizeof text, "%d", (int)speed);
    if (hud_mode == HUD_EEGS) {
        hud_text_centred(-hud_units(0.82), hud_units(0.12), HUD_TEXT_UP, text);
        box(-HUD_ONE, U004, -hud_units(0.64), hud_units(0.14));
        hud_text(-hud_units(0.64), hud_units(0.14), 2, 2, letter);
        return;
    }
    const int64_t ox = -hud_units(0.7), oy = U010;
    hud_line(ox + U002, oy, ox + hud_units(0.07), oy);
    const int64_t top = hud_units(0.4);
    // The tape starts at the first multiple of 10 at or above speed - 100, and not below 0. Each
    // knot is 0.004. Example: at 347, the tape starts at 250, y = -0.388, and stops before +0.4.
    for (int64_t value = (std::max<int64_t>(speed - 100, 0) + 9) / 10 * 10;; value += 10) {
        const int64_t y = (value - speed) * HUD_ONE * 4 / 1000;
        if (y >= top)
            break;
        // Every 50 knots gets a long tick labelled value / 10, so 350 reads "35".
        if (value % 50 == 0) {
            hud_line(ox, oy + y, ox - U005, oy + y);
            std::snprintf(text, sizeof text, "%d", (int)std::min<int64_t>(value / 10, 10000));
            hud_text(ox, oy + y, -6 - hud_paint->text_width(text), HUD_TEXT_UP, text);
        } else {
            hud_line(ox, oy + y, ox - hud_units(0.025), oy + y);
        }
    }
    hud_text(ox + U002, oy, 0, -10, letter);
}

void hud_draw_altitude()
{
    const cockpit_data_record &d = cockpit_data;
    char text[24];
    if (hud_mode == HUD_EEGS) {
        std::snprintf(text, sizeof text, "%d", (int)(d.height_above_ground / FEET));
        hud_text_centred(hud_units(0.8), hud_units(0.13), HUD_TEXT_UP, text);
        box(hud_units(0.6), U005, HUD_ONE, U015);
        return;
    }
    const bool ils = hud_mode == HUD_ILS;
    // ILS uses a finer scale: 20 ft steps with a long tick each 100 ft. Otherwise it uses 100 ft
    // steps with a long tick each 500 ft. Either way, 10 steps span 0.4, and the tape starts 10
    // steps below the current step.
    const int64_t step = ils ? 20 : 100, long_every = ils ? 100 : 500;
    const int64_t altitude = std::max<int64_t>(d.altitude / FEET, 0);
    const int64_t ox = hud_units(0.7), oy = U010;
    hud_line(ox - U002, oy, ox - hud_units(0.07), oy);
    const int64_t top = hud_units(0.4);
    for (int64_t value = std::max<int64_t>(altitude / step * step - 10 * step, 0);; value += step) {
        const int64_t y = (value - altitude) * HUD_ONE * 4 / (100 * step);
        if (y >= top)
            break;
        if (value % long_every != 0) {
            hud_line(ox, oy + y, ox + hud_units(0.025), oy + y);
            continue;
        }
        hud_line(ox, oy + y, ox + U005, oy + y);
        if (value >= 1000) {
            // Long ticks read thousands, ".", hundreds, so 11500 reads "11.5". Outside ILS the
            // thousands wrap at 100, and below 1000 only ".5" is shown.
            const int64_t thousands = ils ? value / 1000 : value / 1000 % 100;
            std::snprintf(text, sizeof text, "%d", (int)thousands);
            hud_text(ox, oy + y, 20 - hud_paint->text_width(text), HUD_TEXT_UP, text);
        }
        hud_text(ox, oy + y, 18, HUD_TEXT_UP, ".");
        std::snprintf(text, sizeof text, "%d", (int)(value / 100 % 10));
        hud_text_more(text);
    }
}

void hud_draw_mach()
{
    const double m = cockpit_data.mach;
    char text[8];
    // Each digit is truncated, so Mach 0.857 reads "0.85".
    std::snprintf(text, sizeof text, "%d", truncate_int32(m) % 10);
    hud_readout(-hud_units(0.75), -hud_units(0.65), text);
    hud_text_more(".");
    std::snprintf(text, sizeof text, "%d", truncate_int32(10 * m) % 10);
    hud_text_more(text);
    std::snprintf(text, sizeof text, "%d", truncate_int32(100 * m) % 10);
    hud_text_more(text);
}

void hud_draw_g()
{
    // Adding 0.05 rounds to the nearest tenth. For a small negative load, whole is 0 and tenths
    // negative, so -0.25 prints "G-0" then ".2".
    const double v = cockpit_data.g_load + 0.05;
    const int32_t whole = truncate_int32(v), tenths = truncate_int32(10 * v) % 10;
    char text[24];
    if (whole == 0 && tenths < 0)
        std::snprintf(text, sizeof text, "G-%d", whole);
    else
        std::snprintf(text, sizeof text, "G%d", whole);
    hud_readout(-hud_units(0.85), hud_units(0.6), text);
    hud_text_more(".");
    std::snprintf(text, sizeof text, "%d", std::abs(tenths));
    hud_text_more(text);
}

void hud_draw_mode_name()
{
    static const char *const NAMES[HUD_MODE_COUNT] = {"NAV", "ILS", "RCKT", "CCIP", "LOFT", "SRM", "MRM",
                                                      "EO",  "ARM", "EEGS ", "LCOS", "SNAP", "DGFT"};
    // A mode outside the table is fatal.
    if (hud_mode < 0 || hud_mode >= HUD_MODE_COUNT) {
        fatal_error("Unknown HUD mode.", SOURCE_PATH, __LINE__);
        return;
    }
    const char *name = NAMES[hud_mode];
    // In RCKT mode a gun reads "STRF". In CCIP mode the name shows only in CCIP bomb mode, reads
    // "LAY" in lay mode, and otherwise nothing is drawn.
    if (hud_mode == HUD_RCKT && (weapon_current_type == WEAPON_GUN || weapon_current_type == WEAPON_GUN_POD))
        name = "STRF";
    if (hud_mode == HUD_CCIP && hud_bomb_mode != HUD_BOMB_CCIP)
        name = hud_bomb_mode == HUD_BOMB_LAY ? "LAY" : nullptr;
    if (name == nullptr)
        return;
    hud_readout(-hud_units(0.75), -hud_units(0.75), name);
    if (hud_mode == HUD_EEGS)
        hud_text_more(hud_gun_auto == 1 ? "AUTO" : "MAN");
}

void hud_draw_radar_altitude()
{
    const int64_t feet = std::max(cockpit_data.height_above_ground, 0) / FEET;
    box(hud_units(0.63), hud_units(0.55), hud_units(0.97), hud_units(0.67));
    const int64_t x = hud_units(0.97), y = hud_units(0.6);
    char text[24];
    // Under 1000 ft the height is right-aligned three wide. Above that, 12345 reads "12" ","
    // "345".
    if (feet < 1000) {
        std::snprintf(text, sizeof text, "%3d", (int)feet);
        hud_text(x, y, -25, HUD_TEXT_UP, text);
    } else {
        std::snprintf(text, sizeof text, "%d", (int)(feet / 1000));
        hud_text(x, y, -21 - hud_paint->text_width(text), HUD_TEXT_UP, text);
        hud_text_more(",");
        std::snprintf(text, sizeof text, "%03d", (int)(feet % 1000));
        hud_text_more(text);
    }
    hud_text(hud_units(0.63), y, -6, HUD_TEXT_UP, "R");
}

void hud_draw_waypoint_distance()
{
    hud_distance_text(hud_units(0.55), -hud_units(0.75), cockpit_data.waypoint_range, waypoint_steering.letter);
}

void hud_draw_ils_distance() { hud_distance_text(hud_units(0.55), -hud_units(0.75), cockpit_data.ils_range, 0); }

void hud_draw_waypoint_time() { hud_time_text(hud_units(0.55), -hud_units(0.65), waypoint_steering.time_to_go); }

void hud_draw_ils_time() { hud_time_text(hud_units(0.55), -hud_units(0.65), cockpit_data.ils_time_to_go); }

void hud_draw_weapon_text()
{
    const int64_t x = -hud_units(0.75), y = -hud_units(0.55);
    const int32_t type = weapon_current_type;
    // NAV mode or a type outside 1 to WEAPON_TYPE_COUNT - 1 reads "Unarmed".
    if (hud_mode == HUD_NAV || type <= 0 || type >= WEAPON_TYPE_COUNT) {
        hud_readout(x, y, "Unarmed");
        return;
    }
    char text[24];
    // Unlimited weapons (a quick start's, training's) are never used up: the
    // count says so instead of standing still.
    if (weapons_unlimited)
        std::snprintf(text, sizeof text, "INF ");
    else
        std::snprintf(text, sizeof text, "%d ", (int)weapon_count_selected());
    hud_readout(x, y, text);
    // The dispenser reads "DUR", and a missing name prints nothing.
    const char *name = type == WEAPON_DISPENSER ? "DUR" : weapon_names[type];
    std::snprintf(text, sizeof text, "%s", name != nullptr ? name : "");
    hud_text_more(text);
}

void hud_draw_altitude_warning()
{
    const cockpit_data_record &d = cockpit_data;
    // Only while descending, and during the blink's on phase.
    if (d.climb_rate >= 0 || !hud_warning_blink)
        return;
    const int32_t r = d.height_above_ground;
    // The warning always shows below 100 ft. Between 100 and 200 ft it shows only under
    // warning_high_rule.
    if (r <= WARNING_LOW || (r <= WARNING_HIGH && warning_high_rule()))
        hud_text_centred(0, -hud_units(0.14), 0, "ALTITUDE WARNING");
}

void hud_draw_common_set()
{
    hud_draw_waypoint_distance();
    hud_draw_radar_altitude();
    hud_draw_steering_caret();
    hud_draw_gun_cross();
    hud_draw_ladder();
    hud_draw_heading_tape();
}

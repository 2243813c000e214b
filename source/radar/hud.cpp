// The head-up display's frame: its state, keys, projection into HUD units,
// the glass cut to the panned window, the failure flicker, the choice of
// mode and the per-mode order of the symbols.
#include "source/radar/hud.h"

#include <algorithm>
#include <cmath>

#include "library/debug/fatal.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/3dvisual/3dbuild.h"
#include "library/maths/matrix.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "source/avionics/cockproj.h"
#include "source/avionics/ils.h"
#include "source/avionics/vcockpit.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/models/models.h"
#include "source/radar/hud_p.h"
#include "source/radar/radar.h"
#include "source/sound/soundev.h"
#include "source/truncate.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/targets.h"

// Index into MODE_PAINTERS, set by hud_select_mode each frame.
int32_t hud_mode;
// Compared against HUD_BOMB_CCIP, LAY and LOFT; for some bomb types it decides between the CCIP
// and loft modes.
int32_t hud_bomb_mode;
int32_t hud_gun_auto = 1;
// Cycled by hud_key_colour and reset by hud_init from the light level.
uint8_t hud_colour = HUD_COLOUR_DAY;
int32_t hud_airspeed_mode = 1;
int32_t hud_altitude_source = 1;
// Set by glass_window; it is 0 when the glass lies wholly outside the panned window, and no symbol
// is then drawn.
int32_t hud_glass_visible;
// HUD_FLICKER_NONE, BLINK or DARK, kept between frames by flicker_step.
int32_t hud_flicker_state;
int8_t hud_blink_on = 1;
// The game time at which a blinking display next toggles hud_blink_on.
int32_t hud_blink_next;
int32_t hud_warning_blink = 1;
int32_t hud_warning_blink_time;
// The flight path marker position, read back through hud_get_fpm.
int32_t hud_fpm_x, hud_fpm_y;
const font_record *hud_font = &font_large;

namespace {

// Passed to fatal_error with the line number when hud_mode is out of range.
const char *const SOURCE_PATH = "\\source\\avionics\\hud";

// The electrical failure flickers the display for its first 10 seconds and
// again from 10 minutes after it.
constexpr int32_t ELECTRIC_FIRST_WINDOW = 2000;
constexpr int32_t ELECTRIC_LATE_WINDOW = 120000;
// A blinking display changes every 400 to 1199 ticks; a failure blinks in
// 4 draws of 10 and stays dark in the other 6.
constexpr int32_t BLINK_BASE = 400;
constexpr int32_t BLINK_SPREAD = 800;
constexpr int32_t FLICKER_DRAWS = 10;
constexpr int32_t FLICKER_BLINK_BELOW = 4;

constexpr int32_t FULL_DAY = 0x7fffffff;
// A direction is scaled down to this before it is added to the eye.
constexpr int32_t DIRECTION_REACH = 1 << 24;
// The panned window's size in pixels; the glass is tested and cut against it.
constexpr int32_t WINDOW_WIDTH = 640, WINDOW_HEIGHT = 480;
// The glass spread over its pixels: 2.0 and 1.6 HUD widths.
constexpr int32_t GLASS_UNITS_WIDE = 2 * HUD_ONE;
constexpr int32_t GLASS_UNITS_HIGH = 1677720;
constexpr double VERTICAL_SCALE = 0.8;

// Full daylight minus the darkness, with negative darkness treated as none. A result of 0 means
// fully dark, which hud_init turns into the night colour.
int32_t light_level() { return FULL_DAY - std::max(0, game_view_settings.darkness); }

bool electric_window_open()
{
    // Times [0] and [1] are tested separately, and either condition opens the window.
    return game_time - electric_fail_time[0] < ELECTRIC_FIRST_WINDOW ||
           game_time - electric_fail_time[1] > ELECTRIC_LATE_WINDOW;
}

// The failure flicker, first step of every frame. A repair in flight
// clears the failure bits; the display then shows normally again.
void flicker_step()
{
    const bool hud_failed = (failure_flags[FAILURE_HUD_BYTE] & FAILURE_HUD_BIT) != 0;
    const bool electric = (failure_flags[FAILURE_ELECTRIC_BYTE] & FAILURE_ELECTRIC_BIT) != 0;
    // With neither failure the flicker state resets, so a later failure starts fresh.
    if (!hud_failed && !electric) {
        hud_flicker_state = HUD_FLICKER_NONE;
        hud_blink_on = 1;
        return;
    }
    // A HUD failure rolls the state once, while it is NONE. An electrical failure rolls it again
    // on every frame its window is open.
    if ((hud_failed && hud_flicker_state == HUD_FLICKER_NONE) || (electric && electric_window_open()))
        hud_flicker_state =
            random_rand() % FLICKER_DRAWS < FLICKER_BLINK_BELOW ? HUD_FLICKER_BLINK : HUD_FLICKER_DARK;
    // Only the blinking state toggles; a dark display keeps hud_blink_on as it was.
    if (game_time >= hud_blink_next && hud_flicker_state == HUD_FLICKER_BLINK) {
        hud_blink_on = hud_blink_on ? 0 : 1;
        hud_blink_next = game_time + BLINK_BASE + random_rand() % BLINK_SPREAD;
    }
    // Outside the electrical window the display shows steadily. With a HUD failure as well, the
    // next frame rolls the state again because it is back to NONE.
    if (electric && !electric_window_open()) {
        hud_flicker_state = HUD_FLICKER_NONE;
        hud_blink_on = 1;
    }
}

// Panorama position -> HUD units: across the glass width, and down from the
// glass's middle row scaled by 0.8.
void hud_from_panorama(int32_t px, int32_t py, int64_t *x, int64_t *y)
{
    // For example, a px of half the glass width gives HUD_ONE. The vertical value is negated, and
    // the 0.8 product is formed in double and clamped to the HUD limit before truncation to 32
    // bits.
    const cockpit_rect &g = hud_glass_rect;
    *x = hud_hold((int64_t)px * HUD_ONE / (g.width / 2));
    const int64_t raw = ((int64_t)-py - g.height / 2 - g.y) * HUD_ONE / (g.height / 2);
    *y = hud_hold(truncate_int32(std::clamp((double)raw * VERTICAL_SCALE, -(double)HUD_UNITS_LIMIT,
                                            (double)HUD_UNITS_LIMIT)));
}

// The glass cut to the panned window: the 2D view shows the visible part
// with the world window's edges moved in by the pixels cut off, so every
// symbol stays where it is on the glass.
void glass_window()
{
    const cockpit_rect &g = hud_glass_rect;
    int32_t pan_x, pan_y;
    cockpit_pan_offset(&pan_x, &pan_y);
    hud_glass_visible = 0;
    // With no overlap with the 640 by 480 window, nothing is drawn this frame.
    if (!(g.x < pan_x + WINDOW_WIDTH && pan_x < g.x + g.width && g.y < pan_y + WINDOW_HEIGHT &&
          pan_y < g.y + g.height))
        return;
    const int32_t left = g.x - pan_x, top = g.y - pan_y;
    const int32_t cut_left = std::max(0, -left), cut_top = std::max(0, -top);
    const int32_t cut_right = std::max(0, left + g.width - WINDOW_WIDTH);
    const int32_t cut_bottom = std::max(0, top + g.height - WINDOW_HEIGHT);
    const int32_t wide = g.width - cut_left - cut_right, high = g.height - cut_top - cut_bottom;
    // HUD units per glass pixel, computed by integer division.
    const int32_t step_x = GLASS_UNITS_WIDE / g.width, step_y = GLASS_UNITS_HIGH / g.height;
    // With no cut, x spans -HUD_ONE to HUD_ONE and y spans -HUD_EDGE_Y to HUD_EDGE_Y.
    int32_t x1 = -HUD_ONE, x2 = HUD_ONE, y1 = -HUD_EDGE_Y, y2 = HUD_EDGE_Y;
    // Example: a glass 320 pixels wide with 80 cut on the left gives x1 = HUD_ONE - 240 * step_x,
    // about -0.5 HUD_ONE, so the hidden left part is cut out of the world window instead of
    // squeezed.
    if (cut_left > 0)
        x1 = HUD_ONE - (g.width - cut_left) * step_x;
    if (cut_right > 0)
        x2 = -HUD_ONE + wide * step_x;
    if (cut_top > 0)
        y2 = -HUD_EDGE_Y + (g.height - cut_top) * step_y;
    if (cut_bottom > 0)
        y1 = HUD_EDGE_Y - high * step_y;
    // The 2D view covers only the visible pixels, centred at the origin with no rotation.
    view2d_set(left + cut_left, top + cut_top, wide, high, x1, y1, x2, y2);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
    hud_glass_visible = 1;
}

bool weapon_is_gun(int32_t type) { return type == WEAPON_GUN || type == WEAPON_GUN_POD; }

// The symbols of each mode, in their order.
void hud_nav_symbols()
{
    hud_draw_waypoint_distance();
    hud_draw_radar_altitude();
    hud_draw_ladder();
    hud_draw_heading_tape();
    hud_draw_gun_cross();
    hud_draw_steering_caret();
    hud_draw_altitude_warning();
    hud_draw_waypoint_time();
    hud_draw_fpm();
}

void hud_ils_symbols()
{
    hud_draw_ils_distance();
    hud_draw_radar_altitude();
    hud_draw_ils_time();
    hud_draw_steering_caret();
    hud_draw_gun_cross();
    hud_draw_ladder();
    hud_draw_heading_tape();
    hud_draw_fpm();
    hud_draw_ils_symbols();
}

void hud_rocket_symbols()
{
    hud_draw_common_set();
    hud_draw_weapon_text();
    hud_draw_designator_square();
    hud_draw_gun_pipper();
    // The range scale, time to impact and target cross need a designated target and a weapon other
    // than the guns.
    if (!weapon_is_gun(weapon_current_type) && hud_target_designated()) {
        hud_draw_range_scale();
        hud_draw_time_to_impact();
        hud_draw_target_cross();
    }
}

void hud_ccip_symbols()
{
    hud_draw_common_set();
    hud_draw_weapon_text();
    hud_draw_fpm();
    // The CCIP pipper is drawn only in CCIP bomb mode, and bomb steering only in LAY with a
    // target. The dispenser gets no designator square or range.
    if (hud_bomb_mode == HUD_BOMB_CCIP)
        hud_draw_ccip();
    if (hud_bomb_mode == HUD_BOMB_LAY && hud_target_designated())
        hud_draw_bomb_steering();
    if (hud_target_designated() && weapon_current_type != WEAPON_DISPENSER) {
        hud_draw_designator_square();
        hud_draw_target_range();
    }
}

void hud_loft_symbols()
{
    hud_draw_common_set();
    hud_draw_weapon_text();
    hud_draw_fpm();
    if (hud_bomb_mode == HUD_BOMB_LOFT && hud_target_designated())
        hud_draw_bomb_steering();
    if (hud_target_designated()) {
        hud_draw_designator_square();
        hud_draw_target_range();
    }
}

void hud_missile_symbols()
{
    hud_draw_waypoint_distance();
    hud_draw_radar_altitude();
    hud_draw_gun_cross();
    hud_draw_heading_tape();
    hud_draw_steering_caret();
    hud_draw_designator();
    hud_draw_missile_reticle();
    hud_draw_weapon_text();
    hud_draw_target_box();
    // Time to impact and the range scale need both a selected weapon and a target.
    if (hud_weapon_selected() && hud_target_designated()) {
        hud_draw_time_to_impact();
        hud_draw_range_scale();
    }
}

// Types 36 to 38 inclusive. hud_select_mode uses this test too, and the EO set leaves out the
// range scale and impact time for these types.
bool laser_bomb(int32_t type) { return type >= 36 && type <= 38; }

void hud_eo_symbols()
{
    hud_draw_common_set();
    hud_draw_weapon_text();
    hud_draw_designator();
    hud_draw_eo_cross();
    if (!laser_bomb(weapon_current_type)) {
        hud_draw_range_scale();
        hud_draw_time_to_impact();
    }
    hud_draw_target_range();
    hud_draw_waypoint_time();
    hud_draw_fpm();
}

void hud_arm_symbols()
{
    hud_draw_waypoint_distance();
    hud_draw_radar_altitude();
    hud_draw_steering_caret();
    hud_draw_gun_cross();
    hud_draw_heading_tape();
    hud_draw_weapon_text();
    hud_draw_designator();
    hud_draw_target_cross();
    hud_draw_range_scale();
    hud_draw_time_to_impact();
    hud_draw_target_range();
    hud_draw_waypoint_time();
    hud_draw_fpm();
}

void hud_eegs_symbols()
{
    hud_draw_waypoint_distance();
    hud_draw_gun_cross();
    hud_draw_weapon_text();
    hud_draw_eegs_circle();
    hud_draw_eegs_funnel();
}

void hud_no_symbols() {}

using hud_mode_painter = void (*)();
// Indexed directly by hud_mode, so the order must follow the mode numbering: two slots share the
// missile painter and the last three draw nothing.
const hud_mode_painter MODE_PAINTERS[HUD_MODE_COUNT] = {
    hud_nav_symbols,    hud_ils_symbols, hud_rocket_symbols, hud_ccip_symbols, hud_loft_symbols,
    hud_missile_symbols, hud_missile_symbols, hud_eo_symbols, hud_arm_symbols, hud_eegs_symbols,
    hud_no_symbols,     hud_no_symbols,  hud_no_symbols};

} // namespace

void hud_flicker() { flicker_step(); }
void hud_clip_window() { glass_window(); }

// Clamps to plus or minus HUD_UNITS_LIMIT; hud_hold32 clamps before narrowing to 32 bits.
int64_t hud_hold(int64_t v) { return std::clamp(v, -HUD_UNITS_LIMIT, HUD_UNITS_LIMIT); }
int32_t hud_hold32(int64_t v) { return (int32_t)hud_hold(v); }

int32_t hud_init()
{
    // Resets the modes, blinking and ILS cues to their start values.
    hud_bomb_mode = HUD_BOMB_CCIP;
    hud_gun_auto = 1;
    hud_mode = HUD_NAV;
    hud_airspeed_mode = 1;
    hud_altitude_source = 1;
    hud_font = &font_large;
    hud_flicker_state = HUD_FLICKER_NONE;
    hud_blink_on = 1;
    hud_blink_next = 0;
    hud_warning_blink = 1;
    hud_warning_blink_time = 0;
    ils_steering_cue = 0;
    ils_localizer_flag = 0;
    ils_glideslope_flag = 0;
    const int32_t light = light_level();
    // Fully dark gives the night colour and the sensor view gives HUD_COLOUR_ONE. Otherwise the
    // colour is night below HUD_DAY_LIGHT and day at or above it.
    if (light == 0)
        hud_colour = HUD_COLOUR_NIGHT;
    else if (game_view_settings.view_type == VIEW_TYPE_SENSOR)
        hud_colour = HUD_COLOUR_ONE;
    else
        hud_colour = light < HUD_DAY_LIGHT ? HUD_COLOUR_NIGHT : HUD_COLOUR_DAY;
    return 1;
}

void hud_set_bomb_mode(int32_t mode) { hud_bomb_mode = mode; }
int32_t hud_get_bomb_mode() { return hud_bomb_mode; }
void hud_set_gun_auto(int32_t flag) { hud_gun_auto = flag; }
int32_t hud_get_gun_auto() { return hud_gun_auto; }
void hud_get_fpm(int32_t *x, int32_t *y)
{
    *x = hud_fpm_x;
    *y = hud_fpm_y;
}

int32_t hud_key_colour(int32_t, key_handler *)
{
    // Cycles ONE to NIGHT to DAY and back to ONE. Any other value stays as it is, but the click
    // still plays.
    switch (hud_colour) {
    case HUD_COLOUR_ONE:
        hud_colour = HUD_COLOUR_NIGHT;
        break;
    case HUD_COLOUR_NIGHT:
        hud_colour = HUD_COLOUR_DAY;
        break;
    case HUD_COLOUR_DAY:
        hud_colour = HUD_COLOUR_ONE;
        break;
    default:
        break;
    }
    sound_play_cockpit_click();
    return 1;
}

int32_t hud_key_airspeed_mode(int32_t, key_handler *)
{
    // Toggles between 1 and 0; any other value becomes 1.
    hud_airspeed_mode = hud_airspeed_mode == 1 ? 0 : 1;
    sound_play_cockpit_click();
    return 1;
}

int32_t hud_project_point(const int32_t point[3], int64_t *x, int64_t *y)
{
    const camera3d &eye = vcockpit_camera3d;
    // A point at the eye has no direction, so it is not projected and 0 is returned.
    if (point[0] == eye.x && point[1] == eye.z && point[2] == eye.altitude)
        return 0;
    int32_t px, py;
    cockpit_project(point, &px, &py);
    hud_from_panorama(px, py, x, y);
    *y = hud_hold(*y + HUD_BORESIGHT_Y);
    return 1;
}

int32_t hud_project(const int32_t direction[3], int64_t *x, int64_t *y)
{
    // Widened to 64 bits for the halving below. For example, (300000000, 0, -100000000) halves
    // five times to (9375000, 0, -3125000); negative values shift toward minus infinity.
    int64_t d[3] = {direction[0], direction[1], direction[2]};
    if (d[0] == 0 && d[1] == 0 && d[2] == 0)
        return 0;
    // Only the ratios count: scaled down (sign kept) to reach at most
    // 2^24 units from the eye.
    while (std::max({std::llabs(d[0]), std::llabs(d[1]), std::llabs(d[2])}) > DIRECTION_REACH)
        for (int64_t &c : d)
            c >>= 1;
    const camera3d &eye = vcockpit_camera3d;
    // Added in unsigned arithmetic, so a coordinate past the 32-bit range wraps instead of
    // overflowing.
    const int32_t point[3] = {(int32_t)((uint32_t)eye.x + (uint32_t)d[0]),
                              (int32_t)((uint32_t)eye.z + (uint32_t)d[1]),
                              (int32_t)((uint32_t)eye.altitude + (uint32_t)d[2])};
    int32_t px, py;
    cockpit_project(point, &px, &py);
    hud_from_panorama(px, py, x, y);
    *y = hud_hold(*y + HUD_BORESIGHT_Y);
    return 1;
}

void hud_rotate_point(int32_t *x, int32_t *y, int32_t cx, int32_t cy, int32_t angle)
{
    // The distance r is kept and the bearing is reduced by angle, so the point turns about (cx,
    // cy); a point at the centre is left alone.
    const int64_t dx = (int64_t)*x - cx, dy = (int64_t)*y - cy;
    if (dx == 0 && dy == 0)
        return;
    const double r = std::sqrt((double)dx * dx + (double)dy * dy);
    // The bearing from the angle table needs 32-bit sides: halve alike.
    int64_t bx = dx, by = dy;
    // Halving both sides keeps their ratio for the table lookup, while r keeps the full length.
    while (std::llabs(bx) > INT32_MAX || std::llabs(by) > INT32_MAX) {
        bx /= 2;
        by /= 2;
    }
    const uint32_t t = atan2_angle((int32_t)bx, (int32_t)by) - (uint32_t)angle;
    // The table sine and cosine are scaled to the range -1 to 1 by dividing by 2^31.
    const double s = trig_sine(t) / 2147483648.0, c = trig_cosine(t) / 2147483648.0;
    *x = truncate_int32((double)cx + r * s);
    *y = truncate_int32((double)cy + r * c);
}

void hud_angles_to_vector(int32_t heading, int32_t pitch, int32_t roll, int32_t out[3])
{
    matrix3 m;
    matrix_from_angles((uint32_t)heading, (uint32_t)pitch, (uint32_t)roll, &m);
    // Row 1 of the rotation built from the three angles.
    out[0] = m.m[1][0];
    out[1] = m.m[1][1];
    out[2] = m.m[1][2];
}

int32_t hud_target_designated() { return designated_target.kind != TARGET_NONE; }
int32_t hud_weapon_selected() { return weapon_current_type != 0; }

void hud_target_world(int32_t out[3])
{
    const target_record &t = designated_target;
    // A mobile target with a position record is read live, and a ground target with an object asks
    // target_get_position. Anything else uses the stored position.
    if (t.kind == TARGET_MOBILE && t.object != nullptr) {
        const obj_position *p = static_cast<obj_instance *>(t.object)->position;
        if (p != nullptr) {
            out[0] = p->x;
            out[1] = p->z;
            out[2] = p->altitude;
            return;
        }
    }
    if (t.kind == TARGET_GROUND && t.object != nullptr) {
        target_get_position(&t, out);
        return;
    }
    out[0] = t.position[0];
    out[1] = t.position[1];
    out[2] = t.position[2];
}

int32_t hud_target_position(int64_t *x, int64_t *y)
{
    if (!hud_target_designated())
        return 0;
    int32_t w[3];
    hud_target_world(w);
    const obj_position &own = *player_position;
    // A target at the aircraft's own position is not projected. Unlike hud_target_point, the
    // result has no boresight offset and no second clamp.
    if (w[0] == own.x && w[1] == own.z && w[2] == own.altitude)
        return 0;
    int32_t px, py;
    cockpit_project(w, &px, &py);
    hud_from_panorama(px, py, x, y);
    return 1;
}

void hud_target_point(int64_t *x, int64_t *y)
{
    // With no projection, the point falls back to the boresight at x 0.
    if (!hud_target_position(x, y)) {
        *x = 0;
        *y = HUD_BORESIGHT_Y;
        return;
    }
    *y = hud_hold(*y + HUD_BORESIGHT_Y);
}

int64_t hud_target_distance()
{
    if (!hud_target_designated())
        return 0;
    int32_t w[3];
    hud_target_world(w);
    const obj_position &own = *player_position;
    // Computed in double so the squares cannot overflow; the result is truncated toward zero.
    const double dx = (double)w[0] - own.x, dz = (double)w[1] - own.z, da = (double)w[2] - own.altitude;
    return (int64_t)std::sqrt(dx * dx + dz * dz + da * da);
}

void hud_select_mode()
{
    const int32_t type = weapon_current_type;
    // The tests run in order and the first match wins. With no weapon, gear from doors opening
    // through down gives ILS. The guns give EEGS only in air mode without ground mode, types 30 to
    // 35 follow the bomb mode, and laser bombs use EO only with a target.
    if (type == 0)
        hud_mode = gear_state >= GEAR_DOORS_OPENING && gear_state <= GEAR_DOWN ? HUD_ILS : HUD_NAV;
    else if (type == WEAPON_GUN || type == WEAPON_GUN_POD)
        hud_mode = radar_ground_mode == 0 && radar_air_mode != 0 ? HUD_EEGS : HUD_RCKT;
    else if (type == 25 || type == 26)
        hud_mode = HUD_RCKT;
    else if (type == 23)
        hud_mode = HUD_SRM;
    else if (type == 24)
        hud_mode = HUD_MRM;
    else if (type == 27 || type == 28)
        hud_mode = HUD_EO;
    else if (type == WEAPON_DISPENSER || type == 39 || type == 40)
        hud_mode = HUD_CCIP;
    else if (type == 41)
        hud_mode = HUD_ARM;
    else if (type >= 30 && type <= 35)
        hud_mode = hud_bomb_mode == HUD_BOMB_CCIP || hud_bomb_mode == HUD_BOMB_LAY ? HUD_CCIP : HUD_LOFT;
    else if (laser_bomb(type))
        hud_mode = hud_target_designated() ? HUD_EO : HUD_CCIP;
    else
        hud_mode = HUD_NAV;
}

void hud_draw()
{
    // Flicker and mode are decided first, so this frame draws with them. The view, clip window,
    // font and colour are saved before glass_window changes them.
    hud_flicker();
    hud_select_mode();
    hud_compute_fpm();
    hud_warning_timer();
    view2d_record saved;
    view2d_save(&saved);
    const clip_rect saved_clip = clip_window;
    const font_record saved_font = font_current;
    const int32_t saved_colour = text_colour;
    hud_clip_window();
    font_select(hud_font);
    text_colour = hud_colour;
    hud_turn_reset();
    // Drawn only when part of the glass is visible, the flicker is not dark and the blink is on;
    // the five readouts are common to every mode.
    if (hud_glass_visible && hud_flicker_state != HUD_FLICKER_DARK && hud_blink_on) {
        hud_draw_mach();
        hud_draw_g();
        hud_draw_mode_name();
        hud_draw_airspeed();
        hud_draw_altitude();
        // An out-of-range mode would index past MODE_PAINTERS, so fatal_error stops instead.
        if (hud_mode < 0 || hud_mode >= HUD_MODE_COUNT)
            fatal_error("Unknown HUD mode.", SOURCE_PATH, __LINE__);
        else
            MODE_PAINTERS[hud_mode]();
    }
    // The 2D view as it was, and the clip window the cockpit's panels are
    // laid with after the HUD.
    view2d_restore(&saved);
    clip_window = saved_clip;
    font_current = saved_font;
    text_colour = saved_colour;
}

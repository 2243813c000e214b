// The head-up display's targeting symbols: target designators, box and
// cross, the electro-optical cross, target range and closure, the missile
// reticles with their range arc and aspect caret, and the missile range
// scale with the time to impact.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxterr.h"
#include "library/debug/fatal.h"
#include "library/maths/vector.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockproj.h"
#include "source/avionics/lantirn.h"
#include "source/models/models.h"
#include "source/radar/hud_p.h"
#include "source/radar/mfd.h"
#include "source/radar/radar.h"
#include "source/truncate.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/fire.h"
#include "source/weapons/targets.h"
#include "source/weapons/tof.h"
#include "source/weapons/winfo.h"

namespace {

const char *const SOURCE_PATH = "\\source\\avionics\\hudtarg";

// Speed units per knot: hud_own_speed multiplies by it, and the closure divides by it.
constexpr int64_t KNOT = 432;
constexpr int64_t NAUTICAL_MILE = 1555456;
constexpr int64_t TEN_MILES = 15554560;

const int64_t U003 = hud_units(0.03), U0075 = hud_units(0.075), U010 = hud_units(0.1), U020 = hud_units(0.2),
              U030 = hud_units(0.3);

void square(int64_t x, int64_t y, int64_t half)
{
    hud_line(x - half, y - half, x + half, y - half);
    hud_line(x + half, y - half, x + half, y + half);
    hud_line(x + half, y + half, x - half, y + half);
    hud_line(x - half, y + half, x - half, y - half);
}

// The arms run from 0.03 to 0.2 out from the centre.
void cross_arms(int64_t x, int64_t y)
{
    hud_line(x - U003, y, x - U020, y);
    hud_line(x + U003, y, x + U020, y);
    hud_line(x, y - U003, x, y - U020);
    hud_line(x, y + U003, x, y + U020);
}

// Needs a designated target and a weapon in range.
bool in_range() { return hud_target_designated() && weapon_in_range_get(); }

// The clamped target point, or the boresight unless the target is in range.
void point_or_boresight(int64_t *x, int64_t *y)
{
    if (in_range()) {
        hud_target_point(x, y);
        hud_clamp_border(x, y);
    } else {
        *x = 0;
        *y = HUD_BORESIGHT_Y;
    }
}

// Only these modes use the missile scale. The scale and time routines treat any other mode as
// fatal.
bool missile_scale_mode()
{
    switch (hud_mode) {
    case HUD_RCKT:
    case HUD_SRM:
    case HUD_MRM:
    case HUD_EO:
    case HUD_ARM:
        return true;
    default:
        return false;
    }
}

// The range fraction 0.3 x clamp(part / whole, 0, 1); 0.3 for no scale.
int64_t scale_mark(double part, int64_t whole)
{
    // Example: part 5 with whole 10 gives 0.15.
    if (whole == 0)
        return U030;
    return (int64_t)(U030 * std::clamp(part / (double)whole, 0.0, 1.0));
}

int64_t scale_x() { return hud_mode == HUD_MRM ? hud_units(0.35) : hud_units(0.5); }

// A point that does not project is drawn at the boresight. Either way the mark is held to the
// glass border.
void projected_mark(const int32_t point[3], int64_t *x, int64_t *y)
{
    if (!hud_project_point(point, x, y)) {
        *x = 0;
        *y = HUD_BORESIGHT_Y;
    }
    hud_clamp_border(x, y);
}

} // namespace

int64_t hud_own_speed() { return (int64_t)cockpit_data.airspeed * KNOT; }

const winfo_row *hud_weapon_row()
{
    const int32_t type = weapon_current_type;
    // Null for type 0 or any type outside the table.
    return type > 0 && type < WEAPON_TYPE_COUNT ? &weapon_info[type] : nullptr;
}

int64_t hud_min_range_travel()
{
    const winfo_row *w = hud_weapon_row();
    return (hud_own_speed() + (w != nullptr ? w->min_range : 0)) / 256;
}

int64_t hud_max_range_reach()
{
    const winfo_row *w = hud_weapon_row();
    if (w == nullptr)
        return 0;
    // Zero without a weapon row. Otherwise max_range plus burn_time / 200 multiplied by own speed
    // / 256.
    return (int64_t)w->max_range + (int64_t)(w->burn_time / 200) * (hud_own_speed() / 256);
}

void hud_target_velocity(int32_t out[3])
{
    // Zero unless the target is mobile and owned by a drone or a round.
    out[0] = out[1] = out[2] = 0;
    const target_record &t = designated_target;
    if (t.kind != TARGET_MOBILE || t.object == nullptr)
        return;
    const obj_instance *i = static_cast<const obj_instance *>(t.object);
    if (i->owner_kind != OWNER_DRONE && i->owner_kind != OWNER_ROUND)
        return;
    int32_t d[3];
    target_get_direction(&t, d);
    const int64_t speed = target_get_speed(&t);
    for (int k = 0; k < 3; k++)
        out[k] = (int32_t)((int64_t)d[k] * speed / 0x7fffffff);
}

// Returns 1 and the heading of a drone target's forward axis (matrix row 1). Otherwise it returns
// 0 and leaves heading unchanged.
int32_t hud_target_vehicle_heading(int32_t *heading)
{
    const target_record &t = designated_target;
    if (t.kind != TARGET_MOBILE || t.object == nullptr)
        return 0;
    const obj_instance *i = static_cast<const obj_instance *>(t.object);
    if (i->owner_kind != OWNER_DRONE || i->position == nullptr)
        return 0;
    const int32_t forward[3] = {i->position->matrix.m[1][0], i->position->matrix.m[1][1],
                                i->position->matrix.m[1][2]};
    int32_t pitch;
    vec_to_heading_pitch(forward, heading, &pitch);
    return 1;
}

int32_t hud_target_on_surface()
{
    target_record &t = designated_target;
    if (t.kind == TARGET_NONE)
        return 0;
    // A mobile target of unknown class counts only if its object is owned by a drone or a round.
    // Only then is its class checked.
    if (t.kind == TARGET_MOBILE && t.target_class == TARGET_CLASS_UNKNOWN) {
        const obj_instance *i = static_cast<const obj_instance *>(t.object);
        if (i == nullptr || (i->owner_kind != OWNER_DRONE && i->owner_kind != OWNER_ROUND))
            return 0;
    }
    return target_get_class(&t) == TARGET_CLASS_SURFACE;
}

void hud_draw_designator_square()
{
    if (!hud_target_designated())
        return;
    int64_t x, y;
    hud_target_point(&x, &y);
    hud_clamp_border(&x, &y);
    square(x, y, U0075);
}

void hud_draw_designator()
{
    if (!hud_target_designated())
        return;
    int64_t x, y;
    hud_target_point(&x, &y);
    // A target inside the glass gets a plain square. One held at the border also gets a locator
    // line and an X through the square.
    if (!hud_clamp_border(&x, &y)) {
        square(x, y, U0075);
        return;
    }
    // The locator line from 0.08 out of the gun cross toward the target.
    const double dx = (double)x, dy = (double)(y - HUD_GUN_CROSS_Y);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        // The line starts 0.08 along the unit direction from the gun cross. A zero length draws no
        // line.
        const double start = (double)hud_units(0.08) / length;
        hud_line((int64_t)(dx * start), HUD_GUN_CROSS_Y + (int64_t)(dy * start), x, y);
    }
    square(x, y, U0075);
    const int64_t d = hud_units(0.1125);
    hud_line(x - d, y - d, x + d, y + d);
    hud_line(x - d, y + d, x + d, y - d);
}

void hud_draw_target_box()
{
    int64_t x = 0, y = HUD_BORESIGHT_Y;
    // In range, the diamond sits on the target and "LOCK" shows. Otherwise the diamond sits at the
    // boresight.
    if (in_range()) {
        hud_target_point(&x, &y);
        hud_clamp_border(&x, &y);
        hud_readout(-hud_units(0.85), hud_units(0.7), "LOCK");
    }
    hud_line(x - U010, y, x, y + U010);
    hud_line(x, y + U010, x + U010, y);
    hud_line(x + U010, y, x, y - U010);
    hud_line(x, y - U010, x - U010, y);
}

void hud_draw_target_cross()
{
    int64_t x, y;
    point_or_boresight(&x, &y);
    cross_arms(x, y);
}

void hud_draw_eo_cross()
{
    int64_t x = 0, y = HUD_BORESIGHT_Y;
    const int32_t left = mfd_get_left_page(), right = mfd_get_right_page();
    const bool pod_page = left == MFD_LANTIRN || right == MFD_LANTIRN;
    const bool maverick_page = (left == MFD_MAVERICK || right == MFD_MAVERICK) && hud_target_designated();
    // When either display shows the pod page, or the Maverick page with a designation, the cross
    // follows the pod's aim point. It stays at the boresight only when the pod is on auto and the
    // target is out of range.
    if (pod_page || maverick_page) {
        if (!lantirn_get_auto() || in_range())
            projected_mark(lantirn_aim_point, &x, &y);
    } else if (in_range() && (pod_targeting_fitted() || weapon_current_type != 27)) {
        int32_t ground[3];
        hud_target_world(ground);
        // The ground point under the target is placed at terrain height before projecting.
        ground[2] = terrain_height(ground[0], ground[1]);
        projected_mark(ground, &x, &y);
    }
    cross_arms(x, y);
}

void hud_draw_target_range()
{
    const int64_t d = hud_target_distance();
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId64, d / NAUTICAL_MILE);
    hud_readout(hud_units(0.55), -hud_units(0.55), text);
    hud_text_more(".");
    // Example: 1.5 nautical miles reads "1.5".
    std::snprintf(text, sizeof text, "%d", (int)(d * 10 / NAUTICAL_MILE % 10));
    hud_text_more(text);
}

int32_t hud_closure_knots()
{
    if (!hud_target_designated())
        return 0;
    int32_t unit[3];
    // EEGS uses the radar's relative vector. Other modes use target minus own position, and the
    // unsigned subtraction wraps.
    if (hud_mode == HUD_EEGS) {
        for (int k = 0; k < 3; k++)
            unit[k] = designated_target.relative[k];
    } else {
        int32_t w[3];
        hud_target_world(w);
        unit[0] = (int32_t)((uint32_t)w[0] - (uint32_t)player_position->x);
        unit[1] = (int32_t)((uint32_t)w[1] - (uint32_t)player_position->z);
        unit[2] = (int32_t)((uint32_t)w[2] - (uint32_t)player_position->altitude);
    }
    vec_normalise(unit);
    // The record's velocity words: the radar's closure vector, the own
    // velocity less the target's, so the readout is the rate at which the
    // range falls.
    double dot = 0;
    for (int k = 0; k < 3; k++)
        dot += (double)unit[k] / 2147483648.0 * designated_target.closure[k];
    return truncate_int32(dot / KNOT);
}

void hud_draw_closure()
{
    const int64_t x = hud_units(0.55), y = -hud_units(0.65);
    if (!hud_target_designated()) {
        // With no target, "0K" is shown, except in EEGS, which shows nothing.
        if (hud_mode != HUD_EEGS)
            hud_readout(x, y, "0K");
        return;
    }
    const int32_t knots = hud_closure_knots();
    char text[24];
    std::snprintf(text, sizeof text, knots > 0 ? "+%dK" : "%dK", knots);
    hud_readout(x, y, text);
}

void hud_draw_missile_reticle()
{
    if (hud_mode != HUD_SRM && hud_mode != HUD_MRM) {
        fatal_error("None-missile hud mode attempting to use missile reticle", SOURCE_PATH, __LINE__);
        return;
    }
    const bool srm = hud_mode == HUD_SRM;
    // SRM uses a radius 0.2 circle at 0.27 with four 0.03 ticks. MRM uses radius 0.6 at -0.03.
    const int64_t cy = srm ? hud_units(0.27) : -hud_units(0.03);
    const int64_t r = srm ? U020 : hud_units(0.6);
    hud_circle(0, cy, r);
    if (srm) {
        hud_line(-r, cy, -r - U003, cy);
        hud_line(r, cy, r + U003, cy);
        hud_line(0, cy + r, 0, cy + r + U003);
        hud_line(0, cy - r, 0, cy - r - U003);
    }
    // The aspect caret, turned about the circle's centre.
    int32_t vehicle = 0, aspect = 0;
    if (hud_target_vehicle_heading(&vehicle))
        aspect = (int32_t)((uint32_t)cockpit_data.heading - (uint32_t)vehicle);
    hud_turn_about(0, cy, aspect);
    hud_triangle(0, cy - r, -U003, cy - r - hud_units(0.05), U003, cy - r - hud_units(0.05));
    hud_turn_reset();
    if (srm && hud_weapon_selected()) {
        const int64_t l = hud_min_range_travel();
        const int64_t v = (int64_t)((double)hud_max_range_reach() * 0.67 / 256);
        const int64_t d = hud_target_distance() / 256;
        int64_t a = 0;
        // The arc angle is (d - l) / (v - l) × 90 degrees, held to 0…359. Example: d halfway
        // between l and v gives 45. Equal l and v give 0.
        if (v != l)
            a = std::clamp<int64_t>((int64_t)((double)(d - l) / (double)(v - l) * 90.0), 0, 359);
        // A fixed tick at cy + 0.17…0.2 marks the arc's start.
        hud_line(0, hud_units(0.47), 0, hud_units(0.44));
        // Dots run every 3 degrees up to the next multiple of 3 above a. Example: a = 45 gives
        // dots at 3…48. x uses sin and y uses cos, so the arc runs clockwise from the top.
        const int64_t last = 3 * (a / 3 + 1);
        for (int64_t deg = 3; deg <= last; deg += 3) {
            const double t = deg * M_PI / 180;
            hud_dot((int64_t)(hud_units(0.17) * std::sin(t)), cy + (int64_t)(hud_units(0.17) * std::cos(t)));
        }
        // A radial tick from 0.17 to 0.2 at the arc's end.
        const double t = last * M_PI / 180;
        hud_line((int64_t)(hud_units(0.17) * std::sin(t)), cy + (int64_t)(hud_units(0.17) * std::cos(t)),
                 (int64_t)(U020 * std::sin(t)), cy + (int64_t)(U020 * std::cos(t)));
    }
    hud_draw_fpm();
    hud_draw_target_range();
    hud_draw_closure();
}

int64_t hud_scale_range()
{
    if (!missile_scale_mode()) {
        fatal_error("Unknown missile type for radar range", SOURCE_PATH, __LINE__);
        return 0;
    }
    if (!hud_target_designated())
        return 0;
    const int32_t type = weapon_current_type;
    // Radar ground mode wins over air mode. With the radar off, only these types get a 10 nautical
    // mile scale, and only if either mode is set.
    const bool ground_weapon = type == 27 || type == 28 || (type >= 36 && type <= 38) || type == 41;
    if (radar_ground_mode && radar_on)
        return radar_ground_range_units;
    if (radar_air_mode && radar_on)
        return radar_range_units;
    if (radar_air_mode || radar_ground_mode)
        return ground_weapon ? TEN_MILES : 0;
    return 0;
}

void hud_draw_range_scale()
{
    if (!missile_scale_mode()) {
        fatal_error("None-missile hud mode attempting to use missile range scale", SOURCE_PATH, __LINE__);
        return;
    }
    const int64_t s = hud_scale_range();
    const int64_t ox = scale_x(), oy = -U010;
    char text[24];
    // The scale's range in nautical miles, shown above it.
    std::snprintf(text, sizeof text, "%i", (int)(s / NAUTICAL_MILE));
    hud_readout(ox, hud_units(0.3), text);
    const int64_t h = s / 256, l = hud_min_range_travel(), g = hud_max_range_reach();
    // h is the scale length in the same /256 units as l. m marks the reach beyond l, and the
    // scale's spine runs from oy up to m.
    const int64_t m = scale_mark((double)(g / 256 - l), h);
    const int64_t tip = hud_units(0.09);
    hud_line(ox, oy + hud_units(0.35), ox + tip, oy + hud_units(0.35));
    hud_line(ox, oy - hud_units(0.05), ox + tip, oy - hud_units(0.05));
    hud_line(ox, oy + m, ox + tip, oy + m);
    hud_line(ox, oy + m, ox, oy);
    hud_line(ox, oy, ox + tip, oy);
    if (hud_mode == HUD_SRM || hud_mode == HUD_MRM) {
        // SRM and MRM add a bracket between v (half the reach less l) and w (l).
        const int64_t v = scale_mark((double)(g / 512 - l), h), w = scale_mark((double)l, h);
        const int64_t b = hud_units(0.07);
        hud_line(ox, oy + v, ox + b, oy + v);
        hud_line(ox + b, oy + v, ox + b, oy + w);
        hud_line(ox, oy + w, ox + b, oy + w);
    }
    if (hud_target_designated()) {
        // A caret left of the scale at the target's distance beyond l, as a fraction of h. A zero
        // h puts it at the bottom.
        const int64_t o = h == 0 ? 0 : (int64_t)(U030 * std::clamp((double)(hud_target_distance() / 256 - l) / h, 0.0, 1.0));
        hud_line(ox - hud_units(0.07), oy + o + U003, ox, oy + o);
        hud_line(ox - hud_units(0.07), oy + o - U003, ox, oy + o);
    }
}

void hud_draw_time_to_impact()
{
    if (!missile_scale_mode()) {
        fatal_error("Unknown missile type for time to impact", SOURCE_PATH, __LINE__);
        return;
    }
    const winfo_row *w = hud_weapon_row();
    char text[24] = "--";
    // Shows "--" unless there is a weapon row and the target is in range. A round already fired
    // shows its time of flight. Otherwise the time is distance over max_speed.
    if (w != nullptr && in_range()) {
        if (weapon_last_round_get() != nullptr)
            std::snprintf(text, sizeof text, "%d", (int)weapon_time_of_flight());
        else if (w->max_speed > 0)
            std::snprintf(text, sizeof text, "%d", (int)(hud_target_distance() / w->max_speed));
    }
    hud_text(scale_x(), -hud_units(0.17), 0, 0, text);
}

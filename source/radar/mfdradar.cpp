// The radar page of the displays: the picture window with its horizon
// reference and scan limits round the air or ground picture, and over it the
// mode, range, scale, scan markers and the designated target's data.
#include "source/radar/mfdradar.h"

#include <cstdio>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/line.h"
#include "library/graphics/polyvert.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "source/apnet/apnet.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/radar/mfd.h"
#include "source/radar/radar_p.h"
#include "source/radar/radardraw.h"
#include "source/weapons/damage.h"

namespace {

// The source path handed to fatal_error, with the line number, when a mobile designated target has
// no drone owner.
const char MFDFUNC_PATH[] = "\\source\\avionics\\mfdfunc";

// The page's colours: the background and the ground map's scan limits.
enum : int32_t { PAGE_BACKGROUND = 208, PAGE_SCAN_LIMIT = 211, PAGE_TEXT = RADAR_COLOUR_DESIGNATION };
// The unit frame spans -1.0..1.0 in 16.16; the radar frame -70..70.
enum : int32_t { UNIT_FRAME = 0x10000, RADAR_FRAME = 70 };
// Pitch of -70 degrees as a binary angle: the horizon's full deflection.
constexpr int64_t HORIZON_PITCH_SPAN = -0x31C71C72LL;
// Divisors for the displayed figures: a target third coordinate of 256000 over FEET_HUNDREDS shows
// as 10, and a speed of 4320 over KNOT shows as 10.
constexpr int32_t FEET_HUNDREDS = 25600, KNOT = 432;
// Tick positions in the -70..70 frame, mirrored about 0, which gets its own longer tick on each
// axis.
constexpr int32_t TICK_PLACES[] = {50, 40, 20, 10, -10, -20, -40, -50};
// Index values that mark an empty slot or a leaving player; mfd_nearest_player passes over both.
enum : uint32_t { PLAYER_SLOT_EMPTY = 0xFF, PLAYER_SLOT_LEAVING = 0xFE };

// The carets stay where the last page left them.
int32_t caret_az, caret_el;

// Maps the world window x1..x2 by y1..y2 onto the display rectangle and resets centre and angle,
// so no roll or offset carries over into the next drawing.
void frame(const int32_t rect[4], int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    view2d_set(rect[0], rect[1], rect[2], rect[3], x1, y1, x2, y2);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
}

void text_at(int32_t x, int32_t y, const char *text)
{
    view2d_set_text_pos(x, y);
    font_draw_string(text);
}

void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { draw_line(x1, y1, x2, y2, PAGE_TEXT); }

// The whole page cleared with one word in its middle.
void page_message(const int32_t rect[4], const char *text)
{
    frame(rect, -UNIT_FRAME, -UNIT_FRAME, UNIT_FRAME, UNIT_FRAME);
    view2d_clear(colour_word_solid(PAGE_BACKGROUND));
    text_colour = PAGE_TEXT;
    int32_t sx, sy;
    view2d_world_to_screen(0, 0, &sx, &sy);
    // The unit frame puts the world origin at the rectangle's middle; pulling back by half the
    // text width and half the font height centres the word there.
    text_cursor.x = sx - font_string_width(text) / 2;
    text_cursor.y = sy - font_height() / 2;
    font_draw_string(text);
}

int32_t scaled(int64_t value, int64_t numerator, int64_t denominator)
{
    // Multiplying before dividing, in 64 bits, keeps small fractions precise; the quotient
    // truncates toward zero and is then clamped into int32.
    const int64_t v = value * numerator / denominator;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

void horizon(int32_t range)
{
    // The window spans y 0..range, so q is its middle; the bar moves from there by pitch over
    // HORIZON_PITCH_SPAN times q, so level flight puts it at q and a pitch equal to the span puts
    // it at 2q, the top.
    const int32_t q = range / 2;
    view2d_set_angle((uint32_t)cockpit_data.roll);
    view2d_set_centre(0, scaled(cockpit_data.pitch, q, HORIZON_PITCH_SPAN) + q);
    // Example: range 200 gives q 100, wings from 10 to 45 either side of centre and end ticks 4
    // long, all turned by the roll.
    const int32_t outer = scaled(q, 45, 100), inner = scaled(q, 10, 100), drop = scaled(q, 4, 100);
    line(-outer, 0, -inner, 0);
    line(outer, 0, inner, 0);
    line(-outer, 0, -outer, -drop);
    line(outer, 0, outer, -drop);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
}

// The ground map's two scan limits from the player, turned about him.
void scan_limits(int32_t range)
{
    for (int32_t sign : {-1, 1}) {
        // The negated half angle cast to unsigned is the left limit as a binary angle just under a
        // full turn; sine gives x and cosine y, so each line leans from straight ahead by the half
        // angle.
        const uint32_t a = (uint32_t)(sign * radar_ground_half_angle);
        draw_line(0, 0, fixed_mul(range, trig_sine(a)), fixed_mul(range, trig_cosine(a)), PAGE_SCAN_LIMIT);
    }
}

const char *mode_text()
{
    static const char *const air[] = {"TWS", "ACM", "RCR"};
    static const char *const ground[] = {"GVT", "FTT", "FRZ"};
    // A mode outside its table yields an empty string instead of reading past the table.
    if (radar_air_mode)
        return radar_mode >= 0 && radar_mode <= RADAR_RCR ? air[radar_mode] : "";
    return radar_ground_submode >= 0 && radar_ground_submode <= GROUND_FRZ ? ground[radar_ground_submode] : "";
}

void mode_overlay()
{
    // One triangle points up over y 39..42 and one down under y 31..28, bracketing the range
    // number at y 37.
    line(-69, 39, -63, 39);
    line(-69, 39, -66, 42);
    line(-66, 42, -63, 39);
    line(-69, 31, -63, 31);
    line(-69, 31, -66, 28);
    line(-66, 28, -63, 31);
    text_colour = PAGE_TEXT;
    text_at(-68, 68, mode_text());
    // "CUR" shows only while the radar page is on the active display: under the mode name in air
    // mode, beside it on the ground map.
    if (radar_active_page() == MFD_RADAR) {
        if (radar_air_mode)
            text_at(-68, 60, "CUR");
        else
            text_at(-49, 68, "CUR");
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", radar_air_mode ? radar_range_nm : radar_ground_range_nm);
    text_at(-69, 37, text);
}

// Keeps the top 32 bits of angle times 360: 0x40000000 gives 90, 0xFFFFFFFF gives 359, never 360.
int32_t whole_degrees_0_359(uint32_t angle) { return (int32_t)((uint64_t)angle * 360 >> 32); }

void air_target_data()
{
    const target_record &t = designated_target;
    // The drone check comes last, so altitude, name, bearing and closure are already drawn when it
    // fails.
    if (t.kind != TARGET_MOBILE || t.object == nullptr)
        return;
    const obj_instance *i = static_cast<const obj_instance *>(t.object);
    int32_t at[3], own[3];
    radar_target_position(&t, at);
    radar_own_point(own);
    char text[64];
    std::snprintf(text, sizeof text, "%d", at[2] / FEET_HUNDREDS);
    text_at(-46, 68, text);
    if (game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG)
        std::snprintf(text, sizeof text, "TGT: %.15s (%.8s)", target_name(&t, 0), mfd_nearest_player());
    else
        std::snprintf(text, sizeof text, "TGT: %.15s", target_name(&t, 0));
    text_at(-30, 68, text);
    // Unsigned differences keep a wrap across the coordinate range defined; subtracting the
    // heading as an unsigned angle then wraps the relative bearing into one turn.
    const uint32_t bearing = atan2_angle((int32_t)((uint32_t)at[0] - (uint32_t)own[0]),
                                         (int32_t)((uint32_t)at[1] - (uint32_t)own[1]));
    std::snprintf(text, sizeof text, "%d", whole_degrees_0_359(bearing - (uint32_t)cockpit_data.heading));
    text_at(50, 68, text);
    int32_t direction[3];
    target_get_direction(&t, direction);
    // The closing figure is the closure vector's component along the direction to the target.
    std::snprintf(text, sizeof text, "%d", fixed_dot3(t.closure, direction) / KNOT);
    text_at(50, -37, text);
    const drone *d = i->owner_kind == OWNER_DRONE ? static_cast<const drone *>(i->owner) : nullptr;
    if (d == nullptr) {
        fatal_error("Drone is NULL", MFDFUNC_PATH, __LINE__);
        return;
    }
    std::snprintf(text, sizeof text, "%d", drone_get_speed(d) / KNOT);
    text_at(50, -45, text);
}

void ground_target_data()
{
    const target_record &t = designated_target;
    // With no object, or a kind other than ground or mobile, flags and shape stay 0 and the side
    // test below is made on those.
    if (t.kind == TARGET_NONE)
        return;
    char text[64];
    const char *name = target_name(&t, 0);
    if (radar_name_ground_targets) {
        uint32_t flags = 0;
        int32_t shape = 0;
        if (t.kind == TARGET_GROUND && t.object != nullptr) {
            flags = static_cast<const gndobj_entry *>(t.object)->flags;
            shape = static_cast<const gndobj_entry *>(t.object)->shape;
        } else if (t.kind == TARGET_MOBILE && t.object != nullptr) {
            flags = static_cast<const obj_instance *>(t.object)->state;
            shape = static_cast<const obj_instance *>(t.object)->shape;
        }
        // Only a side field equal to the enemy value gets "ETGT" with the shape number; every
        // other side gets "FTGT".
        if ((flags & TARGET_SIDE_MASK) == (SIDE_ENEMY << TARGET_SIDE_SHIFT))
            std::snprintf(text, sizeof text, "ETGT: %.15s(%d)", name, shape);
        else
            std::snprintf(text, sizeof text, "FTGT: %.15s", name);
    } else {
        std::snprintf(text, sizeof text, "TGT: %.15s", name);
    }
    text_at(-30, 68, text);
    int32_t rel[3], at[3], own[3];
    radar_target_position(&t, at);
    radar_own_point(own);
    for (int k = 0; k < 3; k++)
        rel[k] = (int32_t)((uint32_t)at[k] - (uint32_t)own[k]);
    // Distance in RADAR_NM with two decimals: a length of 1.5 RADAR_NM shows as 1.50.
    std::snprintf(text, sizeof text, "%.2f", (double)radar_length(rel[0], rel[1], rel[2]) / (double)RADAR_NM);
    text_at(50, -37, text);
}

void scale_ticks()
{
    for (int32_t p : TICK_PLACES) {
        line(-60, p, -57, p);
        line(p, -67, p, -64);
    }
    line(-62, 0, -57, 0);
    line(0, -69, 0, -64);
    for (int32_t p : {30, -30}) {
        text_at(-60, p, "3");
        text_at(p, -64, "3");
    }
}

int32_t caret_place(int32_t angle, int32_t limit)
{
    const int32_t degrees = radar_angle_degrees(angle), limit_degrees = radar_angle_degrees(limit);
    // The division comes first, so the factor is whole: a 15 degree limit gives 4 (10 degrees
    // lands at 40), 30 gives 2, 45 and 55 give 1; a zero limit leaves degrees unscaled.
    return limit_degrees == 0 ? degrees : degrees * (60 / limit_degrees);
}

void scan_markers()
{
    // RCR centres the carets; otherwise they follow the antenna, and the file-scope values persist
    // to the next page.
    if (radar_mode == RADAR_RCR) {
        caret_az = caret_el = 0;
    } else {
        caret_az = caret_place(radar_antenna_az, radar_slew_az_limit);
        caret_el = caret_place(radar_antenna_el, radar_slew_el_limit);
    }
    const int32_t x = caret_az, y = caret_el;
    line(x - 2, -61, x + 2, -61);
    line(x, -61, x, -64);
    line(-54, y - 2, -54, y + 2);
    line(-54, y, -57, y);
    char text[16];
    std::snprintf(text, sizeof text, "%d", radar_scan_az_deg * 2);
    text_at(-67, 7, text);
    std::snprintf(text, sizeof text, "%d", radar_scan_bars);
    text_at(-67, -2, text);
    for (int32_t p : {35, 0, -35})
        line(60, p, 68, p);
}

} // namespace

// Returns one static buffer that every call clears and rewrites, so the name must be used before
// the next call.
const char *mfd_nearest_player()
{
    static char name[NET_NAME_SIZE];
    name[0] = 0;
    int32_t at[3];
    radar_target_position(&designated_target, at);
    int64_t best = -1;
    for (const net_player &p : net_player_table) {
        const uint32_t state = (p.flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT;
        if (state == PLAYER_SLOT_EMPTY || state == PLAYER_SLOT_LEAVING || p.flown == nullptr)
            continue;
        const obj_position &q = p.flown->position;
        // Coordinates pair as in radar_own_point: x, z, then altitude, differenced in 64 bits.
        const int64_t d = radar_length((int64_t)q.x - at[0], (int64_t)q.z - at[1], (int64_t)q.altitude - at[2]);
        // Only a strictly nearer player replaces the name, so of two at equal distance the earlier
        // slot wins.
        if (best < 0 || d < best) {
            best = d;
            std::snprintf(name, sizeof name, "%.*s", NET_NAME_SIZE - 1, p.name);
        }
    }
    return name;
}

void mfd_draw_radar(const int32_t rect[4])
{
    font_select(&font_small);
    if (!radar_on) {
        page_message(rect, "RADAR INACTIVE");
        return;
    }
    if (failure_flags[RADAR_FAILURE_BYTE] & RADAR_FAILURE_BIT) {
        page_message(rect, "FAILED");
        return;
    }
    // Each message above replaces the whole page and stops; with the current mode's avionics flag
    // clear nothing at all is drawn.
    if (!(radar_air_mode ? avionics_state.air_radar_ran : avionics_state.ground_radar_ran))
        return;
    const int32_t range = radar_air_mode ? radar_range_units : radar_ground_range_units;
    // The range window puts the player at the bottom middle: x -range/2..range/2, y 0..range.
    frame(rect, -(range / 2), 0, range / 2, range);
    view2d_clear(colour_word_solid(PAGE_BACKGROUND));
    horizon(range);
    if (!radar_air_mode) {
        scan_limits(range);
        gndradar_draw();
        if (radar_ground_frozen)
            gndradar_draw_returns();
    } else {
        // In RCR a square of plus and minus the RCR window round the player replaces the range
        // frame before the air picture.
        if (radar_mode == RADAR_RCR)
            frame(rect, -radar_rcr_window, -radar_rcr_window, radar_rcr_window, radar_rcr_window);
        airradar_draw();
    }
    // The overlay always uses the fixed -70..70 frame, whatever the picture used.
    frame(rect, -RADAR_FRAME, -RADAR_FRAME, RADAR_FRAME, RADAR_FRAME);
    font_select(&font_small);
    mode_overlay();
    if (radar_air_mode)
        air_target_data();
    else
        ground_target_data();
    scale_ticks();
    if (radar_air_mode)
        scan_markers();
}

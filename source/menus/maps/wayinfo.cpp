// The planner's waypoint information box: the selected waypoint's letter and
// kind, its position in metres, altitude in feet and speed in knots (each
// edited with digit steppers), the flight time to it and the length of the
// leg ending at it; in mission-planner mode its type steps round a cycle.
#include "source/menus/maps/wayinfo.h"

#include <cinttypes>
#include <cstdio>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndobjs.h"
#include "library/graphics/text.h"
#include "library/ui/object.h"
#include "library/ui/uoaccess.h"
#include "library/ui/repaint.h"
#include "library/ui/utext.h"
#include "source/drone/waypoint.h"
#include "source/gameplay/dynamic.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mload.h"
#include "source/menus/prefscrn.h"
#include "source/weapons/objtypes.h"

// Null until waypoint_info_build runs; repaint_box and waypoint_info_toggled test for null, so
// both may be called before the box exists.
ui_object *waypoint_info_box;
// The spin steppers write into these through the pointers given at build time. All six X steppers
// share waypoint_info_x, and each one adds or removes its own digit's step, so one variable holds
// the whole value.
int32_t waypoint_info_x, waypoint_info_y, waypoint_info_alt, waypoint_info_speed, waypoint_info_kind;

namespace {

// 839,895 world units make a kilometre; the map's world ends at 0x0fffffff.
constexpr int64_t WORLD_PER_KM = 839895;
// Converted, this is the top of the X and Y stepper range: (268435455 + 128) × 1000 / 839895 =
// 319,606 metres, which fits the six stepper digits.
constexpr int32_t WORLD_MAX = 0x0fffffff;
constexpr int32_t FEET = 256;           // world units per foot
constexpr int32_t KNOT = 432;           // world units per second per knot
constexpr int64_t TICKS_PER_SECOND = 200;
// 12,000 ticks to the minute and 720,000 to the hour; time_of splits a tick count with these.
constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
constexpr int32_t FEET_PER_MILE = 5280;
// snprintf truncates longer titles and lines to 79 characters.
constexpr int32_t TITLE_SIZE = 80, LINE_SIZE = 80;
constexpr int32_t LABEL_SPARE = 4, LABEL_H = 16;
constexpr int32_t LABEL_GAP = 12, STEPPER_PITCH = 12, STEPPER_W = 11, STEPPER_H = 13;

// The waypoint kinds the type cycle passes that the route code does not name.
enum : int32_t {
    // next_type steps 10 to 13 by adding one, so these values must stay consecutive; 14 leaves the
    // run and returns to turning.
    KIND_HUMAN_TURN = 10,
    KIND_HUMAN_DEFEND = 11,
    KIND_HUMAN_ATTACK = 12,
    KIND_HUMAN_AMBUSH = 13,
    KIND_HUMAN_BOARDING = 14,
    KIND_DEPLOY = 15
};

// Each digit count matches its maximum: 6 nines for X and Y, 5 for altitude, 4 for speed.
enum : int32_t { XY_DIGITS = 6, Z_DIGITS = 5, SPEED_DIGITS = 4 };
constexpr int32_t XY_MAX = 999999, Z_MAX = 99999, SPEED_MAX = 9999;
// Each stepper's step, highest digit first. The altitude steppers take elements 1 to 5 (10000 down
// to 1) and the speed steppers take elements 2 to 5 (1000 down to 1), so every group ends on the
// units digit.
constexpr int32_t xy_steps[XY_DIGITS] = {100000, 10000, 1000, 100, 10, 1};

// Null until built; set_text skips null objects, so refresh is harmless before build.
ui_object *title_text, *type_button, *time_text, *leg_text;
// Only the position steppers are kept, so that set_xy_range can change their limits. The altitude
// and speed steppers stay at 0 up to their fixed maximum.
ui_object *x_steppers[XY_DIGITS], *y_steppers[XY_DIGITS];

// Pointers are passed to object_create as tag values through ui_tag_ptr.
intptr_t font_tag(const font_record *font) { return ui_tag_ptr(font); }
intptr_t text_tag(const char *text) { return ui_tag_ptr(text); }

// A label as wide as its text (the trailing blanks of the time and leg
// texts reserve room for longer ones).
ui_object *label(ui_object *parent, const char *name, int32_t x, int32_t y, const char *text)
{
    // The 15-pixel menu font is selected first, so the width is measured in the font the label
    // draws with.
    font_select(menu_font_15);
    // The label is 4 pixels wider than its text and 16 high. It is not pickable, so it takes no
    // clicks.
    return object_create(UI_TEXT, parent, name,
                         {TAG_POSITION, x, y, TAG_SIZE, font_string_width(text) + LABEL_SPARE, LABEL_H, TAG_FONT,
                          font_tag(menu_font_15), TAG_TEXT, text_tag(text), TAG_PICKABLE, 0, TAG_END});
}

// The x just right of a label's text.
int32_t right_of(const ui_object *label_object, const char *text)
{
    font_select(menu_font_15);
    // x1 values are screen coordinates, so the parent's x1 is taken away to give an x relative to
    // the box. For example, a "Type" label at box x 4 whose text measures w puts the button at 4 +
    // w + 12.
    return label_object->x1 - label_object->parent->x1 + font_string_width(text) + LABEL_GAP;
}

ui_object *stepper(ui_object *parent, const char *name, int32_t x, int32_t y, int32_t step, int32_t maximum,
                   int32_t *value, ui_callback callback)
{
    // An 11×13 spinner that moves *value by step within 0 to maximum. Its callback hears only
    // EV_SELECT (a step) and EV_STOP (stepping ended).
    return object_create(UI_SPIN, parent, name,
                         {TAG_POSITION, x, y, TAG_SIZE, STEPPER_W, STEPPER_H, TAG_FONT, font_tag(menu_font_15),
                          TAG_SPIN_STEP, step, TAG_SPIN_VALUE, ui_tag_ptr(value), TAG_SPIN_MIN, 0, TAG_SPIN_MAX,
                          maximum, TAG_EVENT_ONLY, EV_SELECT, TAG_EVENT_ADD, EV_STOP, TAG_CALLBACK,
                          ui_tag_ptr(callback), TAG_END});
}

void set_text(ui_object *o, const char *text)
{
    if (o != nullptr)
        object_set_text(o, text);
}

// Sets the same limits on all twelve X and Y steppers. Refresh uses 0..0 when no waypoint is
// selected, which locks them, and 0..319,606 otherwise.
void set_xy_range(int32_t minimum, int32_t maximum)
{
    for (int32_t i = 0; i < XY_DIGITS; i++)
        for (ui_object *o : {x_steppers[i], y_steppers[i]})
            if (o != nullptr)
                object_set_attrs(o, {TAG_SPIN_MIN, minimum, TAG_SPIN_MAX, maximum, TAG_END});
}

void repaint_box()
{
    // Invalidates the whole box, so every stepper redraws its digits from the shared values.
    if (waypoint_info_box != nullptr)
        object_invalidate(waypoint_info_box, 0);
}

// The first or last waypoint of a route. Its position edits are undone and its title reads
// "(Fixed)".
bool fixed(const waypoint *wp) { return wp->prev == nullptr || wp->next == nullptr; }

void values_from(const waypoint *wp)
{
    // The map's second axis is the world z, so the Y steppers show wp->z. Altitude is truncated to
    // whole feet: 1000 units give 3 ft.
    waypoint_info_x = waypoint_info_metres(wp->x);
    waypoint_info_y = waypoint_info_metres(wp->z);
    waypoint_info_alt = wp->altitude / FEET;
}

void title_of(const waypoint *wp, char *out, size_t size)
{
    // Target and mine-laying waypoints are titled with the nearest ground object's long type name,
    // or with the bare letter when there is none. These two types never show "(Fixed)".
    if (wp->type == WAYPOINT_TARGET || wp->type == WAYPOINT_MINE_LAY) {
        const gndobj_entry *g = ground_object_nearest(wp->x, wp->z);
        const char *name = g != nullptr ? object_type_long_name(g->shape) : nullptr;
        if (name != nullptr && name[0] != 0)
            std::snprintf(out, size, "Waypoint %c (%s)", wp->letter, name);
        else
            std::snprintf(out, size, "Waypoint %c", wp->letter);
        return;
    }
    std::snprintf(out, size, fixed(wp) ? "Waypoint %c (Fixed)" : "Waypoint %c", wp->letter);
}

void time_of(const waypoint *wp, char *out, size_t size)
{
    // Hold times are added for every waypoint from the route's first one through wp, and the sum
    // is added to wp's arrival tick count.
    int64_t hold_seconds = 0;
    // waypoint_first takes a non-const pointer; the walk only reads.
    for (const waypoint *w = waypoint_first(const_cast<waypoint *>(wp)); w != nullptr; w = w->next) {
        // Each hold is cut to whole seconds before it is summed, so a 350-tick hold adds 1 s, or
        // 200 ticks.
        hold_seconds += w->hold_time / TICKS_PER_SECOND;
        if (w == wp)
            break;
    }
    // An arrival of -1 marks a waypoint the route never reaches; no time is shown for it.
    if (wp->arrival == -1) {
        std::snprintf(out, size, "Time to this waypoint: not reached");
        return;
    }
    const int64_t t = wp->arrival + TICKS_PER_SECOND * hold_seconds;
    // The %.2 precision pads minutes and seconds to two digits. For example, arrival 150,000 ticks
    // plus a 30 s hold (6,000 ticks) gives 156,000 ticks, shown as 0:13:00.
    std::snprintf(out, size, "Time to this waypoint: %" PRId64 ":%.2" PRId64 ":%.2" PRId64, t / TICKS_PER_HOUR,
                  t % TICKS_PER_HOUR / TICKS_PER_MINUTE, t % TICKS_PER_MINUTE / TICKS_PER_SECOND);
}

// The type a press of "Type Text" gives a waypoint of a displayed kind.
int32_t next_type(int32_t kind)
{
    // Departure and deploy swap with each other. The other kinds run in one loop: turning,
    // approach (which has no case and falls to the default), target, recon, mine laying, CAP
    // start, the five human kinds, then turning again. Any other displayed kind becomes a target.
    switch (kind) {
    case WAYPOINT_DEPARTURE: return KIND_DEPLOY;
    case WAYPOINT_TURNING: return WAYPOINT_APPROACH;
    case WAYPOINT_CAP_START: return KIND_HUMAN_TURN;
    case WAYPOINT_TARGET: return WAYPOINT_RECON;
    case WAYPOINT_RECON: return WAYPOINT_MINE_LAY;
    case KIND_HUMAN_TURN:
    case KIND_HUMAN_DEFEND:
    case KIND_HUMAN_ATTACK:
    case KIND_HUMAN_AMBUSH: return kind + 1;
    case KIND_HUMAN_BOARDING: return WAYPOINT_TURNING;
    case KIND_DEPLOY: return WAYPOINT_DEPARTURE;
    case WAYPOINT_MINE_LAY: return WAYPOINT_CAP_START;
    default: return WAYPOINT_TARGET;
    }
}

} // namespace

// The 128 units (about 0.15 m) added before the truncating divide keep the round trip exact. For
// example, world(1) = 839 and metres(839) = 967000 / 839895 = 1. Without the offset it would give
// 0. For example, 839,895 units give 1000 m.
int32_t waypoint_info_metres(int32_t world) { return (int32_t)(((int64_t)world + 128) * 1000 / WORLD_PER_KM); }

// Truncates with no offset: 1000 m gives 839,895 units.
int32_t waypoint_info_world(int32_t metres) { return (int32_t)((int64_t)metres * WORLD_PER_KM / 1000); }

int32_t waypoint_info_displayed_kind(const waypoint *wp)
{
    int32_t kind = wp->type;
    if (kind != WAYPOINT_TURNING)
        return kind;
    // The checks run in order and a later match overwrites an earlier one. For example, a turning
    // waypoint that follows a CAP start and is also the last waypoint shows as a landing.
    if (wp->prev != nullptr && wp->prev->type == WAYPOINT_CAP_START)
        kind = WAYPOINT_CAP_END;
    if (wp->next == nullptr)
        kind = WAYPOINT_LANDING;
    if (wp->next != nullptr && (wp->next->type == WAYPOINT_TARGET || wp->next->type == WAYPOINT_MINE_LAY))
        kind = WAYPOINT_INITIAL_POINT;
    return kind;
}

void waypoint_info_build(ui_object *map)
{
    // The box is 236×168 at (100,100), hidden, with close and resize boxes. Its callback hears
    // only EV_DISPLAY, which goes to waypoint_info_display.
    waypoint_info_box = object_create(UI_WINDOW, map, "Waypoint Information Box",
                                      {TAG_POSITION, 100, 100, TAG_SIZE, 236, 168, TAG_VISIBLE, 0, TAG_CLOSE_BOX,
                                       TAG_RESIZE_BOX, TAG_EVENT_ONLY, EV_DISPLAY, TAG_CALLBACK,
                                       ui_tag_ptr(waypoint_info_display), TAG_END});
    ui_object *box = waypoint_info_box;
    title_text = object_create(UI_TEXT, box, "Title Text",
                               {TAG_POSITION, 32, 4, TAG_SIZE, 200, 20, TAG_FONT, font_tag(menu_font_15), TAG_TEXT,
                                text_tag("Waypoint"), TAG_PICKABLE, 0, TAG_END});
    label(box, "Position Text", 4, 16, "Position");
    // Six 12-pixel columns per axis: X starts at x 7, Y at 89 and altitude at 171, all on row 32.
    for (int32_t i = 0; i < XY_DIGITS; i++) {
        x_steppers[i] = stepper(box, "X", 7 + STEPPER_PITCH * i, 32, xy_steps[i], XY_MAX, &waypoint_info_x,
                                waypoint_info_position_changed);
    }
    for (int32_t i = 0; i < XY_DIGITS; i++) {
        y_steppers[i] = stepper(box, "Y", 89 + STEPPER_PITCH * i, 32, xy_steps[i], XY_MAX, &waypoint_info_y,
                                waypoint_info_position_changed);
    }
    // These steppers are not kept, so set_xy_range leaves their 0 to 99,999 ft range alone.
    for (int32_t i = 0; i < Z_DIGITS; i++)
        stepper(box, "Z", 171 + STEPPER_PITCH * i, 32, xy_steps[i + 1], Z_MAX, &waypoint_info_alt,
                waypoint_info_position_changed);
    ui_object *type_label = label(box, "Type Label", 4, 56, "Type");
    type_button = object_create(UI_PUSH_BUTTON, box, "Type Text",
                                {TAG_POSITION, right_of(type_label, "Type"), 56, TAG_SIZE, 124, 12, TAG_FONT,
                                 font_tag(menu_font_15), TAG_TEXT, text_tag("Target (Optional)"), TAG_EVENT_ONLY,
                                 EV_SELECT, TAG_CALLBACK, ui_tag_ptr(waypoint_info_type_pressed), TAG_END});
    ui_object *speed_label = label(box, "Speed Label", 4, 80, "Speed (Kt)");
    const int32_t speed_x = right_of(speed_label, "Speed (Kt)");
    // The speed digits start just right of the label's text, so they follow the label's measured
    // width.
    for (int32_t i = 0; i < SPEED_DIGITS; i++)
        stepper(box, "Speed", speed_x + STEPPER_PITCH * i, 80, xy_steps[i + 2], SPEED_MAX, &waypoint_info_speed,
                waypoint_info_speed_changed);
    // The trailing blanks widen the label so that longer times drawn later are not clipped.
    time_text = label(box, "Travel Time", 4, 104, "Time to this Waypoint: 0s                ");
    leg_text = label(box, "Distance", 4, 128, "Length this leg: 0ft                ");
}

void waypoint_info_refresh()
{
    const waypoint *wp = selected_waypoint;
    // With no selection, the position steppers are locked at 0 and the type button is blanked.
    if (wp == nullptr) {
        set_text(title_text, "No Waypoint");
        set_xy_range(0, 0);
        waypoint_info_x = waypoint_info_y = waypoint_info_alt = 0;
        set_text(type_button, "");
        repaint_box();
        return;
    }
    // Runs before any of the waypoint's fields are read below.
    waypoint_recalc_selected();
    // One buffer serves the title, time and leg lines, so it takes the larger of the two sizes.
    char line[LINE_SIZE > TITLE_SIZE ? LINE_SIZE : TITLE_SIZE];
    title_of(wp, line, sizeof line);
    set_text(title_text, line);
    set_xy_range(waypoint_info_metres(0), waypoint_info_metres(WORLD_MAX));
    values_from(wp);
    // Knots are truncated: 4,320 units per second show 10 kt.
    waypoint_info_speed = wp->speed / KNOT;
    time_of(wp, line, sizeof line);
    set_text(time_text, line);
    // A mile is 256 × 5,280 = 1,351,680 units. For example, 2,703,360 units show "10560ft (2
    // miles)".
    std::snprintf(line, sizeof line, "Length this leg: %dft (%d miles)", wp->leg_distance / FEET,
                  wp->leg_distance / (FEET * FEET_PER_MILE));
    set_text(leg_text, line);
    // The kind is kept for the type button's label and drawn from the same rules that
    // waypoint_info_type_pressed uses.
    waypoint_info_kind = waypoint_info_displayed_kind(wp);
    set_text(type_button, waypoint_type_name(waypoint_info_kind));
    repaint_box();
}

void waypoint_info_position_changed(ui_object *, input_event *event)
{
    waypoint *wp = selected_waypoint;
    if (wp == nullptr)
        return; // nothing to write through (the task box may select a drone without waypoints)
    // A route's end waypoints cannot move, so the stepper values are reloaded from the waypoint
    // and the step is undone on screen.
    if (fixed(wp)) {
        values_from(wp);
        repaint_box();
        return;
    }
    // Stepping has ended; the map's waypoint drawing is rebuilt once here rather than on every
    // step.
    if (event->type == EV_STOP) {
        map_rebuild_waypoints();
        return;
    }
    if (event->type != EV_SELECT)
        return;
    const int32_t x = waypoint_info_world(waypoint_info_x), z = waypoint_info_world(waypoint_info_y);
    int32_t altitude = (int32_t)((int64_t)waypoint_info_alt * FEET);
    const int32_t ground = terrain_height(x, z);
    // An altitude below the terrain is raised to it, and the stepper is reset to match. For
    // example, with ground at 2,560 units, a 5 ft entry (1,280 units) becomes 10 ft.
    if (altitude < ground) {
        altitude = ground;
        waypoint_info_alt = ground / FEET;
        repaint_box();
    }
    waypoint_set_position(wp, x, z, altitude);
    mission_mark_changed();
}

void waypoint_info_speed_changed(ui_object *, input_event *)
{
    waypoint *wp = selected_waypoint;
    if (wp == nullptr)
        return;
    // At most 9,999 × 432 = 4,319,568 units per second, well inside 32 bits.
    waypoint_set_speed(wp, (int32_t)((int64_t)waypoint_info_speed * KNOT));
    mission_mark_changed();
}

void waypoint_info_type_pressed(ui_object *, input_event *)
{
    waypoint *wp = selected_waypoint;
    // Type cycling works only in mission-planner mode.
    if (!pref_mission_planner || wp == nullptr)
        return;
    const int32_t kind = waypoint_info_displayed_kind(wp);
    // A departure that becomes a deploy point gets the default radius when it has none; a radius
    // it already has is kept.
    if (kind == WAYPOINT_DEPARTURE && wp->target_radius == 0)
        wp->target_radius = WAYPOINT_DEFAULT_RADIUS;
    waypoint_set_type(wp, next_type(kind));
    // Letters are reassigned after the type changes; the refresh then shows the new letter and
    // type, and the map is redrawn last.
    waypoint_reletter();
    mission_mark_changed();
    waypoint_info_refresh();
    map_rebuild_waypoints();
}

void waypoint_info_display(ui_object *, input_event *event)
{
    // The toggle's state follows event->code (1 when it is nonzero), so the toggle matches the box
    // whenever the box reports a display change.
    if (waypoint_info_toggle != nullptr)
        object_set_attrs(waypoint_info_toggle, {TAG_STATE, event->code != 0 ? 1 : 0, TAG_END});
}

void waypoint_info_toggled(ui_object *toggle, input_event *)
{
    if (waypoint_info_box == nullptr)
        return;
    // Showing the box raises it and refreshes its values; hiding it refreshes nothing.
    if (object_get_state(toggle) != 0) {
        object_set_visible(waypoint_info_box, 1);
        object_to_top(waypoint_info_box);
        waypoint_info_refresh();
    } else {
        object_set_visible(waypoint_info_box, 0);
    }
}

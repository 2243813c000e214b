// The display keys of a flight, the frame statistics line of debug pilots
// and the debug watches handed to the monitor at each flight start.
#include "source/dispkeys.h"

#include <cstdio>

#include "library/debug/monitor.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/graphics/shot.h"
#include "library/graphics/text.h"
#include "library/system/key.h"
#include "source/drone/drone.h"
#include "source/drone/dview.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/menus/menus.h"
#include "source/radar/nightvis.h"
#include "source/weapons/rounds.h"

// Nonzero while the frame statistics line is drawn. Alt+F sets it and Ctrl+F clears it in
// debug_frames_overlay, and debug_watch_register sets it back to 0.
int32_t frames_overlay_on;

namespace {

// SCAN_F is the scan code polled for the overlay toggles. KEY_SCAN_BITS keeps a key code's low
// byte and drops the modifier bits above it, so 0x5002 and 0x1002 both give 0x02.
enum : int32_t { SCAN_F = 0x21, KEY_SCAN_BITS = 0xff };
// The type codes passed to monitor_watch for an integer or a double watch.
enum : int32_t { WATCH_INTEGER = 2, WATCH_DOUBLE = 4 };
// The visual ranges of the keys: Shift+Alt+1-6 give 1-6, Shift+Alt+7 11;
// Alt+1-7 give 4-10.
enum : int32_t { DISPLAY_RANGE_SEVEN = 11, VIEWKEY_RANGE_BASE = 4 };
// The two far limits that Alt+F4 switches between.
constexpr int32_t OBJECT_RANGE_NEAR = 0x200000, OBJECT_RANGE_FAR = 0x400000;
// The two smoke lives that Alt+F6 switches round_smoke_b between.
constexpr int32_t SMOKE_LIFE_SHORT = 400, SMOKE_LIFE_LONG = 600;
constexpr int32_t DETAIL_MAX = 3;

// Writes both the view setting and max_visual_range, so the two never differ after a range key.
void set_visual_range(int32_t range)
{
    game_view_settings.visual_range = range;
    max_visual_range = range;
}

// An exclusive or, so each press flips the flag and a second press restores it.
void toggle_flag(int32_t flag) { game_view_settings.flags ^= flag; }

// The texture steps; a level outside 0-3 stays as it is.
int32_t texture_step(int32_t level, const int32_t (&next)[DETAIL_MAX + 1])
{
    // next[level] is the level after a press. The Shift+Alt+9 table {2, 3, 0, 1} sends 0 to 2, 2
    // to 0, 1 to 3 and 3 to 1.
    return level >= 0 && level <= DETAIL_MAX ? next[level] : level;
}

int32_t key_number(int32_t code) { return code & KEY_SCAN_BITS; }

// The statistics counts the renderer does not keep: objects drawn and
// objects at the camera's back read 0.
constexpr int32_t RENDER_OBJECTS_UNCOUNTED = 0;

// The inspector's watch names with the word each shows of the watched drone
// (null where the drone has no waypoint or target).
struct inspector_watch {
    const char *name;
    // Gives the address of the watched word in the drone, or null when the word's owner is absent.
    const void *(*address)(const drone &d);
};

// Null when the drone has no current waypoint; the functions below do the same, and the target
// ones check for a missing target.
const void *current_letter(const drone &d)
{
    return d.current_waypoint != nullptr ? &d.current_waypoint->letter : nullptr;
}
const void *current_x(const drone &d) { return d.current_waypoint != nullptr ? &d.current_waypoint->x : nullptr; }
const void *current_z(const drone &d) { return d.current_waypoint != nullptr ? &d.current_waypoint->z : nullptr; }
const void *target_kind(const drone &d) { return d.target != nullptr ? &d.target->kind : nullptr; }
const void *target_object(const drone &d) { return d.target != nullptr ? &d.target->object : nullptr; }

// Watches are registered in this order, and each address is taken from the drone being inspected
// when debug_watch_register runs.
const inspector_watch inspector_watches[] = {
    {"Drone ................ ", [](const drone &d) -> const void * { return &d.number; }},
    {"Drone : task           ", [](const drone &d) -> const void * { return d.task_of; }},
    {"Drone : x              ", [](const drone &d) -> const void * { return &d.position.x; }},
    {"Drone : z              ", [](const drone &d) -> const void * { return &d.position.z; }},
    {"Drone : altitude       ", [](const drone &d) -> const void * { return &d.position.altitude; }},
    {"Drone : class          ", [](const drone &d) -> const void * { return &d.drone_class; }},
    {"Drone : number         ", [](const drone &d) -> const void * { return &d.number; }},
    {"Drone : damage         ", [](const drone &d) -> const void * { return &d.damage; }},
    {"Drone : speed          ", [](const drone &d) -> const void * { return &d.speed; }},
    {"Drone : heading        ", [](const drone &d) -> const void * { return &d.heading; }},
    {"Drone : pitch          ", [](const drone &d) -> const void * { return &d.pitch; }},
    {"Drone : roll           ", [](const drone &d) -> const void * { return &d.roll; }},
    {"Drone : velocity x     ", [](const drone &d) -> const void * { return &d.velocity[0]; }},
    {"Drone : velocity z     ", [](const drone &d) -> const void * { return &d.velocity[1]; }},
    {"Drone : velocity alt   ", [](const drone &d) -> const void * { return &d.velocity[2]; }},
    {"Drone : waypoints      ", [](const drone &d) -> const void * { return &d.waypoint_count; }},
    {"Drone : current wp     ", [](const drone &d) -> const void * { return d.current_waypoint; }},
    {"Drone : wp letter      ", current_letter},
    {"Drone : wp x           ", current_x},
    {"Drone : wp z           ", current_z},
    {"Drone : flare time     ", [](const drone &d) -> const void * { return &d.next_flare_tick; }},
    {"Drone : chaff time     ", [](const drone &d) -> const void * { return &d.next_chaff_tick; }},
    {"Drone : target         ", target_kind},
    {"Drone : target object  ", target_object},
    {"Drone : chase phase    ", [](const drone &d) -> const void * { return &d.air_phase; }},
    {"Drone : armed          ", [](const drone &d) -> const void * { return &d.flags; }},
    {"Drone : CAP target     ", [](const drone &d) -> const void * { return &d.patrol_slot; }},
    {"Drone : attacker       ", [](const drone &d) -> const void * { return &d.own_missile; }},
    {"Drone : retreat        ", [](const drone &d) -> const void * { return &d.busy_until; }},
    {"Drone : required hdg   ", [](const drone &d) -> const void * { return &d.heading; }},
    {"Drone : adjusted hdg   ", [](const drone &d) -> const void * { return &d.heading; }},
    {"Drone : distance to pt  ", [](const drone &d) -> const void * { return &d.waypoint_distance; }},
};

} // namespace

// Alt+Esc gets a handler that does nothing. Alt+Backspace takes a screen shot. Shift+Alt+1..0 and
// Shift+Alt+F1..F4 go to display_key_handler, and F12 and 0x4058 step the drone inspector.
void display_keys_register()
{
    key_add_handler(DISPLAY_KEY_NOTHING, [](int32_t, key_handler *) -> int32_t { return 1; });
    key_add_handler(DISPLAY_KEY_SHOT, [](int32_t, key_handler *) -> int32_t {
        screen_shot();
        return 1;
    });
    // Inclusive bounds: 0x5002..0x500b is ten codes, and F1..F4 is four more.
    for (int32_t code = DISPLAY_KEY_FIRST; code <= DISPLAY_KEY_LAST; code++)
        key_add_handler(code, display_key_handler);
    for (int32_t code = DISPLAY_KEY_F1; code <= DISPLAY_KEY_F4; code++)
        key_add_handler(code, display_key_handler);
    key_add_handler(DISPLAY_KEY_INSPECT_NEXT, drone_view_next);
    key_add_handler(DISPLAY_KEY_INSPECT_PREVIOUS, drone_view_prev);
}

// Registers Alt+F1..Alt+F7 and Alt+1..Alt+7, seven codes each, all to viewkeys_handler.
void viewkeys_register()
{
    for (int32_t code = VIEWKEY_F1; code <= VIEWKEY_F7; code++)
        key_add_handler(code, viewkeys_handler);
    for (int32_t code = VIEWKEY_RANGE_FIRST; code <= VIEWKEY_RANGE_LAST; code++)
        key_add_handler(code, viewkeys_handler);
}

int32_t display_key_handler(int32_t code, key_handler *)
{
    view_settings &v = game_view_settings;
    const int32_t key = key_number(code);
    // Only the low byte is switched on, so the modifiers come from the codes registered and not
    // from this test.
    switch (key) {
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
        // Key 0x02 (the 1 key) gives range 1 and 0x07 gives 6.
        set_visual_range(key - 1); // Shift+Alt+1 .. 6
        break;
    case 0x08:
        set_visual_range(DISPLAY_RANGE_SEVEN);
        break;
    case 0x09:
        toggle_flag(VIEW_CLOUDS);
        break;
    case 0x0a:
        // Shift+Alt+9 swaps levels 0 and 2 and levels 1 and 3; Shift+Alt+0 below swaps 0 with 1
        // and 2 with 3.
        v.object_level = texture_step(v.object_level, {2, 3, 0, 1});
        break;
    case 0x0b:
        v.object_level = texture_step(v.object_level, {1, 0, 3, 2});
        break;
    case 0x3b:
        v.terrain_detail = 0;
        break;
    case 0x3c:
        v.terrain_detail = 1;
        break;
    case 0x3d:
        // Shift+Alt+F3 sends 2 to 3 and 0, 1 or 3 to 2. A detail outside 0..3 is left unchanged.
        if (v.terrain_detail >= 0 && v.terrain_detail <= DETAIL_MAX)
            v.terrain_detail = v.terrain_detail == 2 ? 3 : 2;
        break;
    case 0x3e:
        toggle_flag(VIEW_SHADOWS);
        break;
    default:
        break;
    }
    // Every key returns 1, including keys with no case.
    return 1;
}

int32_t viewkeys_handler(int32_t code, key_handler *)
{
    view_settings &v = game_view_settings;
    const int32_t key = key_number(code);
    if (key >= 0x02 && key <= 0x08) {
        // Alt+1 (0x02) gives range 4 and Alt+7 (0x08) gives 10. In glide mode the polygon depth
        // range is set to the new range as well.
        set_visual_range(VIEWKEY_RANGE_BASE + key - 0x02);
        if (gfx_glide_mode)
            poly_set_depth_range(v.visual_range);
        return 1;
    }
    switch (key) {
    // Alt+F1 and Alt+F3 do the same thing.
    case 0x3b: // Alt+F1
    case 0x3d: // Alt+F3
        toggle_flag(VIEW_SHADOWS);
        break;
    case 0x3c: { // Alt+F2: 0 to 3, 3 to 2 (3 stays under night vision), 2 to 0
        const int32_t night = (night_vision_word & NIGHT_VISION_REQUESTED) != 0;
        // Level 1 maps to itself and stays outside the cycle, and a level outside 0..3 is not
        // touched.
        v.object_level = texture_step(v.object_level, {3, 1, 0, night ? 3 : 2});
        break;
    }
    case 0x3e:
        // Any limit other than the near one, including the initial value, becomes the near one.
        v.far_limit = v.far_limit == OBJECT_RANGE_NEAR ? OBJECT_RANGE_FAR : OBJECT_RANGE_NEAR;
        break;
    case 0x3f:
        toggle_flag(VIEW_CLOUDS);
        break;
    case 0x40:
        // 600 or more goes to 400, and anything below 600 goes to 600.
        round_smoke_b = round_smoke_b >= SMOKE_LIFE_LONG ? SMOKE_LIFE_SHORT : SMOKE_LIFE_LONG;
        break;
    case 0x41:
        // Cycles 1, 2, 3, 1; any other count goes to 1.
        round_smoke_count = round_smoke_count == 1 ? 2 : round_smoke_count == 2 ? 3 : 1;
        break;
    default:
        break;
    }
    return 1;
}

int32_t debug_frames_text(char *text, int32_t size)
{
    // The two object counts are always printed as 0.
    const int32_t n =
        std::snprintf(text, (size_t)size, "FRAMES=%6.3g : AVERAGE=%6.3g : POLYGONS=%d : OBJECTS=%d : BEHIND=%d",
                      frame_rate, average_frame_rate, poly_count, RENDER_OBJECTS_UNCOUNTED, RENDER_OBJECTS_UNCOUNTED);
    // Returns the length that fits in the buffer: 0 on an snprintf error, or size - 1 when the
    // text was cut. A 150-character line in 128 bytes returns 127.
    return n < 0 ? 0 : n >= size ? size - 1 : n;
}

void debug_frames_overlay()
{
    // Nothing is drawn unless the overlay is on and the back buffer locks. The unlock at the end
    // happens only in that case.
    if (frames_overlay_on && back_buffer_lock()) {
        char text[128];
        debug_frames_text(text, (int32_t)sizeof text);
        // Glide mode is forced on while the text is drawn and restored afterwards, as is the text
        // colour.
        const int32_t glide = gfx_glide_mode;
        gfx_glide_mode = 1;
        font_select(&font_small);
        const int32_t colour = text_colour;
        // A black shadow a pixel down and right keeps the line readable
        // over bright haze as over the dark sky.
        text_colour = FRAMES_OVERLAY_SHADOW;
        text_cursor.x = 1;
        text_cursor.y = 1;
        font_draw_string(text);
        text_colour = FRAMES_OVERLAY_COLOUR;
        text_cursor.x = 0;
        text_cursor.y = 0;
        font_draw_string(text);
        text_colour = colour;
        gfx_glide_mode = glide;
        back_buffer_unlock();
    }
    // The keys are polled after drawing, so a toggle shows from the next frame. With both Alt and
    // Ctrl held, the overlay ends up off.
    if (key_is_down(SCAN_F) && debug_level >= FRAMES_OVERLAY_DEBUG_LEVEL) {
        if (key_is_down(SCAN_ALT))
            frames_overlay_on = 1;
        if (key_is_down(SCAN_CTRL))
            frames_overlay_on = 0;
    }
}

void debug_watch_register()
{
    // Called at each flight start, so the overlay starts off on every flight.
    frames_overlay_on = 0;
    monitor_watch("frame_rate ... ", WATCH_DOUBLE, &frame_rate);
    monitor_watch("delta_time ... ", WATCH_DOUBLE, &frame_dt);
    monitor_watch("polygons_per_frame ... ", WATCH_INTEGER, &poly_count);
    // The three frame watches are always registered. The drone watches are added only when both
    // debug_view_drone and user_drone exist.
    if (debug_view_drone == nullptr || user_drone == nullptr)
        return;
    for (const inspector_watch &w : inspector_watches)
        monitor_watch(w.name, WATCH_INTEGER, w.address(*debug_view_drone));
}

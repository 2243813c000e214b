// The planner's map view and its mouse tools. The view is one centre, a
// scale in world units a pixel and a rotation; each setter clamps it and
// asks the three layer threads to redraw. The zoom stack keeps the 32 newest
// views for "Back".
#include "source/menus/maps/mapview.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/shapedb.h"
#include "library/graphics/view.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/ui/object.h"
#include "library/ui/repaint.h"
#include "library/ui/uimouse.h"
#include "library/ui/uoaccess.h"
#include "library/ui/utext.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/gameplay/dynamic.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/maps/map3d.h"
#include "source/menus/maps/maplayer.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/maps/umaptask.h"
#include "source/menus/maps/wayinfo.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/mwriter.h"
#include "source/menus/missions/payscrn.h"

// The view's centre in world units and its scale in world units a pixel. The setters first clamp
// the centre to 0..MAP_WORLD_MAX, then map_view_clamp shifts it so the visible window stays inside
// MAP_VIEW_LOW..MAP_VIEW_HIGH.
int32_t map_view_x = MAP_VIEW_CENTRE, map_view_z = MAP_VIEW_CENTRE, map_view_scale = MAP_SCALE_MIN;
// Angles use the scale of map_bearing, where half a turn is about 2^31. Sums and differences wrap
// modulo 2^32, so a full turn comes back to the same value.
uint32_t map_view_angle;
// Views saved for the "Back" button. map_zoom_depth counts the entries in use. Once
// MAP_ZOOM_STACK_SIZE entries are held, map_view_push ignores further pushes.
map_view_entry map_zoom_stack[MAP_ZOOM_STACK_SIZE];
int32_t map_zoom_depth;
// The active mouse tool. map_tool_button stores the Disable, Zoom and Rotate button values here
// directly; map_pointer_update and left_press compare it with the MAP_TOOL_ values.
int32_t map_tool;
// The gesture a press began (zoom box, rotate, waypoint, or centre on a right click). release()
// sets it back to MAP_DRAG_NONE whatever the gesture was.
int32_t map_drag;
// The last mouse point in world units, clamped to the world.
int32_t map_cursor_x, map_cursor_z;
// The zoom box's fixed centre in screen pixels, and the scale that releasing the box would set.
int32_t map_zoom_start_x, map_zoom_start_y, map_zoom_pending_scale;
// The bearing of the press point from the view centre when a rotate began.
uint32_t map_rotate_start_angle;
// A handshake with map_point_data_thread: IDLE, REQUESTED, or BUSY while the thread works.
std::atomic<int32_t> point_data_request;
int32_t point_data_screen_x, point_data_screen_y;
char point_data_buffer[POINT_DATA_TEXT_SIZE];

namespace {

// Bits of event->code that say which mouse buttons are down.
constexpr int32_t BUTTON_LEFT = 1, BUTTON_RIGHT = 2;
// The compass preview: a square of a quarter of the display's width at the
// bottom right, showing -51,200 .. 51,200 world units.
constexpr int32_t ROSE_WINDOW = 51200, ROSE_ARM = 12800;
// The point data thread's period, also used as its sleep while the text object is not yet built.
constexpr int32_t POINT_DATA_PERIOD = 10;
constexpr uint32_t POINT_DATA_STACK = 0x10000;

// Expects low <= high.
int32_t clamp32(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

int32_t display_w() { return MAP_VIEW_WIDTH; }
int32_t display_h() { return MAP_VIEW_HEIGHT; }

// One axis of the clamp: the half size comes from the corrected scale.
int32_t clamp_axis(int32_t centre, int64_t half)
{
    // The sums are done in 64 bits because half can be large at coarse scales. Example: if the
    // window's low edge falls 2,000 units below MAP_VIEW_LOW, the centre moves 2,000 units up.
    const int64_t low = (int64_t)centre - half, high = (int64_t)centre + half;
    int64_t c = centre;
    if (low < MAP_VIEW_LOW)
        c += MAP_VIEW_LOW - low;
    if (high > MAP_VIEW_HIGH)
        c -= high - MAP_VIEW_HIGH;
    return (int32_t)c;
}

// Order matters here: range-clamp the centre and scale first, then let map_view_clamp cap the
// scale and fit the window, and only then ask all layers to redraw. The angle is stored unchecked.
void set_clamped(int32_t x, int32_t z, int32_t scale, uint32_t angle)
{
    map_view_x = clamp32(x, 0, MAP_WORLD_MAX);
    map_view_z = clamp32(z, 0, MAP_WORLD_MAX);
    map_view_scale = clamp32(scale, MAP_SCALE_MIN, MAP_SCALE_REQUEST_MAX);
    map_view_angle = angle;
    map_view_clamp();
    map_redraw_all();
}

// Each left-press tool captures the pointer, and release() always frees it, so every drag that
// starts also ends in release().
void capture(int32_t on)
{
    ui_captured = on ? map_screen : nullptr;
}

// The compass cross of the rotate preview, turned by angle, as XOR lines
// in slots 0 and 1.
void rotate_preview(uint32_t angle)
{
    // view2d is shared state, so it is saved here and restored at the end; the map's own transform
    // is left as it was.
    view2d_record kept;
    view2d_save(&kept);
    // Example: on a 640-pixel-wide display the preview is 160 pixels square, at x = 480 and 160
    // pixels up from the bottom.
    const int32_t side = display_w() / 4;
    view2d_set(display_w() * 3 / 4, display_h() - side, side, side, -ROSE_WINDOW, -ROSE_WINDOW, ROSE_WINDOW,
               ROSE_WINDOW);
    view2d_set_centre(0, 0);
    view2d_set_angle(angle);
    // Slot 0 is the long arm, running from -ROSE_ARM to the edge of the window along z. Slot 1 is
    // the short cross arm along x.
    static const int32_t lines[2][4] = {{0, -ROSE_ARM, 0, ROSE_WINDOW}, {-ROSE_ARM, 0, ROSE_ARM, 0}};
    for (int32_t slot = 0; slot < 2; slot++) {
        int32_t x1, y1, x2, y2;
        view2d_world_to_screen(lines[slot][0], lines[slot][1], &x1, &y1);
        view2d_world_to_screen(lines[slot][2], lines[slot][3], &x2, &y2);
        xor_line_set(slot, x1, y1, x2, y2);
    }
    // The route's legs, turned with the map.
    map_transform_setup();
    view2d_set_angle(angle);
    map_route_xor_preview();
    view2d_restore(&kept);
}

void show_and_raise(ui_object *o)
{
    // The boxes are null until the screen is built, so both helpers do nothing on null.
    if (o == nullptr)
        return;
    object_set_visible(o, 1);
    object_to_top(o);
}

void hide(ui_object *o)
{
    if (o != nullptr)
        object_set_visible(o, 0);
}

// The box stays centred on the press point, is at least w/32 by h/32, and grows its smaller side
// to the display's w:h shape. Example, w = 640 and h = 480, drag 100 by 30: c = 40 < 100, so dy =
// 75 and the pending scale is scale * 100 / 320. The box then fills the view.
void zoom_move(int32_t x, int32_t y)
{
    const int32_t w = display_w(), h = display_h();
    int32_t dx = std::abs(x - map_zoom_start_x), dy = std::abs(y - map_zoom_start_y);
    if (dx < w / 32)
        dx = w / 32;
    if (dy < h / 32)
        dy = h / 32;
    const int32_t c = dy * w / h;
    if (c < dx)
        dy = h * dx / w;
    else
        dx = c;
    map_zoom_pending_scale = (int32_t)((int64_t)map_view_scale * dx / (w / 2));
    rubber_band_draw(map_zoom_start_x - dx, map_zoom_start_y - dy, map_zoom_start_x + dx, map_zoom_start_y + dy);
}

void left_press(input_event *event, int32_t wx, int32_t wz)
{
    // The cursor and the 3D view's target follow every left press. Any other tool does neither
    // capture nor drag.
    map_cursor_x = wx;
    map_cursor_z = wz;
    map_3d_set_target(wx, wz);
    const int32_t w = display_w(), h = display_h();
    switch (map_tool) {
    case MAP_TOOL_ZOOM:
        capture(1);
        map_zoom_start_x = event->x;
        map_zoom_start_y = event->y;
        rubber_band_draw(event->x - w / 32, event->y - h / 32, event->x + w / 32, event->y + h / 32);
        // This matches the smallest box: half width w/32 over half view w/2 gives one sixteenth of
        // the current scale.
        map_zoom_pending_scale = (int32_t)((int64_t)map_view_scale * (w / 16) / w);
        map_drag = MAP_DRAG_ZOOM;
        break;
    case MAP_TOOL_ROTATE:
        capture(1);
        map_rotate_start_angle = map_bearing(wx, wz);
        map_drag = MAP_DRAG_ROTATE;
        break;
    case MAP_TOOL_WAY:
        capture(1);
        map_waypoint_notify(event, wx, wz);
        map_drag = MAP_DRAG_WAY;
        break;
    default:
        break;
    }
}

void release()
{
    switch (map_drag) {
    case MAP_DRAG_ZOOM: {
        // The current view is pushed before it changes, so "Back" returns to it. The box centre is
        // converted with the old transform, before the scale moves.
        map_view_push();
        int32_t x, z;
        map_screen_to_world(map_zoom_start_x, map_zoom_start_y, &x, &z);
        rubber_band_erase();
        map_view_set_centre_scale(x, z, map_zoom_pending_scale);
        break;
    }
    case MAP_DRAG_ROTATE: {
        // New angle = old angle plus how far the cursor's bearing turned since the press, using
        // unsigned wrap.
        const uint32_t angle = map_view_angle + (map_bearing(map_cursor_x, map_cursor_z) - map_rotate_start_angle);
        // The XOR preview lines are erased before the layers redraw at the new angle.
        xor_lines_erase_all();
        map_view_set_angle(angle);
        break;
    }
    default:
        break;
    }
    map_drag = MAP_DRAG_NONE;
    capture(0);
}

void world_point(input_event *event, int32_t *x, int32_t *z)
{
    map_screen_to_world(event->x, event->y, x, z);
}

// A rotated or zoomed-out view can map a pixel outside the world, so the result is clamped to
// 0..MAP_WORLD_MAX.
void clamped_world_point(int32_t sx, int32_t sy, int32_t *x, int32_t *z)
{
    map_screen_to_world(sx, sy, x, z);
    *x = clamp32(*x, 0, MAP_WORLD_MAX);
    *z = clamp32(*z, 0, MAP_WORLD_MAX);
}

} // namespace

void map_view_clamp()
{
    // A window wider than 0x8000000 world units forces the scale to MAP_SCALE_MAX. Half sizes then
    // come from the integer MAP_VIEW_WIDTH / 2 times the scale.
    if ((int64_t)MAP_VIEW_WIDTH * map_view_scale > 0x8000000)
        map_view_scale = MAP_SCALE_MAX;
    map_view_x = clamp_axis(map_view_x, (int64_t)MAP_VIEW_WIDTH / 2 * map_view_scale);
    map_view_z = clamp_axis(map_view_z, (int64_t)MAP_VIEW_HEIGHT / 2 * map_view_scale);
}

void map_view_set(int32_t x, int32_t z, int32_t scale, uint32_t angle) { set_clamped(x, z, scale, angle); }

void map_view_set_centre_scale(int32_t x, int32_t z, int32_t scale) { set_clamped(x, z, scale, map_view_angle); }

void map_view_set_centre(int32_t x, int32_t z) { set_clamped(x, z, map_view_scale, map_view_angle); }

void map_view_set_angle(uint32_t angle) { set_clamped(map_view_x, map_view_z, map_view_scale, angle); }

void map_view_push()
{
    // Clamping first means every stored entry is a view that already fits the world.
    map_view_clamp();
    if (map_zoom_depth >= MAP_ZOOM_STACK_SIZE)
        return;
    map_zoom_stack[map_zoom_depth++] = {map_view_x, map_view_z, map_view_scale, map_view_angle};
}

void map_view_pop()
{
    // With an empty stack, "Back" shows the whole world at MAP_SCALE_REQUEST_MAX and angle 0,
    // which map_view_clamp may still cap.
    if (map_zoom_depth == 0) {
        map_view_set(MAP_VIEW_CENTRE, MAP_VIEW_CENTRE, MAP_SCALE_REQUEST_MAX, 0);
        return;
    }
    const map_view_entry e = map_zoom_stack[--map_zoom_depth];
    map_view_set(e.x, e.z, e.scale, e.angle);
}

void map_zoom_stack_clear() { map_zoom_depth = 0; }

void map_transform_setup()
{
    int32_t x = 0, y = 0, w = MAP_VIEW_WIDTH, h = MAP_VIEW_HEIGHT;
    // Once the screen object has been laid out (x1 >= 0), its real rectangle is used; before that,
    // a full MAP_VIEW_WIDTH by MAP_VIEW_HEIGHT area at 0,0 is used.
    if (map_screen != nullptr && map_screen->x1 >= 0) {
        x = map_screen->x1;
        y = map_screen->y1;
        w = object_width(map_screen);
        h = object_height(map_screen);
    }
    const int64_t half_w = (int64_t)w * map_view_scale / 2, half_h = (int64_t)h * map_view_scale / 2;
    view2d_set(x, y, w, h, (int32_t)(map_view_x - half_w), (int32_t)(map_view_z - half_h),
               (int32_t)(map_view_x + half_w), (int32_t)(map_view_z + half_h));
    view2d_set_centre(0, 0);
    view2d_set_angle(map_view_angle);
}

void map_screen_to_world(int32_t screen_x, int32_t screen_y, int32_t *world_x, int32_t *world_z)
{
    // The transform is rebuilt on every call because rotate_preview and other code also set
    // view2d.
    map_transform_setup();
    view2d_screen_to_world(screen_x, screen_y, world_x, world_z);
}

int32_t map_world_to_screen(int32_t x, int32_t z, int32_t screen[2])
{
    // Before the screen exists, this returns 0 and leaves screen untouched.
    if (map_screen == nullptr)
        return 0;
    map_transform_setup();
    view2d_world_to_screen(x, z, &screen[0], &screen[1]);
    return 1;
}

uint32_t map_bearing(int32_t x, int32_t z)
{
    if (x == map_view_x && z == map_view_z)
        return 0;
    const double dx = (double)x - map_view_x, dz = (double)z - map_view_z;
    // Radians are scaled so that pi becomes 2^31 - 1, and the sign is negated. Example: a point
    // due +x of the centre gives atan2 = pi/2, so turns = -1073741823.5, which rounds to
    // -1073741824 and wraps to 3221225472.
    const double turns = -std::atan2(dx, dz) * (1.0 / M_PI) * 2147483647.0;
    return (uint32_t)(int64_t)std::llround(turns);
}

void map_event_handler(ui_object *, input_event *event)
{
    int32_t x, z;
    switch (event->type) {
    // Code 1 rebuilds the 3D palette.
    case EV_DISPLAY:
        // The 3D palette is the loaded world's: none before a war zone.
        if (event->code == 1 && world3d_current_setup != nullptr)
            pal3d_build();
        break;
    case EV_DRAW:
        map_draw_event();
        break;
    case EV_MOUSE_CLICK:
        // A right click recentres at once. Setting MAP_DRAG_CENTRE makes the following release
        // only end the drag.
        if (event->code & BUTTON_RIGHT) {
            world_point(event, &x, &z);
            map_view_set_centre(x, z);
            map_drag = MAP_DRAG_CENTRE;
        } else if (event->code & BUTTON_LEFT) {
            clamped_world_point(event->x, event->y, &x, &z);
            left_press(event, x, z);
        } else {
            if (map_drag == MAP_DRAG_WAY) {
                clamped_world_point(event->x, event->y, &x, &z);
                map_waypoint_notify(event, x, z);
            }
            release();
        }
        break;
    case EV_MOUSE_MOVE:
        // Point data follows every move, whether or not a button is held.
        map_point_data_request(event->x, event->y);
        clamped_world_point(event->x, event->y, &x, &z);
        if (event->code & BUTTON_LEFT) {
            map_cursor_x = x;
            map_cursor_z = z;
            map_3d_set_target(x, z);
            if (map_drag == MAP_DRAG_ZOOM)
                zoom_move(event->x, event->y);
            else if (map_drag == MAP_DRAG_ROTATE)
                rotate_preview(map_view_angle + (map_bearing(x, z) - map_rotate_start_angle));
            else if (map_drag == MAP_DRAG_WAY)
                map_waypoint_notify(event, x, z);
        }
        map_cursor_x = x;
        map_cursor_z = z;
        gameplay_editor_reference[0] = x;
        gameplay_editor_reference[1] = z;
        break;
    case EV_MOUSE_DBL_CLICK:
        if (map_tool == MAP_TOOL_WAY) {
            clamped_world_point(event->x, event->y, &x, &z);
            map_waypoint_notify(event, x, z);
        }
        break;
    default:
        break;
    }
    // After a left press, the editor reference is the clamped press point that left_press stored.
    if (event->type == EV_MOUSE_CLICK && (event->code & BUTTON_LEFT)) {
        gameplay_editor_reference[0] = map_cursor_x;
        gameplay_editor_reference[1] = map_cursor_z;
    }
}

void map_tool_button(ui_object *object, input_event *event)
{
    if (event->type != EV_SELECT)
        return;
    const int32_t value = object_get_value(object);
    switch (value) {
    case MAP_BUTTON_DISABLE:
    case MAP_BUTTON_ZOOM:
    case MAP_BUTTON_ROTATE:
        map_tool = value;
        hide(waypoint_tool_box);
        break;
    case MAP_BUTTON_BACK:
        map_view_pop();
        break;
    case MAP_BUTTON_FIT:
        map_fit_route();
        break;
    case MAP_BUTTON_KEY:
        show_and_raise(map_key_box);
        break;
    case MAP_BUTTON_WAY:
        // The waypoint tool needs both a current task and a selected drone. Without them, the tool
        // falls back to none and its box is hidden.
        if (current_task != nullptr && selected_drone != nullptr) {
            map_tool = MAP_TOOL_WAY;
            waypoint_tool_refresh();
            show_and_raise(waypoint_tool_box);
        } else {
            map_tool = MAP_TOOL_NONE;
            hide(waypoint_tool_box);
        }
        break;
    case MAP_BUTTON_MET:
        met_box_refresh();
        show_and_raise(met_box);
        break;
    case MAP_BUTTON_POINT:
        show_and_raise(point_data_box);
        point_data_request = POINT_DATA_REQUESTED;
        break;
    case MAP_BUTTON_3D:
        map_3d_open();
        break;
    case MAP_BUTTON_PAY:
        hide(map_3d_box);
        show_and_raise(payload_window);
        payload_screen_refresh();
        break;
    case MAP_BUTTON_SAVE:
        mission_save_current();
        break;
    case MAP_BUTTON_TASK:
        show_and_raise(task_box);
        umaptask_fill(1);
        break;
    case MAP_BUTTON_RESTORE:
        mission_delete_selected();
        break;
    default:
        break;
    }
    // Any button may change the tool, so the pointer is refreshed after each one.
    map_pointer_update();
}

void map_pointer_update()
{
    if (map_screen == nullptr)
        return;
    pointer_shape *shape = ui_pointer_get_default();
    // A wait pointer while the layers are busy takes precedence over the tool's pointer. The
    // attribute is set only when the shape differs from the current one.
    if (map_layers_busy())
        shape = pointer_wait_shape;
    else if (map_tool == MAP_TOOL_ZOOM)
        shape = pointer_shapes[POINTER_ZOOM];
    else if (map_tool == MAP_TOOL_ROTATE)
        shape = pointer_shapes[POINTER_ROTATE];
    else if (map_tool == MAP_TOOL_WAY)
        shape = pointer_shapes[POINTER_WAYPOINT];
    if (map_screen->pointer != shape)
        object_set_attrs(map_screen, {TAG_POINTER, ui_tag_ptr(shape), TAG_END});
}

void map_tools_reset()
{
    hide(waypoint_tool_box);
    // The Disable button is on and the others are off, matching MAP_TOOL_NONE.
    static const int32_t states[4] = {0, 0, 0, 1}; // Zoom, Rotate, Way, Disable
    for (int32_t i = 0; i < 4; i++)
        if (map_tool_buttons[i] != nullptr)
            object_set_attrs(map_tool_buttons[i], {TAG_STATE, states[i], TAG_END});
    map_tool = MAP_TOOL_NONE;
}

void map_planner_boxes_hide()
{
    hide(waypoint_tool_box);
    hide(waypoint_info_box);
    hide(task_box);
    // The boxes of the other tools too: a box the last mission's map left
    // open would otherwise come back over the next mission's map.
    hide(met_box);
    hide(point_data_box);
    hide(map_3d_box);
    hide(payload_window);
}

void map_point_data_request(int32_t screen_x, int32_t screen_y)
{
    // A request is raised only while the point data text is shown. The position is stored every
    // time, so the next request uses the latest point.
    if (point_data_text != nullptr && point_data_text->shown.load() != 0)
        point_data_request = POINT_DATA_REQUESTED;
    point_data_screen_x = screen_x;
    point_data_screen_y = screen_y;
}

void map_point_data_text(int32_t x, int32_t z, char *out, int32_t size)
{
    static const char *const sides[] = {"Neutral", "Allied", "Enemy"};
    // Only sides 1 and 2 index their own names; any other value shows "Neutral". The name falls
    // back to "No Object" when no object is nearest or its shape has an empty long name.
    const int32_t side = gameplay_side_at(x, z);
    const char *object_name = "No Object";
    if (const gndobj_entry *e = ground_object_nearest(x, z)) {
        const shape_header *shape = obj3d_shape(e->shape);
        if (shape != nullptr && shape->long_name[0] != 0)
            object_name = shape->long_name;
    }
    // The height is divided by 256 for the "feet" figure, and the name is cut to 40 characters.
    std::snprintf(out, (size_t)size, "Ground Height: %6d feet\nTeritory: %s\nObject: %.40s",
                  terrain_height(x, z) / 256, sides[side == 1 || side == 2 ? side : 0], object_name);
}

void map_point_data_thread()
{
    thread_set_period(POINT_DATA_PERIOD);
    for (;;) {
        thread_wait_flag(&point_data_request);
        // A request can arrive before the screen is built, so the thread sleeps until the text
        // object exists.
        while (point_data_text == nullptr)
            thread_sleep(POINT_DATA_PERIOD);
        point_data_request = POINT_DATA_BUSY;
        int32_t x, z;
        clamped_world_point(point_data_screen_x, point_data_screen_y, &x, &z);
        thread_yield_if_due();
        map_point_data_text(x, z, point_data_buffer, POINT_DATA_TEXT_SIZE);
        thread_yield_if_due();
        object_set_text(point_data_text, point_data_buffer);
        int32_t busy = POINT_DATA_BUSY;
        // The state returns to IDLE only if it is still BUSY. A request raised during the work
        // stays REQUESTED, so the text is computed again for the newer point.
        point_data_request.compare_exchange_strong(busy, POINT_DATA_IDLE);
        thread_yield();
    }
}

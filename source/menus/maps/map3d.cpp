// The planner's 3D view window and its "3D View" thread. The thread renders
// only while the window's picture is on screen and sleeps 100 ticks at a
// time otherwise; the camera moves by the frame's time, capped at half a
// second so a slow frame does not throw it far.
#include "source/menus/maps/map3d.h"

#include <cmath>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/scene.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"
#include "library/maths/matrix.h"
#include "library/maths/vector.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/ui/object.h"
#include "library/ui/repaint.h"
#include "library/ui/uoaccess.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/initgame.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapview.h"

// Shared between the UI callbacks and the "3D View" thread; angles are 32-bit binary fractions of
// a full turn.
int32_t map_3d_mode = MAP_3D_FLY;
int32_t map_3d_target_x, map_3d_target_z;
camera3d map_3d_camera;
uint32_t map_3d_heading, map_3d_pitch, map_3d_orbit_angle;
int32_t map_3d_speed;
// The window size at the last layout; zeroing it forces the thread to lay out again.
int32_t map_3d_last_width, map_3d_last_height;

namespace {

// One row for each mode, indexed by MAP_3D_SAT..MAP_3D_FLY; row 0 is unused.
struct mode_row {
    uint32_t pitch;
    int32_t altitude; // fixed; the flying camera keeps this above the ground
};
const mode_row mode_rows[4] = {{0, 0}, {0xc0000000u, 2560000}, {0xd5555555u, 256000}, {0, 25600}};

constexpr int32_t DEAD_ZONE = 0x10000;          // 256 ft
constexpr int32_t FLY_SPEED = 512000;           // 2,000 ft a second
constexpr int32_t ORBIT_RADIUS = 76800;         // 300 ft
constexpr double ORBIT_RATE = 268435456.0;      // 22.5 degrees a second
// One tick is 0.005 s, so 200 ticks make a second.
constexpr double TICK_SECONDS = 0.005, DT_CAP = 0.5;
constexpr uint32_t HIDDEN_PERIOD = 10000, SHOWN_PERIOD = 1000;
constexpr int32_t HIDDEN_SLEEP = 100;
constexpr int32_t ICON_X = 7, ICON_Y = 4;
constexpr int32_t BUTTON_ROW = 17, BUTTON_STEP = 43, BUTTON_HEIGHT = 18;
constexpr int32_t WINDOW_WIDTH = 240, WINDOW_HEIGHT = 200;
constexpr uint32_t SUN_OVERHEAD = 0xc0000000u;

// 2^31 binary units equal pi, so 0x40000000 gives pi/2.
double binary_to_radians(double binary) { return binary * M_PI / 2147483648.0; }

bool graphic_shown() { return map_3d_graphic != nullptr && map_3d_graphic->shown.load() != 0; }

// Counts the mode buttons that are present and visible.
int32_t buttons_shown()
{
    int32_t n = 0;
    for (ui_object *b : map_3d_mode_buttons)
        n += b != nullptr && object_visible_flag(b) ? 1 : 0;
    return n;
}

// The shown mode buttons in a row 17 pixels above the window's bottom edge.
void place_mode_buttons(ui_object *window)
{
    // With the 200-pixel window this puts the buttons at y = 182, starting at x = 2, with each
    // shown button 43 pixels to the right of the one before.
    const int32_t y = object_height(window) - BUTTON_ROW - 1;
    int32_t x = 2;
    for (ui_object *b : map_3d_mode_buttons)
        if (b != nullptr && object_visible_flag(b)) {
            object_move(b, x, y);
            x += BUTTON_STEP;
        }
}

// Records the size that was laid out, so the thread only lays out again when the window size
// changes.
void relayout()
{
    place_mode_buttons(map_3d_box);
    const int32_t w = object_width(map_3d_box), h = object_height(map_3d_box);
    map_3d_last_width = w;
    map_3d_last_height = h;
    // Two pixels go to the border, plus 18 for the button row when any button is shown: a 240x200
    // window gives a 238x180 picture.
    const int32_t ph = h - 2 - (buttons_shown() ? BUTTON_HEIGHT : 0);
    object_resize(map_3d_graphic, w - 2, ph);
    object_resize_picture(map_3d_graphic);
}

void render_frame()
{
    // The frame's ticks in seconds, capped at 0.5, so a 300-tick stall moves the camera as 0.5 s
    // rather than 1.5 s.
    const double dt = std::fmin(ticks_frame_delta() * TICK_SECONDS, DT_CAP);
    // A copy of the game's view settings with the sun overhead and darkness, clouds and view type
    // set to 0.
    view_settings settings = game_view_settings;
    settings.sun_azimuth = 0;
    settings.sun_elevation = (int32_t)SUN_OVERHEAD;
    settings.darkness = 0;
    settings.cloud_mode = 0;
    settings.view_type = 0;
    view3d_set_settings(&settings);
    // The camera moves even when there is no picture to draw into.
    map_3d_camera_update(dt);
    screen_record *picture = static_cast<screen_record *>(map_3d_graphic->picture);
    if (picture == nullptr)
        return;
    screen_select(picture);
    view3d_set_viewport(0, 0, picture->width, picture->height);
    world3d_render(&map_3d_camera);
    object_invalidate(map_3d_graphic);
    int32_t at[2];
    // The 2D map's camera icon is shown only when the camera's position falls on the map screen,
    // with its top-left 7 pixels left of and 4 above that point.
    if (map_camera_icon != nullptr && map_world_to_screen(map_3d_camera.x, map_3d_camera.z, at)) {
        object_move(map_camera_icon, at[0] - ICON_X, at[1] - ICON_Y);
        object_set_visible(map_camera_icon, 1);
    }
}

} // namespace

void map_3d_set_mode(int32_t mode)
{
    // Values outside SAT..FLY are ignored; the speed is not reset when the mode changes.
    if (mode < MAP_3D_SAT || mode > MAP_3D_FLY)
        return;
    map_3d_mode = mode;
    // Sets pitch and altitude from the mode's row; in flying mode the altitude is measured above
    // the ground later on.
    map_3d_pitch = mode_rows[mode].pitch;
    map_3d_camera.altitude = mode_rows[mode].altitude;
}

void map_3d_mode_pressed(ui_object *button, input_event *event)
{
    // The button's value is the mode it selects.
    if (event->type == EV_SELECT)
        map_3d_set_mode(object_get_value(button));
}

void map_3d_set_target(int32_t x, int32_t z)
{
    if (map_3d_mode >= MAP_3D_SAT && map_3d_mode <= MAP_3D_FLY) {
        map_3d_target_x = x;
        map_3d_target_z = z;
    }
}

void map_3d_set_camera_xz(int32_t x, int32_t z)
{
    map_3d_camera.x = x;
    map_3d_camera.z = z;
}

void map_3d_camera_update(double dt)
{
    if (map_3d_mode == MAP_3D_POINT) {
        // 2^28 units a second: with dt = 0.5 the angle moves on by 134,217,728, an eighth of a
        // turn; the wraparound of the unsigned angle closes the circle.
        map_3d_orbit_angle += (uint32_t)(int64_t)(dt * ORBIT_RATE);
        const double a = binary_to_radians((double)(int32_t)map_3d_orbit_angle);
        map_3d_camera.x = map_3d_target_x + (int32_t)(std::cos(a) * ORBIT_RADIUS);
        map_3d_camera.z = map_3d_target_z + (int32_t)(std::sin(a) * ORBIT_RADIUS);
        // The heading is derived from the orbit angle, so it changes in step with the circling.
        map_3d_heading = 0xc0000000u - map_3d_orbit_angle;
    } else {
        const int64_t dx = (int64_t)map_3d_target_x - map_3d_camera.x;
        const int64_t dz = (int64_t)map_3d_target_z - map_3d_camera.z;
        // A target within 0x10000 of the camera on both axes leaves the camera where it is.
        if (!(std::llabs(dx) < DEAD_ZONE && std::llabs(dz) < DEAD_ZONE)) {
            if (map_3d_mode == MAP_3D_SAT) {
                map_3d_camera.x = map_3d_target_x;
                map_3d_camera.z = map_3d_target_z;
                map_3d_heading = 0;
            } else if (map_3d_mode == MAP_3D_FLY) {
                const double bearing = std::atan2((double)dz, (double)dx);
                // Converts the atan2 bearing to binary units and subtracts it from a quarter turn
                // to give the heading.
                map_3d_heading = 0x40000000u - (uint32_t)(int64_t)std::llround(bearing / M_PI * 2147483647.0);
                const int64_t r = (int64_t)isqrt64((uint64_t)(dx * dx + dz * dz));
                // The wanted speed is the remaining distance, capped at FLY_SPEED, so the camera
                // slows as it gets close.
                const int64_t wanted = r < FLY_SPEED ? r : FLY_SPEED;
                int64_t speed = map_3d_speed;
                // The speed changes by at most FLY_SPEED per call, whatever dt is: from rest with
                // the target far away it reaches 512,000 at once, and with dt = 0.5 it moves
                // 256,000.
                speed = wanted > speed ? std::min<int64_t>(wanted, speed + FLY_SPEED)
                                       : std::max<int64_t>(wanted, speed - FLY_SPEED);
                map_3d_speed = (int32_t)speed;
                const double step = (double)speed * dt;
                // A step that reaches or passes the target places the camera on it exactly, so it
                // does not overshoot and turn back.
                if (step >= (double)r) {
                    map_3d_camera.x = map_3d_target_x;
                    map_3d_camera.z = map_3d_target_z;
                } else {
                    map_3d_camera.x += (int32_t)(std::cos(bearing) * step);
                    map_3d_camera.z += (int32_t)(std::sin(bearing) * step);
                }
                // Flying mode keeps the camera a fixed height above the terrain under its new
                // position.
                map_3d_camera.altitude =
                    terrain_height(map_3d_camera.x, map_3d_camera.z) + mode_rows[MAP_3D_FLY].altitude;
            }
        }
    }
    // The camera's matrix is rebuilt on every call, in every mode.
    matrix_from_angles(map_3d_heading, map_3d_pitch, 0, &map_3d_camera.matrix);
}

void map_3d_box_resized(ui_object *window, input_event *event)
{
    if (event->type == EV_SIZE)
        place_mode_buttons(window);
}

void map_3d_open()
{
    if (map_3d_box == nullptr)
        return;
    // Only a hidden window is moved to the first waypoint, so opening a window already on screen
    // leaves the camera where it is.
    if (selected_drone != nullptr && !object_visible_flag(map_3d_box) && selected_drone->first_waypoint != nullptr) {
        const waypoint *w = selected_drone->first_waypoint;
        map_3d_set_camera_xz(w->x, w->z);
        map_3d_set_target(w->x, w->z);
    }
    object_set_visible(map_3d_box, 1);
    for (ui_object *b : map_3d_mode_buttons)
        object_set_visible(b, 1);
    object_resize(map_3d_box, WINDOW_WIDTH, WINDOW_HEIGHT);
    // Zeroed so the thread sees a new size and lays the window out again.
    map_3d_last_width = map_3d_last_height = 0;
    if (world3d_current_setup != nullptr) {
        pal3d_build();
        mobobj_init();
    }
    object_to_top(map_3d_box);
}

void map_3d_view_thread()
{
    thread_set_period(HIDDEN_PERIOD);
    // The thread waits until both the window and its picture exist.
    while (map_3d_box == nullptr || map_3d_graphic == nullptr)
        thread_sleep(HIDDEN_SLEEP);
    // Applies the starting mode's pitch and altitude once.
    map_3d_set_mode(map_3d_mode);
    for (;;) {
        while (!graphic_shown()) {
            // While the picture is hidden, the camera icon is hidden on the map too.
            if (map_camera_icon != nullptr && object_visible_flag(map_camera_icon))
                object_set_visible(map_camera_icon, 0);
            thread_sleep(HIDDEN_SLEEP);
        }
        thread_set_period(SHOWN_PERIOD);
        // The world is loaded again each time the picture comes back on screen.
        world3d_load(&game_world_setup);
        // The value is dropped, so the first frame's time starts from here rather than covering
        // the whole time the window was hidden.
        ticks_frame_delta();
        while (graphic_shown()) {
            if (object_width(map_3d_box) != map_3d_last_width || object_height(map_3d_box) != map_3d_last_height)
                relayout();
            render_frame();
            thread_yield();
        }
        thread_set_period(HIDDEN_PERIOD);
    }
}

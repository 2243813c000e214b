// The pod page and the Maverick seeker page: the slewing of the line of
// sight, the choice of what the camera looks at, the world rendered into
// the display, and the overlay with the reticle and scales.
#include <cstdio>
#include <cstring>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "library/system/key.h"
#include "source/avionics/cockproj.h"
#include "source/avionics/lantirn_p.h"
#include "source/control.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/initgame.h"
#include "source/models/models.h"
#include "source/radar/mfd_p.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"

namespace {

// Clamps the stick before its use as a slew rate. Full deflection gives 30 × 0x7333332C /
// 0x80000000 = 26 counts on the joystick path, not 30.
constexpr int32_t STICK_LIMIT = 0x7333332C; // 0.9 of full scale
constexpr int32_t MIN_CAMERA_GAP = 25600;   // 100 ft
// The highest elevation the line of sight may take straight ahead. free_cap scales it down as the
// azimuth turns away from the nose.
constexpr int32_t FREE_CAP = 0x15555555;     // 30 degrees
// The bottom of the elevation scale drawn by reticle; the cap passed in marks its top.
constexpr int64_t ELEVATION_SCALE_FOOT = -0x40000000LL; // -90 degrees: the elevation scale's span ends there
// The seeker's half-angle: the Maverick page treats a target as in view only within this bearing
// and elevation. The same value tops that page's elevation scale.
constexpr int32_t SEEKER_CONE = 357913941;   // 30 degrees
constexpr int32_t SCAN_SPACE = 0x39, SCAN_ARROW_UP = 0x48, SCAN_ARROW_DOWN = 0x50, SCAN_ARROW_LEFT = 0x4B,
                  SCAN_ARROW_RIGHT = 0x4D;
constexpr int32_t OVERLAY_COLOUR = 1;
constexpr int32_t MAVERICK_ZOOM = 64;
// 1.0 in the 1.31 fixed point of stick values, trig results and directions. Dividing a product by
// it returns whole units.
constexpr int64_t ONE = 0x80000000LL;

// Chosen once per pod frame. VIEW_NOTHING leaves the page's rectangle unpainted.
enum view_kind { VIEW_NOTHING, VIEW_TARGET, VIEW_SPOT, VIEW_FREE_LOOK };

// Reads player_position without a check; both page functions test it for null first.
void own_point(int32_t out[3])
{
    out[0] = player_position->x;
    out[1] = player_position->z;
    out[2] = player_position->altitude;
}

// The pod: 3 x the aircraft size ahead along the line of sight.
void pod_point(const matrix3 &sight, int32_t out[3])
{
    int32_t own[3];
    own_point(own);
    // m[1] is the sight's forward row, so the pod sits 3 aircraft sizes out along the line of
    // sight.
    lantirn_point_along(own, sight.m[1], 3LL * lantirn_aircraft_size(), out);
}

// Looks from one point towards another; the aircraft's roll applied.
void look_towards(const int32_t from[3], const int32_t to[3], matrix3 *m)
{
    int32_t d[3];
    vec_sub(to, from, d);
    vec_normalise(d);
    matrix_from_forward(d, m);
    matrix3 roll;
    matrix_from_angles_yx(0, (uint32_t)player_roll, &roll);
    // The roll matrix premultiplies the forward-built orientation, so the picture turns with the
    // aircraft's roll.
    matrix_multiply(&roll, m, m);
}

int32_t free_cap()
{
    // Cosine scaling of the cap. At azimuth 0 the cap is the full 30 degrees. At 90 degrees
    // (0x40000000) the cosine is 0, so looking sideways the sight cannot rise above level. Behind
    // the aircraft the cosine is negative and the cap falls below level.
    return (int32_t)((int64_t)FREE_CAP * trig_cosine((uint32_t)lantirn_azimuth) / ONE);
}

void render(const mfd_rect &rect, int32_t camera_point[3], const matrix3 &orientation)
{
    const int32_t ground = lantirn_world.terrain_height(camera_point[0], camera_point[1]);
    // Lifts the camera to the terrain height when below it. The caller's array is changed in
    // place.
    if (camera_point[2] < ground)
        camera_point[2] = ground;
    camera3d camera = {camera_point[0], camera_point[1], camera_point[2], orientation};
    // The global viewport, camera and settings are saved before the render and put back after it,
    // so the main 3D view is left as it was.
    const view3d_viewport_record viewport = view3d_viewport;
    const camera3d saved_camera = view3d_camera;
    const view_settings saved_settings = view3d_settings;
    view3d_set_viewport(rect.x, rect.y, rect.width, rect.height);
    const view_settings in_force = game_view_in_force();
    world3d_render_with_settings(&camera, &in_force);
    view3d_set_settings(&saved_settings);
    view3d_set_camera(&saved_camera);
    // A saved viewport without area is not restored; the display's rectangle stays set.
    if (viewport.width > 0 && viewport.height > 0)
        view3d_set_viewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

// Moves the camera from the pod along the line of sight by the distance
// less its zoomed share.
void zoomed_camera(const int32_t pod[3], const matrix3 &sight, int64_t move, int32_t out[3])
{
    // A negative move comes from a ray shorter than the 100 ft gap. Clamping it to 0 keeps the
    // camera at the start rather than behind it.
    if (move < 0)
        move = 0;
    lantirn_point_along(pod, sight.m[1], move, out);
}

// The larger of a mobile target's shape sizes (0 for a ground object).
int32_t target_size(const target_record &t)
{
    // Only a mobile with an object has a shape to measure; the object is read as an obj_instance.
    if (t.kind != TARGET_MOBILE || t.object == nullptr)
        return 0;
    return lantirn_shape_size(static_cast<const obj_instance *>(t.object)->shape);
}

// Towards a target: from the start along the line of sight by the distance
// to the ground less its zoomed share, never within 100 ft of the target.
void target_camera(const int32_t start[3], const matrix3 &sight, int64_t distance, int32_t zoom, int32_t out[3])
{
    // The range is saturated to int32 for the ray. The result is the distance to the first terrain
    // contact, no more than that range.
    const int32_t d = lantirn_line_of_sight((int32_t)(distance > INT32_MAX ? INT32_MAX : distance), start, &sight,
                                            lantirn_aircraft_size());
    // Leaves 1/zoom of the ray ahead of the camera, which gives the magnification. For d = 256000
    // (1000 ft) at zoom 8, the move is 224000 and the camera sits 32000 short of the contact. The
    // next line keeps it at least 100 ft short of the target; closer than that the move goes
    // negative and zoomed_camera holds the camera at the start.
    int64_t move = (int64_t)d - d / zoom;
    if (move > distance - MIN_CAMERA_GAP)
        move = distance - MIN_CAMERA_GAP;
    zoomed_camera(start, sight, move, out);
}

void slew(bool alt)
{
    // Slewing needs manual mode, the pod page on the active display and Alt held. Otherwise the
    // counters are zeroed, so the next slew starts from rest.
    if (lantirn_auto || lantirn_active_page() != MFD_LANTIRN || !alt) {
        lantirn_clear_rates();
        return;
    }
    int32_t pitch = 0, roll = 0;
    control_get_stick(&pitch, &roll);
    pitch = pitch > STICK_LIMIT ? STICK_LIMIT : pitch < -STICK_LIMIT ? -STICK_LIMIT : pitch;
    roll = roll > STICK_LIMIT ? STICK_LIMIT : roll < -STICK_LIMIT ? -STICK_LIMIT : roll;
    int32_t *r = lantirn_rates;
    // Each frame a held direction adds one to its counter and zeroes the opposite one, so a
    // reversal starts from rest.
    auto count = [r](bool held, int32_t mine, int32_t opposite) {
        if (held) {
            r[mine]++;
            r[opposite] = 0;
        }
    };
    // The keyboard, or the arrow keys on any control, ramp the counters up while held. A joystick
    // sets them from the deflection.
    const bool keyboard = control_type != CONTROL_JOYSTICK;
    const bool arrows = key_is_down(SCAN_ARROW_UP) || key_is_down(SCAN_ARROW_DOWN) || key_is_down(SCAN_ARROW_LEFT) ||
                        key_is_down(SCAN_ARROW_RIGHT);
    if (keyboard || arrows) {
        count(pitch > 0, LANTIRN_RATE_DOWN, LANTIRN_RATE_UP);
        count(pitch < 0, LANTIRN_RATE_UP, LANTIRN_RATE_DOWN);
        count(roll > 0, LANTIRN_RATE_RIGHT, LANTIRN_RATE_LEFT);
        count(roll < 0, LANTIRN_RATE_LEFT, LANTIRN_RATE_RIGHT);
        // A released axis stops its slew.
        if (pitch == 0)
            r[LANTIRN_RATE_UP] = r[LANTIRN_RATE_DOWN] = 0;
        if (roll == 0)
            r[LANTIRN_RATE_LEFT] = r[LANTIRN_RATE_RIGHT] = 0;
    } else {
        // Rate proportional to deflection: the clamped full stick gives 26.
        r[LANTIRN_RATE_DOWN] = pitch > 0 ? (int32_t)((int64_t)LANTIRN_RATE_MAX * pitch / ONE) : 0;
        r[LANTIRN_RATE_UP] = pitch < 0 ? (int32_t)((int64_t)LANTIRN_RATE_MAX * -(int64_t)pitch / ONE) : 0;
        r[LANTIRN_RATE_RIGHT] = roll > 0 ? (int32_t)((int64_t)LANTIRN_RATE_MAX * roll / ONE) : 0;
        r[LANTIRN_RATE_LEFT] = roll < 0 ? (int32_t)((int64_t)LANTIRN_RATE_MAX * -(int64_t)roll / ONE) : 0;
    }
    // The keyboard ramp stops at 30 counts.
    for (int32_t i = 0; i < 4; i++)
        r[i] = r[i] < 0 ? 0 : r[i] > LANTIRN_RATE_MAX ? LANTIRN_RATE_MAX : r[i];
    // Higher zoom slows the slew. Zoom 1-4 gives divisor 1 and zoom 64 gives 13, so 30 counts turn
    // about 2.3 degrees a frame at 64 and 30 degrees at 1.
    const int32_t divisor = lantirn_zoom / 5 + 1;
    const int32_t d_az = (int32_t)((int64_t)(r[LANTIRN_RATE_RIGHT] - r[LANTIRN_RATE_LEFT]) * LANTIRN_ONE_DEGREE / divisor);
    const int32_t d_el = (int32_t)((int64_t)(r[LANTIRN_RATE_UP] - r[LANTIRN_RATE_DOWN]) * LANTIRN_ONE_DEGREE / divisor);
    auto clamp_el = [](int64_t e) {
        return (int32_t)(e < LANTIRN_ELEVATION_MIN ? LANTIRN_ELEVATION_MIN : e > INT32_MAX ? INT32_MAX : e);
    };
    // The azimuth is a binary angle, so unsigned addition wraps it around the full circle.
    lantirn_azimuth = (int32_t)((uint32_t)lantirn_azimuth + (uint32_t)d_az);
    // The elevation stops at -89 degrees and saturates at the top instead of wrapping.
    lantirn_elevation = clamp_el((int64_t)lantirn_elevation + d_el);
    // While the spot is held, the same deltas build up in the pending slews. The spot view applies
    // them to the bearing of the spot and then clears them.
    if (lantirn_spot_hold) {
        lantirn_slew_azimuth = (int32_t)((uint32_t)lantirn_slew_azimuth + (uint32_t)d_az);
        lantirn_slew_elevation = clamp_el((int64_t)lantirn_slew_elevation + d_el);
    }
}

// Coordinates are in thousandths of the display unit, so -875 places text at -0.875.
void text_at(int32_t x, int32_t y, const char *text) { mfd_text(mfd_unit(x / 1000.0), mfd_unit(y / 1000.0), text); }

void range_text(int64_t distance)
{
    char text[32];
    // Nautical miles to one decimal, truncated. 2333184 units give 1 and 777728 × 10 / 1555456 =
    // 5, so "1.5".
    std::snprintf(text, sizeof(text), "%lld.%lld", (long long)(distance / LANTIRN_UNITS_PER_NM),
                  (long long)(distance % LANTIRN_UNITS_PER_NM * 10 / LANTIRN_UNITS_PER_NM));
    mfd_text_right(mfd_unit(0.875), mfd_unit(0.875), text);
}

void dot(int32_t x, int32_t y) { view2d_draw_point(x, y, OVERLAY_COLOUR); }

// The reticle, the two scales and their marks.
void reticle(int32_t azimuth, int32_t elevation, int32_t cap)
{
    const int32_t c = OVERLAY_COLOUR;
    const int32_t bx = mfd_unit(0.2), by = mfd_unit(0.1), h = mfd_unit(0.03);
    // The reticle's box, then four cross hairs with a gap of h around the centre.
    mfd_line(-bx, -by, bx, -by, c);
    mfd_line(bx, -by, bx, by, c);
    mfd_line(bx, by, -bx, by, c);
    mfd_line(-bx, by, -bx, -by, c);
    mfd_line(0, h, 0, mfd_unit(0.2), c);
    mfd_line(0, -h, 0, -mfd_unit(0.2), c);
    mfd_line(h, 0, mfd_unit(0.3), 0, c);
    mfd_line(-h, 0, -mfd_unit(0.3), 0, c);
    // The azimuth scale runs along the bottom edge and the elevation scale along the right.
    mfd_line(-mfd_unit(0.875), -mfd_unit(0.9375), mfd_unit(0.875), -mfd_unit(0.9375), c);
    mfd_line(mfd_unit(0.9375), mfd_unit(0.875), mfd_unit(0.9375), -mfd_unit(0.875), c);
    const int64_t half_turn = 0x80000000LL;
    int32_t ax;
    // ±180 degrees maps onto ±0.875 of the scale, and anything beyond ±179 degrees is pinned to an
    // end. An azimuth of 90 degrees (0x40000000) lands at 0.4375.
    if (azimuth > 179 * LANTIRN_ONE_DEGREE)
        ax = mfd_unit(0.875);
    else if (azimuth < -179 * LANTIRN_ONE_DEGREE)
        ax = -mfd_unit(0.875);
    else
        ax = (int32_t)((int64_t)mfd_unit(0.875) * azimuth / half_turn);
    dot(ax, -mfd_unit(0.90625));
    int32_t ey;
    // The cap maps to the top (+0.875) and -90 degrees to the bottom (-0.875). With cap 0, an
    // elevation of -45 degrees gives 0.875 - 1.75 × 0.5 = 0, the middle.
    if (elevation >= cap)
        ey = mfd_unit(0.875);
    else if (elevation <= LANTIRN_ELEVATION_MIN)
        ey = -mfd_unit(0.875);
    else
        ey = (int32_t)(mfd_unit(0.875) - (int64_t)mfd_unit(1.75) * ((int64_t)elevation - cap) /
                                             (ELEVATION_SCALE_FOOT - cap));
    dot(mfd_unit(0.90625), ey);
}

void overlay_frame(const mfd_rect &rect)
{
    // Run after the render, so the text and lines use the page's units, the small font and the
    // overlay colour.
    mfd_unit_frame(rect);
    font_select(&font_small);
    text_colour = OVERLAY_COLOUR;
}

// On the 8-bit screen the page under the overlay goes through the 3D
// palette's active colour remap: a translucent square over the whole page.
void remap_page()
{
    // The remap is skipped in glide mode.
    if (gfx_glide_mode)
        return;
    // Four vertices at ±MFD_UNIT, linked in order by next; the null on the last one ends the
    // polygon.
    clip_vertex v[4] = {};
    const int32_t corners[4][2] = {{-MFD_UNIT, -MFD_UNIT}, {MFD_UNIT, -MFD_UNIT}, {MFD_UNIT, MFD_UNIT},
                                   {-MFD_UNIT, MFD_UNIT}};
    for (int32_t i = 0; i < 4; i++) {
        v[i].x = corners[i][0];
        v[i].depth = corners[i][1];
        v[i].next = i < 3 ? &v[i + 1] : nullptr;
    }
    poly2d_draw_translucent(v, pal3d_remap);
}

// The target view's zoom jumps to its most when the object of the player's
// target changes.
void watch_target_object()
{
    const target_record *t = user_drone != nullptr ? user_drone->target : nullptr;
    // A target of kind none counts as no object. The comparison is by pointer, so only a change of
    // object resets the zoom.
    const void *object = t != nullptr && t->kind != TARGET_NONE ? t->object : nullptr;
    if (object != lantirn_watched_object) {
        lantirn_watched_object = object;
        lantirn_zoom = LANTIRN_ZOOM_MAX;
    }
}

// The elevation held to the free view's cap.
void cap_elevation()
{
    if (lantirn_elevation > free_cap())
        lantirn_elevation = free_cap();
}

void mode_text(int32_t colour)
{
    // "CUR" is added when the pod page is on the active display.
    const bool current = lantirn_active_page() == MFD_LANTIRN;
    const char *text = lantirn_auto ? (current ? "LTG AUTO CUR" : "LTG AUTO")
                                               : (current ? "LTG MAN CUR" : "LTG MAN");
    text_colour = colour;
    text_at(-875, 875, text);
}

} // namespace

void lantirn_draw_page(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const mfd_rect rect = {x, y, width, height};
    // A failed pod or no aircraft shows only the failure text and the mode. No update, slew or
    // spot change happens that frame.
    if (lantirn_pod_failed() || player_position == nullptr) {
        mfd_unit_frame(rect);
        mfd_clear(MFD_BACKGROUND);
        text_colour = MFD_TEXT;
        mfd_text_centred(0, 0, "LANTIRN FAILED");
        font_select(&font_small);
        mode_text(MFD_TEXT);
        return;
    }
    // The pod's per-frame update runs whenever this page is painted.
    lantirn_update();
    const bool alt = key_is_down(SCAN_ALT) != 0;
    // The designate flag is cleared only when both Alt and Space are up, so holding them
    // designates once.
    if (!alt && !key_is_down(SCAN_SPACE))
        lantirn_key_flag = 0;
    // A fresh Alt press starts the pending slews from zero.
    if (alt && !lantirn_alt_was_held)
        lantirn_slew_azimuth = lantirn_slew_elevation = 0;
    slew(alt);
    // Manual mode and spot hold are kept only with a laser-guided bomb selected; any other weapon
    // forces tracking.
    if (weapon_current_type < LANTIRN_LGB_FIRST || weapon_current_type > LANTIRN_LGB_LAST) {
        lantirn_auto = 1;
        lantirn_spot_hold = 0;
    }
    // This runs after the weapon check, so a failed laser wins: manual mode with no spot.
    if (lantirn_laser_failed()) {
        lantirn_auto = 0;
        lantirn_spot_hold = 0;
        lantirn_spot_valid = 0;
    }
    target_record &t = designated_target;
    const bool ground = t.kind != TARGET_NONE && lantirn_ground_target(&t);
    const bool pod_active = lantirn_active_page() == MFD_LANTIRN;
    view_kind kind;
    // The tracked target needs a ground target, no air mode and a working laser, with tracking on
    // or the pod off the active display. A radar that is on, with a target while the pod is not
    // active, suppresses the spot view. With a spot or ground target, it then blanks the page.
    // Every other case gives free look.
    if (ground && !weapon_air_mode && !lantirn_laser_failed() && (lantirn_auto || !pod_active))
        kind = VIEW_TARGET;
    else if (lantirn_spot_valid && (!radar_on || t.kind == TARGET_NONE || pod_active))
        kind = VIEW_SPOT;
    else if (radar_on && (lantirn_spot_valid || ground))
        kind = VIEW_NOTHING;
    else
        kind = VIEW_FREE_LOOK;
    // Returns before the overlay and aim point, and before lantirn_alt_was_held is recorded.
    if (kind == VIEW_NOTHING)
        return;

    int32_t own[3];
    own_point(own);
    matrix3 sight;
    int32_t look[3] = {0, 0, 0};
    bool obscured = false;
    int64_t range_shown = 0;
    if (kind == VIEW_TARGET) {
        // A target without a position draws nothing this frame.
        if (!target_get_position(&t, look))
            return;
        // Tracking makes the target's position the laser spot and points the pod's angles at it.
        lantirn_spot_valid = 1;
        lantirn_designating = 0;
        lantirn_spot_x = look[0];
        lantirn_spot_z = look[1];
        int32_t bearing = 0, elevation = 0;
        vec_relative_angles(own, &player_position->matrix, look, &bearing, &elevation);
        lantirn_azimuth = bearing;
        lantirn_elevation = elevation;
        watch_target_object();
        // An obscured target drops the zoom to its widest.
        if (user_drone != nullptr && !target_line_of_sight(&user_drone->own_target, &t)) {
            lantirn_zoom = LANTIRN_ZOOM_MIN;
            obscured = true;
        }
        lantirn_sight_matrix(&sight);
        int32_t pod[3];
        pod_point(sight, pod);
        int64_t distance = lantirn_distance3(pod, look);
        int32_t camera[3];
        // True unless the target is closer than about twice its size. For example, with size 1000
        // and zoom 64, (2000 - d) / 64 < 1 for any d above 1936. A ground object has size 0, so it
        // always takes this branch.
        if ((2LL * target_size(t) - distance) / lantirn_zoom < 1) {
            // From the pod, its line of sight no higher than the free view's.
            cap_elevation();
            // The pod point hangs on the sight, so both are rebuilt after the cap before the
            // distance is measured again.
            lantirn_sight_matrix(&sight);
            pod_point(sight, pod);
            distance = lantirn_distance3(pod, look);
            look_towards(pod, look, &sight);
            target_camera(pod, sight, distance, lantirn_zoom, camera);
        } else {
            look_towards(pod, look, &sight);
            // Close in, the camera sits at the target point itself.
            std::memcpy(camera, look, sizeof(camera));
        }
        range_shown = distance;
        render(rect, camera, sight);
    } else if (kind == VIEW_SPOT) {
        look[0] = lantirn_spot_x;
        look[1] = lantirn_spot_z;
        // The spot keeps only x and z; its height is read from the terrain.
        look[2] = lantirn_world.terrain_height(lantirn_spot_x, lantirn_spot_z);
        lantirn_sight_matrix(&sight);
        int32_t pod[3];
        pod_point(sight, pod);
        // A slew applies only with the spot held and something pending.
        const bool slewed = lantirn_spot_hold && (lantirn_slew_azimuth != 0 || lantirn_slew_elevation != 0);
        if (slewed) {
            // The pending slews turn the line of sight first.
            int32_t bearing = 0, elevation = 0;
            vec_relative_angles(own, &player_position->matrix, look, &bearing, &elevation);
            // The pending slews are added to the bearing to the spot and cleared, so each is
            // applied once.
            lantirn_azimuth = (int32_t)((uint32_t)bearing + (uint32_t)lantirn_slew_azimuth);
            lantirn_elevation = elevation + lantirn_slew_elevation;
            lantirn_slew_azimuth = lantirn_slew_elevation = 0;
            lantirn_sight_matrix(&sight);
        } else {
            look_towards(pod, look, &sight);
        }
        const int64_t distance = lantirn_distance3(pod, look);
        range_shown = distance;
        int32_t camera[3];
        // The same closeness test as the target view, with the aircraft's size in place of the
        // target's.
        if ((2LL * lantirn_aircraft_size() - distance) / lantirn_zoom < 1) {
            cap_elevation();
            // Only the slewed sight comes from the pod's angles, so only it is rebuilt after the
            // cap.
            if (slewed)
                lantirn_sight_matrix(&sight);
            const int32_t r = lantirn_line_of_sight((int32_t)(distance > INT32_MAX ? INT32_MAX : distance), pod,
                                                    &sight, lantirn_aircraft_size());
            // For r = 1280000 at zoom 4, the camera moves 1280000 - 320000 - 25600 = 934400 from
            // the pod.
            zoomed_camera(pod, sight, (int64_t)r - r / lantirn_zoom - MIN_CAMERA_GAP, camera);
        } else {
            std::memcpy(camera, look, sizeof(camera));
        }
        render(rect, camera, sight);
        if (slewed) {
            // The new spot is where the slewed sight meets the terrain, within 10 nm; it takes
            // effect from the next frame.
            const int32_t r = lantirn_line_of_sight(LANTIRN_RANGE, pod, &sight, lantirn_aircraft_size());
            int32_t spot[3];
            lantirn_point_along(pod, sight.m[1], r, spot);
            lantirn_spot_x = spot[0];
            lantirn_spot_z = spot[1];
        }
    } else {
        // Tracking or air mode centres the free look on the nose.
        if (lantirn_auto || weapon_air_mode)
            lantirn_azimuth = lantirn_elevation = 0;
        cap_elevation();
        lantirn_sight_matrix(&sight);
        int32_t pod[3];
        pod_point(sight, pod);
        const int32_t r = lantirn_line_of_sight(LANTIRN_RANGE, pod, &sight, lantirn_aircraft_size());
        // The look point is the ray's terrain contact, or the 10 nm end when nothing is hit.
        lantirn_point_along(pod, sight.m[1], r, look);
        int32_t camera[3];
        zoomed_camera(pod, sight, (int64_t)r - r / lantirn_zoom - MIN_CAMERA_GAP, camera);
        render(rect, camera, sight);
    }

    overlay_frame(rect);
    // The remap comes before the text, so the overlay draws over the remapped picture.
    remap_page();
    if (kind != VIEW_FREE_LOOK) {
        mfd_text_right(mfd_unit(0.875), -mfd_unit(0.75), "LOCKED");
        range_text(range_shown);
    }
    mode_text(OVERLAY_COLOUR);
    char zoom[16];
    std::snprintf(zoom, sizeof(zoom), "%i:1", lantirn_zoom);
    text_at(-875, -750, zoom);
    if (obscured)
        mfd_text_centred(0, -mfd_unit(0.5), "Target Obscured");
    else if (kind == VIEW_FREE_LOOK && weapon_air_mode)
        mfd_text_centred(0, -mfd_unit(0.5), "Invalid Weapon");
    else if (kind == VIEW_FREE_LOOK && lantirn_auto)
        mfd_text_centred(0, -mfd_unit(0.5), "No Target");
    // The aim point the head-up display marks.
    if ((lantirn_spot_hold && alt) || (!lantirn_spot_valid && t.kind == TARGET_NONE)) {
        // While a held spot is slewed, or when there is neither spot nor target, the aim point is
        // the look point. Otherwise it is the spot. Either way its height comes from the terrain.
        lantirn_aim_point[0] = look[0];
        lantirn_aim_point[1] = look[1];
        lantirn_aim_point[2] = lantirn_world.terrain_height(look[0], look[1]);
    } else {
        lantirn_aim_point[0] = lantirn_spot_x;
        lantirn_aim_point[1] = lantirn_spot_z;
        lantirn_aim_point[2] = lantirn_world.terrain_height(lantirn_spot_x, lantirn_spot_z);
    }
    // Recorded after the press test above, so the next frame can tell a new press.
    lantirn_alt_was_held = alt ? 1 : 0;
    // Drawn last, with the angles as this frame left them and the free cap as the top of the
    // elevation scale.
    reticle(lantirn_azimuth, lantirn_elevation, free_cap());
}

void maverick_draw_page(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const mfd_rect rect = {x, y, width, height};
    // Without an aircraft nothing is drawn at all.
    if (player_position == nullptr)
        return;
    target_record &t = designated_target;
    int32_t own[3];
    own_point(own);
    const bool maverick = weapon_current_type == LANTIRN_MAVERICK;
    int32_t bearing = 0, elevation = 0;
    int32_t look[3];
    bool in_cone = false;
    if (t.kind != TARGET_NONE && target_get_position(&t, look)) {
        vec_relative_angles(own, &player_position->matrix, look, &bearing, &elevation);
        // In the cone means within ±30 degrees in both bearing and elevation.
        in_cone = bearing >= -SEEKER_CONE && bearing <= SEEKER_CONE && elevation >= -SEEKER_CONE &&
                  elevation <= SEEKER_CONE;
    }
    // With a Maverick selected, a target outside the cone, or none, makes the pod acquire again,
    // unless the radar is on in ground mode.
    if (maverick && !in_cone && !(radar_on && radar_ground_mode))
        lantirn_acquire();
    // At or above 25,000 ft this clears the shared designated target, not just this page's copy.
    if (player_position->altitude >= LANTIRN_CEILING)
        t.kind = TARGET_NONE;
    // The position is fetched again because the acquisition or the clear above may have changed
    // the target.
    const bool locked = !weapon_air_mode && maverick && t.kind != TARGET_NONE && lantirn_ground_target(&t) &&
                        target_get_position(&t, look);
    matrix3 sight;
    int32_t camera[3];
    int64_t distance = 0;
    if (locked) {
        // A lock moves the pod spot and the aim point onto the target.
        lantirn_spot_x = look[0];
        lantirn_spot_z = look[1];
        lantirn_aim_point[0] = look[0];
        lantirn_aim_point[1] = look[1];
        lantirn_aim_point[2] = lantirn_world.terrain_height(look[0], look[1]);
        vec_relative_angles(own, &player_position->matrix, look, &bearing, &elevation);
        look_towards(own, look, &sight);
        distance = lantirn_distance3(own, look);
        // The zoom is fixed at 64 unless the target is within twice its size.
        if (distance > 2LL * target_size(t))
            target_camera(own, sight, distance, MAVERICK_ZOOM, camera);
        else
            std::memcpy(camera, look, sizeof(camera));
    } else {
        bearing = elevation = 0;
        // Without a lock the camera follows the nose, starting 3 aircraft sizes ahead and zoomed
        // onto the terrain the nose meets.
        sight = player_position->matrix;
        int32_t start[3];
        lantirn_point_along(own, sight.m[1], 3LL * lantirn_aircraft_size(), start);
        const int32_t r = lantirn_line_of_sight(LANTIRN_RANGE, start, &sight, lantirn_aircraft_size());
        zoomed_camera(start, sight, (int64_t)r - r / MAVERICK_ZOOM - MIN_CAMERA_GAP, camera);
    }
    render(rect, camera, sight);
    overlay_frame(rect);
    text_at(-875, 875, "MAV");
    text_at(-875, -750, "4:1");
    if (locked) {
        mfd_text_right(mfd_unit(0.875), -mfd_unit(0.75), "LOCKED");
        range_text(distance);
    } else {
        mfd_text_centred(0, -mfd_unit(0.5), maverick ? "No Target" : "Invalid Weapon");
    }
    // The seeker cone tops the elevation scale.
    reticle(bearing, elevation, SEEKER_CONE);
}

// Views: the camera of every frame. Each mode places a camera (a position
// and an orientation), the world is rendered from it, the frame's camera is
// kept as the fly-by camera, and the sound module learns where the listener
// is.
#include <algorithm>
#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockproj.h"
#include "source/avionics/ils.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/avionics/viewlook.h"
#include "source/control.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/models/models.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar.h"
#include "source/sound/soundev.h"
#include "source/weapons/launch.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

namespace {

// Angles are 32-bit binary angles, where a full turn spans the whole range. A quarter turn is
// 2^30, and a half turn wraps to INT32_MIN.
constexpr int32_t ANGLE_90 = 0x40000000;
constexpr int32_t ANGLE_180 = (int32_t)0x80000000u;
// 2^32 / 360 rounded, which is one degree in these binary angles. Ctrl with a parked-camera key
// turns the direction by this much per frame.
constexpr int32_t ONE_DEGREE = 0xb60b61;
// The largest 1.31 value, used as one. It is the upper bound of the chase zoom.
constexpr int32_t FRACTION_ONE = 0x7fffffff;

// Viewport of every mode.
enum : int32_t { VIEWPORT_WIDTH = 640, VIEWPORT_HEIGHT = 480 };

// Free and parked camera keys (scan codes).
enum : int32_t { SCAN_Z = 0x2C, SCAN_X = 0x2D, SCAN_J = 0x24, SCAN_N = 0x31, SCAN_D = 0x20, SCAN_C = 0x2E };
// The right shoulder view lasts while SCAN_0 is held, the left one while SCAN_9 is held.
enum : int32_t { SCAN_0 = 0x0B, SCAN_9 = 0x0A };
// Free steps are added to the free offset once per frame while a key is down. Drift steps are
// added to the parked drift, which then moves the camera every frame. The fast steps apply with
// left shift held.
enum : int32_t { FREE_STEP = 25, FREE_STEP_FAST = 250, DRIFT_STEP = 250, DRIFT_STEP_FAST = 2500 };

// Target views.
enum : int32_t { TARGET_LOOK_HOLD = 600, TARGET_VIEW_HOLD = 200 };
// The target-look camera rises TARGET_LOOK_RISE above its point past the target. The target-view
// camera stands TARGET_VIEW_BEYOND past the own aircraft and TARGET_VIEW_RISE higher.
constexpr int32_t TARGET_LOOK_RISE = 7680, TARGET_VIEW_BEYOND = 20480, TARGET_VIEW_RISE = 5120;
// Both target cameras are lifted to at least this height above the terrain under them.
constexpr int32_t CAMERA_MIN_HEIGHT = 1024;
// Compared with the straight-line distance from a guided round to its aim point.
constexpr int32_t WEAPON_CLOSE = 42000; // the weapon view hands over near the aim point

// Shoulder views: the camera offset along the turned axes.
constexpr int32_t SHOULDER_SIDE = 150, SHOULDER_FORWARD = -3225, SHOULDER_UP = 750;

// Autoland's runway cameras.
constexpr int32_t RUNWAY_FAR = 640000, RUNWAY_FAR_RISE = 12800;
// Stage 3 camera: this far back from the beacon along its heading, at ground level.
constexpr int32_t RUNWAY_NEAR = 128000;
// Stage 4 camera: beside and beyond the beacon, RUNWAY_SIDE_RISE above the terrain.
constexpr int32_t RUNWAY_SIDE_X = 102400, RUNWAY_SIDE_Z = 153600, RUNWAY_SIDE_RISE = 38400;

// Sound listener values.
enum : int32_t {
    // Middle of the pan range.
    PAN_CENTRE = 0x8000,
    // Fixed loop volume in the cockpit, free and shoulder views.
    COCKPIT_LOOP_VOLUME = 30,
    FULL_VOLUME = 63,
    // Engine frequency at ENGINE_IDLE. Each engine step above idle adds ENGINE_HZ_STEP.
    ENGINE_BASE_HZ = 11025,
    ENGINE_IDLE = 60,
    ENGINE_HZ_STEP = 200,
    // Base frequency of another fixed-wing drone. Each knot of its speed adds JET_DRONE_HZ_STEP.
    JET_DRONE_HZ = 5000,
    JET_DRONE_HZ_STEP = 30,
    KNOT_UNITS = 432, // world units per second in a knot (as the drones count)
    // Marks a listener whose engine frequency is left as it was.
    NO_FREQUENCY = -1,
};

// d x u for a 1.31 unit component u, rounded.
int32_t along(int32_t d, int32_t u) { return (int32_t)(((int64_t)d * u + (1LL << 30)) >> 31); }

// Moves p by d along a 1.31 unit axis, one component at a time. For example, d = 1000 along
// 0x40000000 (one half) gives (1000·2^30 + 2^30) >> 31 = 500.
void move_along(int32_t p[3], const int32_t axis[3], int32_t d)
{
    // Each component goes through view3d_add rather than plain +.
    for (int k = 0; k < 3; k++)
        p[k] = view3d_add(p[k], along(d, axis[k]));
}

// The share of a half turn that a look input (1.31) gives this frame:
// input / 2 x frame time.
int32_t look_step(int32_t input) { return (int32_t)(((int64_t)(input / 2) * frame_dt_fixed) >> 31); }

// Assumes lo <= hi.
int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Radius of a shape from the shape table. It is 0 when the table is absent, when the index is 0,
// negative or past OBJ3D_SHAPE_SLOTS, or when the slot is empty.
int32_t shape_radius(int32_t shape)
{
    if (obj3d_shape_table == nullptr || shape <= 0 || shape >= OBJ3D_SHAPE_SLOTS || obj3d_shape_table[shape] == nullptr)
        return 0;
    return obj3d_shape_table[shape]->radius;
}

// Keep a camera point at least the given height above the terrain.
void above_terrain(int32_t p[3], int32_t height)
{
    // This only raises the point; a point already high enough keeps its altitude.
    const int32_t ground = terrain_height(p[0], p[1]);
    if (p[2] < ground + height)
        p[2] = ground + height;
}

// Sets only the position: p is (x, z, altitude), and the matrix is left untouched.
void camera_at(camera3d *camera, const int32_t p[3])
{
    camera->x = p[0];
    camera->z = p[1];
    camera->altitude = p[2];
}

} // namespace

int32_t view_chase_distance(int32_t shape, int32_t zoom)
{
    const int64_t r = shape_radius(shape);
    // k · zoom / 2^31, taken in 64 bits.
    const auto zoomed = [zoom](int64_t k) { return (k * zoom) >> 31; };
    int64_t d;
    switch (shape) {
    case 103:
    case 607:
        d = 12288 + zoomed(40960);
        break;
    case 316:
    case 320:
    case 571:
    case 574:
        d = 51200 + zoomed(5120);
        break;
    case 606:
        // outside_view_close_zoom picks the nearer base for this shape.
        d = (outside_view_close_zoom ? 2560 : 12800) + zoomed(40960);
        break;
    case 640:
    case 743:
    case 916:
    case 917:
    case 918:
    case 919:
    case 920:
    case 921:
    case 984:
    case 987:
    case 988:
    case 989:
        d = 4096 + zoomed(40960);
        break;
    case 1038:
    case 1085:
    case 1145:
        // These shapes start at their own radius instead of four radii.
        d = r + zoomed(32 * r);
        break;
    default:
        d = 4 * r + zoomed(32 * r);
        break;
    }
    // A large radius can push 4r + 32r·zoom past int32, so the result is capped.
    return d > INT32_MAX ? INT32_MAX : (int32_t)d;
}

namespace {

// ---- Target views --------------------------------------------------------------

const int32_t *target_point(const target_record &t)
{
    // A mobile target is read through its object's position record. A null object or a null
    // position gives null.
    if (t.kind == TARGET_MOBILE) {
        const obj_instance *o = static_cast<const obj_instance *>(t.object);
        return o != nullptr && o->position != nullptr ? &o->position->x : nullptr;
    }
    // Other kinds carry their own position array.
    return t.position;
}

// The target's size; a fixed point or a type without a shape has none.
int32_t target_radius(const target_record &t)
{
    // Without an object there is no shape, so the radius is 0.
    if (t.object == nullptr)
        return 0;
    if (t.kind == TARGET_MOBILE)
        return shape_radius(static_cast<const obj_instance *>(t.object)->shape);
    if (t.kind == TARGET_GROUND)
        return shape_radius(static_cast<const gndobj_entry *>(t.object)->shape);
    return 0;
}

// A ground target is destroyed when its gndobj flag is set, and a point target never counts as
// destroyed. Every other kind reads the same bit from the object's state.
bool target_destroyed(const target_record &t)
{
    if (t.kind == TARGET_GROUND || t.kind == TARGET_POINT) {
        const gndobj_entry *g = static_cast<const gndobj_entry *>(t.object);
        return t.kind == TARGET_GROUND && g != nullptr && (g->flags & TARGET_BIT_DESTROYED);
    }
    const obj_instance *o = static_cast<const obj_instance *>(t.object);
    return o != nullptr && (o->state & TARGET_BIT_DESTROYED);
}

// Step 2 of the target views: false when the frame goes no further.
bool target_view_check(int32_t mode, target_record &copy)
{
    // With no target left in the copy, the view falls back to the start mode and nothing is
    // rendered this frame.
    if (copy.kind == TARGET_NONE) {
        view_set_mode(start_view_mode);
        return false;
    }
    // The first frame the target is seen destroyed starts the hold: 600 game_time ticks for the
    // look view, 200 for the target view. Clearing entering keeps the camera on its copy instead
    // of recopying designated_target.
    if (!view_state.target_lost && target_destroyed(copy)) {
        view_state.entering = 0;
        view_state.target_lost = 1;
        view_state.target_timer = game_time + (mode == VIEW_TARGET_LOOK ? TARGET_LOOK_HOLD : TARGET_VIEW_HOLD);
    }
    // The difference is compared with zero so that a wrapping game_time still ends the hold.
    // Afterwards the view restarts on a newly designated target if view_set_mode accepts one,
    // otherwise it goes to the start mode.
    if (view_state.target_lost && game_time - view_state.target_timer >= 0) {
        if (designated_target.kind == TARGET_NONE || !view_set_mode(mode))
            view_set_mode(start_view_mode);
        return false;
    }
    return true;
}

// Places the camera past the target on the side away from the aircraft, looking back at the
// aircraft. The distance is (radius/256 + 60)·256; a radius of 2560 gives (10 + 60)·256 = 17920.
bool target_look_camera(camera3d *camera)
{
    target_record &t = view_state.target_look;
    // The designated target is copied only on the entering frame; later frames keep the copy even
    // if the designation changes.
    if (view_state.entering)
        t = designated_target;
    const int32_t *at = target_point(t);
    // Only kinds from TARGET_GROUND to TARGET_POINT in enum order are accepted. Returning false
    // means no render this frame.
    if (t.kind < TARGET_GROUND || t.kind > TARGET_POINT || at == nullptr)
        return false;
    const obj_position *a = view_aircraft();
    const int32_t d = (target_radius(t) / 256 + 60) * 256;
    int32_t toward[3], own[3] = {a->x, a->z, a->altitude};
    vec_sub(own, at, toward);
    vec_normalise(toward);
    int32_t p[3] = {at[0], at[1], at[2]};
    // toward points from the target to the aircraft, so the negative distance moves the point away
    // from the aircraft.
    move_along(p, toward, -d);
    p[2] = view3d_add(p[2], TARGET_LOOK_RISE);
    above_terrain(p, CAMERA_MIN_HEIGHT);
    view_look_at(p, own, camera);
    return true;
}

// Places the camera behind the own aircraft on the side away from the target, looking at the
// target past the aircraft.
bool target_view_camera(camera3d *camera)
{
    target_record &t = view_state.target_view;
    if (view_state.entering)
        t = designated_target;
    const int32_t *at = target_point(t);
    if (t.kind == TARGET_NONE || at == nullptr)
        return false;
    const obj_position *a = view_aircraft();
    int32_t own[3] = {a->x, a->z, a->altitude}, away[3];
    vec_sub(own, at, away);
    vec_normalise(away);
    int32_t p[3] = {own[0], own[1], own[2]};
    move_along(p, away, TARGET_VIEW_BEYOND);
    p[2] = view3d_add(p[2], TARGET_VIEW_RISE);
    above_terrain(p, CAMERA_MIN_HEIGHT);
    const int32_t target[3] = {at[0], at[1], at[2]};
    view_look_at(p, target, camera);
    return true;
}

// ---- Free, parked and fly-by cameras ----------------------------------------------

void free_camera_keys()
{
    // The step is in aircraft axes and applied once per frame while the key is held.
    const int32_t step = key_is_down(SCAN_LEFT_SHIFT) ? FREE_STEP_FAST : FREE_STEP;
    int32_t *o = view_state.free_offset;
    struct change {
        int32_t scan, axis, sign;
    };
    static const change keys[] = {{SCAN_Z, 0, -1}, {SCAN_X, 0, 1}, {SCAN_J, 1, 1},
                                  {SCAN_N, 1, -1}, {SCAN_D, 2, 1}, {SCAN_C, 2, -1}};
    // Only the first held key in table order moves the offset, so one axis changes per frame.
    for (const change &k : keys)
        if (key_is_down(k.scan)) {
            o[k.axis] += k.sign * step;
            return;
        }
}

// The free offset lives in aircraft axes, and the transposed matrix turns it into world axes. The
// orientation is the aircraft's, turned by the cockpit pan.
void free_camera(camera3d *camera)
{
    free_camera_keys();
    const obj_position *a = view_aircraft();
    int32_t offset[3];
    matrix_apply_transposed(&a->matrix, view_state.free_offset, offset);
    camera->x = view3d_add(a->x, offset[0]);
    camera->z = view3d_add(a->z, offset[1]);
    camera->altitude = view3d_add(a->altitude, offset[2]);
    int32_t pan, tilt;
    viewlook_get_cockpit(&pan, &tilt);
    camera->matrix = a->matrix;
    // The pan is applied as a heading turn on top of the aircraft matrix.
    matrix_premul_angles(&camera->matrix, (uint32_t)pan, 0, 0);
}

// The fly-by camera: where it was stored, turned by the look input.
void flyby_camera(camera3d *camera)
{
    // Heading wraps freely, while pitch is held within a quarter turn up or down.
    view_state.parked_heading = view3d_add(view_state.parked_heading, look_step(extrn_roll));
    view_state.parked_pitch = clamp(view3d_add(view_state.parked_pitch, look_step(extrn_pitch)), -ANGLE_90, ANGLE_90);
    *camera = view_state.parked;
    matrix_from_angles((uint32_t)view_state.parked_heading, (uint32_t)view_state.parked_pitch, 0, &camera->matrix);
}

// Right shift zeroes the drift before the keys are read. Left shift drifts fast. Ctrl turns the
// direction instead: Z/X turn the heading and D/C the pitch by a degree, J resets the heading and
// N the pitch. Only the first held key acts.
void parked_keys()
{
    int32_t *drift = view_state.drift;
    if (key_is_down(SCAN_RIGHT_SHIFT))
        drift[0] = drift[1] = drift[2] = 0;
    struct change {
        int32_t scan, axis, sign;
    };
    static const change keys[] = {{SCAN_Z, 0, -1}, {SCAN_X, 0, 1}, {SCAN_J, 1, 1},
                                  {SCAN_N, 1, -1}, {SCAN_D, 2, 1}, {SCAN_C, 2, -1}};
    for (const change &k : keys) {
        if (!key_is_down(k.scan))
            continue;
        if (key_is_down(SCAN_LEFT_SHIFT)) {
            drift[k.axis] += k.sign * DRIFT_STEP_FAST;
        } else if (key_is_down(SCAN_CTRL)) {
            int32_t &h = view_state.direction_heading, &p = view_state.direction_pitch;
            if (k.scan == SCAN_Z || k.scan == SCAN_X)
                h = view3d_add(h, k.sign * ONE_DEGREE);
            else if (k.scan == SCAN_D || k.scan == SCAN_C)
                p = view3d_add(p, k.sign * ONE_DEGREE);
            else if (k.scan == SCAN_J)
                h = 0;
            else
                p = 0;
        } else {
            drift[k.axis] += k.sign * DRIFT_STEP;
        }
        return;
    }
}

// Autoland's third runway camera: beside the runway's end. With a runway
// pointing due north (sine 0) the side offset is taken whole.
int32_t runway_side_camera_x(int32_t bx, int32_t s)
{
    return s == 0 ? view3d_add(bx, RUNWAY_SIDE_X) : view3d_add(bx, along(RUNWAY_SIDE_X, s));
}

// True when autoland placed a runway camera.
bool runway_camera(camera3d *camera)
{
    // Runs only in autoland stages 2 to 4. Stage 2 is far back along the beacon heading and
    // raised, stage 3 is nearer at ground level, and stage 4 is beside the runway. The point goes
    // into view_state.fixed_point, which VIEW_FIXED also looks from.
    const ils_beacon_slot *beacon = ils_current_beacon();
    if (beacon == nullptr || autoland_stage < 2 || autoland_stage > 4)
        return false;
    const int32_t s = trig_sine((uint32_t)beacon->heading), c = trig_cosine((uint32_t)beacon->heading);
    int32_t *p = view_state.fixed_point;
    int32_t rise;
    if (autoland_stage == 2) {
        // Sine drives x and cosine drives z, so heading 0 runs along +z and the subtraction places
        // the camera behind the beacon.
        p[0] = view3d_sub(beacon->x, along(RUNWAY_FAR, s));
        p[1] = view3d_sub(beacon->z, along(RUNWAY_FAR, c));
        rise = RUNWAY_FAR_RISE;
    } else if (autoland_stage == 3) {
        p[0] = view3d_sub(beacon->x, along(RUNWAY_NEAR, s));
        p[1] = view3d_sub(beacon->z, along(RUNWAY_NEAR, c));
        rise = 0;
    } else {
        p[0] = runway_side_camera_x(beacon->x, s);
        p[1] = view3d_add(beacon->z, along(RUNWAY_SIDE_Z, c));
        rise = RUNWAY_SIDE_RISE;
    }
    // The height is taken from the terrain under the camera point, not from the beacon.
    p[2] = view3d_add(terrain_height(p[0], p[1]), rise);
    const obj_position *a = view_aircraft();
    const int32_t own[3] = {a->x, a->z, a->altitude};
    view_look_at(p, own, camera);
    return true;
}

// Under autoland the keys are ignored. Otherwise the fly-by camera is moved by the drift along its
// own axes. Because view_update_camera keeps this camera as the parked one every frame, the drift
// acts as a per-frame velocity.
void parked_camera(camera3d *camera)
{
    if (autoland_active) {
        if (!runway_camera(camera))
            flyby_camera(camera);
        return;
    }
    flyby_camera(camera);
    parked_keys();
    int32_t p[3] = {camera->x, camera->z, camera->altitude};
    for (int k = 0; k < 3; k++)
        move_along(p, camera->matrix.m[k], view_state.drift[k]);
    camera_at(camera, p);
    // The final orientation comes from the direction angles alone, independent of the parked
    // heading and pitch.
    matrix_from_angles((uint32_t)view_state.direction_heading, (uint32_t)view_state.direction_pitch, 0,
                       &camera->matrix);
}

// ---- Weapon and shoulder views ----------------------------------------------------

bool round_gone(const weapon_round *round) { return round == nullptr || round->type == 0; }

// The weapon camera's last place is where its round ended: for a bomb,
// a few feet behind the impact at ground level, where the fly-by camera
// would see nothing but the terrain. The fly-by camera stands back along the
// weapon camera's heading and above the terrain instead, looking down at the
// impact.
void flyby_after_impact()
{
    // BACK is also the horizontal leg for the pitch below.
    constexpr int32_t BACK = 38400;  // 150 ft
    constexpr int32_t ABOVE = 10240; // 40 ft
    obj_position &p = view_state.parked;
    const uint32_t heading = (uint32_t)view_state.parked_heading;
    const int32_t impact = p.altitude;
    // With heading 0 the sine is 0 and x stays put, while z drops by about 38400.
    p.x = view3d_sub(p.x, (int32_t)(((int64_t)trig_sine(heading) * BACK) >> 31));
    p.z = view3d_sub(p.z, (int32_t)(((int64_t)trig_cosine(heading) * BACK) >> 31));
    // The camera stays ABOVE over the higher of the impact and the terrain under it.
    p.altitude = std::max(impact, terrain_height(p.x, p.z)) + ABOVE;
    // The angle of the height gained over BACK, negated so that the camera looks down at the
    // impact.
    view_state.parked_pitch = -(int32_t)atan2_angle(view3d_sub(p.altitude, impact), BACK);
}

// False when the weapon view handed over to the fly-by view.
bool weapon_check()
{
    // Once the round is gone, the loop sound stops and the parked camera is moved. The mode
    // becomes fly-by and this frame renders nothing; the next frame reads the moved camera.
    weapon_round *round = view_state.weapon_round_followed;
    if (round_gone(round)) {
        sound_loop_stop();
        flyby_after_impact();
        view_set_mode(VIEW_FLYBY);
        return false;
    }
    // Only dispensers switch their loop with the motor flag. Comparing against loop_sample keeps
    // the same sample from restarting every frame.
    if (round->type == WEAPON_DISPENSER) {
        const int32_t wanted = (round->flags & ROUND_MOTOR) ? SAMPLE_POWERED_WEAPON : SAMPLE_FREE_FALL;
        if (loop_sample != wanted) {
            if (wanted == SAMPLE_POWERED_WEAPON)
                sound_loop_powered_weapon();
            else
                sound_loop_free_fall();
        }
    }
    return true;
}

// Dereferences the round without a check; this relies on weapon_check having run earlier in the
// same frame.
void weapon_camera(camera3d *camera)
{
    weapon_round *round = view_state.weapon_round_followed;
    view_chase_camera(&round->position, round->mobile.shape, camera);
    // Only guided rounds with the motor flag and a live aim point can hand over early.
    if (round->type <= 0 || round->type > WEAPON_TYPE_LAST || weapon_info[round->type].round_class != ROUND_CLASS_GUIDED ||
        !(round->flags & ROUND_MOTOR) || round->aim == nullptr || round->aim->kind == TARGET_NONE)
        return;
    int32_t aim[3], d[3];
    target_get_position(round->aim, aim);
    const int32_t at[3] = {round->position.x, round->position.z, round->position.altitude};
    vec_sub(aim, at, d);
    // Each square of an int32 difference stays below 2^62, and three of them fit in an unsigned
    // 64-bit sum.
    const uint64_t squared = (uint64_t)((int64_t)d[0] * d[0]) + (uint64_t)((int64_t)d[1] * d[1]) +
                             (uint64_t)((int64_t)d[2] * d[2]);
    // The switch takes effect next frame; this frame still renders the weapon view.
    if (isqrt64(squared) < (uint64_t)WEAPON_CLOSE)
        view_set_mode(VIEW_FLYBY);
}

// Without its key held, and without shoulder_shift, a view change is requested. Negating rows 0
// and 1 turns the aircraft axes half round about row 2. The offset is taken in these turned axes,
// which is why the right view uses -SHOULDER_SIDE.
void shoulder_camera(int32_t mode, camera3d *camera)
{
    const bool right = mode == VIEW_SHOULDER_RIGHT;
    if (!key_is_down(right ? SCAN_0 : SCAN_9) && !view_state.shoulder_shift)
        view_change_pending = 1;
    const obj_position *a = view_aircraft();
    camera->matrix = a->matrix;
    for (int k = 0; k < 3; k++) {
        camera->matrix.m[0][k] = -camera->matrix.m[0][k];
        camera->matrix.m[1][k] = -camera->matrix.m[1][k];
    }
    const int32_t offset[3] = {right ? -SHOULDER_SIDE : SHOULDER_SIDE, SHOULDER_FORWARD, SHOULDER_UP};
    int32_t world[3];
    matrix_apply_transposed(&camera->matrix, offset, world);
    camera->x = view3d_add(a->x, world[0]);
    camera->z = view3d_add(a->z, world[1]);
    camera->altitude = view3d_add(a->altitude, world[2]);
}

// ---- Sound listener ------------------------------------------------------------------

struct listener {
    // Loop volume, loop pan, afterburner volume, and engine frequency or NO_FREQUENCY.
    int32_t volume, pan, afterburner, frequency;
};

// For example, engine 80 gives (80 − 60)·200 + 11025 = 15025 Hz, and below idle the result falls
// under the base.
int32_t engine_frequency() { return (cockpit_data.engine - ENGINE_IDLE) * ENGINE_HZ_STEP + ENGINE_BASE_HZ; }

// max(reheat + 40, 100), the afterburner's loudness in per cent.
int32_t reheat_share() { return cockpit_data.reheat + 40 > 100 ? cockpit_data.reheat + 40 : 100; }

// With no watched object the loop is silenced. Non-drone owners, still drones that are not the
// player's, and moving artillery, static, ship and soldier drones keep the aircraft's defaults.
// Moving drones are heard at their own position.
void object_view_listener(listener &l)
{
    const obj_instance *o = view_state.watched_object;
    if (o == nullptr) {
        l.volume = 0;
        l.pan = 0;
        return;
    }
    if (o->owner_kind != OWNER_DRONE || o->owner == nullptr || o->position == nullptr)
        return;
    const drone *d = static_cast<const drone *>(o->owner);
    const bool own = d == user_drone;
    const bool moving = (d->flags & DRONE_FLAG_MOVING) != 0;
    const int32_t c = d->drone_class;
    if (moving && !own && (c == DRONE_CLASS_ARTILLERY || c == DRONE_CLASS_STATIC || c == DRONE_CLASS_SHIP ||
                           c == DRONE_CLASS_SOLDIER))
        return;
    if (!moving && !own)
        return;
    if (moving) {
        l.volume = sound_volume_at(&o->position->x);
        l.pan = PAN_CENTRE;
    }
    if (own) {
        // For example, reheat 50 at volume 40 gives 20.
        l.afterburner = cockpit_data.reheat > 0 ? l.volume * cockpit_data.reheat / 100 : 0;
        l.frequency = engine_frequency();
    } else if (c == DRONE_CLASS_FIXED_WING) {
        // A drone at speed 43200 is 100 knots: 100·30 + 5000 = 8000 Hz. The two listed shapes keep
        // the base value.
        l.frequency = o->shape == 34 || o->shape == 932 ? JET_DRONE_HZ
                                                          : d->speed / KNOT_UNITS * JET_DRONE_HZ_STEP + JET_DRONE_HZ;
    } else {
        l.frequency = ENGINE_BASE_HZ;
    }
}

// Starts from the sound at the own aircraft, with no afterburner and the frequency left unchanged,
// then adjusts by mode.
listener listener_for(int32_t mode)
{
    const obj_position *a = view_aircraft();
    listener l = {sound_volume_at(&a->x), sound_pan_at(&a->x), 0, NO_FREQUENCY};
    const bool reheat = cockpit_data.reheat > 0;
    switch (mode) {
    case VIEW_COCKPIT:
    case VIEW_FREE:
    case VIEW_SHOULDER_RIGHT:
    case VIEW_SHOULDER_LEFT:
        l.volume = COCKPIT_LOOP_VOLUME;
        l.pan = PAN_CENTRE;
        // For example, reheat 80 gives share 120, so 63·120/100/2 = 37.
        l.afterburner = reheat ? FULL_VOLUME * reheat_share() / 100 / 2 : 0;
        // The shoulder views keep the previous engine frequency.
        if (mode != VIEW_SHOULDER_RIGHT && mode != VIEW_SHOULDER_LEFT)
            l.frequency = engine_frequency();
        break;
    case VIEW_CHASE:
        l.pan = PAN_CENTRE;
        // For example, volume 40 with reheat 80 gives 40·120/100 = 48.
        l.afterburner = reheat ? l.volume * reheat_share() / 100 : 0;
        l.frequency = engine_frequency();
        break;
    case VIEW_OBJECT:
        object_view_listener(l);
        break;
    case VIEW_PARKED:
    case VIEW_FLYBY: {
        const obj_instance *o = view_state.camera_object;
        if (o != nullptr && o->position != nullptr) {
            l.volume = sound_volume_at(&o->position->x);
            l.pan = sound_pan_at(&o->position->x);
        } else {
            l.volume = 0;
            l.pan = PAN_CENTRE;
        }
        break;
    }
    case VIEW_WEAPON: {
        const weapon_round *r = view_state.weapon_round_followed;
        // Once the round is gone, the aircraft's volume stays.
        if (!round_gone(r))
            l.volume = sound_volume_at(&r->position.x);
        l.pan = PAN_CENTRE;
        break;
    }
    case VIEW_TARGET_LOOK:
    case VIEW_TARGET:
        l.pan = PAN_CENTRE;
        break;
    case VIEW_CRASH:
        l.volume = 0;
        l.pan = PAN_CENTRE;
        break;
    default:
        break;
    }
    return l;
}

// With NO_FREQUENCY the engine frequency is left as it was.
void hand_over_listener(const listener &l)
{
    sound_loop_volume(l.volume);
    sound_afterburner_volume(l.afterburner);
    sound_loop_pan(l.pan);
    if (l.frequency != NO_FREQUENCY)
        sound_engine_frequency(l.frequency);
}

// The night-vision look follows its request word in every view: applied
// every frame while it is requested, so its levels follow the light level
// through the flight (and it comes back after a view that removed it),
// and removed once the request is gone.
void night_look_follow()
{
    // Turned off only while the sensor view type is in force.
    if (night_vision_word & NIGHT_VISION_REQUESTED)
        night_vision_look_on();
    else if (game_view_settings.view_type == VIEW_TYPE_SENSOR)
        night_vision_look_off();
}

// The frame's camera becomes the parked (fly-by) camera.
void keep_as_parked(const camera3d &camera)
{
    // Roll is dropped; the fly-by camera rebuilds its matrix from heading and pitch only.
    uint32_t heading, pitch, roll;
    matrix_to_angles(&camera.matrix, &heading, &pitch, &roll);
    view_state.parked = camera;
    view_state.parked_heading = (int32_t)heading;
    view_state.parked_pitch = (int32_t)pitch;
}

// While the chase colour is in force, colour 255 darkens with the scene: its
// fade stands at three quarters of the darkness.
void chase_colour_light()
{
    // 0.75 in 1.31. A darkness of 0x40000000 (one half) gives a fade of 0x30000000.
    constexpr int32_t THREE_QUARTERS = 0x60000000;
    if (view_state.colour255_saved && pal3d_colour255_fade != nullptr)
        palette_effect_set_level(pal3d_colour255_fade,
                                 (int32_t)(((int64_t)game_view_settings.darkness * THREE_QUARTERS) >> 31), 0);
}

// Places the camera of the mode; false when no 3D view is rendered.
bool place_camera(int32_t mode, camera3d *camera)
{
    // Returns false only for an object view without an object, or when a target camera finds no
    // target. Any other mode outside the list is fatal.
    const obj_position *a = view_aircraft();
    switch (mode) {
    case VIEW_COCKPIT:
        vcockpit_camera(a, camera);
        return true;
    case VIEW_CHASE:
        chase_colour_light();
        view_chase_camera(a, player_object != nullptr ? player_object->shape : 0, camera);
        return true;
    case VIEW_OBJECT: {
        const obj_instance *o = view_state.watched_object;
        if (o == nullptr || o->position == nullptr)
            return false;
        view_chase_camera(o->position, o->shape, camera);
        return true;
    }
    case VIEW_FREE:
        free_camera(camera);
        return true;
    case VIEW_PARKED:
        parked_camera(camera);
        return true;
    case VIEW_WEAPON:
        weapon_camera(camera);
        return true;
    case VIEW_TARGET_LOOK:
        return target_look_camera(camera);
    case VIEW_FLYBY:
        flyby_camera(camera);
        return true;
    case VIEW_EJECT:
        view_eject_frame(camera);
        return true;
    case VIEW_FIXED: {
        const int32_t own[3] = {a->x, a->z, a->altitude};
        view_look_at(view_state.fixed_point, own, camera);
        return true;
    }
    case VIEW_TARGET:
        return target_view_camera(camera);
    case VIEW_CRASH:
        view_crash_frame(camera);
        return true;
    case VIEW_SHOULDER_RIGHT:
    case VIEW_SHOULDER_LEFT:
        shoulder_camera(mode, camera);
        return true;
    default:
        fatal_error("Unknown view mode.", "\\source\\avionics\\view", __LINE__);
        return false;
    }
}
} // namespace

// Puts the camera at from and faces it toward to, with heading and pitch taken from the difference
// and zero roll.
void view_look_at(const int32_t from[3], const int32_t to[3], camera3d *camera)
{
    int32_t d[3], heading, pitch;
    vec_sub(to, from, d);
    camera_at(camera, from);
    // Standing on the point itself the camera keeps the direction it had.
    if (d[0] == 0 && d[1] == 0 && d[2] == 0)
        return;
    vec_to_heading_pitch(d, &heading, &pitch);
    matrix_from_angles((uint32_t)heading, (uint32_t)pitch, 0, &camera->matrix);
}

// Roll input turns the camera's heading offset and pitch input tilts it within a quarter turn.
// Zoom input lowers the zoom, so a positive look_zoom brings the camera closer. The heading
// follows the object's own heading, and the camera is backed off along its row 1.
void view_chase_camera(const obj_position *object, int32_t shape, camera3d *camera)
{
    view_chase_record &c = view_state.chase;
    c.heading = view3d_sub(c.heading, look_step(extrn_roll));
    c.pitch = clamp(view3d_add(c.pitch, look_step(extrn_pitch)), -ANGLE_90, ANGLE_90);
    const int64_t zoom = (int64_t)c.zoom - look_step(look_zoom);
    // The zoom is clamped in 64 bits to 0…FRACTION_ONE, so it cannot wrap.
    c.zoom = (int32_t)(zoom < 0 ? 0 : zoom > FRACTION_ONE ? FRACTION_ONE : zoom);
    const uint32_t heading = matrix_heading(&object->matrix) + (uint32_t)c.heading;
    matrix_from_angles(heading, (uint32_t)c.pitch, 0, &camera->matrix);
    int32_t p[3] = {object->x, object->z, object->altitude};
    move_along(p, camera->matrix.m[1], -view_chase_distance(shape, c.zoom));
    camera_at(camera, p);
}

// Once per frame, in this order: mode checks that may switch modes and skip the frame, night look,
// viewport, camera placement, render, storing the camera, keeping it as the parked camera, and the
// sound listener.
void view_update_camera()
{
    const obj_position *a = view_aircraft();
    if (a == nullptr || view_mode == VIEW_NONE)
        return;
    const int32_t mode = view_mode;
    view_state.rendered = 0;
    switch (mode) {
    case VIEW_WEAPON:
        if (!weapon_check())
            return;
        break;
    case VIEW_TARGET_LOOK:
        if (!target_view_check(mode, view_state.target_look))
            return;
        break;
    case VIEW_TARGET:
        if (!target_view_check(mode, view_state.target_view))
            return;
        break;
    default:
        // The checked modes are already handled above; any other mode outside
        // 0…VIEW_SHOULDER_LEFT, or VIEW_UNUSED, is fatal.
        if (mode < 0 || mode > VIEW_SHOULDER_LEFT || mode == VIEW_UNUSED)
            fatal_error("Unknown view mode.", "\\source\\avionics\\view", __LINE__);
        break;
    }
    night_look_follow();

    // Starts from the last rendered camera, so parts a mode leaves unset keep their previous
    // values.
    camera3d camera = view_state.camera;
    view3d_set_viewport(0, 0, VIEWPORT_WIDTH, VIEWPORT_HEIGHT);
    const bool render = place_camera(mode, &camera);
    if (render) {
        const view_settings in_force = game_view_in_force();
        view3d_set_settings(&in_force);
        world3d_render(&camera);
        view_state.camera = camera;
        view_state.rendered = 1;
    }
    // Fly-by reads the parked camera, and the eject view is not kept as parked. Only a rendered
    // camera is kept.
    if (mode != VIEW_FLYBY && mode != VIEW_EJECT && render)
        keep_as_parked(camera);
    // The listener is handed over even when nothing was rendered.
    hand_over_listener(listener_for(mode));
}

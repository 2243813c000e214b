// Autoland: the player's route is replaced by a six-point approach ending at
// the runway beacon, the flight model is frozen and the drone movement flies
// the aircraft as it flies a computer-controlled jet, while the view runs
// through outside cameras. The drone movement reports the touchdown (stage
// 5); a little later the flight model takes over on the runway.
#include "source/avionics/autoland.h"

#include <cstdlib>

#include "library/maths/fixed.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "source/apnet/apnet.h"
#include "source/avionics/avionics.h"
#include "source/avionics/ils.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/movement.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/models/touchdown.h"
#include "source/weapons/damage.h"

// Set to 1 by autoland_toggle before the approach is built; build_approach clears it again when
// there is no beacon, and finish, autoland_toggle and autoland_reset clear it.
int32_t autoland_active;
int32_t autoland_stage;
int32_t autoland_time;
// Set by engage and cleared together with autoland_active on every way out of the autoland.
int32_t model_frozen;
// Rebuilt by build_approach at each engagement. The user drone's route pointers point into this
// array until restore_route puts the saved ones back.
waypoint autoland_route[AUTOLAND_POINTS];

namespace {
constexpr int32_t MESSAGE_PRIORITY = 2;
constexpr int32_t MESSAGE_LIFE = 400; // ticks
constexpr uint8_t FAILURE_AUTOPILOT_BYTE = 1, FAILURE_AUTOPILOT_BIT = 0x80;
constexpr int32_t TOO_CLOSE = 4106240;      // 16,040 ft of ILS range
constexpr int32_t ANGLE_LIMIT_DEGREES = 20; // pitch and roll, whole degrees
constexpr int32_t BEARING_LIMIT_DEGREES = 90;
constexpr int32_t RUNWAY_DEGREES = 119304647; // 10 degrees, a runway number's step
constexpr int32_t FINAL_RANGE = 1408000;      // 5,500 ft
constexpr int32_t CAMERA_PERIOD = 2000;       // ticks
constexpr int32_t ROLL_OUT_TICKS = 200;
// Indexed by the stage being left. Entry 0 is unused, since stage 0 ends in gear_step at
// FINAL_RANGE.
constexpr int32_t STAGE_RANGES[] = {0, 716800, 384000, 102400}; // stage n ends below STAGE_RANGES[n]
constexpr int32_t HAND_BACK_SPEED = 55808;    // about 129 knots
constexpr int32_t HAND_BACK_CLIMB = -19200 / 60; // 75 ft per minute down, in units per second
enum : int32_t {
    PRESET_AIRBRAKE = 3,
    PRESET_FINAL = 10,
    PRESET_REHEAT = 16,
    VIEW_COCKPIT_MODE = 0,
    VIEW_FREE_MODE = 3,
    VIEW_RUNWAY_MODE = 4,
    GAME_MODE_DEATH_MATCH = 4,
    GAME_MODE_CAPTURE_FLAG = 5
};

// The approach: letter, type, distance before the beacon along the runway
// (negative: beyond it), altitude and speed. u stands at the world origin.
struct approach_point {
    uint8_t letter;
    int32_t type;
    int32_t before;
    int32_t altitude;
    int32_t speed;
};
// build_approach places the points from v on along the runway. Point u keeps x, z and altitude at
// 0 because that loop starts at 1. Only the speeds are copied for all six points.
constexpr approach_point APPROACH[AUTOLAND_POINTS] = {
    {'u', WAYPOINT_TURNING, 0, 0, 86400},          {'v', WAYPOINT_TURNING, 4055040, 128000, 86400},
    {'w', WAYPOINT_TURNING, 2027520, 64000, 73440}, {'x', WAYPOINT_TURNING, 1013760, 32000, 64800},
    {'y', WAYPOINT_TURNING, -153600, 0, 56160},     {'z', WAYPOINT_LANDING, 0, 0, 0},
};

// The user drone's own route pointers while the autoland route stands in. restore_route tests
// saved_current to tell whether anything is saved.
waypoint *saved_first, *saved_current, *saved_previous;

void say(const char *text)
{
    message_panel_print(text, MESSAGE_PRIORITY, MESSAGE_LIFE);
}

int32_t autopilot_failed()
{
    return (failure_flags[FAILURE_AUTOPILOT_BYTE] & FAILURE_AUTOPILOT_BIT) != 0;
}

int32_t whole_degrees(int32_t angle)
{
    return angle / ILS_DEGREE;
}

// Fails when both ILS flags are 1 while the steering cue is 0, or when the autopilot has failed.
// autoland_update repeats this test each step, so leaving the cone during the approach switches
// the autoland off.
int32_t cone_ok()
{
    if (ils_localizer_flag == 1 && ils_glideslope_flag == 1 && ils_steering_cue == 0)
        return 0;
    return !autopilot_failed();
}

// A 1.31 product rounded to the nearest unit (halves away from zero).
int32_t along(int32_t k, int32_t unit)
{
    int64_t p = (int64_t)k * unit;
    int64_t half = (int64_t)1 << 30;
    return (int32_t)(p >= 0 ? (p + half) >> 31 : -((-p + half) >> 31));
}

// Clears the saved copies after restoring them, so a second call does nothing. It also does
// nothing without a drone or a saved route.
void restore_route()
{
    drone *d = user_drone;
    if (d == nullptr || saved_current == nullptr)
        return;
    d->first_waypoint = saved_first;
    d->current_waypoint = saved_current;
    d->previous_waypoint = saved_previous;
    saved_first = saved_current = saved_previous = nullptr;
}

// Saves the drone's route and points all three of its route pointers at v. It then chains the six
// points to the drone with arrival and leg time unset (-1). Without a beacon it clears
// autoland_active and leaves the positions at zero, which autoland_toggle checks right after.
void build_approach()
{
    drone *d = user_drone;
    waypoint *v = &autoland_route[1];
    if (d != nullptr) {
        saved_first = d->first_waypoint;
        saved_current = d->current_waypoint;
        saved_previous = d->previous_waypoint;
        d->first_waypoint = d->current_waypoint = d->previous_waypoint = v;
    }
    for (int32_t i = 0; i < AUTOLAND_POINTS; i++) {
        waypoint &w = autoland_route[i];
        w = waypoint{};
        w.prev = i > 0 ? &autoland_route[i - 1] : nullptr;
        w.next = i + 1 < AUTOLAND_POINTS ? &autoland_route[i + 1] : nullptr;
        w.type = APPROACH[i].type;
        w.letter = APPROACH[i].letter;
        w.owner = d;
        w.arrival = -1;
        w.leg_time = -1;
    }
    const ils_beacon_slot *beacon = ils_current_beacon();
    if (beacon == nullptr) {
        autoland_active = 0;
    } else {
        // Runway number times RUNWAY_DEGREES gives a binary angle of 2^32 per turn. For example,
        // runway 36 gives 4294967292, just short of a full turn, so the unsigned product never
        // overflows.
        uint32_t direction = (uint32_t)beacon->runway * (uint32_t)RUNWAY_DEGREES;
        int32_t s = trig_sine(direction), c = trig_cosine(direction);
        for (int32_t i = 1; i < AUTOLAND_POINTS; i++) {
            waypoint &w = autoland_route[i];
            // Each point lies APPROACH.before back from the beacon, split into x and z by sine and
            // cosine. The unsigned subtraction wraps instead of overflowing.
            w.x = (int32_t)((uint32_t)beacon->x - (uint32_t)along(APPROACH[i].before, s));
            w.z = (int32_t)((uint32_t)beacon->z - (uint32_t)along(APPROACH[i].before, c));
            w.altitude = APPROACH[i].altitude;
        }
    }
    for (int32_t i = 0; i < AUTOLAND_POINTS; i++)
        autoland_route[i].speed = APPROACH[i].speed;
}

// Marks the drone as going home and not engaging, and detaches it from any network player. It
// seeds the drone's speed, attitude and air phase from the current flight so the drone movement
// carries on from there. autoland_time starts the first camera period.
void engage()
{
    autoland_time = game_time;
    model_frozen = 1;
    drone *d = user_drone;
    if (d != nullptr) {
        d->flags |= DRONE_FLAG_GOING_HOME;
        d->flags &= ~DRONE_FLAG_ENGAGING;
        d->network_player = -1;
        // The drone flies on from the aircraft's own state.
        d->speed = drone_get_speed(d);
        d->heading = cockpit_data.heading;
        d->pitch = cockpit_data.pitch;
        d->roll = cockpit_data.roll;
        movement_orient(d);
        d->air_phase = AIR_PHASE_CRUISE;
        d->landing_committed = 0;
    }
}

// Raises view_external_allowed only around the mode change, so it stays 0 at all other times.
void external_view(int32_t mode)
{
    view_external_allowed = 1;
    view_set_mode(mode);
    view_external_allowed = 0;
}

// Restarts the flight model at the drone's position and attitude with the given speed and climb,
// keeping the current reheat. Does nothing without a drone.
void hand_back(int32_t speed, int32_t climb)
{
    drone *d = user_drone;
    if (d == nullptr)
        return;
    int32_t at[3] = {d->position.x, d->position.z, d->position.altitude};
    models_set_state(at, d->heading, d->pitch, d->roll, speed, climb, cockpit_data.reheat);
}

// Returns 0 without a beacon or a drone. autoland_update has already switched off by then if the
// beacon is gone.
int32_t beacon_distance()
{
    const ils_beacon_slot *beacon = ils_current_beacon();
    if (beacon == nullptr || user_drone == nullptr)
        return 0;
    int32_t at[3], there[3] = {beacon->x, beacon->z, 0};
    movement_position_of(user_drone, at);
    return movement_distance2(at, there);
}

// Winds reheat down by one each step, restarting the camera timer each time. The air brake key is
// pressed only once reheat is 0; for example, reheat 3 takes three steps first.
void airbrake_step()
{
    if (cockpit_data.reheat > 0) {
        autoland_time = game_time;
        cockpit_data.reheat--;
        view_free_camera_preset(PRESET_REHEAT);
    } else if (airbrake_state != AIRBRAKE_OUT) {
        autoland_time = game_time;
        view_free_camera_preset(PRESET_AIRBRAKE);
        userdr_airbrake_key(0, nullptr);
    }
}

// Does nothing until the aircraft is inside FINAL_RANGE, so stage 0 lasts until then. Inside it,
// the step moves stage 0 to 1 and presses the gear key while the gear is up.
void gear_step(int32_t distance)
{
    if (distance >= FINAL_RANGE)
        return;
    view_free_camera_preset(PRESET_FINAL);
    if (autoland_stage == 0)
        autoland_stage = 1;
    if (gear_state == GEAR_UP) {
        autoland_time = game_time;
        userdr_gear_key(0, nullptr);
    }
}

// Only during stage 0. The period counts from the last reset of autoland_time, which the air brake
// and gear steps also make.
void camera_step()
{
    if (autoland_stage != 0 || game_time - autoland_time <= CAMERA_PERIOD)
        return;
    autoland_time = game_time;
    view_free_camera_preset(autoland_random_preset());
}

// Runs after the roll-out. It sets the wheel brake if it is off and restarts the flight model at
// HAND_BACK_SPEED and HAND_BACK_CLIMB once the route is back.
void finish()
{
    autoland_active = model_frozen = autoland_stage = 0;
    restore_route();
    if (!wheelbrake_on)
        userdr_wheelbrake_key(0, nullptr);
    hand_back(HAND_BACK_SPEED, HAND_BACK_CLIMB);
    message_panel_init();
    view_set_mode(VIEW_COCKPIT_MODE);
}

// Stages 1 to 3 advance as the distance drops below STAGE_RANGES of the current stage. Stage 4
// holds until stage 5 is set outside this file. For example, with touchdown stamped at game_time
// 1000, finish runs at the first update after 1200.
void stage_step(int32_t distance)
{
    switch (autoland_stage) {
    case 1:
        view_free_camera_preset(PRESET_FINAL);
        if (distance < STAGE_RANGES[1])
            autoland_stage = 2;
        break;
    case 2:
    case 3:
    case 4:
        external_view(VIEW_RUNWAY_MODE);
        if (autoland_stage < 4 && distance < STAGE_RANGES[autoland_stage])
            autoland_stage++;
        break;
    case 5:
        autoland_time = game_time;
        autoland_stage = 6;
        break;
    case 6:
        if (game_time - autoland_time > ROLL_OUT_TICKS)
            finish();
        break;
    default:
        break;
    }
}
} // namespace

// The tests run in order and the first failure names the reason. Without a drone the position is
// taken as the origin.
const char *autoland_refusal()
{
    if ((failure_flags[FAILURE_GEAR_BYTE] & FAILURE_GEAR_BIT) != 0)
        return "gear failure";
    if (autopilot_failed())
        return "autopilot failure";
    const ils_beacon_slot *beacon = ils_current_beacon();
    if (beacon == nullptr)
        return "no ils beacon";
    if (!cone_ok())
        return "outside ils cone";
    if (cockpit_data.ils_range < TOO_CLOSE)
        return "too close";
    int32_t at[3] = {0, 0, 0};
    if (user_drone != nullptr)
        movement_position_of(user_drone, at);
    int32_t there[3] = {beacon->x, beacon->z, 0};
    // Unsigned subtraction wraps the difference into a signed binary angle. For example, a bearing
    // of 350 degrees and a heading of 10 degrees give -20 degrees.
    int32_t off = (int32_t)((uint32_t)movement_bearing(at, there) - (uint32_t)cockpit_data.heading);
    if (std::abs(whole_degrees(off)) >= BEARING_LIMIT_DEGREES)
        return "heading <> runway";
    if (std::abs(whole_degrees(cockpit_data.pitch)) >= ANGLE_LIMIT_DEGREES)
        return "pitch too extreme";
    if (std::abs(whole_degrees(cockpit_data.roll)) >= ANGLE_LIMIT_DEGREES)
        return "roll too extreme";
    return nullptr;
}

// Draws 0 to 16 until one of the six accepted presets comes up, so the loop has no fixed bound.
int32_t autoland_random_preset()
{
    for (;;) {
        int32_t p = random_rand() % 17;
        if (p == 0 || p == 3 || p == 4 || p == 5 || p == 15 || p == 16)
            return p;
    }
}

// Clears only the three flags; the saved route pointers and autoland_time are untouched.
void autoland_reset()
{
    model_frozen = autoland_stage = autoland_active = 0;
}

// When active, it switches off and restarts the flight model from the drone's speed and the third
// component of its velocity. When inactive, death match and capture the flag refuse it silently,
// and a refusal reason prints two messages. autoland_active is set before build_approach so that
// build_approach can clear it.
void autoland_toggle(int32_t)
{
    if (autoland_active != 0) {
        autoland_active = model_frozen = autoland_stage = 0;
        int32_t climb[3] = {0, 0, 0};
        if (user_drone != nullptr)
            velocity_per_second(user_drone, climb);
        hand_back(user_drone != nullptr ? user_drone->speed : 0, climb[2]);
        restore_route();
        say("autoland off");
        view_set_mode(VIEW_COCKPIT_MODE);
        return;
    }
    if (game_mode == GAME_MODE_DEATH_MATCH || game_mode == GAME_MODE_CAPTURE_FLAG)
        return;
    const char *reason = autoland_refusal();
    if (reason != nullptr) {
        say("no autoland");
        say(reason);
        return;
    }
    autoland_active = 1;
    say("autoland on");
    build_approach();
    if (autoland_active == 0) {
        restore_route(); // no runway after all: the player's route stays
        return;
    }
    engage();
    external_view(VIEW_FREE_MODE);
}

// Runs in place of the flight model each step while the autoland is active. The order matters: the
// air brake and gear steps may reset autoland_time before camera_step reads it, and stage 1 set by
// gear_step is acted on by stage_step in the same call.
void autoland_update()
{
    if (!cone_ok() || ils_current_beacon() == nullptr) {
        say("out of ils cone");
        autoland_toggle(0);
        return;
    }
    int32_t distance = beacon_distance();
    airbrake_step();
    gear_step(distance);
    camera_step();
    stage_step(distance);
}

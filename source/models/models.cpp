/*
 * Connects the flight models to the rest of the game through the global flight_model and the
 * player_ values that other code reads. models_initialise clears the last flight, builds the mass,
 * tables and coefficients, and starts the state at the published player position, facing the user
 * drone's current waypoint. Each frame models_update saves the old position, reads the controls,
 * steps model0 or model1 as model_id chooses, and publishes the result through models_output
 * before the collision and end-of-flight checks. World positions are integers in 1/256 ft with x
 * east, z north and altitude up; the models use north-east-down feet, and the axes_ functions
 * convert between the two.
 */
#include "source/models/models.h"

#include <cmath>
#include <cstdio>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mobobjs.h"
#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/debug/monitor.h"
#include "library/maths/trig.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/avionics/view.h"
#include "source/control.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/payload.h"
#include "source/menus/takeoff.h"
#include "source/models/atmos.h"
#include "source/models/engine.h"
#include "source/models/model0.h"
#include "source/models/model1.h"
#include "source/models/model_p.h"
#include "source/models/touchdown.h"
#include "source/truncate.h"
#include "source/weapons/damage.h"

// The one state that every model function reads and writes; models_clear_state resets it for each
// flight.
flight_model_state flight_model;
flight_start_record flight_start = {0, 0, 0, 2130.0};
// models_update steps model0 for MODEL_ID_DIRECT and model1 for MODEL_ID_AERO; any other value is
// fatal.
int32_t model_id = MODEL_ID_AERO;
int32_t no_crash;
int32_t flight_model_hold;

namespace {

const char MODELS_PATH[] = "\\source\\models\\models";

// The published position when no user drone has given the player one.
obj_position standby_position;

} // namespace

obj_instance *player_object;
// Starts at standby_position, and models_forget_object points it back there when its target goes,
// so models_move_player has somewhere to write.
obj_position *player_position = &standby_position;
int32_t player_heading, player_pitch, player_roll;
int32_t player_airspeed;
double player_airspeed_copy;
int32_t player_climb_rate;
int32_t player_on_ground;
int32_t player_landed;
int32_t player_fuel, player_fuel_internal, player_fuel_external, player_fuel_tenths;
int32_t player_fuel_flow;
int32_t player_mass_count;
// Cockpit readouts that models_output writes each frame.
double cockpit_flight_data[COCKPIT_FLIGHT_DATA_COUNT];

namespace {

constexpr double PI = 3.141592653589793;
// Scales a full-range int32 control or angle to about ±1.
constexpr double TWO_TO_MINUS_31 = 1.0 / 2147483648.0;
constexpr double RADIANS_TO_DEGREES = 57.29577951307857;
constexpr double DEGREES_TO_RADIANS = 0.01745329251994444;
constexpr double FEET_PER_SECOND_TO_KNOTS = 0.5924170616113744;
// The published airspeed's own factor.
constexpr double AIRSPEED_KNOTS = 0.5925925925925926;
constexpr double DEGREES_TO_ANGLE = 11930465.0;

// The lever's gate between dry power and reheat: holding a key stops below
// it (0.74) or above it (0.78); a fresh press puts the lever on it.
constexpr double GATE = 0.76;
// The throttle keys' scan codes: equals and keypad plus, minus and keypad
// minus.
constexpr int32_t SCAN_EQUALS = 0x0D, SCAN_PAD_PLUS = 0x4E, SCAN_MINUS = 0x0C, SCAN_PAD_MINUS = 0x4A;
// At the start the gear is set down within 3 ft of the terrain and up above that.
constexpr int32_t GEAR_CONTACT_HEIGHT = -3; // ft, on the down axis

// models_output records the position for the debrief once every 52 calls, starting with the first
// call.
constexpr int32_t DEBRIEF_POSITION_CALLS = 52;
// The mass counter starts at 8500 and moves by 120 for each soldier added or removed.
constexpr int32_t MASS_COUNT_START = 8500;
constexpr int32_t MASS_COUNT_SOLDIER = 120;

// Watch kinds of the debug monitor.
constexpr int32_t WATCH_INT = 2, WATCH_DOUBLE = 11;

// Scratch text of the mass counter; nothing shows it.
char mass_text[32];

// Runs after every change of player_mass_count; snprintf cuts the text to fit the 32-byte buffer.
void mass_count_changed()
{
    std::snprintf(mass_text, sizeof mass_text, "mass = %d", player_mass_count);
}

// Lowering the lever also looks at the raise key's held flag, not the lower
// key's: a fresh press of the lower key from above the gate finds the raise
// key released and puts the lever on the gate.
int32_t throttle_lowering_finds_no_raise_key(const flight_model_state &fm)
{
    return !fm.raise_held;
}

// delta is this frame's lever movement, and zero or more takes the raising branch. The held flags
// hold the previous frame's keys, because controls_update stores them after this call. Example:
// lever 0.70 with the raise key held stops at 0.74. Releasing the key and pressing it again from
// 0.74 finds raise_held clear and jumps to 0.76. Above 0.75 the lever moves freely. Lowering uses
// 0.78 as its stop and 0.77..0.79 as its window.
double throttle_gate(const flight_model_state &fm, double lever, double delta)
{
    if (delta >= 0.0) {
        if (fm.raise_held && lever <= 0.75)
            return model_limit(lever + delta, 0.0, 0.74);
        if (!fm.raise_held && lever >= 0.73 && lever <= 0.75)
            return GATE;
        return lever + delta;
    }
    if (fm.lower_held && lever >= 0.77)
        return model_limit(lever + delta, 0.78, 1.0);
    if (throttle_lowering_finds_no_raise_key(fm) && lever >= 0.77 && lever <= 0.79)
        return GATE;
    return lever + delta;
}

// line is the caller's line, for the message.
void model_id_fatal(const char *what, int line)
{
    fatal_error("Invalid Model Id - for %s", MODELS_PATH, line, what);
}

// A new flight runs as the first: the last flight's air data, forces,
// moments, g force and every other model value are cleared (only bits 5-7
// of the landing-failure byte stay).
void models_clear_state()
{
    const uint8_t kept_fail_bits = flight_model.landing_fail_bits & 0xE0;
    flight_model = flight_model_state{};
    flight_model.landing_fail_bits = kept_fail_bits;
    // Value-initialisation zeroes everything, so the fields that need non-zero starting values are
    // set after it.
    flight_model.g_limit = 9.0;
    flight_model.engine.leak_factor = 1.0;
    flight_model.engine.leak_target = 1.0;
}

// The heading from the player to the user drone's current waypoint; 0
// without one.
int32_t heading_to_first_waypoint()
{
    // drone_current_waypoint is asked only when a user drone exists.
    const waypoint *current = user_drone ? drone_current_waypoint(user_drone) : nullptr;
    if (!current)
        return 0;
    return (int32_t)atan2_angle(view3d_sub(waypoint_x(current), player_position->x),
                                view3d_sub(waypoint_y(current), player_position->z));
}

// One debug-monitor entry: a label, the address the monitor reads, and how to read it (WATCH_INT
// or WATCH_DOUBLE).
struct watch {
    const char *label;
    const void *address;
    int32_t kind;
};

// Each address belongs to the global flight_model or another global, so it stays valid after this
// returns; the address of a local would not.
void register_watches()
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    air_data &air = fm.air;
    const watch watches[] = {
        {"control power ", &fm.controls.power, WATCH_DOUBLE},
        {"control roll  ", &fm.controls.roll, WATCH_DOUBLE},
        {"control pitch ", &fm.controls.pitch, WATCH_DOUBLE},
        {"control yaw   ", &fm.controls.yaw, WATCH_DOUBLE},
        {"heading  ", &s.heading, WATCH_DOUBLE},
        {"pitch    ", &s.pitch, WATCH_DOUBLE},
        {"roll     ", &s.roll, WATCH_DOUBLE},
        {"p   ", &s.rate[0], WATCH_DOUBLE},
        {"q   ", &s.rate[1], WATCH_DOUBLE},
        {"r   ", &s.rate[2], WATCH_DOUBLE},
        {"p dot  ", &s.rate_dot[0], WATCH_DOUBLE},
        {"q dot  ", &s.rate_dot[1], WATCH_DOUBLE},
        {"r dot  ", &s.rate_dot[2], WATCH_DOUBLE},
        {"e0   ", &s.quaternion[0], WATCH_DOUBLE},
        {"e1   ", &s.quaternion[1], WATCH_DOUBLE},
        {"e2   ", &s.quaternion[2], WATCH_DOUBLE},
        {"e3   ", &s.quaternion[3], WATCH_DOUBLE},
        {"e0 dot  ", &s.quaternion_dot[0], WATCH_DOUBLE},
        {"e1 dot  ", &s.quaternion_dot[1], WATCH_DOUBLE},
        {"e2 dot  ", &s.quaternion_dot[2], WATCH_DOUBLE},
        {"e3 dot  ", &s.quaternion_dot[3], WATCH_DOUBLE},
        {"pos x   ", &s.position[0], WATCH_DOUBLE},
        {"pos y   ", &s.position[1], WATCH_DOUBLE},
        {"pos z   ", &s.position[2], WATCH_DOUBLE},
        {"vel x   ", &s.velocity[0], WATCH_DOUBLE},
        {"vel y   ", &s.velocity[1], WATCH_DOUBLE},
        {"vel z   ", &s.velocity[2], WATCH_DOUBLE},
        {"alpha   ", &air.alpha, WATCH_DOUBLE},
        {"beta    ", &air.beta, WATCH_DOUBLE},
        {"ground  ", &fm.ground_contact, WATCH_INT},
        {"thottle  ", &fm.controls.throttle, WATCH_DOUBLE},
        {"thrust   ", &fm.engine.thrust, WATCH_DOUBLE},
        {"C_Lift  ", &air.c_lift, WATCH_DOUBLE},
        {"C_Drag  ", &air.c_drag, WATCH_DOUBLE},
        {"rho    ", &air.rho, WATCH_DOUBLE},
        {"vt     ", &air.vt, WATCH_DOUBLE},
        {"Qbar   ", &air.qbar, WATCH_DOUBLE},
        {"SQbar  ", &air.sqbar, WATCH_DOUBLE},
        {"lift  ", &air.lift, WATCH_DOUBLE},
        {"drag  ", &air.drag, WATCH_DOUBLE},
        {"altitude  ", &air.altitude, WATCH_DOUBLE},
        {"mach no  ", &air.mach, WATCH_DOUBLE},
        {"reheat  ", &fm.controls.reheat, WATCH_DOUBLE},
        {"pitch moment  ", &air.pitch_moment, WATCH_DOUBLE},
        {"roll moment  ", &air.roll_moment, WATCH_DOUBLE},
        {"yaw moment  ", &air.yaw_moment, WATCH_DOUBLE},
        {"g force  ", &air.g_force, WATCH_DOUBLE},
        {"landed   ", &player_landed, WATCH_INT},
        {"weight   ", &fm.mass.weight, WATCH_DOUBLE},
        {"cz force   ", &air.force_z, WATCH_DOUBLE},
    };
    for (const watch &w : watches)
        monitor_watch(w.label, w.kind, w.address);
}

} // namespace

// Only reads the preference; models_initialise checks the value.
void models_prefs_read()
{
    prefs_get_int("Model ID", &model_id);
}

// Read afresh on each call, so each throttle key press sees the current preference; a nonzero
// value makes both throttle keys do nothing.
int32_t models_collective_control()
{
    int32_t value = 0;
    prefs_get_int("Collective control", &value);
    return value;
}

// Alt with minus or equals stops or starts the engine, and Shift with them steps the throttle;
// both the main-keyboard keys and the keypad keys are bound.
void models_register_keys()
{
    key_add_handler(KEY_ALT | SCAN_MINUS, engine_stop_key);
    key_add_handler(KEY_ALT | SCAN_PAD_MINUS, engine_stop_key);
    key_add_handler(KEY_ALT | SCAN_EQUALS, engine_start_key);
    key_add_handler(KEY_ALT | SCAN_PAD_PLUS, engine_start_key);
    key_add_handler(KEY_SHIFT | SCAN_EQUALS, throttle_key_up);
    key_add_handler(KEY_SHIFT | SCAN_PAD_PLUS, throttle_key_up);
    key_add_handler(KEY_SHIFT | SCAN_MINUS, throttle_key_down);
    key_add_handler(KEY_SHIFT | SCAN_PAD_MINUS, throttle_key_down);
    key_add_handler(KEY_CTRL | 0x21, engine_extinguisher_key); // Ctrl + F
}

// The state is cleared before the mass and tables are built into it. The start position comes from
// player_position, and flight_state_init decides from its height whether the aircraft stands or
// flies; the velocity passed is zero, so on the ground it starts at rest. A quick start resets the
// engine with 1.0 and sets the lever to full; otherwise both start at 0.
void models_initialise()
{
    flight_model_state &fm = flight_model;
    models_clear_state();
    payload_check_weights();

    aircraft_mass_init(&fm.mass);
    atmosphere_build_tables();
    aero_tables_build();
    model1_set_coefficients();
    model1_reset_timers();

    double position[3];
    const int32_t world[3] = {player_position->x, player_position->z, player_position->altitude};
    axes_world_to_model(world, position);
    const int32_t heading = heading_to_first_waypoint();
    flight_start.heading = heading;
    flight_start.pitch = 0;
    flight_start.roll = 0;
    const double zero_velocity[3] = {0.0, 0.0, 0.0};
    flight_state_init(position, zero_velocity, 0.0, 0.0, axes_angle_to_radians(heading));

    if (gameflow_get() == GAMEFLOW_QUICK_START) {
        engine_reset(&fm.engine, 1.0, 0);
        fm.controls.power = 1.0;
    } else {
        engine_reset(&fm.engine, 0.0, 0);
        fm.controls.power = 0.0;
    }

    player_landed = 0;
    const flight_state &s = fm.state;
    // The position less the terrain's down value is minus the height above ground. 2 ft up gives
    // -2, which is at least -3, so the gear goes down; 100 ft up gives -100 and the gear goes up.
    userdr_set_gear_state(s.position[2] - terrain_below_model(s.position[0], s.position[1]) >= GEAR_CONTACT_HEIGHT
                              ? GEAR_DOWN
                              : GEAR_UP);

    // A bad model_id is caught only after the state is built, and before anything is published.
    if (model_id != MODEL_ID_DIRECT && model_id != MODEL_ID_AERO)
        model_id_fatal("initialise", __LINE__);
    models_output();
    register_watches();
}

// The previous position is saved before the step, so it holds the last frame's published position.
// In gunner control the model is not stepped but is still published and collision-checked. A
// pending end reason fires only once game_time passes its time, and for an invulnerable player
// neither it nor the ground-roll check runs.
void models_update()
{
    flight_model_state &fm = flight_model;
    if (view_mode == VIEW_CRASH)
        return;
    fm.previous_position[0] = player_position->x;
    fm.previous_position[1] = player_position->z;
    fm.previous_position[2] = player_position->altitude;
    controls_update();
    if (control_mode != CONTROL_GUNNER) {
        if (model_id == MODEL_ID_DIRECT)
            model0_step();
        else if (model_id == MODEL_ID_AERO)
            model1_step();
        else
            model_id_fatal("update", __LINE__);
    }
    models_output();
    collision_check();
    if (!player_invulnerable) {
        if (fm.pending_end_reason && game_time > fm.pending_end_time)
            flight_end_request(fm.pending_end_reason);
        ground_roll_check();
    }
    if (player_object)
        obj3d_update_tree(player_object);
}

void models_reset()
{
    models_check_id_for("reset");
    warning_flags_clear();
    failure_flags_clear();
}

void controls_update()
{
    flight_model_state &fm = flight_model;
    control_inputs &c = fm.controls;
    double lever = c.power;
    // On the axis path the throttle is read as unsigned: its whole 32-bit range maps onto 0 to
    // just under 1, and 0x80000000 gives 0.5.
    if ((control_throttle_axis || control_throttle_second_device) && control_type != 1) {
        lever = (uint32_t)model_throttle * TWO_TO_MINUS_31 * 0.5;
    } else {
        // On the key path model_throttle is a rate: the lever moves by model_throttle × 2^-31 per
        // second times frame_dt, through the gate.
        lever = throttle_gate(fm, lever, model_throttle * TWO_TO_MINUS_31 * frame_dt);
        fm.raise_held = key_is_down(SCAN_EQUALS) || key_is_down(SCAN_PAD_PLUS);
        fm.lower_held = key_is_down(SCAN_MINUS) || key_is_down(SCAN_PAD_MINUS);
    }
    c.power = model_limit(lever, 0.0, 1.0);

    c.yaw = model_limit(-(double)model_heading * TWO_TO_MINUS_31, -1.0, 1.0);
    // Pitch input is squared and keeps its sign: half stick gives 0.25 and full stick 1.0. Yaw
    // input is negated.
    const double pitch = model_pitch * TWO_TO_MINUS_31;
    c.pitch = model_limit(pitch * std::fabs(pitch), -1.0, 1.0);
    c.roll = model_limit(model_roll * TWO_TO_MINUS_31, -1.0, 1.0);

    // The flags are rebuilt each frame. While the gear is neither up nor down both gear bits are
    // clear, and gear_up_flag keeps its last value.
    const int32_t gear = userdr_gear_state();
    uint8_t flags = 0;
    if (gear == GEAR_UP)
        flags |= MODEL_FLAG_GEAR_UP;
    if (gear == GEAR_DOWN)
        flags |= MODEL_FLAG_GEAR_DOWN;
    if (wheelbrake_on == 1)
        flags |= MODEL_FLAG_WHEEL_BRAKES;
    if (airbrake_state == AIRBRAKE_OUT)
        flags |= MODEL_FLAG_AIRBRAKE_OUT;
    if (airbrake_state == AIRBRAKE_IN)
        flags |= MODEL_FLAG_AIRBRAKE_IN;
    fm.model_flags = flags;
    // A full int32 airbrake angle is taken as 180 degrees, then converted to radians.
    fm.air_brake_angle = userdr_airbrake_angle() * 180.0 * TWO_TO_MINUS_31 * DEGREES_TO_RADIANS;
    if (gear == GEAR_UP)
        fm.gear_up_flag = 1;
    else if (gear == GEAR_DOWN)
        fm.gear_up_flag = 0;
}

// Does nothing unless the engine is running. It puts the lever at 1.0 once spool passes 0.98, and
// otherwise at 0.75, below the gate.
int32_t throttle_key_up(int32_t, key_handler *)
{
    flight_model_state &fm = flight_model;
    if (models_collective_control() || !fm.engine.running)
        return 1;
    fm.controls.power = fm.engine.spool > 0.98 ? 1.0 : 0.75;
    return 1;
}

// From reheat above 0.01 the first press drops the lever to 0.75 and a second press to 0; this
// works whether or not the engine runs.
int32_t throttle_key_down(int32_t, key_handler *)
{
    flight_model_state &fm = flight_model;
    if (models_collective_control())
        return 1;
    fm.controls.power = fm.controls.reheat > 0.01 ? 0.75 : 0.0;
    return 1;
}

// The position is copied into standby_position before the pointer moves, so readers keep the last
// values once the object is gone.
void models_forget_object(const obj_instance *object, const obj_position *position)
{
    if (player_object == object)
        player_object = nullptr;
    if (player_position == position) {
        standby_position = *position;
        player_position = &standby_position;
    }
}

void models_move_player(int32_t x, int32_t z, int32_t altitude)
{
    if (player_object)
        mobobj_move_to(player_object, x, z, altitude);
    // Written here as well, so that the published position holds without an
    // object (no user drone); the object's move wrote the same values.
    player_position->x = x;
    player_position->z = z;
    player_position->altitude = altitude;
}

void models_output()
{
    flight_model_state &fm = flight_model;
    const flight_state &s = fm.state;
    const air_data &air = fm.air;
    int32_t world[3];
    axes_model_to_world(s.position, world);
    models_move_player(world[0], world[1], world[2]);
    if (fm.output_count == 0)
        dbrecord_position(world[0], world[1]);
    fm.output_count = (fm.output_count + 1) % DEBRIEF_POSITION_CALLS;

    // Comes after models_move_player, which writes through player_position.
    axes_matrix_to_world(fm.body_matrix, &player_position->matrix);
    player_roll = axes_radians_to_angle(s.roll);
    player_pitch = axes_radians_to_angle(s.pitch);
    player_heading = axes_radians_to_angle(s.heading);

    // Upward speed in 1/256 ft per minute.
    player_climb_rate = truncate_int32(-s.ned_velocity[2] * 256.0 * 60.0);
    player_on_ground = fm.ground_contact;
    player_airspeed = truncate_int32(air.vt * AIRSPEED_KNOTS);
    player_airspeed_copy = player_airspeed;

    double *data = cockpit_flight_data;
    data[0] = air.mach < 0.0 ? 0.0 : air.mach;
    data[1] = s.rate_dot[2] * RADIANS_TO_DEGREES;
    data[2] = fm.engine.spool * 100.0;
    data[3] = model_limit(fm.controls.reheat, 0.0, 1.0) * 100.0;
    data[7] = air.vt * FEET_PER_SECOND_TO_KNOTS;
    // Slots 4 and 7 both hold true airspeed in knots.
    data[4] = data[7];
    data[5] = s.rate_dot[1] * RADIANS_TO_DEGREES;
    data[6] = air.alpha * RADIANS_TO_DEGREES * DEGREES_TO_ANGLE;
    data[8] = air.eas * FEET_PER_SECOND_TO_KNOTS;
    data[9] = fm.engine.temperature;
    data[10] = air.g_force;
    data[11] = 0.0;
    // Altitude in 1/256 ft, 5 ft lower with the gear down.
    data[13] = (fm.model_flags & MODEL_FLAG_GEAR_DOWN) ? (air.altitude - 5.0) * 256.0 : air.altitude * 256.0;

    const double fuel = fm.mass.fuel;
    player_fuel = truncate_int32(fuel);
    // Fuel above MODEL_INTERNAL_FUEL counts as external: with internal plus 300.7 lb, the internal
    // readout shows the full internal figure and the external readout shows 300.
    player_fuel_internal = fuel > MODEL_INTERNAL_FUEL ? (int32_t)MODEL_INTERNAL_FUEL : truncate_int32(fuel);
    player_fuel_external = fuel > MODEL_INTERNAL_FUEL ? truncate_int32(fuel - MODEL_INTERNAL_FUEL) : 0;
    player_fuel_tenths = truncate_int32(fuel * 10.0);
    player_fuel_flow = truncate_int32(fm.engine.fuel_flow * 3600.0);
}

// The NED velocity goes through the same conversion as a position, so the result is in 1/256 ft
// per second along the world axes.
void models_get_world_velocity(int32_t out[3])
{
    double ned[3];
    body_to_ned(flight_model.body_matrix, flight_model.state.velocity, ned);
    axes_model_to_world(ned, out);
}

// models_reset and the entry points below are fatal unless model_id is MODEL_ID_AERO.
void models_check_id_for(const char *what)
{
    if (model_id != MODEL_ID_AERO)
        model_id_fatal(what, __LINE__);
}

// The fuel value is ignored; only the model check runs.
void models_set_fuel(double)
{
    models_check_id_for("set_fuel");
}

double models_release_angle_a()
{
    models_check_id();
    return 0.0;
}

double models_release_angle_b()
{
    models_check_id();
    return 0.0;
}

void models_check_id()
{
    models_check_id_for("set model variables");
}

void models_mass_count_reset()
{
    player_mass_count = MASS_COUNT_START;
    mass_count_changed();
}

void models_mass_count_add(int32_t n)
{
    // The sum is done in unsigned arithmetic, so an overflow wraps instead of being undefined.
    player_mass_count = (int32_t)((uint32_t)player_mass_count + (uint32_t)n);
    mass_count_changed();
}

void models_mass_count_up()
{
    models_mass_count_add(MASS_COUNT_SOLDIER);
}

void models_mass_count_down()
{
    models_mass_count_add(-MASS_COUNT_SOLDIER);
}

// Divides by 256 and swaps into north-east-down order: world (512, 1024, 2560) gives model (4, 2,
// -10).
void axes_world_to_model(const int32_t world[3], double model[3])
{
    model[0] = world[1] / 256.0;
    model[1] = world[0] / 256.0;
    model[2] = -(world[2] / 256.0);
}

// The inverse, truncated to whole world units: model (4, 2, -10) gives world (512, 1024, 2560).
void axes_model_to_world(const double model[3], int32_t world[3])
{
    world[0] = truncate_int32(model[1] * 256.0);
    world[1] = truncate_int32(model[0] * 256.0);
    world[2] = truncate_int32(-model[2] * 256.0);
}

void axes_matrix_to_world(const double m[3][3], matrix3 *out)
{
    // World axis i is model axis index[i] with sign sign[i]: x east, z
    // north, altitude up.
    static const int32_t index[3] = {1, 0, 2};
    static const double sign[3] = {1.0, 1.0, -1.0};
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++)
            out->m[i][j] = truncate_int32(sign[i] * sign[j] * m[index[i]][index[j]] * 2147483647.0);
}

// The int32 range spans -π to π: 2^30 gives π/2.
double axes_angle_to_radians(int32_t angle)
{
    return angle * PI * TWO_TO_MINUS_31;
}

// Scales by 2147483647 rather than 2^31, so π gives 2147483647 and stays inside int32.
int32_t axes_radians_to_angle(double radians)
{
    return truncate_int32(radians * 2147483647.0 / PI);
}

// Takes model north and east, passes east as world x and north as world z, and returns the terrain
// height negated, in feet, to match the down axis.
double terrain_below_model(double north, double east)
{
    return -terrain_height(truncate_int32(east * 256.0), truncate_int32(north * 256.0)) / 256.0;
}

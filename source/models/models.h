// The player's flight model: the state of the aircraft that the models
// compute (one record, set up at each flight start), the choice between the
// two models, the step of each simulation step, and the values published for
// the rest of the flight (position, attitude, speeds, fuel, cockpit data).
//
// Axes. The world: x and z horizontal, altitude up, in 1/256 ft. The model:
// north, east and down in feet (north = z / 256, east = x / 256, down =
// -altitude / 256); body axes x forward, y right, z down; radians; double
// precision throughout. Results go back to integers by truncation toward
// zero (truncate_int32).
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

struct obj_instance;
struct key_handler;

// "Model ID": 0 the direct-control model, 1 the aerodynamic model.
enum : int32_t { MODEL_ID_DIRECT = 0, MODEL_ID_AERO = 1 };

// Internal fuel capacity and empty weight (lb).
constexpr double MODEL_INTERNAL_FUEL = 6972.0;
constexpr double MODEL_EMPTY_WEIGHT = 19020.0;

// The rigid body.
struct flight_state {
    double position[3];       // north, east, down (ft)
    double velocity[3];       // body u, v, w (ft/s)
    double quaternion[4];     // e0 (the scalar part) .. e3
    double rate[3];           // body p, q, r (rad/s)
    double ned_velocity[3];   // the derivative of the position (ft/s)
    double velocity_dot[3];   // u dot, v dot, w dot (ft/s^2)
    double quaternion_dot[4]; // 1/s
    double rate_dot[3];       // p dot, q dot, r dot (rad/s^2)
    double roll, pitch, heading;
};

struct control_inputs {
    double power;            // the throttle lever, 0..1
    double roll, pitch, yaw; // stick and pedals, -1..1
    double throttle;         // the lever as the engine sees it
    double reheat;           // the reheat fraction 0..1, written by the engine
    double aileron, stabilator, rudder; // deflections (rad)
};

struct engine_state {
    int32_t running;
    double thrust;      // lbf
    double spool;       // core speed: 0.6 idle .. 1.0 full; below 0.6 winding down
    double fuel_flow;   // lb/s
    double spare;       // cleared every step
    double temperature; // the cockpit's dial
    uint8_t state_bits; // bit 0 cleared every step
    double damage_level;       // 0..1, only grows within a flight
    double fire_deadline;      // ticks; 0 none
    double extinguisher_start; // ticks
    int32_t extinguishing;
    double leak_factor, leak_target; // 1.0 without a leak
};

struct air_data {
    double vt;       // true airspeed (ft/s), negative when u < 0
    double alpha, beta;
    double eas;      // equivalent airspeed (ft/s), a whole number
    double altitude; // ft
    double rho;      // slug/ft^3
    double mach, qbar, sqbar;
    double c_lift, c_drag, c_side;
    double c_roll, c_pitch, c_yaw; // the model's constant coefficients
    double lift, drag;
    double force_x, force_y, force_z; // body forces (lbf)
    // Model 1 uses the moments as target body rates (rad/s).
    double roll_moment, pitch_moment, yaw_moment;
    double g_force;
};

struct mass_state {
    double weight, fuel, stores_mass; // lb
    double wing_area;                 // ft^2
    double gravity;                   // ft/s^2
};

struct attitude_trig {
    double cos_roll, sin_roll, cos_pitch, sin_pitch, cos_heading, sin_heading;
    double cos_alpha, sin_alpha, cos_beta, sin_beta;
};

// model_flags, rebuilt from the user drone's states every step.
enum : uint8_t {
    MODEL_FLAG_GEAR_UP = 0x01,      // fully up
    MODEL_FLAG_GEAR_DOWN = 0x02,    // fully down
    MODEL_FLAG_WHEEL_BRAKES = 0x04,
    MODEL_FLAG_AIRBRAKE_OUT = 0x08,
    MODEL_FLAG_AIRBRAKE_IN = 0x10
};

// The control-surface loss factors of "Surface Damage", per direction.
enum : int32_t {
    LOSS_AILERON_POSITIVE,
    LOSS_AILERON_NEGATIVE,
    LOSS_STABILATOR_POSITIVE,
    LOSS_STABILATOR_NEGATIVE,
    LOSS_RUDDER_POSITIVE,
    LOSS_RUDDER_NEGATIVE,
    LOSS_FACTOR_COUNT
};

// landing_outcome, read by the debriefing.
enum : int32_t { LANDING_NONE = 0, LANDING_ENGINE_FIRE = 1, LANDING_CRASH = 2, LANDING_GEAR_COLLAPSE = 3 };

// Everything the flight models compute for the player's aircraft. One
// instance; models_initialise sets it up afresh at each flight start.
struct flight_model_state {
    flight_state state;
    control_inputs controls;
    engine_state engine;
    air_data air;
    mass_state mass;
    attitude_trig trig;
    double body_matrix[3][3]; // north-east-down into body axes, row major
    int32_t ground_contact;   // 1 while the wheels or belly touch the ground
    double g_limit;           // load-factor limit
    uint8_t model_flags;
    int32_t gear_up_flag;     // 1 gear fully up, 0 fully down, kept while it moves
    double air_brake_angle;   // rad
    double flap_extension;    // 0..1
    double pitch_authority;   // 0.8..1

    // The values at the first contact with the ground.
    double touchdown_pitch, touchdown_sink_rate, touchdown_beta, touchdown_roll;

    // Model 1's step.
    int32_t previous_contact;
    int32_t takeoff_time, friendly_check_time;
    double loss_factor[LOSS_FACTOR_COUNT];
    int32_t loss_armed;

    // The throttle keys held in the previous step.
    int32_t raise_held, lower_held;

    // Landings, collisions and restarts.
    int32_t landing_outcome;
    uint8_t landing_fail_bits; // bits 0-4 the failed landing criteria
    float landing_severity;    // penalty sum / limit of a crash landing
    int32_t gear_collapsed;
    int32_t landing_reported;
    void *collision_object;    // the owner record of the object hit, or null
    int32_t pending_end_reason, pending_end_time;
    int32_t landing_time_out, landing_pending;
    int32_t previous_position[3]; // the world position at the start of the step
    int32_t collision_point_only; // after a restart: the next test is of the point
    int32_t output_count;         // 0..51, for the debriefing's position records
};

extern flight_model_state flight_model;

// The flight's start record: the heading toward the first waypoint (pitch
// and roll 0) and the fuel a rearming gives.
struct flight_start_record {
    int32_t heading, pitch, roll;
    double fuel;
};
extern flight_start_record flight_start;

extern int32_t model_id;
// Set: the aircraft cannot crash (training, some network games).
extern int32_t no_crash;

// The published values, written by models_output after every step.
extern obj_instance *player_object; // the player's 3D object, or null
// The player's world position and orientation (the user drone's position
// when there is one; never null).
extern obj_position *player_position;
extern int32_t player_heading, player_pitch, player_roll; // binary angles
extern int32_t player_airspeed;        // knots
extern double player_airspeed_copy;
extern int32_t player_climb_rate;      // world units per minute
extern int32_t player_on_ground;
extern int32_t player_landed;          // set by a touchdown, cleared at take-off
extern int32_t player_fuel, player_fuel_internal, player_fuel_external, player_fuel_tenths;
extern int32_t player_fuel_flow;       // lb/h
extern int32_t player_mass_count;      // sent to a link peer; the models never read it
enum : int32_t { COCKPIT_FLIGHT_DATA_COUNT = 14 };
extern double cockpit_flight_data[COCKPIT_FLIGHT_DATA_COUNT];

// Reads "Model ID" into model_id (1 when the key is absent).
void models_prefs_read();
// The "Collective control" preference: non-zero when a joystick throttle
// axis is configured (0 when the key is absent).
int32_t models_collective_control();
// Binds the engine and throttle keys.
void models_register_keys();
// Flight start (after the user drone is chosen).
void models_initialise();
// One simulation step.
void models_update();
// Restart after a network respawn: clears the warning and failure flags.
void models_reset();

// The body velocity in world axes (x, z, altitude), units per second.
void models_get_world_velocity(int32_t out[3]);
// Only checks the model id (fuel is the engine's, engine_set_fuel).
void models_set_fuel(double fuel);
// 0.0 (the weapon release reads them as angles).
double models_release_angle_a();
double models_release_angle_b();
// Fatal "Invalid Model Id - for set model variables" unless model 1.
void models_check_id();
// Fatal "Invalid Model Id - for <what>" unless model 1.
void models_check_id_for(const char *what);

// The link's mass counter: 8500, store weights, soldiers boarding (+120) and
// leaving (-120).
void models_mass_count_reset();
void models_mass_count_add(int32_t n);
void models_mass_count_up();
void models_mass_count_down();

// An object that goes away (the user drone's): when it is the player's
// object, there is none any more; when its position is the published one,
// the model publishes its own record again, holding the last position.
void models_forget_object(const obj_instance *object, const obj_position *position);
// Moves the player's object and its published position to a world point.
void models_move_player(int32_t x, int32_t z, int32_t altitude);

// The step's parts, in the order models_update runs them.
void controls_update();
void models_output();

// The throttle keys (Shift + equals, Shift + minus and their keypad forms).
int32_t throttle_key_up(int32_t code, key_handler *node);
int32_t throttle_key_down(int32_t code, key_handler *node);

// Conversions between the world's and the model's axes.
void axes_world_to_model(const int32_t world[3], double model[3]);
void axes_model_to_world(const double model[3], int32_t world[3]);
// The body matrix as the object's 1.31 world matrix (P M P-transposed).
void axes_matrix_to_world(const double m[3][3], matrix3 *out);
// Binary angles and radians.
double axes_angle_to_radians(int32_t angle);
int32_t axes_radians_to_angle(double radians);
// The terrain height under a model position, on the model's down axis.
double terrain_below_model(double north, double east);

// The debug hold of the flight model (off at the highest debug level).
extern int32_t flight_model_hold;

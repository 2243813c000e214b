// A reference of the player's flight models in extended precision, written
// from the model's equations alone and sharing no code with the program: the
// tests start it and the program from the same state and compare what each
// sub-step, step and scenario gives.
#pragma once
#include <cstdint>

namespace flight_reference {

using real = long double;

// What the models read from the rest of the program.
struct environment {
    // Terrain height (world units) at a map point; null: flat at 0.
    int32_t (*terrain)(int32_t x, int32_t z) = nullptr;
    int32_t game_time = 0;
    int32_t invulnerable = 0;
    int32_t weapons_unlimited = 0;
    int32_t infinite_fuel = 0;
    real stores_mass = 0;   // of the weapon stations (lb)
    int32_t centre_tank = 0; // fitted tanks and their full weights (lb)
    int32_t wing_tanks = 0;
    real centre_tank_weight = 2104;
    real wing_tank_weight = 2590;
};

// Failure bits (byte, mask) the models read and write.
struct failure_bit {
    int32_t byte;
    uint8_t mask;
};
constexpr failure_bit FUEL_LOW = {0, 0x20}, FUEL_LEAK = {0, 0x40}, FLAPS = {2, 0x08}, ENGINE_DAMAGE = {2, 0x20},
                      ENGINE_FIRE = {2, 0x80}, AFTERBURNER = {3, 0x08}, SURFACES = {3, 0x40};

struct state {
    // Rigid body: north, east, down; body u, v, w; e0..e3; p, q, r.
    real position[3], velocity[3], quaternion[4], rate[3];
    real ned_velocity[3], velocity_dot[3], quaternion_dot[4], rate_dot[3];
    real roll, pitch, heading;
    real matrix[3][3]; // north-east-down into body axes

    // Controls: lever, stick, pedals, and the deflections.
    real lever, roll_input, pitch_input, yaw_input;
    real throttle, reheat, aileron, stabilator, rudder;

    // Engine.
    int32_t running;
    real thrust, spool, fuel_flow, temperature;
    real damage_level, fire_deadline, extinguisher_start;
    int32_t extinguishing;
    real leak_factor, leak_target;

    // Air data and forces.
    real vt, alpha, beta, eas, altitude, rho, mach, qbar, sqbar;
    real c_lift, c_drag, c_side, lift, drag, force_x, force_y, force_z;
    real roll_target, pitch_target, yaw_target, g_force;
    real c_roll = 0.2, c_pitch = 0.08, c_yaw = 4.0;

    // Mass.
    real weight, fuel, stores_mass, wing_area = 300, gravity = 32.2;

    int32_t ground_contact;
    int32_t gear_up, gear_down, wheel_brakes; // fully up, fully down, brakes on
    real air_brake_angle, flap_extension, pitch_authority, g_limit;
    real touchdown_pitch, touchdown_sink, touchdown_beta, touchdown_roll;
    real loss[6]; // aileron +, -, stabilator +, -, rudder +, -
    int32_t loss_armed;

    uint8_t failures[5];
    uint32_t seed;              // the C library generator's seed
    int32_t crash_requests;     // flight ends asked by the engine fire
    int32_t fuel_low_messages;  // "Fuel Low" shown

    // The step's bookkeeping.
    int32_t previous_contact, takeoff_time, landed;
    int32_t touchdowns, takeoffs;
    real touchdown_args[5]; // v, beta, sink, pitch, roll of the last one
};

// One sub-step of h seconds of model 1 (control laws, mass, dynamics,
// integration) and of model 0.
void model1_substep(state &s, const environment &env, real h);
void model0_substep(state &s, const environment &env, real h);
// One simulation step: ten sub-steps (0.0001 s each for a frame time of at
// most 0.001 s), with model 1's touchdown and take-off bookkeeping.
void model1_step(state &s, const environment &env, real frame_dt);
void model0_step(state &s, const environment &env, real frame_dt);

// Another processor's last bits: from here on this thread's reference moves
// each sine, cosine, arcsine and arccosine that is not exact by -1, 0 or +1
// unit in the last place, as a generator started from the seed draws (the
// x87 instructions behind them round differently from one processor to
// another). Seed 0: the library's own results.
void last_bits_from(uint64_t seed);

// Tables and laws, for the exact tests.
void atmosphere(real altitude, real *density, real *speed_of_sound);
// Density and speed of sound interpolated between the 1000 ft points.
void atmosphere_tabulated(real altitude, real *density, real *speed_of_sound);
real lift(real alpha);
real drag_zero(real mach);
// 0 idle, 1 maximum dry, 2 maximum reheat: the bilinear value of the table
// at a Mach number and altitude (limited as the engine limits them).
real thrust(int32_t table, real mach, real altitude);
real density_ratio_root(int32_t altitude);

} // namespace flight_reference

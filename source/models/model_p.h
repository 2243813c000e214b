// The physics both flight models share: the start of the flight state,
// quaternion and matrix arithmetic, the quaternion rate equation, the
// ground-contact test with its velocity constraint and speed limit, the
// aircraft's mass, and the levelling at touchdown. All work on flight_model
// in north-east-down feet and radians.
#pragma once
#include <cstdint>

#include "source/models/models.h"

// The speed limit of both models (ft/s).
constexpr double MODEL_SPEED_LIMIT = 4000.0;
// Sub-steps per simulation step.
constexpr int32_t MODEL_SUB_STEPS = 10;

// x held to low..high.
inline double model_limit(double x, double low, double high)
{
    return x < low ? low : (x > high ? high : x);
}

// The sub-step of both models: a tenth of frame_dt, or 0.0001 s when
// frame_dt is at most 0.001 s.
double model_sub_step();

// The flight state at a position with a body velocity and Euler angles.
// Less than 10 ft above height 0 the aircraft stands on the ground with that
// velocity; otherwise it flies at 510 ft/s (595 in a quick start).
void flight_state_init(const double position[3], const double velocity[3], double roll, double pitch,
                       double heading);

void quaternion_from_euler(double q[4], double roll, double pitch, double heading);
// The north-east-down to body matrix of a quaternion.
void quaternion_to_matrix(double m[3][3], const double q[4]);
// The matrix and the Euler angles of a quaternion; at pitch +-90 degrees
// heading and roll are 0.
void quaternion_to_euler(double m[3][3], const double q[4], double *heading, double *pitch, double *roll);
// The quaternion's derivative for body rates p, q, r; "Surface Damage" in
// the air jitters the roll rate it uses.
void quaternion_rates(double dq[4], const double quaternion[4], double p, double q, double r);

// Body to north-east-down (the transposed matrix) and back.
void body_to_ned(const double m[3][3], const double in[3], double out[3]);
void ned_to_body(const double m[3][3], const double in[3], double out[3]);
double vector_length(const double v[3]);
double quaternion_length(const double q[4]);
// The quaternion divided by its length.
void quaternion_normalise(double q[4]);
// An Euler step of the quaternion by its derivative, then normalised.
void quaternion_step(double q[4], const double dq[4], double h);
// The four-quadrant arctangent of y over x (0 when both are 0).
double angle_of_vector(double y, double x);
// A vector longer than 4000 ft/s scaled to 4000 ft/s.
void speed_limit(double v[3]);

// Keeps the position inside the world square, below the ceiling and on or
// above the ground; 1 when the aircraft touches the ground.
int32_t ground_contact_test(flight_state *state);
// The body velocity with its downward part removed.
void ground_velocity_constraint(double velocity[3], const double m[3][3]);
// At the first contact: roll and yaw stopped, nose-down pitch stopped, wings
// level.
void touchdown_level();

// The mass at flight start: empty weight, full internal fuel and the fitted
// tanks' fuel.
void aircraft_mass_init(mass_state *mass);
// Each sub-step: the stores' mass, fuel beyond the fitted tanks removed, the
// weight (fatal below 18420 lb).
void aircraft_mass_update(mass_state *mass);

/*
 * Holds the arithmetic both flight models share, working on the global flight_model in
 * north-east-down feet and radians. The attitude is a unit quaternion: quaternion_rates turns body
 * rates into its derivative, quaternion_step integrates and renormalises it, and
 * quaternion_to_matrix gives the north-east-down to body matrix that ned_to_body uses as it stands
 * and body_to_ned uses transposed. ground_contact_test clamps the position and reports contact,
 * ground_velocity_constraint removes sinking speed, and touchdown_level levels the aircraft at a
 * new contact. The mass starts from aircraft_mass_init and is refreshed by aircraft_mass_update,
 * which trims fuel to the fitted tanks and stops the game below the minimum weight.
 */
#include "source/models/model_p.h"

#include <algorithm>
#include <cmath>

#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/truncate.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

namespace {

// The file name handed to fatal_error together with the line number.
const char MODEL_P_PATH[] = "\\source\\models\\model_p";

// ground_contact_test holds both horizontal coordinates to 0..WORLD_EDGE.
constexpr double WORLD_EDGE = 1048575.99609375; // ft
// Negative is up on the down axis, so this is 100000 ft above height 0; a position higher than
// that is pulled back down to it.
constexpr double CEILING = -100000.0;            // down axis (ft)
// aircraft_mass_update stops the game with a fatal error when the weight falls below this.
constexpr double MINIMUM_WEIGHT = 18420.0;       // lb
// Empty-tank weights included in the payload's tank weights (lb).
constexpr double CENTRE_TANK_EMPTY = 100.0;
// Subtracted from a tank pod's type weight to leave only its fuel; the wing figure is per tank,
// and the pair counts twice.
constexpr double WING_TANK_EMPTY = 120.0;

// Nonzero when sensor slot `slot` carries a pod of the given kind; slot 0 is checked for the
// centre tank and slot 5 for the wing tanks.
int32_t pod_fitted(int32_t slot, int32_t kind)
{
    return sensor_slots[slot].pod_kind == kind;
}

} // namespace

// Example: frame_dt 0.05 s gives 0.005 s. Exactly 0.001 s is not above the bound, so it gives
// 0.0001 s.
double model_sub_step()
{
    return frame_dt > 0.001 ? frame_dt / MODEL_SUB_STEPS : 0.0001;
}

// The passed velocity is kept only on the ground; in the air it is replaced by forward speed along
// the body x axis alone. Rates, accelerations and the quaternion derivative start at zero. The
// body matrix is built from the new quaternion, so it matches the angles at once. previous_contact
// starts at 1 at any height.
void flight_state_init(const double position[3], const double velocity[3], double roll, double pitch,
                       double heading)
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    for (int32_t i = 0; i < 3; i++) {
        s.position[i] = position[i];
        s.velocity[i] = velocity[i];
    }
    fm.pitch_authority = 1.0;
    fm.flap_extension = 0.0;
    fm.previous_contact = 1;
    // Exactly 10 ft up counts as flying (see docs/choices.md).
    if (s.position[2] > -10.0) {
        fm.ground_contact = 1;
    } else {
        fm.ground_contact = 0;
        s.velocity[0] = gameflow_get() == GAMEFLOW_QUICK_START ? 595.0 : 510.0;
        s.velocity[1] = 0.0;
        s.velocity[2] = 0.0;
    }
    for (int32_t i = 0; i < 3; i++) {
        s.rate[i] = 0.0;
        s.ned_velocity[i] = 0.0;
        s.velocity_dot[i] = 0.0;
        s.rate_dot[i] = 0.0;
    }
    s.roll = roll;
    s.pitch = pitch;
    s.heading = heading;
    quaternion_from_euler(s.quaternion, roll, pitch, heading);
    for (int32_t i = 0; i < 4; i++)
        s.quaternion_dot[i] = 0.0;
    quaternion_to_matrix(fm.body_matrix, s.quaternion);
}

// Heading-pitch-roll conversion from half angles; the result already has unit length, so it needs
// no normalising.
void quaternion_from_euler(double q[4], double roll, double pitch, double heading)
{
    const double ch = std::cos(heading * 0.5), sh = std::sin(heading * 0.5);
    const double cp = std::cos(pitch * 0.5), sp = std::sin(pitch * 0.5);
    const double cr = std::cos(roll * 0.5), sr = std::sin(roll * 0.5);
    q[0] = ch * cp * cr + sh * sp * sr;
    q[1] = ch * cp * sr - sh * sp * cr;
    q[2] = ch * sp * cr + sh * cp * sr;
    q[3] = sh * cp * cr - ch * sp * sr;
}

// Rows are the body axes in north-east-down components; for a pure pitch θ, m[0][2] is -sin θ,
// which quaternion_to_euler reads back.
void quaternion_to_matrix(double m[3][3], const double q[4])
{
    const double e0 = q[0], e1 = q[1], e2 = q[2], e3 = q[3];
    m[0][0] = e0 * e0 + e1 * e1 - e2 * e2 - e3 * e3;
    m[0][1] = 2.0 * (e0 * e3 + e1 * e2);
    m[0][2] = 2.0 * (e1 * e3 - e0 * e2);
    m[1][0] = 2.0 * (e1 * e2 - e0 * e3);
    m[1][1] = e0 * e0 - e1 * e1 + e2 * e2 - e3 * e3;
    m[1][2] = 2.0 * (e0 * e1 + e2 * e3);
    m[2][0] = 2.0 * (e0 * e2 + e1 * e3);
    m[2][1] = 2.0 * (e2 * e3 - e0 * e1);
    m[2][2] = e0 * e0 - e1 * e1 - e2 * e2 + e3 * e3;
}

void quaternion_to_euler(double m[3][3], const double q[4], double *heading, double *pitch, double *roll)
{
    quaternion_to_matrix(m, q);
    // Rounding can put -m13 a hair beyond 1 (pitch 90 degrees, heading 1
    // degree): it is held to -1..1 before the arcsine.
    const double sin_pitch = model_limit(-m[0][2], -1.0, 1.0);
    *pitch = std::asin(sin_pitch);
    // Near vertical, cos pitch is almost zero and the divisions below would blow up, so heading
    // and roll are fixed at 0.
    if (sin_pitch > 0.999999999999 || sin_pitch < -0.999999999999) {
        *heading = 0.0;
        *roll = 0.0;
        return;
    }
    // cos pitch is positive because asin returns -90..90 degrees. acos alone gives only 0..180
    // degrees, so the signs of heading and roll come from m[0][1] (cos pitch sin heading) and
    // m[1][2] (cos pitch sin roll).
    const double cos_pitch = std::cos(*pitch);
    *heading = std::acos(model_limit(m[0][0] / cos_pitch, -1.0, 1.0));
    if (m[0][1] < 0.0)
        *heading = -*heading;
    *roll = std::acos(model_limit(m[2][2] / cos_pitch, -1.0, 1.0));
    if (m[1][2] < 0.0)
        *roll = -*roll;
}

void quaternion_rates(double dq[4], const double quaternion[4], double p, double q, double r)
{
    // The jitter is vt × 0.0005 times -1, 0 or 1 picked at random: at vt 800 ft/s the roll rate
    // used moves by up to 0.4 rad/s. Only this call's copy of p changes, not the stored rate.
    if ((failure_flags[FAILURE_SURFACES_BYTE] & FAILURE_SURFACES_BIT) && !flight_model.ground_contact)
        p = p + flight_model.air.vt * 0.0025 * (random_rand() % 3 - 1) * 0.2;
    const double e0 = quaternion[0], e1 = quaternion[1], e2 = quaternion[2], e3 = quaternion[3];
    // k pulls the quaternion back toward unit length. A squared length of 0.98 gives k = 0.002,
    // which grows each component; above 1, k turns negative and shrinks them.
    const double k = (1.0 - (e0 * e0 + e1 * e1 + e2 * e2 + e3 * e3)) * 0.1;
    dq[0] = k * e0 - 0.5 * (e1 * p + e2 * q + e3 * r);
    dq[1] = k * e1 + 0.5 * (e0 * p + e2 * r - e3 * q);
    dq[2] = k * e2 + 0.5 * (e0 * q + e3 * p - e1 * r);
    dq[3] = k * e3 + 0.5 * (e0 * r + e1 * q - e2 * p);
}

void body_to_ned(const double m[3][3], const double in[3], double out[3])
{
    // Going through o lets in and out be the same array.
    double o[3];
    for (int32_t i = 0; i < 3; i++)
        o[i] = m[0][i] * in[0] + m[1][i] * in[1] + m[2][i] * in[2];
    for (int32_t i = 0; i < 3; i++)
        out[i] = o[i];
}

// Multiplies by m itself, the inverse of body_to_ned because m is orthonormal; in and out may
// alias here too.
void ned_to_body(const double m[3][3], const double in[3], double out[3])
{
    double o[3];
    for (int32_t i = 0; i < 3; i++)
        o[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    for (int32_t i = 0; i < 3; i++)
        out[i] = o[i];
}

double vector_length(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double quaternion_length(const double q[4])
{
    return std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
}

// A zero quaternion is left as it is rather than divided by zero.
void quaternion_normalise(double q[4])
{
    const double length = quaternion_length(q);
    if (length > 0.0)
        for (int32_t i = 0; i < 4; i++)
            q[i] /= length;
}

void quaternion_step(double q[4], const double dq[4], double h)
{
    for (int32_t i = 0; i < 4; i++)
        q[i] += dq[i] * h;
    quaternion_normalise(q);
}

double angle_of_vector(double y, double x)
{
    return std::atan2(y, x);
}

// Only the length changes: a 5000 ft/s vector is scaled by 0.8 to 4000 ft/s and keeps its
// direction.
void speed_limit(double v[3])
{
    const double length = vector_length(v);
    if (length > MODEL_SPEED_LIMIT) {
        const double scale = MODEL_SPEED_LIMIT / length;
        for (int32_t i = 0; i < 3; i++)
            v[i] *= scale;
    }
}

// Writes the clamped position back into state but does not store the contact flag; the caller gets
// the flag as the return value. Heights are on the down axis, so larger values are lower.
int32_t ground_contact_test(flight_state *state)
{
    flight_model_state &fm = flight_model;
    double *position = state->position;
    position[0] = model_limit(position[0], 0.0, WORLD_EDGE);
    position[1] = model_limit(position[1], 0.0, WORLD_EDGE);
    // The contact level: 5 ft above the terrain on the wheels, at the terrain
    // on the belly.
    double level = terrain_below_model(position[0], position[1]);
    if (!(fm.model_flags & MODEL_FLAG_GEAR_UP))
        level -= 5.0;
    int32_t contact = fm.ground_contact;
    // A down value greater than the level means the aircraft is below the contact level; it is
    // lifted to the level and contact is set.
    if (position[2] < CEILING) {
        position[2] = CEILING;
    } else if (position[2] > level) {
        position[2] = level;
        contact = 1;
    }
    // Runs only when already on the ground. For wings level, u sin(pitch) - w cos(pitch) is the
    // climb speed, so climbing faster than 0.2 ft/s clears contact. Being more than 40 ft above
    // the level also clears it. This runs after the clamp and can undo the contact the clamp set.
    if (fm.ground_contact) {
        const double u = state->velocity[0], w = state->velocity[2];
        if (u * std::sin(state->pitch) > w * std::cos(state->pitch) + 0.2)
            contact = 0;
        if (position[2] < level - 40.0)
            contact = 0;
    }
    return contact;
}

// Positive down means sinking, so only a sinking component is zeroed; climb and horizontal speed
// are kept, and the result goes back into body axes in place.
void ground_velocity_constraint(double velocity[3], const double m[3][3])
{
    double ned[3];
    body_to_ned(m, velocity, ned);
    if (ned[2] > 0.0)
        ned[2] = 0.0;
    ned_to_body(m, ned, velocity);
}

// Heading is kept, and nose-up pitch, pitch rate and pitch moment survive, so a nose-high
// touchdown can still rotate. Roll, the roll and yaw rates and their moments are zeroed, and the
// quaternion and matrix are rebuilt from the new angles.
void touchdown_level()
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    s.rate[0] = 0.0;
    s.rate[2] = 0.0;
    s.rate[1] = std::max(s.rate[1], 0.0);
    s.rate_dot[0] = 0.0;
    s.rate_dot[2] = 0.0;
    s.rate_dot[1] = std::max(s.rate_dot[1], 0.0);
    fm.air.roll_moment = 0.0;
    fm.air.yaw_moment = 0.0;
    fm.air.pitch_moment = std::max(fm.air.pitch_moment, 0.0);
    s.roll = 0.0;
    s.pitch = std::max(s.pitch, 0.0);
    quaternion_from_euler(s.quaternion, 0.0, s.pitch, s.heading);
    quaternion_to_matrix(fm.body_matrix, s.quaternion);
}

// Tank fuel is the pod weight less its empty weight, doubled for the wing pair: a wing-tank pod of
// weight W adds 2 × (W - 120) lb. Stores start at zero here, and aircraft_mass_update sets them.
void aircraft_mass_init(mass_state *mass)
{
    double external = 0.0;
    if (pod_fitted(0, POD_CENTRE_TANK))
        external = pod_type_get(POD_CENTRE_TANK).weight - CENTRE_TANK_EMPTY;
    if (pod_fitted(5, POD_WING_TANKS))
        external += (pod_type_get(POD_WING_TANKS).weight - WING_TANK_EMPTY) * 2.0;
    mass->stores_mass = 0.0;
    mass->wing_area = 300.0;
    mass->gravity = 32.2;
    mass->fuel = external + MODEL_INTERNAL_FUEL;
    mass->weight = mass->fuel + MODEL_EMPTY_WEIGHT + mass->stores_mass;
}

void aircraft_mass_update(mass_state *mass)
{
    // With unlimited weapons or an invulnerable player the stores weigh nothing.
    mass->stores_mass = (player_invulnerable || weapons_unlimited) ? 0.0 : (double)stores_mass_get();
    if (mass->fuel > MODEL_INTERNAL_FUEL) {
        // Fuel beyond what the fitted tanks hold (after a jettison) goes.
        const int32_t beyond = truncate_int32(mass->fuel - MODEL_INTERNAL_FUEL);
        // Both figures are truncated to whole pounds, so a fraction of a pound above capacity
        // stays. Example: 500 lb beyond internal with 300 lb of tank capacity still fitted removes
        // 200 lb; with no tanks fitted the capacity is 0 and all 500 lb go.
        int32_t capacity = 0;
        if (pod_fitted(0, POD_CENTRE_TANK))
            capacity = truncate_int32(pod_type_get(POD_CENTRE_TANK).weight - CENTRE_TANK_EMPTY);
        if (pod_fitted(5, POD_WING_TANKS))
            capacity = truncate_int32(capacity + (pod_type_get(POD_WING_TANKS).weight - WING_TANK_EMPTY) * 2.0);
        if (beyond > capacity)
            mass->fuel -= beyond - capacity;
    }
    mass->weight = mass->fuel + MODEL_EMPTY_WEIGHT + mass->stores_mass;
    if (mass->weight < MINIMUM_WEIGHT)
        fatal_error("Model weight has dropped below minimum possible - now %f lbs! Did your wings just fall off?",
                    MODEL_P_PATH, __LINE__, mass->weight);
}

/*
 * Turns breakpoint arrays and the standard-atmosphere formulas into line segments (upper end,
 * slope, intercept), then answers lookups by picking a segment and evaluating its line.
 * aero_tables_build and atmosphere_build_tables fill the shared segment arrays, so they must run
 * before any lookup. air_data_update chains these per flight state: velocity gives speed and
 * angles, altitude gives density and speed of sound, and from them Mach and dynamic pressure.
 * Equivalent airspeed uses the separate square-root density-ratio table, not the computed density.
 */
#include "source/models/atmos.h"

#include <cmath>

#include "library/debug/fatal.h"
#include "source/models/model_p.h"
#include "source/truncate.h"

namespace {

// Used only as the source name in the fatal lookup message.
const char MODEL_P_PATH[] = "\\source\\models\\model_p";

constexpr double DEGREES_TO_RADIANS = 0.01745329251994444;

// The lift curve: alpha in degrees (radians when the table is built).
constexpr int32_t LIFT_SEGMENTS = 6;
const double lift_alpha_degrees[LIFT_SEGMENTS + 1] = {-90, -45, -20, 0, 27, 45, 90};
const double lift_values[LIFT_SEGMENTS + 1] = {0.0, -0.2, -1.6, 0.1, 1.7, 0.3, 0.0};

// The zero-lift drag by Mach number.
constexpr int32_t DRAG_SEGMENTS = 5;
const double drag_mach[DRAG_SEGMENTS + 1] = {0.0, 0.8, 0.92, 1.0, 1.1, 10.0};
const double drag_values[DRAG_SEGMENTS + 1] = {0.02, 0.02, 0.025, 0.043, 0.045, 0.045};

// The square root of the density ratio every 1000 ft from 0 to 70000 ft (the
// 26000 ft entry is 0.653, out of line with its neighbours).
constexpr int32_t DENSITY_RATIO_ENTRIES = 71;
const double sqrt_density_ratio_table[DENSITY_RATIO_ENTRIES] = {
    1,     0.985, 0.971, 0.957, 0.942, 0.928, 0.914, 0.9,   0.887, 0.873, 0.859, 0.846, 0.833, 0.819, 0.806,
    0.793, 0.78,  0.768, 0.755, 0.742, 0.73,  0.718, 0.705, 0.693, 0.681, 0.669, 0.653, 0.646, 0.635, 0.623,
    0.612, 0.601, 0.589, 0.578, 0.568, 0.557, 0.546, 0.533, 0.521, 0.508, 0.496, 0.485, 0.473, 0.462, 0.451,
    0.44,  0.43,  0.419, 0.409, 0.4,   0.39,  0.381, 0.372, 0.363, 0.354, 0.346, 0.337, 0.329, 0.322, 0.314,
    0.307, 0.299, 0.292, 0.285, 0.278, 0.272, 0.265, 0.259, 0.252, 0.246, 0.241};

constexpr int32_t ATMOSPHERE_SEGMENTS = 70;
constexpr double ATMOSPHERE_STEP = 1000.0;
constexpr double ATMOSPHERE_TOP = 69999.99999;

piecewise_segment lift_segments[LIFT_SEGMENTS];
piecewise_segment drag_segments[DRAG_SEGMENTS];
piecewise_segment density_segments[ATMOSPHERE_SEGMENTS];
piecewise_segment sound_segments[ATMOSPHERE_SEGMENTS];

// max_x stops just short of the last breakpoint (pi/2), so a limited x never reaches the last
// upper_x and the walk cannot pass the final segment.
piecewise_table lift_table = {LIFT_SEGMENTS, -1.570796326795, 1.569796326795, lift_segments};
// As for lift: 9.999 stays below the last upper_x of 10.
piecewise_table drag_table = {DRAG_SEGMENTS, 0.0, 9.999, drag_segments};
// inverse_step is 1/step; the top sits just under 70000 so (x - 0) * 0.001 truncates to at most
// 69, the last segment.
uniform_table density_table = {ATMOSPHERE_SEGMENTS, 0.0, ATMOSPHERE_TOP, ATMOSPHERE_STEP, 0.001, density_segments};
uniform_table sound_table = {ATMOSPHERE_SEGMENTS, 0.0, ATMOSPHERE_TOP, ATMOSPHERE_STEP, 0.001, sound_segments};

// The line through (x0, y0) and (x1, y1) as the segment ending at x1.
piecewise_segment segment_through(double x0, double y0, double x1, double y1)
{
    // Breakpoints must rise strictly; equal x values give a zero divisor.
    const double slope = (y1 - y0) / (x1 - x0);
    // The intercept puts (x1, y1) on the line. For lift from 0 deg (0.1) to 27 deg (1.7): x1 =
    // 0.4712, slope = 1.6 / 0.4712 = 3.395, intercept = 1.7 - 1.6 = 0.1.
    return {x1, slope, y1 - x1 * slope};
}

} // namespace

void piecewise_build(piecewise_table *table, const double x[], const double y[])
{
    // Segment i spans x[i] to x[i + 1], so both arrays need count + 1 entries.
    for (int32_t i = 0; i < table->count; i++)
        table->segments[i] = segment_through(x[i], y[i], x[i + 1], y[i + 1]);
}

double piecewise_lookup(const piecewise_table *table, double x)
{
    x = model_limit(x, table->min_x, table->max_x);
    int32_t i = 0;
    // A value on a breakpoint takes the next segment; both lines meet there. Mach 0.92 walks past
    // 0.8 and 0.92 to segment 2, giving 0.025.
    while (x >= table->segments[i].upper_x) {
        if (++i >= table->count) {
            fatal_error("fallen off piece-wise table ", MODEL_P_PATH, __LINE__);
            return 0.0;
        }
    }
    return x * table->segments[i].slope + table->segments[i].intercept;
}

double uniform_lookup(const uniform_table *table, double x)
{
    // The callers limit x, but a NaN passes their limits: the index is held
    // to the table whatever it is.
    int32_t i = truncate_int32((x - table->min_x) * table->inverse_step);
    i = i < 0 ? 0 : (i >= table->count ? table->count - 1 : i);
    // The intercept is absolute, so the line is evaluated at x itself, not at an offset into the
    // segment.
    return x * table->segments[i].slope + table->segments[i].intercept;
}

void aero_tables_build()
{
    double alpha[LIFT_SEGMENTS + 1];
    for (int32_t i = 0; i <= LIFT_SEGMENTS; i++)
        alpha[i] = lift_alpha_degrees[i] * DEGREES_TO_RADIANS;
    piecewise_build(&lift_table, alpha, lift_values);
    piecewise_build(&drag_table, drag_mach, drag_values);
}

double lift_coefficient(double alpha)
{
    return piecewise_lookup(&lift_table, alpha);
}

double drag_coefficient_zero(double mach)
{
    return piecewise_lookup(&drag_table, mach);
}

void atmosphere_at(double altitude, double *density, double *speed_of_sound)
{
    double temperature, pressure; // Rankine, lbf/ft^2
    // Above 36089.2 ft temperature is constant and pressure falls exponentially; below,
    // temperature falls linearly and pressure follows a power of it.
    if (altitude >= 36089.2) {
        temperature = 389.970138528;
        pressure = 472.6773 * std::exp(-32.1741 * (altitude - 36089.2) / 669404.8253167248);
    } else {
        temperature = 518.67 - 0.00356616 * altitude;
        pressure = 2116.22 * std::pow(temperature * 0.0019280081747546608, 5.255912);
    }
    *density = pressure / (temperature * 1716.554061917388);
    *speed_of_sound = std::sqrt(temperature * 2403.175686684344);
}

void atmosphere_build_tables()
{
    // Each segment is fitted through the exact values at both of its 1000 ft ends, so the table
    // matches atmosphere_at at every multiple of 1000 ft.
    for (int32_t i = 0; i < ATMOSPHERE_SEGMENTS; i++) {
        const double h0 = ATMOSPHERE_STEP * i, h1 = ATMOSPHERE_STEP * (i + 1);
        double rho0, a0, rho1, a1;
        atmosphere_at(h0, &rho0, &a0);
        atmosphere_at(h1, &rho1, &a1);
        density_segments[i] = segment_through(h0, rho0, h1, rho1);
        sound_segments[i] = segment_through(h0, a0, h1, a1);
    }
}

void atmosphere_lookup(double altitude, double *density, double *speed_of_sound)
{
    altitude = model_limit(altitude, 0.0, ATMOSPHERE_TOP);
    *density = uniform_lookup(&density_table, altitude);
    *speed_of_sound = uniform_lookup(&sound_table, altitude);
}

void air_data_update(air_data *air, const flight_state *state, int32_t ground_contact)
{
    const double u = state->velocity[0], v = state->velocity[1], w = state->velocity[2];
    air->vt = vector_length(state->velocity);
    // vt takes the sign of u. qbar squares it and stays positive, but mach and eas turn negative
    // when moving backwards.
    if (u < 0.0)
        air->vt = -air->vt;
    air->alpha = u > 0.0 ? angle_of_vector(w, u) : 0.0;
    air->beta = ground_contact ? 0.0 : angle_of_vector(v, u);
    // position[2] grows downward, so altitude is its negative.
    air->altitude = -state->position[2];
    double speed_of_sound;
    atmosphere_lookup(air->altitude, &air->rho, &speed_of_sound);
    air->mach = air->vt / speed_of_sound;
    air->qbar = 0.5 * air->rho * air->vt * air->vt;
    // Both inputs are truncated first. vt 500.7 at 26500 ft gives 500 * 0.6495 = 324.75, which
    // truncates to 324.
    air->eas = equivalent_airspeed(truncate_int32(air->vt), truncate_int32(air->altitude));
}

double sqrt_density_ratio(int32_t altitude)
{
    // Negative altitudes also get 0.241, the 70000 ft entry.
    if (altitude < 0 || altitude > 69999)
        return 0.241;
    const int32_t i = altitude / 1000, r = altitude % 1000;
    // Weights by the remainder. 26500 ft gives i = 26 and r = 500, so 0.5 * 0.646 + 0.5 * 0.653 =
    // 0.6495.
    return (r * 0.001) * sqrt_density_ratio_table[i + 1] + ((1000 - r) * 0.001) * sqrt_density_ratio_table[i];
}

int32_t equivalent_airspeed(int32_t true_speed, int32_t altitude)
{
    return truncate_int32(true_speed * sqrt_density_ratio(altitude));
}

// The air around the player's aircraft: the standard atmosphere tabulated
// at flight start, the air data of each model sub-step, the square-root
// density-ratio table, and the lift-curve and zero-lift-drag tables of
// model 1. All are piece-wise linear tables.
#pragma once
#include <cstdint>

#include "source/models/models.h"

// On a segment y = x x slope + intercept, for x up to upper_x.
struct piecewise_segment {
    double upper_x, slope, intercept;
};

// Searched: the segments are walked from the first.
struct piecewise_table {
    int32_t count;
    double min_x, max_x;
    piecewise_segment *segments;
};

// Uniform: the segment is found from the step.
struct uniform_table {
    int32_t count;
    double min_x, max_x, step, inverse_step;
    piecewise_segment *segments;
};

// Fills the table's count segments from count + 1 breakpoints.
void piecewise_build(piecewise_table *table, const double x[], const double y[]);
// x limited to the table's range, then the segment's line; stepping past the
// last segment is fatal "fallen off piece-wise table ".
double piecewise_lookup(const piecewise_table *table, double x);
// The segment of trunc((x - minimum) / step), held to the table.
double uniform_lookup(const uniform_table *table, double x);

// The lift-curve and zero-lift-drag tables from their breakpoints.
void aero_tables_build();
double lift_coefficient(double alpha);
double drag_coefficient_zero(double mach);

// The US standard atmosphere at an altitude (ft): density (slug/ft^3) and
// speed of sound (ft/s).
void atmosphere_at(double altitude, double *density, double *speed_of_sound);
// Tabulates both every 1000 ft from 0 to 70000 ft.
void atmosphere_build_tables();
// Both from the tables, the altitude limited to 0..69999.99999 ft.
void atmosphere_lookup(double altitude, double *density, double *speed_of_sound);

// The air data of a flight state (beta is 0 while on the ground).
void air_data_update(air_data *air, const flight_state *state, int32_t ground_contact);

// The square root of the density ratio at an altitude (ft), interpolated
// every 1000 ft; 0.241 outside 0..69999 ft.
double sqrt_density_ratio(int32_t altitude);
// trunc(true speed x sqrt_density_ratio(altitude)).
int32_t equivalent_airspeed(int32_t true_speed, int32_t altitude);

// The player's engine under model 1: core and reheat spool, thrust from
// three Mach-by-altitude tables, fuel flow and burn with leaks, the "Fuel
// Low" warning, engine temperature, damage and fire, and the start, stop and
// extinguisher keys. Model 1 steps it once per sub-step.
#pragma once
#include <cstdint>

#include "source/models/models.h"

struct key_handler;

// Set: no fuel is burnt (quick starts and network games may set it).
extern int32_t infinite_fuel;

// The three thrust tables.
enum : int32_t { ENGINE_THRUST_IDLE = 0, ENGINE_THRUST_DRY = 1, ENGINE_THRUST_REHEAT = 2, ENGINE_THRUST_TABLES = 3 };

// Zeroes and fills the bilinear coefficients of every table cell.
void engine_build_thrust_grid();
// A table's thrust (lbf) at a Mach number and altitude (ft), limited to
// 0..2.199 and 0..69999 ft, from the cell's coefficients.
double engine_table_thrust(int32_t table, double mach, double altitude);

// Flight start: the core at lever fraction x (0 idle, 1 full), running, no
// damage or fire; nothing when keep is 1.
void engine_reset(engine_state *engine, double x, int32_t keep);
// One sub-step of h seconds: spool, reheat (the stored fraction), fuel,
// temperature, thrust, damage.
void engine_update(engine_state *engine, const air_data *air, double lever, double *reheat, double h);

double engine_get_fuel();
void engine_set_fuel(double fuel);

// The engine's laws, for the tests as much as for the engine.
double engine_demand(double lever);        // percent
double engine_spool_gain(double x);
double engine_spool_rate(double fraction, double lever);
double dry_flow(double x, double altitude);       // lb/s
double reheat_flow(double reheat, double altitude); // lb/s

// Keys: stop (only below 0.65 spool), start (only with fuel), fire
// extinguisher (Ctrl + F, while "Engine Fire" is set).
int32_t engine_stop_key(int32_t code, key_handler *node);
int32_t engine_start_key(int32_t code, key_handler *node);
int32_t engine_extinguisher_key(int32_t code, key_handler *node);

/*
 * Steps the player's engine once per sub-step. engine_update turns the lever into a core fraction
 * (spool 0.6 to 1.0 maps to core 0 to 1), builds reheat above the gate, burns fuel from
 * flight_model.mass.fuel, moves the temperature and blends thrust from three Mach-by-altitude
 * tables. Leak, damage, fire and afterburner failures are read from failure_flags, and the
 * fuel-low and fire bits are also written here. engine_build_thrust_grid must fill the
 * coefficients before any engine_table_thrust call, and engine_reset does this.
 */
#include "source/models/engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "library/maths/random.h"
#include "source/avionics/msgpanel.h"
#include "source/fxgloop.h"
#include "source/models/model_p.h"
#include "source/truncate.h"
#include "source/weapons/damage.h"

// Nonzero makes flow_at return zero, so the fuel mass stays put while the engine runs.
int32_t infinite_fuel;

namespace {

constexpr int32_t MACH_ROWS = 12;       // Mach 0, 0.2 .. 2.2
constexpr int32_t ALTITUDE_COLUMNS = 8; // 0, 10000 .. 70000 ft

// Thrust (lbf) by Mach row and altitude column.
const int32_t thrust_tables[ENGINE_THRUST_TABLES][MACH_ROWS][ALTITUDE_COLUMNS] = {
    {// idle
     {1060, 783, 565, 396, 261, 161, 100, 61},
     {635, 469, 338, 237, 156, 97, 60, 37},
     {60, 44, 32, 22, 15, 9, 6, 3},
     {-1020, -754, -544, -381, -251, -155, -96, -59},
     {-2200, -1626, -1173, -823, -541, -334, -207, -128},
     {-3500, -2587, -1866, -1309, -861, -532, -329, -203},
     {-4366, -3226, -2327, -1633, -1074, -664, -410, -253},
     {-5348, -3952, -2851, -2000, -1316, -813, -503, -310},
     {-6331, -4679, -3374, -2368, -1557, -962, -595, -367},
     {-7313, -5405, -3898, -2735, -1799, -1112, -687, -424},
     {-8296, -6131, -4422, -3103, -2041, -1261, -780, -481},
     {-9278, -6857, -4945, -3470, -2282, -1410, -872, -538}},
    {// maximum dry
     {18500, 12327, 7026, 3302, 2340, 1586, 0, 0},
     {18500, 12515, 7410, 3656, 2470, 1662, 0, 0},
     {18500, 12703, 7820, 3882, 2600, 1887, 0, 0},
     {18500, 12891, 8230, 4218, 2840, 2263, 0, 0},
     {18500, 13079, 8640, 4815, 3250, 2788, 0, 0},
     {18500, 13268, 9050, 6152, 4360, 3558, 0, 0},
     {18500, 13451, 9562, 6812, 5041, 3949, 0, 0},
     {18500, 13634, 10167, 7592, 5846, 4411, 0, 0},
     {18500, 13817, 10865, 8492, 6775, 4945, 0, 0},
     {18500, 14000, 11657, 9111, 7829, 5549, 0, 0},
     {18500, 14183, 12541, 10652, 9006, 6225, 0, 0},
     {18500, 14368, 13519, 11912, 10307, 6972, 0, 0}},
    {// maximum reheat
     {29100, 21825, 14528, 9567, 5573, 2833, 0, 0},
     {29100, 22116, 14614, 9894, 5696, 3201, 0, 0},
     {29100, 22407, 14871, 10061, 6064, 3492, 0, 0},
     {29100, 22698, 15300, 10678, 6678, 3973, 0, 0},
     {29100, 22989, 15900, 11541, 7538, 4860, 0, 0},
     {29100, 23280, 16800, 12652, 8643, 5800, 0, 0},
     {29100, 23571, 17615, 14009, 9994, 6515, 0, 0},
     {29100, 23862, 18730, 15614, 11590, 7146, 0, 0},
     {29100, 24153, 20017, 17465, 13432, 7862, 0, 0},
     {29100, 24444, 21475, 19562, 14540, 8656, 0, 0},
     {29100, 24735, 23104, 21907, 16000, 9584, 0, 0},
     {29100, 25026, 24735, 24498, 17800, 10800, 0, 0}}};

// value(M, A) = (k0 M + k1) A + k2 M + k3 for each cell (rows 1..11, row i
// between Mach rows i - 1 and i; columns 0..6).
double thrust_grid[ENGINE_THRUST_TABLES][MACH_ROWS][ALTITUDE_COLUMNS - 1][4];

// Fuel flow (lb/s): from idle to full at sea level and at 36000 ft.
struct flow_law {
    double sea_low, sea_high, high_low, high_high;
};
constexpr flow_law DRY_FLOW = {0.028, 3.361, 0.028, 0.847};
// Reheat's low ends equal dry's high ends, so the flow has no jump when reheat starts.
constexpr flow_law REHEAT_FLOW = {3.361, 17.206, 0.847, 5.703};

// Below this mass, fuel_burn posts "Fuel Low" once and sets the fuel-low bit.
constexpr double FUEL_LOW_LEVEL = 650.0; // lb
constexpr int32_t ENGINE_MESSAGE_PRIORITY = 3, ENGINE_MESSAGE_TICKS = 400;
// The core's lever is clamped to this value, so the core alone demands at most 0.76 x 64.94 =
// 49.35 percent.
constexpr double GATE = 0.76;            // the lever's reheat gate

int32_t failed(uint8_t byte, uint8_t bit)
{
    return failure_flags[byte] & bit;
}

// Example: DRY_FLOW, x 0.5, 18000 ft gives sea 1.6945, high 0.4375 and a result of 1.066 lb/s.
// Altitude is held to 40000 ft, so above 36000 ft the line runs past the high value.
double flow_at(const flow_law &law, double x, double altitude)
{
    if (infinite_fuel)
        return 0.0;
    altitude = model_limit(altitude, 0.0, 40000.0);
    const double sea = law.sea_low + (law.sea_high - law.sea_low) * x;
    const double high = law.high_low + (law.high_high - law.high_low) * x;
    return sea + (high - sea) * altitude * 2.7777777777777776e-05;
}

// With the leak failure set, the factor chases its target at 20 percent of the gap per second.
// Once it is within 0.1, a new target of 1.0 plus random_rand() % 20 tenths is drawn. Without the
// failure, both sit at 1.
void fuel_leak(engine_state *engine, double h)
{
    if (!failed(FAILURE_FUEL_LEAK_BYTE, FAILURE_FUEL_LEAK_BIT)) {
        engine->leak_factor = 1.0;
        engine->leak_target = 1.0;
    } else if (std::fabs(engine->leak_target - engine->leak_factor) <= 0.1) {
        engine->leak_target = 1.0 + (random_rand() % 20) * 0.1;
    } else {
        engine->leak_factor += (engine->leak_target - engine->leak_factor) * 0.2 * h;
    }
}

void fuel_burn(engine_state *engine, double altitude, double reheat, double h)
{
    fuel_leak(engine, h);
    double &fuel = flight_model.mass.fuel;
    if (engine->spool >= 0.6) {
        engine->fuel_flow = reheat > 0.0 ? reheat_flow(reheat, altitude)
                                         : dry_flow((engine->spool - 0.6) * 2.5, altitude);
        engine->fuel_flow *= engine->leak_factor;
    } else if (!engine->running && fuel <= 0.0) {
        engine->fuel_flow -= engine->fuel_flow * 0.3 * h * engine->leak_factor;
    } else {
        // Below idle, the idle flow scales with spool / 0.6, so spool 0.3 burns half of it.
        engine->fuel_flow = dry_flow(0.0, altitude) * engine->spool * 1.6666666666666665 * engine->leak_factor;
    }
    fuel -= engine->fuel_flow * h;
    if (fuel < FUEL_LOW_LEVEL && !failed(FAILURE_FUEL_LOW_BYTE, FAILURE_FUEL_LOW_BIT)) {
        message_panel_print("Fuel Low", ENGINE_MESSAGE_PRIORITY, ENGINE_MESSAGE_TICKS);
        failure_flags[FAILURE_FUEL_LOW_BYTE] |= FAILURE_FUEL_LOW_BIT;
    }
    // Running dry stops the engine, and engine_start_key does nothing until the fuel is above
    // zero.
    if (fuel < 0.0) {
        fuel = 0.0;
        engine->running = 0;
    }
}

void engine_fire(engine_state *engine, double h)
{
    // A deadline of 0 means none, so the first fire call draws one. The crash check comes before
    // the extinguisher check and also runs while extinguishing, so a fire put out too late still
    // ends the flight.
    if (engine->fire_deadline == 0.0)
        engine->fire_deadline = game_time + (random_rand() % 50 + 10) * 200.0;
    if (game_time > engine->fire_deadline) {
        flight_end_request(FLIGHT_END_CRASH);
        flight_model.landing_outcome = LANDING_ENGINE_FIRE;
    }
    if (!engine->extinguishing) {
        engine->temperature += (1100.0 - engine->temperature) * 0.1 * h;
    } else if (game_time > engine->extinguisher_start + 400.0) {
        failure_flags[FAILURE_ENGINE_FIRE_BYTE] &= (uint8_t)~FAILURE_ENGINE_FIRE_BIT;
        engine->extinguishing = 0;
        engine->fire_deadline = 0.0;
    }
    // Growth by 0.4 percent of the gap to 1.0 lets the damage approach 1 without passing it.
    if (random_rand() % 10 == 1)
        engine->damage_level += (1.0 - engine->damage_level) * 0.004;
}

// The checks run in priority order: fire first, then a stopped engine cooling toward 0, then
// damage heating toward 1000, then the normal target.
void engine_temperature(engine_state *engine, double reheat, double h)
{
    if (failed(FAILURE_ENGINE_FIRE_BYTE, FAILURE_ENGINE_FIRE_BIT)) {
        engine_fire(engine, h);
    } else if (!engine->running) {
        engine->temperature -= engine->temperature * 0.01 * h;
    } else if (failed(FAILURE_ENGINE_DAMAGE_BYTE, FAILURE_ENGINE_DAMAGE_BIT)) {
        engine->temperature += (1000.0 - engine->temperature) * 0.08 * h;
    } else {
        const double target = reheat > 0.0 ? 900.0 : 700.0;
        engine->temperature += (target - engine->temperature) * 0.05 * h;
    }
}

// The reheat fraction follows the lever once the core is at full speed; a
// failure lets it die away.
void reheat_spool(const engine_state *engine, double core, double lever, double *reheat, double h)
{
    // With an afterburner, damage or fire failure, reheat decays 30 percent per second instead of
    // following the lever.
    if (lever < GATE || engine->spool <= 0.98) {
        *reheat = 0.0;
    } else if (failed(FAILURE_AFTERBURNER_BYTE, FAILURE_AFTERBURNER_BIT) ||
               failed(FAILURE_ENGINE_DAMAGE_BYTE, FAILURE_ENGINE_DAMAGE_BIT) ||
               failed(FAILURE_ENGINE_FIRE_BYTE, FAILURE_ENGINE_FIRE_BIT)) {
        *reheat -= *reheat * 0.3 * h;
    } else {
        // The spool law runs on core plus reheat (0..2, halved to 0..1) with the unclamped lever.
        // Example: core 1, reheat 0 and lever 1 give current 50, demand 100 and rate 2, so reheat
        // first grows at 2 per second.
        double r = core + *reheat;
        r = r + engine_spool_rate(r * 0.5, lever) * h;
        *reheat = r - core;
    }
}

// Each pull moves the spool toward idle (0.6) at random_rand() % 2200 thousandths per second, and
// the first pull adds the damage level. Both pulls can act in one call.
void engine_damage(engine_state *engine, double h)
{
    if (engine->damage_level > 0.0)
        engine->spool -= (engine->spool - 0.6) * ((random_rand() % 2200) + engine->damage_level * 1000.0) * 0.001 * h;
    if (failed(FAILURE_ENGINE_DAMAGE_BYTE, FAILURE_ENGINE_DAMAGE_BIT))
        engine->spool -= (engine->spool - 0.6) * (random_rand() % 2200) * 0.001 * h;
}

} // namespace

// The 0.0005 is 1 / (0.2 x 10000), the cell's Mach-by-altitude area. Row 0 stays zero and is never
// read, since lookups use rows 1..11.
void engine_build_thrust_grid()
{
    std::memset(thrust_grid, 0, sizeof thrust_grid);
    for (int32_t t = 0; t < ENGINE_THRUST_TABLES; t++) {
        for (int32_t i = 1; i < MACH_ROWS; i++) {
            const double m0 = (i - 1) * 0.2, m1 = i * 0.2;
            for (int32_t c = 0; c < ALTITUDE_COLUMNS - 1; c++) {
                const double a0 = 10000.0 * c, a1 = 10000.0 * (c + 1);
                const double f00 = thrust_tables[t][i - 1][c], f01 = thrust_tables[t][i - 1][c + 1];
                const double f10 = thrust_tables[t][i][c], f11 = thrust_tables[t][i][c + 1];
                double *k = thrust_grid[t][i][c];
                k[0] = (f11 - f01 - f10 + f00) * 0.0005;
                k[1] = (m1 * (f01 - f00) - m0 * (f11 - f10)) * 0.0005;
                k[2] = (a1 * (f10 - f00) - a0 * (f11 - f01)) * 0.0005;
                k[3] = (a1 * (m1 * f00 - m0 * f10) - a0 * (m1 * f01 - m0 * f11)) * 0.0005;
            }
        }
    }
}

double engine_table_thrust(int32_t table, double mach, double altitude)
{
    altitude = model_limit(altitude, 0.0, 69999.0);
    mach = model_limit(mach, 0.0, 2.199);
    // A NaN passes the limits: the cell indexes are held to the grid.
    const int32_t column = std::clamp(truncate_int32(altitude / 10000.0), 0, ALTITUDE_COLUMNS - 2);
    // Example: Mach 0.5 at 25000 ft gives column 2 and row 3, the cell between Mach 0.4 and 0.6.
    // The 2.199 limit truncates to 10, which gives row 11.
    const int32_t row = std::clamp(truncate_int32(mach / 0.2) + 1, 1, MACH_ROWS - 1);
    const double *k = thrust_grid[table][row][column];
    return (k[0] * mach + k[1]) * altitude + k[2] * mach + k[3];
}

// x of 0 gives a thrust of 1060, the idle table's Mach 0 sea-level value. The grid is rebuilt on
// every reset that is not kept.
void engine_reset(engine_state *engine, double x, int32_t keep)
{
    if (keep == 1)
        return;
    engine->spool = 0.4 * x + 0.6;
    engine->thrust = (engine->spool - 0.6) * 2.5 * 33450.0 + 1060.0;
    engine->fuel_flow = dry_flow((engine->spool - 0.6) * 2.5, 0.0);
    engine->spare = 0.0;
    engine->temperature = 0.0;
    engine->damage_level = 0.0;
    engine->fire_deadline = 0.0;
    engine->running = 1;
    engine->extinguishing = 0;
    engine->state_bits &= (uint8_t)~1u;
    engine_build_thrust_grid();
}

void engine_update(engine_state *engine, const air_data *air, double lever, double *reheat, double h)
{
    // A stopped engine still runs fuel_burn, so the flow decays, and engine_temperature, so it
    // cools.
    if (!engine->running) {
        engine->spool -= engine->spool * 0.1 * h;
        engine->thrust = 0.0;
        *reheat = 0.0;
        fuel_burn(engine, air->altitude, *reheat, h);
        engine_temperature(engine, *reheat, h);
        return;
    }
    // Below the gate the reheat of this step counts as none.
    const double step_reheat = (*reheat > 0.0 && lever < GATE) ? 0.0 : *reheat;
    double core = (engine->spool - 0.6) * 2.5;
    // Example: lever at the gate and core 0 give demand 49.35, gain 0.1234 and a rate of 0.122 per
    // second.
    core = core + engine_spool_rate(core * 0.5, model_limit(lever, 0.0, GATE)) * h;
    engine->spool = 0.4 * core + 0.6;
    // step_reheat was taken before this update, so the thrust below uses the previous reheat
    // value.
    reheat_spool(engine, core, lever, reheat, h);
    fuel_burn(engine, air->altitude, *reheat, h);
    engine_temperature(engine, *reheat, h);
    engine->spare = 0.0;
    engine->state_bits &= (uint8_t)~1u;

    const double dry = engine_table_thrust(ENGINE_THRUST_DRY, air->mach, air->altitude);
    if (step_reheat > 0.0) {
        const double full = engine_table_thrust(ENGINE_THRUST_REHEAT, air->mach, air->altitude);
        engine->thrust = dry + (full - dry) * std::min(step_reheat, 1.0);
    } else {
        const double idle = engine_table_thrust(ENGINE_THRUST_IDLE, air->mach, air->altitude);
        engine->thrust = idle + (dry - idle) * model_limit((engine->spool - 0.6) * 2.5, 0.0, 1.0);
    }
    // Damage is applied after thrust, so its spool loss shows from the next step.
    engine_damage(engine, h);
}

double engine_get_fuel()
{
    return flight_model.mass.fuel;
}

void engine_set_fuel(double fuel)
{
    flight_model.mass.fuel = fuel;
}

// Both lines give about 50 at lever 0.77, and lever 1 gives 100.
double engine_demand(double lever)
{
    return lever <= 0.77 ? lever * 64.94 : lever * 217.38 - 117.38;
}

// The gain is continuous: 25 gives 1.0 and 50 gives 0.1 on the middle line.
double engine_spool_gain(double x)
{
    if (x <= 25.0)
        return 1.0;
    if (x >= 50.0)
        return 0.1;
    return 1.9 - 0.036 * x;
}

// Both values are in percent. When both are at or above 50, the rate is a proportional chase. When
// only demand is above 50, the current chases 60, so it crosses 50 and the first case takes over.
// When only the current is above 50, it falls toward 40 likewise. When both are below 50, the gap
// is scaled by engine_spool_gain, so large gaps close slowly.
double engine_spool_rate(double fraction, double lever)
{
    const double current = fraction * 100.0, demand = engine_demand(lever);
    if (demand >= 50.0 && current >= 50.0)
        return (demand - current) * 0.04;
    if (demand >= 50.0)
        return (60.0 - current) * engine_spool_gain(60.0 - current) * 0.02;
    if (current >= 50.0)
        return (40.0 - current) * 0.06;
    return (demand - current) * engine_spool_gain(demand - current) * 0.02;
}

double dry_flow(double x, double altitude)
{
    return flow_at(DRY_FLOW, model_limit(x, 0.0, 1.0), altitude);
}

double reheat_flow(double reheat, double altitude)
{
    return flow_at(REHEAT_FLOW, model_limit(reheat, 0.0, 1.0), altitude);
}

// Spool 0.65 is core fraction 0.125. All three keys return 1.
int32_t engine_stop_key(int32_t, key_handler *)
{
    if (flight_model.engine.spool < 0.65)
        flight_model.engine.running = 0;
    return 1;
}

int32_t engine_start_key(int32_t, key_handler *)
{
    if (flight_model.mass.fuel > 0.0)
        flight_model.engine.running = 1;
    return 1;
}

// Requiring that no extinguishing is under way keeps repeated presses from restarting the timer
// that engine_fire checks.
int32_t engine_extinguisher_key(int32_t, key_handler *)
{
    engine_state &engine = flight_model.engine;
    if ((failure_flags[FAILURE_ENGINE_FIRE_BYTE] & FAILURE_ENGINE_FIRE_BIT) && !engine.extinguishing) {
        engine.extinguisher_start = game_time;
        engine.extinguishing = 1;
    }
    return 1;
}

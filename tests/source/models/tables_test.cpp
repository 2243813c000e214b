// The model's tables and laws at the values that matter: the atmosphere's
// two branches and its tabulation, the density ratio, the lift and drag
// clamps, the thrust grid at its corners and between them, the engine's
// demand, gain and fuel flow, and the one conversion of doubles to integers.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "support/flight_reference.h"
#include "source/models/atmos.h"
#include "source/models/engine.h"
#include "source/truncate.h"

namespace {

TEST(ModelTruncate, TruncatesTowardZeroAndSaturates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int32_t out;
    } cases[] = {{2.9, 2},          {-2.9, -2},         {0.0, 0},           {nan, 0},
                 {-nan, 0},         {inf, INT32_MAX},   {-inf, INT32_MIN},  {2147483647.9, INT32_MAX},
                 {2147483648.0, INT32_MAX}, {-2147483648.9, INT32_MIN}, {-2147483649.0, INT32_MIN},
                 {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {-2147483647.5, -2147483647}};
    for (const auto &c : cases)
        EXPECT_EQ(truncate_int32(c.in), c.out) << c.in;
}

TEST(ModelAtmosphere, TheStratosphereBeginsAt36089Point2Feet)
{
    double rho_low, a_low, rho_high, a_high;
    atmosphere_at(36089.1, &rho_low, &a_low);
    atmosphere_at(36089.2, &rho_high, &a_high);
    // Above: the isothermal layer at 389.970138528 R and 472.6773 lbf/ft^2.
    EXPECT_DOUBLE_EQ(a_high, std::sqrt(389.970138528 * 2403.175686684344));
    EXPECT_DOUBLE_EQ(rho_high, 472.6773 / (389.970138528 * 1716.554061917388));
    // Below: the lapse rate; the two branches meet within the rounding of
    // their constants.
    EXPECT_DOUBLE_EQ(a_low, std::sqrt((518.67 - 0.00356616 * 36089.1) * 2403.175686684344));
    EXPECT_NEAR(a_low / a_high, 1.0, 1e-6);
    EXPECT_NEAR(rho_low / rho_high, 1.0, 1e-5);
}

TEST(ModelAtmosphere, AgreesWithTheStandardAtmosphere)
{
    // Sea level, 10000 ft, 36089 ft and 60000 ft of the US standard
    // atmosphere (slug/ft^3, ft/s).
    const struct {
        double feet, density, sound;
    } rows[] = {{0, 0.0023769, 1116.45}, {10000, 0.0017556, 1077.39}, {36089, 0.00070612, 968.08},
                {60000, 0.00022372, 968.08}};
    for (const auto &row : rows) {
        double density, sound;
        atmosphere_at(row.feet, &density, &sound);
        EXPECT_NEAR(density / row.density, 1.0, 2e-4) << row.feet;
        EXPECT_NEAR(sound / row.sound, 1.0, 1e-4) << row.feet;
    }
}

TEST(ModelAtmosphere, TheTablesJoinTheAtmosphereEvery1000Feet)
{
    atmosphere_build_tables();
    for (int32_t feet = 0; feet <= 69000; feet += 1000) {
        double rho, a, table_rho, table_a;
        atmosphere_at(feet, &rho, &a);
        atmosphere_lookup(feet, &table_rho, &table_a);
        EXPECT_NEAR(table_rho, rho, 1e-15 * rho) << feet;
        EXPECT_NEAR(table_a, a, 1e-12 * a) << feet;
        // Between the points: the straight line of the reference.
        const double between = feet + 377.25;
        long double ref_rho, ref_a;
        flight_reference::atmosphere_tabulated(between, &ref_rho, &ref_a);
        atmosphere_lookup(between, &table_rho, &table_a);
        EXPECT_NEAR(table_rho, (double)ref_rho, 1e-13 * table_rho) << between;
        EXPECT_NEAR(table_a, (double)ref_a, 1e-13 * table_a) << between;
    }
    // Beyond the tables the altitude is held to them.
    double high_rho, high_a, top_rho, top_a;
    atmosphere_lookup(90000, &high_rho, &high_a);
    atmosphere_lookup(69999.99999, &top_rho, &top_a);
    EXPECT_EQ(high_rho, top_rho);
    double low_rho, low_a, zero_rho, zero_a;
    atmosphere_lookup(-500, &low_rho, &low_a);
    atmosphere_lookup(0, &zero_rho, &zero_a);
    EXPECT_EQ(low_rho, zero_rho);
    // A NaN passes the limits but not the table's bounds.
    double nan_rho, nan_a;
    atmosphere_lookup(std::numeric_limits<double>::quiet_NaN(), &nan_rho, &nan_a);
    EXPECT_TRUE(std::isnan(nan_rho));
}

TEST(ModelAtmosphere, DensityRatioRoot)
{
    const struct {
        int32_t feet;
        double ratio;
    } rows[] = {{0, 1.0},       {500, 0.9925},  {1000, 0.985},   {26000, 0.653},  {26500, 0.6495},
                {69999, 0.241 * 0.999 + 0.246 * 0.001}, {70000, 0.241}, {-1, 0.241}, {INT32_MIN, 0.241}};
    for (const auto &row : rows)
        EXPECT_NEAR(sqrt_density_ratio(row.feet), row.ratio, 1e-15) << row.feet;
    EXPECT_EQ(equivalent_airspeed(1000, 500), 992);
    EXPECT_EQ(equivalent_airspeed(-1000, 500), -992);
}

TEST(ModelAeroTables, LiftAndDragAreClampedToTheirTables)
{
    aero_tables_build();
    constexpr double DEG = 0.01745329251994444;
    EXPECT_NEAR(lift_coefficient(0.0), 0.1, 1e-15);
    EXPECT_NEAR(lift_coefficient(27 * DEG), 1.7, 1e-15);
    EXPECT_NEAR(lift_coefficient(-20 * DEG), -1.6, 1e-15);
    EXPECT_NEAR(lift_coefficient(13.5 * DEG), 0.9, 1e-15);
    // Beyond 90 degrees: the top of the table, 0.001 below 90 degrees.
    const double top = 0.3 * (90 * DEG - 1.569796326795) / (45 * DEG);
    EXPECT_NEAR(lift_coefficient(100 * DEG), top, 1e-15);
    EXPECT_NEAR(lift_coefficient(1e9), top, 1e-15);
    EXPECT_NEAR(lift_coefficient(-100 * DEG), 0.0, 1e-12);
    EXPECT_NEAR(drag_coefficient_zero(12.0), 0.045, 1e-15);
    EXPECT_NEAR(drag_coefficient_zero(0.8), 0.02, 1e-15);
    EXPECT_NEAR(drag_coefficient_zero(0.96), 0.034, 1e-15);
    EXPECT_NEAR(drag_coefficient_zero(-3.0), 0.02, 1e-15);
    for (double alpha = -2.0; alpha <= 2.0; alpha += 0.0137)
        EXPECT_NEAR(lift_coefficient(alpha), (double)flight_reference::lift(alpha), 1e-14) << alpha;
    for (double mach = 0.0; mach <= 11.0; mach += 0.0173)
        EXPECT_NEAR(drag_coefficient_zero(mach), (double)flight_reference::drag_zero(mach), 1e-15) << mach;
}

TEST(ModelThrust, TheGridGivesTheTablesAtTheirCorners)
{
    engine_build_thrust_grid();
    // Idle, maximum dry and maximum reheat at Mach 0 .. 2.0, 0 .. 60000 ft.
    const double sea_level[3] = {1060, 18500, 29100};
    for (int32_t table = 0; table < ENGINE_THRUST_TABLES; table++) {
        EXPECT_NEAR(engine_table_thrust(table, 0.0, 0.0), sea_level[table], 1e-9);
        for (int32_t row = 0; row <= 10; row++)
            for (int32_t column = 0; column <= 6; column++) {
                const double mach = row * 0.2, feet = column * 10000.0;
                EXPECT_NEAR(engine_table_thrust(table, mach, feet),
                            (double)flight_reference::thrust(table, mach, feet), 1e-9)
                    << table << " " << mach << " " << feet;
            }
    }
    EXPECT_NEAR(engine_table_thrust(ENGINE_THRUST_IDLE, 2.0, 60000.0), -780, 1e-9);
    EXPECT_NEAR(engine_table_thrust(ENGINE_THRUST_REHEAT, 1.4, 30000.0), 15614, 1e-9);
}

TEST(ModelThrust, BilinearBetweenTheCorners)
{
    engine_build_thrust_grid();
    // Mach 0.5 at 5000 ft: the middle of 18500, 12703, 18500 and 12891.
    EXPECT_NEAR(engine_table_thrust(ENGINE_THRUST_DRY, 0.5, 5000.0), (18500 + 12703 + 18500 + 12891) / 4.0, 1e-9);
    // Above 60000 ft the dry and reheat tables have no values; idle a little.
    EXPECT_NEAR(engine_table_thrust(ENGINE_THRUST_DRY, 0.5, 65000.0), 0.0, 1e-9);
    EXPECT_NEAR(engine_table_thrust(ENGINE_THRUST_REHEAT, 1.9, 61000.0), 0.0, 1e-9);
    EXPECT_NEAR(engine_table_thrust(ENGINE_THRUST_IDLE, 0.0, 65000.0), 80.5, 1e-9);
    // Held to Mach 2.199 and 69999 ft.
    EXPECT_EQ(engine_table_thrust(ENGINE_THRUST_IDLE, 3.0, 90000.0),
              engine_table_thrust(ENGINE_THRUST_IDLE, 2.199, 69999.0));
    EXPECT_EQ(engine_table_thrust(ENGINE_THRUST_DRY, -1.0, -100.0), engine_table_thrust(ENGINE_THRUST_DRY, 0.0, 0.0));
    for (double mach = 0.0; mach < 2.3; mach += 0.071)
        for (double feet = 0.0; feet < 72000.0; feet += 2371.0)
            for (int32_t table = 0; table < ENGINE_THRUST_TABLES; table++)
                EXPECT_NEAR(engine_table_thrust(table, mach, feet), (double)flight_reference::thrust(table, mach, feet),
                            1e-8)
                    << table << " " << mach << " " << feet;
    // A NaN cannot pick a cell outside the grid.
    EXPECT_TRUE(std::isnan(engine_table_thrust(ENGINE_THRUST_DRY, std::numeric_limits<double>::quiet_NaN(), 0.0)));
}

TEST(ModelEngineLaws, DemandGainAndFlow)
{
    EXPECT_NEAR(engine_demand(0.0), 0.0, 1e-12);
    EXPECT_NEAR(engine_demand(0.76), 49.3544, 1e-12);
    EXPECT_NEAR(engine_demand(0.77), 50.0038, 1e-12);
    EXPECT_NEAR(engine_demand(1.0), 100.0, 1e-12);
    EXPECT_EQ(engine_spool_gain(25.0), 1.0);
    EXPECT_EQ(engine_spool_gain(50.0), 0.1);
    EXPECT_NEAR(engine_spool_gain(40.0), 0.46, 1e-15);
    // At idle with an idle lever the core is steady; full dry demand pulls it
    // up, and above 50 % a lever below the gate brings it back.
    EXPECT_EQ(engine_spool_rate(0.0, 0.0), 0.0);
    EXPECT_GT(engine_spool_rate(0.2, 0.76), 0.0);
    EXPECT_NEAR(engine_spool_rate(0.6, 0.5), (40.0 - 60.0) * 0.06, 1e-12);
    EXPECT_NEAR(engine_spool_rate(0.4, 1.0), (60.0 - 40.0) * 1.0 * 0.02, 1e-12);
    EXPECT_NEAR(engine_spool_rate(0.2, 0.5), (0.5 * 64.94 - 20.0) * 0.02, 1e-12);
    EXPECT_NEAR(engine_spool_rate(0.1, 0.76), (0.76 * 64.94 - 10.0) * (1.9 - 0.036 * (0.76 * 64.94 - 10.0)) * 0.02,
                1e-12);
    EXPECT_NEAR(engine_spool_rate(0.7, 1.0), (100.0 - 70.0) * 0.04, 1e-12);

    EXPECT_NEAR(dry_flow(0.0, 0.0), 0.028, 1e-15);
    EXPECT_NEAR(dry_flow(1.0, 0.0), 3.361, 1e-15);
    EXPECT_NEAR(dry_flow(1.0, 36000.0), 0.847, 1e-15);
    EXPECT_NEAR(dry_flow(2.0, 36000.0), 0.847, 1e-15);
    EXPECT_NEAR(dry_flow(1.0, 50000.0), dry_flow(1.0, 40000.0), 1e-15);
    EXPECT_NEAR(reheat_flow(1.0, 0.0), 17.206, 1e-15);
    EXPECT_NEAR(reheat_flow(0.5, 36000.0), 0.847 + (5.703 - 0.847) * 0.5, 1e-15);
    infinite_fuel = 1;
    EXPECT_EQ(dry_flow(1.0, 0.0), 0.0);
    EXPECT_EQ(reheat_flow(1.0, 0.0), 0.0);
    infinite_fuel = 0;
}

} // namespace

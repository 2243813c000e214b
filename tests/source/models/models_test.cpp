// The flight model's front end: the start of a flight, the published
// values, the step in the crash view and on a gunner's machine, the mass
// counter, placing the aircraft, and the fatal checks.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "source/apnet/apnet.h"
#include "source/avionics/avionics.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/models/atmos.h"
#include "source/models/model_p.h"
#include "source/models/touchdown.h"
#include "source/weapons/apweapon.h"

namespace {

// World positions count 256ths of a foot, so one foot is 256 units: 10 * FOOT is 2560, and a climb
// of 10 ft/s is published as 10 * 256 * 60 per minute.
constexpr int32_t FOOT = 256;
// A map coordinate used for both x and z in nearly every start, so each flight begins from the
// same point of the faked world.
constexpr int32_t MIDDLE = 0x4000000;

// Every test begins from model_test_reset's neutral globals and fakes; tests that loop over cases
// call it again per case, so the gameflow state, gear state and pods one case sets do not carry
// into the next.
class ModelFrontEnd : public testing::Test {
  protected:
    void SetUp() override { model_test_reset(); }
};

// "FATAL *** <text> (\source\models\<module>:<line>)".
#define MODELS_FATAL(text, module) "FATAL \\*\\*\\* " text " \\(\\\\source\\\\models\\\\" module ":[0-9]+\\)"

TEST_F(ModelFrontEnd, StartOnTheGroundOrFlying)
{
    // Altitude in 256ths of a foot, the quick-start switch, and the expected ground contact,
    // forward velocity and gear state.
    const struct {
        int32_t feet_256ths;
        int32_t quick;
        int32_t contact;
        double u;
        int32_t gear;
    } cases[] = {
        {0, 0, 1, 0.0, GEAR_DOWN},
        {5 * FOOT, 0, 1, 0.0, GEAR_UP},       // on the ground, but above the gear's 3 ft
        {2 * FOOT, 0, 1, 0.0, GEAR_DOWN},
        {11 * FOOT, 0, 0, 510.0, GEAR_UP},
        {11 * FOOT, 1, 0, 595.0, GEAR_UP},
        {10 * FOOT, 0, 0, 510.0, GEAR_UP},    // exactly 10 ft counts as flying
        {10 * FOOT - 1, 0, 1, 0.0, GEAR_UP},
    };
    for (const auto &c : cases) {
        model_test_reset();
        gameflow_state = c.quick ? GAMEFLOW_QUICK_START : GAMEFLOW_SINGLE;
        model_test_start(MIDDLE, MIDDLE, c.feet_256ths);
        const flight_model_state &fm = flight_model;
        EXPECT_EQ(fm.ground_contact, c.contact) << c.feet_256ths;
        EXPECT_EQ(fm.state.velocity[0], c.u) << c.feet_256ths;
        EXPECT_EQ(gear_state, c.gear) << c.feet_256ths;
        EXPECT_EQ(fm.engine.spool, c.quick ? 1.0 : 0.6);
        EXPECT_EQ(fm.controls.power, c.quick ? 1.0 : 0.0);
        EXPECT_EQ(fm.engine.running, 1);
        EXPECT_EQ(fm.mass.fuel, 6972.0);
        EXPECT_EQ(fm.mass.weight, 6972.0 + 19020.0);
    }
}

// The start turns toward the waypoint: one due east gives the binary angle 0x40000000, a quarter
// of the 2^32 turn, which is pi/2 in the model's radians. After one step the published heading
// must still be within 0x100000 of east.
TEST_F(ModelFrontEnd, TheStartHeadsForTheFirstWaypoint)
{
    model_test_waypoint(MIDDLE + 5000 * FOOT, MIDDLE); // due east
    model_test_start(MIDDLE, MIDDLE, 10000 * FOOT);
    EXPECT_EQ(flight_start.heading, 0x40000000);
    EXPECT_EQ(flight_start.pitch, 0);
    EXPECT_NEAR(flight_model.state.heading, M_PI / 2, 1e-9);
    model_test_step();
    EXPECT_NEAR(player_heading, 0x40000000, 0x100000);

    // No waypoint: heading north.
    model_test_reset();
    model_test_start(MIDDLE, MIDDLE, 10000 * FOOT);
    EXPECT_EQ(flight_start.heading, 0);
    EXPECT_EQ(flight_model.state.heading, 0.0);
}

// Slot 0 holding a centre tank adds 2004 lb to the start fuel, and slot 5 holding wing tanks adds
// 4940; both together add the sum, 6944.
TEST_F(ModelFrontEnd, FittedTanksFillTheStartFuel)
{
    const struct {
        int32_t centre, wings;
        double fuel;
    } cases[] = {{0, 0, 6972}, {1, 0, 6972 + 2004}, {0, 1, 6972 + 4940}, {1, 1, 6972 + 6944}};
    for (const auto &c : cases) {
        model_test_reset();
        sensor_slots[0].pod_kind = c.centre ? POD_CENTRE_TANK : POD_NONE;
        sensor_slots[5].pod_kind = c.wings ? POD_WING_TANKS : POD_NONE;
        model_test_start(MIDDLE, MIDDLE, 0);
        EXPECT_EQ(flight_model.mass.fuel, c.fuel);
    }
}

// aircraft_mass_update clamps fuel to what the fitted tanks hold. With none fitted, 8000 falls to
// the 6972 of the internal tanks. With the centre tank, 8000.5 is below the 8976 limit and stays,
// while 9000 is cut to 8976.
TEST_F(ModelFrontEnd, FuelBeyondTheFittedTanksGoesAtTheNextMassUpdate)
{
    model_test_start(MIDDLE, MIDDLE, 0);
    mass_state &mass = flight_model.mass;
    mass.fuel = 8000.0;
    aircraft_mass_update(&mass);
    EXPECT_EQ(mass.fuel, 6972.0);
    sensor_slots[0].pod_kind = POD_CENTRE_TANK; // room for 2004 lb more
    mass.fuel = 8000.5;
    aircraft_mass_update(&mass);
    EXPECT_EQ(mass.fuel, 8000.5);
    mass.fuel = 9000.0;
    aircraft_mass_update(&mass);
    EXPECT_EQ(mass.fuel, 8976.0);
    // The stores count unless weapons are unlimited.
    world.stores_mass = 1500.0f;
    aircraft_mass_update(&mass);
    EXPECT_EQ(mass.weight, 8976.0 + 19020.0 + 1500.0);
    weapons_unlimited = 1;
    aircraft_mass_update(&mass);
    EXPECT_EQ(mass.weight, 8976.0 + 19020.0);
}

// models_output turns the model's state into the program's integer and cockpit values, and
// controls_update must run first for the gear state to count. The fuel 8000.25 gives 8000 whole
// pounds, 6972 internal with 1028 external, and 80002 tenths (truncated). A flow of 0.5 is
// published as 1800, which is 0.5 x 3600. A negative down-velocity reads as a climb.
TEST_F(ModelFrontEnd, PublishedValues)
{
    gear_state = GEAR_DOWN;
    model_test_start(MIDDLE, MIDDLE, 0);
    flight_model_state &fm = flight_model;
    fm.mass.fuel = 8000.25;
    fm.engine.fuel_flow = 0.5;
    fm.engine.spool = 0.9;
    fm.engine.temperature = 640.5;
    fm.controls.reheat = 1.3;
    fm.state.ned_velocity[2] = -10.0; // climbing 10 ft/s
    fm.state.rate_dot[1] = 0.5;
    fm.state.rate_dot[2] = -0.25;
    fm.air.vt = 337.5;
    fm.air.eas = 300.0;
    fm.air.alpha = 0.1;
    fm.air.mach = -0.2;
    fm.air.g_force = 2.5;
    fm.air.altitude = 100.0;
    controls_update();
    models_output();
    EXPECT_EQ(player_fuel, 8000);
    EXPECT_EQ(player_fuel_internal, 6972);
    EXPECT_EQ(player_fuel_external, 1028);
    EXPECT_EQ(player_fuel_tenths, 80002);
    EXPECT_EQ(player_fuel_flow, 1800);
    EXPECT_EQ(player_climb_rate, 10 * 256 * 60);
    EXPECT_EQ(player_airspeed, 200);
    EXPECT_EQ(player_airspeed_copy, 200.0);
    EXPECT_EQ(player_on_ground, 1);
    // The items are: Mach clamped at 0, the yaw acceleration in degrees, altitude, true airspeed
    // in knots (x 0.5924, about 1/1.688), alpha in degrees scaled by 11930465 binary units per
    // degree, equivalent airspeed, temperature and g. The radar altitude reads 5 ft lower with the
    // gear down: 100 ft gives 95 * 256.
    const double *data = cockpit_flight_data;
    EXPECT_EQ(data[0], 0.0); // Mach not below 0
    EXPECT_DOUBLE_EQ(data[1], -0.25 * 57.29577951307857);
    EXPECT_DOUBLE_EQ(data[2], 90.0);
    EXPECT_DOUBLE_EQ(data[3], 100.0);
    EXPECT_DOUBLE_EQ(data[4], 337.5 * 0.5924170616113744);
    EXPECT_DOUBLE_EQ(data[7], data[4]);
    EXPECT_DOUBLE_EQ(data[6], 0.1 * 57.29577951307857 * 11930465.0);
    EXPECT_DOUBLE_EQ(data[8], 300.0 * 0.5924170616113744);
    EXPECT_DOUBLE_EQ(data[9], 640.5);
    EXPECT_DOUBLE_EQ(data[10], 2.5);
    EXPECT_DOUBLE_EQ(data[13], 95.0 * 256.0); // 5 ft less with the gear down
    gear_state = GEAR_UP;
    controls_update();
    models_output();
    EXPECT_DOUBLE_EQ(cockpit_flight_data[13], 100.0 * 256.0);
    // 650.9 lb is below the internal capacity, so it all counts as internal and truncates to 650.
    fm.mass.fuel = 650.9;
    models_output();
    EXPECT_EQ(player_fuel_internal, 650);
    EXPECT_EQ(player_fuel_external, 0);
}

// The indicated airspeed the instruments and the flight data page read
// (item 9) is the true airspeed (item 8) scaled by the root of the density
// ratio; checked against the standard atmosphere's own densities where a
// player flew: 730 kt true reads less indicated the higher he flies (true
// above 1.3 x indicated at 19,000 ft).
TEST_F(ModelFrontEnd, IndicatedAirspeedFollowsTheAtmosphere)
{
    double sea_density, sound;
    atmosphere_at(0.0, &sea_density, &sound);
    constexpr double TRUE_FEET_PER_SECOND = 1232.25; // 730 kt
    // Starts above any possible ratio, so the first altitude always passes the descending check.
    double previous = 2.0;
    for (int32_t feet : {5345, 9133, 19260}) {
        SCOPED_TRACE(feet);
        model_test_start(MIDDLE, MIDDLE, feet * FOOT);
        flight_model_state &fm = flight_model;
        fm.state.velocity[0] = TRUE_FEET_PER_SECOND;
        fm.state.velocity[1] = fm.state.velocity[2] = 0.0;
        air_data_update(&fm.air, &fm.state, 0);
        models_output();
        double density;
        // position[2] points down, so its negation is the altitude handed to the atmosphere.
        atmosphere_at(-fm.state.position[2], &density, &sound);
        const double expected = std::sqrt(density / sea_density);
        const double ratio = cockpit_flight_data[8] / cockpit_flight_data[7];
        EXPECT_NEAR(ratio, expected, 0.01);
        EXPECT_LT(ratio, previous);
        previous = ratio;
    }
    // 1/previous is true over indicated at the highest altitude, where it must exceed 1.3.
    EXPECT_GT(1.0 / previous, 1.3) << "true over indicated at 19,260 ft";
}

TEST_F(ModelFrontEnd, ThePositionAndMatrixReachTheWorld)
{
    model_test_start(MIDDLE, MIDDLE, 10000 * FOOT);
    const int32_t at[3] = {MIDDLE + 77, MIDDLE - 1234, 9000 * FOOT + 5};
    // Heading 0x40000000 is east; the speed of 500 ft, as world units, must come back entirely
    // along world x.
    models_set_state(at, 0x40000000, 0, 0, 500 * FOOT, 0, 0); // heading east, level
    models_output();
    EXPECT_EQ(player_position->x, at[0]);
    EXPECT_EQ(player_position->z, at[1]);
    EXPECT_EQ(player_position->altitude, at[2]);
    // Rows right, forward, up in (x, z, altitude): east-bound, right is
    // south, forward east, up up.
    const matrix3 &m = player_position->matrix;
    // Matrix entries are fractions scaled by 0x7fffffff, and a tolerance of 2 allows for rounding
    // in the conversion from doubles.
    EXPECT_NEAR(m.m[0][1], -0x7fffffff, 2);
    EXPECT_NEAR(m.m[1][0], 0x7fffffff, 2);
    EXPECT_NEAR(m.m[2][2], 0x7fffffff, 2);
    EXPECT_NEAR(player_heading, 0x40000000, 2);
    int32_t velocity[3];
    models_get_world_velocity(velocity);
    EXPECT_NEAR(velocity[0], 500 * FOOT, 1);
    EXPECT_NEAR(velocity[1], 0, 1);
    EXPECT_NEAR(velocity[2], 0, 1);
}

// In the crash view a step must leave the flight state byte-for-byte unchanged and must neither
// move the object nor update the tree, so the published x stays put.
TEST_F(ModelFrontEnd, TheCrashViewFreezesTheModel)
{
    model_test_start(MIDDLE, MIDDLE, 10000 * FOOT);
    model_test_step();
    const flight_state before = flight_model.state;
    const int32_t moves = world.moves, updates = world.tree_updates, x = player_position->x;
    view_mode = VIEW_CRASH;
    for (int32_t i = 0; i < 5; i++)
        model_test_step();
    EXPECT_EQ(std::memcmp(&before, &flight_model.state, sizeof before), 0);
    EXPECT_EQ(world.moves, moves);
    EXPECT_EQ(world.tree_updates, updates);
    EXPECT_EQ(player_position->x, x);
}

// On a gunner's machine a step leaves the dynamics untouched, yet the output still runs (fuel 5000
// is published), the object moves once, collision tests run and the tree is updated. Switching
// back to pilot makes the next step change the state.
TEST_F(ModelFrontEnd, AGunnersMachineRunsOutputsAndChecksUnstepped)
{
    // Static, so player_object still points at live storage after the test returns.
    static obj_instance aircraft;
    player_object = &aircraft;
    model_test_start(MIDDLE, MIDDLE, 10000 * FOOT);
    control_mode = CONTROL_GUNNER;
    const flight_state before = flight_model.state;
    const int32_t moves = world.moves, tests = world.point_tests + world.segment_tests;
    flight_model.mass.fuel = 5000.0;
    model_test_step();
    EXPECT_EQ(std::memcmp(&before, &flight_model.state, sizeof before), 0);
    EXPECT_EQ(world.moves, moves + 1);
    EXPECT_EQ(player_fuel, 5000);
    EXPECT_GT(world.point_tests + world.segment_tests, tests);
    EXPECT_EQ(world.tree_updates, 1);
    control_mode = CONTROL_PILOT;
    model_test_step();
    EXPECT_NE(std::memcmp(&before, &flight_model.state, sizeof before), 0);
}

// The start writes one debriefing position; 104 further outputs add two more, one per 52 outputs.
TEST_F(ModelFrontEnd, DebriefPositionsEvery52ndOutput)
{
    model_test_start(MIDDLE, MIDDLE, 10000 * FOOT);
    EXPECT_EQ(world.position_records, 1); // the start
    for (int32_t i = 0; i < 104; i++)
        models_output();
    EXPECT_EQ(world.position_records, 3);
}

// The counter resets to 8500; after adding 250, one step up and two steps down leave it 120 below
// 8750.
TEST_F(ModelFrontEnd, MassCounter)
{
    models_mass_count_reset();
    EXPECT_EQ(player_mass_count, 8500);
    models_mass_count_add(250);
    models_mass_count_up();
    models_mass_count_down();
    models_mass_count_down();
    EXPECT_EQ(player_mass_count, 8500 + 250 - 120);
}

// Binary angles 0x20000000, 0x08000000 and -0x04000000 are pi/4, pi/16 and -pi/32. A climb of 20
// ft comes out as velocity[2] = -20 because the axis points down. Euler angles are rebuilt from
// the quaternion, which checks that the two agree.
TEST_F(ModelFrontEnd, SetStatePutsTheAircraftAtANewState)
{
    model_test_start(MIDDLE, MIDDLE, 10000 * FOOT);
    flight_model_state &fm = flight_model;
    fm.controls.power = 0.9;
    const int32_t at[3] = {MIDDLE, MIDDLE, 2000 * FOOT};
    models_set_state(at, 0x20000000, 0x08000000, -0x04000000, 400 * FOOT, 20 * FOOT, 50);
    EXPECT_EQ(fm.controls.power, 0.0); // no throttle axis: the lever is pulled back
    EXPECT_EQ(fm.controls.reheat, 0.5);
    EXPECT_EQ(fm.engine.spool, 0.99);
    EXPECT_EQ(fm.state.velocity[0], 400.0);
    EXPECT_EQ(fm.state.velocity[2], -20.0);
    EXPECT_EQ(fm.state.position[2], -2000.0);
    EXPECT_NEAR(fm.state.heading, M_PI / 4, 1e-12);
    EXPECT_NEAR(fm.state.pitch, M_PI / 16, 1e-12);
    EXPECT_NEAR(fm.state.roll, -M_PI / 32, 1e-12);
    double heading, pitch, roll, m[3][3];
    quaternion_to_euler(m, fm.state.quaternion, &heading, &pitch, &roll);
    EXPECT_NEAR(heading, M_PI / 4, 1e-12);
    EXPECT_NEAR(pitch, M_PI / 16, 1e-12);
    EXPECT_NEAR(roll, -M_PI / 32, 1e-12);

    // With a collective control, models_set_state keeps the lever's power and sets zero reheat and
    // spool 0.8.
    prefs_set_int("Collective control", 1);
    fm.controls.power = 0.9;
    models_set_state(at, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(fm.controls.power, 0.9);
    EXPECT_EQ(fm.controls.reheat, 0.0);
    EXPECT_EQ(fm.engine.spool, 0.8);
}

// models_reposition restarts heading north, level at 86400/256 = 337.5 ft/s, the airspeed 200 kt.
// Reheat at 100 becomes 1.0. Map z feeds position[0], the model's north axis, so it holds (MIDDLE
// + 2000)/256.
TEST_F(ModelFrontEnd, RepositionRestartsLevelAt200Knots)
{
    model_test_start(MIDDLE, MIDDLE, 10000 * FOOT);
    cockpit_data.reheat = 100;
    models_reposition(MIDDLE + 1000, MIDDLE + 2000, 5000 * FOOT);
    const flight_model_state &fm = flight_model;
    EXPECT_EQ(fm.state.velocity[0], 86400.0 / 256.0);
    EXPECT_EQ(fm.state.heading, 0.0);
    EXPECT_EQ(fm.controls.reheat, 1.0);
    EXPECT_EQ(fm.state.position[0], (MIDDLE + 2000) / 256.0);
}

TEST_F(ModelFrontEnd, PlacingOnACarrierIsRelativeToIt)
{
    // Static so aircraft.local and player_object outlive the test.
    static obj_instance aircraft;
    static obj_position deck_place;
    player_object = &aircraft;
    aircraft.local = &deck_place;
    model_test_start(MIDDLE, MIDDLE, 0);

    // Without a carrier the world point is taken as it stands.
    models_place_player(MIDDLE + 10, MIDDLE + 20, 30);
    EXPECT_EQ(player_position->x, MIDDLE + 10);
    EXPECT_EQ(player_position->altitude, 30);

    // A carrier heading east; the slot 100 ft ahead and 60 ft up on it.
    world.mobile_is_carrier = true;
    world.user.flags = DRONE_FLAG_ON_DECK;
    // The carrier's matrix faces east; the deck place is 100 ft forward and 60 ft up in the
    // carrier's frame, so the aircraft ends 100 ft east of the carrier at 60 ft altitude.
    world.carrier.position = {MIDDLE, MIDDLE, 0, {{{0, -0x7fffffff, 0}, {0x7fffffff, 0, 0}, {0, 0, 0x7fffffff}}}};
    deck_place = {0, 100 * FOOT, 60 * FOOT, {{{0x7fffffff, 0, 0}, {0, 0x7fffffff, 0}, {0, 0, 0x7fffffff}}}};
    models_place_player(0, 0, 0);
    EXPECT_EQ(player_position->x, MIDDLE + 100 * FOOT);
    EXPECT_EQ(player_position->z, MIDDLE);
    EXPECT_EQ(player_position->altitude, 60 * FOOT);
    // Multiplying two 0x7fffffff fractions loses one unit, so forward reads 0x7ffffffe.
    EXPECT_EQ(player_position->matrix.m[1][0], 0x7ffffffe); // forward: east
}

// Both release angles are 0 whatever the state, so neither one holds back a release.
TEST_F(ModelFrontEnd, ReleaseAnglesNeverBlockARelease)
{
    EXPECT_EQ(models_release_angle_a(), 0.0);
    EXPECT_EQ(models_release_angle_b(), 0.0);
}

// With model_id 2, which no entry point accepts, each one stops the process with exit code 10 and
// a fatal message naming the operation. debug_init runs inside the child so the message reaches
// the checked output.
TEST(ModelFrontEndDeath, AnUnknownModelIdIsFatal)
{
    const struct {
        void (*call)();
        const char *text;
    } cases[] = {
        {[] { model_test_start(MIDDLE, MIDDLE, 0); }, "Invalid Model Id - for initialise"},
        {[] { model_test_step(); }, "Invalid Model Id - for update"},
        {[] { models_reset(); }, "Invalid Model Id - for reset"},
        {[] { models_set_fuel(2130.0); }, "Invalid Model Id - for set_fuel"},
        {[] { models_reposition(MIDDLE, MIDDLE, 0); }, "Invalid Model Id - for reposition"},
        {[] { models_release_angle_a(); }, "Invalid Model Id - for set model variables"},
        {[] { models_check_id(); }, "Invalid Model Id - for set model variables"},
    };
    for (const auto &c : cases) {
        EXPECT_EXIT(
            {
                debug_init();
                model_test_reset();
                model_id = 2;
                c.call();
            },
            testing::ExitedWithCode(10),
            std::string("FATAL \\*\\*\\* ") + c.text + " \\(\\\\source\\\\models\\\\models:[0-9]+\\)");
    }
    // Model 0 answers none of the model-1 operations.
    EXPECT_EXIT(
        {
            debug_init();
            model_test_reset();
            model_id = MODEL_ID_DIRECT;
            models_set_fuel(2130.0);
        },
        testing::ExitedWithCode(10), MODELS_FATAL("Invalid Model Id - for set_fuel", "models"));
}

// Fuel of -700 lb against the 19020 base gives 18320 lb, which the mass update rejects as a fatal
// error.
TEST(ModelFrontEndDeath, WeightBelowTheMinimumIsFatal)
{
    EXPECT_EXIT(
        {
            debug_init();
            model_test_reset();
            model_test_start(MIDDLE, MIDDLE, 0);
            flight_model.mass.fuel = -700.0;
            aircraft_mass_update(&flight_model.mass);
        },
        testing::ExitedWithCode(10),
        MODELS_FATAL("Model weight has dropped below minimum possible - now 18320.000000 lbs! Did your wings just "
                     "fall off\\?",
                     "model_p"));
}

// A table whose range reaches beyond its last segment.
void look_beyond_a_short_table()
{
    // A one-segment table whose range is 0 to 2; looking up 1.5 goes past the segment's end, which
    // stops the process.
    piecewise_segment segment = {1.0, 1.0, 0.0};
    const piecewise_table table = {1, 0.0, 2.0, &segment};
    piecewise_lookup(&table, 1.5);
}

TEST(ModelFrontEndDeath, FallingOffAPiecewiseTableIsFatal)
{
    EXPECT_EXIT(
        {
            debug_init();
            look_beyond_a_short_table();
        },
        testing::ExitedWithCode(10), MODELS_FATAL("fallen off piece-wise table ", "model_p"));
}

} // namespace

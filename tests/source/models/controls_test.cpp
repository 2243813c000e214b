// The controls as the model takes them each step: the throttle lever's gate
// between dry power and reheat, the analogue lever, the stick's squared
// pitch, the gear and brake flags; and the engine and throttle keys.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "library/config/prefs.h"
#include "library/system/key.h"
#include "source/control.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/models/engine.h"
#include "source/weapons/damage.h"

namespace {

constexpr int32_t SCAN_EQUALS = 0x0D, SCAN_MINUS = 0x0C;

class ModelControls : public testing::Test {
  protected:
    void SetUp() override
    {
        model_test_reset();
        model_test_start(0x4000000, 0x4000000, 10000 * 256);
        control_type = 1; // keyboard: the throttle value is a rate
        control_throttle_axis = 0;
        frame_dt = 0.05;
    }

    // One step with the raise key, the lower key or neither held (the key's
    // value is full scale, as the keyboard axis reaches after 160 ticks).
    double press(int32_t direction)
    {
        world.keys_down[SCAN_EQUALS] = direction > 0;
        world.keys_down[SCAN_MINUS] = direction < 0;
        model_throttle = direction > 0 ? 0x7fffffff : (direction < 0 ? -0x7fffffff : 0);
        controls_update();
        return flight_model.controls.power;
    }

    double hold(int32_t direction, int32_t steps)
    {
        double lever = 0.0;
        for (int32_t i = 0; i < steps; i++)
            lever = press(direction);
        return lever;
    }
};

TEST_F(ModelControls, TheThrottleGateStopsAHeldKeyEitherSideOfReheat)
{
    flight_model.controls.power = 0.0;
    EXPECT_DOUBLE_EQ(hold(+1, 40), 0.74); // holding from idle stops below the gate
    EXPECT_DOUBLE_EQ(press(0), 0.74);
    EXPECT_DOUBLE_EQ(press(+1), 0.76); // a fresh press jumps onto it
    EXPECT_DOUBLE_EQ(hold(+1, 10), 1.0); // and holding then runs to full reheat
    EXPECT_DOUBLE_EQ(hold(-1, 10), 0.78); // holding down from full stops above it
    EXPECT_DOUBLE_EQ(press(0), 0.78);
    EXPECT_DOUBLE_EQ(press(-1), 0.76); // a fresh press puts it on the gate
    EXPECT_DOUBLE_EQ(hold(-1, 30), 0.0); // and holding runs to idle
}

TEST_F(ModelControls, ALeverLeftJustBelowTheGateMovesOntoIt)
{
    // The raise rule looks at the key of the previous step only: released at
    // 0.74, the next step with no key finds the lever in 0.73..0.75 and puts
    // it on the gate as a fresh press would.
    flight_model.controls.power = 0.0;
    hold(+1, 40);
    EXPECT_DOUBLE_EQ(press(0), 0.74);
    EXPECT_DOUBLE_EQ(press(0), 0.76);
}

TEST_F(ModelControls, TheLeverMovesByTheRateTimesTheFrame)
{
    flight_model.controls.power = 0.2;
    world.keys_down[SCAN_EQUALS] = true;
    model_throttle = 0x40000000; // half rate
    controls_update();
    EXPECT_DOUBLE_EQ(flight_model.controls.power, 0.2 + 0.5 * 0.05);
}

TEST_F(ModelControls, AnAnalogueLeverReadsTheAxisAsUnsignedHalfScale)
{
    control_type = 2;
    control_throttle_axis = 1;
    const struct {
        int32_t axis;
        double lever;
    } cases[] = {{0, 0.0}, {0x40000000, 0.25}, {0x7fffffff, 0x7fffffff / 4294967296.0}, {(int32_t)0x80000000, 0.5},
                 {-1, 4294967295.0 / 4294967296.0}};
    for (const auto &c : cases) {
        model_throttle = c.axis;
        controls_update();
        EXPECT_DOUBLE_EQ(flight_model.controls.power, c.lever) << c.axis;
    }
    // With the keyboard chosen the axis is a rate again.
    control_type = 1;
    flight_model.controls.power = 0.5;
    model_throttle = 0;
    controls_update();
    EXPECT_DOUBLE_EQ(flight_model.controls.power, 0.5);
}

TEST_F(ModelControls, StickPitchIsSquaredWithItsSign)
{
    const struct {
        double roll, pitch, yaw;
        double roll_out, pitch_out, yaw_out;
    } cases[] = {{0.5, 0.5, 0.5, 0.5, 0.25, 0.5},
                 {-0.5, -0.5, -0.25, -0.5, -0.25, -0.25},
                 {1.0, -1.0, 1.0, 1.0, -1.0, 1.0}};
    for (const auto &c : cases) {
        model_test_stick(c.roll, c.pitch, c.yaw);
        controls_update();
        EXPECT_NEAR(flight_model.controls.roll, c.roll_out, 1e-9);
        EXPECT_NEAR(flight_model.controls.pitch, c.pitch_out, 1e-9);
        EXPECT_NEAR(flight_model.controls.yaw, c.yaw_out, 1e-9);
    }
    // The full negative word is held to -1.
    model_roll = (int32_t)0x80000000;
    model_heading = (int32_t)0x80000000;
    controls_update();
    EXPECT_EQ(flight_model.controls.roll, -1.0);
    EXPECT_EQ(flight_model.controls.yaw, 1.0);
}

TEST_F(ModelControls, GearAndBrakeFlagsFollowTheUserDrone)
{
    const struct {
        int32_t gear, airbrake, wheelbrake;
        uint8_t flags;
        int32_t gear_up_flag;
    } steps[] = {
        {GEAR_UP, AIRBRAKE_IN, 0, MODEL_FLAG_GEAR_UP | MODEL_FLAG_AIRBRAKE_IN, 1},
        {GEAR_LOWERING, AIRBRAKE_EXTENDING, 0, 0, 1}, // kept while the gear moves
        {GEAR_DOWN, AIRBRAKE_OUT, 1, MODEL_FLAG_GEAR_DOWN | MODEL_FLAG_AIRBRAKE_OUT | MODEL_FLAG_WHEEL_BRAKES, 0},
        {GEAR_RAISING, AIRBRAKE_RETRACTING, 0, 0, 0},
    };
    for (const auto &s : steps) {
        gear_state = s.gear;
        airbrake_state = s.airbrake;
        wheelbrake_on = s.wheelbrake;
        controls_update();
        EXPECT_EQ(flight_model.model_flags, s.flags) << s.gear;
        EXPECT_EQ(flight_model.gear_up_flag, s.gear_up_flag) << s.gear;
    }
    airbrake_angle = 0x20000000; // 45 degrees
    controls_update();
    EXPECT_NEAR(flight_model.air_brake_angle, 45 * 0.01745329251994444, 1e-15);
}

TEST_F(ModelControls, ThrottleKeysJumpToTheGateOrItsEnds)
{
    flight_model_state &fm = flight_model;
    fm.engine.spool = 0.9;
    throttle_key_up(0, nullptr);
    EXPECT_EQ(fm.controls.power, 0.75);
    fm.engine.spool = 0.99;
    throttle_key_up(0, nullptr);
    EXPECT_EQ(fm.controls.power, 1.0);
    fm.controls.reheat = 0.5;
    throttle_key_down(0, nullptr);
    EXPECT_EQ(fm.controls.power, 0.75);
    fm.controls.reheat = 0.0;
    throttle_key_down(0, nullptr);
    EXPECT_EQ(fm.controls.power, 0.0);
    // A stopped engine ignores the raise key; a throttle axis both keys.
    fm.engine.running = 0;
    throttle_key_up(0, nullptr);
    EXPECT_EQ(fm.controls.power, 0.0);
    fm.engine.running = 1;
    prefs_set_int("Collective control", 1);
    throttle_key_up(0, nullptr);
    EXPECT_EQ(fm.controls.power, 0.0);
    fm.controls.power = 0.6;
    throttle_key_down(0, nullptr);
    EXPECT_EQ(fm.controls.power, 0.6);
    prefs_set_int("Collective control", 0);
}

TEST_F(ModelControls, EngineKeys)
{
    engine_state &engine = flight_model.engine;
    engine.spool = 1.0;
    engine_stop_key(0, nullptr);
    EXPECT_EQ(engine.running, 1); // not at full power
    engine.spool = 0.6;
    engine_stop_key(0, nullptr);
    EXPECT_EQ(engine.running, 0);
    flight_model.mass.fuel = 0.0;
    engine_start_key(0, nullptr);
    EXPECT_EQ(engine.running, 0); // not without fuel
    flight_model.mass.fuel = 10.0;
    engine_start_key(0, nullptr);
    EXPECT_EQ(engine.running, 1);

    game_time = 5000;
    engine_extinguisher_key(0, nullptr);
    EXPECT_EQ(engine.extinguishing, 0); // no fire
    failure_flags[FAILURE_ENGINE_FIRE_BYTE] |= FAILURE_ENGINE_FIRE_BIT;
    engine_extinguisher_key(0, nullptr);
    EXPECT_EQ(engine.extinguishing, 1);
    EXPECT_EQ(engine.extinguisher_start, 5000.0);
    game_time = 6000;
    engine_extinguisher_key(0, nullptr);
    EXPECT_EQ(engine.extinguisher_start, 5000.0); // under way already
}

TEST_F(ModelControls, TheKeysAreBound)
{
    key_handlers_push_level();
    models_register_keys();
    const struct {
        int32_t code;
        key_callback callback;
    } bindings[] = {{0x100C, engine_stop_key},  {0x104A, engine_stop_key},  {0x100D, engine_start_key},
                    {0x104E, engine_start_key}, {0x400D, throttle_key_up},  {0x404E, throttle_key_up},
                    {0x400C, throttle_key_down}, {0x404A, throttle_key_down}, {0x2021, engine_extinguisher_key}};
    int32_t found = 0;
    for (key_handler *node = key_handlers; node && node->code != KEY_LEVEL; node = node->next)
        for (const auto &b : bindings)
            if (node->code == b.code) {
                EXPECT_EQ(node->callback, b.callback) << b.code;
                found++;
            }
    EXPECT_EQ(found, 9);
    key_handlers_pop_level();
}

} // namespace

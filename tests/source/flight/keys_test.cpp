// In-flight keys: the flight's own handlers, the display keys' pair that
// the shoulder views shadowed, the camera letters, and the power window.
#include <gtest/gtest.h>

#include "flight_fixture.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/keypoll.h"
#include "source/weapons/damage.h"

namespace {

void post(int32_t code)
{
    input_event event{};
    event.type = EV_KEY;
    event.code = code;
    event_post(&event);
}

struct KeysTest : testing::Test {
    void SetUp() override
    {
        input_discard_pending();
        key_handlers_push_level();
        hotkeys_register_all();
        keys_seen.clear();
        game_mode = GAME_SINGLE;
        time_accel = 1;
        exit_question = 0;
        view_mode = VIEW_COCKPIT;
        autoland_active = 0;
        failure_flags[FAILURE_ELECTRIC_BYTE] = 0;
        game_time = 0;
    }
    void TearDown() override { key_handlers_pop_level(); }
};

TEST_F(KeysTest, FlightLoopKeysReachTheirHandlers)
{
    post(KEY_CODE_TAB);
    post(KEY_CODE_TAB);
    keypoll_dispatch();
    EXPECT_EQ(time_accel, 4);
    post(KEY_CODE_CTRL_Q);
    keypoll_dispatch();
    EXPECT_EQ(exit_question, 1);
}

TEST_F(KeysTest, ShiftAlt9And0StayDisplayKeys)
{
    post(0x500a);
    post(0x500b);
    post(0x000a);
    post(0x200b);
    post(0x5009);
    keypoll_dispatch();
    std::vector<int32_t> want = {0x500a | FLIGHT_TEST_DISPLAY_MARK, 0x500b | FLIGHT_TEST_DISPLAY_MARK,
                                 0x000a | FLIGHT_TEST_SHOULDER_MARK, 0x200b | FLIGHT_TEST_SHOULDER_MARK,
                                 0x5009 | FLIGHT_TEST_DISPLAY_MARK};
    EXPECT_EQ(keys_seen, want);
}

TEST_F(KeysTest, CameraLettersTakeOnlyTheHotKeysTheyShare)
{
    struct row {
        int32_t view, autoland, code, camera;
    };
    // J, C, N and Shift+N are hot keys and camera keys alike; Z is only the
    // camera's; the free camera has no Ctrl letters, so Ctrl+J jettisons.
    for (row r : {row{VIEW_FREE, 0, 0x24, 1}, row{VIEW_FREE, 0, 0x2024, 0}, row{VIEW_FREE, 0, 0x4031, 1},
                  row{VIEW_FREE, 0, 0x2e, 1}, row{VIEW_FREE, 0, 0x2c, 0}, row{VIEW_FREE, 0, 0x1024, 0},
                  row{VIEW_FREE, 0, 0x102d, 0}, row{VIEW_FREE, 0, 0x21, 0}, row{VIEW_PARKED, 0, 0x31, 1},
                  row{VIEW_PARKED, 0, 0x2024, 1}, row{VIEW_PARKED, 1, 0x31, 0}, row{VIEW_PARKED, 1, 0x2024, 0},
                  row{VIEW_COCKPIT, 0, 0x24, 0}, row{VIEW_CHASE, 0, 0x2e, 0}}) {
        view_mode = r.view;
        autoland_active = r.autoland;
        EXPECT_EQ(keypoll_camera_letter(r.code), r.camera) << r.view << " " << std::hex << r.code;
    }
    // Alt+X still asks the exit question in the free camera.
    view_mode = VIEW_FREE;
    post(KEY_CODE_ALT_X);
    keypoll_dispatch();
    EXPECT_EQ(exit_question, 1);
    // A Ctrl letter reaches its hot key in the free camera, not in the
    // parked one, where it turns the camera.
    key_add_handler(0x202c, [](int32_t code, key_handler *) {
        keys_seen.push_back(code);
        return int32_t{1};
    });
    post(0x202c);
    keypoll_dispatch();
    view_mode = VIEW_PARKED;
    post(0x202c);
    keypoll_dispatch();
    EXPECT_EQ(keys_seen, std::vector<int32_t>{0x202c});
}

TEST_F(KeysTest, ElectricPowerWindow)
{
    failure_flags[FAILURE_ELECTRIC_BYTE] |= FAILURE_ELECTRIC_BIT;
    electric_fail_time[0] = electric_fail_time[1] = 1000;
    struct row {
        int32_t time, powered;
    };
    for (row r : {row{1000, 0}, row{3000, 0}, row{3001, 1}, row{120999, 1}, row{121000, 0}, row{500000, 0}}) {
        game_time = r.time;
        EXPECT_EQ(electric_keys_powered(), r.powered) << r.time;
    }
    // Without power the reserved keys work (Tab), the others are dropped.
    game_time = 1500;
    post(0x000a);
    post(KEY_CODE_TAB);
    keypoll_dispatch();
    EXPECT_TRUE(keys_seen.empty());
    EXPECT_EQ(time_accel, 2);
    failure_flags[FAILURE_ELECTRIC_BYTE] = 0;
}

TEST_F(KeysTest, PauseOutsideSinglePlayerAndTheFreezeOption)
{
    game_mode = GAME_DEATH_MATCH;
    EXPECT_EQ(pause_key(KEY_CODE_P, nullptr), 1); // returns at once
    freeze_pause_option = 1;
    debug_freeze = 0;
    pause_key(KEY_CODE_P, nullptr);
    EXPECT_EQ(debug_freeze, 1);
    pause_key(KEY_CODE_P, nullptr);
    EXPECT_EQ(debug_freeze, 0);
    freeze_pause_option = 0;
    EXPECT_EQ(pause_fade_level(50), 0x7fffffff / 2);
    EXPECT_EQ(pause_fade_level(49), (int32_t)(49LL * 0x7fffffff / 100));
}

} // namespace

// The player's aircraft as a drone: the choice of the drone at flight start,
// the rebuilt object and its part list, the gear and air brake over time
// and by key, wheel contact, damage smoke and haze.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "drone_fixture.h"
#include "library/network/netnode.h"
#include "library/debug/fatal.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/drone/ship.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/sound/stepev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

namespace {

// Tests the player-aircraft code in userdr. This covers how userdr_init picks and wires up the
// flown drone, and how userdr_set and userdr_build_part_list rebuild its object. It also covers
// the gear and air-brake state machines, driven by their key handlers and per-frame functions,
// plus wheel contact, damage smoke and trail haze. Effects are observed through world_log, which
// records calls such as free, build, smoke, haze, sound and message, so tests clear it before the
// step they check. Inputs are globals such as gear_state, airbrake_state, player_airspeed,
// frame_dt_fixed and time_accel, set directly before each call.
constexpr int32_t DEGREE = 11930465;
// A frame of 20 ticks.
constexpr int32_t TENTH_SECOND = 214748364;

class UserDrone : public DroneTest {
protected:
    void SetUp() override
    {
        DroneTest::SetUp();
        // Clears the height, gear lights and climb rate, so wheel-contact input from an earlier
        // test cannot leak in.
        cockpit_data = cockpit_data_record{};
    }
    // A mission whose first drone flies as the player's aircraft.
    drone *fly()
    {
        // Sets user_drone directly to the first of two allied drones, without userdr_init, so the
        // gear and brake tests run without init's other wiring.
        task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
        user_drone = t->first_drone;
        return user_drone;
    }
    // Frames until the gear state is reached (at most limit).
    int32_t frames_until(int32_t state, int32_t limit = 1000)
    {
        // The count includes the frame that reaches the state, and -1 means the limit passed
        // first. A later call carries on from wherever the gear then stands.
        for (int32_t n = 1; n <= limit; n++) {
            userdr_gear_frame();
            if (gear_state == state)
                return n;
        }
        return -1;
    }
    std::vector<int32_t> sounds() const
    {
        std::vector<int32_t> out;
        // The first value of each logged sound call, in the order the calls were made.
        for (const drone_call &c : world_log.of("sound"))
            out.push_back(c.values[0]);
        return out;
    }
};

TEST_F(UserDrone, SinglePlayerFliesTheFirstDroneOfTheFirstTask)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    task_with(TASK_UNKNOWN, SIDE_ENEMY, 1);
    // Both brakes start out engaged, to show that userdr_init releases them.
    airbrake_state = AIRBRAKE_OUT;
    wheelbrake_on = 1;
    // Even in a single-player game, the player index picks which net_player_table entry gets
    // filled in.
    net_self_index = 2;
    userdr_init();
    drone *d = t->first_drone;
    EXPECT_EQ(user_drone, d);
    EXPECT_EQ(d->network_player, 0);
    EXPECT_EQ(airbrake_state, AIRBRAKE_IN);
    EXPECT_EQ(wheelbrake_on, 0);
    EXPECT_EQ(player_object, &d->object);
    EXPECT_EQ(player_position, &d->position);
    EXPECT_EQ(d->target, &designated_target);
    EXPECT_EQ(d->object.local, &ship_player_placement);
    EXPECT_EQ(d->object.shape, USERDR_SHAPE);
    EXPECT_EQ(net_player_table[2].flown, d);
    // drone_key holds the task number in its upper 16 bits and the drone's index, here 0, in the
    // lower bits.
    EXPECT_EQ(net_player_table[2].drone_key, t->number << 16);
    // The player index sits in bits 8 to 15 of flags, as the network test reads back with >> 8 &
    // 0xFF.
    EXPECT_EQ(net_player_table[2].flags, 2u << 8);
}

TEST_F(UserDrone, WithoutADroneASinglePlayerGameIsFatal)
{
    for (bool with_task : {false, true}) {
        // EXPECT_EXIT runs the block in a child process. Both an empty task list and a task with
        // no drones must end with code 10 and the fatal message naming userdr.
        EXPECT_EXIT(
            {
                debug_init();
                if (with_task)
                    task_alloc();
                userdr_init();
            },
            ExitedWithCode(10), "FATAL \\*\\*\\* No user drone set \\(\\\\source\\\\drone\\\\userdr:[0-9]+\\)")
            << with_task;
    }
}

TEST_F(UserDrone, NetworkGamesFlyTheLeadNumberedByThePlayerIndex)
{
    task *first = task_with(TASK_UNKNOWN, SIDE_ALLIED, 3);
    task *second = task_with(TASK_UNKNOWN, SIDE_ENEMY, 3);
    (void)second;
    // A death-match game with player index 1. Such games give each player the lead of that number
    // in the first task.
    game_mode = GAME_DEATH_MATCH;
    net_self_index = 1;
    net_active = 1;
    // This machine is node 1 of the channel, named.
    const uint8_t other[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x10, 0};
    const uint8_t own[NET_ADDRESS_SIZE] = {0, 0, 0, 0, 127, 0, 0, 1, 0x20, 0};
    // Registers another node and this machine's own node, so userdr_init can take the player's
    // name from node 1.
    net_register_sender(other);
    net_mark_self(own);
    net_node_set_name(1, "BLUE");
    userdr_init();
    // Every node is dropped once init is done, so the registered addresses do not remain for later
    // tests.
    for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
        net_drop_node(i);
    // Index 1 flies the second drone of the first task, and its index appears in the low bits of
    // drone_key.
    drone *d = first->first_drone->next;
    EXPECT_EQ(user_drone, d);
    EXPECT_EQ(task_user(), first);
    EXPECT_EQ(d->network_player, 1);
    EXPECT_EQ(net_player_table[1].drone_key, (first->number << 16) | 1);
    EXPECT_EQ(net_player_table[1].flown, d);
    EXPECT_STREQ(net_player_table[1].name, "BLUE");
    EXPECT_EQ(net_player_table[1].flags >> 8 & 0xFF, 1u);
}

TEST_F(UserDrone, NetworkGamesWithoutTheirDroneSetNone)
{
    struct {
        bool with_task;
        int32_t index;
    } cases[] = {{false, 1}, {true, 5}, {true, -1}};
    for (const auto &c : cases) {
        tasks_free_all();
        if (c.with_task)
            task_with(TASK_UNKNOWN, SIDE_ALLIED, 3);
        game_mode = GAME_HEAD_TO_HEAD;
        net_self_index = c.index;
        // A preset pool entry shows that userdr_init clears user_drone when there is nothing to
        // fly.
        user_drone = &drone_pool[7];
        userdr_init();
        EXPECT_EQ(user_drone, nullptr);
        for (const net_player &p : net_player_table) {
            EXPECT_EQ(p.flown, nullptr);
            EXPECT_EQ(p.flags, 0u);
        }
    }
}

TEST_F(UserDrone, TheObjectIsRebuiltAsShape606WithThePartList)
{
    drone *d = fly();
    gear_state = GEAR_DOWN;
    world_log.calls.clear();
    userdr_set(d);
    int32_t parts[USERDR_PART_LIST_SIZE];
    userdr_build_part_list(parts);
    // The old object must be freed before the new one is built.
    int32_t freed = world_log.index_of("free", &d->object);
    int32_t built = world_log.index_of("build", &d->object);
    ASSERT_GE(freed, 0);
    EXPECT_LT(freed, built);
    std::vector<int32_t> expected{USERDR_SHAPE};
    expected.insert(expected.end(), parts, parts + USERDR_PART_LIST_SIZE);
    // The build receives the shape followed by all USERDR_PART_LIST_SIZE entries of the array, not
    // just the count userdr_build_part_list returns.
    EXPECT_EQ(world_log.calls[built].values, expected);
    // Without a drone only user_drone changes.
    world_log.calls.clear();
    userdr_set(nullptr);
    EXPECT_EQ(user_drone, nullptr);
    EXPECT_TRUE(world_log.calls.empty());
}

// A payload of every kind of entry.
class PartList : public UserDrone {
protected:
    // Fills the pylon, pod and weapon tables with distinct numbers so each list entry shows where
    // it came from: 2xxx for pylons, 3xxx for pods, 4xxx for weapon pods, and 5xxx and 6xxx for
    // stores and their second shapes. Entry 0 and POD_NONE stay zero. The originals are saved here
    // and restored in TearDown.
    void SetUp() override
    {
        UserDrone::SetUp();
        saved_pylons = std::vector<pylon_type>(pylon_type_table, pylon_type_table + PYLON_TYPE_COUNT);
        saved_pods = std::vector<pod_type>(pod_type_table, pod_type_table + POD_TYPE_COUNT);
        saved_info = std::vector<winfo_row>(weapon_info, weapon_info + WEAPON_TYPE_COUNT);
        for (weapon_station &s : weapon_stations)
            s = weapon_station{};
        for (sensor_slot &s : sensor_slots)
            s = sensor_slot{};
        pylon_type_table[0] = {0, 0};
        pod_type_table[POD_NONE] = {0, 0};
        pylon_type_table[1] = {2001, 1};
        pylon_type_table[2] = {2002, 3};
        pylon_type_table[3] = {0, 2};
        pod_type_table[POD_ECM] = {3001, 0};
        pod_type_table[POD_TARGETING] = {3002, 0};
        pod_type_table[POD_CENTRE_TANK] = {3004, 0};
        weapon_info[23] = winfo_row{};
        weapon_info[23].round_shape = 5023;
        weapon_info[23].variant_slots = 1;
        weapon_info[30] = winfo_row{};
        weapon_info[30].round_shape = 5030;
        weapon_info[30].alt_shape = 6030;
        weapon_info[30].alt_shape_flag = 1;
        weapon_info[WEAPON_GUN_POD] = winfo_row{};
        weapon_info[WEAPON_GUN_POD].pod_shape = 4022;
        weapon_info[WEAPON_GUN_POD].variant_slots = 1;
        weapon_info[10] = winfo_row{};
        weapon_info[10].pod_shape = 4010;
        weapon_info[10].variant_slots = 2;
    }
    void TearDown() override
    {
        // Empties the stations before restoring the tables, so no station keeps pointing into
        // slot_storage once the fixture is gone.
        for (weapon_station &s : weapon_stations)
            s = weapon_station{};
        for (sensor_slot &s : sensor_slots)
            s = sensor_slot{};
        std::copy(saved_pylons.begin(), saved_pylons.end(), pylon_type_table);
        std::copy(saved_pods.begin(), saved_pods.end(), pod_type_table);
        std::copy(saved_info.begin(), saved_info.end(), weapon_info);
        UserDrone::TearDown();
    }
    void load(int32_t station, int32_t pylon, int32_t weapon, std::vector<int32_t> rounds)
    {
        weapon_station &s = weapon_stations[station];
        s.pylon_type = pylon;
        s.weapon_type = weapon;
        // slot_storage owns each station's store_slot array, because the station only holds a
        // pointer into it. With no rounds, the station gets a null slot pointer.
        slot_storage[station].assign(rounds.size(), store_slot{});
        for (size_t i = 0; i < rounds.size(); i++)
            slot_storage[station][i] = {weapon, rounds[i], {}};
        s.slots = rounds.empty() ? nullptr : slot_storage[station].data();
    }
    std::vector<int32_t> list()
    {
        int32_t parts[USERDR_PART_LIST_SIZE];
        // Only the first n entries, the count the function returns, are compared.
        int32_t n = userdr_build_part_list(parts);
        return std::vector<int32_t>(parts, parts + n);
    }
    std::vector<store_slot> slot_storage[STATION_COUNT];
    std::vector<pylon_type> saved_pylons;
    std::vector<pod_type> saved_pods;
    std::vector<winfo_row> saved_info;
};

TEST_F(PartList, EveryKindOfEntryInItsPlace)
{
    gear_state = GEAR_DOWN;
    gun_fired_last = 1;
    burst_fired_last = 1;
    sensor_slots[1] = {POD_TARGETING, 1};
    sensor_slots[2] = {POD_NONE, 0};
    load(0, 1, 23, {1});
    sensor_slots[5] = {POD_ECM, 0};
    load(3, 2, 30, {1, 0, 1});
    load(5, 0, 0, {});
    load(2, 3, WEAPON_GUN_POD, {0, 0});
    sensor_slots[4] = {POD_CENTRE_TANK, 1};
    load(6, 2, 0, {0, 0, 0});
    load(7, 1, 10, {20});
    load(8, 1, 10, {0});
    // single_pylon_type 2 adds a 2002 entry ahead of station 8's own 2001 pylon.
    weapon_stations[8].single_pylon_type = 2;
    const std::vector<int32_t> expected = {
        1022,                         // gear bay
        2001, 1023,                   // sensor slot 1: pylon, targeting pod (odd slot)
        0,                            // sensor slot 2: no pylon, no pod
        1035,                         // the gun fired
        2001, 5023, 0,                // station 0: pylon, store, one entry left
        1096, 1094,                   // legs
        3001,                         // sensor slot 5: ECM pod, no pylon
        2002, 5030, 6030, 0, 5030, 6030, // station 3: pylon, stores with their second shape, an empty slot
        0,                            // station 5: no weapon, no pylon
        4022, 1035, 4022, 1035,       // station 2: gun pods that fired
        2001, 3004,                   // sensor slot 4: pylon and tank
        2002, 0, 0, 0, 0,             // station 6: pylon, no weapon: one entry and three left
        2001, 4010, 0, 0,             // station 7: rocket pod, two entries left
        2002, 2001, 4010, 0, 0,       // station 8: single pylon, pylon, rocket pod
        1210,
    };
    EXPECT_EQ(list(), expected);
}

TEST_F(PartList, GearAndGunDecideTheirEntries)
{
    struct {
        int32_t gear;
        int32_t gun;
        // Only the leading entries depend on gear and gun. The list must always end with 1210,
        // whatever the gear state.
        std::vector<int32_t> head; // gear bay, slots 1 and 2, gun, station 0, legs
    } cases[] = {
        {GEAR_UP, 0, {0, 0, 0, 0, 0, 0, 0}},
        {GEAR_DOORS_OPENING, 0, {1022, 0, 0, 0, 0, 0, 0}},
        {GEAR_LOWERING, 1, {1022, 0, 0, 1035, 0, 1096, 1094}},
        {GEAR_RAISING, 0, {1022, 0, 0, 0, 0, 1096, 1094}},
        {GEAR_DOORS_CLOSING, 0, {1022, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        gear_state = c.gear;
        gun_fired_last = c.gun;
        std::vector<int32_t> got = list();
        ASSERT_GE(got.size(), c.head.size());
        EXPECT_EQ(std::vector<int32_t>(got.begin(), got.begin() + c.head.size()), c.head) << c.gear;
        EXPECT_EQ(got.back(), 1210);
    }
}

TEST_F(PartList, AHugePayloadStaysWithinTheList)
{
    // With 60 entries for pylon 3 on all nine stations, the payload is far larger than the list
    // can hold.
    pylon_type_table[3] = {2003, 60};
    std::vector<int32_t> full(60, 1);
    for (int32_t s = 0; s < 9; s++)
        load(s, 3, 30, full);
    std::vector<int32_t> got = list();
    // The list is cut off at exactly USERDR_PART_LIST_SIZE entries.
    EXPECT_EQ(got.size(), (size_t)USERDR_PART_LIST_SIZE);
    // The gear bay, slots 1 and 2 and the gun take one entry each here, so station 0's pylon lands
    // at index 4 and its first store at index 5.
    EXPECT_EQ(got[4], 2003);
    EXPECT_EQ(got[5], 5030);
}

TEST_F(UserDrone, GearComesDownInFourSecondsOverTime)
{
    fly();
    // Below the 300-knot limit the key enforces.
    player_airspeed = 250;
    frame_dt_fixed = TENTH_SECOND;
    for (int32_t accel : {1, 4, 8}) {
        gear_state = GEAR_UP;
        // At a higher time acceleration each real frame covers more game time, so each stage
        // should take fewer frames.
        time_accel = accel;
        world_log.calls.clear();
        userdr_gear_key(0, nullptr);
        EXPECT_EQ(gear_state, GEAR_DOORS_OPENING);
        int32_t doors = frames_until(GEAR_LOWERING);
        EXPECT_EQ(gear_door_pos, GEAR_TRAVEL);
        int32_t legs = frames_until(GEAR_DOWN);
        EXPECT_EQ(gear_leg_pos, GEAR_TRAVEL);
        // 2 s each, in game time: 20 frames of a tenth at 1, 5 at 4 ...
        int32_t ideal = 20 / accel;
        EXPECT_GE(doors, ideal) << accel;
        // One extra frame is allowed for rounding of the per-frame travel.
        EXPECT_LE(doors, ideal + 1) << accel;
        EXPECT_GE(legs, ideal) << accel;
        EXPECT_LE(legs, ideal + 1) << accel;
        EXPECT_EQ(world_log.messages(),
                  (std::vector<std::string>{"gear doors", "opening", "gear lowering", "gear down"}));
        EXPECT_EQ(sounds(), (std::vector<int32_t>{46, 45}));
        for (const drone_call &m : world_log.of("message"))
            EXPECT_EQ(m.values, (std::vector<int32_t>{2, 400}));

        world_log.calls.clear();
        userdr_gear_key(0, nullptr);
        EXPECT_EQ(gear_state, GEAR_RAISING);
        frames_until(GEAR_DOORS_CLOSING);
        EXPECT_EQ(gear_leg_pos, 0);
        frames_until(GEAR_UP);
        EXPECT_EQ(gear_door_pos, 0);
        EXPECT_EQ(world_log.messages(),
                  (std::vector<std::string>{"gear raising", "gear doors", "closing", "gear up"}));
        // On the way up the two sounds come in the reverse order of the way down.
        EXPECT_EQ(sounds(), (std::vector<int32_t>{45, 46}));
    }
}

TEST_F(UserDrone, LongStepsAtAcceleration8DoNotWrap)
{
    fly();
    // At 8× this frame is eight seconds of game time. Each gear stage must stop at its end within
    // that one frame, without the position overflowing.
    frame_dt_fixed = 0x7FFFFFFF; // a whole second
    time_accel = 8;
    gear_state = GEAR_DOORS_OPENING;
    EXPECT_EQ(frames_until(GEAR_LOWERING), 1);
    EXPECT_EQ(frames_until(GEAR_DOWN), 1);
    gear_state = GEAR_RAISING;
    EXPECT_EQ(frames_until(GEAR_DOORS_CLOSING), 1);
    EXPECT_EQ(frames_until(GEAR_UP), 1);
    EXPECT_EQ(gear_door_pos, 0);

    airbrake_state = AIRBRAKE_EXTENDING;
    userdr_airbrake_frame();
    EXPECT_EQ(airbrake_state, AIRBRAKE_OUT);
    // The air brake also stops exactly at its 45-degree limit in a single frame.
    EXPECT_EQ(airbrake_angle, 45 * DEGREE);
    airbrake_state = AIRBRAKE_RETRACTING;
    userdr_airbrake_frame();
    EXPECT_EQ(airbrake_state, AIRBRAKE_IN);
    EXPECT_EQ(airbrake_angle, 0);
}

TEST_F(UserDrone, AJammedGearOnlyComesDown)
{
    fly();
    frame_dt_fixed = TENTH_SECOND;
    gear_state = GEAR_DOWN;
    gear_door_pos = gear_leg_pos = GEAR_TRAVEL;
    userdr_gear_key(0, nullptr);
    // Five tenth-second frames move the legs only part of the way up.
    for (int i = 0; i < 5; i++)
        userdr_gear_frame();
    EXPECT_EQ(gear_state, GEAR_RAISING);
    int32_t raised = gear_leg_pos;
    EXPECT_LT(raised, GEAR_TRAVEL);
    // Setting the gear failure bit makes the next frame reverse from raising to lowering, starting
    // from where the legs are.
    failure_flags[FAILURE_GEAR_BYTE] |= FAILURE_GEAR_BIT;
    userdr_gear_frame();
    EXPECT_EQ(gear_state, GEAR_LOWERING);
    EXPECT_GT(gear_leg_pos, raised);
    EXPECT_GT(frames_until(GEAR_DOWN), 0);
    // Jammed while the doors close: they open again.
    gear_state = GEAR_DOORS_CLOSING;
    gear_leg_pos = 0;
    gear_door_pos = GEAR_TRAVEL / 2;
    userdr_gear_frame();
    // Doors caught part-way through closing start opening again.
    EXPECT_EQ(gear_state, GEAR_DOORS_OPENING);
    // The key does nothing while jammed.
    world_log.calls.clear();
    gear_state = GEAR_DOWN;
    userdr_gear_key(0, nullptr);
    EXPECT_EQ(gear_state, GEAR_DOWN);
    // While the gear is jammed the key leaves the gear alone and logs nothing.
    EXPECT_TRUE(world_log.calls.empty());
}

TEST_F(UserDrone, TheGearKeyBySpeedStateAndGround)
{
    fly();
    struct {
        const char *name;
        int32_t state, knots, autoland, on_ground;
        int32_t after;
        std::vector<std::string> messages;
    } cases[] = {
        {"299 knots", GEAR_UP, 299, 0, 0, GEAR_DOORS_OPENING, {"gear doors", "opening"}},
        {"300 knots", GEAR_UP, 300, 0, 0, GEAR_UP, {"SPEED TOO HIGH"}},
        {"autoland at any speed", GEAR_UP, 900, 1, 0, GEAR_DOORS_OPENING, {"gear doors", "opening"}},
        {"on the ground", GEAR_DOWN, 0, 0, 1, GEAR_DOWN, {}},
        {"down", GEAR_DOWN, 400, 0, 0, GEAR_RAISING, {"gear raising"}},
        {"doors opening", GEAR_DOORS_OPENING, 100, 0, 0, GEAR_DOORS_OPENING, {}},
        {"lowering", GEAR_LOWERING, 100, 0, 0, GEAR_LOWERING, {}},
        {"raising", GEAR_RAISING, 100, 0, 0, GEAR_RAISING, {}},
        {"doors closing", GEAR_DOORS_CLOSING, 100, 0, 0, GEAR_DOORS_CLOSING, {}},
    };
    for (const auto &c : cases) {
        world_log.calls.clear();
        gear_state = c.state;
        // The preset leg position shows that only opening the doors from up resets it to 0.
        gear_leg_pos = 12345;
        player_airspeed = c.knots;
        autoland_active = c.autoland;
        player_on_ground = c.on_ground;
        // A weapon is selected so the test can see which cases deselect it.
        weapon_selected = 1;
        weapon_current_station = 3;
        weapon_current_type = 23;
        userdr_gear_key(0, nullptr);
        EXPECT_EQ(gear_state, c.after) << c.name;
        EXPECT_EQ(world_log.messages(), c.messages) << c.name;
        bool opened = c.after == GEAR_DOORS_OPENING && c.state == GEAR_UP;
        // Opening the doors deselects the weapon and starts the legs up.
        EXPECT_EQ(weapon_current_station, opened ? -1 : 3) << c.name;
        EXPECT_EQ(weapon_current_type, opened ? 0 : 23) << c.name;
        EXPECT_EQ(weapon_selected, opened ? 0 : 1) << c.name;
        EXPECT_EQ(gear_leg_pos, opened ? 0 : 12345) << c.name;
    }
}

TEST_F(UserDrone, TheAirBrakeLimitFallsWithSpeed)
{
    struct {
        int32_t speed;
        int32_t limit;
    } cases[] = {
        {0, 45 * DEGREE},
        {51200, 45 * DEGREE},  // 200 knots
        {86400, 45 * DEGREE},
        {172800, 20 * DEGREE + 25 * DEGREE / 2},
        {259199, 20 * DEGREE + 1726},
        {259200, 20 * DEGREE},
        {281600, 20 * DEGREE}, // 1100 knots
    };
    // Between 86400 and 259200 the limit falls in a straight line from 45 to 20 degrees,
    // truncated. For example, 172800 is halfway and gives 32.5 degrees. At 259199 the limit is 20
    // degrees plus 25 × DEGREE / 172800, which is about 1726 above 20.
    for (const auto &c : cases)
        EXPECT_EQ(userdr_airbrake_limit(c.speed), c.limit) << c.speed;
}

TEST_F(UserDrone, TheAirBrakeOpensToItsLimitAndCloses)
{
    fly();
    frame_dt_fixed = TENTH_SECOND;
    for (int32_t knots : {200, 1100}) {
        player_airspeed = knots;
        // 200 knots allows the full 45 degrees, and 1100 knots only the 20-degree floor.
        int32_t limit = knots == 200 ? 45 * DEGREE : 20 * DEGREE;
        world_log.calls.clear();
        userdr_airbrake_key(0, nullptr);
        EXPECT_EQ(airbrake_state, AIRBRAKE_EXTENDING);
        // The cockpit lamp comes on as the brake starts to extend, and goes off as it starts to
        // retract.
        EXPECT_TRUE(cockpit_warnings & COCKPIT_LAMP_AIRBRAKE);
        userdr_airbrake_key(0, nullptr); // nothing while it moves
        int32_t frames = 0;
        while (airbrake_state != AIRBRAKE_OUT && frames < 100) {
            userdr_airbrake_frame();
            frames++;
        }
        EXPECT_EQ(airbrake_angle, limit);
        // 90 degrees take 2 s.
        EXPECT_EQ(frames, knots == 200 ? 11 : 5);
        userdr_airbrake_key(0, nullptr);
        EXPECT_EQ(airbrake_state, AIRBRAKE_RETRACTING);
        EXPECT_FALSE(cockpit_warnings & COCKPIT_LAMP_AIRBRAKE);
        // frames is not reset after extending, so the cap of 200 also counts the extension frames.
        while (airbrake_state != AIRBRAKE_IN && frames < 200) {
            userdr_airbrake_frame();
            frames++;
        }
        EXPECT_EQ(airbrake_angle, 0);
        // One sound for the extension and one for the retraction.
        EXPECT_EQ(sounds(), (std::vector<int32_t>{47, 47}));
    }
}

TEST_F(UserDrone, AJammedAirBrakeKeepsItsAngle)
{
    fly();
    frame_dt_fixed = TENTH_SECOND;
    airbrake_state = AIRBRAKE_OUT;
    airbrake_angle = 30 * DEGREE;
    failure_flags[FAILURE_AIRBRAKE_BYTE] |= FAILURE_AIRBRAKE_BIT;
    // While jammed, the key does not start a retraction.
    userdr_airbrake_key(0, nullptr);
    EXPECT_EQ(airbrake_state, AIRBRAKE_OUT);
    player_airspeed = 1100;
    // 1100 knots would set a 20-degree limit, yet the jammed brake stays at 30 degrees and makes
    // no sound.
    userdr_airbrake_frame();
    EXPECT_EQ(airbrake_angle, 30 * DEGREE);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(UserDrone, TheWheelBrakeToggles)
{
    userdr_wheelbrake_key(0, nullptr);
    EXPECT_EQ(wheelbrake_on, 1);
    EXPECT_TRUE(cockpit_warnings & COCKPIT_LAMP_WHEELBRAKE);
    userdr_wheelbrake_key(0, nullptr);
    EXPECT_EQ(wheelbrake_on, 0);
    EXPECT_FALSE(cockpit_warnings & COCKPIT_LAMP_WHEELBRAKE);
}

// The aircraft with its wheel parts: children 1, 5 and 7 of its object.
class WheelContact : public UserDrone {
protected:
    void SetUp() override
    {
        UserDrone::SetUp();
        d = fly();
        // The diagonal of the orientation matrix uses 0x7FFFFFFF as one, so the aircraft is level
        // and heading along z.
        d->position = {100000, 200000, 3000, {{{0x7FFFFFFF, 0, 0}, {0, 0x7FFFFFFF, 0}, {0, 0, 0x7FFFFFFF}}}};
        for (int32_t i = 0; i < 8; i++)
            children[i] = nullptr;
        // Wheel parts go in children 1, 5 and 7, each with its own copy of the aircraft's
        // position. The other five children stay null.
        for (int32_t w : {1, 5, 7}) {
            parts[w] = obj_instance{};
            part_places[w] = d->position;
            parts[w].position = &part_places[w];
            children[w] = &parts[w];
        }
        // Children 5 and 7 are lowered to 1000 and 1200. Child 1 is the nose wheel, whose point is
        // worked out from the aircraft's position.
        part_places[5].altitude = 1000;
        part_places[7].altitude = 1200;
        d->object.children = children;
        d->object.child_count = 8;
        // Sets every condition for contact right at its limit: 5120 units (20 ft) above the
        // ground, the first gear light on, and sinking.
        cockpit_data.height_above_ground = 5120;
        cockpit_data.gear_lights[0] = 1;
        cockpit_data.climb_rate = -100;
    }
    void TearDown() override
    {
        // Detaches the fixture-owned child array before the drone outlives it.
        d->object.children = nullptr;
        d->object.child_count = 0;
        UserDrone::TearDown();
    }
    drone *d = nullptr;
    obj_instance *children[8];
    obj_instance parts[8];
    obj_position part_places[8];
};

TEST_F(WheelContact, EachWheelSmokesOnceWhenItMeetsTheGround)
{
    // The nose wheel's point: 8 ft ahead, 5 ft down, less its tyre.
    struct {
        int32_t ground;
        std::vector<int32_t> smoked_altitudes;
    } steps[] = {
        {900, {}},
        {1000, {1000}},             // the left main wheel
        {1500, {1200}},             // the right; the left keeps touching
        {1681, {}},                 // nose at 3000 - 1280 = 1720, less 38.4 of tyre
        {1682, {1720}},
        {1682, {}},
        {800, {}},                  // all lift off
        {2000, {1000, 1200, 1720}}, // and touch again
    };
    for (const auto &s : steps) {
        world_log.calls.clear();
        world_log.ground_height = s.ground;
        // A wheel touches once the ground height reaches its altitude. It smokes only on the call
        // where it goes from clear to touching.
        userdr_ground_contact();
        std::vector<int32_t> smoked;
        for (const drone_call &c : world_log.of("smoke"))
            smoked.push_back(c.values[2]);
        std::sort(smoked.begin(), smoked.end());
        EXPECT_EQ(smoked, s.smoked_altitudes) << s.ground;
        for (const drone_call &c : world_log.of("smoke")) {
            // 15 ft back along the wheel, size 64, 20, 4.
            EXPECT_EQ(c.values[4], c.values[1] - 3840);
            EXPECT_EQ(std::vector<int32_t>(c.values.begin() + 6, c.values.end()), (std::vector<int32_t>{64, 20, 4}));
        }
        // Each touch also plays sound 4, once per wheel.
        EXPECT_EQ(sounds(), std::vector<int32_t>(s.smoked_altitudes.size(), 4));
    }
}

TEST_F(WheelContact, OnlyNearTheGroundWithTheGearDownAndSinking)
{
    // Every wheel off the ground first.
    world_log.ground_height = 0;
    // A ground height of 0 leaves every wheel clear, so the contact state starts empty.
    userdr_ground_contact();
    world_log.ground_height = 5000;
    struct {
        int32_t height, light, climb;
    } cases[] = {{5121, 1, -1}, {5120, 0, -1}, {5120, 1, 0}};
    for (const auto &c : cases) {
        cockpit_data.height_above_ground = c.height;
        cockpit_data.gear_lights[0] = c.light;
        cockpit_data.climb_rate = c.climb;
        userdr_ground_contact();
        EXPECT_TRUE(world_log.of("smoke").empty());
    }
    cockpit_data.climb_rate = -1;
    userdr_ground_contact();
    // With every condition met, all three wheels touch for the first time together.
    EXPECT_EQ(world_log.of("smoke").size(), 3u);
}

TEST_F(UserDrone, DamageSmokeEvery256UnitsAndHazeEveryFrame)
{
    drone *d = fly();
    d->position = {100000, 200000, 50000, {{{0x7FFFFFFF, 0, 0}, {0, 0x7FFFFFFF, 0}, {0, 0, 0x7FFFFFFF}}}};
    // Run after placing the drone, so the smoke trail starts at this position.
    userdr_init();
    user_drone = d;
    userdr_damage_smoke();
    EXPECT_TRUE(world_log.of("smoke").empty());
    d->position.z += 256;
    userdr_damage_smoke();
    // Exactly 256 units of travel is not enough to emit smoke.
    EXPECT_TRUE(world_log.of("smoke").empty());
    d->position.z += 1;
    userdr_damage_smoke();
    std::vector<drone_call> smoke = world_log.of("smoke");
    ASSERT_EQ(smoke.size(), 1u);
    // From the point 23 ft behind at the start to the one behind now.
    EXPECT_EQ(smoke[0].values,
              (std::vector<int32_t>{100000, 200000 - 5888, 50000, 100000, 200257 - 5888, 50000, 256, 100, 6}));
    userdr_trail_haze();
    std::vector<drone_call> haze = world_log.of("haze");
    ASSERT_EQ(haze.size(), 1u);
    EXPECT_EQ(haze[0].object, &d->position);
    // The haze is tied to the drone's position and starts from the current point 23 ft behind.
    EXPECT_EQ(haze[0].values, (std::vector<int32_t>{100000, 200257 - 5888, 50000, 384, 5}));
}

} // namespace

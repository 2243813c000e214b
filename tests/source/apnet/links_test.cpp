// The links layer: the game-mode set-up as a table, what a frame sends and
// waits for by connection, mode and role, the respawn, the capture-the-flag
// win, the front-end presses passed on and the other machine's keys.
#include <cstring>
#include <functional>
#include <map>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "library/system/key.h"
#include "nodes_fixture.h"
#include "source/apnet/killpass.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/apnet/server.h"
#include "source/drone/skill.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/twoplayer.h"
#include "source/models/engine.h"
#include "source/models/models.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/targets.h"

namespace {

// The arguments of one models_reposition call.
struct placed {
    int32_t x, z, altitude;
};
std::vector<placed> repositions;
// How many times userdr_set was called.
int32_t userdr_calls;
// The markers' ground objects by position.
std::map<std::pair<int32_t, int32_t>, gndobj_entry *> markers;

} // namespace

extern "C" {
void __wrap__Z10userdr_setP5drone(drone *) { userdr_calls++; }
void __wrap__Z17models_repositioniii(int32_t x, int32_t z, int32_t altitude) { repositions.push_back({x, z, altitude}); }
// Answers only the exact positions registered in markers; any other position gives null.
gndobj_entry *__wrap__Z21ground_object_nearestii(int32_t x, int32_t z)
{
    auto found = markers.find({x, z});
    return found == markers.end() ? nullptr : found->second;
}
}

namespace {

// Every global the links set or read, kept and put back.
struct links_globals {
    // One field for each global that save copies out and restore writes back, in the same pairs.
    int32_t forces, weather, wind_speed, wind_direction, start, crash, fuel, weapons, invulnerable, debug, radio,
        control, player, client_server, connection, mode, choice, position, weather_choice, time_choice, crash_choice,
        connection_choice, flow, options[NETLOBBY_OPTION_WORDS];
    uint8_t link;
    uint32_t seed;
    task *tasks;
    drone *user;
    // Called from SetUp, so a test may overwrite any of these globals and TearDown puts them back.
    void save()
    {
        forces = forces_type, weather = mission_weather, wind_speed = mission_wind_speed;
        wind_direction = mission_wind_direction, start = mission_start_time, crash = no_crash;
        fuel = infinite_fuel, weapons = weapons_unlimited, invulnerable = player_invulnerable;
        debug = debug_keys_enabled, radio = radio_set, control = control_mode, player = link_player_number;
        client_server = net_client_server, connection = connection_type, mode = game_mode;
        choice = link_game_choice, position = link_position, weather_choice = link_weather_choice;
        time_choice = link_time_choice, crash_choice = link_crash_choice, connection_choice = link_connection_choice;
        // The game flow is read and written only through its accessors.
        flow = gameflow_get();
        std::memcpy(options, netlobby_options, sizeof options);
        link = link_game, seed = random_seed, tasks = task_list, user = user_drone;
    }
    void restore() const
    {
        forces_type = forces, mission_weather = weather, mission_wind_speed = wind_speed;
        mission_wind_direction = wind_direction, mission_start_time = start, no_crash = crash;
        infinite_fuel = fuel, weapons_unlimited = weapons, player_invulnerable = invulnerable;
        debug_keys_enabled = debug, radio_set = radio, control_mode = control, link_player_number = player;
        net_client_server = client_server, connection_type = connection, game_mode = mode;
        link_game_choice = choice, link_position = position, link_weather_choice = weather_choice;
        link_time_choice = time_choice, link_crash_choice = crash_choice, link_connection_choice = connection_choice;
        gameflow_set(flow);
        std::memcpy(netlobby_options, options, sizeof options);
        link_game = link, random_seed = seed, task_list = tasks, user_drone = user;
    }
};

// Saves the globals before each test. It empties the kill and hit backlogs, the key list and the
// last respawn index on both ends. TearDown also resets the server before restoring.
class LinksTest : public NodesTest {
protected:
    void SetUp() override
    {
        NodesTest::SetUp();
        kept.save();
        repositions.clear();
        userdr_calls = 0;
        markers.clear();
        while (killpass_kill_count + killpass_gob_count > 0)
            killpass_clear();
        netkeys_reset();
        respawn_last_waypoint = 0;
    }
    void TearDown() override
    {
        while (killpass_kill_count + killpass_gob_count > 0)
            killpass_clear();
        netkeys_reset();
        respawn_last_waypoint = 0;
        server_reset();
        markers.clear();
        kept.restore();
        NodesTest::TearDown();
    }
    // Value-initialized, then filled by save in SetUp.
    links_globals kept{};
};

// Written into the output globals before each table case. Finding it afterwards means the set-up
// left that global alone.
constexpr int32_t KEPT = -999;

// The call stops the program with the fatal report's text.
void expect_fatal(const std::function<void()> &call, const char *text)
{
    // EXPECT_EXIT runs the block in a child process: debug_init, then the call. It passes only if
    // the child exits with code 10 and its stderr matches text.
    EXPECT_EXIT(
        {
            debug_init();
            call();
        },
        testing::ExitedWithCode(10), text);
}

TEST_F(LinksTest, GameModeSetUpTable)
{
    // Inputs: the link byte, the screen's choices, and lobby options 0, 1 and 3 (fuel, weapons,
    // collisions). Then the globals expected afterwards.
    struct Case {
        const char *what;
        uint8_t link;
        int32_t connection_choice, mode, position, weather, time, crash, fuel_option, weapons_option, collisions_option;
        // Expected; KEPT for a value the set-up leaves.
        int32_t connection, client_server, control, player, radio, forces, mission_weather, wind, start, crash_off,
            fuel, weapons;
    };
    // First case traced: link 1 with connection choice 1 gives connection_type 1 and client_server
    // 0. Position 1 gives player 2. Weather choice 2 gives mission_weather 2, and time 1 gives
    // start 14760000. Crash choice 0 gives no_crash 1. Fuel is left at KEPT and weapons at 0. Mode
    // 0 leaves most globals at KEPT on either link.
    const Case cases[] = {
        {"serial head-to-head, second seat, evening, no crashes", 1, 1, 1, 1, 2, 1, 0, 1, 1, 1,
         1, 0, 2, 2, 100, 9, 2, 0, 14760000, 1, KEPT, 0},
        {"modem head-to-head, first seat, noon, crashes", 1, 2, 1, 0, 0, 0, 1, 0, 0, 0,
         2, 0, 2, 1, 100, 9, 0, 0, 8640000, 0, KEPT, 0},
        {"network-linked leader and wingman", 1, 3, 2, 1, 3, 1, 1, 1, 1, 1,
         3, 0, 2, 2, 2, 2, KEPT, KEPT, KEPT, 0, 0, 0},
        {"serial leader and wingman as mode 6: no radio", 1, 1, 6, 0, 3, 1, 1, 1, 1, 1,
         1, 0, 2, 1, 100, 2, KEPT, KEPT, KEPT, 0, 0, 0},
        {"pilot", 1, 1, 3, 0, 0, 0, 0, 1, 1, 1,
         1, 0, 0, 1, 0, 2, KEPT, KEPT, KEPT, 0, 0, 0},
        {"gunner", 1, 2, 3, 1, 0, 0, 0, 1, 1, 1,
         2, 0, 1, 2, 1, 2, KEPT, KEPT, KEPT, 0, 0, 0},
        {"death match, infinite fuel, collisions", 0, 1, 4, 1, 3, 1, 0, 1, 0, 1,
         3, 1, 2, 1, 100, 9, 0, 0, 8640000, 0, 1, 0},
        {"capture the flag, weapons, no collisions", 0, 1, 5, 1, 3, 1, 0, 0, 1, 0,
         3, 1, 2, 1, 100, 9, 0, 0, 8640000, 1, 0, 1},
        {"network mode 0", 0, 2, 0, 1, 3, 1, 0, 1, 1, 1,
         3, 1, KEPT, KEPT, 100, KEPT, KEPT, KEPT, KEPT, KEPT, KEPT, 0},
        {"link mode 0", 1, 2, 0, 1, 3, 1, 0, 1, 1, 1,
         2, 0, KEPT, KEPT, 100, KEPT, KEPT, KEPT, KEPT, KEPT, KEPT, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each output global gets a value the set-up does not produce by default, so each
        // expectation sees this case's result rather than the previous case's.
        forces_type = mission_weather = mission_wind_speed = mission_wind_direction = mission_start_time = KEPT;
        no_crash = infinite_fuel = control_mode = link_player_number = net_client_server = KEPT;
        weapons_unlimited = player_invulnerable = debug_keys_enabled = 1;
        radio_set = 55;
        link_game = c.link;
        link_connection_choice = c.connection_choice;
        link_game_choice = c.mode;
        link_position = c.position;
        link_weather_choice = c.weather;
        link_time_choice = c.time;
        link_crash_choice = c.crash;
        netlobby_options[0] = c.fuel_option;
        netlobby_options[1] = c.weapons_option;
        // Option 2 is not part of the table.
        netlobby_options[3] = c.collisions_option;
        net_apply_link_game_mode();
        EXPECT_EQ(game_mode, c.mode);
        EXPECT_EQ(connection_type, c.connection);
        EXPECT_EQ(net_client_server, c.client_server);
        EXPECT_EQ(control_mode, c.control);
        EXPECT_EQ(link_player_number, c.player);
        EXPECT_EQ(radio_set, c.radio);
        EXPECT_EQ(forces_type, c.forces);
        EXPECT_EQ(mission_weather, c.mission_weather);
        EXPECT_EQ(mission_wind_speed, c.wind);
        EXPECT_EQ(mission_wind_direction, c.wind);
        EXPECT_EQ(mission_start_time, c.start);
        EXPECT_EQ(no_crash, c.crash_off);
        EXPECT_EQ(infinite_fuel, c.fuel);
        EXPECT_EQ(weapons_unlimited, c.weapons);
        // Every case clears invulnerability and debug keys, which were set to 1 before it.
        EXPECT_EQ(player_invulnerable, 0);
        EXPECT_EQ(debug_keys_enabled, 0);
    }
}

TEST_F(LinksTest, FrameSendsByConnectionModeAndRole)
{
    // observer is the node whose sent queue is read. sent lists the expected message types in
    // order. seed_one says whether the frame resets random_seed to 1.
    struct Case {
        const char *what;
        int32_t connection, mode, client_server, self, observer;
        std::vector<int32_t> sent;
        bool seed_one;
    };
    // Serial and modem links send nothing to the observer but still reset the seed. Single player
    // and the death match server neither send nor reset.
    const Case cases[] = {
        {"single player", CONNECTION_NONE, GAME_SINGLE, 0, 0, 1, {}, false},
        {"serial link", CONNECTION_SERIAL, GAME_HEAD_TO_HEAD, 0, 0, 1, {}, true},
        {"modem link", CONNECTION_MODEM, GAME_PILOT_GUNNER, 0, 0, 1, {}, true},
        {"network wingman", CONNECTION_NETWORK, GAME_LEADER_WINGMAN, 0, 0, 1,
         {NETMSG_KILLS, NETMSG_HITS, NETMSG_STATE}, true},
        {"network mode 6", CONNECTION_NETWORK, GAME_LINK_LEADER_WINGMAN, 0, 0, 1,
         {NETMSG_KILLS, NETMSG_HITS, NETMSG_STATE}, true},
        {"network pilot and gunner", CONNECTION_NETWORK, GAME_PILOT_GUNNER, 0, 0, 1,
         {NETMSG_PILOT_PACKET, NETMSG_KILLS, NETMSG_HITS}, true},
        {"network head-to-head", CONNECTION_NETWORK, GAME_HEAD_TO_HEAD, 0, 0, 1, {NETMSG_STATE}, true},
        {"death match client", CONNECTION_NETWORK, GAME_DEATH_MATCH, 1, 1, 0, {NETMSG_CLIENT_STATE}, false},
        {"capture the flag client", CONNECTION_NETWORK, GAME_CAPTURE_FLAG, 1, 1, 0,
         {NETMSG_HITS, NETMSG_CLIENT_STATE}, false},
        {"death match server", CONNECTION_NETWORK, GAME_DEATH_MATCH, 1, 0, 1, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        connection_type = c.connection;
        game_mode = c.mode;
        net_client_server = c.client_server;
        net_server_index = 0;
        become(c.self);
        server_ready_seen = server_states_seen = 1;
        // One kill and one hit are queued in each case, so the types sent show which backlogs each
        // mode passes on.
        killpass_add_kill(7, 1, 0);
        int32_t at[3] = {4096, 4096, 0};
        killpass_add_gob(at, 1);
        random_seed = 12345;
        links_send();
        EXPECT_EQ(types_of(take_sent(c.observer)), c.sent);
        EXPECT_EQ(random_seed, c.seed_one ? 1u : 12345u);
        // The backlogs and the queues of nodes 0 to 2 are emptied, so the next case starts with
        // none.
        while (killpass_kill_count + killpass_gob_count > 0)
            killpass_clear();
        for (int32_t n = 0; n < 3; n++)
            take_sent(n);
    }
}

TEST_F(LinksTest, FrameReceivesByConnectionAndRole)
{
    // The server answers every other player with the states.
    connection_type = CONNECTION_NETWORK;
    game_mode = GAME_DEATH_MATCH;
    net_client_server = 1;
    net_server_index = 0;
    links_receive();
    EXPECT_EQ(types_of(take_sent(1)), std::vector<int32_t>{NETMSG_SERVER_STATES});
    EXPECT_EQ(types_of(take_sent(2)), std::vector<int32_t>{NETMSG_SERVER_STATES});
    // Peer to peer: the frame waits for the other player's state.
    net_client_server = 0;
    game_mode = GAME_LEADER_WINGMAN;
    net_player_count = 1;
    // Called on each paused tick. The other player's state arrives only at tick 40, so fake_ticks
    // reaching exactly 40 shows that links_receive paused until that state was taken. The received
    // count is then back at zero.
    fake_pause_hook = [] {
        if (fake_ticks == 40)
            deliver(test_message(NETMSG_STATE, 1).position(100, 100, 100), 1);
    };
    links_receive();
    EXPECT_EQ(fake_ticks, 40);
    EXPECT_EQ(net_states_received, 0);
    // No connection: nothing waits.
    connection_type = CONNECTION_NONE;
    // fake_ticks stays at 40: without a connection the receive does not pause.
    links_receive();
    EXPECT_EQ(fake_ticks, 40);
}

TEST_F(LinksTest, UnknownConnectionIsFatalAtEveryFixedPoint)
{
    // A connection kind past the known ones. Each of the five entry points must stop with the same
    // fatal text.
    connection_type = 4;
    void (*const points[])() = {links_start, links_send, links_receive, links_flight_end, links_send_mission_end};
    for (auto point : points)
        expect_fatal(point, "connection mode unknown");
}

TEST_F(LinksTest, MissionEndTellsHowTheFlightEnded)
{
    connection_type = CONNECTION_NETWORK;
    game_mode = GAME_DEATH_MATCH;
    // Kept and put back at the end, because the test rewrites the pool drone's number and task.
    drone &hit = drone_pool[5];
    drone kept_drone = hit;
    task t{};
    t.number = 9;
    hit.number = 3;
    hit.task_of = &t;
    struct Case {
        int32_t reason;
        void *collided;
        std::vector<int32_t> sent;
    };
    // A collision with the drone sends its number 3 and task number 9. With the task itself as
    // collision object, nothing is sent. Crash, overspeed and ditching all send NETMSG_CRASH, and
    // a flight the player ended sends nothing.
    const Case cases[] = {
        {FLIGHT_END_COLLISION, &hit, {NETMSG_COLLISION}},
        {FLIGHT_END_COLLISION, &t, {}},
        {FLIGHT_END_CRASH, nullptr, {NETMSG_CRASH}},
        {FLIGHT_END_OVERSPEED, nullptr, {NETMSG_CRASH}},
        {FLIGHT_END_DITCHED, nullptr, {NETMSG_CRASH}},
        {FLIGHT_END_PLAYER, nullptr, {}},
    };
    void *kept_object = flight_model.collision_object;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        flight_end_reason = c.reason;
        flight_model.collision_object = c.collided;
        links_send_mission_end();
        std::vector<sent_message> out = take_sent(1);
        EXPECT_EQ(types_of(out), c.sent);
        if (!out.empty() && out[0].type == NETMSG_COLLISION) {
            EXPECT_EQ(netwire_get(out[0].bytes.data(), NETMSG_TARGET), 3);
            EXPECT_EQ(netwire_get(out[0].bytes.data(), NETMSG_TASK), 9);
        }
    }
    flight_model.collision_object = kept_object;
    flight_end_reason = 0;
    hit = kept_drone;
}

// A lead drone with a route of n waypoints, each at (1000 (i + 1), 50 i).
struct route {
    waypoint points[16] = {};
    // Each waypoint is reset before use, so a second make with a shorter n leaves none of the
    // longer route's links.
    void make(drone &d, int32_t n)
    {
        for (int32_t i = 0; i < n; i++) {
            points[i] = waypoint{};
            points[i].x = 1000 * (i + 1);
            points[i].z = 50 * i;
            points[i].next = i + 1 < n ? &points[i + 1] : nullptr;
        }
        d.first_waypoint = n > 0 ? &points[0] : nullptr;
    }
};

TEST_F(LinksTest, RespawnNeverRepeatsAnIndex)
{
    connection_type = CONNECTION_NETWORK;
    gameflow_set(GAMEFLOW_MULTIPLAYER);
    route r;
    r.make(drones[0], 7);
    user_drone = &drones[0];
    random_seed = 77;
    // Starts from the index SetUp cleared to 0, so the first respawn may not pick waypoint 0.
    int32_t last = respawn_last_waypoint;
    bool seen[7] = {};
    for (int32_t i = 0; i < 200; i++) {
        // Damage and a shot-down ending are set before each respawn, to check that both are
        // cleared.
        drones[0].damage = 90;
        flight_end_reason = FLIGHT_END_SHOT_DOWN;
        links_respawn_user();
        int32_t index = respawn_last_waypoint;
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 7);
        ASSERT_NE(index, last);
        seen[index] = true;
        last = index;
        ASSERT_EQ(repositions.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(repositions.back().x, 1000 * (index + 1));
        EXPECT_EQ(repositions.back().z, 50 * index);
        // Every respawn repositions at the waypoint's x and z and at this one altitude.
        EXPECT_EQ(repositions.back().altitude, 2560000);
        EXPECT_EQ(drones[0].damage, 0);
        EXPECT_EQ(flight_end_reason, 0);
    }
    // With seed 77, two hundred draws that never repeat the previous index reach each of the seven
    // waypoints.
    for (bool s : seen)
        EXPECT_TRUE(s);
    EXPECT_EQ(userdr_calls, 200);
    // The message: every other machine hears where the player came back.
    EXPECT_EQ(types_of(take_sent(1)).size(), 200u);
    // Without a connection nothing happens.
    connection_type = CONNECTION_NONE;
    links_respawn_user();
    EXPECT_EQ(repositions.size(), 200u);
}

// In capture the flag, the route comes from the first drone of the third task in task_list, not
// from the player's drone.
TEST_F(LinksTest, CaptureTheFlagRespawnsOnTheThirdTasksRoute)
{
    connection_type = CONNECTION_NETWORK;
    gameflow_set(GAMEFLOW_CAPTURE_FLAG);
    task tasks[3] = {};
    drone pallets{};
    tasks[0].next = &tasks[1];
    tasks[1].next = &tasks[2];
    tasks[2].first_drone = &pallets;
    route r;
    r.make(pallets, 16);
    task_list = &tasks[0];
    user_drone = &drones[0];
    random_seed = 5;
    bool seen[16] = {};
    for (int32_t i = 0; i < 400; i++) {
        links_respawn_user();
        seen[respawn_last_waypoint] = true;
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
    // Five waypoints where sixteen are drawn from; no third task; no player's
    // drone.
    r.make(pallets, 5);
    const char *const cannot = "Sorry, can't restart the user.";
    expect_fatal(
        [] {
            for (int32_t i = 0; i < 100; i++)
                links_respawn_user();
        },
        cannot);
    tasks[1].next = nullptr;
    expect_fatal(links_respawn_user, cannot);
    gameflow_set(GAMEFLOW_MULTIPLAYER);
    user_drone = nullptr;
    expect_fatal(links_respawn_user, cannot);
}

TEST_F(LinksTest, SixteenMarkersTakenEndEveryFlight)
{
    game_mode = GAME_CAPTURE_FLAG;
    connection_type = CONNECTION_NETWORK;
    // Four enemy sectors of four markers, and one allied sector's marker.
    const int32_t sectors[5][2] = {{10, 10}, {10, 11}, {11, 10}, {11, 11}, {20, 20}};
    gameplay_sector kept_sectors[5];
    gameplay_object objects[17] = {};
    gndobj_entry entries[17] = {};
    for (int32_t s = 0; s < 5; s++) {
        gameplay_sector &sector = *gameplay_sector_at(sectors[s][0], sectors[s][1]);
        kept_sectors[s] = sector;
        sector = gameplay_sector{};
        sector.side_word = s < 4 ? GAMEPLAY_SIDE_ENEMY : GAMEPLAY_SIDE_ALLIED;
        for (int32_t k = 0; k < (s < 4 ? 4 : 1); k++) {
            int32_t i = 4 * s + k;
            objects[i] = {GAMEPLAY_KEEP, 1000 * i + 7, 500 * s, 0, 0, 0, 0, nullptr, nullptr};
            sector.slots[15 + k] = &objects[i];
            markers[{objects[i].x, objects[i].z}] = &entries[i];
        }
    }
    // The allied sector's marker is destroyed too but is not counted. With 15 of the 16 enemy
    // markers down, the flight goes on and nothing is sent.
    entries[16].flags |= TARGET_BIT_DESTROYED;
    for (int32_t i = 0; i < 15; i++)
        entries[i].flags |= TARGET_BIT_DESTROYED;
    links_count_flags();
    EXPECT_EQ(flight_running, 1);
    EXPECT_TRUE(take_sent(1).empty());
    entries[15].flags |= TARGET_BIT_DESTROYED;
    links_count_flags();
    EXPECT_EQ(flight_running, 0);
    std::vector<sent_message> out = take_sent(1);
    ASSERT_EQ(types_of(out), std::vector<int32_t>{NETMSG_FLAG_STATE});
    // The other machine's flight stops too.
    become(1);
    flight_running = 1;
    deliver(as_received(out[0]), 0);
    EXPECT_EQ(flight_running, 0);
    // The sectors are put back, because gameplay_sector_at hands out storage that outlives the
    // test.
    for (int32_t s = 0; s < 5; s++)
        *gameplay_sector_at(sectors[s][0], sectors[s][1]) = kept_sectors[s];
}

TEST_F(LinksTest, FrontEndPressesPassedOnOnce)
{
    connection_type = CONNECTION_NETWORK;
    game_mode = GAME_DEATH_MATCH;
    link_game = 0;
    // Builds a select event at (x, y), passes it with the sub code, and returns the menu codes
    // then sent to node 1.
    auto press = [](int32_t sub_code, int32_t x, int32_t y = 0) {
        input_event event{EV_SELECT, 0, x, y, 0};
        links_frontend_event(sub_code, &event);
        std::vector<int32_t> codes;
        for (const sent_message &s : take_sent(1))
            codes.push_back(netwire_get(s.bytes.data(), NETMSG_MENU_CODE));
        return codes;
    };
    using codes = std::vector<int32_t>;
    // Whatever an earlier run left in the event memory is passed.
    press(12, 0);
    press(17, 1000);
    // A repeat of 13 is not passed on, but 12 is passed every time. 17 is held back only when x is
    // also unchanged (4 then 4), and passed again at x 5. 18 with y of -1 is not passed.
    EXPECT_EQ(press(13, 0), codes{13});
    EXPECT_EQ(press(13, 0), codes{});
    EXPECT_EQ(press(14, 0), codes{14});
    EXPECT_EQ(press(12, 0), codes{12});
    EXPECT_EQ(press(12, 0), codes{12});
    EXPECT_EQ(press(17, 4), codes{17});
    EXPECT_EQ(press(17, 4), codes{});
    EXPECT_EQ(press(17, 5), codes{17});
    EXPECT_EQ(press(18, 0, -1), codes{});
    EXPECT_EQ(press(18, 0), codes{18});
    // A two-player game over the network keeps the screen's own choices.
    link_game = 1;
    EXPECT_EQ(press(5, 0), codes{});
    EXPECT_EQ(press(13, 0), codes{13});
    game_mode = GAME_SINGLE;
    EXPECT_EQ(press(14, 0), codes{});
    link_game = 0;
}

// The first four codes handled, the count of all handled, and the control mode seen by the last
// handler.
int32_t handled[4];
int32_t handled_count;
int32_t handled_seat;
int32_t record_key(int32_t code, key_handler *)
{
    if (handled_count < 4)
        handled[handled_count] = code;
    handled_count++;
    handled_seat = control_mode;
    return 1;
}

TEST_F(LinksTest, OtherMachinesKeysOnlyForTheSharedAircraft)
{
    key_handlers_push_level();
    // Key codes, some carrying bits in their high byte.
    const int32_t chaff = 0x2E, leave = 0x102D, view = 0x3B, radio = 0x203B, map = 0x4032, debug = 0x1020;
    for (int32_t code : {chaff, leave, view, radio, map, debug})
        key_add_handler(code, record_key);
    // Packs each key as two bytes, low byte first, into a buffer of sixteen keys, then dispatches
    // count of them.
    auto send = [](std::vector<int32_t> keys, int32_t count) {
        uint8_t bytes[2 * 16] = {};
        for (size_t i = 0; i < keys.size(); i++) {
            bytes[2 * i] = static_cast<uint8_t>(keys[i]);
            bytes[2 * i + 1] = static_cast<uint8_t>(keys[i] >> 8);
        }
        handled_count = 0;
        netkeys_dispatch_peer(bytes, count);
    };
    // In the gunner seat, only chaff and leave of the six run, in the order sent. They run with
    // control_mode set to CONTROL_BOTH, and it is back at gunner afterwards.
    control_mode = CONTROL_GUNNER;
    send({view, radio, chaff, map, debug, leave}, 6);
    EXPECT_EQ(handled_count, 2);
    EXPECT_EQ(handled[0], chaff);
    EXPECT_EQ(handled[1], leave);
    EXPECT_EQ(handled_seat, CONTROL_BOTH);
    EXPECT_EQ(control_mode, CONTROL_GUNNER);
    // Eleven keys: ten are read.
    send(std::vector<int32_t>(11, chaff), 11);
    EXPECT_EQ(handled_count, 10);
    key_handlers_pop_level();
}

TEST_F(LinksTest, KeyListKeepsAFramesKeysOnce)
{
    game_mode = GAME_DEATH_MATCH;
    // In death match, a key is never reported as already taken, not even the second time.
    EXPECT_EQ(netkeys_check(0x39), 0);
    EXPECT_EQ(netkeys_check(0x39), 0);
    game_mode = GAME_PILOT_GUNNER;
    EXPECT_EQ(netkeys_check(0x39), 0);
    // In pilot and gunner, a key's first check answers 0 and adds it; its second answers 1.
    EXPECT_EQ(netkeys_check(0x39), 1);
    for (int32_t code = 1; code < 10; code++)
        EXPECT_EQ(netkeys_check(0x100 + code), 0);
    // Ten keys are listed now, so this new key also answers 1 and is not added: the list still
    // holds ten.
    EXPECT_EQ(netkeys_check(0x2E), 1);
    int32_t listed[NETKEYS_LIST_SIZE];
    EXPECT_EQ(netkeys_list(listed), 10);
    EXPECT_EQ(listed[0], 0x39);
    // Each set-up empties the list.
    link_game = 1;
    link_game_choice = GAME_PILOT_GUNNER;
    net_apply_game_mode();
    EXPECT_EQ(netkeys_check(0x39), 0);
}

TEST_F(LinksTest, PlayerShotDownEndsTheFlightOnce)
{
    user_drone = &drones[0];
    player_invulnerable = 0;
    struct Case {
        int32_t mode, destroyed;
    };
    // Death match and head-to-head end the flight as shot down but leave the drone not destroyed.
    // Leader and wingman also marks it destroyed.
    for (Case c : {Case{GAME_DEATH_MATCH, 0}, Case{GAME_HEAD_TO_HEAD, 0}, Case{GAME_LEADER_WINGMAN, 1}}) {
        SCOPED_TRACE(c.mode);
        game_mode = c.mode;
        drones[0].destroyed = 0;
        flight_end_reason = 0;
        links_player_destroyed();
        EXPECT_EQ(flight_end_reason, FLIGHT_END_SHOT_DOWN);
        EXPECT_EQ(drones[0].destroyed, c.destroyed);
    }
    // The last case left the drone marked destroyed, so another call leaves flight_end_reason at
    // zero.
    flight_end_reason = 0;
    links_player_destroyed();
    EXPECT_EQ(flight_end_reason, 0);
}

} // namespace

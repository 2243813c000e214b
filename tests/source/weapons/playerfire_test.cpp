// The player's weapon keys, fire and release, decoys, reconnaissance and
// jettison on small payloads: the gun on station 9, bombs on the pair 1-2,
// AIM-9Ms on the pair 7-8, with the rounds launched recorded in the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "round_world.h"
#include "source/apnet/apnet.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/models/engine.h"
#include "source/models/models.h"
#include "source/radar/hud.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/decoys.h"
#include "source/weapons/fire.h"
#include "source/weapons/rounds.h"
#include "source/weapons/select.h"
#include "source/weapons/winfo.h"

namespace {

constexpr int32_t GUN = 21, AIM9M = 23, AMRAAM = 24, MK82 = 30;
constexpr int32_t ENTER = 0x1C, SHIFT_ENTER = 0x401C, ALT_ENTER = 0x101C, CTRL_ENTER = 0x201C;

int32_t rounds_active()
{
    int32_t n = 0;
    for (const weapon_round &r : round_pool)
        n += r.type != 0 && (r.flags & ROUND_ACTIVE) != 0 ? 1 : 0;
    return n;
}

class PlayerWeapons : public RoundTest {
protected:
    drone *player = nullptr;
    void SetUp() override
    {
        RoundTest::SetUp();
        rounds_init();
        pylon_types_init();
        pod_types_init();
        weapons_unlimited = 0;
        forces_type = 0;
        game_time = 1000;
        game_mode = GAME_SINGLE;
        control_mode = CONTROL_BOTH;
        flight_running = 1;
        flight_end_reason = 0;
        player_landed = 0;
        player_on_ground = 0;
        player_roll = 0;
        view_mode = VIEW_COCKPIT;
        designated_target = target_record{};
        hud_gun_auto = 1;
        hud_bomb_mode = HUD_BOMB_CCIP;
        set_dt(0.04);
        player = test_drone(1000000, 1000000, 500000);
        user_drone = player;
        player_position = &player->position;
        player_object = nullptr;
        apweapon_init();
    }
    void TearDown() override
    {
        apweapon_init();
        user_drone = nullptr;
        control_mode = CONTROL_BOTH;
        RoundTest::TearDown();
    }
    // The test payload: the gun, `bombs` MK-82s on each of stations 1 and 2
    // (ripple given), two AIM-9Ms on 7 and 8.
    void load(int32_t bombs = 2, int32_t ripple = 1, int32_t missiles = 1)
    {
        pylon_set(9, 0);
        station_weapon_set(9, GUN, 1, 1);
        if (bombs > 0) {
            pylon_set(1, 5);
            station_weapon_set(1, MK82, ripple, bombs);
        }
        if (missiles > 0) {
            pylon_set(7, 2);
            station_weapon_set(7, AIM9M, 1, 1);
        }
        apweapon_recount();
        fire_key_latch = 0;
        for (int32_t &t : next_fire_time)
            t = 0;
    }
    void select(int32_t type)
    {
        weapon_current_type = 0;
        weapon_current_station = -1;
        weapon_select_next(type);
        ASSERT_EQ(weapon_current_type, type);
        fire_key_latch = 0;
    }
};

} // namespace

// Enter and Shift+Enter over the gun, the bombs and none, in a table: the
// type selected and the sight and bomb modes after each key.
TEST_F(PlayerWeapons, KeysStepModesThenWeapons)
{
    load();
    struct step {
        int32_t key, type, gun_auto, bomb_mode;
    };
    struct {
        const char *name;
        int32_t start_type, air;
        std::vector<step> steps;
    } cases[] = {
        {"gun in air mode: manual first, then the next weapon", GUN, 1,
         {{ENTER, GUN, 0, 0}, {ENTER, AIM9M, 1, 0}}},
        {"bombs cycle CCIP, LAY, LOFT, then on", MK82, 0,
         {{ENTER, MK82, 1, 1}, {ENTER, MK82, 1, 2}, {ENTER, GUN, 1, 0}}},
        {"Shift+Enter from LOFT returns to CCIP at once", MK82, 0, {{SHIFT_ENTER, MK82, 1, 0}}},
        {"nothing selected: Enter selects from station 0 up", 0, 1, {{ENTER, AIM9M, 1, 0}}},
        {"nothing selected: Shift+Enter selects from station 9 down", 0, 1, {{SHIFT_ENTER, GUN, 1, 2}}},
        {"Ctrl+Enter deselects", GUN, 1, {{CTRL_ENTER, 0, 1, 0}}},
    };
    for (const auto &c : cases) {
        weapon_air_mode = c.air;
        hud_gun_auto = 1;
        hud_bomb_mode = c.start_type == MK82 && c.steps[0].key == SHIFT_ENTER ? HUD_BOMB_LOFT : HUD_BOMB_CCIP;
        weapon_current_type = 0;
        weapon_current_station = -1;
        weapon_selected = 0;
        if (c.start_type != 0)
            select(c.start_type);
        for (const step &s : c.steps) {
            EXPECT_EQ(s.key == SHIFT_ENTER ? weapon_key_previous(s.key, nullptr) : weapon_key_next(s.key, nullptr), 1)
                << c.name;
            EXPECT_EQ(weapon_current_type, s.type) << c.name;
            EXPECT_EQ(hud_gun_auto, s.gun_auto) << c.name;
            EXPECT_EQ(hud_bomb_mode, s.bomb_mode) << c.name;
        }
    }
    // The pilot's seat of a pilot-and-gunner game passes every weapon key on.
    control_mode = CONTROL_PILOT;
    EXPECT_EQ(weapon_key_next(ENTER, nullptr), 0);
    EXPECT_EQ(weapon_key_previous(SHIFT_ENTER, nullptr), 0);
    EXPECT_EQ(weapon_fire(0x39), 0);
    EXPECT_EQ(flare_release(0x21), 0);
}

// With one weapon type aboard Enter keeps it; in ground mode an AIM-9M is
// never selected, the gun in both modes.
TEST_F(PlayerWeapons, ModesAndTheOnlyWeapon)
{
    load(0, 1, 0);
    select(GUN);
    weapon_air_mode = 0;
    EXPECT_EQ(weapon_select_next(-1), 1);
    EXPECT_EQ(weapon_current_type, GUN);
    load(0, 1, 1);
    weapon_air_mode = 0;
    weapon_current_type = 0;
    weapon_current_station = -1;
    for (int32_t i = 0; i < 4; i++) {
        weapon_select_next(-1);
        EXPECT_NE(weapon_current_type, AIM9M);
    }
    EXPECT_EQ(weapon_current_type, GUN);
}

// Alt+Enter on a pair with 2 + 2 bombs cycles the ripple 1, 2, 3, 4, 1; a
// ripple of 4 releases all four bombs in one press, alternating stations.
TEST_F(PlayerWeapons, RippleOfFourOnTwoPlusTwo)
{
    load(2);
    weapon_air_mode = 0;
    select(MK82);
    std::vector<int32_t> ripples;
    for (int32_t i = 0; i < 5; i++) {
        weapon_key_next(ALT_ENTER, nullptr);
        ripples.push_back(weapon_stations[1].ripple);
        EXPECT_EQ(weapon_stations[2].ripple, weapon_stations[1].ripple);
    }
    EXPECT_EQ(ripples, (std::vector<int32_t>{2, 3, 4, 1, 2}));
    weapon_stations[1].ripple = weapon_stations[2].ripple = 4;
    EXPECT_EQ(weapon_fire(0x39), 1);
    EXPECT_EQ(rounds_active(), 4);
    EXPECT_EQ(station_rounds_left(1), 0);
    EXPECT_EQ(station_rounds_left(2), 0);
    EXPECT_EQ(weapon_counts[MK82], 0);
}

// The refusals, each alone on an otherwise ready bomb release: nothing is
// launched and nothing changes.
TEST_F(PlayerWeapons, RefusalsLaunchNothing)
{
    struct {
        const char *name;
        void (*set)();
    } cases[] = {
        {"end of flight pending", [] { flight_end_reason = FLIGHT_END_CRASH; }},
        {"latch", [] { fire_key_latch = 1; }},
        {"gunner key already handled is not refused here; pilot seat", [] { control_mode = CONTROL_PILOT; }},
        {"none selected", [] { weapon_selected = 0; }},
        {"on the ground", [] { player_on_ground = 1; }},
        {"bombs beyond 75 degrees of roll", [] { player_roll = 0x36000000; }},
        {"LAY without a designated target", [] { hud_bomb_mode = HUD_BOMB_LAY; }},
        {"before the fire interval", [] { next_fire_time[MK82] = game_time + 1; }},
    };
    for (const auto &c : cases) {
        load(2);
        weapon_air_mode = 0;
        select(MK82);
        flight_end_reason = 0;
        control_mode = CONTROL_BOTH;
        player_on_ground = 0;
        player_roll = 0;
        hud_bomb_mode = HUD_BOMB_CCIP;
        c.set();
        int32_t before = weapon_counts[MK82];
        EXPECT_EQ(weapon_fire(0x39), 0) << c.name;
        EXPECT_EQ(rounds_active(), 0) << c.name;
        EXPECT_EQ(weapon_counts[MK82], before) << c.name;
        rounds_init();
    }
    // In CCIP the same bomb releases at once.
    load(2);
    weapon_air_mode = 0;
    select(MK82);
    EXPECT_EQ(weapon_fire(0x39), 1);
    EXPECT_EQ(rounds_active(), 1);
    ASSERT_NE(weapon_last_round, nullptr);
    EXPECT_EQ(weapon_last_round->type, MK82);
}

// The gun's burst is the frame time's share of its fire interval: 2 rounds
// at 25 frames per second, 5 at 10; with the sight automatic in air mode it
// waits for a designated air target (none here), manual fires.
TEST_F(PlayerWeapons, GunBurstsAndTheAutomaticSight)
{
    struct {
        double dt;
        int32_t rounds;
    } cases[] = {{0.04, 2}, {0.1, 5}, {0.001, 1}};
    for (const auto &c : cases) {
        load();
        select(GUN);
        hud_gun_auto = 0;
        set_dt(c.dt);
        int32_t before = weapon_counts[GUN];
        EXPECT_EQ(weapon_fire(0x39), 1);
        EXPECT_EQ(rounds_active(), c.rounds) << c.dt;
        EXPECT_EQ(weapon_counts[GUN], before - c.rounds);
        EXPECT_EQ(release_auto, 0);
        rounds_init();
    }
    load();
    select(GUN);
    hud_gun_auto = 1;
    EXPECT_EQ(weapon_fire(0x39), 0);
    EXPECT_EQ(release_auto, 1);
    EXPECT_EQ(rounds_active(), 0);
    // Network games fire four a press.
    game_mode = GAME_LEADER_WINGMAN;
    hud_gun_auto = 0;
    EXPECT_EQ(weapon_fire(0x39), 1);
    EXPECT_EQ(rounds_active(), 4);
    game_mode = GAME_SINGLE;
}

// The gun's last burst takes only the rounds left in its store; then the
// gun falls silent (the key is refused, nothing leaves) and no station
// holds gun rounds any more. Unlimited, the same three rounds last.
TEST_F(PlayerWeapons, GunFallsSilentWhenEmpty)
{
    for (int32_t unlimited : {0, 1}) {
        load();
        select(GUN);
        hud_gun_auto = 0;
        set_dt(0.1); // a burst of 5 wanted
        weapons_unlimited = unlimited;
        weapon_station &gun = weapon_stations[9];
        gun.slots[gun.selected_slot].rounds = 3;
        weapon_counts[GUN] = 3;
        EXPECT_EQ(weapon_fire(0x39), 1) << unlimited;
        EXPECT_EQ(rounds_active(), 3) << unlimited;
        EXPECT_EQ(weapon_counts[GUN], unlimited ? 3 : 0) << unlimited;
        game_time += 100;
        EXPECT_EQ(weapon_fire(0x39), unlimited) << unlimited;
        EXPECT_EQ(rounds_active(), unlimited ? 6 : 3) << unlimited;
        EXPECT_EQ(first_station[GUN], unlimited ? 9 : -1) << unlimited;
        weapons_unlimited = 0;
        rounds_init();
    }
}

// Missiles need a designated target; unlimited weapons never run down.
TEST_F(PlayerWeapons, MissilesAndUnlimited)
{
    load();
    select(AIM9M);
    EXPECT_EQ(weapon_fire(0x39), 0);
    weapons_unlimited = 1;
    weapon_air_mode = 0;
    select(MK82);
    int32_t left = station_rounds_left(1);
    EXPECT_EQ(weapon_fire(0x39), 1);
    EXPECT_EQ(station_rounds_left(1), left);
    EXPECT_EQ(weapon_counts[MK82], 4);
    weapons_unlimited = 0;
}

// The designated target is in range (the HUD's LOCK, and a missile's
// release) while it lies within 90 degrees of the nose in heading and in
// pitch, for every weapon type: a missile may be released at a target off
// its seeker's cone. The pitch is taken from the player's own: pitched 10
// degrees down, a target 81 degrees up lies 91 degrees off.
TEST_F(PlayerWeapons, InRangeWithinNinetyDegreesOfTheNose)
{
    constexpr double DEGREES = M_PI / 180;
    constexpr double AWAY = 5 * 1555456.0;                    // 5 nm
    constexpr int32_t TEN_DEGREES_DOWN = -(0x40000000 / 9); // binary angle
    struct {
        int32_t type;
        double right_deg, up_deg;
        int32_t player_pitch;
        int32_t in_range;
    } cases[] = {
        {AIM9M, 89, 0, 0, 1},   {AIM9M, 91, 0, 0, 0},   {AIM9M, -89, 0, 0, 1},  {AIM9M, -91, 0, 0, 0},
        {AMRAAM, 89, 0, 0, 1},  {AMRAAM, 91, 0, 0, 0},  {AMRAAM, -89, 0, 0, 1}, {AMRAAM, -91, 0, 0, 0},
        {AIM9M, 0, 79, TEN_DEGREES_DOWN, 1},  {AIM9M, 0, 81, TEN_DEGREES_DOWN, 0},
        {AMRAAM, 0, 79, TEN_DEGREES_DOWN, 1}, {AMRAAM, 0, 81, TEN_DEGREES_DOWN, 0},
        {AIM9M, 30, 0, 0, 1},   {AMRAAM, 30, 0, 0, 1},  {AMRAAM, 0, 30, 0, 1},  {AMRAAM, -30, -30, 0, 1},
        {28, 60, -20, 0, 1}, // the AGM-65G
        {GUN, 60, 0, 0, 1},
    };
    player_heading = 0;
    for (const auto &c : cases) {
        weapon_current_type = c.type;
        player_pitch = c.player_pitch;
        designated_target = target_record{};
        designated_target.kind = TARGET_POINT;
        const double h = c.right_deg * DEGREES, p = c.up_deg * DEGREES;
        const double range = c.type == GUN ? 3000 * 256 : AWAY;
        designated_target.position[0] = player_position->x + (int32_t)(range * std::cos(p) * std::sin(h));
        designated_target.position[1] = player_position->z + (int32_t)(range * std::cos(p) * std::cos(h));
        designated_target.position[2] = player_position->altitude + (int32_t)(range * std::sin(p));
        EXPECT_EQ(weapon_in_range_check(), c.in_range)
            << c.type << " at " << c.right_deg << ", " << c.up_deg << ", player pitch " << c.player_pitch;
    }
    player_pitch = 0;
    // Beyond 90 degrees the AMRAAM is not released; at 30 degrees, off its
    // 20-degree seeker cone, it is.
    pylon_set(7, 2);
    station_weapon_set(7, AMRAAM, 1, 1);
    apweapon_recount();
    select(AMRAAM);
    designated_target.position[0] = player_position->x + (int32_t)(AWAY * std::sin(91 * DEGREES));
    designated_target.position[1] = player_position->z + (int32_t)(AWAY * std::cos(91 * DEGREES));
    designated_target.position[2] = player_position->altitude;
    EXPECT_EQ(weapon_fire(0x39), 0);
    EXPECT_EQ(rounds_active(), 0);
    designated_target.position[0] = player_position->x + (int32_t)(AWAY * std::sin(30 * DEGREES));
    designated_target.position[1] = player_position->z + (int32_t)(AWAY * std::cos(30 * DEGREES));
    EXPECT_EQ(weapon_fire(0x39), 1);
    EXPECT_EQ(rounds_active(), 1);
    weapon_current_type = 0;
}

// The release message timer restarts with each flight, so that an automatic
// release of a second flight latches the fire key again.
TEST_F(PlayerWeapons, SecondFlightLatch)
{
    release_message_time = 900000;
    gun_message_time = 900000;
    apweapon_init();
    EXPECT_EQ(release_message_time, 0);
    EXPECT_EQ(gun_message_time, 0);
}

// A freed round's slot no longer counts as the player's last round.
TEST_F(PlayerWeapons, ReusedSlotIsForgotten)
{
    load(2);
    weapon_air_mode = 0;
    select(MK82);
    ASSERT_EQ(weapon_fire(0x39), 1);
    weapon_round *r = weapon_last_round;
    ASSERT_NE(r, nullptr);
    round_free(r);
    EXPECT_EQ(weapon_last_round, nullptr);
}

// Flares every 200 ticks (half their interval), chaff every 400; nothing
// with none left; unlimited keeps the counts.
TEST_F(PlayerWeapons, Decoys)
{
    load();
    int32_t flares = weapon_counts[WEAPON_FLARE];
    ASSERT_GT(flares, 0);
    EXPECT_EQ(flare_release(0x21), 1);
    game_time += 150;
    EXPECT_EQ(flare_release(0x21), 0);
    game_time += 50;
    EXPECT_EQ(flare_release(0x21), 1);
    EXPECT_EQ(weapon_counts[WEAPON_FLARE], flares - 2);
    EXPECT_EQ(flare_store.rounds, flares - 2);

    weapon_counts[WEAPON_CHAFF] = 0;
    EXPECT_EQ(chaff_release(0x2E), 0);
    load();
    weapons_unlimited = 1;
    EXPECT_EQ(chaff_release(0x2E), 1);
    game_time += 400;
    EXPECT_EQ(chaff_release(0x2E), 1);
    EXPECT_EQ(weapon_counts[WEAPON_CHAFF], CHAFF_LOADED);
    weapons_unlimited = 0;
}

// Ctrl+J drops the bombs and keeps the AIM-9Ms; Alt+J drops the missiles
// too but keeps the gun and the targeting pod (the left targeting pod is no
// pod); fuel above 1000 lb goes down to it; nothing on the ground.
TEST_F(PlayerWeapons, Jettison)
{
    load(2);
    player_on_ground = 1;
    EXPECT_EQ(jettison_all(0x1024), 1);
    EXPECT_EQ(station_rounds_left(1), 2);
    player_on_ground = 0;

    EXPECT_EQ(jettison_stores(0x2024), 1);
    EXPECT_EQ(weapon_stations[1].weapon_type, 0);
    EXPECT_EQ(weapon_stations[2].weapon_type, 0);
    EXPECT_EQ(weapon_stations[7].weapon_type, AIM9M);
    EXPECT_EQ(rounds_active(), 4);

    load(2);
    sensor_slot_set(0, POD_TARGETING);
    sensor_slot_set(5, POD_LEFT_TARGETING);
    apweapon_recount();
    engine_set_fuel(3000.0);
    rounds_init();
    EXPECT_EQ(jettison_all(0x1024), 1);
    EXPECT_EQ(weapon_stations[7].weapon_type, 0);
    EXPECT_EQ(weapon_stations[8].weapon_type, 0);
    EXPECT_EQ(weapon_stations[9].weapon_type, GUN);
    EXPECT_EQ(sensor_slots[0].pod_kind, POD_TARGETING);
    EXPECT_EQ(engine_get_fuel(), 1000.0);
    engine_set_fuel(800.0);
    EXPECT_EQ(jettison_all(0x1024), 1);
    EXPECT_EQ(engine_get_fuel(), 800.0);
}

// The fatal texts of the weapon code, each with its exit code.
TEST_F(PlayerWeapons, FatalTexts)
{
    struct {
        const char *name;
        void (*run)();
        const char *message;
    } cases[] = {
        {"launch viewpoint of a type that has none", [] { weapon_launch_viewpoint(5); },
         "Tried to get launch viewpoint for illegal/unknown weapon type \\(\\\\source\\\\weapons\\\\fire:[0-9]+\\)"},
        {"a pod kind without a falling type", [] { jettison_pod_type(-1); },
         "unknown sensor type -1 \\(\\\\source\\\\weapons\\\\decoys:[0-9]+\\)"},
        {"a weapon the player cannot fire",
         [] {
             weapon_stations[9].weapon_type = 5;
             weapon_current_type = 5;
             first_station[5] = 9;
             weapon_counts[5] = 1;
             weapon_stations[9].slots[0].rounds = 1;
             weapon_selected = 1;
             weapon_fire(0x39);
         },
         "Vorn \\( oh hang on, its an z44 now \\) can't fire weapon requested: .*\\(5\\)\\. "
         "\\(\\\\source\\\\weapons\\\\fire:[0-9]+\\)"},
    };
    for (const auto &c : cases) {
        load();
        EXPECT_EXIT(
            {
                debug_init();
                c.run();
            },
            testing::ExitedWithCode(10), std::string("FATAL \\*\\*\\* ") + c.message)
            << c.name;
    }
}

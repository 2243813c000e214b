// Drone weapons: loading, the weapon pick, the ranges, may-fire, the shots
// of each class, decoys and the reactions to targets and missiles.
#include <algorithm>
#include <cmath>

#include "drone_fixture.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/apnet/links.h"
#include "source/drone/dweapon.h"
#include "source/drone/dweapon_p.h"
#include "source/drone/objtype.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/threat.h"
#include "source/radar/threat_p.h"
#include "source/weapons/launch.h"
#include "source/weapons/rndmove.h"
#include "source/weapons/rounds.h"
#include "source/weapons/rworld.h"
#include "source/weapons/winfo.h"

namespace {
constexpr int32_t U = OBJTYPE_UNLIMITED;
constexpr int32_t ARMED_TYPE = 900;   // an object type the tests arm as they like
constexpr int32_t WINGMAN = 1232;
// BASE is the x and z at which armed() places every drone, and enemy() places enemies relative to
// it, so every distance in these tests is a plain offset from it.
constexpr int32_t BASE = 0x08000000;
// Weapon rows the tests rewrite: a gun, a store, two missiles, a shell, a
// bomb, a laser bomb.
constexpr int32_t GUN = 10, STORE = 11, MISSILE_A = 12, MISSILE_B = 13, SHELL = 14, BOMB = 15, LASER = 36;

// Rewrites one weapon_info row with the given round class, launch class and range window. It also
// sets a fixed top speed, clears cone, flags and guidance, sets a fire interval of 100 ticks and
// sets wide aim limits. The shell test's 114-tick wait is scaled from that interval of 100.
// Because SetUp calls this again before each test, a test may change guidance, launch_class or
// max_range on one of these rows without affecting later tests.
void set_row(int32_t type, int32_t round_class, int32_t launch_class, int32_t min_range, int32_t max_range)
{
    winfo_row &w = weapon_info[type];
    w.round_class = round_class;
    w.launch_class = (uint8_t)launch_class;
    w.min_range = min_range;
    w.max_range = max_range;
    w.max_speed = 256000;
    w.cone = 0;
    w.flags = 0;
    w.guidance = 0;
    w.fire_interval = 100;
    // In the binary-angle units the cone test uses (DEGREE = 11930465), 0x80000000 is a half turn
    // and 0x40000000 a quarter turn.
    w.azimuth_limit = (uint32_t)0x80000000;
    w.elevation_min = -0x40000000;
    w.elevation_max = 0x40000000;
}

// Used as round_world.build_instance. It builds no model: it only writes the shape and position
// into the node it is given and returns that same node, so rounds can be launched and moved with
// no 3D scene.
obj_instance *fake_build(int32_t shape, obj_instance *node, obj_position *position, const obj3d_part_list *)
{
    node->shape = shape;
    node->position = position;
    return node;
}

class DroneWeapons : public DroneTest {
protected:
    // The tables are reset before the weapon rows are rewritten, so set_row's values are the ones
    // the drones load. Every test runs on flat terrain at height 0, with line of sight always
    // clear and segment hits never finding anything. A test that wants a blocked view replaces
    // terrain_los itself.
    void SetUp() override
    {
        DroneTest::SetUp();
        trig_init();
        winfo_init();
        objtype_init();
        rounds_init();
        // round_world is first copied whole from the defaults; only the hooks the tests must
        // control are replaced after that.
        round_world = round_world_default;
        round_world.build_instance = fake_build;
        round_world.free_instance = [](obj_instance *) {};
        round_world.mobobj_insert = [](obj_instance *i) { return i; };
        round_world.mobobj_remove = [](obj_instance *i) { return i; };
        round_world.sound_play = [](int32_t, int32_t, int32_t, int32_t) { return 0; };
        round_world.game_random = [] { return 0; };
        // The original target_world is copied before any of its hooks are replaced, so TearDown
        // can restore it even after a test has swapped terrain_los.
        saved_targets = target_world;
        target_world.terrain_height = [](int32_t, int32_t) { return 0; };
        target_world.terrain_los = [](const int32_t *, const int32_t *, int32_t) { return 1; };
        target_world.mobobj_segment_hit = [](const int32_t *, const int32_t *, const obj_instance *,
                                             const obj_instance *) -> obj_instance * { return nullptr; };
        target_world.gndobj_segment_hit = [](const int32_t *, const int32_t *, int32_t *,
                                             const gndobj_entry *) -> gndobj_entry * { return nullptr; };
        view3d_settings = view3d_default_settings;
        // ARMED_TYPE is a tank class, so drones made by armed() are surface drones unless a test
        // changes drone_class.
        objtype_set_class(ARMED_TYPE, DRONE_CLASS_TANK, MOVE_KIND_OTHER, SHIP_KIND_NONE);
        set_row(GUN, ROUND_CLASS_BALLISTIC, LAUNCH_GUN, 0, 100000);
        set_row(STORE, ROUND_CLASS_BALLISTIC, LAUNCH_AIR_TO_GROUND, 50000, 400000);
        set_row(MISSILE_A, ROUND_CLASS_GUIDED, LAUNCH_AAM, 50000, 400000);
        set_row(MISSILE_B, ROUND_CLASS_GUIDED, LAUNCH_AAM, 0, 300000);
        set_row(SHELL, ROUND_CLASS_INDIRECT, LAUNCH_SHELL, 0, 2000000);
        set_row(BOMB, ROUND_CLASS_BOMB, LAUNCH_BOMB, 0, 2000000);
        set_row(LASER, ROUND_CLASS_GUIDED, LAUNCH_BOMB, 0, 2000000);
        // game_time is nonzero, so expected values such as game_time + 1 and game_time + 400
        // differ from the 0 a slot holds when it has not fired (see AFullPoolUsesNoRounds).
        game_time = 10000;
        // The enemy task is created empty (its last argument is 0, whereas armed() asks for 1 and
        // uses first_drone). enemy() adds drones to it one at a time.
        enemies = task_with(1, SIDE_ENEMY, 0);
    }
    void TearDown() override
    {
        // The round pool and the object types are reset so that fired rounds and rewritten
        // loadouts do not carry into the next test.
        rounds_init();
        round_world = round_world_default;
        target_world = saved_targets;
        objtype_init();
        DroneTest::TearDown();
    }
    // An allied drone of the type with the loadout, in a task of the type.
    drone *armed(std::array<int32_t, 5> weapons, std::array<int32_t, 5> rounds, int32_t task_type = 1,
                 int32_t type = ARMED_TYPE, uint32_t extra_flags = 0)
    {
        // The loadout is written into the type's table, so a later call with the same type
        // replaces it for the drones loaded after that call.
        objtype_set_weapons(type, weapons[0], weapons[1], weapons[2], weapons[3], weapons[4]);
        objtype_set_rounds(type, rounds[0], rounds[1], rounds[2], rounds[3], rounds[4]);
        task *t = task_with(task_type, SIDE_ALLIED, 1);
        drone *d = t->first_drone;
        d->object.shape = type;
        d->drone_class = objtype_class(type);
        // extra_flags are set before drone_load_weapons runs, so a DRONE_FLAG_UNARMED passed here
        // is seen by the loader; LoadingCountsSlotsAndSetsRanges depends on this.
        d->flags |= extra_flags;
        d->position = obj_position{BASE, BASE, 0, {}};
        matrix_identity(&d->position.matrix);
        // Weapons are loaded last, so the loader sees the shape, class, flags and position set
        // just above.
        drone_load_weapons(d);
        return d;
    }
    // An enemy drone dz units north: class 1 is an air target, 3 a surface one.
    drone *enemy(int32_t drone_class, int32_t dz, int32_t altitude = 0)
    {
        drone *e = task_add_drone(enemies);
        e->drone_class = drone_class;
        e->object.shape = ARMED_TYPE;
        e->position = obj_position{BASE, BASE + dz, altitude, {}};
        matrix_identity(&e->position.matrix);
        // object.position points at the enemy's own position field, so moving e->position also
        // moves the object its target record refers to.
        e->object.position = &e->position;
        return e;
    }
    // Scans the whole pool in order and keeps only the rounds flagged ROUND_ACTIVE. The result is
    // therefore in pool order, and the shell tests read r[0] as the first round fired.
    std::vector<weapon_round *> active_rounds() const
    {
        std::vector<weapon_round *> out;
        for (weapon_round &r : round_pool)
            if (r.flags & ROUND_ACTIVE)
                out.push_back(&r);
        return out;
    }
    task *enemies = nullptr;
    target_world_routines saved_targets{};
};

// target_class chooses the enemy: TARGET_CLASS_AIR gives a helicopter and any other value a tank.
// The enemy is placed distance units north, and want_weapon is the row drone_pick_weapon must
// return, with 0 meaning none.
struct pick_case {
    const char *name;
    std::array<int32_t, 5> weapons, rounds;
    int32_t type, task_type;
    uint32_t flags;
    int32_t target_class, distance;
    int32_t want_weapon;
};

class WeaponPick : public DroneWeapons, public testing::WithParamInterface<pick_case> {};

TEST_P(WeaponPick, ChoosesBySlotTaskAndRange)
{
    const pick_case &c = GetParam();
    // Row 23 is made an AAM with a 0 to 400000 window because the wingman cases load it; set_row
    // does not touch this row.
    weapon_info[23].launch_class = LAUNCH_AAM;
    weapon_info[23].min_range = 0;
    weapon_info[23].max_range = 400000;
    drone *d = armed(c.weapons, c.rounds, c.task_type, c.type, c.flags);
    drone *e = enemy(c.target_class == TARGET_CLASS_AIR ? DRONE_CLASS_HELICOPTER : DRONE_CLASS_TANK, c.distance);
    // The target is assigned directly rather than through drone_take_target, so side, reach and
    // sight checks cannot stop the pick from being made.
    d->target = &e->own_target;
    EXPECT_EQ(drone_pick_weapon(d), c.want_weapon);
}

// With the gun's window of 0 to 100000 and the store's of 50000 to 400000: at 50000 the gun is
// picked, at 200000 only the store is in reach, and at 500000 neither is, giving 0. In the air
// cases at 200000, both MISSILE_A (50000 to 400000) and MISSILE_B (0 to 300000) are in their
// windows and the lower slot, 2, wins. At 20000, MISSILE_A's minimum excludes it, so MISSILE_B is
// picked. The bombers at 20000 take slot 1 even though 20000 is below the store's minimum, unless
// DRONE_FLAG_SURFACE_USED is set.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponPick,
    testing::Values(
        pick_case{"gun_in_reach", {GUN, STORE, 0, 0, 0}, {U, 4, 0, 0, 0}, ARMED_TYPE, 1, 0, 1, 50000, GUN},
        pick_case{"store_beyond_the_gun", {GUN, STORE, 0, 0, 0}, {U, 4, 0, 0, 0}, ARMED_TYPE, 1, 0, 1, 200000,
                  STORE},
        pick_case{"nothing_in_reach", {GUN, STORE, 0, 0, 0}, {U, 4, 0, 0, 0}, ARMED_TYPE, 1, 0, 1, 500000, 0},
        pick_case{"laser_bomber_uses_59", {GUN, STORE, 0, 0, 0}, {U, 4, 0, 0, 0}, ARMED_TYPE, 18, 0, 1, 200000,
                  59},
        pick_case{"strategic_bomber_takes_slot_1", {GUN, STORE, 0, 0, 0}, {U, 4, 0, 0, 0}, ARMED_TYPE, 13, 0, 1,
                  20000, STORE},
        pick_case{"tactical_bomber_takes_slot_1", {GUN, STORE, 0, 0, 0}, {U, 4, 0, 0, 0}, ARMED_TYPE, 14, 0, 1,
                  20000, STORE},
        pick_case{"tactical_bomber_with_stores_used_picks_by_range", {GUN, STORE, 0, 0, 0}, {U, 4, 0, 0, 0},
                  ARMED_TYPE, 14, DRONE_FLAG_SURFACE_USED, 1, 20000, GUN},
        pick_case{"one_slot_keeps_its_weapon", {0, 0, MISSILE_A, 0, 0}, {0, 0, 4, 0, 0}, ARMED_TYPE, 1, 0, 1,
                  20000, MISSILE_A},
        pick_case{"air_lowest_slot_in_its_window", {0, 0, MISSILE_A, MISSILE_B, 0}, {0, 0, 2, 2, 0}, ARMED_TYPE, 1,
                  0, 2, 200000, MISSILE_A},
        pick_case{"air_skips_a_slot_out_of_reach", {0, 0, MISSILE_A, MISSILE_B, 0}, {0, 0, 2, 2, 0}, ARMED_TYPE, 1,
                  0, 2, 20000, MISSILE_B},
        pick_case{"air_gun_in_its_window_wins", {GUN, 0, MISSILE_A, 0, 0}, {U, 0, 2, 0, 0}, ARMED_TYPE, 1, 0, 2,
                  60000, GUN},
        pick_case{"wingman_laser_task_takes_launch_class_6", {21, LASER, 23, 0, 0}, {U, 2, 2, 0, 0}, WINGMAN, 13,
                  0, 1, 20000, LASER},
        pick_case{"wingman_keeps_air_stores_off_ground_targets", {21, 23, STORE, 0, 0}, {U, 2, 2, 0, 0}, WINGMAN,
                  1, 0, 1, 200000, STORE}),
    case_name{});

TEST_F(DroneWeapons, LoadingCountsSlotsAndSetsRanges)
{
    // The expected ranges are the widest window over the loaded slots. Both minima come out as 0,
    // which only the gun's row holds, and both maxima as 400000.
    drone *d = armed({GUN, STORE, MISSILE_A, 0, 0}, {U, 4, 2, 0, 0});
    EXPECT_TRUE(d->flags & DRONE_FLAG_ARMED);
    EXPECT_FALSE(d->flags & DRONE_FLAG_ONE_SLOT);
    EXPECT_EQ(d->surface_max_range, 400000);
    EXPECT_EQ(d->surface_min_range, 0);
    EXPECT_EQ(d->air_max_range, 400000);
    EXPECT_EQ(d->air_min_range, 0);
    // With a lone AAM in slot 2, that slot becomes the current weapon and the drone has no surface
    // range and no surface weapon flag.
    drone *one = armed({0, 0, MISSILE_B, 0, 0}, {0, 0, 2, 0, 0});
    EXPECT_TRUE(one->flags & DRONE_FLAG_ONE_SLOT);
    EXPECT_EQ(one->weapon_type, MISSILE_B);
    EXPECT_EQ(one->weapon_slot, 2);
    EXPECT_EQ(one->surface_max_range, 0);
    EXPECT_FALSE(one->flags & DRONE_FLAG_SURFACE_WEAPON);
    drone *none = armed({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
    EXPECT_FALSE(none->flags & DRONE_FLAG_ARMED);
    EXPECT_EQ(none->weapon_slot, DRONE_BYTE_NONE);
    drone *unarmed = armed({GUN, STORE, 0, 0, 0}, {U, 4, 0, 0, 0}, 1, ARMED_TYPE, DRONE_FLAG_UNARMED);
    EXPECT_FALSE(unarmed->flags & DRONE_FLAG_ARMED);
}

// Classification 7 matches no weapon rule, so drone_pick_weapon ends the process with code 10 and
// the quoted message. debug_init is called inside the statement so that it runs in the child
// process that is expected to exit.
TEST_F(DroneWeapons, AnUnknownTargetClassIsFatal)
{
    drone *d = armed({GUN, STORE, 0, 0, 0}, {U, 4, 0, 0, 0});
    target_record odd{};
    odd.kind = TARGET_POINT;
    odd.target_class = 7;
    d->target = &odd;
    EXPECT_EXIT(
        {
            debug_init();
            drone_pick_weapon(d);
        },
        testing::ExitedWithCode(10),
                "Drone doesn't know what weapon to use for a target of classification 7");
}

TEST_F(DroneWeapons, MayFireCases)
{
    // The drone is given task type 15, which the message below calls a combat air patrol; that is
    // the task type under which a fixed-point target is refused.
    drone *d = armed({GUN, 0, 0, 0, 0}, {U, 0, 0, 0, 0}, 15);
    drone *e = enemy(DRONE_CLASS_TANK, 50000);
    EXPECT_FALSE(drone_may_fire(d, GUN)) << "no target";
    d->target = &e->own_target;
    EXPECT_TRUE(drone_may_fire(d, GUN));
    EXPECT_FALSE(drone_may_fire(d, 0));
    // A next_fire just one tick past game_time is enough to block firing. It is reset to 0 below
    // so that the later checks fail only for their own reasons.
    d->weapon_slots[0].next_fire = game_time + 1;
    EXPECT_FALSE(drone_may_fire(d, GUN)) << "not yet";
    d->weapon_slots[0].next_fire = 0;
    target_record point{};
    point.kind = TARGET_POINT;
    d->target = &point;
    EXPECT_FALSE(drone_may_fire(d, GUN)) << "a combat air patrol never fires at a fixed point";
    d->target = &e->own_target;
    // Once the gun's row is turned into an AAM, the hard-manoeuvre flag and then the cloud mode
    // start to matter. SetUp restores the row for the next test.
    weapon_info[GUN].launch_class = LAUNCH_AAM;
    d->flags |= DRONE_FLAG_HARD_MANOEUVRE;
    EXPECT_FALSE(drone_may_fire(d, GUN));
    d->flags &= ~(uint32_t)DRONE_FLAG_HARD_MANOEUVRE;
    weapon_info[GUN].guidance = GUIDANCE_INFRARED;
    // This expectation assumes the cloud constants are ordered with CLOUD_FOG above CLEAR and
    // LAYER. The infrared weapon may fire in the first two modes and not in the two fog modes.
    for (int32_t mode : {CLOUD_CLEAR, CLOUD_LAYER, CLOUD_FOG, CLOUD_FOG_DENSE}) {
        view3d_settings.cloud_mode = mode;
        EXPECT_EQ(drone_may_fire(d, GUN), mode < CLOUD_FOG ? 1 : 0) << mode;
    }
    d->weapon_slots[0].rounds = 0;
    view3d_settings.cloud_mode = CLOUD_CLEAR;
    EXPECT_FALSE(drone_may_fire(d, GUN)) << "no rounds";
}

// The target is stationary 600000 units north. The first shell lands exactly on it and the second
// lands 12800 further along both x and z. Two of the six rounds are spent.
TEST_F(DroneWeapons, TwoShellsLand12800ApartWithoutLead)
{
    drone *d = armed({0, SHELL, 0, 0, 0}, {0, 6, 0, 0, 0});
    drone *e = enemy(DRONE_CLASS_TANK, 600000);
    d->target = &e->own_target;
    drone_fire(d);
    auto r = active_rounds();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->impact[0], BASE);
    EXPECT_EQ(r[0]->impact[1], BASE + 600000);
    EXPECT_EQ(r[1]->impact[0], BASE + 12800);
    EXPECT_EQ(r[1]->impact[1], BASE + 600000 + 12800);
    EXPECT_EQ(d->weapon_slots[1].rounds, 4);
    // The interval at forces 0: 114 % of 100 ticks and a random part.
    EXPECT_GE(d->weapon_slots[1].next_fire, game_time + 114);
    // The upper bound leaves room for a random part of under 57 ticks on top of the 114.
    EXPECT_LT(d->weapon_slots[1].next_fire, game_time + 114 + 57);
}

TEST_F(DroneWeapons, ShellsLeadAMovingTarget)
{
    drone *d = armed({0, SHELL, 0, 0, 0}, {0, 6, 0, 0, 0});
    drone *e = enemy(DRONE_CLASS_TANK, 512000);
    e->speed = 25600; // 100 ft/s north; the shell takes 2 s
    d->target = &e->own_target;
    drone_fire(d);
    auto r = active_rounds();
    ASSERT_EQ(r.size(), 2u);
    // At 25600 units a second for the 2 s flight, the aim point moves 51200 further north. The
    // tolerance of 1 allows for integer rounding.
    EXPECT_NEAR(r[0]->impact[1], BASE + 512000 + 51200, 1);
}

struct pair_case {
    const char *name;
    // weapon and rounds fill slot 1. want_fired is the number of active rounds after one
    // drone_fire, and want_left is the slot's count afterwards.
    int32_t weapon, rounds, want_fired, want_left;
};

class PairShots : public DroneWeapons, public testing::WithParamInterface<pair_case> {};

TEST_P(PairShots, FireWhatTheSlotHolds)
{
    const pair_case &c = GetParam();
    drone *d = armed({0, c.weapon, 0, 0, 0}, {0, c.rounds, 0, 0, 0});
    // At 60000 the target lies inside both the shell's and the bomb's window of 0 to 2000000.
    drone *e = enemy(DRONE_CLASS_TANK, 60000);
    d->target = &e->own_target;
    drone_fire(d);
    EXPECT_EQ((int32_t)active_rounds().size(), c.want_fired);
    EXPECT_EQ(d->weapon_slots[1].rounds, c.want_left);
    // The slot is the drone's only weapon, so emptying it must clear DRONE_FLAG_ARMED.
    if (c.want_left == 0) {
        EXPECT_FALSE(d->flags & DRONE_FLAG_ARMED) << "the last round disarms";
    }
}

// Shells go in pairs, but only as many as the slot holds: 3 leaves 1 after a pair and 1 fires
// alone. A U count stays U after a pair.
INSTANTIATE_TEST_SUITE_P(Table, PairShots,
                         testing::Values(pair_case{"one_round_shell_fires_one", SHELL, 1, 1, 0},
                                         pair_case{"three_round_shells_fire_two", SHELL, 3, 2, 1},
                                         pair_case{"unlimited_shells_stay_unlimited", SHELL, U, 2, U},
                                         pair_case{"one_bomb_drops_one", BOMB, 1, 1, 0}),
                         case_name{});

TEST_F(DroneWeapons, AFullPoolUsesNoRounds)
{
    drone *d = armed({0, SHELL, 0, 0, 0}, {0, 6, 0, 0, 0});
    drone *e = enemy(DRONE_CLASS_TANK, 60000);
    d->target = &e->own_target;
    // round_alloc is called until it returns nullptr, which leaves the pool with no free round for
    // drone_fire.
    while (round_alloc() != nullptr) {
    }
    drone_fire(d);
    // When no round can be had, nothing is spent and next_fire stays 0, so the drone can try again
    // on a later step.
    EXPECT_EQ(d->weapon_slots[1].rounds, 6);
    EXPECT_EQ(d->weapon_slots[1].next_fire, 0);
}

TEST_F(DroneWeapons, MissileShotBecomesTheOwnMissileAndWaitsForIt)
{
    drone *d = armed({0, 0, MISSILE_A, 0, 0}, {0, 0, 3, 0, 0});
    // Both drones are helicopters with the enemy at altitude 25600 and 200000 away, inside
    // MISSILE_A's window of 50000 to 400000.
    d->drone_class = DRONE_CLASS_HELICOPTER;
    drone *e = enemy(DRONE_CLASS_HELICOPTER, 200000, 25600);
    d->target = &e->own_target;
    drone_fire(d);
    ASSERT_NE(d->own_missile, nullptr);
    EXPECT_EQ(d->weapon_slots[2].rounds, 2);
    weapon_round *first = d->own_missile;
    // next_fire is cleared so that only the in-flight own_missile can stop the second shot.
    d->weapon_slots[2].next_fire = 0;
    drone_fire(d);
    EXPECT_EQ(d->own_missile, first) << "no second missile while the first flies";
    EXPECT_EQ(d->weapon_slots[2].rounds, 2);
    // Only drone_weapon_gone for that round releases own_missile and lets the next missile be
    // fired.
    drone_weapon_gone(d, first);
    EXPECT_EQ(d->own_missile, nullptr);
}

TEST_F(DroneWeapons, BlockedMissileDropsTheTarget)
{
    drone *d = armed({0, 0, MISSILE_A, 0, 0}, {0, 0, 3, 0, 0});
    drone *e = enemy(DRONE_CLASS_HELICOPTER, 200000, 25600);
    d->target = &e->own_target;
    // With line of sight blocked, the drone launches nothing and keeps all 3 rounds. It clears its
    // target instead, and this is logged once.
    target_world.terrain_los = [](const int32_t *, const int32_t *, int32_t) { return 0; };
    drone_fire(d);
    EXPECT_EQ(d->target, nullptr);
    EXPECT_EQ(d->weapon_slots[2].rounds, 3);
    EXPECT_EQ(world_log.of("clear target").size(), 1u);
}

TEST_F(DroneWeapons, MissileSixUnitsAwayDropsDecoysSevenDoesNot)
{
    // The missile flies 10000 units per tick at t times 10000 units away, so it is t ticks out. At
    // 6 the drone drops radar chaff, starts reacting and is busy for 100 ticks; at 7 it does
    // nothing.
    for (int32_t t : {6, 7}) {
        // Pool and drone are reset on each pass so that the t = 7 check does not see chaff left
        // from t = 6.
        rounds_init();
        drone *d = armed({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
        d->drone_class = DRONE_CLASS_FIXED_WING;
        d->position.altitude = 256000;
        weapon_round missile{};
        missile.type = MISSILE_A;
        weapon_info[MISSILE_A].guidance = GUIDANCE_RADAR;
        missile.speed = 10000;
        missile.position = obj_position{BASE, BASE + t * 10000, 256000, {}};
        drone_missile_warning(d, &missile);
        EXPECT_EQ(d->chaff_decoy.kind, t == 6 ? TARGET_MOBILE : TARGET_NONE) << t;
        EXPECT_EQ((d->flags & DRONE_FLAG_REACTING) != 0, t == 6) << t;
        if (t == 6) {
            EXPECT_EQ(d->busy_until, game_time + 100);
            EXPECT_TRUE(drone_chaff_active(d));
        }
    }
    drone *d = armed({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
    weapon_round still{};
    still.speed = 0;
    drone_missile_warning(d, &still); // no division by a speed of 0
    EXPECT_EQ(d->chaff_decoy.kind, TARGET_NONE);
}

// An armed radar round (the AMRAAM, its seeker's cone 20 degrees) 3 s from
// the drone it follows, the drone 5, 30 or 50 degrees right of its nose.
// Off the cone the round drops its lock, and a computer drone is warned all
// the same and releases chaff. The same round at the player tells his
// missile warning (the tone's list) nothing until he is inside the cone; he
// releases no chaff on his own.
TEST_F(DroneWeapons, ARoundOffItsConeDrawsChaffButLeavesThePlayersToneSilent)
{
    // The row's guidance is checked first because the test's expectations depend on this being a
    // radar round.
    constexpr int32_t AMRAAM = 24;
    constexpr int32_t SPEED = 256000;   // units per second
    constexpr int32_t SECONDS_AWAY = 3; // at most 6: decoys
    constexpr int64_t DEGREE = 11930465; // binary angle
    const winfo_row &w = weapon_info[AMRAAM];
    ASSERT_EQ(w.guidance, GUIDANCE_RADAR);
    struct {
        int32_t bearing_deg;
        bool player;
        bool locked, chaff, told;
    } cases[] = {
        {5, false, true, true, false}, {30, false, false, true, false}, {50, false, false, true, false},
        {5, true, true, false, true},  {30, true, false, false, false}, {50, true, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bearing_deg << " degrees, " << (c.player ? "the player" : "a drone"));
        rounds_init();
        threat_missiles_clear();
        drone *d = armed({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
        d->drone_class = DRONE_CLASS_FIXED_WING;
        d->position.altitude = 256000;
        user_drone = c.player ? d : nullptr;
        player_position = c.player ? &d->position : nullptr;
        // The round starts SECONDS_AWAY plus half a second of flight from the drone, along the
        // line at the case's bearing.
        const double rad = c.bearing_deg * M_PI / 180, away = (SECONDS_AWAY + 0.5) * SPEED;
        obj_position from{d->position.x - (int32_t)(away * std::sin(rad)),
                          d->position.z - (int32_t)(away * std::cos(rad)), d->position.altitude, {}};
        matrix_from_angles(0, 0, 0, &from.matrix);
        weapon_round *r = round_launched(round_launch_guided(AMRAAM, &from, nullptr, nullptr, &d->own_target, nullptr));
        ASSERT_NE(r, nullptr);
        // This ties each case's expected lock to the row's cone. At 5 degrees the bearing is
        // inside it; at 30 and 50 it is outside.
        ASSERT_EQ(c.bearing_deg * DEGREE <= w.cone, c.locked) << "the cone is " << w.cone;
        r->speed = SPEED;
        // Setting the flown distance to the arming distance makes the round armed for this single
        // round_move.
        r->distance = w.arming_distance;
        int32_t step[3];
        round_move(r, step);
        EXPECT_EQ((r->guidance_flags & ROUND_LOCKED) != 0, c.locked);
        EXPECT_EQ(d->chaff_decoy.kind, c.chaff ? TARGET_MOBILE : TARGET_NONE);
        // threat_missile_soonest gives whole seconds to the nearest listed missile, or
        // THREAT_NO_MISSILE when the list is empty.
        EXPECT_EQ(threat_missile_soonest(), c.told ? SECONDS_AWAY : THREAT_NO_MISSILE);
    }
    // The player globals and the threat list are cleared so later tests start with no player.
    user_drone = nullptr;
    player_position = nullptr;
    threat_missiles_clear();
}

// A drone that stands for another machine's player, in a link or network
// game, drops decoys only when that player does (his packets or messages);
// a computer drone beside it drops them at the same warning.
TEST_F(DroneWeapons, RemotePlayersDroneDropsNoDecoysOnItsOwn)
{
    int32_t saved_link = link_game;
    link_game = 1;
    drone *computer = armed({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
    drone *remote = armed({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
    ASSERT_NE(computer, remote);
    // network_player -1 marks the computer drone and 1 the remote player's drone; the loop treats
    // both drones identically otherwise.
    computer->network_player = -1;
    remote->network_player = 1;
    for (drone *d : {computer, remote}) {
        d->drone_class = DRONE_CLASS_FIXED_WING;
        d->position.altitude = 256000;
        // DRONE_FLAG_REACTING is cleared first, so the flag checked at the end comes only from
        // these warnings.
        d->flags &= ~DRONE_FLAG_REACTING;
        ASSERT_EQ(d->chaff_decoy.kind, TARGET_NONE);
        ASSERT_EQ(d->flare_decoy.kind, TARGET_NONE);
        // A radar warning should give chaff and an infrared warning a flare. The missile is 50000
        // units away at 10000 a tick, 5 ticks out, within the 6 at which the decoy test reacts.
        for (int32_t guidance : {GUIDANCE_RADAR, GUIDANCE_INFRARED}) {
            weapon_round missile{};
            missile.type = MISSILE_A;
            weapon_info[MISSILE_A].guidance = guidance;
            missile.speed = 10000;
            missile.position = obj_position{BASE, BASE + 50000, 256000, {}};
            drone_missile_warning(d, &missile);
        }
    }
    EXPECT_EQ(computer->chaff_decoy.kind, TARGET_MOBILE);
    EXPECT_EQ(computer->flare_decoy.kind, TARGET_MOBILE);
    EXPECT_NE(computer->flags & DRONE_FLAG_REACTING, 0u);
    EXPECT_EQ(remote->chaff_decoy.kind, TARGET_NONE);
    EXPECT_EQ(remote->flare_decoy.kind, TARGET_NONE);
    EXPECT_EQ(remote->flags & DRONE_FLAG_REACTING, 0u);
    link_game = saved_link;
}

TEST_F(DroneWeapons, DecoyIntervalFollowsTheSkill)
{
    drone *d = armed({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
    d->drone_class = DRONE_CLASS_FIXED_WING;
    d->position.altitude = 256000;
    d->next_flare_tick = game_time + 1;
    // The check is not yet due, so it returns 0. Because the wait measured next was only 1 tick
    // before this call, a wait above 100 shows the call set a new next_flare_tick.
    EXPECT_EQ(drone_flare_check(d), 0);
    // Weapon 7's interval 400 at 90 %: 360 + (random % 360) + 100.
    int64_t wait = (int64_t)d->next_flare_tick - game_time;
    EXPECT_GT(wait, 100);
    EXPECT_LE(wait, 460);
    d->next_flare_tick = game_time;
    EXPECT_EQ(drone_flare_check(d), 1);
    EXPECT_EQ(d->flare_decoy.kind, TARGET_MOBILE);
    // At altitude 0 the check returns 0 even though the tick is due.
    d->position.altitude = 0;
    d->next_flare_tick = 0;
    EXPECT_EQ(drone_flare_check(d), 0) << "on the ground";
}

struct take_case {
    const char *name;
    int32_t task_type;
    // has_target gives the drone a tank already targeted at 50000 before it is offered the new
    // enemy at 60000.
    bool has_target;
    int32_t target_class;
    bool takes;
};

class TakeTarget : public DroneWeapons, public testing::WithParamInterface<take_case> {};

TEST_P(TakeTarget, ByTaskType)
{
    const take_case &c = GetParam();
    drone *d = armed({GUN, 0, MISSILE_B, 0, 0}, {U, 0, 2, 0, 0}, c.task_type);
    // The gun's reach is raised after loading, and the ranges are recomputed because armed()
    // computed them from the row before the change.
    weapon_info[GUN].max_range = 300000;
    drone_compute_ranges(d);
    drone *old = enemy(DRONE_CLASS_TANK, 50000);
    if (c.has_target)
        d->target = &old->own_target;
    drone *e = enemy(c.target_class == TARGET_CLASS_AIR ? DRONE_CLASS_HELICOPTER : DRONE_CLASS_TANK, 60000);
    drone_take_target(d, &e->own_target);
    EXPECT_EQ(d->target == &e->own_target, c.takes);
    if (c.takes) {
        EXPECT_TRUE(d->flags & DRONE_FLAG_HAS_TARGET);
        // Taking a target makes the picked slot wait 400 ticks before it can fire.
        EXPECT_EQ(d->weapon_slots[d->weapon_slot].next_fire, game_time + 400);
    }
}

// Task 1 takes a target when it has none, while tasks 20 and 10 never take one. Task 5 switches
// only to a surface target and task 6 only to an air target. In these rows, class 2 is the one the
// names call aircraft. Task 0 keeps the target it already has.
INSTANTIATE_TEST_SUITE_P(Table, TakeTarget,
                         testing::Values(take_case{"interdiction_takes_a_free_target", 1, false, 1, true},
                                         take_case{"fortifications_never", 20, false, 1, false},
                                         take_case{"fixed_artillery_never", 10, false, 1, false},
                                         take_case{"strike_switches_to_surface", 5, true, 1, true},
                                         take_case{"strike_keeps_its_target_from_aircraft", 5, true, 2, false},
                                         take_case{"sweep_switches_to_aircraft", 6, true, 2, true},
                                         take_case{"sweep_keeps_its_target_from_tanks", 6, true, 1, false},
                                         take_case{"unknown_task_keeps_its_target", 0, true, 2, false}),
                         case_name{});

TEST_F(DroneWeapons, TakeTargetNeedsAnotherSideReachAndSight)
{
    drone *d = armed({GUN, 0, 0, 0, 0}, {U, 0, 0, 0, 0});
    task *friends = task_with(1, SIDE_ALLIED, 1);
    drone *f = friends->first_drone;
    f->drone_class = DRONE_CLASS_TANK;
    // Sides are read from bits in object.state, which enemy() does not set, so each drone here has
    // its side written in by hand.
    f->object.state |= (uint32_t)SIDE_ALLIED << DRONE_OBJECT_SIDE_SHIFT;
    f->position = obj_position{BASE, BASE + 50000, 0, {}};
    drone_take_target(d, &f->own_target);
    EXPECT_EQ(d->target, nullptr) << "own side";
    drone *far = enemy(DRONE_CLASS_TANK, 500000);
    far->object.state |= (uint32_t)SIDE_ENEMY << DRONE_OBJECT_SIDE_SHIFT;
    // 500000 is beyond the gun's reach of 100000.
    drone_take_target(d, &far->own_target);
    EXPECT_EQ(d->target, nullptr) << "out of reach";
    drone *hidden = enemy(DRONE_CLASS_TANK, 50000);
    hidden->object.state |= (uint32_t)SIDE_ENEMY << DRONE_OBJECT_SIDE_SHIFT;
    // This enemy is in reach and on the other side; only line of sight refuses it.
    target_world.terrain_los = [](const int32_t *, const int32_t *, int32_t) { return 0; };
    drone_take_target(d, &hidden->own_target);
    EXPECT_EQ(d->target, nullptr) << "out of sight";
}

TEST_F(DroneWeapons, DestroyedOnceOnly)
{
    drone *d = armed({GUN, 0, 0, 0, 0}, {U, 0, 0, 0, 0});
    task *t = d->task_of;
    int32_t live = t->live_count;
    // The second drone_destroyed call must change nothing: live_count drops by only one and only
    // one unlink is logged.
    d->object.grid_cell = 1;
    d->speed = 5000;
    drone_destroyed(d);
    drone_destroyed(d);
    EXPECT_EQ(t->live_count, live - 1);
    EXPECT_EQ(d->speed, 0);
    EXPECT_TRUE(d->object.state & DRONE_OBJECT_HIDDEN);
    EXPECT_EQ(world_log.of("unlink").size(), 1u);
    EXPECT_FALSE(drone_is_live_target(d));
}

TEST_F(DroneWeapons, RearmForAFlightReloadsAllButThePlayer)
{
    // Both drones load 3 shells. The player's count must survive the rearm while the other drone's
    // is restored.
    drone *d = armed({GUN, SHELL, 0, 0, 0}, {U, 3, 0, 0, 0});
    drone *player = armed({GUN, SHELL, 0, 0, 0}, {U, 3, 0, 0, 0});
    user_drone = player;
    drone *e = enemy(DRONE_CLASS_TANK, 60000);
    d->weapon_slots[1].rounds = 0;
    player->weapon_slots[1].rounds = 1;
    d->target = &e->own_target;
    d->flags |= DRONE_FLAG_HAS_TARGET;
    // The rearm must keep patrol_slot while clearing the target and DRONE_FLAG_HAS_TARGET.
    d->patrol_slot = 3; // given by the war model's start just before
    drones_rearm_for_flight();
    EXPECT_EQ(d->patrol_slot, 3);
    EXPECT_EQ(d->weapon_slots[1].rounds, 3);
    EXPECT_EQ(d->target, nullptr);
    EXPECT_FALSE(d->flags & DRONE_FLAG_HAS_TARGET);
    EXPECT_EQ(player->weapon_slots[1].rounds, 1);
    // user_drone is reset so later tests, such as the next one, start with no user drone.
    user_drone = nullptr;
}

TEST_F(DroneWeapons, LoadingForAFlightNeedsAUserDrone)
{
    // This relies on user_drone being null, which the tests that set it restore. With no user
    // drone, drones_load_weapons exits with code 10.
    EXPECT_EXIT(
        {
            debug_init();
            drones_load_weapons();
        },
        testing::ExitedWithCode(10), "no user drone set!!");
}
} // namespace

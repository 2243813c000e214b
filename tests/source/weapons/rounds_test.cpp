// The weapon-round pool: allocation and release, the per-step walk and the
// round's own random numbers.
#include <gtest/gtest.h>

#include <vector>

#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "library/system/exit.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

namespace {

// Weapon types of each round class.
constexpr int32_t GUN_ROUND = 21;      // class 1
constexpr int32_t MISSILE = 23;        // class 2
constexpr int32_t SHELL = 57;          // class 3
constexpr int32_t FLARE = 7;           // class 4
constexpr int32_t BOMB = 30;           // class 5
constexpr int32_t DISPENSER = 29;      // class 6

// What the walk asked of the round parts.
struct step_log {
    // Each list holds the rounds passed to that routine, in call order.
    std::vector<const weapon_round *> speed, move, collide, shell;
    std::vector<std::pair<drone *, weapon_round *>> gone;
    struct trail {
        int32_t from[3], to[3], size, life, n;
    };
    std::vector<trail> trails;
    // The displacement log_move hands back; the expected distances and trail ends in the tests are
    // worked from {30, -40, 12}.
    int32_t step[3] = {30, -40, 12};
    // The one round log_collide reports as ended; null means none ends.
    const weapon_round *ends = nullptr; // collide reports this one ended
};
step_log log_of;

void log_speed(weapon_round *r)
{
    log_of.speed.push_back(r);
}

// Writes log_of.step into the caller's step array in place of any real motion.
void log_move(weapon_round *r, int32_t step[3])
{
    log_of.move.push_back(r);
    for (int32_t i = 0; i < 3; i++)
        step[i] = log_of.step[i];
}

// Checks that collide receives the x of the step move wrote; it returns 1 only for log_of.ends.
int32_t log_collide(weapon_round *r, const int32_t step[3])
{
    log_of.collide.push_back(r);
    EXPECT_EQ(step[0], log_of.step[0]);
    return r == log_of.ends ? 1 : 0;
}

// Always returns 0 after logging the round.
int32_t log_shell(weapon_round *r)
{
    log_of.shell.push_back(r);
    return 0;
}

void log_gone(drone *d, weapon_round *r)
{
    log_of.gone.emplace_back(d, r);
}

void log_trail(const int32_t from[3], const int32_t to[3], int32_t size, int32_t life, int32_t n)
{
    step_log::trail t{{from[0], from[1], from[2]}, {to[0], to[1], to[2]}, size, life, n};
    log_of.trails.push_back(t);
}

// An allocated round in flight at (1000, 2000, 3000) heading along +z.
weapon_round *launch(int32_t type, uint8_t flags = ROUND_ACTIVE)
{
    // Each call takes the next pool slot; the matrix's diagonal entries are 0x7FFFFFFF and all
    // others 0, and the mobile object's position points into the round itself.
    weapon_round *r = round_alloc();
    r->type = type;
    r->flags = flags;
    r->position = {1000, 2000, 3000, {{{0x7FFFFFFF, 0, 0}, {0, 0x7FFFFFFF, 0}, {0, 0, 0x7FFFFFFF}}}};
    r->mobile.position = &r->position;
    r->mobile.owner_kind = 2;
    r->mobile.owner = r;
    return r;
}

class Rounds : public testing::Test {
protected:
    void SetUp() override
    {
        winfo_init();
        rounds_init();
        round_search_start = 0;
        // round_calls is saved before it is replaced and restored in TearDown.
        saved = round_calls;
        log_of = step_log{};
        // Aggregate initialisation fills round_routines in member order: speed, move, collide,
        // shell, weapon_gone, trail.
        round_calls = {log_speed, log_move, log_collide, log_shell, log_gone, log_trail};
    }
    void TearDown() override
    {
        round_calls = saved;
        rounds_init();
    }
    round_routines saved{};
};

} // namespace

// A full pool holds 1024 rounds; the refused call leaves the count at 1024 but the test expects
// rounds_peak to reach 1025.
TEST_F(Rounds, The1025thRoundIsRefusedAndAFreedSlotServesAgain)
{
    for (int32_t i = 0; i < ROUND_POOL_SIZE; i++)
        ASSERT_NE(launch(GUN_ROUND), nullptr) << i;
    EXPECT_EQ(rounds_in_use, 1024);
    EXPECT_EQ(round_alloc(), nullptr);
    EXPECT_EQ(rounds_in_use, 1024);
    EXPECT_EQ(rounds_peak, 1025);
    // Slot 500 becomes the only free slot, so the next allocation must return it, with type and
    // flags back at zero.
    round_free(&round_pool[500]);
    EXPECT_EQ(rounds_in_use, 1023);
    weapon_round *again = round_alloc();
    EXPECT_EQ(again, &round_pool[500]);
    EXPECT_EQ(again->type, 0); // zeroed
    EXPECT_EQ(again->flags, 0);
    EXPECT_EQ(rounds_in_use, 1024);
}

// a takes slot 0 and the second round slot 1; once a is freed, the next allocation still gives
// slot 2, because the search starts after the last slot given, not at the first free one.
TEST_F(Rounds, TheSearchStartsAfterTheLastRoundGiven)
{
    weapon_round *a = launch(GUN_ROUND);
    launch(GUN_ROUND);
    round_free(a);
    EXPECT_EQ(round_alloc(), &round_pool[2]);
    // Starting at the last slot, one allocation takes it and the next wraps round to slot 0.
    round_search_start = ROUND_POOL_SIZE - 1;
    EXPECT_EQ(round_alloc(), &round_pool[ROUND_POOL_SIZE - 1]);
    EXPECT_EQ(round_alloc(), &round_pool[0]);
}

// Every slot is given a nonzero type so that all look in use, while the count says there is room;
// at both counts, 0 and 1023, the allocation is expected to exit with code 10.
TEST_F(Rounds, NoFreeSlotWithRoomCountedIsFatal)
{
    for (int32_t count : {0, 1023}) {
        for (weapon_round &r : round_pool)
            r.type = GUN_ROUND;
        rounds_in_use = count;
        EXPECT_EXIT(
            {
                debug_init();
                round_alloc();
            },
            ExitedWithCode(10),
            "FATAL \\*\\*\\* Couldn't find empty weapon round slot \\(\\\\source\\\\weapons\\\\rounds:87\\)")
            << count;
    }
}

// Slot 7 was never allocated, so the count stays at 1 and weapon_gone is not called.
TEST_F(Rounds, FreeingAFreeSlotChangesNothing)
{
    launch(GUN_ROUND);
    round_free(&round_pool[7]);
    EXPECT_EQ(rounds_in_use, 1);
    EXPECT_TRUE(log_of.gone.empty());
}

// A round launched by a drone tells it when it ends, so that the drone
// forgets its decoy or missile; other launchers are not told.
TEST_F(Rounds, FreeingADronesRoundTellsTheDrone)
{
    // Only the own_missile field is given; the replaced weapon_gone below reads the drone pointer
    // back as this struct.
    struct fake_drone {
        weapon_round *own_missile;
    } shooter{};
    drone *shooter_drone = reinterpret_cast<drone *>(&shooter);
    // This weapon_gone clears own_missile when it names the round being freed.
    round_calls.weapon_gone = [](drone *d, weapon_round *r) {
        log_gone(d, r);
        auto *f = reinterpret_cast<fake_drone *>(d);
        if (f->own_missile == r)
            f->own_missile = nullptr;
    };
    obj_instance shooter_object{};
    shooter_object.owner_kind = OWNER_DRONE;
    shooter_object.owner = shooter_drone;
    target_record launcher{};
    launcher.kind = TARGET_MOBILE;
    launcher.object = &shooter_object;

    weapon_round *missile = launch(MISSILE);
    missile->launcher = &launcher;
    shooter.own_missile = missile;
    round_free(missile);
    ASSERT_EQ(log_of.gone.size(), 1u);
    EXPECT_EQ(log_of.gone[0].first, shooter_drone);
    EXPECT_EQ(log_of.gone[0].second, missile);
    EXPECT_EQ(shooter.own_missile, nullptr);
    // The freed slot's type and launcher are both expected to be cleared.
    EXPECT_EQ(missile->type, 0);
    EXPECT_EQ(missile->launcher, nullptr);
    EXPECT_EQ(rounds_in_use, 0);

    // Fired by a ground object, by a weapon round or by nobody: nobody told.
    target_record site{};
    site.kind = TARGET_GROUND;
    obj_instance round_object{};
    round_object.owner_kind = OWNER_ROUND;
    target_record from_round{};
    from_round.kind = TARGET_MOBILE;
    from_round.object = &round_object;
    // A ground site, a launcher owned by a round, and no launcher at all.
    for (target_record *l : {&site, &from_round, static_cast<target_record *>(nullptr)}) {
        weapon_round *r = launch(SHELL);
        r->launcher = l;
        round_free(r);
    }
    // Still the single call from the missile above: none of the three launchers is told.
    EXPECT_EQ(log_of.gone.size(), 1u);
    EXPECT_EQ(rounds_in_use, 0);
}

// The walk visits as many active rounds as are counted, from slot 0, and
// hands each to its class's routines.
TEST_F(Rounds, TheWalkStepsTheCountedActiveRoundsByClass)
{
    // The idle round has flags 0, so the walk skips it; the shell goes only to the shell routine,
    // and the other four get speed, move and collide in slot order.
    weapon_round *gun = launch(GUN_ROUND);
    weapon_round *idle = launch(MISSILE, 0); // allocated, never marked active
    weapon_round *shell = launch(SHELL);
    weapon_round *bomb = launch(BOMB);
    weapon_round *flare = launch(FLARE);
    weapon_round *dispenser = launch(DISPENSER);
    rounds_update();
    EXPECT_EQ(log_of.speed, (std::vector<const weapon_round *>{gun, bomb, flare, dispenser}));
    EXPECT_EQ(log_of.move, log_of.speed);
    EXPECT_EQ(log_of.collide, log_of.speed);
    EXPECT_EQ(log_of.shell, (std::vector<const weapon_round *>{shell}));
    for (weapon_round *r : {gun, bomb, flare, dispenser}) {
        // From the step {30, -40, 12} this is 40 + 30/4 + 12/4 = 40 + 7 + 3 = 50 in integer
        // division.
        EXPECT_EQ(r->distance, 40 + 30 / 4 + 12 / 4);
        // last_position holds where the round was when the step began.
        EXPECT_EQ(r->last_position[0], 1000);
        EXPECT_EQ(r->last_position[1], 2000);
        EXPECT_EQ(r->last_position[2], 3000);
    }
    // Rounds the walk skipped or handed to the shell routine keep a zero distance and last
    // position.
    for (weapon_round *r : {idle, shell}) {
        EXPECT_EQ(r->distance, 0);
        EXPECT_EQ(r->last_position[0], 0);
    }
}

TEST_F(Rounds, TheWalkStopsAfterTheCountedRounds)
{
    launch(GUN_ROUND);
    weapon_round *second = launch(GUN_ROUND);
    // Slot 900 gets a copy that looks active, but rounds_in_use stays at 2.
    weapon_round *uncounted = &round_pool[900];
    *uncounted = *second;
    // The copy's object would otherwise still point at the second round's position.
    uncounted->mobile.position = &uncounted->position;
    rounds_update();
    EXPECT_EQ(log_of.move.size(), 2u);
    EXPECT_EQ(uncounted->last_position[0], 0);
    // With a zero count the walk visits no slot, even though active rounds remain.
    rounds_in_use = 0;
    rounds_update();
    EXPECT_EQ(log_of.move.size(), 2u);
}

TEST_F(Rounds, ARoundThatEndsIsNotMovedFurther)
{
    weapon_round *a = launch(GUN_ROUND);
    weapon_round *b = launch(MISSILE);
    // a is reported ended by collide, so the test expects its distance and last position to stay
    // 0.
    log_of.ends = a;
    rounds_update();
    EXPECT_EQ(a->distance, 0);
    EXPECT_EQ(a->last_position[0], 0);
    // A round whose motion step cleared its active bit is left alone too.
    log_of.ends = nullptr;
    // This move routine clears the round's active bit after logging it.
    round_calls.move = [](weapon_round *r, int32_t step[3]) {
        log_move(r, step);
        r->flags &= (uint8_t)~ROUND_ACTIVE;
    };
    // b's values from the first walk are reset, so any update in the second walk would show.
    b->distance = 0;
    b->last_position[0] = 0;
    rounds_update();
    EXPECT_EQ(b->distance, 0);
    EXPECT_EQ(b->last_position[0], 0);
}

// Rounds of class 1 and 2, and the dispenser from its rocket stage on, trail
// smoke while their motor burns: from 2 ft behind them to that point moved by
// the step.
TEST_F(Rounds, SmokeTrailsOfBurningMotors)
{
    struct {
        int32_t type, stage;
        uint8_t flags;
        bool trails;
    } cases[] = {{GUN_ROUND, 0, ROUND_ACTIVE | ROUND_MOTOR, true}, {MISSILE, 0, ROUND_ACTIVE | ROUND_MOTOR, true},
                 {MISSILE, 0, ROUND_ACTIVE, false},                {BOMB, 0, ROUND_ACTIVE | ROUND_MOTOR, false},
                 {FLARE, 0, ROUND_ACTIVE | ROUND_MOTOR, false},    {DISPENSER, 3, ROUND_ACTIVE | ROUND_MOTOR, false},
                 {DISPENSER, 4, ROUND_ACTIVE | ROUND_MOTOR, true}, {DISPENSER, 5, ROUND_ACTIVE, false}};
    for (const auto &c : cases) {
        // Each case starts from an empty pool, so its round takes slot 0 and only its own trail is
        // logged.
        rounds_init();
        log_of.trails.clear();
        weapon_round *r = launch(c.type, c.flags);
        r->stage = c.stage;
        rounds_update();
        ASSERT_EQ(log_of.trails.size(), c.trails ? 1u : 0u) << c.type << " stage " << c.stage;
        if (!c.trails)
            continue;
        const step_log::trail &t = log_of.trails[0];
        EXPECT_EQ(t.from[0], 1000);
        // The trail starts 512 less than the round on z, its other two coordinates unchanged.
        EXPECT_EQ(t.from[1], 2000 - 512);
        EXPECT_EQ(t.from[2], 3000);
        // The trail's end is its start moved by the step {30, -40, 12}.
        EXPECT_EQ(t.to[0], 1000 + 30);
        EXPECT_EQ(t.to[1], 2000 - 512 - 40);
        EXPECT_EQ(t.to[2], 3000 + 12);
        // Every trail is expected with size 256, life 400 and count 3.
        EXPECT_EQ(t.size, 256);
        EXPECT_EQ(t.life, 400);
        EXPECT_EQ(t.n, 3);
    }
}

TEST_F(Rounds, AnUnknownClassIsFatal)
{
    launch(GUN_ROUND);
    for (int32_t round_class : {0, 7, -1}) {
        // Changes the shared table row; SetUp calls winfo_init at the start of every test.
        weapon_info[GUN_ROUND].round_class = round_class;
        EXPECT_EXIT(
            {
                debug_init();
                rounds_update();
            },
            ExitedWithCode(10),
            "FATAL \\*\\*\\* Trying to update unknown class of weapon round\\. \\(\\\\source\\\\weapons\\\\rounds:210\\)")
            << round_class;
    }
}

// Were the fatal error to return, the walk goes on with the next round.
TEST_F(Rounds, TheWalkGoesOnAfterAnUnknownClass)
{
    launch(GUN_ROUND);
    weapon_round *next = launch(MISSILE);
    weapon_info[GUN_ROUND].round_class = 9;
    debug_init();
    // program_exiting is set only around this walk; the test expects the fatal report not to end
    // the walk, so that only the next round is moved.
    program_exiting = 1;
    rounds_update();
    program_exiting = 0;
    EXPECT_EQ(log_of.move, (std::vector<const weapon_round *>{next}));
}

TEST_F(Rounds, InitClearsThePool)
{
    launch(GUN_ROUND);
    launch(BOMB);
    rounds_init();
    EXPECT_EQ(rounds_in_use, 0);
    EXPECT_EQ(rounds_peak, 0);
    for (const weapon_round &r : round_pool)
        ASSERT_EQ(r.type, 0);
}

// The round's seed steps as the game's generator does: two draws of the C
// library formula make the next 31-bit value.
TEST_F(Rounds, RoundRandomStepsTheRoundsOwnSeed)
{
    // Each call is expected to return the round's seed from before the step and to store the new
    // seed: 1 first, then 1103500926; random_seed is expected to change on every call as well.
    weapon_round r{};
    r.seed = 1;
    random_seed = 77;
    EXPECT_EQ(round_random(&r), 1);
    EXPECT_EQ(r.seed, 1103500926);
    EXPECT_EQ(random_seed, 2524885223u);
    EXPECT_EQ(round_random(&r), 1103500926);
    EXPECT_EQ(r.seed, 1067855711);
    EXPECT_EQ(random_seed, 2942245932u);
}

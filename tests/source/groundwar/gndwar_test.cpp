// The ground war: the window around the player, the slots scanned, the
// search and its range cap, and what each shot's result does.
#include <gtest/gtest.h>

#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/gameplay/gameplay.h"
#include "source/models/models.h"
#include "source/warmodel/gndwar.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"
#include "war_fixture.h"

using testing::ExitedWithCode;

namespace {

// Row of weapon_info that SetUp overwrites and TearDown restores; SetUp also stores it in
// gndwar_world.weapon, which the stubbed objtype_current_weapon returns for every object type.
constexpr int32_t WEAPON = 60;
// World units per sector: positions shift right by 22 to give the sector, so 10 * SECTOR + 5 lies
// in sector 10, and the window around it covers sectors 8 to 12.
constexpr int32_t SECTOR = 1 << 22;

// Terrain that is zero everywhere, so height plays no part in these tests.
int32_t flat(int32_t, int32_t)
{
    return 0;
}

class GndwarTest : public WarTest {
protected:
    winfo_row saved{};
    obj_position player{};
    obj_position *saved_player = nullptr;
    // Fixed at 16 and never resized, so the entry addresses given to target_new_ground_object stay
    // valid; a test may create at most 16 objects.
    std::vector<gndobj_entry> entries = std::vector<gndobj_entry>(16);
    int32_t used = 0;

    void SetUp() override
    {
        WarTest::SetUp();
        gameplay_world.terrain_height = flat;
        saved = weapon_info[WEAPON];
        weapon_info[WEAPON].launch_class = LAUNCH_SAM;
        weapon_info[WEAPON].min_range = 1000;
        // Far above GNDWAR_SEARCH_LIMIT, so a search's maximum shows the cap rather than the
        // weapon's range.
        weapon_info[WEAPON].max_range = 0x800000;
        gndwar_world.weapon = WEAPON;
        // The real player position is kept so TearDown can put it back after the fixture points it
        // at its own record.
        saved_player = player_position;
        player_position = &player;
        player.x = 10 * SECTOR + 5;
        player.z = 10 * SECTOR + 5;
        // The expected fire times are built on this: a reaction delay of 50 gives 5050, a one-shot
        // interval of 100 gives 5100.
        game_time = 5000;
        // Frame 0 is a multiple of 4, so gndwar_update searches unless a test changes the frame.
        frame_count = 0;
    }

    void TearDown() override
    {
        weapon_info[WEAPON] = saved;
        player_position = saved_player;
        gameplay_world = gameplay_world_default;
        WarTest::TearDown();
    }

    // An object of the type in a sector of the side, with its ground target.
    gameplay_object *object(int32_t type, int32_t sx, int32_t sz, int32_t side, int32_t offset = 0)
    {
        gameplay_set_side(side, sx * SECTOR, sz * SECTOR);
        // Objects in a sector differ only by offset: offset 0 puts x 2560 into the sector and
        // offset 20 puts it at 7680, with z always 2560.
        const int32_t x = sx * SECTOR + 256 * (10 + offset), z = sz * SECTOR + 2560;
        gameplay_add_object(type, x, z);
        gameplay_object *o = nullptr;
        // The object is found again by type and exact position, taking the last match, because
        // gameplay_add_object returns nothing.
        for (gameplay_object &candidate : gameplay_objects)
            if (candidate.type == type && candidate.x == x && candidate.z == z)
                o = &candidate;
        gndobj_entry &e = entries[used++];
        e = gndobj_entry{};
        e.shape = 84;
        // The side goes in the entry flags shifted left by one.
        e.flags = (uint16_t)(side << 1);
        o->ground_target = target_new_ground_object(&e, x, z, 0);
        return o;
    }

    target_record *point(int32_t x, int32_t z, int32_t altitude)
    {
        const int32_t p[3] = {x, z, altitude};
        return target_new_point(p);
    }
};

struct window_case {
    int32_t player_sector, first, end;
};

TEST_F(GndwarTest, TheWindowIsClippedAtBothEnds)
{
    // first is player_sector - 2 and end is player_sector + 2, each clamped to 0..63: 62 gives 60
    // and 63, -5 gives 0 and 0, and 70 gives 63 and 63.
    const window_case cases[] = {{0, 0, 2},    {1, 0, 3},    {2, 0, 4},     {30, 28, 32}, {61, 59, 63},
                                 {62, 60, 63}, {63, 61, 63}, {-5, 0, 0},    {70, 63, 63}};
    for (const window_case &c : cases) {
        int32_t first = -1, end = -1;
        gndwar_window(c.player_sector, &first, &end);
        EXPECT_EQ(first, c.first) << c.player_sector;
        EXPECT_EQ(end, c.end) << c.player_sector;
    }
}

TEST_F(GndwarTest, OnlyObjectsInTheWindowSearchAndTheSearchIsCapped)
{
    object(GAMEPLAY_SAM, 8, 11, 1);  // in the window (x 8..11, z 8..11)
    object(GAMEPLAY_AAA, 12, 10, 2); // outside: x 12
    object(GAMEPLAY_AAA, 9, 9, 3);   // a neutral sector is not scanned
    gndwar_update();
    ASSERT_EQ(gndwar_world.searches.size(), 1u);
    const auto &s = gndwar_world.searches[0];
    EXPECT_EQ(s.side, 2) << "an allied object searches enemy aircraft";
    EXPECT_EQ(s.minimum, 1000);
    EXPECT_EQ(s.maximum, GNDWAR_SEARCH_LIMIT) << "the weapon's range is capped";
    // The search starts from the object's position, here x = 8 * SECTOR + 2560 for offset 0.
    EXPECT_EQ(s.position[0], 8 * SECTOR + 2560);
    // Searches run only on frames that are multiples of 4.
    gndwar_world.searches.clear();
    frame_count = 3;
    gndwar_update();
    EXPECT_TRUE(gndwar_world.searches.empty());
}

TEST_F(GndwarTest, ASamHoleInTheFirstSlotSilencesTheSams)
{
    gameplay_object *first = object(GAMEPLAY_SAM, 10, 10, 2, 0);
    object(GAMEPLAY_SAM, 10, 10, 2, 20);
    // The removal point is the first SAM's own position, so that SAM goes and its slot is left
    // empty while the second one stays.
    gameplay_editor_reference[0] = first->x;
    gameplay_editor_reference[1] = first->z;
    gameplay_remove_nearest(GAMEPLAY_SAM, first->x, first->z);
    gndwar_update();
    EXPECT_TRUE(gndwar_world.searches.empty());
    // An AAA in the same side-2 sector still searches, and it looks for side 1, the enemy of side
    // 2.
    object(GAMEPLAY_AAA, 10, 10, 2);
    gndwar_update();
    ASSERT_EQ(gndwar_world.searches.size(), 1u);
    EXPECT_EQ(gndwar_world.searches[0].side, 1);
}

TEST_F(GndwarTest, ANewTargetWaitsItsReactionTurnsTheModelAndIsFiledWhenItIsThePlayer)
{
    gameplay_object *o = object(GAMEPLAY_SAM, 10, 10, 2);
    drone player_drone{};
    player_drone.own_target.kind = TARGET_POINT;
    player_drone.own_target.position[0] = o->x + 100000; // due east
    player_drone.own_target.position[1] = o->z;
    player_drone.own_target.position[2] = 20000;
    drone *saved_user = user_drone;
    user_drone = &player_drone;
    // The stubbed search returns this record, so the object takes the player's drone as its new
    // target.
    gndwar_world.found = &player_drone.own_target;
    gndwar_update();
    EXPECT_EQ(o->current_target, &player_drone.own_target);
    // The next fire time is game_time 5000 plus the stubbed reaction delay of 50.
    EXPECT_EQ(o->next_fire, 5050);
    EXPECT_EQ(gndwar_world.shots, 0) << "not before the reaction delay";
    EXPECT_EQ(gndwar_world.filed, std::vector<target_record *>{o->ground_target});
    // A target due east gives a heading near a quarter turn, 0x40000000; the ground entry's 16-bit
    // heading holds the top half of it.
    EXPECT_NEAR((double)(uint32_t)o->heading, (double)0x40000000u, (double)0x00100000);
    EXPECT_EQ(static_cast<gndobj_entry *>(o->ground_target->object)->heading, (uint16_t)((uint32_t)o->heading >> 16));
    user_drone = saved_user;
}

TEST_F(GndwarTest, ShotResultsNotNowDroppedAndFired)
{
    gameplay_object *o = object(GAMEPLAY_SAM, 10, 10, 1);
    gndwar_start(); // a released record keeps its next-fire time until the war starts
    o->current_target = point(o->x + 5000, o->z, 10000);
    // The stubbed drone_fire_weapon returns these in order: 0 keeps the target without counting a
    // round, 1 fires, and -1 drops the target.
    gndwar_world.fire_results = {0, 1, -1};
    gndwar_update(); // 0: not fired, tried again
    EXPECT_EQ(o->rounds_fired, 0);
    EXPECT_NE(o->current_target, nullptr);
    gndwar_update(); // fired
    EXPECT_EQ(o->rounds_fired, 1);
    EXPECT_EQ(o->next_fire, 5000 + 100);
    // Moves the time to the next_fire of 5100 set after the shot, so the third update fires again.
    game_time = 5100;
    gndwar_update(); // -1: the target goes
    EXPECT_EQ(o->current_target, nullptr);
    EXPECT_EQ(o->rounds_fired, 1);
    EXPECT_EQ(gndwar_world.shots, 3);
}

TEST_F(GndwarTest, ATargetBeyondRangeIsDroppedAndSoughtOnlyOnASearchFrame)
{
    gameplay_object *o = object(GAMEPLAY_AAA, 10, 10, 1);
    weapon_info[WEAPON].max_range = 50000;
    // The target is 60000 away, beyond the 50000 maximum range.
    o->current_target = point(o->x + 60000, o->z, 0);
    // Frame 1 is not a multiple of 4, so the dropped target is not replaced by a search.
    frame_count = 1;
    gndwar_update();
    EXPECT_EQ(o->current_target, nullptr);
    EXPECT_TRUE(gndwar_world.searches.empty());
    EXPECT_EQ(gndwar_world.shots, 0);
}

TEST_F(GndwarTest, TheWarStartForgetsTheLastFlight)
{
    gameplay_object *o = object(GAMEPLAY_AAA, 10, 10, 1);
    drone gone{};
    o->current_target = &gone.own_target;
    o->next_fire = 900000;
    o->rounds_fired = 7;
    // The pool count before the start, so the check shows gndwar_start neither takes nor frees any
    // target record.
    const int32_t in_use = targets_in_use;
    gndwar_start();
    EXPECT_EQ(o->current_target, nullptr);
    EXPECT_EQ(o->next_fire, 0);
    EXPECT_EQ(o->rounds_fired, 0);
    EXPECT_NE(o->ground_target, nullptr);
    EXPECT_EQ(targets_in_use, in_use);
}

TEST_F(GndwarTest, FaultsAreFatal)
{
    // Each case runs in a child process that must exit with code 10 and print the matching
    // message; debug_init is called inside it.
    EXPECT_EXIT(
        {
            debug_init();
            gameplay_object *o = object(GAMEPLAY_SAM, 10, 10, 1);
            o->ground_target = nullptr;
            gndwar_update();
        },
        ExitedWithCode(10), "Uninitialised gameplay object");
    EXPECT_EXIT(
        {
            debug_init();
            gameplay_object *o = object(GAMEPLAY_SAM, 10, 10, 1);
            weapon_info[WEAPON].launch_class = 4;
            o->current_target = point(o->x + 5000, o->z, 10000);
            gndwar_update();
        },
        ExitedWithCode(10), "Gameplay object .* doesn't know how to fire ");
}

} // namespace

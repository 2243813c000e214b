// Carrier decks: registration from empty places, parking, launch, landing,
// the player's slot on an LHA and the landing-point search.
#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/drone/ship.h"
#include "source/drone/ship_p.h"
#include "source/models/models.h"

#include <deque>

namespace {
constexpr int32_t LHA = 130;
constexpr int32_t OTHER_SHIP = 571;
// The value every ship's shape_height stub returns, which ship_deck_height gives back for a parked
// aircraft.
constexpr int32_t DECK_HEIGHT = 12800;

// Each test ship: its children (null for a place), and the placements the
// shape gives them (slot k sits k x 1000 units forward).
struct test_ship {
    std::vector<obj_instance *> children;
    obj_instance fixture{};
};

int32_t fake_placeholder(int32_t, int32_t child, obj_position *out)
{
    *out = obj_position{};
    // The child at index k is placed k x 1000 forward, and slot k is child k + 1, so slot 2 sits
    // at z 3000 and slot 7 at 8000.
    out->z = child * 1000;
    matrix_identity(&out->matrix);
    // Only child 99 reports a shape. The ships here have at most 12 children, so every null child
    // reads as an empty place.
    return child == 99 ? 5 : 0;
}

class Ships : public DroneTest {
protected:
    void SetUp() override
    {
        DroneTest::SetUp();
        trig_init();
        // The real routines are kept here and put back in TearDown. ship_reset runs before and
        // after each test so that each test starts with an empty carrier table.
        saved = ship_world;
        ship_world.placeholder = fake_placeholder;
        ship_world.shape_height = [](int32_t) { return DECK_HEIGHT; };
        ship_reset();
        t = task_with(17, SIDE_ALLIED, 0);
    }
    void TearDown() override
    {
        ship_reset();
        ship_world = saved;
        DroneTest::TearDown();
    }
    // A ship drone of the shape with `places` empty places after one fixed
    // part.
    drone *ship(int32_t shape, int32_t places)
    {
        drone *s = task_add_drone(t);
        // A deque keeps earlier elements in place on emplace_back, so the children arrays that
        // earlier ships point at stay valid.
        test_ship &built = ships.emplace_back();
        // Child 0 is the fixed part; the nulls after it are the empty places ship_register turns
        // into slots.
        built.children.push_back(&built.fixture);
        for (int32_t i = 0; i < places; i++)
            built.children.push_back(nullptr);
        s->object.shape = shape;
        s->object.children = built.children.data();
        s->object.child_count = (int32_t)built.children.size();
        s->drone_class = DRONE_CLASS_SHIP;
        s->position = obj_position{0x08000000, 0x08000000, 0, {}};
        matrix_identity(&s->position.matrix);
        // Registration comes last because it reads the children, shape and class set above.
        ship_register(s);
        return s;
    }
    drone *aircraft()
    {
        drone *d = task_add_drone(t);
        d->drone_class = DRONE_CLASS_HELICOPTER;
        return d;
    }
    std::deque<test_ship> ships;
    ship_world_routines saved{};
    task *t = nullptr;
};

TEST_F(Ships, RegisterTakesEachEmptyPlaceUpToNine)
{
    // Eleven places, but only nine become slots, mapped to children 1 to 9.
    drone *s = ship(LHA, 11);
    ASSERT_EQ(carrier_count, 1);
    EXPECT_EQ(s->carrier, 0);
    const carrier_record &c = carrier_table[0];
    EXPECT_EQ(c.slot_count, 9);
    EXPECT_EQ(c.free_slots, 9);
    EXPECT_EQ(c.slot_index[0], 1);
    EXPECT_EQ(c.slot_index[8], 9);
    EXPECT_EQ(c.slot_placements[2].z, 3000);
    drone *plain = ship(OTHER_SHIP, 0);
    EXPECT_EQ(carrier_count, 1);
    EXPECT_EQ(plain->carrier, DRONE_BYTE_NONE);
}

TEST_F(Ships, AFourthCarrierIsAnOrdinaryShip)
{
    // Three carriers fill the table, so the fourth registers as a plain ship.
    for (int i = 0; i < 3; i++)
        ship(LHA, 2);
    drone *fourth = ship(LHA, 2);
    EXPECT_EQ(carrier_count, 3);
    EXPECT_EQ(fourth->carrier, DRONE_BYTE_NONE);
}

TEST_F(Ships, APlaceWithAShapeIsFatal)
{
    // The death test runs in a child process; debug_init there makes the fatal error exit with
    // code 10.
    EXPECT_EXIT(
        {
            debug_init();
            ship_world.placeholder = [](int32_t, int32_t, obj_position *) { return 7; };
            ship(LHA, 2);
        },
        testing::ExitedWithCode(10), "Ship sub object indicies incorrect");
}

TEST_F(Ships, TwoAircraftOnFiveSlotsTakeSlotsFourAndThree)
{
    drone *s = ship(LHA, 5);
    drone *a = aircraft(), *b = aircraft();
    // Parking fills from the highest slot down. With five slots, a takes slot 4 (child 5) and b
    // takes slot 3, leaving 3 free.
    EXPECT_EQ(ship_park(a), 1);
    EXPECT_EQ(ship_park(b), 1);
    EXPECT_EQ(a->deck_slot, 4);
    EXPECT_EQ(b->deck_slot, 3);
    EXPECT_TRUE(a->flags & DRONE_FLAG_ON_DECK);
    EXPECT_EQ(s->object.children[5], &a->object);
    EXPECT_EQ(a->object.local, &carrier_table[0].slot_placements[4]);
    EXPECT_EQ(carrier_table[0].free_slots, 3);
    EXPECT_EQ(ship_deck_height(a), DECK_HEIGHT);
}

TEST_F(Ships, NoRoomParksNothing)
{
    ship(LHA, 1);
    drone *a = aircraft(), *b = aircraft();
    EXPECT_EQ(ship_park(a), 1);
    // The single slot is taken, so the second park returns 0 and assigns no carrier.
    EXPECT_EQ(ship_park(b), 0);
    EXPECT_EQ(b->carrier, DRONE_BYTE_NONE);
}

TEST_F(Ships, BrokenSlotIndexesAreFatal)
{
    ship(LHA, 2);
    // With two slots the first park takes slot 1, so it reads the corrupted entry. Each death test
    // corrupts its own child process's copy of the table, so the second test starts from a good
    // table.
    EXPECT_EXIT(
        {
            debug_init();
            carrier_table[0].slot_index[1] = DRONE_BYTE_NONE;
            ship_park(aircraft());
        },
        testing::ExitedWithCode(10), "Carrier can't count - null index for slot");
    EXPECT_EXIT(
        {
            debug_init();
            carrier_table[0].slot_index[1] = 40;
            ship_park(aircraft());
        },
        testing::ExitedWithCode(10), "Carrier can't count - sub object index invalid");
}

TEST_F(Ships, LaunchLeavesTheDeckAndLandingReturns)
{
    drone *s = ship(LHA, 3);
    s->speed = 3000;
    s->heading = 0x10000000;
    drone *a = aircraft();
    ship_park(a);
    a->position = obj_position{0x08000000, 0x08000000 + 2000, DECK_HEIGHT, {}};
    // The aircraft takes the carrier's speed and heading, and its child pointer (slot 2 is child
    // 3) is cleared.
    ship_launch(a);
    EXPECT_FALSE(a->flags & DRONE_FLAG_ON_DECK);
    EXPECT_EQ(a->speed, 3000);
    EXPECT_EQ(a->heading, 0x10000000);
    EXPECT_EQ(s->object.children[3], nullptr);
    EXPECT_EQ(a->deck_slot, 2) << "keeps its slot for the landing";
    EXPECT_EQ(world_log.of("insert").size(), 1u);
    // Marks it as in the grid, so landing must unlink it once.
    a->object.grid_cell = 1;
    ship_land(a);
    EXPECT_TRUE(a->flags & DRONE_FLAG_ON_DECK);
    EXPECT_EQ(s->object.children[3], &a->object);
    EXPECT_EQ(world_log.of("unlink").size(), 1u);
}

TEST_F(Ships, LandingOnADestroyedCarrierNeverEntersTheGridTwice)
{
    drone *s = ship(LHA, 2);
    drone *a = aircraft();
    ship_park(a);
    a->position = obj_position{0x08000000, 0x08000000, DECK_HEIGHT, {}};
    ship_launch(a);
    a->object.grid_cell = 1; // in the grid while flying
    s->destroyed = 1;
    // The carrier is destroyed, so landing does no unlink, and the next launch must not insert a
    // second time.
    ship_land(a);
    EXPECT_EQ(world_log.of("unlink").size(), 0u);
    ship_launch(a);
    EXPECT_EQ(world_log.of("insert").size(), 1u) << "only the first launch inserted it";
}

TEST_F(Ships, ThePlayerOnAnLhaSitsInSlotSevenSwappingWithTheDroneThere)
{
    drone *s = ship(LHA, 9);
    std::vector<drone *> parked;
    for (int i = 0; i < 3; i++) {
        parked.push_back(aircraft());
        // Nine slots fill 8, 7 and 6 in turn.
        ship_park(parked.back());
    }
    EXPECT_EQ(parked[1]->deck_slot, 7);
    drone *player = parked[2]; // slot 6
    user_drone = player;
    player_object = &player->object;
    player_position = &player->position;
    // The player moves to slot 7 and the drone there moves to the player's old slot 6. The
    // player's object reads ship_player_placement, which holds slot 7's placement, rather than the
    // slot table.
    ship_start_user();
    EXPECT_EQ(player->deck_slot, 7);
    EXPECT_EQ(parked[1]->deck_slot, 6);
    EXPECT_EQ(carrier_table[0].slot_drones[7], player);
    EXPECT_EQ(s->object.children[7], &parked[1]->object);
    EXPECT_EQ(player->object.local, &ship_player_placement);
    EXPECT_EQ(ship_player_placement.z, 8000) << "slot 7's placement";
    EXPECT_TRUE(player->flags & DRONE_FLAG_ON_DECK);
    // These are cleared so later tests see no user drone.
    user_drone = nullptr;
    player_object = nullptr;
    player_position = nullptr;
}

TEST_F(Ships, AFullDeckHasNoLandingPoint)
{
    drone *s = ship(LHA, 2);
    ship_park(aircraft());
    drone *player = aircraft();
    player->position = s->position;
    // With one of the two slots taken, slot 0 is still free and is returned.
    EXPECT_EQ(ship_nearest_landing_point(player, &s->object), 0);
    ship_park(aircraft());
    EXPECT_EQ(ship_nearest_landing_point(player, &s->object), DRONE_BYTE_NONE);
    user_drone = player;
    // On a full deck the user still gets carrier 0 and parks, but with no slot index.
    EXPECT_EQ(ship_park_user(&s->object), 1);
    EXPECT_EQ(player->carrier, 0);
    EXPECT_EQ(player->deck_slot, DRONE_BYTE_NONE) << "a full deck never indexes a slot";
    user_drone = nullptr;
}

TEST_F(Ships, LandingPointOfANonCarrierIsFatal)
{
    drone *plain = ship(OTHER_SHIP, 0);
    drone *a = aircraft();
    EXPECT_EXIT(
        {
            debug_init();
            ship_nearest_landing_point(a, &plain->object);
        },
        testing::ExitedWithCode(10), "Trying to get landing point for non-carrier");
    obj_instance loose{};
    // An object that belongs to no drone is rejected with its own message.
    EXPECT_EXIT(
        {
            debug_init();
            ship_nearest_landing_point(a, &loose);
        },
        testing::ExitedWithCode(10), "Trying to get landing point for non-drone");
}

TEST_F(Ships, TwoFlightsParkAlike)
{
    drone *s = ship(LHA, 5);
    drone *a = aircraft(), *b = aircraft();
    ship_park(a);
    ship_park(b);
    // Placements changed by a landing are restored by ship_decks_empty, along with the flags, free
    // count and children. Parking again then repeats the same slots.
    carrier_table[0].slot_placements[4].x = 777; // a landing moved it
    ship_decks_empty();
    EXPECT_FALSE(a->flags & DRONE_FLAG_ON_DECK);
    EXPECT_EQ(carrier_table[0].free_slots, 5);
    EXPECT_EQ(s->object.children[5], nullptr);
    EXPECT_EQ(carrier_table[0].slot_placements[4].x, 0);
    ship_park(a);
    ship_park(b);
    EXPECT_EQ(a->deck_slot, 4);
    EXPECT_EQ(b->deck_slot, 3);
}

TEST_F(Ships, SlotWorldPositionTurnsWithTheCarrier)
{
    drone *s = ship(LHA, 2);
    // With this heading, the 2000 forward offset of slot 1 shows up on x, within a unit of
    // rounding.
    matrix_from_angles(0x40000000, 0, 0, &s->position.matrix); // heading east
    drone *a = aircraft();
    ship_park(a); // slot 1: 2000 units forward
    int32_t at[3];
    ASSERT_EQ(ship_slot_world_position(a, at), 1);
    EXPECT_NEAR(at[0], 0x08000000 + 2000, 1);
    EXPECT_NEAR(at[1], 0x08000000, 1);
    drone *loose = aircraft();
    // An aircraft that is not parked has no slot position and gets 0.
    EXPECT_EQ(ship_slot_world_position(loose, at), 0);
}
} // namespace

namespace {
// A carrier removed with drones parked: its tree no longer holds them (the
// tree's freeing would free a drone's own object), they are off its deck,
// and it is no carrier any more. A parked drone removed leaves its place.
TEST_F(Ships, RemovingACarrierOrAParkedDroneUnhooksTheDeck)
{
    drone *s = ship(LHA, 5);
    drone *a = aircraft(), *b = aircraft();
    ship_park(a);
    ship_park(b);
    ASSERT_EQ(s->object.children[4], &b->object);
    // Removing b clears both its child pointer and its slot_drones entry, and leaves a in place.
    drone_remove(b);
    EXPECT_EQ(s->object.children[4], nullptr);
    EXPECT_EQ(carrier_table[0].slot_drones[3], nullptr);
    EXPECT_EQ(s->object.children[5], &a->object);
    drone_remove(s);
    for (obj_instance *child : ships.front().children)
        EXPECT_NE(child, &a->object);
    EXPECT_FALSE(a->flags & DRONE_FLAG_ON_DECK);
    EXPECT_EQ(a->carrier, DRONE_BYTE_NONE);
    EXPECT_EQ(carrier_table[0].carrier, nullptr);
    // With no carrier registered, parking finds no deck.
    EXPECT_EQ(ship_park(aircraft()), 0);
}
} // namespace

// The sample Cyprus air quick start on the sample world: its LHA's two
// helicopters start parked on the deck, leave it, fly their patrol and land
// back on the carrier, on the program's own clock. A second flight of the
// loaded mission flies the same: every step's drone state goes into a hash
// and both flights give the same hash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "library/3dvisual/scene.h"
#include "quick_start_fixture.h"
#include "source/drone/drone.h"
#include "source/drone/movement.h"
#include "source/drone/ship.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/missions/warzone.h"

namespace {

constexpr int32_t LHA = 130;
constexpr int32_t AH64 = 64;
constexpr int32_t STEP_50MS = 107374182; // 50 ms as a 1.31 fraction of a second
constexpr int32_t TICKS_PER_STEP = 5;
constexpr int32_t FLIGHT_STEPS = 12000; // ten minutes
constexpr int32_t FOOT = 256;
constexpr int32_t ABOVE_THE_DECK = 250 * FOOT; // the patrol flies at 300 ft, the deck is lower
constexpr int32_t HALF_A_DECK = 400 * FOOT;

struct helicopter_log {
    bool parked_at_start = false, left_deck = false, parked_at_end = false;
    uint8_t start_slot = DRONE_BYTE_NONE;
};

struct flight {
    uint64_t hash = QUICK_START_HASH_START;
    std::vector<helicopter_log> helicopters;
};

class CarrierMission : public QuickStartMission {
protected:
    drone *carrier = nullptr;
    std::vector<drone *> helicopters;

    void SetUp() override
    {
        load_air_quick_start(WAR_ZONE_CYPRUS, "CYPRUS.WZ\\");
        for (int32_t n = 0; n < DRONES_MAX; n++) {
            if (!drone_in_use[n])
                continue;
            drone *d = &drone_pool[n];
            if (d->object.shape == LHA)
                carrier = d;
            else if (d->object.shape == AH64)
                helicopters.push_back(d);
        }
    }

    void TearDown() override
    {
        QuickStartMission::TearDown();
        ship_reset();
    }

    // One flight as the flight start sets it up: the world loaded, the decks
    // emptied, the drones on their start waypoints; then the movement steps.
    flight fly()
    {
        world3d_load(&setup);
        frame_dt_fixed = STEP_50MS;
        game_time = 0;
        ship_decks_empty();
        movement_start();
        flight f;
        f.helicopters.resize(helicopters.size());
        for (size_t i = 0; i < helicopters.size(); i++) {
            f.helicopters[i].parked_at_start = (helicopters[i]->flags & DRONE_FLAG_ON_DECK) != 0;
            f.helicopters[i].start_slot = helicopters[i]->deck_slot;
        }
        for (int32_t step = 0; step < FLIGHT_STEPS; step++) {
            movement_update();
            game_time += TICKS_PER_STEP;
            for (size_t i = 0; i < helicopters.size(); i++) {
                const drone *h = helicopters[i];
                if ((h->flags & DRONE_FLAG_ON_DECK) == 0 && h->position.altitude > ABOVE_THE_DECK)
                    f.helicopters[i].left_deck = true;
                for (int32_t v : {h->position.x, h->position.z, h->position.altitude, h->heading, h->pitch, h->roll,
                                  h->speed, (int32_t)h->flags})
                    quick_start_mix(f.hash, v);
            }
            for (int32_t v : {carrier->position.x, carrier->position.z, carrier->heading})
                quick_start_mix(f.hash, v);
        }
        for (size_t i = 0; i < helicopters.size(); i++) {
            const drone *h = helicopters[i];
            f.helicopters[i].parked_at_end = (h->flags & DRONE_FLAG_ON_DECK) != 0 && h->speed == 0 &&
                                             h->destroyed == 0 && h->carrier == 0 &&
                                             std::abs(h->position.x - carrier->position.x) < HALF_A_DECK &&
                                             std::abs(h->position.z - carrier->position.z) < HALF_A_DECK;
        }
        world3d_free();
        return f;
    }
};

TEST_F(CarrierMission, HelicoptersLeaveTheDeckFlyTheirPatrolAndParkAgainTheSameInTwoFlights)
{
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(helicopters.size(), 2u);
    const flight first = fly();
    const flight second = fly();
    for (size_t i = 0; i < helicopters.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(first.helicopters[i].parked_at_start);
        EXPECT_TRUE(first.helicopters[i].left_deck);
        EXPECT_TRUE(first.helicopters[i].parked_at_end);
        EXPECT_TRUE(second.helicopters[i].parked_at_start);
        EXPECT_EQ(second.helicopters[i].start_slot, first.helicopters[i].start_slot);
    }
    EXPECT_NE(first.helicopters[0].start_slot, first.helicopters[1].start_slot);
    EXPECT_EQ(first.hash, second.hash);
}

} // namespace

// A battle's random live drone, drawn with the war model's own generator:
// lead drones each followed by their members, the destroyed passed over.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

#include "source/drone/drone.h"
#include "source/warmodel/battle.h"
#include "source/warmodel/war.h"

namespace {

TEST(WarRandomLiveDrone, DrawsEveryLiveLeadAndMemberByTheGeneratorsNextValue)
{
    // Leads a (members b, c) and d (member e); b is destroyed.
    std::deque<drone> pool(5);
    drone &a = pool[0], &b = pool[1], &c = pool[2], &d = pool[3], &e = pool[4];
    a.next = &d;
    a.first_member = &b;
    b.next = &c;
    d.first_member = &e;
    b.destroyed = 1;
    task t{};
    t.first_drone = &a;
    t.live_count = 4;
    const std::vector<drone *> live = {&a, &c, &d, &e};

    war_random_set_seed(12345);
    std::set<drone *> drawn;
    for (int32_t i = 0; i < 64; i++) {
        const uint32_t next = (uint32_t)war_random_get_seed();
        drone *got = war_random_live_drone(&t);
        ASSERT_EQ(got, live[next % 4]) << "draw " << i;
        drawn.insert(got);
    }
    EXPECT_EQ(drawn.size(), 4u) << "every live drone comes up";

    // None alive: nothing, and no number drawn. A count above the drones
    // that live finds none past the last.
    const int32_t state = war_random_get_seed();
    t.live_count = 0;
    EXPECT_EQ(war_random_live_drone(&t), nullptr);
    EXPECT_EQ(war_random_get_seed(), state);
    t.live_count = 5;
    int32_t misses = 0;
    for (int32_t i = 0; i < 32; i++) {
        const uint32_t next = (uint32_t)war_random_get_seed();
        drone *got = war_random_live_drone(&t);
        EXPECT_EQ(got, next % 5 == 4 ? nullptr : live[next % 5]);
        misses += got == nullptr;
    }
    EXPECT_GT(misses, 0);
}

} // namespace

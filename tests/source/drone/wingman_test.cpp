// Wingman and group orders on a small route: what each key does to the
// drones after the player's, and the reply and message it always gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/drone/wingman.h"
#include "source/sound/soundev.h"

namespace {
// Radio and speech calls in the order made, as "radio N" or "speech N"; SetUp and the key loop
// clear it.
std::vector<std::string> replies;
}

// The radio and speech queue, as the wingman code calls them.
extern "C" void __wrap__Z16sound_play_radioi(int32_t sample)
{
    // With the linker's --wrap option, calls to sound_play_radio(int) land here, so the test sees
    // each sample number.
    replies.push_back("radio " + std::to_string(sample));
}
extern "C" int32_t __wrap__Z16speech_queue_addi(int32_t sample)
{
    // The same for speech_queue_add(int); the 1 returned is handed back to the caller.
    replies.push_back("speech " + std::to_string(sample));
    return 1;
}

namespace {

using testing::ExitedWithCode;

// A route: (type, altitude, arrival) per waypoint; x runs east 100000 a leg.
waypoint *route(drone *d, std::vector<std::array<int32_t, 3>> points)
{
    // The returned head is the first waypoint appended by this call.
    waypoint *first = nullptr;
    int32_t x = 0;
    for (const auto &p : points) {
        waypoint *wp = waypoint_append(d);
        if (first == nullptr)
            first = wp;
        wp->type = p[0];
        wp->altitude = p[1];
        wp->arrival = p[2];
        wp->x = x;
        // Waypoint n sits at x = n * 100000, so the landing, the sixth, is at 500000.
        x += 100000;
    }
    return first;
}

waypoint *nth(drone *d, int32_t n)
{
    waypoint *wp = d->first_waypoint;
    // Counts from 0 and yields nullptr when n runs past the end.
    while (n-- > 0 && wp != nullptr)
        wp = wp->next;
    return wp;
}

class Wingman : public DroneTest {
protected:
    void SetUp() override
    {
        DroneTest::SetUp();
        replies.clear();
        // Three drones: the first is the player's, and the next two take orders.
        task *t = task_with(TASK_OFFENSIVE_SWEEP, SIDE_ALLIED, 3);
        player = t->first_drone;
        wing = player->next;
        third = wing->next;
        // Wingman orders act on the drones after user_drone.
        user_drone = player;
        // The player: departure, two turns, the target, the approach.
        route(player, {{WAYPOINT_DEPARTURE, 0, 0}, {WAYPOINT_TURNING, 5000, 100}, {WAYPOINT_TURNING, 5000, 200},
                       {WAYPOINT_TARGET, 5000, 300}, {WAYPOINT_APPROACH, 2000, 400}, {WAYPOINT_LANDING, 0, 500}});
        for (drone *d : {wing, third}) {
            route(d, {{WAYPOINT_DEPARTURE, 0, 0}, {WAYPOINT_TURNING, 5000, 100}, {WAYPOINT_TURNING, 5000, 200},
                      {WAYPOINT_TARGET, 5000, 300}, {WAYPOINT_APPROACH, 2000, 400}, {WAYPOINT_LANDING, 0, 500}});
            // Each wingman is in air_phase 1 with its current waypoint set to the first turning
            // one and no previous one; the order cases show that phases 2 and 3 leave a follow
            // order unapplied.
            d->current_waypoint = nth(d, 1);
            d->previous_waypoint = nullptr;
            d->air_phase = 1;
        }
    }
    drone *player = nullptr, *wing = nullptr, *third = nullptr;
};

TEST_F(Wingman, EveryKeyRepliesAndShowsItsText)
{
    // The group replies end with the pilot's call sign.
    const std::string CALL_SIGN = "speech " + std::to_string(speech_callsign_sample());
    const struct {
        int32_t code;
        std::vector<std::string> reply;
        const char *text;
    } keys[] = {
        {WINGMAN_KEY_HOME, {"radio 149"}, "WM: Going Home"},    {WINGMAN_KEY_FOLLOW, {"radio 147"}, "WM: Follow you"},
        {WINGMAN_KEY_ATTACK, {"radio 148"}, "WM: Attack Tgt"},  {WINGMAN_KEY_RESUME, {"radio 150"}, "WM: Resume Pth"},
        {GROUP_KEY_HOME, {"speech 153", CALL_SIGN}, "GRP:Going Home"},
        {GROUP_KEY_FOLLOW, {"speech 151", CALL_SIGN}, "GRP:Follow you"},
        {GROUP_KEY_ATTACK, {"speech 152", CALL_SIGN}, "GRP:Attack Tgt"},
        {GROUP_KEY_RESUME, {"speech 154", CALL_SIGN}, "GRP:Resume Path"},
    };
    for (const auto &k : keys) {
        replies.clear();
        world_log.calls.clear();
        wingman_command_key(k.code, nullptr);
        EXPECT_EQ(replies, k.reply) << std::hex << k.code;
        // Each key gives exactly one message, and every key passes the same two values with it.
        ASSERT_EQ(world_log.of("message").size(), 1u);
        EXPECT_EQ(world_log.of("message")[0].text, k.text);
        EXPECT_EQ(world_log.of("message")[0].values, (std::vector<int32_t>{3, 1000}));
    }
}

TEST_F(Wingman, OrdersOnTheRoute)
{
    target_record ground{};
    ground.kind = TARGET_GROUND;
    // Home moves a wingman from before the approach to the approach (index 4) and leaves one
    // already past it. Resume after follow keeps the wingman's own waypoint while it is before its
    // target (index 3). Past the target it switches to the player's nearest waypoint, unless the
    // player has no route. Only the group keys move the third drone.
    const struct {
        const char *name;
        std::vector<int32_t> keys;
        int32_t wing_phase;     // before the keys
        int32_t wing_current;   // before, index on its route
        bool player_target, player_route;
        int32_t want_current;   // index on the wingman's route, -1 the player's nearest
        uint32_t want_flags;    // bits 20 and 21
        bool want_target;
        int32_t third_current;  // the third drone's, after
    } cases[] = {
        {"follow on the take-off roll", {WINGMAN_KEY_FOLLOW}, 2, 1, true, true, 1, 0, false, 1},
        {"follow in the approach", {WINGMAN_KEY_FOLLOW}, 3, 1, true, true, 1, 0, false, 1},
        {"follow", {WINGMAN_KEY_FOLLOW}, 1, 1, true, true, 1, DRONE_FLAG_FOLLOW_LEAD, false, 1},
        {"home goes to the approach", {WINGMAN_KEY_HOME}, 1, 1, true, true, 4, DRONE_FLAG_GOING_HOME, false, 1},
        {"home past the approach keeps its waypoint", {WINGMAN_KEY_HOME}, 1, 5, true, true, 5, DRONE_FLAG_GOING_HOME,
         false, 1},
        {"group home twice", {GROUP_KEY_HOME, GROUP_KEY_HOME}, 1, 1, true, true, 4, DRONE_FLAG_GOING_HOME, false, 4},
        {"attack without a target", {WINGMAN_KEY_ATTACK}, 1, 1, false, true, 1, 0, false, 1},
        {"attack", {WINGMAN_KEY_ATTACK}, 1, 1, true, true, 1, 0, true, 1},
        {"group attack", {GROUP_KEY_ATTACK}, 1, 1, true, true, 1, 0, true, 1},
        {"resume without an earlier order", {WINGMAN_KEY_RESUME}, 1, 2, true, true, 2, 0, false, 1},
        {"resume after follow, before the target", {WINGMAN_KEY_FOLLOW, WINGMAN_KEY_RESUME}, 1, 2, true, true, 2, 0,
         false, 1},
        {"resume after follow, past the target", {WINGMAN_KEY_FOLLOW, WINGMAN_KEY_RESUME}, 1, 4, true, true, -1, 0,
         false, 1},
        {"resume without a player's route", {WINGMAN_KEY_FOLLOW, WINGMAN_KEY_RESUME}, 1, 4, true, false, 4, 0, false,
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the task and routes so earlier orders do not carry over; TearDown
        // below undoes it before the next case.
        SetUp();
        wing->air_phase = c.wing_phase;
        wing->current_waypoint = nth(wing, c.wing_current);
        // The wingman stands on the player's route beside the landing.
        wing->position.x = 500000 - 1000;
        player->target = c.player_target ? &ground : nullptr;
        if (!c.player_route)
            player->first_waypoint = nullptr;
        for (int32_t k : c.keys)
            wingman_command_key(k, nullptr);
        waypoint *want = c.want_current >= 0 ? nth(wing, c.want_current) : nth(player, 5);
        EXPECT_EQ(wing->current_waypoint, want);
        EXPECT_EQ(wing->flags & (DRONE_FLAG_FOLLOW_LEAD | DRONE_FLAG_GOING_HOME), c.want_flags);
        EXPECT_EQ(wing->target, c.want_target ? &ground : nullptr);
        // The third drone changes only under group keys.
        EXPECT_EQ(third->current_waypoint, nth(third, c.third_current));
        TearDown();
    }
}

// Going home when the first waypoint is the only airborne one: the
// current waypoint stays.
TEST_F(Wingman, GoingHomeWithTheFirstWaypointTheLastAirborne)
{
    // Replaces the fixture's three-drone task with a two-drone one.
    tasks_free_all();
    task *t = task_with(TASK_OFFENSIVE_SWEEP, SIDE_ALLIED, 2);
    user_drone = t->first_drone;
    drone *w = user_drone->next;
    // The first waypoint is the only turning one; the next is the landing.
    route(w, {{WAYPOINT_TURNING, 5000, 0}, {WAYPOINT_LANDING, 0, 100}});
    w->current_waypoint = nth(w, 0);
    wingman_command_key(WINGMAN_KEY_HOME, nullptr);
    EXPECT_EQ(w->current_waypoint, nth(w, 0));
    // Going home sets the previous waypoint to that same first waypoint and raises the flag, while
    // the current waypoint stays.
    EXPECT_EQ(w->previous_waypoint, nth(w, 0));
    EXPECT_TRUE(w->flags & DRONE_FLAG_GOING_HOME);
}

TEST_F(Wingman, AnUnknownCodeIsFatal)
{
    // The child process sets up the fatal handler, and the expected message names the wingman
    // source file.
    EXPECT_EXIT(
        {
            debug_init();
            wingman_command_key(0x2006, nullptr);
        },
        ExitedWithCode(10),
        "FATAL \\*\\*\\* attempting to pass UNKNOWN message to wingman! \\(\\\\source\\\\drone\\\\wingman:[0-9]+\\)");
}
} // namespace

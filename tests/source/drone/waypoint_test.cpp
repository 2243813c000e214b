// Waypoints: paths of at most 39, legs and arrivals, letters, the setters,
// the searches and the pool.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/models/models.h"

using testing::ExitedWithCode;

namespace {

// One path entry as the legs test writes it: x, z, altitude and speed are copied straight onto an
// appended waypoint before any recalculation.
struct point {
    int32_t x, z, altitude, speed;
};

// Expected results for one waypoint, in the order leg_distance, leg_time, arrival; -1 in time or
// arrival marks a value the recalculation reports as unknown.
struct leg {
    int32_t distance, time, arrival;
};

struct legs_case {
    const char *name;
    std::vector<point> path;
    std::vector<leg> legs; // of every waypoint after the first
};

// Lets gtest print a failing parameter by its description instead of dumping its vectors.
void PrintTo(const legs_case &c, std::ostream *os)
{
    *os << c.name;
}

// The expected times match whole seconds of distance over speed, multiplied by 200. For example,
// 256000/432 gives 592 s, so 118400, and 10/20 gives 0 s, so 0. The third case reaches (3,4,12),
// whose length is 13, so 13 s and 2600. The diagonal of 0x0FFFFFFF by 0x0FFFFFFF is 379625061, and
// 200 times that passes 2^31. Three legs of 0x0FFFFFFF at speed 50 give 1073741800 each; two of
// them sum to 2147483600, and a third would pass the 32-bit limit.
const legs_case legs_cases[] = {
    {"a thousand feet at one knot takes 592 seconds", {{0, 0, 0, 0}, {256000, 0, 0, 432}}, {{256000, 118400, 118400}}},
    {"whole seconds are taken before the ticks", {{0, 0, 0, 0}, {0, 10, 0, 20}}, {{10, 0, 0}}},
    {"the length is three-dimensional", {{0, 0, 0, 0}, {3, 4, 12, 1}}, {{13, 2600, 2600}}},
    {"arrivals add up", {{0, 0, 0, 0}, {1000, 0, 0, 100}, {1000, 3000, 0, 1000}}, {{1000, 2000, 2000}, {3000, 600, 2600}}},
    {"a leg without speed is unknown and so is every later arrival",
     {{0, 0, 0, 0}, {1000, 0, 0, 0}, {2000, 0, 0, 100}, {3000, 0, 0, -5}, {4000, 0, 0, 1}},
     {{1000, -1, -1}, {1000, 2000, -1}, {1000, -1, -1}, {1000, 200000, -1}}},
    {"a leg time beyond 32 bits is unknown",
     {{0, 0, 0, 0}, {0x0FFFFFFF, 0x0FFFFFFF, 0, 1}},
     {{379625061, -1, -1}}},
    {"an arrival beyond 32 bits is unknown",
     {{0, 0, 0, 0}, {0x0FFFFFFF, 0, 0, 50}, {0, 0, 0, 50}, {0x0FFFFFFF, 0, 0, 50}},
     {{0x0FFFFFFF, 1073741800, 1073741800}, {0x0FFFFFFF, 1073741800, 2147483600}, {0x0FFFFFFF, 1073741800, -1}}},
};

class WaypointLegs : public DroneTest, public testing::WithParamInterface<legs_case> {};

TEST_P(WaypointLegs, DistancesTimesAndArrivals)
{
    const legs_case &c = GetParam();
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    drone *d = t->first_drone->next;
    // The first point becomes the path's starting waypoint and each later one ends a leg, so legs
    // has one entry fewer than path.
    for (const point &p : c.path) {
        waypoint *wp = waypoint_append(d);
        wp->x = p.x;
        wp->z = p.z;
        wp->altitude = p.altitude;
        wp->speed = p.speed;
    }
    // Both recalculation entry points are run on the same path and must give the same numbers.
    for (int recalc = 0; recalc < 2; recalc++) {
        if (recalc == 0)
            waypoint_recalc_all();
        else
            waypoint_recalc_selected();
        waypoint *first = d->first_waypoint;
        // The starting waypoint has no leg, so all three of its values are zero.
        EXPECT_EQ(first->arrival, 0);
        EXPECT_EQ(first->leg_time, 0);
        EXPECT_EQ(first->leg_distance, 0);
        std::vector<leg> got;
        for (waypoint *wp = first->next; wp != nullptr; wp = wp->next)
            got.push_back({wp->leg_distance, wp->leg_time, wp->arrival});
        // Stops the case before the index loop if the lengths differ, so got and c.legs are only
        // read in range.
        ASSERT_EQ(got.size(), c.legs.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].distance, c.legs[i].distance) << i;
            EXPECT_EQ(got[i].time, c.legs[i].time) << i;
            EXPECT_EQ(got[i].arrival, c.legs[i].arrival) << i;
        }
        // Overwrites every result with 77, so the second pass fails unless
        // waypoint_recalc_selected really recomputes them.
        for (waypoint *wp = first->next; wp != nullptr; wp = wp->next)
            wp->arrival = wp->leg_time = wp->leg_distance = 77;
    }
}

INSTANTIATE_TEST_SUITE_P(Waypoints, WaypointLegs, testing::ValuesIn(legs_cases), case_name());

struct letters_case {
    const char *name;
    std::vector<int32_t> types;
    std::string letters; // '?' for a waypoint that keeps the letter it had
};

void PrintTo(const letters_case &c, std::ostream *os)
{
    *os << c.name;
}

// Route kinds (0, 1, 2, 3, 7, 8, 10, 13, 14, 15) take letters from A upward, and after S the
// twentieth takes 'a'. Target kinds (4, 6, 11, 12, 17) take X, Y, Z, then x and on to '{' and '|'.
// Kinds 5, 9, 16, 18 and -1 get no letter. The two sequences count independently of each other in
// path order.
const letters_case letters_cases[] = {
    {"twenty route waypoints", std::vector<int32_t>(20, 2), "ABCDEFGHIJKLMNOPQRSa"},
    {"four target waypoints", {4, 6, 11, 12}, "XYZx"},
    {"route and target letters run apart", {1, 4, 2, 17, 7, 9, 3}, "AXBYC?D"},
    {"waypoints without a letter kind keep theirs", {5, 16, 18, -1, 0, 8, 10, 13, 14, 15}, "????ABCDEF"},
    {"target letters run on past z", std::vector<int32_t>(8, 4), "XYZxyz{|"},
};

class WaypointLetters : public DroneTest, public testing::WithParamInterface<letters_case> {};

TEST_P(WaypointLetters, ByKindInPathOrder)
{
    const letters_case &c = GetParam();
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    drone *d = t->first_drone;
    // The appends may letter the waypoints themselves; the loop below overwrites type and letter.
    for (size_t i = 0; i < c.types.size(); i++)
        waypoint_append(d);
    size_t i = 0;
    for (waypoint *wp = d->first_waypoint; wp != nullptr; wp = wp->next) {
        wp->type = c.types[i++];
        // '?' survives only on a waypoint that waypoint_reletter leaves alone, matching the '?'
        // entries in the expected string.
        wp->letter = '?';
    }
    waypoint_reletter();
    std::string got;
    for (waypoint *wp = d->first_waypoint; wp != nullptr; wp = wp->next)
        got += (char)wp->letter;
    EXPECT_EQ(got, c.letters);
}

INSTANTIATE_TEST_SUITE_P(Waypoints, WaypointLetters, testing::ValuesIn(letters_cases), case_name());

TEST_F(DroneTest, LettersAreOnlyGivenToTheSelectedPath)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    waypoint *a = waypoint_append(t->first_drone);
    waypoint *b = waypoint_append(t->first_drone->next);
    // Appending to the first drone's path letters the waypoint at once, while the second drone's
    // waypoint stays at 0 until its path is selected.
    EXPECT_EQ(a->letter, 'A');
    EXPECT_EQ(b->letter, 0);
    // Selecting b letters its path, so b also takes 'A'.
    waypoint_select(b);
    EXPECT_EQ(b->letter, 'A');
    // The letter search looks only at the selected path: it finds b, not a, and there is no 'B'
    // there.
    EXPECT_EQ(waypoint_find_letter('A'), b);
    EXPECT_EQ(waypoint_find_letter('B'), nullptr);
    waypoint_select(nullptr);
    // With nothing selected there is no path to search, even though a and b both carry 'A'.
    EXPECT_EQ(waypoint_find_letter('A'), nullptr);
}

TEST_F(DroneTest, APathHoldsThirtyNineWaypointsWhetherAppendedOrInserted)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    drone *d = t->first_drone;
    waypoint *first = waypoint_append(d);
    // The first waypoint of a path is a departure and becomes the drone's current waypoint; its
    // arrival is -1 until a recalculation runs.
    EXPECT_EQ(first->type, WAYPOINT_DEPARTURE);
    EXPECT_EQ(d->current_waypoint, first);
    EXPECT_EQ(first->arrival, -1);
    first->speed = 700;
    waypoint *last = first;
    // Appends WAYPOINTS_PER_DRONE - 2 more, leaving room for exactly one, which the insertion
    // below takes; each new turning waypoint carries the 700 speed.
    for (int32_t i = 1; i < WAYPOINTS_PER_DRONE - 1; i++)
        last = waypoint_append(d);
    EXPECT_EQ(last->type, WAYPOINT_TURNING);
    EXPECT_EQ(last->speed, 700);
    // The 39th by insertion, after the first.
    waypoint *inserted = waypoint_insert(first);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(first->next, inserted);
    EXPECT_EQ(inserted->type, WAYPOINT_TURNING);
    EXPECT_EQ(inserted->speed, 700);
    EXPECT_EQ(d->waypoint_count, WAYPOINTS_PER_DRONE);
    // Full: appending gives back the last, inserting nothing.
    EXPECT_EQ(waypoint_append(d), last);
    EXPECT_EQ(waypoint_insert(first), nullptr);
    EXPECT_EQ(waypoint_insert(last), nullptr);
    EXPECT_EQ(d->waypoint_count, WAYPOINTS_PER_DRONE);
    // Walks the links to check that they agree with waypoint_count.
    int32_t n = 0;
    for (waypoint *wp = d->first_waypoint; wp != nullptr; wp = wp->next)
        n++;
    EXPECT_EQ(n, WAYPOINTS_PER_DRONE);
    // waypoint_last and waypoint_first reach the ends of the path from any of its members.
    EXPECT_EQ(waypoint_last(first), last);
    EXPECT_EQ(waypoint_first(last), first);
}

TEST_F(DroneTest, RemovingAWaypointSelectsItsNeighbour)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    drone *d = t->first_drone;
    waypoint *a = waypoint_append(d);
    waypoint *b = waypoint_append(d);
    waypoint *c = waypoint_append(d);
    // Removing the head makes b both the new head and the selected waypoint.
    waypoint_remove(a);
    EXPECT_EQ(d->first_waypoint, b);
    EXPECT_EQ(waypoint_selected(), b);
    EXPECT_EQ(d->waypoint_count, 2);
    // Removing the tail keeps the selection on b and clears b's next link.
    waypoint_remove(c);
    EXPECT_EQ(waypoint_selected(), b);
    EXPECT_EQ(b->next, nullptr);
    // Removing the only waypoint leaves an empty path and no selection.
    waypoint_remove(b);
    EXPECT_EQ(waypoint_selected(), nullptr);
    EXPECT_EQ(d->first_waypoint, nullptr);
}

TEST_F(DroneTest, SettersKeepAltitudesAboveGroundAndFlagOnlyChanges)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    waypoint *wp = waypoint_append(t->first_drone);
    world_log.ground_height = 128000; // 500 ft
    // Altitude 0 is raised to the 128000 ground height. The call returns the stored altitude,
    // which waypoint_z reads back, and the change sets the recalculation flag.
    EXPECT_EQ(waypoint_set_position(wp, 10, 20, 0), 128000);
    EXPECT_EQ(waypoint_z(wp), 128000);
    EXPECT_EQ(waypoint_recalc_flag, WAYPOINT_RECALC_CHANGED);

    // The cases run in order on one waypoint, so each "same" case compares with what earlier calls
    // stored: x 10, the y setter's field 20, altitude 128000. The below-ground altitudes 5 and 100
    // are raised to that same value and change nothing. Neither target setting sets the flag.
    struct {
        const char *name;
        void (*set)(waypoint *);
        bool changes;
    } cases[] = {
        {"same position", [](waypoint *w) { waypoint_set_position(w, 10, 20, 5); }, false},
        {"same x", [](waypoint *w) { waypoint_set_x(w, 10); }, false},
        {"same z", [](waypoint *w) { waypoint_set_y(w, 20); }, false},
        {"altitude below ground, as stored", [](waypoint *w) { waypoint_set_z(w, 100); }, false},
        {"same type", [](waypoint *w) { waypoint_set_type(w, WAYPOINT_DEPARTURE); }, false},
        {"same speed", [](waypoint *w) { waypoint_set_speed(w, 0); }, false},
        {"target class", [](waypoint *w) { waypoint_set_target(w, 7, 5); }, false},
        {"target slot outside", [](waypoint *w) { waypoint_set_target(w, 8, 5); }, false},
        {"new x", [](waypoint *w) { waypoint_set_x(w, 11); }, true},
        {"new z", [](waypoint *w) { waypoint_set_y(w, 21); }, true},
        {"higher altitude", [](waypoint *w) { waypoint_set_z(w, 200000); }, true},
        {"new type", [](waypoint *w) { waypoint_set_type(w, WAYPOINT_TARGET); }, true},
        {"new speed", [](waypoint *w) { waypoint_set_speed(w, 5); }, true},
    };
    for (const auto &c : cases) {
        // Cleared before each case so the flag reflects that one call alone.
        waypoint_recalc_flag = WAYPOINT_RECALC_IDLE;
        c.set(wp);
        EXPECT_EQ(waypoint_recalc_flag, c.changes ? WAYPOINT_RECALC_CHANGED : WAYPOINT_RECALC_IDLE) << c.name;
    }
    // Slot 7 kept class 5 even though setting it left the flag idle; the later cases left x 11, y
    // 21, altitude 200000, type target and speed 5.
    EXPECT_EQ(waypoint_targets(wp)[7], 5);
    EXPECT_EQ(waypoint_x(wp), 11);
    EXPECT_EQ(waypoint_y(wp), 21);
    EXPECT_EQ(waypoint_z(wp), 200000);
    EXPECT_EQ(waypoint_type(wp), WAYPOINT_TARGET);
    EXPECT_EQ(waypoint_speed(wp), 5);
}

TEST_F(DroneTest, SelectingTheNthWaypoint)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    drone *d = t->first_drone;
    waypoint *wps[3];
    for (waypoint *&wp : wps)
        wp = waypoint_append(d);
    // Indices count from 0, so 2 picks the third waypoint; 3 is past the end and leaves the
    // selection unchanged.
    waypoint_select_nth(2);
    EXPECT_EQ(waypoint_selected(), wps[2]);
    waypoint_select_nth(3);
    EXPECT_EQ(waypoint_selected(), wps[2]);
    waypoint_select(nullptr);
    // With no waypoint selected, the index applies to the selected drone's path.
    drone_select(d);
    waypoint_select_nth(1);
    EXPECT_EQ(waypoint_selected(), wps[1]);
}

TEST_F(DroneTest, SearchesByTypeAndNearestToThePlayer)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    drone *d = t->first_drone;
    const point path[] = {{0, 0, 0, 0}, {3000, 4000, 0, 0}, {1000, 0, 0, 0}, {600, 800, 0, 0}, {100, 100, 0, 0}};
    const int32_t types[] = {1, 4, 2, 4, 6};
    for (int i = 0; i < 5; i++) {
        waypoint *wp = waypoint_append(d);
        wp->x = path[i].x;
        wp->z = path[i].z;
        wp->type = types[i];
    }
    waypoint *first = d->first_waypoint;
    // From the departure the search finds the first target, from the third waypoint it finds the
    // second target, and for a type not on the path it returns nullptr.
    EXPECT_EQ(waypoint_find_type(first, 4), first->next);
    EXPECT_EQ(waypoint_find_type(first->next->next, 4), first->next->next->next);
    EXPECT_EQ(waypoint_find_type(first, 17), nullptr);
    // Preset to -1 so the checks below can see whether a miss writes it.
    int32_t distance = -1;
    EXPECT_EQ(waypoint_nearest_of_type(first, 4, 5000, &distance), nullptr); // no player
    obj_position player{};
    player_position = &player;
    // With the player at the origin, the type-4 waypoints at (3000,4000) and (600,800) lie 5000
    // and 1000 away, so the nearer one wins and its distance is stored.
    EXPECT_EQ(waypoint_nearest_of_type(first, 4, 5000, &distance), first->next->next->next);
    EXPECT_EQ(distance, 1000);
    distance = -1;
    // A limit equal to the best distance finds nothing, so a hit must lie strictly inside it; a
    // miss leaves distance untouched.
    EXPECT_EQ(waypoint_nearest_of_type(first, 4, 1000, &distance), nullptr);
    EXPECT_EQ(distance, -1);
    player.x = 3000;
    player.z = 4001;
    // From (3000,4001) the first target is 1 away and the other about 4000, so the choice follows
    // the player.
    EXPECT_EQ(waypoint_nearest_of_type(first, 4, 5000, &distance), first->next);
    EXPECT_EQ(distance, 1);
}

TEST_F(DroneTest, PickingAWaypointOnTheMap)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 3);
    drone *a = t->first_drone;
    drone *b = a->next;
    drone *c = b->next;
    auto place = [](drone *d, int32_t x, int32_t z) {
        waypoint *wp = waypoint_append(d);
        wp->x = x;
        wp->z = z;
        return wp;
    };
    waypoint *a1 = place(a, 1000, 1000);
    waypoint *b1 = place(b, 1050, 1000);
    waypoint *c1 = place(c, 5000, 5000);
    // Makes t the current task, whose other leads the map pick may switch to.
    task_set_current(t);
    drone_select(b);
    // No map view: nothing is found.
    EXPECT_EQ(waypoint_at_map_pos(1000, 1000), nullptr);
    world_log.map_scale = 10; // 10 world units a pixel: 12 pixels are 120 units
    // The selected drone's path comes first.
    EXPECT_EQ(waypoint_at_map_pos(1000, 1000), b1);
    EXPECT_EQ(drone_selected(), b);
    // At x 880, a1 is 120 away and b1 170, so a distance of exactly 12 pixels misses.
    EXPECT_EQ(waypoint_at_map_pos(1000 - 120, 1000), nullptr);
    // Another lead of the current task: it becomes selected.
    EXPECT_EQ(waypoint_at_map_pos(4890, 5110), c1);
    EXPECT_EQ(drone_selected(), c);
    // With c selected, a1 (50 away) is returned although b1 (100 away) is also within reach, and a
    // becomes selected.
    EXPECT_EQ(waypoint_at_map_pos(950, 1000), a1);
    EXPECT_EQ(drone_selected(), a);
}

TEST_F(DroneTest, The3073rdWaypointIsFatal)
{
    // The statement runs in a child process, so debug_init sets up the fatal handler there. Exit
    // code 3 flags an allocation that failed too early, and the stderr marker shows that all
    // WAYPOINTS_MAX allocations succeeded before the fatal one.
    EXPECT_EXIT(
        {
            debug_init();
            for (int32_t i = 0; i < WAYPOINTS_MAX; i++)
                if (waypoint_alloc() == nullptr)
                    std::exit(3);
            std::fprintf(stderr, "3072 made\n");
            waypoint_alloc();
        },
        ExitedWithCode(10),
        "3072 made\n.*FATAL \\*\\*\\* Allocate Waypoints - too many waypoints used \\(\\\\source\\\\drone\\\\waypoint:[0-9]+\\)");
}

TEST(WaypointNames, TypesOutsideTheTableAreUnknown)
{
    // Types 0 and 17 have names, while 5 falls back to the same text as 18 and -1, which lie
    // beyond both ends.
    EXPECT_STREQ(waypoint_type_name(0), "Not Used");
    EXPECT_STREQ(waypoint_type_name(5), "Unknown Waypoint");
    EXPECT_STREQ(waypoint_type_name(17), "Mine Lay");
    EXPECT_STREQ(waypoint_type_name(18), "Unknown Waypoint");
    EXPECT_STREQ(waypoint_type_name(-1), "Unknown Waypoint");
    EXPECT_STREQ(target_class_names[16], "Housing");
}

} // namespace

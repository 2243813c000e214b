// A drone given an object type: its object built with the type's part list,
// the gear flag, the soldier state, the side-specific shape, the class and a
// ship's carrier deck; the gear model by height, speed and class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/drone/objtype.h"
#include "source/menus/missions/warzone.h"

using testing::ExitedWithCode;

namespace {

// Each test starts from the cleared drone world of DroneTest, with the object type table loaded
// and the war zone set to Israel. In Israel an enemy's side-specific shape is shown, so rows that
// leave the zone alone see the enemy variant.
class DroneTypes : public DroneTest {
protected:
    void SetUp() override
    {
        DroneTest::SetUp();
        // The type table has to be ready before any drone_set_object_type or objtype_side_specific
        // call made by the tests below.
        objtype_init();
        current_war_zone = WAR_ZONE_ISRAEL;
    }
    drone *lead(int32_t side = SIDE_ENEMY)
    {
        // Every call allocates a new task with a single lead and returns that lead. Each row of
        // the side-shape loop therefore gets its own drone.
        return task_with(TASK_UNKNOWN, side, 1)->first_drone;
    }
    // The shape and the 20 parts of the object's last build.
    std::vector<int32_t> last_build(const drone *d) const
    {
        // The log is searched from its newest entry back, so a drone built more than once reports
        // its latest shape and parts. A drone that was never built gives an empty vector, which
        // cannot equal any built() result.
        std::vector<drone_call> builds = world_log.of("build");
        for (auto it = builds.rbegin(); it != builds.rend(); ++it)
            if (it->object == &d->object)
                return it->values;
        return {};
    }
    int32_t builds_of(const drone *d) const
    {
        // The gear tests compare this count before and after the gear update. That is how they
        // tell a rebuild from no rebuild.
        int32_t n = 0;
        for (const drone_call &c : world_log.of("build"))
            n += c.object == &d->object ? 1 : 0;
        return n;
    }
};

// A shape followed by its part list of 20 with the entries given from
// index first on.
std::vector<int32_t> built(int32_t shape, std::vector<int32_t> parts, size_t first = 0)
{
    // Slot 0 holds the shape, followed by DRONE_PART_LIST_SIZE zeroed parts, so unlisted parts
    // compare as 0 against the recorded build. For example, built(606, {1034}, 15) gives out[0] =
    // 606 and out[16] = 1034, with zeros everywhere else.
    std::vector<int32_t> out(1 + DRONE_PART_LIST_SIZE, 0);
    out[0] = shape;
    // Callers must keep first + parts.size() within DRONE_PART_LIST_SIZE, because nothing here
    // checks the index.
    for (size_t i = 0; i < parts.size(); i++)
        out[1 + first + i] = parts[i];
    return out;
}

// One row of the type table test: the type to set, the build it must produce, and the expected
// gear flag, class, soldier state call and ship registration.
struct type_case {
    const char *name;
    int32_t type;
    std::vector<int32_t> object; // shape and parts built
    bool gear;
    int32_t drone_class;
    // Names one of the three log entries checked by the test. Only that entry may appear, and the
    // other two must be absent.
    const char *soldier_state;   // the call made, or null
    bool ship;
};

// Google Test uses this overload when it prints a parameter, so a failing row shows its name.
void PrintTo(const type_case &c, std::ostream *os)
{
    *os << c.name;
}

const type_case type_cases[] = {
    {"fighter with gear", 225, built(225, {1228, 1231, 1229}), true, DRONE_CLASS_FIXED_WING, nullptr, false},
    {"Z44 drone with its gear down", 231, built(231, {0, 0, 1215}), true, DRONE_CLASS_FIXED_WING, nullptr, false},
    {"MiG 21 with five gear parts", 1056, built(1056, {1061, 1063, 1064, 1062, 1065}), true,
     DRONE_CLASS_FIXED_WING, nullptr, false},
    {"Z44 as a drone: the nozzle in part 15", 606, built(606, {1034}, 15), false, DRONE_CLASS_FIXED_WING, nullptr,
     false},
    {"helicopter without gear", 607, built(607, {614, 0, 620}), false, DRONE_CLASS_HELICOPTER, nullptr, false},
    {"AAA with its part", 99, built(99, {862}), false, DRONE_CLASS_VEHICLE, nullptr, false},
    {"tank without a list", 93, built(93, {}), false, DRONE_CLASS_TANK, nullptr, false},
    {"rifleman", 916, built(916, {707, 979}), false, DRONE_CLASS_SOLDIER, "soldier state", false},
    {"unarmed soldier", 743, built(743, {}), false, DRONE_CLASS_SOLDIER, "soldier state", false},
    {"machine gun and crew", 966, built(966, {981}), false, DRONE_CLASS_SOLDIER, "crew state", false},
    {"casualty", 1013, built(1013, {}), false, DRONE_CLASS_SOLDIER, "plain state", false},
    {"ship", 130, built(130, {}), false, DRONE_CLASS_SHIP, nullptr, true},
    {"unnamed type", 5, built(5, {}), false, DRONE_CLASS_UNDEFINED, nullptr, false},
};

// Value-parameterised form of the fixture, which runs each row of type_cases as a separate test.
class DroneTypeCases : public DroneTypes, public testing::WithParamInterface<type_case> {};

TEST_P(DroneTypeCases, ObjectGearClassSoldierAndDeck)
{
    const type_case &c = GetParam();
    drone *d = lead();
    // Clearing the log after lead() leaves only the calls made by drone_set_object_type. index_of
    // then finds that call's free and build.
    world_log.calls.clear();
    drone_set_object_type(d, c.type);
    EXPECT_EQ(last_build(d), c.object);
    // The drone's old object must be freed before the new one is built. index_of returns log
    // positions, so a smaller index means the call came earlier.
    EXPECT_LT(world_log.index_of("free", &d->object), world_log.index_of("build", &d->object));
    EXPECT_EQ(d->object.shape, c.type);
    EXPECT_EQ(d->object.owner, d);
    EXPECT_EQ(d->object.owner_kind, OWNER_DRONE);
    EXPECT_EQ((d->flags & DRONE_FLAG_GEAR_SHOWN) != 0, c.gear);
    EXPECT_EQ(d->drone_class, c.drone_class);
    // Each of the three state calls must be logged for the drone exactly when the row names it.
    for (const char *state : {"soldier state", "crew state", "plain state"}) {
        bool made = c.soldier_state != nullptr && std::string(c.soldier_state) == state;
        EXPECT_EQ(world_log.index_of(state, d) >= 0, made) << state;
    }
    EXPECT_EQ(world_log.index_of("ship register", d) >= 0, c.ship);
}

INSTANTIATE_TEST_SUITE_P(DroneTypes, DroneTypeCases, testing::ValuesIn(type_cases), case_name());

TEST_F(DroneTypes, TheZ44DronesHaveNoGearPartInLeaderAndWingmanGames)
{
    // In a leader-and-wingman game, type 1232 is built with all three gear entries zero, yet the
    // gear flag is still set.
    game_mode = GAME_LEADER_WINGMAN;
    drone *d = lead();
    drone_set_object_type(d, 1232);
    EXPECT_EQ(last_build(d), built(1232, {0, 0, 0}));
    EXPECT_NE(d->flags & DRONE_FLAG_GEAR_SHOWN, 0u);
}

TEST_F(DroneTypes, ANewTypeLetsTheOldSoldierStateGo)
{
    drone *d = lead();
    drone_set_object_type(d, 916);
    // The recording world hands each drone its own token as its soldier state. Setting type 917
    // must free that token. Setting tank type 93 must then free the state again and leave the
    // pointer null, which makes two frees in total.
    human_state *first = d->soldier;
    ASSERT_NE(first, nullptr);
    drone_set_object_type(d, 917);
    EXPECT_GE(world_log.index_of("soldier free", first), 0);
    drone_set_object_type(d, 93);
    EXPECT_EQ(d->soldier, nullptr);
    EXPECT_EQ(world_log.of("soldier free").size(), 2u);
}

TEST_F(DroneTypes, TheSideSpecificShapeFollowsSideZoneAndType)
{
    // An enemy T62 in Korea shows its usual finish, in Israel or Cyprus its
    // desert one; an allied one and a type without the variant never do.
    struct side_case {
        int32_t zone, side, type;
        bool shown;
    };
    const side_case cases[] = {
        {WAR_ZONE_KOREA, SIDE_ENEMY, 90, false},   {WAR_ZONE_ISRAEL, SIDE_ENEMY, 90, true},
        {WAR_ZONE_CYPRUS, SIDE_ENEMY, 90, true},   {WAR_ZONE_ISRAEL, SIDE_ALLIED, 90, false},
        {WAR_ZONE_ISRAEL, SIDE_ENEMY, 244, false},
    };
    // The side-shape bit is set before each call, so a row expecting false shows that
    // drone_set_object_type clears it. The side bits must hold the drone's side in every row,
    // whether the variant is shown or not.
    for (const side_case &c : cases) {
        current_war_zone = c.zone;
        drone *d = lead(c.side);
        d->object.state |= DRONE_OBJECT_SIDE_SHAPE;
        drone_set_object_type(d, c.type);
        EXPECT_EQ((d->object.state & DRONE_OBJECT_SIDE_SHAPE) != 0, c.shown) << c.zone << " " << c.side << " " << c.type;
        EXPECT_EQ(d->object.state & DRONE_OBJECT_SIDE_MASK, (uint32_t)c.side << DRONE_OBJECT_SIDE_SHIFT);
    }
}

TEST_F(DroneTypes, SetClassTakesTheTypesClassOnly)
{
    drone *d = lead();
    // drone_set_class only takes the class from the type. The object keeps the default shape
    // because nothing is built.
    drone_set_class(d, 1145);
    EXPECT_EQ(d->drone_class, DRONE_CLASS_FIXED_WING);
    drone_set_class(d, 562);
    EXPECT_EQ(d->drone_class, DRONE_CLASS_TRAIN);
    EXPECT_EQ(d->object.shape, DRONE_DEFAULT_OBJECT_TYPE);
}

TEST_F(DroneTypes, TypesOutsideTheTableAreRefused)
{
    // OBJTYPE_COUNT is the first index past the table, and -1 lies below it. Each value runs in a
    // death-test child process.
    for (int32_t type : {(int32_t)OBJTYPE_COUNT, -1, 100000}) {
        EXPECT_EXIT(
            {
                debug_init();
                drone_set_object_type(lead(), type);
            },
            ExitedWithCode(10),
            "FATAL \\*\\*\\* Object type " + std::to_string(type) +
                " out of range \\(\\\\source\\\\drone\\\\objtype:[0-9]+\\)")
            << type;
    }
}

// The gear model.
struct gear_case {
    const char *name;
    int32_t type;
    int32_t altitude, speed;
    bool gear_before;
    // An empty vector means the update must not rebuild the object at all.
    std::vector<int32_t> rebuilt; // the build, or empty for none
    bool gear_after;
};

void PrintTo(const gear_case &c, std::ostream *os)
{
    *os << c.name;
}

constexpr int32_t FT = 256, KNOT = 432;

// Thresholds are tested in pairs one unit apart: 90 ft and 90 ft + 1, 180 knots and 180 knots + 1,
// 60 knots and 60 knots + 1. Each pair shows which side of the limit switches the gear.
const gear_case gear_cases[] = {
    {"wingman at 90 ft and 170 knots lowers its gear", 1232, 90 * FT, 170 * KNOT, false, built(1232, {0, 0, 1215}),
     true},
    {"wingman just above 90 ft raises it", 1232, 90 * FT + 1, 0, true, built(1232, {0, 0, 1209}), false},
    {"fighter at 180 knots on the ground keeps it", 225, 0, 180 * KNOT, true, {}, true},
    {"fighter faster than 180 knots raises it", 225, 0, 180 * KNOT + 1, true, built(225, {0, 0, 0}), false},
    {"helicopter faster than 60 knots raises it", 990, 0, 60 * KNOT + 1, true, built(990, {1009}), false},
    {"helicopter at 60 knots keeps it", 990, 0, 60 * KNOT, true, {}, true},
    {"helicopter landing shows it", 990, 0, 0, false, built(990, {859}), true},
    {"MI 24 of type 222 keeps its gear in the air", 222, 200 * FT, 0, true, {}, false},
    {"transport raises it into its doors", 932, 500 * FT, 0, true, built(932, {944, 947}), false},
    {"transport lowers it", 932, 0, 100 * KNOT, false, built(932, {958, 964}), true},
    {"AWACS raises one leg into its doors", 1145, 500 * FT, 0, true, built(1145, {0, 1152}), false},
    {"ground attack raises its single part", 237, 0, 200 * KNOT, true, built(237, {0}), false},
    {"fighter without lists only sets the flag", 577, 0, 0, false, {}, true},
    {"fighter without lists only clears it", 577, 1000 * FT, 0, true, {}, false},
    {"airborne with the gear up stays", 225, 1000 * FT, 0, false, {}, false},
    {"landed with the gear down stays", 225, 0, 0, true, {}, true},
};

class GearModel : public DroneTypes, public testing::WithParamInterface<gear_case> {};

TEST_P(GearModel, ByHeightSpeedAndClass)
{
    const gear_case &c = GetParam();
    drone *d = lead(SIDE_ENEMY);
    drone_set_object_type(d, c.type);
    // The row's starting gear state overrides whatever drone_set_object_type left in the flag.
    d->flags = c.gear_before ? (d->flags | DRONE_FLAG_GEAR_SHOWN) : (d->flags & ~(uint32_t)DRONE_FLAG_GEAR_SHOWN);
    d->position.altitude = c.altitude;
    d->speed = c.speed;
    // With the side-shape bit cleared first, a set bit afterwards can only come from the gear
    // update writing it again.
    d->object.state &= ~(uint32_t)DRONE_OBJECT_SIDE_SHAPE;
    // Counted after the type is set, so the type's own build is not mistaken for a gear rebuild.
    int32_t before = builds_of(d);
    drone_update_gear_model(d);
    if (c.rebuilt.empty()) {
        EXPECT_EQ(builds_of(d), before);
    } else {
        EXPECT_EQ(builds_of(d), before + 1);
        EXPECT_EQ(last_build(d), c.rebuilt);
    }
    EXPECT_EQ((d->flags & DRONE_FLAG_GEAR_SHOWN) != 0, c.gear_after);
    // The side-specific shape is written again (the MI 24 and the SU 25
    // have the variant, shown for the enemy in Israel).
    bool variant = objtype_side_specific(c.type, SIDE_ENEMY) != 0;
    EXPECT_EQ((d->object.state & DRONE_OBJECT_SIDE_SHAPE) != 0, variant);
}

INSTANTIATE_TEST_SUITE_P(DroneTypes, GearModel, testing::ValuesIn(gear_cases), case_name());

} // namespace

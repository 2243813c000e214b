// Target records: the pool, the queries by kind with their fatal errors,
// names, sameness, sectors and the line of sight.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "library/system/exit.h"
#include "source/weapons/rounds.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

namespace {

// Builds the regex for a fatal message from the targets module; text must be a string literal,
// since it is joined at compile time, and the path's backslashes are doubled for the regex.
#define TARGETS_FATAL(text) "FATAL \\*\\*\\* " text " \\(\\\\source\\\\weapons\\\\targets:[0-9]+\\)"

// The world the queries see: a terrain height, the line of sight, the
// objects the segment hits and the shape records; each test sets what it
// needs.
struct fake_world {
    // Height fake_height answers for every point; the class tests compare it with a point's
    // altitude.
    int32_t ground_height = 0;
    // What fake_los answers: nonzero when the terrain is clear, 0 when it blocks.
    int32_t terrain_clear = 1;
    // Mobile object the segment hits, or null for none.
    obj_instance *mobile_hit = nullptr;
    // Ground object the segment hits, or null for none; ground_hit_at holds where it was hit.
    gndobj_entry *ground_hit = nullptr;
    int32_t ground_hit_at[3] = {0, 0, 0};
    // Filled by the fakes with the skip arguments they were passed, so a test can check which
    // object was left out.
    const obj_instance *mobile_skipped = nullptr;
    const gndobj_entry *ground_skipped = nullptr;
    // One zeroed 188-byte shape record shared by shapes 46 and 9.
    std::vector<uint8_t> record = std::vector<uint8_t>(188, 0);
};
fake_world world;

int32_t fake_height(int32_t, int32_t)
{
    return world.ground_height;
}

int32_t fake_los(const int32_t *, const int32_t *, int32_t n)
{
    // Every line-of-sight query here must pass three coordinates.
    EXPECT_EQ(n, 3);
    return world.terrain_clear;
}

obj_instance *fake_mobile_hit(const int32_t *, const int32_t *, const obj_instance *skip1, const obj_instance *)
{
    // Only the first skip argument is recorded; the second is ignored.
    world.mobile_skipped = skip1;
    return world.mobile_hit;
}

gndobj_entry *fake_ground_hit(const int32_t *, const int32_t *, int32_t *hit, const gndobj_entry *skip)
{
    world.ground_skipped = skip;
    // The hit point is written only when there is a hit.
    if (world.ground_hit != nullptr)
        std::memcpy(hit, world.ground_hit_at, sizeof world.ground_hit_at);
    return world.ground_hit;
}

uint8_t *fake_record(int32_t shape)
{
    // Shapes 46 and 9 share the same record; any other shape has none, so its name reads empty.
    return shape == 46 || shape == 9 ? world.record.data() : nullptr;
}

// A weapon round as a mobile target: its object points at its position and
// names it as the owner.
struct flying_round {
    // Value-initialised, so every field not set below is zero.
    weapon_round round{};
    flying_round(int32_t shape, uint32_t state)
    {
        round.speed = 5000;
        // Position 100, 200, 300; the matrix's middle row, 11, 22, 33, is what the direction query
        // returns for a round.
        round.position = {100, 200, 300, {{{0x7FFFFFFF, 0, 0}, {11, 22, 33}, {0, 0, 0x7FFFFFFF}}}};
        round.mobile.shape = shape;
        // The object points into its own round, so a copy of a flying_round would still point at
        // the original's fields.
        round.mobile.position = &round.position;
        round.mobile.state = state;
        round.mobile.owner_kind = OWNER_ROUND;
        round.mobile.owner = &round;
    }
};

// Built on the stack, not taken from the pool.
target_record mobile_record(obj_instance *instance)
{
    target_record r{};
    r.kind = TARGET_MOBILE;
    r.object = instance;
    return r;
}

// The position holds x, z and then altitude, in that order.
target_record point_record(int32_t x, int32_t z, int32_t altitude)
{
    target_record r{};
    r.kind = TARGET_POINT;
    r.position[0] = x;
    r.position[1] = z;
    r.position[2] = altitude;
    return r;
}

// What every query answers for one record.
struct answers {
    int32_t position[3];
    const int32_t *position_ptr;
    int32_t direction[3];
    int32_t type, speed, destroyed, side, target_class, lased, mobile_check;
};

// Asks every query of one record and compares each answer; the position query must also return 1.
void expect_answers(target_record *r, const answers &a)
{
    int32_t at[3];
    EXPECT_EQ(target_get_position(r, at), 1);
    EXPECT_EQ(std::vector<int32_t>(at, at + 3), std::vector<int32_t>(a.position, a.position + 3));
    EXPECT_EQ(target_get_position_ptr(r), a.position_ptr);
    int32_t dir[3];
    target_get_direction(r, dir);
    EXPECT_EQ(std::vector<int32_t>(dir, dir + 3), std::vector<int32_t>(a.direction, a.direction + 3));
    EXPECT_EQ(target_get_type(r), a.type);
    EXPECT_EQ(target_get_speed(r), a.speed);
    EXPECT_EQ(target_is_destroyed(r), a.destroyed);
    EXPECT_EQ(target_get_side(r), a.side);
    EXPECT_EQ(target_get_class(r), a.target_class);
    EXPECT_EQ(target_is_lased(r), a.lased);
    EXPECT_EQ(target_mobile_check(r), a.mobile_check);
}

class Targets : public testing::Test {
protected:
    void SetUp() override
    {
        // The pool and its counters are globals shared by every test, so each test starts from an
        // empty pool with the search at slot 0.
        for (target_record &r : target_pool)
            r = target_record{};
        targets_in_use = 0;
        target_search_start = 0;
        // The real world routines are saved and the fakes put in their place; TearDown puts the
        // saved ones back.
        saved = target_world;
        world = fake_world{};
        target_world = {fake_height, fake_los, fake_mobile_hit, fake_ground_hit, fake_record};
    }
    void TearDown() override { target_world = saved; }
    target_world_routines saved{};
};

} // namespace

TEST_F(Targets, TheSearchStartRotatesRoundThePool)
{
    const int32_t p[3] = {1, 2, 3};
    // a takes slot 0 and b slot 1, leaving the search start at 2.
    target_record *a = target_new_point(p);
    target_record *b = target_new_point(p);
    EXPECT_EQ(a, &target_pool[0]);
    EXPECT_EQ(b, &target_pool[1]);
    target_release(a);
    // The next search begins after the last record given, not at the freed one.
    EXPECT_EQ(target_alloc(), &target_pool[2]);
    // Starting at the last slot shows the wrap: that slot is given and the start goes back to 0.
    target_search_start = TARGET_POOL_SIZE - 1;
    EXPECT_EQ(target_alloc(), &target_pool[TARGET_POOL_SIZE - 1]);
    EXPECT_EQ(target_search_start, 0);
    // Slots 1 and 2 are in use (2 was given but not filled: alloc leaves the
    // kind to its caller), slot 0 is free.
    target_pool[2].kind = TARGET_POINT;
    // From 0, free slot 0 is found at once and the start moves to 1.
    EXPECT_EQ(target_alloc(), &target_pool[0]);
    EXPECT_EQ(target_search_start, 1);
    // Five allocations less one release: 5 - 1 = 4; the count rises with each allocation whether
    // or not the caller sets the kind.
    EXPECT_EQ(targets_in_use, 4);
}

TEST_F(Targets, AllocationFailsWithTheCountTakenBack)
{
    // Records in use the count does not know of: no free one is found.
    for (target_record &r : target_pool)
        r.kind = TARGET_POINT;
    // Below the pool size, so the search still runs, and it finds every slot taken.
    targets_in_use = 10;
    // The count raised for the attempt is lowered again when it fails, so it stays 10.
    EXPECT_EQ(target_alloc(), nullptr);
    EXPECT_EQ(targets_in_use, 10);
    const int32_t p[3] = {0, 0, 0};
    // Both constructors pass the failure on as null, with the count unchanged.
    EXPECT_EQ(target_new_point(p), nullptr);
    EXPECT_EQ(target_new_ground_object(nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(targets_in_use, 10);
}

TEST_F(Targets, The6049thLiveRecordIsFatal)
{
    static const int32_t p[3] = {0, 0, 0};
    // The child must make a whole pool of points; an early null exits with 3, which fails the
    // exit-code match, and the marker line shows the pool was full before the extra point ended
    // the program.
    EXPECT_EXIT(
        {
            debug_init();
            for (int32_t i = 0; i < TARGET_POOL_SIZE; i++)
                if (target_new_point(p) == nullptr)
                    std::exit(3);
            std::fprintf(stderr, "6048 made\n");
            target_new_point(p);
        },
        ExitedWithCode(10), "6048 made\n.*FATAL \\*\\*\\* No target slots left \\(\\\\source\\\\weapons\\\\targets:996\\)");
}

TEST_F(Targets, ReleasingCountsOnlyPoolRecordsInUse)
{
    gndobj_entry building{};
    // Both records come from the pool, so the count is 2.
    target_record *g = target_new_ground_object(&building, 1, 2, 3);
    const int32_t p[3] = {4, 5, 6};
    target_record *pt = target_new_point(p);
    EXPECT_EQ(targets_in_use, 2);
    target_release(g);
    EXPECT_EQ(targets_in_use, 1);
    // Release puts the record back in the free state: kind TARGET_NONE, object null.
    EXPECT_EQ(g->kind, TARGET_NONE);
    EXPECT_EQ(g->object, nullptr);
    // Released twice: the second time changes nothing.
    target_release(g);
    EXPECT_EQ(targets_in_use, 1);
    // Null is accepted and changes nothing.
    target_release(nullptr);
    EXPECT_EQ(targets_in_use, 1);
    // A record held outside the pool is cleared but never counted.
    target_record outside = point_record(7, 8, 9);
    // The record is cleared, position included, but the count stays 1 because the record was never
    // in the pool.
    target_release(&outside);
    EXPECT_EQ(outside.kind, TARGET_NONE);
    EXPECT_EQ(outside.position[0], 0);
    EXPECT_EQ(targets_in_use, 1);
    target_release(pt);
    EXPECT_EQ(targets_in_use, 0);
}

TEST_F(Targets, MobileRecordsAreNotReleasedToThePool)
{
    // A drone's own record stays as it is.
    obj_instance drone_object{};
    drone_object.owner_kind = OWNER_DRONE;
    target_record own = mobile_record(&drone_object);
    // With OWNER_DRONE the record is left untouched, kind and object alike.
    target_release(&own);
    EXPECT_EQ(own.kind, TARGET_MOBILE);
    EXPECT_EQ(own.object, &drone_object);

    struct {
        int32_t owner;
        const char *message;
    } cases[] = {{OWNER_UNKNOWN, "Weapon targeted on object with unknown user type!"},
                 {OWNER_ROUND, "Trying to release weapon round as target, no AMMs thank you!"},
                 {7, "Weapon targeted on object with illegal user type!"}};
    // Each other owner kind ends the program with its own message; 7 is outside the known kinds.
    for (const auto &c : cases) {
        obj_instance object{};
        object.owner_kind = c.owner;
        target_record r = mobile_record(&object);
        EXPECT_EXIT(
            {
                debug_init();
                target_release(&r);
            },
            ExitedWithCode(10), std::string("FATAL \\*\\*\\* ") + c.message + " \\(\\\\source\\\\weapons\\\\targets:[0-9]+\\)")
            << c.owner;
    }
}

TEST_F(Targets, GroundObjectQueries)
{
    // Flags: bit 0 set marks it destroyed, 2<<1 puts side 2 in the bits above it, and 0x0800 marks
    // it lased.
    gndobj_entry building{46, 0, 0, 0, 0, 0x0001 | (2 << 1) | 0x0800};
    // x 1000, z 2000, altitude 3000; the answers expect altitude 0, the direction 0, 0x7FFFFFFF,
    // 0, and the shape 46 as its type.
    target_record *r = target_new_ground_object(&building, 1000, 2000, 3000);
    // A ground object stands at altitude 0.
    expect_answers(r, {{1000, 2000, 0}, r->position, {0, 0x7FFFFFFF, 0}, 46, 0, 1, 2, TARGET_CLASS_SURFACE, 1, 0});
    // With only 1<<1 set, bit 0 and 0x0800 are clear and the side reads 1.
    building.flags = 1 << 1;
    EXPECT_EQ(target_is_destroyed(r), 0);
    EXPECT_EQ(target_get_side(r), 1);
    EXPECT_EQ(target_is_lased(r), 0);
}

TEST_F(Targets, WeaponRoundQueries)
{
    // A round's bit 0 only hides it: never destroyed.
    flying_round f(9, TARGET_BIT_DESTROYED | (1 << 1));
    target_record r = mobile_record(&f.round.mobile);
    // Position is read from the round and the pointer is its x; speed 5000, shape 9 as the type,
    // side 1 from the 1<<1 bit, and class AIR.
    expect_answers(&r, {{100, 200, 300}, &f.round.position.x, {11, 22, 33}, 9, 5000, 0, 1, TARGET_CLASS_AIR, 0, 0});
}

TEST_F(Targets, FixedPointQueriesAndTheCachedClass)
{
    target_record r = point_record(10, 20, 30);
    world.ground_height = 30;
    // A fixed point answers direction 0, 1, 0, type 0, side 0 and speed 0; at ground height 30 it
    // is a surface target.
    expect_answers(&r, {{10, 20, 30}, r.position, {0, 1, 0}, 0, 0, 0, 0, TARGET_CLASS_SURFACE, 0, 0});
    // Clearing the stored class makes the next query work it out again.
    r.target_class = TARGET_CLASS_UNKNOWN;

    // On the ground a surface target, above it an air target; the answer is
    // kept in the record.
    world.ground_height = 30;
    // Altitude 30 on ground 30: surface.
    EXPECT_EQ(target_get_class(&r), TARGET_CLASS_SURFACE);
    world.ground_height = 29;
    // Ground at 29 would now put the point above it, but the stored surface answer is returned.
    EXPECT_EQ(target_get_class(&r), TARGET_CLASS_SURFACE);
    EXPECT_EQ(r.target_class, TARGET_CLASS_SURFACE);
    target_record above = point_record(10, 20, 31);
    world.ground_height = 30;
    // Altitude 31 above ground 30 is air, and that answer is then kept when the ground rises to
    // 31.
    EXPECT_EQ(target_get_class(&above), TARGET_CLASS_AIR);
    world.ground_height = 31;
    EXPECT_EQ(target_get_class(&above), TARGET_CLASS_AIR);
}

TEST_F(Targets, AFreeRecordIsDestroyedAndNeverLased)
{
    target_record none{};
    // A free record reads as destroyed and not lased instead of ending the program, so these two
    // queries are missing from the fatal list below.
    EXPECT_EQ(target_is_destroyed(&none), 1);
    EXPECT_EQ(target_is_lased(&none), 0);
    EXPECT_STREQ(target_name(&none, 1), "No Target");
}

// Each query on a free record, a record of an illegal kind or a mobile
// object of no known owner ends the program.
TEST_F(Targets, QueriesOnBadRecordsAreFatal)
{
    using query = std::function<void(target_record *)>;
    // Every query that is fatal on a free record; destroyed and lased are left out, as a free
    // record gives them answers.
    const std::pair<const char *, query> queries[] = {
        {"position", [](target_record *r) { int32_t at[3]; target_get_position(r, at); }},
        {"position pointer", [](target_record *r) { target_get_position_ptr(r); }},
        {"direction", [](target_record *r) { int32_t d[3]; target_get_direction(r, d); }},
        {"type", [](target_record *r) { target_get_type(r); }},
        {"speed", [](target_record *r) { target_get_speed(r); }},
        {"side", [](target_record *r) { target_get_side(r); }},
        {"class", [](target_record *r) { target_get_class(r); }},
        {"mobile check", [](target_record *r) { target_mobile_check(r); }},
    };
    // r is taken by value, so each death statement works on its own copy.
    auto expect_fatal = [](const query &q, target_record r, const std::string &pattern, const char *name) {
        EXPECT_EXIT(
            {
                debug_init();
                q(&r);
            },
            ExitedWithCode(10), pattern)
            << name;
    };
    for (const auto &[name, q] : queries) {
        // A zeroed record is free and gives the unknown-type message.
        expect_fatal(q, target_record{}, TARGETS_FATAL("Trying to get data on target of unknown type"), name);
        target_record illegal{};
        // Kind 5 lies past the known kinds; the message carries the number.
        illegal.kind = 5;
        expect_fatal(q, illegal, TARGETS_FATAL("Trying to get data on target of illegal \\(5\\) type"), name);
    }
    target_record negative{};
    // A negative kind is illegal too, shown through the destroyed query, which does not fail on a
    // free record.
    negative.kind = -1;
    expect_fatal([](target_record *r) { target_is_destroyed(r); }, negative,
                 TARGETS_FATAL("Trying to get data on target of illegal \\(-1\\) type"), "destroyed");

    // Queries that look at a mobile object's owner; a zeroed object has no known owner kind.
    const std::pair<const char *, query> owner_queries[] = {
        {"speed", [](target_record *r) { target_get_speed(r); }},
        {"destroyed", [](target_record *r) { target_is_destroyed(r); }},
        {"class", [](target_record *r) { target_get_class(r); }},
    };
    obj_instance orphan{};
    for (const auto &[name, q] : owner_queries)
        expect_fatal(q, mobile_record(&orphan), TARGETS_FATAL("Mobile instance of unknown type\\.\\.\\."), name);
}

// Were the fatal error to return, the queries answer their neutral values.
TEST_F(Targets, BadRecordsGiveNeutralAnswersWhenTheFatalErrorReturns)
{
    debug_init();
    // With program_exiting set the fatal error returns, so each answer here is what the query
    // gives after it.
    program_exiting = 1;
    target_record none{};
    int32_t at[3] = {7, 7, 7};
    EXPECT_EQ(target_get_position(&none, at), 0);
    EXPECT_EQ(target_get_position_ptr(&none), nullptr);
    target_get_direction(&none, at);
    // The direction's y is 0, not the 1 a fixed point gives.
    EXPECT_EQ(at[1], 0);
    EXPECT_EQ(target_get_type(&none), 0);
    EXPECT_EQ(target_get_side(&none), 0);
    EXPECT_EQ(target_get_class(&none), TARGET_CLASS_UNKNOWN);
    obj_instance orphan{};
    target_record r = mobile_record(&orphan);
    EXPECT_EQ(target_get_speed(&r), 0);
    EXPECT_EQ(target_is_destroyed(&r), 1);
    EXPECT_EQ(target_get_class(&r), TARGET_CLASS_UNKNOWN);
    // The unknown class is stored in the record as well as returned.
    EXPECT_EQ(r.target_class, TARGET_CLASS_UNKNOWN);
    // Reset so later tests get fatal errors that end the program again.
    program_exiting = 0;
}

TEST_F(Targets, NamesByKind)
{
    // 20 bytes copy the 19 letters and their zero; the 4 bytes below do the same for "EWR".
    std::memcpy(world.record.data() + SHAPE_REC_LONG_NAME, "Early Warning Radar", 20);
    std::memcpy(world.record.data() + SHAPE_REC_SHORT_NAME, "EWR", 4);
    gndobj_entry radar{46, 0, 0, 0, 0, 0};
    target_record g{};
    g.kind = TARGET_GROUND;
    g.object = &radar;
    // 1 asks for the long name, 0 for the short one.
    EXPECT_STREQ(target_name(&g, 1), "Early Warning Radar");
    EXPECT_STREQ(target_name(&g, 0), "EWR");
    flying_round f(9, 1);
    target_record m = mobile_record(&f.round.mobile);
    // A round of shape 9 reads the same record, so it is named EWR too.
    EXPECT_STREQ(target_name(&m, 0), "EWR");
    // A shape without a record, or a record whose name runs to the field's
    // end without a zero, has no name.
    radar.shape = 47;
    // Shape 47 has no record, so the name is empty.
    EXPECT_STREQ(target_name(&g, 1), "");
    radar.shape = 46;
    // Sixteen x's fill the short field with no zero, so the name is refused.
    std::memset(world.record.data() + SHAPE_REC_SHORT_NAME, 'x', 16);
    EXPECT_STREQ(target_name(&g, 0), "");
    target_record p = point_record(1, 2, 3);
    EXPECT_STREQ(target_name(&p, 1), "Fixed point target");
    target_record illegal{};
    illegal.kind = 4;
    // Kind 4 is illegal here, as kind 5 is for the queries.
    EXPECT_STREQ(target_name(&illegal, 1), "Illegal target type");
}

TEST_F(Targets, SameTargets)
{
    gndobj_entry a{}, b{};
    obj_instance ia{}, ib{};
    target_record ga{}, ga2{}, gb{}, ma = mobile_record(&ia), ma2 = mobile_record(&ia), mb = mobile_record(&ib);
    ga.kind = ga2.kind = gb.kind = TARGET_GROUND;
    ga.object = ga2.object = &a;
    gb.object = &b;
    // Ground and mobile records compare by object pointer, so a different position still matches.
    ga2.position[0] = 99; // positions do not matter for objects
    target_record p1 = point_record(1, 2, 3), p2 = point_record(1, 2, 3), p3 = point_record(1, 2, 4);
    target_record none1{}, none2{};
    struct {
        const target_record *x, *y;
        int32_t same;
    } cases[] = {{&ga, &ga, 1}, {&ga, &ga2, 1}, {&ga, &gb, 0},    {&ma, &ma2, 1}, {&ma, &mb, 0},
                 {&p1, &p2, 1}, {&p1, &p3, 0},  {&p1, &ga, 0},    {&none1, &none1, 1}, {&none1, &none2, 0}};
    // The index of a failing case is printed.
    for (const auto &c : cases)
        EXPECT_EQ(target_same(c.x, c.y), c.same) << (&c - cases);
}

TEST_F(Targets, WithinSectorsRoundsTheDistanceToWholeSectors)
{
    // One sector is 1<<22 units, so x 10 * SECTOR + 5 lies in sector 10.
    constexpr int32_t SECTOR = 1 << 22;
    // The record sits in sector 10 on x and 20 on z.
    target_record r = point_record(10 * SECTOR + 5, 20 * SECTOR + 7, 0);
    struct {
        int32_t x_sector, z_sector, distance, within;
    } cases[] = {
        {11, 21, 3 * SECTOR / 2, 1},     // exactly 1.5 sectors: 1
        {12, 20, 3 * SECTOR / 2, 0},
        {12, 20, 3 * SECTOR / 2 + 1, 1}, // just above: 2
        {12, 22, 3 * SECTOR / 2 + 1, 1},
        {13, 20, 3 * SECTOR / 2 + 1, 0},
        {10, 20, 0, 1},
        {11, 20, SECTOR / 2, 0},         // half a sector rounds down
        {11, 20, SECTOR / 2 + 1, 1},
        {9, 19, SECTOR, 1},
        {10, 20, -1, 1},                 // rounds to 0 sectors
        {11, 20, -SECTOR, 0},
    };
    // A point is within when neither its x nor its z sector differs from the record's by more than
    // the distance rounded to whole sectors: 1.5 sectors rounds to 1, one unit more to 2, half a
    // sector to 0, and -1 to 0.
    for (const auto &c : cases) {
        // Each point lies 100 units inside its sector, so only the sector numbers count; its
        // altitude of 5000 against the record's 0 plays no part.
        const int32_t at[3] = {c.x_sector * SECTOR + 100, c.z_sector * SECTOR + 100, 5000};
        EXPECT_EQ(target_within_sectors(&r, at, c.distance), c.within)
            << c.x_sector << "," << c.z_sector << " at " << c.distance;
    }
}

// The line of sight from a shooter to its target: terrain first, then the
// mobile and ground objects the segment meets.
TEST_F(Targets, LineOfSightThroughObjects)
{
    flying_round shooter(9, 1);
    flying_round target(9, 1);
    flying_round other(9, 1);
    // The target round is moved to x 1000 with a zero matrix.
    target.round.position = {1000, 0, 0, {}};
    target_record from = mobile_record(&shooter.round.mobile);
    target_record to = mobile_record(&target.round.mobile);
    gndobj_entry building{46, 0, 0, 0, 0, 0};
    gndobj_entry other_building{47, 0, 0, 0, 0, 0};
    target_record to_building{};
    to_building.kind = TARGET_GROUND;
    to_building.object = &building;
    target_record to_other_building = to_building;
    to_other_building.object = &other_building;
    target_record to_point = point_record(1000, 0, 0);
    // Ground hit points along x: 500 is before the target at 1000, 1000 is level with it, 1500 is
    // beyond.
    const int32_t near[3] = {500, 0, 0}, far[3] = {1500, 0, 0}, level[3] = {1000, 0, 0};

    // A mobile hit blocks unless it is the target; a building blocks a mobile target only if it is
    // nearer while the target is also hit; a ground target is blocked by any other building, and a
    // point by any building.
    struct {
        const char *what;
        int32_t terrain;
        obj_instance *mobile;
        gndobj_entry *ground;
        const int32_t *ground_at;
        const target_record *target;
        int32_t clear;
    } cases[] = {
        {"terrain in the way", 0, nullptr, nullptr, nullptr, &to, 0},
        {"nothing in the way", 1, nullptr, nullptr, nullptr, &to, 1},
        {"the target hit", 1, &target.round.mobile, nullptr, nullptr, &to, 1},
        {"another mobile object hit", 1, &other.round.mobile, nullptr, nullptr, &to, 0},
        {"a building nearer than the target", 1, &target.round.mobile, &building, near, &to, 0},
        {"a building as far as the target", 1, &target.round.mobile, &building, level, &to, 1},
        {"a building beyond the target", 1, &target.round.mobile, &building, far, &to, 1},
        {"a building when the segment misses the target", 1, nullptr, &building, near, &to, 1},
        {"the target building", 1, nullptr, &building, near, &to_building, 1},
        {"another building", 1, nullptr, &other_building, near, &to_building, 0},
        {"a building before a point", 1, nullptr, &building, near, &to_point, 0},
        {"a mobile object before a building", 1, &other.round.mobile, nullptr, nullptr, &to_other_building, 0},
    };
    for (const auto &c : cases) {
        // Each case sets what the fakes answer; ground_hit_at keeps its last value when a case
        // gives none, and is read only when a ground hit is set.
        world.terrain_clear = c.terrain;
        world.mobile_hit = c.mobile;
        world.ground_hit = c.ground;
        if (c.ground_at != nullptr)
            std::memcpy(world.ground_hit_at, c.ground_at, sizeof world.ground_hit_at);
        EXPECT_EQ(target_line_of_sight(&from, c.target), c.clear) << c.what;
    }
}

// The shooter's own object is never counted as in the way.
TEST_F(Targets, TheShootersOwnObjectIsSkipped)
{
    flying_round shooter(9, 1);
    target_record from = mobile_record(&shooter.round.mobile);
    target_record to = point_record(1000, 0, 0);
    // The shooter is a mobile object, so it is passed as the mobile skip and no ground object is
    // skipped.
    target_line_of_sight(&from, &to);
    EXPECT_EQ(world.mobile_skipped, &shooter.round.mobile);
    EXPECT_EQ(world.ground_skipped, nullptr);
    gndobj_entry site{46, 0, 0, 0, 0, 0};
    target_record from_site{};
    from_site.kind = TARGET_GROUND;
    from_site.object = &site;
    // From a ground site the site is skipped among ground objects, and no mobile object is
    // skipped.
    target_line_of_sight(&from_site, &to);
    EXPECT_EQ(world.mobile_skipped, nullptr);
    EXPECT_EQ(world.ground_skipped, &site);
}

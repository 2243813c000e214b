// The per-object-type drone data: what an unnamed type is, the class and
// loadout of each kind of type, the start-up sets replacing changes, the
// copies, the side-specific shape by side and war zone, and the range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "source/drone/drone.h"
#include "source/drone/objtype.h"
#include "source/menus/missions/warzone.h"

using testing::ExitedWithCode;

namespace {

// Builds the death-test regex for a fatal message from objtype: the starred prefix, the text, then
// the backslashed source path and any line number in brackets.
#define OBJTYPE_FATAL(text) "FATAL \\*\\*\\* " text " \\(\\\\source\\\\drone\\\\objtype:[0-9]+\\)"

class ObjtypeTable : public testing::Test {
protected:
    // Every test starts from a freshly built table, so changes made by one test cannot leak into
    // the next. The war zone is fixed because side-specific lookups read it.
    void SetUp() override
    {
        objtype_init();
        current_war_zone = WAR_ZONE_ISRAEL;
    }
};

// A type counts as armed as soon as any slot has a nonzero weapon or nonzero rounds, or its
// current weapon is nonzero.
bool unarmed(int32_t type)
{
    for (int32_t slot = 0; slot < OBJTYPE_SLOTS; slot++)
        if (objtype_weapon(type, slot) != 0 || objtype_rounds(type, slot) != 0)
            return false;
    return objtype_current_weapon(type) == 0;
}

TEST_F(ObjtypeTable, AnUnnamedTypeIsAnUndefinedUnarmedObject)
{
    // 0 is the "unknown" entry itself; 5, 591 (a part of the Z44) and the
    // last types are never named.
    for (int32_t type : {0, 5, 591, 1237, 1238}) {
        EXPECT_EQ(objtype_class(type), DRONE_CLASS_UNDEFINED) << type;
        EXPECT_EQ(objtype_move_kind(type), MOVE_KIND_OTHER) << type;
        EXPECT_EQ(objtype_ship_kind(type), SHIP_KIND_NONE) << type;
        EXPECT_TRUE(unarmed(type)) << type;
        EXPECT_EQ(objtype_get(type).flags, 0) << type;
        // The air row is the one accessor that tells the unknown entry apart: -1 for type 0, and 0
        // for the other unnamed types.
        EXPECT_EQ(objtype_air_row(type), type == 0 ? -1 : 0) << type;
    }
}

// One expected value per accessor. side_specific decides whether OBJTYPE_SIDE_SPECIFIC is expected
// in the flags next to OBJTYPE_CLASS_SET.
struct type_case {
    const char *name;
    int32_t type, drone_class, move_kind, ship_kind;
    int32_t current_weapon;
    int32_t air_row;
    bool side_specific;
};

// Lets gtest show the case name instead of the struct's bytes in failure output.
void PrintTo(const type_case &c, std::ostream *os)
{
    *os << c.name;
}

// One type of each kind, with what its rows give it.
const type_case type_cases[] = {
    {"helicopter", 64, DRONE_CLASS_HELICOPTER, MOVE_KIND_HELICOPTER, SHIP_KIND_NONE, 1, 0, false},
    {"transport", 34, DRONE_CLASS_FIXED_WING, MOVE_KIND_TRANSPORT, SHIP_KIND_NONE, 0, 0, true},
    {"large jet", 1085, DRONE_CLASS_FIXED_WING, MOVE_KIND_LARGE_JET, SHIP_KIND_NONE, 0, 0, false},
    {"ground attack with air row 6", 1066, DRONE_CLASS_FIXED_WING, MOVE_KIND_GROUND_ATTACK, SHIP_KIND_NONE, 60, 6,
     false},
    {"fighter whose current slot is 1", 228, DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, SHIP_KIND_NONE, 58, 4, true},
    {"fighter of air row 0", 225, DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, SHIP_KIND_NONE, 60, 0, false},
    {"Z44 drone", 231, DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, SHIP_KIND_NONE, 60, 1, false},
    {"Z44 wingman", 1232, DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, SHIP_KIND_NONE, 21, 0, false},
    {"unarmed fighter", 504, DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, SHIP_KIND_NONE, 0, 0, false},
    {"tank", 1050, DRONE_CLASS_TANK, MOVE_KIND_OTHER, SHIP_KIND_NONE, 50, 0, false},
    {"SAM launcher", 80, DRONE_CLASS_VEHICLE, MOVE_KIND_OTHER, SHIP_KIND_NONE, 67, 0, false},
    {"howitzer", 204, DRONE_CLASS_ARTILLERY, MOVE_KIND_OTHER, SHIP_KIND_NONE, 71, 0, true},
    {"static object", 257, DRONE_CLASS_STATIC, MOVE_KIND_OTHER, SHIP_KIND_NONE, 0, 0, false},
    {"tanker of ship kind 0", 574, DRONE_CLASS_SHIP, MOVE_KIND_OTHER, 0, 0, 0, false},
    {"LHA of ship kind 1", 130, DRONE_CLASS_SHIP, MOVE_KIND_OTHER, 1, 62, 0, false},
    {"missile boat of ship kind 5", 316, DRONE_CLASS_SHIP, MOVE_KIND_OTHER, 5, 78, 0, false},
    {"side-specific barge", 416, DRONE_CLASS_SHIP, MOVE_KIND_OTHER, 4, 0, 0, true},
    {"rail car", 559, DRONE_CLASS_TRAIN, MOVE_KIND_OTHER, SHIP_KIND_NONE, 0, 0, true},
    {"machine gun", 852, DRONE_CLASS_SOLDIER, MOVE_KIND_OTHER, SHIP_KIND_NONE, 45, 0, false},
    {"casualty", 1013, DRONE_CLASS_SOLDIER, MOVE_KIND_OTHER, SHIP_KIND_NONE, 0, 0, false},
};

// Deriving from the table fixture gives each parameter a freshly built table.
class ObjtypeRows : public ObjtypeTable, public testing::WithParamInterface<type_case> {};

TEST_P(ObjtypeRows, ClassKindsMainWeaponAndAirRow)
{
    const type_case &c = GetParam();
    EXPECT_EQ(objtype_class(c.type), c.drone_class);
    EXPECT_EQ(objtype_move_kind(c.type), c.move_kind);
    EXPECT_EQ(objtype_ship_kind(c.type), c.ship_kind);
    EXPECT_EQ(objtype_current_weapon(c.type), c.current_weapon);
    EXPECT_EQ(objtype_air_row(c.type), c.air_row);
    // Every named row sets OBJTYPE_CLASS_SET. For example, the transport 34 expects
    // OBJTYPE_CLASS_SET | OBJTYPE_SIDE_SPECIFIC, while the helicopter 64 expects OBJTYPE_CLASS_SET
    // alone.
    EXPECT_EQ(objtype_get(c.type).flags, OBJTYPE_CLASS_SET | (c.side_specific ? OBJTYPE_SIDE_SPECIFIC : 0));
}

INSTANTIATE_TEST_SUITE_P(Objtypes, ObjtypeRows, testing::ValuesIn(type_cases), case_name());

TEST_F(ObjtypeTable, EveryRowOfTheTablesLands)
{
    // A dropped or doubled row shows in the totals: 114 types with a class,
    // 17 ships, 39 with a side-specific shape, 66 loadouts.
    int32_t classed = 0, ships = 0, side_specific = 0, armed = 0;
    // The bound is inclusive, so OBJTYPE_LAST itself is counted.
    for (int32_t type = 0; type <= OBJTYPE_LAST; type++) {
        const objtype_entry &e = objtype_get(type);
        classed += (e.flags & OBJTYPE_CLASS_SET) ? 1 : 0;
        ships += e.ship_kind != SHIP_KIND_NONE ? 1 : 0;
        side_specific += (e.flags & OBJTYPE_SIDE_SPECIFIC) ? 1 : 0;
        // Armed is the complement of unarmed(), so one loaded slot is enough to count a type.
        armed += unarmed(type) ? 0 : 1;
    }
    EXPECT_EQ(classed, 114);
    EXPECT_EQ(ships, 17);
    EXPECT_EQ(side_specific, 39);
    EXPECT_EQ(armed, 66);
    // Slots beyond the usual: the wingman's fifth, an unlimited gun, a
    // minigun loaded without rounds.
    EXPECT_EQ(objtype_weapon(1232, 4), 39);
    EXPECT_EQ(objtype_rounds(1232, 4), 2);
    EXPECT_EQ(objtype_rounds(68, 1), OBJTYPE_UNLIMITED);
    EXPECT_EQ(objtype_weapon(307, 2), 77);
    EXPECT_EQ(objtype_rounds(307, 2), 0);
}

// Each change below touches a part that the standard loadouts rebuild: class and ship kind,
// weapons, rounds and the current slot.
TEST_F(ObjtypeTable, TheStartUpSetsReplaceEveryChange)
{
    objtype_set_class(5, DRONE_CLASS_TANK, MOVE_KIND_OTHER, SHIP_KIND_NONE);
    objtype_set_class(3, DRONE_CLASS_SOLDIER, MOVE_KIND_OTHER, 2);
    objtype_set_weapons(606, 0, 0, 0, 0, 0);
    objtype_set_rounds(606, 1, 1, 1, 1, 1);
    objtype_table[231].air_row = 5;
    objtype_table[990].current_slot = 3;

    objtype_loadouts_standard();
    // The flags go back to 0, so the OBJTYPE_CLASS_SET added by objtype_set_class is undone along
    // with the class.
    EXPECT_EQ(objtype_get(5).flags, 0);
    EXPECT_EQ(objtype_class(5), DRONE_CLASS_UNDEFINED);
    EXPECT_EQ(objtype_class(3), DRONE_CLASS_FIXED_WING);
    EXPECT_EQ(objtype_ship_kind(3), SHIP_KIND_NONE);
    // Type 606 gets back weapon 60 with 1470 rounds in slot 0, and slot 4 returns to 0 rounds
    // despite the 1s written above.
    EXPECT_EQ(objtype_weapon(606, 0), 60);
    EXPECT_EQ(objtype_rounds(606, 0), 1470);
    EXPECT_EQ(objtype_rounds(606, 4), 0);
    // The current weapon is 19 again even though current_slot was set to 3 above.
    EXPECT_EQ(objtype_current_weapon(990), 19);
    // The air rows are the start-up's own.
    EXPECT_EQ(objtype_air_row(231), 5);
    // Only a full objtype_init restores air row 1 for type 231.
    objtype_init();
    EXPECT_EQ(objtype_air_row(231), 1);
}

TEST_F(ObjtypeTable, CopiesTakeTheClassOrTheLoadoutOnly)
{
    // Copying a loadout brings over the current weapon and rounds but leaves the class undefined.
    objtype_copy_loadout(5, 606);
    EXPECT_EQ(objtype_current_weapon(5), 60);
    EXPECT_EQ(objtype_rounds(5, 3), 4);
    EXPECT_EQ(objtype_class(5), DRONE_CLASS_UNDEFINED);
    // Copying the class takes the flags too: type 90 is a side-specific tank. Slot 1 keeps weapon
    // 58 from the loadout copied before.
    objtype_copy_class(5, 90);
    EXPECT_EQ(objtype_class(5), DRONE_CLASS_TANK);
    EXPECT_EQ(objtype_get(5).flags, OBJTYPE_CLASS_SET | OBJTYPE_SIDE_SPECIFIC);
    EXPECT_EQ(objtype_weapon(5, 1), 58);
}

struct side_case {
    const char *name;
    int32_t type, side, zone;
    int32_t expected;
};

void PrintTo(const side_case &c, std::ostream *os)
{
    *os << c.name;
}

// Type 90 takes its variant only for the enemy, and in every zone but Korea, including zone 0.
// Type 68 has no variant for anyone.
const side_case side_cases[] = {
    {"enemy tank in Korea", 90, SIDE_ENEMY, WAR_ZONE_KOREA, 0},
    {"enemy tank in Israel", 90, SIDE_ENEMY, WAR_ZONE_ISRAEL, 1},
    {"enemy tank in Cyprus", 90, SIDE_ENEMY, WAR_ZONE_CYPRUS, 1},
    {"enemy tank in Nevada", 90, SIDE_ENEMY, WAR_ZONE_NEVADA, 1},
    {"enemy tank before a zone is chosen", 90, SIDE_ENEMY, 0, 1},
    {"allied tank in Israel", 90, SIDE_ALLIED, WAR_ZONE_ISRAEL, 0},
    {"neutral tank in Israel", 90, SIDE_NEUTRAL, WAR_ZONE_ISRAEL, 0},
    {"enemy tank without the variant", 68, SIDE_ENEMY, WAR_ZONE_ISRAEL, 0},
};

class SideSpecific : public ObjtypeTable, public testing::WithParamInterface<side_case> {};

TEST_P(SideSpecific, OnlyTheEnemyOutsideKorea)
{
    const side_case &c = GetParam();
    // The zone is set per case; the next SetUp puts Israel back.
    current_war_zone = c.zone;
    EXPECT_EQ(objtype_side_specific(c.type, c.side), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Objtypes, SideSpecific, testing::ValuesIn(side_cases), case_name());

TEST_F(ObjtypeTable, TypesOutsideTheTableAreFatal)
{
    // Both ends of the range pass the check and return 1.
    EXPECT_EQ(objtype_check(OBJTYPE_LAST), 1);
    EXPECT_EQ(objtype_check(0), 1);
    // 1239 lies just past 1238, which the unnamed-type test reads as valid, and -1 lies below 0.
    // Either one ends the process with code 10 and the out-of-range message.
    for (int32_t type : {1239, -1}) {
        EXPECT_EXIT(
            {
                debug_init();
                objtype_class(type);
            },
            ExitedWithCode(10), OBJTYPE_FATAL("Object type " + std::to_string(type) + " out of range"))
            << type;
    }
}

} // namespace

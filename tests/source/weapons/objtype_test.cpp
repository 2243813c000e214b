// The object-type table against the tests' expected rows, its column counts,
// and the look-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "expected_tables.h"
#include "library/debug/fatal.h"
#include "source/weapons/objtypes.h"

using testing::ExitedWithCode;

namespace {

// Every column but the key and the long name.
void expect_same_columns(const object_type_row &a, const object_type_row &b)
{
    // Compares the columns one by one so that two rows with different keys or long names can still
    // be checked as alike.
    EXPECT_STREQ(a.short_name, b.short_name);
    EXPECT_EQ(a.strength, b.strength);
    EXPECT_EQ(a.armour, b.armour);
    EXPECT_EQ(a.military, b.military);
    EXPECT_EQ(a.category, b.category);
    EXPECT_EQ(a.priority, b.priority);
    EXPECT_EQ(a.radar_range, b.radar_range);
    EXPECT_EQ(a.threat_class, b.threat_class);
}

} // namespace

// Checks every row index in order, so a row moved or inserted shows up as a mismatch at that index
// and at each row after it.
TEST(ObjectTypeTable, KeysAndLongNamesAreTheExpectedOnesInOrder)
{
    for (int32_t i = 0; i < OBJECT_TYPE_COUNT; i++) {
        EXPECT_EQ(object_type_table[i].key, expected_object_keys[i].key) << "row " << i;
        EXPECT_STREQ(object_type_table[i].long_name, expected_object_keys[i].long_name) << "row " << i;
    }
}

// The braced row is built in declaration order (key, strength, armour, long name, short name,
// military, category, priority, radar range, threat class), so the expected fields must be listed
// in that same order.
TEST(ObjectTypeTable, TellingRowsMatchColumnByColumn)
{
    for (const expected_object_row &g : expected_object_rows) {
        const object_type_row &r = object_type_table[g.row];
        SCOPED_TRACE("row " + std::to_string(g.row) + " key " + std::to_string(g.key));
        EXPECT_EQ(r.key, g.key);
        EXPECT_STREQ(r.long_name, g.long_name);
        expect_same_columns(r, {g.key, g.strength, g.armour, g.long_name, g.short_name, g.military, g.category,
                                g.priority, g.radar_range, g.threat_class});
    }
}

// Each map counts every row once, so the category totals (159+26+65+196+4+7) and the priority
// totals (386+63+4+4) both sum to 457 rows. Because military is 0 or 1, the sum of 105 is the
// number of military rows.
TEST(ObjectTypeTable, ColumnCountsAreTheExpectedOnes)
{
    std::map<int32_t, int32_t> categories, priorities;
    int32_t military = 0;
    for (const object_type_row &r : object_type_table) {
        categories[r.category]++;
        priorities[r.priority]++;
        military += r.military;
    }
    EXPECT_EQ(categories, (std::map<int32_t, int32_t>{{0, 159}, {2, 26}, {3, 65}, {4, 196}, {5, 4}, {6, 7}}));
    EXPECT_EQ(priorities, (std::map<int32_t, int32_t>{{10000, 386}, {30000, 63}, {50000, 4}, {65535, 4}}));
    EXPECT_EQ(military, 105);
}

// std::set::insert returns false in .second for a key already seen, which flags each duplicate.
TEST(ObjectTypeTable, KeysAreUniqueShapeKeysEndingWithTheBlueFlag)
{
    std::set<int32_t> keys;
    for (const object_type_row &r : object_type_table) {
        EXPECT_TRUE(keys.insert(r.key).second) << "key " << r.key << " twice";
        EXPECT_GE(r.key, 0);
        EXPECT_LT(r.key, 1238);
    }
    EXPECT_EQ(object_type_table[OBJECT_TYPE_COUNT - 1].key, 995);
    EXPECT_STREQ(object_type_table[OBJECT_TYPE_COUNT - 1].long_name, "Blue Flag");
}

// The long-name limit of under 64 and the short-name limit of 1 to 15 are strict bounds on strlen.
// An armour of 255 is the only value allowed outside 0 to 3.
TEST(ObjectTypeTable, NamesFitTheShapeRecordsAndValuesStayInRange)
{
    for (const object_type_row &r : object_type_table) {
        SCOPED_TRACE("key " + std::to_string(r.key));
        EXPECT_LT(std::strlen(r.long_name), 64u);
        EXPECT_LT(std::strlen(r.short_name), 16u);
        EXPECT_GT(std::strlen(r.short_name), 0u);
        EXPECT_TRUE(r.armour == 255 || (r.armour >= 0 && r.armour <= 3));
        EXPECT_TRUE(r.military == 0 || r.military == 1);
        EXPECT_GE(r.threat_class, 0);
        EXPECT_LE(r.threat_class, 16);
        EXPECT_GE(r.radar_range, 0);
    }
}

// Rows of one run of a long name are alike (100 as 99, 688-695 as 687).
TEST(ObjectTypeTable, RowsOfARunAreAlike)
{
    // Only neighbouring rows are compared, so rows that share a long name are checked only where
    // they sit next to each other in the table.
    for (int32_t i = 1; i < OBJECT_TYPE_COUNT; i++) {
        const object_type_row &a = object_type_table[i - 1];
        const object_type_row &b = object_type_table[i];
        if (std::strcmp(a.long_name, b.long_name) != 0)
            continue;
        SCOPED_TRACE(std::to_string(a.key) + " and " + std::to_string(b.key));
        expect_same_columns(a, b);
    }
}

// Key 2, a negative key and a key past the table all return the last row's name. That is the same
// name key 995 gives, so the name alone cannot tell an unknown key from 995.
TEST(ObjectTypeLongName, NullObjectFirstMatchAndUnknownKeys)
{
    EXPECT_STREQ(object_type_long_name(0), "!! Null Object !!");
    EXPECT_STREQ(object_type_long_name(1232), "Z44 Wingman");
    EXPECT_STREQ(object_type_long_name(990), "MI 24 Vorn");
    EXPECT_STREQ(object_type_long_name(995), "Blue Flag");
    EXPECT_STREQ(object_type_long_name(994), "Red Flag");
    // Keys no row has end on the last row.
    EXPECT_STREQ(object_type_long_name(2), "Blue Flag");
    EXPECT_STREQ(object_type_long_name(-1), "Blue Flag");
    EXPECT_STREQ(object_type_long_name(5000), "Blue Flag");
}

// Each type is checked for its radar flag, its class and its range. Types 45 and 47, either side
// of radar type 46, are checked to be non-radars.
TEST(RadarLookups, TheFiveRadars)
{
    struct {
        int32_t type, radar_class, range;
    } radars[] = {{46, 10, 128000}, {111, 10, 128000}, {77, 5, 12800}, {328, 5, 76800}, {526, 5, 12800}};
    for (const auto &r : radars) {
        EXPECT_EQ(object_is_radar(r.type), 1) << r.type;
        EXPECT_EQ(radar_class(r.type), r.radar_class) << r.type;
        EXPECT_EQ(radar_range(r.type), r.range) << r.type;
    }
    for (int32_t type : {0, 45, 47, 80, 489, 995, -1})
        EXPECT_EQ(object_is_radar(type), 0) << type;
}

// The message names the object with its long name (passed to a %d, the name
// would print as a number).
TEST(RadarLookupsDeathTest, ATypeThatIsNotARadarIsFatalWithItsName)
{
    // The block runs in a child process, so debug_init is called there before the fatal call. The
    // regex escapes the parentheses and the backslashes of the path, and it matches any source
    // line number.
    EXPECT_EXIT(
        {
            debug_init();
            radar_class(489);
        },
        ExitedWithCode(10),
        "FATAL \\*\\*\\* Object 489\\(Meko 200 Class Frigate\\) not a radar \\(\\\\source\\\\weapons\\\\objtypes:[0-9]+\\)");
    // Key 0, the null object, is not a radar either, so asking for its range takes the same fatal
    // path as asking for a class.
    EXPECT_EXIT(
        {
            debug_init();
            radar_range(0);
        },
        ExitedWithCode(10),
        "FATAL \\*\\*\\* Object 0\\(!! Null Object !!\\) not a radar \\(\\\\source\\\\weapons\\\\objtypes:[0-9]+\\)");
}

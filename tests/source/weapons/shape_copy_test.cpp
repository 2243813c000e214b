// The copy of the object-type table into the shape records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

namespace {

// Size of one shape record in bytes; slot n starts at byte n times this, so slot 606 starts at
// byte 113928.
constexpr size_t RECORD_BYTES = 188;

// A shape database of 1238 slots, some empty, with records filled with a
// pattern so that what is written and what is left can be told apart.
struct fake_shapes {
    // Every byte starts as 0xA5, so any byte that still holds it after the copy was not written.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(SHAPE_KEY_COUNT * RECORD_BYTES, 0xA5);
    // Every slot starts present; a test clears an entry to make that slot empty.
    std::vector<bool> present = std::vector<bool>(SHAPE_KEY_COUNT, true);
};
// Points at the running fixture's data; fake_record is passed to the copy as a plain function, so
// it can only reach the data through this global.
fake_shapes *shapes;

// Stands in for the shape lookup the copy is given: null for a key outside 0 to SHAPE_KEY_COUNT -
// 1 or for an empty slot, otherwise the slot's first byte.
uint8_t *fake_record(int32_t shape)
{
    if (shape < 0 || shape >= SHAPE_KEY_COUNT || !shapes->present[shape])
        return nullptr;
    return &shapes->bytes[(size_t)shape * RECORD_BYTES];
}

int32_t word(int32_t shape, uint32_t offset)
{
    int32_t v;
    // Reads the 32-bit word through memcpy, so the offset need not be aligned; the pointer is used
    // unchecked, so the slot must be present.
    std::memcpy(&v, fake_record(shape) + offset, sizeof v);
    return v;
}

std::string text(int32_t shape, uint32_t offset, uint32_t size)
{
    const char *p = reinterpret_cast<const char *>(fake_record(shape) + offset);
    // strnlen stops at size, so a name that fills its whole field with no zero is read only up to
    // the field's end.
    return std::string(p, strnlen(p, size));
}

class ShapeCopy : public testing::Test {
protected:
    // Set before each test and cleared after it, so the global never points at a fixture that is
    // gone.
    void SetUp() override { shapes = &data; }
    void TearDown() override { shapes = nullptr; }
    fake_shapes data;
};

} // namespace

TEST_F(ShapeCopy, TableRowsOverwriteTheDefaults)
{
    // The whole table is copied; each case below names one key and the values its record must then
    // hold.
    objtype_copy_to_shapes(object_type_table, OBJECT_TYPE_COUNT, fake_record);
    struct {
        int32_t key, strength, armour;
        const char *long_name, *short_name;
        int32_t military, category, priority, radar;
    } cases[] = {
        {606, 30, 2, "Z44 Gale Wisp", "Z44", 1, 2, 30000, 36495360},
        {46, 120, 0, "Early Warning Radar", "EWR", 0, 4, 30000, 13516800},
        {84, 10, 1, "SA8 Romb 'Gecko'", "SA8(SAM)", 1, 3, 65535, 3072000},
        {0, 255, 255, "!! Null Object !!", "!!NULL!!", 0, 0, 10000, 0},
        {995, 255, 255, "Blue Flag", "Blue Flag", 1, 4, 10000, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(word(c.key, SHAPE_REC_STRENGTH), c.strength);
        EXPECT_EQ(word(c.key, SHAPE_REC_ARMOUR), c.armour);
        EXPECT_EQ(text(c.key, SHAPE_REC_LONG_NAME, 64), c.long_name);
        EXPECT_EQ(text(c.key, SHAPE_REC_SHORT_NAME, 16), c.short_name);
        // The military answer is bit 1 of the flag word.
        EXPECT_EQ((word(c.key, SHAPE_REC_FLAGS) >> 1) & 1, c.military);
        EXPECT_EQ(word(c.key, SHAPE_REC_CATEGORY), c.category);
        EXPECT_EQ(word(c.key, SHAPE_REC_PRIORITY), c.priority);
        EXPECT_EQ(word(c.key, SHAPE_REC_RADAR_RANGE), c.radar);
    }
}

// A shape no row names keeps the defaults, with its key in the names, and
// counts as military.
TEST_F(ShapeCopy, ShapesWithoutARowTakeTheUnnamedDefaults)
{
    objtype_copy_to_shapes(object_type_table, OBJECT_TYPE_COUNT, fake_record);
    // None of these keys has a row in the table; 1237 is the last slot.
    for (int32_t key : {2, 1100, 1237}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(word(key, SHAPE_REC_STRENGTH), 255);
        EXPECT_EQ(word(key, SHAPE_REC_ARMOUR), 255);
        // For key 2 this is "!! Unnamed Object 2 !!".
        EXPECT_EQ(text(key, SHAPE_REC_LONG_NAME, 64), "!! Unnamed Object " + std::to_string(key) + " !!");
        EXPECT_EQ(text(key, SHAPE_REC_SHORT_NAME, 16), "!Unnamed " + std::to_string(key) + "!");
        EXPECT_EQ(word(key, SHAPE_REC_FLAGS) & SHAPE_FLAG_MILITARY, SHAPE_FLAG_MILITARY);
        EXPECT_EQ(word(key, SHAPE_REC_CATEGORY), 0);
        EXPECT_EQ(word(key, SHAPE_REC_PRIORITY), 10000);
        EXPECT_EQ(word(key, SHAPE_REC_RADAR_RANGE), 0);
        // The names are zero-padded to the end of their fields.
        const uint8_t *r = fake_record(key);
        // The short field is taken to run up to the long name's offset; for key 2, "!Unnamed 2!"
        // is 11 bytes, so every byte from there up to the long name must be zero.
        for (uint32_t i = SHAPE_REC_SHORT_NAME + text(key, SHAPE_REC_SHORT_NAME, 16).size(); i < SHAPE_REC_LONG_NAME; i++)
            EXPECT_EQ(r[i], 0) << i;
        for (uint32_t i = SHAPE_REC_LONG_NAME + text(key, SHAPE_REC_LONG_NAME, 64).size(); i < SHAPE_REC_LONG_NAME + 64; i++)
            EXPECT_EQ(r[i], 0) << i;
    }
}

// Only the military bit of the flag word is the table's; the other bits
// (the map symbol, the shape's own) stay as the shape file has them.
TEST_F(ShapeCopy, OnlyTheMilitaryBitOfTheFlagsChanges)
{
    objtype_copy_to_shapes(object_type_table, OBJECT_TYPE_COUNT, fake_record);
    // 0xA5 has bit 1 clear, so clearing it for key 0, whose row is not military, leaves
    // 0xA5A5A5A5, while setting it for 606 gives 0xA5A5A5A7.
    EXPECT_EQ(word(0, SHAPE_REC_FLAGS), (int32_t)0xA5A5A5A5 & ~2);
    EXPECT_EQ(word(606, SHAPE_REC_FLAGS), (int32_t)0xA5A5A5A5 | 2);
    // Nothing outside the object-type fields is touched.
    const uint8_t *r = fake_record(606);
    // Bytes before the short name, and bytes 172 to 179, lie outside what the copy writes.
    for (uint32_t i = 0; i < SHAPE_REC_SHORT_NAME; i++)
        EXPECT_EQ(r[i], 0xA5) << i;
    for (uint32_t i = 172; i < 180; i++)
        EXPECT_EQ(r[i], 0xA5) << i;
}

TEST_F(ShapeCopy, EmptySlotsAreSkipped)
{
    // 606 has a row and 1100 has none, so both ways through the copy meet an empty slot.
    data.present[606] = false;
    data.present[1100] = false;
    objtype_copy_to_shapes(object_type_table, OBJECT_TYPE_COUNT, fake_record);
    for (int32_t key : {606, 1100}) {
        // Read straight from the byte store, since fake_record now answers null for these keys.
        const uint8_t *r = &data.bytes[(size_t)key * RECORD_BYTES];
        // ASSERT stops at the first changed byte instead of reporting up to 188 failures.
        for (size_t i = 0; i < RECORD_BYTES; i++)
            ASSERT_EQ(r[i], 0xA5) << key << " byte " << i;
    }
}

TEST_F(ShapeCopy, NamesJustShortOfTheFieldsFit)
{
    // 63 letters plus the terminating zero fill the 64-byte long field exactly; 15 plus zero fill
    // the 16-byte short field.
    std::string long_name(63, 'L');
    std::string short_name(15, 'S');
    object_type_row row = {12, 40, 1, long_name.c_str(), short_name.c_str(), 0, 4, 10000, 0, 13};
    // A one-row table is passed instead of object_type_table, so only key 12 is written.
    objtype_copy_to_shapes(&row, 1, fake_record);
    EXPECT_EQ(text(12, SHAPE_REC_LONG_NAME, 64), long_name);
    EXPECT_EQ(text(12, SHAPE_REC_SHORT_NAME, 16), short_name);
    EXPECT_EQ(word(12, SHAPE_REC_STRENGTH), 40);
}

TEST_F(ShapeCopy, NamesThatDoNotFitAreFatal)
{
    // One letter more than fits: 64 and 16 leave no room for the zero.
    std::string long_name(64, 'L');
    std::string short_name(16, 'S');
    object_type_row long_row = {12, 40, 1, long_name.c_str(), "ok", 0, 4, 10000, 0, 13};
    object_type_row short_row = {13, 40, 1, "ok", short_name.c_str(), 0, 4, 10000, 0, 13};
    // The death statement runs in a child process, which must exit with code 10 and a message
    // naming the key and the name; L{64} matches the 64 letters.
    EXPECT_EXIT(
        {
            debug_init();
            objtype_copy_to_shapes(&long_row, 1, fake_record);
        },
        ExitedWithCode(10),
        "FATAL \\*\\*\\* Patched long name too long for object 12\\(L{64}\\)\\. Memory corruption!!! "
        "\\(\\\\source\\\\weapons\\\\winfo:[0-9]+\\)");
    // The same for the short name on key 13; its long name "ok" fits, so the short one is what
    // fails.
    EXPECT_EXIT(
        {
            debug_init();
            objtype_copy_to_shapes(&short_row, 1, fake_record);
        },
        ExitedWithCode(10),
        "FATAL \\*\\*\\* Patched short name too long for object 13\\(S{16}\\)\\. Memory corruption!!! "
        "\\(\\\\source\\\\weapons\\\\winfo:[0-9]+\\)");
}

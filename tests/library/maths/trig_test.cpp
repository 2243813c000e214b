/*
 * Checks that trig_init builds the sine, arcsine, arccosine and arctangent tables, writes each to
 * its .TBL file and loads it back on a later call. A file is rebuilt when it is the wrong size or
 * damaged, and a table found on the CD is loaded without being written to the working folder. The
 * tests also check every entry against an extended-precision reference and check the lookups,
 * including each case of atan2_angle. The tables, cd_root and the working folder are shared by all
 * tests, so each test first enters a fresh temporary folder and calls trig_init. clear_tables
 * zeroes the arrays between calls, so anything that is not loaded or rebuilt shows up as zeros.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "library/maths/trig.h"
#include "library/os/file.h"
#include "support/tempdir.h"

namespace {

// Used only to turn std::atan2's radians into turns in the Atan2 check.
const long double PI = 3.141592653589793238462643383279502884L;

// Gives -1 for a file that does not exist, so a test can assert that nothing was written.
long file_size(const char *name)
{
    struct stat st;
    return stat(name, &st) == 0 ? (long)st.st_size : -1;
}

// Pairs a file with the global array it fills; count is in entries, and the file holds count times
// 4 bytes.
struct table_ref {
    const char *file;
    int32_t *table;
    uint32_t count;
};

// The tests index this array by position: 0 is the sine table and 3 is the arctangent table.
const table_ref tables[] = {
    {"SINCOS.TBL", sine_table, SINE_TABLE_SIZE},
    {"ARCSIN.TBL", arcsin_table, ARCSIN_TABLE_SIZE},
    {"ARCCOS.TBL", arccos_table, ARCCOS_TABLE_SIZE},
    {"ARCTAN.TBL", arctan_table, ARCTAN_TABLE_SIZE},
};

// Zeroes every table so that the next trig_init has to fill them again, from a file or by building
// them.
void clear_tables()
{
    for (const table_ref &t : tables)
        std::memset(t.table, 0, t.count * sizeof(int32_t));
}

std::vector<int32_t> copy(const table_ref &t)
{
    return std::vector<int32_t>(t.table, t.table + t.count);
}

TEST(Trig, FirstStartWritesTheFilesSecondLoadsThem)
{
    test_enter_temp_dir();
    cd_root = nullptr; // no CD: the tables are built and written
    trig_init();
    // Each size is the entry count times 4 with no header: 40964 is 10241 entries (indices
    // 0..10240), 32772 is 8193 and 16388 is 4097.
    EXPECT_EQ(file_size("SINCOS.TBL"), 40964);
    EXPECT_EQ(file_size("ARCSIN.TBL"), 32772);
    EXPECT_EQ(file_size("ARCCOS.TBL"), 32772);
    EXPECT_EQ(file_size("ARCTAN.TBL"), 16388);

    std::vector<std::vector<int32_t>> built;
    for (const table_ref &t : tables)
        built.push_back(copy(t));
    clear_tables();
    // The second call finds the files and loads them, and the loaded tables must equal the built
    // ones.
    trig_init();
    for (size_t i = 0; i < 4; i++)
        EXPECT_EQ(copy(tables[i]), built[i]) << tables[i].file;

    // The file is the table, little-endian, no header.
    FILE *f = std::fopen("ARCSIN.TBL", "rb");
    ASSERT_NE(f, nullptr);
    unsigned char last[4];
    // 8192 times 4 is the offset of the last of the 8193 arcsine entries, which is arcsin(1): a
    // quarter turn.
    std::fseek(f, 8192 * 4, SEEK_SET);
    ASSERT_EQ(std::fread(last, 1, 4, f), 4u);
    std::fclose(f);
    // last[3] is widened before the shift by 24, so a set top bit cannot overflow an int.
    EXPECT_EQ(last[0] | last[1] << 8 | last[2] << 16 | (uint32_t)last[3] << 24, 0x3FFFFFFFu);
}

// The bytes of a table's file, with one entry changed.
std::vector<unsigned char> table_bytes(const table_ref &t, uint32_t index, uint32_t value)
{
    // Writes each entry little-endian, as trig_init does, putting value in place of entry index.
    // Passing an entry's own value gives the table's file unchanged.
    std::vector<unsigned char> bytes(t.count * 4);
    for (uint32_t i = 0; i < t.count; i++) {
        uint32_t v = i == index ? value : (uint32_t)t.table[i];
        for (int b = 0; b < 4; b++)
            bytes[i * 4 + b] = (unsigned char)(v >> (8 * b));
    }
    return bytes;
}

void write_bytes(const std::string &name, const std::vector<unsigned char> &bytes)
{
    FILE *f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<unsigned char> read_bytes(const char *name)
{
    std::vector<unsigned char> bytes;
    FILE *f = std::fopen(name, "rb");
    if (f == nullptr)
        return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back((unsigned char)c);
    std::fclose(f);
    return bytes;
}

TEST(Trig, AFileOfTheRightSizeWhoseCheckedEntriesHoldIsLoadedAsItIs)
{
    test_enter_temp_dir();
    trig_init();
    std::vector<int32_t> built = copy(tables[3]);
    // Entry 5 is not one of the entries the loader checks, so the planted 0x12345678 survives.
    // This proves the file was used rather than rebuilt.
    write_bytes("ARCTAN.TBL", table_bytes(tables[3], 5, 0x12345678));
    clear_tables();
    trig_init();
    EXPECT_EQ(arctan_table[5], 0x12345678);
    EXPECT_EQ(arctan_table[4096], built[4096]);
}

TEST(Trig, ADamagedTableOfTheRightSizeIsBuiltAndWrittenAgain)
{
    test_enter_temp_dir();
    trig_init();
    std::vector<std::vector<unsigned char>> good;
    for (const table_ref &t : tables)
        good.push_back(read_bytes(t.file));
    struct damage {
        const char *what;
        unsigned char (*byte)(size_t i);
    };
    // Each damaged file keeps the correct size, so only the contents can cause the rebuild. The
    // "random" pattern is a fixed function of the byte index, so every run sees the same bytes.
    const damage damages[] = {
        {"zeroed", [](size_t) { return (unsigned char)0; }},
        {"random", [](size_t i) { return (unsigned char)((i * 2654435761u) >> 13); }},
        {"all ones", [](size_t) { return (unsigned char)0xFF; }},
    };
    for (size_t k = 0; k < 4; k++) {
        for (const damage &d : damages) {
            std::vector<unsigned char> bytes(good[k].size());
            for (size_t i = 0; i < bytes.size(); i++)
                bytes[i] = d.byte(i);
            write_bytes(tables[k].file, bytes);
            clear_tables();
            trig_init();
            // After a rebuild, both the rewritten file and the table in memory must match the file
            // from the first build.
            EXPECT_EQ(read_bytes(tables[k].file), good[k]) << tables[k].file << " " << d.what;
            EXPECT_EQ(table_bytes(tables[k], 0, (uint32_t)tables[k].table[0]), good[k])
                << tables[k].file << " " << d.what;
        }
    }
    // Damaging and rebuilding all the files must leave the sine table correct too.
    EXPECT_EQ(sine_table[2048], 0x7FFFFFFF);
}

TEST(Trig, ATableOnTheCdIsLoaded)
{
    std::string folder = test_enter_temp_dir();
    trig_init();
    // Entry 2 set to 0x21 marks the CD copy of the arctangent table, and the working-folder files
    // are removed so that only this copy exists.
    std::vector<unsigned char> bytes = table_bytes(tables[3], 2, 0x21);
    for (const table_ref &t : tables)
        std::remove(t.file);
    std::string cd = folder + "/cd";
    ASSERT_EQ(mkdir(cd.c_str(), 0755), 0);
    // The empty z44.rop file is the marker that cd_find_drive looks for, and Z44_CD points it at
    // this folder.
    FILE *marker = std::fopen((cd + "/z44.rop").c_str(), "wb");
    std::fclose(marker);
    write_bytes(cd + "/ARCTAN.TBL", bytes);
    // The environment variable is saved so it can be restored afterwards; cd_root is reset for the
    // same reason, so later tests build their tables locally.
    const char *was = std::getenv("Z44_CD");
    const std::string sample = was ? was : "";
    setenv("Z44_CD", cd.c_str(), 1);
    cd_find_drive("z44.rop");
    ASSERT_NE(cd_root, nullptr);

    trig_init();
    EXPECT_EQ(arctan_table[2], 0x21);
    EXPECT_EQ(file_size("ARCTAN.TBL"), -1);  // nothing written in the working folder
    // The tables missing from the CD are still built and written to the working folder.
    EXPECT_EQ(file_size("SINCOS.TBL"), 40964);
    // The test's CD goes with it.
    cd_root = nullptr;
    if (was)
        setenv("Z44_CD", sample.c_str(), 1);
    else
        unsetenv("Z44_CD");
}

TEST(Trig, AFileOfTheWrongSizeIsRebuilt)
{
    test_enter_temp_dir();
    trig_init();
    std::vector<int32_t> good = copy(tables[0]);
    // The sizes tried are empty, one entry short and one entry extra; each must be rebuilt and
    // rewritten at 40964 bytes.
    for (long size : {0L, 40960L, 40968L}) {
        FILE *f = std::fopen("SINCOS.TBL", "wb");
        // One byte larger than written, so data() has storage even when the size is 0.
        std::vector<unsigned char> junk((size_t)size + 1, 0x5A);
        std::fwrite(junk.data(), 1, (size_t)size, f);
        std::fclose(f);
        clear_tables();
        trig_init();
        EXPECT_EQ(copy(tables[0]), good) << size;
        EXPECT_EQ(file_size("SINCOS.TBL"), 40964) << size;
    }
}

TEST(Trig, TablesAreWithinOneUnitOfExtendedReferences)
{
    test_enter_temp_dir();
    trig_init();
    // A full turn is 8192 steps, so 2048 is a quarter turn, 6144 three quarters, and 10240 one and
    // a quarter turns, where the sine peaks again.
    EXPECT_EQ(sine_table[0], 0);
    EXPECT_EQ(sine_table[2048], 0x7FFFFFFF);
    EXPECT_EQ(sine_table[4096], 0);
    EXPECT_EQ(sine_table[6144], -0x7FFFFFFF);
    EXPECT_EQ(sine_table[10240], 0x7FFFFFFF);
    // Angles are in units of 2^32 per turn: 4294967295 divided by 4 is 1073741823.75, which chops
    // to 0x3FFFFFFF. An eighth of a turn gives 536870911.875, which is 0x1FFFFFFF.
    EXPECT_EQ(arcsin_table[8192], 0x3FFFFFFF);
    EXPECT_EQ(arccos_table[0], 0x3FFFFFFF);
    EXPECT_EQ(arccos_table[8192], 0);
    EXPECT_EQ(arctan_table[4096], 0x1FFFFFFF);

    // References in extended precision with the program's own 2 pi
    // (6.28318530718) and 1 / (2 pi) (0.15915494309188485): a table entry
    // is its reference chopped toward zero.
    const long double inv_two_pi = 0.15915494309188485L;
    for (uint32_t i = 0; i < SINE_TABLE_SIZE; i++) {
        long double ref = 2147483647.0L * std::sin(6.28318530718L * i / 8192);
        ASSERT_LT(std::fabs(sine_table[i] - ref), 1.0L) << i;
    }
    for (uint32_t i = 0; i < ARCSIN_TABLE_SIZE; i++) {
        // Index i stands for the sine value i/8192, from 0 to 1.
        long double as = 4294967295.0L * (std::asin((long double)i / 8192) * inv_two_pi);
        long double ac = 4294967295.0L * (std::acos((long double)i / 8192) * inv_two_pi);
        ASSERT_LT(std::fabs(arcsin_table[i] - as), 1.0L) << i;
        ASSERT_LT(std::fabs(arccos_table[i] - ac), 1.0L) << i;
    }
    for (uint32_t i = 0; i < ARCTAN_TABLE_SIZE; i++) {
        // Index i stands for the tangent i/4096, so entry 4096 is atan(1).
        long double at = 4294967295.0L * (std::atan((long double)i / 4096) * inv_two_pi);
        ASSERT_LT(std::fabs(arctan_table[i] - at), 1.0L) << i;
    }
}

TEST(Trig, SineAndCosineLookups)
{
    test_enter_temp_dir();
    trig_init();
    // An angle becomes an index by dropping its low 19 bits (2^32 / 8192) and rounding on bit 18.
    // So 0x0003FFFF gives 0 and 0x00040000 gives 1.
    EXPECT_EQ(trig_sine(0x40000000), 0x7FFFFFFF);
    EXPECT_EQ(trig_cosine(0), 0x7FFFFFFF);
    EXPECT_EQ(trig_cosine(0xFFFFFFFF), 0x7FFFFFFF);   // rounds to index 8192, cosine 10240
    EXPECT_EQ(trig_sine(0x0003FFFF), sine_table[0]);  // bit 18 clear: down
    EXPECT_EQ(trig_sine(0x00040000), sine_table[1]);  // bit 18 set: up
    EXPECT_EQ(trig_arcsin(0x7FFFFFFF), 0x3FFFFFFFu);
    EXPECT_EQ(trig_arccos(0x80000000), 0u);
}

// One row per case of the angle table; the ratio rows use 1/2 (index 2048).
struct atan_case {
    int32_t x, y;
    uint32_t base;
    // For example {3, 6}: the ratio 3/6 is 1/2, so the angle is 0 + T(1/2). For {6, 3} it is
    // 0x40000000 - T(1/2).
    int sign;  // result = base + sign x T(1/2); 0 for an exact angle
};

// Lets gtest print a case by its coordinates instead of its raw bytes.
void PrintTo(const atan_case &c, std::ostream *os)
{
    *os << c.x << " " << c.y;
}

class Atan2 : public testing::TestWithParam<atan_case> {};

TEST_P(Atan2, EveryCase)
{
    test_enter_temp_dir();
    trig_init();
    const atan_case &c = GetParam();
    uint32_t half = (uint32_t)arctan_table[2048];
    // A sign of -1 becomes 0xFFFFFFFF, so the unsigned product wraps, and adding it subtracts
    // half.
    uint32_t want = c.base + (uint32_t)c.sign * half;
    EXPECT_EQ(atan2_angle(c.x, c.y), want) << std::hex << atan2_angle(c.x, c.y);

    // Within a table step of the true angle.
    long double turns = std::atan2((long double)c.x, (long double)c.y) / (2 * PI);
    // std::atan2 returns -pi..pi, and a negative result is moved into 0..1 turn to match the
    // unsigned angle.
    if (turns < 0)
        turns += 1;
    long double diff = std::fabs((long double)atan2_angle(c.x, c.y) - turns * 4294967296.0L);
    // Measures the gap the short way around the circle, so 0 and 0xFFFFFFFF count as 1 apart.
    if (diff > 2147483648.0L)
        diff = 4294967296.0L - diff;
    EXPECT_LT(diff, 2.0L);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Atan2,
    testing::Values(atan_case{0, 5, 0, 0}, atan_case{0, 0, 0, 0}, atan_case{0, -5, 0x80000000u, 0},
                    atan_case{1, 0, 0x40000000u, 0}, atan_case{-1, 0, 0xC0000000u, 0},
                    atan_case{7, 7, 0x20000000u, 0}, atan_case{3, 6, 0, 1}, atan_case{6, 3, 0x40000000u, -1},
                    atan_case{9, -9, 0x60000000u, 0}, atan_case{6, -3, 0x40000000u, 1},
                    atan_case{3, -6, 0x80000000u, -1}, atan_case{-4, -4, 0xA0000000u, 0},
                    atan_case{-3, -6, 0x80000000u, 1}, atan_case{-6, -3, 0xC0000000u, -1},
                    atan_case{-1, 1, 0xE0000000u, 0}, atan_case{-6, 3, 0xC0000000u, 1},
                    atan_case{-3, 6, 0, -1}, atan_case{INT32_MIN, INT32_MIN, 0xA0000000u, 0},
                    atan_case{INT32_MIN, 0x40000000, 0xC0000000u, 1}),
    [](const testing::TestParamInfo<atan_case> &info) {
        // Test names cannot contain '-', so -4 becomes "m4". The value is widened to 64 bits so
        // that INT32_MIN can be negated.
        auto part = [](int32_t v) { return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -(int64_t)v : v); };
        return "X" + part(info.param.x) + "_Y" + part(info.param.y);
    });

} // namespace

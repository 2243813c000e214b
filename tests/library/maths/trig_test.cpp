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

const long double PI = 3.141592653589793238462643383279502884L;

long file_size(const char *name)
{
    struct stat st;
    return stat(name, &st) == 0 ? (long)st.st_size : -1;
}

struct table_ref {
    const char *file;
    int32_t *table;
    uint32_t count;
};

const table_ref tables[] = {
    {"SINCOS.TBL", sine_table, SINE_TABLE_SIZE},
    {"ARCSIN.TBL", arcsin_table, ARCSIN_TABLE_SIZE},
    {"ARCCOS.TBL", arccos_table, ARCCOS_TABLE_SIZE},
    {"ARCTAN.TBL", arctan_table, ARCTAN_TABLE_SIZE},
};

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
    trig_init();
    EXPECT_EQ(file_size("SINCOS.TBL"), 40964);
    EXPECT_EQ(file_size("ARCSIN.TBL"), 32772);
    EXPECT_EQ(file_size("ARCCOS.TBL"), 32772);
    EXPECT_EQ(file_size("ARCTAN.TBL"), 16388);

    std::vector<std::vector<int32_t>> built;
    for (const table_ref &t : tables)
        built.push_back(copy(t));
    clear_tables();
    trig_init();
    for (size_t i = 0; i < 4; i++)
        EXPECT_EQ(copy(tables[i]), built[i]) << tables[i].file;

    // The file is the table, little-endian, no header.
    FILE *f = std::fopen("ARCSIN.TBL", "rb");
    ASSERT_NE(f, nullptr);
    unsigned char last[4];
    std::fseek(f, 8192 * 4, SEEK_SET);
    ASSERT_EQ(std::fread(last, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(last[0] | last[1] << 8 | last[2] << 16 | (uint32_t)last[3] << 24, 0x3FFFFFFFu);
}

TEST(Trig, AFileOfTheRightSizeIsLoadedAsItIs)
{
    test_enter_temp_dir();
    std::vector<unsigned char> bytes(16388);
    bytes[4] = 0x78;
    bytes[5] = 0x56;
    bytes[6] = 0x34;
    bytes[7] = 0x12;
    FILE *f = std::fopen("ARCTAN.TBL", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    trig_init();
    EXPECT_EQ(arctan_table[1], 0x12345678);
    EXPECT_EQ(arctan_table[4096], 0);
}

TEST(Trig, ATableOnTheCdIsLoaded)
{
    std::string folder = test_enter_temp_dir();
    std::string cd = folder + "/cd";
    ASSERT_EQ(mkdir(cd.c_str(), 0755), 0);
    FILE *marker = std::fopen((cd + "/z44.rop").c_str(), "wb");
    std::fclose(marker);
    std::vector<unsigned char> bytes(16388);
    bytes[8] = 0x21;
    FILE *f = std::fopen((cd + "/ARCTAN.TBL").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    setenv("Z44_CD", cd.c_str(), 1);
    cd_find_drive("z44.rop");
    ASSERT_NE(cd_root, nullptr);

    trig_init();
    EXPECT_EQ(arctan_table[2], 0x21);
    EXPECT_EQ(file_size("ARCTAN.TBL"), -1);  // nothing written in the working folder
    EXPECT_EQ(file_size("SINCOS.TBL"), 40964);
}

TEST(Trig, AFileOfTheWrongSizeIsRebuilt)
{
    test_enter_temp_dir();
    trig_init();
    std::vector<int32_t> good = copy(tables[0]);
    for (long size : {0L, 40960L, 40968L}) {
        FILE *f = std::fopen("SINCOS.TBL", "wb");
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
    EXPECT_EQ(sine_table[0], 0);
    EXPECT_EQ(sine_table[2048], 0x7FFFFFFF);
    EXPECT_EQ(sine_table[4096], 0);
    EXPECT_EQ(sine_table[6144], -0x7FFFFFFF);
    EXPECT_EQ(sine_table[10240], 0x7FFFFFFF);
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
        long double as = 4294967295.0L * (std::asin((long double)i / 8192) * inv_two_pi);
        long double ac = 4294967295.0L * (std::acos((long double)i / 8192) * inv_two_pi);
        ASSERT_LT(std::fabs(arcsin_table[i] - as), 1.0L) << i;
        ASSERT_LT(std::fabs(arccos_table[i] - ac), 1.0L) << i;
    }
    for (uint32_t i = 0; i < ARCTAN_TABLE_SIZE; i++) {
        long double at = 4294967295.0L * (std::atan((long double)i / 4096) * inv_two_pi);
        ASSERT_LT(std::fabs(arctan_table[i] - at), 1.0L) << i;
    }
}

TEST(Trig, SineAndCosineLookups)
{
    test_enter_temp_dir();
    trig_init();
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
    int sign;  // result = base + sign x T(1/2); 0 for an exact angle
};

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
    uint32_t want = c.base + (uint32_t)c.sign * half;
    EXPECT_EQ(atan2_angle(c.x, c.y), want) << std::hex << atan2_angle(c.x, c.y);

    // Within a table step of the true angle.
    long double turns = std::atan2((long double)c.x, (long double)c.y) / (2 * PI);
    if (turns < 0)
        turns += 1;
    long double diff = std::fabs((long double)atan2_angle(c.x, c.y) - turns * 4294967296.0L);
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
        auto part = [](int32_t v) { return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -(int64_t)v : v); };
        return "X" + part(info.param.x) + "_Y" + part(info.param.y);
    });

} // namespace

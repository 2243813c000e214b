#include "library/maths/trig.h"

#include <cmath>
#include <vector>

#include "library/os/file.h"

int32_t sine_table[SINE_TABLE_SIZE];
int32_t arcsin_table[ARCSIN_TABLE_SIZE];
int32_t arccos_table[ARCCOS_TABLE_SIZE];
int32_t arctan_table[ARCTAN_TABLE_SIZE];

namespace {

const char trig_path[] = "\\library\\maths\\trig";

// The constants are doubles, widened for the extended arithmetic.
const long double TRIG_TWO_PI = (double)6.28318530718;
const long double TRIG_INV_TWO_PI = (double)0.15915494309188485;
const long double TRIG_STEP_8192 = 0.0001220703125;
const long double TRIG_STEP_4096 = 0.000244140625;
const long double TRIG_ONE = 2147483647.0;
const long double TRIG_TURN = 4294967295.0;

// Extended result to a 32-bit integer, rounding toward zero. Every table
// value lies inside the 32-bit range.
int32_t trig_chop(long double value)
{
    return (int32_t)std::trunc(value);
}

void trig_build_sine(int32_t *table, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        table[i] = trig_chop(TRIG_ONE * std::sin(TRIG_TWO_PI * ((long double)i * TRIG_STEP_8192)));
}

void trig_build_arcsin(int32_t *table, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        table[i] = trig_chop(TRIG_TURN * (std::asin((long double)i * TRIG_STEP_8192) * TRIG_INV_TWO_PI));
}

void trig_build_arccos(int32_t *table, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        table[i] = trig_chop(TRIG_TURN * (std::acos((long double)i * TRIG_STEP_8192) * TRIG_INV_TWO_PI));
}

void trig_build_arctan(int32_t *table, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        table[i] = trig_chop(TRIG_TURN * (std::atan2((long double)i * TRIG_STEP_4096, 1.0L) * TRIG_INV_TWO_PI));
}

struct trig_file {
    const char *name;
    int32_t *table;
    uint32_t count;
    void (*build)(int32_t *table, uint32_t count);
    int load_line;  // source lines the file calls carry
    int save_line;
};

const trig_file trig_files[] = {
    {"SINCOS.TBL", sine_table, SINE_TABLE_SIZE, trig_build_sine, 96, 105},
    {"ARCSIN.TBL", arcsin_table, ARCSIN_TABLE_SIZE, trig_build_arcsin, 116, 125},
    {"ARCCOS.TBL", arccos_table, ARCCOS_TABLE_SIZE, trig_build_arccos, 136, 145},
    {"ARCTAN.TBL", arctan_table, ARCTAN_TABLE_SIZE, trig_build_arctan, 156, 165},
};

// Loads a table file whole (working folder, then the CD root). A file of
// any other length than the table's is not loaded (the table is built again
// instead), so a damaged file cannot leave a table half filled.
bool trig_table_load(const trig_file &file)
{
    int32_t length = (int32_t)(file.count * 4);
    if (!file_exists(file.name) || file_size_by_name(file.name) != length)
        return false;
    std::vector<unsigned char> bytes((size_t)length);
    if (!file_load(file.name, bytes.data(), length, trig_path, file.load_line))
        return false;
    for (uint32_t i = 0; i < file.count; i++) {
        const unsigned char *b = &bytes[(size_t)i * 4];
        file.table[i] = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
    }
    return true;
}

// Writes a table file to the working folder; a file that cannot be written
// leaves only the table in memory.
void trig_table_save(const trig_file &file)
{
    std::vector<unsigned char> bytes((size_t)file.count * 4);
    for (uint32_t i = 0; i < file.count; i++) {
        uint32_t v = (uint32_t)file.table[i];
        unsigned char *b = &bytes[(size_t)i * 4];
        b[0] = (unsigned char)v;
        b[1] = (unsigned char)(v >> 8);
        b[2] = (unsigned char)(v >> 16);
        b[3] = (unsigned char)(v >> 24);
    }
    file_save(file.name, bytes.data(), (int32_t)bytes.size(), trig_path, file.save_line);
}

// The arctangent table's entry for n / d as a 1.31 ratio (0 <= n < d).
uint32_t trig_arctan_ratio(int64_t n, int64_t d)
{
    int64_t ratio = (n * ((int64_t)1 << 31)) / d;
    if (ratio < 0)
        ratio = -ratio;
    uint32_t r = (uint32_t)ratio;
    return (uint32_t)arctan_table[(r >> 19) + ((r >> 18) & 1)];
}

} // namespace

void trig_init()
{
    for (const trig_file &file : trig_files) {
        if (trig_table_load(file))
            continue;
        file.build(file.table, file.count);
        trig_table_save(file);
    }
}

uint32_t atan2_angle(int32_t x32, int32_t y32)
{
    int64_t x = x32, y = y32;
    if (x == 0)
        return y >= 0 ? 0 : 0x80000000u;
    if (y == 0)
        return x > 0 ? 0x40000000u : 0xC0000000u;
    if (x > 0 && y > 0) {
        if (x == y)
            return 0x20000000u;
        if (x < y)
            return trig_arctan_ratio(x, y);
        return 0x40000000u - trig_arctan_ratio(y, x);
    }
    if (x > 0) {  // y < 0
        if (x == -y)
            return 0x60000000u;
        if (x > -y)
            return 0x40000000u + trig_arctan_ratio(-y, x);
        return 0x80000000u - trig_arctan_ratio(x, -y);
    }
    if (y < 0) {  // x < 0
        if (x == y)
            return 0xA0000000u;
        if (-x < -y)
            return 0x80000000u + trig_arctan_ratio(-x, -y);
        return 0xC0000000u - trig_arctan_ratio(-y, -x);
    }
    // x < 0, y > 0
    if (-x == y)
        return 0xE0000000u;
    if (-x > y)
        return 0xC0000000u + trig_arctan_ratio(y, -x);
    return 0u - trig_arctan_ratio(-x, y);
}

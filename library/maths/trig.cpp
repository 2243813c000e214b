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

int32_t trig_sine_entry(uint32_t i)
{
    return trig_chop(TRIG_ONE * std::sin(TRIG_TWO_PI * ((long double)i * TRIG_STEP_8192)));
}

int32_t trig_arcsin_entry(uint32_t i)
{
    return trig_chop(TRIG_TURN * (std::asin((long double)i * TRIG_STEP_8192) * TRIG_INV_TWO_PI));
}

int32_t trig_arccos_entry(uint32_t i)
{
    return trig_chop(TRIG_TURN * (std::acos((long double)i * TRIG_STEP_8192) * TRIG_INV_TWO_PI));
}

int32_t trig_arctan_entry(uint32_t i)
{
    return trig_chop(TRIG_TURN * (std::atan2((long double)i * TRIG_STEP_4096, 1.0L) * TRIG_INV_TWO_PI));
}

struct trig_file {
    const char *name;
    int32_t *table;
    uint32_t count;
    int32_t (*entry)(uint32_t i);
    int load_line;  // source lines the file calls carry
    int save_line;
};

const trig_file trig_files[] = {
    {"SINCOS.TBL", sine_table, SINE_TABLE_SIZE, trig_sine_entry, 96, 105},
    {"ARCSIN.TBL", arcsin_table, ARCSIN_TABLE_SIZE, trig_arcsin_entry, 116, 125},
    {"ARCCOS.TBL", arccos_table, ARCCOS_TABLE_SIZE, trig_arccos_entry, 136, 145},
    {"ARCTAN.TBL", arctan_table, ARCTAN_TABLE_SIZE, trig_arctan_entry, 156, 165},
};

void trig_table_build(const trig_file &file)
{
    for (uint32_t i = 0; i < file.count; i++)
        file.table[i] = file.entry(i);
}

// A loaded table must hold these entries (in eighths of the table, and a
// few odd ones between) exactly as they are computed: a file zeroed by a
// power loss after the first start, or of any other damaged contents, is
// built and written again instead of giving wrong maths (a zero sine table
// would divide by zero in the shadow slopes).
bool trig_table_sound(const trig_file &file)
{
    const uint32_t last = file.count - 1;
    const uint32_t probes[] = {0,           last / 8,     last / 4,     3 * last / 8, last / 2, 5 * last / 8,
                               3 * last / 4, 7 * last / 8, last,         1,            last / 3, 2 * last / 3 + 1};
    for (uint32_t i : probes)
        if (file.table[i] != file.entry(i))
            return false;
    return true;
}

// Loads a table file whole (working folder, then the CD root). A file of
// any other length than the table's, or one whose probed entries differ
// from the computed ones, is not taken (the table is built and written
// again instead), so a damaged file cannot leave a table half filled.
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
    return trig_table_sound(file);
}

// Writes a table file to the working folder through the safe writer; a
// file that cannot be written leaves only the table in memory.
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
        trig_table_build(file);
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

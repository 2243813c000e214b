// Trigonometric tables and binary angles.
//
// A binary angle is an unsigned 32-bit value, 2^32 = one turn, measured from
// +y toward +x. The four tables are built once with extended precision and
// kept as raw files in the working folder ("SINCOS.TBL", "ARCSIN.TBL",
// "ARCCOS.TBL", "ARCTAN.TBL": little-endian 32-bit entries, no header), so
// that later starts, and every machine, use the same values.
#pragma once
#include <cstdint>

enum : uint32_t {
    SINE_TABLE_SIZE = 10241,   // one turn in 8192 steps plus a quarter for the cosine
    ARCSIN_TABLE_SIZE = 8193,  // asin(i / 8192) as a binary angle
    ARCCOS_TABLE_SIZE = 8193,  // acos(i / 8192)
    ARCTAN_TABLE_SIZE = 4097   // atan(i / 4096)
};

// 1.31 sines of i/8192 of a turn; entries 8193.. repeat the first quarter so
// that the cosine (index + 2048) needs no wrap.
extern int32_t sine_table[SINE_TABLE_SIZE];
// Binary angles at 4294967295 per turn (asin(1) gives 0x3FFFFFFF).
extern int32_t arcsin_table[ARCSIN_TABLE_SIZE];
extern int32_t arccos_table[ARCCOS_TABLE_SIZE];
extern int32_t arctan_table[ARCTAN_TABLE_SIZE];

// Loads each table from its file, or builds it and writes the file when the
// file is missing or has the wrong size (a failed write is ignored).
void trig_init();

// Table index of an angle: a / 2^19 rounded to nearest (0..8192).
inline uint32_t trig_angle_index(uint32_t angle)
{
    return (angle >> 19) + ((angle >> 18) & 1);
}

// Sine and cosine of a binary angle in 1.31.
inline int32_t trig_sine(uint32_t angle)
{
    return sine_table[trig_angle_index(angle)];
}
inline int32_t trig_cosine(uint32_t angle)
{
    return sine_table[trig_angle_index(angle) + 2048];
}

// Arcsine and arccosine table index of a 1.31 value 0..0x80000000:
// v / 2^18 rounded to nearest (0..8192). The caller restores the sign; a
// larger value reads the last entry.
inline uint32_t trig_arc_index(uint32_t value)
{
    if (value > 0x80000000u)
        value = 0x80000000u;
    return (value >> 18) + ((value >> 17) & 1);
}
inline uint32_t trig_arcsin(uint32_t value)
{
    return (uint32_t)arcsin_table[trig_arc_index(value)];
}
inline uint32_t trig_arccos(uint32_t value)
{
    return (uint32_t)arccos_table[trig_arc_index(value)];
}

// The binary angle of the vector (x, y), measured from +y toward +x.
uint32_t atan2_angle(int32_t x, int32_t y);

// Little-endian words of the session's wire records.
#pragma once
#include <cstdint>

inline void netwire_put(uint8_t *bytes, int32_t offset, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int32_t i = 0; i < 4; i++)
        bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline int32_t netwire_get(const uint8_t *bytes, int32_t offset)
{
    uint32_t v = 0;
    for (int32_t i = 0; i < 4; i++)
        v |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// A received position's checks: x and z within the world, and a 1.31
// orientation row within 1/16 of unit length (its squared length, in units
// of 2^62, within (15/16)^2 .. (17/16)^2).
enum : int32_t { NETWIRE_WORLD_MAX = 0x0FFFFFFF };
constexpr double NETWIRE_UNIT_SQUARED = 4611686018427387904.0;
constexpr double NETWIRE_ROW_LOW = NETWIRE_UNIT_SQUARED * (15.0 / 16.0) * (15.0 / 16.0);
constexpr double NETWIRE_ROW_HIGH = NETWIRE_UNIT_SQUARED * (17.0 / 16.0) * (17.0 / 16.0);

inline bool netwire_world_xz(int32_t x, int32_t z)
{
    return x >= 0 && x <= NETWIRE_WORLD_MAX && z >= 0 && z <= NETWIRE_WORLD_MAX;
}

inline bool netwire_row_unit(const uint8_t *bytes, int32_t offset)
{
    double sum = 0;
    for (int32_t i = 0; i < 3; i++) {
        double v = netwire_get(bytes, offset + 4 * i);
        sum += v * v;
    }
    return sum >= NETWIRE_ROW_LOW && sum <= NETWIRE_ROW_HIGH;
}

// The nine orientation words of a position block at offset (its x, z and
// altitude before them) into rows, when every row is near unit length;
// false leaves rows as they were.
inline bool netwire_rows(const uint8_t *bytes, int32_t offset, int32_t rows[3][3])
{
    for (int32_t r = 0; r < 3; r++)
        if (!netwire_row_unit(bytes, offset + 12 + 12 * r))
            return false;
    for (int32_t r = 0; r < 3; r++)
        for (int32_t c = 0; c < 3; c++)
            rows[r][c] = netwire_get(bytes, offset + 12 + 4 * (3 * r + c));
    return true;
}

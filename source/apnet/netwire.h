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

// Look-ups in the object-type table.
#include "source/weapons/objtypes.h"

#include "library/debug/fatal.h"

namespace {
const char OBJTYPES_PATH[] = "\\source\\weapons\\objtypes";

struct radar_row {
    int32_t type;
    int32_t radar_class;
    int32_t range;
};

// The five radars of the world.
const radar_row radar_rows[] = {
    {46, 10, 128000},  // Early Warning Radar
    {111, 10, 128000}, // Early Warning Radar
    {77, 5, 12800},    // Giraffe Mobile Radar
    {328, 5, 76800},   // Airfield Radar Tower
    {526, 5, 12800}    // Long Track Mobile EWR
};

const radar_row *radar_row_of(int32_t type)
{
    for (const radar_row &r : radar_rows)
        if (r.type == type)
            return &r;
    return nullptr;
}

// The radar row of a type, or the fatal error for one that is not a radar.
const radar_row *radar_row_checked(int32_t type, int line)
{
    const radar_row *r = radar_row_of(type);
    if (r == nullptr)
        fatal_error("Object %d(%s) not a radar", OBJTYPES_PATH, line, type, object_type_long_name(type));
    return r;
}
} // namespace

const char *object_type_long_name(int32_t type)
{
    if (type == 0)
        return object_type_table[0].long_name;
    int32_t i = 1;
    while (object_type_table[i].key != type && i < OBJECT_TYPE_COUNT - 1)
        i++;
    return object_type_table[i].long_name;
}

int32_t object_is_radar(int32_t type)
{
    return radar_row_of(type) != nullptr ? 1 : 0;
}

int32_t radar_class(int32_t type)
{
    const radar_row *r = radar_row_checked(type, __LINE__);
    return r != nullptr ? r->radar_class : 0;
}

int32_t radar_range(int32_t type)
{
    const radar_row *r = radar_row_checked(type, __LINE__);
    return r != nullptr ? r->range : 0;
}

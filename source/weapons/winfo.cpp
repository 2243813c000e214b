// The weapon information table, the weapon names, the pylon and pod tables,
// and the copy of the object-type table into the shape records.
#include "source/weapons/winfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo_table.h"

// Rebuilt whole by winfo_init; weapon_names holds pointers into weapon_name_table, so the text is
// shared, not copied.
winfo_row weapon_info[WEAPON_TYPE_COUNT];
const char *weapon_names[WEAPON_TYPE_COUNT];

namespace {
// Passed as the file argument of fatal_error and assert_fail.
const char WINFO_PATH[] = "\\source\\weapons\\winfo";

// One degree in binary angles.
constexpr double BINARY_DEGREE = 11930465.0;

// The cast truncates toward zero: -45.5 degrees is -542836157.5, stored as -542836157, and 90
// degrees is 1073741850. The product must fit int32, so only angles under 180 degrees in magnitude
// go through here.
int32_t degrees_to_binary(double degrees)
{
    return (int32_t)(degrees * BINARY_DEGREE);
}

// Field-by-field copy from the table's order to the row's; flags, burst length, launch class and
// decoy divisor keep only their low eight bits.
winfo_row row_from_source(const winfo_source &s)
{
    winfo_row r{};
    r.round_class = s.round_class;
    r.guidance = s.guidance;
    r.flags = (uint8_t)s.flags;
    r.burst_length = (uint8_t)s.burst_length;
    r.launch_class = (uint8_t)s.launch_class;
    r.decoy_divisor = (uint8_t)s.decoy_divisor;
    r.motor_accel = s.motor_accel;
    r.burn_time = s.burn_time;
    r.burst_pause = s.burst_pause;
    r.arming_distance = s.arming_distance;
    r.elevation_min = degrees_to_binary(s.elevation_min);
    r.elevation_max = degrees_to_binary(s.elevation_max);
    // 180 degrees is 2147483700, past the signed range: formed in 64 bits.
    r.azimuth_limit = (uint32_t)(int64_t)(s.azimuth_limit * BINARY_DEGREE);
    r.penetration = s.penetration;
    r.damage = s.damage;
    r.blast_radius = s.blast_radius;
    r.min_range = s.min_range;
    r.max_range = s.max_range;
    r.min_speed = s.min_speed;
    r.max_speed = s.max_speed;
    r.launch_speed = s.launch_speed;
    r.round_shape = s.round_shape;
    r.fire_interval = s.fire_interval;
    r.turn_accel = s.turn_accel;
    r.cone = s.cone;
    r.drag = s.drag;
    r.mass_per_round = s.mass_per_round;
    r.station_mass = s.station_mass;
    r.pod_shape = s.pod_shape;
    r.variant_slots = s.variant_slots;
    r.rounds_per_store = s.rounds_per_store;
    r.alt_shape = s.alt_shape;
    r.alt_shape_flag = s.alt_shape_flag;
    r.weight = s.weight;
    r.motor_effect = s.motor_effect;
    r.range_factor = s.range_factor;
    return r;
}

// Writes the least significant byte first, one byte at a time, so the record's layout does not
// depend on the host's byte order or the record's alignment.
void put_int(uint8_t *record, uint32_t offset, int32_t value)
{
    uint32_t v = (uint32_t)value;
    uint8_t bytes[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    std::memcpy(record + offset, bytes, sizeof bytes);
}

// Reverse of put_int: the four bytes are read least significant first.
int32_t get_int(const uint8_t *record, uint32_t offset)
{
    const uint8_t *p = record + offset;
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// A name field: zero-filled, then the text (cut to fit, ending in a zero).
void put_name(uint8_t *record, uint32_t offset, uint32_t size, const char *text)
{
    std::memset(record + offset, 0, size);
    // At most size - 1 bytes are copied after the zero fill, so the field always ends in a zero: a
    // 20-character text in the 16-byte short field keeps its first 15.
    std::memcpy(record + offset, text, std::min<size_t>(std::strlen(text), size - 1));
}

void put_military(uint8_t *record, int32_t military)
{
    // Only the military bit changes; every other bit of the record's flag word is kept.
    int32_t flags = get_int(record, SHAPE_REC_FLAGS) & ~(int32_t)SHAPE_FLAG_MILITARY;
    if (military != 0)
        flags |= SHAPE_FLAG_MILITARY;
    put_int(record, SHAPE_REC_FLAGS, flags);
}

void put_defaults(uint8_t *record, int32_t key)
{
    // Sized for the long name; the short default, at most 14 characters for key 1237, also fits
    // its 16-byte field.
    char text[SHAPE_REC_LONG_NAME_SIZE];
    put_int(record, SHAPE_REC_STRENGTH, 255);
    put_int(record, SHAPE_REC_ARMOUR, 255);
    std::snprintf(text, sizeof text, "!! Unnamed Object %d !!", key);
    put_name(record, SHAPE_REC_LONG_NAME, SHAPE_REC_LONG_NAME_SIZE, text);
    std::snprintf(text, sizeof text, "!Unnamed %d!", key);
    put_name(record, SHAPE_REC_SHORT_NAME, SHAPE_REC_SHORT_NAME_SIZE, text);
    put_military(record, 1);
    put_int(record, SHAPE_REC_CATEGORY, 0);
    put_int(record, SHAPE_REC_PRIORITY, 10000);
    put_int(record, SHAPE_REC_RADAR_RANGE, 0);
}

// 1 when the row's names fit their fields; otherwise the fatal error.
int32_t row_names_fit(const object_type_row &row)
{
    if (std::strlen(row.long_name) >= SHAPE_REC_LONG_NAME_SIZE) {
        fatal_error("Patched long name too long for object %d(%s). Memory corruption!!!", WINFO_PATH, __LINE__,
                    row.key, row.long_name);
        // Reached only if fatal_error returns; the caller then skips the row.
        return 0;
    }
    if (std::strlen(row.short_name) >= SHAPE_REC_SHORT_NAME_SIZE) {
        fatal_error("Patched short name too long for object %d(%s). Memory corruption!!!", WINFO_PATH, __LINE__,
                    row.key, row.short_name);
        return 0;
    }
    return 1;
}

void put_row(uint8_t *record, const object_type_row &row)
{
    put_int(record, SHAPE_REC_STRENGTH, row.strength);
    put_int(record, SHAPE_REC_ARMOUR, row.armour);
    put_name(record, SHAPE_REC_LONG_NAME, SHAPE_REC_LONG_NAME_SIZE, row.long_name);
    put_name(record, SHAPE_REC_SHORT_NAME, SHAPE_REC_SHORT_NAME_SIZE, row.short_name);
    put_military(record, row.military);
    put_int(record, SHAPE_REC_CATEGORY, row.category);
    put_int(record, SHAPE_REC_PRIORITY, row.priority);
    put_int(record, SHAPE_REC_RADAR_RANGE, row.radar_range);
}
} // namespace

// Two passes: every key with a record gets the defaults, so keys without a row keep them; rows are
// then written in order, so for a duplicated key the last row wins.
void objtype_copy_to_shapes(const object_type_row *rows, int32_t count, shape_record_lookup record_of)
{
    for (int32_t key = 0; key < SHAPE_KEY_COUNT; key++) {
        uint8_t *record = record_of(key);
        if (record != nullptr)
            put_defaults(record, key);
    }
    for (int32_t i = 0; i < count; i++) {
        const object_type_row &row = rows[i];
        // Keys outside 0-1237 and keys with no record are skipped without an error.
        uint8_t *record = row.key >= 0 && row.key < SHAPE_KEY_COUNT ? record_of(row.key) : nullptr;
        if (record != nullptr && row_names_fit(row))
            put_row(record, row);
    }
}

void winfo_init()
{
    for (int32_t type = 0; type < WEAPON_TYPE_COUNT; type++) {
        // Built from the source tables on each call, so a second call undoes any run-time change
        // to the rows.
        weapon_info[type] = row_from_source(weapon_source_table[type]);
        weapon_names[type] = weapon_name_table[type];
    }
    pylon_types_init();
    pod_types_init();
    objtype_copy_to_shapes(object_type_table, OBJECT_TYPE_COUNT, obj3d_shape_record);
}

void weapon_info_dispenser_reset()
{
    // Only the motor acceleration is restored; any other change to the row stays.
    weapon_info[WEAPON_DISPENSER].motor_accel = weapon_source_table[WEAPON_DISPENSER].motor_accel;
}

void weapon_info_clone(int32_t source, int32_t destination)
{
    // If the assertion returns, neither row changes.
    if (!weapon_type_valid(source) || !weapon_type_valid(destination)) {
        assert_fail("weapon_info_clone of a type outside 0-108", WINFO_PATH, __LINE__);
        return;
    }
    winfo_row &to = weapon_info[destination];
    // The source row is copied before the destination is written, so cloning a type onto itself
    // leaves it unchanged.
    winfo_row copy = weapon_info[source];
    copy.mass_per_round = to.mass_per_round;
    copy.station_mass = to.station_mass;
    copy.alt_shape = to.alt_shape;
    copy.range_factor = to.range_factor;
    to = copy;
}

void pylon_types_init()
{
    // Copied afresh on each call, so a rerun overwrites any change made to pylon_type_table since.
    static const pylon_type rows[PYLON_TYPE_COUNT] = {{0, 1},    {639, 1},  {1073, 1}, {1082, 1},
                                                      {1107, 1}, {1108, 3}, {1109, 6}, {1114, 3}};
    for (int32_t i = 0; i < PYLON_TYPE_COUNT; i++)
        pylon_type_table[i] = rows[i];
}

void pod_types_init()
{
    // As with the pylon rows, each call rewrites all of pod_type_table.
    static const pod_type rows[POD_TYPE_COUNT] = {{0, 0},       {1173, 573},  {0, 430},
                                                  {1181, 880},  {1083, 2104}, {1179, 2590}};
    for (int32_t i = 0; i < POD_TYPE_COUNT; i++)
        pod_type_table[i] = rows[i];
}

// The weapon information table against the tests' expected rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "expected_tables.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"

namespace {

// The expected rows hold their fractions to four significant digits.
std::string four_digits(double v)
{
    char text[32];
    // %.4g keeps four significant digits, so 256000.0 prints as 2.56e+05; floats and doubles that
    // differ only past that digit compare equal.
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

int32_t binary_degrees(double degrees)
{
    // Multiplies, truncates toward zero through int64, then narrows to 32 bits; 30.5 gives
    // 363879182.5, stored as 363879182.
    return (int32_t)(int64_t)(degrees * 11930465.0);
}

class WeaponInfo : public testing::Test {
protected:
    // Each test reads the tables as winfo_init has just left them.
    void SetUp() override { winfo_init(); }
};

} // namespace

TEST_F(WeaponInfo, FlightColumnsOfTypes0To83)
{
    // Each expected row names its type, and that row of weapon_info is checked column by column.
    for (const expected_weapon_flight &g : expected_weapon_flight_rows) {
        const winfo_row &w = weapon_info[g.type];
        SCOPED_TRACE("type " + std::to_string(g.type));
        EXPECT_STREQ(weapon_names[g.type], g.name);
        EXPECT_EQ(w.round_class, g.round_class);
        EXPECT_EQ(w.guidance, g.guidance);
        EXPECT_EQ(w.flags, g.flags);
        EXPECT_EQ(w.burst_length, g.burst);
        EXPECT_EQ(w.launch_class, g.launch_class);
        EXPECT_EQ(w.decoy_divisor, g.decoy_divisor);
        EXPECT_EQ(w.motor_accel, g.accel);
        EXPECT_EQ(w.burn_time, g.burn);
        EXPECT_EQ(w.arming_distance, g.arm);
        EXPECT_EQ(w.min_range, g.min_range);
        EXPECT_EQ(w.max_range, g.max_range);
        EXPECT_EQ(w.min_speed, g.min_speed);
        EXPECT_EQ(w.max_speed, g.max_speed);
        EXPECT_EQ(w.launch_speed, g.launch_speed);
        EXPECT_EQ(w.cone, g.cone);
        EXPECT_EQ(w.turn_accel, g.turn);
        // Drag is compared as four-digit text, not as an exact double.
        EXPECT_EQ(four_digits(w.drag), four_digits(g.drag));
    }
}

TEST_F(WeaponInfo, StoreColumnsOfTypes0To83)
{
    for (const expected_weapon_store &g : expected_weapon_store_rows) {
        const winfo_row &w = weapon_info[g.type];
        SCOPED_TRACE("type " + std::to_string(g.type));
        EXPECT_EQ(w.penetration, g.penetration);
        EXPECT_EQ(w.damage, g.damage);
        EXPECT_EQ(w.blast_radius, g.blast);
        EXPECT_EQ(w.round_shape, g.shape);
        EXPECT_EQ(w.fire_interval, g.interval);
        EXPECT_EQ(w.burst_pause, g.pause);
        // The expected angles are in degrees and are converted the same way the table's values
        // are.
        EXPECT_EQ(w.elevation_min, binary_degrees(g.elevation_min));
        EXPECT_EQ(w.elevation_max, binary_degrees(g.elevation_max));
        // The azimuth is unsigned: 180 degrees gives 2147483700, past the int32 maximum of
        // 2147483647.
        EXPECT_EQ(w.azimuth_limit, (uint32_t)(int64_t)(g.azimuth * 11930465.0));
        EXPECT_EQ(w.rounds_per_store, g.per_store);
        EXPECT_EQ(four_digits(w.weight), four_digits(g.weight));
        EXPECT_EQ(w.mass_per_round, g.mass);
        EXPECT_EQ(w.station_mass, g.rack);
        EXPECT_EQ(w.motor_effect, g.effect);
        EXPECT_EQ(four_digits(w.range_factor), four_digits(g.range_factor));
        EXPECT_EQ(w.pod_shape, g.pod_shape);
        EXPECT_EQ(w.variant_slots, g.variant_slots);
        EXPECT_EQ(w.alt_shape, g.alt_shape);
        // The flag is 1 exactly when the row has an alternative shape.
        EXPECT_EQ(w.alt_shape_flag, g.alt_shape != 0 ? 1 : 0);
    }
}

TEST_F(WeaponInfo, AnglesAreDegreesTimes11930465Truncated)
{
    EXPECT_EQ(weapon_info[54].elevation_min, 363879182); // 30.5 degrees
    // -100 degrees: -100 times 11930465.
    EXPECT_EQ(weapon_info[59].elevation_min, -1193046500);
    EXPECT_EQ(weapon_info[0].azimuth_limit, 2147483700u); // 180 degrees, past the signed range
    // 170 times 11930465 gives 2028179050.
    EXPECT_EQ(weapon_info[78].azimuth_limit, 2028179050u);
}

TEST_F(WeaponInfo, JettisonedStoresAreRow30WithTheirOwnFields)
{
    // Round shapes of types 84 to 108 in order, 25 entries.
    const int32_t shapes[] = {1117, 1175, 1178, 9,    1074, 1112, 1110, 1115, 1173, 1023, 1181, 1083, 1179,
                              1101, 1103, 1105, 1119, 1121, 1123, 1127, 1133, 1139, 1167, 1170, 1157};
    const winfo_row &r30 = weapon_info[30];
    for (int32_t type = 84; type <= 108; type++) {
        const winfo_row &w = weapon_info[type];
        SCOPED_TRACE("type " + std::to_string(type));
        // Their own fields.
        EXPECT_EQ(w.round_class, 5);
        EXPECT_EQ(w.launch_class, 6);
        EXPECT_EQ(w.flags, 3);
        EXPECT_EQ(w.burst_length, 2);
        EXPECT_EQ(w.burn_time, 20000);
        EXPECT_EQ(w.burst_pause, 200);
        EXPECT_EQ(w.penetration, 0);
        EXPECT_EQ(w.damage, 5);
        EXPECT_EQ(w.blast_radius, 6400);
        EXPECT_EQ(w.max_range, 13516800);
        EXPECT_EQ(w.min_speed, 256000);
        EXPECT_EQ(w.max_speed, 128000);
        EXPECT_EQ(w.launch_speed, 7680);
        EXPECT_EQ(w.cone, 8192);
        EXPECT_EQ(w.drag, 256000.0);
        EXPECT_EQ(w.weight, 531.0f);
        EXPECT_EQ(w.fire_interval, 200);
        // -10 degrees truncated: -119304650; the azimuth below is 5 degrees, 59652325.
        EXPECT_EQ(w.elevation_min, -119304650);
        EXPECT_EQ(w.elevation_max, 0);
        EXPECT_EQ(w.azimuth_limit, 59652325u);
        EXPECT_EQ(w.round_shape, shapes[type - 84]);
        // Only type 84 carries the masses 10 and 100.
        EXPECT_EQ(w.mass_per_round, type == 84 ? 10 : 0);
        EXPECT_EQ(w.station_mass, type == 84 ? 100 : 0);
        EXPECT_EQ(w.alt_shape, 0);
        EXPECT_EQ(w.range_factor, 0.0f);
        // The rest as row 30.
        EXPECT_EQ(w.guidance, r30.guidance);
        EXPECT_EQ(w.decoy_divisor, r30.decoy_divisor);
        EXPECT_EQ(w.motor_accel, r30.motor_accel);
        EXPECT_EQ(w.arming_distance, r30.arming_distance);
        EXPECT_EQ(w.min_range, r30.min_range);
        EXPECT_EQ(w.turn_accel, r30.turn_accel);
        EXPECT_EQ(w.rounds_per_store, r30.rounds_per_store);
        EXPECT_EQ(w.motor_effect, r30.motor_effect);
        EXPECT_EQ(w.pod_shape, r30.pod_shape);
        EXPECT_EQ(w.variant_slots, r30.variant_slots);
        EXPECT_EQ(w.alt_shape_flag, r30.alt_shape_flag);
    }
}

// Every type has a name; the unnamed ones, 108 included, "!!Erf!!".
TEST_F(WeaponInfo, NamesOfAll109Types)
{
    // Types below EXPECTED_NAMED_TYPES are checked against the expected names.
    for (int32_t type = 0; type < EXPECTED_NAMED_TYPES; type++)
        EXPECT_STREQ(weapon_names[type], expected_weapon_names[type]) << type;
    // Type 108 is checked on its own.
    EXPECT_STREQ(weapon_names[108], "!!Erf!!");
    for (int32_t type : {20, 42, 82, 83, 84, 107})
        EXPECT_STREQ(weapon_names[type], "!!Erf!!") << type;
}

TEST_F(WeaponInfo, CloneKeepsMassesAlternativeShapeAndRangeFactor)
{
    // Copies row 29 into row 24.
    weapon_info_clone(29, 24);
    const winfo_row &w = weapon_info[24];
    EXPECT_EQ(w.round_class, weapon_info[29].round_class);
    EXPECT_EQ(w.round_shape, 1157);
    EXPECT_EQ(w.burst_pause, 180000);
    EXPECT_EQ(w.alt_shape_flag, 1);
    // The round class, round shape, burst pause, flag and weight are checked after the copy from
    // type 29.
    EXPECT_EQ(w.weight, 483.0f);
    // Kept from type 24.
    EXPECT_EQ(w.alt_shape, 0);
    EXPECT_EQ(w.range_factor, 64.73f);
    weapon_info_clone(9, 11);
    // The masses 10 and 100 stay those of type 11, while the round shape 670 comes from type 9.
    EXPECT_EQ(weapon_info[11].mass_per_round, 10);
    EXPECT_EQ(weapon_info[11].station_mass, 100);
    EXPECT_EQ(weapon_info[11].round_shape, 670);
}

TEST_F(WeaponInfo, FillsThePylonAndPodTables)
{
    // Shape and capacity expected for each pylon type, in table order.
    const pylon_type pylons[] = {{0, 1}, {639, 1}, {1073, 1}, {1082, 1}, {1107, 1}, {1108, 3}, {1109, 6}, {1114, 3}};
    for (int32_t i = 0; i < PYLON_TYPE_COUNT; i++) {
        EXPECT_EQ(pylon_type_table[i].shape, pylons[i].shape) << i;
        EXPECT_EQ(pylon_type_table[i].capacity, pylons[i].capacity) << i;
    }
    // Shape and weight expected for each pod type; pod 2 has weight 430 with shape 0.
    const pod_type pods[] = {{0, 0}, {1173, 573}, {0, 430}, {1181, 880}, {1083, 2104}, {1179, 2590}};
    for (int32_t i = 0; i < POD_TYPE_COUNT; i++) {
        EXPECT_EQ(pod_type_table[i].shape, pods[i].shape) << i;
        EXPECT_EQ(pod_type_table[i].weight, pods[i].weight) << i;
    }
}

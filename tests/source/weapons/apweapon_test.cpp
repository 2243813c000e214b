// The player's weapon stations: setters with their mirrors and shared
// hardpoints, the recount, the stores mass and the gun range.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

namespace {

// Bombs (launch class 6), a missile and the gun.
constexpr int32_t MK82 = 30;
constexpr int32_t AIM9M = 23;
constexpr int32_t MAVERICK = 28;

// SetUp builds the weapon, pylon and pod tables, then clears the stations with limited weapons,
// skill 0 and game time 0. TearDown runs apweapon_init again so this test's slot arrays go back
// before the next one.
class Stations : public testing::Test {
protected:
    void SetUp() override
    {
        winfo_init();
        pylon_types_init();
        pod_types_init();
        weapons_unlimited = 0;
        forces_type = 0;
        game_time = 0;
        apweapon_init();
    }
    void TearDown() override { apweapon_init(); }
};

// Gives 0 for a station with no slot array, otherwise the capacity of its pylon type, so it means
// something only after pylon_set.
int32_t capacity(int32_t station)
{
    const weapon_station &s = weapon_stations[station];
    return s.slots != nullptr ? pylon_type_table[s.pylon_type].capacity : 0;
}

// Sums the used blocks of every pool that has memory, as a gauge of leaked slot arrays.
uint32_t pool_blocks_used()
{
    uint32_t used = 0;
    for (const block_pool &p : memory_pools)
        used += p.base != nullptr ? p.used : 0;
    return used;
}

} // namespace

// Each setter acts on the station or slot and its mirror, and fitting a pylon
// or a pod on a shared hardpoint takes the other away.
TEST_F(Stations, MirrorsAndSharedHardpoints)
{
    // Stations pair as mirrors 1–2, 3–4, 5–6 and 7–8, while 0 and 9 stand alone. A pylon on either
    // station of a pair fits both, and every other station must stay empty.
    struct {
        int32_t station, pylon;
        std::vector<int32_t> fitted; // stations that get the pylon
    } pylons[] = {{0, 1, {0}}, {1, 5, {1, 2}}, {4, 6, {3, 4}}, {6, 7, {5, 6}}, {7, 2, {7, 8}}, {9, 0, {9}}};
    for (const auto &c : pylons) {
        // Each case starts from a clean init so only that case's pylon is counted.
        apweapon_init();
        pylon_set(c.station, c.pylon);
        for (int32_t s = 0; s < STATION_COUNT; s++) {
            bool fitted = std::find(c.fitted.begin(), c.fitted.end(), s) != c.fitted.end();
            EXPECT_EQ(weapon_stations[s].slots != nullptr, fitted) << "pylon on " << c.station << ", station " << s;
            if (fitted) {
                EXPECT_EQ(capacity(s), pylon_type_table[c.pylon].capacity);
            }
        }
    }

    // A pod in slot 5 (mirror 6) removes the pylons and weapons of stations 1
    // and 2, which share those hardpoints.
    apweapon_init();
    // Station 1 gets a pylon and bombs first, so the pod must remove a loaded store, not just an
    // empty pylon.
    pylon_set(1, 5);
    station_weapon_set(1, MK82, 3, 3);
    sensor_slot_set(5, POD_WING_TANKS);
    EXPECT_EQ(sensor_slots[5].pod_kind, POD_WING_TANKS);
    EXPECT_EQ(sensor_slots[6].pod_kind, POD_WING_TANKS);
    for (int32_t s : {1, 2}) {
        EXPECT_EQ(weapon_stations[s].slots, nullptr) << s;
        EXPECT_EQ(weapon_stations[s].weapon_type, 0) << s;
        EXPECT_EQ(weapon_stations[s].pylon_type, 0) << s;
        EXPECT_EQ(weapon_stations[s].loaded_count, 0) << s;
    }
    // And a pylon fitted again clears the pods of both slots.
    pylon_set(2, 4);
    EXPECT_EQ(sensor_slots[5].pod_kind, POD_NONE);
    EXPECT_EQ(sensor_slots[6].pod_kind, POD_NONE);

    // Slots 1 and 2 share no station.
    apweapon_init();
    // Stations 0, 3 and 4 keep their pylons when pods go on slots 1 and 2.
    pylon_set(0, 1);
    pylon_set(3, 1);
    sensor_slot_set(1, POD_ECM);
    EXPECT_EQ(sensor_slots[2].pod_kind, POD_ECM);
    for (int32_t s : {0, 3, 4})
        EXPECT_NE(weapon_stations[s].slots, nullptr) << s;
}

TEST_F(Stations, SinglePylonTypesOfStationsAndPods)
{
    // pylon_kind_set copies the kind to the mirror, and a kind with capacity 6 stores 0 instead.
    // pod_set copies slot 3 to slot 4, and type 5 on slot 1 stores 0.
    pylon_kind_set(5, 4);
    EXPECT_EQ(weapon_stations[5].single_pylon_type, 4);
    EXPECT_EQ(weapon_stations[6].single_pylon_type, 4);
    pylon_kind_set(7, 6); // capacity 6: not a single store
    EXPECT_EQ(weapon_stations[7].single_pylon_type, 0);
    pod_set(3, 2);
    EXPECT_EQ(sensor_slots[3].pylon_type, 2);
    EXPECT_EQ(sensor_slots[4].pylon_type, 2);
    pod_set(1, 5);
    EXPECT_EQ(sensor_slots[1].pylon_type, 0);
}

TEST_F(Stations, RippleIsHeldTo1To12ForBombsAnd1ForTheRest)
{
    // MK82 ripples above 12 store 12 and those below 1 store 1. AIM9M, MAVERICK and the gun always
    // store 1, and type 39 keeps its 4; the mirror station must match in every case.
    struct {
        int32_t type, ripple, stored;
    } cases[] = {{MK82, 20, 12}, {MK82, 12, 12}, {MK82, 5, 5}, {MK82, 0, 1}, {MK82, -3, 1},
                 {AIM9M, 5, 1},  {MAVERICK, 3, 1}, {WEAPON_GUN, 12, 1}, {39, 4, 4}};
    for (const auto &c : cases) {
        // The pylon is refitted each case because station_weapon_set ends the program with
        // "weapons array not allocated" when the station has no slots.
        pylon_set(3, 5);
        station_weapon_set(3, c.type, c.ripple, 1);
        EXPECT_EQ(weapon_stations[3].ripple, c.stored) << c.type << " ripple " << c.ripple;
        EXPECT_EQ(weapon_stations[4].ripple, c.stored) << c.type << " ripple " << c.ripple;
    }
}

// Pylon 5 has three slots, and all three take the type, but only the first two get a round. With
// the mirror that makes 2 + 2 = 4 bombs, and station 3 is counted as first.
TEST_F(Stations, TwoBombsOnThreeSlots)
{
    pylon_set(3, 5);
    station_weapon_set(3, MK82, 2, 2);
    for (int32_t i = 0; i < 3; i++)
        EXPECT_EQ(weapon_stations[3].slots[i].weapon_type, MK82) << i;
    apweapon_recount();
    for (int32_t station : {3, 4}) {
        EXPECT_EQ(station_slot_rounds(station, 0), 1);
        EXPECT_EQ(station_slot_rounds(station, 1), 1);
        EXPECT_EQ(station_slot_rounds(station, 2), 0);
        EXPECT_EQ(station_rounds_left(station), 2);
    }
    EXPECT_EQ(weapon_counts[MK82], 4);
    EXPECT_EQ(first_station[MK82], 3);
}

// Expected tallies: gun 512 on station 9, gun pod 353 on each of 5 and 6, and one AIM9M on each of
// 7 and 8. Station 1's empty pylon adds nothing, and types with no rounds keep first_station -1.
// The recount also reloads 15 flares and 30 chaff and leaves nothing selected.
TEST_F(Stations, RecountGivesRoundsTalliesDecoysAndDeselects)
{
    pylon_set(STATION_GUN, 0);
    station_weapon_set(STATION_GUN, WEAPON_GUN, 1, 1);
    pylon_set(7, 1);
    station_weapon_set(7, AIM9M, 1, 1);
    pylon_set(5, 5);
    station_weapon_set(5, WEAPON_GUN_POD, 1, 1);
    pylon_set(1, 5); // a pylon without weapons
    weapon_current_type = AIM9M;
    weapon_current_station = 7;
    weapon_selected = 1;
    sensor_slot_set(3, POD_TARGETING);
    sensor_slot_set(1, POD_ECM);
    apweapon_recount();
    EXPECT_EQ(weapon_counts[WEAPON_GUN], 512);
    EXPECT_EQ(weapon_counts[WEAPON_GUN_POD], 2 * 353);
    EXPECT_EQ(weapon_counts[AIM9M], 2);
    EXPECT_EQ(weapon_counts[0], 0);
    EXPECT_EQ(weapon_counts[WEAPON_FLARE], 15);
    EXPECT_EQ(weapon_counts[WEAPON_CHAFF], 30);
    EXPECT_EQ(flare_store.weapon_type, WEAPON_FLARE);
    EXPECT_EQ(flare_store.rounds, 15);
    EXPECT_EQ(chaff_store.weapon_type, WEAPON_CHAFF);
    EXPECT_EQ(chaff_store.rounds, 30);
    EXPECT_EQ(first_station[WEAPON_GUN], 9);
    EXPECT_EQ(first_station[AIM9M], 7);
    EXPECT_EQ(first_station[WEAPON_GUN_POD], 5);
    EXPECT_EQ(first_station[0], -1);
    EXPECT_EQ(first_station[MK82], -1);
    EXPECT_EQ(weapon_current_type, 0);
    EXPECT_EQ(weapon_current_station, -1);
    EXPECT_EQ(weapon_selected, 0);
    EXPECT_EQ(pod_targeting_fitted(), 1);
    EXPECT_EQ(pod_ecm_fitted(), 1);
    EXPECT_EQ(pod_recon_fitted(), 0);
    // The left targeting pod (kind -1) is no pod at all.
    sensor_slot_set(3, POD_LEFT_TARGETING);
    sensor_slot_set(1, POD_NONE);
    apweapon_recount();
    EXPECT_EQ(sensor_slots[3].pod_kind, POD_LEFT_TARGETING);
    EXPECT_EQ(pod_targeting_fitted(), 0);
    EXPECT_EQ(pod_ecm_fitted(), 0);
}

TEST_F(Stations, PodsRecountKeepsTheDecoysAndCountsWhatIsLeft)
{
    // Three bombs go on each of 3 and 4, then slot 0 of station 3 is emptied and flares and chaff
    // are set to 4 and 9. pods_recount must then count 2 + 3 = 5 bombs and keep the decoy numbers
    // as they are.
    pylon_set(3, 5);
    station_weapon_set(3, MK82, 1, 3);
    apweapon_recount();
    weapon_counts[WEAPON_FLARE] = 4;
    weapon_counts[WEAPON_CHAFF] = 9;
    weapon_stations[3].slots[0].rounds = 0;
    sensor_slot_set(1, POD_RECON);
    weapon_current_type = MK82;
    pods_recount();
    EXPECT_EQ(weapon_counts[MK82], 5);
    EXPECT_EQ(first_station[MK82], 3);
    // A pod where station 3's bombs were (and its mirror's).
    sensor_slot_set(3, POD_ECM);
    pods_recount();
    EXPECT_EQ(weapon_counts[MK82], 0);
    EXPECT_EQ(first_station[MK82], -1);
    EXPECT_EQ(weapon_counts[WEAPON_FLARE], 4);
    EXPECT_EQ(weapon_counts[WEAPON_CHAFF], 9);
    EXPECT_EQ(pod_recon_fitted(), 1);
    EXPECT_EQ(weapon_current_type, 0);
}

// Pylon 5 gives slots 0 to 2. Slot 3, negative slots, stations past 9, station 0 without a pylon,
// and INT32_MIN all read 0 rather than out of range.
TEST_F(Stations, SlotRoundsOutsideAStationAreZero)
{
    pylon_set(3, 5);
    station_weapon_set(3, MK82, 1, 3);
    apweapon_recount();
    struct {
        int32_t station, slot, rounds;
    } cases[] = {{3, 0, 1}, {3, 2, 1}, {3, 3, 0}, {3, -1, 0}, {3, 1000000, 0}, {-1, 0, 0},
                 {10, 0, 0}, {0, 0, 0},  {-2147483647 - 1, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(station_slot_rounds(c.station, c.slot), c.rounds) << c.station << ", " << c.slot;
    EXPECT_EQ(station_rounds_left(-1), 0);
    EXPECT_EQ(station_rounds_left(10), 0);
    EXPECT_EQ(station_rounds_left(0), 0);
}

// A type is ready only once game_time reaches its next_fire_time and it has a station and rounds,
// so 99 is too early and 100 is in time. Out-of-range types give 0.
TEST_F(Stations, ReadyAndAllowedTypes)
{
    pylon_set(7, 1);
    station_weapon_set(7, AIM9M, 1, 1);
    pylon_set(5, 5);
    station_weapon_set(5, MK82, 1, 3);
    apweapon_recount();
    next_fire_time[AIM9M] = 100;
    game_time = 99;
    EXPECT_EQ(weapon_type_ready(AIM9M), 0);
    game_time = 100;
    EXPECT_EQ(weapon_type_ready(AIM9M), 1);
    EXPECT_EQ(weapon_type_ready(MAVERICK), 0); // no station
    weapon_counts[MK82] = 0;
    EXPECT_EQ(weapon_type_ready(MK82), 0);
    EXPECT_EQ(weapon_type_ready(-1), 0);
    EXPECT_EQ(weapon_type_ready(109), 0);

    // Air mode allows only the air weapons and the guns, and ground mode allows only the ground
    // weapons and the guns. Flares, type 54 and out-of-range types are never allowed.
    struct {
        int32_t type, air, ground;
    } allowed[] = {{AIM9M, 1, 0}, {24, 1, 0}, {WEAPON_GUN, 1, 1}, {WEAPON_GUN_POD, 1, 1}, {MAVERICK, 0, 1},
                   {MK82, 0, 1},  {25, 0, 1}, {WEAPON_FLARE, 0, 0}, {54, 0, 0}, {-1, 0, 0}, {109, 0, 0}};
    for (const auto &a : allowed) {
        weapon_air_mode = 1;
        EXPECT_EQ(weapon_type_allowed(a.type), a.air) << a.type;
        weapon_air_mode = 0;
        EXPECT_EQ(weapon_type_allowed(a.type), a.ground) << a.type;
    }
    weapon_current_type = MK82;
    weapon_counts[MK82] = 5;
    EXPECT_EQ(weapon_count_selected(), 5);
}

// From a base of 10000, the centre tank takes 2004 (10000 − 7996) and the wing tanks 4940 (7996 −
// 3056); with no pods the base passes through unchanged.
TEST_F(Stations, StoresMassCountsTheTanksEmpty)
{
    sensor_slot_set(0, POD_CENTRE_TANK);
    sensor_slot_set(5, POD_WING_TANKS);
    stores_mass_reset(10000.0f);
    EXPECT_EQ(stores_mass_get(), 3056.0f);
    sensor_slot_set(5, POD_NONE);
    stores_mass_reset(10000.0f);
    EXPECT_EQ(stores_mass_get(), 7996.0f);
    sensor_slot_set(0, POD_NONE);
    stores_mass_reset(1234.0f);
    EXPECT_EQ(stores_mass_get(), 1234.0f);
}

TEST_F(Stations, ReleasesAndDroppedPodsComeOffTheStoresMass)
{
    // Each removal comes off a fresh 5000 when stores are limited and is ignored when
    // weapons_unlimited is 1. Type 32 weighs 1970, while out-of-range types and the left targeting
    // pod take nothing.
    struct {
        std::function<void()> drop;
        float off;
    } cases[] = {{[] { stores_mass_remove(MK82); }, 531.0f},
                 {[] { stores_mass_remove(32); }, 1970.0f},
                 {[] { stores_mass_pod_drop(POD_CENTRE_TANK); }, 100.0f},
                 {[] { stores_mass_pod_drop(POD_WING_TANKS); }, 120.0f},
                 {[] { stores_mass_pod_drop(POD_ECM); }, 573.0f},
                 {[] { stores_mass_pod_drop(POD_TARGETING); }, 430.0f},
                 {[] { stores_mass_pod_drop(POD_LEFT_TARGETING); }, 0.0f},
                 {[] { stores_mass_remove(-1); }, 0.0f},
                 {[] { stores_mass_remove(109); }, 0.0f}};
    for (const auto &c : cases) {
        weapons_unlimited = 0;
        stores_mass_reset(5000.0f);
        c.drop();
        EXPECT_EQ(stores_mass_get(), 5000.0f - c.off);
        weapons_unlimited = 1;
        stores_mass_reset(5000.0f);
        c.drop();
        EXPECT_EQ(stores_mass_get(), 5000.0f);
    }
    weapons_unlimited = 0;
    EXPECT_EQ(pod_type_get(POD_LEFT_TARGETING).weight, 0);
    EXPECT_EQ(pod_type_get(POD_LEFT_TARGETING).shape, 0);
    EXPECT_EQ(pod_type_get(POD_RECON).shape, 1181);
}

TEST_F(Stations, GunRangeFollowsTheEnemySkill)
{
    // For skills 0..9 the range is 256000 + (9 − skill) × 85248, so skill 8 gives 341248 and skill
    // 0 gives 1023232. Negative skills give 1024000 and skills above 9 give 256000, including both
    // int32 extremes.
    struct {
        int32_t skill, range;
    } cases[] = {{9, 256000}, {8, 341248}, {0, 256000 + 9 * 85248}, {-1, 1024000}, {-2, 1024000},
                 {10, 256000}, {-2147483647 - 1, 1024000}, {2147483647, 256000}};
    for (const auto &c : cases) {
        forces_type = c.skill;
        apweapon_init();
        EXPECT_EQ(weapon_info[WEAPON_GUN].max_range, c.range) << c.skill;
    }
}

TEST_F(Stations, InitClearsTheStationsAndLoadsTheDecoys)
{
    // Loads everything init must undo: a pylon with bombs and ripple 7, a pylon kind, a pod with
    // its pod pylon, a fire time, and ground mode.
    pylon_set(3, 5);
    station_weapon_set(3, MK82, 7, 3);
    pylon_kind_set(3, 4);
    sensor_slot_set(1, POD_ECM);
    pod_set(1, 1);
    next_fire_time[MK82] = 500;
    weapon_air_mode = 0;
    apweapon_init();
    for (const weapon_station &s : weapon_stations) {
        EXPECT_EQ(s.slots, nullptr);
        EXPECT_EQ(s.pylon_type, 0);
        EXPECT_EQ(s.single_pylon_type, 0);
        EXPECT_EQ(s.weapon_type, 0);
        EXPECT_EQ(s.selected_slot, 0);
        EXPECT_EQ(s.ripple, 1);
        EXPECT_EQ(s.loaded_count, 0);
    }
    for (const sensor_slot &s : sensor_slots) {
        EXPECT_EQ(s.pod_kind, 0);
        EXPECT_EQ(s.pylon_type, 0);
    }
    EXPECT_EQ(next_fire_time[MK82], 0);
    EXPECT_EQ(flare_store.rounds, 15);
    EXPECT_EQ(chaff_store.rounds, 30);
    EXPECT_EQ(weapon_air_mode, 1);
}

// Every mission load and flight start runs apweapon_init; the slot arrays it
// drops go back to the memory pools.
TEST_F(Stations, RepeatedInitLeaksNoSlotArrays)
{
    // Fifty rounds each fit every station with pylon type station % PYLON_TYPE_COUNT, replace one
    // pylon and add a pod. After all of them, pool usage must equal its count before the loop.
    uint32_t before = pool_blocks_used();
    for (int32_t round = 0; round < 50; round++) {
        for (int32_t station = 0; station < STATION_COUNT; station++)
            pylon_set(station, station % PYLON_TYPE_COUNT);
        pylon_set(3, 6); // a pylon replaced frees the old array too
        sensor_slot_set(5, POD_WING_TANKS);
        apweapon_init();
    }
    EXPECT_EQ(pool_blocks_used(), before);
}

// Bad arguments end the program with the messages of the setters; negative
// numbers as well as numbers past the end.
TEST_F(Stations, BadArgumentsAreFatal)
{
    // Both negative and past-the-end arguments are covered for each setter. The unallocated case
    // on station 3 fails only because SetUp left that station without a pylon.
    struct {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[] { pylon_set(10, 1); }, "Hardpoint does not exist on Z44"},
        {[] { pylon_set(-1, 1); }, "Hardpoint does not exist on Z44"},
        {[] { pylon_set(0, 8); }, "Pylon type is out of range"},
        {[] { pylon_set(0, -1); }, "Pylon type is out of range"},
        {[] { pylon_kind_set(10, 4); }, "Hardpoint does not exist on Z44"},
        {[] { pylon_kind_set(0, -1); }, "Pylon type is out of range"},
        {[] { station_weapon_set(-1, MK82, 1, 1); }, "Hardpoint does not exist on Z44"},
        {[] { station_weapon_set(3, 109, 1, 1); }, "Weapon type is out of range"},
        {[] { station_weapon_set(3, -1, 1, 1); }, "Weapon type is out of range"},
        {[] { station_weapon_set(3, MK82, 1, 1); }, "weapons array not allocated"},
        {[] { pod_set(7, 1); }, "pod does not exist on Z44"},
        {[] { pod_set(-1, 1); }, "pod does not exist on Z44"},
        {[] { pod_set(0, 8); }, "Pylon type is out of range"},
        {[] { pod_set(0, -2); }, "Pylon type is out of range"},
        {[] { sensor_slot_set(7, 1); }, "sensor slot does not exist on Z44"},
        {[] { sensor_slot_set(-1, 1); }, "sensor slot does not exist on Z44"},
        {[] { sensor_slot_set(0, 6); }, "sensor type is out of range"},
        {[] { sensor_slot_set(0, -2); }, "sensor type is out of range"},
    };
    // Each call runs in a death-test child, with debug_init called there first; the child must
    // exit with code 10 and print the expected message.
    for (const auto &c : cases) {
        // Escapes make the asterisks, parentheses and backslashes literal, so the text matched is
        // FATAL *** message (\source\weapons\apweapon:N) for any digits N.
        std::string pattern = std::string("FATAL \\*\\*\\* ") + c.message + " \\(\\\\source\\\\weapons\\\\apweapon:[0-9]+\\)";
        EXPECT_EXIT(
            {
                debug_init();
                c.call();
            },
            ExitedWithCode(10), pattern)
            << c.message;
    }
}

// Were a fatal error to return (while the exit list runs), nothing is
// changed and nothing is read out of range.
TEST_F(Stations, BadArgumentsChangeNothingWhenTheFatalErrorReturns)
{
    // With program_exiting set, the fatal errors return, and every bad call below must then change
    // nothing. The flag is cleared before the checks so later fatal errors end the program again.
    debug_init();
    program_exiting = 1;
    pylon_set(-5, 1);
    pylon_set(0, 99);
    // Station 0 has no pylon here, so this call meets the unallocated-array check rather than a
    // range check.
    station_weapon_set(0, MK82, 1, 1);
    station_weapon_set(0, -7, 1, 1);
    sensor_slot_set(9, 1);
    sensor_slot_set(0, -9);
    pod_set(0, 1000);
    program_exiting = 0;
    for (const weapon_station &s : weapon_stations)
        EXPECT_EQ(s.slots, nullptr);
    for (const sensor_slot &s : sensor_slots) {
        EXPECT_EQ(s.pod_kind, 0);
        EXPECT_EQ(s.pylon_type, 0);
    }
}

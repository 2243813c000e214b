// The planned payload: the pylon setters, the weights, and the payload's
// application to the weapon stations and its weight check in flight.
#include "source/menus/missions/payload.h"

#include "library/debug/fatal.h"
#include "source/models/model1.h"
#include "source/weapons/apweapon.h"

// Weapon station per pylon index; -1 marks pylons 4 and 9, which have none.
const int32_t payload_station_by_pylon[PYLON_COUNT] = {7, 5, 3, 1, -1, 8, 6, 4, 2, -1, 0};
// Sensor slot per pylon index, used for pods; -1 marks pylons with no slot.
const int32_t payload_sensor_by_pylon[PYLON_COUNT] = {-1, -1, 3, 5, 1, -1, -1, 4, 6, 2, 0};
// Weapon type passed to station_weapon_set, indexed by the planner's weapon id below
// PAYLOAD_FIRST_POD.
const int32_t payload_winfo_by_wpn[PAYLOAD_FIRST_POD] = {22, 23, 24, 25, 26, 27, 28, 29, 41, 30,
                                                         33, 36, 31, 34, 37, 32, 35, 38, 39, 40};
// Pod kind passed to sensor_slot_set, indexed by weapon id minus PAYLOAD_FIRST_POD.
const int32_t payload_pod_kind[PAYLOAD_LAST_POD - PAYLOAD_FIRST_POD + 1] = {1, -1, 2, 3, 4, 5};

namespace {
const char PAYLOAD_PATH[] = "\\source\\menus\\missions\\payload";

// The first pylon payload_apply fits: the set-ups of pylons 5-10 reach their
// mirrors 0-4 through the station setters.
constexpr int32_t APPLY_FIRST_PYLON = 5;
// The weapon type loaded once onto the gun station by payload_apply.
constexpr int32_t GUN_WEAPON_TYPE = 21;
// Set by payload_check_weights: FULL when every loaded pylon is within its limit, OVERWEIGHT
// otherwise.
constexpr int32_t G_LIMIT_FULL = 9;
constexpr int32_t G_LIMIT_OVERWEIGHT = 5;

// Pylon types of the station setters.
enum : int32_t {
    PYLON_TYPE_PLAIN = 0,
    PYLON_TYPE_SIDEWINDER = 1,
    PYLON_TYPE_AMRAAM = 2,
    PYLON_TYPE_GUN_POD = 3,
    PYLON_TYPE_SINGLE = 4,
    PYLON_TYPE_TRIPLE = 5,
    PYLON_TYPE_MULTIPLE = 6,
    PYLON_TYPE_MAVERICK_RACK = 7
};

void check_pylon(int32_t p)
{
    if (p < 0 || p >= PYLON_COUNT)
        assert_fail("a pylon 0-10", PAYLOAD_PATH, __LINE__);
}

// For weapon id 26 (none) the capacity is read one word past the capacity
// row, which is the pylon's weight limit.
int32_t capacity_of_none_is_weight_limit(const pylon &p)
{
    // So payload_capacity gives the weight limit for "none", and payload_set_type accepts "none"
    // whenever that limit is 1 or more.
    return p.weight_limit;
}

// The pylon type of a single store by weapon and pylon.
int32_t single_pylon_type(int32_t p, int32_t weapon)
{
    // Sidewinders and AMRAAMs take their own pylon types except on pylon 5, where they sit on a
    // plain pylon.
    if (weapon == PAYLOAD_AIM9L || weapon == PAYLOAD_AMRAAM) {
        if (p == APPLY_FIRST_PYLON)
            return PYLON_TYPE_PLAIN;
        return weapon == PAYLOAD_AIM9L ? PYLON_TYPE_SIDEWINDER : PYLON_TYPE_AMRAAM;
    }
    return weapon == PAYLOAD_GUN_POD ? PYLON_TYPE_GUN_POD : PYLON_TYPE_SINGLE;
}

void apply_weapon(int32_t p)
{
    const pylon &pl = pylons[p];
    const int32_t station = payload_station_by_pylon[p];
    const int32_t type = payload_winfo_by_wpn[pl.weapon];
    const int32_t n = pl.count;
    // A pylon with a count of 0 or less loads nothing.
    if (n <= 0)
        return;
    if (n == 1) {
        pylon_set(station, single_pylon_type(p, pl.weapon));
    } else if (n <= 3) {
        pylon_kind_set(station, PYLON_TYPE_SINGLE);
        const bool maverick = pl.weapon == PAYLOAD_MAVERICK_TV || pl.weapon == PAYLOAD_MAVERICK_IR;
        pylon_set(station, maverick ? PYLON_TYPE_MAVERICK_RACK : PYLON_TYPE_TRIPLE);
    } else if (n <= PAYLOAD_PER_PYLON_MAX) {
        pylon_kind_set(station, PYLON_TYPE_SINGLE);
        pylon_set(station, PYLON_TYPE_MULTIPLE);
    } else {
        fatal_error("Error - Illegal number of weapons on pylon : %d", PAYLOAD_PATH, __LINE__, p);
        return;
    }
    // One call per weapon; the station setter loads the whole station.
    for (int32_t i = 0; i < n; i++)
        station_weapon_set(station, type, pl.salvo, n);
}
} // namespace

int32_t payload_capacity(int32_t p, int32_t weapon)
{
    check_pylon(p);
    // Ids outside 0 to PAYLOAD_NONE have capacity 0.
    if (weapon == PAYLOAD_NONE)
        return capacity_of_none_is_weight_limit(pylons[p]);
    if (weapon < 0 || weapon > PAYLOAD_NONE)
        return 0;
    return pylons[p].capacity[weapon];
}

void payload_set_type(int32_t p, int32_t weapon)
{
    // A weapon is fitted only when the pylon can carry at least one, and takes its default salvo
    // from wpns; otherwise the pylon carries none.
    if (payload_capacity(p, weapon) >= 1) {
        pylons[p].weapon = weapon;
        pylons[p].salvo = wpns[weapon].salvo;
    } else {
        pylons[p].weapon = PAYLOAD_NONE;
    }
}

void payload_set_count(int32_t p, int32_t count, int32_t weapon)
{
    // A count above capacity is not cut down but becomes 0: with capacity 3, a count of 4 leaves
    // the pylon empty.
    pylons[p].count = count > payload_capacity(p, weapon) ? 0 : count;
}

void payload_set_weight(int32_t p, int32_t count, int32_t weapon)
{
    check_pylon(p);
    const int32_t weight = weapon >= 0 && weapon <= PAYLOAD_NONE ? wpns[weapon].weight : 0;
    // The product is made in 64 bits, then cut to 32.
    pylons[p].actual_weight = (int32_t)((int64_t)count * weight);
}

int32_t payload_type(int32_t p)
{
    check_pylon(p);
    return pylons[p].weapon;
}

int32_t payload_count(int32_t p)
{
    check_pylon(p);
    return pylons[p].count;
}

// Weapons and counts are kept; only weights and salvos are cleared.
void payload_reset_loads()
{
    for (pylon &p : pylons) {
        p.actual_weight = 0;
        p.salvo = 0;
    }
}

int32_t payload_total_weight()
{
    int64_t total = 0;
    for (const pylon &p : pylons)
        total += p.actual_weight;
    return (int32_t)total;
}

int32_t payload_auw()
{
    return payload_total_weight() + PAYLOAD_EMPTY_WEIGHT;
}

int32_t payload_overweight()
{
    // Each pylon is checked against its own limit; the total weight is not.
    for (const pylon &p : pylons)
        if (p.actual_weight > p.weight_limit)
            return 1;
    return 0;
}

int32_t payload_is_bomb(int32_t weapon)
{
    return weapon >= PAYLOAD_FIRST_BOMB && weapon <= PAYLOAD_LAST_BOMB ? 1 : 0;
}

int32_t payload_is_pod(int32_t weapon)
{
    return weapon >= PAYLOAD_FIRST_POD && weapon <= PAYLOAD_LAST_POD ? 1 : 0;
}

int32_t wpn_weight_first()
{
    return wpns[0].weight;
}

void payload_apply()
{
    // The gun station is always set up, with one gun, whatever the pylons hold.
    pylon_set(STATION_GUN, PYLON_TYPE_PLAIN);
    station_weapon_set(STATION_GUN, GUN_WEAPON_TYPE, 1, 1);
    for (int32_t p = APPLY_FIRST_PYLON; p < PYLON_COUNT; p++) {
        const int32_t weapon = pylons[p].weapon;
        if (weapon == PAYLOAD_NONE)
            continue;
        // Pods go to their sensor slot, weapons below PAYLOAD_FIRST_POD to their station; any
        // other id is skipped.
        if (payload_is_pod(weapon))
            sensor_slot_set(payload_sensor_by_pylon[p], payload_pod_kind[weapon - PAYLOAD_FIRST_POD]);
        else if (weapon >= 0 && weapon < PAYLOAD_FIRST_POD)
            apply_weapon(p);
    }
    // The stores mass is the planned total weight of every pylon.
    stores_mass_reset((float)payload_total_weight());
}

int32_t payload_check_weights()
{
    for (int32_t p = 0; p < PYLON_COUNT; p++) {
        const pylon &pl = pylons[p];
        if (pl.weapon == PAYLOAD_NONE)
            continue;
        float load = 0.0f;
        if (payload_is_pod(pl.weapon)) {
            // A pod's weight counts only while its sensor slot still holds a pod.
            const int32_t slot = payload_sensor_by_pylon[p];
            if (slot >= 0 && sensor_slots[slot].pod_kind != POD_NONE)
                load = (float)pl.actual_weight;
        } else {
            const int32_t station = payload_station_by_pylon[p];
            // Pylons with no station, or whose station has no slots, are not weighed.
            if (station < 0 || weapon_stations[station].slots == nullptr)
                continue;
            const weapon_station &s = weapon_stations[station];
            const int32_t slots = pylon_type_table[s.pylon_type].capacity;
            float rounds = 0.0f;
            // The planned weight is scaled by rounds left: a pylon planned with 4 stores weighing
            // 400 in all and 2 rounds left weighs 200.
            for (int32_t i = 0; i < slots; i++)
                rounds += (float)s.slots[i].rounds;
            // A pylon whose count is 0 carries nothing to weigh.
            if (pl.count != 0)
                load = rounds / (float)pl.count * (float)pl.actual_weight;
        }
        // The first pylon over its limit lowers the g limit and ends the check with 0.
        if (load > (float)pl.weight_limit) {
            model1_set_g_limit(G_LIMIT_OVERWEIGHT);
            return 0;
        }
    }
    // Every pylon was within its limit, so the full g limit is set and 1 returned.
    model1_set_g_limit(G_LIMIT_FULL);
    return 1;
}

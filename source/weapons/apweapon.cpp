// The player's weapon stations, pod slots, per-type tallies and stores mass.
#include "source/weapons/apweapon.h"

#include <algorithm>
#include <iterator>

#include "library/debug/fatal.h"
#include "library/system/memory.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/menus/missions/payload.h"
#include "source/models/models.h"
#include "source/radar/threat.h"
#include "source/weapons/fire.h"

// Each station's slots array is allocated by pylon_set to its pylon's capacity. Null slots means
// no pylon, and station_capacity then reads 0.
weapon_station weapon_stations[STATION_COUNT];
sensor_slot sensor_slots[SENSOR_SLOT_COUNT];
pylon_type pylon_type_table[PYLON_TYPE_COUNT];
pod_type pod_type_table[POD_TYPE_COUNT];

// Each station's opposite-side partner. Stations 0 and 9 are their own mirror, so setters that use
// for_pair touch them once.
const int32_t station_mirror[STATION_COUNT] = {0, 2, 1, 4, 3, 6, 5, 8, 7, 9};
const int32_t sensor_mirror[SENSOR_SLOT_COUNT] = {0, 2, 1, 4, 3, 6, 5};
// The station that shares each sensor slot's hardpoint, or -1. Fitting a pod clears that station,
// and fitting a pylon clears the pod.
const int32_t sensor_station[SENSOR_SLOT_COUNT] = {0, -1, -1, 3, 4, 1, 2};
const int32_t station_model_part[STATION_COUNT] = {4, 9, 12, 10, 13, 11, 14, 17, 18, 2};
const int32_t pod_model_part[SENSOR_SLOT_COUNT] = {0, 2, 3, 10, 13, 9, 12};

// Rounds of each type on board, the lowest station carrying each type (or -1), and the game time
// each type may fire again.
int32_t weapon_counts[WEAPON_TYPE_COUNT];
int32_t first_station[WEAPON_TYPE_COUNT];
int32_t next_fire_time[WEAPON_TYPE_COUNT];

decoy_store flare_store;
decoy_store chaff_store;

int32_t weapon_current_type;
// -1 means no station is selected; deselect restores it.
int32_t weapon_current_station = -1;
int32_t weapon_selected;
int32_t weapon_air_mode;
int32_t decoy_auto_flags;
int32_t pod_ecm_flag, pod_targeting_flag, pod_recon_flag;
float stores_mass;
int32_t weapons_unlimited;

namespace {
// The path passed with every fatal_error, memory_alloc and memory_free call here.
const char APWEAPON_PATH[] = "\\source\\weapons\\apweapon";

// Fuel tanks as the stores mass counts them: full weights off, empty on.
constexpr int32_t CENTRE_TANK_FULL = 2104;
constexpr int32_t WING_TANK_FULL = 2590;
constexpr float CENTRE_TANK_EMPTY = 100.0f;
constexpr float WING_TANK_EMPTY = 120.0f;
// The sensor slots that carry the tanks.
constexpr int32_t CENTRE_TANK_SLOT = 0;
constexpr int32_t WING_TANKS_SLOT = 5;

// The player's gun range: 1000 ft at enemy skill 9, 85248 units more per
// step of skill below it, 4000 ft at most.
constexpr int32_t GUN_RANGE_MIN = 256000;
constexpr int32_t GUN_RANGE_MAX = 1024000;
constexpr int32_t GUN_RANGE_PER_SKILL = 85248;
constexpr int32_t SKILL_MAX = 9;

bool station_exists(int32_t station)
{
    return station >= 0 && station < STATION_COUNT;
}

bool sensor_slot_exists(int32_t slot)
{
    return slot >= 0 && slot < SENSOR_SLOT_COUNT;
}

// Pylon types outside 0-7 are fatal; 1 when the type is good.
int32_t pylon_type_checked(int32_t type)
{
    if (type < 0 || type >= PYLON_TYPE_COUNT) {
        fatal_error("Pylon type is out of range", APWEAPON_PATH, __LINE__);
        return 0;
    }
    return 1;
}

int32_t station_checked(int32_t station)
{
    if (!station_exists(station)) {
        fatal_error("Hardpoint does not exist on Z44", APWEAPON_PATH, __LINE__);
        return 0;
    }
    return 1;
}

// A station or sensor slot and its mirror, each once.
template <typename Action> void for_pair(const int32_t *mirror, int32_t index, Action action)
{
    action(index);
    if (mirror[index] != index)
        action(mirror[index]);
}

// The sensor slot sharing a station's hardpoint, -1 none.
int32_t sensor_slot_of_station(int32_t station)
{
    for (int32_t slot = 0; slot < SENSOR_SLOT_COUNT; slot++)
        if (sensor_station[slot] == station)
            return slot;
    return -1;
}

// Nulling the pointer makes station_capacity read 0 afterwards, so no loop walks freed slots.
void slots_release(weapon_station &s)
{
    memory_free(s.slots, APWEAPON_PATH, __LINE__);
    s.slots = nullptr;
}

// Loops over slots use this bound, so a station without slots is never indexed.
int32_t station_capacity(const weapon_station &s)
{
    return s.slots != nullptr ? pylon_type_table[s.pylon_type].capacity : 0;
}

int32_t station_sum(const weapon_station &s)
{
    int32_t sum = 0;
    for (int32_t i = 0; i < station_capacity(s); i++)
        sum += s.slots[i].rounds;
    return sum;
}

// The station a sensor slot shares loses its pylon and weapons.
void station_clear_for_pod(int32_t slot)
{
    int32_t station = sensor_station[slot];
    if (station < 0)
        return;
    weapon_station &s = weapon_stations[station];
    slots_release(s);
    s.weapon_type = 0;
    s.pylon_type = 0;
    s.loaded_count = 0;
}

void deselect()
{
    weapon_current_type = 0;
    weapon_current_station = -1;
    weapon_selected = 0;
}

// Each flag becomes 1 when any slot carries that pod kind.
void pod_flags_update()
{
    pod_ecm_flag = pod_targeting_flag = pod_recon_flag = 0;
    for (const sensor_slot &s : sensor_slots) {
        if (s.pod_kind == POD_ECM)
            pod_ecm_flag = 1;
        else if (s.pod_kind == POD_TARGETING)
            pod_targeting_flag = 1;
        else if (s.pod_kind == POD_RECON)
            pod_recon_flag = 1;
    }
}

// The first station holding each weapon type becomes its first station.
void first_stations_update()
{
    // The fill to -1 comes first so types not carried stay -1; the == -1 test keeps the lowest
    // station index.
    std::fill(std::begin(first_station), std::end(first_station), -1);
    for (int32_t i = 0; i < STATION_COUNT; i++) {
        const weapon_station &s = weapon_stations[i];
        if (s.slots != nullptr && s.weapon_type > 0 && first_station[s.weapon_type] == -1)
            first_station[s.weapon_type] = i;
    }
}

void decoys_load()
{
    flare_store = {WEAPON_FLARE, FLARES_LOADED};
    chaff_store = {WEAPON_CHAFF, CHAFF_LOADED};
}
} // namespace

const pod_type &pod_type_get(int32_t kind)
{
    // Kinds out of range read the POD_NONE entry, so callers always get a row.
    return kind >= 0 && kind < POD_TYPE_COUNT ? pod_type_table[kind] : pod_type_table[POD_NONE];
}

void pylon_set(int32_t station, int32_t type)
{
    if (!station_checked(station) || !pylon_type_checked(type))
        return;
    // Both sides get a fresh slots array of the pylon's capacity with weapon and load cleared. A
    // pod on the shared hardpoint is removed.
    for_pair(station_mirror, station, [type](int32_t index) {
        weapon_station &s = weapon_stations[index];
        s.weapon_type = 0;
        s.selected_slot = 0;
        s.loaded_count = 0;
        s.pylon_type = type;
        slots_release(s);
        uint32_t bytes = (uint32_t)pylon_type_table[type].capacity * (uint32_t)sizeof(store_slot);
        s.slots = static_cast<store_slot *>(memory_alloc(bytes, APWEAPON_PATH, __LINE__));
        int32_t slot = sensor_slot_of_station(index);
        if (slot >= 0)
            sensor_slots[slot].pod_kind = POD_NONE;
    });
}

void pylon_kind_set(int32_t station, int32_t type)
{
    if (!station_checked(station) || !pylon_type_checked(type))
        return;
    // Only single-capacity pylon types are taken here; others are ignored without an error.
    if (pylon_type_table[type].capacity != 1)
        return;
    for_pair(station_mirror, station, [type](int32_t index) { weapon_stations[index].single_pylon_type = type; });
}

void station_weapon_set(int32_t station, int32_t type, int32_t ripple, int32_t loaded_count)
{
    if (!station_checked(station))
        return;
    if (!weapon_type_valid(type)) {
        fatal_error("Weapon type is out of range", APWEAPON_PATH, __LINE__);
        return;
    }
    // pylon_set must have run for this station, which also allocates the mirror. Otherwise this is
    // fatal.
    if (weapon_stations[station].slots == nullptr || weapon_stations[station_mirror[station]].slots == nullptr) {
        fatal_error("weapons array not allocated", APWEAPON_PATH, __LINE__);
        return;
    }
    // Only bombs keep a ripple, clamped to 1 to RIPPLE_MAX, so a bomb given ripple 0 stores 1.
    // Every other weapon stores 1.
    int32_t stored_ripple = weapon_info[type].launch_class == LAUNCH_BOMB ? std::clamp(ripple, 1, (int32_t)RIPPLE_MAX) : 1;
    for_pair(station_mirror, station, [=](int32_t index) {
        weapon_station &s = weapon_stations[index];
        s.weapon_type = type;
        // Only the count is stored here; the slots' rounds are filled later by apweapon_recount.
        s.loaded_count = loaded_count;
        for (int32_t i = 0; i < station_capacity(s); i++)
            s.slots[i].weapon_type = type;
        s.ripple = stored_ripple;
    });
}

void pod_set(int32_t slot, int32_t type)
{
    if (!sensor_slot_exists(slot)) {
        fatal_error("pod does not exist on Z44", APWEAPON_PATH, __LINE__);
        return;
    }
    // Only single-capacity pylon types can hold a pod; others are ignored.
    if (!pylon_type_checked(type) || pylon_type_table[type].capacity != 1)
        return;
    for_pair(sensor_mirror, slot, [type](int32_t s) { sensor_slots[s].pylon_type = type; });
}

void sensor_slot_set(int32_t slot, int32_t kind)
{
    if (!sensor_slot_exists(slot)) {
        fatal_error("sensor slot does not exist on Z44", APWEAPON_PATH, __LINE__);
        return;
    }
    // Kinds below POD_LEFT_TARGETING are fatal, as are those past the table.
    if (kind < POD_LEFT_TARGETING || kind >= POD_TYPE_COUNT) {
        fatal_error("sensor type is out of range", APWEAPON_PATH, __LINE__);
        return;
    }
    for_pair(sensor_mirror, slot, [kind](int32_t s) {
        sensor_slots[s].pod_kind = kind;
        station_clear_for_pod(s);
    });
}

// The given mass counts tanks at full weight, which is then swapped for empty. Example: 10000 with
// a centre tank gives 10000 - 2104 + 100 = 7996, and wing tanks take off a further 5180 and add
// back 240.
void stores_mass_reset(float mass)
{
    stores_mass = mass;
    if (sensor_slots[CENTRE_TANK_SLOT].pod_kind == POD_CENTRE_TANK)
        stores_mass = stores_mass - (float)CENTRE_TANK_FULL + CENTRE_TANK_EMPTY;
    if (sensor_slots[WING_TANKS_SLOT].pod_kind == POD_WING_TANKS)
        stores_mass = stores_mass - (float)(2 * WING_TANK_FULL) + 2.0f * WING_TANK_EMPTY;
}

int32_t station_slot_rounds(int32_t station, int32_t slot)
{
    if (!station_exists(station))
        return 0;
    const weapon_station &s = weapon_stations[station];
    // A slot past the station's capacity, or any slot of a station without slots, reads 0.
    if (slot < 0 || slot >= station_capacity(s))
        return 0;
    return s.slots[slot].rounds;
}

int32_t station_rounds_left(int32_t station)
{
    if (!station_exists(station))
        return 0;
    return station_sum(weapon_stations[station]);
}

int32_t weapon_type_ready(int32_t type)
{
    if (!weapon_type_valid(type))
        return 0;
    // Ready means a station carries the type, its fire time has come and rounds remain.
    return first_station[type] != -1 && game_time >= next_fire_time[type] && weapon_counts[type] > 0 ? 1 : 0;
}

int32_t weapon_type_allowed(int32_t type)
{
    if (!weapon_type_valid(type))
        return 0;
    int32_t launch = weapon_info[type].launch_class;
    // The gun is allowed in both modes. Air mode allows only AAMs, and ground mode only
    // air-to-ground weapons and bombs.
    if (launch == LAUNCH_GUN)
        return 1;
    if (weapon_air_mode != 0)
        return launch == LAUNCH_AAM ? 1 : 0;
    return launch == LAUNCH_AIR_TO_GROUND || launch == LAUNCH_BOMB ? 1 : 0;
}

int32_t weapon_count_selected()
{
    return weapon_type_valid(weapon_current_type) ? weapon_counts[weapon_current_type] : 0;
}

float stores_mass_get()
{
    return stores_mass;
}

void stores_mass_remove(int32_t type)
{
    // With unlimited weapons the mass never drops. The gun pod's weight comes from
    // wpn_weight_first instead of the table.
    if (weapons_unlimited != 0 || !weapon_type_valid(type))
        return;
    if (type == WEAPON_GUN_POD)
        stores_mass = stores_mass - (float)wpn_weight_first();
    else
        stores_mass = stores_mass - weapon_info[type].weight;
}

void stores_mass_pod_drop(int32_t kind)
{
    if (weapons_unlimited != 0)
        return;
    // Tanks lose only their empty weight, since stores_mass_reset already took off the fuel.
    if (kind == POD_CENTRE_TANK)
        stores_mass = stores_mass - CENTRE_TANK_EMPTY;
    else if (kind == POD_WING_TANKS)
        stores_mass = stores_mass - WING_TANK_EMPTY;
    else
        stores_mass = stores_mass - (float)pod_type_get(kind).weight;
}

int32_t pod_ecm_fitted()
{
    return pod_ecm_flag;
}

int32_t pod_targeting_fitted()
{
    return pod_targeting_flag;
}

int32_t pod_recon_fitted()
{
    return pod_recon_flag;
}

int32_t gun_range_for_skill(int32_t skill)
{
    // Skill 9 gives 256000. Skill 5 gives 256000 + 4 * 85248 = 596992. Skill 0 gives 1023232, just
    // under the cap. Skills above 9 clamp to 256000, and only negative skills reach the 1024000
    // cap.
    int64_t range = GUN_RANGE_MIN + ((int64_t)SKILL_MAX - skill) * GUN_RANGE_PER_SKILL;
    return (int32_t)std::clamp(range, (int64_t)GUN_RANGE_MIN, (int64_t)GUN_RANGE_MAX);
}

void apweapon_init()
{
    // Slots are freed before the struct is reset, so the reset does not drop a live allocation.
    // Ripple restarts at 1.
    for (weapon_station &s : weapon_stations) {
        slots_release(s);
        s = weapon_station{};
        s.ripple = 1;
    }
    for (sensor_slot &s : sensor_slots)
        s = sensor_slot{};
    std::fill(std::begin(next_fire_time), std::end(next_fire_time), 0);
    decoy_auto_flags = 0;
    pod_ecm_flag = pod_targeting_flag = pod_recon_flag = 0;
    decoys_load();

    // payload_apply runs only after every station and sensor slot has been cleared.
    payload_apply();

    // forces_type is used as the enemy skill to set the gun's range.
    weapon_info[WEAPON_GUN].max_range = gun_range_for_skill(forces_type);

    weapon_air_mode = 1;
    // The release state and both message timers restart with the flight's
    // game time.
    weapon_fire_reset();
    avionics_lamps &= ~(AVIONICS_LAMP_SURFACE_THREAT | AVIONICS_LAMP_AIR_THREAT);
}

// Refills every station from its loaded_count and rebuilds the tallies, the models' mass count,
// the first stations and the pod flags. The selection is cleared.
void apweapon_recount()
{
    std::fill(std::begin(weapon_counts), std::end(weapon_counts), 0);
    models_mass_count_reset();
    for (weapon_station &s : weapon_stations) {
        int32_t type = s.weapon_type;
        if (s.slots == nullptr || !weapon_type_valid(type))
            continue;
        const winfo_row &w = weapon_info[type];
        bool loaded = false;
        for (int32_t i = 0; i < station_capacity(s); i++) {
            // A capacity-3 station with loaded_count 2 and 1 round per store ends with slots 1, 1,
            // 0 and adds 2 to its type's count. The station's own mass is added once, only if any
            // slot was loaded.
            if (i < s.loaded_count && type != 0) {
                s.slots[i].rounds = w.rounds_per_store;
                weapon_counts[type] += w.rounds_per_store;
                models_mass_count_add(w.rounds_per_store * w.mass_per_round);
                loaded = true;
            } else {
                s.slots[i].rounds = 0;
            }
        }
        if (loaded)
            models_mass_count_add(w.station_mass);
    }
    first_stations_update();
    weapon_counts[WEAPON_FLARE] = FLARES_LOADED;
    weapon_counts[WEAPON_CHAFF] = CHAFF_LOADED;
    decoys_load();
    deselect();
    pod_flags_update();
    payload_check_weights();
}

// Unlike apweapon_recount, this counts the rounds the slots hold now, without refilling them.
// Flare and chaff counts are kept.
void pods_recount()
{
    for (int32_t type = 0; type < WEAPON_TYPE_COUNT; type++)
        if (type != WEAPON_FLARE && type != WEAPON_CHAFF)
            weapon_counts[type] = 0;
    for (const weapon_station &s : weapon_stations)
        if (s.weapon_type > 0 && weapon_type_valid(s.weapon_type))
            weapon_counts[s.weapon_type] += station_sum(s);
    first_stations_update();
    pod_flags_update();
    deselect();
}

int32_t station_slot_count(int32_t station)
{
    if (station < 0 || station >= STATION_COUNT)
        return 0;
    return station_capacity(weapon_stations[station]);
}

void station_jettisoned(int32_t station)
{
    // Only this station is cleared, not its mirror. Its pylon type stays, but with the slots freed
    // its capacity reads 0.
    if (station < 0 || station >= STATION_COUNT)
        return;
    weapon_station &s = weapon_stations[station];
    s.weapon_type = 0;
    slots_release(s);
}

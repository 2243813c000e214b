// The player's weapon stations and stores: 10 stations (hardpoints) and 7
// pod slots that share five of them, the per-type tallies that selection
// and firing work from, the mass of the stores, and the setters through
// which the payload loader fits pylons, weapons and pods before a flight.
// Every setter applies to the station or slot it is given and to its mirror.
#pragma once
#include <cstdint>

#include "source/weapons/winfo.h"

enum : int32_t {
    STATION_COUNT = 10,
    SENSOR_SLOT_COUNT = 7,
    PYLON_TYPE_COUNT = 8,
    POD_TYPE_COUNT = 6,
    RIPPLE_MAX = 12,
    FLARES_LOADED = 15,
    CHAFF_LOADED = 30,
    // The station of the gun (fitted by the payload loader).
    STATION_GUN = 9
};

// Pod kinds of a sensor slot (rows of pod_type_table). The payload's left
// targeting pod is kind -1: stored, but drawn, weighed and dropped as no pod.
enum : int32_t {
    POD_LEFT_TARGETING = -1,
    POD_NONE = 0,
    POD_ECM = 1,
    POD_TARGETING = 2,
    POD_RECON = 3,
    POD_CENTRE_TANK = 4,
    POD_WING_TANKS = 5
};

struct pylon_type {
    int32_t shape;    // 3D shape drawn for the pylon, 0 none
    int32_t capacity; // store slots
};

struct pod_type {
    int32_t shape;  // 3D shape of the pod, 0 none
    int32_t weight; // lb
};

// One store on a pylon; room for six words is kept per slot.
struct store_slot {
    int32_t weapon_type;
    int32_t rounds; // rounds left in this store, 0 empty
    int32_t spare[4];
};

struct weapon_station {
    int32_t pylon_type;        // row of pylon_type_table
    int32_t single_pylon_type; // the pylon type when that pylon carries one store
    int32_t weapon_type;       // 0 none
    store_slot *slots;         // capacity slots; null without a pylon
    int32_t selected_slot;     // the slot that fires next
    int32_t ripple;            // stores per press: 1-12 for bombs, else 1
    int32_t loaded_count;      // slots loaded by the payload
};

struct sensor_slot {
    int32_t pod_kind;   // POD_*
    int32_t pylon_type; // the pylon type when it carries one store
};

struct decoy_store {
    int32_t weapon_type;
    int32_t rounds;
};

extern weapon_station weapon_stations[STATION_COUNT];
extern sensor_slot sensor_slots[SENSOR_SLOT_COUNT];
extern pylon_type pylon_type_table[PYLON_TYPE_COUNT];
extern pod_type pod_type_table[POD_TYPE_COUNT];

// Mirror pairs: stations 1-2, 3-4, 5-6, 7-8 (0 and 9 their own); sensor
// slots 1-2, 3-4, 5-6 (0 its own).
extern const int32_t station_mirror[STATION_COUNT];
extern const int32_t sensor_mirror[SENSOR_SLOT_COUNT];
// The station whose hardpoint a sensor slot shares (-1 none): slot 0 station
// 0, 3 station 3, 4 station 4, 5 station 1, 6 station 2.
extern const int32_t sensor_station[SENSOR_SLOT_COUNT];
// The child of the aircraft's 3D object that holds each station's stores
// (for stations 7 and 8 the first child of that child), and each pod slot's
// (2 or less: a child of the aircraft's child 1; larger: of the aircraft).
extern const int32_t station_model_part[STATION_COUNT];
extern const int32_t pod_model_part[SENSOR_SLOT_COUNT];

// Per weapon type: rounds aboard, the station that fires next (-1 none;
// entry 0 always -1), and the game time before which it may not fire again.
extern int32_t weapon_counts[WEAPON_TYPE_COUNT];
extern int32_t first_station[WEAPON_TYPE_COUNT];
extern int32_t next_fire_time[WEAPON_TYPE_COUNT];

extern decoy_store flare_store;
extern decoy_store chaff_store;

extern int32_t weapon_current_type;    // 0 none
extern int32_t weapon_current_station; // -1 none
extern int32_t weapon_selected;
extern int32_t weapon_air_mode;        // 1 air, 0 ground
extern int32_t decoy_auto_flags;       // automatic decoy release, cleared per mission
extern int32_t pod_ecm_flag, pod_targeting_flag, pod_recon_flag;
extern float stores_mass;              // lb
// Set by the training and network set-ups: nothing is used up and jettison
// is refused.
extern int32_t weapons_unlimited;

// The pod_type_table row of a pod kind; kind -1 and kinds outside the table
// give row 0 (no pod).
const pod_type &pod_type_get(int32_t kind);

// Setters of the payload loader. Out-of-range stations, slots, pylon types,
// pod kinds and weapon types are fatal (nothing is changed when the fatal
// error returns).
// Fits a pylon: clears the weapon, the selected slot and the loaded count,
// replaces the slot array by one of the pylon's capacity and clears the pod
// of the sensor slot sharing the hardpoint. Fatal "Hardpoint does not exist
// on Z44" outside stations 0-9, "Pylon type is out of range" outside 0-7.
void pylon_set(int32_t station, int32_t type);
// The single-store pylon type: stored when that pylon's capacity is 1.
void pylon_kind_set(int32_t station, int32_t type);
// Loads a weapon on every slot of the station; loaded_count slots get rounds
// at the recount. Ripple 1-12 for bombs, else 1. Fatal "Weapon type is out of
// range" outside 0-108, "weapons array not allocated" without a pylon.
void station_weapon_set(int32_t station, int32_t type, int32_t ripple, int32_t loaded_count);
// The pylon type of a pod slot when that pylon's capacity is 1. Fatal "pod
// does not exist on Z44" outside 0-6, "Pylon type is out of range".
void pod_set(int32_t slot, int32_t type);
// Fits a pod kind; for a slot sharing a hardpoint the station's pylon and
// weapons go. Fatal "sensor slot does not exist on Z44" outside 0-6,
// "sensor type is out of range" outside -1..5.
void sensor_slot_set(int32_t slot, int32_t kind);
// The stores mass of a payload of mass lb; fuel tanks count empty (their fuel
// is the engine's).
void stores_mass_reset(float mass);

// Rounds left in a slot (0 for a station or slot that does not exist or a
// station without slots), and in a whole station.
int32_t station_slot_rounds(int32_t station, int32_t slot);
int32_t station_rounds_left(int32_t station);
// 1 when the type has a station, may fire now and has rounds aboard.
int32_t weapon_type_ready(int32_t type);
// 1 when the type's launch class fits the mode: air-to-air missiles and guns
// in air mode; air-to-ground weapons, bombs and guns in ground mode.
int32_t weapon_type_allowed(int32_t type);
int32_t weapon_count_selected();
float stores_mass_get();
// A released store's weight off the stores mass (the gun pod's from the
// payload weights file); nothing with unlimited weapons.
void stores_mass_remove(int32_t type);
// A dropped pod's weight off the stores mass: the tanks go empty (100 lb the
// centre tank, 120 lb one wing tank).
void stores_mass_pod_drop(int32_t kind);
int32_t pod_ecm_fitted();
int32_t pod_targeting_fitted();
int32_t pod_recon_fitted();

// Mission start: clears the stations and slots (freeing their slot arrays),
// loads the decoys and the planned payload, sets the player's gun range by
// the enemy skill and clears the release state.
void apweapon_init();
// Flight start, restart, link and model events: rounds and tallies from the
// slots as loaded, the flight model's mass count, deselects, pod flags, and
// the payload weight check.
void apweapon_recount();
// After a jettison: tallies recounted from the rounds left; flares and chaff
// kept.
void pods_recount();
// The player's gun range for an enemy skill: 256000 + (9 - skill) x 85248
// units, held to 256000..1024000.
int32_t gun_range_for_skill(int32_t forces_type);
// Slots of a station's pylon; 0 for a station that does not exist or has
// no slots (never fitted, or jettisoned).
int32_t station_slot_count(int32_t station);
// A jettisoned station: no weapon type, its slot array released.
void station_jettisoned(int32_t station);

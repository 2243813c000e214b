// Airfields and ILS beacons: the airfield list of the war zone ("AIRFIELD.BIN"
// in its world folder) and the beacons its ground-object map holds at the
// runway ends (objects of shape 1100, one per runway end). The ILS receiver,
// the autoland, the head-up display and the map read this table; it is
// rebuilt at each war-zone selection and not changed during a flight.
#pragma once
#include <cstdint>

// The ground-object shape of a runway beacon, and the tag of a record or
// slot in use.
constexpr int32_t ILS_BEACON_OBJECT = 1100;
constexpr int32_t AIRFIELD_TABLE_SIZE = 512;
constexpr int32_t AIRFIELD_BEACON_SLOTS = 4;
// The file's entry: 32 bytes, the name in 17 of them and the frequency in 7,
// each zero-terminated when shorter; the table keeps one more byte so a
// field that fills its bytes is still terminated.
constexpr int32_t AIRFIELD_ENTRY_BYTES = 32;
constexpr int32_t AIRFIELD_NAME_BYTES = 17;
constexpr int32_t AIRFIELD_FREQUENCY_BYTES = 7;
// A beacon belongs to the first airfield within 14,000 ft of it.
constexpr int32_t AIRFIELD_BEACON_RANGE = 3584000;
// Beacon objects taken from the map at most (those matching no airfield
// count too).
constexpr int32_t ILS_BEACON_OBJECTS_MAX = 512;

// A runway beacon of an airfield.
struct ils_beacon_slot {
    int32_t x, z;             // world position of the beacon object
    int32_t cell_x, cell_y;   // corner of its 16,384 ft sector (index x 2^22)
    int32_t row, column;      // sector indices, 0-63
    int32_t heading;          // runway heading, binary angle
    int32_t runway;           // runway number 1-36
    int32_t tag;              // ILS_BEACON_OBJECT in use, 0 free; used slots first
};

struct airfield_record {
    int32_t x, z;                                  // reference point
    ils_beacon_slot beacon[AIRFIELD_BEACON_SLOTS];
    int32_t tag;                                   // ILS_BEACON_OBJECT in use, 0 empty
    char name[AIRFIELD_NAME_BYTES + 1];
    char frequency[AIRFIELD_FREQUENCY_BYTES + 1];
};

// The count read from the file (0 without one) and the table. Walks of the
// table stop at the first record not in use or at its end.
extern int32_t airfield_count;
extern airfield_record airfield_table[AIRFIELD_TABLE_SIZE];

// Rebuilds the airfield and beacon table of the current war zone (after each
// war-zone selection, once the world and its ground objects are loaded):
// resets the ILS, clears the table, reads the file, attaches the beacons.
void ils_build_beacon_table();
// Every record empty.
void ils_clear_airfields();
// Reads the current war zone's "AIRFIELD.BIN" into the table; without the
// file the table stays empty and the count is 0.
void ils_read_airfields();
// Attaches the beacon objects of the ground-object map to the airfields.
void ils_attach_beacons();
int32_t ils_airfield_count();

// The runway number 1-36 of a runway heading (binary angle).
int32_t ils_runway_number(int32_t heading);
// True when the record is in use.
bool airfield_in_use(int32_t index);
// Horizontal distance between two world points: the exact integer square
// root of the 64-bit sum of squares.
uint32_t ils_horizontal_distance(int32_t x0, int32_t z0, int32_t x1, int32_t z1);

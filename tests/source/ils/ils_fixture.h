// What the airfield and ILS tests share: the enemy-held places that the
// gameplay sides answer, the recorded rotations and dashed lines of the map
// drawing, and crafted airfield files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "source/avionics/ilsbeacn.h"

// Points inside any of these boxes (world units) are enemy-held.
struct enemy_box {
    int32_t x0, z0, x1, z1;
};
extern std::vector<enemy_box> enemy_boxes;

struct rotation_call {
    int32_t x, y, cx, cy, angle;
};
extern std::vector<rotation_call> rotations;
struct dashed_line {
    int32_t x1, y1, x2, y2, colour;
};
extern std::vector<dashed_line> dashed_lines;

// A clean start: tables built, a fresh working folder, the airfield table
// empty, no enemy, flat ground at height 0, the player at the world's
// middle.
void ils_test_start();

// One entry of "AIRFIELD.BIN": name and frequency copied into their fields
// byte for byte (up to 17 and 7 characters, no zero when they fill them).
struct airfield_entry {
    std::string name, frequency;
    int32_t x, z;
};
std::vector<uint8_t> airfield_file(int32_t count, const std::vector<airfield_entry> &entries);
// Writes the bytes as the current war zone's file ("ZONE.WZ\AIRFIELD.BIN").
void write_zone_airfields(const std::vector<uint8_t> &bytes);
// An airfield record in use at (x, z) with beacons of the given headings
// (degrees) at the given places.
struct beacon_at {
    int32_t x, z, heading_deg;
};
void airfield_set(int32_t index, int32_t x, int32_t z, const std::vector<beacon_at> &beacons,
                  const char *name = "FIELD", const char *frequency = "110.5");
// The binary angle of exact degrees, rounded up.
int32_t degrees(double d);

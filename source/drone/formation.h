// Formations: the groups a lead drone grows into. A formation is a list of
// rows, each an offset from the lead drone in its own axes (dx to the right,
// dz ahead, altitude) and an object type; row 0 is the lead drone itself and
// every further row becomes a member (drone_set_formation). Movement and the
// soldier code place the members at their rows.
#pragma once
#include <array>
#include <cstdint>

enum : int32_t {
    FORMATION_COUNT = 163, // formations 1..163; 0 is none
    FORMATION_ROWS_MAX = 16
};

struct formation_row {
    int32_t dx, dz, altitude; // world units
    int32_t object_type;
};

struct formation {
    int32_t count; // rows in use, 2..16
    formation_row rows[FORMATION_ROWS_MAX];
};

// Entry n is formation n; entry 0 is none.
extern const std::array<const formation *, FORMATION_COUNT + 1> formation_table;
// Each name is a label, then the side and the war zones the formation is
// meant for in braces and brackets; entry 0 is "NULL!!!".
extern const std::array<const char *, FORMATION_COUNT + 1> formation_names;

// 1 for a formation number 0..163. One outside (from a mission file or a
// packet) is fatal "Formation %d out of range"; 0 if the fatal error
// returns.
int32_t formation_check(int32_t n);

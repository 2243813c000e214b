// Combat air patrols: per side a list of the enemy aircraft that the side's
// radars see over its own ground, from which each patrol aircraft (task type
// 15) is handed the nearest it can reach.
#pragma once
#include <cstdint>

struct drone;
struct target_record;

enum : int32_t {
    CAP_MAX_DRONES = 20,       // patrol slots per side
    CAP_MAX_CANDIDATES = 40,   // listed intruders per side
    CAP_REFRESH_TICKS = 2000,  // the lists are collected again after this
    CAP_NO_SLOT = 255
};

struct cap_side_state {
    int32_t count; // drones in the side's patrol
    target_record *candidate[CAP_MAX_DRONES];
    int32_t values[CAP_MAX_DRONES][3]; // cleared at start
};

struct cap_list {
    int32_t count;
    target_record *entries[CAP_MAX_CANDIDATES];
};

// Index 0 allied, 1 enemy.
extern cap_side_state cap_sides[2];
extern cap_list cap_lists[2];
extern int32_t cap_refresh_time;

// The patrols of both sides at flight start (the end of war_initialise).
void cap_initialise();
// Refills both sides' lists.
void cap_collect();
// The nearest listed intruder the drone can reach, kept as its slot's
// candidate (null when none).
target_record *cap_get_candidate(drone *d, cap_side_state *state, cap_list *list);
// The target step of a patrol drone (task type 15).
void cap_get_target(drone *d);

// Enemy skill: one constant table turns the "Forces Type" preference into
// the tuning factors of the computer-controlled forces.
#pragma once
#include <cstdint>

enum : int32_t {
    FORCES_TYPE_MIN = -2,
    FORCES_TYPE_MAX = 9,
    SKILL_ROWS = 12,
    SKILL_COLUMNS = 7
};

// The enemy skill, -2..9 (the "Forces Type" preference).
extern int32_t forces_type;

// Row forces_type + 2 for "Forces Type" -2 to 9.
extern const int32_t skill_table[SKILL_ROWS][SKILL_COLUMNS];

// Each reads its column of the current row; a forces_type outside -2..9
// reads the nearest row.
int32_t skill_reaction_delay();      // ticks
int32_t skill_damage_pct();
int32_t skill_attention_pct();
int32_t skill_decoy_interval_pct();
int32_t skill_fire_interval_pct();
int32_t skill_burst_pct();
int32_t skill_hit_divisor();

// The enemy skill table and its getters.
#include "source/drone/skill.h"

const int32_t skill_table[SKILL_ROWS][SKILL_COLUMNS] = {
    // reaction delay, damage %, attention %, decoy interval %, fire interval %, burst %, decoy divisor
    {1400, 40, 40, 110, 118, 55, 12}, // -2
    {1200, 50, 50, 100, 116, 60, 11}, // -1
    {1000, 60, 55, 90, 114, 65, 10},  // 0
    {900, 65, 60, 75, 112, 70, 9},    // 1
    {800, 70, 65, 60, 110, 75, 8},    // 2
    {600, 75, 70, 50, 108, 80, 7},    // 3
    {400, 80, 75, 40, 106, 85, 6},    // 4
    {500, 85, 80, 35, 104, 90, 5},    // 5: the delay does not fall steadily
    {200, 90, 90, 30, 102, 95, 4},    // 6
    {0, 100, 100, 25, 100, 100, 3},   // 7: the unscaled weapon values
    {0, 105, 110, 20, 90, 110, 2},    // 8
    {0, 110, 120, 15, 80, 120, 1},    // 9
};

namespace {
enum skill_column {
    COLUMN_REACTION_DELAY,
    COLUMN_DAMAGE,
    COLUMN_ATTENTION,
    COLUMN_DECOY_INTERVAL,
    COLUMN_FIRE_INTERVAL,
    COLUMN_BURST,
    COLUMN_HIT_DIVISOR
};

// The current row; a value outside -2..9 reads the nearest row rather than
// memory beyond the table.
int32_t skill_read(skill_column column)
{
    int32_t level = forces_type;
    if (level < FORCES_TYPE_MIN)
        level = FORCES_TYPE_MIN;
    if (level > FORCES_TYPE_MAX)
        level = FORCES_TYPE_MAX;
    return skill_table[level - FORCES_TYPE_MIN][column];
}
} // namespace

int32_t skill_reaction_delay()
{
    return skill_read(COLUMN_REACTION_DELAY);
}

int32_t skill_damage_pct()
{
    return skill_read(COLUMN_DAMAGE);
}

int32_t skill_attention_pct()
{
    return skill_read(COLUMN_ATTENTION);
}

int32_t skill_decoy_interval_pct()
{
    return skill_read(COLUMN_DECOY_INTERVAL);
}

int32_t skill_fire_interval_pct()
{
    return skill_read(COLUMN_FIRE_INTERVAL);
}

int32_t skill_burst_pct()
{
    return skill_read(COLUMN_BURST);
}

int32_t skill_hit_divisor()
{
    return skill_read(COLUMN_HIT_DIVISOR);
}

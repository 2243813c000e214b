// The threat grid: each side's radar coverage of every third of a sector
// (filled by the threat-grid module).
#pragma once

#include <cstdint>

struct target_record;

// Files a radar threat standing in a sector into the side's threat values
// around it (the side of the gameplay sector; none for sides 0 and 3). The
// threat may become the remembered threat of the records it lowers.
void threat_build(int32_t sector_x, int32_t sector_z, target_record *threat);

enum : int32_t {
    THREAT_CELL_SIZE = 1398101, // a third of a sector, rounded down
    THREAT_CELLS = 192          // on each axis
};

// The side's threat value (the lowest altitude its radars see) of the cell
// at a world position; 0x7fffffff where no radar of the side reaches, and
// off the map.
int32_t threat_allied_at(int32_t x, int32_t z);
int32_t threat_enemy_at(int32_t x, int32_t z);
// The threat the side's record of the sector at a position remembers; null
// when none (and off the map).
target_record *threat_allied_target_at(int32_t x, int32_t z);
target_record *threat_enemy_target_at(int32_t x, int32_t z);
// 1 when the side has no remembered threat in the sector (sector indices;
// also off the map) or that threat is destroyed, else 0.
int32_t threat_allied_destroyed(int32_t sector_x, int32_t sector_z);
int32_t threat_enemy_destroyed(int32_t sector_x, int32_t sector_z);

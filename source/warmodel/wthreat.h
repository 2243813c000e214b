// The threat grid: each side's radar coverage of every third of a sector
// (filled by the threat-grid module).
#pragma once

#include <cstdint>

struct target_record;

// Files a radar threat standing in a sector into the side's threat values
// around it (the side of the gameplay sector; none for sides 0 and 3). The
// threat may become the remembered threat of the records it lowers.
void threat_build(int32_t sector_x, int32_t sector_z, target_record *threat);

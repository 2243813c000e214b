// The mission objective counter.
#pragma once
#include <cstdint>

// Re-evaluates the mission objectives; once all are met the player is told,
// once. The runway score passes its threshold, the minefield result 0.
void objective_check(int32_t number);

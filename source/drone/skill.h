// Enemy skill.
#pragma once
#include <cstdint>

// The enemy skill, -2..9 (the "Forces Type" preference).
extern int32_t forces_type;

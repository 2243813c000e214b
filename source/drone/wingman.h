// Wingman and group commands.
#pragma once
#include <cstdint>

// Binds the wingman and group command keys.
void wingman_bind_keys();

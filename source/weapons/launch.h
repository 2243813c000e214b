// Weapon rounds: launch, and where a sound is heard from.
#pragma once
#include <cstdint>

// The loudness (5-63) of a sound at a world position (x, z, altitude), by
// its distance from the camera.
int32_t sound_volume_at(const int32_t *position);

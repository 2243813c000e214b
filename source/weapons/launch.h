// Weapon rounds: launch, and where a sound is heard from.
#pragma once
#include <cstdint>

// The loudness (5-63) and the pan (0-0x10000, 0x8000 centre) of a sound at a
// world position (x, z, altitude), seen from the camera.
int32_t sound_volume_at(const int32_t *position);
int32_t sound_pan_at(const int32_t *position);

// Drone weapon firing: the shot of a computer-controlled shooter.
#pragma once
#include <cstdint>

// Ticks before a shooter of the side kind reacts (kind 1: the hardest skill
// level's delay), with a random part.
int32_t drone_reaction_delay(int32_t kind);

// Round impacts, expiry and mines.
#pragma once
#include <cstdint>

struct weapon_round;

// Tests a round's step against the edge of the world, the objects, the
// ground and its expiry; 1 when the round ended (it has been freed).
int32_t round_collide(weapon_round *round, const int32_t step[3]);
// An indirect-fire round: at or after its impact time the damage at the
// impact point and the round freed; 1 then, else 0.
int32_t shell_update(weapon_round *round);

// The runway objective: damage done to runways, and 1 once no runway attack
// is asked for (or it is done).
extern int32_t runway_damage;
extern int32_t runway_attack_done;
// Flight start: no mines.
void mines_reset();

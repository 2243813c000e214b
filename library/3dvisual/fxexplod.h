// Explosions on the ground and in the air: a ring of billboard effects that the simulator adds, the effects
// tick ages and the frame lists into the depth list (type 5).
#pragma once
#include <cstdint>

struct depth_entry;

// Empties the ring (world load; flight end).
void explosion_init();
void explosion_clear();
// A ground explosion at the terrain height under the position, of picture
// set 0 or 1 at random.
void explosion_spawn(const int32_t position[3], int32_t size);
// An air explosion at the position, moving with the velocity when one is
// given; picture set 2 when the flag is 1, else 0 or 1 at random.
void explosion_spawn_moving(const int32_t position[3], int32_t size, const int32_t *velocity, int32_t flag);
// Ages the ring (once per effects tick).
void explosion_update();
// Lists the visible records.
void explosion_add_to_depth_list();
// Draws one record.
void explosion_draw(depth_entry *entry);

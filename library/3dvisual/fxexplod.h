// Explosions on the ground and in the air: a ring of billboard effects that the simulator adds, the effects
// tick ages and the frame lists into the depth list (type 5).
#pragma once

struct depth_entry;

// Empties the ring (world load; flight end).
void explosion_init();
void explosion_clear();
// Ages the ring (once per effects tick).
void explosion_update();
// Lists the visible records.
void explosion_add_to_depth_list();
// Draws one record.
void explosion_draw(depth_entry *entry);

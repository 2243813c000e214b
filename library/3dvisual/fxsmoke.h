// Smoke puffs: a ring of billboard effects that the simulator adds, the effects
// tick ages and the frame lists into the depth list (type 6).
#pragma once

struct depth_entry;

// Empties the ring (world load; flight end).
void smoke_init();
void smoke_clear();
// Ages the ring (once per effects tick).
void smoke_update();
// Lists the visible records.
void smoke_add_to_depth_list();
// Draws one record.
void smoke_draw(depth_entry *entry);

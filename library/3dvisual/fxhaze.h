// Engine heat haze: a ring of billboard effects that the simulator adds, the effects
// tick ages and the frame lists into the depth list (type 7).
#pragma once

struct depth_entry;

// Empties the ring (world load; flight end).
void haze_init();
void haze_clear();
// Ages the ring (once per effects tick).
void haze_update();
// Lists the visible records.
void haze_add_to_depth_list();
// Draws one record.
void haze_draw(depth_entry *entry);

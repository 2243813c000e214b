// Engine heat haze: a ring of billboard effects that the simulator adds, the effects
// tick ages and the frame lists into the depth list (type 7).
#pragma once
#include <cstdint>

struct depth_entry;
struct obj_position;

// Empties the ring (world load; flight end).
void haze_init();
void haze_clear();
// Ages the ring (once per effects tick).
void haze_update();
// Lists the visible records.
void haze_add_to_depth_list();
// Draws one record.
void haze_draw(depth_entry *entry);

// 2^n haze patches of the size from the position back 16 ft along the
// block's forward row.
void haze_trail(const int32_t position[3], int32_t size, int32_t n, const obj_position *block);

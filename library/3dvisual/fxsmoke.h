// Smoke puffs: a ring of billboard effects that the simulator adds, the effects
// tick ages and the frame lists into the depth list (type 6).
#pragma once
#include <cstdint>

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

// 2^n puffs along the segment from from to to, each living life ticks and up
// to a second more.
void smoke_trail(const int32_t from[3], const int32_t to[3], int32_t size, int32_t life, int32_t n);

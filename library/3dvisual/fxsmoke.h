// Smoke puffs: a ring of 4096 billboard effects (trails of rounds and
// damaged aircraft) that the simulator adds, the effects tick ages and the
// frame lists into the depth list (type 6). A puff grows to five times its
// size and thins over its life. A full ring overwrites its oldest puff.
#pragma once
#include <cstdint>

#include "library/3dvisual/effectring.h"

struct depth_entry;

constexpr int32_t SMOKE_RING_SIZE = 4096;
// A trail holds at most 2^12 puffs: the ring's size.
constexpr int32_t SMOKE_TRAIL_MOST = 12;

struct smoke_record {
    int32_t type; // 1, or 0 for a free slot
    int32_t x, z, altitude;
    int32_t size; // world units
    int32_t life; // ticks
    int32_t age;  // ticks
    uint32_t heading;
};
extern effect_ring<smoke_record, SMOKE_RING_SIZE> smoke_ring;

// Empties the ring (world load; flight end).
void smoke_init();
void smoke_clear();
// One puff living life ticks at a random heading. A life of 0 or less adds
// nothing (the random draw is still taken).
void smoke_spawn(const int32_t position[3], int32_t size, int32_t life);
// 2^n puffs along the segment from from to to (n held to 0..12), each
// living life ticks and up to a second more.
void smoke_trail(const int32_t from[3], const int32_t to[3], int32_t size, int32_t life, int32_t n);
// Ages the ring (once per effects tick).
void smoke_update();
// Lists the visible records.
void smoke_add_to_depth_list();
// Draws one record.
void smoke_draw(depth_entry *entry);
// The picture (0..7) and the constant alpha of a puff by its age.
int32_t smoke_picture(int32_t age, int32_t life);
int32_t smoke_alpha(int32_t picture);

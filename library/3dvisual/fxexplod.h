// Explosions on the ground and in the air: a ring of 128 billboard effects
// that the simulator adds, the effects tick ages and the frame lists into
// the depth list (type 5). A full ring overwrites its oldest record.
#pragma once
#include <cstdint>

#include "library/3dvisual/effectring.h"

struct depth_entry;

enum : int32_t { EXPLOSION_FREE = 0, EXPLOSION_GROUND = 1, EXPLOSION_AIR = 2 };
constexpr int32_t EXPLOSION_RING_SIZE = 128;
// A new explosion waits at frame -1 for its first tick and starts with this
// fade (the constant alpha taken off its pictures').
constexpr int32_t EXPLOSION_FIRST_FADE = 55;

struct explosion_record {
    int32_t type;
    int32_t x, z, altitude;
    int32_t velocity[3]; // world units per second: x, z, altitude
    int32_t size;        // half the picture's width
    int32_t frame;       // -1 until the first tick
    int32_t variant;     // picture set
    int32_t fade;
};
extern effect_ring<explosion_record, EXPLOSION_RING_SIZE> explosion_ring;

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

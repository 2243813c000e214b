// Engine heat haze: a ring of 35 billboard effects that the simulator adds
// behind the engines, the effects tick frees once drawn, and the frame lists
// into the depth list (type 7). A full ring overwrites its oldest patch; a
// patch never in view stays until then.
#pragma once
#include <cstdint>

#include "library/3dvisual/effectring.h"
#include "library/3dvisual/view.h"

struct depth_entry;

constexpr int32_t HAZE_RING_SIZE = 35;
// A trail holds at most 2^5 patches (the ring's size, rounded down).
constexpr int32_t HAZE_TRAIL_MOST = 5;

struct haze_record {
    int32_t type; // 1, or 0 for a free slot
    int32_t x, z, altitude;
    int32_t shade;  // constant alpha 240..255
    int32_t drawn;  // set when drawn; the next tick frees the patch
    int32_t size;
    int32_t life;   // 200
    int32_t age;    // stays 0
    uint32_t heading;
};
extern effect_ring<haze_record, HAZE_RING_SIZE> haze_ring;

// Empties the ring (world load; flight end).
void haze_init();
void haze_clear();
void haze_spawn(const int32_t position[3], int32_t size, int32_t life, int32_t shade);
// 2^n patches (n held to 0..5) from the position back 16 ft along the
// block's forward axis, shades 240, 241, ... up to 255.
void haze_trail(const int32_t position[3], int32_t size, int32_t n, const obj_position *block);
// Frees the patches drawn since the last tick (once per effects tick).
void haze_update();
// Lists the visible records.
void haze_add_to_depth_list();
// Draws one record.
void haze_draw(depth_entry *entry);

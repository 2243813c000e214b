// What the effect pools (explosions, smoke, haze) share: the map test of
// their adders, the random headings, the listing into the depth list and
// the camera-facing picture they are drawn as.
#pragma once
#include <cstdint>

#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/view.h"
#include "library/maths/distance.h"
#include "library/maths/random.h"

// Positions off the map (x or z outside 0..0x0FFFFFFF) add nothing.
inline bool effect_on_map(const int32_t position[3])
{
    return (uint32_t)position[0] <= 0x0FFFFFFFu && (uint32_t)position[1] <= 0x0FFFFFFFu;
}

// The next draw of random_seed as a heading (bits 0x7FFF0000).
inline uint32_t effect_random_heading() { return random_seed_step() & 0x7FFF0000u; }

// Whether effects are listed at all this frame: not in reduced pictures nor
// from inside the cloud layer.
bool effect_listing_on();
// Whether an effect at this altitude is on the camera's side of the layer.
bool effect_same_side(int32_t altitude);

// Lists one record: false when the depth pool is used up (the listing
// ends). Records outside the depth limits are passed over.
bool effect_list_one(int32_t type, void *record, int32_t x, int32_t z, int32_t altitude);

// The listing of a ring whose records start with type, x, z, altitude.
template <class Record> void effect_list_ring(Record *ring, int32_t count, int32_t depth_type)
{
    if (!effect_listing_on())
        return;
    for (int32_t k = 0; k < count; k++) {
        Record &r = ring[k];
        if (r.type == 0 || !effect_same_side(r.altitude))
            continue;
        if (!effect_list_one(depth_type, &r, r.x, r.z, r.altitude))
            return;
    }
}

// A picture facing the camera at the view point (h, d, unscaled v): four
// corners offset in (h, v) from the point at its depth, with their texture
// coordinates (16.16 texels), drawn from the texture slot at the constant
// alpha subtracted from the texture's and the alpha-test reference. The
// drawer works on the 3D board only: the 8-bit screen shows no effects.
void effect_draw_picture(const int32_t view[3], const int32_t corners[4][2], const int32_t uv[4][2], int32_t slot,
                         uint32_t constant, int32_t reference);

// Texture coordinates of a square picture (64 x 64) and of the ground
// explosion's 64 x 32, corner by corner in drawing order.
extern const int32_t effect_uv_square[4][2];
extern const int32_t effect_uv_wide[4][2];

// The corners of a square of half-size s turned by the angle (heading plus
// the camera roll): P + (L - N, -L - N), P + (-N - L, N - L), P + (N - L,
// N + L), P + (N + L, L - N) with N = cos x s and L = sin x s.
void effect_turned_square(uint32_t angle, int32_t half_size, int32_t corners[4][2]);

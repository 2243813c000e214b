/*
 * Keeps a ring of smoke-puff billboards aged in ticks. smoke_spawn and smoke_trail fill type-1
 * slots, and smoke_update adds world3d_dt_ticks to each age and frees the slot once age reaches
 * life. smoke_draw projects each listed record as a turned square whose size, picture and alpha
 * follow age / life as a 1.31 fraction.
 */
#include "library/3dvisual/fxsmoke.h"

#include <algorithm>

#include "library/3dvisual/fxeffect.h"
#include "library/3dvisual/scene.h"
#include "library/debug/fatal.h"
#include "library/maths/fixed.h"

effect_ring<smoke_record, SMOKE_RING_SIZE> smoke_ring;

namespace {
const char SMOKE_PATH[] = "\\library\\3dvisual\\fxsmoke";
constexpr int SMOKE_UPDATE_LINE = 352;
constexpr int SMOKE_DRAW_LINE = 608;
constexpr int32_t SMOKE_FIRST_SLOT = 194; // "SMOKE1".."SMOKE8"
constexpr int32_t ALPHA_REFERENCE = 60;
constexpr int32_t GROWTH = 4;             // a puff ends five times its size
constexpr int32_t EXTRA_LIFE_TICKS = 200; // a trail's puffs live up to a second more
constexpr int32_t smoke_alphas[8] = {90, 100, 110, 120, 140, 160, 170, 180};

// The age as a 1.31 fraction of the life.
int32_t smoke_fraction(int32_t age, int32_t life) { return (int32_t)(((int64_t)age << 31) / life); }
} // namespace

void smoke_init() { smoke_clear(); }

void smoke_clear() { smoke_ring.clear(); }

void smoke_spawn(const int32_t position[3], int32_t size, int32_t life)
{
    // An off-map position returns before the random draw; a non-positive life returns only after
    // it.
    if (!effect_on_map(position))
        return;
    const uint32_t heading = effect_random_heading();
    // A puff without a life would divide by zero when drawn.
    if (life <= 0)
        return;
    smoke_ring.take() = {1, position[0], position[1], position[2], size, life, 0, heading};
}

void smoke_trail(const int32_t from[3], const int32_t to[3], int32_t size, int32_t life, int32_t n)
{
    n = std::clamp(n, 0, SMOKE_TRAIL_MOST);
    int32_t step[3], p[3];
    for (int k = 0; k < 3; k++) {
        step[k] = view3d_sub(to[k], from[k]) >> n;
        p[k] = from[k];
    }
    for (int32_t i = 0; i < (1 << n); i++) {
        const uint32_t r = effect_random_heading();
        // The random word times 200 / 2^31, rounded to nearest: a word of 2^30 gives 100 extra
        // ticks. Each puff thus takes two draws, this one and its heading in smoke_spawn.
        const int32_t extra = (int32_t)(((int64_t)r * EXTRA_LIFE_TICKS + ((int64_t)1 << 30)) >> 31);
        smoke_spawn(p, size, view3d_add(life, extra));
        for (int k = 0; k < 3; k++)
            p[k] = view3d_add(p[k], step[k]);
    }
}

void smoke_update()
{
    for (smoke_record &r : smoke_ring.slots) {
        if (r.type == 0)
            continue;
        if (r.type != 1) {
            fatal_error("Invalid smoke type.", SMOKE_PATH, SMOKE_UPDATE_LINE);
            return;
        }
        r.age = view3d_add(r.age, world3d_dt_ticks);
        if (r.age >= r.life)
            r.type = 0;
    }
}

void smoke_add_to_depth_list() { effect_list_ring(smoke_ring.slots, SMOKE_RING_SIZE, DEPTH_SMOKE); }

// Valid only for 0 <= age < life, where the fraction's top three bits give 0..7; smoke_alpha
// indexes its table without a check.
int32_t smoke_picture(int32_t age, int32_t life) { return smoke_fraction(age, life) >> 28; }
int32_t smoke_alpha(int32_t picture) { return smoke_alphas[picture]; }

void smoke_draw(depth_entry *entry)
{
    auto *r = static_cast<smoke_record *>(entry->object.pointer);
    if (r->type != 1) {
        fatal_error("Invalid smoke type.", SMOKE_PATH, SMOKE_DRAW_LINE);
        return;
    }
    int32_t view[3];
    view3d_world_to_view(r->x, r->z, r->altitude, view);
    if (view[1] <= 0)
        return;
    const int32_t a = smoke_fraction(r->age, r->life);
    // The half size climbs linearly from size toward 5 x size. At age 50 of life 200 the fraction
    // is 2^29, so half = size + size = 2 x size, picture = 2^29 >> 28 = 2, and alpha is 110.
    const int32_t half = view3d_add(r->size, (int32_t)(((int64_t)GROWTH * r->size * a + ((int64_t)1 << 30)) >> 31));
    int32_t corners[4][2];
    effect_turned_square(r->heading + view3d_camera_angles.roll, half, corners);
    const int32_t picture = a >> 28;
    effect_draw_picture(view, corners, effect_uv_square, SMOKE_FIRST_SLOT + picture, (uint32_t)smoke_alphas[picture],
                        ALPHA_REFERENCE);
}

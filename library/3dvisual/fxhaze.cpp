/*
 * Keeps a fixed ring of heat-haze billboards. haze_spawn and haze_trail fill type-1 slots, and
 * haze_add_to_depth_list passes the ring to effect_list_ring as DEPTH_HAZE. haze_draw projects a
 * record as a turned square and sets drawn, and the next haze_update frees each drawn slot. A
 * patch that is never drawn is not freed by the tick.
 */
#include "library/3dvisual/fxhaze.h"

#include <algorithm>

#include "library/3dvisual/fxeffect.h"
#include "library/debug/fatal.h"
#include "library/maths/fixed.h"

effect_ring<haze_record, HAZE_RING_SIZE> haze_ring;

namespace {
const char HAZE_PATH[] = "\\library\\3dvisual\\fxhaze";
constexpr int HAZE_UPDATE_LINE = 288;
constexpr int HAZE_DRAW_LINE = 520;
constexpr int32_t HAZE_SLOT = 196;
constexpr int32_t ALPHA_REFERENCE = 2;
constexpr int32_t HAZE_LIFE = 200;
constexpr int32_t HAZE_LENGTH = 4096; // 16 ft behind the position
constexpr int32_t HAZE_FIRST_SHADE = 240, HAZE_LAST_SHADE = 255;
} // namespace

void haze_init() { haze_clear(); }

void haze_clear() { haze_ring.clear(); }

void haze_spawn(const int32_t position[3], int32_t size, int32_t life, int32_t shade)
{
    if (!effect_on_map(position))
        return;
    haze_ring.take() = {1, position[0], position[1], position[2], shade, 0, size, life, 0, effect_random_heading()};
}

void haze_trail(const int32_t position[3], int32_t size, int32_t n, const obj_position *block)
{
    n = std::clamp(n, 0, HAZE_TRAIL_MOST);
    int32_t step[3], p[3];
    for (int k = 0; k < 3; k++) {
        // Each patch steps 1/2^n of the span from the position back along the negated second
        // matrix row. With n = 2, four patches sit at 0, 1/4, 1/2 and 3/4 of it, and none at the
        // far end.
        const int32_t end = view3d_sub(position[k], fixed_mul(block->matrix.m[1][k], HAZE_LENGTH));
        step[k] = view3d_sub(end, position[k]) >> n;
        p[k] = position[k];
    }
    int32_t shade = HAZE_FIRST_SHADE;
    for (int32_t i = 0; i < (1 << n); i++) {
        haze_spawn(p, size, HAZE_LIFE, shade);
        // Shade stops at 255, so with n = 5 every patch from the sixteenth on takes 255.
        shade = std::min(shade + 1, HAZE_LAST_SHADE);
        for (int k = 0; k < 3; k++)
            p[k] = view3d_add(p[k], step[k]);
    }
}

void haze_update()
{
    for (haze_record &r : haze_ring.slots) {
        if (r.type == 0)
            continue;
        // The return leaves the remaining slots unvisited this tick.
        if (r.type != 1) {
            fatal_error("Invalid haze type.", HAZE_PATH, HAZE_UPDATE_LINE);
            return;
        }
        if (r.drawn)
            r.type = 0;
    }
}

void haze_add_to_depth_list() { effect_list_ring(haze_ring.slots, HAZE_RING_SIZE, DEPTH_HAZE); }

void haze_draw(depth_entry *entry)
{
    auto *r = static_cast<haze_record *>(entry->object.pointer);
    if (r->type != 1) {
        fatal_error("Invalid haze type.", HAZE_PATH, HAZE_DRAW_LINE);
        return;
    }
    int32_t view[3];
    view3d_world_to_view(r->x, r->z, r->altitude, view);
    // A record skipped here keeps drawn at 0, so haze_update does not free it.
    if (view[1] <= 0)
        return;
    int32_t corners[4][2];
    effect_turned_square(r->heading + view3d_camera_angles.roll, r->size, corners);
    effect_draw_picture(view, corners, effect_uv_square, HAZE_SLOT, (uint32_t)r->shade, ALPHA_REFERENCE);
    r->drawn = 1;
}

/*
 * Keeps explosions in a ring of records that are spawned on the ground or in the air, aged once
 * per effects tick and drawn as billboards. A new record waits at frame -1. Its first update makes
 * it frame 0, and only then does explosion_draw give it a picture. The texture slot is the set's
 * first slot plus the frame, and the record's fade is the constant alpha taken off that picture.
 * Air explosions also move with their velocity and are kept above the terrain.
 */
#include "library/3dvisual/fxexplod.h"

#include "library/3dvisual/fxeffect.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/maths/random.h"

effect_ring<explosion_record, EXPLOSION_RING_SIZE> explosion_ring;

namespace {
const char EXPLOSION_PATH[] = "\\library\\3dvisual\\fxexplod";
constexpr int EXPLOSION_UPDATE_LINE = 662;
constexpr int EXPLOSION_DRAW_LINE = 958;
constexpr int32_t ALPHA_REFERENCE = 60;

// How each kind ages: its frames, the frame from which it fades and by
// how much per tick.
struct explosion_kind {
    int32_t frames, fade_from, fade_step;
};
// Ground: frames 0 to 31, and the fade rises by 5 from frame 12, so 55 becomes 155 by frame 31.
// Air: frames 0 to 19, rising by 10 from frame 6, so 55 becomes 195 by frame 19.
constexpr explosion_kind GROUND = {32, 12, 5};
constexpr explosion_kind AIR = {20, 6, 10};

// The first texture slot of each picture set.
constexpr int32_t GROUND_SLOTS[2] = {202, 234}; // "GNDEXP", "NEWGND"
// Ground sets start 32 apart and air sets 20 apart, matching each kind's frame count, so first
// slot plus frame never reaches the next set.
constexpr int32_t AIR_SLOTS[3] = {266, 286, 306}; // "AIREXP", "AIREXL", "FLKEXP"

// A new explosion in the next slot, waiting for its first tick.
explosion_record &explosion_start(int32_t type, int32_t x, int32_t z, int32_t altitude, int32_t size, int32_t variant)
{
    explosion_record &r = explosion_ring.take();
    // Clearing the slot first leaves the velocity zero when the spawner gives none, so such an air
    // explosion stays still.
    r = {};
    r.type = type;
    r.x = x;
    r.z = z;
    r.altitude = altitude;
    r.size = size;
    r.frame = -1;
    r.variant = variant;
    r.fade = EXPLOSION_FIRST_FADE;
    return r;
}

// Ages a record by one tick; false when it ends.
bool explosion_age(explosion_record &r, const explosion_kind &kind)
{
    // The frame is raised before the limit test, so the first tick turns -1 into 0 and a ground
    // record is freed on its 33rd tick.
    r.frame++;
    if (r.frame >= kind.frames)
        return false;
    if (r.frame >= kind.fade_from)
        r.fade += kind.fade_step;
    return true;
}

void explosion_move(explosion_record &r)
{
    // An explosion does not move on the tick it first appears at frame 0.
    if (r.frame > 0) {
        r.x = view3d_add(r.x, fixed_mul(r.velocity[0], world3d_dt));
        r.z = view3d_add(r.z, fixed_mul(r.velocity[1], world3d_dt));
        r.altitude = view3d_add(r.altitude, fixed_mul(r.velocity[2], world3d_dt));
    }
    // The 64-bit sum keeps terrain height plus size from overflowing; the centre is held at least
    // one half-size above the ground.
    const int64_t lowest = (int64_t)terrain_height(r.x, r.z) + r.size;
    if (r.altitude < lowest)
        r.altitude = (int32_t)lowest;
}
} // namespace

void explosion_init() { explosion_clear(); }

void explosion_clear() { explosion_ring.clear(); }

void explosion_spawn(const int32_t position[3], int32_t size)
{
    if (!effect_on_map(position))
        return;
    // The z coordinate is position[1]; the altitude is taken from the terrain, and any height
    // given in position[2] is ignored.
    explosion_start(EXPLOSION_GROUND, position[0], position[1], terrain_height(position[0], position[1]), size,
                    random_rand() % 2);
}

void explosion_spawn_moving(const int32_t position[3], int32_t size, const int32_t *velocity, int32_t flag)
{
    if (!effect_on_map(position))
        return;
    explosion_record &r = explosion_start(EXPLOSION_AIR, position[0], position[1], position[2], size,
                                          flag == 1 ? 2 : random_rand() % 2);
    if (velocity != nullptr)
        for (int k = 0; k < 3; k++)
            r.velocity[k] = velocity[k];
}

void explosion_update()
{
    for (explosion_record &r : explosion_ring.slots) {
        switch (r.type) {
        case EXPLOSION_FREE: break;
        case EXPLOSION_GROUND:
            if (!explosion_age(r, GROUND))
                r.type = EXPLOSION_FREE;
            break;
        case EXPLOSION_AIR:
            if (!explosion_age(r, AIR)) {
                r.type = EXPLOSION_FREE;
                break;
            }
            explosion_move(r);
            break;
        default:
            // An unknown type stops the whole update, and the records after it are not aged.
            fatal_error("Invalid explosion type.", EXPLOSION_PATH, EXPLOSION_UPDATE_LINE);
            return;
        }
    }
}

void explosion_add_to_depth_list()
{
    effect_list_ring(explosion_ring.slots, EXPLOSION_RING_SIZE, DEPTH_EXPLOSION);
}

void explosion_draw(depth_entry *entry)
{
    const auto *r = static_cast<const explosion_record *>(entry->object.pointer);
    if (r->type != EXPLOSION_GROUND && r->type != EXPLOSION_AIR) {
        fatal_error("Invalid explosion type.", EXPLOSION_PATH, EXPLOSION_DRAW_LINE);
        return;
    }
    // Before its first tick an explosion has no picture yet.
    if (r->frame < 0)
        return;
    int32_t view[3];
    view3d_world_to_view(r->x, r->z, r->altitude, view);
    // A depth below 1 means the point is at or behind the camera, so nothing is drawn.
    if (view[1] < 1)
        return;
    const int32_t c = view3d_camera_angles.cos_roll, s = view3d_camera_angles.sin_roll;
    // a is the size turned by the camera roll and b is a turned a further quarter turn, so both
    // have length size.
    const int32_t a[2] = {fixed_mul(r->size, c), fixed_mul(r->size, s)};
    const int32_t b[2] = {fixed_neg(a[1]), a[0]};
    if (r->type == EXPLOSION_GROUND) {
        // The corners run from -a to a across and from 0 to b upward, so the picture is 2 x size
        // wide and size high with its base on the point.
        const int32_t corners[4][2] = {{fixed_neg(a[0]), fixed_neg(a[1])},
                                       {view3d_sub(b[0], a[0]), view3d_sub(b[1], a[1])},
                                       {view3d_add(a[0], b[0]), view3d_add(a[1], b[1])},
                                       {a[0], a[1]}};
        effect_draw_picture(view, corners, effect_uv_wide, GROUND_SLOTS[r->variant] + r->frame, (uint32_t)r->fade,
                            ALPHA_REFERENCE);
        return;
    }
    // The corners are plus or minus a and plus or minus b, so the picture is a square of side 2 x
    // size centred on the point.
    const int32_t corners[4][2] = {{view3d_sub(fixed_neg(a[0]), b[0]), view3d_sub(fixed_neg(a[1]), b[1])},
                                   {view3d_sub(b[0], a[0]), view3d_sub(b[1], a[1])},
                                   {view3d_add(a[0], b[0]), view3d_add(a[1], b[1])},
                                   {view3d_sub(a[0], b[0]), view3d_sub(a[1], b[1])}};
    effect_draw_picture(view, corners, effect_uv_square, AIR_SLOTS[r->variant] + r->frame, (uint32_t)r->fade,
                        ALPHA_REFERENCE);
}

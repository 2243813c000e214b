/*
 * Keeps the ring of fragments. fragment_spawn fills the next slot from one instance node and gives
 * it a random spin and an upward or level velocity. fragment_update moves each flying record by
 * world3d_dt, turning it, applying gravity and stopping it at the ground. Each record's instance
 * points at its own position block, which is what gets listed.
 */
#include "library/3dvisual/fragment.h"

#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fxeffect.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/maths/random.h"
#include "library/maths/vector.h"

effect_ring<fragment_record, FRAGMENT_RING_SIZE> fragment_ring;

namespace {
const char FRAGMENT_PATH[] = "\\library\\3dvisual\\fragment";
constexpr int FRAGMENT_UPDATE_LINE = 364;
constexpr int32_t HALF_RANGE = 0x40000000;
constexpr int32_t TOP_SPEED = 19200; // world units per second (75 ft/s)
constexpr int GRAVITY_SHIFT = 18;    // 8192 units per second squared
constexpr uint8_t FRAGMENT_FLAGS = 1;

// The next draw of random_seed, bits 0x7FFF0000.
int32_t fragment_random() { return (int32_t)(random_seed_step() & 0x7FFF0000u); }

// Surface types a falling piece sinks into: river, lake, sea.
bool fragment_sinks_into(int32_t surface) { return surface >= 1 && surface <= 3; }

// A landed piece keeps FRAGMENT_FLYING, so each tick gravity takes it below the ground again and
// this puts it back at rest. Only a piece at height 0 over water is freed.
void fragment_land(fragment_record &f, int32_t ground)
{
    f.spin_rate = 0;
    f.velocity[0] = f.velocity[1] = f.velocity[2] = 0;
    f.position.altitude = ground;
    if (ground != 0 || !fragment_sinks_into(feature_type_at(f.position.x, f.position.z)))
        return;
    f.type = FRAGMENT_FREE;
    const int32_t at[3] = {f.position.x, f.position.z, f.position.altitude};
    groundmark_add_scorch(at);
}

void fragment_move(fragment_record &f)
{
    const int32_t dt = world3d_dt;
    matrix3 turn;
    matrix_from_axis_angle(f.spin_axis, (uint32_t)fixed_mul((int32_t)f.spin_rate, dt), &turn);
    matrix_multiply(&turn, &f.position.matrix, &f.position.matrix);
    // A whole second's step (dt 0x7fffffff) must not overflow the rounding.
    f.velocity[2] = view3d_sub(f.velocity[2], (int32_t)(((int64_t)dt + (1 << (GRAVITY_SHIFT - 1))) >> GRAVITY_SHIFT));
    f.position.x = view3d_add(f.position.x, fixed_mul(f.velocity[0], dt));
    f.position.z = view3d_add(f.position.z, fixed_mul(f.velocity[1], dt));
    f.position.altitude = view3d_add(f.position.altitude, fixed_mul(f.velocity[2], dt));
    const int32_t ground = terrain_height(f.position.x, f.position.z);
    if (ground >= f.position.altitude)
        fragment_land(f, ground);
}
} // namespace

void fragment_init() { fragment_clear(); }

void fragment_clear() { fragment_ring.clear(); }

fragment_record *fragment_spawn(const obj_instance *node)
{
    fragment_record &f = fragment_ring.take();
    f = {};
    f.type = FRAGMENT_FLYING;
    f.position = *node->position;
    f.instance.shape = node->shape;
    f.instance.state = node->state;
    // Points into the slot itself, so it stays valid until take() reuses the slot.
    f.instance.position = &f.position;
    f.instance.flags = FRAGMENT_FLAGS;
    for (int k = 0; k < 3; k++)
        f.spin_axis[k] = fragment_random() - HALF_RANGE;
    vec_normalise(f.spin_axis);
    f.spin_rate = (uint32_t)fragment_random() * 2u;
    int32_t direction[3];
    direction[0] = fragment_random() - HALF_RANGE;
    direction[1] = fragment_random() - HALF_RANGE;
    direction[2] = fragment_random() >> 1;
    vec_normalise(direction);
    // The speed is the draw x 19200 / 2^31, rounded; a draw of 0x40000000 gives 9600.
    const int32_t speed = (int32_t)(((int64_t)fragment_random() * TOP_SPEED + ((int64_t)1 << 30)) >> 31);
    for (int k = 0; k < 3; k++)
        f.velocity[k] = fixed_mul(direction[k], speed);
    return &f;
}

void fragment_spawn_tree(const obj_instance *instance)
{
    // A tree of more than 64 nodes wraps the ring and overwrites its own first fragments.
    fragment_spawn(instance);
    for (int32_t k = 0; k < instance->child_count; k++)
        if (instance->children[k] != nullptr)
            fragment_spawn_tree(instance->children[k]);
}

void fragment_update()
{
    for (fragment_record &f : fragment_ring.slots) {
        if (f.type == FRAGMENT_FREE)
            continue;
        // An unknown type is fatal and leaves the remaining slots unmoved.
        if (f.type != FRAGMENT_FLYING) {
            fatal_error("Invalid fragment type.", FRAGMENT_PATH, FRAGMENT_UPDATE_LINE);
            return;
        }
        fragment_move(f);
    }
}

void fragment_add_to_depth_list()
{
    if (view3d_sky_state == 1)
        return;
    for (fragment_record &f : fragment_ring.slots) {
        const obj_position &p = f.position;
        if (f.type == FRAGMENT_FREE || !effect_same_side(p.altitude))
            continue;
        // Listing stops at the first fragment that effect_list_one refuses.
        if (!effect_list_one(DEPTH_MOBILE_OBJECT, &f.instance, p.x, p.z, p.altitude))
            return;
    }
}

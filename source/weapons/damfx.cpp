// The explosions of hits, destroyed objects and blasts: large ones split
// into a scatter of smaller ones, air bursts and ground explosions with
// their craters and scorch marks, and the explosion sound heard at the
// camera.
#include <cmath>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/maths/matrix.h"
#include "source/weapons/damage_p.h"
#include "source/weapons/damworld.h"
#include "source/weapons/launch.h"
#include "source/weapons/rounds.h"

namespace {

// BIG_EXPLOSION is the largest single explosion: sizes at or above it are split into a scatter.
// AIR_BURST_HEIGHT separates air bursts from ground explosions. The two scatter values are round
// types, and CRATER_FULL is the crater kind for features 4..7.
enum : int32_t {
    BIG_EXPLOSION = 38400,        // 150 ft
    AIR_BURST_HEIGHT = 5120,      // 20 ft above the terrain
    SCATTER_TYPE_NEAR = 14,       // air bursts adding ten near explosions
    SCATTER_TYPE_FAR = 15,        // and twenty far ones
    SCATTER_NEAR = 12800,
    SCATTER_FAR = 128000,
    CRATER_FULL = 1
};
// Explosion sound volumes, loudest and quietest.
constexpr int32_t VOLUME_LOUDEST = 63, VOLUME_QUIETEST = 10;

// Returns a random offset in -span..span: span 2 gives game_random() % 5 - 2, so -2..2. A span of
// zero or less gives 0 without drawing a random number.
int32_t random_offset(int32_t span)
{
    if (span <= 0)
        return 0;
    return damage_world.game_random() % (2 * span + 1) - span;
}

// One explosion: an air burst more than 20 ft above the terrain, else a
// ground explosion with its mark.
void explosion_one(const int32_t p[3], int32_t size, const weapon_round *r, const int32_t *velocity, int32_t type)
{
    // The height above the terrain is taken in 64 bits so the subtraction cannot overflow.
    int64_t above = (int64_t)p[2] - damage_world.terrain_height(p[0], p[1]);
    if (above > AIR_BURST_HEIGHT) {
        // The velocity only matters for air bursts; a ground explosion ignores it.
        if (velocity != nullptr)
            damage_world.explosion_moving(p, size, velocity, 0);
        else
            damage_world.explosion(p, size);
        return;
    }
    damage_world.explosion(p, size);
    // Infantry still show the explosion but leave no crater or scorch.
    if (damage_is_infantry(type))
        return;
    int32_t feature = damage_world.feature_type_at(p[0], p[1]);
    int32_t crater_ground = feature == 0 || (feature >= 4 && feature <= 7);
    // A zero-sized explosion on crater ground (feature 0 or 4..7) leaves only a mark turned by the
    // round's matrix, and nothing without a round. On features 1..3 it falls through and scorches.
    if (size == 0 && crater_ground) {
        if (r != nullptr)
            damage_world.oriented_mark(p, &r->position.matrix);
        return;
    }
    // Feature 0 takes a half-size crater of kind 0, features 1..3 a scorch and 4..7 a full-size
    // crater; any other feature value leaves no mark.
    if (feature == 0)
        damage_world.crater(p, size / 2, 0);
    else if (feature >= 1 && feature <= 3)
        damage_world.scorch(p);
    else if (feature >= 4 && feature <= 7)
        damage_world.crater(p, size, CRATER_FULL);
}

} // namespace

int32_t damage_is_infantry(int32_t type)
{
    switch (type) {
    case 640: case 743: case 916: case 917: case 918: case 919: case 920: case 921: case 984: case 987:
    case 988: case 989:
        return 1;
    default:
        return 0;
    }
}

// g is the distance in units of 1.5 times the size. With size 100 at distance 6000, g = 40 and the
// volume is 64 - 10 = 54. A g of 3 gives 64, clamped to 63, and a g of 255 gives 1, raised to 10.
int32_t damage_explosion_volume(double distance, int32_t size)
{
    // A zero-sized explosion is heard at the quietest level.
    if (size <= 0)
        return VOLUME_QUIETEST;
    int64_t g = (int64_t)std::trunc(distance / (size * 1.5));
    if (g <= 2)
        return VOLUME_LOUDEST;
    if (g >= 256)
        return VOLUME_QUIETEST;
    int64_t v = 64 - g / 4;
    return (int32_t)(v < VOLUME_QUIETEST ? VOLUME_QUIETEST : v > VOLUME_LOUDEST ? VOLUME_LOUDEST : v);
}

void damage_explosion_sound(const int32_t position[3], int32_t size)
{
    if (damage_world.sound_explosions_saturated())
        return;
    // The second coordinate is horizontal and is set against the camera's z; the third is the
    // height.
    double dx = (double)position[0] - view3d_camera.x, dz = (double)position[1] - view3d_camera.z,
           dy = (double)position[2] - view3d_camera.altitude;
    damage_world.sound_explosion(damage_explosion_volume(std::sqrt(dx * dx + dz * dz + dy * dy), size),
                                 sound_pan_at(position));
}

void damage_explosion(const int32_t centre[3], int32_t size, const weapon_round *r, const int32_t *velocity,
                      const gndobj_entry *footprint, int32_t object_type)
{
    // The central explosion is capped at BIG_EXPLOSION, then n*n pieces follow. Size 76800 gives n
    // = 3, nine pieces of 28800 spread up to 76800 each way; size 38400 gives four pieces of
    // 19200.
    if (size >= BIG_EXPLOSION) {
        explosion_one(centre, BIG_EXPLOSION, r, velocity, object_type);
        int32_t n = size / BIG_EXPLOSION + 1;
        int32_t piece = size / 2 < BIG_EXPLOSION * 3 / 4 ? size / 2 : BIG_EXPLOSION * 3 / 4;
        int32_t span_x = size > BIG_EXPLOSION ? size : BIG_EXPLOSION, span_z = span_x;
        // With a footprint, the spread becomes half the shape's width and depth, so the pieces
        // cover the object. If the shape is not found, the size-based spread stays.
        if (footprint != nullptr) {
            shape_header *s = damage_world.shape(footprint->shape);
            if (s != nullptr) {
                span_x = (s->x_max - s->x_min) / 2;
                span_z = (s->y_max - s->y_min) / 2;
            }
        }
        for (int32_t i = 0; i < n * n; i++) {
            int32_t p[3] = {centre[0] + random_offset(span_x), centre[1] + random_offset(span_z), centre[2]};
            // Pieces are kept at height zero or above.
            if (p[2] < 0)
                p[2] = 0;
            explosion_one(p, piece, r, velocity, object_type);
        }
    } else {
        explosion_one(centre, size, r, velocity, object_type);
    }
    // Scatter rounds bursting above the air-burst height add 10 near or 20 far explosions of half
    // the size, spread in all three axes. They use the plain explosion routine, so they leave no
    // ground marks.
    if (r != nullptr && (r->type == SCATTER_TYPE_NEAR || r->type == SCATTER_TYPE_FAR) &&
        (int64_t)centre[2] - damage_world.terrain_height(centre[0], centre[1]) > AIR_BURST_HEIGHT) {
        int32_t count = r->type == SCATTER_TYPE_NEAR ? 10 : 20;
        int32_t span = r->type == SCATTER_TYPE_NEAR ? SCATTER_NEAR : SCATTER_FAR;
        for (int32_t i = 0; i < count; i++) {
            int32_t p[3] = {centre[0] + random_offset(span), centre[1] + random_offset(span),
                            centre[2] + random_offset(span)};
            if (p[2] < 0)
                p[2] = 0;
            damage_world.explosion(p, size / 2);
        }
    }
    // One sound is played at the centre for the full size, however many pieces were drawn.
    damage_explosion_sound(centre, size);
}

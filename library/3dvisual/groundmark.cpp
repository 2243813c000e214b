// Ground marks: scorch marks, oriented marks and craters lying on the
// terrain (the clouds module's first half).
#include <algorithm>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fxeffect.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/maths/distance.h"
#include "library/maths/random.h"

// Ring a takes scorch and oriented marks at scale 1.0 through groundmark_push, and only its scorch
// marks ever age out. Ring b takes craters and other solid marks with their own scale, and it is
// the only ring the two hit tests search.
groundmark_ring_record groundmark_ring_a;
groundmark_ring_record groundmark_ring_b;
// The tallest of the four crater and oriented shapes, set by groundmark_init. The hit tests reject
// any point more than this above the terrain beneath it.
int32_t groundmark_max_height;
// One instance shared by every mark. groundmark_init points it at groundmark_position, and
// groundmark_draw refills both for each mark drawn.
obj_instance groundmark_instance;
obj_position groundmark_position;

namespace {
constexpr int32_t SCALE_ONE = 0x1000000; // 1.0 in 8.24
constexpr int TILE_SHIFT = 22;

// Crater sizes: e = size / 256; a kind 1 crater of 10752 or more is full
// size; the other kind grows past full size from 16384.
constexpr int32_t CRATER_SIZE_UNIT = 256;
// A kind 1 crater of this size or more is drawn at 1.0 without the fraction being worked out.
constexpr int32_t CRATER_SMALL_FULL = 10752;
constexpr int32_t CRATER_GROWS = 16384;
constexpr int32_t CRATER_FULL_E = 32;
constexpr int32_t CRATER_MOST_TIMES = 3;


struct groundmark_size {
    int32_t height, radius;
};

// The height and radius of a shape; 0 for one the database does not hold.
groundmark_size groundmark_shape_size(int32_t shape)
{
    const shape_header *h = obj3d_shape(shape);
    if (h == nullptr)
        return {0, 0};
    return {h->height, h->radius};
}

bool groundmark_on_map(int32_t x, int32_t z)
{
    const int32_t at[3] = {x, z, 0};
    return effect_on_map(at);
}

// A new mark in the ring's next slot, off-map places ignored.
void groundmark_place(groundmark_ring_record &ring, const int32_t position[3], int32_t shape, uint32_t heading,
                      int32_t scale)
{
    if (!groundmark_on_map(position[0], position[1]))
        return;
    // Every field is rewritten, so nothing of the slot's earlier mark survives.
    groundmark_record &r = ring.take();
    r.x = position[0];
    r.z = position[1];
    // The terrain height at the time of placing is kept. Drawing and both hit tests use it as the
    // mark's altitude.
    r.ground = terrain_height(r.x, r.z);
    r.shape = shape;
    r.heading = heading;
    r.age = 0;
    r.scale_x = r.scale_y = r.scale_z = scale;
}

// The 8.24 scale of a crater below full size: (2^31 / q) >> 8 with
// q = 32 / e, or 1.0 once q is 1 or less.
int32_t groundmark_crater_fraction(int32_t e)
{
    // Integer division makes the steps coarse. e = 8 gives q = 4, then 2^31 / 4 >> 8 = 2^21, which
    // is 1/8 in 8.24. Any e of 16 or more gives q = 1 and full scale.
    const int32_t q = CRATER_FULL_E / e;
    if (q <= 1)
        return SCALE_ONE;
    return (int32_t)((((int64_t)1 << 31) / q) >> 8);
}

// Lists one ring's used marks; false when the depth pool ran out.
bool groundmark_list_ring(groundmark_ring_record &ring)
{
    // The loop stops at the first mark the depth pool refuses, so the ring's later marks are not
    // listed this frame.
    for (groundmark_record &r : ring.slots)
        if (r.shape != GROUNDMARK_FREE && !effect_list_one(DEPTH_GROUND_MARK, &r, r.x, r.z, r.ground))
            return false;
    return true;
}

int32_t tile_of(int32_t v) { return v >> TILE_SHIFT; }
} // namespace

void groundmark_init()
{
    // Every slot starts as GROUNDMARK_FREE, which listing, ageing and both hit tests pass over.
    groundmark_record empty{};
    empty.shape = GROUNDMARK_FREE;
    groundmark_ring_a.clear(empty);
    groundmark_ring_b.clear(empty);
    groundmark_instance = {};
    groundmark_position = {};
    groundmark_instance.position = &groundmark_position;
    groundmark_instance.scale_flag = 1;
    groundmark_max_height = 0;
    // A shape the database does not hold adds height 0, so groundmark_max_height stays 0 if none
    // is loaded.
    for (int32_t shape : {GROUNDMARK_CRATER, GROUNDMARK_CRATER_OTHER, GROUNDMARK_CRATER_SMALL, GROUNDMARK_ORIENTED}) {
        const int32_t h = groundmark_shape_size(shape).height;
        if (h > groundmark_max_height)
            groundmark_max_height = h;
    }
}

void groundmark_push(const int32_t position[3], int32_t shape, uint32_t heading)
{
    // The drawing instance applies the scale words: a mark of scale 0 would
    // shrink to a point.
    groundmark_place(groundmark_ring_a, position, shape, heading, SCALE_ONE);
}

void groundmark_push_solid(const int32_t position[3], int32_t shape, uint32_t heading, int32_t scale)
{
    groundmark_place(groundmark_ring_b, position, shape, heading, scale);
}

void groundmark_add_crater(const int32_t position[3], int32_t size, int32_t kind)
{
    if (!groundmark_on_map(position[0], position[1]))
        return;
    // Sizes below 256 still count as e = 1, which keeps e away from the division by zero in
    // groundmark_crater_fraction.
    int32_t e = size / CRATER_SIZE_UNIT;
    if (e == 0)
        e = 1;
    int32_t shape, scale;
    if (kind == 1) {
        shape = GROUNDMARK_CRATER_SMALL;
        // Example: size 5120 gives e = 20 and q = 1, so this crater is full size as well, though
        // below 10752.
        scale = size >= CRATER_SMALL_FULL ? SCALE_ONE : groundmark_crater_fraction(e);
    } else {
        shape = GROUNDMARK_CRATER;
        if (size < CRATER_GROWS) {
            scale = groundmark_crater_fraction(e);
        } else {
            // Example: size 20480 gives e = 80 and t = 2. The fraction is (16 << 31) / 32 >> 8 =
            // 2^22, so scale = 2 x 2^24 + 2^22, which is 2.25. With t capped at 3, the scale stays
            // below 4.0.
            int32_t t = e / CRATER_FULL_E;
            if (t > CRATER_MOST_TIMES)
                t = CRATER_MOST_TIMES;
            // The fraction of e / 32 in 1.31, then 8.24.
            const int32_t fraction = (int32_t)((((int64_t)(e % CRATER_FULL_E) << 31) / CRATER_FULL_E) >> 8);
            scale = t * SCALE_ONE + fraction;
        }
    }
    groundmark_push_solid(position, shape, effect_random_heading(), scale);
}

void groundmark_add_scorch(const int32_t position[3])
{
    groundmark_push(position, GROUNDMARK_SCORCH, effect_random_heading());
}

void groundmark_add_oriented(const int32_t position[3], const matrix3 *orientation)
{
    groundmark_push(position, GROUNDMARK_ORIENTED, matrix_heading(orientation));
}

void groundmark_age()
{
    // Only scorch marks age. Oriented marks in ring a are never freed here.
    for (groundmark_record &r : groundmark_ring_a.slots) {
        if (r.shape != GROUNDMARK_SCORCH)
            continue;
        if (++r.age >= GROUNDMARK_SCORCH_LIFE)
            r.shape = GROUNDMARK_FREE;
    }
}

void groundmark_add_to_depth_list()
{
    // Neither ring is listed while view3d_sky_state is non-zero.
    if (view3d_sky_state != 0)
        return;
    // The false this returns is not checked, so ring b is still offered to the depth pool after
    // ring a has filled it.
    groundmark_list_ring(groundmark_ring_a);
    groundmark_list_ring(groundmark_ring_b);
}

void groundmark_draw(depth_entry *entry)
{
    const auto *r = static_cast<const groundmark_record *>(entry->object.pointer);
    obj_instance &i = groundmark_instance;
    i.shape = r->shape;
    i.distance = entry->distance;
    i.scale_x = r->scale_x;
    i.scale_y = r->scale_y;
    i.scale_z = r->scale_z;
    // State 1 is given only to scorch marks younger than GROUNDMARK_SCORCH_FRESH. Every other mark
    // gets state 0.
    i.state = r->shape == GROUNDMARK_SCORCH && r->age < GROUNDMARK_SCORCH_FRESH ? 1 : 0;
    groundmark_position.x = r->x;
    groundmark_position.z = r->z;
    groundmark_position.altitude = r->ground;
    // The heading becomes a rotation about z in the shared position's matrix, replacing the
    // previous mark's.
    matrix_rotation_z(r->heading, &groundmark_position.matrix);
    obj3d_draw(&i);
}

int32_t groundmark_point_hit(const int32_t point[3])
{
    const int32_t x = point[0], z = point[1], altitude = point[2];
    if (!groundmark_on_map(x, z))
        return 0;
    // The sum is taken in 64 bits so that a high terrain plus groundmark_max_height cannot
    // overflow.
    if ((int64_t)altitude > (int64_t)terrain_height(x, z) + groundmark_max_height)
        return 0;
    for (const groundmark_record &r : groundmark_ring_b.slots) {
        // Only marks in the point's own tile (2^22 units a side) are tested.
        if (r.shape == GROUNDMARK_FREE || tile_of(r.x) != tile_of(x) || tile_of(r.z) != tile_of(z))
            continue;
        const groundmark_size size = groundmark_shape_size(r.shape);
        // The altitude must lie from the mark's ground up to ground plus its shape height. After
        // that, approx_dist2 compares the horizontal offset with the shape radius.
        if (altitude < r.ground || (int64_t)altitude > (int64_t)r.ground + size.height)
            continue;
        if (approx_dist2(view3d_sub(x, r.x), view3d_sub(z, r.z)) < size.radius)
            return 1;
    }
    return 0;
}

int32_t groundmark_segment_hit(const int32_t p1[3], const int32_t p2[3])
{
    if (!groundmark_on_map(p1[0], p1[1]) || !groundmark_on_map(p2[0], p2[1]))
        return 0;
    const int64_t most = groundmark_max_height;
    // The segment is rejected only when both ends are more than the tallest mark above the terrain
    // under them.
    if (p1[2] > terrain_height(p1[0], p1[1]) + most && p2[2] > terrain_height(p2[0], p2[1]) + most)
        return 0;
    // Marks are tested only in the box of tiles spanned by the two ends.
    const int32_t tx0 = std::min(tile_of(p1[0]), tile_of(p2[0])), tx1 = std::max(tile_of(p1[0]), tile_of(p2[0]));
    const int32_t tz0 = std::min(tile_of(p1[1]), tile_of(p2[1])), tz1 = std::max(tile_of(p1[1]), tile_of(p2[1]));
    // A mark is skipped when its ground lies outside the range from the lower end minus the
    // tallest mark up to the higher end.
    const int64_t low = (int64_t)std::min(p1[2], p2[2]) - most, high = std::max(p1[2], p2[2]);
    // dist_point_to_segment takes points in world axes order (x, z, altitude).
    for (const groundmark_record &r : groundmark_ring_b.slots) {
        if (r.shape == GROUNDMARK_FREE)
            continue;
        if (tile_of(r.x) < tx0 || tile_of(r.x) > tx1 || tile_of(r.z) < tz0 || tile_of(r.z) > tz1)
            continue;
        if (r.ground < low || r.ground > high)
            continue;
        const int32_t mark[3] = {r.x, r.z, r.ground};
        if (dist_point_to_segment(p1, p2, mark) < groundmark_shape_size(r.shape).radius)
            return 1;
    }
    return 0;
}

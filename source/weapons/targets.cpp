// Target records: the pool, the constructors and the queries by kind.
#include "source/weapons/targets.h"

#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/terrlos.h"
#include "library/debug/fatal.h"
#include "library/maths/vector.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/waypoint.h"
#include "source/models/models.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

// A record whose kind is TARGET_NONE is free; target_alloc searches for that kind.
target_record target_pool[TARGET_POOL_SIZE];
int32_t targets_in_use;
// Allocation searches from just past the last slot handed out, wrapping at the pool's end.
int32_t target_search_start;

// The terrain, segment-hit and shape-record queries that target_segment_clear, target_get_class
// and shape_name call through. A test may replace them.
target_world_routines target_world = {terrain_height, terrain_los, mobobj_segment_hit, gndobj_segment_hit,
                                      obj3d_shape_record};

namespace {
const char TARGETS_PATH[] = "\\source\\weapons\\targets";

// The line number the fatal report prints for a full pool.
constexpr int POOL_FULL_LINE = 996;

// The shift of the terrain line of sight: dense samples over the first
// eighth, then eighths.
constexpr int32_t LOS_SHIFT = 3;

// One knot in world units per second.
constexpr int32_t KNOT = 432;

// A unit vector along the map's z axis.
constexpr int32_t UNIT = 0x7FFFFFFF;

// A sector is 2^22 units along x or z. HALF_SECTOR, 2^21, is the remainder above which
// target_within_sectors rounds a distance up.
constexpr int32_t SECTOR_SHIFT = 22;
constexpr int32_t HALF_SECTOR = 1 << (SECTOR_SHIFT - 1);

// 1 for a record of kind 1-3; otherwise the fatal error of a query on it.
int32_t kind_checked(const target_record *r, int line)
{
    // This assumes the kinds are numbered in order from TARGET_NONE up to TARGET_POINT. Each query
    // passes its own line so the fatal report names where it was asked.
    if (r->kind == TARGET_NONE) {
        fatal_error("Trying to get data on target of unknown type", TARGETS_PATH, line);
        return 0;
    }
    if (r->kind < TARGET_NONE || r->kind > TARGET_POINT) {
        fatal_error("Trying to get data on target of illegal (%d) type", TARGETS_PATH, line, r->kind);
        return 0;
    }
    return 1;
}

// These casts assume the caller has checked the kind. object is a ground entry for TARGET_GROUND
// and a 3D instance for TARGET_MOBILE.
const gndobj_entry *ground_of(const target_record *r)
{
    return static_cast<const gndobj_entry *>(r->object);
}

const obj_instance *instance_of(const target_record *r)
{
    return static_cast<const obj_instance *>(r->object);
}

drone *drone_owner(const obj_instance *i)
{
    // The result is null for any owner kind other than the one asked for, so callers can try drone
    // and then round in turn.
    return i->owner_kind == OWNER_DRONE ? static_cast<drone *>(i->owner) : nullptr;
}

const weapon_round *round_owner(const obj_instance *i)
{
    return i->owner_kind == OWNER_ROUND ? static_cast<const weapon_round *>(i->owner) : nullptr;
}

// A mobile instance whose owner is neither a drone nor a round.
void unknown_owner(int line)
{
    fatal_error("Mobile instance of unknown type...", TARGETS_PATH, line);
}

int32_t side_of(uint32_t bits)
{
    return (int32_t)((bits & TARGET_SIDE_MASK) >> TARGET_SIDE_SHIFT);
}

void copy3(int32_t out[3], const int32_t in[3])
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

// A fixed point moves along +z with a component of 1, where a ground object's
// direction is the unit vector: kept on purpose.
void point_target_direction(int32_t out[3])
{
    out[0] = 0;
    out[1] = 1;
    out[2] = 0;
}

// The object-type name of a shape as the shape record holds it; "" without a
// record or with a field that is not ended.
const char *shape_name(int32_t shape, int32_t long_name)
{
    // memchr makes sure the name ends inside its field before it is returned as a C string.
    const uint8_t *record = target_world.shape_record(shape);
    if (record == nullptr)
        return "";
    uint32_t offset = long_name != 0 ? SHAPE_REC_LONG_NAME : SHAPE_REC_SHORT_NAME;
    uint32_t size = long_name != 0 ? SHAPE_REC_LONG_NAME_SIZE : SHAPE_REC_SHORT_NAME_SIZE;
    const char *name = reinterpret_cast<const char *>(record + offset);
    return std::memchr(name, 0, size) != nullptr ? name : "";
}

// The exact distance between two world positions.
int32_t distance_between(const int32_t a[3], const int32_t b[3])
{
    // The differences are taken as unsigned so that wrapping does not overflow a signed value.
    return vec_length((int32_t)((uint32_t)b[0] - (uint32_t)a[0]), (int32_t)((uint32_t)b[1] - (uint32_t)a[1]),
                      (int32_t)((uint32_t)b[2] - (uint32_t)a[2]));
}

int32_t sector_gap(int32_t a, int32_t b)
{
    // This is the absolute difference of the sector indices. With a = (5<<22)+10 and b = 3<<22 it
    // is 5-3 = 2.
    int32_t d = (a >> SECTOR_SHIFT) - (b >> SECTOR_SHIFT);
    return d < 0 ? -d : d;
}
} // namespace

target_record *target_alloc()
{
    // The count is raised before the search, so a full pool is caught without scanning, and the
    // count is taken back when the fatal report returns.
    targets_in_use++;
    if (targets_in_use > TARGET_POOL_SIZE) {
        fatal_error("No target slots left", TARGETS_PATH, POOL_FULL_LINE);
        targets_in_use--;
        return nullptr;
    }
    for (int32_t n = 0; n < TARGET_POOL_SIZE; n++) {
        int32_t slot = (target_search_start + n) % TARGET_POOL_SIZE;
        if (target_pool[slot].kind == TARGET_NONE) {
            target_search_start = (slot + 1) % TARGET_POOL_SIZE;
            return &target_pool[slot];
        }
    }
    // None free although the count says there is room: the count is taken
    // back, as the round pool does.
    targets_in_use--;
    return nullptr;
}

// The altitude is stored, but target_get_position reports 0 for a ground target. Only
// target_get_position_ptr exposes the stored value.
target_record *target_new_ground_object(gndobj_entry *object, int32_t x, int32_t z, int32_t altitude)
{
    target_record *r = target_alloc();
    if (r == nullptr)
        return nullptr;
    r->kind = TARGET_GROUND;
    r->object = object;
    r->position[0] = x;
    r->position[1] = z;
    r->position[2] = altitude;
    return r;
}

target_record *target_new_point(const int32_t position[3])
{
    target_record *r = target_alloc();
    if (r == nullptr)
        return nullptr;
    r->kind = TARGET_POINT;
    r->object = nullptr;
    copy3(r->position, position);
    return r;
}

void target_release(target_record *record)
{
    if (record == nullptr)
        return;
    // Mobile records are never cleared or counted here. A drone's is left to the drone, and any
    // other owner is a fatal error.
    if (record->kind == TARGET_MOBILE) {
        int32_t owner = instance_of(record)->owner_kind;
        if (owner == OWNER_DRONE)
            return; // the drone's own record
        if (owner == OWNER_UNKNOWN)
            fatal_error("Weapon targeted on object with unknown user type!", TARGETS_PATH, __LINE__);
        else if (owner == OWNER_ROUND)
            fatal_error("Trying to release weapon round as target, no AMMs thank you!", TARGETS_PATH, __LINE__);
        else
            fatal_error("Weapon targeted on object with illegal user type!", TARGETS_PATH, __LINE__);
        return;
    }
    // Only a record of the pool that is in use is counted back: releasing a
    // free record again, or one held outside the pool, leaves the count.
    bool in_pool = record >= target_pool && record < target_pool + TARGET_POOL_SIZE;
    if (in_pool && record->kind != TARGET_NONE)
        targets_in_use--;
    *record = target_record{};
}

int32_t target_get_position(const target_record *record, int32_t out[3])
{
    if (!kind_checked(record, __LINE__))
        return 0;
    // A mobile target reads its instance's live position, so the result follows the object as it
    // moves.
    if (record->kind == TARGET_MOBILE) {
        const obj_position *p = instance_of(record)->position;
        out[0] = p->x;
        out[1] = p->z;
        out[2] = p->altitude;
    } else {
        copy3(out, record->position);
        if (record->kind == TARGET_GROUND)
            out[2] = 0;
    }
    return 1;
}

const int32_t *target_get_position_ptr(const target_record *record)
{
    if (!kind_checked(record, __LINE__))
        return nullptr;
    // A mobile's pointer is into its live position. The other kinds point at the record's stored
    // position, where a ground target's altitude is not zeroed as it is in target_get_position.
    if (record->kind == TARGET_MOBILE)
        return &instance_of(record)->position->x;
    return record->position;
}

void target_get_direction(const target_record *record, int32_t out[3])
{
    // The vector is zeroed first, so a failed kind check leaves (0,0,0).
    out[0] = out[1] = out[2] = 0;
    if (!kind_checked(record, __LINE__))
        return;
    if (record->kind == TARGET_GROUND) {
        out[1] = UNIT;
    } else if (record->kind == TARGET_POINT) {
        point_target_direction(out);
    } else {
        const obj_instance *i = instance_of(record);
        drone *d = drone_owner(i);
        // For the player's own drone the direction is the player's world velocity, normalised.
        // Other mobiles use row 1 of their axis matrix, the forward axis.
        if (d != nullptr && d == user_drone) {
            models_get_world_velocity(out);
            vec_normalise(out);
        } else {
            const int32_t *forward = i->position->matrix.m[1];
            copy3(out, forward);
        }
    }
}

int32_t target_get_type(const target_record *record)
{
    if (!kind_checked(record, __LINE__))
        return 0;
    if (record->kind == TARGET_GROUND)
        return ground_of(record)->shape;
    if (record->kind == TARGET_MOBILE)
        return instance_of(record)->shape;
    return 0;
}

int32_t target_get_speed(const target_record *record)
{
    if (!kind_checked(record, __LINE__) || record->kind != TARGET_MOBILE)
        return 0;
    const obj_instance *i = instance_of(record);
    if (drone *d = drone_owner(i)) {
        if (d == user_drone)
            return (int32_t)((int64_t)player_airspeed * KNOT);
        return drone_get_speed(d);
    }
    if (const weapon_round *round = round_owner(i))
        return round->speed;
    unknown_owner(__LINE__);
    return 0;
}

int32_t target_is_destroyed(const target_record *record)
{
    // An empty record counts as destroyed before kind_checked runs, so it raises no fatal error.
    if (record->kind == TARGET_NONE)
        return 1;
    if (!kind_checked(record, __LINE__))
        return 1;
    if (record->kind == TARGET_GROUND)
        return ground_of(record)->flags & TARGET_BIT_DESTROYED;
    if (record->kind == TARGET_POINT)
        return 0;
    const obj_instance *i = instance_of(record);
    if (drone_owner(i) != nullptr)
        return (int32_t)(i->state & TARGET_BIT_DESTROYED);
    // A round target is never reported as destroyed. An owner that is neither a drone nor a round
    // is reported fatal and then treated as destroyed.
    if (round_owner(i) != nullptr)
        return 0;
    unknown_owner(__LINE__);
    return 1;
}

int32_t target_get_side(const target_record *record)
{
    if (!kind_checked(record, __LINE__))
        return 0;
    if (record->kind == TARGET_GROUND)
        return side_of(ground_of(record)->flags);
    if (record->kind == TARGET_MOBILE)
        return side_of(instance_of(record)->state);
    return 0;
}

int32_t target_get_class(target_record *record)
{
    // The class is worked out once and cached in the record. An unknown owner returns early and is
    // not cached, so it is worked out again next time.
    if (record->target_class != TARGET_CLASS_UNKNOWN)
        return record->target_class;
    if (!kind_checked(record, __LINE__))
        return TARGET_CLASS_UNKNOWN;
    int32_t c = TARGET_CLASS_SURFACE;
    if (record->kind == TARGET_POINT) {
        int32_t ground = target_world.terrain_height(record->position[0], record->position[1]);
        // A point counts as air whenever its altitude differs from the terrain height beneath it,
        // below ground included.
        c = record->position[2] != ground ? TARGET_CLASS_AIR : TARGET_CLASS_SURFACE;
    } else if (record->kind == TARGET_MOBILE) {
        const obj_instance *i = instance_of(record);
        if (drone *d = drone_owner(i)) {
            int32_t drone_class = drone_get_class(d);
            c = drone_class == 1 || drone_class == 2 ? TARGET_CLASS_AIR : TARGET_CLASS_SURFACE;
        } else if (round_owner(i) != nullptr) {
            c = TARGET_CLASS_AIR;
        } else {
            unknown_owner(__LINE__);
            return TARGET_CLASS_UNKNOWN;
        }
    }
    record->target_class = c;
    return c;
}

int32_t target_is_lased(const target_record *record)
{
    // No kind check is made here; point and empty records are simply not lased.
    if (record->kind == TARGET_GROUND)
        return (ground_of(record)->flags & GNDOBJ_FLAG_LASED) != 0 ? 1 : 0;
    if (record->kind == TARGET_MOBILE) {
        drone *d = drone_owner(instance_of(record));
        return d != nullptr ? drone_is_laser_designated(d) : 0;
    }
    return 0;
}

int32_t target_mobile_check(const target_record *record)
{
    if (!kind_checked(record, __LINE__) || record->kind != TARGET_MOBILE)
        return 0;
    drone *d = drone_owner(instance_of(record));
    return d != nullptr ? drone_is_live_target(d) : 0;
}

const char *target_name(const target_record *record, int32_t long_name)
{
    switch (record->kind) {
    case TARGET_NONE:
        return "No Target";
    case TARGET_GROUND:
        return shape_name(ground_of(record)->shape, long_name);
    case TARGET_MOBILE: {
        const obj_instance *i = instance_of(record);
        if (drone *d = drone_owner(i))
            if (const char *player = drone_player_name(d))
                return player;
        return shape_name(i->shape, long_name);
    }
    case TARGET_POINT:
        return "Fixed point target";
    default:
        return "Illegal target type";
    }
}

int32_t target_same(const target_record *a, const target_record *b)
{
    // The same pointer always matches, even an empty record. Two different empty or illegal
    // records never match.
    if (a == b)
        return 1;
    if (a->kind != b->kind)
        return 0;
    if (a->kind == TARGET_POINT)
        return std::memcmp(a->position, b->position, sizeof a->position) == 0 ? 1 : 0;
    if (a->kind == TARGET_GROUND || a->kind == TARGET_MOBILE)
        return a->object == b->object ? 1 : 0;
    return 0;
}

int32_t target_within_sectors(const target_record *record, const int32_t position[3], int32_t distance)
{
    int32_t at[3];
    if (!target_get_position(record, at))
        return 0;
    // The distance is rounded to whole sectors, up only when the remainder is above half.
    // (3<<22)+2^21+1 gives 4, while (3<<22)+2^21 stays 3. Only x and z are compared, so the area
    // is a square of sectors.
    int32_t d = distance >> SECTOR_SHIFT;
    if ((distance & ((1 << SECTOR_SHIFT) - 1)) > HALF_SECTOR)
        d++;
    return sector_gap(at[0], position[0]) <= d && sector_gap(at[1], position[1]) <= d ? 1 : 0;
}

int32_t target_line_of_sight(const target_record *a, const target_record *b)
{
    int32_t pa[3], pb[3];
    if (!target_get_position(a, pa) || !target_get_position(b, pb))
        return 0;
    return target_segment_clear(pa, pb, a, b);
}

int32_t target_segment_clear(const int32_t pa[3], const int32_t pb[3], const target_record *ra,
                             const target_record *rb)
{
    // Terrain is tested first. The segment tests then ignore a's own mobile instance and a's own
    // ground object, so the looker does not block itself.
    if (!target_world.terrain_los(pa, pb, LOS_SHIFT))
        return 0;
    const gndobj_entry *own_ground = ra->kind == TARGET_GROUND ? ground_of(ra) : nullptr;
    const obj_instance *own_mobile = ra->kind == TARGET_MOBILE ? instance_of(ra) : nullptr;
    const obj_instance *m = target_world.mobobj_segment_hit(pa, pb, own_mobile, nullptr);
    int32_t hit[3] = {0, 0, 0};
    const gndobj_entry *g = target_world.gndobj_segment_hit(pa, pb, hit, own_ground);
    if (m == nullptr && g == nullptr)
        return 1;
    bool target_mobile = rb->kind == TARGET_MOBILE;
    if (m != nullptr) {
        // A mobile hit blocks the view unless it is b's own instance.
        if (!target_mobile || m != instance_of(rb))
            return 0;
        if (g == nullptr)
            return 1;
        const obj_position *p = instance_of(rb)->position;
        int32_t target_at[3] = {p->x, p->z, p->altitude};
        // Both a mobile and a ground object are hit. The view is clear only if the ground hit
        // point is at least as far from pa as the target's live position.
        return distance_between(pa, hit) >= distance_between(pa, target_at) ? 1 : 0;
    }
    // Only a ground object: it hides no mobile target the segment misses.
    if (target_mobile)
        return 1;
    // A ground hit is clear only when it is b's own ground object, so a point target is blocked by
    // any ground object on the segment.
    return rb->kind == TARGET_GROUND && g == ground_of(rb) ? 1 : 0;
}

void target_debug_check(const target_record *record)
{
    // Only drone-owned mobile targets are dumped; all other kinds and owners return without
    // output.
    if (record->kind != TARGET_MOBILE)
        return;
    if (drone *d = drone_owner(instance_of(record)))
        waydebug_dump_drone(d, 0);
}

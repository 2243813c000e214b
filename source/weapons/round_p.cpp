// Arithmetic shared by the round code (see round_p.h).
#include "source/weapons/round_p.h"

#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"

namespace round_p {

void orientation_from_angles(weapon_round *r)
{
    matrix_from_angles((uint32_t)r->heading, (uint32_t)r->pitch, (uint32_t)r->roll, &r->position.matrix);
}

// The squares are taken in doubles so 64-bit components cannot overflow; the result is truncated
// and saturated.
int32_t length64(int64_t dx, int64_t dz, int64_t dalt)
{
    double d = std::sqrt((double)dx * (double)dx + (double)dz * (double)dz + (double)dalt * (double)dalt);
    return truncate_int32(d);
}

void direction_angles(int64_t dx, int64_t dz, int64_t dalt, int32_t *heading, int32_t *pitch)
{
    // atan2_angle takes 32-bit components: longer vectors are halved until
    // they fit, which keeps the direction.
    while (dx > INT32_MAX || dx < -INT32_MAX || dz > INT32_MAX || dz < -INT32_MAX || dalt > INT32_MAX ||
           dalt < -INT32_MAX) {
        dx /= 2;
        dz /= 2;
        dalt /= 2;
    }
    *heading = (int32_t)atan2_angle((int32_t)dx, (int32_t)dz);
    // The horizontal length comes from the halved components, so pitch keeps the ratio.
    int64_t horizontal = length64(dx, dz, 0);
    *pitch = (int32_t)atan2_angle((int32_t)dalt, (int32_t)horizontal);
}

drone *drone_of(const target_record *record)
{
    // Only mobile records with an object can yield a drone, and only when that object's owner is a
    // drone.
    if (record == nullptr || record->kind != TARGET_MOBILE || record->object == nullptr)
        return nullptr;
    const obj_instance *i = static_cast<const obj_instance *>(record->object);
    return i->owner_kind == OWNER_DRONE ? static_cast<drone *>(i->owner) : nullptr;
}

bool is_player_record(const target_record *record)
{
    // Compares addresses with the user drone's own_target; with no user drone it gives false.
    return record != nullptr && user_drone != nullptr && record == &user_drone->own_target;
}

} // namespace round_p

// The player's aircraft's object: the part list of shape 606 for the gear,
// the stores and the gun, and the turning of its moving parts.
#include <cstring>
#include <initializer_list>

#include "library/3dvisual/3dbuild.h"
#include "library/maths/fixed.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/drone/userdr_p.h"
#include "source/sound/stepev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"

namespace {
// Shapes of the list.
constexpr int32_t SHAPE_GEAR_BAY = 1022;
constexpr int32_t SHAPE_MUZZLE_FLASH = 1035;
constexpr int32_t SHAPE_NOSE_LEG = 1096;
constexpr int32_t SHAPE_MAIN_LEGS = 1094;
constexpr int32_t SHAPE_TAIL = 1210;
constexpr int32_t SHAPE_TARGETING_POD_ODD = 1023;
constexpr int32_t SHAPE_TARGETING_POD_EVEN = 1024;

// Appends entries to the list, never beyond its end: entries past it are
// dropped, a skip past it ends at it.
struct part_writer {
    int32_t *parts;
    int32_t n = 0;

    void add(int32_t shape)
    {
        if (n < USERDR_PART_LIST_SIZE)
            parts[n] = shape;
        n++;
    }
    void add_if(int32_t shape)
    {
        if (shape != 0)
            add(shape);
    }
    // Entries left 0.
    void skip(int32_t count)
    {
        if (count > 0)
            n += count;
        if (n > USERDR_PART_LIST_SIZE)
            n = USERDR_PART_LIST_SIZE;
    }
};

const pylon_type &pylon_of(int32_t type)
{
    static const pylon_type none = {0, 0};
    return type >= 0 && type < PYLON_TYPE_COUNT ? pylon_type_table[type] : none;
}

bool slot_holds_pod(int32_t slot)
{
    return sensor_slots[slot].pod_kind > POD_NONE;
}

// The pylon of a sensor slot, then its pod: the targeting pod by the side
// the slot is on.
void pod_entries(part_writer &w, int32_t slot)
{
    const sensor_slot &s = sensor_slots[slot];
    w.add_if(pylon_of(s.pylon_type).shape);
    if (s.pod_kind == POD_TARGETING)
        w.add(slot % 2 ? SHAPE_TARGETING_POD_ODD : SHAPE_TARGETING_POD_EVEN);
    else
        w.add(pod_type_get(s.pod_kind).shape);
}

// The pylons of a station, then a shape per store slot.
void station_entries(part_writer &w, int32_t station)
{
    const weapon_station &s = weapon_stations[station];
    w.add_if(pylon_of(s.single_pylon_type).shape);
    const pylon_type &pylon = pylon_of(s.pylon_type);
    w.add_if(pylon.shape);
    int32_t n = pylon.capacity;
    if (s.weapon_type == 0 || !weapon_type_valid(s.weapon_type)) {
        w.add(0);
        w.skip(n);
        return;
    }
    const winfo_row &info = weapon_info[s.weapon_type];
    for (int32_t i = 0; i < n; i++) {
        int32_t rounds = s.slots != nullptr ? s.slots[i].rounds : 0;
        if (info.pod_shape != 0) {
            w.add(info.pod_shape);
            if (s.weapon_type == WEAPON_GUN_POD && burst_fired_last)
                w.add(SHAPE_MUZZLE_FLASH);
            else
                w.skip(info.variant_slots);
        } else if (rounds > 0 || s.weapon_type == WEAPON_GUN_POD) {
            w.add(info.round_shape);
            if (info.alt_shape_flag)
                w.add(info.alt_shape);
            else
                w.skip(info.variant_slots);
        } else {
            w.add(0);
        }
    }
}

// A pod slot's entries when it holds a pod, else the station's.
void pod_or_station(part_writer &w, int32_t slot, int32_t station)
{
    if (slot_holds_pod(slot))
        pod_entries(w, slot);
    else
        station_entries(w, station);
}

bool gear_legs_out()
{
    return gear_state == GEAR_LOWERING || gear_state == GEAR_DOWN || gear_state == GEAR_RAISING;
}

obj_instance *child_of(obj_instance *node, int32_t index)
{
    if (node == nullptr || node->children == nullptr || index < 0 || index >= node->child_count)
        return nullptr;
    return node->children[index];
}

// The part turns by r in its own axes: its placement becomes r x the
// placement it was built with.
void part_turn(obj_instance *part, const matrix3 &r)
{
    if (part == nullptr || part->local == nullptr)
        return;
    matrix_multiply(&r, &part->local->matrix, &part->local->matrix);
}

// Rotation about the second (y) axis.
void rotation_y(uint32_t angle, matrix3 *out)
{
    matrix_from_angles_yx(0, angle, out);
}

// Rotation by angle about the axis that the first (x) or third (z) axis
// becomes when turned by tilt about the other.
void rotation_tilted(uint32_t angle, int32_t axis, uint32_t tilt, matrix3 *out)
{
    matrix3 turn;
    int32_t u[3];
    if (axis == 0) {
        const int32_t x[3] = {0x7FFFFFFF, 0, 0};
        matrix_rotation_z(tilt, &turn);
        matrix_apply(&turn, x, u);
    } else {
        const int32_t z[3] = {0, 0, 0x7FFFFFFF};
        matrix_rotation_x(tilt, &turn);
        matrix_apply(&turn, z, u);
    }
    matrix_from_axis_angle(u, angle, out);
}
} // namespace

int32_t userdr_build_part_list(int32_t parts[USERDR_PART_LIST_SIZE])
{
    std::memset(parts, 0, sizeof(int32_t) * USERDR_PART_LIST_SIZE);
    part_writer w{parts};
    w.add(gear_state != GEAR_UP ? SHAPE_GEAR_BAY : 0);
    pod_entries(w, 1);
    pod_entries(w, 2);
    w.add(gun_fired_last ? SHAPE_MUZZLE_FLASH : 0);
    pod_or_station(w, 0, 0);
    w.add(gear_legs_out() ? SHAPE_NOSE_LEG : 0);
    w.add(gear_legs_out() ? SHAPE_MAIN_LEGS : 0);
    pod_or_station(w, 5, 1);
    pod_or_station(w, 3, 3);
    station_entries(w, 5);
    pod_or_station(w, 6, 2);
    pod_or_station(w, 4, 4);
    station_entries(w, 6);
    station_entries(w, 7);
    station_entries(w, 8);
    w.add(SHAPE_TAIL);
    return w.n < USERDR_PART_LIST_SIZE ? w.n : USERDR_PART_LIST_SIZE;
}

void userdr_turn_gear_parts(obj_instance *root)
{
    matrix3 r;
    rotation_y((uint32_t)gear_door_pos, &r);
    part_turn(child_of(child_of(root, USERDR_PART_NOSE_GEAR), 1), r);
    part_turn(child_of(root, 8), r);
    rotation_y(0u - (uint32_t)gear_door_pos, &r);
    part_turn(child_of(root, 6), r);
    if (gear_state == GEAR_UP)
        return;
    rotation_tilted((uint32_t)gear_leg_pos, 0, (uint32_t)USERDR_LEG_TILT, &r);
    for (int32_t leg : {USERDR_PART_LEFT_GEAR, USERDR_PART_RIGHT_GEAR}) {
        part_turn(child_of(root, leg), r);
        part_turn(child_of(child_of(root, leg), 0), r);
    }
}

void userdr_turn_airbrake_parts(obj_instance *root)
{
    obj_instance *brake = child_of(root, 19);
    matrix3 out, in;
    matrix_rotation_x((uint32_t)airbrake_angle, &out);
    matrix_rotation_x(0u - (uint32_t)airbrake_angle, &in);
    for (int32_t i = 0; i < 4; i++)
        part_turn(child_of(brake, i), i % 2 ? in : out);
}

void userdr_turn_surfaces(obj_instance *root)
{
    matrix3 r;
    rotation_tilted((uint32_t)userdr_yaw_angle, 2, (uint32_t)USERDR_RUDDER_TILT, &r);
    part_turn(child_of(root, 22), r);
    matrix_rotation_x((uint32_t)userdr_pitch_angle, &r);
    part_turn(child_of(root, 20), r);
    part_turn(child_of(root, 21), r);
    matrix_rotation_x((uint32_t)userdr_roll_angle, &r);
    part_turn(child_of(child_of(root, 16), 0), r);
    matrix_rotation_x(0u - (uint32_t)userdr_roll_angle, &r);
    part_turn(child_of(child_of(root, 15), 0), r);
}

obj_instance *userdr_part(obj_instance *root, int32_t index)
{
    return child_of(root, index);
}

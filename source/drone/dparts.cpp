// A drone's object by its object type: the part lists that give aircraft
// their landing gear and soldiers their weapons, the gear model that takes
// the gear up in the air and down near the ground, and the class, soldier
// state, carrier deck and weapons that follow the type.
#include <algorithm>
#include <cstddef>

#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/dworld.h"
#include "source/drone/objtype.h"

namespace {

// A part list: up to five entries from index first on, the rest 0.
constexpr int32_t PART_LIST_GIVEN = 5;
struct part_list {
    int32_t first;
    int32_t parts[PART_LIST_GIVEN];
};

// The types a row is for (unused places 0).
using type_set = int32_t[3];

// The list a type is built with, and whether it shows landing gear.
struct part_list_row {
    type_set types;
    part_list list;
    bool gear;
};
constexpr part_list_row part_lists[] = {
    {{3}, {0, {1217, 1214, 1219}}, true},
    {{99}, {0, {862}}, false},
    {{222, 990}, {0, {859}}, true},
    {{225}, {0, {1228, 1231, 1229}}, true},
    {{228}, {0, {1192, 1195, 1194}}, true},
    {{231, 1232}, {0, {0, 0, 1215}}, true},
    {{234}, {0, {1199, 1197, 1198}}, true},
    {{237}, {0, {858}}, true},
    {{453}, {0, {1226, 1224, 1225}}, true},
    {{606}, {15, {1034}}, false},
    {{607}, {0, {614, 0, 620}}, false},
    {{640, 743, 984}, {0, {0}}, false},
    {{852, 966}, {0, {981}}, false},
    {{916, 919}, {0, {707, 979}}, false},
    {{917, 920}, {0, {869, 870}}, false},
    {{918, 921}, {0, {787}}, false},
    {{932}, {0, {958, 964}}, true},
    {{987}, {0, {929, 979}}, false},
    {{988}, {0, {974}}, false},
    {{989}, {0, {971}}, false},
    {{1038, 1085}, {0, {1042, 1044, 1043}}, true},
    {{1056}, {0, {1061, 1063, 1064, 1062, 1065}}, true},
    {{1066}, {0, {1069, 1068, 1072}}, true},
    {{1145}, {0, {1156, 1153}}, true},
};

// The lists of the gear taken up, for eight types parts 0-2 all 0. The MI 24
// of type 222 has none: in the air it keeps its gear shown (990, the same
// helicopter, takes 1009).
struct gear_up_row {
    int32_t types[8];
    part_list list;
};
constexpr gear_up_row gear_up_lists[] = {
    {{3, 225, 228, 234, 453, 1038, 1066, 1085}, {0, {0, 0, 0}}},
    {{231, 1232}, {0, {0, 0, 1209}}},
    {{237}, {0, {0}}},
    {{932}, {0, {944, 947}}},
    {{990}, {0, {1009}}},
    {{1056}, {0, {0, 0, 0, 0, 0}}},
    {{1145}, {0, {0, 1152}}},
};

// The Z44 drones' gear down: every time the gear model lowers it, and when
// the type is set outside leader-and-wingman games.
constexpr int32_t Z44_DRONE = 231, Z44_WINGMAN = 1232;
constexpr part_list z44_gear_down = {0, {0, 0, 1215}};
constexpr part_list z44_gear_hidden = {0, {0, 0, 0}};

// The soldier state a type makes.
enum class soldier_kind { none, soldier, crew, plain };
soldier_kind soldier_kind_of(int32_t type)
{
    switch (type) {
    case 640: case 743: case 916: case 917: case 918: case 919: case 920: case 921: case 984: case 987:
    case 988: case 989:
        return soldier_kind::soldier;
    case 852: case 966:
        return soldier_kind::crew;
    case 1013:
        return soldier_kind::plain;
    default:
        return soldier_kind::none;
    }
}

// Airborne above 90 ft or above 180 knots (fixed-wing), 60 knots (others).
constexpr int32_t GEAR_ALTITUDE = 23040;
constexpr int32_t GEAR_SPEED_FIXED_WING = 77760;
constexpr int32_t GEAR_SPEED_OTHER = 25920;

template <size_t N> bool names(const int32_t (&types)[N], int32_t type)
{
    return type != 0 && std::find(types, types + N, type) != types + N;
}

const part_list_row *part_list_of(int32_t type)
{
    for (const part_list_row &row : part_lists)
        if (names(row.types, type))
            return &row;
    return nullptr;
}

const part_list *gear_up_list_of(int32_t type)
{
    for (const gear_up_row &row : gear_up_lists)
        if (names(row.types, type))
            return &row.list;
    return nullptr;
}

bool z44_drone_type(int32_t type)
{
    return type == Z44_DRONE || type == Z44_WINGMAN;
}

// In leader-and-wingman games a Z44 drone is built without its gear part,
// though its gear counts as shown; the gear model gives it the part later.
bool z44_drone_built_without_gear(int32_t type)
{
    return z44_drone_type(type) && game_mode == GAME_LEADER_WINGMAN;
}

// The drone's object built again as the type with the list.
void object_rebuild(drone *d, int32_t type, const part_list *list)
{
    int32_t parts[DRONE_PART_LIST_SIZE] = {};
    if (list != nullptr) {
        for (int32_t i = 0; i < PART_LIST_GIVEN; i++)
            parts[list->first + i] = list->parts[i];
    }
    drone_object_rebuild(d, type, parts);
}

void side_shape_write(drone *d)
{
    uint32_t shown = objtype_side_specific(d->object.shape, d->task_of->side) ? (uint32_t)DRONE_OBJECT_SIDE_SHAPE : 0u;
    d->object.state = (d->object.state & ~DRONE_OBJECT_SIDE_SHAPE) | shown;
}

void soldier_state_create(drone *d, int32_t type)
{
    // A state made for an earlier type goes first.
    drone_free_soldier(d);
    switch (soldier_kind_of(type)) {
    case soldier_kind::soldier:
        drone_world.human_state_create_soldier(d);
        break;
    case soldier_kind::crew:
        drone_world.human_state_create_crew(d);
        break;
    case soldier_kind::plain:
        drone_world.human_state_create_plain(d);
        break;
    case soldier_kind::none:
        break;
    }
}

bool airborne(const drone *d)
{
    int32_t speed_limit = d->drone_class == DRONE_CLASS_FIXED_WING ? GEAR_SPEED_FIXED_WING : GEAR_SPEED_OTHER;
    return d->position.altitude > GEAR_ALTITUDE || d->speed > speed_limit;
}
} // namespace

void drone_object_rebuild(drone *d, int32_t shape, const int32_t parts[DRONE_PART_LIST_SIZE])
{
    const obj3d_part_list built = {parts, DRONE_PART_LIST_SIZE};
    drone_world.free_instance(&d->object);
    drone_world.build_instance(shape, &d->object, &d->position, &built);
    d->object.shape = shape;
    d->object.position = &d->position;
    d->object.owner_kind = OWNER_DRONE;
    d->object.owner = d;
}

void drone_set_object_type(drone *d, int32_t type)
{
    if (!objtype_check(type))
        return;
    const part_list_row *row = part_list_of(type);
    const part_list *list = row != nullptr ? &row->list : nullptr;
    if (z44_drone_built_without_gear(type))
        list = &z44_gear_hidden;
    if (row != nullptr && row->gear)
        d->flags |= DRONE_FLAG_GEAR_SHOWN;
    object_rebuild(d, type, list);
    soldier_state_create(d, type);
    side_shape_write(d);
    drone_set_class(d, type);
    if (d->drone_class == DRONE_CLASS_SHIP)
        drone_world.ship_register(d);
    drone_load_weapons(d);
}

void drone_set_class(drone *d, int32_t type)
{
    if (objtype_check(type))
        d->drone_class = objtype_class(type);
}

void drone_update_gear_model(drone *d)
{
    int32_t type = d->object.shape;
    if (airborne(d)) {
        if (d->flags & DRONE_FLAG_GEAR_SHOWN) {
            if (const part_list *up = gear_up_list_of(type))
                object_rebuild(d, type, up);
            d->flags &= ~(uint32_t)DRONE_FLAG_GEAR_SHOWN;
        }
    } else if (!(d->flags & DRONE_FLAG_GEAR_SHOWN)) {
        const part_list_row *row = part_list_of(type);
        if (z44_drone_type(type))
            object_rebuild(d, type, &z44_gear_down);
        else if (row != nullptr)
            object_rebuild(d, type, &row->list);
        d->flags |= DRONE_FLAG_GEAR_SHOWN;
    }
    side_shape_write(d);
}

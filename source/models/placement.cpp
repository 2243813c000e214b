// Placing the aircraft at a new state: restarts, the autoland's hand-back,
// the carrier start; and the front end's weather names.
#include <cstdio>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/mobobjs.h"
#include "library/maths/fixed.h"
#include "library/maths/matrix.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/drone/ship.h"
#include "source/models/model_p.h"
#include "source/models/models.h"
#include "source/models/touchdown.h"

const char *const weather_names[4] = {"Clear", "Overcast", "Light Fog", "Thick Fog"};
const char *const wind_direction_names[8] = {"North", "North-East", "East",       "South-East",
                                             "South", "South-West", "West", "North-West"};

namespace {

constexpr int32_t RESTART_SPEED = 86400; // 200 knots, world units per second

// Scratch text of the restart; nothing shows it.
char restart_text[64];

} // namespace

void models_set_state(const int32_t position[3], int32_t heading, int32_t pitch, int32_t roll, int32_t speed,
                      int32_t climb_speed, int32_t reheat_percent)
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    if (!models_collective_control())
        fm.controls.power = 0.0;
    if (reheat_percent != 0) {
        fm.controls.reheat = reheat_percent * 0.01;
        fm.engine.spool = 0.99;
    } else {
        fm.controls.reheat = 0.0;
        fm.engine.spool = 0.8;
    }
    axes_world_to_model(position, s.position);
    s.heading = axes_angle_to_radians(heading);
    s.pitch = axes_angle_to_radians(pitch);
    s.roll = axes_angle_to_radians(roll);
    s.velocity[0] = speed / 256.0;
    s.velocity[1] = 0.0;
    s.velocity[2] = -climb_speed / 256.0;
    for (int32_t i = 0; i < 3; i++) {
        s.rate[i] = 0.0;
        s.ned_velocity[i] = 0.0;
        s.velocity_dot[i] = 0.0;
        s.rate_dot[i] = 0.0;
    }
    quaternion_from_euler(s.quaternion, s.roll, s.pitch, s.heading);
    for (int32_t i = 0; i < 4; i++)
        s.quaternion_dot[i] = 0.0;
    quaternion_to_matrix(fm.body_matrix, s.quaternion);
    // The aircraft jumped: the next collision test is of the new point, not
    // of the way from the old one (see docs/choices.md).
    fm.collision_point_only = 1;
}

void models_reposition(int32_t x, int32_t z, int32_t altitude)
{
    std::snprintf(restart_text, sizeof restart_text, "restarting user at %d, %d, %d", x, z, altitude);
    const int32_t position[3] = {x, z, altitude};
    models_set_state(position, 0, 0, 0, RESTART_SPEED, 0, cockpit_data.reheat);
    models_check_id_for("reposition");
}

void models_place_player(int32_t x, int32_t z, int32_t altitude)
{
    drone *carrier = nullptr;
    if (user_drone && (drone_get_flags(user_drone) & DRONE_FLAG_ON_DECK))
        carrier = ship_carrier_of_user(user_drone);
    const obj_position *parent = carrier ? drone_get_position(carrier) : nullptr;
    const obj_position *local = player_object ? player_object->local : nullptr;
    if (!parent || !local) {
        models_move_player(x, z, altitude);
        return;
    }
    // On the deck: the placement relative to the carrier, turned into the
    // world.
    const matrix3 &m = parent->matrix;
    matrix_multiply(&local->matrix, &m, &player_position->matrix);
    const int32_t offset[3] = {local->x, local->z, local->altitude};
    const int32_t base[3] = {parent->x, parent->z, parent->altitude};
    int32_t world[3];
    for (int32_t i = 0; i < 3; i++)
        world[i] = view3d_add(base[i], fixed_reduce(fixed_product(offset[0], m.m[0][i]) +
                                                    fixed_product(offset[1], m.m[1][i]) +
                                                    fixed_product(offset[2], m.m[2][i])));
    models_move_player(world[0], world[1], world[2]);
}

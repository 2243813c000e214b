// The player's aircraft as a drone: what its modules share.
#pragma once
#include <cstdint>

struct obj_instance;

// One degree as a binary angle.
constexpr int32_t USERDR_DEGREE = 11930465;

// Parts of shape 606 (children of the object).
enum : int32_t {
    USERDR_PART_NOSE_GEAR = 1,
    USERDR_PART_LEFT_GEAR = 5,
    USERDR_PART_RIGHT_GEAR = 7
};

// The fixed tilts of the axes the gear legs and the rudder turn about.
constexpr int32_t USERDR_LEG_TILT = -29 * USERDR_DEGREE;
constexpr int32_t USERDR_RUDDER_TILT = 30 * USERDR_DEGREE;

// A child of an object, or null when it has none at that index.
obj_instance *userdr_part(obj_instance *root, int32_t index);
// Turn the parts of a freshly built object: the gear doors and legs by the
// gear positions, the air-brake panels by its angle, and the rudder,
// elevators and ailerons by the control-surface angles.
void userdr_turn_gear_parts(obj_instance *root);
void userdr_turn_airbrake_parts(obj_instance *root);
void userdr_turn_surfaces(obj_instance *root);

// Drone weapon firing: the shot of a computer-controlled shooter (a drone,
// its gunner or a ground unit) - whether the weapon reaches and bears on the
// target, where to aim, the launch - and the pauses between shots and
// before a reaction.
#pragma once
#include <cstdint>

struct drone;
struct target_record;
struct weapon_round;

// Results of drone_fire_weapon.
enum : int32_t { DRONE_FIRE_BLOCKED = -1, DRONE_FIRE_NOT_NOW = 0, DRONE_FIRE_LAUNCHED = 1 };

// The shooter fires the weapon type at the target: DRONE_FIRE_LAUNCHED with
// the active round in *round, DRONE_FIRE_NOT_NOW when the shot is not
// possible now (out of reach, out of the launcher's limits, a full pool),
// DRONE_FIRE_BLOCKED when the aim point lies outside the world or the line
// of fire is blocked. A type outside 0..108 never fires.
int32_t drone_fire_weapon(target_record *shooter, target_record *target, int32_t type, drone *shooter_drone,
                          weapon_round **round);
// Ticks until the shooter may fire the type again, after `shots` shots.
int32_t drone_fire_interval(int32_t type, int32_t shots, target_record *target);
// Ticks before a shooter reacts; kind 1 takes the hardest skill's delay.
int32_t drone_reaction_delay(int32_t kind);

// The launcher limits of a type (binary angles): the azimuth limit (-1 for
// none) and the elevation window, held to +-90 degrees.
struct launcher_limits {
    int64_t azimuth;
    int64_t elevation_min, elevation_max;
};
launcher_limits drone_launcher_limits(int32_t type);
// A 64-bit difference vector (changed in place) as a 1.31 unit vector.
void drone_unit_vector(int64_t v64[3], int32_t out[3]);
// The light level of the scene: 0 at full night.
int32_t drone_scene_light();

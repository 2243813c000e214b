// The damage code's private pieces, shared by its files.
#pragma once
#include <cstdint>

struct drone;
struct gndobj_entry;
struct obj_instance;
struct shape_header;
struct weapon_round;

// The drone that owns a mobile object (owner kind 1), else null.
drone *damage_owner_drone(const obj_instance *object);
// The drone behind a round's launcher record (a mobile owned by a drone).
drone *damage_launcher_drone(const weapon_round *round);
// 1 when the round was fired by the player's own aircraft.
int32_t damage_by_player(const weapon_round *round);
// The explosions of a hit, a destroyed object or a blast: size in world
// units; the velocity (or null) of a moving object; the ground object
// whose footprint spreads a large explosion (or null); the object type whose
// infantry leaves no ground mark.
void damage_explosion(const int32_t centre[3], int32_t size, const weapon_round *round, const int32_t *velocity,
                      const gndobj_entry *footprint, int32_t object_type);
// The explosion sound of a given size heard at the camera.
void damage_explosion_sound(const int32_t position[3], int32_t size);
// The explosion sound's volume for a distance and size (10..63).
int32_t damage_explosion_volume(double distance, int32_t size);
// Infantry types: no ground mark under their explosion.
int32_t damage_is_infantry(int32_t type);

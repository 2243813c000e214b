// Round launch: the four routines through which every shooter puts a round
// into the pool, the common placement of a new round (its 3D object, speed,
// velocity and orientation), round_launched, which makes it active and plays
// its launch sound, and where a sound is heard from.
//
// Every launch routine refuses a launch point with x or z off the map (null,
// no slot taken) and returns null when the pool is full. The new round is not
// yet active: the caller passes it to round_launched.
#pragma once
#include <cstdint>

struct drone;
struct obj_position;
struct target_record;
struct weapon_round;

// Gun rounds, unguided rockets, anti-aircraft fire.
weapon_round *round_launch_ballistic(int32_t type, const obj_position *from, target_record *launcher,
                                     drone *launcher_drone);
// Missiles and guided bombs: a copy of the target (when given) and the laser
// designator (may be null).
weapon_round *round_launch_guided(int32_t type, const obj_position *from, target_record *launcher,
                                  target_record *designator, const target_record *target, drone *launcher_drone);
// Indirect fire (class 3): lands near the aim point after its flight time.
weapon_round *round_launch_shell(int32_t type, const int32_t aim[3], target_record *launcher);
// Bombs, dispensers, jettisoned stores, decoys and submunitions: the round
// falls or drifts from the launcher; the drop value (a decoy's sink rate) is
// kept in the round.
weapon_round *round_launch_drop(int32_t type, const obj_position *from, target_record *launcher, int32_t drop,
                                drone *launcher_drone);
// Makes the round active (null passes through) and plays its launch sound.
weapon_round *round_launched(weapon_round *round);

// Velocity factors of the falling kinds, by class and stage: the velocity is
// turned into a unit vector and, for those kinds, scaled to the launch speed
// times the factor.
void round_set_velocity(weapon_round *round);
// The round's 3D object rebuilt from its shape with one variant part (0 none).
void round_set_shape(weapon_round *round, int32_t shape, int32_t variant);
// The motor effect variant of the round's type on and off (nothing for a type
// without one).
void round_motor_effect_on(weapon_round *round);
void round_motor_effect_off(weapon_round *round);

// The speed a submunition leaves with: the opening cluster bomb's speed.
extern int32_t submunition_speed;
// The aim offset of a type-18 round (0 or 840 units in z), drawn at launch.
extern int32_t guided_aim_offset;
// Launches of the every-third-sound types so far (never reset).
extern int32_t launch_sound_counter;

// The loudness (5-63) and the pan (0-0x10000, 0x8000 centre) of a sound at a
// world position (x, z, altitude), heard at the camera.
int32_t sound_volume_at(const int32_t *position);
int32_t sound_pan_at(const int32_t *position);

// Damage and the player's system failures.
#pragma once
#include <cstdint>

struct drone;
struct gndobj_entry;
struct obj_instance;
struct weapon_round;

enum : int32_t { FAILURE_FLAG_BYTES = 5 };

// Failure bits: byte and bit.
enum : uint8_t {
    FAILURE_FUEL_LOW_BYTE = 0, FAILURE_FUEL_LOW_BIT = 0x20,
    FAILURE_FUEL_LEAK_BYTE = 0, FAILURE_FUEL_LEAK_BIT = 0x40,
    FAILURE_AIRBRAKE_BYTE = 2, FAILURE_AIRBRAKE_BIT = 0x01, // "Air Brake Jammed"
    FAILURE_FLAPS_BYTE = 2, FAILURE_FLAPS_BIT = 0x08,
    FAILURE_ENGINE_DAMAGE_BYTE = 2, FAILURE_ENGINE_DAMAGE_BIT = 0x20,
    FAILURE_ENGINE_FIRE_BYTE = 2, FAILURE_ENGINE_FIRE_BIT = 0x80,
    FAILURE_AFTERBURNER_BYTE = 3, FAILURE_AFTERBURNER_BIT = 0x08,
    FAILURE_SURFACES_BYTE = 3, FAILURE_SURFACES_BIT = 0x40,
    FAILURE_RADIO_BYTE = 3, FAILURE_RADIO_BIT = 0x80,
    FAILURE_GEAR_BYTE = 4, FAILURE_GEAR_BIT = 0x02, // "Gear Jammed"
    FAILURE_GUN_BYTE = 1, FAILURE_GUN_BIT = 0x08,
    FAILURE_HUD_BYTE = 1, FAILURE_HUD_BIT = 0x40,
    FAILURE_RECON_POD_BYTE = 4, FAILURE_RECON_POD_BIT = 0x01
};

// The player's failed systems: a set bit is a failed system.
extern uint8_t failure_flags[FAILURE_FLAG_BYTES];
// Set: the player's aircraft takes no failures and cannot die.
extern int32_t player_invulnerable;

// Destroys a mobile object or drone and credits the killer (round or none).
void damage_mobile(obj_instance *object, weapon_round *round);
// Destroys a ground object at a position and credits the killer (round or
// none).
void damage_ground_object(gndobj_entry *object, const int32_t position[3], weapon_round *round);

// Failure bits the cockpit reads: byte and bit.
enum : uint8_t {
    FAILURE_OBSTACLE_BYTE = 1, FAILURE_OBSTACLE_BIT = 0x10,      // the obstacle lamp's failure
    FAILURE_ELECTRIC_BYTE = 2, FAILURE_ELECTRIC_BIT = 0x02,      // "Electric Fail"
    FAILURE_THREAT_WARN_BYTE = 2, FAILURE_THREAT_WARN_BIT = 0x04,
    FAILURE_FIRE_BYTE = 2, FAILURE_FIRE_BITS = 0xa0,             // engine fire and engine damage
    FAILURE_ECM_BYTE = 3, FAILURE_ECM_BIT = 0x02,
    FAILURE_HYDRAULIC_BYTE = 3, FAILURE_HYDRAULIC_BIT = 0x40,
    FAILURE_HSI_BYTE = 4, FAILURE_HSI_BIT = 0x10
};
// The game_time of an electric failure, in both stamps.
extern int32_t electric_fail_time[2];
// The 32-bit word after the failure bytes.
extern int32_t failure_word;
// The friendly-fire counter (the first friendly kill is silent, the next
// ones cycle through four calls) and the damage the failure check last
// judged.
extern int32_t friendly_fire_count;
extern int32_t failure_damage_remembered;

// The round's hits, handed over by the impact code. A round struck a mobile
// object, or a ground object at a point; the blast centre is where the round
// burst.
void damage_mobile_hit(obj_instance *object, weapon_round *round, const int32_t centre[3]);
void damage_ground_hit(gndobj_entry *object, const int32_t point[3], weapon_round *round, const int32_t centre[3]);
// A round burst at a point without striking anything (ground impact,
// proximity burst, a shell landing).
void damage_blast(const int32_t point[3], weapon_round *round);

// Destroys a ground object without a killer (network kills): the kind goes
// to the debriefing.
void damage_ground_object_kill(gndobj_entry *object, const int32_t position[3], int32_t kind);
// Destroys a drone's object without crediting anyone (soldiers, network).
void damage_drone(drone *d, int32_t kind);
// The damage a round bursting at a distance (world units) does to an object
// type: nothing beyond twice the blast radius; a hit roll inside the
// radius reduced by armour; fixed random amounts in the player-versus-player
// modes; an enemy shooter's damage scaled by the enemy skill.
int32_t damage_amount(int32_t object_type, weapon_round *round, int64_t distance);

// The player's drone took damage (its new total): failures are drawn from
// the rise since the last judged damage.
void failure_check(int32_t damage);
// Draws one failure for a severity offset x (about -1..1) and a damage rise.
void failure_pick(double x, int32_t rise);

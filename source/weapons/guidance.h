// Missile guidance and decoys: once per step for every guided round, which
// record its seeker follows - the real target, a chaff or flare decoy dropped
// by that target, or nothing. Laser rounds need a designator near enough the
// target, radar rounds terrain line of sight and can be decoyed by chaff,
// infra-red rounds see only aircraft, can be decoyed by flares and are
// blinded by cloud. A lured seeker may return to the real target.
#pragma once
#include <cstdint>

struct target_record;
struct weapon_round;

// The record a guided round (class 2) homes on, or null: its own target
// copy, or for a laser round whose designator is a drone's object and whose
// target is not lit, that drone's current target. A record of kind 0 gives
// null.
target_record *round_guided_target(weapon_round *round);
// Runs the guidance on round_guided_target; returns that record for type 27,
// for the others the round's aim when set and not of kind 0, else null.
const target_record *round_seek(weapon_round *round);
// Updates aim, tracking, decoyed and next_check. A laser round without a
// designator is fatal "Laser guided missile with no designator", a guidance
// outside 1-3 "Missile has undefined/illegal guidence type".
void round_guidance(weapon_round *round, target_record *target);
// 1 when the round is fooled this time (decoyed, or loses its lock), else 0.
int32_t round_decoy_roll(weapon_round *round);
// 1 while the target (a drone) has chaff, or flares, out; 0 for other kinds
// and for flare and chaff rounds. A target that is another weapon round is
// fatal "Weapon targeted on another weapon! How'd that happen?"; an object of
// no known owner "Weapon targeted on object with unknown user type!", of any
// other owner "Weapon targeted on object with illegal user type!".
int32_t target_chaff_active(const target_record *target);
int32_t target_flares_active(const target_record *target);

// The war model tests' stand-ins for the drone weapons, the threat grid and
// the sensors: the linker sends the war model's calls here (see the tests'
// CMake list), and they record and answer from war_log.
#include "war_fixture.h"

#include "source/drone/dweapon.h"

extern "C" {

void __wrap__Z10drone_fireP5drone(drone *d)
{
    war_log.calls.push_back({"fire", d, d->target, {}});
}

int32_t __wrap__Z17drone_pick_weaponP5drone(drone *)
{
    return war_log.pick_weapon;
}

void __wrap__Z15drone_destroyedP5drone(drone *d)
{
    d->destroyed = 1;
    war_log.calls.push_back({"destroyed", d, nullptr, {}});
}

void __wrap__Z17drone_target_seenP5droneP13target_record(drone *d, target_record *by)
{
    war_log.calls.push_back({"seen", d, by, {}});
}

int32_t __wrap__Z20drone_reaction_delayi(int32_t kind)
{
    war_log.calls.push_back({"reaction delay", nullptr, nullptr, {kind}});
    return war_log.reaction_delay;
}

int32_t __wrap__Z18drone_target_rangeP5drone(drone *)
{
    return war_log.target_range;
}

int32_t __wrap__Z21drone_attack_distanceP5drone(drone *)
{
    return war_log.attack_distance;
}

int32_t __wrap__Z20drone_next_fire_timeP5drone(drone *)
{
    return war_log.next_fire;
}

void __wrap__Z24drone_set_next_fire_timeP5dronei(drone *, int32_t tick)
{
    war_log.next_fire = tick;
}

void __wrap__Z12threat_buildiiP13target_record(int32_t sx, int32_t sz, target_record *threat)
{
    war_log.calls.push_back({"threat", threat, nullptr, {sx, sz}});
}

void __wrap__Z17threat_update_oneP13target_record(target_record *t)
{
    war_log.calls.push_back({"threat display", t, nullptr, {}});
}

} // extern "C"

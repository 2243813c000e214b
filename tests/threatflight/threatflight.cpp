// threatflight: Israel's air quick start as the front end loads it (the
// mission loader, the invulnerable player), flown headless on the
// program's clock while the enemy's MiG-29s come for the player. The run
// prints what the threat warning made of them: the first update that filed
// an aircraft and in which slot, the air-threat lamp, the clock calls, the
// first missile filed towards the player and its inner sector, and the
// start of the missile warning tone.
//   threatflight --script FILE --hash
#include <cstdio>

#include "library/config/libinit.h"
#include "library/system/exit.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/menus/takeoff.h"
#include "source/models/models.h"
#include "source/radar/threat_p.h"
#include "source/weapons/rounds.h"
#include "tools/flightrun/quickflight.h"
#include "tools/flightrun/traffic.h"

namespace {

int32_t air_lamp_at = -1, clock_calls = 0, missiles_filed = 0, tones = 0, filed_at = -1;

int threatflight_game(int, char **)
{
    library_init("z44.rop");
    quickflight_start_up();
    quickflight_open(TRAFFIC_ZONE_FOLDER);
    quickflight_quick_start(TRAFFIC_WAR_ZONE, QUICKSTART_AIR);
    flight_thread();
    std::printf("clock calls %d, missiles filed %d, missile tones %d\n", clock_calls, missiles_filed, tones);
    std::printf("flight ended: reason %d, game time %d, frames %d\n", flight_end_reason, game_time, frame_count);
    exit_process(0);
}

} // namespace

int main(int argc, char **argv) { return quickflight_main(argc, argv, threatflight_game, "threatflight"); }

// The threat warning's calls seen on their way (linked with --wrap, see
// tests/CMakeLists.txt).
extern "C" {
void __real__Z21threat_warning_updatev();
void __wrap__Z21threat_warning_updatev()
{
    __real__Z21threat_warning_updatev();
    if (filed_at < 0) {
        for (int32_t s = 0; s < THREAT_SLOTS && threat_slots != nullptr; s++) {
            for (const threat_entry *e = threat_slots[s].head; e != nullptr; e = e->next) {
                if (e->threat_class != THREAT_CLASS_AIRCRAFT || !e->visible || filed_at >= 0)
                    continue;
                filed_at = game_time;
                std::printf("game time %d: aircraft type %d visible in slot %d, priority %d\n", game_time,
                            target_get_type(e->target), s, e->priority);
            }
        }
    }
    if (air_lamp_at < 0 && (avionics_lamps & AVIONICS_LAMP_AIR_THREAT)) {
        air_lamp_at = game_time;
        std::printf("game time %d: air-threat lamp lit, lamps 0x%02x\n", game_time, avionics_lamps);
    }
}

void __real__Z17threat_call_clockPK13target_record(const target_record *threat);
void __wrap__Z17threat_call_clockPK13target_record(const target_record *threat)
{
    if (clock_calls++ < 3)
        std::printf("game time %d: clock call for type %d, ", game_time, target_get_type(threat));
    __real__Z17threat_call_clockPK13target_record(threat);
}

void __real__Z24speech_threat_clock_calliii(int32_t clock, int32_t higher, int32_t flag);
void __wrap__Z24speech_threat_clock_calliii(int32_t clock, int32_t higher, int32_t flag)
{
    if (clock_calls <= 3)
        std::printf("%d o'clock, %s\n", clock, higher ? "high" : "low");
    __real__Z24speech_threat_clock_calliii(clock, higher, flag);
}

void __real__Z21threat_missile_launchP12weapon_roundi(weapon_round *round, int32_t time);
void __wrap__Z21threat_missile_launchP12weapon_roundi(weapon_round *round, int32_t time)
{
    __real__Z21threat_missile_launchP12weapon_roundi(round, time);
    if (missiles_filed++ > 0)
        return;
    for (int32_t k = 0; k < THREAT_INNER_SECTORS; k++)
        if (missile_warning_list[k].count > 0)
            std::printf("game time %d: missile of weapon %d filed in sector %d, %d s to impact, symbol %d\n",
                        game_time, round->type, THREAT_INNER_FIRST + k, time, missile_warning_list[k].head->symbol);
}

void __real__Z24sound_missile_tone_startv();
void __wrap__Z24sound_missile_tone_startv()
{
    if (tones++ == 0)
        std::printf("game time %d: missile warning tone, soonest %d s, lamps 0x%02x\n", game_time,
                    threat_missile_soonest(), avionics_lamps);
    __real__Z24sound_missile_tone_startv();
}
}

// missionflight: flies one mission of the sample data's mission list as a
// player who has just loaded it and keeps his hands off the controls: the
// zone's world, the mission loader, the flight thread and the game's own
// frame loop on the program's clock (the script gives the frame times, the
// time acceleration and the end of the flight).
//   missionflight --list
//   missionflight --mission BASE [--vulnerable] [--drone-pilot] [--script FILE] [--hash]
// --list prints every mission the list holds (its base name, war zone, game
// flow and number), one a line; a mission written later shows up by itself.
// --mission flies the mission of that base name ("ISRALC01", "USAT03",
// "KOREAMC2"); the network missions load as a single player's flight. The
// player's aircraft is invulnerable unless --vulnerable (a quick start then
// is the scored kind, whose player can be shot down), so that the flight
// runs its whole length; --drone-pilot lets the drone code fly it along its
// route, as while the autoland flies it (the flight model rests), so that
// no flight ends before its time because nobody flies the jet. The run prints what happened:
//   mission BASE: flight ended: reason R, game time T, frames F
//   drones: N in use, M moved
//   rounds: N launched by drones, M of them at the player (first at game time T or -1)
//   player hit: N times (first at game time T or -1), invulnerable 0|1
//   enemy aircraft N (...): where each of the enemy's aircraft ended
//   collision: reason R at game time T (or "collision: none")
// --takeoff watches a take-off from a runway start flown by the script's
// keys or stick; --rotate KNOTS flies it as a keyboard player does: the
// script opens the throttle, and at KNOTS the player pulls the stick back
// (Down held, as the window's keyboard gives it) until the jet is 50 ft up.
// Either run prints once:
//   takeoff: lift-off after F ft at K kt (game time T), 50 ft up at K kt,
//   runway R ft, gear intact 0|1
// F the distance from the start to the last point on the ground, R the
// length of the runway the start stands on, the gear intact when it was
// never damaged or collapsed and the flight has not ended; or, if the jet
// has not left the ground when the flight ends, "takeoff: none (K kt)"
// ("takeoff: none, the flight starts in the air" for an airborne start).
// --circuit takes off as --rotate 130 does and then flies the training
// circuit by the player's keys up to the autoland (circuit.cpp), printing
// each stage ("circuit: ..."); after the flight the debriefing judges it:
//   debriefing: result N (2 failure, 3 success, 4 outstanding): "TEXT"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/config/libinit.h"
#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "library/system/window.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/fxterr.h"
#include "library/system/key.h"
#include "library/gfxinit/fxinit.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/menus/debrief/judge.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/warzone.h"
#include "source/menus/takeoff.h"
#include "source/models/models.h"
#include "source/weapons/damage.h"
#include "source/weapons/dfire.h"
#include "tools/flightrun/quickflight.h"
#include "tests/missionflight/circuit.h"

namespace {

constexpr int32_t FOOT = 256;

// The sample data's runways: 10,000 ft, every start at a threshold.
constexpr int32_t RUNWAY_FEET = 10000;
constexpr int32_t TAKEOFF_HEIGHT_FEET = 50;
enum : uint8_t { SCAN_DOWN_ARROW = 0x50, SCAN_RELEASE = 0x80 };

bool list_only = false;
bool takeoff_watch = false;
int32_t rotate_knots = 0; // 0: the script flies the stick
bool circuit = false;
constexpr int32_t CIRCUIT_ROTATE_KNOTS = 130;
bool vulnerable = false;
bool drone_pilot = false;
std::string wanted;

struct flight_record {
    int32_t launched = 0, at_player = 0, first_at_player = -1;
    int32_t hits = 0, first_hit = -1;
} record;

// Where each drone stood once movement had placed it; whether the player
// was invulnerable as the flight began.
int32_t start_x[DRONES_MAX], start_z[DRONES_MAX];
int32_t invulnerable_in_flight;

std::string base_of(const mission *m)
{
    char *name = mission_base_name(m->war_zone, m->game_flow, m->number);
    std::string s = name != nullptr ? name : "";
    memory_free_plain(name);
    return s;
}

// A capture-the-flag file is chosen by the local player's team: the
// player's entry of the network table with or without the team flag.
void team_set(bool team)
{
    net_self_index = 0;
    if (team)
        net_player_table[0].flags |= MISSION_TEAM_FLAG;
    else
        net_player_table[0].flags &= ~MISSION_TEAM_FLAG;
}

struct listed {
    mission *record;
    std::string name;
    bool team;
};

// The list's missions, one per file (the network flows name one file for
// several numbers; capture the flag has one for each team), in the list's
// order.
std::vector<listed> distinct_missions()
{
    std::vector<listed> all;
    for (mission *m = mission_list_head; m != nullptr; m = m->next)
        for (bool team : {false, true}) {
            if (team && m->game_flow != GAMEFLOW_CAPTURE_FLAG)
                continue;
            team_set(team);
            std::string name = base_of(m);
            bool seen = false;
            for (const listed &l : all)
                seen = seen || l.name == name;
            if (!seen)
                all.push_back({m, name, team});
        }
    team_set(false);
    return all;
}

// The take-off as the keyboard player flies it (--rotate).
struct takeoff_record {
    bool started = false, pulling = false, reported = false;
    int32_t start_x = 0, start_z = 0;
    double ground_feet = 0;
    int32_t liftoff_knots = 0, liftoff_time = 0;
} takeoff;

void down_arrow(bool down)
{
    key_post_event(KEY_EXTENDED);
    key_post_event(down ? SCAN_DOWN_ARROW : SCAN_DOWN_ARROW | SCAN_RELEASE);
}

bool gear_intact()
{
    return (failure_flags[FAILURE_GEAR_BYTE] & FAILURE_GEAR_BIT) == 0 && !flight_model.gear_collapsed &&
           flight_model.landing_outcome == 0 && flight_end_reason == 0;
}

// After each step of the flight model: the stick back at the rotation
// speed, the last point on the ground, and the report 50 ft up.
void takeoff_step()
{
    if (!takeoff_watch || takeoff.reported || player_position == nullptr)
        return;
    if (!takeoff.started) {
        takeoff.started = true;
        takeoff.start_x = player_position->x;
        takeoff.start_z = player_position->z;
        if (!player_on_ground) {
            takeoff.reported = true;
            std::printf("takeoff: none, the flight starts in the air\n");
            return;
        }
    }
    if (rotate_knots > 0 && !takeoff.pulling && player_airspeed >= rotate_knots) {
        takeoff.pulling = true;
        down_arrow(true);
    }
    const double dx = (double)player_position->x - takeoff.start_x, dz = (double)player_position->z - takeoff.start_z;
    if (player_on_ground) {
        takeoff.ground_feet = std::sqrt(dx * dx + dz * dz) / FOOT;
        takeoff.liftoff_knots = player_airspeed;
        takeoff.liftoff_time = game_time;
    }
    const int64_t height = (int64_t)player_position->altitude - terrain_height(player_position->x, player_position->z);
    if (!player_on_ground && height >= (int64_t)TAKEOFF_HEIGHT_FEET * FOOT) {
        takeoff.reported = true;
        if (takeoff.pulling)
            down_arrow(false);
        std::printf("takeoff: lift-off after %.0f ft at %d kt (game time %d), %d ft up at %d kt, runway %d ft, "
                    "gear intact %d\n",
                    takeoff.ground_feet, takeoff.liftoff_knots, takeoff.liftoff_time, TAKEOFF_HEIGHT_FEET,
                    player_airspeed, RUNWAY_FEET, gear_intact() ? 1 : 0);
        std::fflush(stdout);
    }
}

int32_t drones_in_use()
{
    int32_t n = 0;
    for (int32_t i = 0; i < DRONES_MAX; i++)
        n += drone_in_use[i] ? 1 : 0;
    return n;
}

int missionflight_game(int, char **)
{
    library_init("z44.rop");
    quickflight_start_up();
    mission_list_load();
    std::vector<listed> missions = distinct_missions();
    if (list_only) {
        for (const listed &l : missions)
            std::printf("%s %d %d %d\n", l.name.c_str(), l.record->war_zone, l.record->game_flow, l.record->number);
        exit_process(0);
    }
    mission *chosen = nullptr;
    for (const listed &l : missions)
        if (l.name == wanted) {
            chosen = l.record;
            team_set(l.team);
        }
    if (chosen == nullptr) {
        std::printf("missionflight: no mission %s in the list\n", wanted.c_str());
        exit_process(2);
    }
    current_war_zone = chosen->war_zone;
    quickflight_open(war_zone_folder(chosen->war_zone));
    gameflow_state = chosen->game_flow;
    if (chosen->game_flow == GAMEFLOW_QUICK_START) {
        quickstart_type = chosen->number == 1 ? QUICKSTART_AIR : QUICKSTART_GROUND;
        quickstart_mode = vulnerable ? QUICKSTART_SCORED : QUICKSTART_INVINCIBLE;
    }
    mission_load(chosen);
    player_invulnerable = vulnerable ? 0 : 1;
    flight_thread();
    world3d_load(&game_world_setup); // the flight's end frees it: the surfaces below
    if (takeoff_watch && !takeoff.reported)
        std::printf("takeoff: none (%d kt)\n", player_airspeed);
    std::printf("mission %s: flight ended: reason %d, game time %d, frames %d\n", wanted.c_str(), flight_end_reason,
                game_time, frame_count);
    if (circuit) {
        debrief_judge();
        std::string text = debrief_text;
        for (char &c : text)
            c = c == '\n' || c == '\r' ? ' ' : c;
        std::printf("debriefing: result %d: \"%s\"\n", debrief_result, text.c_str());
    }
    int32_t moved = 0;
    for (int32_t i = 0; i < DRONES_MAX; i++)
        if (drone_in_use[i] && (drone_pool[i].position.x != start_x[i] || drone_pool[i].position.z != start_z[i]))
            moved++;
    if (user_drone != nullptr)
        std::printf("player: x %d z %d altitude %d ft, surface %d\n", user_drone->position.x / FOOT, user_drone->position.z / FOOT,
                    user_drone->position.altitude / FOOT, feature_type_at(user_drone->position.x, user_drone->position.z));
    // The enemy's aircraft at the end: how far from the player, how high,
    // and whether each has a target.
    for (int32_t i = 0; i < DRONES_MAX && user_drone != nullptr; i++) {
        const drone &d = drone_pool[i];
        if (!drone_in_use[i] || &d == user_drone || d.task_of == nullptr || d.task_of->side != SIDE_ENEMY ||
            (d.drone_class != DRONE_CLASS_FIXED_WING && d.drone_class != DRONE_CLASS_HELICOPTER))
            continue;
        const double dx = (double)d.position.x - user_drone->position.x, dz = (double)d.position.z - user_drone->position.z;
        std::printf("enemy aircraft %d (type %d, task type %d): %.0f ft from the player, altitude %d ft, phase %d, "
                    "attention %d, target %d, engaging %d, destroyed %d\n",
                    i, d.object.shape, d.task_of->type, std::sqrt(dx * dx + dz * dz) / FOOT, d.position.altitude / FOOT,
                    d.air_phase, d.attention_range, d.target != nullptr, (d.flags & DRONE_FLAG_ENGAGING) != 0, d.destroyed);
    }
    std::printf("drones: %d in use, %d moved\n", drones_in_use(), moved);
    std::printf("rounds: %d launched by drones, %d of them at the player (first at game time %d)\n", record.launched,
                record.at_player, record.first_at_player);
    std::printf("player hit: %d times (first at game time %d), invulnerable %d\n", record.hits, record.first_hit,
                invulnerable_in_flight);
    if (flight_end_reason == FLIGHT_END_COLLISION || flight_end_reason == FLIGHT_END_CRASH)
        std::printf("collision: reason %d at game time %d, object %d\n", flight_end_reason, game_time, flight_end_object);
    else
        std::printf("collision: none\n");
    exit_process(0);
}

} // namespace

// The tool's own options.
static bool missionflight_option(int argc, char **argv, int *i)
{
    std::string arg = argv[*i];
    if (arg == "--list") {
        list_only = true;
        return true;
    }
    if (arg == "--drone-pilot") {
        drone_pilot = true;
        return true;
    }
    if (arg == "--vulnerable") {
        vulnerable = true;
        return true;
    }
    if (arg == "--takeoff") {
        takeoff_watch = true;
        return true;
    }
    if (arg == "--rotate" && *i + 1 < argc) {
        takeoff_watch = true;
        rotate_knots = std::atoi(argv[++*i]);
        return rotate_knots > 0;
    }
    if (arg == "--circuit") {
        takeoff_watch = circuit = true;
        rotate_knots = CIRCUIT_ROTATE_KNOTS;
        return true;
    }
    if (arg == "--mission" && *i + 1 < argc) {
        wanted = argv[++*i];
        return true;
    }
    return false;
}

int main(int argc, char **argv)
{
    return quickflight_main(argc, argv, missionflight_game, "missionflight", missionflight_option);
}

// What the drones fire and what hits the player (linked with --wrap, see
// tests/CMakeLists.txt).
extern "C" {
int32_t __real__Z17drone_fire_weaponP13target_recordS0_iP5dronePP12weapon_round(target_record *shooter,
                                                                                target_record *target, int32_t type,
                                                                                drone *shooter_drone,
                                                                                weapon_round **round);
void __real__Z14movement_startv();
void __real__Z13models_updatev();
void __real__Z15autoland_updatev();

void __wrap__Z13models_updatev()
{
    __real__Z13models_updatev();
    takeoff_step();
    if (circuit)
        circuit_step(takeoff.reported);
}

void __wrap__Z15autoland_updatev()
{
    __real__Z15autoland_updatev();
    if (circuit)
        circuit_step(takeoff.reported);
}

void __wrap__Z14movement_startv()
{
    __real__Z14movement_startv();
    for (int32_t i = 0; i < DRONES_MAX; i++) {
        start_x[i] = drone_pool[i].position.x;
        start_z[i] = drone_pool[i].position.z;
    }
    invulnerable_in_flight = player_invulnerable;
    // As while the autoland flies it: the flight model rests and the drone
    // code flies the player's aircraft along its route.
    if (drone_pilot)
        model_frozen = 1;
}

void __real__Z17damage_mobile_hitP12obj_instanceP12weapon_roundPKi(obj_instance *object, weapon_round *round,
                                                                   const int32_t centre[3]);

int32_t __wrap__Z17drone_fire_weaponP13target_recordS0_iP5dronePP12weapon_round(target_record *shooter,
                                                                                target_record *target, int32_t type,
                                                                                drone *shooter_drone,
                                                                                weapon_round **round)
{
    int32_t result =
        __real__Z17drone_fire_weaponP13target_recordS0_iP5dronePP12weapon_round(shooter, target, type, shooter_drone, round);
    if (result == DRONE_FIRE_LAUNCHED && shooter_drone != user_drone) {
        record.launched++;
        if (user_drone != nullptr && target == &user_drone->own_target) {
            record.at_player++;
            if (record.first_at_player < 0)
                record.first_at_player = game_time;
        }
    }
    return result;
}

void __wrap__Z17damage_mobile_hitP12obj_instanceP12weapon_roundPKi(obj_instance *object, weapon_round *round,
                                                                   const int32_t centre[3])
{
    if (object != nullptr && object == player_object) {
        record.hits++;
        if (record.first_hit < 0)
            record.first_hit = game_time;
    }
    __real__Z17damage_mobile_hitP12obj_instanceP12weapon_roundPKi(object, round, centre);
}
}

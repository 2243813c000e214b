// linktrace: the flight program itself, with a trace of where a link game
// puts its player, what his radar shows and what the players' rounds do:
// every restart of the flight model (the waypoint drawn and the point),
// the weather in force at the flight's start, every change of the air
// radar's contact list (the players named, the first one's range in feet,
// the own heading in degrees; the first radar tick after a restart always
// shows), and every round a player fires, this machine's own and the copies
// of the other's, go to standard output with the tick they came on, so that
// a test of a cable game reads from both machines where each started, under
// which cloud layer, when each saw the other and whether both machines'
// copies of a round drew and ended alike. A flight that shows the
// crash view says so at its first frame there, and how many frames showed
// it when the flight is over:
//   tick T: crash view; game time G
//   tick T: flight over; crash view N frames
//
// The weather at the flight's start, once the frame loop has put it in
// force: the mission's weather, the cloud mode and the cloud layer's base
// and top in feet (both machines of a game must agree on the layer):
//   tick T: weather W: cloud mode C, layer base B ft, top P ft
//
// A round's lines, "round OWNER N" being the owner's Nth round on this
// machine; before the semicolon what both machines' copies share, after it
// what the link's lag moves (the copy of the other machine's round leaves
// from his drone a frame or more later):
//   tick T: round OWNER N: weapon W, seed S, target NAME; game time G
//   tick T: round OWNER N: ENDING, seed S; game time G, after A ticks,
//           at X Z ALTITUDE, flown D
// where NAME is a player's name, "drone", "ground" or "none"; ENDING is
// "hit NAME" (a mobile object struck), "ground object" (one struck),
// "burst" (blast at the ground or at the closest point to its target) or
// "gone" (expired or off the map); the seed there is the round's seed as it
// ended (every draw moves it on); X, Z, ALTITUDE where it ended (the centre
// of what it struck). Rounds of no player (the drones') are not traced, nor
// rounds still flying when the flight ends.
//   linktrace [the program's own options...]
#include <cstdio>
#include <map>
#include <string>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/view.h"
#include "library/system/devices.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/menus/missions/mload.h"
#include "source/models/models.h"
#include "source/radar/tarscan.h"
#include "source/weapons/rounds.h"
#include "source/weapons/rworld.h"
#include "source/weapons/targets.h"

namespace {

constexpr int32_t UNITS_PER_FOOT = 256;
constexpr double DEGREES_PER_TURN = 360.0;
constexpr double BINARY_TURN = 4294967296.0;

std::string last_contacts = "none";
// Frames of this flight rendered in the crash view.
int32_t crash_frames;

int32_t degrees_of(int32_t binary_angle)
{
    return static_cast<int32_t>(static_cast<uint32_t>(binary_angle) / BINARY_TURN * DEGREES_PER_TURN + 0.5) % 360;
}

// The contacts of the air list, head first: the player each stands for
// (or "drone"), and its range.
std::string air_contacts()
{
    std::string text;
    for (const radar_air_contact *c = radar_air_list.head; c != nullptr; c = c->next) {
        const auto *instance = static_cast<const obj_instance *>(c->target.object);
        const drone *d = instance != nullptr && instance->owner_kind == OWNER_DRONE
                             ? static_cast<const drone *>(instance->owner)
                             : nullptr;
        const char *name = drone_player_name(d);
        if (!text.empty())
            text += ", ";
        text += name != nullptr ? name : "drone";
    }
    return text.empty() ? "none" : text;
}

// The range of the list's first contact, in feet.
long first_range_feet()
{
    const radar_air_contact *c = radar_air_list.head;
    return c != nullptr ? static_cast<long>(c->display_y) / UNITS_PER_FOOT : 0;
}

// The player a mobile object stands for, "drone" for any other drone's,
// "object" for anything else; "none" for no object.
std::string player_of(const obj_instance *instance)
{
    if (instance == nullptr)
        return "none";
    if (instance->owner_kind != OWNER_DRONE)
        return "object";
    const auto *d = static_cast<const drone *>(instance->owner);
    const char *name = d == user_drone && net_self_index >= 0 && net_self_index < NET_PLAYERS_MAX
                           ? net_player_table[net_self_index].name
                           : drone_player_name(d);
    return name != nullptr ? name : "drone";
}

std::string player_of(const target_record *t)
{
    if (t == nullptr || t->kind == TARGET_NONE)
        return "none";
    if (t->kind != TARGET_MOBILE)
        return "ground";
    return player_of(static_cast<const obj_instance *>(t->object));
}

// A traced round in flight: its name and how it ended, once it has.
struct traced_round {
    std::string name;
    std::string ending;
    int32_t at[3];
};

std::map<const weapon_round *, traced_round> traced;
std::map<std::string, int32_t> rounds_fired;

void round_ending(const weapon_round *round, const std::string &ending, const int32_t at[3])
{
    auto found = traced.find(round);
    if (found == traced.end() || !found->second.ending.empty())
        return;
    found->second.ending = ending;
    for (int32_t i = 0; i < 3; i++)
        found->second.at[i] = at[i];
}

void trace_mobile_hit(obj_instance *object, weapon_round *round, const int32_t centre[3])
{
    round_ending(round, "hit " + player_of(object), centre);
    round_world_default.damage_mobile_hit(object, round, centre);
}

void trace_ground_hit(gndobj_entry *object, const int32_t point[3], weapon_round *round, const int32_t centre[3])
{
    round_ending(round, "ground object", point);
    round_world_default.damage_ground_hit(object, point, round, centre);
}

void trace_blast(const int32_t point[3], weapon_round *round)
{
    round_ending(round, "burst", point);
    round_world_default.damage_blast(point, round);
}

// The round's lines once it has ended (it is about to be freed).
void round_ended(const weapon_round *round)
{
    auto found = traced.find(round);
    if (found == traced.end())
        return;
    traced_round &t = found->second;
    if (t.ending.empty()) {
        t.ending = "gone";
        t.at[0] = round->position.x;
        t.at[1] = round->position.z;
        t.at[2] = round->position.altitude;
    }
    std::printf("tick %d: round %s: %s, seed %d; game time %d, after %d ticks, at %d %d %d, flown %d\n", ticks_now(),
                t.name.c_str(), t.ending.c_str(), round->seed, game_time, game_time - round->launch_time, t.at[0],
                t.at[1], t.at[2], round->distance);
    traced.erase(found);
}

} // namespace

extern "C" {
void __real__Z17models_repositioniii(int32_t x, int32_t z, int32_t altitude);
int32_t __real__Z15airradar_updatev();
weapon_round *__real__Z14round_launchedP12weapon_round(weapon_round *round);
void __real__Z10round_freeP12weapon_round(weapon_round *round);
void __real__Z18view_update_camerav();
void __real__Z11fxgloop_runv();
void __real__Z20weather_flight_startv();

void __wrap__Z17models_repositioniii(int32_t x, int32_t z, int32_t altitude)
{
    __real__Z17models_repositioniii(x, z, altitude);
    std::printf("tick %d: restart at waypoint %d: %d %d %d\n", ticks_now(), respawn_last_waypoint, x, z, altitude);
    last_contacts.clear();
}

int32_t __wrap__Z15airradar_updatev()
{
    int32_t count = __real__Z15airradar_updatev();
    std::string now = air_contacts();
    if (now != last_contacts) {
        std::printf("tick %d: radar %s, range %ld ft, heading %d\n", ticks_now(), now.c_str(), first_range_feet(),
                    degrees_of(player_heading));
        last_contacts = now;
    }
    return count;
}

// A player's round made active: its name, what it is and the seed it draws
// from.
weapon_round *__wrap__Z14round_launchedP12weapon_round(weapon_round *round)
{
    weapon_round *r = __real__Z14round_launchedP12weapon_round(round);
    if (r == nullptr || r->launcher == nullptr || r->launcher->kind != TARGET_MOBILE)
        return r;
    std::string owner = player_of(static_cast<const obj_instance *>(r->launcher->object));
    if (owner == "drone" || owner == "object")
        return r;
    traced_round &t = traced[r];
    t = traced_round{owner + " " + std::to_string(++rounds_fired[owner]), "", {}};
    const target_record *target = (r->guidance_flags & ROUND_TARGET_VALID) != 0 ? &r->target : nullptr;
    std::printf("tick %d: round %s: weapon %d, seed %d, target %s; game time %d\n", ticks_now(), t.name.c_str(), r->type,
                r->seed, player_of(target).c_str(), game_time);
    return r;
}

void __wrap__Z10round_freeP12weapon_round(weapon_round *round)
{
    if (round != nullptr && round->type != 0)
        round_ended(round);
    __real__Z10round_freeP12weapon_round(round);
}

void __wrap__Z18view_update_camerav()
{
    __real__Z18view_update_camerav();
    if (view_mode != VIEW_CRASH)
        return;
    if (crash_frames++ == 0)
        std::printf("tick %d: crash view; game time %d\n", ticks_now(), game_time);
}

void __wrap__Z11fxgloop_runv()
{
    crash_frames = 0;
    __real__Z11fxgloop_runv();
    std::printf("tick %d: flight over; crash view %d frames\n", ticks_now(), crash_frames);
}

void __wrap__Z20weather_flight_startv()
{
    __real__Z20weather_flight_startv();
    std::printf("tick %d: weather %d: cloud mode %d, layer base %d ft, top %d ft\n", ticks_now(), mission_weather,
                view3d_settings.cloud_mode, view3d_settings.cloud_base / UNITS_PER_FOOT,
                view3d_settings.cloud_top / UNITS_PER_FOOT);
}

} // extern "C"

int main(int argc, char **argv)
{
    round_world.damage_mobile_hit = trace_mobile_hit;
    round_world.damage_ground_hit = trace_ground_hit;
    round_world.damage_blast = trace_blast;
    return devices_run_program(argc, argv, z44_main);
}

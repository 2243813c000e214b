// linktrace: the flight program itself, with a trace of where a link game
// puts its player and what his radar shows: every restart of the flight
// model (the waypoint drawn and the point) and every change of the air
// radar's contact list (the players named, the first one's range in feet,
// the own heading in degrees; the first radar tick after a restart always
// shows) go to standard output with the
// tick they came on, so that a test of a cable game reads from both
// machines where each started and when each saw the other.
//   linktrace [the program's own options...]
#include <cstdio>
#include <string>

#include "library/3dvisual/3dbuild.h"
#include "library/system/devices.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "source/apnet/links.h"
#include "source/drone/drone.h"
#include "source/models/models.h"
#include "source/radar/tarscan.h"
#include "source/weapons/targets.h"

namespace {

constexpr int32_t UNITS_PER_FOOT = 256;
constexpr double DEGREES_PER_TURN = 360.0;
constexpr double BINARY_TURN = 4294967296.0;

std::string last_contacts = "none";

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

} // namespace

extern "C" {
void __real__Z17models_repositioniii(int32_t x, int32_t z, int32_t altitude);
int32_t __real__Z15airradar_updatev();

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

} // extern "C"

int main(int argc, char **argv) { return devices_run_program(argc, argv, z44_main); }

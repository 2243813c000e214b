// modemgame: the game itself (z44), headless on the program's clock, with
// what a modem game's test needs to see printed as it happens: each line
// the two-player screen's message list gains, each flight's start, and its
// end with its reason, all with the tick they came on, so that two runs
// compare line by line. Takes z44's options (--script, --hash ...).
// MODEMGAME_TRACE=N in the environment also prints, every N frames of a link
// flight, where both aircraft are (this machine's and the other player's as
// this machine draws it) and what the radar lists (for writing a flight's
// script). The game itself is z44, so the same driver plays a cable game.
#include <cstdio>
#include <cstdlib>

#include "library/system/devices.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/modem.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/tarscan.h"

namespace {

constexpr int32_t FOOT = 256;
constexpr double BINARY_ANGLE_DEGREES = 360.0 / 4294967296.0;

int32_t trace_every()
{
    const char *v = std::getenv("MODEMGAME_TRACE");
    return v != nullptr ? std::atoi(v) : 0;
}

void place_print(const char *who, const obj_position &p)
{
    std::printf(" %s %d %d alt %d", who, p.x / FOOT, p.z / FOOT, p.altitude / FOOT);
}

// This machine's aircraft (its heading, speed), the other player's drone
// and the radar's air contacts.
void link_trace()
{
    if (player_position == nullptr || net_self_index < 0 || net_self_index > 1)
        return;
    std::printf("tick %d:", ticks_now());
    place_print("own", *player_position);
    std::printf(" hdg %.0f kt %d", static_cast<uint32_t>(cockpit_data.heading) * BINARY_ANGLE_DEGREES,
                cockpit_data.airspeed);
    const drone *other = net_player_table[1 - net_self_index].flown;
    if (other != nullptr) {
        place_print("other", other->position);
        std::printf(" shape %d state %#x%s", other->object.shape, other->object.state,
                    other->destroyed ? " destroyed" : "");
    }
    std::printf(" contacts %d\n", radar_air_contact_count);
    std::fflush(stdout);
}

} // namespace

// Linked with --wrap (tests/modemgame/CMakeLists.txt).
extern "C" {
void __real__Z26twoplayer_messages_changedv();
void __wrap__Z26twoplayer_messages_changedv()
{
    if (modem_message_count > 0)
        std::printf("tick %d: message \"%s\"\n", ticks_now(), modem_messages[modem_message_count - 1]);
    else
        std::printf("tick %d: messages cleared\n", ticks_now());
    std::fflush(stdout);
    __real__Z26twoplayer_messages_changedv();
}

void __real__Z11links_startv();
void __wrap__Z11links_startv()
{
    std::printf("tick %d: flight started\n", ticks_now());
    std::fflush(stdout);
    __real__Z11links_startv();
}

void __real__Z16links_flight_endv();
void __wrap__Z16links_flight_endv()
{
    std::printf("tick %d: flight ended: reason %d\n", ticks_now(), flight_end_reason);
    std::fflush(stdout);
    __real__Z16links_flight_endv();
}

void __real__Z10apser_sendv();
void __wrap__Z10apser_sendv()
{
    static int32_t frames;
    const int32_t every = trace_every();
    if (every > 0 && frames++ % every == 0)
        link_trace();
    __real__Z10apser_sendv();
}
}

int main(int argc, char **argv) { return devices_run_program(argc, argv, z44_main); }

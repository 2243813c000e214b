// modemgame: the game itself (z44), headless on the program's clock, with
// what a modem game's test needs to see printed as it happens: each line
// the two-player screen's message list gains, each flight's start, and its
// end with its reason, all with the tick they came on, so that two runs
// compare line by line. Takes z44's options (--script, --hash ...).
#include <cstdio>

#include "library/system/devices.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "source/apnet/modem.h"
#include "source/fxgloop.h"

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
}

int main(int argc, char **argv) { return devices_run_program(argc, argv, z44_main); }

// netgame: the flight program itself, with a trace of what its player is
// told: every message panel line, every end of flight asked for and every
// respawn goes to standard output with the tick it came on, so that a test
// of a network game reads from two machines what each one showed. At the
// end, standard error tells how many datagrams and messages the machine
// dropped ("net dropped N").
//   netgame [the program's own options...]
#include <cstdio>

#include "library/network/netnode.h"
#include "library/system/exit.h"

#include "library/system/devices.h"
#include "library/system/timer.h"
#include "library/system/window.h"

namespace {

void dropped_report() { std::fprintf(stderr, "net dropped %d\n", net_dropped); }

} // namespace

extern "C" {
void __real__Z19message_panel_printPKcii(const char *text, int32_t priority, int32_t lifetime);
void __real__Z18flight_end_requesti(int32_t reason);
void __real__Z18links_respawn_userv();

void __wrap__Z19message_panel_printPKcii(const char *text, int32_t priority, int32_t lifetime)
{
    // The count is told at the end of a run that showed a panel line (the
    // exit list is up by then).
    static bool report_registered;
    if (!report_registered) {
        report_registered = true;
        exit_register(dropped_report);
    }
    std::printf("tick %d: panel \"%s\"\n", ticks_now(), text != nullptr ? text : "");
    __real__Z19message_panel_printPKcii(text, priority, lifetime);
}

void __wrap__Z18flight_end_requesti(int32_t reason)
{
    std::printf("tick %d: flight end asked, reason %d\n", ticks_now(), reason);
    __real__Z18flight_end_requesti(reason);
}

void __wrap__Z18links_respawn_userv()
{
    std::printf("tick %d: respawn\n", ticks_now());
    __real__Z18links_respawn_userv();
}

} // extern "C"

int main(int argc, char **argv) { return devices_run_program(argc, argv, z44_main); }

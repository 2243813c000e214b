// netctf: the flight program itself (the same main as z44) for runs of
// several headless processes in a lockstep group, printing what a network
// game shows its players, each line with its tick, so that two runs compare
// line by line:
//   tick T: rows NAME/STATE/SIDE ...   the lobby's rows when they change, and
//                                       always after a flight
//   tick T: line TEXT                   a line added to the message window
//   tick T: touchdown at X Z, flag F ft a touchdown in capture the flag and
//                                       the distance to the flag to take
//   tick T: flag taken                  the flag state sent to every machine
//   tick T: flight over                 the front end after a network flight
// NETCTF_TRACE=N in the environment also prints the aircraft's place every
// N frames of capture the flag (for writing a flight's script).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "library/network/netnode.h"
#include "library/system/devices.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "library/ui/uoaccess.h"
#include "source/apnet/apnet.h"
#include "source/apnet/netmsg.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/menus/network.h"

namespace {

constexpr int32_t FOOT = 256;
constexpr int32_t FLAG_TASK = 4;           // the flags stand in the fourth task
constexpr int32_t FLAG_OBJECT_TYPE = 995;  // the flag a player takes

std::string last_rows;

const char *text_of(const ui_object *o)
{
    const char *t = o != nullptr ? object_get_text(o) : nullptr;
    return t != nullptr ? t : "";
}

// The rows shown, each with the side of the player it lists; printed when
// they differ from the rows printed last.
void rows_print()
{
    std::string rows;
    for (int32_t k = 0; k < NETLOBBY_ROWS; k++) {
        const char *name = text_of(netlobby_rows[k].name);
        if (name[0] == '\0')
            continue;
        const char *side = "?";
        for (const net_player &p : net_player_table)
            if ((p.flags & NET_FLAG_LOBBY_ROW) == static_cast<uint32_t>(k))
                side = (p.flags & NET_FLAG_SIDE) != 0 ? "blue" : "red";
        rows += std::string(" ") + name + "/" + text_of(netlobby_rows[k].state) + "/" + side;
    }
    if (rows == last_rows)
        return;
    last_rows = rows;
    std::printf("tick %d: rows%s\n", ticks_now(), rows.c_str());
    std::fflush(stdout);
}

const drone *flag_to_take()
{
    task *t = task_first();
    for (int32_t i = 1; t != nullptr && i < FLAG_TASK; i++)
        t = task_next(t);
    for (drone *d = t != nullptr ? task_first_drone(t) : nullptr; d != nullptr; d = d->next)
        if (drone_get_object_type(d) == FLAG_OBJECT_TYPE)
            return d;
    return nullptr;
}

// Feet from the aircraft to the flag, -1 without either.
long flag_feet()
{
    const drone *flag = flag_to_take();
    const obj_position *at = flag != nullptr ? drone_get_position(flag) : nullptr;
    if (at == nullptr || player_position == nullptr)
        return -1;
    const double dx = static_cast<double>(at->x) - player_position->x;
    const double dz = static_cast<double>(at->z) - player_position->z;
    return std::lround(std::sqrt(dx * dx + dz * dz) / FOOT);
}

int32_t trace_every()
{
    const char *v = std::getenv("NETCTF_TRACE");
    return v != nullptr ? std::atoi(v) : 0;
}

} // namespace

extern "C" {
void __real__Z11msgline_addPKc(const char *line);
void __wrap__Z11msgline_addPKc(const char *line)
{
    std::printf("tick %d: line %.99s\n", ticks_now(), line != nullptr ? line : "");
    std::fflush(stdout);
    __real__Z11msgline_addPKc(line);
}

void __real__Z24netlobby_players_refreshv();
void __wrap__Z24netlobby_players_refreshv()
{
    __real__Z24netlobby_players_refreshv();
    rows_print();
}

void __real__Z20netgame_after_flightv();
void __wrap__Z20netgame_after_flightv()
{
    std::printf("tick %d: flight over\n", ticks_now());
    __real__Z20netgame_after_flightv();
    last_rows.clear();
    rows_print();
}

void __real__Z19net_send_flag_statei(int32_t state);
void __wrap__Z19net_send_flag_statei(int32_t state)
{
    std::printf("tick %d: flag taken\n", ticks_now());
    std::fflush(stdout);
    __real__Z19net_send_flag_statei(state);
}

void __real__Z16touchdown_assessddddd(double v, double beta, double sink, double pitch, double roll);
void __wrap__Z16touchdown_assessddddd(double v, double beta, double sink, double pitch, double roll)
{
    const drone *flag = flag_to_take();
    const obj_position *at = flag != nullptr ? drone_get_position(flag) : nullptr;
    if (player_position != nullptr)
        std::printf("tick %d: touchdown at %d %d, flag %ld ft (its ground %d ft)\n", ticks_now(),
                    player_position->x / FOOT, player_position->z / FOOT, flag_feet(),
                    at != nullptr ? at->altitude / FOOT : -1);
    std::fflush(stdout);
    __real__Z16touchdown_assessddddd(v, beta, sink, pitch, roll);
}

void __real__Z17links_count_flagsv();
void __wrap__Z17links_count_flagsv()
{
    static int32_t frames;
    const int32_t every = trace_every();
    if (every > 0 && frames++ % every == 0 && player_position != nullptr)
        std::printf("tick %d: at %d %d alt %d, flag %ld ft\n", ticks_now(), player_position->x / FOOT,
                    player_position->z / FOOT, player_position->altitude / FOOT, flag_feet());
    __real__Z17links_count_flagsv();
}
}

int main(int argc, char **argv) { return devices_run_program(argc, argv, z44_main); }

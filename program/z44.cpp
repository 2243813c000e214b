// The process entry of the flight program: takes the host's own options
// from the command line, joins the rest with single blanks into the command
// line the game thread splits, and hands over to the window thread.
//
// Host options (never passed to the game):
//   --headless       no window, even when a display is there
//   --script FILE    a headless run driven by the timed events in FILE, on
//                    the program's own clock (docs/headless.md)
//   --window         a scaled window instead of the whole desktop
//   --wav FILE       a headless run writes its sound into FILE
//   --hash           prints the run hash at the end (docs/headless.md)
//   --net-port P     the UDP port of this machine's network address
//   --net-broadcast ADDR  where network broadcasts go (default: the first
//                    interface that is up; 127.255.255.255 on one machine)
//   --net-peer HOST  also sends network broadcasts to HOST (repeatable)
//   --net-lockstep N one of N headless processes sharing the program's
//                    clock tick by tick (docs/headless.md)
#include <string>

#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/window.h"

int main(int argc, char **argv)
{
    host_config config;
    std::string command_line;
    for (int i = 1; i < argc; i++) {
        if (host_config_option(argc, argv, &i, &config))
            continue;
        if (!command_line.empty())
            command_line += ' ';
        command_line += argv[i];
    }
    devices_install();
    window_game_main = z44_main;
    int32_t code = win_main(&config, nullptr, command_line.c_str(), 1);
    // No window could be made (the reason is on standard error).
    if (!host_is_open())
        return 2;
    // The cooperative threads may still run: end without tearing down the
    // objects they use.
    exit_process(code);
}

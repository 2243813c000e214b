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
//   --net-lockstep-port P  the group's own UDP port (default 4660)
#include "library/system/devices.h"
#include "library/system/window.h"

int main(int argc, char **argv) { return devices_run_program(argc, argv, z44_main); }

// A quick-start flight set up by hand: the war zone's world and the board
// opened, one allied task whose lead drone is the player's aircraft, in the
// air over the zone's first airfield with a two-waypoint route.
#pragma once
#include <cstdint>

// Library start-up already done: the preferences and the sound (the
// samples when "Sound effects" is on), as the game's start-up reads them.
void quickflight_start_up();
// Library start-up already done: loads the world of the zone folder
// ("KOREA.WZ"), opens the board and sets up the weapon tables.
void quickflight_open(const char *zone_folder);
// The player's task, drone and route for the next flight: at 5,000 ft, or
// height_ft over the ground when it is given.
void quickflight_mission(int32_t height_ft = 0);
// The air quick start's stores for the next flight: an AIM-9L and an AMRAAM
// under each wing and the centre tank (the jet's own gun is always aboard).
void quickflight_air_stores();
// The zone's quick start of the kind (QUICKSTART_AIR or QUICKSTART_GROUND)
// as the front end starts it (the zone's world already open): its mission
// file read by the mission loader (its stores with it), the player's
// aircraft invulnerable so that the flight runs its whole length.
void quickflight_quick_start(int32_t war_zone, int32_t kind);
// The player's jet 20,000 ft out on the extended centre line of Osan's
// runway 09 (Korea), on its 3-degree glide path, heading down it at
// 160 knots; the route ends at the runway's far threshold.
void quickflight_approach_mission();
// The program's entry for a flight tool: the host options of the command
// line, then the tool's own (option, when given, takes argv[*i] and any
// value after it, moving *i past them, and answers whether it knew it; any
// other is refused with "NAME: unknown option ..."), the devices, then game
// run as the game thread's main; the exit code.
int quickflight_main(int argc, char **argv, int (*game)(int, char **), const char *name,
                     bool (*option)(int argc, char **argv, int *i) = nullptr);

// A quick-start flight set up by hand: the war zone's world and the board
// opened, one allied task whose lead drone is the player's aircraft, in the
// air over the zone's first airfield with a two-waypoint route.
#pragma once
#include <cstdint>

// Library start-up already done: loads the world of the zone folder
// ("KOREA.WZ") and opens the board.
void quickflight_open(const char *zone_folder);
// The player's task, drone and route for the next flight.
void quickflight_mission();
// The zone's air quick start as the front end starts it (the zone's world
// already open): the weapon tables read as at start-up, the quick start's
// mission file read by the mission loader, the player's aircraft
// invulnerable so that the flight runs its whole length.
void quickflight_quick_start(int32_t war_zone);
// The player's jet 20,000 ft out on the extended centre line of Osan's
// runway 09 (Korea), on its 3-degree glide path, heading down it at
// 160 knots; the route ends at the runway's far threshold.
void quickflight_approach_mission();

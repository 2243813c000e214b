// The traffic of Israel's air quick start after a flight: where each of its
// drones ended, one line each, for the headless traffic run (the enemy jet
// pair that takes off from Mafraq and lands again, the column of trucks on
// the Jerusalem road, the train, the helicopter and the ship).
#pragma once
#include <cstdint>

// The quick start flown: its war zone and world folder.
constexpr int32_t TRAFFIC_WAR_ZONE = 1; // Israel
constexpr const char TRAFFIC_ZONE_FOLDER[] = "ISRAEL.WZ";

// Prints the lines (the world is loaded again for the surfaces under the
// vehicles: the flight's end frees it):
//   jet N: phase P, speed S kt, altitude A ft, D ft from its roll-out waypoint, at its last waypoint 0|1
//   truck N: surface S, D ft from its first waypoint, G ft behind the truck ahead
//   train|helicopter|ship: D ft from its first waypoint, altitude A ft, destroyed 0|1
void traffic_report();

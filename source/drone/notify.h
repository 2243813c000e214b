// Drone notifications: linked drones learn of each other's events.
#pragma once
#include <cstdint>

struct drone;

enum : int32_t { NOTIFY_LANDED = 3, NOTIFY_TAKEOFF = 4 };

// Tells each linked drone of the drone that waits for this event kind.
void notify_send(drone *d, int32_t event);

// Drone notifications: a carrier drone tells the drones linked to it (its
// riders) of its events, and soldiers waiting for a landing get out.
#pragma once
#include <cstdint>

struct drone;

// Event kinds (notify_names).
enum : int32_t {
    NOTIFY_NONE = 0,
    NOTIFY_DOOR_OPEN = 1,
    NOTIFY_DOOR_CLOSED = 2,
    NOTIFY_LANDED = 3,
    NOTIFY_TAKEOFF = 4,
    NOTIFY_ATTACKED = 5,
    NOTIFY_DEAD = 6,
    NOTIFY_DOORS_AND_LANDED = 7,
    NOTIFY_KIND_COUNT = 9
};

extern const char *const notify_names[NOTIFY_KIND_COUNT];

// Empties the four link slots and sets the kind to 0.
void notify_clear_links(drone *d);
// The rider into the carrier's first free slot, with the rider's kind set;
// 0 when all four are taken (nothing changes), else 1.
int32_t notify_link(drone *rider, drone *carrier, int32_t kind);
// Tells each linked drone that waits for this event.
void notify_send(drone *d, int32_t event);
void notify_handle(drone *linked, drone *sender, int32_t kind);

// Drone notifications: the link slots of a carrier and the events it sends
// to the drones linked to it.
#include "source/drone/notify.h"

#include "source/drone/drone.h"
#include "source/drone/dworld.h"

const char *const notify_names[NOTIFY_KIND_COUNT] = {
    "No Notify",     "Notify Door open", "Notify Door closed",      "Notify Landed", "Notify Takeoff",
    "Notify Attacked", "Notify Dead",    "Notify Doors and landed", "Notify MAX",
};

void notify_clear_links(drone *d)
{
    for (drone *&link : d->notify_links)
        link = nullptr;
    d->notify_kind = NOTIFY_NONE;
}

int32_t notify_link(drone *rider, drone *carrier, int32_t kind)
{
    for (drone *&link : carrier->notify_links) {
        if (link == nullptr) {
            link = rider;
            rider->notify_kind = kind;
            return 1;
        }
    }
    return 0;
}

void notify_send(drone *d, int32_t event)
{
    for (drone *linked : d->notify_links)
        if (linked != nullptr && linked->notify_kind == event)
            notify_handle(linked, d, event);
}

void notify_handle(drone *linked, drone *sender, int32_t kind)
{
    if (kind != NOTIFY_LANDED && kind != NOTIFY_DOORS_AND_LANDED)
        return;
    if (linked->drone_class != DRONE_CLASS_SOLDIER)
        return;
    drone_world.human_vehicle_event(linked, sender);
    // The soldier's group in turn; a group is never larger than the pool.
    drone *soldier = drone_world.human_group_next(linked);
    for (int32_t n = 0; soldier != nullptr && n < DRONES_MAX; n++) {
        drone_world.human_vehicle_event(soldier, sender);
        soldier = drone_world.human_group_next(soldier);
    }
}

// The drone view keys, and the debug check of a drone.
#include "source/drone/dview.h"

#include "library/debug/fatal.h"
#include "source/drone/drone.h"
#include "source/drone/dwalk.h"
#include "source/drone/dworld.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"

int32_t inspector_task_number;
int32_t inspector_drone_number;

namespace {
const char WAYDEBUG_PATH[] = "\\source\\drone\\waydebug";

// Side bits 3: no side at all.
constexpr uint32_t SIDE_INVALID = 3;

// The drones of the mission in mission order.
struct drone_order {
    drone *list[DRONES_MAX];
    int32_t count = 0;
};

void order_fill(drone_order &order)
{
    drone_each([&order](drone *d) {
        if (order.count < DRONES_MAX)
            order.list[order.count++] = d;
    });
}

// Vehicles, static objects and trains are not watched, nor hidden drones or
// drones still waiting.
bool drone_watchable(const drone *d)
{
    if (d->drone_class == DRONE_CLASS_VEHICLE || d->drone_class == DRONE_CLASS_STATIC ||
        d->drone_class == DRONE_CLASS_TRAIN)
        return false;
    if (d->object.state & DRONE_OBJECT_HIDDEN)
        return false;
    return game_time >= d->wait_until;
}

// The drone whose object the object view watches, or the player's.
drone *drone_watched()
{
    obj_instance *object = drone_world.view_get_watched_object();
    if (object != nullptr && object->owner_kind == OWNER_DRONE && object->owner != nullptr)
        return static_cast<drone *>(object->owner);
    return user_drone;
}

// Steps through the drones from the watched one, each visited once at most,
// to the first that may be watched, and watches it.
void drone_view_step(int32_t direction)
{
    if (user_drone == nullptr)
        return;
    static drone_order order;
    order.count = 0;
    order_fill(order);
    if (order.count == 0)
        return;
    drone *from = drone_watched();
    int32_t at = -1;
    for (int32_t i = 0; i < order.count; i++)
        if (order.list[i] == from)
            at = i;
    if (at < 0)
        at = direction > 0 ? -1 : 0;
    for (int32_t k = 1; k <= order.count; k++) {
        int32_t i = ((at + direction * k) % order.count + order.count) % order.count;
        drone *d = order.list[i];
        if (!drone_watchable(d))
            continue;
        drone_world.view_set_watched_object(&d->object);
        if (d->first_waypoint != nullptr && d->current_waypoint != nullptr)
            debug_view_drone = d;
        drone_world.view_watch_object();
        return;
    }
}
} // namespace

int32_t drone_view_next(int32_t, key_handler *)
{
    drone_view_step(1);
    return 1;
}

int32_t drone_view_prev(int32_t, key_handler *)
{
    drone_view_step(-1);
    return 1;
}

void waydebug_dump_drone(drone *d, int32_t check_target)
{
    if (((d->object.state & DRONE_OBJECT_SIDE_MASK) >> DRONE_OBJECT_SIDE_SHIFT) == SIDE_INVALID) {
        fatal_error("      Side Invalid", WAYDEBUG_PATH, __LINE__);
        return;
    }
    if (check_target && d->target != nullptr)
        target_debug_check(d->target);
    // The game walked the waypoints here to no effect.
}

void waydebug_dump_drone_target(drone *d)
{
    waydebug_dump_drone(d, 1);
}

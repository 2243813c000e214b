/*
 * Loads the world, walks the in-use slots of the drone pool and sorts drones by shape number.
 * Trains, helicopters and ships are printed as they are met, while CAP-start jets and trucks are
 * gathered and printed afterwards, jets first. Distances are ground-plane world units turned into
 * feet by FOOT. The world stays loaded until the end because each truck line asks feature_type_at
 * for the surface under it.
 */
#include "tools/flightrun/traffic.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/scene.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "library/gfxinit/fxinit.h"

namespace {

constexpr int32_t MIG29 = 234, TRUCK = 219, LOCOMOTIVE = 523, MI24 = 222, SHIP = 574;
constexpr double FOOT = 256.0;
constexpr double KNOT = 432.0;

// Altitude is ignored; e.g. a gap of 768 by 1024 units is 1280 units, printed as 5 ft.
int32_t feet_between(int32_t ax, int32_t az, int32_t bx, int32_t bz)
{
    return (int32_t)std::lround(std::hypot((double)ax - bx, (double)az - bz) / FOOT);
}

bool has_cap_start(const drone *d)
{
    for (const waypoint *wp = d->first_waypoint; wp != nullptr; wp = wp->next)
        if (wp->type == WAYPOINT_CAP_START)
            return true;
    return false;
}

// Follows next links to the tail; a drone with no waypoints gives null.
const waypoint *last_waypoint(const drone *d)
{
    const waypoint *wp = d->first_waypoint;
    while (wp != nullptr && wp->next != nullptr)
        wp = wp->next;
    return wp;
}

int32_t from_first(const drone *d)
{
    return feet_between(d->position.x, d->position.z, d->first_waypoint->x, d->first_waypoint->z);
}

void report_other(const char *name, const drone *d)
{
    std::printf("%s: %d ft from its first waypoint, altitude %d ft, destroyed %d\n", name, from_first(d),
                (int32_t)std::lround(d->position.altitude / FOOT), d->destroyed != 0);
}

} // namespace

void traffic_report()
{
    world3d_load(&game_world_setup);
    // Pool order is kept, so the output numbers count in-use slots of that shape.
    std::vector<const drone *> jets, trucks;
    for (int32_t n = 0; n < DRONES_MAX; n++) {
        if (!drone_in_use[n])
            continue;
        const drone *d = &drone_pool[n];
        switch (d->object.shape) {
        case MIG29:
            if (has_cap_start(d))
                jets.push_back(d);
            break;
        case TRUCK:
            trucks.push_back(d);
            break;
        case LOCOMOTIVE:
            report_other("train", d);
            break;
        case MI24:
            report_other("helicopter", d);
            break;
        case SHIP:
            report_other("ship", d);
            break;
        default:
            break;
        }
    }
    for (size_t i = 0; i < jets.size(); i++) {
        const drone *j = jets[i];
        const waypoint *rollout = last_waypoint(j);
        // Roll-out is the chain's last waypoint; the final field compares pointers, so it is 1
        // only when the current waypoint is that same node.
        std::printf("jet %zu: phase %d, speed %d kt, altitude %d ft, %d ft from its roll-out waypoint, at its last "
                    "waypoint %d\n",
                    i, j->air_phase, (int32_t)std::lround(j->speed / KNOT), (int32_t)std::lround(j->position.altitude / FOOT),
                    feet_between(j->position.x, j->position.z, rollout->x, rollout->z), j->current_waypoint == rollout);
    }
    for (size_t i = 0; i < trucks.size(); i++) {
        const drone *t = trucks[i];
        // Measured against the previous truck in pool order, not the nearest one; the first truck
        // shows 0.
        const int32_t gap = i == 0 ? 0
                                   : feet_between(t->position.x, t->position.z, trucks[i - 1]->position.x,
                                                  trucks[i - 1]->position.z);
        std::printf("truck %zu: surface %d, %d ft from its first waypoint, %d ft behind the truck ahead\n", i,
                    feature_type_at(t->position.x, t->position.z), from_first(t), gap);
    }
    world3d_free();
}

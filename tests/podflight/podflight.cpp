// podflight: Korea's ground-attack quick start as the front end loads it
// (mission loader, its stores with the targeting pod), flown twice in one
// run, with the enemy tank column moved ahead of the player's start and a
// stand-in ground radar that lists the column's tanks, nearest first.
//   podflight --script FILE --hash
// The script's shots show the cockpit's displays; the run prints, for each
// flight, what the pod designated and where its laser spot lay, and the
// memory the second flight held beyond the first.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/3dvisual/fxterr.h"
#include "library/config/libinit.h"
#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "library/system/window.h"
#include "source/avionics/lantirn.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/takeoff.h"
#include "source/models/models.h"
#include "source/radar/mfd.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "tools/flightrun/quickflight.h"

namespace {

constexpr int32_t KOREA = 2;
constexpr int32_t T62 = 90;
constexpr int32_t FEET = 256;
// The column stands this far ahead of the player's start, 600 ft apart.
constexpr int64_t AHEAD_FT = 18000;
constexpr int32_t SPACING_FT = 600;

std::vector<drone *> tanks;

// The enemy's T-62s with their routes, moved ahead of the player on his
// way from his first waypoint to the next.
void column_ahead()
{
    tanks.clear();
    drone *player = task_user() != nullptr ? task_first_drone(task_user()) : nullptr;
    if (player == nullptr || player->first_waypoint == nullptr)
        return;
    // The player starts at his first waypoint, flying to the next.
    const waypoint *from = player->first_waypoint;
    const waypoint *to = from->next != nullptr ? from->next : from;
    const double dx = (double)to->x - from->x, dz = (double)to->z - from->z;
    const double length = dx == 0 && dz == 0 ? 1 : std::sqrt(dx * dx + dz * dz);
    int32_t n = 0;
    for (task *t = task_first(); t != nullptr; t = task_next(t)) {
        if (t->side != SIDE_ENEMY)
            continue;
        for (drone *lead = task_first_drone(t); lead != nullptr; lead = lead->next) {
            std::vector<drone *> all = {lead};
            for (drone *m = lead->first_member; m != nullptr; m = m->next)
                all.push_back(m);
            for (drone *d : all) {
                if (drone_get_object_type(d) != T62)
                    continue;
                const double ahead = (double)(AHEAD_FT + (int64_t)SPACING_FT * n) * FEET;
                const int32_t x = (int32_t)(from->x + dx / length * ahead);
                const int32_t z = (int32_t)(from->z + dz / length * ahead);
                // A drone starts at its first waypoint: the tank's route moves.
                if (d->first_waypoint == nullptr)
                    continue;
                const int32_t shift_x = x - d->first_waypoint->x, shift_z = z - d->first_waypoint->z;
                for (waypoint *w = d->first_waypoint; w != nullptr; w = w->next)
                    waypoint_set_position(w, w->x + shift_x, w->z + shift_z, terrain_height(w->x + shift_x, w->z + shift_z));
                tanks.push_back(d);
                n++;
            }
        }
    }
}

uint64_t memory_held()
{
    uint64_t bytes = memory_heap_used;
    for (const block_pool *p = memory_pools; p->base != nullptr; p++)
        bytes += (uint64_t)p->used * p->block_size;
    return bytes;
}

int32_t tank_index(const void *object)
{
    for (size_t i = 0; i < tanks.size(); i++)
        if (tanks[i]->own_target.object == object)
            return (int32_t)i;
    return -1;
}

int podflight_game(int, char **)
{
    library_init("z44.rop");
    quickflight_start_up();
    quickflight_open("KOREA.WZ");
    uint64_t held[2] = {0, 0};
    for (int flight = 0; flight < 2; flight++) {
        // Each quick-start load adds its mission record to the mission list:
        // the run starts each flight on an empty list so that the memory
        // compared is the flights' own.
        mission_list_free();
        quickflight_quick_start(KOREA, QUICKSTART_GROUND);
        column_ahead();
        flight_thread();
        int32_t x = 0, z = 0, altitude = 0;
        const int32_t spot = lantirn_laser_spot(&x, &z, &altitude);
        std::printf("flight %d: pod fitted %d, pages %d %d, active %d, zoom %d, night vision %d\n", flight + 1,
                    pod_targeting_fitted(), mfd_get_left_page(), mfd_get_right_page(), mfd_get_active(),
                    lantirn_zoom, night_vision_word);
        std::printf("flight %d: designated kind %d, tank %d; spot %d at %d %d\n", flight + 1, designated_target.kind,
                    tank_index(designated_target.object), spot, x, z);
        if (!tanks.empty()) {
            const obj_position &p = tanks[0]->position;
            std::printf("flight %d: first tank at %d %d\n", flight + 1, p.x, p.z);
        }
        std::printf("flight %d ended: reason %d, player at %d %d\n", flight + 1, flight_end_reason,
                    player_position->x, player_position->z);
        // The first flight makes what lives as long as the program (the
        // night-vision effects); the second holds no more than the first.
        held[flight] = memory_held();
    }
    std::printf("memory growth over the second flight: %lld bytes\n", (long long)(held[1] - held[0]));
    exit_process(0);
}

} // namespace

int main(int argc, char **argv) { return quickflight_main(argc, argv, podflight_game, "podflight"); }

// The stand-in ground radar (linked with --wrap, see tests/CMakeLists.txt):
// the column's live tanks, nearest the player first.
extern "C" {
int32_t __wrap__Z22gndradar_contact_countv()
{
    int32_t n = 0;
    for (drone *d : tanks)
        n += !target_is_destroyed(&d->own_target);
    return n;
}

target_record *__wrap__Z16gndradar_contacti(int32_t index)
{
    for (drone *d : tanks)
        if (!target_is_destroyed(&d->own_target) && index-- == 0)
            return &d->own_target;
    return nullptr;
}

int32_t __wrap__Z22gndradar_object_symbolPK13target_record(const target_record *) { return 1; }
int32_t __wrap__Z19auto_target_enabledv() { return 1; }
}

// The traffic of the Israel quick start, which shows every kind of drone
// movement: an enemy jet pair that taxies out on Mafraq's runway, takes off,
// holds over the field and lands again; a column of four trucks on the
// Jerusalem road over the Yarkon bridge; a train, a helicopter and a ship.
//
// Everything here is chosen for the sample data.
#include <cmath>

#include "tools/datakit/mission_kit.h"

namespace mission_kit {

namespace {
constexpr int32_t MIG29_TYPE = 234;
constexpr int32_t TRUCK_TYPE = 219;
constexpr int32_t LOCOMOTIVE_TYPE = 523;
constexpr int32_t HELICOPTER_TYPE = 222; // Mi-24
constexpr int32_t SHIP_TYPE = 574;
constexpr int32_t COLUMN_SPACING_FT = 300;
constexpr int32_t PAIR_SPACING = 4;      // per cent of the runway between the jets
constexpr int32_t TAXI_KN = 20;
constexpr int32_t CAP_HOLD_S = 240;
// A vehicle reckons its way along a leg from its velocity and drifts aside
// about a foot per 1,000 ft of leg; it is put back on its road at each
// waypoint. Legs of at most 8,000 ft keep the column on the 48 ft road.
constexpr double ROAD_LEG_FT = 8000;

// The road's points with points between them, no leg longer than ROAD_LEG_FT.
std::vector<point> road_legs(const std::vector<point> &road)
{
    std::vector<point> out{road.front()};
    for (size_t i = 1; i < road.size(); i++) {
        const double length = std::hypot((double)road[i].x - road[i - 1].x, (double)road[i].z - road[i - 1].z);
        const int32_t pieces = (int32_t)std::ceil(length / ROAD_LEG_FT);
        for (int32_t k = 1; k <= pieces; k++)
            out.push_back(k == pieces ? road[i] : between(road[i - 1], road[i], (double)k / pieces));
    }
    return out;
}

point on_runway(const zone_layout::airfield &field, int32_t per_cent)
{
    double x0, z0, x1, z1;
    zone_layout::zone_runway_ends(field, x0, z0, x1, z1);
    return between({(int32_t)x0, (int32_t)z0}, {(int32_t)x1, (int32_t)z1}, per_cent / 100.0);
}

// Ground waypoints to the take-off point, the climb-out, a "Cap Start" hold
// beside the field, the "Approach" waypoint on the centreline, touchdown
// and roll-out.
std::vector<kit_waypoint> jet_route(const zone_layout::airfield &field, int32_t start_per_cent)
{
    const point first = on_runway(field, 0), far = on_runway(field, 100);
    const point ahead{far.x + (far.x - first.x) * 3 / 2, far.z + (far.z - first.z) * 3 / 2};
    const point back{first.x - (far.x - first.x) * 3, first.z - (far.z - first.z) * 3};
    std::vector<kit_waypoint> route;
    route.push_back({DEPARTURE, on_runway(field, start_per_cent), 0, 0, {}});
    route.push_back({TURNING, on_runway(field, start_per_cent + 10), 0, TAXI_KN, {}});
    route.push_back(turn_at(ahead, 3000, 380));
    route.push_back({CAP_START, offset(ahead, 20000, 20000), 12000, 420, {}, 0, CAP_HOLD_S});
    route.push_back(turn_at(offset(back, 20000, -20000), 12000, 420));
    route.push_back({APPROACH, back, 2000, 380, {}});
    route.push_back({LANDING, on_runway(field, 10), 0, 160, {}});
    route.push_back({TURNING, on_runway(field, 80), 0, TAXI_KN, {}});
    return route;
}
} // namespace

void add_traffic(kit_mission &m)
{
    const zone_layout::zone &z = layout(m.zone);
    kit_task jets = task_of(ENEMY, COUNTER_AIR);
    for (int32_t i = 0; i < 2; i++)
        jets.drones.push_back(drone_of(MIG29_TYPE, jet_route(enemy_airfield(m.zone), 2 + PAIR_SPACING * (1 - i))));
    m.tasks.push_back(jets);

    // The Jerusalem road crosses the Yarkon on its first leg.
    kit_task column = task_of(ALLIED, GROUND_VEHICLE);
    const zone_layout::polyline &road = z.roads[1];
    const double leg = std::hypot((double)road.points[1].x - road.points[0].x, (double)road.points[1].z - road.points[0].z);
    for (int32_t i = 0; i < 4; i++) {
        // The leader farthest along the first leg, the others behind it.
        std::vector<point> points(road.points, road.points + road.count);
        points[0] = between(road.points[0], road.points[1], COLUMN_SPACING_FT * (3 - i) / leg);
        kit_drone truck = drone_of(TRUCK_TYPE, drive(road_legs(points), 25));
        truck.unarmed = true;
        column.drones.push_back(truck);
    }
    m.tasks.push_back(column);

    kit_task others = task_of(ALLIED, GROUND_VEHICLE);
    const zone_layout::polyline &south = z.roads[2];
    others.drones.push_back(drone_of(LOCOMOTIVE_TYPE, drive(std::vector<point>(south.points, south.points + south.count), 40)));
    kit_drone ship = drone_of(SHIP_TYPE, loop_round({200000, 700000}, 40000, 4, 0, 12));
    others.drones.push_back(ship);
    m.tasks.push_back(others);

    // An aircraft's task must be one whose targets the war model can pick:
    // the helicopter patrols, as the carriers' helicopters do.
    kit_task patrol = task_of(ALLIED, COMBAT_AIR_PATROL);
    const point jerusalem = south.points[0];
    patrol.drones.push_back(drone_of(HELICOPTER_TYPE, loop_round(offset(jerusalem, -30000, 0), 12000, 4, 500, 90)));
    m.tasks.push_back(patrol);
}

} // namespace mission_kit

// The Cyprus air quick start's carrier: an LHA lying off Limassol with two
// helicopters parked on its deck. Each leaves the deck, flies a short patrol
// along the coast and lands back on the carrier (its route starts and ends
// on the sea at the carrier, altitude 0).
//
// Everything here is chosen for the sample data.
#include "tools/datakit/mission_kit.h"

namespace mission_kit {

namespace {
constexpr int32_t LHA_TYPE = 130;
constexpr point CARRIER_AT{400000, 240000}; // 100,000 ft south of Limassol, open sea
constexpr int32_t CARRIER_HEADING_FT = 4000; // lying to, bow north: a route of two points, no speed
constexpr int32_t PATROL_FT = 8000;         // the side of each helicopter's square
constexpr int32_t PATROL_ALTITUDE_FT = 300;
constexpr int32_t HELICOPTER_KN = 90;

// From the deck round a square on one side of the carrier and back to it.
std::vector<kit_waypoint> deck_patrol(int32_t side)
{
    std::vector<kit_waypoint> route;
    route.push_back({DEPARTURE, CARRIER_AT, 0, 0, {}});
    route.push_back(turn_at(offset(CARRIER_AT, side * PATROL_FT, 0), PATROL_ALTITUDE_FT, HELICOPTER_KN));
    route.push_back(turn_at(offset(CARRIER_AT, side * PATROL_FT, PATROL_FT), PATROL_ALTITUDE_FT, HELICOPTER_KN));
    route.push_back(turn_at(offset(CARRIER_AT, 0, PATROL_FT), PATROL_ALTITUDE_FT, HELICOPTER_KN));
    route.push_back({LANDING, CARRIER_AT, 0, HELICOPTER_KN, {}});
    return route;
}
} // namespace

void add_carrier(kit_mission &m)
{
    kit_task carrier = task_of(ALLIED, GROUND_VEHICLE);
    kit_drone lha = drone_of(LHA_TYPE, drive({CARRIER_AT, offset(CARRIER_AT, 0, CARRIER_HEADING_FT)}, 0));
    lha.unarmed = true;
    carrier.drones.push_back(lha);
    m.tasks.push_back(carrier);

    kit_task helicopters = task_of(ALLIED, COMBAT_AIR_PATROL);
    for (int32_t side : {1, -1}) {
        kit_drone helicopter = drone_of(AH64, deck_patrol(side));
        helicopter.unarmed = true;
        helicopters.drones.push_back(helicopter);
    }
    m.tasks.push_back(helicopters);
}

} // namespace mission_kit

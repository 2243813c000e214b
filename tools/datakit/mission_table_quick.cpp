// The sample quick starts (air combat and ground attack in each war zone)
// and the training lessons over Nevada.
#include <utility>

#include "tools/datakit/mission_kit.h"

namespace mission_kit {

namespace {

// A quick start's record: 1 air combat, 2 ground attack.
kit_mission quick(int32_t zone, int32_t number, kit_texts texts)
{
    kit_mission m;
    m.zone = zone;
    m.flow = QUICK;
    m.number = number;
    m.texts = std::move(texts);
    return m;
}

// The player's aircraft of a quick start: its route leaves the home runway,
// but it starts at the climb point (start waypoint 1), already flying there
// along the next leg (the flight model starts a quick start flying at full
// power).
kit_drone quick_player(std::vector<kit_waypoint> route)
{
    kit_drone d = drone_of(Z44, std::move(route));
    d.start_waypoint = 1;
    d.start = start_at_waypoint(d.route, 1);
    return d;
}

kit_mission quick_air(int32_t zone)
{
    const zone_layout::airfield &home = friendly_airfield(zone), &enemy = enemy_airfield(zone);
    const point front = between(home.centre, enemy.centre, 0.5);
    kit_mission m = quick(zone, 1, {"Quick Start: Air Combat",
               "Enemy fighters are over the front. Shoot down as many as you can.",
               "Climb out, head for the front and engage every fighter you find.",
               "",
               "",
               "The sky is yours.",
               "You were shot down.",
               "Not one fighter got away."});
    kit_task user = user_task(OFFENSIVE_SWEEP);
    user.drones.push_back(quick_player(
        flight_from(home, {turn_at(between(home.centre, front, 0.5), 0, 0), turn_at(front, 0, 0)}, 20000, 480)));
    kit_task fighters = task_of(ENEMY, COUNTER_AIR);
    for (int32_t i = 0; i < 4; i++)
        fighters.drones.push_back(drone_of(MIG29, flight_from(enemy, loop_round(offset(front, 0, 20000 * i), 30000, 6, 18000 + 1000 * i, 420, TURNING), 18000, 420)));
    m.tasks = {user, fighters};
    m.payload = air_payload();
    if (zone == CYPRUS)
        add_carrier(m);
    return m;
}

kit_mission quick_ground(int32_t zone)
{
    const zone_layout::airfield &home = friendly_airfield(zone), &enemy = enemy_airfield(zone);
    const point target = between(home.centre, enemy.centre, 0.7);
    kit_mission m = quick(zone, 2, {"Quick Start: Ground Attack",
               "An enemy armoured column is moving up. Stop it.",
               "Follow the route to the column and destroy its tanks.",
               "Destroy the tanks.",
               "The tanks got through.",
               "The column is stopped.",
               "You were shot down.",
               "Not one tank is left."});
    kit_task user = user_task(BATTLEFIELD_INTERDICTION);
    user.drones.push_back(quick_player(
        flight_from(home, {turn_at(between(home.centre, target, 0.6), 0, 0), target_at(target, 3000, 420, {CLASS_TANKS, CLASS_AAA_SAM_APC})},
                    12000, 450)));
    kit_task column = task_of(ENEMY, TANK_FORMATION);
    for (int32_t i = 0; i < 3; i++) {
        kit_drone tank = drone_of(T62, drive({offset(target, 2000 * i, 8000), offset(target, 2000 * i, 0), offset(target, 2000 * i, -8000)}, 15));
        tank.kill_success = i == 0;
        column.drones.push_back(tank);
    }
    m.tasks = {user, column};
    m.payload = ground_payload();
    m.objects = {{GP_AAA, offset(enemy.centre, 2000, 0)}, {GP_AAA, offset(enemy.centre, -2000, 0)}};
    m.sides = {sector_side(enemy.centre, ENEMY), sector_side(target, ENEMY), sector_side(home.centre, ALLIED)};
    front_war(m, home.centre, enemy.centre, between(home.centre, enemy.centre, 0.5));
    return m;
}

kit_mission lesson(int32_t number)
{
    const zone_layout::airfield &home = friendly_airfield(NEVADA), &range = enemy_airfield(NEVADA);
    const zone_layout::airfield &springs = friendly_airfield(NEVADA, 1);
    kit_mission m;
    m.zone = NEVADA;
    m.flow = TRAINING;
    m.number = number;
    m.infinite_weapons = 1;
    m.wind_kn = 5;
    kit_task user = user_task(number >= 3 ? STRIKE : OFFENSIVE_SWEEP);
    kit_task other = task_of(ENEMY, 0);
    switch (number) {
    case 1:
        m.texts = {"Take-off and Landing", "Fly one circuit of Nellis and land.",
                   "Take off, fly the circuit at three thousand feet and land on the same runway.\nKeep the gear down on the approach.",
                   "", "", "A good landing.", "Try the approach again.", "A perfect circuit."};
        user.drones.push_back(drone_of(Z44, flight_from(home, {turn_at(offset(home.centre, 20000, 20000), 0, 0), turn_at(offset(home.centre, -20000, 20000), 0, 0)}, 3000, 250)));
        break;
    case 2:
        m.texts = {"Navigation", "Fly the route past Indian Springs and Beatty and come home.",
                   "Follow the waypoints in order. The head-up display points the way to the next one.",
                   "", "", "Every waypoint reached.", "You missed a waypoint.", "Right on time."};
        user.drones.push_back(drone_of(Z44, flight_from(home, {turn_at(springs.centre, 0, 0), turn_at({560000, 450000}, 0, 0), turn_at({690000, 500000}, 0, 0)}, 8000, 400)));
        break;
    case 3:
        m.texts = {"Air to Air", "Two target drones fly over Groom Lake. Shoot them down.",
                   "The targets do not fire back. Lock on with the radar and use your missiles.",
                   "Shoot down both targets.", "A target got away.", "Both targets are down.",
                   "The targets survived.", "Two shots, two kills."};
        user.drones.push_back(drone_of(Z44, flight_from(home, {turn_at(between(home.centre, range.centre, 0.5), 0, 0), turn_at(range.centre, 0, 0)}, 15000, 450)));
        other.type = COUNTER_AIR;
        for (int32_t i = 0; i < 2; i++) {
            kit_drone target = drone_of(MIG21, loop_round(offset(range.centre, 0, 15000 * i), 25000, 6, 14000, 350));
            target.unarmed = true;
            target.kill_success = true;
            other.drones.push_back(target);
        }
        break;
    default:
        m.texts = {"Ground Attack", "A convoy of trucks drives along Highway 95. Destroy it.",
                   "Roll in on the convoy and use bombs or the gun. The trucks carry no weapons,\n"
                   "nor do the troops a helicopter sets down past Beatty and their gun.",
                   "Destroy the trucks.", "The convoy got away.", "The convoy is destroyed.",
                   "The convoy got away.", "Every truck destroyed."};
        user.drones.push_back(drone_of(Z44, flight_from(home, {turn_at({620000, 280000}, 0, 0), target_at({560000, 450000}, 2000, 400, {CLASS_TRUCKS})}, 8000, 420)));
        other.type = GROUND_VEHICLE;
        for (int32_t i = 0; i < 3; i++) {
            kit_drone truck = drone_of(MILITARY_TRUCK, drive({{620000 - 3000 * i, 280000}, {560000, 450000}, {520000, 600000}}, 30));
            truck.unarmed = true;
            other.drones.push_back(truck);
        }
        break;
    }
    m.tasks = {user};
    if (!other.drones.empty())
        m.tasks.push_back(other);
    // Soldiers for practice beyond the convoy's target, none of them armed.
    if (number == 4)
        add_infantry(m, NEVADA, {560000, 450000}, true);
    m.payload = number == 4 ? ground_payload() : air_payload();
    return m;
}
} // namespace

std::vector<kit_mission> quick_and_training_missions()
{
    std::vector<kit_mission> all;
    for (int32_t zone : {ISRAEL, KOREA, CYPRUS}) {
        all.push_back(quick_air(zone));
        all.push_back(quick_ground(zone));
    }
    add_traffic(all[0]); // Israel's air combat
    for (int32_t n = 1; n <= 4; n++)
        all.push_back(lesson(n));
    return all;
}

} // namespace mission_kit

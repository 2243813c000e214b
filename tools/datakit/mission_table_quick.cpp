// The sample quick starts (air combat and ground attack in each war zone)
// and the training lessons over Nevada.
#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/datakit/mission_kit.h"
#include "tools/datakit/world_terrain.h"

namespace mission_kit {

namespace {

// Where the air quick start's fighters circle (chosen).
constexpr int32_t FIGHTERS_AHEAD_FT = 120000, FIGHTERS_APART_FT = 15000;
constexpr int32_t FIGHTER_CIRCLE_FT = 12000, FIGHTER_LAPS = 3, FIGHTER_ALTITUDE_FT = 8000;

// Hands-off, the quick start's jet keeps roughly the heading it starts on.
constexpr int32_t AHEAD_FT = 80000, BESIDE_FT = 10000, CLEARANCE_FT = 2000;

// The ground attack starts this far short of its target waypoint, on the
// leg to it (chosen), at 6,000 ft: the tank column, which begins its
// drive 8,000 ft north of the target, stands inside the ground map's and the targeting pod's
// 10 nm and within the AGM-65G's reach from the start.
constexpr int32_t GROUND_START_FT = 42000, RUN_IN_FT = 6000;

int32_t highest_ground_ahead(int32_t zone, const kit_start &start)
{
    const world_terrain::ground &g = world_terrain::zone_ground(zone - 1);
    const double heading = start.heading_deg * 3.14159265358979323846 / 180;
    const double fx = std::sin(heading), fz = std::cos(heading);
    int32_t highest = 0;
    for (int32_t along = 0; along <= AHEAD_FT; along += zone_layout::POST_FEET / 2)
        for (int32_t beside = -BESIDE_FT; beside <= BESIDE_FT; beside += zone_layout::POST_FEET / 2) {
            const double x = start.at.x + fx * along + fz * beside, z = start.at.z + fz * along - fx * beside;
            const int32_t i = (int32_t)std::lround(x / zone_layout::POST_FEET), j = (int32_t)std::lround(z / zone_layout::POST_FEET);
            if (i >= 0 && j >= 0 && i < zone_layout::POSTS && j < zone_layout::POSTS)
                highest = std::max<int32_t>(highest, g.height[(size_t)i * zone_layout::POSTS + (size_t)j]);
        }
    return highest;
}

// A quick start's record: 1 air combat, 2 ground attack. Its weapons never
// run out, as the quick start's own option has it: the file says so too
// ("INFINITE WEAPONS"). The training lessons leave it to "Free Arms".
kit_mission quick(int32_t zone, int32_t number, kit_texts texts)
{
    kit_mission m;
    m.zone = zone;
    m.flow = QUICK;
    m.number = number;
    m.infinite_weapons = 1;
    m.texts = std::move(texts);
    return m;
}

// The player's aircraft of a quick start: its route leaves the home runway,
// but it starts at a waypoint on the way (the climb point, start waypoint
// 1, unless another is given), already flying there along the next leg (the
// flight model starts a quick start flying at full power).
//
// A fair start: the jet flown hands-off must not meet the ground in its
// first minute, so it starts (and its climb point is) at least 2,000 ft
// above the highest ground within 2 miles of its line for 15 miles ahead.
kit_drone quick_player(int32_t zone, std::vector<kit_waypoint> route, int32_t start_waypoint = 1)
{
    kit_drone d = drone_of(Z44, std::move(route));
    d.start_waypoint = start_waypoint;
    d.start = start_at_waypoint(d.route, (size_t)start_waypoint);
    const int32_t safe = highest_ground_ahead(zone, *d.start) + CLEARANCE_FT;
    if (d.start->altitude_ft < safe)
        d.start->altitude_ft = d.route[(size_t)start_waypoint].altitude_ft = safe;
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
    user.drones.push_back(quick_player(zone,
        flight_from(home, {turn_at(between(home.centre, front, 0.5), 0, 0), turn_at(front, 0, 0)}, 20000, 480)));
    // The fighters are already up when the flight starts, each circling
    // three times round a point of the line the player's jet flies with
    // the controls left alone (from its start along its first leg), two
    // minutes or so ahead of him: close enough to their routes for them
    // to see him and come for him.
    kit_task fighters = task_of(ENEMY, COUNTER_AIR);
    const point start = user.drones.front().start->at, ahead = between(home.centre, front, 0.5);
    const double leg = std::hypot((double)(ahead.x - start.x), (double)(ahead.z - start.z));
    for (int32_t i = 0; i < 4; i++) {
        const double along = (FIGHTERS_AHEAD_FT + FIGHTERS_APART_FT * i) / leg;
        const point centre = between(start, ahead, along);
        std::vector<kit_waypoint> circles;
        for (int32_t lap = 0; lap < FIGHTER_LAPS; lap++) {
            const auto loop = loop_round(centre, FIGHTER_CIRCLE_FT, 6, FIGHTER_ALTITUDE_FT + 1000 * i, 420, TURNING);
            circles.insert(circles.end(), loop.begin(), loop.end());
        }
        kit_drone fighter = drone_of(MIG29, flight_from(enemy, circles, FIGHTER_ALTITUDE_FT, 420));
        fighter.start_waypoint = 2; // the first point of its circles
        fighters.drones.push_back(fighter);
    }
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
    const double to_target = std::hypot((double)(target.x - home.centre.x), (double)(target.z - home.centre.z));
    const point run_in = between(target, home.centre, GROUND_START_FT / to_target);
    kit_mission m = quick(zone, 2, {"Quick Start: Ground Attack",
               "An enemy armoured column is moving up. Stop it.",
               "Follow the route to the column and destroy its tanks.",
               "Destroy the tanks.",
               "The tanks got through.",
               "The column is stopped.",
               "You were shot down.",
               "Not one tank is left."});
    kit_task user = user_task(BATTLEFIELD_INTERDICTION);
    // It starts at the run-in point (waypoint 2), flying to the target.
    user.drones.push_back(quick_player(zone,
        flight_from(home, {turn_at(run_in, RUN_IN_FT, 0), target_at(target, 3000, 420, {CLASS_TANKS, CLASS_AAA_SAM_APC})},
                    12000, 450), 2));
    kit_task column = task_of(ENEMY, TANK_FORMATION);
    for (int32_t i = 0; i < 3; i++) {
        kit_drone tank = drone_of(T62, drive({offset(target, 2000 * i, 8000), offset(target, 2000 * i, 0), offset(target, 2000 * i, -8000)}, 15));
        tank.kill_success = i == 0;
        column.drones.push_back(tank);
    }
    m.tasks = {user, column};
    // The start-up of a ground quick start selects the AGM-65G (type 28):
    // the Mavericks it carries are those.
    m.payload = ground_payload();
    for (kit_weapon &w : m.payload)
        if (w.weapon == MAVERICK_TV)
            w.weapon = MAVERICK_IR;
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
    m.wind_kn = 5;
    kit_task user = user_task(number >= 3 ? STRIKE : OFFENSIVE_SWEEP);
    kit_task other = task_of(ENEMY, 0);
    // The circuit and the route have no targets: a landing at home judges
    // them ("Good flying.").
    if (number <= 2)
        m.success_count = 0;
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
                   "Shoot down both targets.", "A target got away.", "One target is down.",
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
                   "Destroy the trucks.", "The convoy got away.", "Most of the convoy is destroyed.",
                   "The convoy got away.", "Every truck destroyed."};
        // Two trucks of the three are a success, all three outstanding.
        m.success_count = 2;
        m.outstanding_count = 3;
        user.drones.push_back(drone_of(Z44, flight_from(home, {turn_at({620000, 280000}, 0, 0), target_at({560000, 450000}, 2000, 400, {CLASS_TRUCKS})}, 8000, 420)));
        other.type = GROUND_VEHICLE;
        for (int32_t i = 0; i < 3; i++) {
            kit_drone truck = drone_of(MILITARY_TRUCK, drive({{620000 - 3000 * i, 280000}, {560000, 450000}, {520000, 600000}}, 30));
            truck.unarmed = true;
            truck.kill_success = true;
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

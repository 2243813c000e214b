// The soldiers of the sample missions: a group on foot, a crewed heavy
// machine gun and a column that a helicopter sets down.
//
// Everything here is chosen for the sample data.
#include "tools/datakit/mission_kit.h"

namespace mission_kit {

namespace {
// The Mi-24 carries cargo group 1, the riders' onboard group, and tells
// them when it lands. Soldiers walk at 6 knots (2592 units a second).
constexpr int32_t SOLDIER_KN = 6;
constexpr int32_t HUMAN_DEPLOY = 15, HUMAN_HOLD = 12, HUMAN_STAY = 14;
constexpr int32_t RUSSIAN_FOUR = 106, RUSSIAN_COLUMN_FOUR = 110, RUSSIAN_DSHK = 133;
// Eleven people of the three types that carry no weapon: a formation's
// members are armed whatever its lead's "unarmed" says, so unarmed groups
// are made of these.
constexpr int32_t RANDOM_HUMANS = 89, HUMAN_A = 640;
constexpr int32_t INFANTRY_TASK = GROUND_VEHICLE;
constexpr int32_t RU_AK47 = 916, DSHK = 852; // the formations' first rows

} // namespace

void add_infantry(kit_mission &m, int32_t zone, point battle, bool unarmed)
{
    kit_task troops = task_of(ENEMY, INFANTRY_TASK);
    kit_drone group;
    group.type = unarmed ? HUMAN_A : RU_AK47;
    group.formation = unarmed ? RANDOM_HUMANS : RUSSIAN_FOUR;
    group.route = {{DEPARTURE, offset(battle, -4000, 16000), 0, 0, {}}, {TURNING, offset(battle, -4000, 10000), 0, SOLDIER_KN, {}},
                   {HUMAN_HOLD, offset(battle, -4000, 8000), 0, SOLDIER_KN, {}, 0, 120}};
    group.unarmed = unarmed;
    troops.drones.push_back(group);
    kit_drone gun;
    gun.type = DSHK;
    gun.formation = RUSSIAN_DSHK;
    // Every drone needs a leg to set out on: the gun's crew take their post
    // beside it and stay there.
    gun.route = {{DEPARTURE, offset(battle, 4000, 9000), 0, 0, {}, 0, 30},
                 {HUMAN_STAY, offset(battle, 4000, 8900), 0, SOLDIER_KN, {}}};
    gun.unarmed = unarmed;
    troops.drones.push_back(gun);
    const point landing = offset(battle, 0, 14000);
    kit_drone riders;
    riders.type = unarmed ? HUMAN_A : RU_AK47;
    riders.formation = unarmed ? RANDOM_HUMANS : RUSSIAN_COLUMN_FOUR;
    riders.onboard = 1;
    riders.notify = 3; // "Notify Landed"
    riders.route = {{HUMAN_DEPLOY, landing, 0, 0, {}}, {TURNING, offset(landing, 0, -5000), 0, SOLDIER_KN, {}},
                    {HUMAN_STAY, offset(landing, 0, -6000), 0, SOLDIER_KN, {}}};
    riders.unarmed = unarmed;
    troops.drones.push_back(riders);
    m.tasks.push_back(troops);
    // An aircraft's task must be one whose targets it can search for: the
    // helicopter flies a strike task (it fights only at a target waypoint,
    // and its route has none).
    kit_task lift = task_of(ENEMY, STRIKE);
    const zone_layout::airfield &base = enemy_airfield(zone);
    kit_drone helicopter = drone_of(MI24, {{DEPARTURE, base.centre, 0, 0, {}}, turn_at(between(base.centre, landing, 0.5), 600, 120),
                                           {LANDING, landing, 0, 60, {}}});
    helicopter.cargo = 1;
    helicopter.unarmed = unarmed;
    lift.drones.push_back(helicopter);
    m.tasks.push_back(lift);
}

} // namespace mission_kit

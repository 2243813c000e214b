// The sample single missions and the patterns the campaigns reuse: a strike
// on an airfield, an interception of bombers, close support of a tank battle
// and the suppression of air defences. In Korea the player flies with a
// wingman (the player's task has leads 0 and 1).
#include "tools/datakit/mission_kit.h"

namespace mission_kit {

namespace {

// A town of the zone of a side, by its order among them.
point town_of_side(int32_t zone, int32_t side, int32_t n)
{
    const zone_layout::zone &z = layout(zone);
    int32_t found = 0;
    for (int32_t i = 0; i < z.town_count; i++)
        if (z.towns[i].side == side && found++ == n)
            return z.towns[i].centre;
    return enemy_airfield(zone).centre;
}

kit_task player_task(int32_t zone, int32_t type, const std::vector<kit_waypoint> &route)
{
    kit_task user = user_task(type);
    user.drones.push_back(drone_of(Z44, route));
    if (zone == KOREA) {
        kit_drone wingman = drone_of(Z44_WINGMAN, route);
        for (kit_waypoint &w : wingman.route)
            w.at = offset(w.at, 1500, -1500);
        user.drones.push_back(wingman);
    }
    return user;
}

kit_mission strike(int32_t zone, int32_t variant)
{
    const zone_layout::airfield &home = friendly_airfield(zone, variant % 2);
    const zone_layout::airfield &target = enemy_airfield(zone);
    const point approach = between(home.centre, target.centre, 0.6);
    kit_mission m;
    m.texts = {std::string("Strike on ") + target.name,
               std::string("Enemy aircraft are massing at ") + target.name + ".\n\nCrater the runway and destroy the hangars.",
               std::string("{TRACK strike}{FIT}{SPEECH 1}Fly low past the hills and bomb the hangars at ") + target.name +
                   ".{FLY BC}{ROTATE X}{KEY EA+ ES+}\nWatch for the guns around the field.{SYNC 2}{RESYNC}",
               "The hangars.",
               "The hangars stand.",
               "The airfield is out of action.",
               "The airfield still operates.",
               "Not one aircraft will fly from there."};
    m.tasks.push_back(player_task(zone, STRIKE,
                                  flight_from(home, {turn_at(approach, 0, 0), target_at(target.centre, 2500, 480, {CLASS_HAS, CLASS_AIRCRAFT})}, 9000, 450)));
    kit_task cap = task_of(ENEMY, COMBAT_AIR_PATROL);
    for (int32_t i = 0; i < 2; i++) {
        std::vector<kit_waypoint> patrol = loop_round(offset(target.centre, 0, -25000), 20000, 6, 16000 + 2000 * i, 400, CAP_START);
        kit_drone fighter = drone_of(MIG29, patrol);
        fighter.start_waypoint = 1 + i;
        cap.drones.push_back(fighter);
    }
    m.tasks.push_back(cap);
    m.payload = ground_payload();
    m.objects = {{GP_AAA, offset(target.centre, 1000, 1000)}, {GP_SAM, offset(target.centre, -1000, -1000)}};
    m.sides = {sector_side(target.centre, ENEMY), sector_side(approach, ENEMY), sector_side(home.centre, ALLIED)};
    m.destroyed = {offset(target.centre, 3000, 0)};
    return m;
}

kit_mission intercept(int32_t zone, int32_t variant)
{
    const zone_layout::airfield &home = friendly_airfield(zone), &enemy = enemy_airfield(zone);
    const point town = town_of_side(zone, zone_layout::SIDE_FRIEND, variant);
    const point meet = between(town, enemy.centre, 0.4);
    kit_mission m;
    m.texts = {"Intercept",
               "Enemy bombers are heading for our towns. Stop them before they get there.",
               "{ZOOM}Take off at once and meet the bombers over the front.{FLY CD}\nThe escort will try to draw you off.{NO3D}",
               "",
               "",
               "The raid was turned back.",
               "The bombers got through.",
               "Not one bomber went home."};
    m.tasks.push_back(player_task(zone, COUNTER_AIR, flight_from(home, {turn_at(meet, 0, 0), turn_at(between(meet, enemy.centre, 0.3), 0, 0)}, 22000, 520)));
    kit_task raid = task_of(ENEMY, BOMBING_TACTICAL);
    for (int32_t i = 0; i < 3; i++) {
        kit_drone bomber = drone_of(SU25, flight_from(enemy, {turn_at(meet, 0, 0), target_at(town, 4000, 380, {CLASS_FUEL_AMMO})}, 14000, 380));
        bomber.kill_success = true;
        raid.drones.push_back(bomber);
    }
    kit_task escort = task_of(ENEMY, ESCORT);
    escort.drones.push_back(drone_of(MIG21, flight_from(enemy, {turn_at(meet, 0, 0)}, 18000, 450)));
    kit_task friends = task_of(ALLIED, OFFENSIVE_SWEEP);
    kit_drone f15 = drone_of(F15, flight_from(home, {turn_at(between(home.centre, meet, 0.8), 0, 0)}, 25000, 500));
    f15.start_waypoint = 1; // climbing out: the player stands on the runway's threshold
    friends.drones.push_back(f15);
    m.tasks.insert(m.tasks.end(), {raid, escort, friends});
    m.payload = air_payload();
    return m;
}

kit_mission close_support(int32_t zone, int32_t variant)
{
    const zone_layout::airfield &home = friendly_airfield(zone), &enemy = enemy_airfield(zone);
    const point battle = between(home.centre, enemy.centre, 0.55 + 0.05 * (variant % 3));
    kit_mission m;
    m.texts = {"Close Support",
               "Our tanks are fighting an enemy armoured group. Tip the battle our way.",
               "{FIT}{ROTATE X}The battle lies ahead of our lines. Attack the enemy tanks, not ours.{PAY}{KEY AA-}",
               "The enemy tanks.",
               "The enemy tanks hold the field.",
               "The battle is won.",
               "Our tanks were lost.",
               "The enemy group is destroyed."};
    m.tasks.push_back(player_task(zone, BATTLEFIELD_INTERDICTION,
                                  flight_from(home, {turn_at(between(home.centre, battle, 0.7), 0, 0), target_at(battle, 2500, 420, {CLASS_TANKS})}, 10000, 430)));
    kit_task ours = task_of(ALLIED, TANK_FORMATION, 1);
    kit_task theirs = task_of(ENEMY, TANK_FORMATION, 1);
    for (int32_t i = 0; i < 3; i++) {
        const std::vector<point> forward = {offset(battle, 3000 * i, -20000), offset(battle, 3000 * i, -6000), offset(battle, 3000 * i, 0), offset(battle, 3000 * i, 6000)};
        const std::vector<point> back = {offset(battle, 3000 * i, 20000), offset(battle, 3000 * i, 6000), offset(battle, 3000 * i, 0), offset(battle, 3000 * i, -6000)};
        // The battle point: each group's third waypoint is its target.
        std::vector<kit_waypoint> our_route = drive(forward, 12), their_route = drive(back, 12);
        our_route[2].type = their_route[2].type = TARGET;
        kit_drone tank = drone_of(M1A1, our_route);
        tank.kill_failure = i == 0;
        ours.drones.push_back(tank);
        kit_drone enemy_tank = drone_of(T62, their_route);
        enemy_tank.kill_success = true;
        enemy_tank.laser_designated = i == 1;
        theirs.drones.push_back(enemy_tank);
    }
    m.tasks.insert(m.tasks.end(), {ours, theirs});
    // Behind the enemy tanks: the group holds the ridge, the helicopter
    // lands further back.
    add_infantry(m, zone, battle);
    m.payload = ground_payload();
    m.objects = {{GP_TANKS, offset(battle, 0, 12000)}, {GP_APC, offset(battle, 2000, 12000)}, {GP_AAA, offset(battle, -2000, 14000)}};
    m.sides = {sector_side(offset(battle, 0, 12000), ENEMY), sector_side(offset(battle, 0, -12000), ALLIED)};
    // Each side patrols its own side of the battle.
    m.tasks.push_back(patrol(ALLIED, F15, between(home.centre, battle, 0.5), home));
    m.tasks.push_back(patrol(ENEMY, MIG29, between(battle, enemy.centre, 0.5), enemy));
    return m;
}

kit_mission suppression(int32_t zone, int32_t variant)
{
    const zone_layout::airfield &home = friendly_airfield(zone), &enemy = enemy_airfield(zone);
    const point site = between(home.centre, enemy.centre, 0.75 - 0.05 * (variant % 2));
    kit_mission m;
    m.texts = {"Defence Suppression",
               "A SAM site guards the way to the enemy's rear. Clear it for the bombers.",
               "{KEY ES+}{FLY CX}The site's radar will see you coming. Use the HARMs on the radar, then the launchers.{NOPAY}",
               "The SAM site.",
               "The SAM site is still up.",
               "The way is clear.",
               "The SAM site is still firing.",
               "The site and its guns are gone."};
    m.tasks.push_back(player_task(zone, DEFENCE_SUPPRESSION,
                                  flight_from(home, {turn_at(between(home.centre, site, 0.6), 0, 0), target_at(site, 6000, 500, {CLASS_RADAR, CLASS_AAA_SAM_APC})}, 16000, 480)));
    // The site's launchers and gun stand and fight the aircraft that come
    // over (a fortification takes no part in the war).
    kit_task sites = task_of(ENEMY, AIR_DEFENCE);
    for (int32_t i = 0; i < 2; i++) {
        kit_drone launcher = drone_of(SA8, stand_at(offset(site, 1500 * i, 0)));
        launcher.kill_success = true;
        sites.drones.push_back(launcher);
    }
    kit_drone gun = drone_of(ZSU23, stand_at(offset(site, -1500, 1500)));
    gun.kill_outstanding = true;
    sites.drones.push_back(gun);
    kit_task bombers = task_of(ALLIED, BOMBING_TACTICAL);
    kit_drone a10 = drone_of(A10, flight_from(home, {target_at(between(site, enemy.centre, 0.5), 5000, 330, {CLASS_FUEL_AMMO})}, 9000, 330));
    a10.start_waypoint = 1; // climbing out: the player stands on the runway's threshold
    bombers.drones.push_back(a10);
    m.tasks.insert(m.tasks.end(), {sites, bombers});
    m.payload = {{0, AIM9L, 1}, {5, AIM9L, 1}, {1, HARM, 1}, {6, HARM, 1}, {2, ECM_POD, 1}, {3, WING_TANKS, 1}, {8, WING_TANKS, 1}, {10, CENTRE_TANK, 1}};
    m.objects = {{GP_SAM, offset(site, 500, 500)}, {GP_AAA, offset(site, -500, -500)}, {GP_RECON, site}, {GP_LASER, offset(site, 0, 800)}};
    m.sides = {sector_side(site, ENEMY), sector_side(home.centre, ALLIED)};
    return m;
}

kit_mission single(int32_t zone, int32_t number)
{
    kit_mission m = pattern_mission(zone, number - 1, number);
    m.zone = zone;
    m.flow = SINGLE;
    m.number = number;
    const point home = friendly_airfield(zone).centre, enemy = enemy_airfield(zone).centre;
    front_war(m, home, enemy, between(home, enemy, 0.5));
    return m;
}
} // namespace

kit_mission pattern_mission(int32_t zone, int32_t pattern, int32_t variant)
{
    kit_mission m;
    switch (pattern % 4) {
    case 0:
        m = strike(zone, variant);
        break;
    case 1:
        m = intercept(zone, variant);
        break;
    case 2:
        m = close_support(zone, variant);
        break;
    default:
        m = suppression(zone, variant);
        break;
    }
    m.zone = zone;
    return m;
}

std::vector<kit_mission> single_missions()
{
    std::vector<kit_mission> all;
    for (int32_t zone : {ISRAEL, KOREA, CYPRUS})
        for (int32_t n = 1; n <= 3; n++)
            all.push_back(single(zone, n));
    // Conditions the loader and writer must carry: a west wind (stored as a
    // wrapped binary angle), a morning start written without leading zeros.
    all[0].wind_deg = 270;
    all[0].wind_kn = 15;
    all[4].hour = 8;
    all[4].minute = 5;
    all[4].weather = 1;
    all[7].weather = 2;
    all[7].hour = 18;
    all[7].minute = 45;
    // Chosen: Israel's interception also carries two enemy emitters of the
    // threat warning's own classes, an A-50 early-warning aircraft holding
    // over the enemy's side and an OSA missile boat off the coast.
    kit_mission &intercept_israel = all[1];
    const zone_layout::airfield &enemy_field = enemy_airfield(ISRAEL);
    kit_task early_warning = task_of(ENEMY, COMBAT_AIR_PATROL);
    kit_drone a50 = drone_of(A50, flight_from(enemy_field, loop_round(enemy_field.centre, 30000, 6,
                                                                      28000, 350, CAP_START),
                                              20000, 350));
    a50.start_waypoint = 1; // climbing out
    a50.unarmed = true;
    early_warning.drones.push_back(a50);
    kit_task boat = task_of(ENEMY, GROUND_VEHICLE);
    boat.drones.push_back(drone_of(OSA_BOAT, loop_round({200000, 700000}, 20000, 4, 0, 12)));
    intercept_israel.tasks.insert(intercept_israel.tasks.end(), {early_warning, boat});
    // Chosen: Cyprus's close support also holds the gameplay objects no
    // other mission of the planner has, behind the enemy's tanks: a
    // reconnaissance post, two keeps and two extra objects, so that every
    // object type is drawn, saved and loaded in a sample mission.
    kit_mission &support_cyprus = all[8];
    const point battle = between(friendly_airfield(CYPRUS).centre, enemy_airfield(CYPRUS).centre, 0.55);
    support_cyprus.objects.insert(support_cyprus.objects.end(),
                                  {{GP_RECON, offset(battle, 0, 16000)}, {GP_KEEP, offset(battle, 2500, 16000)},
                                   {GP_KEEP, offset(battle, 5000, 16000)}, {GP_EXTRA, offset(battle, -2500, 16000)},
                                   {GP_EXTRA, offset(battle, -5000, 16000)}});
    return all;
}

} // namespace mission_kit

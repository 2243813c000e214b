// The sample network missions of each war zone: the death match ("M01") and
// the two capture-the-flag files ("MC1" for the team flag set, "MC2" for
// the other). The first two tasks hold one lead drone per player (leads
// 0-15); a respawn puts a player at one of the first 7 waypoints of the
// player's own drone, in capture the flag at one of the first 16 of the
// first drone of the third task. The fourth task holds the flags. In the
// death match the leads start in pairs head-on (0 and 1, 2 and 3, ...) on
// one level (chosen), so that two players meet at once: a flight starts
// the player at his route's first point heading for the second, so the
// even lead's loop turns clockwise from a first leg due east, the odd
// one's (12,000 ft further east) the other way from a first leg due west,
// both first legs on one line.
#include "tools/datakit/mission_kit.h"

namespace mission_kit {

namespace {
constexpr int32_t PLAYERS = 16;
constexpr int32_t RESPAWN_POINTS = 7;
constexpr int32_t FLAG_RESPAWN_POINTS = 16;
constexpr int32_t PALLETS = 473;
constexpr int32_t RESPAWN_ALTITUDE_FT = 10000;
constexpr int32_t LEAD_SPACING_FT = 12000;
constexpr int32_t RESPAWN_RADIUS_FT = 20000;
constexpr int32_t HEAD_ON_SPEED_KN = 350;
constexpr int32_t EAST_DEG = 90, WEST_DEG = 270;
constexpr int32_t SPEED_KN = 450;
// Network games are flown in Korea. Its capture-the-flag files play over a
// small field across the middle of the line between the two airfields, so
// that a flight to the other team's flag takes a minute or two: each team
// starts just on its own side of the middle, and each flag stands just on
// its team's side. The other zones keep the long field: the teams start a
// fifth of the way out from their airfields, the flags by the airfields.
struct flag_field {
    double start;       // the team's start, out from its airfield
    double flag;        // the team's flag, out from its airfield
    int32_t flag_east_ft; // the flag's place east of that point
    bool facing;        // the aircraft start facing the flag they take
};
constexpr flag_field SMALL_FIELD = {0.46, 0.49, 0, true}, LONG_FIELD = {0.2, 0.0, 2000, false};

// One lead per player, each flying its own loop of respawn points; head-on
// pairs start facing each other on the line of their first legs. In
// capture the flag each lead's first leg runs from its loop's first point to
// the flag its team is to take: the aircraft starts facing it.
kit_task players(bool user, int32_t side, point centre, bool head_on, const point *flag = nullptr)
{
    kit_task t = task_of(side, COUNTER_AIR);
    t.user = user;
    // The first leg of a loop of n points from 180/n degrees before north
    // runs due east.
    const double first_leg_deg = 180.0 / RESPAWN_POINTS;
    for (int32_t i = 0; i < PLAYERS; i++) {
        const point own = offset(centre, (i % 4 - 2) * LEAD_SPACING_FT, (i / 4 - 2) * LEAD_SPACING_FT);
        const int32_t altitude_ft = RESPAWN_ALTITUDE_FT + (head_on ? 0 : 500 * (i % 4));
        const bool east = i % 2 == 0;
        const double first_deg = !head_on ? 0 : east ? -first_leg_deg : first_leg_deg;
        std::vector<kit_waypoint> route = loop_round(own, RESPAWN_RADIUS_FT, RESPAWN_POINTS, altitude_ft, SPEED_KN,
                                                     DEPARTURE, first_deg, !head_on || east);
        if (flag != nullptr)
            route.insert(route.begin() + 1, turn_at(*flag, altitude_ft, SPEED_KN));
        kit_drone d = drone_of(Z44, route);
        if (head_on)
            d.start = kit_start{d.route.front().at, altitude_ft, east ? EAST_DEG : WEST_DEG, HEAD_ON_SPEED_KN};
        t.drones.push_back(d);
    }
    return t;
}

kit_mission network(int32_t zone, int32_t flow, int32_t number)
{
    const zone_layout::airfield &home = friendly_airfield(zone), &enemy = enemy_airfield(zone);
    kit_mission m;
    m.zone = zone;
    m.flow = flow;
    m.number = number;
    if (flow == MULTIPLAYER)
        m.texts = {"Death Match", "Every pilot for himself over the front.",
                   "Shoot down the other players. A pilot who is shot down flies again at once.", "", "", "", "", ""};
    else
        m.texts = {"Capture the Flag", "Take the other team's flag and hold your own.",
                   "Destroy the sixteen markers round the enemy's flag and land by it.", "", "", "", "", ""};
    // The teams change ends between the two capture-the-flag files.
    const bool swapped = flow == CAPTURE_FLAG && number == 1;
    const point ours = swapped ? enemy.centre : home.centre, theirs = swapped ? home.centre : enemy.centre;
    const bool head_on = flow == MULTIPLAYER;
    m.payload = air_payload();
    m.sides = {sector_side(ours, ALLIED), sector_side(theirs, ENEMY)};
    if (flow != CAPTURE_FLAG) {
        m.tasks = {players(true, ALLIED, between(ours, theirs, 0.2), head_on),
                   players(false, ENEMY, between(ours, theirs, 0.8), head_on)};
        return m;
    }
    // The flag this team takes stands on the other team's side.
    const flag_field &field = zone == KOREA ? SMALL_FIELD : LONG_FIELD;
    const point their_side = between(ours, theirs, 1 - field.flag), our_side = between(ours, theirs, field.flag);
    const point their_flag = offset(their_side, field.flag_east_ft, 0), our_flag = offset(our_side, field.flag_east_ft, 0);
    m.tasks = {players(true, ALLIED, between(ours, theirs, field.start), false, field.facing ? &their_flag : nullptr),
               players(false, ENEMY, between(ours, theirs, 1 - field.start), false, field.facing ? &our_flag : nullptr)};
    kit_task respawn = task_of(ALLIED, FORTIFICATIONS);
    respawn.drones.push_back(drone_of(PALLETS, loop_round(between(ours, theirs, 0.3), 30000, FLAG_RESPAWN_POINTS, RESPAWN_ALTITUDE_FT, 0)));
    kit_task flags = task_of(ENEMY, FORTIFICATIONS);
    flags.drones.push_back(drone_of(BLUE_FLAG, stand_at(their_flag)));
    flags.drones.push_back(drone_of(RED_FLAG, stand_at(our_flag)));
    m.tasks.insert(m.tasks.end(), {respawn, flags});
    // Sixteen markers in four enemy sectors round the flag.
    for (int32_t s = 0; s < 4; s++) {
        const point corner = offset(their_side, (s % 2) * 16384 - 8192, (s / 2) * 16384 - 8192);
        m.sides.push_back(sector_side(corner, ENEMY));
        for (int32_t k = 0; k < 4; k++)
            m.objects.push_back({GP_KEEP, offset(corner, 500 * k, 300)});
    }
    return m;
}
} // namespace

std::vector<kit_mission> multiplayer_missions()
{
    std::vector<kit_mission> all;
    for (int32_t zone : {ISRAEL, KOREA, CYPRUS}) {
        all.push_back(network(zone, MULTIPLAYER, 1));
        all.push_back(network(zone, CAPTURE_FLAG, 1));
        all.push_back(network(zone, CAPTURE_FLAG, 2));
    }
    return all;
}

} // namespace mission_kit

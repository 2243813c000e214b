// The sample missions' building blocks and file names.
#include "tools/datakit/mission_kit.h"

#include <cmath>
#include <cstdio>

#include "tools/datakit/datakit.h"

namespace mission_kit {

namespace {
// Chosen: how the flights climb out and come back.
constexpr int32_t CLIMB_OUT_FT = 15000;     // past the far end of the runway
constexpr int32_t CLIMB_ALTITUDE_FT = 3000;
constexpr int32_t APPROACH_FT = 30000;      // before the threshold
constexpr int32_t APPROACH_ALTITUDE_FT = 2000;
constexpr int32_t CLIMB_SPEED_KN = 300;
constexpr int32_t APPROACH_SPEED_KN = 180;
constexpr double PI = 3.14159265358979323846;

// Walks the zone's airfields in layout order and counts n down on each one of the side, so n = 1
// returns the second airfield of that side; when fewer match, control falls through to
// datakit_fail.
const zone_layout::airfield &airfield_of_side(int32_t zone, int32_t side, int32_t n)
{
    const zone_layout::zone &z = layout(zone);
    for (int32_t i = 0; i < z.airfield_count; i++)
        if (z.airfields[i].side == side && n-- == 0)
            return z.airfields[i];
    datakit_fail(std::string("missions: no such airfield in ") + z.title);
}

// which = 0 gives the runway's first threshold and any other value its far end, with each
// coordinate truncated toward zero to whole feet.
point runway_end(const zone_layout::airfield &a, int32_t which)
{
    double x0, z0, x1, z1;
    zone_layout::zone_runway_ends(a, x0, z0, x1, z1);
    return which == 0 ? point{(int32_t)x0, (int32_t)z0} : point{(int32_t)x1, (int32_t)z1};
}

// A point along the runway's line, feet beyond its far end (negative: before
// its first threshold).
point along_runway(const zone_layout::airfield &a, int32_t beyond_ft)
{
    // The step is the unit vector from the first threshold to the far one, measured from the far
    // end when beyond_ft >= 0 and from the first end otherwise; runway (0,0)-(10000,0) with 15000
    // gives (25000,0), with -30000 gives (-30000,0).
    const point first = runway_end(a, 0), far = runway_end(a, 1);
    const double dx = far.x - first.x, dz = far.z - first.z;
    const double length = std::sqrt(dx * dx + dz * dz);
    const point from = beyond_ft >= 0 ? far : first;
    return {(int32_t)(from.x + dx / length * beyond_ft), (int32_t)(from.z + dz / length * beyond_ft)};
}
} // namespace

// Zones are numbered from 1 in the files, so zone 1 reads the layout's entry 0.
const zone_layout::zone &layout(int32_t zone)
{
    if (zone < ISRAEL || zone > NEVADA)
        datakit_fail("missions: war zone out of range");
    return zone_layout::zones[zone - 1];
}

const zone_layout::airfield &friendly_airfield(int32_t zone, int32_t n)
{
    return airfield_of_side(zone, zone_layout::SIDE_FRIEND, n);
}

const zone_layout::airfield &enemy_airfield(int32_t zone, int32_t n)
{
    return airfield_of_side(zone, zone_layout::SIDE_ENEMY, n);
}

// Rounds half away from zero: halfway from (0,0) to (1001,0) gives (501,0).
point between(point a, point b, double t)
{
    return {(int32_t)std::lround(a.x + (b.x - a.x) * t), (int32_t)std::lround(a.z + (b.z - a.z) * t)};
}

point offset(point p, int32_t dx_ft, int32_t dz_ft)
{
    return {p.x + dx_ft, p.z + dz_ft};
}

kit_waypoint turn_at(point p, int32_t altitude_ft, int32_t speed_kn)
{
    return {TURNING, p, altitude_ft, speed_kn, {}};
}

kit_waypoint target_at(point p, int32_t altitude_ft, int32_t speed_kn, std::vector<int32_t> classes)
{
    return {TARGET, p, altitude_ft, speed_kn, std::move(classes)};
}

std::vector<kit_waypoint> flight_from(const zone_layout::airfield &field, const std::vector<kit_waypoint> &middle,
                                      int32_t cruise_ft, int32_t speed_kn)
{
    std::vector<kit_waypoint> route;
    // The route opens with the departure on the first threshold at height and speed 0, then the
    // climb point 15,000 ft past the far end at 3,000 ft and 300 kn.
    route.push_back({DEPARTURE, runway_end(field, 0), 0, 0, {}});
    route.push_back(turn_at(along_runway(field, CLIMB_OUT_FT), CLIMB_ALTITUDE_FT, CLIMB_SPEED_KN));
    // Each middle waypoint is a copy, so a 0 height or speed takes the cruise values here without
    // changing the caller's vector.
    for (kit_waypoint wp : middle) {
        if (wp.altitude_ft == 0)
            wp.altitude_ft = cruise_ft;
        if (wp.speed_kn == 0)
            wp.speed_kn = speed_kn;
        route.push_back(wp);
    }
    // The approach lies 30,000 ft before the same first threshold at 2,000 ft, and the landing is
    // back on that threshold at 180 kn, so every route has the middle points plus four.
    route.push_back({APPROACH, along_runway(field, -APPROACH_FT), APPROACH_ALTITUDE_FT, speed_kn, {}});
    route.push_back({LANDING, runway_end(field, 0), 0, APPROACH_SPEED_KN, {}});
    return route;
}

kit_start start_at_waypoint(const std::vector<kit_waypoint> &route, size_t n)
{
    // The heading needs the leg to waypoint n + 1, so the last waypoint can never be a start.
    if (n + 1 >= route.size())
        datakit_fail("missions: a start without a leg after it");
    const kit_waypoint &at = route[n], &next = route[n + 1];
    const double dx = next.at.x - at.at.x, dz = next.at.z - at.at.z;
    // atan2(dx, dz) measures from north (z) toward east (x): a next point due east gives 90, due
    // south 180, due west -90, which becomes 270.
    int32_t heading = (int32_t)std::lround(std::atan2(dx, dz) * 180 / PI);
    if (heading < 0)
        heading += 360;
    return {at.at, at.altitude_ft, heading, at.speed_kn};
}

std::vector<kit_waypoint> loop_round(point centre, int32_t radius_ft, int32_t n, int32_t altitude_ft, int32_t speed_kn,
                                     int32_t first_type, double first_deg, bool clockwise)
{
    std::vector<kit_waypoint> route;
    for (int32_t i = 0; i < n; i++) {
        // Sine gives x and cosine z, so 0 degrees is north; n = 6 steps by 60 degrees, and with
        // radius 20000 round (0,0) the second clockwise point is (17321, 10000).
        const double a = first_deg * PI / 180 + (clockwise ? 1 : -1) * 2 * PI * i / n;
        const point p{(int32_t)std::lround(centre.x + radius_ft * std::sin(a)),
                      (int32_t)std::lround(centre.z + radius_ft * std::cos(a))};
        // Only the first point takes first_type and speed 0, having no leg arriving; n = 0 gives
        // an empty route.
        route.push_back({i == 0 ? first_type : TURNING, p, altitude_ft, i == 0 ? 0 : speed_kn, {}});
    }
    return route;
}

std::vector<kit_waypoint> drive(const std::vector<point> &points, int32_t speed_kn)
{
    std::vector<kit_waypoint> route;
    for (size_t i = 0; i < points.size(); i++)
        route.push_back({i == 0 ? DEPARTURE : TURNING, points[i], 0, i == 0 ? 0 : speed_kn, {}});
    return route;
}

std::vector<kit_waypoint> stand_at(point p)
{
    constexpr int32_t FACING_FT = 100;
    // Both the point and the one 100 ft north are at speed 0, so the drone never moves off its
    // place.
    return drive({p, offset(p, 0, FACING_FT)}, 0);
}

kit_side sector_side(point p, int32_t side)
{
    constexpr int64_t SECTOR_FEET = 1 << 14; // 2^22 world units
    return {(int32_t)(p.x / SECTOR_FEET), (int32_t)(p.z / SECTOR_FEET), side};
}

kit_task task_of(int32_t side, int32_t type, int32_t battle_cell)
{
    kit_task t;
    t.side = side;
    t.type = type;
    t.battle_cell = battle_cell;
    return t;
}

kit_task user_task(int32_t type)
{
    kit_task t = task_of(ALLIED, type);
    t.user = true;
    return t;
}

kit_drone drone_of(int32_t type, std::vector<kit_waypoint> route)
{
    kit_drone d;
    d.type = type;
    d.route = std::move(route);
    return d;
}

std::vector<kit_weapon> air_payload()
{
    return {{0, AIM9L, 1}, {5, AIM9L, 1}, {1, AMRAAM, 1}, {6, AMRAAM, 1}, {10, CENTRE_TANK, 1}};
}

std::vector<kit_weapon> ground_payload()
{
    return {{0, AIM9L, 1},        {5, AIM9L, 1},        {2, MK82, 6},       {7, MK82, 6},
            {3, WING_TANKS, 1},   {8, WING_TANKS, 1},   {1, MAVERICK_TV, 3}, {6, MAVERICK_TV, 3},
            {4, LEFT_TARGETING_POD, 1}, {9, RIGHT_TARGETING_POD, 1}};
}

std::string base_name(const kit_mission &m)
{
    // Both tables are indexed by zone and flow; their empty first entries are never reached after
    // the range check.
    static const char *const codes[] = {"", "ISRAL", "KOREA", "CYPUS", "USA"};
    static const char *const letters[] = {"", "Q", "T", "S", "C", "M", "MC"};
    if (m.zone < ISRAEL || m.zone > NEVADA || m.flow < QUICK || m.flow > CAPTURE_FLAG)
        datakit_fail("missions: a mission without a zone or flow");
    char name[16];
    // Network games always end in "01", capture the flag adds its number unpadded ("KOREAMC2"),
    // and the rest pad to two digits (number 3 gives "USAT03").
    if (m.flow == MULTIPLAYER)
        std::snprintf(name, sizeof name, "%s%s01", codes[m.zone], letters[m.flow]);
    else if (m.flow == CAPTURE_FLAG)
        std::snprintf(name, sizeof name, "%s%s%d", codes[m.zone], letters[m.flow], m.number);
    else
        std::snprintf(name, sizeof name, "%s%s%02d", codes[m.zone], letters[m.flow], m.number);
    return name;
}

std::vector<kit_mission> all_missions()
{
    std::vector<kit_mission> all;
    // Each table function returns its missions by value, and each one is moved into the result
    // once its start and objects are settled.
    for (auto part : {quick_and_training_missions, single_missions, campaign_missions, multiplayer_missions})
        for (kit_mission &m : part()) {
            // The flight starts the player's aircraft where "DRONE START"
            // puts it: one that a table leaves without stands at its start
            // waypoint (on the runway, facing along it, at rest).
            // In the air, it flies on at the speed of the leg ahead.
            for (kit_task &t : m.tasks) {
                // Only the first drone of a player's task gets a start here, and only when its
                // table gave none.
                if (!t.user || t.drones.empty() || t.drones.front().start)
                    continue;
                kit_drone &d = t.drones.front();
                const size_t n = (size_t)d.start_waypoint;
                d.start = start_at_waypoint(d.route, n);
                // An airborne start at rest takes the speed of the leg after it; a ground start
                // (height 0, such as a departure) keeps speed 0.
                if (d.start->altitude_ft > 0 && d.start->speed_kn == 0)
                    d.start->speed_kn = d.route[n + 1].speed_kn;
            }
            // Gameplay objects are settled last, after the tables and front_war have added them,
            // so each one is moved to a free flat spot or dropped.
            settle_objects(m);
            all.push_back(std::move(m));
        }
    return all;
}

} // namespace mission_kit

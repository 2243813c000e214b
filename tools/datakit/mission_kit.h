// The sample missions: one readable table per mission (its texts, header,
// tasks with their drones and routes, payload, conditions, gameplay sides and
// forces, destroyed objects), from which the mission writers make the
// ".txt", ".mis" and ".dta" files and the list file "missions.blk".
//
// A mission is made by a small function of its table file
// (mission_table_*.cpp) that fills a kit_mission; later data (more drones,
// ground forces, carriers, soldiers) is added by appending to its tasks.
// Positions are feet on the zone layout (x east, z north) and turned into
// world units (x 256) when written; routes start at a friendly airfield of
// the zone (tools/datakit/zone_layout.h).
//
// Everything here is chosen for the sample data.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datakit/zone_layout.h"

namespace mission_kit {

// War zones 1-4 and game flows as the mission files number them.
enum : int32_t { ISRAEL = 1, KOREA = 2, CYPRUS = 3, NEVADA = 4 };
enum : int32_t { QUICK = 1, TRAINING = 2, SINGLE = 3, CAMPAIGN = 4, MULTIPLAYER = 5, CAPTURE_FLAG = 6 };
enum : int32_t { NEUTRAL = 0, ALLIED = 1, ENEMY = 2 };

// Task types (the drones' table).
enum : int32_t {
    BATTLEFIELD_INTERDICTION = 1,
    COUNTER_AIR = 3,
    DEFENCE_SUPPRESSION = 4,
    STRIKE = 5,
    OFFENSIVE_SWEEP = 6,
    ESCORT = 7,
    TANK_FORMATION = 8,
    GROUND_VEHICLE = 9,
    BOMBING_TACTICAL = 14,
    COMBAT_AIR_PATROL = 15,
    AIR_DEFENCE = 19,
    FORTIFICATIONS = 20
};

// Object types (keys of the object-type table, each with a shape).
enum : int32_t {
    Z44 = 231,
    Z44_WINGMAN = 1232,
    F15 = 225,
    F18 = 453,
    A10 = 3,
    MIG21 = 1056,
    MIG27 = 228,
    MIG29 = 234,
    SU25 = 237,
    MI24 = 222,
    AH64 = 64,
    C130 = 34,
    T62 = 90,
    M1A1 = 244,
    BMP2 = 54,
    M113 = 208,
    ZSU23 = 99,
    SA8 = 84,
    A50 = 1145,
    OSA_BOAT = 316,
    MILITARY_TRUCK = 219,
    RED_FLAG = 994,
    BLUE_FLAG = 995
};

// Waypoint types.
enum : int32_t { DEPARTURE = 1, TURNING = 2, CAP_START = 3, TARGET = 4, LANDING = 7, APPROACH = 8, CAP_END = 16 };

// Target classes of target waypoints.
enum : int32_t { CLASS_AIRCRAFT = 1, CLASS_AAA_SAM_APC = 2, CLASS_TANKS = 5, CLASS_RADAR = 7, CLASS_HAS = 8,
                 CLASS_FUEL_AMMO = 10, CLASS_TRUCKS = 11, CLASS_BRIDGES = 12 };

// Payload weapon ids of the "WEAPON" lines.
enum : int32_t {
    GUN_POD = 0, AIM9L = 1, AMRAAM = 2, ROCKETS_HE = 3, MAVERICK_TV = 5, MAVERICK_IR = 6, DURANDAL = 7, HARM = 8,
    MK82 = 9, MK83 = 12, MK84 = 15, MK84_LASER = 17, CBU87 = 18, ECM_POD = 20, LEFT_TARGETING_POD = 21,
    RIGHT_TARGETING_POD = 22, RECON_POD = 23, CENTRE_TANK = 24, WING_TANKS = 25
};

// Gameplay object types.
enum : int32_t { GP_AAA = 1, GP_SAM = 2, GP_TANKS = 3, GP_APC = 4, GP_RECON = 5, GP_LASER = 6, GP_KEEP = 7, GP_EXTRA = 8 };

using point = zone_layout::point;

struct kit_waypoint {
    int32_t type;
    point at;            // feet
    int32_t altitude_ft;
    int32_t speed_kn;    // on the leg arriving here, 0 none
    std::vector<int32_t> target_classes; // at most 8
    int32_t radius_ft = 0;
    int32_t hold_s = 0;
};

// Where a drone is when its mission loads ("DRONE START"). The flight start
// keeps the player's aircraft there (other drones go to their start
// waypoints), so a mission gives its player one.
struct kit_start {
    point at;            // feet
    int32_t altitude_ft;
    int32_t heading_deg; // clockwise from north
    int32_t speed_kn;
};

struct kit_drone {
    int32_t type = 0;        // object type ("DRONE TYPE"), or
    int32_t formation = 0;   // a formation ("FORMATION TYPE") when not 0
    std::vector<kit_waypoint> route;
    std::optional<kit_start> start;
    int32_t start_waypoint = 0;
    bool kill_failure = false, kill_success = false, kill_outstanding = false;
    bool laser_designated = false, explode = false, unarmed = false;
    int32_t cargo = 0, onboard = 0, notify = 0;
};

struct kit_task {
    bool user = false;
    int32_t side = ALLIED;
    int32_t type = 0;
    int32_t battle_cell = 0;
    std::vector<kit_drone> drones;
};

struct kit_weapon {
    int32_t pylon, weapon, count; // pylon 0-10
};

struct kit_side {
    int32_t column, row, side; // sector indices 0-63
};

struct kit_object {
    int32_t type; // gameplay object type 1-8
    point at;
};

struct kit_texts {
    std::string title, description, briefing;
    std::string hit_x, miss_x;
    std::string success, failure, outstanding;
};

struct kit_mission {
    int32_t zone = 0, flow = 0, number = 0, level = 0;
    kit_texts texts;
    std::vector<kit_task> tasks; // the player's task first
    std::vector<kit_weapon> payload;
    int32_t wind_deg = 0, wind_kn = 0, weather = 0, hour = 12, minute = 0;
    int32_t infinite_weapons = 0, laser_timeout = 0;
    int32_t failure_count = 0, success_count = 1, outstanding_count = 2;
    std::vector<kit_side> sides;
    std::vector<kit_object> objects;
    std::vector<point> destroyed;
};

// The sides of the sectors around a front (ENEMY beyond the line through
// front across home -> enemy, ALLIED before it; the mission's own sides stay
// on top) and AAA, SAM, tank, APC and laser objects on each side near it.
void front_war(kit_mission &m, point home, point enemy, point front);
// Moves each gameplay object to the nearest spot of flat land at height 0
// with a free slot of its type in its sector; drops one that finds none.
void settle_objects(kit_mission &m);
// A combat air patrol of two aircraft of the type circling centre.
kit_task patrol(int32_t side, int32_t type, point centre, const zone_layout::airfield &base);

// Every sample mission.
std::vector<kit_mission> all_missions();
// The missions of each table file.
std::vector<kit_mission> quick_and_training_missions();
std::vector<kit_mission> single_missions();
std::vector<kit_mission> campaign_missions();
std::vector<kit_mission> multiplayer_missions();

// The traffic of a sample mission: an enemy jet pair on its runway, a truck
// column on a road over a bridge, a train, a helicopter and a ship.
void add_traffic(kit_mission &m);

// Enemy soldiers north of a point: a group of four walking south to hold
// 8,000 ft from it, a crewed DSHK, and a column of four that a Mi-24 from
// the zone's enemy airfield sets down 14,000 ft from it. Unarmed (training),
// the two groups are eleven people without weapons each, and neither the
// gun nor the helicopter fires.
void add_infantry(kit_mission &m, int32_t zone, point battle, bool unarmed = false);

// The patterns of the single missions, which the campaigns reuse: 0 a
// strike on an airfield, 1 an interception, 2 close support of a tank
// battle, 3 defence suppression; the variant moves the places.
kit_mission pattern_mission(int32_t zone, int32_t pattern, int32_t variant);

// Adds an LHA whose helicopters start parked on its deck, fly a patrol and
// land back on it (the Cyprus air quick start).
void add_carrier(kit_mission &m);

// ---- Building blocks of the tables ----

// The zone's layout (1-4).
const zone_layout::zone &layout(int32_t zone);
// The zone's airfields of a side, in the layout's order.
const zone_layout::airfield &friendly_airfield(int32_t zone, int32_t n = 0);
const zone_layout::airfield &enemy_airfield(int32_t zone, int32_t n = 0);
// A point on the way from a to b (0 at a, 1 at b), and one beside it.
point between(point a, point b, double t);
point offset(point p, int32_t dx_ft, int32_t dz_ft);

// A flight from the airfield: departure at the runway's first threshold,
// a climb point, the given points at cruise, then an approach and a landing
// back at the airfield. The given points keep their types.
std::vector<kit_waypoint> flight_from(const zone_layout::airfield &field, const std::vector<kit_waypoint> &middle,
                                      int32_t cruise_ft, int32_t speed_kn);
// The start at waypoint n of a route: its place, height and speed, heading
// along the leg to the next waypoint.
kit_start start_at_waypoint(const std::vector<kit_waypoint> &route, size_t n);
kit_waypoint turn_at(point p, int32_t altitude_ft, int32_t speed_kn);
kit_waypoint target_at(point p, int32_t altitude_ft, int32_t speed_kn, std::vector<int32_t> classes);
// A closed loop of n turning points round a centre (a patrol, or the
// respawn points of the network games), the first a departure: clockwise
// from north, or from first_deg (clockwise from north) in the direction
// asked for.
std::vector<kit_waypoint> loop_round(point centre, int32_t radius_ft, int32_t n, int32_t altitude_ft, int32_t speed_kn,
                                     int32_t first_type = DEPARTURE, double first_deg = 0, bool clockwise = true);
// Ground vehicles driving between points at altitude 0.
std::vector<kit_waypoint> drive(const std::vector<point> &points, int32_t speed_kn);
// Something that stays where it stands (a launcher, a flag): every drone
// sets out on a first leg, so it gets one of 100 ft northward at rest.
std::vector<kit_waypoint> stand_at(point p);

// The gameplay sector holding a point, with a side.
kit_side sector_side(point p, int32_t side);

// A task of a side and type (in a battle cell 1-4, or none), and the
// player's task (allied).
kit_task task_of(int32_t side, int32_t type, int32_t battle_cell = 0);
kit_task user_task(int32_t type);

// A lead drone of a type with a route.
kit_drone drone_of(int32_t type, std::vector<kit_waypoint> route);

// The usual thresholds and payloads.
std::vector<kit_weapon> air_payload();
std::vector<kit_weapon> ground_payload();

// ---- The files ----

// The base name ("ISRALS01", "USAT03", "KOREAMC2") of a mission; flow 6 by
// its number (1 or 2).
std::string base_name(const kit_mission &m);
std::string text_file(const kit_mission &m);
std::string header_file(const kit_mission &m);
std::string data_file(const kit_mission &m);

} // namespace mission_kit

// The mission check (mission_check.h). It reads the files with the line
// syntax of the game's mission files (a line feed ends a line, a carriage
// return cuts it, a tab reads as a blank, '#' starts a comment in the data
// file, ":NAME" is a tag, "::" starts a data line, nothing after ":EOF"
// counts) and holds the result against the rules of the drones, the war
// model and the loader, using the program's tables of object types, drone
// classes, formations and weapons.
#include "tools/datakit/mission_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "source/drone/drone.h"
#include "source/drone/formation.h"
#include "source/drone/objtype.h"
#include "source/weapons/objtypes.h"

// Every fault this check reports carries one of these names as its rule.
const std::vector<std::string> mission_check_rules = {
    "line format", "tags",     "object type", "drone class", "formation",     "waypoints",       "task type",
    "combat air patrol", "battle cell", "player", "drone pool", "payload", "names and texts", "respawn"};

namespace {

// Limits of the game's pools and tables.
constexpr int32_t DRONE_POOL = 400;
// Only the 40th waypoint of a drone raises the fault; later ones add to the route silently.
constexpr int32_t WAYPOINTS_PER_DRONE = 39;
constexpr int32_t TASK_TYPE_LAST = 22;
constexpr int32_t CAP_DRONES_MAX = 20;
constexpr int32_t PYLONS = 11;
constexpr int32_t WEAPON_NONE = 26;
constexpr int32_t PER_PYLON_MAX = 6;
// Places, such as those of ":DESTROY" and the gameplay objects, are held to 0 through this value
// on both axes.
constexpr int32_t WORLD_LAST = 0x0fffffff;
constexpr int32_t SECTORS = 64;
constexpr size_t BASE_NAME_MAX = 9;
constexpr int32_t BATTLE_WAYPOINTS_MIN = 3;
// Network games: a respawn draws one of the first 7 waypoints of the
// player's lead (one lead for each of 16 players in each of the first two
// tasks), in capture the flag one of the first 16 of the third task's first
// drone.
constexpr size_t NETWORK_PLAYERS = 16;
constexpr size_t RESPAWN_WAYPOINTS = 7;
constexpr size_t FLAG_RESPAWN_WAYPOINTS = 16;
constexpr int32_t FLOW_MULTIPLAYER = 5, FLOW_CAPTURE_FLAG = 6;

enum : int32_t { SIDE_NONE = 0, ALLIED = 1, ENEMY = 2 };
enum : int32_t { TASK_CAP = 15, TASK_FORTIFICATIONS = 20, TASK_EVACUATION = 22 };
enum : int32_t { WAYPOINT_TARGET = 4 };

// The task types whose aircraft the air target search serves, and the
// artillery tasks.
const std::set<int32_t> air_tasks = {1, 2, 3, 4, 5, 6, 7, 13, 14, 15, 18};
const std::set<int32_t> artillery_tasks = {10, 11, 16};
// The waypoint types a soldier group's leader acts on.
const std::set<int32_t> soldier_waypoints = {1, 2, 7, 10, 11, 12, 13, 14, 15};

// Tags: which file acts on which (ids of the mission files' tag table).
const std::map<std::string, int32_t> tag_ids = {
    {"UNKNOWN", 0}, {"EOF", 1}, {"TITLE", 2}, {"DESCRIPTION", 3}, {"BRIEFING", 4}, {"PARA", 5}, {"HIT X", 6},
    {"HIT Y", 7}, {"HIT Z", 8}, {"MISS X", 9}, {"MISS Y", 10}, {"MISS Z", 11}, {"HIT EXTRA", 12}, {"HIT KEEP", 13},
    {"OUTSTANDING", 14}, {"SUCCESS", 15}, {"FAILURE", 16}, {"GAME FLOW", 17}, {"WAR ZONE", 18},
    {"CAMPAIGN LEVEL", 19}, {"TASK", 20}, {"USER TASK", 21}, {"SIDE", 22}, {"TASK TYPE", 23}, {"BATTLE CELL", 24},
    {"DRONE", 25}, {"DRONE TYPE", 26}, {"FORMATION TYPE", 27}, {"DRONE START", 28}, {"KILL FAILURE", 29},
    {"KILL SUCCESS", 30}, {"KILL OUTSTANDING", 31}, {"WAYPOINT", 32}, {"START WAYPOINT", 33}, {"ALLIED CAP", 34},
    {"ENEMY CAP", 35}, {"ALLIED AWACS", 36}, {"ENEMY AWACS", 37}, {"ALLIED GROUND", 38}, {"ENEMY GROUND", 39},
    {"OBJECTS TO DESTROY", 40}, {"TIME LIMIT", 41}, {"GLOBAL TIME OUT", 42}, {"ALLIED SKILL", 43},
    {"ENEMY SKILL", 44}, {"WIND DIRECTION", 45}, {"WIND SPEED", 46}, {"WEATHER CONDITION", 47},
    {"NO COLLISIONS", 48}, {"INFINITE WEAPONS", 49}, {"INFINITE FUEL", 50}, {"FIXED MIN WEIGHT", 51},
    {"NO FIRE", 52}, {"LASER TIMEOUT", 53}, {"TIME", 54}, {"START AIRBORNE", 55}, {"START AIRBORNE POSITION", 56},
    {"START AIRBORNE SPEED", 57}, {"START AIRBORNE AUTOPILOT", 58}, {"START AIRBORNE WAYPOINT", 59},
    {"START AIRBORNE AUTOTRACK", 60}, {"START AIRBORNE AUTOTARGET", 61}, {"WEAPON", 62}, {"GUN", 63},
    {"END AIRBORNE", 64}, {"END AIRBORNE AREA", 65}, {"OBJECTS FOR X", 66}, {"OBJECTS FOR Z", 68},
    {"EXTRA TARGETS", 69}, {"OBJECTS NEVER DESTROYED", 70}, {"OBJECTS ALSO DESTROYED", 71}, {"GAMEPLAY", 72},
    {"GAMEPLAY SIDES", 73}, {"GAMEPLAY AAA", 74}, {"GAMEPLAY SAM", 75}, {"GAMEPLAY TANKS", 76},
    {"GAMEPLAY APC", 77}, {"GAMEPLAY RECON", 78}, {"GAMEPLAY LASER", 79}, {"GAMEPLAY KEEP", 80},
    {"GAMEPLAY EXTRA", 81}, {"FAILURE COUNT", 82}, {"SUCCESS COUNT", 83}, {"OUTSTANDING COUNT", 84},
    {"DESTROY", 85}, {"LASER DESIGNATED", 86}, {"DRONE CARGO", 87}, {"DRONE ONBOARD", 88}, {"DRONE NOTIFY", 89},
    {"DRONE EXPLODE", 90}, {"DRONE UNARMED", 91}, {"HUMANS LOADED COUNT", 92}, {"HUMANS DEPLOYED COUNT", 93}};

// These ids match tag_ids. TAG_TEXT_LAST closes the range of tags the text file acts on. Tags 29
// through TAG_KILL_LAST are the kill tags, and TAG_OBJECTS_FIRST to TAG_OBJECTS_LAST are the
// gameplay object tags that each take a place.
enum : int32_t {
    TAG_EOF = 1, TAG_PARA = 5, TAG_TEXT_LAST = 16, TAG_FLOW = 17, TAG_ZONE = 18, TAG_LEVEL = 19, TAG_TASK = 20,
    TAG_USER = 21, TAG_SIDE = 22, TAG_TYPE = 23, TAG_CELL = 24, TAG_DRONE = 25, TAG_DRONE_TYPE = 26,
    TAG_FORMATION = 27, TAG_START = 28, TAG_KILL_LAST = 31, TAG_WAYPOINT = 32, TAG_START_WAYPOINT = 33,
    TAG_WEAPON = 62, TAG_GAMEPLAY = 72, TAG_SIDES = 73, TAG_OBJECTS_FIRST = 74, TAG_OBJECTS_LAST = 81,
    TAG_DESTROY = 85, TAG_DESIGNATED = 86, TAG_DRONE_FIRST_NUMBER = 87, TAG_UNARMED = 91, TAG_TIME = 54
};

// The tags whose data lines are one number each (wind, weather, counts,
// the drones' cargo, notification and explosion), and the tags the loader
// knows but acts on in no way (their data would be lost).
const std::set<int32_t> single_number_tags = {45, 46, 47, 49, 53, 82, 83, 84, 87, 88, 89, 90, 92, 93};
// A tag in this set is reported by check_data as one the data file does not act on, even though
// its name is known.
const std::set<int32_t> ignored_tags = {34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 48, 50, 51, 52,
                                        55, 56, 57, 58, 59, 60, 61, 63, 64, 65, 66, 68, 69, 70, 71};

// number counts every line feed read, including empty and comment lines that are skipped, so a
// fault points at the line as it stands in the file.
struct source_line {
    int32_t number;
    std::string text;
};

// The lines a reader hands on: empty ones never, a last one without a line
// feed never (reported), nothing after ":EOF".
std::vector<source_line> lines_of(const std::string &text, const std::string &file, bool comments,
                                  std::vector<mission_fault> &faults)
{
    std::vector<source_line> out;
    int32_t number = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        number++;
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (end == std::string::npos) {
            if (!line.empty())
                faults.push_back({"line format", file, number, "the last line has no line feed and is never read"});
            break;
        }
        at = end + 1;
        // A carriage return cuts everything after it, not only at the end: "x\ry" reads as "x".
        const size_t cr = line.find('\r');
        if (cr != std::string::npos)
            line.resize(cr);
        // Tabs become blanks before the emptiness test, so a line holding only a tab is kept as "
        // ".
        std::replace(line.begin(), line.end(), '\t', ' ');
        if (line.empty() || (comments && line[0] == '#'))
            continue;
        out.push_back({number, line});
        // The ":EOF" line itself is handed on before reading stops, so callers see it as a tag.
        if (line == ":EOF" || line.rfind(":EOF ", 0) == 0)
            break;
    }
    return out;
}

bool is_tag(const std::string &line)
{
    // A lone ":" counts as a tag and later looks up as unknown. "::" is never a tag.
    return line.size() >= 1 && line[0] == ':' && (line.size() < 2 || line[1] != ':');
}

// The tag id of a tag line, -1 when unknown (upper case, trailing blanks cut).
int32_t tag_of(const std::string &line)
{
    // ":weapon  " becomes "WEAPON" and gives 62. Blanks right after the colon are kept, so ":
    // WEAPON" is unknown.
    std::string name = line.substr(1);
    for (char &c : name)
        c = (char)std::toupper((unsigned char)c);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    auto it = tag_ids.find(name);
    return it == tag_ids.end() ? -1 : it->second;
}

// Reads numbers by a format as the loader does ("%d" an optionally signed
// integer after blanks, a blank any run of blanks, anything else itself);
// returns how many were read.
int32_t scan(const std::string &line, const char *format, std::vector<int64_t> &values)
{
    // "3, 4" with "%d,%d" reads 3, matches ',' and skips the blank before 4, giving 2. "3 ,4"
    // stops at the blank facing ',' and gives 1. Text after the end of the format is never looked
    // at.
    values.clear();
    size_t i = 0;
    for (const char *f = format; *f != 0; f++) {
        if (*f == '%' && f[1] == 'd') {
            f++;
            while (i < line.size() && line[i] == ' ')
                i++;
            size_t start = i;
            if (i < line.size() && (line[i] == '-' || line[i] == '+'))
                i++;
            size_t digits = i;
            while (i < line.size() && std::isdigit((unsigned char)line[i]))
                i++;
            // A lone sign, or no digits at all, ends the scan without adding a value.
            if (i == digits)
                break;
            values.push_back(std::stoll(line.substr(start, i - start)));
        } else if (*f == ' ') {
            while (i < line.size() && line[i] == ' ')
                i++;
        } else {
            if (i >= line.size() || line[i] != *f)
                break;
            i++;
        }
    }
    return (int32_t)values.size();
}

// Each *_line field stays 0 until its tag's data is read. type stays -1 until ":DRONE TYPE".
// waypoint_types holds the first number of each waypoint line, and placed records only that a
// ":DRONE START" line was read.
struct check_drone {
    int32_t line = 0, type = -1, type_line = 0, formation = 0, formation_line = 0;
    int32_t start_waypoint = 0, start_line = 0;
    std::vector<int32_t> waypoint_types;
    int32_t last_waypoint_line = 0;
    bool unarmed = false, placed = false;
};

// side stays SIDE_NONE until ":SIDE" is given, and a battle_cell of 0 means no battle cell.
struct check_task {
    int32_t line = 0, side = SIDE_NONE, type = 0, type_line = 0, battle_cell = 0;
    bool user = false;
    std::vector<check_drone> drones;
};

// Tasks are gathered in file order and judged only after the whole data file is read. v is scratch
// shared by every scan, and each read of v[...] follows a need that succeeded on the same line.
struct data_checker {
    const mission_check_world &world;
    const std::string file;
    std::vector<mission_fault> &faults;
    std::vector<check_task> tasks;
    std::vector<int64_t> v;

    void fault(const char *rule, int32_t line, const std::string &what) { faults.push_back({rule, file, line, what}); }

    // "1,2" against "%d,%d,%d" with count 3 reads only 2 numbers, so it reports "WEAPON needs 3
    // numbers: 1,2" and the caller skips the line.
    bool need(int32_t line, const std::string &text, const char *format, int32_t count, const char *tag)
    {
        if (scan(text, format, v) >= count)
            return true;
        fault("line format", line, std::string(tag) + " needs " + std::to_string(count) + " numbers: " + text);
        return false;
    }

    // Task data always attaches to the latest ":TASK". Before the first one, the fault is reported
    // and the caller gets null and drops the line.
    check_task *task(int32_t line)
    {
        if (tasks.empty()) {
            fault("tags", line, "task data before any \":TASK\"");
            return nullptr;
        }
        return &tasks.back();
    }

    // Only the latest drone of the latest task is reachable. Once a new ":TASK" begins, drone data
    // without its own ":DRONE" is a fault even if earlier tasks had drones.
    check_drone *drone_at(int32_t line)
    {
        check_task *t = task(line);
        if (t == nullptr)
            return nullptr;
        if (t->drones.empty()) {
            fault("tags", line, "drone data before any \":DRONE\" of its task");
            return nullptr;
        }
        return &t->drones.back();
    }

    // ":TASK" and ":DRONE" open new records, and ":USER TASK" marks the current task as the
    // player's. The kill tags and ":LASER DESIGNATED" record nothing; they only demand that a
    // drone exists.
    void tag_line(int32_t tag, int32_t line)
    {
        if (tag == TAG_TASK) {
            tasks.push_back({});
            tasks.back().line = line;
        } else if (tag == TAG_USER) {
            if (check_task *t = task(line))
                t->user = true;
        } else if (tag == TAG_DRONE) {
            if (check_task *t = task(line)) {
                t->drones.push_back({});
                t->drones.back().line = line;
            }
        } else if ((tag >= 29 && tag <= TAG_KILL_LAST) || tag == TAG_DESIGNATED) {
            drone_at(line);
        }
    }

    void data_line(int32_t tag, int32_t line, const std::string &text)
    {
        switch (tag) {
        case TAG_SIDE:
            if (check_task *t = task(line); t != nullptr && need(line, text, "%d", 1, "SIDE"))
                t->side = (int32_t)v[0];
            return;
        case TAG_TYPE:
            if (check_task *t = task(line); t != nullptr && need(line, text, "%d", 1, "TASK TYPE")) {
                t->type = (int32_t)v[0];
                t->type_line = line;
            }
            return;
        case TAG_CELL:
            if (check_task *t = task(line); t != nullptr && need(line, text, "%d", 1, "BATTLE CELL"))
                t->battle_cell = (int32_t)v[0];
            return;
        case TAG_DRONE_TYPE:
            if (check_drone *d = drone_at(line); d != nullptr && need(line, text, "%d", 1, "DRONE TYPE")) {
                d->type = (int32_t)v[0];
                d->type_line = line;
                // A new drone type clears the formation, so a ":FORMATION TYPE" counts only when
                // it comes after the type line.
                d->formation = 0;
            }
            return;
        case TAG_FORMATION:
            if (check_drone *d = drone_at(line); d != nullptr && need(line, text, "%d", 1, "FORMATION TYPE")) {
                d->formation = (int32_t)v[0];
                d->formation_line = line;
            }
            return;
        case TAG_START:
            if (check_drone *d = drone_at(line); d != nullptr && need(line, text, "%d,%d,%d,%d,%d,%d,%d", 7, "DRONE START"))
                d->placed = true;
            return;
        case TAG_WAYPOINT:
            if (check_drone *d = drone_at(line); d != nullptr &&
                need(line, text, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", 19, "WAYPOINT")) {
                d->waypoint_types.push_back((int32_t)v[0]);
                d->last_waypoint_line = line;
                if (d->waypoint_types.size() == WAYPOINTS_PER_DRONE + 1)
                    fault("waypoints", line, "more than 39 waypoints: this one overwrites the last");
            }
            return;
        case TAG_START_WAYPOINT:
            if (check_drone *d = drone_at(line); d != nullptr && need(line, text, "%d", 1, "START WAYPOINT")) {
                d->start_waypoint = (int32_t)v[0];
                d->start_line = line;
            }
            return;
        case TAG_UNARMED:
            if (check_drone *d = drone_at(line); d != nullptr && need(line, text, "%d", 1, "DRONE UNARMED"))
                d->unarmed = v[0] != 0;
            return;
        case TAG_WEAPON:
            payload_line(line, text);
            return;
        case TAG_GAMEPLAY:
            fault("line format", line, "\":GAMEPLAY\" takes no data");
            return;
        case TAG_SIDES:
            // The format reads two sectors joined by a comma, then any run of blanks, then a side.
            // "3,5 2" passes, while "3,64 1" is reported.
            if (need(line, text, "%d,%d %d", 3, "GAMEPLAY SIDES") &&
                (v[0] < 0 || v[0] >= SECTORS || v[1] < 0 || v[1] >= SECTORS || v[2] < SIDE_NONE || v[2] > ENEMY))
                fault("line format", line, "a sector outside 0-63 or a side outside 0-2: " + text);
            return;
        case TAG_DESTROY:
            if (need(line, text, "%d,%d", 2, "DESTROY") && (v[0] < 0 || v[0] > WORLD_LAST || v[1] < 0 || v[1] > WORLD_LAST))
                fault("line format", line, "a place outside the world: " + text);
            return;
        case TAG_TIME:
            // "24:00" is reported, and "7:5" passes as 7:05.
            if (need(line, text, "%d:%d", 2, "TIME") && (v[0] < 0 || v[0] > 23 || v[1] < 0 || v[1] > 59))
                fault("line format", line, "a time of day outside 0:00-23:59: " + text);
            return;
        default:
            break;
        }
        if (tag >= TAG_OBJECTS_FIRST && tag <= TAG_OBJECTS_LAST) {
            if (need(line, text, "%d,%d", 2, "GAMEPLAY object") &&
                (v[0] < 0 || v[0] > WORLD_LAST || v[1] < 0 || v[1] > WORLD_LAST))
                fault("line format", line, "a gameplay object outside the world: " + text);
        } else if (single_number_tags.count(tag) != 0) {
            // From tag 87 on, the single-number tags belong to a drone, so they also demand one.
            // That covers cargo, onboard, notification and explosion, as well as 92 and 93.
            if (tag >= TAG_DRONE_FIRST_NUMBER)
                drone_at(line);
            // Only the count of numbers is held; the value itself is never checked against a
            // range.
            need(line, text, "%d", 1, "the tag");
        }
    }

    void payload_line(int32_t line, const std::string &text)
    {
        if (!need(line, text, "%d,%d,%d", 3, "WEAPON"))
            return;
        // Trace: "3,26,0" is an empty pylon and passes. "3,5,7" is reported because 7 is outside
        // 1-6. "3,5,4" passes the ranges and is then held to world.pylon_capacity(3, 5).
        const int64_t pylon = v[0], id = v[1], count = v[2];
        if (pylon < 0 || pylon >= PYLONS) {
            fault("payload", line, "pylon " + std::to_string(pylon) + " outside 0-10");
            return;
        }
        // Weapon 26 with count 0 is tested before the ranges because it is the one form that may
        // carry a count of 0.
        if (id == WEAPON_NONE && count == 0)
            return;
        if (id < 0 || id > WEAPON_NONE || count < 1 || count > PER_PYLON_MAX) {
            fault("payload", line, "weapon id " + std::to_string(id) + " outside 0-26 or count " + std::to_string(count) +
                                       " outside 1-6: the pylon stays empty");
            return;
        }
        const int32_t most = world.pylon_capacity((int32_t)pylon, (int32_t)id);
        if (count > most)
            fault("payload", line, std::to_string(count) + " of weapon id " + std::to_string(id) + " on pylon " +
                                       std::to_string(pylon) + ", which carries " + std::to_string(most));
    }
};

bool armed_type(int32_t type)
{
    // A type counts as armed when any entry of its weapons list is non-zero. Only the lead's
    // ":DRONE UNARMED" can override this; formation members use the type alone.
    const objtype_entry &e = objtype_get(type);
    for (int32_t w : e.weapons)
        if (w != 0)
            return true;
    return false;
}

bool has_row(int32_t type)
{
    for (const object_type_row &r : object_type_table)
        if (r.key == type)
            return true;
    return false;
}

// The object type of a lead drone or member: 0-1238, a shape, a row and a
// class; 1 when it may be looked at further.
bool type_ok(data_checker &c, int32_t type, int32_t line, const std::string &who)
{
    // Only a type out of range or one without a drone class returns false. A missing shape or
    // table row is reported but the checks go on, and objtype_get is reached only with a type
    // inside the range.
    if (type < 0 || type > OBJTYPE_LAST) {
        c.fault("object type", line, who + " of object type " + std::to_string(type) + " outside 0-1238");
        return false;
    }
    if (!c.world.has_shape(type))
        c.fault("object type", line, who + " of object type " + std::to_string(type) + " without a shape");
    if (!has_row(type))
        c.fault("object type", line, who + " of object type " + std::to_string(type) + " without a row of the object-type table");
    const int32_t cls = objtype_get(type).drone_class;
    if (cls <= DRONE_CLASS_UNDEFINED || cls > DRONE_CLASS_SOLDIER) {
        c.fault("drone class", line, who + " of object type " + std::to_string(type) + " has no drone class");
        return false;
    }
    return true;
}

// What an armed drone of a class may be in: aircraft in the tasks the air
// target search serves, artillery in the artillery tasks.
void task_fits(data_checker &c, const check_task &t, int32_t type, bool armed, int32_t line, const std::string &who)
{
    const int32_t cls = objtype_get(type).drone_class;
    // Nothing is held against unarmed drones, the player's tasks, tasks of no side, or
    // fortification and evacuation tasks. For example, an armed fixed-wing lead in task type 10 is
    // reported, while one in type 15 passes.
    if (!armed || t.user || t.side < ALLIED || t.side > ENEMY || t.type == TASK_FORTIFICATIONS || t.type == TASK_EVACUATION)
        return;
    if ((cls == DRONE_CLASS_HELICOPTER || cls == DRONE_CLASS_FIXED_WING) && air_tasks.count(t.type) == 0)
        c.fault("task type", line, "armed aircraft " + who + " (" + std::to_string(type) + ") in a task of type " +
                                       std::to_string(t.type) + ", which the air target search does not serve");
    if (cls == DRONE_CLASS_ARTILLERY && artillery_tasks.count(t.type) == 0)
        c.fault("task type", line, "armed artillery " + who + " (" + std::to_string(type) + ") in a task of type " +
                                       std::to_string(t.type) + ", not an artillery task");
}

void check_drone_of(data_checker &c, const check_task &t, const check_drone &d, int32_t &pool)
{
    // Every lead takes a pool slot before any check. When the check stops early, its formation
    // members are left uncounted.
    pool++;
    if (d.type_line == 0) {
        c.fault("object type", d.line, "a drone without \":DRONE TYPE\"");
        return;
    }
    if (!type_ok(c, d.type, d.type_line, "a drone"))
        return;
    const objtype_entry &e = objtype_get(d.type);
    const size_t count = d.waypoint_types.size();
    // For a route of 3 waypoints, start 1 passes, start 2 has no leg after it, and start 3 lies
    // outside the route. With no waypoints at all, even start 0 lies outside.
    if (d.start_waypoint < 0 || (size_t)d.start_waypoint >= count)
        c.fault("waypoints", d.start_line != 0 ? d.start_line : d.line,
                "start waypoint " + std::to_string(d.start_waypoint) + " of a route of " + std::to_string(count));
    else if ((size_t)d.start_waypoint + 1 >= count)
        c.fault("waypoints", d.last_waypoint_line != 0 ? d.last_waypoint_line : d.line,
                "no waypoint after the start waypoint: the drone has no leg to set out on");
    // The player's task is exempt from the fly, sail and soldier-waypoint tests.
    if (!t.user) {
        if ((e.drone_class == DRONE_CLASS_HELICOPTER || e.drone_class == DRONE_CLASS_FIXED_WING) && e.move_kind == MOVE_KIND_OTHER)
            c.fault("task type", d.type_line, "object type " + std::to_string(d.type) + " is an aircraft that cannot fly");
        if (e.drone_class == DRONE_CLASS_SHIP && e.ship_kind == SHIP_KIND_NONE)
            c.fault("task type", d.type_line, "object type " + std::to_string(d.type) + " is a ship that cannot sail");
        // Every unsuitable soldier waypoint is reported at the drone's last waypoint line, however
        // many there are.
        if (e.drone_class == DRONE_CLASS_SOLDIER)
            for (int32_t wp : d.waypoint_types)
                if (soldier_waypoints.count(wp) == 0)
                    c.fault("task type", d.last_waypoint_line,
                            "a soldier group's waypoint of type " + std::to_string(wp) + ", which its leader cannot act on");
    }
    task_fits(c, t, d.type, armed_type(d.type) && !d.unarmed, d.type_line, "drone");
    // A formation of 0 means none, which includes one cleared by a later ":DRONE TYPE".
    if (d.formation == 0)
        return;
    if (d.formation < 1 || d.formation > FORMATION_COUNT) {
        c.fault("formation", d.formation_line, "formation " + std::to_string(d.formation) + " outside 1-163");
        return;
    }
    // formation_table is indexed by the formation number itself. Row 0 is skipped, and each row
    // from 1 to count - 1 takes a pool slot and faces the type and task checks, with its armed
    // state taken from its type alone.
    const formation &f = *formation_table[(size_t)d.formation];
    for (int32_t r = 1; r < f.count; r++) {
        pool++;
        const int32_t type = f.rows[r].object_type;
        const std::string who = "member " + std::to_string(r) + " of formation " + std::to_string(d.formation);
        if (type_ok(c, type, d.formation_line, who))
            task_fits(c, t, type, armed_type(type), d.formation_line, who);
    }
}

void check_tasks(data_checker &c)
{
    int32_t pool = 0, users = 0;
    // Only the first patrol of each side is kept, so a later patrol of the same side is reported
    // as a second one.
    std::map<int32_t, int32_t> caps;                  // side -> first patrol task's line
    std::map<std::pair<int32_t, int32_t>, int32_t> cells; // (cell, side) -> task line
    for (const check_task &t : c.tasks) {
        if (t.type < 0 || t.type > TASK_TYPE_LAST)
            c.fault("task type", t.type_line != 0 ? t.type_line : t.line, "task type " + std::to_string(t.type) + " outside 0-22");
        if (t.user) {
            users++;
            // The player's task must begin with a fixed-wing aircraft of an in-range type. Only
            // then is its placement checked.
            const check_drone *d = t.drones.empty() ? nullptr : &t.drones.front();
            if (d == nullptr || d->type < 0 || d->type > OBJTYPE_LAST ||
                objtype_get(d->type).drone_class != DRONE_CLASS_FIXED_WING)
                c.fault("player", t.line, "the player's task does not begin with an aircraft");
            else if (!d->placed)
                c.fault("player", d->line, "the player's aircraft has no \":DRONE START\": it would start at the map's corner");
        }
        if (t.type == TASK_CAP) {
            if (t.side != ALLIED && t.side != ENEMY)
                c.fault("combat air patrol", t.line, "a combat air patrol of neither side");
            else if (caps.count(t.side) != 0)
                c.fault("combat air patrol", t.line, "a second combat air patrol of one side");
            else
                caps[t.side] = t.line;
            // The patrol limit counts lead drones only, not their formation members.
            if (t.drones.size() > CAP_DRONES_MAX)
                c.fault("combat air patrol", t.line, std::to_string(t.drones.size()) + " drones in one patrol (20 at most)");
        }
        // Battle cells of the player's task are not checked. Every other battle drone needs at
        // least three waypoints and at least one of type 4.
        if (t.battle_cell != 0 && !t.user) {
            if (t.side != ALLIED && t.side != ENEMY)
                c.fault("battle cell", t.line, "a battle task of neither side");
            else if (cells.count({t.battle_cell, t.side}) != 0)
                c.fault("battle cell", t.line, "a second task of one side in battle cell " + std::to_string(t.battle_cell));
            else
                cells[{t.battle_cell, t.side}] = t.line;
            if (t.drones.empty())
                c.fault("battle cell", t.line, "a battle task without drones");
            for (const check_drone &d : t.drones) {
                if (d.waypoint_types.size() < BATTLE_WAYPOINTS_MIN)
                    c.fault("battle cell", d.line, "a battle drone with fewer than three waypoints");
                else if (std::find(d.waypoint_types.begin(), d.waypoint_types.end(), WAYPOINT_TARGET) == d.waypoint_types.end())
                    c.fault("battle cell", d.line, "a battle drone without a \"Target\" waypoint to meet at");
            }
        }
        for (const check_drone &d : t.drones)
            check_drone_of(c, t, d, pool);
    }
    // After the pass, each (cell, side) pair must have the opposite side in the same cell. A cell
    // 7 with an allied task only is reported at that task's line.
    for (const auto &[key, line] : cells)
        if (cells.count({key.first, key.second == ALLIED ? ENEMY : ALLIED}) == 0)
            c.fault("battle cell", line, "battle cell " + std::to_string(key.first) + " has a task of one side only");
    if (users != 1)
        c.fault("player", 0, std::to_string(users) + " player's tasks (\":USER TASK\"): one is needed");
    if (pool > DRONE_POOL)
        c.fault("drone pool", 0, std::to_string(pool) + " drones: the pool holds 400");
}

void check_respawn(data_checker &c, int32_t flow)
{
    if (flow != FLOW_MULTIPLAYER && flow != FLOW_CAPTURE_FLAG)
        return;
    // In a network game each of the first two tasks needs 16 leads. Only the first 16 drones are
    // held to 7 waypoints, and any further drones go unchecked.
    for (size_t k = 0; k < 2; k++) {
        if (k >= c.tasks.size()) {
            c.fault("respawn", 0, "a network game without task " + std::to_string(k + 1) + " of the players' leads");
            continue;
        }
        const check_task &t = c.tasks[k];
        if (t.drones.size() < NETWORK_PLAYERS)
            c.fault("respawn", t.line, "a network game's task without a lead for each of 16 players");
        for (size_t i = 0; i < NETWORK_PLAYERS && i < t.drones.size(); i++)
            if (t.drones[i].waypoint_types.size() < RESPAWN_WAYPOINTS)
                c.fault("respawn", t.drones[i].line, "a player's lead with fewer than 7 waypoints to respawn at");
    }
    if (flow != FLOW_CAPTURE_FLAG)
        return;
    // Capture the flag also needs a third task whose first drone has at least 16 waypoints.
    if (c.tasks.size() < 3 || c.tasks[2].drones.empty())
        c.fault("respawn", 0, "capture the flag without a third task's drone to respawn at");
    else if (c.tasks[2].drones.front().waypoint_types.size() < FLAG_RESPAWN_WAYPOINTS)
        c.fault("respawn", c.tasks[2].drones.front().line, "the third task's first drone with fewer than 16 waypoints");
}

// The game flow the header gives (0 without one).
int32_t header_flow(const std::string &header)
{
    std::vector<mission_fault> ignored;
    std::vector<int64_t> v;
    int32_t tag = 0;
    // Comment lines are not skipped here, and line faults are thrown away. The first number under
    // ":GAME FLOW" wins.
    for (const source_line &l : lines_of(header, "", false, ignored)) {
        if (is_tag(l.text))
            tag = tag_of(l.text);
        else if (tag == TAG_FLOW && scan(l.text, "%d", v) >= 1)
            return (int32_t)v[0];
    }
    return 0;
}

void check_data(const mission_texts &m, const mission_check_world &world, std::vector<mission_fault> &faults)
{
    // Only the data file is read with '#' comments.
    const std::string file = "missdata\\" + m.base + ".dta";
    data_checker c{world, file, faults, {}, {}};
    int32_t tag = 0;
    for (const source_line &l : lines_of(m.data, file, true, faults)) {
        if (is_tag(l.text)) {
            tag = tag_of(l.text);
            // The data file acts on ":EOF" and on known tags from ":TASK" on, apart from the
            // ignored set. A rejected tag still becomes the current tag, so its data lines are
            // reported as well.
            if (tag < 0 || (tag > TAG_EOF && tag < TAG_TASK) || ignored_tags.count(tag) != 0)
                c.fault("tags", l.number, "a tag the data file does not act on: " + l.text);
            else
                c.tag_line(tag, l.number);
            continue;
        }
        // Lines before any tag, or under a header tag, an unknown tag or an ignored tag, are each
        // reported.
        if (tag < TAG_TASK || ignored_tags.count(tag) != 0) {
            c.fault("tags", l.number, "a data line under no tag the data file acts on");
            continue;
        }
        c.data_line(tag, l.number, l.text);
    }
    check_tasks(c);
    check_respawn(c, header_flow(m.header));
}

// The text and header files: every data line under a tag the file acts on,
// no text line that reads as a tag, header values in range; the base name
// and number as the mission list looks for them.
void check_text_and_header(const mission_texts &m, std::vector<mission_fault> &faults)
{
    // Text tags 0 through 16 are accepted. ":PARA" leaves the current tag in place, so paragraphs
    // continue the text they follow. A tag below 2 means that no text tag has been seen yet.
    const std::string text_file = "missdata\\" + m.base + ".txt", header_file = "missdata\\" + m.base + ".mis";
    int32_t tag = 0;
    for (const source_line &l : lines_of(m.text, text_file, false, faults)) {
        if (is_tag(l.text)) {
            const int32_t id = tag_of(l.text);
            if (id < 0 || id > TAG_TEXT_LAST)
                faults.push_back({"tags", text_file, l.number, "a tag the text file does not act on: " + l.text});
            else if (id != TAG_PARA)
                tag = id;
        } else if (tag < 2) {
            faults.push_back({"names and texts", text_file, l.number, "a text line under no text tag"});
        }
    }
    int32_t flow = 0;
    tag = 0;
    std::vector<int64_t> v;
    for (const source_line &l : lines_of(m.header, header_file, false, faults)) {
        if (is_tag(l.text)) {
            tag = tag_of(l.text);
            // The header acts on ":EOF", game flow, war zone and campaign level only.
            if (tag != TAG_EOF && (tag < TAG_FLOW || tag > TAG_LEVEL))
                faults.push_back({"tags", header_file, l.number, "a tag the header file does not act on: " + l.text});
            continue;
        }
        if (scan(l.text, "%d", v) < 1 || tag < TAG_FLOW || tag > TAG_LEVEL) {
            faults.push_back({"names and texts", header_file, l.number, "a header line that is no value of a header tag"});
            continue;
        }
        if (tag == TAG_FLOW && (v[0] < 1 || v[0] > 8))
            faults.push_back({"names and texts", header_file, l.number, "game flow outside 1-8"});
        if (tag == TAG_ZONE && (v[0] < 1 || v[0] > 4))
            faults.push_back({"names and texts", header_file, l.number, "war zone outside 1-4"});
        if (tag == TAG_FLOW)
            flow = (int32_t)v[0];
    }
    if (m.base.size() > BASE_NAME_MAX)
        faults.push_back({"names and texts", header_file, 0, "base name " + m.base + " over 9 characters"});
    // The list looks for numbers 0-2 of quick starts and network games and
    // 0-30 of the others; a file's own number is the last digits of its name.
    size_t digits = m.base.size();
    while (digits > 0 && std::isdigit((unsigned char)m.base[digits - 1]))
        digits--;
    const int32_t named = digits < m.base.size() ? std::stoi(m.base.substr(digits)) : -1;
    const int32_t most = flow == 1 || flow == 5 || flow == 6 ? 2 : 30;
    if (named < 0 || named > most)
        faults.push_back({"names and texts", header_file, 0,
                          "mission number " + std::to_string(named) + ", which the mission list never looks for"});
}

} // namespace

std::vector<mission_fault> mission_check(const mission_texts &files, const mission_check_world &world)
{
    // The object-type entries are set up before any objtype_get. Data file faults come before text
    // and header faults in the list.
    objtype_init();
    std::vector<mission_fault> faults;
    check_data(files, world, faults);
    check_text_and_header(files, faults);
    return faults;
}

std::string mission_fault_text(const mission_fault &fault)
{
    std::string where = fault.file;
    if (fault.line > 0)
        where += " line " + std::to_string(fault.line);
    return where + ": " + fault.rule + ": " + fault.what;
}

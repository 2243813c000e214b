// The text of a sample mission's three files, from its table. The formats:
// one tag line ":NAME" and its data lines; the data file's waypoint line has
// 19 numbers (type, x, z, altitude, arrival, speed, leg time, leg distance,
// radius, eight target classes, hold time, and one the reader drops).
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/datakit/datakit.h"
#include "tools/datakit/mission_kit.h"

namespace mission_kit {

namespace {
// Distances in feet are scaled by 256 into world units, so 4,000 ft becomes 1,024,000 units.
constexpr int64_t UNITS_PER_FOOT = 256;
// A knot is written as 432 units a second, so 90 kn is written as 38,880.
constexpr int64_t UNITS_PER_KNOT = 432; // a second
// Leg times, arrivals and hold times are written in ticks of 1/200 second.
constexpr int64_t TICKS_PER_SECOND = 200;
constexpr int32_t PYLONS = 11;
// The weapon code written on any pylon the payload leaves empty.
constexpr int32_t NO_WEAPON = 26;
constexpr int32_t TARGET_SLOTS = 8;

int32_t units(int64_t feet)
{
    return (int32_t)(feet * UNITS_PER_FOOT);
}

// A text's lines; an empty line between paragraphs becomes a "PARA" tag
// where paragraphs are asked for.
void put_lines(std::ostringstream &out, const std::string &text, bool paragraphs)
{
    std::istringstream in(text);
    std::string line;
    // getline yields no final empty line after a trailing newline, so trailing blank text adds
    // nothing; "A\n\nB" with paragraphs gives "A", ":PARA", "B", and without paragraphs gives "A",
    // "B".
    while (std::getline(in, line)) {
        if (!line.empty())
            out << line << "\n";
        else if (paragraphs)
            out << ":PARA\n";
    }
}

void put_section(std::ostringstream &out, const char *tag, const std::string &text, bool paragraphs = false)
{
    // An empty text writes no tag at all, so the section is simply absent from the file.
    if (text.empty())
        return;
    out << ":" << tag << "\n";
    put_lines(out, text, paragraphs);
}

void put_value(std::ostringstream &out, const char *tag, int32_t value)
{
    out << ":" << tag << "\n" << value << "\n";
}

// The legs as the planner computes them: the 3D distance from the previous
// waypoint, its time in whole seconds at the leg's speed, and the arrival.
void put_route(std::ostringstream &out, const std::vector<kit_waypoint> &route)
{
    out << ":WAYPOINT\n";
    // Arrival is a running total over the route; once it becomes -1 it stays -1 for every later
    // waypoint, because of the arrival >= 0 test.
    int64_t arrival = 0;
    for (size_t i = 0; i < route.size(); i++) {
        const kit_waypoint &w = route[i];
        int64_t distance = 0, leg_time = 0;
        // The first waypoint has no previous one, so its distance, leg time and arrival are all 0.
        if (i > 0) {
            const kit_waypoint &p = route[i - 1];
            const double dx = (double)units(w.at.x - p.at.x), dz = (double)units(w.at.z - p.at.z);
            const double da = (double)units(w.altitude_ft - p.altitude_ft);
            distance = (int64_t)std::sqrt(dx * dx + dz * dz + da * da);
            const int64_t speed = w.speed_kn * UNITS_PER_KNOT;
            // The division truncates before the multiply, so the time counts whole seconds: 4,000
            // ft flat at 90 kn is 1,024,000 / 38,880 = 26 s, or 5,200 ticks; a speed of 0 gives
            // -1.
            leg_time = speed > 0 ? distance / speed * TICKS_PER_SECOND : -1;
            arrival = speed > 0 && arrival >= 0 ? arrival + leg_time : -1;
        }
        // Up to 8 target classes fit; fewer are padded with zeros below.
        if (w.target_classes.size() > TARGET_SLOTS)
            datakit_fail("missions: a waypoint with more than 8 target classes");
        char line[256];
        // n counts the characters written so far, so each later field is appended at line + n.
        int n = std::snprintf(line, sizeof line, "%d,%d,%d,%d,%lld,%lld,%lld,%lld,%d", w.type, units(w.at.x),
                              units(w.at.z), units(w.altitude_ft), (long long)arrival, (long long)(w.speed_kn * UNITS_PER_KNOT),
                              (long long)leg_time, (long long)distance, units(w.radius_ft));
        for (int32_t slot = 0; slot < TARGET_SLOTS; slot++)
            n += std::snprintf(line + n, sizeof line - (size_t)n, ",%d",
                               slot < (int32_t)w.target_classes.size() ? w.target_classes[(size_t)slot] : 0);
        // The hold time is in ticks, followed by the last field, which is always 0.
        std::snprintf(line + n, sizeof line - (size_t)n, ",%lld,0\n", (long long)(w.hold_s * TICKS_PER_SECOND));
        out << line;
    }
}

void put_drone(std::ostringstream &out, const kit_drone &d)
{
    out << ":DRONE\n";
    put_value(out, "DRONE TYPE", d.type);
    // Zero or false drone fields are left out of the file entirely, so the reader's defaults
    // apply.
    if (d.formation != 0)
        put_value(out, "FORMATION TYPE", d.formation);
    if (d.start) {
        // x, z, altitude, heading, pitch, roll (binary angles), speed
        const kit_start &st = *d.start;
        // Degrees become a fraction of a turn scaled by 2^32; 90 gives 1,073,741,824, 270 wraps
        // through uint32 to -1,073,741,824 as int32, and 360 wraps to 0.
        const auto heading = (int32_t)(uint32_t)std::llround(st.heading_deg / 360.0 * 4294967296.0);
        char line[128];
        // Pitch and roll are always written as 0.
        std::snprintf(line, sizeof line, ":DRONE START\n%d,%d,%d,%d,0,0,%lld\n", units(st.at.x), units(st.at.z),
                      units(st.altitude_ft), heading, (long long)(st.speed_kn * UNITS_PER_KNOT));
        out << line;
    }
    if (d.kill_failure)
        out << ":KILL FAILURE\n";
    if (d.kill_success)
        out << ":KILL SUCCESS\n";
    if (d.kill_outstanding)
        out << ":KILL OUTSTANDING\n";
    if (d.laser_designated)
        out << ":LASER DESIGNATED\n";
    if (d.start_waypoint != 0) {
        // A nonzero start waypoint must index a waypoint the route has; a start waypoint of 0
        // writes no tag.
        if (d.start_waypoint >= (int32_t)d.route.size())
            datakit_fail("missions: a start waypoint beyond the route");
        put_value(out, "START WAYPOINT", d.start_waypoint);
    }
    if (!d.route.empty())
        put_route(out, d.route);
    if (d.cargo != 0)
        put_value(out, "DRONE CARGO", d.cargo);
    if (d.onboard != 0)
        put_value(out, "DRONE ONBOARD", d.onboard);
    if (d.notify != 0)
        put_value(out, "DRONE NOTIFY", d.notify);
    if (d.explode)
        put_value(out, "DRONE EXPLODE", 1);
    if (d.unarmed)
        put_value(out, "DRONE UNARMED", 1);
}

void put_task(std::ostringstream &out, const kit_task &t)
{
    out << ":TASK\n";
    if (t.user)
        out << ":USER TASK\n";
    // Side and task type are always written; the battle cell only when it is nonzero.
    put_value(out, "SIDE", t.side);
    put_value(out, "TASK TYPE", t.type);
    if (t.battle_cell != 0)
        put_value(out, "BATTLE CELL", t.battle_cell);
    for (const kit_drone &d : t.drones)
        put_drone(out, d);
}

void put_payload(std::ostringstream &out, const std::vector<kit_weapon> &payload)
{
    int32_t weapon[PYLONS], count[PYLONS];
    // Every pylon starts empty, so all 11 pylons are listed whatever the payload holds.
    for (int32_t p = 0; p < PYLONS; p++) {
        weapon[p] = NO_WEAPON;
        count[p] = 0;
    }
    for (const kit_weapon &w : payload) {
        if (w.pylon < 0 || w.pylon >= PYLONS)
            datakit_fail("missions: a payload pylon out of range");
        // If two payload entries name the same pylon, the later one wins.
        weapon[w.pylon] = w.weapon;
        count[w.pylon] = w.count;
    }
    out << ":WEAPON\n";
    for (int32_t p = 0; p < PYLONS; p++)
        out << p << "," << weapon[p] << "," << count[p] << "\n";
}

void put_gameplay(std::ostringstream &out, const kit_mission &m)
{
    if (!m.sides.empty()) {
        out << ":GAMEPLAY SIDES\n";
        for (const kit_side &s : m.sides)
            out << s.column << "," << s.row << " " << s.side << "\n";
    }
    // tags[type] is read for each type from GP_AAA to GP_EXTRA, so each tag's position must equal
    // its type's value.
    static const char *const tags[] = {"",
                                       "GAMEPLAY AAA",
                                       "GAMEPLAY SAM",
                                       "GAMEPLAY TANKS",
                                       "GAMEPLAY APC",
                                       "GAMEPLAY RECON",
                                       "GAMEPLAY LASER",
                                       "GAMEPLAY KEEP",
                                       "GAMEPLAY EXTRA"};
    // Objects are grouped by type in type order, whatever their order in m.objects; a type with no
    // objects writes no tag.
    for (int32_t type = GP_AAA; type <= GP_EXTRA; type++) {
        bool any = false;
        for (const kit_object &o : m.objects) {
            if (o.type != type)
                continue;
            if (!any)
                out << ":" << tags[type] << "\n";
            any = true;
            out << units(o.at.x) << "," << units(o.at.z) << "\n";
        }
    }
}
} // namespace

std::string text_file(const kit_mission &m)
{
    std::ostringstream out;
    put_section(out, "TITLE", m.texts.title);
    put_section(out, "DESCRIPTION", m.texts.description, true);
    // Unlike the other sections, the briefing tag is written even when its text is empty, and its
    // blank lines are dropped rather than turned into paragraphs.
    out << ":BRIEFING\n";
    put_lines(out, m.texts.briefing, false);
    put_section(out, "HIT X", m.texts.hit_x);
    put_section(out, "MISS X", m.texts.miss_x);
    put_section(out, "SUCCESS", m.texts.success);
    put_section(out, "FAILURE", m.texts.failure);
    put_section(out, "OUTSTANDING", m.texts.outstanding);
    // Each of the three files ends with an EOF tag.
    out << ":EOF\n";
    return out.str();
}

std::string header_file(const kit_mission &m)
{
    std::ostringstream out;
    put_value(out, "GAME FLOW", m.flow);
    put_value(out, "WAR ZONE", m.zone);
    put_value(out, "CAMPAIGN LEVEL", m.level);
    out << ":EOF\n";
    return out.str();
}

std::string data_file(const kit_mission &m)
{
    std::ostringstream out;
    // The first line is a "#" line naming the mission and its title.
    out << "# " << base_name(m) << ": " << m.texts.title << " (sample data)\n";
    // An empty task list also fails here, since the player's task must come first.
    if (m.tasks.empty() || !m.tasks.front().user)
        datakit_fail("missions: " + base_name(m) + " does not begin with the player's task");
    for (const kit_task &t : m.tasks)
        put_task(out, t);
    put_payload(out, m.payload);
    put_gameplay(out, m);
    put_value(out, "WIND DIRECTION", m.wind_deg);
    put_value(out, "WIND SPEED", m.wind_kn);
    put_value(out, "WEATHER CONDITION", m.weather);
    // Hour and minute are written unpadded, so 7 and 5 give "7:5".
    out << ":TIME\n" << m.hour << ":" << m.minute << "\n";
    put_value(out, "LASER TIMEOUT", m.laser_timeout);
    if (m.infinite_weapons != 0)
        put_value(out, "INFINITE WEAPONS", m.infinite_weapons);
    put_value(out, "FAILURE COUNT", m.failure_count);
    put_value(out, "SUCCESS COUNT", m.success_count);
    put_value(out, "OUTSTANDING COUNT", m.outstanding_count);
    // The loaded and deployed human counts are always written as 0.
    put_value(out, "HUMANS LOADED COUNT", 0);
    put_value(out, "HUMANS DEPLOYED COUNT", 0);
    if (!m.destroyed.empty()) {
        out << ":DESTROY\n";
        // Destroyed points are written in units, x before z.
        for (const point &p : m.destroyed)
            out << units(p.x) << "," << units(p.z) << "\n";
    }
    out << ":EOF\n";
    return out.str();
}

} // namespace mission_kit

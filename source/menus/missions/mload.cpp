// The mission data file and the mission load.
#include "source/menus/missions/mload.h"

#include <cstdarg>
#include <cstdio>

#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/ui/object.h"
#include "source/drone/drone.h"
#include "source/drone/notify.h"
#include "source/drone/ship.h"
#include "source/drone/waypoint.h"
#include "source/gameplay/dynamic.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/gameflow.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/maps/umaptask.h"
#include "source/menus/maps/wayinfo.h"
#include "source/menus/missions/campaign.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"
#include "source/sound/stepev.h"
#include "source/weapons/apweapon.h"

// TIME lines overwrite this, and mission_reset_world puts the default back before each load.
int32_t mission_start_time = MISSION_START_TIME_DEFAULT;
int32_t mission_wind_direction;
int32_t mission_wind_speed;
int32_t mission_weather;
int32_t mission_infinite_weapons;
int32_t mission_laser_timeout;
// mission_load sets this to -1 before reading. A value still at -1 afterwards means the file had
// no FAILURE COUNT line.
int32_t mission_failure_count;
int32_t mission_success_count;
int32_t mission_outstanding_count;
int32_t mission_humans_loaded_count;
int32_t mission_humans_deployed_count;
// 0 for quick start, multiplayer and capture the flag; otherwise the number of the loaded mission.
int32_t mission_log_number;
int32_t mission_changed;

namespace {
const char MLOAD_PATH[] = "\\source\\menus\\missions\\mload";

constexpr uint32_t SAVE_COLOUR_CHANGED = 0xf7f7f7f7;
constexpr uint32_t SAVE_COLOUR_UNCHANGED = 0xf9f9f9f9;

// DRONE_START_FIELDS also sizes data_value_line's value array, so every format it scans there must
// fit 7 numbers.
enum : int32_t {
    WAYPOINT_FIELDS = 19,
    WAYPOINT_FIELDS_NEEDED = 18, // the writer omits the 19th, which is dropped
    DRONE_START_FIELDS = 7,
    TARGET_CLASS_MAX = TARGET_CLASS_COUNT - 1,
    SIDE_MAX = SIDE_ENEMY,
    TASK_TYPE_MAX = TASK_TYPE_COUNT - 1
};

// The file being read, for the messages; the task and drone its lines act
// on (a drone belongs to the task opened last).
const char *data_path = "";
// The task and drone the data lines act on. mission_load clears both before reading, and a TASK
// line clears the drone.
task *load_task;
drone *load_drone;
// Tag lines met in the file being read.
int32_t data_tag_lines;

// The message is cut to 160 bytes and prefixed with the file and its line number from the
// splitter.
[[gnu::format(printf, 1, 2)]] void data_fault(const char *format, ...)
{
    char what[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof what, format, args);
    va_end(args);
    fatal_error("Mission data file %s, line %d: %s", MLOAD_PATH, __LINE__, data_path, mission_line_number, what);
}

const char *tag_name(int32_t id)
{
    // This walks the table to its -1 end marker. An id not in the table, such as 0 for an unknown
    // name, gives "UNKNOWN".
    for (const mission_tag *t = mission_tags; t->id != MTAG_END; t++)
        if (t->id == id)
            return t->name;
    return "UNKNOWN";
}

// Fields of the line by the format; fewer than needed, or a number beyond
// 32 bits, is a bad file.
void scan_fields(const char *line, const char *format, int32_t *values, int32_t max, int32_t needed)
{
    const int32_t got = mission_scan_format(line, format, values, max);
    if (got < 0)
        data_fault("a number of %s leaves 32 bits", tag_name(mission_tag_current));
    else if (got < needed)
        data_fault("%s needs %d numbers, the line has %d", tag_name(mission_tag_current), needed, got);
}

// A plain integer line: no digits read as 0.
int32_t scan_integer(const char *line)
{
    int32_t value = 0;
    if (mission_scan_number(line, &value) < 0)
        data_fault("a number of %s leaves 32 bits", tag_name(mission_tag_current));
    return value;
}

int32_t checked(int32_t value, int32_t low, int32_t high)
{
    // The value is returned, so a check can sit inside a setter's argument list. Both bounds are
    // inclusive.
    if (value < low || value > high)
        data_fault("%s %d is not %d-%d", tag_name(mission_tag_current), value, low, high);
    return value;
}

task *need_task()
{
    if (load_task == nullptr)
        data_fault("%s comes before a TASK", tag_name(mission_tag_current));
    return load_task;
}

drone *need_drone()
{
    // The task is checked first, so a drone line before any TASK reports the missing task, not the
    // missing drone.
    need_task();
    if (load_drone == nullptr)
        data_fault("%s comes before a DRONE of its task", tag_name(mission_tag_current));
    return load_drone;
}

int32_t checked_object_type(int32_t type)
{
    // The null table test comes before the slot is read. Type 0, negative types and types at or
    // past obj3d_shape_count are rejected.
    if (type <= 0 || type >= obj3d_shape_count || obj3d_shape_table == nullptr || obj3d_shape_table[type] == nullptr)
        data_fault("DRONE TYPE %d has no shape", type);
    return type;
}

// What a tag line does by itself.
void data_tag_line(int32_t id)
{
    switch (id) {
    case MTAG_TASK:
        // A new task starts with no drone, so drone lines need a DRONE under this task before they
        // may follow.
        load_task = task_alloc();
        load_drone = nullptr;
        task_set_current(load_task);
        break;
    case MTAG_USER_TASK:
        task_set_user(need_task());
        break;
    case MTAG_DRONE:
        load_drone = task_add_drone(need_task());
        drone_select(load_drone);
        break;
    case MTAG_KILL_FAILURE:
        drone_set_kill_failure(need_drone(), 1);
        break;
    case MTAG_KILL_SUCCESS:
        drone_set_kill_success(need_drone(), 1);
        break;
    case MTAG_KILL_OUTSTANDING:
        drone_set_kill_outstanding(need_drone(), 1);
        break;
    case MTAG_LASER_DESIGNATED:
        drone_set_laser_designated(need_drone(), 1);
        break;
    default:
        break;
    }
}

void data_waypoint(const char *line)
{
    drone *d = need_drone();
    int32_t v[WAYPOINT_FIELDS];
    // The fields are v0 type, v1-v3 position, v4 arrival, v5 speed, v6 leg time, v7 leg distance,
    // v8 target radius, then the target classes from v9, and v17 hold time.
    scan_fields(line, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", v, WAYPOINT_FIELDS,
                WAYPOINT_FIELDS_NEEDED);
    // The classes are checked before the waypoint is appended, so a bad class is fatal before the
    // drone gains a half-set waypoint.
    for (int32_t slot = 0; slot < WAYPOINT_TARGET_SLOTS; slot++)
        checked(v[9 + slot], 0, TARGET_CLASS_MAX);
    waypoint *wp = waypoint_append(d);
    waypoint_select(wp);
    waypoint_set_type(wp, v[0]);
    waypoint_set_position(wp, v[1], v[2], v[3]);
    wp->arrival = v[4];
    waypoint_set_speed(wp, v[5]);
    wp->leg_time = v[6];
    wp->leg_distance = v[7];
    wp->target_radius = v[8];
    for (int32_t slot = 0; slot < WAYPOINT_TARGET_SLOTS; slot++)
        wp->target_classes[slot] = v[9 + slot];
    wp->hold_time = v[17];
}

void data_weapon(const char *line)
{
    int32_t v[3];
    scan_fields(line, "%d,%d,%d", v, 3, 3);
    const int32_t p = v[0], type = v[1], count = v[2];
    // A pylon index outside 0..PYLON_COUNT-1 drops the line without an error.
    if (p < 0 || p >= PYLON_COUNT)
        return;
    if (count >= 1 && count <= PAYLOAD_PER_PYLON_MAX && type >= 0 && type <= PAYLOAD_NONE) {
        payload_set_count(p, count, type);
        payload_set_type(p, type);
        // The weight of what the pylon holds: a count over the pylon's
        // capacity was stored as 0.
        payload_set_weight(p, payload_count(p), type);
    } else {
        // A count of 0, a count above PAYLOAD_PER_PYLON_MAX or a type outside 0..PAYLOAD_NONE
        // empties the pylon.
        payload_set_count(p, 0, 0);
        payload_set_type(p, PAYLOAD_NONE);
    }
}

void data_time(const char *line)
{
    int32_t v[2];
    scan_fields(line, "%d:%d", v, 2, 2);
    // The product is worked out in 64 bits so large hours cannot overflow before the day check.
    // Minutes above 59 are accepted: "0:90" starts at an hour and a half.
    const int64_t ticks = (int64_t)v[0] * TICKS_PER_HOUR + (int64_t)v[1] * TICKS_PER_MINUTE;
    if (v[0] < 0 || v[1] < 0 || ticks >= TICKS_PER_DAY)
        data_fault("TIME %d:%d is not within a day", v[0], v[1]);
    mission_start_time = (int32_t)ticks;
}

void data_gameplay_side(const char *line)
{
    int32_t v[3];
    // The line reads "x,y side". The two sectors are shifted by GAMEPLAY_SECTOR_SHIFT into the
    // coordinates gameplay_set_side takes.
    scan_fields(line, "%d,%d %d", v, 3, 3);
    for (int32_t i = 0; i < 2; i++)
        if (v[i] < 0 || v[i] >= GAMEPLAY_SECTORS)
            data_fault("GAMEPLAY SIDES sector %d,%d is not on the 64 x 64 grid", v[0], v[1]);
    gameplay_set_side(v[2], v[0] << GAMEPLAY_SECTOR_SHIFT, v[1] << GAMEPLAY_SECTOR_SHIFT);
}

// A data line under the current tag.
void data_value_line(const char *line)
{
    const int32_t tag = mission_tag_current;
    int32_t v[DRONE_START_FIELDS];
    switch (tag) {
    case MTAG_SIDE:
        task_set_side(need_task(), checked(scan_integer(line), SIDE_NEUTRAL, SIDE_MAX));
        break;
    case MTAG_TASK_TYPE:
        task_set_type(need_task(), checked(scan_integer(line), 0, TASK_TYPE_MAX));
        break;
    case MTAG_BATTLE_CELL:
        task_set_battle_cell(need_task(), checked(scan_integer(line), 0, MISSION_BATTLE_CELL_MAX));
        break;
    case MTAG_DRONE_TYPE: {
        drone *d = need_drone();
        drone_set_object_type(d, checked_object_type(scan_integer(line)));
        // A drone type resets the formation to 0, so a FORMATION TYPE line must come after its
        // DRONE TYPE line or it is lost.
        drone_set_formation(d, 0);
        break;
    }
    case MTAG_FORMATION_TYPE:
        drone_set_formation(need_drone(), checked(scan_integer(line), 0, MISSION_FORMATION_MAX));
        break;
    case MTAG_DRONE_START: {
        drone *d = need_drone();
        scan_fields(line, "%d,%d,%d,%d,%d,%d,%d", v, DRONE_START_FIELDS, DRONE_START_FIELDS);
        drone_set_position(d, v[0], v[1], v[2]);
        drone_set_angles(d, v[3], v[4], v[5]);
        drone_set_speed(d, v[6]);
        break;
    }
    case MTAG_WAYPOINT:
        data_waypoint(line);
        break;
    case MTAG_START_WAYPOINT:
        drone_set_start_waypoint(need_drone(), scan_integer(line));
        break;
    case MTAG_WIND_DIRECTION:
        // The multiplication is done unsigned, so a large direction wraps instead of overflowing a
        // signed int.
        mission_wind_direction = (int32_t)((uint32_t)scan_integer(line) * (uint32_t)WIND_UNITS_PER_DEGREE);
        break;
    case MTAG_WIND_SPEED:
        mission_wind_speed = scan_integer(line);
        break;
    case MTAG_WEATHER_CONDITION:
        mission_weather = checked(scan_integer(line), 0, MISSION_WEATHER_COUNT - 1);
        break;
    case MTAG_INFINITE_WEAPONS:
        mission_infinite_weapons = scan_integer(line);
        break;
    case MTAG_LASER_TIMEOUT:
        mission_laser_timeout = scan_integer(line);
        break;
    case MTAG_TIME:
        data_time(line);
        break;
    case MTAG_WEAPON:
        data_weapon(line);
        break;
    case MTAG_GAMEPLAY:
        // The GAMEPLAY tag only names a section; any data line directly under it is fatal.
        fatal_error("Gameplay should have no data", MLOAD_PATH, __LINE__);
        break;
    case MTAG_GAMEPLAY_SIDES:
        data_gameplay_side(line);
        break;
    case MTAG_FAILURE_COUNT:
        mission_failure_count = scan_integer(line);
        break;
    case MTAG_SUCCESS_COUNT:
        mission_success_count = scan_integer(line);
        break;
    case MTAG_OUTSTANDING_COUNT:
        mission_outstanding_count = scan_integer(line);
        break;
    case MTAG_DESTROY:
        scan_fields(line, "%d,%d", v, 2, 2);
        destroy_list_add(v[0], v[1]);
        break;
    case MTAG_DRONE_CARGO:
    case MTAG_DRONE_ONBOARD:
    case MTAG_DRONE_NOTIFY:
    case MTAG_DRONE_EXPLODE:
    case MTAG_DRONE_UNARMED: {
        drone *d = need_drone();
        scan_fields(line, "%d", v, 1, 1);
        if (tag == MTAG_DRONE_CARGO)
            drone_set_cargo(d, v[0]);
        else if (tag == MTAG_DRONE_ONBOARD)
            drone_set_onboard(d, v[0]);
        else if (tag == MTAG_DRONE_NOTIFY)
            drone_set_notify(d, checked(v[0], 0, NOTIFY_KIND_COUNT - 1));
        else if (tag == MTAG_DRONE_EXPLODE)
            drone_set_explode(d, v[0]);
        else
            drone_set_unarmed(d, v[0]);
        break;
    }
    case MTAG_HUMANS_LOADED_COUNT:
        mission_humans_loaded_count = scan_integer(line);
        break;
    case MTAG_HUMANS_DEPLOYED_COUNT:
        mission_humans_deployed_count = scan_integer(line);
        break;
    default:
        if (tag >= MTAG_GAMEPLAY_AAA && tag <= MTAG_GAMEPLAY_EXTRA) {
            scan_fields(line, "%d,%d", v, 2, 2);
            // The tags 74-81 map in order onto the gameplay object types: tag 76 gives
            // GAMEPLAY_AAA + 2.
            gameplay_add_object(tag - MTAG_GAMEPLAY_AAA + GAMEPLAY_AAA, v[0], v[1]);
        }
        // Every other tag's data lines are ignored.
        break;
    }
}

// The planner's views of the loaded world, when its screen exists.
void mission_refresh_planner()
{
    // Without the map screen none of these views exist. Each step is followed by a yield so a long
    // rebuild lets other threads run.
    if (map_screen == nullptr)
        return;
    map_rebuild_waypoints();
    thread_yield_if_due();
    waypoint_reletter();
    thread_yield_if_due();
    waypoint_recalc_all();
    thread_yield_if_due();
    waypoint_tool_refresh();
    thread_yield_if_due();
    waypoint_info_refresh();
    thread_yield_if_due();
    umaptask_fill(0);
    thread_yield_if_due();
}

void mission_set_save_colour(uint32_t colour)
{
    if (map_save_button != nullptr)
        object_set_attrs(map_save_button, {TAG_COLOUR, (intptr_t)colour, 0});
}
} // namespace

int32_t mission_scan_format(const char *line, const char *format, int32_t *values, int32_t max)
{
    const char *p = line;
    int32_t got = 0;
    // "%d" reads a number, a blank skips any number of blanks (none included), and any other
    // character must match exactly. "3, 4" with "%d,%d" gives 2 because mission_scan_number skips
    // blanks itself. "3;4" gives 1, and text after the format is ignored.
    for (const char *f = format; *f != 0; f++) {
        if (f[0] == '%' && f[1] == 'd') {
            f++;
            // Once max values are read the scan stops and returns max, whatever the format still
            // holds.
            if (got >= max)
                return got;
            const int32_t read = mission_scan_number(p, &values[got]);
            if (read < 0)
                return -1;
            if (read == 0)
                return got;
            p += read;
            got++;
        } else if (*f == ' ') {
            while (*p == ' ')
                p++;
        } else {
            if (*p != *f)
                return got;
            p++;
        }
    }
    return got;
}

void mission_mark_changed()
{
    mission_changed = 1;
    mission_set_save_colour(SAVE_COLOUR_CHANGED);
}

void mission_mark_unchanged()
{
    mission_changed = 0;
    mission_set_save_colour(SAVE_COLOUR_UNCHANGED);
}

// The failure, success, outstanding and humans counts are reset by mission_load, not here.
void mission_reset_world()
{
    mission_start_time = MISSION_START_TIME_DEFAULT;
    // The last mission's conditions go with it.
    mission_infinite_weapons = 0;
    mission_wind_direction = 0;
    mission_wind_speed = 0;
    mission_weather = 0;
    mission_laser_timeout = 0;
    tasks_free_all();
    gameplay_clear_sectors();
    destroy_list_clear();
    step_events_init();
    ship_reset();
}

void mission_data_line(char *line, mission *)
{
    // After the ":EOF" tag every later line is ignored. A line starting with '#' is skipped.
    if (mission_tag_current == MTAG_EOF || line[0] == '#')
        return;
    // A line starting with "::" is not a tag line and goes to the current tag as data.
    if (line[0] == ':' && line[1] != ':') {
        data_tag_lines++;
        data_tag_line(mission_tag_lookup(line));
        return;
    }
    data_value_line(line);
}

void mission_load(mission *m)
{
    // The previous world is cleared before anything is read, so a fatal load leaves no tasks of
    // the last mission.
    mission_reset_world();
    thread_yield_if_due();
    dynamic_free_lists();
    thread_yield_if_due();

    mission_failure_count = -1;
    mission_success_count = mission_outstanding_count = 0;
    mission_humans_loaded_count = mission_humans_deployed_count = 0;
    mission_tag_current = MTAG_UNKNOWN;

    // The new number is written into the record itself. Multiplayer files end in "01" and capture
    // the flag files in a team digit whatever the number, so the number here only feeds
    // mission_log_number.
    if (m->game_flow == GAMEFLOW_MULTIPLAYER)
        m->number = 1;
    else if (m->game_flow == GAMEFLOW_CAPTURE_FLAG)
        m->number = 2;
    // The path uses the current war zone, not the record's war_zone.
    char *base = mission_base_name(get_war_zone(), m->game_flow, m->number);
    char path[64];
    mission_file_path(path, sizeof path, base, "dta");
    memory_free(base, MLOAD_PATH, __LINE__);
    const bool unlogged = m->game_flow == GAMEFLOW_QUICK_START || m->game_flow == GAMEFLOW_MULTIPLAYER ||
                          m->game_flow == GAMEFLOW_CAPTURE_FLAG;
    mission_log_number = unlogged ? 0 : m->number;

    int32_t length = 0;
    void *block = file_load_variable(path, &length, MLOAD_PATH, __LINE__);
    if (block == nullptr) {
        fatal_error("Couldn't find mission data file %s", MLOAD_PATH, __LINE__, path);
        return;
    }
    // Pylons that the file gives no WEAPON line keep the loads set here.
    payload_reset_loads();
    data_path = path;
    load_task = nullptr;
    load_drone = nullptr;
    data_tag_lines = 0;
    mission_read_lines(static_cast<const char *>(block), length, mission_data_line, m);
    // A file whose lines hold no tag at all is fatal, even if some of its lines were read as data
    // of tag 0.
    if (data_tag_lines == 0) {
        // Empty, zeroed or without line ends: nothing of a mission, not even
        // the ":EOF" of an empty world.
        fatal_error("Mission data file %s holds no tag line (:Task, :EOF, ...): it is empty or damaged", MLOAD_PATH,
                    __LINE__, path);
        data_path = "";
        memory_free(block, MLOAD_PATH, __LINE__);
        return;
    }
    data_path = "";
    memory_free(block, MLOAD_PATH, __LINE__);

    // A file without FAILURE COUNT gets 0 and is marked changed, so the save button shows it needs
    // saving; any other file starts unchanged.
    if (mission_failure_count == -1) {
        mission_failure_count = 0;
        mission_mark_changed();
    } else {
        mission_mark_unchanged();
    }

    // The user's task becomes current, with its first drone and that drone's first waypoint
    // selected when they exist, before the planner views are rebuilt.
    task *user = task_user();
    if (user != nullptr) {
        task_set_current(user);
        drone *lead = task_first_drone(user);
        if (lead != nullptr) {
            drone_select(lead);
            if (lead->first_waypoint != nullptr)
                waypoint_select(lead->first_waypoint);
        }
    }
    mission_refresh_planner();

    // The gameplay maps are built only after all GAMEPLAY lines have been read.
    gameplay_front_distance_build();
    thread_yield_if_due();
    gameplay_build_map();
    thread_yield_if_due();
    gameplay_apply_sides();
    thread_yield_if_due();

    apweapon_recount();
    apweapon_init();
}

void mission_load_quick_start()
{
    // The list keeps one record per quick-start mission of a zone: the
    // record an earlier load made is loaded again, where each load used to
    // add a record of its own that lived until the program ended.
    const int32_t zone = get_war_zone(), number = quickstart_type == QUICKSTART_AIR ? 1 : 2;
    mission *m = mission_list_head;
    while (m != nullptr && (m->game_flow != GAMEFLOW_QUICK_START || m->war_zone != zone || m->number != number))
        m = m->next;
    if (m == nullptr) {
        m = mission_new();
        if (m == nullptr)
            return;
        m->game_flow = GAMEFLOW_QUICK_START;
        m->war_zone = zone;
        m->number = number;
    }
    mission_load(m);
}

void mission_load_current_flow()
{
    // Each call links a new record at the head. The number stays 0 except for multiplayer and
    // capture the flag, which mission_load changes to 1 and 2.
    mission *m = mission_new();
    if (m == nullptr)
        return;
    m->game_flow = gameflow_get();
    m->war_zone = get_war_zone();
    m->number = 0;
    mission_load(m);
}

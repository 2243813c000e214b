// The mission writer.
#include "source/menus/missions/mwriter.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/os/filepath.h"
#include "library/system/memory.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/campaign.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"
#include "source/weapons/apweapon.h"

namespace {
// Source path given with __LINE__ to the memory, file and fatal-error calls below so that each
// call can name where it was made.
const char MWRITER_PATH[] = "\\source\\menus\\missions\\mwriter";

// The highest number mission_save tries when it looks for a free mission number; the search runs
// from 1 up to this one inclusive.
constexpr int32_t FREE_NUMBER_LAST = 149;
// Weapon type whose rounds aboard the file notes under ":Gun".
constexpr int32_t GUN_COUNT_TYPE = 19;

// Appends one formatted line to the file text; vsnprintf cuts the result to 255 characters and
// always ends it with a zero, so a longer line is cut short in the file.
[[gnu::format(printf, 2, 3)]] void put(std::string &f, const char *format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    f += line;
}

// A tag line and its value on the next line.
void put_value(std::string &f, const char *tag, int32_t value)
{
    // For example, tag "Side" with value 2 appends ":Side", a line break, "2" and a line break.
    put(f, ":%s\n%d\n", tag, value);
}

bool file_named_exists(const char *name, const char *extension)
{
    // The path is formed in a 64-character buffer by mission_file_path from the name and
    // extension.
    char path[64];
    return file_exists(mission_file_path(path, sizeof path, name, extension)) != 0;
}

// A number is free when neither the mission's text file (without and with
// the language folder) nor its data file exists: a saved data file never
// replaces another mission's.
bool mission_number_free(int32_t zone, int32_t flow, int32_t number)
{
    // Both names are heap blocks, freed here after the checks whatever they find.
    char *base = mission_base_name(zone, flow, number);
    char *text = mission_text_path(zone, flow, number);
    // The checks stop at the first file found.
    const bool used = file_named_exists(base, "txt") || file_named_exists(text, "txt") || file_named_exists(base, "dta");
    memory_free(base, MWRITER_PATH, __LINE__);
    memory_free(text, MWRITER_PATH, __LINE__);
    return !used;
}

// The folders of a file about to be written in the working folder.
void make_folders(const char *path)
{
    // The path is resolved first so the folders are made where the file will really be written; a
    // bare file name has an empty parent and needs no folder.
    const std::filesystem::path folder = std::filesystem::path(filepath_resolve(path)).parent_path();
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec); // a failure shows when the file is opened
}

int32_t flag_set(const drone *d, uint32_t flag)
{
    // Any set bit of flag counts, so a mask of several flags gives 1 when one of them is set.
    return (d->flags & flag) != 0 ? 1 : 0;
}

// A drone the file placed: a new drone stands at the map's corner, level
// and still, so one that stands anywhere else was given its start.
bool drone_placed(const drone *d)
{
    return d->position.x != 0 || d->position.z != 0 || d->position.altitude != 0 || d->heading != 0 ||
           d->pitch != 0 || d->roll != 0 || d->speed != 0;
}
} // namespace

int32_t mission_wind_degrees(int32_t angle)
{
    // Taken as unsigned, a negative angle becomes the same turn counted the other way round.
    const uint32_t units = (uint32_t)angle;
    // Half a degree is added before dividing, in 64 bits so the sum cannot wrap: with k units per
    // degree, 3k + k/2 gives (3k + k/2 + k/2) / k = 4.
    const uint32_t degrees = (uint32_t)(((uint64_t)units + WIND_UNITS_PER_DEGREE / 2) / WIND_UNITS_PER_DEGREE);
    // An angle that rounds up to 360 folds back to 0.
    return (int32_t)(degrees % 360);
}

void mission_save_waypoint(std::string &f, waypoint *wp)
{
    // Each waypoint line holds 18 numbers: type, x, z, altitude, arrival, speed, leg time, leg
    // distance, target radius, the eight target classes, then the hold time.
    const int32_t *t = wp->target_classes;
    put(f, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", wp->type, wp->x, wp->z, wp->altitude,
        wp->arrival, wp->speed, wp->leg_time, wp->leg_distance, wp->target_radius, t[0], t[1], t[2], t[3], t[4], t[5],
        t[6], t[7], wp->hold_time);
}

void mission_save_drone(std::string &f, drone *d)
{
    // Every drone starts with this tag; apart from its type line, each later line is written only
    // when its value is nonzero or its flag is set.
    put(f, ":Drone\n");
    // A drone in a formation is written by its formation type alone, in place of its drone type.
    if (d->formation != 0)
        put_value(f, "Formation Type", d->formation);
    else
        put_value(f, "Drone Type", drone_get_object_type(d));
    // Where the drone starts: the flight start keeps the player's aircraft
    // there, so without it a saved mission would start at the map's corner.
    if (drone_placed(d))
        put(f, ":Drone Start\n%d,%d,%d,%d,%d,%d,%d\n", d->position.x, d->position.z, d->position.altitude,
            d->heading, d->pitch, d->roll, d->speed);
    // These four flags are written as bare tags with no value line.
    if (flag_set(d, DRONE_FLAG_KILL_FAILURE))
        put(f, ":Kill Failure\n");
    if (flag_set(d, DRONE_FLAG_LASER_DESIGNATED))
        put(f, ":Laser Designated\n");
    if (flag_set(d, DRONE_FLAG_KILL_SUCCESS))
        put(f, ":Kill Success\n");
    if (flag_set(d, DRONE_FLAG_KILL_OUTSTANDING))
        put(f, ":Kill Outstanding\n");
    // Start waypoint 0 is left out.
    if (d->start_waypoint != 0)
        put_value(f, "Start Waypoint", d->start_waypoint);
    if (d->first_waypoint != nullptr) {
        // The tag is written once, then one line per waypoint in the order waypoint_next walks the
        // drone's list.
        put(f, ":Waypoint\n");
        for (waypoint *wp = d->first_waypoint; wp != nullptr; wp = waypoint_next(wp))
            mission_save_waypoint(f, wp);
    }
    if (d->cargo != 0)
        put_value(f, "Drone cargo", d->cargo);
    if (d->onboard != 0)
        put_value(f, "Drone onboard", d->onboard);
    if (d->notify_kind != 0)
        put_value(f, "Drone notify", d->notify_kind);
    // Unlike the flags above, these two are written as a tag with the value 1.
    if (flag_set(d, DRONE_FLAG_EXPLODE))
        put_value(f, "Drone explode", 1);
    if (flag_set(d, DRONE_FLAG_UNARMED))
        put_value(f, "Drone unarmed", 1);
}

void mission_save_task(std::string &f, task *t)
{
    put(f, ":Task\n");
    // The task that task_user returns gets an extra mark straight after its ":Task".
    if (t == task_user())
        put(f, ":User Task\n");
    // Side and type are always written; the battle cell only when nonzero.
    put_value(f, "Side", task_get_side(t));
    put_value(f, "Task Type", task_get_type(t));
    if (task_get_battle_cell(t) != 0)
        put_value(f, "Battle Cell", task_get_battle_cell(t));
    // The task's drones follow its own lines in list order, each opening with ":Drone".
    for (drone *d = task_first_drone(t); d != nullptr; d = drone_next(d))
        mission_save_drone(f, d);
}

void mission_save_user_task(std::string &f, task *t)
{
    // Writes the user task like any other; the ":User Task" mark comes from mission_save_task's
    // own comparison with task_user.
    mission_save_task(f, t);
}

void mission_save_tasks(std::string &f)
{
    // The user task, when there is one, comes first in the file; the other tasks follow in the
    // order task_next_other gives them.
    if (task *user = task_user(); user != nullptr)
        mission_save_user_task(f, user);
    for (task *t = task_first_other(); t != nullptr; t = task_next_other(t))
        mission_save_task(f, t);
}

void mission_save_gameplay(std::string &f)
{
    put(f, ":Gameplay\n:Gameplay Sides\n");
    // Sides go sector by sector, row by row, as "x,y side"; a sector is looked up at its index
    // shifted by GAMEPLAY_SECTOR_SHIFT, and neutral sectors are left out.
    for (int32_t y = 0; y < GAMEPLAY_SECTORS; y++) {
        for (int32_t x = 0; x < GAMEPLAY_SECTORS; x++) {
            const int32_t side = gameplay_side_at(x << GAMEPLAY_SECTOR_SHIFT, y << GAMEPLAY_SECTOR_SHIFT);
            if (side != GAMEPLAY_SIDE_NEUTRAL)
                put(f, "%d,%d %d\n", x, y, side);
        }
    }
    // Entry 0 is empty so that the table is indexed by the gameplay type directly.
    static const char *const type_tags[GAMEPLAY_TYPE_COUNT + 1] = {
        nullptr, "Gameplay AAA", "Gameplay SAM", "Gameplay Tanks", "Gameplay APC",
        "Gameplay Recon", "Gameplay Laser", "Gameplay Keep", "Gameplay Extra"};
    for (int32_t type = GAMEPLAY_AAA; type <= GAMEPLAY_EXTRA; type++) {
        // Each type's tag is written even when it has no objects.
        put(f, ":%s\n", type_tags[type]);
        // Objects are listed slot by slot, and within a slot sector by sector, row by row, as
        // "x,z"; empty slots write nothing.
        for (int32_t slot = 0; slot < gameplay_type_slots[type]; slot++)
            for (int32_t y = 0; y < GAMEPLAY_SECTORS; y++)
                for (int32_t x = 0; x < GAMEPLAY_SECTORS; x++)
                    if (const gameplay_object *o = gameplay_slot_object(x, y, type, slot); o != nullptr)
                        put(f, "%d,%d\n", o->x, o->z);
    }
}

void mission_save_weapons(std::string &f)
{
    put(f, ":Weapon\n");
    // One line per pylon: its index, its weapon id and its count.
    for (int32_t p = 0; p < PYLON_COUNT; p++)
        put(f, "%d,%d,%d\n", p, payload_type(p), payload_count(p));
    // The gun's rounds come from weapon_counts at GUN_COUNT_TYPE, not from a pylon.
    put_value(f, "Gun", weapon_counts[GUN_COUNT_TYPE]);
}

void mission_save_conditions(std::string &f)
{
    put_value(f, "Laser Timeout", mission_laser_timeout);
    put_value(f, "Wind Speed", mission_wind_speed);
    // The direction is written in whole degrees 0-359, not in the stored angle units.
    put_value(f, "Wind Direction", mission_wind_degrees(mission_wind_direction));
    put_value(f, "Weather Condition", mission_weather);
    // Infinite weapons is written only when set; the other conditions always.
    if (mission_infinite_weapons != 0)
        put_value(f, "Infinite Weapons", mission_infinite_weapons);
    // With H ticks per hour and M per minute, a start of 2H + 30M writes "2:30"; ticks short of a
    // minute are dropped.
    put(f, ":Time\n%d:%d\n", mission_start_time / TICKS_PER_HOUR, mission_start_time % TICKS_PER_HOUR / TICKS_PER_MINUTE);
}

void mission_save_counts(std::string &f)
{
    put_value(f, "Failure Count", mission_failure_count);
    put_value(f, "Success Count", mission_success_count);
    put_value(f, "Outstanding Count", mission_outstanding_count);
    put_value(f, "Humans loaded count", mission_humans_loaded_count);
    put_value(f, "Humans deployed count", mission_humans_deployed_count);
}

void mission_save_destroy(std::string &f)
{
    put(f, ":Destroy\n");
    int32_t x, y;
    // destroy_list_get fills x and y for entry i and returns false past the last entry, which ends
    // the section.
    for (int32_t i = 0; destroy_list_get(i, &x, &y); i++)
        put(f, "%d,%d\n", x, y);
}

bool mission_save_data(const char *path)
{
    // A failure to make the folders shows only as a failed file_save below.
    make_folders(path);
    // The whole file is formed first and saved in one go, so that a failed
    // save keeps the mission's old file whole.
    std::string f;
    mission_save_tasks(f);
    mission_save_gameplay(f);
    mission_save_weapons(f);
    mission_save_conditions(f);
    mission_save_counts(f);
    mission_save_destroy(f);
    // The size is passed as a 32-bit count; the result is true only when file_save reports
    // success.
    return file_save(path, f.data(), (int32_t)f.size(), MWRITER_PATH, __LINE__) != 0;
}

int32_t mission_save(mission *m)
{
    const int32_t zone = get_war_zone();
    // Number 0 means none yet: the first number from 1 for which no text or data file exists is
    // taken, and the loop stops as soon as m->number is set.
    if (m->number == 0) {
        for (int32_t n = 1; n <= FREE_NUMBER_LAST && m->number == 0; n++)
            if (mission_number_free(zone, m->game_flow, n))
                m->number = n;
        if (m->number == 0) {
            // When every number 1-149 is used the save is fatal and nothing is written.
            fatal_error("Too many missions - Cannot find a spare mission slot", MWRITER_PATH, __LINE__);
            return 0;
        }
    }
    // A quick start keeps any number just given to it but writes no file.
    if (m->game_flow == GAMEFLOW_QUICK_START)
        return 0;
    // The base name is a heap block, freed as soon as the path is formed.
    char *base = mission_base_name(zone, m->game_flow, m->number);
    char path[64];
    mission_file_path(path, sizeof path, base, "dta");
    memory_free(base, MWRITER_PATH, __LINE__);
    return mission_save_data(path) ? 1 : 0;
}

int32_t mission_save_current()
{
    mission *m = mission_selected_get();
    if (m == nullptr || !mission_save(m))
        return 0;
    // The mission counts as unchanged only after a written save; a failed one leaves its changed
    // state as it was.
    mission_mark_unchanged();
    return 1;
}

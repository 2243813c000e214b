// The mission tests' world and the dump of a loaded mission.
#include "missions_fixture.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "library/3dvisual/shapedb.h"
#include "library/os/file.h"
#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/initgame.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/campaign.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"
#include "source/weapons/apweapon.h"
#include "support/tempdir.h"
#include "support/text_file.h"

// The fakes' shared state, replaced for every test by fakes_reset.
mission_fakes fakes;

void fakes_reset()
{
    // After value-initialization, every sector is set to neutral, so a fresh grid dumps no sector
    // lines.
    fakes = mission_fakes{};
    for (auto &column : fakes.grid.side)
        for (int32_t &s : column)
            s = GAMEPLAY_SIDE_NEUTRAL;
}

// Keeps only the calls whose name matches, in the order they were recorded.
std::vector<recorded_call> recorded(const std::string &what)
{
    std::vector<recorded_call> out;
    for (const recorded_call &c : fakes.calls)
        if (c.what == what)
            out.push_back(c);
    return out;
}

// The root of the sample data set comes from the Z44_CD environment variable.
std::filesystem::path MissionTest::cd()
{
    return std::getenv("Z44_CD");
}

// Tests name files with backslashes, as the game does. These become forward slashes for the host
// file system, relative to the temporary folder that SetUp entered.
void MissionTest::write(const std::string &name, const std::string &text)
{
    std::string path = name;
    for (char &c : path)
        if (c == '\\')
            c = '/';
    test_write_text(path, text);
}

void MissionTest::load_text(const std::string &dta)
{
    // Always ISRALS09.dta, the file that load_text_file's record names: Israel, flow S, number 9.
    write("missdata\\ISRALS09.dta", dta);
    load_text_file();
}

void MissionTest::load_text_file()
{
    mission *m = mission_new();
    m->game_flow = GAMEFLOW_SINGLE;
    m->war_zone = WAR_ZONE_ISRAEL;
    m->number = 9;
    // The data file name is built from the current war zone as well as from the record.
    current_war_zone = WAR_ZONE_ISRAEL;
    mission_load(m);
}

void MissionTest::SetUp()
{
    // The temporary folder is entered first, so every write and every relative read in the test
    // lands there, not in the sample data.
    folder = test_enter_temp_dir();
    cd_find_drive("z44.rop");
    ASSERT_NE(cd_root, nullptr) << "the sample data set is missing";
    // The shape table survives across tests, so the shapes are loaded only once per process.
    if (obj3d_shape_table == nullptr)
        obj3d_load_shapes_from("3ddata\\");
    payload_tables_load();
    fakes_reset();
    // Every global that the loader or the list touches is reset here, so no test sees another
    // test's tasks, drones, waypoints, selections or destroyed objects.
    tasks_free_all();
    std::memset(drone_in_use, 0, sizeof drone_in_use);
    std::memset(waypoint_in_use, 0, sizeof waypoint_in_use);
    task_counter = 0;
    current_task = user_task = nullptr;
    user_drone = selected_drone = debug_view_drone = nullptr;
    selected_waypoint = nullptr;
    mission_list_free();
    mission_selected = nullptr;
    // Each test starts in English, with no player entry for this machine.
    product_language = 1;
    current_war_zone = 0;
    net_self_index = -1;
    quickstart_type = 0;
    gameflow_state = 0;
    destroy_list_clear();
}

void MissionTest::TearDown()
{
    // Frees whatever the test loaded: tasks first, then the mission list.
    tasks_free_all();
    mission_list_free();
}

namespace {
// One indented line per waypoint under its drone, with the eight target classes in slot order.
void dump_waypoint(std::ostringstream &out, const waypoint *wp)
{
    out << "    waypoint " << wp->type << " " << wp->x << "," << wp->z << "," << wp->altitude << " arrival "
        << wp->arrival << " speed " << wp->speed << " leg " << wp->leg_time << "/" << wp->leg_distance << " radius "
        << wp->target_radius << " classes";
    for (int32_t c : wp->target_classes)
        out << " " << c;
    out << " hold " << wp->hold_time << "\n";
}

// The drone's mission settings: the flags the file gives and the values.
constexpr uint32_t MISSION_FLAGS = DRONE_FLAG_LASER_DESIGNATED | DRONE_FLAG_UNARMED | DRONE_FLAG_KILL_FAILURE |
                                   DRONE_FLAG_KILL_SUCCESS | DRONE_FLAG_KILL_OUTSTANDING | DRONE_FLAG_EXPLODE |
                                   DRONE_FLAG_RIDING;
} // namespace

// A text snapshot of the loaded mission: each task with its drones and their waypoints, then the
// pylons, the conditions, the counts, the non-neutral sectors, the objects, and the destroyed
// points.
std::string world_dump()
{
    std::ostringstream out;
    for (task *t = task_first(); t != nullptr; t = task_next(t)) {
        out << "task" << (t == task_user() ? " user" : "") << " side " << t->side << " type " << t->type << " cell "
            << t->battle_cell << "\n";
        for (drone *d = t->first_drone; d != nullptr; d = d->next) {
            // The flags are masked to the ones a data file can set, so runtime bits do not change
            // the dump.
            out << "  drone " << d->number << " object " << drone_get_object_type(d) << " formation " << d->formation
                << " flags " << (d->flags & MISSION_FLAGS) << " start " << d->start_waypoint << " cargo " << d->cargo
                << " onboard " << d->onboard << " notify " << d->notify_kind << " at " << d->position.x << ","
                << d->position.z << "," << d->position.altitude << " angles " << d->heading << "," << d->pitch << ","
                << d->roll << " speed " << d->speed << "\n";
            for (const waypoint *wp = d->first_waypoint; wp != nullptr; wp = wp->next)
                dump_waypoint(out, wp);
        }
    }
    for (int32_t p = 0; p < PYLON_COUNT; p++)
        out << "pylon " << p << " " << pylons[p].weapon << " x" << pylons[p].count << " " << pylons[p].actual_weight
            << " lb\n";
    out << "time " << mission_start_time << " wind " << mission_wind_direction << " at " << mission_wind_speed
        << " weather " << mission_weather << " infinite " << mission_infinite_weapons << " laser "
        << mission_laser_timeout << "\n";
    out << "counts " << mission_failure_count << " " << mission_success_count << " " << mission_outstanding_count
        << " " << mission_humans_loaded_count << " " << mission_humans_deployed_count << "\n";
    // Z is the outer loop, so sectors are listed row by row.
    for (int32_t z = 0; z < GAMEPLAY_SECTORS; z++)
        for (int32_t x = 0; x < GAMEPLAY_SECTORS; x++)
            if (fakes.grid.side[x][z] != GAMEPLAY_SIDE_NEUTRAL)
                out << "sector " << x << "," << z << " side " << fakes.grid.side[x][z] << "\n";
    // Objects are listed in the map's key order.
    for (const auto &[key, o] : fakes.grid.objects)
        out << "object " << o.type << " at " << o.x << "," << o.z << "\n";
    int32_t x, y;
    // The loop ends at the first index for which destroy_list_get returns false.
    for (int32_t i = 0; destroy_list_get(i, &x, &y); i++)
        out << "destroyed " << x << "," << y << "\n";
    return out.str();
}

// Recorders of the front end's calls into the war-zone selection, the
// quick-start mission load, the flight thread, the campaign texts' names,
// the mission load and the pilot's mission results:
// the linker sends the front end's calls here (--wrap, tests/CMakeLists.txt).
// The world load, the mission load and the flight are left out (they have
// tests of their own, and the program's tests fly a quick start whole); the
// campaign texts' names are the real ones.
#include <string>

#include "frontend_fixture.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/missions/warzone.h"

frontend_calls frontend_recorded;
std::map<int32_t, int32_t> frontend_mission_results;
std::vector<std::array<int32_t, 3>> frontend_result_calls;

struct mission;
struct pilot_log;

bool frontend_real_loads;

extern "C" void __real__Z12mission_loadP7mission(mission *m);
extern "C" void __wrap__Z12mission_loadP7mission(mission *m)
{
    frontend_recorded.loads.push_back(m);
    if (frontend_real_loads)
        __real__Z12mission_loadP7mission(m);
}

extern "C" int32_t __real__Z14log_get_statusPK9pilot_log(const pilot_log *pilot);
extern "C" int32_t __wrap__Z14log_get_statusPK9pilot_log(const pilot_log *pilot)
{
    return frontend_real_loads ? LOG_STATUS_ACTIVE : __real__Z14log_get_statusPK9pilot_log(pilot);
}

extern "C" int32_t __wrap__Z18log_mission_resultPK9pilot_logiii(const pilot_log *, int32_t zone, int32_t campaign,
                                                                  int32_t number)
{
    frontend_result_calls.push_back({zone, campaign, number});
    auto it = frontend_mission_results.find(number);
    return it == frontend_mission_results.end() ? 0 : it->second;
}

extern "C" void __real__Z12set_war_zonei(int32_t zone);
extern "C" void __wrap__Z12set_war_zonei(int32_t zone)
{
    if (frontend_real_loads)
        __real__Z12set_war_zonei(zone);
    frontend_recorded.war_zones.push_back(zone);
    current_war_zone = zone;
}

extern "C" void __wrap__Z24mission_load_quick_startv()
{
    frontend_recorded.quick_missions.push_back({get_war_zone(), quickstart_type});
}

extern "C" void __wrap__Z19flight_thread_startv()
{
    frontend_recorded.flights++;
    frontend_recorded.flight_gameflow = gameflow_get();
    frontend_recorded.flight_mode = quickstart_mode;
}

extern "C" char *__real__Z17mission_text_pathiii(int32_t zone, int32_t flow, int32_t number);

extern "C" char *__wrap__Z17mission_text_pathiii(int32_t zone, int32_t flow, int32_t number)
{
    char *path = __real__Z17mission_text_pathiii(zone, flow, number);
    frontend_recorded.text_paths.push_back(path);
    frontend_recorded.text_numbers.push_back(number);
    return path;
}

extern "C" void __wrap__Z25mission_load_current_flowv()
{
    frontend_recorded.flow_loads.push_back(gameflow_get());
}

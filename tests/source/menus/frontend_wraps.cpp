// Recorders for the calls of the front end into parts that are not built:
// the linker sends the front end's calls here (--wrap, tests/CMakeLists.txt).
#include <cstring>
#include <string>

#include "frontend_fixture.h"
#include "library/system/memory.h"
#include "source/menus/gameflow.h"

frontend_calls frontend_recorded;

extern "C" void __real__Z12set_war_zonei(int32_t zone);

extern "C" void __wrap__Z12set_war_zonei(int32_t zone)
{
    frontend_recorded.war_zones.push_back(zone);
    __real__Z12set_war_zonei(zone);
}

extern "C" void __wrap__Z13flight_threadv()
{
    frontend_recorded.flights++;
    frontend_recorded.flight_gameflow = gameflow_get();
    frontend_recorded.flight_mode = quickstart_mode;
}

// The campaign texts' names: "<zone code>L<nn>" as the mission list names
// them, in a block the caller frees.
extern "C" char *__wrap__Z17mission_text_pathiii(int32_t zone, int32_t flow, int32_t number)
{
    static const char *const codes[] = {"", "ISRAL", "KOREA", "CYPUS", "USA"};
    char name[32];
    std::snprintf(name, sizeof name, "%s%c%02d", zone >= 1 && zone <= 4 ? codes[zone] : "?", flow == 7 ? 'L' : '?',
                  number);
    frontend_recorded.text_paths.push_back(name);
    frontend_recorded.text_numbers.push_back(number);
    char *out = static_cast<char *>(memory_alloc((uint32_t)std::strlen(name) + 1, "test", __LINE__));
    std::memcpy(out, name, std::strlen(name) + 1);
    return out;
}

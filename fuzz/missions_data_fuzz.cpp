// The mission data file (source/menus/missions/mload): the input is the
// ".dta" of single mission 9 of war zone 1, loaded as a mission start does
// (the world reset, every line through the data file's handler, the player's
// stations set up from the payload). Bad lines end in the loader's fatal
// report; whatever it accepts must load without a fault. Pylons that can
// carry two of everything stand in for the payload files.
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"

namespace {
mission fuzz_mission;

void load()
{
    fuzz_mission = mission{};
    fuzz_mission.game_flow = GAMEFLOW_SINGLE;
    fuzz_mission.war_zone = WAR_ZONE_ISRAEL;
    fuzz_mission.number = 9;
    mission_load(&fuzz_mission);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *folder = fuzz_start();
    std::filesystem::create_directories(std::filesystem::path(folder) / "missdata");
    winfo_init();
    pylon_types_init();
    pod_types_init();
    for (int32_t p = 0; p < PYLON_COUNT; p++) {
        for (int32_t &capacity : pylons[p].capacity)
            capacity = 2;
        pylons[p].weight_limit = 4000;
    }
    for (int32_t w = 0; w <= PAYLOAD_NONE; w++) {
        wpns[w].weight = 100 + w;
        wpns[w].salvo = 1;
    }
    current_war_zone = WAR_ZONE_ISRAEL;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_write_file("missdata/ISRALS09.dta", data, size);
    fuzz_in_folder(load);
    return 0;
}

// The mission tests' world: the sample data as the CD, the sample shapes and
// payload files loaded, empty drone pools, and stand-ins (linked in with
// --wrap, tests/CMakeLists.txt) for the parts the missions call that are not
// built yet: a gameplay sector grid that keeps what it is given, a pilot's
// campaign, the mission list filter, the ground objects of the destroyed
// list; the station setters and the g limit are recorded on the way to the
// real ones.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/case_name.h"
#include "library/3dvisual/gndobjs.h"
#include "source/gameplay/gameplay.h"

struct mission;

// The gameplay grid the wraps keep: sides (3 after a clear) and objects by
// (sector x, sector z, type, slot).
struct fake_gameplay_grid {
    int32_t side[GAMEPLAY_SECTORS][GAMEPLAY_SECTORS];
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, gameplay_object> objects;
    int32_t clears = 0;
};

// The current pilot's campaign and logged states by mission number; the
// mission list filter of the select screen (zone, flow, level).
struct fake_campaign {
    int32_t zone = 0, level = 0, lives = 0, seed = 0;
    std::map<int32_t, int32_t> states;
    int32_t filter_zone = 0, filter_flow = 0, filter_level = 0;
    mission *selected = nullptr;
};

struct recorded_call {
    std::string what;
    std::vector<int32_t> values;
    bool operator==(const recorded_call &) const = default;
};

struct mission_fakes {
    fake_gameplay_grid grid;
    fake_campaign campaign;
    std::vector<recorded_call> calls; // station setters, g limit, world loads
    std::vector<gndobj_entry *> nearest; // ground_object_nearest's answers, in turn
};
extern mission_fakes fakes;

void fakes_reset();
// The calls of one kind, in order.
std::vector<recorded_call> recorded(const std::string &what);


class MissionTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The sample data folder.
    static std::filesystem::path cd();
    // Writes a file of the working folder ("missdata\\X.dta" form).
    static void write(const std::string &name, const std::string &text);
    // Loads a data file's text as the mission of zone 1, single mission 9.
    static void load_text(const std::string &dta);
    // Loads that file as it stands.
    static void load_text_file();

    std::filesystem::path folder;
};

// The world a mission load builds, as text: tasks and drones with their
// waypoints, the payload, the conditions and counts, the gameplay grid and
// the destroyed objects.
std::string world_dump();

// An approach on the sample world: Korea's airfields and beacons as the game
// loads them, the aircraft flown down a steady path to Osan's runway 09 on
// the program's clock, and the ILS read each step as the cockpit reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ils_fixture.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/gfxinit/fxinit.h"
#include "library/os/file.h"
#include "source/avionics/avionics.h"
#include "source/avionics/ils.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/missions/mload.h"
#include "source/models/models.h"
#include "tools/datakit/zone_layout.h"

namespace {

constexpr int32_t FT = 256;
constexpr int32_t STEP_TICKS = 10;
constexpr int32_t KNOTS = 150;
constexpr int32_t UNITS_PER_TICK = KNOTS * 432 / 200; // 150 knots
constexpr int32_t START_FT = 82000;                  // 13.5 nautical miles out
constexpr int32_t PAST_FT = 3000;                    // flown on past the beacon
constexpr int32_t CHECK_FT = 20000;

struct approach_step {
    int32_t game_time, distance; // along the centreline to the beacon (world units)
    int32_t localizer, glideslope, range, time_to_go;
    std::string flags, texts;
};

struct approach {
    std::vector<approach_step> steps;
    uint32_t hash = 2166136261u;
    void add(uint32_t word)
    {
        for (int b = 0; b < 4; b++)
            hash = (hash ^ ((word >> (8 * b)) & 0xff)) * 16777619u;
    }
};

// Loads the zone as the war-zone selection does and builds the table.
void load_korea()
{
    ils_test_start();
    cd_find_drive("z44.rop");
    obj3d_free_shapes();
    obj3d_load_shapes_from("3DDATA\\");
    game_world_setup = {};
    std::snprintf(game_world_setup.shapes_folder, sizeof game_world_setup.shapes_folder, "3DDATA\\");
    std::snprintf(game_world_setup.world_folder, sizeof game_world_setup.world_folder, "korea.wz\\");
    world3d_current_setup = &game_world_setup;
    terrain_load();
    gndobj_load();
    ils_build_beacon_table();
}

approach fly()
{
    load_korea();
    const zone_layout::airfield &osan = zone_layout::zones[zone_layout::KOREA].airfields[0];
    // The wind down runway 09 and a route ending at its far threshold.
    mission_wind_direction = 0x40000000;
    static drone player;
    static waypoint start, landing;
    player = {};
    start = {};
    landing = {};
    start.next = &landing;
    landing.prev = &start;
    landing.x = (osan.centre.x + zone_layout::RUNWAY_LENGTH_FT / 2) * FT;
    landing.z = osan.centre.z * FT;
    player.current_waypoint = &start;
    user_drone = &player;
    ils_select_airfield();
    const ils_beacon_slot *b = ils_current_beacon();
    approach out;
    if (b == nullptr)
        return out;
    game_time = 0;
    obj_position aircraft{};
    player_position = &aircraft;
    cockpit_data.heading = 0x40000000;
    cockpit_data.pitch = -(int32_t)(0x40000000 / 90 * 2.862 + 0.5); // the path's 2.86 degrees down
    cockpit_data.airspeed = KNOTS;
    for (int32_t along = START_FT * FT; along > -PAST_FT * FT; along -= UNITS_PER_TICK * STEP_TICKS) {
        aircraft.x = b->x - along;
        aircraft.z = b->z;
        aircraft.altitude = along > 0 ? along / 20 : 50 * FT; // 1,000 ft at 20,000 ft
        ils_localizer_deviation();
        ils_glideslope_deviation();
        ils_cone_test();
        ils_time_to_go();
        ils_distance();
        char name[ILS_TEXT_SIZE], frequency[ILS_TEXT_SIZE], runway[ILS_TEXT_SIZE];
        ils_name_text(name);
        ils_frequency_text(frequency);
        ils_runway_text(runway);
        approach_step s{game_time, along, cockpit_data.localizer_deviation, cockpit_data.glideslope_deviation,
                        cockpit_data.ils_range, cockpit_data.ils_time_to_go,
                        std::to_string(ils_localizer_flag) + std::to_string(ils_glideslope_flag) +
                            std::to_string(ils_steering_cue),
                        std::string(name) + "|" + frequency + "|" + runway};
        for (int32_t w : {s.game_time, s.localizer, s.glideslope, s.range, s.time_to_go, ils_localizer_flag,
                          ils_glideslope_flag, ils_steering_cue})
            out.add((uint32_t)w);
        out.steps.push_back(s);
        game_time += STEP_TICKS;
    }
    return out;
}

} // namespace

// The approach loads Korea's terrain, ground objects and shapes; it leaves
// no world behind for the tests after it.
struct IlsApproach : testing::Test {
    void TearDown() override
    {
        obj3d_free_shapes();
        world3d_current_setup = nullptr;
        user_drone = nullptr;
        ils_test_start();
    }
};

TEST_F(IlsApproach, OsanRunway09FromThirteenAndAHalfMilesToPastTheBeacon)
{
    const approach a = fly();
    ASSERT_FALSE(a.steps.empty()) << "no ILS beacon for Osan's runway 09";
    EXPECT_EQ(ils_selected_airfield, 0);
    const int32_t nm = ILS_NAUTICAL_MILE;
    const approach_step *check = nullptr;
    for (size_t i = 0; i < a.steps.size(); i++) {
        const approach_step &s = a.steps[i];
        // Outside the cone beyond a quotient of 12 nautical miles and once
        // past the beacon; on the beam in between.
        const char *expected = s.distance >= 13 * nm || s.distance < 0 ? "110" : "000";
        EXPECT_EQ(s.flags, expected) << "at " << s.distance / FT << " ft";
        EXPECT_EQ(s.texts, "OSAN    |110.5|09");
        EXPECT_EQ(s.range, s.distance < 0 ? -s.distance : s.distance);
        if (check == nullptr && s.distance <= CHECK_FT * FT)
            check = &s;
    }
    ASSERT_NE(check, nullptr);
    // 20,000 ft out at 1,000 ft: centred on the localizer, a hair below the
    // glide path (2.86 degrees of 3), time to go at 255 ft/s.
    EXPECT_EQ(check->localizer, 0);
    EXPECT_GT(check->glideslope, 0);
    EXPECT_LT(check->glideslope, (int32_t)(((int64_t)1 << 31) / 20)); // under 5% of full scale
    EXPECT_EQ(check->flags, "000");
    EXPECT_NEAR(check->range, CHECK_FT * FT, UNITS_PER_TICK * STEP_TICKS);
    EXPECT_EQ(check->time_to_go, check->range / FT / 255 * 200);
    // The same flight again gives the same readings.
    const approach again = fly();
    EXPECT_EQ(a.hash, again.hash);
    EXPECT_EQ(a.steps.size(), again.steps.size());
}

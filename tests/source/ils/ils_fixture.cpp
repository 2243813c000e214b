/*
 * Stands in for the game's side query, HUD point rotation and dashed-line drawing: sides are
 * answered from enemy_boxes, and the other two calls are recorded into rotations and dashed_lines
 * for the tests to inspect. ils_test_start resets those vectors and the globals the ILS code
 * reads, so each test calls it before building its world. airfield_file builds airfield files as
 * bytes and write_zone_airfields places them, while airfield_set fills a table record directly
 * without any file.
 */
#include "ils_fixture.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "source/avionics/avionics.h"
#include "source/avionics/ils.h"
#include "source/drone/drone.h"
#include "source/menus/missions/mload.h"
#include "source/models/models.h"
#include "support/tempdir.h"

std::vector<enemy_box> enemy_boxes;
std::vector<rotation_call> rotations;
std::vector<dashed_line> dashed_lines;

namespace {
// ils_test_start points player_position here, so it has to outlive every test.
obj_position aircraft;
}

extern "C" int32_t __wrap__Z16gameplay_side_atii(int32_t x, int32_t z)
{
    // Box edges count as inside, so a zero-size box such as {BX, BZ, BX, BZ} still marks its one
    // point.
    for (const enemy_box &b : enemy_boxes)
        if (x >= b.x0 && x <= b.x1 && z >= b.z0 && z <= b.z1)
            return 2;
    return 1;
}

extern "C" void __wrap__Z16hud_rotate_pointPiS_iii(int32_t *x, int32_t *y, int32_t cx, int32_t cy, int32_t angle)
{
    // Records the call and leaves *x and *y unmoved.
    rotations.push_back({*x, *y, cx, cy, angle});
}

extern "C" void __wrap__Z17draw_line_patterniiiii(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    dashed_lines.push_back({x1, y1, x2, y2, colour});
}

void ils_test_start()
{
    debug_init();
    test_enter_temp_dir();
    trig_init();
    enemy_boxes.clear();
    rotations.clear();
    dashed_lines.clear();
    ils_clear_airfields();
    ils_reset();
    // Flat ground at height 0 under every beacon, whatever a test before
    // loaded.
    std::memset(terrain_posts, 0, sizeof terrain_posts);
    std::memset(terrain_tile_max_heights, 0, sizeof terrain_tile_max_heights);
    terrain_max_height = 0;
    airfield_count = 0;
    mission_wind_direction = 0;
    cockpit_data = {};
    user_drone = nullptr;
    aircraft = {};
    aircraft.x = aircraft.z = 0x8000000;
    player_position = &aircraft;
    // The folder name keeps its trailing separator, and write_zone_airfields writes into the
    // folder of this name.
    std::snprintf(game_world_setup.world_folder, sizeof game_world_setup.world_folder, "ZONE.WZ\\");
}

std::vector<uint8_t> airfield_file(int32_t count, const std::vector<airfield_entry> &entries)
{
    // The count goes in the first four bytes, in host order, then one 32-byte record per entry:
    // name at 0, frequency at 17, x at 24, z at 28. The count is written as given, so it may
    // disagree with the entries.
    std::vector<uint8_t> out(4);
    std::memcpy(out.data(), &count, 4);
    for (const airfield_entry &e : entries) {
        uint8_t bytes[32] = {};
        std::memcpy(bytes, e.name.data(), std::min<size_t>(e.name.size(), 17));
        std::memcpy(bytes + 17, e.frequency.data(), std::min<size_t>(e.frequency.size(), 7));
        std::memcpy(bytes + 24, &e.x, 4);
        std::memcpy(bytes + 28, &e.z, 4);
        out.insert(out.end(), bytes, bytes + 32);
    }
    return out;
}

void write_zone_airfields(const std::vector<uint8_t> &bytes)
{
    std::filesystem::create_directories("ZONE.WZ");
    std::ofstream out("ZONE.WZ/AIRFIELD.BIN", std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
}

// 90 gives 2^30 = 0x40000000; 180 gives 2^31, which wraps through uint32 to INT32_MIN; 360 gives
// 2^32 and wraps to 0.
int32_t degrees(double d)
{
    // Rounded up, so that an angle of exactly a half lies on its upper side.
    return (int32_t)(uint32_t)(int64_t)std::ceil(d * 4294967296.0 / 360.0);
}

void airfield_set(int32_t index, int32_t x, int32_t z, const std::vector<beacon_at> &beacons, const char *name,
                  const char *frequency)
{
    airfield_record &a = airfield_table[index];
    a = {};
    a.x = x;
    a.z = z;
    a.tag = ILS_BEACON_OBJECT;
    std::snprintf(a.name, sizeof a.name, "%s", name);
    std::snprintf(a.frequency, sizeof a.frequency, "%s", frequency);
    // Beacons past AIRFIELD_BEACON_SLOTS are dropped, and the slots after the given beacons keep
    // the tag cleared by a = {}, which ends the list.
    for (size_t s = 0; s < beacons.size() && s < AIRFIELD_BEACON_SLOTS; s++) {
        ils_beacon_slot &b = a.beacon[s];
        b.x = beacons[s].x;
        b.z = beacons[s].z;
        // Row and column are the beacon's 2^22-unit cell, and cell_x and cell_y are that cell's
        // corner: x = 0x8000000 gives row 32 and cell_x 32 << 22.
        b.row = b.x >> 22;
        b.column = b.z >> 22;
        b.cell_x = b.row << 22;
        b.cell_y = b.column << 22;
        b.heading = degrees(beacons[s].heading_deg);
        b.runway = ils_runway_number(b.heading);
        b.tag = ILS_BEACON_OBJECT;
    }
}

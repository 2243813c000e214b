// The planner map's arithmetic without the toolkit running: the view's
// clamps and zoom stack, the bearing of a point, the point data text, the
// key's preferences, the overlay painters on a bitmap and the 3D camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "source/avionics/ilsbeacn.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/maps/map3d.h"
#include "source/menus/maps/mapkey.h"
#include "source/menus/maps/maplayer.h"
#include "source/menus/maps/mapview.h"
#include "source/menus/missions/mload.h"
#include "support/tempdir.h"

// The ground the tests stand on: flat at 1,000 ft, with an object only when
// a test puts one there (the linker sends the map's calls here, see
// tests/CMakeLists.txt).
namespace {
int32_t ground_height = 256000;
// Null means no object near any point, which the point data text reports as "No Object".
gndobj_entry *nearest_object;
} // namespace
// Every height the map asks for comes back as ground_height, whatever the point.
extern "C" int32_t __wrap__Z14terrain_heightii(int32_t, int32_t) { return ground_height; }
extern "C" gndobj_entry *__wrap__Z21ground_object_nearestii(int32_t, int32_t) { return nearest_object; }

// The overlay thread's turns: each counts, and at the chosen one a new
// request comes in (as the front end's thread would set it meanwhile).
namespace {
// overlay_turns only counts up from 0, so a request_at_turn of -1 never fires.
int32_t overlay_turns, request_at_turn = -1;
} // namespace
// Each yield of the overlay pass lands here: the count goes up once per call, and on the chosen
// turn the overlay state is set to requested, as another thread would set it mid-pass. It always
// reports 0.
extern "C" int32_t __wrap__Z19thread_yield_if_duev()
{
    if (++overlay_turns == request_at_turn)
        map_overlay_state = MAP_LAYER_REQUESTED;
    return 0;
}

namespace {

class MapView : public ::testing::Test {
protected:
    // Every test starts at the world's centre at the closest scale, unrotated, with an empty zoom
    // stack and the flat, object-free ground.
    void SetUp() override
    {
        trig_init();
        map_zoom_stack_clear();
        map_view_x = map_view_z = MAP_VIEW_CENTRE;
        map_view_scale = MAP_SCALE_MIN;
        map_view_angle = 0;
        ground_height = 256000;
        nearest_object = nullptr;
    }
    void TearDown() override { map_zoom_stack_clear(); }
};

TEST_F(MapView, SettersClampScaleAndPushTheViewInsideTheWorldsMiddle)
{
    // Each row gives a requested centre and scale and the centre and scale the setter must leave.
    // The scale is held between 256 and 209715. The centre is pushed inward until 320 pixels
    // either side fit between 0x2000000 and 0xe000000. For {0, 0, 256}, x becomes 0x2000000 + 320
    // * 256 = 0x2000000 + 81920.
    const struct {
        int32_t x, z, scale;
        int32_t want_x, want_z, want_scale;
    } cases[] = {
        {0x7ffffff, 0x7ffffff, 0, 0x7ffffff, 0x7ffffff, 256},                // scale floor
        {0x7ffffff, 0x7ffffff, 209716, 0x7ffffff, 0x7ffffff, 209715},        // above the ceiling
        {0x7ffffff, 0x7ffffff, 2560000, 0x7ffffff, 0x7ffffff, 209715},       // the whole-world request
        {0, 0, 256, 0x2000000 + 320 * 256, 0x2000000 + 240 * 256, 256},      // pushed in from the low edge
        {0x0fffffff, 0x0fffffff, 256, 0xe000000 - 320 * 256, 0xe000000 - 240 * 256, 256}, // and the high
        {-5, 0x7fffffff, 1000, 0x2000000 + 320 * 1000, 0xe000000 - 240 * 1000, 1000}, // out of the world
        // A refused scale: the centre stays in the middle, never mirrored.
        {0x2000000, 0x2000000, 2000000, 0x2000000 + 320 * 209715, 0x2000000 + 240 * 209715, 209715},
        {0xe000000, 0x7ffffff, 2560000, 0xe000000 - 320 * 209715, 0x7ffffff, 209715},
    };
    for (const auto &c : cases) {
        map_view_set_centre_scale(c.x, c.z, c.scale);
        EXPECT_EQ(map_view_x, c.want_x) << c.x << " " << c.scale;
        EXPECT_EQ(map_view_z, c.want_z) << c.z << " " << c.scale;
        EXPECT_EQ(map_view_scale, c.want_scale) << c.scale;
        // Checked for every row: the 640-pixel width, 320 pixels each side of the centre, lies
        // inside the bounds. The sum is formed in 64 bits.
        EXPECT_GE((int64_t)map_view_x - 320LL * map_view_scale, MAP_VIEW_LOW);
        EXPECT_LE((int64_t)map_view_x + 320LL * map_view_scale, MAP_VIEW_HIGH);
    }
}

TEST_F(MapView, BackWithAnEmptyStackShowsTheWholeWorldAndTheStackKeepsThe32Newest)
{
    map_view_set(0x5000000, 0x6000000, 1000, 0x12345678);
    // Popping an empty stack sets the whole world: the centre, MAP_SCALE_MAX and angle 0.
    map_view_pop();
    EXPECT_EQ(map_view_x, MAP_VIEW_CENTRE);
    EXPECT_EQ(map_view_z, MAP_VIEW_CENTRE);
    EXPECT_EQ(map_view_scale, MAP_SCALE_MAX);
    EXPECT_EQ(map_view_angle, 0u);
    // Thirty-three pushes of scales 1000 to 1032 with angles 0 to 32. The depth stops at 32 and
    // the last push is not kept, so the stack holds entries 0 to 31.
    for (int32_t i = 0; i < 33; i++) {
        map_view_set(0x5000000, 0x6000000, 1000 + i, (uint32_t)i);
        map_view_push();
    }
    EXPECT_EQ(map_zoom_depth, 32);
    map_view_set(0x5000000, 0x6000000, 5000, 0);
    // This pop restores entry 31 (scale 1031, angle 31), not the 5000 set just before it.
    map_view_pop();
    EXPECT_EQ(map_view_scale, 1031) << "the 33rd push was dropped";
    EXPECT_EQ(map_view_angle, 31u);
    // Thirty-one more pops reach entry 0 (scale 1000); one beyond that empties the stack.
    for (int32_t i = 0; i < 31; i++)
        map_view_pop();
    EXPECT_EQ(map_view_scale, 1000);
    map_view_pop();
    EXPECT_EQ(map_view_scale, MAP_SCALE_MAX) << "then the whole world";
}

TEST_F(MapView, BearingFromTheCentreMatchesALongDoubleReference)
{
    // A point on the centre has bearing 0.
    EXPECT_EQ(map_bearing(map_view_x, map_view_z), 0u);
    const int32_t offsets[][2] = {{0, 1000},  {1000, 0},  {0, -1000},  {-1000, 0},   {1, 1},
                                  {3, -7000}, {-123456, 654321}, {0x7000000, -0x7000000}, {-1, 0}};
    for (const auto &o : offsets) {
        // The reference measures a half turn as 2147483647 units. For an offset of (1000, 0),
        // -atan2(1000, 0) / pi * 2147483647 = -1073741823.5, which rounds to -1073741824, that is
        // 0xc0000000.
        const long double want =
            -std::atan2((long double)o[0], (long double)o[1]) * (1.0L / 3.14159265358979323846264338327950288L) *
            2147483647.0L;
        const uint32_t expected = (uint32_t)(int64_t)std::llround(want);
        const uint32_t got = map_bearing(map_view_x + o[0], map_view_z + o[1]);
        // The difference is read as a signed 32-bit value, so results on either side of the 0 /
        // 2^32 wrap still count as one unit apart.
        EXPECT_LE(std::abs((int64_t)(int32_t)(got - expected)), 1) << o[0] << " " << o[1];
    }
    EXPECT_EQ(map_bearing(map_view_x + 1000, map_view_z), 0xc0000000u) << "+x lies a quarter turn back";
}

TEST_F(MapView, TheTransformMapsTheCentreToTheMiddleAndBack)
{
    // The angle 0x20000000 is an eighth of the 2^32 units that make a full turn.
    map_view_set(0x6000000, 0x7000000, 1000, 0x20000000);
    int32_t sx, sy;
    // The transform is rebuilt after each change of view and before any conversion between world
    // and screen.
    map_transform_setup();
    view2d_world_to_screen(map_view_x, map_view_z, &sx, &sy);
    EXPECT_NEAR(sx, 320, 1);
    EXPECT_NEAR(sy, 240, 1);
    int32_t x, z;
    map_screen_to_world(320, 240, &x, &z);
    // At scale 1000 one pixel spans about 1000 world units, hence the tolerance.
    EXPECT_NEAR(x, map_view_x, 1000);
    EXPECT_NEAR(z, map_view_z, 1000);
}

TEST_F(MapView, PointDataTextSaysTeritoryAndNoObjectWithinItsHundredBytes)
{
    // Only the sector around (0x4000000, 0x4000000) is enemy, so (0x8000000, 0x8000000) reads
    // Neutral. The flat 256000 ground prints as 1000 feet.
    gameplay_clear_sectors();
    gameplay_set_side(GAMEPLAY_SIDE_ENEMY, 0x4000000, 0x4000000);
    char text[POINT_DATA_TEXT_SIZE];
    map_point_data_text(0x4000000, 0x4000000, text, sizeof text);
    EXPECT_STREQ(text, "Ground Height:   1000 feet\nTeritory: Enemy\nObject: No Object");
    map_point_data_text(0x8000000, 0x8000000, text, sizeof text);
    EXPECT_STREQ(text, "Ground Height:   1000 feet\nTeritory: Neutral\nObject: No Object");
    // An extreme height must still produce text that ends inside the POINT_DATA_TEXT_SIZE buffer.
    ground_height = -2147483647;
    map_point_data_text(0x8000000, 0x8000000, text, sizeof text);
    EXPECT_LT(std::strlen(text), (size_t)POINT_DATA_TEXT_SIZE);
    gameplay_clear_sectors();
}

class MapKey : public ::testing::Test {
protected:
    // Preferences are loaded from prefs.cfg inside a fresh temporary directory, which the test
    // enters first.
    void SetUp() override
    {
        test_enter_temp_dir();
        prefs_load("prefs.cfg");
    }
    // map_key_flags is shared with the other fixtures, so every flag is cleared after each test.
    void TearDown() override { std::memset(map_key_flags, 0, sizeof map_key_flags); }
};

TEST_F(MapKey, AToggleStoresItsKeyAndAnUnknownKindIsFatal)
{
    set_map_key(MAP_KEY_SIDES, 0);
    EXPECT_EQ(map_key_on(MAP_KEY_SIDES), 0);
    int32_t stored = -1;
    // The toggle is also stored as the "Key Sides" preference, read back here as 0.
    EXPECT_EQ(prefs_get_int("Key Sides", &stored), 1);
    EXPECT_EQ(stored, 0);
    set_map_key(MAP_KEY_WAYPOINTS, 1);
    EXPECT_EQ(map_key_on(MAP_KEY_WAYPOINTS), 1);
    EXPECT_EQ(map_waypoint_state.load(), MAP_LAYER_REQUESTED) << "the waypoints' toggle redraws their layer";
    // Both layer states are reset to idle so later tests start without a pending redraw.
    map_waypoint_state = 0;
    EXPECT_EQ(map_overlay_state.load(), MAP_LAYER_REQUESTED);
    map_overlay_state = 0;
    // MAP_KEY_OTHER_ROUTES and the out-of-range 99 and -1 each end a child process with code 10
    // and a "Set Map Key ?" fatal text naming the source. The child calls debug_init first.
    for (int32_t kind : {(int32_t)MAP_KEY_OTHER_ROUTES, 99, -1})
        EXPECT_EXIT(
            {
                debug_init();
                set_map_key(kind, 1);
            },
            ::testing::ExitedWithCode(10), "FATAL \\*\\*\\* Set Map Key \\? \\(\\\\source\\\\menus\\\\maps\\\\mapkey:[0-9]+\\)");
}

// The overlay painters draw into a bitmap of the display's size.
class MapOverlay : public ::testing::Test {
protected:
    // A 640 x 480 bitmap, selected as the drawing target, with display_size set to match.
    screen_record *bitmap = nullptr;
    void SetUp() override
    {
        trig_init();
        display_size.width = 640;
        display_size.height = 480;
        bitmap = screen_create(640, 480);
        screen_select(bitmap);
        screen_clear(0);
        map_zoom_stack_clear();
        gameplay_clear_sectors();
        // The airfield tables, the sectors and the wind are shared state, so they are cleared both
        // before and after each test.
        ils_clear_airfields();
        airfield_count = 0;
        mission_wind_direction = 0;
    }
    void TearDown() override
    {
        screen_select(nullptr);
        screen_free(bitmap);
        gameplay_clear_sectors();
        ils_clear_airfields();
        airfield_count = 0;
    }
    // Counts the bitmap's pixels of one colour across all 640 x 480.
    int32_t count(int32_t colour) const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < 640 * 480; i++)
            n += bitmap->pixels[i] == colour;
        return n;
    }
};

TEST_F(MapOverlay, TheFineGridShowsBelowScale41994Only)
{
    // 41993 and 41994 straddle the scale where the fine grid stops. The grid colour is counted at
    // each, with a clear between them.
    map_view_set(0x7ffffff, 0x7ffffff, 41993, 0);
    map_transform_setup();
    map_draw_grid();
    const int32_t fine = count(MAP_GRID_COLOUR);
    screen_clear(0);
    map_view_set(0x7ffffff, 0x7ffffff, 41994, 0);
    map_transform_setup();
    map_draw_grid();
    const int32_t coarse = count(MAP_GRID_COLOUR);
    EXPECT_GT(coarse, 0) << "the 10 km grid always shows";
    EXPECT_GT(fine, 5 * coarse) << "the 1 km grid too at 41,993";
}

TEST_F(MapOverlay, TheRunwayInUseIsTheOneNearestTheWindAndAnEnemyRunwayGetsNoFan)
{
    airfield_record &a = airfield_table[0];
    a.tag = ILS_BEACON_OBJECT;
    a.x = 0x7ffffff;
    a.z = 0x7ffffff;
    std::strcpy(a.name, "Larnaca");
    // One degree in 2^32-unit turns: 4294967296 / 360 = 11930464.7, rounded up.
    const uint32_t degree = 11930465;
    const int32_t headings[3] = {(int32_t)(90 * degree), (int32_t)(270 * degree), (int32_t)(10 * degree)};
    for (int32_t i = 0; i < 3; i++) {
        a.beacon[i].tag = ILS_BEACON_OBJECT;
        a.beacon[i].heading = headings[i];
        a.beacon[i].x = 0x7ffffff + i * 0x10000;
        a.beacon[i].z = 0x7ffffff;
    }
    airfield_count = 1;
    const struct {
        int32_t wind_degrees, slot;
    } cases[] = {{100, 0}, {260, 1}, {350, 2}, {200, 1}, {45, 2}};
    for (const auto &c : cases) {
        mission_wind_direction = (int32_t)(c.wind_degrees * degree);
        EXPECT_EQ(map_runway_in_use(0), c.slot) << c.wind_degrees;
    }
    a.beacon[1].tag = 0; // slots count up to the first empty one
    mission_wind_direction = (int32_t)(260 * degree);
    // With slot 1 empty only slot 0 is counted, so a wind of 260 still gets the 90-degree runway.
    EXPECT_EQ(map_runway_in_use(0), 0);

    map_view_set(0x7ffffff, 0x7ffffff, 20000, 0);
    map_transform_setup();
    map_draw_ils_fans();
    map_draw_airfield_names();
    // The fan, and the name's shadow drawn in the same colour, both count here.
    EXPECT_GT(count(MAP_ILS_COLOUR), 100);
    screen_clear(0);
    // Only the sector under beacon 0 is made enemy.
    gameplay_set_side(GAMEPLAY_SIDE_ENEMY, a.beacon[0].x, a.beacon[0].z);
    map_draw_ils_fans();
    map_draw_airfield_names();
    EXPECT_EQ(count(MAP_ILS_COLOUR), 0) << "an enemy runway: no fan, no name";
    // With beacon 0 also empty the airfield has no runway left to draw.
    a.beacon[0].tag = 0;
    gameplay_clear_sectors();
    map_draw_ils_fans();
    map_draw_airfield_names();
    EXPECT_EQ(count(MAP_ILS_COLOUR), 0) << "no beacon: no fan, no name";
}

// An airfield's name reads over the dark map (light letters, shadowed in
// colour 1) and keeps 10 pixels clear of its point, beyond the 8-pixel
// waypoint symbols of a route that starts there: above it for a runway
// heading east, below it for one heading south.
TEST_F(MapOverlay, AirfieldNamesAreLightAndClearOfTheirPoint)
{
    airfield_record &a = airfield_table[0];
    a.tag = ILS_BEACON_OBJECT;
    a.x = a.z = 0x7ffffff;
    std::strcpy(a.name, "NELLIS");
    a.beacon[0].tag = ILS_BEACON_OBJECT;
    a.beacon[0].x = a.beacon[0].z = 0x7ffffff;
    airfield_count = 1;
    map_view_set(0x7ffffff, 0x7ffffff, 20000, 0);
    map_transform_setup();
    int32_t sx = 0, sy = 0;
    view2d_world_to_screen(a.x, a.z, &sx, &sy);
    // Leaves room above the point for the name drawn for an east heading.
    ASSERT_GT(sy, 40);
    const uint32_t degree = 11930465;
    for (const int32_t heading : {90, 180}) {
        screen_clear(0);
        a.beacon[0].heading = (int32_t)(heading * degree);
        map_draw_airfield_names();
        EXPECT_GT(count(MAP_NAME_COLOUR), 30) << heading;
        EXPECT_GT(count(MAP_ILS_COLOUR), 30) << heading << ": the shadow";
        // The rows holding the topmost and bottommost drawn pixels of any colour.
        int32_t top = 480, bottom = -1;
        for (int32_t y = 0; y < 480; y++)
            for (int32_t x = 0; x < 640; x++)
                if (bitmap->pixels[y * 640 + x] != 0) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (heading == 90)
            EXPECT_LE(bottom, sy - MAP_NAME_CLEARANCE) << "above the point";
        else
            EXPECT_GE(top, sy + MAP_NAME_CLEARANCE) << "below the point";
    }
}

TEST_F(MapOverlay, TintCoversAFarSectorWholeAndSymbolsFollowTheKey)
{
    // Every symbol key is on except other drones' routes.
    std::fill(std::begin(map_key_flags), std::end(map_key_flags), 1);
    map_key_flags[MAP_KEY_OTHER_ROUTES] = 0;
    // Each sector is 0x400000 (1 << 22) units wide, so 64 x 64 sectors span 0x10000000 and all of
    // them are made allied.
    for (int32_t sx = 0; sx < 64; sx++)
        for (int32_t sy = 0; sy < 64; sy++)
            gameplay_set_side(GAMEPLAY_SIDE_ALLIED, sx << 22, sy << 22);
    // Front distances are built from the sides just set, before any tint is drawn.
    gameplay_front_distance_build();
    // At scale 256 the 640-pixel width spans 163840 units, far less than a sector's 4194304, so
    // sector (32, 32) covers the whole bitmap.
    map_view_set(0x7ffffff, 0x7ffffff, 256, 0);
    map_transform_setup();
    map_cell_tint_allied(32, 32);
    // Without a front every sector lies 255 away: the quarter stipple covers
    // a quarter of the whole bitmap.
    EXPECT_EQ(count(MAP_ALLIED_COLOUR), 640 * 480 / 4);
    screen_clear(0);
    map_cell_tint_enemy(32, 32);
    EXPECT_EQ(count(MAP_ENEMY_COLOUR), 0);

    ground_height = 0; // objects stand at sea level only
    // 0x8000000 >> 22 = 32, so the AAA stands in sector (32, 32).
    gameplay_add_object(GAMEPLAY_AAA, 0x8000000, 0x8000000);
    map_view_set(0x8000000, 0x8000000, 20000, 0);
    map_transform_setup();
    map_draw_cell_symbols(32, 32);
    const int32_t with_aaa = count(MAP_ALLIED_COLOUR);
    EXPECT_GT(with_aaa, 100);
    screen_clear(0);
    map_key_flags[MAP_KEY_ALLIED_AAA] = 0;
    map_draw_cell_symbols(32, 32);
    EXPECT_EQ(count(MAP_ALLIED_COLOUR), 0) << "the AAA ring follows its key";
    std::fill(std::begin(map_key_flags), std::end(map_key_flags), 0);
}

TEST_F(MapOverlay, ARequestMidPassAbandonsItAndACompletePassTintsEverySector)
{
    // Sectors 0 to 31 across are allied and 32 to 63 are enemy, so both tints appear.
    for (int32_t sx = 0; sx < 64; sx++)
        for (int32_t sy = 0; sy < 64; sy++)
            gameplay_set_side(sx < 32 ? GAMEPLAY_SIDE_ALLIED : GAMEPLAY_SIDE_ENEMY, sx << 22, sy << 22);
    gameplay_front_distance_build();
    map_key_flags[MAP_KEY_SIDES] = 1;
    // Scale 209715, the ceiling, shows the whole world.
    map_view_set(0x7ffffff, 0x7ffffff, 209715, 0);
    map_transform_setup();

    overlay_turns = 0;
    request_at_turn = 100;
    // The pass runs only while the state is drawing; the hook switches it to requested on the
    // 100th yield.
    map_overlay_state = MAP_LAYER_DRAWING;
    EXPECT_EQ(map_overlay_pass(0), 0) << "a new request abandons the pass";
    EXPECT_EQ(overlay_turns, 100) << "at the sector where it came in";
    const int32_t partial = count(MAP_ALLIED_COLOUR);

    screen_clear(0);
    overlay_turns = 0;
    request_at_turn = -1;
    map_overlay_state = MAP_LAYER_DRAWING;
    EXPECT_EQ(map_overlay_pass(0), 1);
    EXPECT_EQ(map_overlay_pass(1), 1);
    // Two passes, 0 and 1, each yield once per sector: 2 * 64 * 64 = 8192 turns.
    EXPECT_EQ(overlay_turns, 2 * 64 * 64);
    EXPECT_GT(count(MAP_ALLIED_COLOUR), partial);
    EXPECT_GT(count(MAP_ENEMY_COLOUR), 0);
    // The overlay state and the sides key are shared, so both go back to off.
    map_overlay_state = 0;
    map_key_flags[MAP_KEY_SIDES] = 0;
}

class Map3dCamera : public ::testing::Test {
protected:
    void SetUp() override
    {
        trig_init();
        ground_height = 256000;
        map_3d_speed = 0;
        map_3d_orbit_angle = 0;
        map_3d_camera = {};
    }
    // Each test leaves the camera in fly mode.
    void TearDown() override { map_3d_set_mode(MAP_3D_FLY); }
};

TEST_F(Map3dCamera, FlyApproachesAt2000FeetASecondSlowsAndLandsOnTheTarget)
{
    map_3d_set_mode(MAP_3D_FLY);
    map_3d_set_camera_xz(0x1000000, 0x1000000);
    // The target is 30 seconds away at 512000 units a second, which is 2000 ft at 256 units a
    // foot.
    map_3d_set_target(0x1000000 + 30 * 512000, 0x1000000);
    map_3d_camera_update(1.0);
    EXPECT_EQ(map_3d_camera.x, 0x1000000 + 512000) << "2,000 ft in a second";
    EXPECT_EQ(map_3d_camera.z, 0x1000000);
    EXPECT_EQ(map_3d_camera.altitude, 256000 + 25600) << "100 ft above the ground";
    EXPECT_EQ(map_3d_heading, 0x40000000u) << "facing +x";
    // 300000 units is under the 512000-unit full step, so the speed becomes the distance left and
    // half a second covers 150000.
    map_3d_set_target(map_3d_camera.x + 300000, map_3d_camera.z);
    map_3d_camera_update(0.5);
    EXPECT_EQ(map_3d_speed, 300000) << "within 2,000 ft the speed is the distance left";
    EXPECT_EQ(map_3d_camera.x, 0x1000000 + 512000 + 150000);
    map_3d_camera_update(1.0);
    EXPECT_EQ(map_3d_camera.x, map_3d_target_x) << "a step that would pass lands on the target";
    const int32_t x = map_3d_camera.x, z = map_3d_camera.z;
    // 0xffff is one unit short of 65536, that is 256 ft, on each axis.
    map_3d_set_target(x + 0xffff, z - 0xffff);
    map_3d_camera_update(1.0);
    EXPECT_EQ(map_3d_camera.x, x) << "inside 256 ft on both axes nothing moves";
    EXPECT_EQ(map_3d_camera.z, z);
}

TEST_F(Map3dCamera, SatJumpsLookingDownAndPointCirclesAt300Feet)
{
    // Sat mode looks straight down from 2560000 units, 10,000 ft, and a 0.01-second step is enough
    // to reach the target: it jumps rather than flies.
    map_3d_set_mode(MAP_3D_SAT);
    EXPECT_EQ(map_3d_pitch, 0xc0000000u);
    EXPECT_EQ(map_3d_camera.altitude, 2560000);
    map_3d_set_camera_xz(0x1000000, 0x1000000);
    map_3d_set_target(0x1000000 + 0x10000, 0x1000000);
    map_3d_camera_update(0.01);
    EXPECT_EQ(map_3d_camera.x, 0x1000000 + 0x10000);
    EXPECT_EQ(map_3d_heading, 0u);

    // Point mode sits at 256000, 1,000 ft, and circles the target at 76800 units, 300 ft. One
    // second turns the orbit by 0x10000000, a sixteenth of a turn or 22.5 degrees, and the heading
    // faces back a quarter turn less that amount.
    map_3d_set_mode(MAP_3D_POINT);
    EXPECT_EQ(map_3d_camera.altitude, 256000);
    map_3d_set_target(0x2000000, 0x2000000);
    map_3d_camera_update(1.0); // 22.5 degrees
    const double a = 22.5 * M_PI / 180.0;
    EXPECT_NEAR(map_3d_camera.x, 0x2000000 + std::cos(a) * 76800, 2);
    EXPECT_NEAR(map_3d_camera.z, 0x2000000 + std::sin(a) * 76800, 2);
    EXPECT_EQ(map_3d_heading, 0xc0000000u - 0x10000000u);
}

} // namespace

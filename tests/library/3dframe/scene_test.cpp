/*
 * Tests the scene module's load, free, effects tick and frame functions by running them against
 * the recording fakes and comparing the logged calls with the order each test expects. SetUp
 * installs the view tables, resets the fakes and switches them on, then loads a world with flags 0
 * and clears the log, so every test starts just after a plain load. frame() empties the log, draws
 * one frame through the given render function and returns what that frame logged. Other tests read
 * globals the scene sets: settings, hooks, the cloud offset, the palette glare, screen pixels and
 * depth-list entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/scene.h"
#include "library/debug/fatal.h"
#include "library/graphics/palette.h"
#include "library/maths/distance.h"
#include "library/maths/random.h"
#include "library/3dvisual/view3d_fixture.h"
#include "scene_fakes.h"

using ::testing::ExitedWithCode;

namespace {
using log_t = std::vector<std::string>;

// The rest of the setup is zero-initialised; each folder name ends in a backslash, so a file name
// joins straight after it, as the path test shows.
world3d_setup test_setup(int32_t flags)
{
    world3d_setup s{};
    s.flags = flags;
    std::strcpy(s.shapes_folder, "3DDATA\\");
    std::strcpy(s.world_folder, "KOREA.WZ\\");
    return s;
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view3d_test_tables();
        // Assigning a fresh state also clears `on`, empties the log and gives back the default
        // ranges and visibility answers, so nothing from an earlier test leaks in; the next line
        // switches recording back on.
        scene_fakes = {};
        scene_fakes.on = true;
        setup = test_setup(0);
        // A load with flags 0 runs only the initialisers every load runs; clearing the log
        // afterwards leaves each test just its own calls.
        world3d_load(&setup);
        scene_fakes.log.clear();
    }
    // With recording off, wrapped calls reach the library's own routines again, so tests outside
    // this fixture are unaffected.
    void TearDown() override { scene_fakes.on = false; }

    // The log of one frame from a camera, without the parts every frame has.
    log_t frame(const camera3d &camera, void (*render)(const camera3d *) = world3d_render)
    {
        // Clearing first drops whatever the test logged while preparing, so the returned log holds
        // only this render.
        scene_fakes.log.clear();
        render(&camera);
        return scene_fakes.log;
    }

    // Kept as a member because world3d_load keeps a pointer to the setup it is given (see
    // world3d_current_setup below), so the setup must outlive the fixture's frames.
    world3d_setup setup;
};

// Counts calls to the frame hook; tests zero it before rendering.
int hook_calls;
void count_hook() { hook_calls++; }
// Does nothing; it is installed only to show that load and free drop it.
void object_hook(obj_instance *, int32_t) {}
} // namespace

TEST_F(SceneTest, LoadingRunsTheLoadersByTheFlags)
{
    const log_t always = {"mobobj_init", "sky_init", "groundmark_init", "explosion_init", "smoke_init", "haze_init",
                          "fragment_init"};
    struct {
        int32_t flags;
        log_t log;
    } cases[] = {
        {0, always},
        {WORLD3D_BUILD_PALETTES, {}},
        {WORLD3D_LOAD_DATA, {"terrain_load", "feature_load", "obj3d_load_shapes", "mobobj_init", "gndobj_load",
                             "sky_init", "starmap_load", "groundmark_init", "explosion_init", "smoke_init",
                             "haze_init", "fragment_init"}},
        {0x103, {}}, // only the low byte is tested
    };
    // These logs are built from others: the palette build always comes last, after every
    // initialiser and loader.
    cases[1].log = always;
    cases[1].log.push_back("pal3d_build");
    // 0x103's expected log is the data log followed by pal3d_build, so its low byte is read as
    // both load flags and the higher bit is ignored.
    cases[3].log = cases[2].log;
    cases[3].log.push_back("pal3d_build");
    for (auto &c : cases) {
        scene_fakes.log.clear();
        world3d_setup s = test_setup(c.flags);
        world3d_load(&s);
        EXPECT_EQ(scene_fakes.log, c.log) << c.flags;
        // The pointer is to the caller's setup, not a copy, and it moves to each new `s` as the
        // loop loads again.
        EXPECT_EQ(world3d_current_setup, &s);
        // Whatever the flags, a load puts the camera cell's tile_x and cell_z back to 0x7FFFFFFF.
        EXPECT_EQ(view3d_camera_cell.tile_x, 0x7FFFFFFF);
        EXPECT_EQ(view3d_camera_cell.cell_z, 0x7FFFFFFF);
    }
}

TEST_F(SceneTest, LoadingResetsTheSettingsTheCloudOffsetAndTheHooks)
{
    world3d_set_frame_hook(count_hook);
    world3d_set_object_hook(object_hook);
    view_settings s = view3d_default_settings;
    s.visual_range = 11;
    view3d_set_settings(&s);
    random_srand(12345);
    // The generator's first step after srand(12345), computed in 32-bit unsigned arithmetic so
    // that it wraps the same way.
    const uint32_t seed = 12345u * 1103515245u + 12345u;
    world3d_load(&setup);
    // The offset is the first draw's bits 16 to 30, a value from 0 to 32767, divided by 11, so the
    // load takes exactly one random number.
    EXPECT_EQ(view3d_cloud_offset, (int32_t)((seed >> 16) & 0x7FFF) / 11);
    // The load puts back the default settings, so the visual range of 11 set above becomes 6
    // again.
    EXPECT_EQ(view3d_settings.visual_range, 6);
    EXPECT_EQ(view3d_settings.cloud_base, 6400000);
    EXPECT_EQ(view3d_cloud_mid_ft, 26000);
    EXPECT_EQ(world3d_frame_hook, nullptr); // a hook installed before the load is lost
    EXPECT_EQ(world3d_object_hook, nullptr);
    // Settings of cloud mode 1 then place the layer by the new offset.
    s.cloud_mode = CLOUD_LAYER;
    view3d_set_settings(&s);
    // With an offset of 1000, for example, the base would be 14000 * 256 = 3,584,000.
    EXPECT_EQ(view3d_settings.cloud_base, (view3d_cloud_offset + 13000) * 256);
}

TEST_F(SceneTest, FreeingEmptiesTheEffectsAndDropsTheHooks)
{
    world3d_set_frame_hook(count_hook);
    world3d_set_object_hook(object_hook);
    world3d_free();
    EXPECT_EQ(scene_fakes.log, (log_t{"mobobj_clear_hooks", "explosion_clear", "smoke_clear", "haze_clear",
                                      "fragment_clear", "pal3d_effects_off"}));
    EXPECT_EQ(world3d_frame_hook, nullptr);
    EXPECT_EQ(world3d_object_hook, nullptr);
}

TEST_F(SceneTest, TheEffectsTickStoresTheStepAndAgesInOrder)
{
    const int32_t cases[][2] = {{0, 0},         {5368709, 0},  {5368710, 1},   {10737418, 1},
                                {107374182, 10}, {INT_MAX, 200}, {-10737418, -1}, {INT_MIN, -200}};
    for (auto [dt, ticks] : cases) {
        scene_fakes.log.clear();
        world3d_tick_effects(dt);
        EXPECT_EQ(world3d_dt, dt);
        EXPECT_EQ(world3d_dt_ticks, ticks) << dt;
        // The same five ageing calls, in the same order, run for every step, zero and negative
        // ones included.
        EXPECT_EQ(scene_fakes.log, (log_t{"groundmark_age", "explosion_update", "smoke_update", "haze_update",
                                          "fragment_update"}));
    }
}

TEST_F(SceneTest, AFrameListsEverythingInItsOrder)
{
    view3d_set_viewport(0, 0, 640, 480);
    world3d_set_frame_hook(count_hook);
    hook_calls = 0;
    // Super cells -1..1 by 0..1 around the camera's; only the camera's own cell is answered 0, and
    // the expected log leaves exactly that cell out.
    scene_fakes.far_cells = fake_range(-1, 1, 0, 1);
    scene_fakes.cell_visible = [](int32_t i, int32_t j) { return i == 0 && j == 0 ? 0 : 1; };
    // Tiles -2..1 by -4..5 around the camera's. In C++ a negative sum keeps % at 0 for multiples
    // of 3 (for example -3 % 3 == 0), so the tiles skipped below match whatever the fake answers.
    scene_fakes.near_tiles = fake_range(-2, 1, -4, 5);
    scene_fakes.tile_visible = [](int32_t i, int32_t j) { return (i + j) % 3 == 0 ? 0 : 2; };
    // Tiles are 0x400000 units wide, so this camera stands in tile (10, 20); the small extra
    // offsets keep it off a tile edge.
    const camera3d camera = test_camera(10 * 0x400000 + 12345, 20 * 0x400000 + 999, 300000);
    const log_t got = frame(camera);

    log_t expected = {"pal3d_select_remap", "pal3d_frame_update", "sky_draw", "terrain_visible_supercells"};
    for (int32_t i = -1; i <= 1; i++)
        for (int32_t j = 0; j <= 1; j++)
            if (i || j)
                expected.push_back("super " + std::to_string(6 + i) + " " + std::to_string(7 + j));
    expected.push_back("terrain_visible_tiles");
    expected.push_back("terrain_cache_posts");
    for (int32_t i = -2; i <= 1; i++) {
        for (int32_t j = -4; j <= 5; j++) {
            if ((i + j) % 3 == 0)
                continue;
            const std::string at = std::to_string(10 + i) + " " + std::to_string(20 + j);
            // Only j of -4, 4 or 5 reaches past 3, because i stays within -2..1; those tiles are
            // logged with " far".
            expected.push_back("tile " + at + (std::abs(i) > 3 || std::abs(j) > 3 ? " far" : ""));
            expected.push_back("features " + at);
            // Ground objects are listed only for tiles within one of the camera's tile.
            if (std::abs(i) <= 1 && std::abs(j) <= 1)
                expected.push_back("ground " + at);
        }
    }
    for (const char *name : {"sky_draw_objects", "groundmark_add_to_depth_list", "explosion_add_to_depth_list",
                             "smoke_add_to_depth_list", "haze_add_to_depth_list", "fragment_add_to_depth_list"})
        expected.push_back(name);
    // Mobile objects come last, from the 3 by 3 tiles around the camera's, whatever the visibility
    // answers.
    for (int32_t x = 9; x <= 11; x++)
        for (int32_t z = 19; z <= 21; z++)
            expected.push_back("mobile " + std::to_string(x) + " " + std::to_string(z));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(hook_calls, 1);
    // Every corner the frame gave, from the multiple tables, is the corner
    // transformed directly, within the tables' rounding.
    EXPECT_EQ(scene_fakes.corners_checked, 6 + 40);
    EXPECT_LE(scene_fakes.corner_error, 3);
}

TEST_F(SceneTest, CornersFromTheTablesHoldForAnyCamera)
{
    view3d_set_viewport(0, 0, 640, 480);
    scene_fakes.far_cells = fake_range(-4, 4, -4, 4);
    scene_fakes.near_tiles = fake_range(-14, 14, -14, 14);
    // Every tile answers 0, so none is drawn, yet every corner in the ranges is still checked.
    scene_fakes.tile_visible = [](int32_t, int32_t) { return 0; };
    for (uint32_t heading = 0; heading < 16; heading++) {
        // Each loop turn changes the place, the altitude and all three angles; heading << 28 steps
        // through sixteen evenly spaced headings.
        const camera3d camera =
            test_camera(0x3A5A5A5 * heading % 0x10000000, 0x0123456 * heading, 1000000 + 777 * heading,
                        heading << 28, (heading * 0x1357) << 16, 0xF0000000u + (heading << 24));
        frame(camera);
    }
    // Per frame, 9 * 9 super cells and 29 * 29 tiles.
    EXPECT_EQ(scene_fakes.corners_checked, 16 * (81 + 29 * 29));
    EXPECT_LE(scene_fakes.corner_error, 3);
}

TEST_F(SceneTest, TerrainIsListedOnlyOutsideTheCloudsWhenTheyHideIt)
{
    view3d_set_viewport(0, 0, 640, 480);
    scene_fakes.near_tiles = fake_range(0, 0, 0, 0);
    struct {
        int32_t altitude, cloud_mode, flags;
        bool full, basic;
    } cases[] = {
        {1000, CLOUD_LAYER, VIEW_CLOUDS, true, true},          // below the layer
        {6500000, CLOUD_CLEAR, VIEW_CLOUDS, false, false},     // inside, clouds on
        {6500000, CLOUD_CLEAR, 0, true, true},                 // inside, clouds off
        {6500000, CLOUD_FOG, 0, false, false},
        {7000000, CLOUD_CLEAR, VIEW_CLOUDS, true, false},      // above a clear sky
        {7000000, CLOUD_FOG, 0, false, false},                 // above a cloud deck
    };
    for (auto &c : cases) {
        // Each case starts from the defaults, so one case's cloud mode and flags do not carry into
        // the next.
        view_settings s = view3d_default_settings;
        s.cloud_mode = c.cloud_mode;
        s.flags = c.flags;
        view3d_set_settings(&s);
        // 0x800000 is the middle of tile 2 on both axes; the fake range is just the camera's own
        // tile.
        const camera3d camera = test_camera(0x800000, 0x800000, c.altitude);
        const log_t full = frame(camera);
        EXPECT_EQ(std::count(full.begin(), full.end(), "terrain_visible_tiles"), c.full ? 1 : 0) << c.altitude;
        const log_t basic = frame(camera, world3d_render_basic);
        EXPECT_EQ(std::count(basic.begin(), basic.end(), "terrain_visible_tiles"), c.basic ? 1 : 0) << c.altitude;
    }
}

TEST_F(SceneTest, OnlyMobileCellsOnTheMapAreListed)
{
    view3d_set_viewport(0, 0, 640, 480);
    const struct {
        camera3d camera;
        log_t cells;
    } cases[] = {
        {test_camera(0x100, 0x400100, 5000), {"mobile 0 0", "mobile 0 1", "mobile 0 2", "mobile 1 0",
                                                       "mobile 1 1", "mobile 1 2"}},
        {test_camera(0x0FFFFFFF, 0x0FFFFFFF, 5000), {"mobile 62 62", "mobile 62 63", "mobile 63 62", "mobile 63 63"}},
        {test_camera(-0x500000, 0x800000, 5000), {}}, // one tile off the map: nothing
        {test_camera(INT_MIN, INT_MAX, 5000), {}},    // far off: nothing, no fault
    };
    for (auto &c : cases) {
        log_t got = frame(c.camera);
        log_t cells;
        for (const std::string &line : got)
            if (line.rfind("mobile", 0) == 0)
                cells.push_back(line);
        EXPECT_EQ(cells, c.cells);
    }
}

TEST_F(SceneTest, TheReducedFrameKeepsTheGlareAndSkipsTheRest)
{
    view3d_set_viewport(0, 0, 640, 480);
    world3d_set_frame_hook(count_hook);
    hook_calls = 0;
    pal3d_sun_glare = 77;
    // The fake sky reports this glare when it draws the sun.
    scene_fakes.sky_glare = 0x40000000;
    // Cleared so that any palette marking by the reduced frame would show.
    palette_dirty = 0;
    const camera3d camera = test_camera(0x800000, 0x800000, 5000);
    const log_t got = frame(camera, world3d_render_basic);
    // The basic frame leaves out the palette update, the ground-mark, smoke, haze and fragment
    // lists, terrain caching and the hook; the camera in tile (2, 2) gives mobile cells 1..3 on
    // each axis.
    EXPECT_EQ(got, (log_t{"pal3d_select_remap", "sky_draw", "terrain_visible_supercells", "terrain_visible_tiles",
                          "sky_draw_objects", "explosion_add_to_depth_list", "mobile 1 1", "mobile 1 2",
                          "mobile 1 3", "mobile 2 1", "mobile 2 2", "mobile 2 3", "mobile 3 1", "mobile 3 2",
                          "mobile 3 3"}));
    EXPECT_EQ(pal3d_sun_glare, 77);
    EXPECT_EQ(hook_calls, 0);
    EXPECT_EQ(palette_dirty, 0);
    // The full frame leaves the glare for the next palette update.
    frame(camera);
    EXPECT_EQ(pal3d_sun_glare, 0x40000000);
    EXPECT_EQ(palette_dirty, 0); // marked and then uploaded
}

TEST_F(SceneTest, ASensorPictureTakesTheCallersSettingsReduced)
{
    // A 40 by 30 screen filled with colour 9, so pixels the render touches can be told apart from
    // the rest.
    sentinel_screen screen(40, 30, 9);
    view3d_set_viewport(5, 4, 20, 15);
    view_settings s = view3d_default_settings;
    s.view_type = VIEW_TYPE_SENSOR;
    s.darkness = 1234;
    s.flags = VIEW_CLOUDS | VIEW_SHADOWS | VIEW_SHOW_HIDDEN;
    const camera3d camera = test_camera(0x800000, 0x800000, 5000);
    world3d_render_with_settings(&camera, &s);
    // The caller's settings are reduced: detail and object level are lowered, only
    // VIEW_SHOW_HIDDEN survives among the flags, and view type and darkness are kept.
    EXPECT_EQ(view3d_settings.terrain_detail, 1);
    EXPECT_EQ(view3d_settings.object_level, 2);
    EXPECT_EQ(view3d_settings.flags, VIEW_SHOW_HIDDEN);
    EXPECT_EQ(view3d_settings.view_type, VIEW_TYPE_SENSOR);
    EXPECT_EQ(view3d_settings.darkness, 1234);
    EXPECT_EQ(view3d_picture_settings.flags, VIEW_SHOW_HIDDEN);
    // The viewport, and nothing else, cleared to colour 2.
    EXPECT_EQ(screen.pixels_not(9).size(), 20u * 15u);
    EXPECT_EQ(screen.at(5, 4), 2);
    // (24, 18) is the viewport's last pixel: 5 + 20 - 1 and 4 + 15 - 1.
    EXPECT_EQ(screen.at(24, 18), 2);
    EXPECT_TRUE(screen.border_intact());
}

namespace {
std::vector<depth_entry> ground_drawn;
// Copies each entry so the test can read it after drawing has finished.
void record_ground(depth_entry *entry) { ground_drawn.push_back(*entry); }
} // namespace

TEST_F(SceneTest, ObjectPicturesDrawOneThingWithTheCallersSun)
{
    sentinel_screen screen(40, 30, 9);
    view3d_set_viewport(0, 0, 40, 30);
    view_settings s = view3d_default_settings;
    s.sun_azimuth = 0x10000000;
    s.sun_elevation = (int32_t)0xE0000000;
    s.darkness = 99;
    // The expected value below is the default's, so the caller's visual range is ignored.
    s.visual_range = 3; // not taken
    const camera3d camera = test_camera(1000, 2000, 30000);

    obj_position where{};
    where.x = 1000 + 3000;
    where.z = 2000 - 4000;
    where.altitude = 30000 + 100;
    obj_instance instance{};
    instance.position = &where;
    world3d_render_object(&camera, &instance, &s);
    EXPECT_EQ(scene_fakes.objects_drawn, (std::vector<obj_instance *>{&instance}));
    // The distance is from the camera to the object, here (3000, -4000, 100).
    EXPECT_EQ(instance.distance, approx_dist3(3000, -4000, 100));
    EXPECT_EQ(view3d_settings.sun_azimuth, 0x10000000);
    EXPECT_EQ(view3d_settings.darkness, 99);
    EXPECT_EQ(view3d_settings.visual_range, view3d_default_settings.visual_range);
    // The whole viewport is cleared to 0xD0 and the fake object draws nothing, so no pixel
    // differs.
    EXPECT_EQ(screen.at(0, 0), 0xD0);
    EXPECT_EQ(screen.pixels_not(0xD0).size(), 0u);

    // A ground object of cell (3, 4): its place, heading and state.
    const depth_drawer saved = depthlist_drawers[DEPTH_GROUND_OBJECT];
    // The drawer is put back before the ASSERT below, so a failed size check cannot leave the
    // recorder installed for later tests.
    depthlist_drawers[DEPTH_GROUND_OBJECT] = record_ground;
    const gndobj_entry entry = {512, 0x100, 0x2000, 0x4000, 0x0C, 0x2001};
    world3d_render_ground_object(&camera, &entry, 3, 4, &s);
    depthlist_drawers[DEPTH_GROUND_OBJECT] = saved;
    ASSERT_EQ(ground_drawn.size(), 1u);
    const depth_entry &e = ground_drawn[0];
    // The entry's offsets within the cell are multiplied by 256 and added to the cell's corner,
    // 0x400000 units per cell.
    const int32_t x = 3 * 0x400000 + 0x100 * 256, z = 4 * 0x400000 + 0x2000 * 256;
    EXPECT_EQ(e.type, DEPTH_GROUND_OBJECT);
    EXPECT_EQ(e.object.value, 512);
    EXPECT_EQ(e.words[0].value, x);
    EXPECT_EQ(e.words[1].value, z);
    // Heading 0x4000 becomes 0x40000000, shifted up 16 bits.
    EXPECT_EQ(e.words[2].value, 0x40000000);
    EXPECT_EQ(e.words[3].value, 0);
    EXPECT_EQ(e.words[4].value, 0x0C);
    // The object sits at altitude 0, hence -30000 for the camera's height.
    EXPECT_EQ(e.distance, approx_dist3(x - 1000, z - 2000, -30000));
}

TEST_F(SceneTest, FolderPathsAreJoinedWithinTheirRoom)
{
    char path[64];
    world3d_setup s = test_setup(0);
    world3d_load(&s);
    EXPECT_STREQ(world3d_shapes_path(path, sizeof path, "3DPAL.RGB"), "3DDATA\\3DPAL.RGB");
    EXPECT_STREQ(world3d_world_path(path, sizeof path, "STARMAP.BIN"), "KOREA.WZ\\STARMAP.BIN");
    char small[10];
    // With 10 bytes, the 9-character folder and its terminator fill the buffer, so the name is
    // dropped entirely and the result still ends.
    EXPECT_STREQ(world3d_world_path(small, sizeof small, "STARMAP.BIN"), "KOREA.WZ\\"); // cut, and ended
}

TEST_F(SceneTest, AFolderWithoutItsEndIsFatal)
{
    // The check is made when a path is joined, not at load: the load of the unended folder goes
    // through, and the join is what ends the process with the fatal code. EXPECT_EXIT runs this
    // block in a child process, which needs its own debug_init.
    EXPECT_EXIT(
        {
            debug_init();
            world3d_setup s = test_setup(0);
            std::memset(s.world_folder, 'A', sizeof s.world_folder);
            world3d_load(&s);
            char path[300];
            world3d_world_path(path, sizeof path, "FOG.RGB");
        },
        ExitedWithCode(EXIT_CODE_FATAL),
        "FATAL \\*\\*\\* World set-up folder name is not ended within 100 characters\\. "
        "\\(\\\\library\\\\3dvisual\\\\scene:[0-9]+\\)");
}

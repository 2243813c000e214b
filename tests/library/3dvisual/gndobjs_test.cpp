// Ground objects: files written by the test and loaded as the game loads
// them (refused when bad), a hand-built mission layer, listing and drawing,
// damaged shapes, the queries and the map symbols.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mapview.h"
#include "library/3dvisual/scene.h"
#include "library/debug/fatal.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/view.h"
#include "library/maths/distance.h"
#include "object_fixture.h"

using testing::ElementsAre;
using testing::ExitedWithCode;

namespace {

// World units per foot. In-cell coordinates are whole feet, so 256 units each.
constexpr int32_t FOOT = 256;

// 10 a solid building 40 ft high with a map symbol and an outline, damaged
// into 11, rubble removed when destroyed; 12 not solid; 442 a special
// shape; 13 a tall solid mast 200 ft high.
std::string ground_shapes()
{
    // A pyramid: a 320-unit square base and an apex 640 high. Since shape 10 is 40 ft high, vertex
    // units are 1/16 ft, making the base 20 ft across.
    const std::string box = "vertex a -160 -160 0\nvertex b -160 160 0\nvertex c 160 160 0\nvertex d 160 -160 0\n"
                            "vertex e 0 0 640\nfaces\nflat 40 : a b c d\nflat 41 : a b e\nflat 42 : b c e\n"
                            "flat 43 : c d e\nflat 44 : d a e\nend\n";
    // Shape 11 carries no damaged line; the damage test expects damaging it to give shape 0. The
    // 5120 radius is 20 ft at 256 units a foot, and 2560 is 10 ft.
    return "shape 10 rotating\nflags solid\nmap symbol\ndamaged 11\nradius 5120\noutline -160 -160 -160 160 160 160 160 -160\n" +
           box + "shape 11 rotating\nflags solid\nradius 5120\n" + box + "shape 12 rotating\n" + box +
           "shape 442 rotating\nflags solid\nmap symbol\n" + box +
           "shape 13 rotating\nflags solid\nradius 2560\nvertex a -16 -16 0\nvertex b 16 -16 0\nvertex c 0 16 3200\n"
           "faces\nflat 40 : a b c\nend\n";
}

// A ground-object file: the lists of some cells.
using cell_lists = std::map<int32_t, std::vector<gndobj_entry>>; // key x cell x 64 + z cell

// The table of GNDOBJ_FILE_TABLE_BYTES holds a 4-byte offset for each of the 64 x 64 cells (16384
// bytes, as the refusal messages show). Each listed cell gets its table slot set to where its list
// begins; the list is a 16-bit count followed by the raw entries, in host byte order. Cells
// missing from the map keep offset 0.
std::vector<uint8_t> ground_file(const cell_lists &lists)
{
    std::vector<uint8_t> out(GNDOBJ_FILE_TABLE_BYTES, 0);
    for (const auto &[cell, entries] : lists) {
        const int32_t offset = (int32_t)out.size();
        std::memcpy(out.data() + 4 * cell, &offset, 4);
        const int16_t count = (int16_t)entries.size();
        out.insert(out.end(), (const uint8_t *)&count, (const uint8_t *)&count + 2);
        for (const gndobj_entry &e : entries)
            out.insert(out.end(), (const uint8_t *)&e, (const uint8_t *)&e + sizeof e);
    }
    return out;
}

// At namespace scope because world3d_current_setup keeps pointing at it after load_ground returns.
world3d_setup ground_setup;

// The file is written under W/ in the current folder, and the folder name is given in its
// backslash form. The mission layer, if any, is an array of 64 * 64 list pointers. The setup must
// be current before gndobj_load runs.
void load_ground(const std::vector<uint8_t> &file, void **mission = nullptr)
{
    write_test_file("W/GNDOBJS.BIN", file);
    ground_setup = {};
    std::snprintf(ground_setup.world_folder, sizeof ground_setup.world_folder, "W\\");
    ground_setup.mission_layer = mission;
    world3d_current_setup = &ground_setup;
    gndobj_load();
}

constexpr int32_t CX = 20, CZ = 30; // the cell most tests use
// A cell is 2^22 units and in-cell feet are 256 units each, so in-cell values below 0x4000 stay
// inside their cell. For example world(20, 0x2000) = 83886080 + 2097152 = 85983232.
int32_t world(int32_t cell, int32_t in_cell) { return cell * (1 << 22) + in_cell * 256; }

struct ground_scene : object_scene {
    ground_scene() : object_scene(ground_shapes(), 3, 1238) {}
    // Clears the setup and empties every cell's list, so the next test starts with no ground
    // objects.
    ~ground_scene()
    {
        world3d_current_setup = nullptr;
        load_ground_empty();
    }
    static void load_ground_empty()
    {
        for (gndobj_list &l : gndobj_cells)
            l = {nullptr, 0};
    }
};

// A mission layer of one cell's list, in the file's form.
struct mission_layer {
    // One pointer per cell, null where the mission has no list.
    std::vector<void *> cells = std::vector<void *>(64 * 64, nullptr);
    // A 2-byte count followed by the entries, as in the file. cells points into this buffer, so
    // the layer must live as long as it is in use.
    std::vector<uint8_t> list;
    mission_layer(int32_t cell, const std::vector<gndobj_entry> &entries)
    {
        const int16_t count = (int16_t)entries.size();
        list.resize(2 + sizeof(gndobj_entry) * entries.size());
        std::memcpy(list.data(), &count, 2);
        std::memcpy(list.data() + 2, entries.data(), sizeof(gndobj_entry) * entries.size());
        // Only one cell gets a list; every other cell stays null.
        cells[cell] = list.data();
    }
    // The tests compare results against this address to show that mission entries are returned in
    // place, not copied.
    gndobj_entry *entry(int32_t k) { return reinterpret_cast<gndobj_entry *>(list.data() + 2) + k; }
};

} // namespace

TEST(GroundObjects, LoadsTheListsAndMarksTheSpecialShapes)
{
    ground_scene scene;
    // Entry fields run shape, x, z, heading, state, flags; x and z are in-cell feet.
    load_ground(ground_file({{CX * 64 + CZ, {{10, 100, 200, 0, 0, 2 << 1}, {442, 300, 300, 0, 0, 2 << 1}}},
                             {63 * 64 + 63, {{12, 0x3FFF, 0x3FFF, 0, 0, 0}}}}));
    EXPECT_EQ(gndobj_cells[CX * 64 + CZ].count, 2);
    EXPECT_EQ(gndobj_cells[CX * 64 + CZ].entries[0].flags, 2 << 1);
    // Loading adds GNDOBJ_SPECIAL only to the entry of shape 442 and keeps the other flag bits as
    // they were.
    EXPECT_EQ(gndobj_cells[CX * 64 + CZ].entries[1].flags, GNDOBJ_SPECIAL | 2 << 1);
    EXPECT_EQ(gndobj_cells[63 * 64 + 63].count, 1);
    // A cell missing from the file loads as an empty list.
    EXPECT_EQ(gndobj_cells[0].count, 0);
}

TEST(GroundObjects, ABadFileIsRefusedWithTheFatalMessage)
{
    struct bad_case {
        const char *what;
        std::vector<uint8_t> file;
        const char *message;
    };
    // A valid one-entry file for cell 5, with value written over `bytes` bytes at offset `at`. The
    // list begins right after the table at list, its count takes 2 bytes, and the entry's shape, x
    // and z follow at list + 2, + 4 and + 6.
    auto patched = [](int32_t at, int32_t value, size_t bytes = 4) {
        std::vector<uint8_t> f = ground_file({{5, {{10, 1, 2, 0, 0, 0}}}});
        std::memcpy(f.data() + at, &value, bytes);
        return f;
    };
    const int32_t list = GNDOBJ_FILE_TABLE_BYTES;
    // An odd offset is refused with the same "outside the file" message as a real overrun.
    // Coordinates must be below 0x4000, since 0x4000 feet fill a whole cell.
    const bad_case cases[] = {
        {"short", std::vector<uint8_t>(100, 0), "GNDOBJS.BIN is 100 bytes, shorter than its table of 4096 offsets\\."},
        {"offset outside", patched(4 * 5, list + 100), "GNDOBJS.BIN: the list of cell 0, 5 at 16484 lies outside the file\\."},
        {"odd offset", patched(4 * 5, list + 1), "GNDOBJS.BIN: the list of cell 0, 5 at 16385 lies outside the file\\."},
        {"negative offset", patched(4 * 5, -4), "GNDOBJS.BIN: the list of cell 0, 5 at -4 lies outside the file\\."},
        {"negative count", patched(list, -1, 2),
         "GNDOBJS.BIN: the list of cell 0, 5 holds -1 objects, which do not fit in the file\\."},
        {"count past the end", patched(list, 2, 2),
         "GNDOBJS.BIN: the list of cell 0, 5 holds 2 objects, which do not fit in the file\\."},
        {"unknown shape", patched(list + 2, 500, 2),
         "GNDOBJS.BIN: object 0 of cell 0, 5 is of shape 500, which is not loaded\\."},
        {"x at 0x4000", patched(list + 4, 0x4000, 2),
         "GNDOBJS.BIN: object 0 of cell 0, 5 stands outside its cell at 16384, 2\\."},
        {"z at 0x4000", patched(list + 6, 0x4000, 2),
         "GNDOBJS.BIN: object 0 of cell 0, 5 stands outside its cell at 1, 16384\\."},
    };
    for (const bad_case &c : cases) {
        // Each case runs in a child process that builds its own scene, so every load starts fresh.
        // The pattern expects the message to be followed by the source location.
        EXPECT_EXIT(
            {
                ground_scene scene;
                load_ground(c.file);
            },
            ExitedWithCode(EXIT_CODE_FATAL),
            std::string("FATAL \\*\\*\\* ") + c.message + " \\(\\\\library\\\\3dvisual\\\\gndobjs:[0-9]+\\)")
            << c.what;
    }
}

// Damaging 10 gives 11, which is still solid and found; damaging it again gives 0, which every
// query and the listing pass over. A third damage leaves 0.
TEST(GroundObjects, DamageSwapsTheShapeAndRemovalLeavesNothingToDrawHitOrFind)
{
    ground_scene scene;
    load_ground(ground_file({{CX * 64 + CZ, {{10, 0x2000, 0x2000, 0, 0, 0}}}}));
    gndobj_entry *e = &gndobj_cells[CX * 64 + CZ].entries[0];
    // 10 ft up, inside the 40 ft building.
    const int32_t at[3] = {world(CX, 0x2000), world(CZ, 0x2000), 10 * FOOT};
    const struct {
        uint16_t shape;
        bool found;
    } steps[] = {{11, true}, {0, false}, {0, false}};
    for (const auto &s : steps) {
        gndobj_set_damaged_shape(e);
        EXPECT_EQ(e->shape, s.shape);
        int32_t hit[3];
        EXPECT_EQ(gndobj_point_hit(at, hit, nullptr) != nullptr, s.found) << s.shape;
        EXPECT_EQ(gndobj_find_at(at) != nullptr, s.found) << s.shape;
        EXPECT_EQ(gndobj_search(at, 100 * FOOT, hit, 0) != nullptr, s.found) << s.shape;
        depthlist_reset();
        // The current cell and the camera, 500 ft back along z, must be set before gndobj_add_cell
        // lists the cell.
        world3d_cell = {CX, CZ};
        view3d_camera.x = at[0];
        view3d_camera.z = at[1] - 500 * FOOT;
        gndobj_add_cell();
        EXPECT_EQ(depthlist_counts.used, s.found ? 1 : 0) << s.shape;
    }
}

TEST(GroundObjects, PointHitsBySolidityHeightAndRadius)
{
    ground_scene scene;
    // Shape 12 and building 10 share a spot, and only the solid one may be hit. The mast stands
    // apart from them.
    load_ground(ground_file({{CX * 64 + CZ, {{12, 0x1000, 0x1000, 0, 0, 0}, {10, 0x1000, 0x1000, 0, 0, 0},
                                              {13, 0x3000, 0x3000, 0, 0, 0}}}}));
    gndobj_entry *entries = gndobj_cells[CX * 64 + CZ].entries;
    const struct {
        int32_t x, z, altitude;
        const gndobj_entry *skip;
        const gndobj_entry *expected;
    } cases[] = {
        {0x1000, 0x1000, 40 * FOOT, nullptr, &entries[1]}, // at its height; 12 is not solid
        {0x1000, 0x1000, 41 * FOOT, nullptr, nullptr},
        {0x1000 + 19, 0x1000, 0, nullptr, &entries[1]},    // inside the 20 ft radius
        {0x1000 + 20, 0x1000, 0, nullptr, nullptr},
        {0x1000, 0x1000, 0, &entries[1], nullptr},
        {0x3000, 0x3000, 199 * FOOT, nullptr, &entries[2]},
        {0x3000, 0x3000, 201 * FOOT, nullptr, nullptr}, // above the tallest shape: no cell is looked at
    };
    for (const auto &c : cases) {
        const int32_t p[3] = {world(CX, c.x), world(CZ, c.z), c.altitude};
        int32_t hit[3] = {-1, -1, -1};
        EXPECT_EQ(gndobj_point_hit(p, hit, c.skip), c.expected) << c.x << " " << c.altitude;
        if (c.expected != nullptr) {
            // OR-ing hit[0] with hit[2] must give the entry's world x, which the -1 left by a call
            // that wrote nothing could not.
            EXPECT_EQ(hit[0] | hit[2], world(CX, c.expected->x));
        }
    }
}

TEST(GroundObjects, SegmentHitTakesTheNearestSolidObjectOverBothLayers)
{
    ground_scene scene;
    // Along x at 2 ft across the cells' boundary, 320 ft: a mast 3 ft off,
    // the mission's building 8 ft off, the file's 15 ft off.
    const int32_t z = 0x2000;
    // The segment runs along x from 0x3FC0 in cell CX to 0x100 in cell CX + 1, crossing the
    // boundary, so both cells must be searched.
    mission_layer mission((CX + 1) * 64 + CZ, {{999, 0x6, z, 0, 0, 0}, {10, 0x6, z + 8, 0, 0, 0}});
    load_ground(ground_file({{CX * 64 + CZ, {{10, 0x3FDE, z + 15, 0, 0, 0}, {13, 0x3FF2, z - 3, 0, 0, 0}}}}),
                mission.cells.data());
    const int32_t a[3] = {world(CX, 0x3FC0), world(CZ, z), 2 * FOOT};
    const int32_t b[3] = {world(CX + 1, 0x100), world(CZ, z), 2 * FOOT};
    int32_t hit[3];
    gndobj_entry *mast = &gndobj_cells[CX * 64 + CZ].entries[1];
    // The answers go by distance from the line (3 ft, then 8 ft) and not by position along it, for
    // the file's building at 0x3FDE comes before both in x.
    EXPECT_EQ(gndobj_segment_hit(a, b, hit, nullptr), mast);
    // hit reports the object's position, not a point on the segment.
    EXPECT_EQ(hit[0], world(CX, 0x3FF2));
    EXPECT_EQ(hit[1], world(CZ, z - 3));
    // Skipping it: the mission's building before the file's; the mission's
    // entry of an unloaded shape is passed over.
    EXPECT_EQ(gndobj_segment_hit(a, b, hit, mast), mission.entry(1));
    // Higher than the buildings at both ends: only the mast.
    const int32_t a_high[3] = {a[0], a[1], 50 * FOOT}, b_high[3] = {b[0], b[1], 60 * FOOT};
    // 50 and 60 ft clear the 40 ft buildings, and the mast is skipped, so nothing is hit.
    EXPECT_EQ(gndobj_segment_hit(a_high, b_high, hit, mast), nullptr);
    const int32_t above[3] = {a[0], a[1], 300 * FOOT};
    // A zero-length segment 300 ft up, above the tallest shape.
    EXPECT_EQ(gndobj_segment_hit(above, above, hit, nullptr), nullptr);
}

// A search starts with a last argument of 0 and is continued with 1, returning one entry per call
// and then null. Continuing after null is fatal, and so is continuing after the lists are
// reloaded.
TEST(GroundObjects, RadiusSearchOverBothLayersItsStatesAndItsFatalContinues)
{
    ground_scene scene;
    mission_layer mission(CX * 64 + CZ, {{999, 0x1000, 0x1000, 0, 0, 0}, {12, 0x1010, 0x1000, 0, 0, 0}});
    load_ground(ground_file({{CX * 64 + CZ, {{10, 0x1000, 0x1000, 0, 0, 0}, {10, 0x1100, 0x1000, 0, 0, 0}}},
                             {CX * 64 + CZ + 1, {{11, 0x1000, 0x10, 0, 0, 0}}}}),
                mission.cells.data());
    const int32_t centre[3] = {world(CX, 0x1000), world(CZ, 0x1000), 0};
    int32_t hit[3];
    std::vector<gndobj_entry *> found;
    // Found are the file's entry at the centre and the mission's non-solid 12, 16 ft away. The
    // file's second entry is 256 ft off, beyond 100 ft, and the next cell's entry is farther
    // still.
    for (gndobj_entry *e = gndobj_search(centre, 100 * FOOT, hit, 0); e != nullptr; e = gndobj_search(centre, 100 * FOOT, hit, 1))
        found.push_back(e);
    EXPECT_THAT(found, ElementsAre(&gndobj_cells[CX * 64 + CZ].entries[0], mission.entry(1)));
    // A search with a radius below the centre's altitude answers none and
    // leaves the one under way.
    EXPECT_EQ(gndobj_search(centre, 0x20000, hit, 0), &gndobj_cells[CX * 64 + CZ].entries[0]);
    const int32_t high[3] = {centre[0], centre[1], 0x30000};
    EXPECT_EQ(gndobj_search(high, 0x20000, hit, 0), nullptr);
    // Now 256 ft lies inside the 512 ft radius.
    EXPECT_EQ(gndobj_search(centre, 0x20000, hit, 1), &gndobj_cells[CX * 64 + CZ].entries[1]);
    EXPECT_EQ(hit[0], world(CX, 0x1100));
    EXPECT_EQ(gndobj_search(centre, 0x20000, hit, 1), mission.entry(1));
    // The next cell's entry is 0x4000 - 0x1000 + 0x10 = 12304 ft away along z.
    EXPECT_EQ(gndobj_search(centre, 0x20000, hit, 1), nullptr); // completed (the next cell lies out of range)
    EXPECT_EXIT(gndobj_search(centre, 0x20000, hit, 1), ExitedWithCode(EXIT_CODE_FATAL),
                "FATAL \\*\\*\\* Attempted to continue completed search\\.");
    // Reloading the lists makes the search under way invalid.
    load_ground(ground_file({}));
    EXPECT_EXIT(gndobj_search(centre, 0x20000, hit, 1), ExitedWithCode(EXIT_CODE_FATAL),
                "FATAL \\*\\*\\* Attempted to continue invalid search\\.");
}

TEST(GroundObjects, FindAtMatchesToTheFoot)
{
    ground_scene scene;
    mission_layer mission(CX * 64 + CZ, {{999, 0x1234, 0x0567, 0, 0, 0}, {12, 0x1234, 0x0567, 0, 0, 0}});
    load_ground(ground_file({{CX * 64 + CZ, {{0, 0x1234, 0x0567, 0, 0, 0}, {10, 0x1234, 0x0568, 0, 0, 0}}}}),
                mission.cells.data());
    const struct {
        int32_t x, z;
        const gndobj_entry *expected;
    } cases[] = {
        {world(CX, 0x1234) + 255, world(CZ, 0x0568), &gndobj_cells[CX * 64 + CZ].entries[1]},
        {world(CX, 0x1234), world(CZ, 0x0567) + 100, mission.entry(1)}, // a shape 0 and an unloaded shape before it
        {world(CX, 0x1235), world(CZ, 0x0568), nullptr},
        {0x10000000, world(CZ, 0x0568), nullptr},
    };
    for (const auto &c : cases) {
        const int32_t p[3] = {c.x, c.z, 12345};
        EXPECT_EQ(gndobj_find_at(p), c.expected);
    }
}

TEST(GroundObjects, ListingACellAndDrawingAnEntryStandThemAtAltitudeZero)
{
    ground_scene scene;
    // The mission's entry has bit 13 set in its flags (0x2000) and a heading of 0x4000.
    mission_layer mission(CX * 64 + CZ, {{999, 0x100, 0x300, 0, 0, 0}, {12, 0x100, 0x300, 0x4000, 0x1, 0x2000}});
    load_ground(ground_file({{CX * 64 + CZ, {{10, 0x100, 0x200, 0xC000, 0x30, 0x2001}, {0, 0x100, 0x280, 0, 0, 0}}}}),
                mission.cells.data());
    view_settings s = view3d_default_settings;
    view3d_set_settings(&s);
    // The camera stands at in-cell 0x100, 0x100, 50 ft up: 256 ft from the file's 10 and 512 ft
    // from the mission's 12.
    scene.camera.x = world(CX, 0x100);
    scene.camera.z = world(CZ, 0x100);
    scene.camera.altitude = 50 * FOOT;
    view3d_set_camera(&scene.camera);
    depthlist_reset();
    world3d_cell = {CX, CZ};
    gndobj_add_cell();
    std::vector<depth_entry> listed;
    // A static pointer, because the drawer must be a lambda without captures to convert to
    // depth_drawer.
    static std::vector<depth_entry> *sink;
    sink = &listed;
    // The real drawer is restored right after the flush so that drawing elsewhere is unchanged.
    const depth_drawer ground = depthlist_drawers[DEPTH_GROUND_OBJECT];
    depthlist_drawers[DEPTH_GROUND_OBJECT] = [](depth_entry *e) { sink->push_back(*e); };
    depthlist_flush();
    depthlist_drawers[DEPTH_GROUND_OBJECT] = ground;
    ASSERT_EQ(listed.size(), 2u); // shape 0 and the unloaded shape are not listed
    EXPECT_EQ(listed[0].object.value, 12); // the nearer last
    EXPECT_EQ(listed[1].object.value, 10);
    EXPECT_EQ(listed[1].words[0].value, world(CX, 0x100));
    EXPECT_EQ(listed[1].words[1].value, world(CZ, 0x200));
    // The 16-bit heading 0xC000 fills the top half of a 32-bit angle.
    EXPECT_EQ((uint32_t)listed[1].words[2].value, 0xC0000000u);
    EXPECT_EQ(listed[1].words[3].value, 1); // bit 13, as 0 or 1
    EXPECT_EQ(listed[1].words[4].value, 0x30);
    EXPECT_EQ(listed[0].words[3].value, 1);
    // The offset from the camera: 0 in x, 256 ft in z and 50 ft below.
    EXPECT_EQ(listed[1].distance, approx_dist3(0, 0x100 * 256, -50 * FOOT));

    // Drawn as an instance standing at altitude 0, turned by the heading,
    // with bit 13 in bit 4 of its flags.
    static obj_instance seen;
    static obj_position seen_position;
    // Copies the position as well, since the instance holds only a pointer to it.
    world3d_set_object_hook([](obj_instance *i, int32_t) {
        seen = *i;
        seen_position = *i->position;
    });
    gndobj_draw(&listed[1]);
    world3d_set_object_hook(nullptr);
    EXPECT_EQ(seen.shape, 10);
    EXPECT_EQ(seen.state, 0x30u);
    EXPECT_EQ(seen.flags, OBJ_INSTANCE_GROUND_SPECIAL);
    EXPECT_EQ(seen.children, nullptr);
    EXPECT_EQ(seen_position.altitude, 0);
    matrix3 turned;
    // The drawn matrix must equal, byte for byte, a rotation by the entry's heading widened to 32
    // bits.
    matrix_rotation_z(0xC0000000u, &turned);
    EXPECT_EQ(std::memcmp(&seen_position.matrix, &turned, sizeof turned), 0);
    EXPECT_FALSE(drawn.empty());
}

TEST(GroundObjects, MapSymbolsByFlagsAsPointsOrOutlines)
{
    ground_scene scene;
    mission_layer mission(CX * 64 + CZ, {{10, 0x0800, 0x0800, 0, 0, 2 << 1}});
    // Colour bits 3 << 1 draw in 207 and 2 << 1 draw in 206, as the cases below expect.
    load_ground(ground_file({{CX * 64 + CZ,
                              {{10, 0x2000, 0x2000, 0, 0, 3 << 1},  // colour 207
                               {10, 0x1000, 0x3000, 0, 0, 0},       // no symbol
                               {442, 0x3000, 0x1000, 0, 0, 1 << 1}, // special: none
                               {12, 0x3000, 0x3000, 0, 0, 1 << 1}}}}), // no symbol flag in its shape
                mission.cells.data());
    sentinel_screen screen(64, 64);
    view2d_set(0, 0, 64, 64, 0, 0, 0x400000, 0x400000);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
    const struct {
        int32_t flags;
        std::map<uint8_t, size_t> colours; // pixels by colour
    } cases[] = {
        {0, {{207, 1}}},
        {MAPVIEW_MISSION_LAYER, {{207, 1}, {206, 1}}},
    };
    for (const auto &c : cases) {
        std::fill(screen.buffer.begin(), screen.buffer.end(), 0);
        gndobj_map_symbols_of(CX, CZ, c.flags);
        std::map<uint8_t, size_t> colours;
        for (auto [x, y] : screen.pixels_not(0))
            colours[screen.at(x, y)]++;
        EXPECT_EQ(colours, c.colours) << c.flags;
    }
    // Outlines: 20 ft squares; with 256 ft pixels each fills a pixel or so,
    // so draw them at a larger scale: 1 ft a pixel around the first one.
    view2d_set(0, 0, 64, 64, 0x2000 * 256 - 32 * FOOT, 0x2000 * 256 - 32 * FOOT, 0x2000 * 256 + 32 * FOOT,
               0x2000 * 256 + 32 * FOOT);
    std::fill(screen.buffer.begin(), screen.buffer.end(), 0);
    gndobj_map_symbols_of(CX, CZ, MAPVIEW_OUTLINES);
    size_t filled = 0;
    for (auto [x, y] : screen.pixels_not(0)) {
        EXPECT_EQ(screen.at(x, y), 207);
        EXPECT_TRUE(x >= 21 && x <= 42 && y >= 21 && y <= 42) << x << "," << y;
        filled++;
    }
    // 20 x 20 is 400 pixels; 300 leaves room for rounding at the edges.
    EXPECT_GT(filled, 300u); // about 20 x 20
}

// The airfield list and the beacons attached to it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ils_fixture.h"
#include "library/3dvisual/gndobjs.h"
#include "library/gfxinit/fxinit.h"
#include "source/avionics/ils.h"
#include "source/avionics/ilsbeacn.h"

using testing::ExitedWithCode;

namespace {

// This is a regex for EXPECT_EXIT, so the dots and the backslash of the path are escaped.
constexpr const char *BAD_FILE = "Bad airfield file ZONE\\.WZ\\\\AIRFIELD\\.BIN";

struct AirfieldRead : testing::Test {
    void SetUp() override { ils_test_start(); }
};

// Ground objects of the map for the attach pass: lists per sector.
struct beacon_map {
    // There is one list per ground-object cell, indexed as row times GNDOBJ_CELLS plus column,
    // which is how add computes it.
    std::vector<std::vector<gndobj_entry>> lists = std::vector<std::vector<gndobj_entry>>(GNDOBJ_CELLS * GNDOBJ_CELLS);
    void add(int32_t x, int32_t z, uint16_t heading, uint16_t shape = ILS_BEACON_OBJECT)
    {
        // Each cell spans 2^22 units, so x = 0x8000000 falls in row 32, and the offset within the
        // cell is stored in units of 256.
        const int32_t cell = (x >> 22) * GNDOBJ_CELLS + (z >> 22);
        lists[cell].push_back({shape, (uint16_t)((x & 0x3fffff) >> 8), (uint16_t)((z & 0x3fffff) >> 8), heading, 0, 0});
    }
    // This points gndobj_cells at the vectors' storage, so call install again after changing a
    // list, and keep the map alive while the table is built.
    void install()
    {
        for (int32_t c = 0; c < GNDOBJ_CELLS * GNDOBJ_CELLS; c++)
            gndobj_cells[c] = {lists[c].data(), (int32_t)lists[c].size()};
    }
    // Clears the global cells so that no later test walks freed vectors.
    ~beacon_map()
    {
        for (gndobj_list &l : gndobj_cells)
            l = {nullptr, 0};
    }
};

int32_t beacons_of(int32_t airfield)
{
    int32_t n = 0;
    // Counts the slots up to the first one not tagged as a beacon, which ends the airfield's list.
    while (n < AIRFIELD_BEACON_SLOTS && airfield_table[airfield].beacon[n].tag == ILS_BEACON_OBJECT)
        n++;
    return n;
}

} // namespace

TEST_F(AirfieldRead, EntriesFillTheTableInOrder)
{
    write_zone_airfields(airfield_file(2, {{"OSAN", "110.5", 1000 << 8, 2000 << 8}, {"KUNSAN", "109.3", -5, 7}}));
    ils_read_airfields();
    EXPECT_EQ(ils_airfield_count(), 2);
    EXPECT_STREQ(airfield_table[0].name, "OSAN");
    EXPECT_STREQ(airfield_table[0].frequency, "110.5");
    EXPECT_EQ(airfield_table[0].x, 1000 << 8);
    EXPECT_EQ(airfield_table[0].z, 2000 << 8);
    // Negative coordinates are read as they are.
    EXPECT_EQ(airfield_table[1].x, -5);
    EXPECT_EQ(airfield_table[1].tag, ILS_BEACON_OBJECT);
    // A record past the file's entries stays untagged, which marks it unused.
    EXPECT_EQ(airfield_table[2].tag, 0);
}

TEST_F(AirfieldRead, FullFieldsAreReadWholeAndTerminated)
{
    // Seventeen and seven characters fill the name and frequency fields with no zero byte, and the
    // test expects both back whole and terminated.
    write_zone_airfields(airfield_file(1, {{"ABCDEFGHIJKLMNOPQ", "123.456", 1, 2}}));
    ils_read_airfields();
    EXPECT_STREQ(airfield_table[0].name, "ABCDEFGHIJKLMNOPQ");
    EXPECT_STREQ(airfield_table[0].frequency, "123.456");
    EXPECT_EQ(airfield_table[0].x, 1);
}

TEST_F(AirfieldRead, FolderWithoutItsSeparatorFindsTheFileToo)
{
    write_zone_airfields(airfield_file(1, {{"A", "1", 1, 2}}));
    // The folder name has no trailing separator here.
    std::snprintf(game_world_setup.world_folder, sizeof game_world_setup.world_folder, "ZONE.WZ");
    ils_read_airfields();
    EXPECT_EQ(airfield_count, 1);
}

TEST_F(AirfieldRead, ZoneWithoutTheFileHasNoAirfieldsWhateverCameBefore)
{
    write_zone_airfields(airfield_file(3, {{"A", "1", 1, 2}, {"B", "1", 1, 2}, {"C", "1", 1, 2}}));
    // Building the beacon table reads the airfields first, so the count comes from the file.
    ils_build_beacon_table();
    EXPECT_EQ(airfield_count, 3);
    std::snprintf(game_world_setup.world_folder, sizeof game_world_setup.world_folder, "OTHER.WZ\\");
    ils_build_beacon_table();
    // The second folder has no airfield file, and the test expects the table emptied rather than
    // left over from the first zone.
    EXPECT_EQ(ils_airfield_count(), 0);
    for (const airfield_record &a : airfield_table)
        EXPECT_EQ(a.tag, 0);
}

TEST_F(AirfieldRead, AFullTableOf512)
{
    std::vector<airfield_entry> entries;
    for (int32_t i = 0; i < AIRFIELD_TABLE_SIZE; i++)
        entries.push_back({"F" + std::to_string(i), "100.0", i << 16, i << 16});
    write_zone_airfields(airfield_file(AIRFIELD_TABLE_SIZE, entries));
    ils_read_airfields();
    EXPECT_EQ(airfield_count, AIRFIELD_TABLE_SIZE);
    EXPECT_STREQ(airfield_table[511].name, "F511");
    // Index 512 is one past the table's last index.
    EXPECT_TRUE(airfield_in_use(511));
    EXPECT_FALSE(airfield_in_use(512));
}

TEST_F(AirfieldRead, BadCountsAndShortFilesAreFatal)
{
    // Each case is written over the same file, and each run must exit with code 10 and the
    // bad-file message. The cases are a negative count, a count above 512, fewer entries than
    // counted, a final entry one byte short, and two bytes where the four-byte count belongs.
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"count -1", airfield_file(-1, {})},
        {"count 513", airfield_file(513, {})},
        {"entries past the end", airfield_file(2, {{"A", "1", 1, 2}})},
        {"a part of an entry", [] {
             std::vector<uint8_t> b = airfield_file(1, {{"A", "1", 1, 2}});
             b.pop_back();
             return b;
         }()},
        {"no count", {1, 0}},
    };
    for (const auto &c : cases) {
        write_zone_airfields(c.bytes);
        EXPECT_EXIT(ils_read_airfields(), ExitedWithCode(10), BAD_FILE) << c.what;
    }
}

TEST(RunwayNumber, RoundsTheHeadingToTensOfDegrees)
{
    // Headings round to the nearest ten degrees, halves upward, and 0 becomes 36: 4 gives 36, 5
    // gives 1, and 355 gives 36.
    const struct {
        double deg;
        int32_t runway;
    } cases[] = {{0, 36}, {4, 36}, {5, 1}, {175, 18}, {180, 18}, {184, 18}, {185, 19}, {350, 35}, {355, 36}, {90, 9}};
    for (const auto &c : cases)
        EXPECT_EQ(ils_runway_number(degrees(c.deg)), c.runway) << c.deg;
}

TEST_F(AirfieldRead, BeaconsGoToTheFirstAirfieldInRange)
{
    const int32_t base = 0x8000000;
    // WEST and EAST lie 1,000,000 units either side of base, and FAR lies three ranges north of
    // it, out of reach of the beacons near base.
    write_zone_airfields(airfield_file(3, {{"WEST", "1", base - 1000000, base},
                                          {"EAST", "1", base + 1000000, base},
                                          {"FAR", "1", base, base + AIRFIELD_BEACON_RANGE * 3}}));
    beacon_map map;
    map.add(base, base, 0x4000);                                  // equidistant: WEST
    map.add(base + 1000000 + AIRFIELD_BEACON_RANGE, base, 0x8000); // exactly at the limit of EAST
    map.add(base + 1000000 + AIRFIELD_BEACON_RANGE + 256, base, 0); // beyond every airfield
    map.add(base, base + AIRFIELD_BEACON_RANGE * 3, 0xC000, 606);  // not a beacon
    map.install();
    ils_build_beacon_table();
    // The equidistant beacon went to WEST, the lower index, and the beacon exactly at the range
    // still counts for EAST.
    ASSERT_EQ(beacons_of(0), 1);
    ASSERT_EQ(beacons_of(1), 1);
    EXPECT_EQ(beacons_of(2), 0);
    const ils_beacon_slot &w = airfield_table[0].beacon[0];
    EXPECT_EQ(w.x, base);
    EXPECT_EQ(w.z, base);
    // Shifting base 0x8000000 right by 22 gives row and column 32.
    EXPECT_EQ(w.row, 32);
    EXPECT_EQ(w.column, 32);
    EXPECT_EQ(w.cell_x, 32 << 22);
    EXPECT_EQ(w.cell_y, 32 << 22);
    // The stored heading 0x4000 comes back as 0x40000000, a full 32-bit angle, for runway 9;
    // 0x8000 gives 0x80000000 and runway 18.
    EXPECT_EQ(w.heading, 0x40000000);
    EXPECT_EQ(w.runway, 9);
    EXPECT_EQ(airfield_table[1].beacon[0].heading, (int32_t)0x80000000);
    EXPECT_EQ(airfield_table[1].beacon[0].runway, 18);
}

TEST_F(AirfieldRead, AFifthBeaconOfOneAirfieldIsFatal)
{
    const int32_t base = 0x8000000;
    write_zone_airfields(airfield_file(1, {{"ONE", "1", base, base}}));
    beacon_map map;
    // Five beacons sit 256 units apart in one cell, all within range of the single airfield.
    for (int32_t i = 0; i < 5; i++)
        map.add(base + i * 256, base, 0);
    map.install();
    EXPECT_EXIT(ils_build_beacon_table(), ExitedWithCode(10), "Run out of room in ILS beacon list for this group!");
}

TEST_F(AirfieldRead, OnlyThe512FirstBeaconObjectsAreTaken)
{
    const int32_t base = 0x8000000;
    write_zone_airfields(airfield_file(1, {{"ONE", "1", base, base}}));
    beacon_map map;
    // 512 beacons far from the airfield in the sectors walked first, then
    // one beside it.
    for (int32_t i = 0; i < ILS_BEACON_OBJECTS_MAX; i++)
        map.add(i * 256, 0, 0);
    // This 513th beacon object lies beside the airfield but comes past the limit, so it is
    // expected to be ignored.
    map.add(base, base, 0);
    map.install();
    ils_build_beacon_table();
    EXPECT_EQ(beacons_of(0), 0);
    // Dropping one far beacon makes the near one the 512th; install runs again because the cell's
    // count changed.
    map.lists[0].pop_back();
    map.install();
    ils_build_beacon_table();
    EXPECT_EQ(beacons_of(0), 1);
}

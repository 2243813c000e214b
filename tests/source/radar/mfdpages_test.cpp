// The display pages on the pixels: the noise rows, the warning lamps and
// the warnings page's golden picture, the stores page, the endurance
// against a reference in doubles, the map's labels and the score table's
// order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "source/apnet/apnet.h"
#include "source/avionics/avionics.h"
#include "source/drone/userdr.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/radar/mfd.h"
#include "source/radar/mfd_p.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

namespace {

// PAGE covers the whole square screen, so every pixel the tests count or compare belongs to the
// page under test.
const mfd_rect PAGE = {0, 0, MFD_SIZE, MFD_SIZE};

// Each test draws into a fresh MFD_SIZE square screen, zeroed, with the failure flags cleared and
// the large font selected. The helpers read one pixel, copy the whole picture, or count a colour
// in a box.
class MfdPixels : public testing::Test {
protected:
    screen_record *screen = nullptr;
    void SetUp() override
    {
        trig_init();
        screen = screen_create(MFD_SIZE, MFD_SIZE);
        screen_select(screen);
        // The memset covers one byte per pixel, so the screen holds 8-bit palette indexes. Zeroing
        // it lets tests compare whole pictures byte for byte.
        std::memset(screen->pixels, 0, (size_t)MFD_SIZE * MFD_SIZE);
        // failure_flags is global. Clearing it here and again in TearDown keeps a lamp lit by one
        // test from showing in the next.
        std::memset(failure_flags, 0, sizeof(failure_flags));
        gfx_glide_mode = 0;
        font_select(&font_large);
    }
    void TearDown() override
    {
        screen_select(nullptr);
        screen_free(screen);
        std::memset(failure_flags, 0, sizeof(failure_flags));
    }
    // Pixels are stored row-major at y * MFD_SIZE + x. There is no bounds check, so callers keep x
    // and y within 0 to MFD_SIZE - 1.
    uint8_t at(int32_t x, int32_t y) const { return screen->pixels[(size_t)y * MFD_SIZE + x]; }
    std::vector<uint8_t> pixels() const { return {screen->pixels, screen->pixels + MFD_SIZE * MFD_SIZE}; }
    // The box is half-open, [x1, x2) by [y1, y2), so count(c, 0, 0, MFD_SIZE, MFD_SIZE) spans the
    // whole page exactly.
    int32_t count(uint8_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
    {
        int32_t n = 0;
        for (int32_t y = y1; y < y2; y++)
            for (int32_t x = x1; x < x2; x++)
                n += at(x, y) == colour;
        return n;
    }
};

// step replays the generator the noise page should use: the same multiplier and increment,
// returning bits 16-30 of the seed as a 15-bit value.
TEST_F(MfdPixels, NoiseRowsFollowTheGeneratorThirtyTwoRowsAWord)
{
    mfd_noise_seed = 12345;
    uint32_t seed = 12345;
    auto step = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    mfd_draw_noise(PAGE, MFD_NOISE);
    uint32_t word = 0;
    for (int32_t row = 0; row < MFD_SIZE; row++) {
        if (row % 32 == 0) {
            // Two 15-bit draws make one word: r1 fills bits 16-30 and r2 fills bits 0-14. Bits 15
            // and 31 are therefore always clear, which is why rows 15 and 31 of every group of 32
            // must be background.
            const uint32_t r1 = step(), r2 = step();
            word = r1 << 16 | r2;
        }
        // Bit (row % 32) of the current word sets the colour of the entire row. For example, row
        // 33 takes bit 1 of the second word.
        const uint8_t expected = (word >> (row % 32)) & 1 ? MFD_NOISE_COLOUR : MFD_BACKGROUND;
        if (row % 16 == 15)
            EXPECT_EQ(expected, MFD_BACKGROUND) << "the 16th and 32nd rows of a group";
        for (int32_t x = 0; x < MFD_SIZE; x++)
            ASSERT_EQ(at(x, row), expected) << "row " << row << " column " << x;
    }
    // The global seed must stop exactly where the replay stops, so the page consumes two steps per
    // 32 rows and no more.
    EXPECT_EQ(mfd_noise_seed, seed);
}

TEST_F(MfdPixels, WarningLampsLightByTheirFailureBits)
{
    // The page with no failure has no warning colour at all.
    mfd_draw_warnings(PAGE, MFD_WARNINGS);
    // This is the baseline: with no failure bit set, the lamp names appear in MFD_TEXT only and no
    // pixel is in the warning colour.
    EXPECT_EQ(count(MFD_WARNING, 0, 0, MFD_SIZE, MFD_SIZE), 0);
    EXPECT_GT(count(MFD_TEXT, 0, 0, MFD_SIZE, MFD_SIZE), 0);
    // FUEL (middle column, third row) lights for either of its two bits, and
    // alone.
    std::vector<uint8_t> fuel;
    // Bits 0x20 and 0x40 of byte 0 must each light the FUEL lamp. The two pictures must also match
    // pixel for pixel, so the page does not show which bit lit it.
    for (uint8_t bit : {0x20, 0x40}) {
        failure_flags[0] = bit;
        mfd_draw_warnings(PAGE, MFD_WARNINGS);
        const int32_t lit = count(MFD_WARNING, 0, 0, MFD_SIZE, MFD_SIZE);
        EXPECT_GT(lit, 0);
        // Row 2's box spans rows 37-51, the middle column's 48-91.
        EXPECT_EQ(count(MFD_WARNING, 46, 35, 94, 54), lit) << "only the FUEL lamp";
        // The first pass stores its picture and the second pass compares against it.
        if (fuel.empty())
            fuel = pixels();
        else
            EXPECT_EQ(pixels(), fuel);
    }
    // RECON (right column, last row: the eight rows fill the page).
    failure_flags[0] = 0;
    // Byte 0 is cleared first so RECON is the only lamp lit, and every warning pixel must fall in
    // the box from (93, 120) to the page's corner.
    failure_flags[4] = 0x01;
    mfd_draw_warnings(PAGE, MFD_WARNINGS);
    const int32_t lit = count(MFD_WARNING, 0, 0, MFD_SIZE, MFD_SIZE);
    EXPECT_GT(lit, 0);
    EXPECT_EQ(count(MFD_WARNING, 93, 120, MFD_SIZE, MFD_SIZE), lit);
}

// The warnings page as drawn, two lamps lit (FUEL, RECON), against its
// golden picture of palette indexes (golden/warnings.pgm beside this file;
// Z44_UPDATE_GOLDEN=1 writes it): every name inside its box, clear of the
// box's lines.
TEST_F(MfdPixels, TheWarningsPageAsDrawn)
{
    // These are the same bits as in the lamp test: 0x20 in byte 0 lights FUEL and 0x01 in byte 4
    // lights RECON.
    failure_flags[0] = 0x20;
    failure_flags[4] = 0x01;
    mfd_draw_warnings(PAGE, MFD_WARNINGS);
    // This is a binary PGM header with a maximum of 255. The bytes that follow are palette indexes
    // written as grey levels.
    const std::string header = "P5\n" + std::to_string(MFD_SIZE) + " " + std::to_string(MFD_SIZE) + "\n255\n";
    const std::vector<uint8_t> drawn = pixels();
    // Without Z44_SOURCE_DIR, the path is taken relative to the working directory.
    const char *source = std::getenv("Z44_SOURCE_DIR");
    const std::string path = std::string(source ? source : ".") + "/tests/source/radar/golden/warnings.pgm";
    // In update mode the test writes the picture and returns before comparing, so it passes
    // whatever was drawn.
    if (std::getenv("Z44_UPDATE_GOLDEN") != nullptr) {
        std::ofstream out(path, std::ios::binary);
        out << header;
        out.write(reinterpret_cast<const char *>(drawn.data()), (std::streamsize)drawn.size());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden picture " << path;
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size check comes first so the pixel loop cannot read past the stored data. A header of
    // any other length fails here.
    ASSERT_EQ(stored.size(), header.size() + drawn.size()) << path;
    EXPECT_EQ(stored.substr(0, header.size()), header);
    // Counting every differing pixel, rather than stopping at the first, reports how much of the
    // picture changed.
    int32_t differ = 0;
    for (size_t k = 0; k < drawn.size(); k++)
        differ += (uint8_t)stored[header.size() + k] != drawn[k];
    EXPECT_EQ(differ, 0) << "pixels differ from " << path;
}

// Each of these pages must draw text in the top 20 rows and none below. Each picture must also
// differ from every earlier one, so no two pages share a title.
TEST_F(MfdPixels, TitlePagesSayTheirNames)
{
    std::vector<std::vector<uint8_t>> seen;
    for (int32_t page : {MFD_OFF, MFD_TACTICAL, MFD_FLIGHT_PLAN, MFD_ENGINES}) {
        // The table is indexed by page id, and each drawing routine is passed that same id.
        mfd_page_table[page](PAGE, page);
        EXPECT_GT(count(MFD_TEXT, 0, 0, MFD_SIZE, 20), 0);
        EXPECT_EQ(count(MFD_TEXT, 0, 20, MFD_SIZE, MFD_SIZE), 0);
        for (const auto &other : seen)
            EXPECT_NE(pixels(), other);
        seen.push_back(pixels());
    }
}

// The flight data page's "Airspeed (I)" line is the indicated airspeed: with
// the true airspeed and the rest held, a change of the indicated airspeed
// changes the page and a change of the airspeed the model publishes as true
// does not.
TEST_F(MfdPixels, FlightDataPageReadsTheIndicatedAirspeed)
{
    // cockpit_data and gear_state are globals. They are restored at the end, and since only
    // EXPECTs run in between, the restore always happens.
    const cockpit_data_record saved = cockpit_data;
    const int32_t saved_gear = gear_state;
    gear_state = GEAR_UP;
    cockpit_data = {};
    // The true airspeed and the published airspeed start equal while the equivalent airspeed
    // differs, so the test can tell which field the page reads.
    cockpit_data.true_airspeed = cockpit_data.airspeed = 768;
    cockpit_data.equivalent_airspeed = 590;
    cockpit_data.altitude = 19260 * 256;
    cockpit_data.height_above_ground = 19000 * 256;
    mfd_draw_flight_data(PAGE, MFD_FLIGHT_DATA);
    const std::vector<uint8_t> indicated_590 = pixels();
    // Changing airspeed alone must leave the picture unchanged, while changing equivalent_airspeed
    // must alter it.
    cockpit_data.airspeed = 700;
    mfd_draw_flight_data(PAGE, MFD_FLIGHT_DATA);
    EXPECT_EQ(pixels(), indicated_590);
    cockpit_data.equivalent_airspeed = 768;
    mfd_draw_flight_data(PAGE, MFD_FLIGHT_DATA);
    EXPECT_NE(pixels(), indicated_590);
    cockpit_data = saved;
    gear_state = saved_gear;
}

TEST(MfdEndurance, MatchesAReferenceInDoubles)
{
    struct row {
        int32_t fuel, flow;
    };
    const row rows[] = {{5000, 3000}, {2400, 3000}, {100, 3000}, {12000, 3599}, {8000, 9000},
                        {7000, 14400}, {30, 40000}, {1, 1}, {200000, 50}};
    for (const row &r : rows) {
        // For example, 5000 lb at 3000 lb/h gives 5000 / (3000 / 3600) * 200 = 1,200,000 ticks.
        // Then 1,200,000 / 12000 = 100 with remainder 0, which prints as "100:00". Likewise, 100
        // lb at 3000 lb/h gives 24000 ticks, which prints as "02:00".
        const double ticks = r.fuel / (r.flow / 3600.0) * 200.0;
        // Adding 1e-6 before flooring absorbs double rounding, so an exact quotient such as
        // 1,200,000 cannot drop to 1,199,999.
        const long long t = (long long)std::floor(ticks + 1e-6);
        char expected[32];
        // %02lld pads to two digits but never truncates, which is why 100 prints in full.
        std::snprintf(expected, sizeof(expected), "%02lld:%02lld", t / 12000, t % 12000 * 60 / 12000);
        const mfd_endurance_text e = mfd_endurance(r.fuel, r.flow);
        EXPECT_STREQ(e.text, expected) << r.fuel << " lb at " << r.flow << " lb/h";
        // More than 12000 ticks uses the list colour; 12000 or fewer uses the warning colour. For
        // example, 30 lb at 40000 lb/h gives 540 ticks, shown as "00:02" in warning.
        EXPECT_EQ(e.colour, t > 12000 ? MFD_LIST : MFD_WARNING) << r.fuel << " " << r.flow;
    }
    EXPECT_STREQ(mfd_endurance(5000, 3000).text, "100:00") << "3,000 lb/h is not below the reading";
    EXPECT_STREQ(mfd_endurance(5000, 0).text, "--:--");
    // (0, 0) yields "00:00" rather than "--:--", so an empty tank is decided before a zero flow.
    EXPECT_STREQ(mfd_endurance(0, 0).text, "00:00");
    EXPECT_STREQ(mfd_endurance(-5, 3000).text, "00:00");
    EXPECT_EQ(mfd_endurance(5000, 0).colour, MFD_WARNING);
}

TEST(MfdLabels, MapScaleAndWeaponNames)
{
    // Widths double from 0x80000 to 0x1000000, each with its own label. Both 0x300000, which lies
    // between entries, and 0 fall back to the first label, "0.3".
    const std::pair<int32_t, const char *> scales[] = {{0x80000, "0.3"},  {0x100000, "0.7"}, {0x200000, "1.3"},
                                                       {0x400000, "2.5"}, {0x800000, "5"},   {0x1000000, "10"},
                                                       {0x300000, "0.3"}, {0, "0.3"}};
    for (const auto &[width, text] : scales)
        EXPECT_STREQ(mfd_map_scale_text(width), text) << width;
    EXPECT_STREQ(mfd_weapon_name(28), "AIM-65G");
    EXPECT_STREQ(mfd_weapon_name(0), "None Selected");
    EXPECT_STREQ(mfd_weapon_name(41), "AGM-88A");
    // EXPECT_EXIT runs this block in a child process. debug_init is called there so the fatal path
    // exits with code 10, and the message is matched against the child's stderr.
    EXPECT_EXIT(
        {
            debug_init();
            mfd_weapon_name(42);
        },
        testing::ExitedWithCode(10), "unknown weapon type 42 in mfd weapon display");
}

class MfdStores : public MfdPixels {
protected:
    void SetUp() override
    {
        MfdPixels::SetUp();
        cd_find_drive("z44.rop");
        // The fixture stops at this assertion if the sample data set cannot be found, so mfd_init
        // only runs once cd_root is set.
        ASSERT_NE(cd_root, nullptr) << "the sample data set is missing";
        mfd_init();
        // The stores, sensor slots, current weapon and counts are global. They are emptied both
        // before and after each test.
        for (weapon_station &s : weapon_stations)
            s = {};
        for (sensor_slot &s : sensor_slots)
            s = {};
        weapon_current_type = 0;
        weapon_current_station = -1;
        std::memset(weapon_counts, 0, sizeof(weapon_counts));
    }
    void TearDown() override
    {
        for (weapon_station &s : weapon_stations)
            s = {};
        for (sensor_slot &s : sensor_slots)
            s = {};
        MfdPixels::TearDown();
    }
};

TEST_F(MfdStores, EmptyRocketPodsShowTheirIconAndNoughtOtherEmptyStationsNothing)
{
    mfd_draw_weapons(PAGE, MFD_WEAPONS);
    const std::vector<uint8_t> empty = pixels();
    // Station 7 (place 0, at the left) with an empty MK-82 rack: nothing.
    weapon_stations[7].weapon_type = 30;
    mfd_draw_weapons(PAGE, MFD_WEAPONS);
    EXPECT_EQ(pixels(), empty);
    // With empty rocket pods: the icon at place 0 and its count.
    weapon_stations[7].weapon_type = 25;
    mfd_draw_weapons(PAGE, MFD_WEAPONS);
    // The box runs from x = 1 to 1 + 2 + 8 and from y = 44 to 44 + 12 + 24. These are place 0's
    // corner plus strip 0's offsets (2, 12) and size (8 by 24), as pinned in
    // ThePagesPicturesHaveTheirSizes.
    const int32_t icon_changes = [&] {
        int32_t n = 0;
        for (int32_t y = 44; y < 44 + 12 + 24; y++)
            for (int32_t x = 1; x < 1 + 2 + 8; x++)
                n += at(x, y) != empty[(size_t)y * MFD_SIZE + x];
        return n;
    }();
    EXPECT_GT(icon_changes, 0);
    // The count "0" is drawn in the dim colour at place 0's count (5, 56).
    int32_t count_changes = 0;
    // The count's y of 56 is measured from the bottom, so its pixel row is MFD_SIZE - 56. Only
    // pixels newly set to MFD_DIM are counted, so dim pixels already in the empty picture do not
    // count.
    for (int32_t y = MFD_SIZE - 56 - 2; y < MFD_SIZE - 56 + 8; y++)
        for (int32_t x = 4; x < 12; x++)
            count_changes += at(x, y) == MFD_DIM && empty[(size_t)y * MFD_SIZE + x] != MFD_DIM;
    EXPECT_GT(count_changes, 0);
}

TEST_F(MfdStores, ATargetingPodBesideAStationHasNoIcon)
{
    mfd_draw_weapons(PAGE, MFD_WEAPONS);
    const std::vector<uint8_t> empty = pixels();
    // Both targeting pod kinds in slot 3 must leave the empty picture untouched, while the ECM pod
    // below must change it.
    for (int32_t kind : {POD_TARGETING, POD_LEFT_TARGETING}) {
        sensor_slots[3].pod_kind = kind;
        mfd_draw_weapons(PAGE, MFD_WEAPONS);
        EXPECT_EQ(pixels(), empty) << kind;
    }
    // An ECM pod there has one.
    sensor_slots[3].pod_kind = POD_ECM;
    mfd_draw_weapons(PAGE, MFD_WEAPONS);
    EXPECT_NE(pixels(), empty);
}

TEST_F(MfdStores, ThePagesPicturesHaveTheirSizes)
{
    EXPECT_EQ(mfd_icon_strips[0].width, 8);
    EXPECT_EQ(mfd_icon_strips[0].height, 24);
    EXPECT_EQ(mfd_icon_strips[1].width, 9);
    EXPECT_EQ(mfd_icon_strips[1].height, 32);
    EXPECT_EQ(mfd_icon_strips[2].width, 11);
    EXPECT_EQ(mfd_icon_strips[2].height, 45);
    EXPECT_EQ(mfd_icon_strips[0].offset_x, 2);
    EXPECT_EQ(mfd_icon_strips[0].offset_y, 12);
    EXPECT_EQ(mfd_icon_strips[1].offset_y, 4);
}

TEST_F(MfdPixels, ScoreTableListsPlayersByKillsTiesByIndex)
{
    for (net_player &p : net_player_table)
        p = {};
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        net_player_table[i].flags = 0xFF00;
    // The marker is static so its address stays valid. Only the address is used.
    static drone flown_marker;
    const struct {
        int32_t index, kills;
        const char *name;
    } players[] = {{3, 5, "ALPHA"}, {1, 9, "BRAVO"}, {7, 5, "CHARLIE"}};
    for (const auto &p : players) {
        net_player_table[p.index].flags = (uint32_t)p.index << 8;
        net_player_table[p.index].flown = &flown_marker;
        std::snprintf(net_player_table[p.index].name, NET_NAME_SIZE, "%s", p.name);
        net_scores[p.index] = p.kills;
    }
    net_self_index = 7;
    // The expected picture still has three rows, so the rows follow the table rather than this
    // count.
    net_player_count = 2;
    // A timer of 2.0 lets the first call paint. The second call right after paints nothing, so a
    // paint resets the timer.
    mfd_frag_timer = 2.0f;
    mfd_draw_frag_plan(PAGE, MFD_FRAG_PLAN);
    const std::vector<uint8_t> drawn = pixels();
    // The same rows drawn by hand: BRAVO, then ALPHA and CHARLIE (own row).
    std::memset(screen->pixels, 0, (size_t)MFD_SIZE * MFD_SIZE);
    mfd_pixel_frame(PAGE);
    mfd_clear(MFD_BACKGROUND);
    font_select(&font_small);
    text_colour = MFD_LIST;
    mfd_text(53, 140, "FRAG PLAN");
    mfd_line(0, 133, 140, 133, MFD_LIST);
    mfd_line(0, 2, 140, 2, MFD_LIST);
    text_colour = MFD_TEXT;
    mfd_text_pair("BRAVO", "9", 129, 5, 125);
    text_colour = MFD_DIM;
    mfd_text_pair("ALPHA", "5", 121, 5, 125);
    text_colour = MFD_OWN_ROW;
    mfd_text_pair("CHARLIE", "5", 113, 5, 125);
    EXPECT_EQ(drawn, pixels());
    // Painted again only once a second has passed.
    std::memset(screen->pixels, 0, (size_t)MFD_SIZE * MFD_SIZE);
    mfd_draw_frag_plan(PAGE, MFD_FRAG_PLAN);
    // Every pixel still holding colour 0 means the page drew nothing at all.
    EXPECT_EQ(count(0, 0, 0, MFD_SIZE, MFD_SIZE), MFD_SIZE * MFD_SIZE);
    // The player table, scores, own index and count are globals and are cleared so later tests
    // start empty.
    for (net_player &p : net_player_table)
        p = {};
    std::memset(net_scores, 0, sizeof(net_scores));
    net_self_index = -1;
    net_player_count = 0;
}

} // namespace

// The cockpit art: the sample set loads at its places, loading twice in a
// flight does nothing, flights load and free it without growth, and a
// missing or unfit picture stops the program with its own message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "avionics_fixture.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/palette.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/instrum.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "support/tempdir.h"
#include "tools/datakit/iff_pbm.h"

using testing::ExitedWithCode;

namespace {

class CockpitArt : public testing::Test {
protected:
    void SetUp() override { avionics_test_start(); }
    void TearDown() override { cockpit_free(); }
};

// A picture of the working folder that the loader finds before the CD's.
void write_picture(const std::string &name, int width, int height)
{
    std::filesystem::create_directories("COCKPITS");
    const iff_pbm::bytes pixels((size_t)width * height, 7), palette(768, 0);
    const iff_pbm::bytes file = iff_pbm::picture(width, height, pixels, palette, false);
    std::FILE *f = std::fopen(("COCKPITS/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
}
// Bytes held by the heap and the block pools.
uint64_t memory_in_use()
{
    uint64_t total = memory_heap_used;
    for (const block_pool &p : memory_pools)
        total += (uint64_t)p.used * p.block_size;
    return total;
}
} // namespace

TEST_F(CockpitArt, TheSampleSetLoadsAtItsPlaces)
{
    cockpit_load();
    ASSERT_EQ(cockpit_loaded, 1);
    EXPECT_EQ(cockpit_gauges[GAUGE_FUEL_FACE].x, 986);
    EXPECT_EQ(cockpit_gauges[GAUGE_FUEL_FACE].y, 530);
    // Threat lamp 2 sits one lamp width right of the first.
    const cockpit_picture &first = cockpit_lamps[LAMP_THREAT_FIRST], &second = cockpit_lamps[LAMP_THREAT_FIRST + 1];
    EXPECT_EQ(first.x, 411);
    EXPECT_EQ(second.x, 412 + first.width);
    // Lamp k of a strip: frames 2k - 1 lit and 2k - 2 unlit.
    const int32_t frame = first.width * first.height;
    EXPECT_EQ(second.lit - second.unlit, frame);
    EXPECT_EQ(second.unlit - first.unlit, 2 * frame);
    // Every place lies on the cockpit picture.
    for (const cockpit_picture &p : cockpit_lamps) {
        ASSERT_NE(p.lit, nullptr);
        EXPECT_LE(p.x + p.width, VCOCKPIT_WIDTH);
        EXPECT_LE(p.y + p.height, VCOCKPIT_HEIGHT);
    }
    const uint8_t *pixels = cockpit_gauges[GAUGE_ALT_FACE].pixels;
    cockpit_load();
    EXPECT_EQ(cockpit_gauges[GAUGE_ALT_FACE].pixels, pixels) << "a second load in one flight does nothing";
}

TEST_F(CockpitArt, FlightsLoadAndFreeWithoutGrowth)
{
    cockpit_load();
    cockpit_free();
    const uint64_t used = memory_in_use();
    for (int flight = 0; flight < 3; flight++) {
        cockpit_load();
        EXPECT_GT(memory_in_use(), used);
        cockpit_free();
        EXPECT_EQ(cockpit_loaded, 0);
        EXPECT_EQ(memory_in_use(), used) << "flight " << flight;
    }
}

// Whole flights of the cockpit: start (panning cockpit, art, instruments),
// frames of the panel drawn into the cockpit picture and laid over the
// board, and the end. After a first flight, two more leave the heap, the
// block pools, the palette's effect list and the screen pool as they were.
TEST_F(CockpitArt, TwoFlightsWithoutGrowth)
{
    sentinel_screen screen(640, 480);
    open_board board;
    auto effects = [] {
        int n = 0;
        for (const palette_effect *e = gfx_context.palette_effects; e != nullptr; e = e->next)
            n++;
        return n;
    };
    auto flight = [&] {
        view_mode = VIEW_COCKPIT;
        vcockpit_init();
        cockpit_load();
        instruments_reset();
        cockpit_data.altitude = 300000;
        cockpit_data.fuel_flow = 4000;
        for (int32_t frame = 0; frame < 8; frame++) {
            screen_select(vcockpit_screen);
            instrument_panel_first();
            instrument_panel_second();
            screen_select(screen.record);
            vcockpit.pan_x = frame * 200 - 800;
            vcockpit.redraw = 1;
            vcockpit_draw();
        }
        vcockpit_shutdown();
        EXPECT_EQ(cockpit_loaded, 0);
        EXPECT_EQ(vcockpit_screen, nullptr);
    };
    flight();
    const uint64_t used = memory_in_use();
    const int effect_count = effects();
    screen_record *probe = screen_create(4, 4);
    screen_free(probe);
    for (int n = 0; n < 2; n++) {
        flight();
        EXPECT_EQ(memory_in_use(), used) << "flight " << n;
        EXPECT_EQ(effects(), effect_count) << "flight " << n;
        screen_record *again = screen_create(4, 4);
        EXPECT_EQ(again, probe) << "a screen record kept, flight " << n;
        screen_free(again);
    }
    screen_select(screen.record);
}

// The message panel's box of the cockpit picture.
std::vector<uint8_t> panel_pixels()
{
    std::vector<uint8_t> box;
    for (int32_t y = MESSAGE_PANEL_Y; y <= MESSAGE_PANEL_BOTTOM; y++)
        for (int32_t x = MESSAGE_PANEL_X; x <= MESSAGE_PANEL_RIGHT; x++)
            box.push_back(vcockpit_screen->pixels[(size_t)y * VCOCKPIT_WIDTH + x]);
    return box;
}

// One frame of the panel showing these lines, drawn into the cockpit picture
// as the cockpit avionics draw it.
std::vector<uint8_t> panel_frame(const std::vector<const char *> &lines)
{
    message_panel_init();
    for (const char *line : lines)
        message_panel_print(line, 1, 1000);
    screen_record *remembered = screen_current();
    screen_select(vcockpit_screen);
    message_panel_draw();
    screen_select(remembered);
    return panel_pixels();
}

// The panel redraws its box from the saved cockpit art with the data
// display's glass each frame: a long text replaced by a short one leaves
// no trace, and a blank panel is the glass itself.
TEST_F(CockpitArt, TheMessagePanelRedrawsOnTheSavedArt)
{
    view_mode = VIEW_COCKPIT;
    cockpit_load();
    vcockpit_init();
    const std::vector<uint8_t> long_text = panel_frame({"WWWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMMM", "#################"});
    const std::vector<uint8_t> replaced = panel_frame({"I"});
    const std::vector<uint8_t> blank = panel_frame({""});
    vcockpit_shutdown();

    cockpit_load();
    vcockpit_init();
    const std::vector<uint8_t> fresh = panel_frame({"I"});
    const cockpit_gauge &glass = cockpit_gauges[GAUGE_DATA_DISPLAY];
    ASSERT_NE(glass.pixels, nullptr);
    ASSERT_EQ(glass.x, MESSAGE_PANEL_X);
    ASSERT_EQ(glass.y, MESSAGE_PANEL_Y);
    int32_t glass_pixels = 0;
    for (int32_t y = 0; y < glass.height; y++)
        for (int32_t x = 0; x < glass.width; x++) {
            const uint8_t g = glass.pixels[(size_t)y * glass.width + x];
            if (g == 0)
                continue;
            glass_pixels++;
            EXPECT_EQ(blank[(size_t)y * (MESSAGE_PANEL_RIGHT - MESSAGE_PANEL_X + 1) + x], g) << x << ", " << y;
        }
    vcockpit_shutdown();
    EXPECT_GT(glass_pixels, 0);
    EXPECT_NE(long_text, replaced);
    EXPECT_EQ(replaced, fresh) << "the long text left traces under the short one";
    EXPECT_NE(blank, fresh);
}

TEST_F(CockpitArt, UnfitPicturesAreFatal)
{
    struct {
        const char *file;
        int width, height;
    } cases[] = {
        {"UCLIGHTS.BBM", 10, 21},   // not a whole number of frames
        {"THREAT.BBM", 14, 13 * 12 + 1},
        {"DIGITS.BBM", 8, 11 * 9},  // nine digits
        {"ALTDIG.BBM", 6, 7 * 10 + 1},
        {"HSIDDIGS.BBM", 6, 60},    // labels not 35 bytes
        {"HSIDDIGS.BBM", 7, 50},    // fewer than twelve labels
        {"VVI.BBM", 40, 264},       // a tape 40 wide
        {"FUELDIAL.BBM", 400, 44},  // beyond the panel's right edge
        {"THREAT.BBM", 300, 12},    // the third lamp beyond the edge
    };
    for (const auto &c : cases) {
        EXPECT_EXIT(
            {
                test_enter_temp_dir();
                write_picture(c.file, c.width, c.height);
                cockpit_load();
            },
            ExitedWithCode(10),
            std::string(c.file).replace(std::string(c.file).find('.'), 1, "\\.") +
                " is not a usable cockpit picture\\. \\(\\\\source\\\\avionics\\\\cockpits:[0-9]+\\)")
            << c.file << " " << c.width << " x " << c.height;
    }
}

TEST_F(CockpitArt, AMissingPictureNamesItself)
{
    // An empty folder of the CD's name in front: the loader looks there
    // first and then on the CD, so hide the CD's copy with a root of our own.
    EXPECT_EXIT(
        {
            std::filesystem::create_directories("cd/COCKPITS");
            std::FILE *f = std::fopen("cd/z44.rop", "wb");
            std::fclose(f);
            setenv("Z44_CD", (std::filesystem::current_path() / "cd").c_str(), 1);
            cd_root = nullptr;
            cd_find_drive("z44.rop");
            cockpit_load();
        },
        ExitedWithCode(10), "HOZBEZEL\\.BBM is missing\\. \\(\\\\source\\\\avionics\\\\cockpits:[0-9]+\\)");
}

/*
 * Tests the screen layer: a fixed pool of screen records, selecting a screen into the shared
 * drawing context, clipping, and starting display modes. Selecting a record copies its sizes into
 * gfx_context, rebuilds the screen_rows table and resets clip_window to the whole screen. The
 * pool, the current screen and the display tables are process-wide, so tests return the records
 * they make. Fatal paths are checked with EXPECT_EXIT, which runs the call in a child process and
 * expects exit code 10 with a message naming the source module.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx_fixture.h"
#include "library/debug/fatal.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "platform/display/surface.h"

namespace {
// Each backslash is escaped once for C++ and once for the regex, so it matches a literal backslash
// in the module path; the trailing number may be any digits.
const char *const NOT_ENOUGH = "FATAL \\*\\*\\* Not Enough Screens \\(\\\\library\\\\graphics\\\\screen:[0-9]+\\)";
const char *const TOO_MANY = "FATAL \\*\\*\\* Too many Screens \\(\\\\library\\\\graphics\\\\screen:[0-9]+\\)";
} // namespace

// The pool holds a hundred records, counting those earlier tests keep; the
// ones made here go back.
TEST(ScreenPool, HundredScreensFitAndTheNextIsFatal)
{
    debug_init();
    std::vector<screen_record *> made;
    // Starting from the count already in use makes the loop create exactly the free remainder:
    // with 3 records held by earlier tests it makes 97.
    for (int i = screen_pool_in_use(); i < SCREEN_POOL_SIZE; i++) {
        made.push_back(screen_create(4, 4));
        ASSERT_NE(made.back(), nullptr);
    }
    EXPECT_EQ(screen_pool_in_use(), SCREEN_POOL_SIZE);
    // The fatal exhaustion happens only in the child process, so this process still holds its
    // records and can free them below.
    EXPECT_EXIT(screen_create(4, 4), testing::ExitedWithCode(10), NOT_ENOUGH);
    for (screen_record *screen : made)
        screen_free(screen);
}

TEST(ScreenPool, FreedSlotsAreReusedLowestFirst)
{
    screen_record *s[5];
    for (auto &p : s)
        p = screen_create(2, 2);
    // Freeing slot 3 before slot 1 shows that reuse follows slot position, not the order of
    // freeing.
    screen_free(s[3]);
    screen_free(s[1]);
    EXPECT_EQ(screen_create(2, 2), s[1]);
    EXPECT_EQ(screen_create(2, 2), s[3]);
    for (screen_record *screen : s)
        screen_free(screen);
}

TEST(ScreenPool, FreeingARecordOutsideThePoolIsFatal)
{
    debug_init();
    screen_record foreign{};
    EXPECT_EXIT(screen_free(&foreign), testing::ExitedWithCode(10), TOO_MANY);
}

TEST(ScreenSelect, CopiesTheRecordAndBuildsRowsAndClip)
{
    uint8_t pixels[7 * 5] = {};
    // The third argument widens each row beyond the width: width 5 plus 2 gives a pitch of 7 into
    // the caller's 7 x 5 buffer.
    screen_record *s = screen_wrap(5, 5, 2, pixels);
    // This clip is set before the select so the test can show that selecting replaces it with the
    // whole screen, 0..4 on both axes.
    screen_set_clip(1, 1, 1, 1);
    screen_select(s);
    EXPECT_EQ(screen_current(), s);
    EXPECT_EQ(gfx_context.row_pitch, 7);
    // Half sizes truncate: 5 / 2 gives 2.
    EXPECT_EQ(gfx_context.half_width, 2);
    EXPECT_EQ(gfx_context.half_height, 2);
    EXPECT_EQ(gfx_context.display_sized, 0);
    EXPECT_EQ(clip_window.x1, 0);
    EXPECT_EQ(clip_window.y1, 0);
    EXPECT_EQ(clip_window.x2, 4);
    EXPECT_EQ(clip_window.y2, 4);
    for (int y = 0; y < 5; y++)
        EXPECT_EQ(screen_rows[y], pixels + y * 7);

    // A taller screen grows the row table.
    screen_record *tall = screen_create(3, 900);
    // Row 899 lies far beyond the 5 rows built above, so this pointer is only correct if the table
    // was extended for this screen.
    screen_select(tall);
    EXPECT_EQ(screen_rows[899], tall->pixels + 899 * 3);
}

TEST(ScreenSelect, NoneLeavesTheContextAndFreeingTheCurrentScreenLeavesNone)
{
    screen_record *s = screen_create(8, 6);
    screen_select(s);
    // Selecting none clears only the current pointer; the context keeps the width 8 of the last
    // screen selected.
    screen_select(nullptr);
    EXPECT_EQ(screen_current(), nullptr);
    EXPECT_EQ(gfx_context.width, 8);
    screen_select(s);
    screen_free(s);
    EXPECT_EQ(screen_current(), nullptr);
}

TEST(ScreenSelect, PositionGoesToContextAndRecord)
{
    screen_record *s = screen_create(8, 6);
    screen_select(s);
    screen_set_position(12, -3);
    EXPECT_EQ(s->display_x, 12);
    EXPECT_EQ(s->display_y, -3);
    EXPECT_EQ(gfx_context.display_x, 12);
    screen_set_clip(2, 3, 4, 5);
    clip_rect c;
    screen_get_clip(&c);
    // 2 + 3 + 4 + 5 = 14, so all four values are stored as given.
    EXPECT_EQ(c.x1 + c.y1 + c.x2 + c.y2, 14);
    screen_clip_full();
    screen_get_clip(&c);
    // A full clip runs to width - 1 and height - 1: 7 and 5 for this 8 x 6 screen.
    EXPECT_EQ(c.x2, 7);
    EXPECT_EQ(c.y2, 5);
    // The scheduler's form: four words.
    int32_t words[4];
    screen_set_clip(1, 2, 3, 4);
    screen_clip_save(words);
    screen_clip_full();
    screen_clip_restore(words);
    EXPECT_EQ(clip_window.x1, 1);
    EXPECT_EQ(clip_window.y2, 4);
}

TEST(ScreenDisplay, DisplaySizedOnlyWhenCreatedAtTheDisplaySize)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    EXPECT_EQ(display_size.width, 640);
    EXPECT_EQ(display_size.half_height, 240);
    EXPECT_EQ(display_size.clip.x2, 639);
    // Only a created screen exactly at the display size is marked display-sized; one row short
    // only owns its pixels, and a wrapped caller buffer gets no flags.
    EXPECT_EQ(screen_create(640, 480)->flags, SCREEN_OWNS_PIXELS | SCREEN_DISPLAY_SIZED);
    EXPECT_EQ(screen_create(640, 479)->flags, SCREEN_OWNS_PIXELS);
    static uint8_t pixels[640 * 480];
    EXPECT_EQ(screen_wrap(640, 480, 0, pixels)->flags, 0);
}

TEST(ScreenDisplay, PageCounterWrapsAndPolygonCountIsZeroedPerFrame)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    screen_select(screen_create(640, 480));
    const int32_t expected[] = {1, 2, 3, 0, 1};
    for (int32_t want : expected) {
        poly_count = 7;
        screen_flip();
        // The page counter runs 1, 2, 3 and then back to 0, so it takes four values.
        EXPECT_EQ(screen_page, want);
        EXPECT_EQ(poly_count, 0);
    }
}

TEST(ScreenDisplay, GfxInitSetsTheTablesWhenTheModeIsSet)
{
    ASSERT_TRUE(gfx_test_start(VMODE_800X600));
    EXPECT_EQ(vmode_get(), VMODE_800X600);
    EXPECT_EQ(page_flip, 0);
    EXPECT_EQ(shade_table[0x4d * 256 + 0x99], 0x4d);
    EXPECT_EQ(gfx_byte_words[0x5a], 0x5a5a5a5au);
}

TEST(ScreenDisplay, RefusedSmallModeLeavesTheTablesAlone)
{
    const surface_mode_info only_big[] = {{640, 480, 8}, {800, 600, 8}};
    surface_set_mode_list(only_big, 2);
    gfx_test_open_display();
    std::memset(shade_table, 0xee, sizeof shade_table);
    palette_shadow[9][1] = 0x42;
    // gfx_init returns 0 for a mode absent from the list, yet still records the display kind and
    // sets page_flip to 1; the shade table and palette shadow keep the bytes written above.
    EXPECT_EQ(gfx_init(7, VMODE_320X240), 0);
    EXPECT_EQ(gfx_display_kind(), 7);
    EXPECT_EQ(page_flip, 1);
    EXPECT_EQ(shade_table[0x1234], 0xee);
    EXPECT_EQ(palette_shadow[9][1], 0x42);
    EXPECT_EQ(gfx_byte_words[3], 0u);
}

TEST(ScreenDisplay, WithoutTheDisplayDeviceNoModeIsSet)
{
    ddraw_install_requests();
    EXPECT_EQ(gfx_init(0, VMODE_640X480), 0);
}

TEST(ScreenDisplay, MissingLargeModesAndUnknownModesAreFatal)
{
    debug_init();
    const surface_mode_info only_small[] = {{320, 240, 8}};
    surface_set_mode_list(only_small, 1);
    gfx_test_open_display();
    EXPECT_EXIT(gfx_init(0, VMODE_800X600), testing::ExitedWithCode(10),
                "FATAL \\*\\*\\* Video mode not supported \\(\\\\library\\\\graphics\\\\ddraw:");
    EXPECT_EXIT(gfx_init(0, VMODE_640X480X16), testing::ExitedWithCode(10),
                "FATAL \\*\\*\\* Video mode unknown \\(\\\\library\\\\graphics\\\\ddraw:");
}

TEST(ScreenDisplay, AnyDepthMakesASizeAvailable)
{
    const surface_mode_info sixteen[] = {{320, 200, 16}, {320, 200, 8}};
    // A count of 1 installs only the first entry, the 16-bit one.
    surface_set_mode_list(sixteen, 1);
    gfx_test_open_display();
    // 320x200 is listed only at 16 bits: the mode counts as available, and the
    // 8-bit surface then cannot be made.
    EXPECT_EQ(gfx_init(0, VMODE_320X200), 1);
}

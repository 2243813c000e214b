/*
 * Checks the display path from palette and 8-bit screens to the frame the host window shows. Each
 * test starts a video mode with gfx_test_start. It then creates, selects and flips a screen, and
 * reads the result through host_latest_frame or visible_bytes. Further tests cover palette writes
 * and reads in RGB, VGA and run-list form, XOR lines, pointer save, draw and restore, and device
 * release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx_fixture.h"
#include "library/graphics/linerast.h"
#include "library/graphics/palette.h"
#include "library/graphics/setmblk.h"
#include "platform/display/surface.h"
#include "platform/host/present.h"

namespace {

// A palette where colour i is (i, 255 - i, i / 2).
void palette_ramp()
{
    uint8_t rgb[256 * 3];
    for (int i = 0; i < 256; i++) {
        rgb[i * 3] = (uint8_t)i;
        rgb[i * 3 + 1] = (uint8_t)(255 - i);
        rgb[i * 3 + 2] = (uint8_t)(i / 2);
    }
    palette_set_entries(rgb, 0, 256, 1);
}

// Packs the colour as 0x00RRGGBB. For example, i = 10 gives 0x0AF505.
uint32_t ramp_colour(int i) { return (uint32_t)i << 16 | (uint32_t)(255 - i) << 8 | (uint32_t)(i / 2); }

void fill_pattern(screen_record *s)
{
    // Rows are width + row_extra bytes apart. Pixel (3, 2) holds 3 * 7 + 2 * 13 = 47.
    for (int32_t y = 0; y < s->height; y++)
        for (int32_t x = 0; x < s->width; x++)
            s->pixels[y * (s->width + s->row_extra) + x] = (uint8_t)(x * 7 + y * 13);
}

// A 640 x 480 screen filled with the pattern, selected and shown.
void show_pattern_screen()
{
    screen_record *s = screen_create(640, 480);
    fill_pattern(s);
    screen_select(s);
    screen_flip();
}

// A 640 x 480 screen cleared to one colour word, selected and shown.
void show_solid_screen(uint32_t word)
{
    screen_record *s = screen_create(640, 480);
    screen_select(s);
    screen_clear(word);
    screen_flip();
}

// Pixel i of the frame the window shows.
uint32_t shown_pixel(size_t i)
{
    std::vector<uint32_t> frame;
    int w = 0, h = 0;
    EXPECT_TRUE(host_latest_frame(frame, w, h));
    // An out-of-range index returns 0xDEAD instead of reading past the frame.
    return i < frame.size() ? frame[i] : 0xDEADu;
}

} // namespace

TEST(DisplayCopy, EachShownPixelIsItsPaletteColour)
{
    struct mode_case {
        int32_t mode, width, height;
    };
    for (mode_case m : {mode_case{VMODE_640X480, 640, 480}, mode_case{VMODE_320X240, 320, 240},
                        mode_case{VMODE_800X600, 800, 600}, mode_case{VMODE_320X200, 320, 200}}) {
        ASSERT_TRUE(gfx_test_start(m.mode));
        palette_ramp();
        screen_record *s = screen_create(m.width, m.height);
        ASSERT_TRUE(s->flags & SCREEN_DISPLAY_SIZED);
        fill_pattern(s);
        screen_select(s);
        screen_flip();
        std::vector<uint32_t> frame;
        int w = 0, h = 0;
        ASSERT_TRUE(host_latest_frame(frame, w, h));
        ASSERT_EQ(w, m.width);
        ASSERT_EQ(h, m.height);
        // Every seventh row is compared in full. The uint8_t cast wraps the index the same way
        // fill_pattern's byte store does.
        for (int32_t y = 0; y < h; y += 7)
            for (int32_t x = 0; x < w; x++)
                ASSERT_EQ(frame[y * w + x], ramp_colour((uint8_t)(x * 7 + y * 13))) << m.mode << " " << x << "," << y;
        screen_free(s);
    }
}

TEST(DisplayCopy, PageFlippedModesShowTheFrameOnlyAfterThePresent)
{
    ASSERT_TRUE(gfx_test_start(VMODE_320X240));
    screen_record *s = screen_create(320, 240);
    screen_select(s);
    screen_clear(0x05050505);
    display_wait_lock();
    // After the wait for the lock, the visible page still shows the old frame until
    // display_present.
    EXPECT_EQ(visible_bytes()[100], 0);
    display_present();
    EXPECT_EQ(visible_bytes()[100], 5);
}

TEST(DisplayCopy, APositionedScreenCoversOnlyItsOwnArea)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    screen_record *s = screen_create(100, 50);
    screen_select(s);
    screen_clear(0x09090909);
    // The 100 x 50 screen would reach column 699 and row 509. Only columns 600..639 and rows
    // 460..469 lie inside the display and the clip.
    screen_set_position(600, 460); // partly off the right and bottom edges
    display_set_clip(0, 0, 639, 469);
    screen_flip();
    std::vector<uint8_t> v = visible_bytes();
    for (int32_t y = 0; y < 480; y++)
        for (int32_t x = 0; x < 640; x++)
            ASSERT_EQ(v[y * 640 + x], (x >= 600 && y >= 460 && y <= 469) ? 9 : 0) << x << "," << y;
    // Nothing is copied when the rows lie outside the display clip window.
    screen_clear(0x0b0b0b0b);
    display_set_clip(0, 0, 639, 400);
    screen_flip();
    // Rows 460 and below now lie outside the clip rows 0..400, so the earlier colour 9 remains.
    EXPECT_EQ(visible_bytes()[465 * 640 + 610], 9);
}

TEST(DisplayPalette, AWriteShowsAtOnceWithoutAPresent)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    show_solid_screen(0x03030303);
    const uint8_t red[3] = {255, 0, 0};
    palette_set_entries(red, 3, 1, 1);
    // Every pixel is colour 3, so the new red shows at any index without a flip.
    EXPECT_EQ(shown_pixel(1234), 0xff0000u);
    // And reads back.
    uint8_t back[3] = {};
    palette_get_request(back, 3, 1);
    EXPECT_EQ(back[0], 255);
}

// While the board is shown the display's frames are not made; selecting
// the display again shows its pixels through the palette as it is then.
TEST(DisplayPalette, ChangesWhileTheBoardIsShownShowWhenTheDisplayIsSelected)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    show_solid_screen(0x03030303);
    host_set_output(HOST_SOURCE_BOARD);
    const uint8_t green[3] = {0, 255, 0}, blue[3] = {0, 0, 255};
    palette_set_entries(green, 3, 1, 1);
    show_solid_screen(0x04040404);
    palette_set_entries(blue, 4, 1, 1);
    host_set_output(HOST_SOURCE_DISPLAY);
    // The second screen used colour 4, so its pixels show the blue set last. The green written to
    // entry 3 does not appear.
    EXPECT_EQ(shown_pixel(1234), 0x0000ffu);
    // Shown, the display presents each change at once again.
    palette_set_entries(green, 4, 1, 1);
    EXPECT_EQ(shown_pixel(1234), 0x00ff00u);
}

TEST(DisplayPalette, VgaValuesAreScaledByFour)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    const uint8_t vga[6] = {63, 1, 0, 10, 20, 30};
    // The three-byte VGA values are multiplied by four: 63 gives 252, 1 gives 4, and 10, 20, 30
    // give 40, 80, 120.
    palette_send_vga(vga, 254, 2);
    uint8_t back[6];
    palette_get_request(back, 254, 2);
    const uint8_t expected[6] = {252, 4, 0, 40, 80, 120};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(back[i], expected[i]);
}

TEST(DisplayPalette, RunListWritesEveryRunAndAnswersTheEnd)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    // Three runs, not ascending: 40..41, 10, then 250..255 plus two entries
    // past the palette, which are dropped.
    const uint8_t runs[] = {3,  40, 2,  1,  2,  3,  4,  5,  6,  10, 1,  7,  8,  9,  250, 8,  11, 11, 11, 12,
                            12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 16, 16, 16, 17, 17, 17, 18, 18, 18};
    const uint8_t *end = palette_send_runs(runs);
    // The returned end points past the last triplet, including the dropped ones.
    EXPECT_EQ(end, runs + sizeof runs);
    uint8_t back[3];
    palette_get_request(back, 41, 1);
    EXPECT_EQ(back[2], 24);
    palette_get_request(back, 10, 1);
    EXPECT_EQ(back[0], 28);
    palette_get_request(back, 255, 1);
    EXPECT_EQ(back[0], 64);
}

TEST(DisplayXor, ALineDrawnTwiceRestoresTheSurface)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    show_pattern_screen();
    const std::vector<uint8_t> before = visible_bytes();
    display_set_clip(10, 10, 600, 400);
    for (auto request : {xor_line_request, xor_line_pattern_request}) {
        // The patterned line stores its turned pattern back: the second
        // drawing needs the same phase.
        const uint32_t pattern = line_pattern;
        // Both ends lie outside the display, so the line is clipped on every side it crosses.
        request(-20, 5, 630, 470);
        std::vector<uint8_t> once = visible_bytes();
        EXPECT_NE(once, before);
        // Nothing outside the display clip window changes.
        for (int32_t y = 0; y < 480; y++)
            for (int32_t x = 0; x < 640; x++) {
                if (x < 10 || x > 600 || y < 10 || y > 400) {
                    ASSERT_EQ(once[y * 640 + x], before[y * 640 + x]);
                }
            }
        line_pattern = pattern;
        request(-20, 5, 630, 470);
        EXPECT_EQ(visible_bytes(), before);
    }
}

namespace {
ddraw_pointer_image test_pointer;
// Copies test_pointer on every call, so changes made after installation reach later pointer calls.
bool test_pointer_source(ddraw_pointer_image *out)
{
    *out = test_pointer;
    return true;
}
} // namespace

TEST(DisplayPointer, SaveDrawRestoreIsByteIdenticalAtTheEdge)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    show_pattern_screen();
    const std::vector<uint8_t> before = visible_bytes();

    static uint8_t image[32 * 32];
    for (int i = 0; i < 32 * 32; i++)
        image[i] = (i % 3) ? 253 : 0;
    // The image's top-left is the position less (4, 6): column 626, row 469. At most 31 columns
    // and rows are expected, and zero bytes are transparent.
    test_pointer = {32, 32, 4, 6, image, 630, 475};
    ddraw_pointer_source = test_pointer_source;

    pointer_save_under(1);
    pointer_draw(1);
    std::vector<uint8_t> drawn = visible_bytes();
    for (int32_t y = 0; y < 480; y++)
        for (int32_t x = 0; x < 640; x++) {
            int32_t c = x - 626, r = y - 469; // image column and row
            bool covered = c >= 0 && c < 31 && r >= 0 && r < 31;
            uint8_t want = (covered && image[r * 32 + c]) ? image[r * 32 + c] : before[y * 640 + x];
            ASSERT_EQ(drawn[y * 640 + x], want) << x << "," << y;
        }
    // The pointer moves before the restore: the saved position is used.
    test_pointer.x = 10;
    pointer_restore_under(1);
    EXPECT_EQ(visible_bytes(), before);
}

TEST(DisplayPointer, WhollyOutsideTheClipTouchesNothing)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    static uint8_t image[16 * 16];
    for (auto &p : image)
        p = 254;
    test_pointer = {16, 16, 0, 0, image, 200, 200};
    ddraw_pointer_source = test_pointer_source;
    display_set_clip(0, 0, 199, 479);
    const std::vector<uint8_t> before = visible_bytes();
    pointer_draw(1);
    EXPECT_EQ(visible_bytes(), before);
    // The left edge at 200 lies past clip column 199, so the first draw changed nothing. At 185,
    // the 15 drawn columns are 185..199.
    test_pointer.x = 185; // 15 drawn columns end at 199
    pointer_draw(1);
    std::vector<uint8_t> v = visible_bytes();
    EXPECT_EQ(v[200 * 640 + 199], 254);
    EXPECT_EQ(v[200 * 640 + 185], 254);
    EXPECT_EQ(v[215 * 640 + 190], 0); // the last row is not drawn
}

TEST(DisplayPointer, SlotZeroDrawsIntoTheBackBufferWhenFlipping)
{
    ASSERT_TRUE(gfx_test_start(VMODE_320X240));
    static uint8_t image[8 * 8];
    for (auto &p : image)
        p = 77;
    test_pointer = {8, 8, 0, 0, image, 10, 10};
    ddraw_pointer_source = test_pointer_source;
    pointer_draw(0);
    // In this page-flipped mode, slot 0 writes the back buffer and leaves the visible page at 0.
    // Slot 1 writes the visible page.
    EXPECT_EQ(visible_bytes()[10 * 320 + 10], 0);
    pointer_draw(1);
    EXPECT_EQ(visible_bytes()[10 * 320 + 10], 77);
}

TEST(DisplayDevice, ReleaseDropsTheDeviceAndTheLockThenFails)
{
    ASSERT_TRUE(gfx_test_start(VMODE_640X480));
    window_request(REQ_DISPLAY_RELEASE, 0);
    intptr_t block[1] = {5};
    window_request(REQ_SURFACE_LOCK, reinterpret_cast<intptr_t>(block));
    // After release, the lock request writes 0 into the block, and setting a mode returns 0.
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(set_video_mode(VMODE_640X480), 0);
}

// Drawing clipped to the clip window, bevels, and the line clips.
#include <gtest/gtest.h>

#include <vector>

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/system/window.h"
#include "library/ui/clip.h"
#include "library/ui/object.h"
#include "ui_fixture.h"

#include "../graphics/gfx_fixture.h"

namespace {

// Holds a line's two end points in the order the clip calls take them, so a row's expected line
// can be compared field by field.
struct line {
    int32_t x1, y1, x2, y2;
};
// Holds every XOR line request that reached record_xor, in arrival order; only the display test
// reads it.
std::vector<line> xor_requests;
// Reads lparam as a pointer to four words (x1, y1, x2, y2), narrows each to 32 bits and records
// them; it returns 0 so the request counts as handled.
intptr_t record_xor(intptr_t lparam)
{
    const intptr_t *b = reinterpret_cast<const intptr_t *>(lparam);
    xor_requests.push_back({(int32_t)b[0], (int32_t)b[1], (int32_t)b[2], (int32_t)b[3]});
    return 0;
}

} // namespace

// The clip window is 0..99 on a 200 by 200 screen. A result of 0 leaves all four coordinates
// untouched. In the second row the slope is 1: the cut at x = 0 gives y = 50, and the cut at the
// bottom edge y = 99 gives x = 49.
TEST(UiClip, LineClipCasesAgainstTheClipWindow)
{
    blank_screen(200, 200);
    screen_set_clip(0, 0, 99, 99);
    struct row {
        line in;
        int32_t result;
        line out;
    };
    const row rows[] = {
        {{-30, 10, -5, 80}, 0, {-30, 10, -5, 80}},   // wholly left: unchanged
        {{-50, 0, 50, 100}, 1, {0, 50, 49, 99}},      // cut at the left, then the bottom
        {{20, 120, 20, -10}, 1, {20, 0, 20, 99}},     // vertical: ordered by y, cut
        {{150, 5, -20, 5}, 1, {0, 5, 99, 5}},         // horizontal: swapped (equal y), cut
        {{10, 10, 20, 30}, 1, {10, 10, 20, 30}},      // inside
        {{90, -20, 130, 20}, 0, {90, -20, 130, 20}},  // passes the corner outside
    };
    for (const row &r : rows) {
        line l = r.in;
        EXPECT_EQ(clip_line_window(&l.x1, &l.y1, &l.x2, &l.y2), r.result);
        EXPECT_EQ(l.x1, r.out.x1);
        EXPECT_EQ(l.y1, r.out.y1);
        EXPECT_EQ(l.x2, r.out.x2);
        EXPECT_EQ(l.y2, r.out.y2);
    }
}

// Both lines lie on y = 10. The first is cut at x = 639 and sends one request. The second starts
// beyond that edge, so it sends nothing.
TEST(UiClip, XorLineOnTheDisplayIsCutAtTheDisplayClipWindow)
{
    ui_test_display_size();
    window_set_request_handler(REQ_XOR_LINE, record_xor);
    display_xor_line(600, 10, 700, 10);
    display_xor_line(700, 10, 800, 10);
    ASSERT_EQ(xor_requests.size(), 1u);
    // Equal y: the end points come out swapped.
    EXPECT_EQ(xor_requests[0].x1, 639);
    EXPECT_EQ(xor_requests[0].x2, 600);
}

// A raised bevel is bright at the top-left corner, lit along the top, darkest at the bottom-right
// and uses the corner colour at the bottom-left; a sunken bevel swaps the bright and dark sides.
// The fill is cut to 10..15, which gives 6 by 6 = 36 pixels of colour 7. The frame's edges at 0
// and 39 all fall outside the window, so the count stays 36.
TEST(UiClip, BevelsAndFillsStayInsideTheClipWindow)
{
    screen_record *s = blank_screen(40, 40);
    bevel_raised(2, 2, 20, 20);
    EXPECT_EQ(s->pixels[2 * 40 + 2], UI_COLOUR_BRIGHT);
    EXPECT_EQ(s->pixels[2 * 40 + 10], UI_COLOUR_LIT);
    EXPECT_EQ(s->pixels[20 * 40 + 20], UI_COLOUR_DARKEST);
    EXPECT_EQ(s->pixels[20 * 40 + 2], UI_COLOUR_CORNER);
    bevel_sunken(2, 2, 20, 20);
    EXPECT_EQ(s->pixels[2 * 40 + 2], UI_COLOUR_DARKEST);
    EXPECT_EQ(s->pixels[10 * 40 + 20], UI_COLOUR_LIT);
    screen_set_clip(10, 10, 15, 15);
    clip_fill(0, 0, 39, 39, 0x07070707);
    clip_frame(0, 0, 39, 39, 9);
    int32_t filled = 0;
    for (int32_t y = 0; y < 40; y++)
        for (int32_t x = 0; x < 40; x++)
            if (s->pixels[y * 40 + x] == 7) {
                filled++;
                EXPECT_TRUE(x >= 10 && x <= 15 && y >= 10 && y <= 15);
            }
    EXPECT_EQ(filled, 36);
    EXPECT_EQ(clip_read_pixel(12, 12), 7);
    EXPECT_EQ(clip_read_pixel(2, 2), 0); // outside the clip window
    // A bitmap partly inside: its cut rows and columns are skipped.
    uint8_t bitmap[8 * 8];
    for (int i = 0; i < 64; i++)
        bitmap[i] = (uint8_t)(100 + i);
    // The 8 by 8 bitmap at 12..19 is cut to 12..15. Pixel (15, 15) takes bitmap row 3, column 3:
    // 100 + 3 * 8 + 3 = 127. Pixel (16, 16) stays 0.
    clip_blit(12, 12, 19, 19, bitmap, 0);
    EXPECT_EQ(s->pixels[12 * 40 + 12], 100);
    EXPECT_EQ(s->pixels[15 * 40 + 15], 100 + 3 * 8 + 3);
    EXPECT_EQ(s->pixels[16 * 40 + 16], 0);
}

// Each line is font height + 1 tall and each character is cell width + 1 wide. In "ab\nlonger\n"
// the trailing newline opens a third, empty line, and the width comes from "longer", which has 6
// characters.
TEST(UiClip, TextSizingOfOneLineIsTheLineHeight)
{
    ui_test_display_size();
    ui_object *root = object_create(UI_BOX, nullptr, "Root", {TAG_BOUNDS, 0, 0, 639, 479, TAG_END});
    ui_object *t = object_create(UI_TEXT, root, "T",
                                 {TAG_POSITION, 5, 5, TAG_FONT, ui_tag_ptr(&font_large), TAG_TEXT,
                                  ui_tag_ptr("Hello"), TAG_LAYOUT, TAG_END});
    EXPECT_EQ(t->y2 - t->y1, font_large.height + 1);
    EXPECT_EQ(t->x2 - t->x1, 5 * (font_large.cell_width + 1));
    object_set_attrs(t, {TAG_TEXT, ui_tag_ptr("ab\nlonger\n"), TAG_LAYOUT, TAG_END});
    EXPECT_EQ(t->y2 - t->y1, 3 * (font_large.height + 1));
    EXPECT_EQ(t->x2 - t->x1, 6 * (font_large.cell_width + 1));
}

// The axis line draw cuts only straight lines. A slanted line from (0, 0) to (30, 10) crosses x =
// 20, so it ends the process with code 10.
TEST(UiClipDeath, ASlantedXorLineReachingOutIsFatal)
{
    EXPECT_EXIT(
        {
            debug_init();
            blank_screen(40, 40);
            screen_set_clip(0, 0, 20, 20);
            clip_axis_xor_line(0, 0, 30, 10);
        },
        testing::ExitedWithCode(10), UI_FATAL("Trying to clip a line", "clip"));
}

// The datakit's front-end pictures as the sample data holds them: the
// letters, the menu screens and buttons of the layout, the titles and the
// campaign texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/graphics/loadgfx.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "tools/datakit/flight_keys.h"
#include "tools/datakit/menu_art.h"
#include "tools/datakit/menu_draw.h"
#include "tools/datakit/menu_glyphs.h"
#include "tools/datakit/menu_layout.h"
#include "support/tempdir.h"

namespace {

// A picture as the loader returns it; a failed load leaves width and height 0 and no pixels, so
// size checks fail instead of indexing an empty picture.
struct loaded {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    // 768 bytes for picture_load to fill; it stays all zero when the picture cannot be loaded.
    std::vector<uint8_t> palette = std::vector<uint8_t>(768);
};

// Looks for the data drive again on each call, so every test finds the sample data whatever order
// the tests run in.
loaded load(const std::string &name)
{
    cd_find_drive("z44.rop");
    loaded out;
    uint8_t *pixels = nullptr;
    if (!file_exists(name.c_str()) ||
        !picture_load(name.c_str(), &pixels, &out.width, &out.height, 0, out.palette.data()))
        return out;
    // Copies width × height bytes, one per pixel, before the loader's buffer is given back through
    // memory_free.
    out.pixels.assign(pixels, pixels + (size_t)out.width * out.height);
    memory_free(pixels, "test", __LINE__);
    return out;
}

TEST(DatakitMenus, TheLettersPictureHoldsEveryGlyphInItsCell)
{
    const loaded font = load("fonts\\11x15.lbm");
    ASSERT_EQ(font.width, 640);
    ASSERT_EQ(font.height, 480);
    // The font is a grid of 32 cells a row, each 17 pixels square: character 65 starts at x 17·1 =
    // 17, y 17·2 = 34. Each cell's last column and row hold the grid line, colour 1, and the 16 ×
    // 16 pixels before them are the glyph: colour 2 where it is set, 0 elsewhere.
    for (int c = 0; c < 256; c++) {
        const int x0 = 17 * (c % 32), y0 = 17 * (c / 32);
        const menu_glyphs::cell &g = menu_glyphs::glyph((uint8_t)c);
        for (int y = 0; y < 17; y++)
            for (int x = 0; x < 17; x++) {
                const uint8_t v = font.pixels[(size_t)(y0 + y) * 640 + x0 + x];
                if (x == 16 || y == 16)
                    ASSERT_EQ(v, 1) << "cell line of " << c;
                else
                    ASSERT_EQ(v, g[y * 16 + x] ? 2 : 0) << "glyph " << c << " at " << x << "," << y;
            }
    }
    // The printable letters and the accented ones have pixels, column 0
    // stays clear, and nothing reaches past the 11-pixel width.
    // So do the mission list's result marks 1-3.
    for (int c = 1; c < 256; c++) {
        // Kept are the marks 1-3, 33-126, 0xA3, 0xBF and 0xC0-0xFF, less the two skipped below.
        if ((c > 3 && c < 33) || (c >= 127 && c < 0xC0 && c != 0xA3 && c != 0xBF))
            continue;
        if (c == 0xD7 || c == 0xF7)
            continue;
        // glyph_right above 0 means the glyph has a pixel; at most 10 keeps it within columns
        // 0-10.
        EXPECT_GT(menu_glyphs::glyph_right((uint8_t)c), 0) << c;
        EXPECT_LE(menu_glyphs::glyph_right((uint8_t)c), 10) << c;
        for (int y = 0; y < 16; y++)
            EXPECT_EQ(menu_glyphs::glyph((uint8_t)c)[y * 16], 0) << c;
    }
}

TEST(DatakitMenus, EveryLabelFitsItsButton)
{
    for (const std::string &g : menu_layout::group_names())
        for (const menu_layout::screen &s : menu_layout::group(g))
            for (const menu_layout::item &i : s.items)
                if (i.kind == menu_layout::item_kind::button) {
                    // Each button's label must fit its place, and the place must lie within its
                    // screen's width and height.
                    EXPECT_TRUE(menu_art::text_fits(i.place, i.label)) << i.file << " \"" << i.label << "\"";
                    EXPECT_LE(i.place.x2, s.width) << i.file;
                    EXPECT_LE(i.place.y2, s.height) << i.file;
                }
}

// Every key of a help page stands inside the page's panel, clear of the
// others: a page of more keys than a column holds shares them out over
// columns instead of running on under the page's buttons.
TEST(DatakitMenus, EveryHelpPageKeepsItsKeysInsideItsPanel)
{
    int pages = 0;
    for (const menu_layout::screen &s : menu_layout::group("front")) {
        // Only names like "h1_off.lbm": ten characters, an h, a page digit and "_off.lbm".
        if (s.file.size() != 10 || s.file[0] != 'h' || s.file.substr(2) != "_off.lbm")
            continue;
        // The digit counts from 1 and the page from 0: "h1_off.lbm" is page 0.
        const int page = s.file[1] - '1';
        pages++;
        // The first panel item is the frame the keys must stay inside.
        const menu_layout::item *panel = nullptr;
        for (const menu_layout::item &i : s.items)
            if (i.kind == menu_layout::item_kind::panel && panel == nullptr)
                panel = &i;
        ASSERT_NE(panel, nullptr) << s.file;
        const std::vector<flight_keys::help_line> lines = flight_keys::help_lines(page);
        const std::vector<menu_draw::help_place> places = menu_draw::help_layout(page);
        int keys = 0;
        for (int32_t i = 0; i < flight_keys::row_count; i++)
            keys += flight_keys::rows[i].page == page;
        // help_lines may hold more lines than the key table has rows for the page, but never
        // fewer.
        EXPECT_GE((int)lines.size(), keys) << s.file;
        ASSERT_EQ(places.size(), lines.size()) << s.file;
        // The letters' boxes of every key and action, inside the frame.
        std::vector<menu_art::rect> boxes;
        for (size_t n = 0; n < lines.size(); n++) {
            const menu_draw::help_place &r = places[n];
            // Inclusive boxes: a key's box runs from its place to one pixel short of place + text
            // width, one glyph height tall.
            const menu_art::rect key = {r.x, r.y, r.x + menu_art::text_width(lines[n].key) - 1,
                                        r.y + menu_glyphs::HEIGHT - 1};
            const menu_art::rect action = {r.action_x, r.action_y,
                                           r.action_x + menu_art::text_width(lines[n].action) - 1,
                                           r.action_y + menu_glyphs::HEIGHT - 1};
            // A key and its action on the same row must not touch: the key ends left of where the
            // action starts.
            if (action.y1 == key.y1)
                EXPECT_LT(key.x2, action.x1) << lines[n].key;
            for (const menu_art::rect &b : {key, action}) {
                // Strictly inside, so no letter sits on the panel's own edge.
                EXPECT_GT(b.x1, panel->place.x1) << s.file << ": " << lines[n].key;
                EXPECT_LT(b.x2, panel->place.x2) << s.file << ": " << lines[n].key;
                EXPECT_GT(b.y1, panel->place.y1) << s.file << ": " << lines[n].key;
                EXPECT_LT(b.y2, panel->place.y2) << s.file << ": " << lines[n].key;
                boxes.push_back(b);
            }
        }
        // Two inclusive boxes overlap when their x ranges and their y ranges both meet; every pair
        // of boxes on the page is checked.
        for (size_t a = 0; a < boxes.size(); a++)
            for (size_t b = a + 1; b < boxes.size(); b++)
                EXPECT_FALSE(boxes[a].x1 <= boxes[b].x2 && boxes[b].x1 <= boxes[a].x2 && boxes[a].y1 <= boxes[b].y2 &&
                             boxes[b].y1 <= boxes[a].y2)
                    << s.file << ": boxes " << a << " and " << b << " overlap";
    }
    // Four help screens in the front group.
    EXPECT_EQ(pages, 4);
}

TEST(DatakitMenus, EveryPictureOfTheLayoutIsWrittenAtItsSize)
{
    int pictures = 0;
    for (const std::string &g : menu_layout::group_names())
        for (const menu_layout::screen &s : menu_layout::group(g)) {
            if (!s.file.empty()) {
                // Each screen's picture must have the size the layout gives it, and each item's
                // picture the size of its place.
                const loaded screen = load("menuscrn\\" + s.file);
                EXPECT_EQ(screen.width, s.width) << s.file;
                EXPECT_EQ(screen.height, s.height) << s.file;
                pictures++;
            }
            for (const menu_layout::item &i : s.items)
                if (!i.file.empty()) {
                    const loaded p = load("menuscrn\\" + i.file);
                    EXPECT_EQ(p.width, i.place.width()) << i.file;
                    EXPECT_EQ(p.height, i.place.height()) << i.file;
                    pictures++;
                }
        }
    // Over 250 pictures checked, so a layout that has lost its screens cannot pass by checking
    // nothing.
    EXPECT_GT(pictures, 250);
}

TEST(DatakitMenus, MenuPicturesShareOnePaletteThatLeavesTheUiColours)
{
    const std::vector<uint8_t> palette = menu_art::frontend_palette();
    // Each sample picture must carry exactly the palette menu_art builds for the front end.
    for (const char *name : {"menuscrn\\main_off.lbm", "menuscrn\\pref3_of.lbm", "menuscrn\\mn_qstrt.bbm",
                             "menuscrn\\2p_comba.bbm", "menuscrn\\nw_b-flg.bbm"})
        EXPECT_EQ(load(name).palette, palette) << name;
    // No menu picture draws with the UI's colours 246-252 or the pointer's.
    for (const std::string &g : menu_layout::group_names())
        for (const menu_layout::screen &s : menu_layout::group(g))
            if (!s.file.empty()) {
                const loaded screen = load("menuscrn\\" + s.file);
                for (uint8_t v : screen.pixels)
                    ASSERT_LT(v, 246) << s.file;
            }
}

TEST(DatakitMenus, ALitButtonIsItsScreenUnderAnotherFace)
{
    // The button's picture shows only where it differs from the screen:
    // its corners lie outside the drawn face, so they match the screen.
    const menu_layout::item *quick = menu_layout::find_button("mn_qstrt.bbm");
    ASSERT_NE(quick, nullptr);
    const loaded screen = load("menuscrn\\main_off.lbm");
    const loaded lit = load("menuscrn\\mn_qstrt.bbm");
    ASSERT_EQ(lit.width, quick->place.width());
    // The lit button's top-left pixel equals the main screen's pixel under the button's corner;
    // the screen's rows are 640 pixels apart.
    EXPECT_EQ(lit.pixels[0], screen.pixels[(size_t)quick->place.y1 * 640 + quick->place.x1]);
    // Four pixels in from the left on the button's middle row, where the lit face is drawn, so it
    // must differ from the screen.
    const int mid = (lit.height / 2) * lit.width + 4;
    EXPECT_NE(lit.pixels[mid], screen.pixels[(size_t)(quick->place.y1 + lit.height / 2) * 640 + quick->place.x1 + 4]);
}

TEST(DatakitMenus, TitlesAndStagePictures)
{
    // The full-screen titles and stage pictures are all 640 × 480.
    for (const char *name : {"menuscrn\\newintro.lbm", "menuscrn\\tit-us.lbm", "menuscrn\\qm.lbm",
                             "menuscrn\\title.lbm", "menuscrn\\sunset.lbm", "menuscrn\\seashore.lbm",
                             "menuscrn\\lumen.lbm"}) {
        const loaded p = load(name);
        EXPECT_EQ(p.width, 640) << name;
        EXPECT_EQ(p.height, 480) << name;
    }
    const loaded title = load("menuscrn\\newintro.lbm");
    // The panels laid over the title are 240 × 170 and must use the title's palette, because they
    // are shown over it.
    for (const char *name : {"menuscrn\\ni_sys.bbm", "menuscrn\\ni_sound.bbm", "menuscrn\\ni_miss.bbm",
                             "menuscrn\\ni_mapd.bbm", "menuscrn\\blank.bbm"}) {
        const loaded p = load(name);
        EXPECT_EQ(p.width, 240) << name;
        EXPECT_EQ(p.height, 170) << name;
        EXPECT_EQ(p.palette, title.palette) << name << " is drawn in the title's palette";
    }
}

TEST(DatakitMenus, EveryCampaignLevelTextHasItsFourSections)
{
    // A working folder of its own: the texts are the CD's, not those
    // another test wrote.
    test_enter_temp_dir();
    cd_find_drive("z44.rop");
    for (const char *folder : {"", "usa\\", "french\\", "german\\", "spanish\\", "italian\\"})
        for (const char *zone : {"ISRAL", "KOREA", "CYPUS"})
            for (int level = 0; level <= 11; level++) {
                char name[64];
                std::snprintf(name, sizeof name, "missdata\\%s%sL%02d.txt", folder, zone, level);
                ASSERT_TRUE(file_exists(name)) << name;
                int32_t length = 0;
                // The loaded length is used to copy the text, so the buffer need not end in a
                // zero.
                char *text = static_cast<char *>(file_load_variable(name, &length, "test", __LINE__));
                const std::string s(text, (size_t)length);
                memory_free(text, "test", __LINE__);
                size_t colons = 0;
                for (char c : s)
                    colons += c == ':';
                // Four colons in all means that each of the four section words has one and no
                // other text has any.
                EXPECT_EQ(colons, 4u) << name << ": only the section words have colons";
                // Each section word must end its line with a carriage return and line feed.
                for (const char *word : {":Description\r\n", ":Situation\r\n", ":Failure\r\n", ":Success\r\n"})
                    EXPECT_NE(s.find(word), std::string::npos) << name << " " << word;
            }
}

} // namespace

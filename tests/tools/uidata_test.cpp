/*
 * Checks user-interface pictures on the CD: the pointer picture's shapes and colours, the four 16
 * x 16 stock images and the test card. Each test calls find_cd before loading, so the backslashed
 * "uidata" names are looked up on the drive holding z44.rop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "library/graphics/loadgfx.h"
#include "library/os/file.h"
#include "library/system/memory.h"

namespace {
void find_cd() { cd_find_drive("z44.rop"); }
} // namespace

// The pointer picture holds nine shapes along its top edge, each in two
// colours besides the transparent 0 and 1, the outline met first and black.
TEST(DatakitUidata, MouseShapesAreTwoColoursOutlineFirst)
{
    find_cd();
    uint8_t *pixels = nullptr;
    int32_t w = 0, h = 0;
    uint8_t palette[768];
    ASSERT_EQ(picture_load("uidata\\mouse.lbm", &pixels, &w, &h, 0, palette), 1);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    struct cell {
        int x, w, h;
    };
    std::vector<cell> cells;
    // Eight 32 x 32 cells from x 0 to 224, then one 18 x 12 cell at x 256.
    for (int i = 0; i < 8; i++)
        cells.push_back({i * 32, 32, 32});
    cells.push_back({256, 18, 12});
    for (const cell &c : cells) {
        std::vector<uint8_t> order;
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) {
                uint8_t p = pixels[y * 640 + c.x + x];
                // Scanning row by row from the top left, order keeps each colour above 1 in the
                // order first met, so order[0] is the outline.
                if (p > 1 && std::find(order.begin(), order.end(), p) == order.end())
                    order.push_back(p);
            }
        ASSERT_EQ(order.size(), 2u) << "shape at " << c.x;
        // Only the red channel is checked: 0 for the outline, 255 for the other colour.
        EXPECT_EQ(palette[order[0] * 3], 0);
        EXPECT_EQ(palette[order[1] * 3], 255);
    }
    memory_free(pixels, "test", 0);
}

TEST(DatakitUidata, StockImagesAndTestCard)
{
    find_cd();
    for (const char *name : {"uidata\\closeon.bm", "uidata\\closeoff.bm", "uidata\\resize.bm", "uidata\\resizing.bm"}) {
        EXPECT_EQ(file_size_by_name(name), 256) << name;
        uint8_t raw[256];
        ASSERT_EQ(file_load(name, raw, 256, "test", 0), 1);
        std::set<int> colours;
        for (uint8_t b : raw)
            colours.insert((uint8_t)(b + 4));
        for (int c : colours)
            EXPECT_TRUE(c >= 246 && c <= 252) << name << " colour " << c;
    }
    uint8_t *pixels = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_EQ(picture_load("uidata\\testcard.lbm", &pixels, &w, &h, 0, nullptr), 1);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(pixels[0], 15);
    memory_free(pixels, "test", 0);
}

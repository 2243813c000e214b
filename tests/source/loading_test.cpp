// The loading display: the title fades in and each stage draws its 240 x 170
// picture at (310, 220); the American titles show no stage pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../library/graphics/gfx_fixture.h"
#include "library/debug/fatal.h"
#include "library/graphics/loadgfx.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "source/initgame.h"

namespace {

// A decoded picture: its size and a copy of its pixels, one byte each, row after row, width times
// height bytes in all.
struct picture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// Decodes the named file and records a failure naming it unless picture_load returns 1. It then
// copies the buffer handed back and frees that buffer, so the picture owns its bytes; when no
// buffer comes back the picture keeps its 0 x 0 size and no pixels.
picture load(const char *name)
{
    picture p;
    uint8_t *pixels = nullptr;
    EXPECT_EQ(picture_load(name, &pixels, &p.width, &p.height, 0, nullptr), 1) << name;
    if (pixels != nullptr) {
        p.pixels.assign(pixels, pixels + (size_t)p.width * p.height);
        memory_free(pixels, "test", __LINE__);
    }
    return p;
}

// Whether the shown display holds the picture at (x, y), colour 0 of the
// picture being see-through.
bool shown_at(const std::vector<uint8_t> &shown, const picture &p, int32_t x, int32_t y)
{
    // Reads shown as 640-byte rows, so the picture must fit inside the display: pixel (row 2, col
    // 5) placed at (310, 220) is checked at shown[222 * 640 + 315]. A picture of only zeros always
    // matches.
    for (int32_t row = 0; row < p.height; row++)
        for (int32_t col = 0; col < p.width; col++) {
            const uint8_t v = p.pixels[(size_t)row * p.width + col];
            if (v != 0 && shown[(size_t)(y + row) * 640 + x + col] != v)
                return false;
        }
    return true;
}

struct LoadingDisplay : testing::Test {
    void SetUp() override
    {
        debug_init();
        cd_find_drive("z44.rop");
        gfx_test_open_display();
        graphics_device = 0;
    }
};

TEST_F(LoadingDisplay, EachStageDrawsItsPictureOverTheTitle)
{
    product_language = LANGUAGE_ENGLISH;
    loading_screen(0);
    const picture title = load("menuscrn\\newintro.lbm");
    const picture first = load("menuscrn\\ni_sys.bbm");
    ASSERT_EQ(first.width, LOADING_PICTURE_W);
    ASSERT_EQ(first.height, LOADING_PICTURE_H);
    std::vector<uint8_t> shown = visible_bytes();
    EXPECT_TRUE(shown_at(shown, first, LOADING_PICTURE_X, LOADING_PICTURE_Y));
    // Byte 0 is the top-left corner, outside the picture's rectangle at (310, 220), so it must
    // still hold the title's first pixel.
    EXPECT_EQ(shown[0], title.pixels[0]) << "the title around it";
    // Index 0 is the picture that loading_screen(0) drew; stage n must show stages[n] in that same
    // place.
    const char *const stages[] = {"menuscrn\\ni_sys.bbm", "menuscrn\\ni_sound.bbm", "menuscrn\\ni_miss.bbm",
                                  "menuscrn\\ni_mapd.bbm", "menuscrn\\blank.bbm"};
    for (int32_t stage = 1; stage <= 4; stage++) {
        loading_screen(stage);
        shown = visible_bytes();
        EXPECT_TRUE(shown_at(shown, load(stages[stage]), LOADING_PICTURE_X, LOADING_PICTURE_Y)) << stage;
        if (stage < 4) {
            EXPECT_FALSE(shown_at(shown, load(stages[stage - 1]), LOADING_PICTURE_X, LOADING_PICTURE_Y)) << stage;
        }
    }
    loading_screen(LOADING_STAGE_END);
    // The end stage releases the display's record, leaving loading_screen_record null.
    EXPECT_EQ(loading_screen_record, nullptr);
}

TEST_F(LoadingDisplay, TheAmericanTitleHasNoStagePictures)
{
    product_language = LANGUAGE_AMERICAN;
    loading_screen(0);
    loading_screen(1);
    loading_screen(3);
    const picture title = load("menuscrn\\tit-us.lbm");
    EXPECT_TRUE(shown_at(visible_bytes(), title, 0, 0));
    loading_screen(LOADING_STAGE_END);
    EXPECT_EQ(loading_screen_record, nullptr);
    // product_language is shared by every test, so the English default goes back for the tests
    // that follow.
    product_language = LANGUAGE_ENGLISH;
}

} // namespace

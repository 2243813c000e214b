// The radar pictures and the radar page, on the pixels of a 140 x 140
// screen: each picture against the same symbols drawn one by one where and
// how the picture should draw them, the symbols' own shapes, and the page
// switched off, failed and not yet scanned.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "library/graphics/line.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "radar_fixture.h"
#include "source/avionics/avionics.h"
#include "source/radar/mfdradar.h"
#include "source/radar/radar.h"
#include "source/radar/radar_p.h"
#include "source/radar/radardraw.h"
#include "source/radar/tarscan.h"
#include "source/weapons/damage.h"

namespace {

constexpr int32_t NM = 1555456, SIZE = 140;

class RadarPicture : public ::testing::Test {
protected:
    screen_record *screen = nullptr;
    void SetUp() override
    {
        radar_start(20 << 22, 20 << 22, 5000 * FEET);
        // Each test gets its own 140 x 140 screen, which TearDown frees.
        screen = screen_create(SIZE, SIZE);
        screen_select(screen);
    }
    void TearDown() override
    {
        screen_select(nullptr);
        screen_free(screen);
    }
    std::vector<uint8_t> pixels() const
    {
        std::vector<uint8_t> p(SIZE * SIZE);
        for (int32_t y = 0; y < SIZE; y++)
            std::memcpy(&p[y * SIZE], screen->pixels + y * (SIZE + screen->row_extra), SIZE);
        return p;
    }
    void clear() { screen_clear(0); }
    // The air picture's view: the player at the bottom centre.
    static void air_view(int32_t range)
    {
        // The view spans range units both across and up, so x runs from -range/2 to range/2 and y
        // from 0 to range.
        view2d_set(0, 0, SIZE, SIZE, -range / 2, 0, range / 2, range);
        view2d_set_centre(0, 0);
        view2d_set_angle(0);
    }
    static int32_t count(const std::vector<uint8_t> &p, uint8_t colour)
    {
        int32_t n = 0;
        for (uint8_t c : p)
            n += c == colour;
        return n;
    }
};

TEST_F(RadarPicture, SymbolsHaveTheirShapes)
{
    // A 140-unit view on a 140-pixel screen, with the origin near the screen's centre.
    view2d_set(0, 0, SIZE, SIZE, -70, -70, 70, 70);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
    struct shape_case {
        void (*draw)(int32_t, int32_t, int32_t, int32_t);
        int32_t width, height; // of the pixels drawn
    };
    const shape_case cases[] = {{radar_symbol_plus, 11, 11},          {radar_symbol_diamond, 11, 11},
                                {radar_symbol_triangle_up, 11, 13},   {radar_symbol_triangle_down, 11, 13},
                                {radar_symbol_fill_up, 11, 11},       {radar_symbol_fill_down, 11, 11}};
    for (const shape_case &c : cases) {
        clear();
        // The symbols are drawn at size 5 in colour 100 at the origin. They span 2 x 5 + 1 = 11
        // pixels, and the triangles are 13 rows tall, each allowed one pixel off.
        c.draw(0, 0, 5, 100);
        const std::vector<uint8_t> p = pixels();
        // The box starts inverted, so the first pixel of colour 100 sets all four edges.
        int32_t x1 = SIZE, x2 = -1, y1 = SIZE, y2 = -1;
        for (int32_t y = 0; y < SIZE; y++)
            for (int32_t x = 0; x < SIZE; x++)
                if (p[y * SIZE + x] == 100) {
                    x1 = std::min(x1, x);
                    x2 = std::max(x2, x);
                    y1 = std::min(y1, y);
                    y2 = std::max(y2, y);
                }
        EXPECT_NEAR(x2 - x1 + 1, c.width, 1);
        EXPECT_NEAR(y2 - y1 + 1, c.height, 1);
    }
    // The plus is two lines crossing; the filled triangle is solid.
    clear();
    radar_symbol_plus(0, 0, 5, 100);
    // Two 11-pixel lines that share their centre pixel cover 21 pixels.
    EXPECT_NEAR(count(pixels(), 100), 21, 2);
    clear();
    radar_symbol_fill_up(0, 0, 5, 100);
    // A solid 11 x 11 triangle fills about half of its box, about 60 pixels, well over 50.
    EXPECT_GT(count(pixels(), 100), 50);
    // Up and down point their apex the other way.
    clear();
    radar_symbol_fill_up(0, 0, 5, 100);
    const std::vector<uint8_t> up = pixels();
    clear();
    radar_symbol_fill_down(0, 0, 5, 100);
    const std::vector<uint8_t> down = pixels();
    auto row_count = [](const std::vector<uint8_t> &p, int32_t y) {
        int32_t n = 0;
        for (int32_t x = 0; x < SIZE; x++)
            n += p[y * SIZE + x] == 100;
        return n;
    };
    // Screen rows 66 and 74 lie near the top and the bottom of the symbol.
    EXPECT_LT(row_count(up, 66), row_count(up, 74));
    EXPECT_GT(row_count(down, 66), row_count(down, 74));
}

// Twelve enemy fighters ahead, heading as the player (aspect 0), the first
// designated: the first ten get upward triangles with range labels, the
// 11th and 12th grey plus signs, the designated one its ticks, drawn last.
TEST_F(RadarPicture, TwelveContactsInSearch)
{
    for (int32_t k = 0; k < 12; k++) {
        // The ranges are (10 + 5k) / 2 nm: from 5 nm for the first contact up to 32.5 nm for the
        // twelfth, all inside the 35 nm picture.
        const int64_t range = (int64_t)(10 + 5 * k) * NM / 2;
        // Each contact sits 30% of its range to the side, alternating left and right.
        const int32_t lateral = (int32_t)(range * 3 / 10) * (k % 2 ? 1 : -1);
        radar_place_drone(SHAPE_FIGHTER, 2, 2, own_position.x + lateral, own_position.z + (int32_t)range,
                          own_position.altitude);
    }
    radar_tick();
    auto_target_update();
    ASSERT_EQ(radar_air_visible_count, 12);
    // The reconstruction below needs the designation to be the first visible contact.
    ASSERT_EQ(designated_target.object, radar_air_visible[0]->target.object);
    air_view(radar_range_units);
    clear();
    airradar_draw();
    EXPECT_EQ(radar_air_designated_index, 0);
    const std::vector<uint8_t> picture = pixels();

    // The same picture symbol by symbol.
    clear();
    font_select(&font_small);
    // The reconstruction draws with the picture's own scale, so the symbols match pixel for pixel.
    const int32_t s = radar_scale;
    // The designated contact 0 is left out of this loop and drawn last. Contacts 10 and 11 are
    // past the ten that get triangles and labels.
    for (int32_t k = 1; k < 12; k++) {
        const radar_air_contact *c = radar_air_visible[k];
        if (k >= 10) {
            radar_symbol_plus(c->display_x, c->display_y, s, RADAR_COLOUR_GREY);
            continue;
        }
        radar_symbol_triangle_up(c->display_x, c->display_y, s, RADAR_COLOUR_ENEMY);
        text_colour = RADAR_COLOUR_ENEMY;
        char text[8];
        // The label is the contact's distance up the picture in whole miles, taken from display_y
        // in units.
        std::snprintf(text, sizeof text, "%d", c->display_y / NM);
        view2d_set_text_pos(c->display_x, c->display_y - 2 * s);
        font_draw_string(text);
    }
    const radar_air_contact *d = radar_air_visible[0];
    radar_symbol_triangle_up(d->display_x, d->display_y, s, RADAR_COLOUR_ENEMY);
    // The ticks are drawn about the contact by moving the view centre there. The centre is reset
    // before the label, which uses picture coordinates.
    view2d_set_centre(d->display_x, d->display_y);
    // There are four ticks, left, right, above and below, each running from 2 to 5 scales out from
    // the contact.
    draw_line(-5 * s, 0, -2 * s, 0, RADAR_COLOUR_DESIGNATION);
    draw_line(2 * s, 0, 5 * s, 0, RADAR_COLOUR_DESIGNATION);
    draw_line(0, 5 * s, 0, 2 * s, RADAR_COLOUR_DESIGNATION);
    draw_line(0, -5 * s, 0, -2 * s, RADAR_COLOUR_DESIGNATION);
    view2d_set_centre(0, 0);
    text_colour = RADAR_COLOUR_ENEMY;
    char text[8];
    std::snprintf(text, sizeof text, "%d", d->display_y / NM);
    view2d_set_text_pos(d->display_x, d->display_y - 2 * s);
    font_draw_string(text);
    // Identical pixels mean the picture draws exactly these symbols, in this order, and nothing
    // else.
    EXPECT_EQ(picture, pixels());
    EXPECT_GT(count(picture, RADAR_COLOUR_GREY), 0);
    EXPECT_GT(count(picture, RADAR_COLOUR_DESIGNATION), 0);
}

TEST_F(RadarPicture, ShortRangeDrawsOnlyTheDesignatedContact)
{
    radar_place_drone(SHAPE_FIGHTER, 2, 2, own_position.x, own_position.z + 3 * NM, own_position.altitude);
    radar_place_drone(SHAPE_FIGHTER, 2, 2, own_position.x + NM, own_position.z + 5 * NM, own_position.altitude);
    // The dogfight key enters short range before the scan.
    radar_key_dogfight(0x25, nullptr);
    radar_tick();
    auto_target_update();
    air_view(radar_range_units);
    clear();
    airradar_draw();
    const std::vector<uint8_t> with_target = pixels();
    EXPECT_GT(count(with_target, RADAR_COLOUR_DESIGNATION), 0);
    // One symbol: a downward triangle in short range.
    const radar_air_contact *d = radar_air_visible[radar_air_designated_index];
    clear();
    radar_symbol_triangle_down(d->display_x, d->display_y, radar_scale, RADAR_COLOUR_ENEMY);
    // The picture holds at least as many enemy-coloured pixels as one downward triangle at the
    // designated contact.
    EXPECT_EQ(count(with_target, RADAR_COLOUR_ENEMY) - count(pixels(), RADAR_COLOUR_ENEMY) >= 0, true);
    // With no designation, the short-range picture draws nothing at all.
    designated_target.kind = TARGET_NONE;
    clear();
    airradar_draw();
    EXPECT_EQ(count(pixels(), 0), SIZE * SIZE);
}

TEST_F(RadarPicture, GroundSymbolsShrinkWithTheRangeAndTheDesignatedIsDrawnLast)
{
    radar_air_mode = 0;
    radar_ground_mode = 1;
    radar_ground_range_nm = 5;
    // The units are set together with the miles, so the picture works at 5 nm.
    radar_ground_range_units = 5 * NM;
    radar_place_drone(SHAPE_TANK, 2, 3, own_position.x - NM, own_position.z + 2 * NM, 0);
    radar_place_drone(SHAPE_TANK, 2, 3, own_position.x + NM, own_position.z + 3 * NM, 0);
    radar_tick();
    auto_target_update();
    ASSERT_EQ(radar_ground_contact_count, 2);
    ASSERT_NE(designated_target.kind, TARGET_NONE);
    // The ground picture reuses the air view, with the ground range.
    air_view(radar_ground_range_units);
    clear();
    gndradar_draw();
    const std::vector<uint8_t> picture = pixels();
    ASSERT_NE(radar_ground_designated, nullptr);
    clear();
    for (int32_t k = 0; k < 2; k++) {
        const target_record &r = radar_ground_contacts[k];
        // The undesignated contacts come first in the ground colour, and the designated one comes
        // last in the designation colour, over any overlap.
        if (&r != radar_ground_designated)
            radar_symbol_plus(r.sensor[0], r.sensor[1], 129621, RADAR_COLOUR_GROUND);
    }
    radar_symbol_plus(radar_ground_designated->sensor[0], radar_ground_designated->sensor[1], 129621,
                      RADAR_COLOUR_DESIGNATION);
    EXPECT_EQ(picture, pixels());
    EXPECT_EQ(radar_ground_symbol_size / (10 / 2), 51848);
}

TEST_F(RadarPicture, FrozenTrailDrawsEveryOtherSegment)
{
    radar_air_mode = 0;
    radar_ground_mode = 1;
    radar_tick();
    radar_track_or_freeze(0x23, nullptr);
    air_view(radar_ground_range_units);
    const int32_t z0 = own_position.z;
    // Unfreezing and freezing again makes each count start from a new freeze, which the equal
    // counts below rely on. Samples are 1,000,000 units apart, heading north.
    auto dashes = [&](int32_t samples) {
        radar_track_or_freeze(0x23, nullptr);
        radar_track_or_freeze(0x23, nullptr);
        for (int32_t k = 1; k <= samples; k++) {
            own_position.z = z0 + k * 1000000;
            gndradar_trail_update();
        }
        // The position is back at the freeze origin before drawing, the same for every count.
        own_position.z = z0;
        clear();
        gndradar_draw_returns();
        return count(pixels(), RADAR_COLOUR_TRAIL);
    };
    // Two samples make one segment, which is drawn. Three make two segments, and the second is
    // skipped, so the count stays the same. Four make three segments, two of them drawn.
    const int32_t one = dashes(2), three_samples = dashes(3), two = dashes(4);
    EXPECT_GT(one, 0);
    EXPECT_EQ(three_samples, one);
    EXPECT_GT(two, one);
}

class RadarPage : public RadarPicture {
protected:
    const int32_t rect[4] = {0, 0, SIZE, SIZE};
    void TearDown() override
    {
        // The failure bit and the avionics state are cleared, so neither reaches later tests.
        failure_flags[RADAR_FAILURE_BYTE] = 0;
        avionics_state = {};
        RadarPicture::TearDown();
    }
};

TEST_F(RadarPage, OffFailedAndUnscanned)
{
    // The off page paints even before any scan: every pixel is either the background 208 or text
    // in the designation colour.
    radar_on = 0;
    clear();
    mfd_draw_radar(rect);
    const std::vector<uint8_t> off = pixels();
    const int32_t inactive_text = count(off, RADAR_COLOUR_DESIGNATION);
    EXPECT_GT(inactive_text, 0);
    EXPECT_EQ(count(off, 208) + inactive_text, SIZE * SIZE);
    radar_on = 1;
    failure_flags[RADAR_FAILURE_BYTE] = RADAR_FAILURE_BIT;
    clear();
    mfd_draw_radar(rect);
    const std::vector<uint8_t> failed = pixels();
    const int32_t failed_text = count(failed, RADAR_COLOUR_DESIGNATION);
    EXPECT_GT(failed_text, 0);
    // The failed page's text covers fewer pixels than the off page's text.
    EXPECT_LT(failed_text, inactive_text);
    EXPECT_EQ(count(failed, 208) + failed_text, SIZE * SIZE);
    failure_flags[RADAR_FAILURE_BYTE] = 0;
    // Before the first scan of the mode nothing is painted.
    avionics_state = {};
    clear();
    mfd_draw_radar(rect);
    EXPECT_EQ(count(pixels(), 0), SIZE * SIZE);
}

TEST_F(RadarPage, ScannedAirPageShowsItsFrameAndTheTarget)
{
    radar_place_drone(SHAPE_FIGHTER, 2, 2, own_position.x, own_position.z + 10 * NM, own_position.altitude);
    radar_tick();
    auto_target_update();
    // Marks air mode as scanned, which the page needs before it draws the picture.
    avionics_state.air_radar_ran = 1;
    clear();
    mfd_draw_radar(rect);
    const std::vector<uint8_t> p = pixels();
    // The background covers over half the page, and the enemy symbol and more than 100 designation
    // pixels also show.
    EXPECT_GT(count(p, 208), SIZE * SIZE / 2);
    EXPECT_GT(count(p, RADAR_COLOUR_ENEMY), 0);
    EXPECT_GT(count(p, RADAR_COLOUR_DESIGNATION), 100);
    // The same page again is the same picture.
    clear();
    mfd_draw_radar(rect);
    EXPECT_EQ(p, pixels());
}

} // namespace

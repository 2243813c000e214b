// Time of day against a double-precision reference of the darkness and sun
// rules, and the clock's base in a second flight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "source/daytime.h"
#include "source/fxgloop.h"
#include "source/initgame.h"

namespace {

double reference_darkness(double t)
{
    double h = t / 720000.0;
    if (h <= 4 || h >= 22)
        return 2147483647.0;
    if (h < 8)
        return std::min(2147483647.0, std::floor((8 - h) / 4 * 2147483648.0));
    if (h <= 18)
        return 0;
    return std::floor((h - 18) / 4 * 2147483648.0);
}

TEST(DaytimeTest, DarknessAgainstReference)
{
    for (int32_t t = 0; t <= DAY_TICKS; t += 9973) {
        double want = reference_darkness(t);
        EXPECT_NEAR(daytime_sky_light(t), want, 1.0) << t;
    }
    EXPECT_EQ(daytime_sky_light(7 * HOUR_TICKS), (int32_t)(2147483648.0 / 4));
}

TEST(DaytimeTest, SunAgainstReference)
{
    for (int32_t t = 4 * HOUR_TICKS; t <= 21 * HOUR_TICKS; t += 7919) {
        int32_t heading = 1, elevation = 1;
        int32_t moved = daytime_sun_position(t, &heading, &elevation);
        double h = t / 720000.0;
        if (h < 6 || h > 20) {
            EXPECT_EQ(moved, 0) << t;
            continue;
        }
        ASSERT_EQ(moved, 1) << t;
        double f = std::fabs(h - 13) / 7;
        double want_heading = h < 6 + 10 / 60.0 ? -120 : h > 19 + 50 / 60.0 ? 120 : (h < 13 ? -120 * f : 120 * f);
        double want_elevation = h < 6 + 10 / 60.0 || h > 19 + 50 / 60.0 ? 0 : std::min(60.0, 90 * (1 - f));
        EXPECT_NEAR(heading * 360.0 / 4294967296.0, want_heading, 1e-6) << t;
        EXPECT_NEAR(-elevation * 360.0 / 4294967296.0, want_elevation, 1e-6) << t;
    }
    int32_t heading, elevation;
    daytime_sun_position(DAYTIME_NOON, &heading, &elevation);
    EXPECT_EQ(heading, 0);
    EXPECT_EQ(elevation, -SUN_ELEVATION_LIMIT);
    daytime_sun_position(6 * HOUR_TICKS + 5 * 12000, &heading, &elevation);
    EXPECT_EQ(heading, -SUN_HEADING_LIMIT);
    EXPECT_EQ(elevation, 0);
}

// A flight that takes off at 21:30 is dark after 30 minutes and stays dark
// past midnight; the second flight's clock starts from its own take-off,
// whatever game time the first flight left behind.
TEST(DaytimeTest, ClockRunsFromEachFlightsStart)
{
    for (int flight = 0; flight < 2; flight++) {
        mission_start_time = 21 * HOUR_TICKS + HOUR_TICKS / 2;
        game_time = flight == 0 ? 0 : 5000000; // what the last flight left
        daytime_init();
        game_time = 0; // the loop starts
        int32_t dark_at_start = game_view_settings.darkness;
        EXPECT_LT(dark_at_start, 0x7fffffff);
        for (int32_t minute = 1; minute <= 200; minute++) {
            game_time = minute * 12000;
            daytime_update();
            if (minute == 29) {
                EXPECT_LT(game_view_settings.darkness, 0x7fffffff) << flight;
            }
            if (minute >= 30) {
                EXPECT_EQ(game_view_settings.darkness, 0x7fffffff) << flight << " " << minute;
            }
        }
    }
    // Between minutes nothing changes.
    mission_start_time = 18 * HOUR_TICKS;
    game_time = 0;
    daytime_init();
    game_time = 11999;
    daytime_update();
    EXPECT_EQ(game_view_settings.darkness, 0);
    game_time = 12000;
    daytime_update();
    EXPECT_GT(game_view_settings.darkness, 0);
}

} // namespace

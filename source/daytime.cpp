// Time of day: darkness and the sun from the mission's time and the flight.
#include "source/daytime.h"

#include <algorithm>
#include <cstdlib>

#include "source/fxgloop.h"
#include "source/initgame.h"

int32_t daytime_next_update;
int32_t daytime_base;

namespace {

// Darkness is always set; the sun is moved only when daytime_sun_position gives a position,
// otherwise the last one stays.
void daytime_apply(int32_t t)
{
    game_view_settings.darkness = daytime_sky_light(t);
    int32_t heading, elevation;
    if (daytime_sun_position(t, &heading, &elevation)) {
        game_view_settings.sun_azimuth = heading;
        game_view_settings.sun_elevation = elevation;
    }
}

} // namespace

int32_t daytime_sky_light(int32_t t)
{
    if (t <= DAYTIME_NIGHT_END || t >= DAYTIME_NIGHT_START)
        return 0x7fffffff;
    if (t < DAYTIME_DAY_START)
        return (int32_t)std::min<int64_t>((int64_t)(DAYTIME_DAY_START - t) * (INT64_C(1) << 31) / DAYTIME_DUSK_TICKS,
                                          0x7fffffff);
    if (t <= DAYTIME_DAY_END)
        return 0;
    return (int32_t)std::min<int64_t>((int64_t)(t - DAYTIME_DAY_END) * (INT64_C(1) << 31) / DAYTIME_DUSK_TICKS,
                                      0x7fffffff);
}

int32_t daytime_sun_position(int32_t t, int32_t *heading, int32_t *elevation)
{
    if (t < DAYTIME_SUN_FIRST || t > DAYTIME_SUN_LAST)
        return 0;
    if (t < DAYTIME_SUNRISE) {
        *heading = -SUN_HEADING_LIMIT;
        *elevation = 0;
        return 1;
    }
    if (t > DAYTIME_SUNSET) {
        *heading = SUN_HEADING_LIMIT;
        *elevation = 0;
        return 1;
    }
    // f is 0 at noon and 1 half an arc away, so at noon the heading is 0 and the elevation a
    // quarter turn, limited by SUN_ELEVATION_LIMIT.
    double f = std::abs((double)t - (double)DAYTIME_NOON) / (double)DAYTIME_HALF_ARC;
    // 120 f degrees of heading and 90 (1 - f) of elevation, as binary angles.
    double heading_angle = f * (double)SUN_HEADING_LIMIT;
    *heading = (int32_t)(t < DAYTIME_NOON ? -heading_angle : heading_angle);
    double up = (1.0 - f) * 1073741824.0;
    if (up > (double)SUN_ELEVATION_LIMIT)
        up = (double)SUN_ELEVATION_LIMIT;
    *elevation = -(int32_t)up;
    return 1;
}

void daytime_init()
{
    daytime_apply(mission_start_time);
    // The frame loop sets game_time to 0 when it starts: the clock counts
    // from there.
    daytime_base = 0;
    daytime_next_update = DAYTIME_UPDATE_TICKS;
}

void daytime_update()
{
    if (game_time < daytime_next_update)
        return;
    // Summed in 64 bits, then kept within 0 to DAY_TICKS.
    int64_t t = (int64_t)game_time + mission_start_time - daytime_base;
    if (t < 0)
        t = 0;
    if (t > DAY_TICKS)
        t = DAY_TICKS;
    daytime_apply((int32_t)t);
    // The next update counts from this one, so updates stay DAYTIME_UPDATE_TICKS apart even after
    // a late call.
    daytime_next_update = game_time + DAYTIME_UPDATE_TICKS;
}

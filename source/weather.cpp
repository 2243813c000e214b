// The flight's weather: the mission's weather condition as the cloud mode of
// the flight's view settings.
#include "source/weather.h"

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/view.h"
#include "source/initgame.h"
#include "source/menus/missions/mload.h"

namespace {

// The weather conditions "Clear", "Overcast", "Light Fog" and "Thick Fog"
// are the cloud modes clear, layer, fog and dense fog, one to one; any other
// value flies clear.
int32_t weather_cloud_mode(int32_t weather)
{
    static_assert(CLOUD_CLEAR == 0 && CLOUD_LAYER == 1 && CLOUD_FOG == 2 && CLOUD_FOG_DENSE == 3 &&
                  MISSION_WEATHER_COUNT == 4);
    return weather >= 0 && weather < MISSION_WEATHER_COUNT ? weather : CLOUD_CLEAR;
}

} // namespace

void weather_flight_start()
{
    game_view_settings.cloud_mode = weather_cloud_mode(mission_weather);
    const view_settings in_force = game_view_in_force();
    view3d_set_settings(&in_force);
    pal3d_select_fog_colours();
}

void weather_flight_end()
{
    view3d_set_settings(&game_view_settings);
    pal3d_select_fog_colours();
}

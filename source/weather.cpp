// The flight's weather: the mission's weather condition as the cloud mode of
// the flight's view settings.
#include "source/weather.h"

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/view.h"
#include "source/initgame.h"
#include "source/menus/missions/mload.h"

int32_t weather_cloud_mode(int32_t weather)
{
    return weather >= CLOUD_CLEAR && weather <= CLOUD_FOG_DENSE ? weather : CLOUD_CLEAR;
}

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

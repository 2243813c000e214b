// The flight's weather: the mission's weather condition (`mission_weather`,
// 0 "Clear", 1 "Overcast", 2 "Light Fog", 3 "Thick Fog") becomes the cloud
// mode of the game's view settings for the flight, inside the frame loop's
// copy and write-back of those settings, so that the front end's settings
// are as they were once the flight is over. The cloud mode in force drives
// the cloud layer and its fade, the fog fade, the sky gradient, the fog
// colours, the night-vision look and the infra-red rules of the drones,
// soldiers and rounds.
#pragma once
#include <cstdint>

// Flight start, after the frame loop took its copy of `game_view_settings`:
// the cloud mode from `mission_weather` (0 clear, 1 the layer, 2 and 3 fog
// of increasing density; any other value clear), the settings in force
// handed to the renderer, and the fog colours (135-154) chosen for that
// cloud mode.
void weather_flight_start();
// Flight end, after the frame loop wrote its copy back: the renderer and
// the fog colours follow the front end's settings again.
void weather_flight_end();

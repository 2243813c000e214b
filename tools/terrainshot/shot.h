// Renders a sample war zone without a window: the world is loaded (terrain,
// features, star map, shapes and 3D palettes), the board opened with its
// texture slots, and frames drawn from cameras given by place and angles, on
// the 3D board or on a 640 x 480 8-bit screen; and the map view of the zone
// drawn from above. The frame is the renderer's whole frame: sky, terrain
// and features.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/3dvisual/mapview.h"

struct terrainshot_camera {
    const char *name;
    int32_t x_ft, z_ft, altitude_ft;
    int32_t heading_deg, pitch_deg;
};

struct terrainshot_view {
    int32_t detail = 3;       // terrain detail 0..3
    int32_t visual_range = 6; // tiles
    int32_t x = 0, y = 0, width = 640, height = 480; // the 3D viewport
    int32_t sun_azimuth_deg = 45, sun_elevation_deg = 40; // the sun the lit terrain takes
    bool software = false;    // on the 8-bit screen instead of the board
    bool whole_world = false; // with the default settings' clouds and shadows
};

// A map view of the zone: the world window's middle and width in feet (its
// height follows the viewport's shape), the rotation, relief or flat
// terrain, and the map's set-up.
struct terrainshot_map {
    int32_t centre_x_ft = 524288, centre_z_ft = 524288;
    int32_t width_ft = 1048576;
    int32_t angle_deg = 0;
    bool relief = false;
    int32_t relief_base = MAPVIEW_RELIEF_BASE_WIDE;
    mapview_setup_record setup = MAPVIEW_PLANNER;
    int32_t x = 0, y = 0, width = 640, height = 480; // the viewport
    bool board = false;       // on the board's frame buffer instead of the 8-bit screen
};

// Loads the zone ("korea.wz") and opens the board; the first call also sets
// up the maths tables (in the working folder) and finds the sample data.
void terrainshot_open(const char *zone_folder);
// Frees the board's texture copies and closes it.
void terrainshot_close();
// Clears the board's back buffer (or the 8-bit screen) to the haze and
// draws the terrain.
void terrainshot_render(const terrainshot_camera &camera, const terrainshot_view &view);
// Clears the target to colour 0 and draws the map view in its viewport.
void terrainshot_render_map(const terrainshot_map &map);
// The 640 x 480 pixels of the last picture's target, 0x00RRGGBB (the 8-bit
// screen through the working palette).
std::vector<uint32_t> terrainshot_pixels();
// The 8-bit screen's palette indexes (the last software picture).
std::vector<uint8_t> terrainshot_indexes();
// Writes the last picture, as the window would show it, to a PNG.
bool terrainshot_save_png(const std::string &path);
// The clear colour of terrainshot_render and its palette index.
uint32_t terrainshot_haze();
constexpr int32_t TERRAINSHOT_HAZE_INDEX = 166;
constexpr int32_t TERRAINSHOT_MAP_CLEAR_INDEX = 0;

// Three fixed cameras of a zone: low over its first airfield down the
// runway, mid-height over the hills, and high looking steeply down.
std::vector<terrainshot_camera> terrainshot_cameras(int zone_index);

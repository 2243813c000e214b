// Renders the terrain of a sample war zone on the 3D board without a window:
// the world is loaded (terrain and 3D palettes), the board opened with its
// texture slots, and frames drawn from cameras given by place and angles.
// Only the terrain stands yet: the sky is the haze colour.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
};

// Loads the zone ("korea.wz") and opens the board; the first call also sets
// up the maths tables (in the working folder) and finds the sample data.
void terrainshot_open(const char *zone_folder);
// Frees the board's texture copies and closes it.
void terrainshot_close();
// Clears the board's back buffer to the haze and draws the terrain.
void terrainshot_render(const terrainshot_camera &camera, const terrainshot_view &view);
// The back buffer's 640 x 480 pixels, 0x00RRGGBB.
std::vector<uint32_t> terrainshot_pixels();
// Shows the back buffer and writes what the window would show to a PNG.
bool terrainshot_save_png(const std::string &path);
// The clear colour of terrainshot_render.
uint32_t terrainshot_haze();

// Three fixed cameras of a zone: low over its first airfield down the
// runway, mid-height over the hills, and high looking steeply down.
std::vector<terrainshot_camera> terrainshot_cameras(int zone_index);

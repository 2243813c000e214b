// The planner map's three layers (ground, overlay, waypoints), each drawn
// into its own display-sized bitmap by its own cooperative thread, and the
// map object's drawing, which composes them into the map picture.
#pragma once
#include <atomic>
#include <cstdint>

// A layer's redraw state: idle, being drawn, requested.
enum : int32_t { MAP_LAYER_IDLE = 0, MAP_LAYER_DRAWING = 1, MAP_LAYER_REQUESTED = 2 };

// The overlay's colours and sizes.
enum : int32_t {
    MAP_GRID_COLOUR = 203,
    MAP_ROSE_COLOUR = 251,
    MAP_ILS_COLOUR = 1,
    MAP_NAME_COLOUR = 251,           // airfield names, light over the dark map, shadowed in colour 1
    MAP_NAME_CLEARANCE = 10,         // between an airfield's point and its name
    MAP_NAME_HEIGHT = 9,             // the 5 x 9 font's rows
    MAP_ALLIED_COLOUR = 205,
    MAP_ENEMY_COLOUR = 206,
    MAP_TRACK_COLOUR = 245,
    MAP_GROUND_FILL = 0x12345678,    // the placeholder pattern of a ground layer not drawn yet
    MAP_GRID_FINE_SCALE = 41994,     // the 1 km grid shows below this scale
    MAP_GRID_FINE = 839895,          // 1 km
    MAP_GRID_COARSE = 8398950,       // 10 km
    MAP_TINT_STEP = 2048000,         // tint radius per sector of distance to the front
    MAP_TINT_OFFSET = 0x100000,      // the four discs' centres from the sector's centre
    MAP_AAA_RADIUS = 3110912,        // 2 nm
    MAP_SAM_RADIUS = 7777280,        // 5 nm
    MAP_RECON_HALF = 256000,         // 1,000 ft
    MAP_POINT_HALF = 51200,          // 200 ft
    MAP_ILS_FAN_LENGTH = 0x11cd000,  // 12 nm
    MAP_WAYPOINT_SETTLE_TICKS = 20,  // a burst of waypoint requests gives one redraw
    MAP_LAYER_PERIOD = 1000,
};

// The request words (the threads wait on them) and the done flags the
// map's drawing consumes.
extern std::atomic<int32_t> map_ground_state, map_overlay_state, map_waypoint_state;
extern std::atomic<int32_t> map_ground_done, map_overlay_done, map_waypoint_done;
extern std::atomic<int32_t> map_ground_yield_first, map_picture_fresh;

// Redraw requests.
void map_redraw_ground();
void map_redraw_overlay();
void map_redraw();
void map_redraw_all();
// 1 while any layer has a redraw pending or running.
int32_t map_layers_busy();

void map_ground_draw_thread();
void map_overlay_draw_thread();
void map_waypoint_draw_thread();

// The EV_DRAW work of the map object.
void map_draw_event();

// Overlay painters, through the current 2D view into the current screen.
void map_draw_grid();
void map_draw_compass_rose();
void map_draw_ils_fans();
void map_draw_airfield_names();
void map_cell_tint_allied(int32_t sector_x, int32_t sector_y);
void map_cell_tint_enemy(int32_t sector_x, int32_t sector_y);
void map_draw_cell_symbols(int32_t sector_x, int32_t sector_y);
// The airfield's beacon slot in use (the runway nearest the wind), or -1
// when its first slot is empty.
int32_t map_runway_in_use(int32_t airfield);
// One overlay pass over the sectors; 0 when a new request abandoned it.
int32_t map_overlay_pass(int32_t second);

// Planner units.
int32_t map_world_to_metres(int32_t world);
int32_t map_metres_to_world(int32_t metres);

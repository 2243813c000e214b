// The front door of the 3D world renderer: loading a world from a set-up
// record, resetting the effect pools, advancing the effects by the frame
// time, and rendering one frame from a camera: sky, far terrain, near
// terrain with its features and ground objects, clouds and heavenly bodies,
// ground marks and effects, the simulator's frame hook, mobile objects, then
// the back-to-front flush of the depth list. A reduced frame serves the
// sensor pictures of the cockpit displays. Everything runs on the calling
// cooperative thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "library/3dvisual/view.h"

struct gndobj_entry;

enum : int32_t {
    WORLD3D_BUILD_PALETTES = 0x01, // build the 3D palettes
    WORLD3D_LOAD_DATA = 0x02,      // load terrain, features, shapes, ground objects, star map
};

constexpr int WORLD3D_FOLDER_SIZE = 100;

// The world set-up record; the caller owns it. Only the low byte of the
// flags is tested. The folders end in a backslash ("3DDATA\", "KOREA.WZ\")
// and must end with a zero within their 100 characters.
struct world3d_setup {
    int32_t flags;
    char shapes_folder[WORLD3D_FOLDER_SIZE]; // shapes, 3D palette, sky gradients, effect bitmaps
    char world_folder[WORLD3D_FOLDER_SIZE];  // terrain, features, ground objects, star map, fog, glass
    void **mission_layer; // 64 x 64 ground-object cell lists of the mission, or null
};

// The record last given to world3d_load, which the loaders read.
extern const world3d_setup *world3d_current_setup;

// Joins a folder of the current set-up record and a file name into out (at
// most out_size bytes, always ended). A folder without its zero within its
// 100 characters is fatal.
char *world3d_shapes_path(char *out, size_t out_size, const char *name);
char *world3d_world_path(char *out, size_t out_size, const char *name);

// The hooks: the frame hook runs once per frame after the effects are listed
// and before the mobile objects; the object hook runs before a rotating
// shape is drawn, with the instance and the level-of-detail steps taken.
using world3d_frame_hook_routine = void (*)();
using world3d_object_hook_routine = void (*)(obj_instance *instance, int32_t lod_steps);
extern world3d_frame_hook_routine world3d_frame_hook;
extern world3d_object_hook_routine world3d_object_hook;
void world3d_set_frame_hook(world3d_frame_hook_routine hook);
void world3d_set_object_hook(world3d_object_hook_routine hook);

// The effects time step: seconds as a 1.31 fraction, and the same in ticks
// of 1/200 s rounded to nearest.
extern int32_t world3d_dt;
extern int32_t world3d_dt_ticks;

// The settings of sensor and object pictures (the defaults with view type 2
// and flags 2).
extern view_settings view3d_picture_settings;

// What the frame is working on: the tile whose terrain, features and ground
// objects are listed (its corner in view coordinates, unscaled, and the far
// mark of tiles more than 3 from the camera's), the super cell whose super
// features are drawn, and the cell whose ground or mobile objects are listed.
struct world3d_place_record {
    int32_t x, z;
    int32_t far;
    int32_t corner[3];
};
extern world3d_place_record world3d_tile;
extern world3d_place_record world3d_supercell;
struct world3d_cell_record {
    int32_t x, z;
};
extern world3d_cell_record world3d_cell;

// Loads or reloads the world: the data by the record's flags, an empty
// mobile grid, empty effect pools, the default settings, no hooks.
void world3d_load(const world3d_setup *setup);
// Ends a flight's use of the world: hooks, effect pools, palette effects.
void world3d_free();
// Test processes only (the program loads a world for each flight and never
// drops it): no set-up record, flat empty ground with no features, ground
// objects, stars or shapes, an empty mobile grid, no effects or marks, no
// hooks, the default settings.
void world3d_reset();
// Stores the time step (1.31 seconds) and ages the effects.
void world3d_tick_effects(int32_t dt);

// One frame from the camera into the current 3D viewport.
void world3d_render(const camera3d *camera);
// The reduced frame: no palette update, no frame hook, no ground marks,
// smoke, haze or fragments.
void world3d_render_basic(const camera3d *camera);
// A sensor picture: the viewport cleared to colour 2 and the caller's
// settings applied with terrain detail 1, object level 2, no clouds and no
// shadows, then the reduced frame.
void world3d_render_with_settings(const camera3d *camera, const view_settings *settings);
// An object picture: the viewport cleared to colour 0xD0, the caller's sun
// and darkness applied, one instance drawn.
void world3d_render_object(const camera3d *camera, obj_instance *instance, const view_settings *settings);
// The same for one ground-object entry of the cell (cell x, cell z).
void world3d_render_ground_object(const camera3d *camera, const gndobj_entry *entry, int32_t cell_x,
                                  int32_t cell_z, const view_settings *settings);

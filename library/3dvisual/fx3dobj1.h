// The shape database and object drawing: shapes of "3DOBJS.BIN" drawn from
// object instances with levels of detail, visibility, lighting and children.
#pragma once
#include <cstdint>

struct obj_instance;

// Set when the light tables of the fixed-axis shapes must be recomputed
// (after a load); the relight clears it.
extern int32_t obj3d_relight_pending;

// Loads the shape database from the shapes folder (once per run).
void obj3d_load_shapes();
// 1 when the shape lies flat on the ground (its box's altitude maximum is 0):
// the depth list draws such ground objects first.
int32_t obj3d_shape_is_flat(int32_t shape);
// Recomputes the stored light tables of the fixed-axis shapes from
// view3d_sun_vector and clears obj3d_relight_pending.
void obj3d_relight_fixed_shapes();
// Draws one instance with the camera, viewport and settings of the frame.
void obj3d_draw(obj_instance *instance);

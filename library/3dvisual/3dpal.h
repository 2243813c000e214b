// The 3D palettes and colour remaps: the 3D share of the palette, the shade
// ramps, sky gradients, fog colours, the glass table, the remaps of normal
// and sensor pictures and the five palette effects the frame drives from the
// view settings.
#pragma once
#include <cstdint>

// The sun-glare level (0..0x7FFFFFFF) that the sun drawing sets and the next
// frame update consumes.
extern int32_t pal3d_sun_glare;

// Builds the 3D palettes from the current world set-up.
void pal3d_build();
// The active remap: the sensor remap in view type 2, else the identity.
void pal3d_select_remap();
// Per-frame effect levels and colours (the caller uploads the palette).
void pal3d_frame_update();
// The levels of the renderer's palette effects become 0 (flight end).
void pal3d_effects_off();

// The 3D palettes and colour remaps: the 3D share of the palette (the base
// colours, the shade ramps of the software renderer, the sky gradient in
// entries 155-167 and the fog colours in 135-154), the glass table, the
// remaps of normal and sensor pictures, and five palette effects that the
// frame drives from the view settings: the sensor tint, darkness, sun glare,
// a fade of colour 255 for the simulator, and the cloud and fog fade.
#pragma once
#include <cstdint>

#include "library/graphics/palette.h"

enum : int32_t {
    PAL3D_SKY_FIRST = 155,
    PAL3D_SKY_COUNT = 13,
    PAL3D_FOG_FIRST = 135,
    PAL3D_FOG_COUNT = 20,
    PAL3D_SENSOR_GREY_FIRST = 208, // the sixteen greys of sensor pictures
};

enum : int32_t { PAL3D_GRADIENT_CLEAR = 0, PAL3D_GRADIENT_OVERCAST = 1, PAL3D_GRADIENT_ABOVE = 2 };

// "CLEAR.RGB", "OVERCAST.RGB" and "ABOVE.RGB": 13 triples each for 155-167.
extern uint8_t pal3d_sky_gradients[3][PAL3D_SKY_COUNT * 3];
// "FOG.RGB" and "FOGDULL.RGB": 20 triples each for 135-154.
extern uint8_t pal3d_fog_colours[2][PAL3D_FOG_COUNT * 3];
// "GLASS.CMP", patched: 155 keeps 155, 156..167 step down one, 224..255 keep
// their own number. The glass faces and the UI's dimmed objects remap
// through it. Until the first build every colour maps to itself.
extern uint8_t pal3d_glass_table[256];
// The colours of feature lines: all 2 but 11 -> 202, 111 and 127 -> 200.
extern uint8_t pal3d_line_colours[256];
extern uint8_t pal3d_identity_remap[256];
// Every colour onto one of the greys 208-223 (also read by the sensor pages).
extern uint8_t pal3d_sensor_remap[256];
// The active remap the renderer's drawers apply.
extern uint8_t pal3d_remap[256];

// A colour word with each of its four bytes through the active remap.
inline uint32_t pal3d_remap_word(uint32_t word)
{
    return (uint32_t)pal3d_remap[word & 255] | (uint32_t)pal3d_remap[word >> 8 & 255] << 8 |
           (uint32_t)pal3d_remap[word >> 16 & 255] << 16 | (uint32_t)pal3d_remap[word >> 24 & 255] << 24;
}

// The sun-glare level (0..0x7FFFFFFF) that the sun drawing sets and the next
// frame update consumes.
extern int32_t pal3d_sun_glare;

// The five effects, created by the first build and then reused.
extern palette_effect *pal3d_sensor_tint;
extern palette_effect *pal3d_darkness_fade;
extern palette_effect *pal3d_glare_fade;
extern palette_effect *pal3d_colour255_fade;
extern palette_effect *pal3d_cloud_fade;

// Builds the 3D palettes from the current world set-up.
void pal3d_build();
// Entries 135-154 (set, not applied) from "FOG.RGB" when the renderer's
// cloud mode is 0, else from "FOGDULL.RGB": the build's last step, and the
// flight's weather when it changes the cloud mode after the build.
void pal3d_select_fog_colours();
// Per-frame effect levels and colours (the caller uploads the palette).
void pal3d_frame_update();
// The gradient for the sky state and settings; entries 155-167 are set
// (not applied) when it differs from the current one.
void pal3d_select_sky_gradient();
// The active remap: the sensor remap in view type 2, else the identity
// (copied only when the choice changed).
void pal3d_select_remap();
// The levels of the renderer's palette effects become 0 (flight end).
void pal3d_effects_off();
// Test processes only (with world3d_reset, before gfx_reset): the
// renderer's palette effects freed and its tables as at start.
void pal3d_reset();
// The working palette's r, g, b of the colour times ((word >> 23) & 0xFF) / 255.
void pal3d_colour_rgb(int32_t colour, int32_t word, float *rgb);
// Entries k = 0..15 of a zone-override ramp become start + k (end - start) /
// 16 per component: the first ramp (83-98) when which < 0, the second
// (99-114) when which > 0, both when 0; then the palette is updated.
void pal3d_set_ramps(int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1, int32_t which);

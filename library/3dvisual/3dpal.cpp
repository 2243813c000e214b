/*
 * Builds the 3D share of the palette and the colour tables that go with it, then drives palette
 * effects from the view settings each frame. pal3d_build must run first: it loads the base colours
 * and tables and creates the five effects once, and later builds reuse them. After that,
 * pal3d_frame_update, pal3d_select_remap and the fog and sky selectors act on that state. The two
 * selectors cache their last choice in pal3d_current_gradient and pal3d_remap_choice, so they only
 * write when the choice changes. pal3d_reset frees the effects and sets both caches back to -1,
 * which forces the next selection to write again.
 */
#include "library/3dvisual/3dpal.h"

#include <algorithm>
#include <cstring>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/worldfile.h"
#include "library/graphics/colour.h"

namespace {
const char PAL3D_PATH[] = "\\library\\3dvisual\\3dpal";

// Size of the buffer that world3d_shapes_path and world3d_world_path fill with a file path.
constexpr int32_t PATH_SIZE = 160;
constexpr int32_t PALETTE_OBJECT_COLOURS = 224; // "3DPAL.RGB": entries 0-223
constexpr int32_t FIXED_ENTRY = 203;
constexpr uint8_t FIXED_ENTRY_RGB[3] = {0x40, 0x40, 0x80};

// The object colour groups: first colour and count.
struct colour_group {
    int32_t first, count;
};
// Each group becomes one shade ramp. Colour first+k-1 gets position k relative to first, so {5,
// 11} puts colours 5..15 at positions 1..11 of the ramp based at 5.
constexpr colour_group object_groups[] = {{2, 2}, {5, 11}, {17, 11}, {29, 11}, {41, 7}, {49, 7}, {57, 6}, {64, 6}};

// Entry 155 forms its own ramp at position 0. Entries 156..166 form one ramp based at 156, at
// positions 1..11.
constexpr int32_t SKY_ROW_CONSTANT = 155;
constexpr int32_t SKY_ROW_FIRST = 156, SKY_ROW_COUNT = 11;
constexpr int32_t GLASS_FIXED = 155;
constexpr int32_t GLASS_STEP_FIRST = 156, GLASS_STEP_LAST = 167;
constexpr int32_t GLASS_OWN_FIRST = 224;

constexpr uint8_t LINE_COLOUR_DEFAULT = 2;
constexpr int32_t LINE_ROAD = 11, LINE_ROAD_COLOUR = 202;
constexpr int32_t LINE_PALE_1 = 111, LINE_PALE_2 = 127, LINE_PALE_COLOUR = 200;

constexpr uint8_t SENSOR_GREY_DEFAULT = 208;
constexpr int32_t SENSOR_LAST_COLOUR = 191;
// Luminance weights scaled by 2^31. pal3d_build_sensor_remap adds 2^30 and shifts right by 31,
// which rounds the weighted sum to an integer.
constexpr int32_t LUMINANCE_R = 0x26666666, LUMINANCE_G = 0x4B851EB7, LUMINANCE_B = 0x0E147AE1;

// The effects: order key, first colour, count, kind.
constexpr int32_t TINT_KEY = 4000, DARKNESS_KEY = 3000, GLARE_KEY = 2000, COLOUR255_KEY = 3000, CLOUD_KEY = 1000;
constexpr int32_t EFFECT_FIRST = 2, EFFECT_COUNT = 190; // colours 2-191
constexpr int32_t DARKNESS_COUNT = 166;                 // colours 2-167
constexpr int32_t GLARE_R = 255, GLARE_G = 255, GLARE_B = 215;
constexpr int32_t CLOUD_GREY = 187, CLOUD_WHITE = 255;
constexpr int32_t DARKNESS_MOST = 1964947537; // 0.915 of full night

// Cloud fade bands: the last 512 ft below the base and above the top, the
// last 256 ft below the top inside the layer.
constexpr int32_t FADE_BAND = 0x20000, FADE_INSIDE_BAND = 0x10000;
// The greatest effect level: the cloud fade at full strength.
constexpr int32_t LEVEL_FULL = 0x7FFFFFFF;
// Fog levels never drop below these floors, so fog still tints the picture when the camera is far
// below the base.
constexpr int32_t FOG_FLOOR = 0x20000000, DENSE_FOG_FLOOR = 0x30000000;

// -1 means no choice has been made yet, so the next select always writes.
int32_t pal3d_current_gradient = -1;
int32_t pal3d_remap_choice = -1;

// The glass table before a world's: every colour itself.
void glass_identity()
{
    for (int i = 0; i < 256; i++)
        pal3d_glass_table[i] = (uint8_t)i;
}

// The static instance below fills the glass table with the identity before any build runs.
struct glass_initial {
    glass_initial() { glass_identity(); }
};

// Builds the path in the shapes folder or the world folder, then loads exactly length bytes into
// buffer. The caller's line number is passed on with PAL3D_PATH.
void pal3d_load(const char *name, uint8_t *buffer, int32_t length, bool shapes_folder, int line)
{
    char path[PATH_SIZE];
    if (shapes_folder)
        world3d_shapes_path(path, sizeof path, name);
    else
        world3d_world_path(path, sizeof path, name);
    world3d_load_fixed(path, buffer, length, PAL3D_PATH, line);
}

// The patches of the glass table: the sky colours step down one (155
// stays), the cockpit colours 224-255 stay themselves, so the UI's dim,
// which remaps through this table, leaves the UI colours 246-252 as they are.
void pal3d_patch_glass()
{
    pal3d_glass_table[GLASS_FIXED] = GLASS_FIXED;
    // For example, colour 160 maps to 159 and 156 maps to 155.
    for (int32_t c = GLASS_STEP_FIRST; c <= GLASS_STEP_LAST; c++)
        pal3d_glass_table[c] = (uint8_t)(c - 1);
    for (int32_t c = GLASS_OWN_FIRST; c < 256; c++)
        pal3d_glass_table[c] = (uint8_t)c;
}

// Maps each colour to one of sixteen greys from 208 upward. Colours outside 2..191 stay at 208.
// The luminance comes from palette_shadow, so the sensor remap must be built after the palette
// load.
void pal3d_build_sensor_remap()
{
    for (int i = 0; i < 256; i++)
        pal3d_sensor_remap[i] = SENSOR_GREY_DEFAULT;
    for (int i = EFFECT_FIRST; i <= SENSOR_LAST_COLOUR; i++) {
        const uint8_t *c = palette_shadow[i];
        const int64_t sum = (int64_t)c[0] * LUMINANCE_R + (int64_t)c[1] * LUMINANCE_G + (int64_t)c[2] * LUMINANCE_B;
        const int32_t luminance = (int32_t)((sum + ((int64_t)1 << 30)) >> 31);
        // The offsets wrap in 8 bits before the clamp.
        uint32_t n;
        // The offset depends on the colour band. Colours up to 71 are brightened by 90 and raised
        // to at least 170, the sky band 155..168 loses 130, and colours from 169 lose 24. For
        // example, luminance 50 at colour 160 gives (50-130)&255 = 176, which maps to 208 + 144/12
        // = 220.
        if (i <= 71)
            n = std::max<uint32_t>((uint32_t)(luminance + 90) & 255, 170);
        else if (i >= 155 && i <= 168)
            n = (uint32_t)(luminance - 130) & 255;
        else if (i >= 169)
            n = (uint32_t)(luminance - 24) & 255;
        else
            n = (uint32_t)luminance & 255;
        // After the clamp, (n - 32) / 12 lies in 0..15. For example, n = 32 gives grey 208 and n =
        // 223 gives 208 + 15 = 223.
        n = std::clamp<uint32_t>(n, 32, 223);
        pal3d_sensor_remap[i] = (uint8_t)(PAL3D_SENSOR_GREY_FIRST + (n - 32) / 12);
    }
}

// Returns an existing effect unchanged, so a rebuild keeps the same effect objects. Only a null
// pointer creates a new effect and sets its kind.
palette_effect *pal3d_effect(palette_effect *existing, int32_t mode, int32_t key, int32_t first, int32_t count,
                             int32_t r, int32_t g, int32_t b, int32_t kind)
{
    if (existing != nullptr)
        return existing;
    palette_effect *e = palette_effect_new(mode, key, first, count, 0, r, g, b);
    palette_effect_set_kind(e, kind);
    return e;
}

// Tolerates null, because pal3d_reset leaves the effects null until the next build.
void pal3d_set_level(palette_effect *effect, int32_t level)
{
    if (effect != nullptr)
        palette_effect_set_level(effect, level, 0);
}

// The level rises linearly as d falls below band and is 0 once d reaches band. With band 0x20000
// and shift 14, d = 0x10000 gives 0xFFFF<<14 = 0x3FFFC000, and d = 0 gives 0x7FFFC000.
int32_t pal3d_band_level(int64_t d, int32_t band, int shift)
{
    return d < band ? (int32_t)(((int64_t)band - 1 - d) << shift) : 0;
}

void pal3d_cloud_fade_update()
{
    const view_settings &s = view3d_settings;
    if (pal3d_cloud_fade == nullptr)
        return;
    // With no cloud flag and a clear cloud mode, the fade is held at 0.
    if (!(s.flags & VIEW_CLOUDS) && s.cloud_mode == CLOUD_CLEAR) {
        palette_effect_set_level(pal3d_cloud_fade, 0, 0);
        return;
    }
    const int64_t a = view3d_camera.altitude;
    int32_t colour, level;
    switch (view3d_sky_state) {
    // Grey, rising as the altitude nears the cloud base from below. Fog modes compress and lift
    // the level: in CLOUD_FOG a level of 0 becomes 0x20000000, and in CLOUD_FOG_DENSE it becomes
    // 0x30000000.
    case 0:
        colour = CLOUD_GREY;
        level = pal3d_band_level(s.cloud_base - a, FADE_BAND, 14);
        if (s.cloud_mode == CLOUD_FOG)
            level = level / 2 + FOG_FLOOR;
        else if (s.cloud_mode == CLOUD_FOG_DENSE)
            level = level / 8 + DENSE_FOG_FLOOR;
        break;
    case 1: {
        // Full grey deeper than FADE_INSIDE_BAND below the top. Within that band the colour
        // switches to white and fades out toward the top: shift 15 makes d = 0 give 0xFFFF<<15 =
        // 0x7FFF8000.
        const int64_t d = s.cloud_top - a;
        if (d >= FADE_INSIDE_BAND) {
            colour = CLOUD_GREY;
            level = LEVEL_FULL;
        } else {
            colour = CLOUD_WHITE;
            level = pal3d_band_level(d, FADE_INSIDE_BAND, 15);
        }
        break;
    }
    // White, fading as the altitude climbs above the cloud top.
    default:
        colour = CLOUD_WHITE;
        level = pal3d_band_level(a - s.cloud_top, FADE_BAND, 14);
        break;
    }
    palette_effect_set_colour(pal3d_cloud_fade, colour, colour, colour, 0);
    palette_effect_set_level(pal3d_cloud_fade, level, 0);
}
} // namespace

uint8_t pal3d_sky_gradients[3][PAL3D_SKY_COUNT * 3];
uint8_t pal3d_fog_colours[2][PAL3D_FOG_COUNT * 3];
uint8_t pal3d_glass_table[256];
uint8_t pal3d_line_colours[256];
uint8_t pal3d_identity_remap[256];
uint8_t pal3d_sensor_remap[256];
uint8_t pal3d_remap[256];
int32_t pal3d_sun_glare;
palette_effect *pal3d_sensor_tint;
palette_effect *pal3d_darkness_fade;
palette_effect *pal3d_glare_fade;
palette_effect *pal3d_colour255_fade;
palette_effect *pal3d_cloud_fade;

namespace {
glass_initial the_glass_initial;
}

// The order of steps matters. The 3DPAL.RGB load fills entries 0..223 before entry 203 is replaced
// in palette_shadow. The glass patch must follow its load, because the load overwrites all 256
// entries. The sensor remap reads the loaded palette.
void pal3d_build()
{
    char path[PATH_SIZE];
    palette_load(world3d_shapes_path(path, sizeof path, "3DPAL.RGB"), 0, PALETTE_OBJECT_COLOURS, 0);
    std::memcpy(palette_shadow[FIXED_ENTRY], FIXED_ENTRY_RGB, 3);

    for (const colour_group &g : object_groups)
        for (int32_t k = 1; k <= g.count; k++)
            shade_ramp_set(g.first + k - 1, g.first, k);

    pal3d_load("CLEAR.RGB", pal3d_sky_gradients[PAL3D_GRADIENT_CLEAR], PAL3D_SKY_COUNT * 3, true, 196);
    pal3d_load("OVERCAST.RGB", pal3d_sky_gradients[PAL3D_GRADIENT_OVERCAST], PAL3D_SKY_COUNT * 3, true, 199);
    pal3d_load("ABOVE.RGB", pal3d_sky_gradients[PAL3D_GRADIENT_ABOVE], PAL3D_SKY_COUNT * 3, true, 202);
    pal3d_load("FOG.RGB", pal3d_fog_colours[0], PAL3D_FOG_COUNT * 3, false, 205);
    pal3d_load("FOGDULL.RGB", pal3d_fog_colours[1], PAL3D_FOG_COUNT * 3, false, 208);
    // The gradient tables were just reloaded, so the cache is cleared. The next
    // pal3d_select_sky_gradient then writes entries 155..167 even if its choice has not changed.
    pal3d_current_gradient = -1;

    shade_ramp_set(SKY_ROW_CONSTANT, SKY_ROW_CONSTANT, 0);
    for (int32_t k = 1; k <= SKY_ROW_COUNT; k++)
        shade_ramp_set(SKY_ROW_FIRST + k - 1, SKY_ROW_FIRST, k);

    terrain_build_palette();

    pal3d_load("GLASS.CMP", pal3d_glass_table, 256, false, 242);
    pal3d_patch_glass();

    std::memset(pal3d_line_colours, LINE_COLOUR_DEFAULT, sizeof pal3d_line_colours);
    pal3d_line_colours[LINE_ROAD] = LINE_ROAD_COLOUR;
    pal3d_line_colours[LINE_PALE_1] = LINE_PALE_COLOUR;
    pal3d_line_colours[LINE_PALE_2] = LINE_PALE_COLOUR;
    for (int i = 0; i < 256; i++)
        pal3d_identity_remap[i] = (uint8_t)i;

    pal3d_build_sensor_remap();

    // Each effect is created with its order key and colour range. The tint and glare cover colours
    // 2..191, the darkness covers 2..167, and one effect covers colour 255 alone.
    pal3d_sensor_tint = pal3d_effect(pal3d_sensor_tint, 1, TINT_KEY, EFFECT_FIRST, EFFECT_COUNT, 0, 1, 1, 1);
    pal3d_darkness_fade = pal3d_effect(pal3d_darkness_fade, 0, DARKNESS_KEY, EFFECT_FIRST, DARKNESS_COUNT, 0, 0, 0, 2);
    pal3d_glare_fade =
        pal3d_effect(pal3d_glare_fade, 0, GLARE_KEY, EFFECT_FIRST, EFFECT_COUNT, GLARE_R, GLARE_G, GLARE_B, 3);
    pal3d_colour255_fade = pal3d_effect(pal3d_colour255_fade, 0, COLOUR255_KEY, 255, 1, 0, 0, 0, 4);
    pal3d_cloud_fade =
        pal3d_effect(pal3d_cloud_fade, 0, CLOUD_KEY, EFFECT_FIRST, EFFECT_COUNT, CLOUD_GREY, CLOUD_GREY, CLOUD_GREY, 5);

    pal3d_select_fog_colours();
}

void pal3d_select_fog_colours()
{
    // Index 0 (FOG.RGB) is used only in the clear cloud mode. Every other mode uses FOGDULL.RGB.
    palette_set_entries(pal3d_fog_colours[view3d_settings.cloud_mode == CLOUD_CLEAR ? 0 : 1], PAL3D_FOG_FIRST,
                        PAL3D_FOG_COUNT, 0);
}

void pal3d_select_sky_gradient()
{
    const view_settings &s = view3d_settings;
    int32_t choice = PAL3D_GRADIENT_CLEAR;
    // When the sky state is 2 but there is no cloud flag and the mode is not CLOUD_LAYER, neither
    // branch applies and the clear gradient is kept. For example, CLOUD_FOG in state 2 selects
    // clear.
    if (s.cloud_mode != CLOUD_CLEAR && view3d_sky_state != 2)
        choice = PAL3D_GRADIENT_OVERCAST;
    if (view3d_sky_state == 2 && ((s.flags & VIEW_CLOUDS) || s.cloud_mode == CLOUD_LAYER))
        choice = PAL3D_GRADIENT_ABOVE;
    if (choice == pal3d_current_gradient)
        return;
    pal3d_current_gradient = choice;
    palette_set_entries(pal3d_sky_gradients[choice], PAL3D_SKY_FIRST, PAL3D_SKY_COUNT, 0);
}

void pal3d_frame_update()
{
    const view_settings &s = view3d_settings;
    pal3d_select_sky_gradient();
    // The sensor tint is on only in the sensor view. Darkness is suppressed there and whenever the
    // setting is negative, and is otherwise capped at DARKNESS_MOST.
    pal3d_set_level(pal3d_sensor_tint, s.view_type == VIEW_TYPE_SENSOR ? 1 : 0);
    int32_t darkness = 0;
    if (s.view_type != VIEW_TYPE_SENSOR && s.darkness >= 0)
        darkness = std::min(s.darkness, DARKNESS_MOST);
    pal3d_set_level(pal3d_darkness_fade, darkness);
    pal3d_set_level(pal3d_glare_fade, pal3d_sun_glare);
    // The glare is used once and then cleared, so a frame in which the sun drawing sets nothing
    // gets no glare.
    pal3d_sun_glare = 0;
    pal3d_cloud_fade_update();
}

void pal3d_select_remap()
{
    // The reduced view type selects the sensor remap. Any other view type selects the identity
    // remap.
    const int32_t choice = view3d_settings.view_type == VIEW_TYPE_REDUCED ? 1 : 0;
    if (choice == pal3d_remap_choice)
        return;
    pal3d_remap_choice = choice;
    std::memcpy(pal3d_remap, choice ? pal3d_sensor_remap : pal3d_identity_remap, sizeof pal3d_remap);
}

// Only the levels change. The effects stay allocated for the next flight.
void pal3d_effects_off()
{
    pal3d_set_level(pal3d_sensor_tint, 0);
    pal3d_set_level(pal3d_darkness_fade, 0);
    pal3d_set_level(pal3d_colour255_fade, 0);
    pal3d_set_level(pal3d_glare_fade, 0);
    pal3d_set_level(pal3d_cloud_fade, 0);
}

void pal3d_colour_rgb(int32_t colour, int32_t word, float *rgb)
{
    // Bits 23..30 of word give the scale: 0xFF gives the full colour and 0x80 gives about half.
    // The colour index is masked to 0..255.
    const float scale = (float)((word >> 23) & 0xFF) / 255.0f;
    const uint8_t *c = palette_working[colour & 255];
    for (int k = 0; k < 3; k++)
        rgb[k] = (float)c[k] * scale;
}

void pal3d_set_ramps(int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1, int32_t which)
{
    // Each of the two ramps takes half of the zone overrides. With which < 0 only the first ramp
    // is written, with which > 0 only the second, and with 0 both.
    constexpr int32_t RAMP = PALETTE_ZONE_COUNT / 2;
    const int32_t start[3] = {r0, g0, b0}, end[3] = {r1, g1, b1};
    for (int32_t ramp = 0; ramp < 2; ramp++) {
        if ((ramp == 0 && which > 0) || (ramp == 1 && which < 0))
            continue;
        // The step is divided by 16, so with a start of 0 and an end of 160 entry k = 8 gets 80.
        // The end value itself is reached only at k = 16.
        for (int32_t k = 0; k < RAMP; k++)
            for (int c = 0; c < 3; c++)
                palette_zone_override[ramp * RAMP + k][c] =
                    (uint8_t)(int32_t)((float)start[c] + (float)k * (float)(end[c] - start[c]) / 16.0f);
    }
    // Marks the palette dirty before the update so the changed zone overrides are sent.
    palette_dirty = 1;
    palette_update();
}

// Frees each effect that exists and nulls its pointer. The glass table goes back to the identity
// and the other tables are zeroed. Both caches return to -1, so the next selection writes again.
void pal3d_reset()
{
    for (palette_effect **effect :
         {&pal3d_sensor_tint, &pal3d_darkness_fade, &pal3d_glare_fade, &pal3d_colour255_fade, &pal3d_cloud_fade}) {
        if (*effect != nullptr)
            palette_effect_free(*effect);
        *effect = nullptr;
    }
    std::memset(pal3d_sky_gradients, 0, sizeof pal3d_sky_gradients);
    std::memset(pal3d_fog_colours, 0, sizeof pal3d_fog_colours);
    glass_identity();
    std::memset(pal3d_line_colours, 0, sizeof pal3d_line_colours);
    std::memset(pal3d_identity_remap, 0, sizeof pal3d_identity_remap);
    std::memset(pal3d_sensor_remap, 0, sizeof pal3d_sensor_remap);
    std::memset(pal3d_remap, 0, sizeof pal3d_remap);
    pal3d_sun_glare = 0;
    pal3d_current_gradient = -1;
    pal3d_remap_choice = -1;
}

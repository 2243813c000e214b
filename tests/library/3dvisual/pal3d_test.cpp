/*
 * Checks the 3D palette: what a build fills from a zone's files, how the per-frame update sets
 * fade and tint levels, how the zone override ramps fill, and that short input files end the
 * program. Each build first enters a temp directory and loads a world, either a sample zone or
 * test_world_files written there. It then resets view3d_settings to the defaults, since
 * pal3d_build reads them. Frame tests set view3d_settings, the camera's altitude and
 * view3d_sky_state by hand before each pal3d_frame_update, then read the effects' levels and
 * colours back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "support/tempdir.h"
#include "world_fixture.h"

using testing::ExitedWithCode;

namespace {

// A grey of luminance g: the three weights sum to one, so (g, g, g) has
// luminance g.
void set_grey(std::vector<uint8_t> &pal3d, int index, uint8_t g)
{
    pal3d[index * 3] = pal3d[index * 3 + 1] = pal3d[index * 3 + 2] = g;
}

void build_sample(const char *zone)
{
    test_enter_temp_dir();
    use_sample_cd();
    test_world(zone);
    view3d_settings = view3d_default_settings;
    pal3d_build();
}

} // namespace

TEST(Pal3dBuild, TheSampleZoneFillsThePaletteRampsAndTables)
{
    build_sample("ISRAEL.WZ\\");
    const std::vector<uint8_t> terrain = sample_file("israel.wz/TERRAIN.RGB");
    const std::vector<uint8_t> fog = sample_file("israel.wz/FOG.RGB");
    const std::vector<uint8_t> glass = sample_file("israel.wz/GLASS.CMP");
    const std::vector<uint8_t> shapes = sample_file("3DDATA/3DPAL.RGB");
    // The byte counts give colour ranges: 192 terrain bytes from 71 are 64 colours, 71..134; 60
    // fog bytes are 135..154; the shape colours skip six bytes of their file and fill 2..70.
    EXPECT_EQ(std::memcmp(palette_shadow[71], terrain.data(), 192), 0);
    EXPECT_EQ(std::memcmp(palette_shadow[135], fog.data(), 60), 0);
    EXPECT_EQ(std::memcmp(palette_shadow[2], &shapes[6], 3 * 69), 0);
    EXPECT_EQ(palette_shadow[203][0], 0x40);
    EXPECT_EQ(palette_shadow[203][1], 0x40);
    EXPECT_EQ(palette_shadow[203][2], 0x80);

    // Object groups shade from their first colour up to the colour itself.
    EXPECT_EQ(shade_table[15 * 256 + 255], 15);
    EXPECT_EQ(shade_table[15 * 256 + 0], 5);
    // Colour 10 at half shade traces as 5 + 128 * 6 / 256 = 5 + 3 = 8.
    EXPECT_EQ(shade_table[10 * 256 + 128], 5 + 128 * 6 / 256);
    EXPECT_EQ(shade_table[69 * 256 + 255], 69);
    EXPECT_EQ(shade_table[3 * 256 + 0], 2);
    // The sky: 155 constant, 156..166 from 156.
    EXPECT_EQ(shade_table[155 * 256 + 200], 155);
    EXPECT_EQ(shade_table[166 * 256 + 255], 166);
    EXPECT_EQ(shade_table[166 * 256 + 0], 156);

    for (int c = 0; c < 256; c++) {
        // The glass table follows GLASS.CMP except for the sky and the top: 155 keeps itself, each
        // of 156..167 takes the colour below it, and 224 and up keep themselves.
        int expected = glass[c];
        if (c == 155)
            expected = 155;
        else if (c >= 156 && c <= 167)
            expected = c - 1;
        else if (c >= 224)
            expected = c;
        ASSERT_EQ(pal3d_glass_table[c], expected) << c;
        ASSERT_EQ(pal3d_identity_remap[c], c);
        ASSERT_EQ(pal3d_line_colours[c], c == 11 ? 202 : c == 111 || c == 127 ? 200 : 2) << c;
    }
    for (int c : {0, 1, 192, 230, 255})
        EXPECT_EQ(pal3d_sensor_remap[c], 208) << c;

    // The effects: created once, with their kinds, keys and colours.
    struct {
        palette_effect *effect;
        int32_t mode, key, first, count, kind;
    } effects[] = {
        {pal3d_sensor_tint, 1, 4000, 2, 190, 1},   {pal3d_darkness_fade, 0, 3000, 2, 166, 2},
        {pal3d_glare_fade, 0, 2000, 2, 190, 3},    {pal3d_colour255_fade, 0, 3000, 255, 1, 4},
        {pal3d_cloud_fade, 0, 1000, 2, 190, 5},
    };
    for (const auto &e : effects) {
        ASSERT_NE(e.effect, nullptr);
        EXPECT_EQ(e.effect->mode, e.mode);
        EXPECT_EQ(e.effect->order_key, e.key);
        EXPECT_EQ(e.effect->first, e.first);
        EXPECT_EQ(e.effect->count, e.count);
        EXPECT_EQ(e.effect->kind, e.kind);
        EXPECT_EQ(e.effect->level, 0);
    }
    // Effect colour components are held shifted left by 16, as with the cloud fade's red further
    // on.
    EXPECT_EQ(pal3d_glare_fade->b, 215 << 16);
    palette_effect *tint = pal3d_sensor_tint;
    // A second build keeps the same effect object, so effects are created only once.
    pal3d_build();
    EXPECT_EQ(pal3d_sensor_tint, tint);
}

TEST(Pal3dBuild, FogColoursFollowTheCloudMode)
{
    test_enter_temp_dir();
    test_world_files files;
    files.write();
    test_world("W\\", "S\\");
    view3d_settings = view3d_default_settings;
    view3d_settings.cloud_mode = CLOUD_FOG;
    // Each build reads cloud_mode afresh, so rebuilding after a change reloads the fog range from
    // the other file.
    pal3d_build();
    EXPECT_EQ(palette_shadow[135][0], 5); // "FOGDULL.RGB"
    view3d_settings.cloud_mode = CLOUD_CLEAR;
    pal3d_build();
    EXPECT_EQ(palette_shadow[154][2], 4); // "FOG.RGB"
}

// The sensor remap's offsets wrap in 8 bits before the clamp to 32..223.
TEST(Pal3dSensorRemap, OffsetsWrapInEightBitsBeforeTheClamp)
{
    test_enter_temp_dir();
    test_world_files files;
    struct {
        int index, luminance, grey;
    } cases[] = {
        {10, 60, 219},   // 2..71: 150 raised to 170
        {10, 100, 221},  // 190
        {10, 130, 223},  // 220
        {10, 166, 219},  // 256 wraps to 0, raised to 170
        {10, 200, 219},  // 290 wraps to 34, raised to 170
        {160, 100, 223}, // 155..168: -30 wraps to 226, held at 223
        {160, 130, 208}, // 0, raised to 32
        {160, 200, 211}, // 70
        {180, 10, 223},  // 169..191: -14 wraps to 242
        {180, 100, 211}, // 76
        {50, 0, 219},    // 2..71: 90, raised to 170
        {30, 255, 219},  // 345 wraps to 89
    };
    // Terrain colours come from "TERRAIN.RGB": colour 100 is its entry 29.
    files.terrain_rgb[29 * 3] = files.terrain_rgb[29 * 3 + 1] = files.terrain_rgb[29 * 3 + 2] = 20;
    // Entry 30 is colour 101; the value 250 there tests the top of the clamp, as 20 in entry 29
    // tests its bottom.
    files.terrain_rgb[30 * 3] = files.terrain_rgb[30 * 3 + 1] = files.terrain_rgb[30 * 3 + 2] = 250;
    files.write();
    test_world("W\\", "S\\");
    view3d_settings = view3d_default_settings;
    for (const auto &c : cases) {
        // Each case its own build: some share an index.
        test_world_files one = files;
        set_grey(one.pal3d, c.index, (uint8_t)c.luminance);
        one.write();
        pal3d_build();
        EXPECT_EQ(pal3d_sensor_remap[c.index], c.grey) << c.index << " " << c.luminance;
    }
    EXPECT_EQ(pal3d_sensor_remap[100], 208); // 20 held at 32
    EXPECT_EQ(pal3d_sensor_remap[101], 223); // 250 held at 223
    // A colour's own luminance: (255, 0, 0) weighs 0.3.
    test_world_files red = files;
    red.pal3d[120 * 3] = 255;
    red.pal3d[120 * 3 + 1] = red.pal3d[120 * 3 + 2] = 0;
    red.terrain_rgb[49 * 3] = 255; // colour 120
    red.terrain_rgb[49 * 3 + 1] = red.terrain_rgb[49 * 3 + 2] = 0;
    red.write();
    pal3d_build();
    // Red's luminance traces as 0.3 * 255 = 76.5, taken as 77, so the expected grey is 208 + 45 /
    // 12 = 211.
    EXPECT_EQ(pal3d_sensor_remap[120], 208 + (77 - 32) / 12);
}

// The cloud fade by the camera's height against the layer, with the sky
// state the camera gives.
TEST(Pal3dFrame, CloudFadeAroundTheLayer)
{
    build_sample("KOREA.WZ\\");
    view3d_settings.flags = VIEW_CLOUDS;
    const int32_t base = view3d_settings.cloud_base, top = view3d_settings.cloud_top;
    // Below the base the fade ramps in over the last 0x1FFFE units, and fog modes add a floor of
    // 0x20000000 (fog) or 0x30000000 (dense fog). Inside the layer the fade is full at colour 187
    // until 0xFFFF below the top, where the colour switches to 255 and the level ramps again.
    // Above the top it has fallen to 0 by 0x20000.
    struct {
        int32_t altitude, mode, sky_state, colour, level;
    } cases[] = {
        {base - 0x20000, CLOUD_CLEAR, 0, 187, 0},
        {base - 0x1FFFF, CLOUD_CLEAR, 0, 187, 0},
        {base - 0x1FFFE, CLOUD_CLEAR, 0, 187, 0x4000},
        {base - 0x10000, CLOUD_CLEAR, 0, 187, 0x3FFFC000},
        {base - 1, CLOUD_CLEAR, 0, 187, 0x7FFF8000},
        {base - 0x40000, CLOUD_FOG, 0, 187, 0x20000000},
        {base - 0x40000, CLOUD_FOG_DENSE, 0, 187, 0x30000000},
        {base - 1, CLOUD_FOG_DENSE, 0, 187, 0x0FFFF000 + 0x30000000},
        {base, CLOUD_CLEAR, 1, 187, 0x7FFFFFFF},
        {top - 0x10000, CLOUD_CLEAR, 1, 187, 0x7FFFFFFF},
        {top - 0xFFFF, CLOUD_CLEAR, 1, 255, 0},
        {top - 1, CLOUD_CLEAR, 1, 255, 0x7FFF0000},
        {top, CLOUD_CLEAR, 2, 255, 0x7FFFC000},
        {top + 0x20000, CLOUD_CLEAR, 2, 255, 0},
    };
    for (const auto &c : cases) {
        view3d_settings.cloud_mode = c.mode;
        view3d_camera.altitude = c.altitude;
        // The test sets the sky state itself, and the assert checks that each case's expected
        // state matches its altitude.
        view3d_sky_state = c.altitude < base ? 0 : c.altitude < top ? 1 : 2;
        ASSERT_EQ(view3d_sky_state, c.sky_state);
        pal3d_frame_update();
        EXPECT_EQ(pal3d_cloud_fade->level, c.level) << std::hex << c.altitude << " mode " << c.mode;
        EXPECT_EQ(pal3d_cloud_fade->r, c.colour << 16);
    }
    // Clouds off in clear weather: no fade.
    view3d_settings.flags = 0;
    view3d_settings.cloud_mode = CLOUD_CLEAR;
    view3d_camera.altitude = base - 1;
    view3d_sky_state = 0;
    pal3d_frame_update();
    EXPECT_EQ(pal3d_cloud_fade->level, 0);
}

TEST(Pal3dFrame, GradientDarknessTintAndGlare)
{
    build_sample("KOREA.WZ\\");
    struct {
        int32_t mode, flags, sky_state, gradient;
    } gradients[] = {
        {CLOUD_CLEAR, 0, 0, 0},         {CLOUD_LAYER, 0, 0, 1},         {CLOUD_FOG, 0, 1, 1},
        {CLOUD_FOG, 0, 2, 0},           {CLOUD_LAYER, 0, 2, 2},         {CLOUD_CLEAR, VIEW_CLOUDS, 2, 2},
        {CLOUD_CLEAR, VIEW_CLOUDS, 0, 0},
    };
    // The gradient is picked from mode, flags and sky state; the 39 bytes compared are the 13 sky
    // colours from 155.
    for (const auto &g : gradients) {
        view3d_settings.cloud_mode = g.mode;
        view3d_settings.flags = g.flags;
        view3d_sky_state = g.sky_state;
        pal3d_frame_update();
        EXPECT_EQ(std::memcmp(palette_shadow[155], pal3d_sky_gradients[g.gradient], 39), 0)
            << g.mode << " " << g.flags << " " << g.sky_state;
    }

    view3d_settings.darkness = 0x7FFFFFFF;
    view3d_settings.view_type = VIEW_TYPE_NORMAL;
    pal3d_sun_glare = 0x1234;
    pal3d_frame_update();
    // Full darkness maps to a level below 0x7FFFFFFF. The glare is moved into its fade and
    // pal3d_sun_glare is zeroed, so the glare must be set again for each frame.
    EXPECT_EQ(pal3d_darkness_fade->level, 1964947537); // never quite black
    EXPECT_EQ(pal3d_sensor_tint->level, 0);
    EXPECT_EQ(pal3d_glare_fade->level, 0x1234);
    EXPECT_EQ(pal3d_sun_glare, 0);
    view3d_settings.view_type = VIEW_TYPE_SENSOR;
    // The sensor view drops darkness and glare to 0 and turns the tint on at level 1.
    pal3d_frame_update();
    EXPECT_EQ(pal3d_darkness_fade->level, 0);
    EXPECT_EQ(pal3d_sensor_tint->level, 1);
    EXPECT_EQ(pal3d_glare_fade->level, 0);
    view3d_settings.view_type = VIEW_TYPE_NORMAL;
    view3d_settings.darkness = -5;
    pal3d_frame_update();
    EXPECT_EQ(pal3d_darkness_fade->level, 0);

    view3d_settings.view_type = VIEW_TYPE_REDUCED;
    // The reduced view draws through the sensor remap, while the sensor view itself uses the
    // identity remap.
    pal3d_select_remap();
    EXPECT_EQ(std::memcmp(pal3d_remap, pal3d_sensor_remap, 256), 0);
    view3d_settings.view_type = VIEW_TYPE_SENSOR;
    pal3d_select_remap();
    EXPECT_EQ(std::memcmp(pal3d_remap, pal3d_identity_remap, 256), 0);

    pal3d_colour255_fade->level = 77;
    // Turning effects off zeroes all five levels, including the one set by hand above.
    pal3d_effects_off();
    for (palette_effect *e : {pal3d_sensor_tint, pal3d_darkness_fade, pal3d_glare_fade, pal3d_colour255_fade,
                              pal3d_cloud_fade})
        EXPECT_EQ(e->level, 0);
}

TEST(Pal3dRamps, SetRampsFillsTheZoneOverrideByWhich)
{
    uint8_t before[32][3];
    std::memcpy(before, palette_zone_override, sizeof before);
    // Each ramp takes 16 steps from its start towards its end, stepping by (end - start) / 16.
    // Here red runs 0 to 160 in steps of 10, green 16 to 176 in steps of 10, and blue 32 to 48 in
    // steps of 1. A which of -1 fills entries 0..15 only.
    pal3d_set_ramps(0, 16, 32, 160, 176, 48, -1);
    for (int k = 0; k < 16; k++) {
        EXPECT_EQ(palette_zone_override[k][0], k * 10);
        EXPECT_EQ(palette_zone_override[k][1], 16 + k * 10);
        EXPECT_EQ(palette_zone_override[k][2], 32 + k);
    }
    EXPECT_EQ(std::memcmp(palette_zone_override[16], before[16], 16 * 3), 0);
    // A which of 1 fills entries 16..31 alone. Red falls from 255 by 255 / 16 per step, so entry
    // 31 is 255 - 239.0625 = 15.9375, truncated to 15. Entry 0 keeps the 0 from the call before.
    pal3d_set_ramps(255, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(palette_zone_override[16][0], 255);
    EXPECT_EQ(palette_zone_override[31][0], (int)(255.0f - 15 * 255.0f / 16)); // truncated
    EXPECT_EQ(palette_zone_override[0][0], 0);
    // A which of 0 fills both halves, as entries 5 and 20 show.
    pal3d_set_ramps(9, 9, 9, 9, 9, 9, 0);
    EXPECT_EQ(palette_zone_override[5][1], 9);
    EXPECT_EQ(palette_zone_override[20][1], 9);
}

TEST(Pal3dBuild, AShortSkyFogOrGlassFileIsFatal)
{
    struct {
        const char *name;
        int32_t size;
        int line;
    } files[] = {{"S/CLEAR.RGB", 39, 196}, {"S/ABOVE.RGB", 39, 202}, {"W/FOGDULL.RGB", 60, 208}, {"W/GLASS.CMP", 256, 242}};
    for (const auto &f : files) {
        // EXPECT_EXIT runs the block in a child process, so each fatal exit ends only that child.
        // The message is matched as a regex, hence the doubled backslashes and escaped
        // parentheses.
        EXPECT_EXIT(
            {
                test_enter_temp_dir();
                test_world_files().write();
                write_test_file(f.name, std::vector<uint8_t>((size_t)f.size - 1, 0));
                test_world("W\\", "S\\");
                view3d_settings = view3d_default_settings;
                debug_init();
                pal3d_build();
            },
            ExitedWithCode(10),
            std::string("Cannot read : Load File ") + f.name[0] + "\\\\" + (f.name + 2) + " [0-9a-f]{8} " +
                std::to_string(f.size) + " \\(\\\\library\\\\3dvisual\\\\3dpal:" + std::to_string(f.line) + "\\)")
            << f.name;
    }
}

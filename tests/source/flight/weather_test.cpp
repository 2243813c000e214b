// The flight's weather: at the frame loop's start the mission's weather
// condition becomes the cloud mode of the settings the renderer flies with
// (the fog colours with it), and at its end the front end's settings are
// back as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/view.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/palette.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/menus/missions/mload.h"

namespace {

bool same_settings(const view_settings &a, const view_settings &b)
{
    return a.visual_range == b.visual_range && a.near_limit == b.near_limit && a.far_limit == b.far_limit &&
           a.sun_azimuth == b.sun_azimuth && a.sun_elevation == b.sun_elevation && a.darkness == b.darkness &&
           a.cloud_base == b.cloud_base && a.cloud_top == b.cloud_top && a.terrain_detail == b.terrain_detail &&
           a.object_level == b.object_level && a.cloud_mode == b.cloud_mode && a.view_type == b.view_type &&
           a.hidden_instance == b.hidden_instance && a.flags == b.flags;
}

bool fog_entries_are(int32_t file)
{
    return std::memcmp(palette_shadow[PAL3D_FOG_FIRST], pal3d_fog_colours[file], PAL3D_FOG_COUNT * 3) == 0;
}

TEST(Weather, EachWeatherFliesInItsCloudModeAndTheFrontEndsSettingsComeBack)
{
    const open_board board; // the loop's start and end switch its output
    // "FOG.RGB" and "FOGDULL.RGB" told apart.
    std::memset(pal3d_fog_colours[0], 0x20, sizeof pal3d_fog_colours[0]);
    std::memset(pal3d_fog_colours[1], 0x60, sizeof pal3d_fog_colours[1]);
    struct row {
        int32_t weather, cloud_mode;
    };
    // Clear, Overcast (the layer), Light Fog, Thick Fog; anything else flies
    // clear.
    for (row r : {row{0, CLOUD_CLEAR}, row{1, CLOUD_LAYER}, row{2, CLOUD_FOG}, row{3, CLOUD_FOG_DENSE},
                  row{4, CLOUD_CLEAR}, row{-1, CLOUD_CLEAR}}) {
        SCOPED_TRACE(r.weather);
        // The front end's settings: the preferences' clouds switch on, a
        // visual range of its own.
        game_view_settings = view3d_default_settings;
        game_view_settings.visual_range = 7;
        const view_settings front_end = game_view_settings;
        view3d_set_settings(&view3d_default_settings);
        mission_weather = r.weather;

        fxgloop_start();
        EXPECT_EQ(game_view_settings.cloud_mode, r.cloud_mode);
        EXPECT_EQ(view3d_settings.cloud_mode, r.cloud_mode) << "the renderer flies in the weather";
        EXPECT_EQ((view3d_settings.flags & VIEW_CLOUDS) != 0, r.cloud_mode != CLOUD_CLEAR)
            << "the clouds switch stays for every weather but clear";
        if (r.cloud_mode == CLOUD_LAYER) {
            EXPECT_EQ(view3d_settings.cloud_base, (view3d_cloud_offset + 13000) * 256) << "the layer's base";
            EXPECT_EQ(view3d_settings.cloud_top, (view3d_cloud_offset + 15000) * 256) << "and its top";
        }
        EXPECT_TRUE(fog_entries_are(r.cloud_mode == CLOUD_CLEAR ? 0 : 1)) << "FOG.RGB in clear weather, else FOGDULL.RGB";
        fxgloop_end();

        EXPECT_TRUE(same_settings(game_view_settings, front_end)) << "the front end's settings";
        EXPECT_EQ(view3d_settings.cloud_mode, CLOUD_CLEAR);
        EXPECT_TRUE(fog_entries_are(0));
    }
    mission_weather = 0;
    game_view_settings = view3d_default_settings;
    view3d_set_settings(&view3d_default_settings);
    std::memset(pal3d_fog_colours, 0, sizeof pal3d_fog_colours);
}

} // namespace

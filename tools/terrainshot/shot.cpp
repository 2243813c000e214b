/*
 * Renders terrain pictures headless and saves them as PNG, either on the board through Glide calls
 * or on an 8-bit software screen. terrainshot_open runs the one-time start-up on its first call,
 * then loads the zone's world and starts Glide; terrainshot_close stops Glide and frees the
 * screen. terrainshot_target records where the last picture went, and terrainshot_pixels and
 * terrainshot_save_png read it back from that same place, so they follow a render call.
 * terrainshot_cameras only reads the zone layout table.
 */
#include "tools/terrainshot/shot.h"

#include <cmath>
#include <cstdio>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mapview.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "platform/board/board.h"
#include "platform/image/png_write.h"
#include "tools/datakit/zone_layout.h"

namespace {
constexpr int32_t FEET = 256; // world units per foot
bool terrainshot_started;
world3d_setup terrainshot_setup;
// The 8-bit screen of the software pictures, and whether the last picture
// went there.
screen_record *terrainshot_screen;
bool terrainshot_on_screen;

// Board pictures set gfx_glide_mode to 1; screen pictures set it to 0 and create the shared screen
// on first use, kept until terrainshot_close.
void terrainshot_target(bool screen)
{
    terrainshot_on_screen = screen;
    gfx_glide_mode = screen ? 0 : 1;
    if (screen) {
        if (terrainshot_screen == nullptr)
            terrainshot_screen = screen_create(BOARD_WIDTH, BOARD_HEIGHT);
        screen_select(terrainshot_screen);
    }
}

// The frame's palette first, so the clear takes its colours.
void terrainshot_update_palette()
{
    palette_dirty = 1;
    palette_update();
}

// Degrees to a binary angle where 2^32 is a full turn: 90 gives 1073741824, and -4 wraps to 2^32 -
// 47721859.
uint32_t degrees(int32_t d) { return (uint32_t)(int32_t)std::lround(d * 4294967296.0 / 360.0); }
} // namespace

void terrainshot_open(const char *zone_folder)
{
    // The debug, maths and drive set-up runs only on the first open; later opens reuse it.
    if (!terrainshot_started) {
        debug_init();
        trig_init();
        cd_find_drive("z44.rop");
        // The shade rows the 3D palettes do not set keep their own colour,
        // as the screen's set-up leaves them in the game.
        shade_table_identity();
        terrainshot_started = true;
    }
    terrainshot_setup = {WORLD3D_LOAD_DATA | WORLD3D_BUILD_PALETTES, "3DDATA\\", "", nullptr};
    std::snprintf(terrainshot_setup.world_folder, WORLD3D_FOLDER_SIZE, "%s\\", zone_folder);
    // Copied into game_world_setup too, the set-up the traffic report loads from.
    game_world_setup = terrainshot_setup;
    world3d_load(&terrainshot_setup);
    terrain_compute_max_height();
    glide_init();
    gfx_glide_mode = 1;
}

void terrainshot_close()
{
    gfx_glide_mode = 0;
    glide_shutdown();
    screen_select(nullptr);
    if (terrainshot_screen != nullptr)
        screen_free(terrainshot_screen);
    terrainshot_screen = nullptr;
}

// Packs working-palette entry 166 into 0xRRGGBB for the board's clear colour.
uint32_t terrainshot_haze()
{
    const uint8_t *c = palette_working[166];
    return (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
}

void terrainshot_render(const terrainshot_camera &camera, const terrainshot_view &view)
{
    terrainshot_target(view.software);
    view3d_set_viewport(view.x, view.y, view.width, view.height);
    view_settings settings = view3d_default_settings;
    settings.terrain_detail = view.detail;
    settings.visual_range = view.visual_range;
    // Unless whole_world is set, all settings flags are cleared.
    if (!view.whole_world)
        settings.flags = 0;
    settings.sun_azimuth = (int32_t)degrees(view.sun_azimuth_deg);
    // Elevation is negated before conversion; azimuth is not.
    settings.sun_elevation = (int32_t)degrees(-view.sun_elevation_deg);
    view3d_set_settings(&settings);
    poly_set_depth_range(view.visual_range);

    camera3d c{};
    // Feet become world units at 256 a foot: 1000 ft is 256000.
    c.x = camera.x_ft * FEET;
    c.z = camera.z_ft * FEET;
    c.altitude = camera.altitude_ft * FEET;
    matrix_from_angles(degrees(camera.heading_deg), degrees(camera.pitch_deg), 0, &c.matrix);
    terrainshot_update_palette();
    if (view.software)
        screen_clear(colour_word_solid(TERRAINSHOT_HAZE_INDEX));
    else
        grBufferClear(terrainshot_haze() << 8, 0, 0xFFFF);
    world3d_render(&c);
}

void terrainshot_render_map(const terrainshot_map &map)
{
    // The 8-bit screen takes the map's background even for a board map.
    terrainshot_target(true);
    terrainshot_update_palette();
    screen_clear(colour_word_solid(TERRAINSHOT_MAP_CLEAR_INDEX));
    // The screen is targeted and cleared first in both cases; for a board map the target then
    // moves to the board, so the drawing goes there.
    if (map.board) {
        // On the board the caller paints the map's background, as the
        // cockpit's display does.
        terrainshot_target(false);
        const uint8_t *c = palette_working[map.relief ? map.relief_base : MAPVIEW_BACKGROUND];
        grBufferClear(((uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2]) << 8, 0, 0xFFFF);
    }
    const int32_t half_width = map.width_ft / 2 * FEET;
    // Half height follows the viewport's aspect: a map 100000 ft wide spans 12800000 units each
    // side of the centre, and a 640x480 viewport makes that 9600000 up and down; the product is
    // taken in 64 bits.
    const int32_t half_height = (int32_t)((int64_t)half_width * map.height / map.width);
    const int32_t cx = map.centre_x_ft * FEET, cz = map.centre_z_ft * FEET;
    view2d_set(map.x, map.y, map.width, map.height, cx - half_width, cz - half_height, cx + half_width,
               cz + half_height);
    view2d_set_centre(0, 0);
    view2d_set_angle(degrees(map.angle_deg));
    mapview_relief = map.relief;
    mapview_relief_base = map.relief_base;
    mapview_set_origin(&map.setup);
    mapview_draw();
    screen_clip_full();
}

std::vector<uint8_t> terrainshot_indexes()
{
    std::vector<uint8_t> out;
    if (terrainshot_screen == nullptr)
        return out;
    out.reserve((size_t)BOARD_WIDTH * BOARD_HEIGHT);
    // Rows are width plus row_extra bytes apart and only BOARD_WIDTH bytes of each are copied,
    // giving a packed picture; empty when no software picture was ever made.
    const int32_t pitch = terrainshot_screen->width + terrainshot_screen->row_extra;
    for (int y = 0; y < BOARD_HEIGHT; y++)
        for (int x = 0; x < BOARD_WIDTH; x++)
            out.push_back(terrainshot_screen->pixels[(size_t)y * pitch + x]);
    return out;
}

std::vector<uint32_t> terrainshot_pixels()
{
    std::vector<uint32_t> out;
    // A software picture maps through the working palette; a board picture is read from the back
    // buffer, giving empty output if the lock fails.
    if (terrainshot_on_screen) {
        for (uint8_t index : terrainshot_indexes()) {
            const uint8_t *c = palette_working[index];
            out.push_back((uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2]);
        }
        return out;
    }
    GrLfbInfo_t info;
    if (!grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT, FXFALSE, &info))
        return out;
    const auto *p = static_cast<const uint32_t *>(info.lfbPtr);
    out.reserve((size_t)BOARD_WIDTH * BOARD_HEIGHT);
    for (int y = 0; y < BOARD_HEIGHT; y++)
        for (int x = 0; x < BOARD_WIDTH; x++)
            out.push_back(p[(size_t)y * (info.strideInBytes / 4) + x] & 0x00FFFFFF);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    return out;
}

bool terrainshot_save_png(const std::string &path)
{
    if (terrainshot_on_screen) {
        const std::vector<uint32_t> pixels = terrainshot_pixels();
        return png_write_xrgb(path.c_str(), pixels.data(), BOARD_WIDTH, BOARD_HEIGHT, BOARD_WIDTH);
    }
    // The back buffer is swapped to the front before the board dump.
    grBufferSwap(1);
    return board_dump_png(path.c_str());
}

std::vector<terrainshot_camera> terrainshot_cameras(int zone_index)
{
    const zone_layout::zone &z = zone_layout::zones[zone_index];
    const zone_layout::airfield &a = z.airfields[0];
    const double h = a.heading_deg * 3.14159265358979323846 / 180.0;
    // Three miles short of the runway's middle, on its line, at 1,500 ft.
    const int32_t back = 18000;
    std::vector<terrainshot_camera> cameras;
    // On the first airfield's runway line behind its middle: heading 90 puts the camera 18000 ft
    // toward lower x with z unchanged, looking along the runway 4 degrees down.
    cameras.push_back({"approach", a.centre.x - (int32_t)std::lround(std::sin(h) * back),
                       a.centre.z - (int32_t)std::lround(std::cos(h) * back), 1500, a.heading_deg, -4});
    // Towards the highest mountains from the south-west.
    const zone_layout::ridge *top = &z.ridges[0];
    // Highest ridge by peak_ft; on ties the first listed stays.
    for (int32_t k = 1; k < z.ridge_count; k++)
        if (z.ridges[k].peak_ft > top->peak_ft)
            top = &z.ridges[k];
    cameras.push_back({"hills", top->points[0].x - 70000, top->points[0].z - 70000, 6000, 45, -8});
    // Over the map's middle, 60000 ft toward lower z, 15000 ft up, heading 0 and pitched 30
    // degrees down.
    cameras.push_back({"high", zone_layout::MAP_FEET / 2, zone_layout::MAP_FEET / 2 - 60000, 15000, 0, -30});
    return cameras;
}

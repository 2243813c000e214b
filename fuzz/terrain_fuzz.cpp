// The terrain's post file ("FXGRDPST.BIN", library/3dvisual/fxterr) and
// everything that reads the posts: the height queries, the visible tiles,
// the post cache, the triangle renderers of the board and of the 8-bit
// screen, and the map view (flat or relief, with contours, turned). The
// first 8 bytes place the camera (tile x and z, altitude, heading, pitch) and
// the map, and choose the terrain detail, the visual range and the post the
// records start at; the rest are post records, repeated over the whole
// grid.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mapview.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"

namespace {

constexpr size_t HEADER = 8;
constexpr size_t POST_FILE = 257 * 257 * 18;

// Both folders are the working folder (the input folder while loading).
world3d_setup terrain_setup = {WORLD3D_LOAD_DATA, "", "", nullptr};
// The 8-bit screen of the software frame and the map.
screen_record *terrain_screen;

void load_terrain()
{
    world3d_current_setup = &terrain_setup;
    terrain_load();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    fuzz_in_folder(trig_init);
    fuzz_write_zeros("TERRTEXT.BMP", 194 * 1024);
    fuzz_write_zeros("TEXT64.RAW", 194 * 4096);
    fuzz_write_zeros("TEXT64SP.RAW", 62 * 4096);
    fuzz_write_zeros("TERRTEXT.CMP", 4 * 97 * 64);
    fuzz_open_board();
    terrain_screen = screen_create(640, 480);
    view3d_set_viewport(0, 0, 640, 480);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HEADER + 18)
        return 0;
    const uint8_t *records = data + HEADER;
    const size_t length = size - HEADER;
    std::vector<uint8_t> posts(POST_FILE);
    const size_t start = (size_t)data[7] * 18;
    for (size_t k = 0; k < posts.size(); k++)
        posts[k] = records[(k + start) % length];
    fuzz_write_file("FXGRDPST.BIN", posts.data(), posts.size());
    if (!fuzz_guard([] { fuzz_in_folder(load_terrain); }))
        return 0;

    int32_t sum = 0;
    for (int32_t k = 0; k < 64; k++) {
        const int32_t x = (int32_t)((uint32_t)k * 0x0450'0001u + data[0] * 0x10'0000u - 0x0100'0000u);
        const int32_t z = (int32_t)((uint32_t)k * 0x0390'0007u + data[1] * 0x10'0000u - 0x0100'0000u);
        sum ^= terrain_height(x, z) ^ terrain_cell_max_height(x, z) ^ terrain_tile_value(x, z);
        sum ^= terrain_flat_line_test(x, z, z, x);
    }
    terrain_compute_max_height();

    view_settings s = view3d_default_settings;
    s.terrain_detail = data[5] & 7;
    s.visual_range = data[6] % 20;
    s.flags = 0;
    view3d_set_settings(&s);
    poly_set_depth_range(6);
    camera3d c{};
    c.x = (int32_t)(((uint32_t)data[0] - 64u) << 22 | 0x12345u);
    c.z = (int32_t)(((uint32_t)data[1] - 64u) << 22 | 0x23456u);
    c.altitude = (int32_t)data[2] << 18;
    matrix_from_angles((uint32_t)data[3] << 24, (uint32_t)(int8_t)data[4] << 23, 0, &c.matrix);
    world3d_render(&c);

    // The same frame on the 8-bit screen, then the map around the camera:
    // 2 to 8 tiles wide, turned by the heading, relief or flat, with
    // contours every 250 to 2000 ft (finer contours of random posts are
    // millions of lines; the small intervals have their unit tests).
    gfx_glide_mode = 0;
    screen_select(terrain_screen);
    view3d_set_viewport(0, 0, 640, 480);
    world3d_render(&c);
    const int32_t half = ((data[6] & 3) + 1) << 22;
    view2d_set(8, 8, 624, 464, c.x - half, c.z - half, c.x + half, c.z + half);
    view2d_set_centre(0, 0);
    view2d_set_angle((uint32_t)data[3] << 24);
    mapview_relief = data[5] & 8;
    mapview_relief_base = (data[5] & 16) ? MAPVIEW_RELIEF_BASE_WIDE : 11;
    const mapview_setup_record setup = {250 << (data[4] & 3), MAPVIEW_TERRAIN | MAPVIEW_CONTOURS};
    mapview_set_origin(&setup);
    mapview_draw();
    gfx_glide_mode = 1;
    return (int)(sum & 0);
}

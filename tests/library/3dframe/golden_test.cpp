// Golden frames of the 3D frame: a fixed scene of world polygons and lines
// (a box whose faces each take another clip wrapper, a ground square, a row
// of panels for the other wrappers, and lines) is listed into the depth list
// by the frame hook, flushed back to front through the clip front ends and
// the polygon drawers, and compared with stored pictures of the viewport,
// from three cameras, on the 3D board and on the 8-bit screen.
//
// The stored pictures are golden/<name>.png beside this file; see
// golden/README.md for how to make them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "library/3dvisual/clip.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/line3d.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/golden_fixture.h"
#include "library/3dvisual/view3d_fixture.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/maths/distance.h"
#include "library/maths/random.h"
#include "scene_fakes.h"

namespace {
constexpr int32_t FOOT = 256;

// ---------------------------------------------------------------------------
// The scene.

struct world_point {
    int32_t x, z, altitude;
    int32_t u = 0, v = 0, shade = 0;
};

struct scene_polygon {
    std::vector<world_point> points;
    std::function<int32_t(const clip_vertex *)> draw;
    bool board_only = false;
};

struct scene_line {
    world_point a, b;
    int32_t colour;
};

// The place of the box: on the map, in tile (2, 2).
constexpr int32_t CX = 0x800000, CZ = 0x800000;
constexpr int32_t HALF = 20 * FOOT, BOTTOM = 10 * FOOT, TOP = 50 * FOOT;

// The software texture (64 texels wide, a checker of four colours) and the
// board texture of slot 200 (index and alpha, alpha falling across it).
std::vector<uint8_t> soft_texels(64 * 64);
const soft_texture SOFT_TEXTURE = {2, 0, soft_texels.data()};
std::vector<uint16_t> slot_texels(64 * 64);
constexpr int32_t SLOT = 200;
uint8_t translucent_table[256], glass_254[256], glass_253[256];

void make_textures()
{
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            soft_texels[y * 64 + x] = (uint8_t)(60 + ((x / 8 + y / 8) & 3) + (x == y ? 194 - 60 : 0));
            slot_texels[y * 64 + x] = (uint16_t)((70 + (x / 16 + y / 16) % 4) | (255 - 3 * x) << 8);
        }
    for (int i = 0; i < 256; i++) {
        translucent_table[i] = (uint8_t)(i ^ 0x10);
        glass_254[i] = (uint8_t)(i + 1);
        glass_253[i] = (uint8_t)(i + 2);
    }
}

void download_slot_texture()
{
    tex_slot[SLOT].info = {GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_AP_88, slot_texels.data()};
    tex_slot[SLOT].start_address = 0;
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &tex_slot[SLOT].info);
}

// A palette of the test's own: distinct colours, a grey ramp 32..47 for the
// shaded colour 40.
void make_palette()
{
    uint8_t rgb[256 * 3];
    for (int i = 0; i < 256; i++) {
        rgb[i * 3] = (uint8_t)(i * 37 + 20);
        rgb[i * 3 + 1] = (uint8_t)(i * 91 + 60);
        rgb[i * 3 + 2] = (uint8_t)(i * 53 + 100);
    }
    for (int i = 0; i < 16; i++)
        rgb[(32 + i) * 3] = rgb[(32 + i) * 3 + 1] = rgb[(32 + i) * 3 + 2] = (uint8_t)(40 + i * 13);
    rgb[0] = rgb[1] = rgb[2] = 0;
    palette_set_entries(rgb, 0, 256, 0);
    shade_table_identity();
    shade_ramp_set(40, 32, 16);
    shade_ramp_set(60, 32, 16);
}

// A quad facing the viewer who looks along -n with up u: corners top left,
// top right, bottom right, bottom left as seen from that side (clockwise on
// the screen).
std::vector<world_point> quad(world_point centre, const int32_t right[3], const int32_t up[3], int32_t half_w,
                              int32_t half_h)
{
    const int32_t sx[4] = {-1, 1, 1, -1}, sy[4] = {1, 1, -1, -1};
    const int32_t us[4] = {2, 62, 62, 2}, vs[4] = {2, 2, 62, 62};
    const int32_t shades[4] = {0x7FFFFFFF, 0x40000000, 0x08000000, 0x60000000};
    std::vector<world_point> q;
    for (int i = 0; i < 4; i++) {
        world_point p;
        p.x = centre.x + sx[i] * half_w * right[0] + sy[i] * half_h * up[0];
        p.z = centre.z + sx[i] * half_w * right[1] + sy[i] * half_h * up[1];
        p.altitude = centre.altitude + sx[i] * half_w * right[2] + sy[i] * half_h * up[2];
        p.u = us[i] << 16;
        p.v = vs[i] << 16;
        p.shade = shades[i];
        q.push_back(p);
    }
    return q;
}

std::vector<world_point> reversed(std::vector<world_point> q) { return {q.rbegin(), q.rend()}; }

std::vector<scene_polygon> scene_polygons;
std::vector<scene_line> scene_lines;

void build_scene()
{
    scene_polygons.clear();
    scene_lines.clear();
    const int32_t X[3] = {1, 0, 0}, MX[3] = {-1, 0, 0}, Z[3] = {0, 1, 0}, MZ[3] = {0, -1, 0}, UP[3] = {0, 0, 1};
    const int32_t mid = (BOTTOM + TOP) / 2, half_h = (TOP - BOTTOM) / 2;
    using P = const clip_vertex *;
    // The ground, seen from above.
    scene_polygons.push_back({quad({CX, CZ, 0}, X, Z, 200 * FOOT, 200 * FOOT),
                              [](P v) { return clip3d_draw_flat(v, 0x14141414); }});
    // The box: each face seen from outside.
    scene_polygons.push_back({quad({CX, CZ - HALF, mid}, X, UP, HALF, half_h),
                              [](P v) { return clip3d_draw_gouraud(v, 0x28282828); }});
    scene_polygons.push_back({quad({CX + HALF, CZ, mid}, Z, UP, HALF, half_h),
                              [](P v) { return clip3d_draw_tex(v, &SOFT_TEXTURE); }});
    scene_polygons.push_back({quad({CX, CZ + HALF, mid}, MX, UP, HALF, half_h),
                              [](P v) { return clip3d_draw_tex_gouraud(v, &SOFT_TEXTURE); }});
    scene_polygons.push_back({quad({CX - HALF, CZ, mid}, MZ, UP, HALF, half_h),
                              [](P v) { return clip3d_draw_stipple_half(v, 0x1E1E1E1E); }});
    scene_polygons.push_back({quad({CX, CZ, TOP}, X, Z, HALF, HALF),
                              [](P v) { return clip3d_draw_translucent(v, translucent_table); }});
    scene_polygons.push_back({quad({CX, CZ, BOTTOM}, MX, Z, HALF, HALF),
                              [](P v) { return clip3d_draw_flat(v, 0x23232323); }});
    // A row of panels, seen from both sides, for the other wrappers.
    const std::function<int32_t(P)> panels[] = {
        [](P v) { return clip3d_draw_tex_shade(v, 0x50000000, &SOFT_TEXTURE); },
        [](P v) { return clip3d_draw_tex_trans(v, &SOFT_TEXTURE); },
        [](P v) { return clip3d_draw_tex_trans_shade(v, 0x30000000, &SOFT_TEXTURE); },
        [](P v) { return clip3d_draw_tex_glass(v, &SOFT_TEXTURE, glass_254, glass_253); },
        [](P v) { return clip3d_draw_tex_trans_gouraud(v, &SOFT_TEXTURE); },
        [](P v) { return clip3d_draw_stipple_quarter(v, 0x2D2D2D2D); },
        [](P v) { return clip3d_draw_gouraud_layer(v, 0x3C3C3C3C); },
    };
    const std::function<int32_t(P)> board_panels[] = {
        [](P v) { return clip3d_draw_tex_alpha_slot(v, SLOT, 0x00000028, 60); },
        [](P v) { return clip3d_draw_tex_slot_shade(v, SLOT); },
        [](P v) { return clip3d_draw_alpha(v, 0x19, 0x00000080); },
        [](P v) { return clip3d_draw_alpha_flicker(v, 250.0f, 120.0f, 30.0f, 200); },
    };
    int32_t n = 0;
    auto panel = [&](const std::function<int32_t(P)> &draw, bool board_only) {
        const world_point centre = {CX - 60 * FOOT + n * 12 * FOOT, CZ + 40 * FOOT, 70 * FOOT};
        const std::vector<world_point> q = quad(centre, X, UP, 5 * FOOT, 8 * FOOT);
        scene_polygons.push_back({q, draw, board_only});
        scene_polygons.push_back({reversed(q), draw, board_only});
        n++;
    };
    for (const auto &draw : panels)
        panel(draw, false);
    for (const auto &draw : board_panels)
        panel(draw, true);
    // Lines: the box's vertical edges, and one long line across the scene
    // that passes beside the near cameras.
    for (int32_t sx : {-1, 1})
        for (int32_t sz : {-1, 1})
            scene_lines.push_back({{CX + sx * (HALF + FOOT), CZ + sz * (HALF + FOOT), 0},
                                   {CX + sx * (HALF + FOOT), CZ + sz * (HALF + FOOT), TOP + 10 * FOOT},
                                   0x107 + 10 * (sx + 2 * sz)});
    scene_lines.push_back({{CX - 150 * FOOT, CZ - 30 * FOOT, 5 * FOOT}, {CX + 150 * FOOT, CZ - 30 * FOOT, 60 * FOOT}, 90});
}

// ---------------------------------------------------------------------------
// Listing and drawing through the depth list.

clip_vertex view_point(const world_point &p)
{
    int32_t view[3];
    view3d_world_to_view(p.x, p.z, p.altitude, view);
    clip_vertex v = view_vertex(view[0], view[1], view[2]);
    v.u = p.u;
    v.v = p.v;
    v.shade = p.shade;
    return v;
}

int32_t listing_distance(const std::vector<world_point> &points)
{
    int64_t x = 0, z = 0, a = 0;
    for (const world_point &p : points) {
        x += p.x;
        z += p.z;
        a += p.altitude;
    }
    const int32_t n = (int32_t)points.size();
    const int32_t cx = (int32_t)(x / n), cz = (int32_t)(z / n), ca = (int32_t)(a / n);
    int32_t view[3];
    view3d_world_to_view(cx, cz, ca, view);
    const int32_t d = approx_dist3(cx - view3d_camera.x, cz - view3d_camera.z, ca - view3d_camera.altitude);
    return view[1] < 0 ? -d : d;
}

void list_entry(int32_t type, int32_t distance, void *object)
{
    depth_entry *e = depthlist_alloc();
    ASSERT_NE(e, nullptr);
    e->type = type;
    e->distance = distance;
    e->object.pointer = object;
    depthlist_insert(e);
}

// The frame hook: the scene into the depth list.
void list_scene()
{
    for (scene_polygon &p : scene_polygons)
        if (gfx_glide_mode || !p.board_only)
            list_entry(DEPTH_SMOKE, listing_distance(p.points), &p);
    for (scene_line &l : scene_lines)
        list_entry(DEPTH_HAZE, listing_distance({l.a, l.b}), &l);
}

void draw_polygon(depth_entry *entry)
{
    const scene_polygon &p = *static_cast<const scene_polygon *>(entry->object.pointer);
    std::vector<clip_vertex> v;
    for (const world_point &w : p.points)
        v.push_back(view_point(w));
    link_vertices(v);
    p.draw(v.data());
}

void draw_line_entry(depth_entry *entry)
{
    const scene_line &l = *static_cast<const scene_line *>(entry->object.pointer);
    clip_vertex a = view_point(l.a), b = view_point(l.b);
    line3d_draw(&a, &b, l.colour);
}

// ---------------------------------------------------------------------------
// Cameras and targets.

constexpr uint32_t DEG = 0x00B60B61; // 2^32 / 360, rounded
struct golden_camera {
    const char *name;
    camera3d camera;
};
// (Made after the sine tables are loaded.)
std::vector<golden_camera> golden_cameras()
{
    return {
    // In front of the box, looking at it and the panels behind it.
    {"front", test_camera(CX + 5 * FOOT, CZ - 75 * FOOT, 40 * FOOT, 0u - 6 * DEG, 8 * DEG, 0)},
    // A foot in front of the front face near its corner, looking along it:
    // the face runs past the eye and crosses the near plane.
    {"near", test_camera(CX - HALF + 3 * FOOT, CZ - HALF - FOOT, 30 * FOOT, 70 * DEG, 0, 0)},
    // Behind and above, pitched down and rolled.
    {"rolled", test_camera(CX + 60 * FOOT, CZ + 90 * FOOT, 70 * FOOT, 213 * DEG, 0u - 25 * DEG,
                           20 * DEG)},
    };
}

// The viewport, inside a larger target whose rest must stay untouched.
constexpr int32_t VP_W = 200, VP_H = 150;
constexpr int32_t BOARD_VP_X = 230, BOARD_VP_Y = 170;
constexpr int32_t SCREEN_W = 240, SCREEN_H = 190, SCREEN_VP_X = 20, SCREEN_VP_Y = 25;
constexpr uint8_t SCREEN_CLEAR = 3;

struct frame_picture {
    std::vector<uint32_t> viewport; // 0x00RRGGBB, row by row
    bool outside_untouched = true;
};

class GoldenFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view3d_test_tables();
        scene_fakes = {};
        scene_fakes.on = true;
        build_scene();
        world3d_setup setup{};
        world3d_load(&setup);
        world3d_set_frame_hook(list_scene);
        saved_smoke = depthlist_drawers[DEPTH_SMOKE];
        saved_haze = depthlist_drawers[DEPTH_HAZE];
        depthlist_drawers[DEPTH_SMOKE] = draw_polygon;
        depthlist_drawers[DEPTH_HAZE] = draw_line_entry;
    }
    void TearDown() override
    {
        depthlist_drawers[DEPTH_SMOKE] = saved_smoke;
        depthlist_drawers[DEPTH_HAZE] = saved_haze;
        scene_fakes.on = false;
    }

    // Everything that carries over from one drawing to the next starts alike.
    static void fresh_frame_state()
    {
        std::fill(std::begin(glide_vertex_pool), std::end(glide_vertex_pool), GrVertex{});
        random_srand(1);
        poly_count = 0;
        palette_dirty = 1;
    }

    static frame_picture board_frame(const camera3d &camera)
    {
        fresh_frame_state();
        // The board's state as its set-up leaves it and the blended drawers
        // restore it; the software-textured drawers take the texture last
        // selected.
        golden_board_state();
        grTexSource(GR_TMU0, tex_slot[SLOT].start_address, GR_MIPMAPLEVELMASK_BOTH, &tex_slot[SLOT].info);
        grBufferClear(0, 0, 0xFFFF);
        view3d_set_viewport(BOARD_VP_X, BOARD_VP_Y, VP_W, VP_H);
        world3d_render(&camera);
        size_t stride;
        const uint32_t *p = golden_board_back(&stride);
        frame_picture out;
        for (int32_t y = 0; y < 480; y++)
            for (int32_t x = 0; x < 640; x++) {
                const uint32_t rgb = p[y * stride + x] & 0x00FFFFFF;
                const bool inside = x >= BOARD_VP_X && x < BOARD_VP_X + VP_W && y >= BOARD_VP_Y && y < BOARD_VP_Y + VP_H;
                if (inside)
                    out.viewport.push_back(rgb);
                else if (rgb != 0)
                    out.outside_untouched = false;
            }
        return out;
    }

    static frame_picture screen_frame(const camera3d &camera)
    {
        fresh_frame_state();
        sentinel_screen screen(SCREEN_W, SCREEN_H, SCREEN_CLEAR);
        view3d_set_viewport(SCREEN_VP_X, SCREEN_VP_Y, VP_W, VP_H);
        world3d_render(&camera);
        frame_picture out;
        out.outside_untouched = screen.border_intact();
        for (int32_t y = 0; y < SCREEN_H; y++)
            for (int32_t x = 0; x < SCREEN_W; x++) {
                const uint8_t c = screen.at(x, y);
                const bool inside = x >= SCREEN_VP_X && x < SCREEN_VP_X + VP_W && y >= SCREEN_VP_Y &&
                                    y < SCREEN_VP_Y + VP_H;
                if (inside)
                    out.viewport.push_back((uint32_t)palette_working[c][0] << 16 |
                                           (uint32_t)palette_working[c][1] << 8 | palette_working[c][2]);
                else if (c != SCREEN_CLEAR)
                    out.outside_untouched = false;
            }
        return out;
    }

    depth_drawer saved_smoke, saved_haze;
};

// Compares a picture with its stored reference, or stores it when
// Z44_GOLDEN_UPDATE is set.
void expect_golden(const std::string &name, const frame_picture &picture, double tolerance)
{
    EXPECT_TRUE(picture.outside_untouched) << name << ": drawn outside the viewport";
    golden_expect("tests/library/3dframe", name, picture.viewport, VP_W, VP_H, tolerance);
}
} // namespace

TEST_F(GoldenFrameTest, TheSceneOnTheBoard)
{
    open_board board;
    make_palette();
    make_textures();
    download_slot_texture();
    for (const golden_camera &c : golden_cameras()) {
        const frame_picture first = board_frame(c.camera);
        const frame_picture again = board_frame(c.camera);
        EXPECT_TRUE(first.viewport == again.viewport) << c.name << ": a second drawing differs";
        expect_golden(std::string("board-") + c.name, first, 0.005);
    }
}

TEST_F(GoldenFrameTest, TheSceneOnTheScreen)
{
    make_palette();
    make_textures();
    palette_update();
    for (const golden_camera &c : golden_cameras()) {
        const frame_picture first = screen_frame(c.camera);
        const frame_picture again = screen_frame(c.camera);
        EXPECT_EQ(first.viewport, again.viewport) << c.name << ": a second drawing differs";
        expect_golden(std::string("screen-") + c.name, first, 0.002);
    }
}

// Golden frames of the sample shapes: each shape of a set drawn through
// world3d_render_object into a cell of a contact sheet, at each object
// level, fully and partly visible, on the 3D board and on the 8-bit screen,
// and compared with the stored sheets. Each drawing must leave everything
// outside its cell's viewport untouched and give the same pixels twice.
//
// The stored sheets are golden/<target>-level<L>-<full|partly>.png beside
// this file; see golden/README.md for how to make them again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/golden_fixture.h"
#include "library/3dvisual/sample_palette.h"
#include "library/3dvisual/scene.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "tools/datakit/palette_roles.h"

namespace {

constexpr int32_t CELL_W = 96, CELL_H = 72, COLUMNS = 5, ROWS = 4;
constexpr int32_t SHEET_W = CELL_W * COLUMNS, SHEET_H = CELL_H * ROWS;
constexpr int32_t FOOT = 256;

// The shapes of the sheet, their part lists and state bits.
struct sample {
    int32_t shape;
    std::vector<int32_t> parts;
    uint32_t state;
};
const std::vector<sample> samples = {
    // The player's aircraft: nose gear, a centre tank, both main legs, a bomb
    // on a pylon under each inner wing, the afterburner.
    {606, {1022, 0, 0, 0, 1083, 1096, 1094, 1107, 1101, 0, 0, 0, 1107, 1101, 0, 0, 0, 0, 0, 1210}, 0},
    {234, {1199, 1197, 1198}, 0},
    {228, {1192, 1195, 1194}, 0},
    {64, {}, 0},
    {90, {}, 0},
    {90, {}, 0x10}, // the desert finish
    {219, {}, 0},
    {130, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    {38, {}, 0},
    {156, {}, 0},   // fixed-axis
    {505, {}, 0},   // flat on the ground
    {46, {}, 1},    // the antenna's second heading
    {1100, {}, 0},
    {1210, {}, 0},  // the glow shape on its own
    {384, {}, 1},   // a new scorch mark with its flash
    {99, {862}, 0},
    {916, {707, 979}, 0},
    {144, {}, 0},
    {11, {}, 0},
    {633, {}, 0},
};

// The object textures into board slots 326..368, as the board set-up puts them.
void board_object_textures()
{
    uint32_t address = grTexMinAddress(GR_TMU0);
    for (int32_t k = 0; k < OBJTEXT_MAX_TEXTURES; k++) {
        const soft_texture *t = obj3d_objtext_table[2 + 6 * k];
        tex_slot_record &slot = tex_slot[OBJTEXT_FIRST_SLOT + k];
        slot.info = {GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, const_cast<uint8_t *>(t->texels)};
        slot.start_address = address;
        grTexDownloadMipMap(GR_TMU0, address, GR_MIPMAPLEVELMASK_BOTH, &slot.info);
        address += grTexTextureMemRequired(GR_MIPMAPLEVELMASK_BOTH, &slot.info);
    }
}

// The camera of a shape: from the front right, a little above, at a distance
// that shows it whole; partly visible, the object stands on the right edge.
struct shot {
    camera3d camera;
    obj_position position;
};
shot shot_of(int32_t shape, bool partly)
{
    const shape_header *s = obj3d_shape(shape);
    shot out{};
    out.position.x = 0x8000000;
    out.position.z = 0x8000000;
    out.position.altitude = 0x40000;
    matrix_identity(&out.position.matrix);
    const double r = std::max(s->radius, 4 * FOOT);
    const double distance = 1.7 * r;
    const double azimuth = 0.6, elevation = 0.35;
    double d[3] = {std::sin(azimuth) * std::cos(elevation), -std::cos(azimuth) * std::cos(elevation), std::sin(elevation)};
    // d points from the object to the camera; the camera looks back along it.
    int32_t look[3] = {(int32_t)(-d[0] * 0x7fffffff), (int32_t)(-d[1] * 0x7fffffff), (int32_t)(-d[2] * 0x7fffffff)};
    const double centre[3] = {(double)out.position.x, (double)out.position.z, out.position.altitude + s->height / 2.0};
    out.camera.x = (int32_t)(centre[0] + d[0] * distance);
    out.camera.z = (int32_t)(centre[1] + d[1] * distance);
    out.camera.altitude = (int32_t)(centre[2] + d[2] * distance);
    matrix_from_direction(look, &out.camera.matrix);
    if (partly) {
        // The object's centre on the right edge of the view.
        const int32_t *right = out.camera.matrix.m[0];
        out.position.x += (int32_t)(right[0] / 2147483648.0 * distance);
        out.position.z += (int32_t)(right[1] / 2147483648.0 * distance);
        out.position.altitude += (int32_t)(right[2] / 2147483648.0 * distance);
    }
    return out;
}

struct sheet {
    std::vector<uint32_t> pixels = std::vector<uint32_t>((size_t)SHEET_W * SHEET_H, 0);
    bool outside_untouched = true;
};

// Draws one sample at a level into its cell on the board or the screen.
void draw_sample(const sample &s, int32_t level, bool partly, int32_t cell_x, int32_t cell_y)
{
    shot sh = shot_of(s.shape, partly);
    obj_instance node{};
    obj3d_part_list list{s.parts.data(), (int32_t)s.parts.size()};
    obj3d_build_instance(s.shape, &node, &sh.position, s.parts.empty() ? nullptr : &list);
    node.state = s.state;
    view3d_picture_settings = view3d_default_settings;
    view3d_picture_settings.object_level = level;
    view_settings light = view3d_default_settings;
    light.sun_azimuth = (int32_t)0x20000000;
    light.sun_elevation = (int32_t)0xE0000000;
    obj3d_set_glow_on(1);
    obj3d_set_glow_level(50);
    random_srand(1);
    view3d_set_viewport(cell_x, cell_y, CELL_W, CELL_H);
    world3d_render_object(&sh.camera, &node, &light);
    obj3d_free_instance(&node);
}

bool inside_cell(int32_t x, int32_t y, int32_t cx, int32_t cy)
{
    return x >= cx && x < cx + CELL_W && y >= cy && y < cy + CELL_H;
}

sheet board_sheet(int32_t level, bool partly)
{
    sheet out;
    for (size_t i = 0; i < samples.size(); i++) {
        const int32_t cx = (int32_t)(i % COLUMNS) * CELL_W, cy = (int32_t)(i / COLUMNS) * CELL_H;
        golden_board_state();
        grBufferClear(0, 0, 0xFFFF);
        draw_sample(samples[i], level, partly, cx, cy);
        size_t stride;
        const uint32_t *p = golden_board_back(&stride);
        for (int32_t y = 0; y < 480; y++)
            for (int32_t x = 0; x < 640; x++) {
                const uint32_t rgb = p[y * stride + x] & 0x00FFFFFF;
                if (inside_cell(x, y, cx, cy))
                    out.pixels[(size_t)y * SHEET_W + x] = rgb;
                else if (rgb != 0)
                    out.outside_untouched = false;
            }
    }
    return out;
}

sheet screen_sheet(int32_t level, bool partly)
{
    sheet out;
    constexpr uint8_t SENTINEL_COLOUR = 3;
    for (size_t i = 0; i < samples.size(); i++) {
        const int32_t cx = (int32_t)(i % COLUMNS) * CELL_W, cy = (int32_t)(i / COLUMNS) * CELL_H;
        sentinel_screen screen(SHEET_W, SHEET_H, SENTINEL_COLOUR);
        draw_sample(samples[i], level, partly, cx, cy);
        if (!screen.border_intact())
            out.outside_untouched = false;
        for (int32_t y = 0; y < SHEET_H; y++)
            for (int32_t x = 0; x < SHEET_W; x++) {
                const uint8_t c = screen.at(x, y);
                if (inside_cell(x, y, cx, cy))
                    out.pixels[(size_t)y * SHEET_W + x] = (uint32_t)palette_working[c][0] << 16 |
                                                          (uint32_t)palette_working[c][1] << 8 | palette_working[c][2];
                else if (c != SENTINEL_COLOUR)
                    out.outside_untouched = false;
            }
    }
    return out;
}

void expect_golden(const std::string &name, const sheet &picture, double tolerance)
{
    EXPECT_TRUE(picture.outside_untouched) << name << ": drawn outside a cell's viewport";
    golden_expect("tests/library/3dvisual", name, picture.pixels, SHEET_W, SHEET_H, tolerance);
}

class ShapeGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        debug_init();
        test_enter_temp_dir();
        trig_init();
        const char *cd = std::getenv("Z44_CD");
        ASSERT_NE(cd, nullptr);
        obj3d_free_shapes();
        obj3d_load_shapes_from((std::string(cd) + "/3DDATA/").c_str());
        ASSERT_NE(obj3d_shape_table, nullptr);
    }
};

} // namespace

TEST_F(ShapeGolden, TheSampleShapesOnTheBoard)
{
    open_board board;
    // The picture's clear goes to the current 8-bit screen, not the board.
    sentinel_screen screen(640, 480);
    sample_palette();
    board_object_textures();
    for (int32_t level = 0; level < 4; level++)
        for (int32_t partly = 0; partly < 2; partly++) {
            const sheet first = board_sheet(level, partly != 0);
            const sheet again = board_sheet(level, partly != 0);
            const std::string name = "board-level" + std::to_string(level) + (partly ? "-partly" : "-full");
            EXPECT_TRUE(first.pixels == again.pixels) << name << ": a second drawing differs";
            expect_golden(name, first, 0.005);
        }
}

namespace {

// The glow shape turned 45 degrees to the camera's right, its flame toward
// the near left: at rest its box lies just inside the view's left plane (the
// object counts as fully visible), while the flame of glow level 100 reaches
// past that plane.
struct edge_glow {
    camera3d camera{};
    obj_position position{};
    obj_instance node{};

    edge_glow()
    {
        camera.x = 0x8000000;
        camera.z = 0x8000000;
        camera.altitude = 0x100000;
        matrix_identity(&camera.matrix);
        const shape_header *s = obj3d_shape(GLOW_SHAPE);
        // h + d of a local point is the camera offsets' sum plus sqrt 2 x its y.
        const int32_t sum = (int32_t)std::ceil(-std::sqrt(2.0) * s->y_min) + 300;
        position.z = camera.z + 20000;
        position.x = camera.x + sum - 20000;
        position.altitude = camera.altitude - (s->z_min + s->z_max) / 2;
        matrix_from_angles(0x20000000, 0, 0, &position.matrix);
        obj3d_build_instance(GLOW_SHAPE, &node, &position, nullptr);
    }
    ~edge_glow() { obj3d_free_instance(&node); }

    // Whether the box at rest classifies as wholly inside.
    int32_t classification() const
    {
        const shape_header *s = obj3d_shape(GLOW_SHAPE);
        int32_t h[8], d[8], v[8];
        for (int c = 0; c < 8; c++) {
            const double local[3] = {(double)((c & 1) ? s->x_max : s->x_min), (double)((c & 2) ? s->y_max : s->y_min),
                                     (double)((c & 4) ? s->z_max : s->z_min)};
            double world[3] = {(double)position.x, (double)position.z, (double)position.altitude};
            for (int j = 0; j < 3; j++)
                for (int i = 0; i < 3; i++)
                    world[j] += local[i] * position.matrix.m[i][j] / 2147483648.0;
            h[c] = (int32_t)(world[0] - camera.x);
            d[c] = (int32_t)(world[1] - camera.z);
            v[c] = (int32_t)(world[2] - camera.altitude);
        }
        return view3d_clip_codes(h, d, v, 8);
    }

    void draw()
    {
        view_settings settings = view3d_default_settings;
        view3d_set_settings(&settings);
        view3d_set_camera(&camera);
        obj3d_set_glow_on(1);
        obj3d_set_glow_level(100);
        node.distance = 0;
        obj3d_draw(&node);
    }
};

} // namespace

TEST_F(ShapeGolden, AStretchedGlowAtTheViewportsEdgeDrawsNothingOutside)
{
    sample_palette();
    {
        constexpr uint8_t FILL = 3;
        sentinel_screen screen(200, 150, FILL);
        view3d_set_viewport(40, 30, 120, 90);
        edge_glow glow;
        ASSERT_EQ(glow.classification(), 2);
        glow.draw();
        EXPECT_TRUE(screen.border_intact());
        int drawn = 0;
        for (int32_t y = 0; y < 150; y++)
            for (int32_t x = 0; x < 200; x++) {
                bool inside = x >= 40 && x < 160 && y >= 30 && y < 120;
                if (!inside)
                    EXPECT_EQ(screen.at(x, y), FILL) << x << ", " << y;
                else if (screen.at(x, y) != FILL)
                    drawn++;
            }
        // The flame reached the left edge and was held there.
        EXPECT_GT(drawn, 0);
        bool on_edge = false;
        for (int32_t y = 30; y < 120; y++)
            on_edge = on_edge || screen.at(40, y) != FILL;
        EXPECT_TRUE(on_edge);
    }
    {
        open_board board;
        sentinel_screen screen(640, 480);
        sample_palette();
        golden_board_state();
        grBufferClear(0, 0, 0xFFFF);
        view3d_set_viewport(200, 150, 240, 180);
        edge_glow glow;
        ASSERT_EQ(glow.classification(), 2);
        glow.draw();
        size_t stride;
        const uint32_t *p = golden_board_back(&stride);
        int outside = 0, inside = 0;
        for (int32_t y = 0; y < 480; y++)
            for (int32_t x = 0; x < 640; x++) {
                const bool in = x >= 200 && x < 440 && y >= 150 && y < 330;
                if ((p[y * stride + x] & 0xFFFFFF) != 0)
                    (in ? inside : outside)++;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 0);
    }
}

TEST_F(ShapeGolden, TheSampleShapesOnTheScreen)
{
    sample_palette();
    for (int32_t level = 0; level < 4; level++)
        for (int32_t partly = 0; partly < 2; partly++) {
            const sheet first = screen_sheet(level, partly != 0);
            const sheet again = screen_sheet(level, partly != 0);
            const std::string name = "screen-level" + std::to_string(level) + (partly ? "-partly" : "-full");
            EXPECT_EQ(first.pixels, again.pixels) << name << ": a second drawing differs";
            expect_golden(name, first, 0.002);
        }
}

// The pod page and the Maverick page as they hand their drawing over
// (recorded through --wrap, see tests/CMakeLists.txt): the translucent
// square through the 3D palette's remap on the 8-bit screen, the overlay's
// texts where the pages place them, the reticle, the scales and their two
// dots at the elevation cap, at -89 degrees and between; the target view's
// zoom jumping to 64 when the player's target object changes and falling
// to 1 for a hidden target; the elevation held to the cap in the target and
// spot views.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/view.h"
#include "library/graphics/polyvert.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "mfd_globals.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/lantirn_p.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/models/models.h"
#include "source/radar/mfd_p.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

namespace {

struct drawn_text {
    int32_t x, y;   // the anchor in the frame's units
    int32_t dx, dy; // the cursor's move from the anchor's pixel
    std::string text;
    int32_t colour;
};
struct drawn_line {
    int32_t x1, y1, x2, y2, colour;
};
struct page_recording {
    bool on = false;
    std::vector<drawn_line> lines;
    std::vector<drawn_line> dots; // x1, y1 and the colour
    std::vector<drawn_text> texts;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> squares; // translucent polygons' corners
    const uint8_t *square_table = nullptr;
    int32_t squares_before_first_text = -1;
    std::vector<camera3d> renders;
    int32_t anchor_x = 0, anchor_y = 0, cursor_x = 0, cursor_y = 0;
};
page_recording rec;

} // namespace

extern "C" {
void __real__Z9draw_lineiiiii(int32_t, int32_t, int32_t, int32_t, int32_t);
void __real__Z17view2d_draw_pointiii(int32_t, int32_t, int32_t);
void __real__Z19view2d_set_text_posii(int32_t, int32_t);
void __real__Z16font_draw_stringPKc(const char *);
int32_t __real__Z23poly2d_draw_translucentPK11clip_vertexPKh(const clip_vertex *, const uint8_t *);
void __real__Z28world3d_render_with_settingsPK12obj_positionPK13view_settings(const camera3d *,
                                                                               const view_settings *);

void __wrap__Z9draw_lineiiiii(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    if (!rec.on)
        return __real__Z9draw_lineiiiii(x1, y1, x2, y2, colour);
    rec.lines.push_back({x1, y1, x2, y2, colour});
}
void __wrap__Z17view2d_draw_pointiii(int32_t x, int32_t y, int32_t colour)
{
    if (!rec.on)
        return __real__Z17view2d_draw_pointiii(x, y, colour);
    rec.dots.push_back({x, y, x, y, colour});
}
void __wrap__Z19view2d_set_text_posii(int32_t x, int32_t y)
{
    __real__Z19view2d_set_text_posii(x, y);
    rec.anchor_x = x;
    rec.anchor_y = y;
    rec.cursor_x = text_cursor.x;
    rec.cursor_y = text_cursor.y;
}
void __wrap__Z16font_draw_stringPKc(const char *text)
{
    if (!rec.on)
        return __real__Z16font_draw_stringPKc(text);
    if (rec.texts.empty())
        rec.squares_before_first_text = (int32_t)rec.squares.size();
    rec.texts.push_back({rec.anchor_x, rec.anchor_y, text_cursor.x - rec.cursor_x, text_cursor.y - rec.cursor_y, text,
                         text_colour});
}
int32_t __wrap__Z23poly2d_draw_translucentPK11clip_vertexPKh(const clip_vertex *first, const uint8_t *table)
{
    if (!rec.on)
        return __real__Z23poly2d_draw_translucentPK11clip_vertexPKh(first, table);
    std::vector<std::pair<int32_t, int32_t>> corners;
    for (const clip_vertex *v = first; v != nullptr; v = v->next)
        corners.push_back({v->x, v->depth});
    rec.squares.push_back(corners);
    rec.square_table = table;
    return 1;
}
void __wrap__Z28world3d_render_with_settingsPK12obj_positionPK13view_settings(const camera3d *camera,
                                                                               const view_settings *settings)
{
    if (!rec.on)
        return __real__Z28world3d_render_with_settingsPK12obj_positionPK13view_settings(camera, settings);
    rec.renders.push_back(*camera);
}
}

namespace {

constexpr int32_t FEET = 256;
constexpr int32_t DEGREE = 11930465;
constexpr int32_t CAP = 0x15555555; // 30 degrees: the free view's cap straight ahead
const mfd_rect PAGE = {0, 0, MFD_SIZE, MFD_SIZE};

int32_t u(double v) { return mfd_unit(v); }
int32_t flat(int32_t, int32_t) { return 0; }
int32_t clear_los(const int32_t *, const int32_t *, int32_t) { return 1; }
int32_t hidden_los(const int32_t *, const int32_t *, int32_t) { return 0; }
obj_instance *no_mobile(const int32_t *, const int32_t *, const obj_instance *, const obj_instance *) { return nullptr; }
gndobj_entry *no_ground(const int32_t *, const int32_t *, int32_t *, const gndobj_entry *) { return nullptr; }
uint8_t *no_shape(int32_t) { return nullptr; }

class PodPage : public testing::Test {
protected:
    obj_position aircraft{};
    drone player{};
    // Two vehicles on the surface (a drone of class 4 each).
    drone vehicles[2]{};
    obj_position vehicle_places[2]{};
    screen_record *screen = nullptr;
    target_world_routines saved_world{};
    void SetUp() override
    {
        trig_init();
        screen = screen_create(MFD_SIZE, MFD_SIZE);
        screen_select(screen);
        font_select(&font_small);
        saved_world = target_world;
        target_world = {flat, clear_los, no_mobile, no_ground, no_shape};
        lantirn_world = {flat, clear_los};
        aircraft = {0x6000000, 0x6000000, 3000 * FEET, {}};
        matrix_from_angles(0, 0, 0, &aircraft.matrix); // north, level
        player_position = &aircraft;
        player_object = nullptr;
        player_roll = 0;
        player = drone{};
        player.own_target.kind = TARGET_POINT;
        player.own_target.position[0] = aircraft.x;
        player.own_target.position[1] = aircraft.z;
        player.own_target.position[2] = aircraft.altitude;
        player.target = &designated_target;
        user_drone = &player;
        for (int i = 0; i < 2; i++) {
            vehicles[i] = drone{};
            vehicles[i].drone_class = 4;
            vehicles[i].object.owner_kind = OWNER_DRONE;
            vehicles[i].object.owner = &vehicles[i];
            vehicles[i].object.position = &vehicle_places[i];
        }
        lantirn_reset();
        lantirn_zoom = 1;
        std::memset(failure_flags, 0, sizeof(failure_flags));
        designated_target = {};
        weapon_air_mode = 0;
        weapon_current_type = 36;
        radar_on = 0;
        mfd_globals_clear();
        mfd_active = MFD_LEFT;
        mfd_left_page = MFD_LANTIRN;
        gfx_glide_mode = 0;
        rec = page_recording{};
    }
    void TearDown() override
    {
        rec = page_recording{};
        target_world = saved_world;
        player_position = nullptr;
        user_drone = nullptr;
        designated_target = {};
        weapon_current_type = 0;
        mfd_globals_clear();
        screen_select(nullptr);
        screen_free(screen);
    }
    // Vehicle i at (east, north, up) feet from the aircraft, designated.
    void designate(int i, int32_t east_ft, int32_t north_ft, int32_t up_ft)
    {
        vehicle_places[i] = {aircraft.x + east_ft * FEET, aircraft.z + north_ft * FEET,
                             aircraft.altitude + up_ft * FEET, {}};
        designated_target = {};
        designated_target.kind = TARGET_MOBILE;
        designated_target.target_class = TARGET_CLASS_SURFACE;
        designated_target.object = &vehicles[i].object;
    }
    void paint()
    {
        rec = page_recording{};
        rec.on = true;
        lantirn_draw_page(PAGE.x, PAGE.y, PAGE.width, PAGE.height);
        rec.on = false;
    }
    void paint_maverick()
    {
        rec = page_recording{};
        rec.on = true;
        maverick_draw_page(PAGE.x, PAGE.y, PAGE.width, PAGE.height);
        rec.on = false;
    }
    const drawn_text *text(const std::string &t) const
    {
        for (const drawn_text &d : rec.texts)
            if (d.text == t)
                return &d;
        return nullptr;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const drawn_text &d : rec.texts)
            out.push_back(d.text);
        return out;
    }
    // A text anchored at (x, y), as it stands, right-aligned (moved left by
    // its width less one) or centred (by half its width less one).
    enum placing { AS_IT_STANDS, RIGHT, CENTRED };
    void expect_text(const std::string &t, double x, double y, placing p) const
    {
        const drawn_text *d = text(t);
        ASSERT_NE(d, nullptr) << t;
        EXPECT_EQ(d->x, u(x)) << t;
        EXPECT_EQ(d->y, u(y)) << t;
        const int32_t w = font_string_width(t.c_str());
        const int32_t dx = p == RIGHT ? -(w - 1) : p == CENTRED ? -(w / 2 - 1) : 0;
        EXPECT_EQ(d->dx, dx) << t;
        EXPECT_EQ(d->dy, 0) << t;
        EXPECT_EQ(d->colour, 1) << t;
    }
    bool has_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
    {
        for (const drawn_line &l : rec.lines)
            if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2 && l.colour == 1)
                return true;
        return false;
    }
    // The elevation dot's y for an elevation and a cap, from the page's
    // rule in doubles.
    static double elevation_dot(double elevation, double cap)
    {
        return 0.875 - 1.75 * (elevation - cap) / (-90.0 * DEGREE - cap);
    }
};

TEST_F(PodPage, FreeViewOverlayReticleAndScales)
{
    weapon_current_type = 30; // not a laser-guided bomb: automatic, straight ahead
    paint();
    ASSERT_EQ(rec.renders.size(), 1u);
    // The square first, over the whole page, through the active remap.
    ASSERT_EQ(rec.squares.size(), 1u);
    EXPECT_EQ(rec.squares_before_first_text, 1);
    const std::vector<std::pair<int32_t, int32_t>> whole = {
        {-MFD_UNIT, -MFD_UNIT}, {MFD_UNIT, -MFD_UNIT}, {MFD_UNIT, MFD_UNIT}, {-MFD_UNIT, MFD_UNIT}};
    EXPECT_EQ(rec.squares[0], whole);
    EXPECT_EQ(rec.square_table, pal3d_remap);
    EXPECT_EQ(texts(), (std::vector<std::string>{"LTG AUTO CUR", "1:1", "No Target"}));
    expect_text("LTG AUTO CUR", -0.875, 0.875, AS_IT_STANDS);
    expect_text("1:1", -0.875, -0.75, AS_IT_STANDS);
    expect_text("No Target", 0, -0.5, CENTRED);
    // The reticle: the box, the cross hairs, the two scales.
    for (const auto &l : std::vector<std::array<double, 4>>{{-0.2, -0.1, 0.2, -0.1},
                                                            {0.2, -0.1, 0.2, 0.1},
                                                            {0.2, 0.1, -0.2, 0.1},
                                                            {-0.2, 0.1, -0.2, -0.1},
                                                            {0, 0.03, 0, 0.2},
                                                            {0, -0.03, 0, -0.2},
                                                            {0.03, 0, 0.3, 0},
                                                            {-0.03, 0, -0.3, 0},
                                                            {-0.875, -0.9375, 0.875, -0.9375},
                                                            {0.9375, 0.875, 0.9375, -0.875}})
        EXPECT_TRUE(has_line(u(l[0]), u(l[1]), u(l[2]), u(l[3]))) << l[0] << " " << l[1] << " " << l[2] << " " << l[3];
    EXPECT_EQ(rec.lines.size(), 10u);
    // Straight ahead: the azimuth dot in the middle, the elevation dot at 0
    // degrees below the 30-degree cap.
    ASSERT_EQ(rec.dots.size(), 2u);
    EXPECT_EQ(rec.dots[0].x1, 0);
    EXPECT_EQ(rec.dots[0].y1, u(-0.90625));
    EXPECT_EQ(rec.dots[1].x1, u(0.90625));
    EXPECT_NEAR(rec.dots[1].y1, elevation_dot(0, CAP) * MFD_UNIT, 1) << "0.4375";
    // Air weapon mode: "Invalid Weapon".
    weapon_air_mode = 1;
    paint();
    expect_text("Invalid Weapon", 0, -0.5, CENTRED);
    EXPECT_EQ(text("No Target"), nullptr);
}

TEST_F(PodPage, TheSquareIsLeftOutOnTheBoard)
{
    gfx_glide_mode = 1;
    paint();
    EXPECT_TRUE(rec.squares.empty());
    EXPECT_FALSE(rec.texts.empty());
}

TEST_F(PodPage, ElevationDotAtTheCapAtMinus89AndBetween)
{
    // Manual mode with a laser-guided bomb: the free view keeps the angles.
    struct row {
        int32_t azimuth, elevation;
        int32_t elevation_after;
        double dot_x, dot_y;
    };
    const int32_t minus_89 = LANTIRN_ELEVATION_MIN;
    const row rows[] = {
        {0, 40 * DEGREE, CAP, 0, 0.875},                                  // above the cap: held to it, top
        {0, minus_89, minus_89, 0, -0.875},                               // at -89: bottom
        {0, -30 * DEGREE, -30 * DEGREE, 0, 0},                            // half way down
        {90 * DEGREE, -10 * DEGREE, -10 * DEGREE, 0.4375, elevation_dot(-10.0 * DEGREE, 0)}, // cap 0 at 90 degrees
        // Beyond 179 degrees the dot stands at the end; looking back the
        // cap is -30 degrees.
        {(int32_t)(179.5 * DEGREE), -40 * DEGREE, -40 * DEGREE, 0.875, -9},
        {(int32_t)(-179.5 * DEGREE), -40 * DEGREE, -40 * DEGREE, -0.875, -9},
    };
    for (const row &r : rows) {
        lantirn_auto = 0;
        lantirn_azimuth = r.azimuth;
        lantirn_elevation = r.elevation;
        paint();
        EXPECT_NEAR(lantirn_elevation, r.elevation_after, 1) << r.azimuth << " " << r.elevation;
        ASSERT_EQ(rec.dots.size(), 2u);
        EXPECT_NEAR(rec.dots[0].x1, r.dot_x * MFD_UNIT, 1) << r.azimuth;
        EXPECT_EQ(rec.dots[0].y1, u(-0.90625));
        if (r.dot_y != -9)
            EXPECT_NEAR(rec.dots[1].y1, r.dot_y * MFD_UNIT, 1) << r.azimuth << " " << r.elevation;
        EXPECT_EQ(text("No Target"), nullptr) << "manual mode";
        expect_text("LTG MAN CUR", -0.875, 0.875, AS_IT_STANDS);
    }
}

TEST_F(PodPage, TargetViewLocksWithItsRangeAndTheZoomJumpsWhenTheTargetChanges)
{
    lantirn_auto = 1;
    // 5 nm north on the ground under an aircraft at 3,000 ft.
    designate(0, 0, 5 * 6076, -3000);
    paint();
    ASSERT_EQ(rec.renders.size(), 1u);
    EXPECT_EQ(lantirn_zoom, 64) << "a new target object: the zoom jumps to 64";
    EXPECT_EQ(lantirn_spot_valid, 1);
    const double north = 5.0 * 6076 * FEET, down = 3000.0 * FEET;
    const double d = std::floor(std::sqrt(north * north + down * down));
    char range[16];
    std::snprintf(range, sizeof range, "%d.%d", (int)(d / 1555456), (int)(std::fmod(d, 1555456) * 10 / 1555456));
    EXPECT_EQ(std::string(range), "5.0") << "5 nm ahead and 3,000 ft down: 5.02 nm";
    EXPECT_EQ(texts(), (std::vector<std::string>{"LOCKED", range, "LTG AUTO CUR", "64:1"}));
    expect_text("LOCKED", 0.875, -0.75, RIGHT);
    expect_text(range, 0.875, 0.875, RIGHT);
    expect_text("64:1", -0.875, -0.75, AS_IT_STANDS);
    // The range keys move it; the same target leaves it.
    lantirn_zoom = 10;
    paint();
    EXPECT_EQ(lantirn_zoom, 10);
    // Another object designated: 64 again.
    designate(1, 500, 4 * 6076, -3000);
    paint();
    EXPECT_EQ(lantirn_zoom, 64);
    // Hidden from the player: 1, and "Target Obscured".
    target_world.terrain_los = hidden_los;
    paint();
    EXPECT_EQ(lantirn_zoom, 1);
    expect_text("Target Obscured", 0, -0.5, CENTRED);
    EXPECT_NE(text("LOCKED"), nullptr);
}

TEST_F(PodPage, TheTargetViewHoldsTheElevationToTheCap)
{
    lantirn_auto = 1;
    // 45 degrees up, and 60 degrees up and off to the right: the cap
    // (30 degrees x the cosine of the azimuth) holds the elevation.
    struct row {
        int32_t east_ft, north_ft, up_ft;
    };
    for (const row &r : {row{0, 2000, 2000}, row{3464, 2000, 8000}, row{0, 20000, -3000}}) {
        designate(0, r.east_ft, r.north_ft, r.up_ft);
        paint();
        ASSERT_EQ(rec.renders.size(), 1u);
        // The cap through the maths library's sine table.
        const double cap = (double)((int64_t)CAP * trig_cosine((uint32_t)lantirn_azimuth) / 0x80000000LL);
        EXPECT_LE(lantirn_elevation, cap + 2) << r.east_ft << " " << r.up_ft;
        if (r.up_ft < 0)
            EXPECT_LT(lantirn_elevation, 0) << "a target below keeps its own angle";
        // The camera still looks at the target.
        const camera3d &c = rec.renders[0];
        const double to[3] = {(double)vehicle_places[0].x - c.x, (double)vehicle_places[0].z - c.z,
                              (double)vehicle_places[0].altitude - c.altitude};
        const double n = std::sqrt(to[0] * to[0] + to[1] * to[1] + to[2] * to[2]);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(c.matrix.m[1][k] / 2147483648.0, to[k] / n, 0.01) << r.east_ft << " axis " << k;
    }
}

TEST_F(PodPage, TheSpotViewHoldsTheSlewedElevationToTheCap)
{
    lantirn_auto = 0;
    // A held spot 2 nm ahead, slewed up by 50 degrees.
    lantirn_spot_valid = 1;
    lantirn_spot_hold = 1;
    lantirn_spot_x = aircraft.x;
    lantirn_spot_z = aircraft.z + 2 * 1555456;
    lantirn_slew_elevation = 50 * DEGREE;
    paint();
    ASSERT_EQ(rec.renders.size(), 1u);
    EXPECT_NEAR(lantirn_elevation, CAP, 1);
    EXPECT_EQ(lantirn_slew_elevation, 0);
    EXPECT_NE(text("LOCKED"), nullptr);
}

TEST_F(PodPage, MaverickOverlayLockedAndNot)
{
    weapon_current_type = LANTIRN_MAVERICK;
    designate(0, 0, 3 * 6076, -3000);
    paint_maverick();
    ASSERT_EQ(rec.renders.size(), 1u);
    EXPECT_TRUE(rec.squares.empty());
    const double north = 3.0 * 6076 * FEET, down = 3000.0 * FEET;
    const double d = std::floor(std::sqrt(north * north + down * down));
    char range[16];
    std::snprintf(range, sizeof range, "%d.%d", (int)(d / 1555456), (int)(std::fmod(d, 1555456) * 10 / 1555456));
    EXPECT_EQ(texts(), (std::vector<std::string>{"MAV", "4:1", "LOCKED", range}));
    expect_text("MAV", -0.875, 0.875, AS_IT_STANDS);
    expect_text("4:1", -0.875, -0.75, AS_IT_STANDS);
    expect_text("LOCKED", 0.875, -0.75, RIGHT);
    expect_text(range, 0.875, 0.875, RIGHT);
    // The dots from the seeker's bearing (0) and elevation (down) under its
    // 30-degree cone.
    ASSERT_EQ(rec.dots.size(), 2u);
    EXPECT_EQ(rec.dots[0].x1, 0);
    const double elevation = -std::atan2(down, north) / M_PI * 180.0 * DEGREE;
    EXPECT_NEAR(rec.dots[1].y1, elevation_dot(elevation, 357913941) * MFD_UNIT, 200);
    EXPECT_EQ(lantirn_aim_point[0], vehicle_places[0].x);
    EXPECT_EQ(lantirn_aim_point[1], vehicle_places[0].z);
    // Another weapon: not locked, both dots at 0.
    weapon_current_type = 30;
    paint_maverick();
    EXPECT_EQ(texts(), (std::vector<std::string>{"MAV", "4:1", "Invalid Weapon"}));
    expect_text("Invalid Weapon", 0, -0.5, CENTRED);
    ASSERT_EQ(rec.dots.size(), 2u);
    EXPECT_EQ(rec.dots[0].x1, 0);
    EXPECT_NEAR(rec.dots[1].y1, elevation_dot(0, 357913941) * MFD_UNIT, 1) << "0.4375";
    EXPECT_EQ(rec.lines.size(), 10u);
}

} // namespace

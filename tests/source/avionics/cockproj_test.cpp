// The cockpit projection and the direction angles against a model in double
// precision, and against the 3D renderer's own projection of the cockpit
// camera on every face of the panorama.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "avionics_fixture.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/view3d_fixture.h"
#include "library/graphics/draw_fixture.h"
#include "library/maths/matrix.h"
#include "source/avionics/cockproj.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"

using testing::ExitedWithCode;

namespace {

// A full turn of 2^32 units over 360 degrees.
constexpr double DEGREE = 11930464.7111; // binary angle units in a degree
constexpr double PI = 3.14159265358979323846;

double degrees(int32_t angle) { return angle / DEGREE; }

// The camera's view of a world point in double precision.
void model_axes(const camera3d &c, const int32_t p[3], double out[3])
{
    // The matrix entries are fixed point with 2^31 as one. out[0] runs across, out[1] along the
    // nose and out[2] up, as model_project reads them.
    const double d[3] = {(double)p[0] - c.x, (double)p[1] - c.z, (double)p[2] - c.altitude};
    for (int r = 0; r < 3; r++)
        out[r] = (d[0] * c.matrix.m[r][0] + d[1] * c.matrix.m[r][1] + d[2] * c.matrix.m[r][2]) / 2147483648.0;
}

// The panorama position of a point by the face it lies on.
void model_project(const double axes[3], double *x, double *y)
{
    const double a = axes[0], b = axes[1], c = axes[2];
    // Heading 0 lies on the nose and 90 to the right, from atan2 of the across and along parts.
    double h = std::atan2(a, b) * 180 / PI;
    if (h == -180)
        h = 180; // straight aft counts as +180 degrees
    // Five branches split the faces: front (-45, 45), right [45, 135], back above 135 or below
    // -135, and left [-135, -45]. Each face is 640 wide and 320 is the focal length, so the
    // centres fall at 0, 640, ±1280 and -640. For example, a = b = 100 gives h = 45, the right
    // face, and x = -320 + 640 = 320, the seam in EdgeCases.
    if (h > -45 && h < 45) {
        *x = 320 * a / b;
        *y = -320 * c / b;
    } else if (h >= 45 && h <= 135) {
        *x = -320 * b / a + 640;
        *y = -320 * c / a;
    } else if (h > 135) {
        *x = 320 * a / b + 1280;
        *y = -320 * c / b;
    } else if (h >= -135) {
        *x = -320 * b / a - 640;
        *y = -320 * c / a;
    } else {
        *x = 320 * a / b - 1280;
        *y = -320 * c / b;
    }
}

class CockpitProjection : public testing::Test {
protected:
    void SetUp() override { avionics_test_start(); }
};
} // namespace

TEST_F(CockpitProjection, MatchesTheModelOnEveryFace)
{
    vcockpit.pan_x = 250;
    vcockpit.pan_y = -40;
    vcockpit_camera3d = {1000000, 2000000, 300000, {}};
    matrix_from_angles(0x12345678, 0x0a000000, 0xf0000000, &vcockpit_camera3d.matrix);
    int checked = 0;
    // 720 bearings half a degree apart, with the rise and the range varied so that points are not
    // all on one level.
    for (int k = 0; k < 720; k++) {
        const double bearing = k * 0.5 * PI / 180, rise = std::sin(k * 0.37) * 0.6;
        const double r = 200000 + 1000 * (k % 17);
        // A direction in the camera's axes, then into the world.
        const double axes_in[3] = {r * std::sin(bearing), r * std::cos(bearing), r * rise};
        int32_t p[3];
        for (int w = 0; w < 3; w++) {
            double s = 0;
            // Axes go back into the world through the transpose, which inverts the rotation
            // because its rows are orthonormal.
            for (int row = 0; row < 3; row++)
                s += axes_in[row] * vcockpit_camera3d.matrix.m[row][w] / 2147483648.0;
            p[w] = (int32_t)std::lround((w == 0 ? vcockpit_camera3d.x : w == 1 ? vcockpit_camera3d.z
                                                                              : vcockpit_camera3d.altitude) +
                                        s);
        }
        double axes[3];
        model_axes(vcockpit_camera3d, p, axes);
        const double h = std::fabs(std::atan2(axes[0], axes[1]) * 180 / PI);
        // Points within 0.2 degrees of a seam are skipped, since rounding may put them on either
        // face.
        if (std::fabs(h - 45) < 0.2 || std::fabs(h - 135) < 0.2)
            continue; // the table's heading may pick the other face
        double mx, my;
        model_project(axes, &mx, &my);
        int32_t x, y;
        cockpit_project(p, &x, &y);
        // cockpit_project includes the pan and the model does not, so the pan of 250, -40 is added
        // to the model.
        EXPECT_NEAR(x, mx + 250, 1.5) << "bearing " << k * 0.5;
        EXPECT_NEAR(y, my - 40, 1.5) << "bearing " << k * 0.5;
        checked++;
    }
    // The bound leaves room only for the few points skipped at the seams.
    EXPECT_GT(checked, 700);
}

TEST_F(CockpitProjection, EdgeCases)
{
    vcockpit.pan_x = 30;
    vcockpit.pan_y = -7;
    vcockpit_camera3d = {0, 0, 0, {}};
    matrix_identity(&vcockpit_camera3d.matrix);
    struct {
        int32_t point[3];
        int32_t x, y;
    } cases[] = {
        {{0, 100000, 0}, 30, -7},                 // on the nose: the pan itself
        {{100000, 100000, 0}, 320 + 30, -7},      // 45 degrees right: the seam of the faces
        {{100000, 0, 0}, 640 + 30, -7},           // due right: the right face's middle
        {{0, -100000, 0}, 1280 + 30, -7},         // straight aft: the back face
        {{-100000, 0, 0}, -640 + 30, -7},         // due left
        {{0, 0, 200000000}, 30, -7 - 0x3fffffff}, // straight up: held, not overflowing
        {{0, 0, -200000000}, 30, -7 + 0x3fffffff},
    };
    for (const auto &c : cases) {
        int32_t x, y;
        cockpit_project(c.point, &x, &y);
        EXPECT_EQ(x, c.x) << c.point[0] << " " << c.point[1] << " " << c.point[2];
        EXPECT_EQ(y, c.y) << c.point[0] << " " << c.point[1] << " " << c.point[2];
    }
}

TEST_F(CockpitProjection, RenderedMarkersLieWhereTheProjectionSays)
{
    sentinel_screen screen(640, 480);
    view3d_set_viewport(0, 0, 640, 480);
    view_mode = VIEW_COCKPIT;
    test_aircraft_at(0x4000000, 0x5000000, 400000, 0x30000000, 0x08000000, 0x04000000);
    const int32_t pans[][2] = {{0, 0}, {0, -117}, {300, 0}, {600, 50}, {900, -300}, {-300, 100}, {-900, -640}};
    for (const auto &pan : pans) {
        vcockpit.pan_x = pan[0];
        vcockpit.pan_y = pan[1];
        camera3d camera;
        vcockpit_camera(&test_aircraft, &camera);
        view3d_set_camera(&camera);
        int32_t ox, oy;
        cockpit_pan_offset(&ox, &oy);
        for (int sx = 40; sx < 640; sx += 120)
            for (int sy = 30; sy < 480; sy += 90) {
                // A point that should show at (sx, sy): its direction in the
                // camera's axes, far out.
                const double dir[3] = {(sx - 320) * 4000.0, 320 * 4000.0, (240 - sy) * 4000.0};
                int32_t p[3];
                const int32_t eye[3] = {camera.x, camera.z, camera.altitude};
                for (int w = 0; w < 3; w++) {
                    double s = 0;
                    for (int row = 0; row < 3; row++)
                        s += dir[row] * camera.matrix.m[row][w] / 2147483648.0;
                    p[w] = eye[w] + (int32_t)std::lround(s);
                }
                int32_t view[3];
                view3d_world_to_view(p[0], p[1], p[2], view);
                clip_vertex v = view_vertex(view[0], view[1], view3d_scale_height(view[2]));
                view3d_project(&v);
                int32_t px, py;
                cockpit_project(p, &px, &py);
                // The projection is moved by 640 less the pan offset across and by 240 less the
                // offset down before it is compared with the renderer's screen point.
                EXPECT_NEAR(px + 640 - ox, v.sx, 1) << "pan " << pan[0] << "," << pan[1] << " at " << sx << "," << sy;
                EXPECT_NEAR(py + 240 - oy, v.sy, 1) << "pan " << pan[0] << "," << pan[1] << " at " << sx << "," << sy;
            }
    }
}

TEST_F(CockpitProjection, QuadrantAnglesMatchTheModel)
{
    struct {
        int32_t column, row;
    } cases[] = {{0, 0}, {0, 117}, {100, -200}, {-250, 50}, {320, 0}, {640, 0}, {700, -100},
                 {900, 217}, {-640, 0}, {-900, -523}, {-700, 80}, {1280, 0}, {1000, 30}};
    for (const auto &c : cases) {
        // The 2880 (4.5 faces) keeps s positive. Column 0 gives s = 2880, q = 0 and u = 0, the
        // front middle. Column 640 gives q = 1 and u = 0, the right face. Column 1280 gives q = 2,
        // the back, and -640 gives q = 3, the left.
        const int32_t s = c.column + 2880, q = s / 640 % 4, u = s % 640 - 320;
        const double v = c.row;
        // 102400 is 320 squared, so a row below the middle gives a nose-down pitch.
        const double pitch = std::asin(-v / std::sqrt(v * v + 102400)) * 180 / PI;
        const double front = std::asin(u / std::sqrt(u * u + v * v + 102400)) * 180 / PI;
        // 204800 is twice 320 squared. At row 0 the side term is 45, so a side face's heading runs
        // linearly from 45 to 135 across u = -320 to 320.
        const double side = 90 - std::asin(320 / std::sqrt(v * v + 204800)) * 180 / PI;
        double heading = q == 0 ? front : q == 1 ? 90 + side * u / 320 : q == 2 ? front + 180 : -90 + side * u / 320;
        // Brings the heading into (-180, 180] before the comparison.
        heading = std::remainder(heading, 360);
        int32_t p, h;
        vcockpit_quadrant_angles(c.column, c.row, &p, &h);
        EXPECT_NEAR(degrees(p), pitch, 0.1) << c.column << "," << c.row;
        EXPECT_NEAR(std::remainder(degrees(h) - heading, 360), 0, 0.1) << c.column << "," << c.row;
    }
}

TEST_F(CockpitProjection, QuadrantOutsideThePanoramaIsFatal)
{
    int32_t p, h;
    // Column -3600 gives s = -720, whose face number is negative, and the call exits with code 10.
    EXPECT_EXIT(vcockpit_quadrant_angles(-3600, 0, &p, &h), ExitedWithCode(10),
                "Invalid quadrant value \\(\\\\source\\\\avionics\\\\vcockpit:[0-9]+\\)");
}

TEST_F(CockpitProjection, DirectionAnglesMatchTheModel)
{
    matrix3 m;
    matrix_from_angles(0x2a000000, 0xf8000000, 0x11000000, &m);
    const int32_t ref[3] = {5000000, 6000000, 100000};
    for (int k = 0; k < 200; k++) {
        // A point at a known bearing and elevation in the frame's axes.
        const double bearing = (-170 + k * 1.7) * PI / 180, elevation = std::sin(k * 0.7) * 1.0;
        const double r = 300000;
        const double axes[3] = {r * std::cos(elevation) * std::sin(bearing), r * std::cos(elevation) * std::cos(bearing),
                                r * std::sin(elevation)};
        // Bearings near dead ahead or aft and steep elevations are left out, where the arc tables
        // lose precision.
        if (std::fabs(std::cos(bearing)) > 0.97 || std::fabs(std::sin(elevation)) > 0.97)
            continue; // the arc tables are coarse next to 1
        int32_t p[3];
        for (int w = 0; w < 3; w++) {
            double s = 0;
            for (int row = 0; row < 3; row++)
                s += axes[row] * m.m[row][w] / 2147483648.0;
            p[w] = ref[w] + (int32_t)std::lround(s);
        }
        int32_t b, e;
        vec_relative_angles(ref, &m, p, &b, &e);
        EXPECT_NEAR(std::remainder(degrees(b) - bearing * 180 / PI, 360), 0, 0.1) << k;
        EXPECT_NEAR(degrees(e), elevation * 180 / PI, 0.1) << k;
    }
    // Straight above and below, and the frame's own place.
    const int32_t above[3] = {ref[0] + m.m[2][0] / 1000, ref[1] + m.m[2][1] / 1000, ref[2] + m.m[2][2] / 1000};
    const int32_t below[3] = {ref[0] - m.m[2][0] / 1000, ref[1] - m.m[2][1] / 1000, ref[2] - m.m[2][2] / 1000};
    int32_t b, e;
    vec_relative_angles(ref, &m, above, &b, &e);
    EXPECT_EQ(e, 0x40000000);
    vec_relative_angles(ref, &m, below, &b, &e);
    EXPECT_EQ(e, (int32_t)0xc0000000);
    // At the frame's own place both angles come out 0.
    vec_relative_angles(ref, &m, ref, &b, &e);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(e, 0);
}

TEST_F(CockpitProjection, HeadingAndPitchOfAVector)
{
    struct {
        int32_t v[3];
        double heading, pitch;
    } cases[] = {
        {{0, 1000, 0}, 0, 0},         {{1000, 0, 0}, 90, 0},          {{0, -1000, 0}, 180, 0},
        {{-1000, 1000, 1414}, -45, 45}, {{0, 0, 5000}, 0, 90},        {{0, 0, -5000}, 0, -90},
        {{2000000000, 2000000000, 1000000000}, 45, 19.47},
    };
    for (const auto &c : cases) {
        int32_t h, p;
        vec_to_heading_pitch(c.v, &h, &p);
        EXPECT_NEAR(std::remainder(degrees(h) - c.heading, 360), 0, 0.05) << c.v[0] << "," << c.v[1] << "," << c.v[2];
        EXPECT_NEAR(degrees(p), c.pitch, 0.05) << c.v[0] << "," << c.v[1] << "," << c.v[2];
    }
}

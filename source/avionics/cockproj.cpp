// Cockpit projection and direction angles.
#include "source/avionics/cockproj.h"

#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "source/avionics/vcockpit.h"

namespace {

const char *const SOURCE_PATH = "\\source\\avionics\\vcockpit";

enum : int32_t {
    FOCAL = 320,            // pixels from the eye to a face
    FACE_COLUMNS = 640,
    QUADRANT_BIAS = 2880,   // four and a half faces: column 0 falls in quadrant 0's middle
    QUADRANTS = 4,
};
constexpr uint32_t ANGLE_45 = 0x20000000u, ANGLE_90 = 0x40000000u, ANGLE_135 = 0x60000000u,
                   ANGLE_180 = 0x80000000u, ANGLE_270 = 0xc0000000u;
// The near-vertical answers of the elevation (chosen: straight up is up).
constexpr int32_t ELEVATION_UP = 0x40000000, ELEVATION_DOWN = (int32_t)0xc0000000u;

// a x k / b truncated toward zero, held to the projection's limit.
int32_t project_ratio(int64_t a, int64_t k, int64_t b)
{
    if (b == 0)
        b = 1;
    int64_t q = a * k / b;
    if (q > COCKPIT_PROJECT_LIMIT)
        q = COCKPIT_PROJECT_LIMIT;
    if (q < -COCKPIT_PROJECT_LIMIT)
        q = -COCKPIT_PROJECT_LIMIT;
    return (int32_t)q;
}

// The arcsine of t / sqrt(sum) with t's sign: the 1.31 fraction t x 2^31 /
// isqrt(sum) looked up in the arcsine table.
int32_t asin_over(int64_t t, uint64_t sum)
{
    const uint64_t root = isqrt64(sum);
    if (root == 0)
        return 0;
    const uint64_t magnitude = t < 0 ? (uint64_t)-t : (uint64_t)t;
    const uint64_t n = (magnitude << 31) / root;
    const uint32_t angle = trig_arcsin(n > 0x80000000u ? 0x80000000u : (uint32_t)n);
    return t < 0 ? (int32_t)(0u - angle) : (int32_t)angle;
}

// The heading on a side face: 90 degrees (or -90) plus the face's own
// spread, linear in the column within the face.
int32_t side_heading(uint32_t centre, int32_t u, int64_t v)
{
    const int64_t edge = (int64_t)ANGLE_90 - asin_over(FOCAL, (uint64_t)(v * v) + 2 * FOCAL * FOCAL);
    return (int32_t)(centre + (uint32_t)(int32_t)(edge * u / FOCAL));
}

// A 1.31 ratio part / whole (0 <= part < whole) as a table index fraction.
uint32_t ratio_fraction(uint64_t part, uint64_t whole)
{
    const uint64_t n = (part << 31) / whole;
    return n > 0x80000000u ? 0x80000000u : (uint32_t)n;
}

// A frame's view of a vector: its components along the matrix rows.
void vector_in_axes(const matrix3 *m, const int32_t world[3], int32_t out[3]) { matrix_apply(m, world, out); }
} // namespace

void vec_to_heading_pitch(const int32_t vector[3], int32_t *heading, int32_t *pitch)
{
    const int64_t p = vector[0], q = vector[1];
    uint64_t r = isqrt64((uint64_t)(p * p) + (uint64_t)(q * q));
    *heading = r != 0 ? (int32_t)atan2_angle(vector[0], vector[1]) : 0;
    // The horizontal length may pass 32 bits: halve both sides alike.
    int64_t v = vector[2];
    while (r > 0x7fffffffu) {
        r >>= 1;
        v /= 2;
    }
    *pitch = vector[2] != 0 ? (int32_t)atan2_angle((int32_t)v, (int32_t)r) : 0;
}

int32_t vec_bearing(int32_t forward, int32_t lateral)
{
    const int64_t a = lateral, b = forward;
    const uint64_t r = isqrt64((uint64_t)(a * a) + (uint64_t)(b * b));
    if (r == 0)
        return 0;
    const uint64_t magnitude = b < 0 ? (uint64_t)-b : (uint64_t)b;
    if (magnitude < r) {
        const uint32_t entry = trig_arccos(ratio_fraction(magnitude, r));
        // A negative cosine takes 0x7fffffff minus the entry.
        const uint32_t angle = b < 0 ? 0x7fffffffu - entry : entry;
        return a < 0 ? (int32_t)(0u - angle) : (int32_t)angle;
    }
    return b < 0 ? (int32_t)ANGLE_180 : 0;
}

int32_t vec_elevation(int32_t vertical, uint32_t distance)
{
    if (distance == 0)
        return 0;
    const int64_t c = vertical;
    const uint64_t magnitude = c < 0 ? (uint64_t)-c : (uint64_t)c;
    if (magnitude < distance) {
        const uint32_t angle = trig_arcsin(ratio_fraction(magnitude, distance));
        return c < 0 ? (int32_t)(0u - angle) : (int32_t)angle;
    }
    return c < 0 ? ELEVATION_DOWN : ELEVATION_UP;
}

void vec_relative_angles(const int32_t reference[3], const matrix3 *orientation, const int32_t point[3],
                         int32_t *bearing, int32_t *elevation)
{
    int32_t d[3], axes[3];
    vec_sub(point, reference, d);
    vector_in_axes(orientation, d, axes);
    const int64_t a = axes[0], b = axes[1], c = axes[2];
    *bearing = vec_bearing(axes[1], axes[0]);
    *elevation = vec_elevation(axes[2], (uint32_t)isqrt64((uint64_t)(a * a) + (uint64_t)(b * b) + (uint64_t)(c * c)));
}

void cockpit_project(const int32_t point[3], int32_t *x, int32_t *y)
{
    const camera3d &camera = vcockpit_camera3d;
    const int32_t eye[3] = {camera.x, camera.z, camera.altitude};
    int32_t d[3], axes[3];
    vec_sub(point, eye, d);
    vector_in_axes(&camera.matrix, d, axes);
    int32_t heading, pitch;
    vec_to_heading_pitch(axes, &heading, &pitch);
    const int64_t a = axes[0], c = axes[2];
    const int64_t b = axes[1] != 0 ? axes[1] : 1;
    int32_t px, py;
    if (heading > -(int32_t)ANGLE_45 && heading < (int32_t)ANGLE_45) {
        px = project_ratio(FOCAL, a, b);
        py = project_ratio(-FOCAL, c, b);
    } else if (heading >= (int32_t)ANGLE_45 && heading <= (int32_t)ANGLE_135) {
        px = project_ratio(-FOCAL, b, a) + FACE_COLUMNS;
        py = project_ratio(-FOCAL, c, a);
    } else if (heading > (int32_t)ANGLE_135 || heading == INT32_MIN) {
        // Straight aft (a half turn) is on the back face's right half.
        px = project_ratio(FOCAL, a, b) + 2 * FACE_COLUMNS;
        py = project_ratio(-FOCAL, c, b);
    } else if (heading >= -(int32_t)ANGLE_135) {
        px = project_ratio(-FOCAL, b, a) - FACE_COLUMNS;
        py = project_ratio(-FOCAL, c, a);
    } else {
        px = project_ratio(FOCAL, a, b) - 2 * FACE_COLUMNS;
        py = project_ratio(-FOCAL, c, b);
    }
    *x = px + vcockpit.pan_x;
    *y = py + vcockpit.pan_y;
}

void vcockpit_quadrant_angles(int32_t column, int32_t row, int32_t *pitch, int32_t *heading)
{
    const int32_t s = (int32_t)((uint32_t)column + QUADRANT_BIAS);
    const int32_t q = s / FACE_COLUMNS % QUADRANTS;
    const int32_t u = s % FACE_COLUMNS - FOCAL;
    const int64_t v = row;
    *pitch = asin_over(-v, (uint64_t)(v * v) + FOCAL * FOCAL);
    const int32_t front = asin_over(u, (uint64_t)((int64_t)u * u + v * v) + FOCAL * FOCAL);
    switch (q) {
    case 0:
        *heading = front;
        break;
    case 1:
        *heading = side_heading(ANGLE_90, u, v);
        break;
    case 2:
        *heading = (int32_t)((uint32_t)front + ANGLE_180);
        break;
    case 3:
        *heading = side_heading(ANGLE_270, u, v);
        break;
    default:
        fatal_error("Invalid quadrant value", SOURCE_PATH, __LINE__);
        *heading = 0;
        break;
    }
}

// The cockpit's tracking look: the window follows a chosen object, runs back
// to the centre when it is lost, steps to the next object, and names what
// it follows over the picture.
#include <cstdio>
#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/graphics/line.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/maths/distance.h"
#include "library/maths/vector.h"
#include "source/apnet/apnet.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockproj.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/menus/gameflow.h"
#include "source/models/models.h"
#include "source/radar/hud.h"
#include "source/radar/radar.h"
#include "source/radar/tarscan.h"
#include "source/truncate.h"
#include "source/weapons/objtypes.h"
#include "source/weapons/targets.h"

namespace {

constexpr int32_t TRACK_BEARING_LIMIT = 0x71c71c72; // 160 degrees
// Pan speeds of the tracking look, columns or rows per second.
constexpr double TRACK_SPEED = 800.0, RETURN_SPEED = 1600.0;
// A focal length of 320 pixels around the middle of the 640 x 480 picture, used by
// object_on_picture.
constexpr int32_t FOCAL = 320, SCREEN_MID_X = 320, SCREEN_MID_Y = 240;
enum : int32_t { GAMEFLOW_MULTIPLAYER = 5 };

// The overlay: the three lines' place, and where the symbol may be drawn.
enum : int32_t {
    OVERLAY_X = 8,
    OVERLAY_Y = 300,
    OVERLAY_LINE = 10,
    // The symbol is drawn only with its centre in columns 81..559.
    SYMBOL_LEFT = 81,
    SYMBOL_RIGHT = 559,
    SYMBOL_MIN = 4,
    SYMBOL_MAX = 24,
    // Worked: at a distance of 0x200000 the half-size is 24 - 8 = 16; from 20 x 0x40000 on it
    // stays at the minimum of 4.
    SYMBOL_RANGE = 0x40000, // the symbol shrinks with distance (world units per pixel of half-size)
};

bool object_lost(const obj_instance *object)
{
    return object == nullptr || (object->state & TARGET_BIT_DESTROYED);
}

// The object's place in the aircraft's axes (right, forward, up).
void object_in_aircraft_axes(const obj_instance *object, int32_t axes[3])
{
    // Needs player_position set; the step and vcockpit_track_next check it first.
    const obj_position &a = *player_position;
    const int32_t from[3] = {a.x, a.z, a.altitude};
    const int32_t to[3] = {object->position->x, object->position->z, object->position->altitude};
    int32_t d[3];
    vec_sub(to, from, d);
    // The world difference in x, z, altitude order, rotated into the aircraft's axes by its
    // matrix.
    matrix_apply(&a.matrix, d, axes);
}

// Ahead of the aircraft and within 160 degrees of its nose.
bool object_ahead(const obj_instance *object)
{
    int32_t axes[3];
    object_in_aircraft_axes(object, axes);
    const int32_t bearing = vec_bearing(axes[1], axes[0]);
    // The bearing's size. INT32_MIN cannot be negated, so it is taken as INT32_MAX.
    const int32_t off = bearing < 0 ? (bearing == INT32_MIN ? INT32_MAX : -bearing) : bearing;
    // Both tests must pass: within 160 degrees and at least one unit forward.
    return off <= TRACK_BEARING_LIMIT && axes[1] >= 1;
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The object's place on the 3D picture of the cockpit camera, held to the
// picture's edges (behind the camera it goes to the edge it lies towards).
void object_on_picture(const obj_instance *object, int32_t *sx, int32_t *sy)
{
    const camera3d &c = vcockpit_camera3d;
    const int32_t from[3] = {c.x, c.z, c.altitude};
    const int32_t to[3] = {object->position->x, object->position->z, object->position->altitude};
    int32_t d[3], axes[3];
    vec_sub(to, from, d);
    matrix_apply(&c.matrix, d, axes);
    // Points behind or beside the camera get depth 1, which throws them far out so the clamp puts
    // them on the nearer edge. 64-bit sums keep 320 x offset from overflowing. Worked: axes (1000,
    // 4000, 500) give (320 + 80, 240 - 40) = (400, 200).
    const int64_t depth = axes[1] >= 1 ? axes[1] : 1;
    const int64_t x = SCREEN_MID_X + (int64_t)FOCAL * axes[0] / depth;
    const int64_t y = SCREEN_MID_Y - (int64_t)FOCAL * axes[2] / depth;
    *sx = (int32_t)(x < 0 ? 0 : x > VCOCKPIT_WINDOW_WIDTH - 1 ? VCOCKPIT_WINDOW_WIDTH - 1 : x);
    *sy = (int32_t)(y < 0 ? 0 : y > VCOCKPIT_WINDOW_HEIGHT - 1 ? VCOCKPIT_WINDOW_HEIGHT - 1 : y);
}

// value x dt, truncated, held to +-limit x dt.
int32_t pan_step(double value, double dt, double speed)
{
    // Worked: value 200 at dt 0.02 and speed 800 steps 4 against a limit of 16. A value of 1000
    // would step 20 and is held to 16; anything under one whole step truncates to 0.
    double step = value * dt;
    const double limit = speed * dt;
    if (step > limit)
        step = limit;
    if (step < -limit)
        step = -limit;
    return truncate_int32(step);
}

void start_return()
{
    // Sets only the return; tracking, if on, stays on and can cancel it.
    vcockpit.returning = 1;
}

// The name of what is tracked: the remote player nearest the object in a
// multiplayer game, else its type's long name; "Nothing" without one.
void tracked_name(char *out, size_t size)
{
    const obj_instance *object = vcockpit.tracked;
    // Written first, so every early return leaves a usable name.
    std::snprintf(out, size, "Nothing");
    if (object_lost(object))
        return;
    if (gameflow_get() == GAMEFLOW_MULTIPLAYER) {
        const net_player *nearest = nullptr;
        // The nearest player whose aircraft_type is not 0; the strict < keeps the first of equal
        // distances.
        uint32_t best = UINT32_MAX;
        for (const net_player &p : net_player_table) {
            if (p.aircraft_type == 0)
                continue;
            const int32_t at[3] = {p.position.x, p.position.z, p.position.altitude};
            const int32_t of[3] = {object->position->x, object->position->z, object->position->altitude};
            int32_t d[3];
            vec_sub(at, of, d);
            const uint32_t distance = (uint32_t)approx_dist3(d[0], d[1], d[2]);
            if (distance < best) {
                best = distance;
                nearest = &p;
            }
        }
        if (nearest != nullptr) {
            // The received name is at most 8 characters, ended or not.
            std::snprintf(out, size, "%.*s", (int)strnlen(nearest->name, NET_NAME_SIZE - 1), nearest->name);
            return;
        }
    }
    const char *name = object_type_long_name(object->shape);
    std::snprintf(out, size, "%s", name != nullptr ? name : "Nothing");
}

void overlay_symbol(int32_t x, int32_t y, int32_t half)
{
    const int32_t colour = hud_colour;
    // Four lines in the HUD colour: a square outline, 2 x half on a side, around (x, y).
    line_draw_target(colour, x - half, y - half, x + half, y - half);
    line_draw_target(colour, x + half, y - half, x + half, y + half);
    line_draw_target(colour, x + half, y + half, x - half, y + half);
    line_draw_target(colour, x - half, y + half, x - half, y - half);
}
} // namespace

void vcockpit_track_step(double dt)
{
    // A lost object, or no player, starts the return and picks another object. An object ahead
    // pulls the window towards it and cancels any return. One not ahead starts the return, but
    // tracking stays on, so it resumes once the object comes ahead again.
    if (vcockpit.tracking) {
        if (object_lost(vcockpit.tracked) || player_position == nullptr) {
            start_return();
            vcockpit_track_next();
        } else if (object_ahead(vcockpit.tracked)) {
            vcockpit.returning = 0;
            int32_t sx, sy;
            object_on_picture(vcockpit.tracked, &sx, &sy);
            // The object's pixel offset from the picture's middle is the speed asked for; pan_step
            // caps it at 800 per second.
            vcockpit.pan_x += pan_step(sx - SCREEN_MID_X, dt, TRACK_SPEED);
            vcockpit.pan_y += pan_step(sy - SCREEN_MID_Y, dt, TRACK_SPEED);
        } else {
            start_return();
        }
    }
    // The return runs towards pan (0, 0), not the rest pan, at up to 1600 per second.
    if (vcockpit.returning) {
        const int32_t dx = pan_step(-vcockpit.pan_x, dt, RETURN_SPEED);
        const int32_t dy = pan_step(-vcockpit.pan_y, dt, RETURN_SPEED);
        vcockpit.pan_x += dx;
        vcockpit.pan_y += dy;
        // The last columns are less than one step: the window lands on the
        // centre rather than stopping short of it.
        if (dx == 0 && dy == 0) {
            vcockpit.returning = 0;
            vcockpit.pan_x = 0;
            vcockpit.pan_y = 0;
        }
    }
    // Held to the pan limits in every case. The sideways limit comes afterwards, from pan_by_rates
    // in the cockpit view.
    vcockpit.pan_x = clamp(vcockpit.pan_x, -VCOCKPIT_PAN_X_LIMIT, VCOCKPIT_PAN_X_LIMIT);
    vcockpit.pan_y = clamp(vcockpit.pan_y, VCOCKPIT_PAN_Y_MIN, VCOCKPIT_PAN_Y_MAX);
}

void vcockpit_track_next()
{
    // The radar count is held to 0..RADAR_NEAR_AIR_CANDIDATES before any candidate is read.
    const int32_t count = radar_near_air_count < 0                         ? 0
                          : radar_near_air_count > RADAR_NEAR_AIR_CANDIDATES ? RADAR_NEAR_AIR_CANDIDATES
                                                                            : radar_near_air_count;
    if (count == 0 || player_position == nullptr)
        return;
    int32_t current = -1;
    // The object's place is the last candidate equal to the tracked object.
    for (int32_t k = 0; k < count && vcockpit.tracked != nullptr; k++)
        if (radar_near_air_candidates[k].instance == vcockpit.tracked)
            current = k;
    // Not among them, or none tracked: take the highest priority, with ties going to the later
    // entry, and apply no ahead test.
    if (current < 0) {
        int32_t best = 0;
        for (int32_t k = 1; k < count; k++)
            if (radar_near_air_candidates[k].priority >= radar_near_air_candidates[best].priority)
                best = k;
        vcockpit.tracked = radar_near_air_candidates[best].instance;
        return;
    }
    // Otherwise take the next candidate round the list from the current one that has a position
    // and lies ahead; if none qualifies, the tracked object is kept.
    for (int32_t step = 1; step < count; step++) {
        obj_instance *candidate = radar_near_air_candidates[(current + step) % count].instance;
        if (candidate != nullptr && candidate->position != nullptr && object_ahead(candidate)) {
            vcockpit.tracked = candidate;
            return;
        }
    }
}

int32_t vcockpit_key_tracking(int32_t, key_handler *)
{
    if (view_mode != VIEW_COCKPIT)
        return 1;
    // The key turns tracking off with a run back to centre. It turns tracking on only when the
    // designated target is a mobile object.
    if (vcockpit.tracking) {
        vcockpit.tracking = 0;
        start_return();
    } else if (designated_target.kind == TARGET_MOBILE && designated_target.object != nullptr) {
        vcockpit.tracked = static_cast<obj_instance *>(designated_target.object);
        vcockpit.returning = 0;
        vcockpit.tracking = 1;
    }
    return 1;
}

int32_t vcockpit_key_next_object(int32_t, key_handler *)
{
    if (view_mode == VIEW_COCKPIT && vcockpit.tracking)
        vcockpit_track_next();
    return 1;
}

void vcockpit_forget_object(const obj_instance *object)
{
    // Only the pointer is cleared; tracking stays on, so the next step finds it lost and moves on
    // to another object.
    if (object != nullptr && vcockpit.tracked == object)
        vcockpit.tracked = nullptr;
}

void vcockpit_track_overlay()
{
    char name[80], line[96];
    tracked_name(name, sizeof(name));
    // Text is drawn in the small font and the HUD colour under forced glide mode, which is
    // restored at the end.
    const font_record *font = &font_small;
    font_select(font);
    text_colour = hud_colour;
    const int32_t glide = gfx_glide_mode;
    gfx_glide_mode = 1;
    GrLfbInfo_t info;
    // The overlay takes its own back-buffer lock; the text lines are drawn only while it is held.
    if (grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT, FXFALSE,
                  &info)) {
        lfb_pixels = static_cast<uint8_t *>(info.lfbPtr);
        lfb_stride = (int32_t)info.strideInBytes;
        const char *lines[3] = {nullptr, nullptr, nullptr};
        char speed[32], alt[32];
        std::snprintf(line, sizeof(line), "Tracking  %s", name);
        std::snprintf(speed, sizeof(speed), "Speed : %d", cockpit_data.true_airspeed);
        std::snprintf(alt, sizeof(alt), "Alt : %d", cockpit_data.height_above_ground / 256);
        lines[0] = line;
        lines[1] = speed;
        lines[2] = alt;
        for (int32_t k = 0; k < 3; k++) {
            text_cursor.x = OVERLAY_X;
            text_cursor.y = OVERLAY_Y + k * OVERLAY_LINE;
            font_draw_string(lines[k]);
        }
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    }
    const obj_instance *object = vcockpit.tracked;
    // The symbol needs a live object and a player position.
    if (!object_lost(object) && player_position != nullptr) {
        const int32_t at[3] = {object->position->x, object->position->z, object->position->altitude};
        int32_t px, py, ox, oy;
        cockpit_project(at, &px, &py);
        cockpit_pan_offset(&ox, &oy);
        // The projected point is shifted by 640 less the window's column offset and by 240 less
        // its row offset, in 64 bits.
        const int64_t x = (int64_t)px + 2 * SCREEN_MID_X - ox, y = (int64_t)py + SCREEN_MID_Y - oy;
        int32_t d[3];
        const int32_t eye[3] = {vcockpit_camera3d.x, vcockpit_camera3d.z, vcockpit_camera3d.altitude};
        vec_sub(at, eye, d);
        // Half-size from the distance to the cockpit camera, held between 4 and 24.
        const int32_t half = clamp(SYMBOL_MAX - approx_dist3(d[0], d[1], d[2]) / SYMBOL_RANGE, SYMBOL_MIN, SYMBOL_MAX);
        // Drawn only when the centre lies in columns 81..559 and the whole square lies inside the
        // picture's rows.
        if (x >= SYMBOL_LEFT && x <= SYMBOL_RIGHT && y >= half && y < VCOCKPIT_WINDOW_HEIGHT - half)
            overlay_symbol((int32_t)x, (int32_t)y, half);
    }
    gfx_glide_mode = glide;
}

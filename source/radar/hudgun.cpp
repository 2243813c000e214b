// The head-up display's gun, rocket and bomb symbols: the gun and rocket
// pipper with its range bar, the CCIP pipper with the bomb fall line and the
// release cue, the laydown and loft steering, and the EEGS range circle and
// gun funnel.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxterr.h"
#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "source/avionics/avionics.h"
#include "source/drone/intercept.h"
#include "source/models/models.h"
#include "source/radar/hud_p.h"
#include "source/radar/radar.h"
#include "source/truncate.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/ccwr.h"
#include "source/weapons/fire.h"
#include "source/weapons/targets.h"
#include "source/weapons/tof.h"
#include "source/weapons/winfo.h"

namespace {

const char *const SOURCE_PATH = "\\source\\avionics\\hudtarg";

// Binary angles, 2^32 to the turn: 20/360 of 2^32 is 238609294, and the 5 and 10 degree values
// follow the same way.
constexpr int32_t TWENTY_DEGREES = 238609294;
constexpr int32_t FIVE_DEGREES = 59652324;
constexpr int32_t TEN_DEGREES = 119304647;
constexpr int64_t LOFT_PITCH_RATE = 47721860; // 4 degrees a second
constexpr double LOFT_SECONDS_PER_UNIT = 30.0; // the cue closes 1.0 in 30 s
constexpr int64_t EEGS_FULL_RANGE = 3072000;   // 12,000 ft
// Dots are drawn at 5 degrees times 1..n+1, so this count's 72 dots run from 5 to 360 degrees: a
// full ring.
constexpr int32_t EEGS_FULL_DOTS = 71;
// Stations 0..4 lie on the axis; one more at the lead point closes the funnel.
constexpr int32_t FUNNEL_STATIONS = 5;
// Below this airspeed the drift is left at 0, as the velocity gives no usable direction.
constexpr int32_t ONE_KNOT = 1;

// Truncated fractions of 2^20: U002 is 20971, U020 is 209715.
const int64_t U002 = hud_units(0.02), U003 = hud_units(0.03), U005 = hud_units(0.05), U006 = hud_units(0.06),
              U010 = hud_units(0.1), U020 = hud_units(0.2);

// Worked in doubles, so the squares of 32-bit differences cannot overflow; the result is
// truncated.
int64_t world_length(const int32_t a[3], const int32_t b[3])
{
    const double dx = (double)a[0] - b[0], dz = (double)a[1] - b[1], dh = (double)a[2] - b[2];
    return (int64_t)std::sqrt(dx * dx + dz * dz + dh * dh);
}

// Callers read three words from here, x and the two that follow, as the aircraft's world point.
const int32_t *own_position() { return &player_position->x; }

void x_mark(int64_t x, int64_t y, int64_t d)
{
    hud_line(x - d, y - d, x + d, y + d);
    hud_line(x - d, y + d, x + d, y - d);
}

// The window |x| <= 1.0, |y| <= 0.8.
bool inside_window(int64_t x, int64_t y) { return std::llabs(x) <= HUD_EDGE_X && std::llabs(y) <= HUD_EDGE_Y; }

// Weapon types 39 and 40 take the cluster impact point and the cluster release time.
bool cluster_type(int32_t type) { return type == 39 || type == 40; }

// The impact point's HUD point; (0, -0.8) when it lies straight below.
void impact_pipper(int32_t impact[3], bool dispenser_too, int64_t *x, int64_t *y)
{
    const int32_t type = weapon_current_type;
    // Only the CCIP pipper passes dispenser_too; laydown steering always uses the bomb or cluster
    // point.
    if (dispenser_too && type == WEAPON_DISPENSER)
        dispenser_impact_point(impact);
    else if (cluster_type(type))
        cluster_impact_point(impact);
    else
        bomb_impact_point(impact);
    const int32_t *own = own_position();
    // An impact at the aircraft's own x and y, or one that cannot be projected, puts the pipper at
    // the bottom centre of the glass.
    if ((impact[0] == own[0] && impact[1] == own[1]) || !hud_project_point(impact, x, y)) {
        *x = 0;
        *y = -HUD_EDGE_Y;
    }
}

void range_bar(int64_t px, int64_t py)
{
    if (!hud_target_designated())
        return;
    // Reach and distance are divided by 256 to match the minimum-range term, which already carries
    // that scale.
    const int64_t rg = hud_max_range_reach() / 256, d = hud_target_distance() / 256;
    int64_t r = hud_min_range_travel();
    // Inside minimum range the whole window is crossed out, and r = d puts the bar at its lowest.
    if (r >= d) {
        hud_line(HUD_ONE, HUD_EDGE_Y, -HUD_ONE, -HUD_EDGE_Y);
        hud_line(-HUD_ONE, HUD_EDGE_Y, HUD_ONE, -HUD_EDGE_Y);
        r = d;
    }
    // Bar height per unit of range beyond minimum, 0.2 over the usable span. Example: r 100, rg
    // 1100, d 600 gives per 209, h 104500 (about 0.1). An equal or inverted span leaves h at 0.03
    // after the clamp.
    const int64_t per = rg == r ? 0 : hud_units(0.2) / (rg - r);
    const int64_t h = std::clamp<int64_t>((d - r) * per, U003, U020);
    hud_line(px - U005, py + h, px + U005, py + h);
}

// Bearing to the target less drift and heading, scaled to the steering
// line's x (HUD units for full scale of the given angle).
int64_t steering_x(int32_t full_scale)
{
    int32_t target[3];
    hud_target_world(target);
    const int32_t *own = own_position();
    // The unsigned subtraction wraps, so differences across the coordinate range stay correct as
    // signed 32-bit values.
    const uint32_t bearing = atan2_angle((int32_t)((uint32_t)target[0] - (uint32_t)own[0]),
                                         (int32_t)((uint32_t)target[1] - (uint32_t)own[1]));
    uint32_t drift = 0;
    if (cockpit_data.airspeed >= ONE_KNOT) {
        int32_t velocity[3];
        models_get_world_velocity(velocity);
        // Both as unit vectors, as the flight path marker takes them (the
        // angles keep 16 bits of each component).
        int32_t v[3] = {velocity[0], velocity[1], 0};
        // Row 1 of the matrix is taken as the aircraft's forward axis, flattened to the horizontal
        // like the velocity.
        int32_t f[3] = {player_position->matrix.m[1][0], player_position->matrix.m[1][1], 0};
        vec_normalise(v);
        vec_normalise(f);
        uint32_t pitch;
        vec_angles_between(v, f, &drift, &pitch);
    }
    // The 32-bit wrap keeps the off-bearing within plus or minus half a turn.
    const int32_t off = (int32_t)(bearing - drift - (uint32_t)cockpit_data.heading);
    return std::clamp<int64_t>(hud_fpm_x + (int64_t)off * HUD_ONE / full_scale, -HUD_ONE, HUD_ONE);
}

// 30 seconds is 1.0, so 3 seconds is 104857 (0.1).
int64_t loft_height(double seconds) { return (int64_t)(seconds / LOFT_SECONDS_PER_UNIT * HUD_ONE); }

void laydown_steering()
{
    int32_t impact[3];
    int64_t px, py;
    impact_pipper(impact, false, &px, &py);
    const int64_t x = steering_x(TWENTY_DEGREES);
    // The steering line spans the glass height; the tick marks the pipper's height on it.
    hud_line(x, HUD_EDGE_Y, x, -HUD_EDGE_Y);
    hud_line(x - U006, py, x + U006, py);
    int32_t ticks;
    if (cluster_type(weapon_current_type))
        ccwr_cluster_time(&ticks);
    else
        ccwr_time_to_release(&ticks);
    hud_time_text(hud_units(0.55), -hud_units(0.65), ticks);
    hud_draw_release_cue(x, py);
}

void loft_steering()
{
    const int64_t x = steering_x(FIVE_DEGREES);
    hud_line(x, HUD_EDGE_Y, x, -HUD_EDGE_Y);
    int32_t pull_ticks;
    const double t = ccwr_loft_time(&pull_ticks);
    int64_t tick_y, bar_y, readout;
    // Before the pull-up the tick above and the bar below the marker stand t/30 each side of it
    // and close together as t falls to 0.
    if (t > 0) {
        tick_y = hud_fpm_y + U002 + loft_height(t);
        bar_y = hud_fpm_y - U002 - loft_height(t);
        readout = pull_ticks;
    } else {
        int32_t release_ticks;
        const double tr = ccwr_time_to_release(&release_ticks);
        tick_y = hud_fpm_y + U002 + loft_height(tr);
        // After the pull-up -t is the time since it began; at 4 degrees a second, t = -2.5
        // commands 10 degrees, and a pitch of 5 degrees in the same units puts the bar 0.5 above
        // the marker's lower edge.
        const int64_t commanded = (int64_t)(-t * LOFT_PITCH_RATE);
        bar_y = hud_fpm_y - U002 + (commanded - cockpit_data.pitch) * HUD_ONE / TEN_DEGREES;
        readout = release_ticks;
    }
    tick_y = std::clamp<int64_t>(tick_y, -HUD_EDGE_Y, HUD_EDGE_Y);
    bar_y = std::clamp<int64_t>(bar_y, -HUD_EDGE_Y, HUD_EDGE_Y);
    hud_line(x - U006, tick_y, x + U006, tick_y);
    hud_line(x - U020, bar_y, x + U020, bar_y);
    hud_time_text(hud_units(0.55), -hud_units(0.65), readout);
}

// A point on a circle about (cx, cy), degrees clockwise from the top.
void on_circle(int64_t cx, int64_t cy, int64_t r, double degrees, int64_t *x, int64_t *y)
{
    // sin for x and cos for y turn clockwise from the top, with y up.
    const double t = degrees * M_PI / 180;
    *x = cx + (int64_t)(r * std::sin(t));
    *y = cy + (int64_t)(r * std::cos(t));
}

void flat_funnel()
{
    // Both halves run from 0.015 to 0.415 out, the widths of the funnel's narrowest and widest
    // stations.
    const int64_t y = HUD_GUN_CROSS_Y, outer = hud_units(0.415), inner = hud_units(0.015);
    hud_line(-outer, y, -inner, y);
    hud_line(outer, y, inner, y);
}

// The lead point: where to aim so the rounds meet the designated target.
bool lead_point(int64_t *lx, int64_t *ly)
{
    const winfo_row *w = hud_weapon_row();
    const obj_instance *object = static_cast<const obj_instance *>(designated_target.object);
    // A weapon row and a designated object with a position are needed.
    if (w == nullptr || object == nullptr || object->position == nullptr)
        return false;
    int32_t target[3];
    hud_target_world(target);
    const int32_t *own = own_position();
    int32_t los[3] = {(int32_t)((uint32_t)target[0] - (uint32_t)own[0]),
                      (int32_t)((uint32_t)target[1] - (uint32_t)own[1]),
                      (int32_t)((uint32_t)target[2] - (uint32_t)own[2])};
    vec_normalise(los);
    int32_t tv[3];
    hud_target_velocity(tv);
    const int64_t target_speed = (int64_t)std::sqrt((double)tv[0] * tv[0] + (double)tv[1] * tv[1] + (double)tv[2] * tv[2]);
    int32_t own_v[3];
    models_get_world_velocity(own_v);
    double closing = 0;
    for (int k = 0; k < 3; k++) {
        // The target's velocity is taken as its speed along its own forward axis (row 1 of its
        // matrix, 1.31); the closing speed is the relative velocity projected on the line of
        // sight.
        const double relative = own_v[k] - (double)target_speed * object->position->matrix.m[1][k] / 2147483648.0;
        closing += relative * los[k] / 2147483648.0;
    }
    const int64_t c = (int64_t)closing;
    int32_t meet[3];
    // The rounds meet the target at their maximum speed plus the closing speed.
    intercept_point(own, truncate_int32((double)c + w->max_speed), target, tv, 0x7fffffff, INTERCEPT_EXACT, meet);
    const int64_t g = world_length(meet, own);
    // The gun's axis against the aircraft's, for the rounds' drop.
    const obj_position *gun = weapon_launch_viewpoint(weapon_current_type);
    const int64_t slaunch = w->launch_speed;
    double drop = 0;
    if (gun != nullptr && slaunch + c > 0) {
        const double offset =
            ((double)gun->matrix.m[1][2] - player_position->matrix.m[1][2]) / 2147483648.0 * (double)slaunch;
        // Flight time to 1/200 s by integer division: g 40000 at 20000 a second gives 2.0 s.
        const double flight = (double)(g * 200 / (slaunch + c)) / 200.0;
        drop = offset * flight;
    }
    int32_t aim[3];
    for (int k = 0; k < 3; k++) {
        const double along = (double)g * player_position->matrix.m[1][k] / 2147483648.0;
        // The aim point lies g along the aircraft's axis, moved by the target's offset from the
        // meeting point, with the drop added in height.
        aim[k] = truncate_int32((double)own[k] + along + ((double)target[k] - meet[k]) + (k == 2 ? drop : 0.0));
    }
    return hud_project_point(aim, lx, ly) != 0;
}

} // namespace

void hud_draw_gun_pipper()
{
    if (hud_target_designated())
        hud_draw_target_range();
    const winfo_row *w = hud_weapon_row();
    int64_t x = 0, y = -HUD_EDGE_Y;
    // Without airspeed or a weapon row the pipper stays at the bottom centre.
    if (cockpit_data.airspeed > 0 && w != nullptr) {
        const int32_t *own = own_position();
        int32_t ray[3], ground[3];
        for (int k = 0; k < 3; k++)
            ray[k] = (int32_t)((int64_t)player_position->matrix.m[1][k] * w->launch_speed / 0x7fffffff);
        aim_ray_to_ground(own, ray, ground);
        if (!(ground[0] == own[0] && ground[1] == own[1] && ground[2] == own[2]) &&
            !hud_project_point(ground, &x, &y)) {
            x = 0;
            y = -HUD_EDGE_Y;
        }
    }
    // A pipper projected off the glass moves to the gun cross, marked with an X.
    if (!inside_window(x, y)) {
        x = 0;
        y = HUD_GUN_CROSS_Y;
        x_mark(x, y, U003);
    }
    hud_circle(x, y, U003);
    hud_dot(x, y);
    range_bar(x, y);
    hud_draw_fpm();
}

void hud_draw_ccip()
{
    int32_t impact[3];
    int64_t px, py;
    impact_pipper(impact, true, &px, &py);
    // A pipper held to the border is marked with an X.
    if (hud_clamp_border(&px, &py))
        x_mark(px, py, U003);
    hud_circle(px, py, U003);
    hud_dot(px, py);
    hud_draw_fpm();
    const int64_t fx = hud_fpm_x, fy = hud_fpm_y;
    const int64_t dx = px - fx, dy = py - fy;
    const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    double s = 0, c = 1;
    if (dx != 0) {
        // s and c serve as the x and y shares of the unit direction from the marker to the pipper;
        // a vertical line keeps s 0, c 1.
        const uint32_t t = atan2_angle(hud_hold32(std::llabs(dx)), hud_hold32(std::llabs(dy)));
        s = trig_sine(t) / 2147483648.0;
        c = trig_cosine(t) / 2147483648.0;
    }
    // The fall line starts 0.02 from the marker and stops 0.03 short of the pipper, on its circle,
    // and is drawn only when the two are more than 0.05 apart.
    const int64_t x1 = fx + (dx != 0 ? sx * (int64_t)(U002 * s) : 0), y1 = fy + sy * (int64_t)(U002 * c);
    const int64_t x2 = px - (dx != 0 ? sx * (int64_t)(U003 * s) : 0), y2 = py - sy * (int64_t)(U003 * c);
    if (std::sqrt((double)dx * dx + (double)dy * dy) > (double)U005)
        hud_line(x1, y1, x2, y2);
    hud_draw_fpm();
    // The cue sits where the fall line meets the pipper's circle.
    hud_draw_release_cue(x2, y2);
}

void hud_draw_release_cue(int64_t x, int64_t y)
{
    const int32_t *own = own_position();
    int32_t v[3];
    models_get_world_velocity(v);
    const int64_t ahead = terrain_height(truncate_int32((double)own[0] + 2.0 * v[0]),
                                         truncate_int32((double)own[1] + 2.0 * v[1]));
    // Terrain height two seconds ahead along the velocity, less the aircraft's height then.
    const int64_t h2 = ahead - ((int64_t)own[2] + 2 * (int64_t)v[2]);
    const winfo_row *w = hud_weapon_row();
    const int64_t k = w != nullptr ? w->blast_radius : 0;
    // max keeps the cue at most 0.6 below the given point.
    int64_t m = std::max(y - U003 + 2 * (k + h2), y - hud_units(0.6));
    x = std::clamp<int64_t>(x, -HUD_ONE, HUD_ONE);
    m = std::clamp<int64_t>(m, -HUD_EDGE_Y, HUD_EDGE_Y);
    // A bar 0.1 each side with its ends turned up 0.025.
    hud_line(x - U010, m, x + U010, m);
    hud_line(x - U010, m, x - U010, m + hud_units(0.025));
    hud_line(x + U010, m, x + U010, m + hud_units(0.025));
}

void hud_draw_bomb_steering()
{
    // Only CCIP (laydown) and LOFT draw steering.
    if (hud_mode != HUD_CCIP && hud_mode != HUD_LOFT) {
        fatal_error("Non-bomb hud mode using bomb steering line!", SOURCE_PATH, __LINE__);
        return;
    }
    // The release computations need a target on the surface; an air
    // contact gets no steering.
    if (!hud_target_on_surface())
        return;
    if (hud_mode == HUD_CCIP)
        laydown_steering();
    else
        loft_steering();
}

void hud_draw_eegs_circle()
{
    if (!hud_target_designated())
        return;
    int64_t cx, cy;
    hud_target_point(&cx, &cy);
    hud_clamp_border(&cx, &cy);
    int64_t n = EEGS_FULL_DOTS;
    const int64_t d = hud_target_distance();
    if (hud_weapon_selected() && d < EEGS_FULL_RANGE)
        n = (int64_t)std::clamp((double)d / EEGS_FULL_RANGE * 3600.0, 0.0, 3590.0) / 50;
    int64_t x = cx, y = cy;
    // n is never negative, so the loop runs at least once and x, y always end on the last dot.
    for (int64_t i = 1; i <= n + 1; i++) {
        on_circle(cx, cy, U010, 5.0 * i, &x, &y);
        hud_dot(x, y);
    }
    if (hud_weapon_selected()) {
        int64_t ix, iy;
        // The range index runs from the last dot inward to radius 0.08 at the same angle.
        on_circle(cx, cy, hud_units(0.08), 5.0 * (n + 1), &ix, &iy);
        hud_line(x, y, ix, iy);
        hud_circle(cx + hud_units(0.12), cy, hud_units(0.01));
        hud_dot(cx + hud_units(0.12), cy);
    }
    hud_draw_closure();
    hud_draw_target_range();
}

void hud_draw_eegs_funnel()
{
    int64_t lx, ly;
    // Only a mobile target with a projectable lead point gets the shaped funnel.
    if (designated_target.kind != TARGET_MOBILE || !lead_point(&lx, &ly)) {
        flat_funnel();
        return;
    }
    // Stations along the axis from the gun cross to the lead point, each
    // with its half-width across the axis.
    const double ox = 0, oy = HUD_GUN_CROSS_Y;
    const double ax = (double)lx - ox, ay = (double)ly - oy;
    const double length = std::sqrt(ax * ax + ay * ay);
    // A zero-length axis points straight up.
    const double ux = length > 0 ? ax / length : 0, uy = length > 0 ? ay / length : 1;
    const double px = uy, py = -ux; // across the axis
    double last_x = 0, last_y = 0, last_w = 0;
    for (int32_t i = 0; i <= FUNNEL_STATIONS; i++) {
        double sx, sy, w;
        if (i < FUNNEL_STATIONS) {
            const double along = length * (20.0 * i) / 89.0;
            sx = ox + ux * along;
            sy = oy + uy * along;
            // Widths 0.415 - 0.4 sin(20i degrees): about 0.415, 0.278, 0.158, 0.069, 0.021 for i =
            // 0..4, at 0, 20, 40, 60, 80 of 89 parts along the axis.
            w = (double)hud_units(0.415) - (double)hud_units(0.4) * std::sin(20.0 * i * M_PI / 180);
        } else {
            sx = (double)lx;
            sy = (double)ly;
            w = (double)hud_units(0.015);
        }
        // Each side's edge joins the previous station to this one, five segments a side.
        if (i > 0)
            for (int side : {-1, 1})
                hud_line((int64_t)(last_x + side * px * last_w), (int64_t)(last_y + side * py * last_w),
                         (int64_t)(sx + side * px * w), (int64_t)(sy + side * py * w));
        last_x = sx;
        last_y = sy;
        last_w = w;
    }
}

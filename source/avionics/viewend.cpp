// Views: the crash orbit and the ejection seat, the two sequences that end
// a flight (or make the player a spectator, or respawn him, by the game).
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fragment.h"
#include "library/3dvisual/fxexplod.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mobobjs.h"
#include "library/graphics/palette.h"
#include "library/maths/random.h"
#include "library/maths/vector.h"
#include "source/apnet/apnet.h"
#include "source/avionics/avionics.h"
#include "source/avionics/gforce.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"
#include "source/truncate.h"
#include "source/weapons/launch.h"

namespace {

// The crash timer runs from 0 to this 1.31 one; its fade starts at one half.
constexpr int32_t FRACTION_ONE = 0x7fffffff;
constexpr int32_t FRACTION_HALF = 0x40000000;
// Crash orbit: turn and fall rates (binary angles per second) and limits.
constexpr int32_t CRASH_TURN = 0x20000000;         // 45 degrees
// The pitch falls by this rate per second down to the lowest limit; airborne crashes fall faster
// and lower.
constexpr int32_t CRASH_FALL_AIR = 0x15555555;     // 30 degrees
constexpr int32_t CRASH_FALL_GROUND = 0x071c71c7;  // 10 degrees
constexpr int32_t CRASH_LOWEST_AIR = -0x40000000;  // -90 degrees
constexpr int32_t CRASH_LOWEST_GROUND = -0x15555555; // -30 degrees
constexpr int32_t CRASH_DISTANCE = 25600;          // 100 ft
constexpr int32_t CRASH_AIRBORNE_HEIGHT = 2560;    // 10 ft
constexpr int32_t CRASH_EXPLOSION = 25600;
constexpr int32_t CRASH_SHAPE = 606;               // the wreck
// Full loudness.
constexpr int32_t CRASH_EXPLOSION_VOLUME = 63;
// The orbit's random start heading: the generator's 15 bits at the top.
constexpr int32_t CRASH_HEADING_SHIFT = 17;

// Ejection.
constexpr float EJECT_FACTOR_START = 0.8f, EJECT_FACTOR_STEP = 0.3f, EJECT_FACTOR_END = 0.1f;
// The factor drops by EJECT_FACTOR_STEP every 200 game_time ticks: 0.8, 0.5, 0.2, then −0.1, which
// is clamped to 0. That is below EJECT_FACTOR_END, so black-out starts after 600 ticks.
constexpr int32_t EJECT_FACTOR_TICKS = 200;
// Added each frame once the flight phase ends; the sequence finishes when the fade passes 1, after
// about ten frames.
constexpr float EJECT_FADE_STEP = 0.1f;
constexpr int32_t EJECT_CLIMB = 12800;   // units per second on top of the climb rate
constexpr int32_t KNOT_UNITS = 432;
constexpr int32_t WRECK_EXPLOSION = 12800;
// Phases of the ejection: flight, then black-out or red-out.
enum : int32_t { EJECT_FLYING = 0, EJECT_BLACK_OUT = 1, EJECT_RED_OUT = 2 };

// Game mode 6 is stepped like leader and wingman.
enum : int32_t { GAME_LEADER_WINGMAN_LIKE = 6 };

// rate · frame_dt_fixed / 2^31, the share of a per-second rate for this frame.
int32_t per_second(int32_t rate) { return (int32_t)(((int64_t)rate * frame_dt_fixed) >> 31); }

int32_t along(int32_t d, int32_t u) { return (int32_t)(((int64_t)d * u + (1LL << 30)) >> 31); }

void move_along(int32_t p[3], const int32_t axis[3], int32_t d)
{
    for (int k = 0; k < 3; k++)
        p[k] = view3d_add(p[k], along(d, axis[k]));
}

// The other player's aircraft while it still flies, or null.
obj_instance *other_aircraft_flying()
{
    // Skips this machine's slot, empty slots and the user's drone, and returns the first aircraft
    // not hidden.
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        drone *d = net_player_table[i].flown;
        if (i == net_self_index || d == nullptr || d == user_drone)
            continue;
        if (!(d->object.state & DRONE_OBJECT_HIDDEN))
            return &d->object;
    }
    return nullptr;
}

// The object view on the other player's aircraft; the player watches from
// now on.
bool become_spectator()
{
    // False when no other aircraft still flies.
    obj_instance *other = other_aircraft_flying();
    if (other == nullptr)
        return false;
    view_set_watched_object(other);
    view_set_mode(VIEW_OBJECT);
    net_spectator = 1;
    return true;
}

// The player flies again: the crash's fade to black is lifted.
void respawn()
{
    // The player object removed at crash start is reinserted.
    view_set_mode(start_view_mode);
    if (view_crash_fade != nullptr)
        palette_effect_set_level(view_crash_fade, 0, 0);
    if (player_object != nullptr)
        mobobj_insert(player_object);
    links_respawn_user();
}

int32_t timer_step(int32_t timer)
{
    // Advances by a quarter of the frame time, so the timer fills after four seconds in the 1.31
    // seconds per_second uses. It saturates at FRACTION_ONE, which the finish check compares
    // exactly.
    const int64_t t = (int64_t)timer + frame_dt_fixed / 4;
    return t >= FRACTION_ONE ? FRACTION_ONE : (int32_t)t;
}
} // namespace

// 1 when the crash timer is full or the ejection has finished, 0 in any other mode.
int32_t view_sequence_finished()
{
    if (view_mode == VIEW_CRASH)
        return view_state.crash.timer == FRACTION_ONE;
    if (view_mode == VIEW_EJECT)
        return view_state.eject.finished;
    return 0;
}

void view_sequence_end(int32_t from_eject)
{
    // Leader/wingman always pairs. Mode 6 pairs only after a crash.
    const bool pair = game_mode == GAME_LEADER_WINGMAN || (!from_eject && game_mode == GAME_LEADER_WINGMAN_LIKE);
    // Networked: a paired player watches the other aircraft or leaves, pilot-gunner ends the
    // flight after a crash, and any other case respawns. Link games count down unless the player
    // becomes a spectator, and offline play stops.
    if (net_active) {
        if (pair) {
            if (!become_spectator()) {
                if (connection_type == CONNECTION_NETWORK)
                    net_send_leave();
                flight_running = 0;
            }
        } else if (!from_eject && game_mode == GAME_PILOT_GUNNER) {
            flight_running = 0;
        } else {
            respawn();
        }
    } else if (link_game) {
        if (!pair || !become_spectator())
            flight_end_countdown();
    } else {
        flight_running = 0;
    }
}

// ---- Crash --------------------------------------------------------------------

void view_crash_start()
{
    view_crash_record &c = view_state.crash;
    const obj_position *a = view_aircraft();
    c.point[0] = a->x;
    c.point[1] = a->z;
    c.point[2] = a->altitude;
    // 15 random bits shifted to the top pick a heading anywhere in the full turn.
    c.heading = (int32_t)((uint32_t)random_rand() << CRASH_HEADING_SHIFT);
    c.pitch = 0;
    c.timer = 0;
    if (player_object != nullptr) {
        // The object is removed and given the wreck shape before its fragments spawn.
        mobobj_remove(player_object);
        player_object->shape = CRASH_SHAPE;
        fragment_spawn_tree(player_object);
    }
    if (net_active)
        links_send_mission_end();
    // Airborne when more than 10 ft above the terrain.
    c.airborne = a->altitude - terrain_height(a->x, a->z) > CRASH_AIRBORNE_HEIGHT;
    // The camera circles the crash point: the fireball burns there (an air
    // explosion, held its size above the ground) instead of racing on with
    // the aircraft's speed out of the picture.
    if (c.airborne) {
        explosion_spawn_moving(c.point, CRASH_EXPLOSION, nullptr, 0);
    } else {
        explosion_spawn(c.point, CRASH_EXPLOSION);
    }
    // The player hears his own crash at full loudness, whatever the camera.
    sound_play_explosion(CRASH_EXPLOSION_VOLUME, SOUND_PAN_CENTRE);
}

void view_crash_frame(camera3d *camera)
{
    view_crash_record &c = view_state.crash;
    c.timer = timer_step(c.timer);
    c.heading = view3d_add(c.heading, per_second(CRASH_TURN));
    // The pitch falls each frame until it reaches the lowest limit.
    const int32_t lowest = c.airborne ? CRASH_LOWEST_AIR : CRASH_LOWEST_GROUND;
    c.pitch -= per_second(c.airborne ? CRASH_FALL_AIR : CRASH_FALL_GROUND);
    if (c.pitch < lowest)
        c.pitch = lowest;
    matrix_from_angles((uint32_t)c.heading, (uint32_t)c.pitch, 0, &camera->matrix);
    int32_t p[3] = {c.point[0], c.point[1], c.point[2]};
    // Backing off along row 1 keeps the crash point ahead of the camera.
    move_along(p, camera->matrix.m[1], -CRASH_DISTANCE);
    camera->x = p[0];
    camera->z = p[1];
    camera->altitude = p[2];
    // Leader/wingman modes skip the fade. Otherwise the level stays 0 up to half time, then
    // doubles the excess: a timer of 0x60000000 gives 0x40000000. It is full at the end.
    if (view_crash_fade != nullptr && game_mode != GAME_LEADER_WINGMAN && game_mode != GAME_LEADER_WINGMAN_LIKE) {
        const int64_t level = c.timer == FRACTION_ONE ? FRACTION_ONE
                              : c.timer > FRACTION_HALF ? 2LL * (c.timer - FRACTION_HALF) : 0;
        palette_effect_set_level(view_crash_fade, level > FRACTION_ONE ? FRACTION_ONE : (int32_t)level, 0);
    }
    if (c.timer == FRACTION_ONE)
        view_sequence_end(0);
}

// ---- Ejection ------------------------------------------------------------------

void view_eject_start()
{
    // Records the direction of flight, the seat's starting position and the airspeed in knots; the
    // fade and flags start clear.
    view_eject_record &e = view_state.eject;
    const obj_position *a = view_aircraft();
    models_get_world_velocity(e.velocity);
    vec_normalise(e.velocity);
    e.seat = *a;
    e.speed = cockpit_data.airspeed;
    e.factor = EJECT_FACTOR_START;
    e.start_time = game_time;
    e.phase = EJECT_FLYING;
    e.fade = 0.0f;
    e.airborne = cockpit_data.height_above_ground > 0;
    e.wreck_done = 0;
    e.finished = 0;
}

void view_eject_frame(camera3d *camera)
{
    view_eject_record &e = view_state.eject;
    if (e.phase == EJECT_FLYING) {
        // Whole 200-tick steps since the ejection, clamped to 0…EJECT_FACTOR_START.
        const int32_t steps = (game_time - e.start_time) / EJECT_FACTOR_TICKS;
        float factor = EJECT_FACTOR_START - EJECT_FACTOR_STEP * (float)steps;
        e.factor = factor < 0.0f ? 0.0f : factor > EJECT_FACTOR_START ? EJECT_FACTOR_START : factor;
    }
    obj_position &s = e.seat;
    // The seat moves only while at or above the terrain.
    const bool above = s.altitude >= terrain_height(s.x, s.z);
    if (above) {
        const int64_t climb = cockpit_data.climb_rate < 0 ? -(int64_t)cockpit_data.climb_rate : cockpit_data.climb_rate;
        // Upward along the seat's row 2 by (|climb rate|/60 + EJECT_CLIMB) times the frame time.
        const int32_t up = truncate_int32((double)(climb / 60 + EJECT_CLIMB) * frame_dt);
        // Forward along the flight direction by knots · KNOT_UNITS · factor · frame time, so the
        // forward motion dies out as the factor falls.
        const int32_t ahead = truncate_int32((double)e.speed * KNOT_UNITS * e.factor * frame_dt);
        int32_t p[3] = {s.x, s.z, s.altitude};
        move_along(p, s.matrix.m[2], up);
        move_along(p, e.velocity, ahead);
        s.x = p[0];
        s.z = p[1];
        s.altitude = p[2];
    }
    // Reaching the ground switches to red-out, and a spent factor to black-out; the phase never
    // returns to flying.
    if (e.phase == EJECT_FLYING) {
        if (!above)
            e.phase = EJECT_RED_OUT;
        else if (e.factor < EJECT_FACTOR_END)
            e.phase = EJECT_BLACK_OUT;
    }
    // The rising fade drives the g-force black-out or red-out.
    if (e.phase != EJECT_FLYING) {
        e.fade += EJECT_FADE_STEP;
        if (e.phase == EJECT_BLACK_OUT)
            gforce_set_blackout(e.fade);
        else
            gforce_set_redout(e.fade);
    }
    // Done once: when the ejection began in the air and the aircraft has reached the ground, its
    // wreck breaks up and explodes.
    if (e.airborne && !e.wreck_done && cockpit_data.height_above_ground <= 0) {
        e.wreck_done = 1;
        if (player_object != nullptr)
            fragment_spawn_tree(player_object);
        const obj_position *a = view_aircraft();
        const int32_t at[3] = {a->x, a->z, a->altitude};
        explosion_spawn(at, WRECK_EXPLOSION);
    }
    *camera = s;
    // The end runs on the frame the fade passes 1.
    if (e.fade > 1.0f) {
        e.finished = 1;
        view_sequence_end(1);
    }
}

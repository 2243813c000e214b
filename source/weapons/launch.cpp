// Round launch: the launch routines, the placement of a new round, its
// velocity factors, round_launched with the launch sounds, and where a sound
// is heard from.
#include "source/weapons/launch.h"

#include <cmath>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxterr.h"
#include "library/maths/distance.h"
#include "library/maths/fixed.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "library/sound/channel.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/models/models.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/round_p.h"
#include "source/weapons/rworld.h"

using namespace round_p;

int32_t submunition_speed;
int32_t guided_aim_offset;
int32_t launch_sound_counter;

namespace {

// Places for parts in a round's shape: the variant, then empty places.
constexpr int32_t ROUND_SHAPE_PLACES = 4;

// Submunitions: the cluster bomblets, the mines and the minefield.
bool is_submunition(int32_t type)
{
    return type == 11 || type == 20 || type == 42;
}

// Bombs, retarded and staged bombs, and guided bombs fall free from the
// launcher.
bool falls_free(const winfo_row &w)
{
    return w.round_class == ROUND_CLASS_BOMB || w.round_class == ROUND_CLASS_RETARDED ||
           (w.round_class == ROUND_CLASS_GUIDED && w.launch_class == LAUNCH_BOMB);
}

// The ripple scatter of a player's bombs: each velocity component is cut by
// one random fraction below 0.02.
constexpr int32_t RIPPLE_SCATTER = 42949673; // rint(0.02 x 2^31)
constexpr int32_t RIPPLE_SCATTER_FROM = 3;   // ripples of 3 or more scatter

// Submunitions spread by up to this many units per second on each axis.
constexpr int64_t SUBMUNITION_SPREAD = 15000;

// The minefield (type 20).
constexpr int32_t MINEFIELD = 20;
constexpr int32_t MINES_LAID = 36;
constexpr double MINE_RADIUS_PER_UNIT = 0.5988023952095808;
constexpr int32_t MINE_FOURTH_WORD_STEP = 25600;

// Launch speeds of ballistic and guided rounds.
constexpr int64_t LAUNCH_SPEED_MIN = 256;
constexpr int64_t LAUNCH_SPEED_MAX = 0x7FFFFFFE;

// The drone bomb (type 58): its scatter follows the launcher's heading.
constexpr int32_t DRONE_BOMB = 58;
constexpr int32_t SHELL_JITTER_TICKS = 1000;

// Type 18 aims 840 units off in z on every other launch.
constexpr int32_t AIM_OFFSET_TYPE = 18;
constexpr int32_t AIM_OFFSET = 840;

// A 31-bit value drawn from random_seed: two C library steps.
int32_t seed_draw()
{
    uint32_t first = random_seed_step();
    uint32_t second = random_seed_step();
    return (int32_t)((first & 0x7FFF0000u) | ((second >> 16) & 0x7FFFu));
}

void round_init(weapon_round *r, int32_t type, target_record *launcher)
{
    r->type = type;
    r->distance = 0;
    r->launcher = launcher;
    r->age = 0;
    r->reserved = 1;
    r->stage = 0;
    r->launch_speed = 0;
    r->decoyed = 0;
    r->stage_flag = 0;
    r->seed = seed_draw();
    r->flags &= (uint8_t) ~(ROUND_ACTIVE | ROUND_GUIDED);
    if (weapon_info[type].motor_accel != 0)
        r->flags |= ROUND_MOTOR;
    else
        r->flags &= (uint8_t)~ROUND_MOTOR;
}

// A new round from the pool, when the launch point is on the map.
weapon_round *round_new(int32_t type, int32_t x, int32_t z, target_record *launcher)
{
    if (!on_map(x, z) || !weapon_type_valid(type))
        return nullptr;
    weapon_round *r = round_alloc();
    if (r != nullptr)
        round_init(r, type, launcher);
    return r;
}

void copy_orientation(weapon_round *r, const obj_position *from)
{
    r->position.matrix = from->matrix;
}

// Submunitions leave at the opening bomb's speed with a random spread.
void round_scatter(weapon_round *r)
{
    r->speed = r->launch_speed = submunition_speed;
    for (int32_t i = 0; i < 3; i++)
        r->velocity[i] = along(r->speed, r->position.matrix.m[1][i]);
    round_set_velocity(r);
    for (int32_t i = 0; i < 3; i++) {
        int64_t draw = (int64_t)(random_seed_step() & 0x7FFF0000u);
        int64_t spread = draw * (2 * SUBMUNITION_SPREAD) / (1LL << 31) - SUBMUNITION_SPREAD;
        r->velocity[i] = wrap_add(r->velocity[i], spread);
    }
}

// The player's bombs of a ripple of 3 or more leave a little slower, by one
// random fraction. Stores of no station (jettisoned) do not scatter.
void ripple_scatter(weapon_round *r)
{
    int32_t station = first_station[r->type];
    if (station < 0 || station >= STATION_COUNT || weapon_stations[station].ripple < RIPPLE_SCATTER_FROM)
        return;
    int32_t fraction = fixed_mul((int32_t)(random_seed_step() & 0x7FFF0000u), RIPPLE_SCATTER);
    for (int32_t &v : r->velocity)
        v = (int32_t)((uint32_t)v - (uint32_t)fixed_mul(v, fraction));
}

// The velocity and speed of a free-falling round.
void place_falling(weapon_round *r, const obj_position *from, drone *launcher_drone)
{
    if (is_submunition(r->type)) {
        copy_orientation(r, from);
        round_scatter(r);
    } else {
        r->speed = launcher_drone != nullptr ? drone_get_speed(launcher_drone) : 0;
        if (launcher_drone != nullptr && launcher_drone == user_drone) {
            round_world.player_world_velocity(r->velocity);
            r->launch_speed = round_int32(
                std::sqrt((double)r->velocity[0] * r->velocity[0] + (double)r->velocity[1] * r->velocity[1] +
                          (double)r->velocity[2] * r->velocity[2]));
            round_set_velocity(r);
            ripple_scatter(r);
        } else if (launcher_drone != nullptr) {
            for (int32_t i = 0; i < 3; i++)
                r->velocity[i] = frame_dt > 0 ? truncate_int32(launcher_drone->velocity[i] / frame_dt) : 0;
        }
        copy_orientation(r, from);
    }
    if (r->type == MINEFIELD) {
        int32_t height = from->altitude - target_world.terrain_height(from->x, from->z);
        r->next_check = 0; // not landed
        r->mines_left = MINES_LAID;
        r->mine_radius = round_int32(height * MINE_RADIUS_PER_UNIT);
        r->mine_spare = height / MINE_FOURTH_WORD_STEP + 1;
    }
}

// Levels the orientation: the roll is taken out, heading and pitch kept.
void level(weapon_round *r)
{
    uint32_t h, p, roll;
    matrix_to_angles(&r->position.matrix, &h, &p, &roll);
    r->heading = (int32_t)h;
    r->pitch = (int32_t)p;
    r->roll = 0;
    orientation_from_angles(r);
}

// The common placement of a ballistic, guided or dropped round.
void round_place(weapon_round *r, const obj_position *from, drone *launcher_drone)
{
    const winfo_row &w = weapon_info[r->type];
    round_set_shape(r, w.round_shape, 0);
    r->mobile.owner_kind = OWNER_ROUND;
    r->mobile.owner = r;
    r->mobile.state |= TARGET_BIT_DESTROYED;
    int32_t launcher_speed = r->launcher != nullptr ? target_get_speed(r->launcher) : 0;
    if (falls_free(w)) {
        place_falling(r, from, launcher_drone);
    } else {
        int64_t speed = (int64_t)w.launch_speed + launcher_speed;
        r->speed = (int32_t)(speed < LAUNCH_SPEED_MIN ? LAUNCH_SPEED_MIN : speed > LAUNCH_SPEED_MAX ? LAUNCH_SPEED_MAX : speed);
        copy_orientation(r, from);
    }
    r->position.x = clamp_map(from->x);
    r->position.z = clamp_map(from->z);
    r->position.altitude = from->altitude;
    r->last_position[0] = r->position.x;
    r->last_position[1] = r->position.z;
    r->last_position[2] = r->position.altitude;
    level(r);
    round_motor_effect_on(r);
    round_world.mobobj_insert(&r->mobile);
}

// ---- Launch sounds --------------------------------------------------------

enum : int32_t {
    SAMPLE_GUN_LOOP = 12,
    SAMPLE_OTHER_GUN = 40,
    SAMPLE_EVERY_OTHER = 21,
    VIEW_NONE_MODE = 15
};

// The view modes in which the player's gun loop sounds (bits 0-15).
constexpr uint32_t GUN_LOOP_VIEWS = 0x9EE7;      // 0-2, 5-7, 9-12, 15
constexpr uint32_t GUN_POD_LOOP_VIEWS = 0x9EE6;  // 1, 2, 5-7, 9-12, 15

bool view_in(uint32_t views)
{
    return view_mode >= 0 && view_mode <= VIEW_NONE_MODE && ((views >> view_mode) & 1) != 0;
}

// The gun loop: its volume and pan follow when it already plays, the volume
// scaled by the master volume as the loop's start was.
void gun_loop(int32_t volume, int32_t pan)
{
    if (gun_playing) {
        for (int32_t channel = 0; channel < SOUND_CHANNELS; channel++)
            if (sound_channels[channel].sample == SAMPLE_GUN_LOOP) {
                round_world.sound_set_volume(channel, sound_master_scaled(volume));
                round_world.sound_set_pan(channel, pan);
            }
        return;
    }
    round_world.sound_play(SAMPLE_GUN_LOOP, SOUND_CLASS_GUN, volume, pan);
    gun_playing = 1;
}

// The one-shot sample of a type (-1 for the special cases).
int32_t launch_sample(int32_t type)
{
    switch (type) {
    case 2: case 18: case 23: case 24:
        return 13;
    case 3: case 6: case 9: case 25: case 26: case 43: case 44: case 49:
        return 14;
    case 7: case 8:
        return 23;
    case 11: case 20: case 29: case 30: case 31: case 32: case 39: case 40: case 42:
        return 17;
    case 12: case 13: case 14: case 15: case 58: case 59: case 19: case 66: case 67: case 68:
        return 15;
    case 33: case 34: case 35: case 36: case 37: case 38:
        return 18;
    case 46:
        return 41;
    case 47:
        return 42;
    case 50: case 57: case 61: case 71: case 76: case 82:
        return 11;
    default:
        return SAMPLE_EVERY_OTHER;
    }
}

bool sounds_every_third(int32_t type)
{
    return type == 45 || type == 53 || type == 60 || type == 62 || type == 63 || type == 77;
}

void launch_sound(const weapon_round *r, int32_t volume, int32_t pan)
{
    bool player = is_player_record(r->launcher);
    int32_t channel_class = SOUND_CLASS_GUN;
    if (!player) {
        if (round_world.sound_explosions_saturated())
            return;
        channel_class = SOUND_CLASS_ONE_SHOT;
    }
    int32_t type = r->type;
    if (type == 1 || type == WEAPON_GUN || type == WEAPON_GUN_POD || type == 10) {
        if (!player) {
            round_world.sound_play(SAMPLE_OTHER_GUN, channel_class, volume, pan);
        } else if (type == 10) {
            if (view_in(GUN_POD_LOOP_VIEWS))
                gun_loop(volume, pan);
        } else if (view_in(GUN_LOOP_VIEWS)) {
            gun_loop(sound_volume_at(&player_position->x), pan);
        }
        return;
    }
    if (sounds_every_third(type)) {
        if (launch_sound_counter++ % 3 == 0)
            round_world.sound_play(SAMPLE_OTHER_GUN, channel_class, volume, pan);
        return;
    }
    if (type >= 84 && type <= WEAPON_TYPE_LAST) {
        round_world.sound_play(18, channel_class, volume, pan);
        round_world.sound_play(15, channel_class, volume, pan);
        return;
    }
    round_world.sound_play(launch_sample(type), channel_class, volume, pan);
}

// Sound loudness falls by this much per world unit of distance.
constexpr double VOLUME_PER_UNIT = 0.0003076171875;
constexpr int32_t VOLUME_MIN = 5;
// The pan reaches its stops at 44 degrees off the listener's heading.
constexpr int64_t PAN_LIMIT = 524940460;
constexpr int64_t PAN_SPAN = 0x20000000;
constexpr int64_t HALF_TURN = 0x80000000LL;

} // namespace

// ---- Velocity, shapes and the motor effect ---------------------------------

void round_set_velocity(weapon_round *r)
{
    vec_normalise(r->velocity);
    const winfo_row &w = info_of(r);
    double factor = 0;
    if (w.round_class == ROUND_CLASS_BOMB || (w.round_class == ROUND_CLASS_GUIDED && w.launch_class == LAUNCH_BOMB))
        factor = 0.9;
    else if (r->type == WEAPON_DISPENSER)
        factor = r->stage == 1 ? 0.9 : r->stage == 2 ? 0.6 : r->stage == 3 ? 0.3 : 0;
    else if (w.round_class == ROUND_CLASS_RETARDED && (r->stage == 0 || r->stage == 1))
        factor = 0.6;
    if (factor == 0)
        return;
    int32_t length = round_int32(r->launch_speed * factor);
    for (int32_t &v : r->velocity)
        v = along(length, v);
}

void round_set_shape(weapon_round *r, int32_t shape, int32_t variant)
{
    // Room for the pods among the jettisoned stores, whose shapes have two
    // places: the places after the first stay empty.
    const int32_t parts[ROUND_SHAPE_PLACES] = {variant};
    obj3d_part_list list{parts, ROUND_SHAPE_PLACES};
    round_world.free_instance(&r->mobile);
    round_world.build_instance(shape, &r->mobile, &r->position, &list);
}

void round_motor_effect_on(weapon_round *r)
{
    const winfo_row &w = info_of(r);
    if (w.motor_effect != 0)
        round_set_shape(r, w.round_shape, w.motor_effect);
}

void round_motor_effect_off(weapon_round *r)
{
    const winfo_row &w = info_of(r);
    if (w.motor_effect != 0)
        round_set_shape(r, w.round_shape, 0);
}

// ---- The launch routines ---------------------------------------------------

weapon_round *round_launch_ballistic(int32_t type, const obj_position *from, target_record *launcher,
                                     drone *launcher_drone)
{
    weapon_round *r = round_new(type, from->x, from->z, launcher);
    if (r != nullptr)
        round_place(r, from, launcher_drone);
    return r;
}

weapon_round *round_launch_guided(int32_t type, const obj_position *from, target_record *launcher,
                                  target_record *designator, const target_record *target, drone *launcher_drone)
{
    weapon_round *r = round_new(type, from->x, from->z, launcher);
    if (r == nullptr)
        return nullptr;
    if (target != nullptr) {
        r->target = *target;
        r->guidance_flags |= ROUND_TARGET_VALID;
    } else {
        r->guidance_flags &= (uint8_t)~ROUND_TARGET_VALID;
    }
    if (type == AIM_OFFSET_TYPE)
        guided_aim_offset = random_rand() % 2 * AIM_OFFSET;
    r->designator = designator;
    r->next_check = 0;
    r->flags |= ROUND_GUIDED;
    round_place(r, from, launcher_drone);
    return r;
}

weapon_round *round_launch_drop(int32_t type, const obj_position *from, target_record *launcher, int32_t drop,
                                drone *launcher_drone)
{
    weapon_round *r = round_new(type, from->x, from->z, launcher);
    if (r == nullptr)
        return nullptr;
    r->drop = drop;
    round_place(r, from, launcher_drone);
    r->flags |= ROUND_MOTOR;
    return r;
}

weapon_round *round_launch_shell(int32_t type, const int32_t aim[3], target_record *launcher)
{
    weapon_round *r = round_new(type, aim[0], aim[1], launcher);
    if (r == nullptr)
        return nullptr;
    const winfo_row &w = weapon_info[type];
    int32_t s = w.cone;
    int32_t a = 0, b = 0;
    if (s > 0) {
        a = (int32_t)(round_world.game_random() % (2LL * s) - s);
        b = (int32_t)(round_world.game_random() % (2LL * s) - s);
    }
    int32_t dx = a, dz = b;
    if (type == DRONE_BOMB) {
        b /= 2;
        int32_t direction[3] = {0, 0, 0};
        if (launcher != nullptr)
            target_get_direction(launcher, direction);
        int32_t c = trig_cosine(atan2_angle(direction[0] >> 16, direction[1] >> 16));
        dx = fixed_mul(a, c);
        dz = fixed_mul(b, c);
    }
    r->impact[0] = wrap_add(aim[0], dx);
    r->impact[1] = wrap_add(aim[1], dz);
    r->position.x = clamp_map(r->impact[0]);
    r->position.z = clamp_map(r->impact[1]);
    r->impact[2] = target_world.terrain_height(r->impact[0], r->impact[1]);
    int32_t from[3] = {aim[0], aim[1], aim[2]};
    if (launcher != nullptr)
        target_get_position(launcher, from);
    // The launch sound is heard from the launcher.
    for (int32_t i = 0; i < 3; i++)
        r->last_position[i] = from[i];
    int64_t flight = 0;
    if (w.max_speed > 0)
        flight = (int64_t)approx_dist3(wrap_add(from[0], -(int64_t)aim[0]), wrap_add(from[1], -(int64_t)aim[1]),
                                       wrap_add(from[2], -(int64_t)aim[2])) *
                 200 / w.max_speed;
    r->impact_time = wrap_add(wrap_add(game_time, flight), round_random(r) % SHELL_JITTER_TICKS);
    return r;
}

weapon_round *round_launched(weapon_round *r)
{
    if (r == nullptr)
        return nullptr;
    r->flags |= ROUND_ACTIVE;
    r->launch_time = game_time;
    launch_sound(r, sound_volume_at(r->last_position), sound_pan_at(r->last_position));
    return r;
}

// ---- Where a sound is heard from ---------------------------------------------

int32_t sound_volume_at(const int32_t *p)
{
    double d = std::trunc(std::sqrt(std::pow((double)((int64_t)p[0] - view3d_camera.x), 2) +
                                     std::pow((double)((int64_t)p[1] - view3d_camera.z), 2) +
                                     std::pow((double)((int64_t)p[2] - view3d_camera.altitude), 2)));
    constexpr double loudest = SOUND_VOLUME_MAX;
    double v = loudest - d * VOLUME_PER_UNIT;
    if (v < VOLUME_MIN)
        v = VOLUME_MIN;
    if (v > loudest)
        v = loudest;
    return (int32_t)std::nearbyint(v);
}

int32_t sound_pan_at(const int32_t *p)
{
    uint32_t a = atan2_angle(wrap_add(p[0], -(int64_t)view3d_camera.x), wrap_add(p[1], -(int64_t)view3d_camera.z));
    uint32_t reference;
    if (view_mode == VIEW_COCKPIT || view_mode == 3 || view_mode == 4)
        reference = (uint32_t)player_heading;
    else
        reference = atan2_angle(view3d_camera.matrix.m[1][0], view3d_camera.matrix.m[1][1]);
    int64_t d = (int32_t)(a - reference);
    int64_t m = d < 0 ? -d : d;
    if (m > QUARTER_TURN)
        m = HALF_TURN - m;
    if (m > PAN_LIMIT)
        m = PAN_LIMIT;
    int64_t offset = m * SOUND_PAN_CENTRE / PAN_SPAN;
    return (int32_t)(d >= 0 ? SOUND_PAN_CENTRE + offset : SOUND_PAN_CENTRE - offset);
}

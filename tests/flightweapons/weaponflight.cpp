// weaponflight: flightrun's quick-start flight (the air quick start's
// stores, its radar on) with two enemy fighters ahead, which the radar
// designates; the run prints what the player's weapons did
// (tests/support/weapon_recorder.h).
//   weaponflight --script FILE --hash [--seed N] [--wav FILE] [--ground [--lay-target]]
// The first fighter crosses the player's nose from the right, close in, for
// the gun; the second flies away from him far ahead, for an AMRAAM. --seed
// sets the shared random seed before the flight (the kill calls draw from
// the generator it starts). --ground flies Korea's ground-attack quick start
// instead, as the front end loads it (mission loader, its stores, the weapon
// its start selects), after a flight that left the bomb mode in LOFT; the
// recorder names the enemy's vehicles as its targets.
// --lay-target (with --ground) designates a point on the ground 12,000 ft
// ahead of the start instead, for the laydown steering.
// --series flies Korea's air and ground quick starts in turn, three of
// each, in one run as a player starts them one after the other from the
// front end, and prints for each the weapon it started on and what its
// fire-key presses released.
// --crash flies the quick-start flight 300 ft over the airfield with no
// enemy, for a script that pushes the nose into the ground: the crash and
// its sequence end the flight.
// --head-on flies the quick-start flight at an enemy fighter 25 nm ahead,
// 3,000 ft above and 2 nm to the right, which flies straight at him, and
// prints at every radar step whether the radar held it designated with the
// AMRAAM in range (the HUD's LOCK), the range and the HUD's closure, and
// at the end how those held against the range's own rate of fall.
// --incoming: 3 s into the two fighters' flight an R-73 comes from 20,000 ft
// to the player's right, flying his heading, homing on him: he stands 90
// degrees off its nose, outside its seeker's cone. --incoming-ahead: an
// R-27 comes from 20,000 ft ahead, head-on, and strikes him. The run prints
// how long the round flew and when the missile warning's tone sounded.
// --trace prints, for each AMRAAM the player fires, its seeker's state as it
// changes (lock, decoyed, what it follows) and once a second its speed,
// distance flown, range to its target and the target's bearing off its
// nose, then how close it came. --air-quick-start ZONE flies that war
// zone's air quick start instead (1 Israel, 2 Korea, 3 Cyprus), as the
// front end loads it.
// --weather N flies in that weather (the mission's weather condition: 0
// clear, 1 overcast, 2 light fog, 3 thick fog); --trace then follows the
// AIM-9s too. --single flies the air quick start of --air-quick-start as a
// single mission (its own "INFINITE WEAPONS" decides whether its rounds are
// used up, not the quick start's option).
// Every run prints the loudest sample the sound mixed and the longest run
// of full-scale samples (--wav FILE keeps the sound itself), and the rounds
// of the air-to-air missiles aboard at the first step and at the end.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/config/libinit.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/shapedb.h"
#include "library/maths/matrix.h"
#include "library/maths/random.h"
#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/window.h"
#include "platform/audio/audio.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/takeoff.h"
#include "source/models/models.h"
#include "source/avionics/avionics.h"
#include "source/radar/hud.h"
#include "source/weapons/fire.h"
#include "source/sound/sound.h"
#include "source/weapons/launch.h"
#include "source/weapons/rounds.h"
#include "support/weapon_recorder.h"
#include "tools/datakit/zone_layout.h"
#include "tools/flightrun/quickflight.h"

namespace {

constexpr int32_t FEET = 256;
constexpr int32_t KNOTS = 432;
constexpr int32_t MIG29 = 234;
constexpr int32_t ALTITUDE_FT = 5000;
constexpr int32_t ROUTE_FT = 200000;

struct fighter_start {
    int32_t ahead_ft, right_ft; // from the player's start (he flies north)
    int32_t altitude_ft;
    int32_t east, north;        // the direction it flies
    int32_t knots;
};

// The gun's fighter crosses from the right; the missile's flies on ahead.
// The player's jet sinks slowly from 5,000 ft with the stick left alone: the
// gun's fighter crosses at the height he has then.
constexpr fighter_start GUN_FIGHTER = {3000, 2000, 4952, -1, 0, 350};
constexpr fighter_start MISSILE_FIGHTER = {12000, 0, ALTITUDE_FT, 0, 1, 400};

constexpr int32_t GROUND_WAR_ZONE = 2; // Korea

uint32_t seed = 0;
bool seed_given = false;
bool ground = false;
bool lay_target = false;
constexpr int32_t LAY_TARGET_FT = 12000;
target_record lay_point;

// The laydown's target: fixed at the first step, on the ground ahead.
void lay_target_step()
{
    if (lay_point.kind == TARGET_NONE) {
        const obj_position &p = *player_position;
        const int64_t reach = (int64_t)LAY_TARGET_FT * FEET;
        const int32_t x = (int32_t)(p.x + reach * p.matrix.m[1][0] / 0x7fffffff);
        const int32_t z = (int32_t)(p.z + reach * p.matrix.m[1][1] / 0x7fffffff);
        lay_point.kind = TARGET_POINT;
        lay_point.target_class = TARGET_CLASS_SURFACE;
        lay_point.position[0] = x;
        lay_point.position[1] = z;
        lay_point.position[2] = terrain_height(x, z);
    }
    designated_target = lay_point;
}

bool head_on = false;
// The head-on fighter: 25 nm ahead, 2 nm to the right, 3,000 ft above the
// player's 5,000 ft, flying south (at him) at 420 knots.
constexpr fighter_start HEAD_ON_FIGHTER = {151904, 12152, 8000, 0, -1, 420};
drone *head_on_target = nullptr;

// --trace: each AMRAAM the player fires, once a second of its flight and at
// its end: the seeker's lock, speed, distance flown, range to the fighter
// and the fighter's bearing off the round's nose.
bool trace = false;
struct traced_round {
    weapon_round *round = nullptr;
    int32_t launched = 0, next = 0;
    double closest = -1;
    int32_t closest_at = 0;
    int32_t seeker = -1; // lock, decoyed and whether the aim names something, as last printed
    bool have_last = false;
    double last[3] = {0, 0, 0}; // the fighter from the round at the last step, feet
    double passed = -1;         // the closest the fighter came to the round's path between steps, feet
};
std::vector<traced_round> traced;
constexpr int32_t AIM9 = 23, AMRAAM = 24;
bool traced_type(int32_t type) { return type == AMRAAM || type == AIM9; }

double angle_degrees(int32_t a)
{
    return a * (360.0 / 4294967296.0);
}

void trace_round_line(const traced_round &t, const char *what)
{
    const weapon_round &r = *t.round;
    int32_t f[3] = {0, 0, 0};
    target_get_position(&r.target, f);
    const double dx = (double)f[0] - r.position.x, dz = (double)f[1] - r.position.z,
                 dy = (double)f[2] - r.position.altitude;
    const double range = std::sqrt(dx * dx + dz * dz + dy * dy);
    const double bearing = std::atan2(dx, dz) * 180.0 / M_PI, elevation = std::atan2(dy, std::hypot(dx, dz)) * 180.0 / M_PI;
    double off_h = bearing - angle_degrees(r.heading);
    off_h -= 360.0 * std::floor((off_h + 180.0) / 360.0);
    const double off_p = elevation - angle_degrees(r.pitch);
    std::printf("round %s t %.2f s: lock %d aim %d, speed %d ft/s, flown %.0f ft, range %.0f ft, off the nose %+.1f "
                "%+.1f deg, altitude %d ft, fighter %d ft\n",
                what, (game_time - t.launched) / 200.0, (r.guidance_flags & ROUND_LOCKED) != 0, r.aim != nullptr,
                r.speed / FEET, r.distance / (double)FEET, range / FEET, off_h, off_p, r.position.altitude / FEET,
                f[2] / FEET);
}

// Once a second: the player's height and speed, and the designated
// target's range, bearing off his nose, height and the HUD's LOCK.
int32_t next_scene = 0;
void trace_scene()
{
    if (game_time < next_scene || player_position == nullptr)
        return;
    next_scene = game_time + 200;
    const obj_position &p = *player_position;
    std::printf("scene %.1f s: player %d ft, %d kt", game_time / 200.0, p.altitude / FEET,
                user_drone != nullptr ? drone_get_speed(user_drone) / KNOTS : -1);
    int32_t f[3];
    if (designated_target.kind != TARGET_NONE && target_get_position(&designated_target, f)) {
        const double dx = (double)f[0] - p.x, dz = (double)f[1] - p.z, dy = (double)f[2] - p.altitude;
        const double fwd = (dx * p.matrix.m[1][0] + dz * p.matrix.m[1][1] + dy * p.matrix.m[1][2]) / 2147483648.0;
        const double right = (dx * p.matrix.m[0][0] + dz * p.matrix.m[0][1] + dy * p.matrix.m[0][2]) / 2147483648.0;
        const double up = (dx * p.matrix.m[2][0] + dz * p.matrix.m[2][1] + dy * p.matrix.m[2][2]) / 2147483648.0;
        std::printf("; target range %.2f nm, %.1f deg right, %.1f deg up of the nose, at %d ft, lock %d",
                    std::sqrt(dx * dx + dz * dz + dy * dy) / 1555456.0, std::atan2(right, fwd) * 180.0 / M_PI,
                    std::atan2(up, std::hypot(fwd, right)) * 180.0 / M_PI, f[2] / FEET, weapon_in_range_get());
    }
    std::printf("\n");
}

// Each step: the traced rounds' lines, and the closest each came.
void trace_step()
{
    trace_scene();
    for (traced_round &t : traced) {
        if (t.round == nullptr)
            continue;
        const weapon_round &r = *t.round;
        if (!t.have_last && r.target.kind == TARGET_MOBILE && r.target.object != nullptr) {
            const obj_instance *o = static_cast<const obj_instance *>(r.target.object);
            std::printf("round's target: shape %d, radius %d ft\n", o->shape,
                        (uint32_t)o->shape < (uint32_t)obj3d_radius_slots ? obj3d_radius[o->shape] / FEET : -1);
        }
        if (!traced_type(r.type) || (r.flags & ROUND_ACTIVE) == 0) {
            std::printf("round ended after %.2f s; closest %.0f ft at %.2f s, %.0f ft between steps\n",
                        (game_time - t.launched) / 200.0, t.closest, t.closest_at / 200.0, t.passed);
            t.round = nullptr;
            continue;
        }
        int32_t f[3] = {0, 0, 0};
        target_get_position(&r.target, f);
        const double dx = (double)f[0] - r.position.x, dz = (double)f[1] - r.position.z,
                     dy = (double)f[2] - r.position.altitude;
        const double range = std::sqrt(dx * dx + dz * dz + dy * dy) / FEET;
        // Between two steps the fighter moves against the round along a line.
        const double now[3] = {dx / FEET, dz / FEET, dy / FEET};
        if (t.have_last) {
            double d[3], dd = 0, dot = 0;
            for (int i = 0; i < 3; i++) {
                d[i] = now[i] - t.last[i];
                dd += d[i] * d[i];
                dot -= t.last[i] * d[i];
            }
            const double u = dd > 0 ? std::fmin(1.0, std::fmax(0.0, dot / dd)) : 0;
            double m = 0;
            for (int i = 0; i < 3; i++)
                m += (t.last[i] + u * d[i]) * (t.last[i] + u * d[i]);
            if (t.passed < 0 || std::sqrt(m) < t.passed)
                t.passed = std::sqrt(m);
        }
        t.have_last = true;
        for (int i = 0; i < 3; i++)
            t.last[i] = now[i];
        if (t.closest < 0 || range < t.closest) {
            t.closest = range;
            t.closest_at = game_time - t.launched;
        }
        const int32_t seeker = ((r.guidance_flags & ROUND_LOCKED) != 0) | r.decoyed << 1 |
                               (r.aim != nullptr && r.aim->kind != TARGET_NONE) << 2;
        if (seeker != t.seeker) {
            t.seeker = seeker;
            std::printf("round seeker at %.2f s: lock %d, decoyed %d, aim %s, next check %+d ticks\n",
                        (game_time - t.launched) / 200.0, seeker & 1, seeker >> 1 & 1,
                        r.aim == nullptr ? "none" : r.aim == &r.target ? "target" : (seeker & 4) ? "decoy" : "gone",
                        r.next_check == 0x7fffffff ? 0x7fffffff : r.next_check - game_time);
        }
        if (game_time >= t.next) {
            trace_round_line(t, "in flight");
            t.next += 200;
        }
    }
}

struct head_on_record {
    int steps = 0, locked = 0, closing = 0, matching = 0;
    double last_range = -1;
    int32_t last_time = 0;
} head_on_log;

// At each radar step: LOCK (the fighter designated, the AMRAAM in range),
// the range and the closure against the rate at which the range fell since
// the last radar step.
void head_on_step()
{
    if (!avionics_state.radar_scan_now || head_on_target == nullptr)
        return;
    head_on_record &h = head_on_log;
    const obj_position &t = head_on_target->position, &p = *player_position;
    const double dx = (double)t.x - p.x, dz = (double)t.z - p.z, dy = (double)t.altitude - p.altitude;
    const double range = std::sqrt(dx * dx + dz * dz + dy * dy);
    const bool locked = designated_target.kind == TARGET_MOBILE && designated_target.object == &head_on_target->object &&
                        weapon_in_range_get();
    const int32_t closure = hud_closure_knots();
    if (h.last_range >= 0 && game_time > h.last_time) {
        const double falling = (h.last_range - range) / ((game_time - h.last_time) / 200.0) / KNOTS;
        h.steps++;
        h.locked += locked;
        h.closing += closure > 0;
        // Within 5% of the range's own rate of fall (the designation's
        // record is a quarter of a second old at most).
        h.matching += std::fabs(closure - falling) <= 0.05 * falling;
        std::printf("radar step %d: lock %d, range %.2f nm, closure %+dK, range falling %.0f kt\n", h.steps, locked,
                    range / 1555456.0, closure, falling);
    }
    h.last_range = range;
    h.last_time = game_time;
}

bool incoming = false, incoming_ahead = false;
constexpr int32_t R73 = 74, R27 = 73;
constexpr int32_t INCOMING_TIME = 600;      // game time of the launch, ticks
constexpr int32_t INCOMING_RIGHT_FT = 20000; // or ahead
constexpr uint32_t HEADING_SOUTH = 0x80000000u;
constexpr int32_t TONE_SAMPLE = 30;
struct incoming_record {
    drone *launcher = nullptr;
    weapon_round *round = nullptr;
    int32_t launched = -1;                  // game time
    int32_t flew = 0;                       // ticks the round was seen in flight
    int32_t tone_first = -1, tone_last = -1; // ticks after the launch
} incoming_round;

bool missile_tone_sounds()
{
    for (int32_t channel = 0; channel < SOUND_CHANNELS; channel++)
        if (sound_channels[channel].sample == TONE_SAMPLE && sound_channel_status(channel) == SOUND_PLAYING)
            return true;
    return false;
}

// Each step: the launch when its time comes, then the round's flight and
// the tone.
void incoming_step()
{
    incoming_record &in = incoming_round;
    if (in.launched < 0) {
        if (game_time < INCOMING_TIME || player_position == nullptr || user_drone == nullptr)
            return;
        obj_position from = *player_position;
        if (incoming_ahead) {
            from.z += INCOMING_RIGHT_FT * FEET;
            matrix_from_angles(HEADING_SOUTH, 0, 0, &from.matrix);
        } else {
            from.x += INCOMING_RIGHT_FT * FEET;
        }
        in.round = round_launched(round_launch_guided(incoming_ahead ? R27 : R73, &from, &in.launcher->own_target,
                                                      nullptr, &user_drone->own_target, in.launcher));
        in.launched = game_time;
        return;
    }
    const int32_t after = game_time - in.launched;
    const bool flying = in.round != nullptr && (in.round->type == R73 || in.round->type == R27);
    if (flying && (in.round->flags & ROUND_ACTIVE))
        in.flew = after;
    else
        in.round = nullptr;
    if (missile_tone_sounds()) {
        if (in.tone_first < 0)
            in.tone_first = after;
        in.tone_last = after;
    }
}

bool series = false;
// --air-quick-start ZONE: that war zone's air quick start as the front end
// loads it; --single: flown as a single mission.
int32_t air_zone = 0;
bool single = false;
// --weather N: the mission's weather condition for the flight.
int32_t weather = 0;
bool weather_given = false;
// The air-to-air missiles aboard at the first step.
int32_t aboard_at_start[2] = {-1, -1};
void aboard_step()
{
    if (aboard_at_start[0] < 0) {
        aboard_at_start[0] = weapon_counts[AIM9];
        aboard_at_start[1] = weapon_counts[AMRAAM];
    }
}
constexpr const char *ZONE_FOLDERS[] = {"", "ISRAEL.WZ", "KOREA.WZ", "CYPRUS.WZ"};
constexpr int32_t SERIES_FLIGHTS = 6;
bool crash = false;
constexpr int32_t CRASH_START_FT = 300;

// One flight of the series: the weapon the flight started on and what each
// first press of the fire key released.
void series_flight(int32_t n)
{
    const int32_t kind = n % 2 == 0 ? QUICKSTART_AIR : QUICKSTART_GROUND;
    quickflight_quick_start(GROUND_WAR_ZONE, kind);
    weapon_recorder() = weapon_recorder_state{};
    flight_thread();
    const weapon_recorder_state &s = weapon_recorder();
    const int32_t first = s.selections.empty() ? -1 : s.selections.front().second;
    std::printf("flight %d %s: started on %d", n + 1, kind == QUICKSTART_AIR ? "air" : "ground", first);
    for (const weapon_recorder_press &p : s.presses)
        std::printf("; fire key: weapon %d, bomb mode %d, used %d, %d rounds", p.type, p.bomb_mode, p.used, p.rounds);
    std::printf("\n");
}

// The ground quick start's enemy vehicles, leaders and members in the
// order of their tasks, as the recorder names its targets.
std::vector<drone *> enemy_column()
{
    std::vector<drone *> all;
    for (task *t = task_first(); t != nullptr; t = task_next(t)) {
        if (t->side != SIDE_ENEMY)
            continue;
        for (drone *lead = task_first_drone(t); lead != nullptr; lead = lead->next) {
            all.push_back(lead);
            for (drone *m = lead->first_member; m != nullptr; m = m->next)
                all.push_back(m);
        }
    }
    return all;
}

drone *enemy_fighter(task *t, const fighter_start &f)
{
    const zone_layout::point base = zone_layout::zones[0].airfields[0].centre;
    int32_t x = (base.x + f.right_ft) * FEET, z = (base.z + f.ahead_ft) * FEET, altitude = f.altitude_ft * FEET;
    drone *d = task_add_drone(t);
    drone_set_object_type(d, MIG29);
    drone_set_class(d, MIG29);
    drone_set_position(d, x, z, altitude);
    drone_set_speed(d, f.knots * KNOTS);
    drone_set_unarmed(d, 1);
    // A drone starts at its first waypoint and flies on to the second.
    for (int32_t leg = 0; leg < 2; leg++) {
        waypoint *wp = waypoint_append(d);
        waypoint_set_position(wp, x + leg * f.east * ROUTE_FT * FEET, z + leg * f.north * ROUTE_FT * FEET, altitude);
        waypoint_set_speed(wp, f.knots * KNOTS);
    }
    return d;
}

int weaponflight_game(int, char **)
{
    library_init("z44.rop");
    quickflight_start_up();
    quickflight_open(air_zone != 0 ? ZONE_FOLDERS[air_zone] : "KOREA.WZ");
    if (air_zone != 0) {
        quickflight_quick_start(air_zone, QUICKSTART_AIR);
        if (single)
            gameflow_state = GAMEFLOW_SINGLE;
    } else if (series) {
        for (int32_t n = 0; n < SERIES_FLIGHTS; n++)
            series_flight(n);
        exit_process(0);
    }
    if (air_zone != 0) {
    } else if (ground) {
        quickflight_quick_start(GROUND_WAR_ZONE, QUICKSTART_GROUND);
        // As an earlier flight may leave them: Shift+Enter from a missile
        // steps the bomb mode to LOFT; Enter on the gun in air mode makes
        // its sight manual. The flight starts in CCIP all the same.
        hud_bomb_mode = HUD_BOMB_LOFT;
        hud_gun_auto = 0;
        weapon_recorder_name(enemy_column());
    } else if (head_on) {
        quickflight_mission();
        quickflight_air_stores();
        task *t = task_alloc();
        task_set_side(t, SIDE_ENEMY);
        head_on_target = enemy_fighter(t, HEAD_ON_FIGHTER);
        weapon_recorder_name({head_on_target});
    } else if (crash) {
        quickflight_mission(CRASH_START_FT);
        quickflight_air_stores();
    } else {
        quickflight_mission();
        quickflight_air_stores();
        task *t = task_alloc();
        task_set_side(t, SIDE_ENEMY);
        drone *gun_target = enemy_fighter(t, GUN_FIGHTER);
        drone *missile_target = enemy_fighter(t, MISSILE_FIGHTER);
        weapon_recorder_name({gun_target, missile_target});
        incoming_round.launcher = missile_target;
    }
    if (seed_given)
        random_srand(seed);
    if (weather_given)
        mission_weather = weather;
    int32_t score_before = quickstart_score;
    flight_thread();
    weapon_recorder_report(stdout);
    if (head_on)
        std::printf("head-on: %d radar steps, locked %d, closing %d, closure at the range rate %d\n",
                    head_on_log.steps, head_on_log.locked, head_on_log.closing, head_on_log.matching);
    std::printf("score %d -> %d\n", score_before, quickstart_score);
    std::printf("sound: effects %d, %llu frames mixed, hash %016llx\n", sound_effects_on,
                (unsigned long long)audio_headless_frames(), (unsigned long long)audio_headless_hash());
    std::printf("audio: peak %d, longest full-scale run %llu\n", audio_headless_peak(),
                (unsigned long long)audio_headless_full_scale_run());
    std::printf("aboard: weapon %d %d at the first step, %d at the end; weapon %d %d at the first step, %d at the end\n",
                AIM9, aboard_at_start[0], weapon_counts[AIM9], AMRAAM, aboard_at_start[1], weapon_counts[AMRAAM]);
    if (incoming)
        std::printf("incoming: launched %s, flew %d ticks, missile tone from %d to %d ticks after the launch, "
                    "%d past the round\n",
                    incoming_round.launched >= 0 ? "yes" : "no", incoming_round.flew, incoming_round.tone_first,
                    incoming_round.tone_last,
                    incoming_round.tone_last > incoming_round.flew ? incoming_round.tone_last - incoming_round.flew
                                                                   : 0);
    std::printf("flight ended: reason %d, game time %d, frames %d\n", flight_end_reason, game_time, frame_count);
    exit_process(0);
}

} // namespace

// The tool's own options.
static bool weaponflight_option(int argc, char **argv, int *i)
{
    if (std::string(argv[*i]) == "--seed" && *i + 1 < argc) {
        seed = (uint32_t)std::strtoul(argv[++*i], nullptr, 0);
        seed_given = true;
        return true;
    }
    if (std::string(argv[*i]) == "--lay-target") {
        lay_target = true;
        return true;
    }
    if (std::string(argv[*i]) == "--ground") {
        ground = true;
        return true;
    }
    if (std::string(argv[*i]) == "--series") {
        series = true;
        return true;
    }
    if (std::string(argv[*i]) == "--head-on") {
        head_on = true;
        return true;
    }
    if (std::string(argv[*i]) == "--incoming" || std::string(argv[*i]) == "--incoming-ahead") {
        incoming = true;
        incoming_ahead = std::string(argv[*i]) == "--incoming-ahead";
        return true;
    }
    if (std::string(argv[*i]) == "--air-quick-start" && *i + 1 < argc) {
        air_zone = (int32_t)std::strtol(argv[++*i], nullptr, 0);
        return true;
    }
    if (std::string(argv[*i]) == "--single") {
        single = true;
        return true;
    }
    if (std::string(argv[*i]) == "--weather" && *i + 1 < argc) {
        weather = (int32_t)std::strtol(argv[++*i], nullptr, 0);
        weather_given = true;
        return true;
    }
    if (std::string(argv[*i]) == "--trace") {
        trace = true;
        return true;
    }
    if (std::string(argv[*i]) == "--crash") {
        crash = true;
        return true;
    }
    return false;
}

int main(int argc, char **argv)
{
    return quickflight_main(argc, argv, weaponflight_game, "weaponflight", weaponflight_option);
}

// The recorder's hooks (linked with --wrap, see tests/CMakeLists.txt).
extern "C" {
void __real__Z22weapon_in_range_updatev();
int32_t __real__Z11weapon_firei(int32_t code);
weapon_round *__real__Z14round_launchedP12weapon_round(weapon_round *round);
void __real__Z17damage_mobile_hitP12obj_instanceP12weapon_roundPKi(obj_instance *object, weapon_round *round,
                                                                   const int32_t centre[3]);
void __real__Z12damage_blastPKiP12weapon_round(const int32_t point[3], weapon_round *round);
void __real__Z15drone_destroyedP5drone(drone *d);
void __real__Z16sound_play_radioi(int32_t sample);

void __wrap__Z22weapon_in_range_updatev()
{
    weapon_recorder_step();
    aboard_step();
    if (head_on)
        head_on_step();
    if (lay_target)
        lay_target_step();
    if (incoming)
        incoming_step();
    if (trace)
        trace_step();
    __real__Z22weapon_in_range_updatev();
}

int32_t __wrap__Z11weapon_firei(int32_t code)
{
    int32_t type = weapon_current_type;
    weapon_recorder_fire_key_begin();
    int32_t used = __real__Z11weapon_firei(code);
    weapon_recorder_fire_key_end(code, type, used);
    return used;
}

weapon_round *__wrap__Z14round_launchedP12weapon_round(weapon_round *round)
{
    weapon_recorder_round(round);
    if (trace && round != nullptr && traced_type(round->type))
        traced.push_back({round, game_time, game_time});
    return __real__Z14round_launchedP12weapon_round(round);
}

void __wrap__Z17damage_mobile_hitP12obj_instanceP12weapon_roundPKi(obj_instance *object, weapon_round *round,
                                                                   const int32_t centre[3])
{
    weapon_recorder_burst(round);
    weapon_recorder_hit(object, round);
    __real__Z17damage_mobile_hitP12obj_instanceP12weapon_roundPKi(object, round, centre);
    weapon_recorder_burst(nullptr);
}

void __wrap__Z12damage_blastPKiP12weapon_round(const int32_t point[3], weapon_round *round)
{
    weapon_recorder_burst(round);
    __real__Z12damage_blastPKiP12weapon_round(point, round);
    weapon_recorder_burst(nullptr);
}

void __wrap__Z15drone_destroyedP5drone(drone *d)
{
    weapon_recorder_destroyed(d);
    __real__Z15drone_destroyedP5drone(d);
}

void __wrap__Z16sound_play_radioi(int32_t sample)
{
    __real__Z16sound_play_radioi(sample);
    weapon_recorder_radio(sample);
}
}

// Drone weapon firing: reach, launcher limits, lead and the launch of a
// computer-controlled shooter's round, and its pauses.
#include "source/weapons/dfire.h"

#include <algorithm>
#include <cstdlib>

#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "library/maths/fixed.h"
#include "library/maths/matrix.h"
#include "library/maths/vector.h"
#include "source/drone/intercept.h"
#include "source/drone/skill.h"
#include "source/sound/stepev.h"
#include "source/weapons/dfire_p.h"
#include "source/weapons/launch.h"
#include "source/weapons/rounds.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

namespace {
// Passed to fatal_error as the source name, together with __LINE__.
const char DFIRE_PATH[] = "\\source\\weapons\\dfire";

constexpr int32_t SAM_FLOOR = 12800;   // 50 ft
constexpr int32_t AAA_FLOOR = 12800;   // 50 ft: below it only in darkness
constexpr int32_t AAA_NIGHT_FLOOR = 7680; // 30 ft
// drone_fire_aim divides the launch altitude by this to get the intercept step count, which is
// then held to 1..3.
constexpr int32_t LEAD_STEP_HEIGHT = 12800;
// drone_fire_aim returns DRONE_FIRE_BLOCKED for any aim point whose first or second coordinate
// lies outside 0..WORLD_MAX. Altitude is not checked.
constexpr int32_t WORLD_MAX = 0x0FFFFFFF;
// With 2^32 as a full turn, this is 90 degrees. It caps the elevation window on both sides.
constexpr int64_t QUARTER_TURN = 0x40000000;
// For lead weapons, only 70% of the cone widens the launcher limits.
constexpr double LEAD_CONE_SHARE = 0.7;
// drone_scene_light subtracts the view darkness from this value, so darkness equal to FULL_NIGHT
// gives 0.
constexpr int32_t FULL_NIGHT = 0x7FFFFFFF;
// drone_reaction_delay sets forces_type to this value while kind 1 takes its delay.
constexpr int32_t HARDEST_FORCES = 9;

int32_t shape_height(int32_t shape)
{
    const shape_header *h = obj3d_shape(shape);
    // A shape without a header counts as height 0, so the launch point stays at the shooter's own
    // altitude.
    return h != nullptr ? h->height : 0;
}

bool outside_world(const int32_t p[3])
{
    return p[0] < 0 || p[0] > WORLD_MAX || p[1] < 0 || p[1] > WORLD_MAX;
}

int64_t trunc64(double v)
{
    return (int64_t)v;
}
} // namespace

// The table through which drone_fire_aim looks up shape heights, so the lookup can be swapped
// without touching the firing code.
dfire_world_routines dfire_world = {shape_height};

int32_t drone_scene_light()
{
    // A negative darkness counts as 0, so the light level never exceeds FULL_NIGHT.
    return FULL_NIGHT - std::max(0, view3d_settings.darkness);
}

void drone_unit_vector(int64_t v64[3], int32_t out[3])
{
    // Held to 32 bits by halving: only the direction counts.
    while (std::max({std::llabs(v64[0]), std::llabs(v64[1]), std::llabs(v64[2])}) > 0x3FFFFFFF)
        for (int32_t i = 0; i < 3; i++)
            v64[i] /= 2;
    // After the loop every component fits in 32 bits. For example, {0x80000000, 0x40000000, 0} is
    // halved twice to {0x20000000, 0x10000000, 0}. Each halving truncates toward zero, so very
    // small components may drop to 0.
    for (int32_t i = 0; i < 3; i++)
        out[i] = (int32_t)v64[i];
    vec_normalise(out);
}

launcher_limits drone_launcher_limits(int32_t type)
{
    const winfo_row &w = weapon_info[type];
    // Indirect and decoy rounds get no cone, so their limits are the bare table values.
    int64_t cone = w.round_class == ROUND_CLASS_INDIRECT || w.round_class == ROUND_CLASS_DECOY ? 0 : w.cone;
    int64_t azimuth = (int32_t)w.azimuth_limit;
    launcher_limits l{};
    if (w.flags & WEAPON_FLAG_LEAD) {
        // Lead example: cone 0x08000000 and azimuth 0x10000000 give about 0x05999999 + 0x10000000.
        // Without lead, the same inputs give 0x18000000.
        l.azimuth = trunc64((double)cone * LEAD_CONE_SHARE + (double)azimuth);
        l.elevation_min = trunc64((double)w.elevation_min - (double)cone * LEAD_CONE_SHARE);
        l.elevation_max = trunc64((double)cone * LEAD_CONE_SHARE + (double)w.elevation_max);
    } else {
        l.azimuth = azimuth + cone;
        l.elevation_min = (int64_t)w.elevation_min - cone;
        l.elevation_max = (int64_t)w.elevation_max + cone;
    }
    // Any negative azimuth becomes -1, which drone_fire_weapon reads as "no azimuth limit".
    if (l.azimuth < 0)
        l.azimuth = -1;
    l.elevation_min = std::max(l.elevation_min, -QUARTER_TURN);
    l.elevation_max = std::min(l.elevation_max, QUARTER_TURN);
    return l;
}

int32_t drone_fire_aim(target_record *shooter, target_record *target, int32_t type, int32_t launch[3],
                       int32_t aim[3])
{
    const winfo_row &w = weapon_info[type];
    int32_t at[3] = {}, tp[3] = {};
    target_get_position(shooter, at);
    target_get_position(target, tp);
    // SAMs never fire at a target at or below 50 ft.
    if (w.launch_class == LAUNCH_SAM && tp[2] <= SAM_FLOOR)
        return DRONE_FIRE_NOT_NOW;
    // AAA refuses targets under 50 ft unless the scene light is 0, and even then refuses targets
    // under 30 ft. Example: a target at 10000 is engaged only at full night.
    if (w.launch_class == LAUNCH_AAA && tp[2] < AAA_FLOOR && (drone_scene_light() != 0 || tp[2] < AAA_NIGHT_FLOOR))
        return DRONE_FIRE_NOT_NOW;
    // Reach is judged on the approximate horizontal distance only; the height difference plays no
    // part.
    int32_t horizontal = approx_dist2(tp[0] - at[0], tp[1] - at[1]);
    if (horizontal < w.min_range || horizontal > w.max_range)
        return DRONE_FIRE_NOT_NOW;
    // The launch point is raised to 80% of the shooter shape's height when that is above the
    // shooter's altitude. Example: height 20000 gives 16000, so a shooter at altitude 0 launches
    // from 16000.
    int64_t raised = (int64_t)dfire_world.shape_height(target_get_type(shooter)) * 8 / 10;
    launch[0] = at[0];
    launch[1] = at[1];
    launch[2] = raised >= at[2] ? (int32_t)raised : at[2];
    // Example: launch altitude 16000 / 12800 gives 1 step, 40000 gives 3, and altitude 0 gives 0,
    // clamped up to 1.
    int32_t steps = std::clamp(launch[2] / LEAD_STEP_HEIGHT, 1, 3);
    // Unguided rounds aim at an intercept point worked out from the round's max speed and the
    // target's motion. Guided rounds aim at the target itself.
    if (w.round_class != ROUND_CLASS_GUIDED) {
        int32_t direction[3] = {};
        target_get_direction(target, direction);
        intercept_point(launch, w.max_speed, tp, direction, target_get_speed(target), steps, aim);
    } else {
        aim[0] = tp[0], aim[1] = tp[1], aim[2] = tp[2];
    }
    if (outside_world(aim) || !target_segment_clear(launch, aim, shooter, target))
        return DRONE_FIRE_BLOCKED;
    return DRONE_FIRE_LAUNCHED;
}

int32_t drone_fire_weapon(target_record *shooter, target_record *target, int32_t type, drone *shooter_drone,
                          weapon_round **round)
{
    // *round is cleared first, so every return except a launch leaves it null.
    if (round != nullptr)
        *round = nullptr;
    if (!weapon_type_valid(type) || shooter == nullptr || target == nullptr)
        return DRONE_FIRE_NOT_NOW;
    const winfo_row &w = weapon_info[type];
    int32_t launch[3], aim[3];
    int32_t result = drone_fire_aim(shooter, target, type, launch, aim);
    if (result != DRONE_FIRE_LAUNCHED)
        return result;
    int32_t motion[3] = {};
    target_get_direction(shooter, motion);
    bool lead = (w.flags & WEAPON_FLAG_LEAD) != 0;
    int64_t v64[3];
    for (int32_t i = 0; i < 3; i++) {
        v64[i] = (int64_t)aim[i] - launch[i];
        if (lead && w.round_class == ROUND_CLASS_GUIDED)
            v64[i] -= ((int64_t)motion[i] * w.arming_distance + (INT64_C(1) << 30)) >> 31;
    }
    int32_t v[3];
    drone_unit_vector(v64, v);
    obj_position from{};
    // World coordinate 1 goes into the position's z and coordinate 2 into altitude.
    from.x = launch[0], from.z = launch[1], from.altitude = launch[2];
    matrix_from_forward(v, &from.matrix);
    uint32_t heading, pitch;
    // Heading and pitch of the aim direction relative to the shooter's motion. They are read as
    // signed 32-bit offsets, so the limits are tested on both sides.
    vec_angles_between(v, motion, &heading, &pitch);
    const launcher_limits l = drone_launcher_limits(type);
    int64_t dh = (int32_t)heading, dp = (int32_t)pitch;
    // The azimuth test is skipped when the limit is -1; elevation is always tested.
    if ((l.azimuth >= 0 && std::llabs(dh) > l.azimuth) || dp < l.elevation_min || dp > l.elevation_max)
        return DRONE_FIRE_NOT_NOW;
    // Lead weapons leave along the shooter's motion, although the limit checks above used the aim
    // direction.
    if (lead)
        matrix_from_forward(motion, &from.matrix);
    weapon_round *r = nullptr;
    switch (w.round_class) {
    case ROUND_CLASS_BALLISTIC:
        r = round_launched(round_launch_ballistic(type, &from, shooter, shooter_drone));
        break;
    case ROUND_CLASS_GUIDED:
        r = round_launched(round_launch_guided(type, &from, shooter, shooter, target, shooter_drone));
        break;
    // Only ballistic and guided classes can be launched; any other class is fatal.
    default:
        fatal_error("Drone %s can't fire at %s with %s, 'cause we don't know how to.", DFIRE_PATH, __LINE__,
                    target_name(shooter, 1), target_name(target, 1), weapon_names[type]);
        return DRONE_FIRE_NOT_NOW;
    }
    // round_launched gave no round, so the shot does not happen now.
    if (r == nullptr)
        return DRONE_FIRE_NOT_NOW;
    if (round != nullptr)
        *round = r;
    return DRONE_FIRE_LAUNCHED;
}

int32_t drone_fire_interval(int32_t type, int32_t shots, target_record *)
{
    if (!weapon_type_valid(type))
        return 0;
    const winfo_row &w = weapon_info[type];
    // Example: fire_interval 100 at 100% skill gives 100 plus a random part below 50. With
    // burst_length 5 at 60%, b is 3, so shots 0, 3, 6 and so on take burst_pause instead.
    int64_t c = w.fire_interval;
    if (w.flags & WEAPON_FLAG_BURST) {
        int64_t b = std::max<int64_t>((int64_t)w.burst_length * skill_burst_pct() / 100, 1);
        if (shots % b == 0)
            c = w.burst_pause;
    }
    int64_t pct = skill_fire_interval_pct();
    // The spread is half of the skill-scaled interval and is added only when it reaches at least
    // 1.
    int64_t spread = c * pct / 200;
    int64_t result = c * pct / 100;
    if (spread >= 1)
        result += game_random() % spread;
    return (int32_t)result;
}

int32_t drone_reaction_delay(int32_t kind)
{
    int32_t delay;
    if (kind == 1) {
        // forces_type is put back after the call, so only this one delay sees HARDEST_FORCES.
        int32_t kept = forces_type;
        forces_type = HARDEST_FORCES;
        delay = skill_reaction_delay();
        forces_type = kept;
    } else {
        delay = skill_reaction_delay();
    }
    // A random game_random() % 1000 is added to every delay.
    return delay + game_random() % 1000;
}

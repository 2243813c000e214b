// Missile guidance and decoys.
#include "source/weapons/guidance.h"

#include "library/3dvisual/3dbuild.h"
#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/skill.h"
#include "source/weapons/round_p.h"
#include "source/weapons/rworld.h"

using namespace round_p;

namespace {
// The file path and numbers passed to fatal_error with the guidance and owner error messages
// below.
const char ROUNDS_PATH[] = "\\source\\weapons\\rounds";
constexpr int NO_DESIGNATOR_LINE = 548;
constexpr int BAD_GUIDANCE_LINE = 597;
constexpr int ROUND_TARGETED_LINE = 640;
constexpr int UNKNOWN_OWNER_LINE = 645;
constexpr int ILLEGAL_OWNER_LINE = 648;

// A laser designator lights a target up to 18000 ft away.
constexpr int64_t LASER_REACH = 4608000;
// Ticks: a decoyed seeker looks again after 600; a failed flare roll waits
// 100; a low target is tried again within 200.
constexpr int32_t DECOY_HOLD = 600;
constexpr int32_t FLARE_RETRY = 100;
constexpr int32_t LOW_RETRY = 200;
constexpr int32_t LOW_TARGET = 51200; // 200 ft
constexpr int32_t LOS_SHIFT = 3;
// In the three multiplayer modes a round is fooled only when a draw leaves remainder 0 modulo
// this, one value in 24.
constexpr int32_t DEATH_MATCH_ODDS = 24;
constexpr int32_t DROP_MAVERICK_E = 27;

// Drops aim and lock but leaves next_check, so with aim null the early return in round_guidance no
// longer applies and the next step tries the target again, unless next_check is NEVER.
void lose(weapon_round *r)
{
    r->aim = nullptr;
    r->guidance_flags &= (uint8_t)~ROUND_LOCKED;
}

// Sets the lock, so the early return in round_guidance no longer applies and the round is checked
// in full on every step.
void track(weapon_round *r, target_record *t)
{
    r->aim = t;
    r->guidance_flags |= ROUND_LOCKED;
}

bool tracking(const weapon_round *r)
{
    return (r->guidance_flags & ROUND_LOCKED) != 0;
}

// Holds the seeker on a decoy record for 600 ticks: while aim is set and game_time is below
// next_check the early return keeps it there, then the decoyed branch of round_guidance decides.
void decoy(weapon_round *r, target_record *record)
{
    r->guidance_flags &= (uint8_t)~ROUND_LOCKED;
    r->next_check = wrap_add(game_time, DECOY_HOLD);
    r->decoyed = 1;
    r->aim = record;
}

// The drone of a designator record (a mobile object of a drone), or null.
drone *designator_drone(const weapon_round *r)
{
    return drone_of(r->designator);
}

bool beyond(const int32_t a[3], const int32_t b[3], int64_t reach)
{
    // Differences are taken in 64 bits so far-apart int32 coordinates cannot overflow; a point
    // exactly at reach is not beyond it.
    return length64((int64_t)a[0] - b[0], (int64_t)a[1] - b[1], (int64_t)a[2] - b[2]) > reach;
}

// Laser guidance: 1 when the round may go on toward the target.
bool laser_sees(weapon_round *r, target_record *t, const int32_t p[3])
{
    if (r->designator == nullptr) {
        fatal_error("Laser guided missile with no designator", ROUNDS_PATH, NO_DESIGNATOR_LINE);
        return false;
    }
    // A lit target needs the round itself within reach of it; otherwise the designator must be a
    // live drone that still has a target and lies within reach.
    if (target_is_lased(t))
        return !beyond(position_of(r), p, LASER_REACH);
    drone *d = designator_drone(r);
    if (d == nullptr || drone_target(d) == nullptr || d->destroyed)
        return false;
    return !beyond(&d->position.x, p, LASER_REACH);
}

// The cloud layer between the round and its target, or the round inside it.
bool cloud_between(int32_t round_altitude, int32_t target_altitude)
{
    // Comparisons are strict. With base 1000 and top 2000, a round at 500 and a target at 3000
    // have both edges between them; a round at 500 and a target at 900 have neither.
    int32_t base = view3d_settings.cloud_base, top = view3d_settings.cloud_top;
    auto strictly_between = [](int32_t v, int32_t a, int32_t b) {
        return (v > a && v < b) || (v > b && v < a);
    };
    return strictly_between(round_altitude, base, top) || strictly_between(base, round_altitude, target_altitude) ||
           strictly_between(top, round_altitude, target_altitude);
}

int32_t player_target_quotient()
{
    // The result is 0 for remainders below the divisor: 0-11 of 36 (one in three) up to forces
    // type 6, 0-9 of 40 (one in four) up to 8, 0-4 of 25 above.
    if (forces_type <= 6)
        return random_rand() % 36 / 12;
    if (forces_type <= 8)
        return random_rand() % 40 / 10;
    return random_rand() % 25 / 5;
}

int32_t other_target_quotient()
{
    // Likewise one in ten up to forces type 3, one in eight up to 7 and one in four above.
    if (forces_type <= 3)
        return random_rand() % 50 / 5;
    if (forces_type <= 7)
        return random_rand() % 40 / 5;
    return random_rand() % 40 / 10;
}

bool targets_player(const weapon_round *r)
{
    return user_drone != nullptr && r->target.kind == TARGET_MOBILE && r->target.object == &user_drone->object;
}

// The owner checks of the decoy queries: the drone, or null (with the
// round's and the unknown owners' fatal errors).
drone *decoy_owner(const target_record *t)
{
    if (t->kind != TARGET_MOBILE || t->object == nullptr)
        return nullptr;
    const obj_instance *i = static_cast<const obj_instance *>(t->object);
    if (i->owner_kind == OWNER_DRONE)
        return static_cast<drone *>(i->owner);
    if (i->owner_kind == OWNER_ROUND) {
        const weapon_round *other = static_cast<const weapon_round *>(i->owner);
        // A flare or chaff round gives null without error; any other round owner is fatal.
        if (other->type != WEAPON_FLARE && other->type != WEAPON_CHAFF)
            fatal_error("Weapon targeted on another weapon! How'd that happen?", ROUNDS_PATH, ROUND_TARGETED_LINE);
    } else if (i->owner_kind == OWNER_UNKNOWN) {
        fatal_error("Weapon targeted on object with unknown user type!", ROUNDS_PATH, UNKNOWN_OWNER_LINE);
    } else {
        fatal_error("Weapon targeted on object with illegal user type!", ROUNDS_PATH, ILLEGAL_OWNER_LINE);
    }
    return nullptr;
}
} // namespace

int32_t target_chaff_active(const target_record *t)
{
    drone *d = decoy_owner(t);
    return d != nullptr ? round_world.drone_chaff_active(d) : 0;
}

int32_t target_flares_active(const target_record *t)
{
    drone *d = decoy_owner(t);
    return d != nullptr ? round_world.drone_flares_active(d) : 0;
}

target_record *round_guided_target(weapon_round *r)
{
    if (info_of(r).round_class != ROUND_CLASS_GUIDED)
        return nullptr;
    target_record *t = &r->target;
    // An unlit laser target is replaced by the designator drone's current target, which may be
    // null; a designator that is not a drone keeps the round's own copy.
    if (info_of(r).guidance == GUIDANCE_LASER && t->kind != TARGET_NONE && !target_is_lased(t)) {
        drone *d = designator_drone(r);
        if (d != nullptr)
            t = drone_target(d);
    }
    return t != nullptr && t->kind != TARGET_NONE ? t : nullptr;
}

const target_record *round_seek(weapon_round *r)
{
    target_record *t = round_guided_target(r);
    // Guidance runs only when there is a record to follow; type 27 gets that record back even when
    // aim is null or on a decoy.
    if (t != nullptr)
        round_guidance(r, t);
    if (r->type == DROP_MAVERICK_E)
        return t;
    return r->aim != nullptr && r->aim->kind != TARGET_NONE ? r->aim : nullptr;
}

void round_guidance(weapon_round *r, target_record *t)
{
    // Skipped while unlocked before next_check if aim still names a record (a held decoy, or the
    // old target after a low-level unlock) or next_check is NEVER.
    if (!tracking(r) && game_time < r->next_check &&
        ((r->aim != nullptr && r->aim->kind != TARGET_NONE) || r->next_check == NEVER))
        return;
    if (r->decoyed && game_time > r->next_check) {
        // Remainders 75-99 of 100, one in four, bring the seeker back to the real target;
        // otherwise the decoy is held another 600 ticks.
        if (random_rand() % 100 / 75 != 0) {
            r->decoyed = 0;
            track(r, t);
        } else {
            r->next_check = wrap_add(game_time, DECOY_HOLD);
        }
        return;
    }
    if (target_is_destroyed(t)) {
        lose(r);
        return;
    }
    int32_t p[3], l[3];
    if (!target_get_position(t, p)) {
        lose(r);
        return;
    }
    const winfo_row &w = info_of(r);
    switch (w.guidance) {
    case GUIDANCE_LASER:
        if (!laser_sees(r, t, p)) {
            lose(r);
            return;
        }
        break;
    case GUIDANCE_RADAR:
        // Chaff is rolled for only after next_check; a won roll sends the seeker to the target
        // drone's chaff decoy record.
        if (game_time > r->next_check && target_chaff_active(t) && round_decoy_roll(r)) {
            decoy(r, &drone_of(t)->chaff_decoy);
            return;
        }
        // When the launcher is a mobile object with a known position, terrain must also leave a
        // line of sight from launcher to target.
        if (r->launcher != nullptr && target_mobile_check(r->launcher) && target_get_position(r->launcher, l) &&
            !target_world.terrain_los(l, p, LOS_SHIFT)) {
            lose(r);
            return;
        }
        break;
    case GUIDANCE_INFRARED:
        if (target_get_class(t) != TARGET_CLASS_AIR) {
            r->aim = nullptr;
            return;
        }
        if (game_time > r->next_check && target_flares_active(t)) {
            if (round_decoy_roll(r)) {
                decoy(r, &drone_of(t)->flare_decoy);
                return;
            }
            // A lost flare roll keeps the seeker going and puts off the next flare roll by 100
            // ticks.
            r->next_check = wrap_add(game_time, FLARE_RETRY);
        }
        // Fog blinds the seeker: the early return above then skips the round while game_time stays
        // below NEVER.
        if (view3d_settings.cloud_mode == CLOUD_FOG || view3d_settings.cloud_mode == CLOUD_FOG_DENSE) {
            r->aim = nullptr;
            r->guidance_flags &= (uint8_t)~ROUND_LOCKED;
            r->next_check = NEVER;
            return;
        }
        if (view3d_settings.cloud_mode == CLOUD_LAYER && cloud_between(r->position.altitude, p[2])) {
            lose(r);
            return;
        }
        break;
    default:
        fatal_error("Missile has undefined/illegal guidence type", ROUNDS_PATH, BAD_GUIDANCE_LINE);
        break;
    }
    // Every guidance type that gets here also needs terrain line of sight from the round itself to
    // the target.
    if (!target_world.terrain_los(position_of(r), p, LOS_SHIFT)) {
        lose(r);
        return;
    }
    // A target below 200 ft shot at by an enemy launcher may shake the lock: a won roll unlocks
    // for 0-199 ticks, a lost one puts off the next try by 200.
    if (p[2] < LOW_TARGET && r->launcher != nullptr && target_get_side(r->launcher) == SIDE_ENEMY &&
        game_time > r->next_check) {
        if (round_decoy_roll(r)) {
            r->guidance_flags &= (uint8_t)~ROUND_LOCKED;
            r->next_check = wrap_add(game_time, round_random(r) % LOW_RETRY);
            return;
        }
        r->next_check = wrap_add(game_time, LOW_RETRY);
    }
    track(r, t);
}

int32_t round_decoy_roll(weapon_round *r)
{
    if (game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG)
        return round_random(r) % DEATH_MATCH_ODDS == 0 ? 1 : 0;
    int32_t divisor = info_of(r).decoy_divisor;
    // A divisor of 0 or less gives 0, leaving the decision to the second draw.
    int32_t a = divisor > 0 ? round_random(r) % divisor : 0;
    if (r->launcher != nullptr && target_get_side(r->launcher) == SIDE_ENEMY) {
        // Enemy launchers divide the draw, making 0 likelier: divisor 10 and skill divisor 3 give
        // 0 for remainders 0-2, three in ten instead of one.
        int32_t hit = skill_hit_divisor();
        a = hit > 0 ? a / hit : a;
    }
    // A round with no target is never fooled; a passing first draw still needs a 0 from the player
    // or other quotient.
    if (r->target.kind == TARGET_NONE || a != 0)
        return 0;
    int32_t quotient = targets_player(r) ? player_target_quotient() : other_target_quotient();
    return quotient == 0 ? 1 : 0;
}

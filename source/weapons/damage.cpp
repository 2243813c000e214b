// Damage: what a bursting round does to the ground and mobile objects within
// its reach, the destruction of what runs out of strength, and the credit
// for the kill (debriefing, network kill lists, the quick-start score and
// the radio calls).
#include "source/weapons/damage.h"

#include <cmath>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/maths/random.h"
#include "library/debug/fatal.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/drone/drone.h"
#include "source/drone/multidr.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/gameflow.h"
#include "source/weapons/damage_p.h"
#include "source/weapons/damworld.h"
#include "source/weapons/guidance.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

// Checked only for the user's drone: damage_mobile returns before ending the flight, and
// mobile_hit_apply records no death.
int32_t player_invulnerable;
// Stepped only by friendly_fire_call. It starts at zero, then runs 1 to 4 and wraps back to 1.
int32_t friendly_fire_count;

namespace {

constexpr const char *SOURCE_NAME = "\\source\\weapons\\damage";

// A ground object's accumulated damage lives in bits 3-10 of its flags (0-255). A strength of 255
// marks an object that blasts leave whole.
enum : int32_t {
    STRENGTH_INDESTRUCTIBLE = 255,
    HIT_EXPLOSION_DAMAGE = 10, // a hit dealing more shows an explosion
    HIT_SOUND_DAMAGE = 9,      // a hit on the player dealing more is heard
    GAME_MODE_LINKED_6 = 6,
    WINGMAN_TYPE = 1232,
    SUPPLY_PALLET_TYPE = 473,
    HEAVY_MG_A = 852,
    HEAVY_MG_B = 966,
    CASUALTY_TYPE = 1013,
    BRIDGE_NEAR = 128000,      // 500 ft
    BRIDGE_STEP = 256,         // the nearest search's distance unit
    BRIDGE_MAX_SEGMENTS = 101,
    GUN_TYPE_A = 1,
    GUN_TYPE_B = 19,
    KILL_FLAG = 0x01,          // shape map flags: a destroyed object gets kill calls
    GROUND_DAMAGE_SHIFT = 3,
    GROUND_DAMAGE_MASK = 0x7f8,
    BOMB_FIRST = 30,
    BOMB_LAST = 38,
    MESSAGE_PRIORITY = 3,
    MESSAGE_TICKS = 200
};

// Debriefing damage kinds of a drone kill.
enum : int32_t { KILL_KIND_ALLIED = 1, KILL_KIND_ENEMY = 2, KILL_KIND_PLAYER = 3 };

// One friendly-fire call: the radio sample played and the text printed on the message panel.
struct friendly_call {
    int32_t sample;
    const char *text;
};
// The friendly-fire calls, from the second friendly kill on.
constexpr friendly_call friendly_calls[4] = {
    {204, "HIT ALLIED TGT"}, {203, "CEASE FIRE"}, {205, "HOLD YOUR FIRE"}, {206, "FRIENDLY FIRE"}};

// The calls for a kill by someone else, by game_random % 20 (0: none).
constexpr int32_t other_kill_calls[9] = {0, 61, 62, 94, 98, 103, 117, 121, 124};

shape_header *shape_of(int32_t type) { return damage_world.shape(type); }

int32_t side_of_flags(uint32_t flags) { return (int32_t)((flags & TARGET_SIDE_MASK) >> TARGET_SIDE_SHIFT); }

// A type without a shape counts as indestructible, so blast_over and damage_ground_object leave it
// alone.
int32_t strength_of(int32_t type)
{
    shape_header *s = shape_of(type);
    return s != nullptr ? s->strength : STRENGTH_INDESTRUCTIBLE;
}

int32_t armour_of(int32_t type)
{
    shape_header *s = shape_of(type);
    return s != nullptr ? s->armour : 0;
}

// The shooter's side: 0 when the round has no launcher.
int32_t shooter_side(const weapon_round *r)
{
    // A round with no launcher, or with a launcher of kind TARGET_NONE, counts as neutral.
    if (r == nullptr || r->launcher == nullptr || r->launcher->kind == TARGET_NONE)
        return SIDE_NEUTRAL;
    return target_get_side(r->launcher);
}

// A drone flown by a player: the local player's aircraft or a network
// player's.
int32_t flown_by_player(const drone *d)
{
    // A network_player of -1 marks a drone that no network player flies.
    return d != nullptr && (d == user_drone || d->network_player != -1) ? 1 : 0;
}

// The same-side rule: an object of the shooter's side takes no damage unless
// a player flies the shooter.
int32_t same_side_protected(int32_t object_side, const weapon_round *r)
{
    // Protected only when the shooter is not flown by a player, so a player's rounds hurt their
    // own side. A null round is never protected.
    if (r == nullptr || object_side != shooter_side(r))
        return 0;
    return flown_by_player(damage_launcher_drone(r)) ? 0 : 1;
}

// The network side code of a kill.
int32_t net_side_code(int32_t side)
{
    // Linked mode 6 swaps the codes to allied 2 and others 1; every other mode gives allied 1 and
    // others 2.
    if (game_mode == GAME_MODE_LINKED_6)
        return side == SIDE_ALLIED ? 2 : 1;
    return side == SIDE_ALLIED ? 1 : 2;
}

int32_t ground_kill_sent_on_net()
{
    return game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_PILOT_GUNNER || game_mode == GAME_MODE_LINKED_6;
}

int64_t length3(const int32_t a[3], const int32_t b[3])
{
    // Worked in double so that differences of far-apart int32 coordinates cannot overflow. The
    // order is x, z, altitude, and the length is truncated.
    double dx = (double)a[0] - b[0], dz = (double)a[1] - b[1], dy = (double)a[2] - b[2];
    return (int64_t)std::sqrt(dx * dx + dz * dz + dy * dy);
}

int64_t length2(const int32_t a[3], const int32_t b[3])
{
    // Ground hits measure only the horizontal distance.
    double dx = (double)a[0] - b[0], dz = (double)a[1] - b[1];
    return (int64_t)std::sqrt(dx * dx + dz * dz);
}

int32_t ground_damage_taken(const gndobj_entry *g) { return (g->flags & GROUND_DAMAGE_MASK) >> GROUND_DAMAGE_SHIFT; }

void ground_damage_store(gndobj_entry *g, int32_t total)
{
    // Saturates at 255 so the total fits the 8-bit field, and the other flag bits are kept; a
    // total of 300 stores 255.
    if (total > 255)
        total = 255;
    g->flags = (uint16_t)((g->flags & ~GROUND_DAMAGE_MASK) | ((uint32_t)total << GROUND_DAMAGE_SHIFT));
}

// The friendly-fire calls: the first friendly kill is silent, the next ones
// cycle through the four calls.
void friendly_fire_call()
{
    // Traced from 0: the first friendly kill only raises the count to 1. Counts 1, 2 and 3 play
    // calls 0-2 and step up; count 4 plays call 3 and goes back to 1, so the fifth kill plays call
    // 0 again.
    int32_t n = friendly_fire_count - 1;
    if (n >= 0 && n < 3) {
        damage_world.sound_radio(friendly_calls[n].sample);
        damage_world.message_panel_print(friendly_calls[n].text, MESSAGE_PRIORITY, MESSAGE_TICKS);
        friendly_fire_count++;
    } else if (n == 3) {
        damage_world.sound_radio(friendly_calls[3].sample);
        damage_world.message_panel_print(friendly_calls[3].text, MESSAGE_PRIORITY, MESSAGE_TICKS);
        friendly_fire_count = 1;
    } else {
        friendly_fire_count++;
    }
}

void allied_drone_call(const drone *d)
{
    if (d == nullptr)
        return;
    // Each class uses game_random % 5; some remainders pick a call and the rest give none.
    switch (d->drone_class) {
    case DRONE_CLASS_HELICOPTER: {
        int32_t r = damage_world.game_random() % 5;
        if (r == 1)
            damage_world.sound_radio(123);
        else if (r == 2)
            damage_world.sound_radio(107);
        break;
    }
    case DRONE_CLASS_FIXED_WING: {
        // A fixed-wing drone of the player's own task always gets sample 123; a null task_of never
        // matches.
        if (user_drone != nullptr && d->task_of != nullptr && d->task_of == user_drone->task_of) {
            damage_world.sound_radio(123);
            break;
        }
        int32_t r = damage_world.game_random() % 5;
        if (r == 1)
            damage_world.sound_radio(123);
        else if (r == 2)
            damage_world.sound_radio(125);
        else if (r == 3)
            damage_world.sound_radio(107);
        break;
    }
    case DRONE_CLASS_SHIP: {
        int32_t r = damage_world.game_random() % 5;
        if (r == 1)
            damage_world.sound_radio(164);
        else if (r == 2)
            damage_world.sound_radio(163);
        break;
    }
    default:
        break;
    }
}

// The kill calls of a destroyed object whose shape asks for them.
void kill_calls(int32_t side, int32_t type, const drone *d, const weapon_round *r)
{
    shape_header *s = shape_of(type);
    // Only shapes with KILL_FLAG in their map flags get calls, the score and friendly-fire
    // counting.
    if (s == nullptr || (s->map_flags & KILL_FLAG) == 0)
        return;
    if (damage_by_player(r)) {
        // Each player kill of such a shape adds (forces_type + 6) x 1000 / 15 + 1 to the score;
        // forces_type 3 gives 9000 / 15 + 1 = 601.
        quickstart_score += (int32_t)(((int64_t)forces_type + 6) * 1000 / 15 + 1);
        if (side == SIDE_ALLIED) {
            friendly_fire_call();
        } else if (r->type >= BOMB_FIRST && r->type <= BOMB_LAST) {
            if (damage_world.game_random() % 5 == 1)
                damage_world.sound_radio(99);
        } else {
            int32_t v = damage_world.game_random() % 15;
            if (v == 1)
                damage_world.sound_radio(65);
            else if (v == 2)
                damage_world.sound_radio(74);
            else if (v == 3)
                damage_world.sound_radio(119);
        }
    } else {
        int32_t v = damage_world.game_random() % 20;
        // Values 1-8 of 20 pick from other_kill_calls; the other 12 give no call.
        if (v >= 1 && v <= 8)
            damage_world.sound_radio(other_kill_calls[v]);
    }
    // Runs for player kills and other kills alike. A ground object passes no drone, so
    // allied_drone_call returns at once.
    if (side == SIDE_ALLIED)
        allied_drone_call(d);
}

// A hit on a ground object at pos from a burst at centre; returns the damage
// dealt and sets destroyed when the hit destroyed it.
int32_t ground_hit_apply(gndobj_entry *g, const int32_t pos[3], weapon_round *r, const int32_t centre[3],
                         int32_t *destroyed)
{
    *destroyed = 0;
    // Already destroyed objects and protected same-side objects take nothing and report no
    // destruction.
    if ((g->flags & TARGET_BIT_DESTROYED) != 0 || same_side_protected(side_of_flags(g->flags), r))
        return 0;
    int32_t type = g->shape;
    int32_t dealt = damage_amount(type, r, length2(centre, pos));
    int32_t total = dealt + ground_damage_taken(g);
    // Damage accumulates across hits in the flags. With strength 40, 30 already taken and 15
    // dealt, the total of 45 destroys the object. An indestructible type only stores its damage.
    if (total < strength_of(type) || strength_of(type) == STRENGTH_INDESTRUCTIBLE) {
        ground_damage_store(g, total);
        return dealt;
    }
    // damage_ground_object can still refuse, so destroyed is read back from the flag rather than
    // assumed.
    damage_ground_object(g, pos, r);
    if ((g->flags & TARGET_BIT_DESTROYED) != 0) {
        *destroyed = 1;
        kill_calls(side_of_flags(g->flags), type, nullptr, r);
    }
    return dealt;
}

void record_player_death(const weapon_round *r)
{
    if (r == nullptr || r->launcher == nullptr)
        return;
    if (r->launcher->kind == TARGET_GROUND) {
        dbrecord_player_killed_by_object((gndobj_entry *)r->launcher->object, r->type);
        return;
    }
    drone *k = damage_launcher_drone(r);
    if (k == nullptr) {
        // A launcher that is neither a ground object nor a drone's mobile object is fatal.
        fatal_error("Killed by something strange!", SOURCE_NAME, __LINE__);
        return;
    }
    dbrecord_player_killed_by_drone(k, r->type);
}

// A hit on a mobile object from a burst at centre: the damage dealt.
int32_t mobile_hit_apply(obj_instance *m, weapon_round *r, const int32_t centre[3])
{
    drone *d = damage_owner_drone(m);
    // Only drone-owned mobile objects take damage, and destroyed ones are skipped.
    if (d == nullptr || (m->state & TARGET_BIT_DESTROYED) != 0 || d->destroyed)
        return 0;
    if (same_side_protected(side_of_flags(m->state), r))
        return 0;
    int32_t type = m->shape;
    int32_t dealt = damage_amount(type, r, length3(centre, &m->position->x));
    // The wingman type, when no player flies it, takes enemy fire divided by 2 plus
    // round_decoy_roll(r).
    if (type == WINGMAN_TYPE && !flown_by_player(d) && shooter_side(r) == SIDE_ENEMY)
        dealt /= 2 + round_decoy_roll(r);
    int32_t total = dealt + d->damage;
    // Surviving hits accumulate in d->damage, capped at 255. For the user's drone, failure_check
    // sees the new total, and a hit dealing more than 9 plays an explosion sound.
    if (total < strength_of(type)) {
        d->damage = (uint8_t)(total > 255 ? 255 : total);
        if (d == user_drone) {
            failure_check(total);
            if (dealt > HIT_SOUND_DAMAGE)
                damage_world.sound_explosion(63, 0x8000);
        }
        return dealt;
    }
    // The side is read before damage_mobile, which can change the state bits.
    int32_t side = side_of_flags(m->state);
    damage_mobile(m, r);
    if (d == user_drone && !player_invulnerable)
        record_player_death(r);
    // Infantry and casualty types also get a zero-radius explosion at their position.
    if (damage_is_infantry(type) || type == CASUALTY_TYPE)
        damage_explosion(&m->position->x, 0, r, nullptr, nullptr, type);
    // Kill calls are made only when the object or its drone ended up destroyed.
    if ((m->state & TARGET_BIT_DESTROYED) != 0 || d->destroyed)
        kill_calls(side, type, d, r);
    return dealt;
}

// Every ground object and mobile object within the radii gets the hit
// (destroyed and indestructible objects are left alone).
void blast_over(const int32_t centre[3], weapon_round *r, int32_t ground_radius, int32_t mobile_radius,
                const gndobj_entry *skip_ground, const obj_instance *skip_mobile)
{
    int32_t at[3];
    // The search is started with 0 and continued with 1; at receives each found object's position.
    for (gndobj_entry *g = damage_world.gndobj_search(centre, ground_radius, at, 0); g != nullptr;
         g = damage_world.gndobj_search(centre, ground_radius, at, 1)) {
        // The skipped object is the one the direct hit already damaged, so it is not hit twice.
        if (g == skip_ground || (g->flags & TARGET_BIT_DESTROYED) != 0 ||
            strength_of(g->shape) == STRENGTH_INDESTRUCTIBLE)
            continue;
        int32_t destroyed;
        ground_hit_apply(g, at, r, centre, &destroyed);
    }
    // The mobile search is collected first: a destroyed drone leaves the grid.
    obj_instance *found[64];
    int32_t n = 0;
    // At most 64 mobile objects are gathered; any beyond that are not hit by this blast.
    for (obj_instance *m = damage_world.mobobj_search(centre, mobile_radius, 0); m != nullptr && n < 64;
         m = damage_world.mobobj_search(centre, mobile_radius, 1))
        found[n++] = m;
    for (int32_t i = 0; i < n; i++) {
        obj_instance *m = found[i];
        if (m == skip_mobile || (m->state & TARGET_BIT_DESTROYED) != 0 ||
            strength_of(m->shape) == STRENGTH_INDESTRUCTIBLE)
            continue;
        mobile_hit_apply(m, r, centre);
    }
}

int32_t blast_radius_of(const weapon_round *r)
{
    // 0 for a null round or an invalid type, which makes every radius derived from it 0.
    return r != nullptr && weapon_type_valid(r->type) ? weapon_info[r->type].blast_radius : 0;
}

void credit_ground_kill(gndobj_entry *g, const int32_t position[3], const weapon_round *r)
{
    if (r == nullptr || r->launcher == nullptr)
        return;
    const target_record *k = r->launcher;
    // A ground launcher is credited with its side's code. A drone launcher gets code 3 instead
    // when it is this machine's network player, or the user's drone in pilot-gunner play.
    if (k->kind == TARGET_GROUND) {
        dbrecord_ground_object_killed(g, (gndobj_entry *)k->object, nullptr);
        if (ground_kill_sent_on_net())
            killpass_add_gob(position, net_side_code(target_get_side(k)));
        return;
    }
    drone *kd = damage_launcher_drone(r);
    if (kd == nullptr) {
        fatal_error("Killed by something strange!", SOURCE_NAME, __LINE__);
        return;
    }
    dbrecord_ground_object_killed(g, nullptr, kd);
    if (ground_kill_sent_on_net()) {
        int32_t code = net_side_code(target_get_side(k));
        if ((net_self_index >= 0 && kd->network_player == net_self_index) ||
            (game_mode == GAME_PILOT_GUNNER && kd == user_drone))
            code = 3;
        killpass_add_gob(position, code);
    }
}

int32_t is_bridge(int32_t type)
{
    switch (type) {
    case 215: case 341: case 440: case 443: case 480: case 481: case 1183:
        return 1;
    default:
        return 0;
    }
}

// The whole bridge falls: the segments of its type within 500 ft.
void bridge_collapse(const int32_t position[3], int32_t type)
{
    // At most 101 segments. The loop stops at the first search that finds none, or finds one more
    // than 500 steps away (steps x 256 > 128000).
    for (int32_t i = 0; i < BRIDGE_MAX_SEGMENTS; i++) {
        int32_t steps = 0;
        gndobj_entry *next = damage_world.nearest_of_type(position[0], position[1], type, &steps);
        if (next == nullptr || (int64_t)steps * BRIDGE_STEP > BRIDGE_NEAR)
            break;
        next->flags |= TARGET_BIT_DESTROYED;
    }
}

} // namespace

drone *damage_owner_drone(const obj_instance *object)
{
    // Null for a null object or for one not owned by a drone.
    if (object == nullptr || object->owner_kind != OWNER_DRONE)
        return nullptr;
    return (drone *)object->owner;
}

drone *damage_launcher_drone(const weapon_round *round)
{
    // Only mobile launchers have drones; a ground launcher gives null.
    if (round == nullptr || round->launcher == nullptr || round->launcher->kind != TARGET_MOBILE)
        return nullptr;
    return damage_owner_drone((const obj_instance *)round->launcher->object);
}

int32_t damage_by_player(const weapon_round *round)
{
    drone *d = damage_launcher_drone(round);
    return d != nullptr && d == user_drone ? 1 : 0;
}

int32_t damage_amount(int32_t object_type, weapon_round *round, int64_t distance)
{
    const winfo_row &w = weapon_info[round->type];
    int64_t c = w.blast_radius;
    // Beyond twice the blast radius nothing is dealt, in every mode.
    if (distance > 2 * c)
        return 0;
    int32_t armour = armour_of(object_type);
    // Armour shrinks the reach: blast radius 2560 with armour 1 gives h = 1280.
    int64_t h = armour > 0 ? c / (armour + 1) : c;
    int32_t result = 0;
    // In head-to-head, death match and capture the flag, distance within twice the radius does not
    // matter. The two gun types deal 1 on one roll in four, and everything else deals 12-35.
    if (game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG) {
        int32_t v = round_random(round);
        if (round->type == GUN_TYPE_A || round->type == GUN_TYPE_B)
            result = v % 4 == 0 ? 1 : 0;
        else
            result = 12 + v % 24;
    } else if (distance < h) {
        // u is the top 15 bits of a seed step as a fraction from 0 to just under 1. The hit lands
        // only when the distance is below u times the blast radius, so nearer objects are hit more
        // often.
        double u = (double)(random_seed_step() & 0x7fff0000u) / 2147483648.0;
        double reach = (double)c * u;
        if ((double)distance < reach) {
            int64_t dmg = w.damage;
            // Armour above the penetration divides the damage by the excess plus 1; armour 5
            // against penetration 3 divides by 3.
            if (armour > w.penetration)
                dmg /= armour - w.penetration + 1;
            // Linear falloff in 2^31 fixed point, rounded: damage 100, h 1280 and distance 320
            // give a fraction of 0.75 and 75 dealt.
            int64_t fraction = ((h - distance) << 31) / h;
            result = (int32_t)((dmg * fraction + (1LL << 30)) >> 31);
        }
    }
    if (shooter_side(round) == SIDE_ENEMY)
        result = (int32_t)((int64_t)result * skill_damage_pct() / 100);
    return result;
}

void damage_ground_hit(gndobj_entry *object, const int32_t point[3], weapon_round *round, const int32_t centre[3])
{
    int32_t destroyed = 0;
    int32_t dealt = ground_hit_apply(object, point, round, centre, &destroyed);
    // The splash radius is twice the round's blast radius. It is raised to twice the shape's own
    // blast radius when the hit destroyed an object whose blast is larger.
    int64_t c2 = 2LL * blast_radius_of(round);
    if (destroyed) {
        shape_header *s = shape_of(object->shape);
        if (s != nullptr && 2LL * s->blast_radius > c2)
            c2 = 2LL * s->blast_radius;
    } else if (dealt > HIT_EXPLOSION_DAMAGE) {
        shape_header *s = shape_of(object->shape);
        damage_explosion(point, s != nullptr ? s->radius / 4 : 0, round, nullptr, object, object->shape);
    }
    // Held at INT32_MAX so that the doubled radius fits.
    int32_t radius = c2 > INT32_MAX ? INT32_MAX : (int32_t)c2;
    blast_over(centre, round, radius, radius, object, nullptr);
}

void damage_mobile_hit(obj_instance *object, weapon_round *round, const int32_t centre[3])
{
    drone *d = damage_owner_drone(object);
    int32_t dealt = mobile_hit_apply(object, round, centre);
    // d is looked up before the hit. The explosion uses its velocity, and needs a drone owner and
    // a surviving object dealt more than 10.
    if (d != nullptr && dealt > HIT_EXPLOSION_DAMAGE && (object->state & TARGET_BIT_DESTROYED) == 0) {
        shape_header *s = shape_of(object->shape);
        damage_explosion(&object->position->x, s != nullptr ? s->radius / 4 : 0, round, d->velocity, nullptr,
                         object->shape);
    }
    int64_t c2 = 2LL * blast_radius_of(round);
    int32_t radius = c2 > INT32_MAX ? INT32_MAX : (int32_t)c2;
    blast_over(centre, round, radius, radius, nullptr, object);
}

void damage_blast(const int32_t point[3], weapon_round *round)
{
    // A null round or round type 11 makes no blast.
    if (round == nullptr || round->type == 11)
        return;
    int32_t c = blast_radius_of(round);
    damage_explosion(point, c, round, nullptr, nullptr, 0);
    // Mobile objects are reached at 5 times the blast radius, ground objects at twice it; both are
    // held at INT32_MAX.
    int64_t mobile = 5LL * c, ground = 2LL * c;
    blast_over(point, round, ground > INT32_MAX ? INT32_MAX : (int32_t)ground,
               mobile > INT32_MAX ? INT32_MAX : (int32_t)mobile, nullptr, nullptr);
}

void damage_ground_object(gndobj_entry *object, const int32_t position[3], weapon_round *round)
{
    if ((object->flags & TARGET_BIT_DESTROYED) != 0)
        return;
    // An indestructible object stays whole (a collision with it still ends
    // the flight through the crash code).
    if (strength_of(object->shape) == STRENGTH_INDESTRUCTIBLE)
        return;
    // Credit and the links hook come before the flag is set. objective_check runs after the flag
    // and any bridge collapse.
    credit_ground_kill(object, position, round);
    links_weapon_hook(round);
    int32_t type = object->shape;
    shape_header *s = shape_of(type);
    damage_world.set_damaged_shape(object);
    // A destroyed object explodes at its full radius, where a surviving one shows a quarter of it.
    damage_explosion(position, s != nullptr ? s->radius : 0, round, nullptr, object, type);
    object->flags |= TARGET_BIT_DESTROYED;
    if (is_bridge(type))
        bridge_collapse(position, type);
    damage_world.objective_check(0);
}

void damage_ground_object_kill(gndobj_entry *object, const int32_t position[3], int32_t kind)
{
    // Destruction without a round gives no kill credit, no network kill, no links hook and no
    // bridge collapse; kind goes to the debriefing record.
    if ((object->flags & TARGET_BIT_DESTROYED) != 0 || strength_of(object->shape) == STRENGTH_INDESTRUCTIBLE)
        return;
    dbrecord_ground_object_destroyed(object, kind);
    shape_header *s = shape_of(object->shape);
    damage_world.set_damaged_shape(object);
    damage_explosion(position, s != nullptr ? s->radius : 0, nullptr, nullptr, object, object->shape);
    object->flags |= TARGET_BIT_DESTROYED;
    damage_world.objective_check(0);
}

void damage_drone(drone *d, int32_t kind)
{
    // A null or already destroyed drone is left alone, so it is never recorded twice.
    if (d == nullptr || d->destroyed)
        return;
    dbrecord_drone_destroyed(d, kind);
    damage_world.drone_destroyed(d);
}

namespace {

void destroy_drone_object(drone *d, obj_instance *m)
{
    int32_t type = m->shape;
    shape_header *s = shape_of(type);
    int32_t size = s != nullptr ? s->radius : 0;
    // Infantry are handled by human_hit with 255 and get no explosion here.
    if (damage_is_infantry(type)) {
        damage_world.human_hit(d, 255);
        return;
    }
    if (type == HEAVY_MG_A || type == HEAVY_MG_B) {
        damage_world.drone_destroyed(d);
        damage_explosion(&m->position->x, size, nullptr, d->velocity, nullptr, type);
        // The soldier crew among a heavy machine gun's notify links are destroyed with it, as
        // enemy kills.
        for (drone *crew : d->notify_links)
            if (crew != nullptr && crew->drone_class == DRONE_CLASS_SOLDIER)
                damage_drone(crew, KILL_KIND_ENEMY);
        return;
    }
    if (type == CASUALTY_TYPE) {
        // A casualty is only flagged destroyed. The drones in its first two notify links are
        // destroyed as enemy kills.
        m->state |= TARGET_BIT_DESTROYED;
        for (int32_t i = 0; i < 2 && i < DRONE_NOTIFY_LINKS; i++)
            if (d->notify_links[i] != nullptr)
                damage_drone(d->notify_links[i], KILL_KIND_ENEMY);
        return;
    }
    // In death match and capture the flag, only the supply pallet type is destroyed and exploded;
    // other mobile objects stay.
    if ((game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG) && type != SUPPLY_PALLET_TYPE)
        return;
    damage_world.drone_destroyed(d);
    damage_explosion(&m->position->x, size, nullptr, d->velocity, nullptr, type);
}

} // namespace

void damage_mobile(obj_instance *object, weapon_round *round)
{
    if (object == nullptr || (object->state & TARGET_BIT_DESTROYED) != 0)
        return;
    drone *d = damage_owner_drone(object);
    if (d != nullptr && d->destroyed)
        return;
    if (d != nullptr && d == user_drone) {
        if (player_invulnerable)
            return;
        damage_world.flight_end_request(FLIGHT_END_SHOT_DOWN);
        drone *killer = damage_launcher_drone(round);
        // The flight end names the killer drone's shape, else the launcher's type, else 0.
        flight_end_object = killer != nullptr ? killer->object.shape
                            : (round != nullptr && round->launcher != nullptr) ? target_get_type(round->launcher)
                                                                                : 0;
        // The user's damage, damage judgement and remembered failure damage are zeroed.
        d->damage = 0;
        d->damage_judged = 0;
        failure_damage_remembered = 0;
        // A kill report names its victim and comes from the killer's
        // machine (multidr_kill there): every machine repeats the other
        // players' rounds, so the shot-down machine sends none, or a second
        // report would credit it with its own death and name the killer as
        // the one shot down.
        return;
    }
    if (d == nullptr)
        return;
    drone *killer = damage_launcher_drone(round);
    // Kind is chosen in order: the player's round, then an allied shooter, then anything else
    // (neutral included) as enemy.
    int32_t kind = damage_by_player(round) ? KILL_KIND_PLAYER
                   : shooter_side(round) == SIDE_ALLIED ? KILL_KIND_ALLIED
                                                        : KILL_KIND_ENEMY;
    // With a killer drone the record names it; otherwise only the kind is recorded.
    if (killer != nullptr)
        dbrecord_drone_killed(d, nullptr, killer);
    else
        dbrecord_drone_destroyed(d, kind);
    if (net_active || link_game) {
        int32_t task_number = d->task_of != nullptr ? d->task_of->number : 0;
        // Linked mode 6 swaps task numbers 0 and 1 in the network kill.
        if (game_mode == GAME_MODE_LINKED_6 && (task_number == 0 || task_number == 1))
            task_number = 1 - task_number;
        killpass_add_kill(task_number, d->number, kind);
    }
    // Only the player's own kills go to multidr_kill.
    if (damage_by_player(round))
        multidr_kill(d);
    destroy_drone_object(d, object);
}

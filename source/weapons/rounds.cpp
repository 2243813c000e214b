// The weapon-round pool and the per-step walk over the active rounds.
#include "source/weapons/rounds.h"

#include "library/3dvisual/fxsmoke.h"
#include "library/3dvisual/mobobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "library/maths/random.h"
#include "source/drone/dweapon.h"
#include "source/weapons/fire.h"
#include "source/weapons/impacts.h"
#include "source/weapons/rndmove.h"
#include "source/weapons/rworld.h"
#include "source/weapons/winfo.h"

weapon_round round_pool[ROUND_POOL_SIZE];
int32_t rounds_in_use;
int32_t round_search_start;
int32_t rounds_peak;

int32_t round_smoke_a = 256;
int32_t round_smoke_b = 400;
int32_t round_smoke_count = 3;

round_routines round_calls = {round_speed_update, round_move, round_collide, shell_update, drone_weapon_gone,
                              smoke_trail};

namespace {
// The walk's list of the rounds it steps, and per slot whether it is still
// due (a slot given to a new round during the walk is not).
int32_t walk_slots[ROUND_POOL_SIZE];
uint8_t walk_due[ROUND_POOL_SIZE];

const char ROUNDS_PATH[] = "\\source\\weapons\\rounds";

// The line numbers the fatal reports print.
constexpr int NO_SLOT_LINE = 87;
constexpr int UNKNOWN_CLASS_LINE = 210;

// A trail starts 512 units (2 ft) behind the round.
constexpr int64_t TRAIL_OFFSET = 512;
// The dispenser trails from this stage on (its rocket stage).
constexpr int32_t DISPENSER_ROCKET_STAGE = 4;

int32_t round_class_of(const weapon_round &r)
{
    return r.type > 0 && r.type < WEAPON_TYPE_COUNT ? weapon_info[r.type].round_class : ROUND_CLASS_NONE;
}

bool leaves_trail(const weapon_round &r, int32_t round_class)
{
    if ((r.flags & ROUND_MOTOR) == 0)
        return false;
    return round_class == ROUND_CLASS_BALLISTIC || round_class == ROUND_CLASS_GUIDED ||
           (r.type == WEAPON_DISPENSER && r.stage >= DISPENSER_ROCKET_STAGE);
}

// Smoke from 2 ft behind the round to the same point moved by the step.
void trail_smoke(const weapon_round &r, const int32_t step[3])
{
    const int32_t pos[3] = {r.position.x, r.position.z, r.position.altitude};
    const int32_t *forward = r.position.matrix.m[1];
    int32_t from[3], to[3];
    for (int32_t i = 0; i < 3; i++) {
        int32_t back = (int32_t)((TRAIL_OFFSET * forward[i] + (1LL << 30)) >> 31);
        from[i] = (int32_t)((uint32_t)pos[i] - (uint32_t)back);
        to[i] = (int32_t)((uint32_t)from[i] + (uint32_t)step[i]);
    }
    round_calls.smoke_trail(from, to, round_smoke_a, round_smoke_b, round_smoke_count);
}

// One step of a round that is not indirect fire.
void round_step(weapon_round &r, int32_t round_class)
{
    int32_t step[3] = {0, 0, 0};
    round_calls.speed_update(&r);
    round_calls.move(&r, step);
    if (round_calls.collide(&r, step) != 0 || (r.flags & ROUND_ACTIVE) == 0)
        return;
    r.distance = (int32_t)((uint32_t)r.distance + (uint32_t)approx_dist3(step[0], step[1], step[2]));
    if (leaves_trail(r, round_class))
        trail_smoke(r, step);
    r.last_position[0] = r.position.x;
    r.last_position[1] = r.position.z;
    r.last_position[2] = r.position.altitude;
    round_world.mobobj_move_by(&r.mobile, step[0], step[1], step[2]);
}
} // namespace

void rounds_init()
{
    for (weapon_round &r : round_pool)
        r = weapon_round{};
    rounds_in_use = 0;
    rounds_peak = 0;
    round_motion_reset();
}

weapon_round *round_alloc()
{
    rounds_in_use++;
    if (rounds_in_use > rounds_peak)
        rounds_peak = rounds_in_use;
    if (rounds_in_use > ROUND_POOL_SIZE) {
        rounds_in_use--;
        return nullptr;
    }
    for (int32_t n = 0; n < ROUND_POOL_SIZE; n++) {
        int32_t slot = (round_search_start + n) % ROUND_POOL_SIZE;
        if (round_pool[slot].type == 0) {
            round_search_start = (slot + 1) % ROUND_POOL_SIZE;
            walk_due[slot] = 0; // launched during a walk: not stepped by it
            return &round_pool[slot];
        }
    }
    fatal_error("Couldn't find empty weapon round slot", ROUNDS_PATH, NO_SLOT_LINE);
    rounds_in_use--;
    return nullptr;
}

void round_free(weapon_round *round)
{
    if (round->type == 0)
        return;
    const target_record *launcher = round->launcher;
    if (launcher != nullptr && launcher->kind == TARGET_MOBILE) {
        const obj_instance *i = static_cast<const obj_instance *>(launcher->object);
        if (i->owner_kind == OWNER_DRONE)
            round_calls.weapon_gone(static_cast<drone *>(i->owner), round);
    }
    if (round_class_of(*round) != ROUND_CLASS_INDIRECT) {
        round_world.mobobj_remove(&round->mobile);
        round_world.free_instance(&round->mobile);
    }
    // A reused slot must not pass for the player's last round.
    weapon_round_forget(round);
    *round = weapon_round{};
    rounds_in_use--;
}

void rounds_update()
{
    // The rounds active when the walk starts, as many as are counted; rounds
    // launched during the walk (submunitions, decoys) wait for the next one.
    int32_t due = 0;
    int32_t left = rounds_in_use;
    for (int32_t slot = 0; slot < ROUND_POOL_SIZE && left > 0; slot++) {
        const weapon_round &r = round_pool[slot];
        if (r.type == 0 || (r.flags & ROUND_ACTIVE) == 0)
            continue;
        left--;
        walk_slots[due++] = slot;
        walk_due[slot] = 1;
    }
    for (int32_t n = 0; n < due; n++) {
        int32_t slot = walk_slots[n];
        weapon_round &r = round_pool[slot];
        if (!walk_due[slot] || r.type == 0 || (r.flags & ROUND_ACTIVE) == 0)
            continue;
        walk_due[slot] = 0;
        int32_t round_class = round_class_of(r);
        if (round_class < ROUND_CLASS_BALLISTIC || round_class > ROUND_CLASS_RETARDED) {
            fatal_error("Trying to update unknown class of weapon round.", ROUNDS_PATH, UNKNOWN_CLASS_LINE);
            continue;
        }
        if (round_class == ROUND_CLASS_INDIRECT)
            round_calls.shell_update(&r);
        else
            round_step(r, round_class);
    }
}

int32_t round_random(weapon_round *round)
{
    int32_t r = round->seed;
    random_srand((uint32_t)r);
    uint32_t first = random_seed_step();
    uint32_t second = random_seed_step();
    round->seed = (int32_t)((first & 0x7FFF0000u) | ((second >> 16) & 0x7FFFu));
    return r;
}

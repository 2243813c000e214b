// The weapon-round pool: every projectile in flight (gun rounds, rockets,
// missiles, bombs, shells, decoys, submunitions), whoever fired it, is a
// weapon_round of one fixed pool of 1024. Launching, motion, guidance and
// impacts are the round parts' own; the pool allocates and frees rounds and
// walks the active ones once per simulation step.
#pragma once
#include <cstdint>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/view.h"
#include "source/weapons/targets.h"

struct drone;

enum : int32_t { ROUND_POOL_SIZE = 1024 };

// Flag bits of a round.
enum : uint8_t {
    ROUND_ACTIVE = 0x01, // in flight
    ROUND_MOTOR = 0x02,  // motor burning (also set by every drop)
    ROUND_GUIDED = 0x04  // set by the guided launch; on unguided rounds fired with no target
};

// Guidance flag bits.
enum : uint8_t {
    ROUND_TARGET_VALID = 0x01, // the target copy is valid
    ROUND_LOCKED = 0x02        // the seeker tracks
};

struct weapon_round {
    int32_t type;          // row of weapon_info, 1-108; 0 marks a free slot
    int32_t distance;      // flown, world units
    int32_t launch_time;   // game_time at launch (restarted when a rocket stage ignites)
    int32_t age;           // ticks since release (staged bombs and dispensers)
    int32_t speed;         // along the forward axis, units per second
    int32_t seed;          // the round's own random state (31-bit)
    int32_t reserved;      // 1 at launch
    int32_t stage;         // of a multi-stage round, 0 at launch
    int32_t launch_speed;  // the launcher's speed at release
    uint8_t flags;         // ROUND_*
    obj_instance mobile;   // the round's 3D object: owner kind 2, this round; state bit 0 set
    target_record *launcher; // the aircraft, vehicle or ground object that fired
    obj_position position; // where the round is, with its axes (row 1 forward)
    int32_t last_position[3];
    int32_t velocity[3];   // units per second (free-falling and guided rounds)
    int32_t heading, pitch, roll;
    int32_t decoyed;       // 1 while the seeker follows a decoy
    int32_t stage_flag;    // 1 once a laser-guided bomb has its guidance shape
    uint8_t guidance_flags;
    int32_t next_check;    // game_time of the next decoy or lock check; 0x7FFFFFFF lock lost
                           // for good; the minefield's "landed" flag (non-zero landed)
    target_record *designator; // the laser designator (laser guidance)
    target_record target;  // a copy of the target given at launch
    target_record *aim;    // what the seeker follows now: the target, a decoy, or null
    // Indirect fire (class 3): where and when the round lands.
    int32_t impact[3];
    int32_t impact_time;
    // The minefield (type 20): mines left to lay and their radius.
    int32_t mines_left;
    int32_t mine_radius;
    int32_t mine_spare;    // release height / 25600 + 1 (kept, not read)
    // The drop value a releasing routine gave (a decoy's sink rate).
    int32_t drop;
};

extern weapon_round round_pool[ROUND_POOL_SIZE];
extern int32_t rounds_in_use;
extern int32_t round_search_start;
extern int32_t rounds_peak; // the most rounds in use at once (kept, not read)

// Smoke trail of a round whose motor burns: puff size, puff life (ticks) and
// 2^count puffs a step.
extern int32_t round_smoke_a;
extern int32_t round_smoke_b;
extern int32_t round_smoke_count;

// The round motion, impact, drone and smoke routines that the walk and
// round_free call; a test may put its own in place.
struct round_routines {
    void (*speed_update)(weapon_round *round);
    void (*move)(weapon_round *round, int32_t step[3]);
    int32_t (*collide)(weapon_round *round, const int32_t step[3]);
    int32_t (*shell_update)(weapon_round *round);
    void (*weapon_gone)(drone *launcher, weapon_round *round);
    void (*smoke_trail)(const int32_t from[3], const int32_t to[3], int32_t size, int32_t life, int32_t n);
};
extern round_routines round_calls;

// Flight start: every record, the count and the peak cleared.
void rounds_init();
// A zeroed free record, or null when 1024 are in use (the launch is dropped).
// No free slot with fewer counted is fatal "Couldn't find empty weapon round
// slot".
weapon_round *round_alloc();
// Ends a round: a launching drone is told, the round's object leaves the
// grid and its tree is freed (not for class 3), the record is zeroed. A free
// slot is left as it is.
void round_free(weapon_round *round);
// Once per simulation step: moves, tests and trails every active round.
void rounds_update();
// The round's seed, which then advances as game_random's does but on the
// round's own seed (random_seed is left at the second generator result).
int32_t round_random(weapon_round *round);

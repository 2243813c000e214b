// The step events: the per-flight reset of the random generators and the
// weapon state, and per simulation step the weapon rounds, the gun sound and
// the background radio chatter. Also game_random, the simulation's random
// generator, which link games keep alike on both machines.
#pragma once
#include <cstdint>

extern int32_t game_random_seed;
extern int32_t failure_random_seed;
// game_time from which the next radio chatter may play (6000 at the start).
extern int32_t chatter_next_time;
// 1 once the opening call has played; cleared when the frame loop starts.
extern int32_t chatter_opening_done;
// The player's gun fired during this step / during the previous step; a
// round of a gun burst (the gun or the gun pod) fired during this step /
// the previous step. The fire routine sets the step flags.
extern int32_t gun_fired_step, gun_fired_last;
extern int32_t burst_fired_step, burst_fired_last;

enum : int32_t {
    CHATTER_FIRST_TIME = 6000,
    CHATTER_SAMPLE_BASE = 51,  // "sound\CHAT0001.raw"
    CHATTER_SAMPLES = 80,
    CHATTER_OPENING = 59,      // the opening call
    CHATTER_OPENING_UNTIL = 24000,
    CHATTER_SELECTED_UNTIL = 48000,
    CHATTER_GAP = 4000,        // 20 s, plus up to 20 s more at random
    GUN_LOOP_VOLUME = 60
};

// A 31-bit value drawn from random_seed: two steps of the C library's
// formula, the first's bits 16-30 above the second's; random_seed keeps the
// second step.
int32_t random_draw31();
// Returns the seed and steps it (random_seed is left stepped too).
int32_t game_random();
int32_t game_random_get_seed();
void game_random_set_seed(int32_t seed);

// Once per flight before flight_init (and by the mission loader).
void step_events_init();
// Once per simulation step after the flight model.
void step_events_update();
// Plays at most one chatter sample; returns the sample played or 0.
int32_t chatter_pick();
// Whether a chatter sample may be drawn at random, and whether it plays
// between the second and the fourth minute.
int32_t chatter_never_drawn(int32_t sample);
int32_t chatter_early_sample(int32_t sample);

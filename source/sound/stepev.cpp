// Step events and radio chatter.
#include "source/sound/stepev.h"

#include "library/maths/random.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/avionics/view.h"
#include "source/drone/dweapon.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/models/models.h"
#include "source/sound/soundev.h"
#include "source/sound/sound.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/rounds.h"

// game_random_seed: the value game_random returns next. In a link game it starts each flight at 1
// instead of at a fresh draw, so the chatter and drone random sequence starts the same every time.
int32_t game_random_seed;
int32_t failure_random_seed;
// chatter_next_time: the earliest game_time for the next chatter. Each chatter played moves it
// between CHATTER_GAP and 2*CHATTER_GAP-1 ticks ahead.
int32_t chatter_next_time = CHATTER_FIRST_TIME;
// chatter_opening_done: once set, the opening phrase is not chosen again.
int32_t chatter_opening_done;
// The *_step values are raised during a step and cleared by gun_sounds. The *_last values keep the
// previous step's value, so that a change from 1 to 0 or from 0 to 1 can be detected.
int32_t gun_fired_step, gun_fired_last;
int32_t burst_fired_step, burst_fired_last;

namespace {

// The drone weapons' first acquisition call may come at once.
enum : int32_t { ACQUIRE_CALL_START = -60000 };

// Sample numbers used by chatter_pick: a draw found in never_drawn plays nothing, and before
// CHATTER_SELECTED_UNTIL only samples found in early_samples play.
const uint8_t never_drawn[] = {59, 61, 62, 65, 69, 74, 91, 99, 100, 107, 108, 117, 119, 121, 123, 125, 126, 130};
const uint8_t early_samples[] = {51, 53, 54, 55, 56, 57, 58, 63, 64, 66, 67, 68, 70, 71, 72, 73, 75, 76,
                                 77, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 90, 92, 93, 94, 95, 96, 97,
                                 101, 106, 109, 114, 115, 116, 118, 120, 129};

// A linear search. The callers pass sizeof as n, which equals the element count only because the
// elements are uint8_t.
bool listed(const uint8_t *list, int32_t n, int32_t sample)
{
    for (int32_t i = 0; i < n; i++)
        if (list[i] == sample)
            return true;
    return false;
}

bool chatter_allowed()
{
    int32_t flow = gameflow_get();
    // No chatter in quick start, in training, or in the head-to-head, death-match and
    // capture-the-flag modes. It also needs normal time speed and the wait set by the last chatter
    // to be over.
    if (flow == GAMEFLOW_QUICK_START || flow == GAMEFLOW_TRAINING)
        return false;
    if (game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG)
        return false;
    return time_accel == 1 && game_time >= chatter_next_time;
}

void gun_sounds()
{
    // Either flag falling from 1 to 0 stops the gun loop. Only a burst rising from 0 to 1 starts
    // it, and only in the cockpit, free or parked views. So a burst fired in step N starts the
    // sound, and an idle step N+1 stops it.
    if (gun_fired_last == 1 && gun_fired_step == 0)
        sound_gun_loop_stop();
    gun_fired_last = gun_fired_step;
    // The step values are cleared after they are copied, so each step must raise them again for
    // firing to count as continuing.
    gun_fired_step = 0;
    if (burst_fired_last == 1 && burst_fired_step == 0) {
        sound_gun_loop_stop();
    } else if (burst_fired_last == 0 && burst_fired_step == 1 &&
               (view_mode == VIEW_COCKPIT || view_mode == VIEW_FREE || view_mode == VIEW_PARKED)) {
        sound_gun_loop_ensure();
    }
    burst_fired_last = burst_fired_step;
    burst_fired_step = 0;
}

} // namespace

int32_t random_draw31()
{
    // Two successive draws of the shared seed. Bits 16-30 of the first stay in place, and bits
    // 16-30 of the second move down to bits 0-14. For example, 0x12345678 and 0x9abcdef0 give
    // 0x12340000 | 0x1abc = 0x12341abc, which is never negative.
    uint32_t first = random_seed_step();
    uint32_t second = random_seed_step();
    return (int32_t)((first & 0x7fff0000u) | ((second >> 16) & 0x7fffu));
}

int32_t game_random()
{
    int32_t r = game_random_seed;
    // Loading random_seed first makes the next seed depend on the returned value alone, whatever
    // other code has done to random_seed in the meantime.
    random_seed = (uint32_t)r;
    game_random_seed = random_draw31();
    return r;
}

int32_t game_random_get_seed() { return game_random_seed; }

void game_random_set_seed(int32_t seed) { game_random_seed = seed; }

int32_t chatter_never_drawn(int32_t sample) { return listed(never_drawn, sizeof never_drawn, sample); }

int32_t chatter_early_sample(int32_t sample) { return listed(early_samples, sizeof early_samples, sample); }

void step_events_init()
{
    // The failure seed is drawn before the game seed, so both depend on the order in which they
    // take values from the shared random_seed.
    failure_random_seed = random_draw31();
    game_random_seed = link_game ? 1 : random_draw31();
    apweapon_init();
    rounds_init();
    friendly_fire_count = 0;
    failure_damage_remembered = 0;
    dweapon_acquire_call_time = ACQUIRE_CALL_START;
    dweapon_sighting_call_time[0] = 0;
    dweapon_sighting_call_time[1] = 0;
    dweapon_ship_call_time = 0;
    chatter_next_time = CHATTER_FIRST_TIME;
    gun_fired_step = gun_fired_last = 0;
    burst_fired_step = burst_fired_last = 0;
}

void step_events_update()
{
    // Rounds advance first. A landed player loses the weapon selection before the gun sound and
    // chatter are handled.
    rounds_update();
    if (player_landed)
        weapon_selected = 0;
    gun_sounds();
    chatter_pick();
}

int32_t chatter_pick()
{
    if (!chatter_allowed())
        return 0;
    // The seed is any 31-bit value (set by a link peer, too): the sample
    // stays within the chatter rows whatever its sign.
    int32_t draw = game_random() % CHATTER_SAMPLES;
    int32_t sample = CHATTER_SAMPLE_BASE + (draw < 0 ? draw + CHATTER_SAMPLES : draw);
    // A rejected draw returns 0 without moving chatter_next_time, so another draw is made next
    // step. Each allowed call uses one game_random value even when nothing plays.
    if (chatter_never_drawn(sample))
        return 0;
    // The first allowed call in the opening window plays CHATTER_OPENING in place of the draw.
    // After that, the rest of the window stays quiet.
    if (game_time < CHATTER_OPENING_UNTIL) {
        if (chatter_opening_done)
            return 0;
        chatter_opening_done = 1;
        sample = CHATTER_OPENING;
    } else if (game_time < CHATTER_SELECTED_UNTIL && !chatter_early_sample(sample)) {
        return 0;
    }
    // The radio may still refuse, for example when it has failed or is busy, but the next time is
    // moved on and the sample is returned anyway.
    sound_play_radio(sample);
    int32_t gap = game_random() % CHATTER_GAP;
    // The gap is brought into 0..CHATTER_GAP-1, so the next chatter comes CHATTER_GAP to
    // 2*CHATTER_GAP-1 ticks after this one.
    chatter_next_time = game_time + CHATTER_GAP + (gap < 0 ? gap + CHATTER_GAP : gap);
    return sample;
}

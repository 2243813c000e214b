// What the player's weapons did in a flight test: the fighters it names
// (each kill filed under its index), the radar's designations as they
// change, the rounds fired, the hits, the kills and the radio calls. The
// flight test links with --wrap and calls the hooks below from its
// wrappers:
//   weapon_in_range_update (the avionics step, once a step) -> weapon_recorder_step
//   weapon_fire (the fire key)                              -> weapon_recorder_fire_key
//   round_launched                                          -> weapon_recorder_round
//   damage_mobile_hit, damage_blast (a round bursting)      -> weapon_recorder_burst
//   drone_destroyed                                         -> weapon_recorder_destroyed
//   sound_play_radio                                        -> weapon_recorder_radio
// Rounds are counted as they leave, by type, so the count holds with
// unlimited weapons (a quick start's) as well. Header only: the shared
// support library links into tests that have no simulator.
#pragma once
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "library/sound/channel.h"
#include "platform/audio/audio.h"
#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/hud.h"
#include "source/radar/radar.h"
#include "source/radar/threat.h"
#include "source/sound/sound.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/ccwr.h"
#include "source/weapons/fire.h"
#include "source/weapons/rounds.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

struct weapon_recorder_kill {
    int target;       // index in the designation order, -1 another drone
    int round_type;   // the round whose burst destroyed it, -1 none
    int step;
    int32_t time;     // game_time
};

struct weapon_recorder_call {
    int sample;
    int step;
    int channel;      // the channel the radio took, -1 none
    uint64_t mixed;   // sample frames of the call the mixer has played out
    uint64_t length;  // sample frames of the whole call
};

// A first press of the fire key (not its repeats while held) with a weapon
// other than the gun selected.
struct weapon_recorder_press {
    int step;
    int type;
    int bomb_mode;    // the head-up display's bomb delivery mode at the press
    int used;         // the handler's result
    int rounds;       // rounds the press launched
};


struct weapon_recorder_state {
    std::vector<drone *> targets;      // the fighters the test names
    std::vector<weapon_recorder_kill> kills;
    std::vector<weapon_recorder_call> calls;
    int steps = 0;
    int firing = 0;                    // inside the fire key's handler
    int solution = 0;                  // the gun solution holds for the designation
    int burst_type = -1;               // the round bursting now
    int selected_type = -1;
    std::vector<std::pair<int, int>> selections; // (step, weapon type) at each change
    int designated = -2;               // the fighter designated (-1 none or another)
    std::vector<std::pair<int, int>> designations; // (step, fighter) at each change
    std::map<int, int> rounds;         // weapon type -> rounds launched by the fire key
    int press_rounds = 0;              // rounds launched inside the fire key's handler now
    std::vector<weapon_recorder_press> presses;
    std::map<std::pair<int, int>, int> hits; // (target, weapon type) -> rounds that struck it
    // The gun (type 21) under the automatic sight.
    int gun_keys_refused = 0;          // fire keys refused without a solution, a target designated
    int gun_keys_refused_no_target = 0; // and with none designated
    int gun_keys_fired = 0;
    int gun_rounds_without_solution = 0;
    int first_solution_step = -1;
    int first_gun_step = -1;
    int last_gun_step = -1;
    // The looping cockpit tone (sample 30): the steps it played, the
    // game time its cause was last seen (a missile listed against the
    // player, or the short-range missile in range) and the longest it
    // played on past that.
    int tone_steps = 0;
    int32_t tone_cause_time = -1;
    int32_t tone_late_max = 0;
    int missile_steps = 0;             // steps with a missile listed against the player
};

inline weapon_recorder_state &weapon_recorder()
{
    static weapon_recorder_state s;
    return s;
}

inline void weapon_recorder_name(std::vector<drone *> targets)
{
    weapon_recorder().targets = std::move(targets);
}

inline int weapon_recorder_target_index(const drone *d)
{
    const weapon_recorder_state &s = weapon_recorder();
    for (size_t i = 0; i < s.targets.size(); i++)
        if (s.targets[i] == d)
            return (int)i;
    return -1;
}

inline void weapon_recorder_print_loaded()
{
    std::printf("loaded:");
    for (int32_t type = 0; type < WEAPON_TYPE_COUNT; type++)
        if (weapon_counts[type] > 0)
            std::printf(" %d:%d", type, weapon_counts[type]);
    std::printf("; selected %d (type %d), air mode %d, control mode %d, unlimited %d\n", weapon_selected,
                weapon_current_type, weapon_air_mode, control_mode, weapons_unlimited);
}

// Once a step: the radar's designation as it changes, and the radio calls
// followed while the mixer plays them.
inline void weapon_recorder_step()
{
    weapon_recorder_state &s = weapon_recorder();
    if (s.steps++ == 0)
        weapon_recorder_print_loaded();
    if (weapon_current_type != s.selected_type) {
        s.selected_type = weapon_current_type;
        s.selections.push_back({s.steps, weapon_current_type});
    }
    int designated = -1;
    for (size_t i = 0; i < s.targets.size(); i++)
        if (designated_target.kind == TARGET_MOBILE && designated_target.object == &s.targets[i]->object)
            designated = (int)i;
    if (designated != s.designated) {
        s.designated = designated;
        s.designations.push_back({s.steps, designated});
    }
    s.solution = designated_target.kind != TARGET_NONE && gun_hit_solution();
    if (s.solution && s.first_solution_step < 0)
        s.first_solution_step = s.steps;
    constexpr int32_t TONE_SAMPLE = 30, SHORT_RANGE_MISSILE = 23, NO_MISSILE = 12000;
    const bool missile = threat_missile_soonest() < NO_MISSILE;
    s.missile_steps += missile;
    if (missile || (weapon_current_type == SHORT_RANGE_MISSILE && weapon_in_range_get() != 0))
        s.tone_cause_time = game_time;
    bool tone = false;
    for (int32_t channel = 0; channel < SOUND_CHANNELS; channel++)
        tone = tone || (sound_channels[channel].sample == TONE_SAMPLE && sound_channel_status(channel) == SOUND_PLAYING);
    if (tone) {
        s.tone_steps++;
        const int32_t late = s.tone_cause_time < 0 ? game_time : game_time - s.tone_cause_time;
        if (late > s.tone_late_max)
            s.tone_late_max = late;
    }
    for (weapon_recorder_call &c : s.calls) {
        if (c.channel < 0 || sound_channels[c.channel].sample != c.sample || sound_channels[c.channel].buffer == nullptr)
            continue;
        uint64_t played = audio_buffer_played(sound_channels[c.channel].buffer);
        if (played > c.mixed)
            c.mixed = played;
    }
}

// Around the fire key's handler: whether the gun fired with its solution.
inline void weapon_recorder_fire_key_begin()
{
    weapon_recorder_state &s = weapon_recorder();
    s.firing = 1;
    s.press_rounds = 0;
    s.solution = designated_target.kind != TARGET_NONE && gun_hit_solution();
}

inline void weapon_recorder_fire_key_end(int32_t code, int32_t type, int32_t used)
{
    constexpr int32_t FIRST_PRESS = 0x39; // Space, not its repeats
    weapon_recorder_state &s = weapon_recorder();
    s.firing = 0;
    if (type != WEAPON_GUN && code == FIRST_PRESS)
        s.presses.push_back({s.steps, type, hud_bomb_mode, used, s.press_rounds});
    if (type != WEAPON_GUN)
        return;
    if (used)
        s.gun_keys_fired++;
    else if (designated_target.kind == TARGET_NONE)
        s.gun_keys_refused_no_target++;
    else if (!s.solution)
        s.gun_keys_refused++;
}

inline void weapon_recorder_round(const weapon_round *round)
{
    weapon_recorder_state &s = weapon_recorder();
    if (!s.firing || round == nullptr)
        return;
    s.rounds[round->type]++;
    s.press_rounds++;
    if (round->type != WEAPON_GUN)
        return;
    if (s.first_gun_step < 0)
        s.first_gun_step = s.steps;
    s.last_gun_step = s.steps;
    if (!s.solution)
        s.gun_rounds_without_solution++;
}

inline void weapon_recorder_burst(const weapon_round *round)
{
    weapon_recorder().burst_type = round != nullptr ? round->type : -1;
}

// A round struck a mobile object: one hit more on a target it belongs to.
inline void weapon_recorder_hit(const obj_instance *object, const weapon_round *round)
{
    weapon_recorder_state &s = weapon_recorder();
    for (size_t i = 0; i < s.targets.size(); i++)
        if (&s.targets[i]->object == object && round != nullptr)
            s.hits[{(int)i, round->type}]++;
}

inline void weapon_recorder_destroyed(const drone *d)
{
    weapon_recorder_state &s = weapon_recorder();
    s.kills.push_back({weapon_recorder_target_index(d), s.burst_type, s.steps, game_time});
}

// After the radio played (or refused) a call.
inline void weapon_recorder_radio(int32_t sample)
{
    weapon_recorder_state &s = weapon_recorder();
    int channel = radio_channel >= 0 && sound_channels[radio_channel].sample == sample ? radio_channel : -1;
    audio_buffer *master = sound_sample_valid(sample) ? sound_sample_table[sample].buffer : nullptr;
    uint64_t length = master != nullptr ? audio_buffer_bytes(master) / audio_buffer_block_align(master) : 0;
    s.calls.push_back({sample, s.steps, channel, 0, length});
}

inline void weapon_recorder_report(FILE *out)
{
    weapon_recorder_state &s = weapon_recorder();
    std::fprintf(out, "missile tone: %d steps, %d steps with a missile at the player, longest past its cause %d ticks\n",
                 s.tone_steps, s.missile_steps, s.tone_late_max);
    for (size_t i = 0; i < s.targets.size(); i++) {
        int times = 0;
        for (const weapon_recorder_kill &k : s.kills)
            times += k.target == (int)i;
        std::fprintf(out, "target %zu destroyed %d times", i, times);
        for (const weapon_recorder_kill &k : s.kills)
            if (k.target == (int)i)
                std::fprintf(out, "; by weapon %d at step %d (game time %d)", k.round_type, k.step, k.time);
        std::fprintf(out, "\n");
    }
    for (const auto &[key, n] : s.hits)
        std::fprintf(out, "target %d struck by %d rounds of weapon %d\n", key.first, n, key.second);
    for (const weapon_recorder_kill &k : s.kills)
        if (k.target < 0)
            std::fprintf(out, "another drone destroyed at step %d\n", k.step);
    std::fprintf(out, "designated:");
    for (const auto &[step, target] : s.designations)
        std::fprintf(out, " %d at step %d;", target, step);
    std::fprintf(out, "\n");
    std::fprintf(out, "selected:");
    for (const auto &[step, type] : s.selections)
        std::fprintf(out, " %d at step %d;", type, step);
    std::fprintf(out, "\n");
    for (const auto &[type, n] : s.rounds)
        std::fprintf(out, "weapon %d: %d rounds\n", type, n);
    for (const weapon_recorder_press &p : s.presses)
        std::fprintf(out, "fire key at step %d: weapon %d, bomb mode %d, used %d, %d rounds\n", p.step, p.type,
                     p.bomb_mode, p.used, p.rounds);
    std::fprintf(out, "gun: first solution step %d, rounds from step %d to %d, rounds without solution %d\n",
                 s.first_solution_step, s.first_gun_step, s.last_gun_step, s.gun_rounds_without_solution);
    std::fprintf(out, "gun keys: %d fired, %d refused without solution, %d refused with no target\n",
                 s.gun_keys_fired, s.gun_keys_refused, s.gun_keys_refused_no_target);
    for (const weapon_recorder_call &c : s.calls)
        std::fprintf(out, "radio call %d at step %d: channel %d, %llu of %llu frames mixed\n", c.sample, c.step,
                     c.channel, (unsigned long long)c.mixed, (unsigned long long)c.length);
}

// A stand-in for the radar until it is built: it designates the fighters a
// flight test names, each in turn while it lives, and keeps what the player's
// weapons did for the test to print. The flight test wraps the avionics step's
// weapon_in_range_update (called once a step) to call radar_standin_step, and
// drone_destroyed and the radio to count kills and calls. Header only: the
// shared support library links into tests that have no simulator.
#pragma once
#include <cstdio>
#include <map>
#include <vector>

#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/ccwr.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

struct radar_standin_state {
    std::vector<drone *> targets;       // designated in this order, each while it lives
    std::map<const drone *, int> destroyed;
    std::vector<int> radio_calls;
    int steps = 0;
    int solution_steps = 0;             // steps in which the gun solution held
    int first_solution_step = -1;
    int first_gun_step = -1;            // the first step after gun rounds left
    int gun_rounds_without_solution = 0;
    int gun_rounds = 0;
    int last_gun_count = -1;
    int solution_held = 0;              // the gun solution held in the step before
    std::map<int, int> weapons_used;    // weapon type -> rounds gone
    std::vector<int> last_counts;
};

inline radar_standin_state &radar_standin()
{
    static radar_standin_state s;
    return s;
}

inline void radar_standin_designate(drone *first, drone *second)
{
    radar_standin().targets = {first, second};
}

// Once a step: designate the first target still flying, and see which rounds
// left since the step before and whether the gun solution held for them.
inline void radar_standin_step()
{
    radar_standin_state &s = radar_standin();
    s.steps++;
    if (s.last_counts.empty()) {
        s.last_counts.assign(weapon_counts, weapon_counts + WEAPON_TYPE_COUNT);
        std::printf("loaded:");
        for (int32_t type = 0; type < WEAPON_TYPE_COUNT; type++)
            if (weapon_counts[type] > 0)
                std::printf(" %d:%d", type, weapon_counts[type]);
        std::printf("; selected %d (type %d), air mode %d, control mode %d\n", weapon_selected, weapon_current_type,
                    weapon_air_mode, control_mode);
    }
    for (int32_t type = 0; type < WEAPON_TYPE_COUNT; type++) {
        int gone = s.last_counts[type] - weapon_counts[type];
        if (gone > 0) {
            s.weapons_used[type] += gone;
            if (type == WEAPON_GUN) {
                if (s.first_gun_step < 0)
                    s.first_gun_step = s.steps;
                if (!s.solution_held)
                    s.gun_rounds_without_solution += gone;
            }
        }
        s.last_counts[type] = weapon_counts[type];
    }
    designated_target.kind = TARGET_NONE;
    for (drone *d : s.targets) {
        if (d->destroyed)
            continue;
        designated_target = d->own_target;
        designated_target.target_class = TARGET_CLASS_AIR;
        break;
    }
    s.solution_held = designated_target.kind != TARGET_NONE && gun_hit_solution();
    if (s.solution_held) {
        s.solution_steps++;
        if (s.first_solution_step < 0)
            s.first_solution_step = s.steps;
    }
}

inline void radar_standin_report(FILE *out)
{
    radar_standin_state &s = radar_standin();
    for (size_t i = 0; i < s.targets.size(); i++)
        std::fprintf(out, "target %zu destroyed %d times\n", i, s.destroyed[s.targets[i]]);
    for (const auto &[type, n] : s.weapons_used)
        std::fprintf(out, "weapon %d: %d rounds\n", type, n);
    std::fprintf(out, "gun: first solution step %d, first rounds step %d, rounds without solution %d\n",
                 s.first_solution_step, s.first_gun_step, s.gun_rounds_without_solution);
    std::fprintf(out, "radio calls:");
    for (int c : s.radio_calls)
        std::fprintf(out, " %d", c);
    std::fprintf(out, "\n");
}

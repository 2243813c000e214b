// The round tests' world: recording stand-ins for the round code's
// neighbours (objects, grid, sounds, damage, messages, the pod and the
// drones' decoys), a scripted terrain, and a fixture that starts every test
// from an empty pool at a fixed step time.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "source/drone/drone.h"
#include "source/weapons/rounds.h"

struct sound_call {
    int32_t sample, channel_class, volume, pan;
};

struct damage_call {
    std::string what; // "mobile", "ground", "blast"
    const void *object;
    weapon_round *round;
    int32_t point[3];
};

struct round_world_log {
    // Terrain height at (x, z); flat at ground_height unless set.
    int32_t ground_height = 0;
    std::function<int32_t(int32_t, int32_t)> height;
    int32_t los = 1;
    int32_t feature = 0;
    obj_instance *mobile_hit = nullptr;
    gndobj_entry *ground_hit = nullptr;
    int32_t ground_hit_at[3] = {0, 0, 0};
    std::vector<obj_instance *> search; // what the radius search finds, in order
    size_t search_next = 0;
    int32_t laser_spot_ok = 0;
    int32_t laser_spot[3] = {0, 0, 0};
    int32_t chaff = 0, flares = 0;
    std::vector<int32_t> game_random_values;
    size_t game_random_next = 0;

    std::vector<sound_call> sounds;
    std::vector<std::pair<int32_t, int32_t>> sound_updates; // volume, pan
    std::vector<damage_call> damage;
    std::vector<std::string> messages;
    std::vector<int32_t> objectives;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> builds; // shape, part list
    std::vector<drone *> warned;
    int32_t saturated = 0;
    int32_t player_velocity[3] = {0, 0, 0};
};

extern round_world_log rw;

// A table case's name as a test name: every character but letters and
// digits becomes '_'.
struct case_name {
    template <typename Case> std::string operator()(const testing::TestParamInfo<Case> &info) const
    {
        std::string name = info.param.name;
        for (char &ch : name)
            if (!isalnum((unsigned char)ch))
                ch = '_';
        return name;
    }
};

class RoundTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The step time in seconds (both forms).
    static void set_dt(double seconds);
};

// A launch position at (x, z, altitude) with heading and pitch.
obj_position launch_at(int32_t x, int32_t z, int32_t altitude, int32_t heading = 0, int32_t pitch = 0);
// A drone for a launcher or a target, with its own target record naming its
// object (kind 2) at the given position.
drone *test_drone(int32_t x, int32_t z, int32_t altitude);
// The round's position as a vector.
std::vector<int32_t> where(const weapon_round *r);

// The sample air quick starts loaded as the front end loads them: the sample
// data set found, the tables the game's start-up builds, the zone's quick
// start read by the mission loader; and the hash the runs compare.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "library/3dvisual/scene.h"

class QuickStartMission : public testing::Test {
protected:
    // The zone's world, for world3d_load at each flight.
    world3d_setup setup{};

    // Loads the air quick start of the war zone whose world folder is given
    // ("CYPRUS.WZ\\"); a missing sample data set fails the test.
    void load_air_quick_start(int32_t war_zone, const char *world_folder);
    void TearDown() override;
};

// Adds a word to an FNV-1a hash, a byte at a time.
void quick_start_mix(uint64_t &h, int32_t v);
constexpr uint64_t QUICK_START_HASH_START = 14695981039346656037ull;

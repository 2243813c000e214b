// The war-model tests' world: the sector records of both sides kept in a
// small stand-in store, and a terrain of cell heights.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "source/warmodel/war.h"

struct war_test_world {
    // Records by side and sector (x x 64 + z).
    std::map<int32_t, war_sector_data> records[3];
    // The highest post around a point; flat ground at 0 without one.
    std::function<int32_t(int32_t x, int32_t z)> terrain;
};

extern war_test_world war_world;

class WarTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The ground war's neighbours as the tests answer them.
struct gndwar_test_world {
    struct search {
        int32_t position[3];
        int32_t side, minimum, maximum;
    };
    std::vector<search> searches;
    target_record *found = nullptr;  // what a search finds
    std::vector<int32_t> fire_results; // next results of the shots, then 1
    int32_t shots = 0;
    std::vector<target_record *> filed; // threat display
    int32_t weapon = 0;                 // every object type's current weapon
};
extern gndwar_test_world gndwar_world;

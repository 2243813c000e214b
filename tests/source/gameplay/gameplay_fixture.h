// The gameplay tests' world: a terrain of raised squares, a war zone, the
// fixed ground objects of a few sectors and a small stand-in for the
// mission's ground-object lists.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "source/gameplay/gameplay.h"

struct gameplay_test_world {
    int32_t war_zone = 1;
    // Raised squares: x0, z0, x1, z1 (inclusive) and the height there; 0
    // elsewhere.
    std::vector<std::array<int32_t, 5>> hills;
    int32_t runway_surface = 0; // feature type everywhere
    // The mission's lists by sector (x x 64 + z) and the fixed lists.
    std::map<int32_t, std::vector<gndobj_entry>> mission, fixed;
    std::vector<int32_t> symbol_shapes; // shapes with a map symbol
    int32_t lists_freed = 0;
    bool find_nothing = false; // dynamic_find_exact finds no object
};

extern gameplay_test_world test_world;

void install_gameplay_test_world();

// A world position in sector (sx, sz) at an offset of (ox, oz) units of 256.
constexpr int32_t at(int32_t sector, int32_t offset)
{
    return sector * (1 << GAMEPLAY_SECTOR_SHIFT) + offset * 256;
}

class GameplayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

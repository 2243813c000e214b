/*
 * Replaces war-model calls with linker-wrapped functions (the __wrap__ prefix) and shares the
 * state they use. Sector records live in per-side maps, terrain comes from a settable function,
 * and searches, shots and filed targets are recorded in gndwar_world, with fire results taken from
 * a list the test sets. WarTest::SetUp resets both worlds, the target pool and the sectors, then
 * calls gndwar_start.
 */
#include "war_fixture.h"

#include "source/gameplay/gameplay.h"
#include "source/warmodel/gndwar.h"
#include "source/weapons/targets.h"

war_test_world war_world;
gndwar_test_world gndwar_world;

namespace {

bool on_grid(int32_t side, int32_t sx, int32_t sz)
{
    // Only sides 1 and 2 have records, on a grid of 64 by 64 sectors.
    return (side == 1 || side == 2) && sx >= 0 && sz >= 0 && sx < 64 && sz < 64;
}

} // namespace

extern "C" war_sector_data *__wrap__Z20war_sector_data_sideiii(int32_t side, int32_t sx, int32_t sz)
{
    if (!on_grid(side, sx, sz))
        return nullptr;
    // The key is sx * 64 + sz, so sector (3, 5) is 197; try_emplace makes the record on first use.
    auto [it, added] = war_world.records[side].try_emplace(sx * 64 + sz);
    if (added) {
        // A new record is marked in use and starts with no threat in any cell.
        it->second.in_use = 1;
        for (int32_t &v : it->second.threat)
            v = WAR_NO_THREAT;
    }
    return &it->second;
}

extern "C" war_sector_data *__wrap__Z15war_sector_findiii(int32_t side, int32_t sx, int32_t sz)
{
    if (!on_grid(side, sx, sz))
        return nullptr;
    // Unlike the side lookup, find never creates a record and returns null for an unseen sector.
    auto it = war_world.records[side].find(sx * 64 + sz);
    return it == war_world.records[side].end() ? nullptr : &it->second;
}

extern "C" int32_t __wrap__Z23terrain_cell_max_heightii(int32_t x, int32_t z)
{
    // With no terrain function set, every cell has height 0.
    return war_world.terrain ? war_world.terrain(x, z) : 0;
}

void WarTest::SetUp()
{
    war_world = war_test_world{};
    gndwar_world = gndwar_test_world{};
    // Every target record is cleared and the counters are zeroed, so each test starts with an
    // empty pool.
    for (target_record &t : target_pool)
        t = target_record{};
    targets_in_use = 0;
    target_search_start = 0;
    gameplay_clear_sectors();
    gndwar_start(); // releasing an object keeps its next-fire time; a flight's start clears it
}

void WarTest::TearDown()
{
    gameplay_clear_sectors();
}


extern "C" target_record *__wrap__Z24war_search_random_objectPKiiii(const int32_t *p, int32_t side, int32_t minimum,
                                                                      int32_t maximum)
{
    gndwar_world.searches.push_back({{p[0], p[1], p[2]}, side, minimum, maximum});
    return gndwar_world.found;
}

extern "C" int32_t __wrap__Z17drone_fire_weaponP13target_recordS0_iP5dronePP12weapon_round(target_record *,
                                                                                              target_record *, int32_t,
                                                                                              drone *, void **)
{
    gndwar_world.shots++;
    // With no results queued, each shot counts as fired.
    if (gndwar_world.fire_results.empty())
        return 1;
    const int32_t r = gndwar_world.fire_results.front();
    // Results are used once each, first to last.
    gndwar_world.fire_results.erase(gndwar_world.fire_results.begin());
    return r;
}

extern "C" int32_t __wrap__Z19drone_fire_intervaliiP13target_record(int32_t, int32_t shots, target_record *)
{
    // Each shot adds 100 to the wait, so one shot at time 5000 gives 5100.
    return 100 * shots;
}

extern "C" void __wrap__Z17threat_update_oneP13target_record(target_record *t)
{
    gndwar_world.filed.push_back(t);
}

extern "C" int32_t __wrap__Z20drone_reaction_delayi(int32_t)
{
    return 50;
}

extern "C" int32_t __wrap__Z22objtype_current_weaponi(int32_t)
{
    return gndwar_world.weapon;
}

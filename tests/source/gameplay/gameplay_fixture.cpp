/*
 * Backs the gameplay code's world hooks with the plain data in test_world: heights come from the
 * hill squares, one feature type and one war zone hold everywhere, and ground-object lists live in
 * maps keyed by sector x times 64 plus z. install_gameplay_test_world copies these functions into
 * gameplay_world. SetUp first resets test_world to its defaults, then installs the hooks, empties
 * the target pool and clears the sectors. TearDown clears the sectors again and puts
 * gameplay_world_default back.
 */
#include "gameplay_fixture.h"

#include <algorithm>

#include "source/weapons/targets.h"

gameplay_test_world test_world;

namespace {

int32_t height(int32_t x, int32_t z)
{
    // The first hill square that holds the point wins, so where squares overlap, the earlier one's
    // height is used.
    for (const auto &h : test_world.hills)
        if (x >= h[0] && z >= h[1] && x <= h[2] && z <= h[3])
            return h[4];
    return 0;
}

int32_t feature(int32_t, int32_t)
{
    return test_world.runway_surface;
}

int32_t zone()
{
    return test_world.war_zone;
}

void free_lists()
{
    test_world.mission.clear();
    test_world.lists_freed++;
}

gndobj_entry *play(int32_t x, int32_t z, int32_t type, int32_t heading, int32_t side)
{
    // The sector is the position's bits above 22. The entry keeps the 22-bit offset in units of
    // 256, so at(5, 10) + 77 stores x 10 and the low 8 bits are lost.
    std::vector<gndobj_entry> &list = test_world.mission[(x >> 22) * 64 + (z >> 22)];
    // Reserving 64 keeps earlier entries in place only while a sector holds at most 64.
    list.reserve(64); // entries keep their addresses
    gndobj_entry e{};
    e.shape = (uint16_t)type;
    e.x = (uint16_t)((x & 0x3fffff) >> 8);
    e.z = (uint16_t)((z & 0x3fffff) >> 8);
    // Only the top 16 bits of the heading survive, so 0x80000000 is stored as 0x8000.
    e.heading = (uint16_t)((uint32_t)heading >> 16);
    // The side takes flag bits 1 and 2, and every other flag starts clear.
    e.flags = (uint16_t)((side & 3) << 1);
    list.push_back(e);
    return &list.back();
}

gndobj_entry *find(const int32_t p[3])
{
    // A test sets find_nothing to make every lookup fail.
    if (test_world.find_nothing)
        return nullptr;
    auto it = test_world.mission.find((p[0] >> 22) * 64 + (p[1] >> 22));
    if (it == test_world.mission.end())
        return nullptr;
    // Only the stored 256-unit offsets are compared, so any position inside the same 256 square
    // matches, and the first such entry in the sector is returned.
    for (gndobj_entry &e : it->second)
        if (e.x == ((p[0] & 0x3fffff) >> 8) && e.z == ((p[1] & 0x3fffff) >> 8))
            return &e;
    return nullptr;
}

gndobj_list list_of(std::map<int32_t, std::vector<gndobj_entry>> &lists, int32_t sx, int32_t sz)
{
    auto it = lists.find(sx * 64 + sz);
    // A sector without a list gives a null pointer and a count of zero.
    if (it == lists.end())
        return {nullptr, 0};
    return {it->second.data(), (int32_t)it->second.size()};
}

gndobj_list fixed(int32_t sx, int32_t sz)
{
    return list_of(test_world.fixed, sx, sz);
}

gndobj_list mission(int32_t sx, int32_t sz)
{
    return list_of(test_world.mission, sx, sz);
}

int32_t symbol(int32_t shape)
{
    const auto &s = test_world.symbol_shapes;
    // Returns 1 when the shape is listed in symbol_shapes, else 0.
    return std::find(s.begin(), s.end(), shape) != s.end() ? 1 : 0;
}

} // namespace

void install_gameplay_test_world()
{
    gameplay_world = {height, feature, zone, free_lists, play, find, fixed, mission, symbol};
}

void GameplayTest::SetUp()
{
    test_world = gameplay_test_world{};
    install_gameplay_test_world();
    // The pool records, their use count and the search start are zeroed directly, so records left
    // by an earlier test do not count.
    for (target_record &t : target_pool)
        t = target_record{};
    targets_in_use = 0;
    target_search_start = 0;
    gameplay_clear_sectors();
}

void GameplayTest::TearDown()
{
    gameplay_clear_sectors();
    gameplay_world = gameplay_world_default;
}

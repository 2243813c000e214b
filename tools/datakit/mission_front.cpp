// The front of a sample mission: the sides of the sectors around it and the
// gameplay objects near it (AAA, SAM, tanks, APCs, a laser point on each
// side). Gameplay objects stand only on land at height 0 (the game drops
// them elsewhere), so every object goes to the nearest such spot with a
// free slot of its type in its sector.
#include <cmath>
#include <map>
#include <utility>

#include "tools/datakit/mission_kit.h"
#include "tools/datakit/world_terrain.h"

namespace mission_kit {

namespace {

constexpr int32_t SECTOR_FEET = 1 << 14;   // 2^22 world units
constexpr int32_t POST_FEET = 4096;        // 2^28 units over 256 cells
constexpr int32_t LAST_BUILT_SECTOR = 62;  // sector 63 gets no ground object
constexpr int32_t FRONT_REACH = 4;         // sectors each way of the front
constexpr int32_t SPOT_STEP_FT = 1200;
constexpr int32_t SPOT_RINGS = 40;
// Slots of each gameplay object type in one sector (index = type).
constexpr int32_t SLOTS[9] = {0, 2, 2, 4, 4, 1, 2, 4, 4};

bool flat_land(int32_t zone, point p)
{
    const zone_layout::zone &z = zone_layout::zones[zone - 1];
    if (p.x < 0 || p.z < 0 || !zone_layout::zone_on_land(z, p.x, p.z))
        return false;
    const world_terrain::ground &g = world_terrain::zone_ground(zone - 1);
    const int32_t i = p.x / POST_FEET, j = p.z / POST_FEET;
    if (i + 1 > 256 || j + 1 > 256)
        return false;
    for (int32_t di = 0; di <= 1; di++)
        for (int32_t dj = 0; dj <= 1; dj++)
            if (g.height[(size_t)(i + di) * 257 + (size_t)(j + dj)] != 0)
                return false;
    return true;
}

int32_t sector_key(point p)
{
    return p.x / SECTOR_FEET * 64 + p.z / SECTOR_FEET;
}

// Which side of the front line (through front, across home -> enemy) a
// point lies: ENEMY beyond it, ALLIED before it.
int32_t side_of(point p, point home, point enemy, point front)
{
    const double dx = enemy.x - home.x, dz = enemy.z - home.z;
    return (p.x - front.x) * dx + (p.z - front.z) * dz > 0 ? ENEMY : ALLIED;
}

// The centres of the zone's cells of flat land at height 0 (kept per zone).
const std::vector<point> &flat_cells(int32_t zone)
{
    static std::map<int32_t, std::vector<point>> cells;
    auto [it, added] = cells.try_emplace(zone);
    if (added)
        for (int32_t i = 0; i < 256; i++)
            for (int32_t j = 0; j < 256; j++) {
                const point c{i * POST_FEET + POST_FEET / 2, j * POST_FEET + POST_FEET / 2};
                if (flat_land(zone, c))
                    it->second.push_back(c);
            }
    return it->second;
}

struct placer {
    int32_t zone;
    std::map<std::pair<int32_t, int32_t>, int32_t> used; // (sector, type) -> objects
    std::vector<point> taken;

    bool free_at(int32_t type, point p) const
    {
        if (p.x / SECTOR_FEET > LAST_BUILT_SECTOR || p.z / SECTOR_FEET > LAST_BUILT_SECTOR)
            return false;
        auto it = used.find({sector_key(p), type});
        if (it != used.end() && it->second >= SLOTS[type])
            return false;
        for (const point &q : taken)
            if (std::abs(q.x - p.x) < 300 && std::abs(q.z - p.z) < 300)
                return false;
        return flat_land(zone, p);
    }

    // The nearest free spot to p, walking square rings outward; keep(p)
    // must also hold there.
    template <typename Keep> bool place(int32_t type, point &p, Keep keep)
    {
        for (int32_t k = 0; k <= SPOT_RINGS; k++)
            for (int32_t i = -k; i <= k; i++)
                for (int32_t j = -k; j <= k; j++) {
                    if (std::max(std::abs(i), std::abs(j)) != k)
                        continue;
                    const point q = offset(p, i * SPOT_STEP_FT, j * SPOT_STEP_FT);
                    if (!free_at(type, q) || !keep(q))
                        continue;
                    take(type, p, q);
                    return true;
                }
        // Far from flat ground: the nearest flat cell anywhere.
        const point *best = nullptr;
        int64_t best_d = 0;
        for (const point &c : flat_cells(zone)) {
            const int64_t dx = c.x - p.x, dz = c.z - p.z, d = dx * dx + dz * dz;
            if ((best == nullptr || d < best_d) && free_at(type, c) && keep(c)) {
                best = &c;
                best_d = d;
            }
        }
        if (best == nullptr)
            return false;
        take(type, p, *best);
        return true;
    }

    void take(int32_t type, point &p, point q)
    {
        p = q;
        used[{sector_key(q), type}]++;
        taken.push_back(q);
    }
};

} // namespace

void settle_objects(kit_mission &m)
{
    placer spots{m.zone, {}, {}};
    std::vector<kit_object> kept;
    for (kit_object o : m.objects)
        if (spots.place(o.type, o.at, [](point) { return true; }))
            kept.push_back(o);
    m.objects = std::move(kept);
}

void front_war(kit_mission &m, point home, point enemy, point front)
{
    const int32_t fx = front.x / SECTOR_FEET, fz = front.z / SECTOR_FEET;
    std::vector<kit_side> sides;
    for (int32_t sx = fx - FRONT_REACH; sx <= fx + FRONT_REACH; sx++)
        for (int32_t sz = fz - FRONT_REACH; sz <= fz + FRONT_REACH; sz++) {
            if (sx < 0 || sz < 0 || sx > 63 || sz > 63)
                continue;
            const point centre{sx * SECTOR_FEET + SECTOR_FEET / 2, sz * SECTOR_FEET + SECTOR_FEET / 2};
            sides.push_back({sx, sz, side_of(centre, home, enemy, front)});
        }
    // The mission's own sides (its airfields, its targets) stay on top.
    sides.insert(sides.end(), m.sides.begin(), m.sides.end());
    m.sides = std::move(sides);
    const double length = std::hypot(enemy.x - home.x, enemy.z - home.z);
    for (int32_t side : {ALLIED, ENEMY}) {
        const double away = side == ENEMY ? 10000.0 : -10000.0;
        const point base{front.x + (int32_t)((enemy.x - home.x) * away / length),
                         front.z + (int32_t)((enemy.z - home.z) * away / length)};
        int32_t n = 0;
        for (int32_t type : {GP_AAA, GP_AAA, GP_SAM, GP_SAM, GP_TANKS, GP_TANKS, GP_APC, GP_APC, GP_LASER}) {
            const point at = offset(base, 2500 * (n % 3 - 1), 2500 * (n / 3 - 1));
            m.objects.push_back({type, at});
            n++;
        }
    }
    // Each object on its own side of the front, on flat land.
    placer spots{m.zone, {}, {}};
    std::vector<kit_object> kept;
    for (kit_object o : m.objects) {
        const int32_t wanted = side_of(o.at, home, enemy, front);
        if (spots.place(o.type, o.at, [&](point q) { return side_of(q, home, enemy, front) == wanted; }))
            kept.push_back(o);
    }
    m.objects = std::move(kept);
}

kit_task patrol(int32_t side, int32_t type, point centre, const zone_layout::airfield &base)
{
    kit_task t = task_of(side, COMBAT_AIR_PATROL);
    for (int32_t i = 0; i < 2; i++) {
        kit_drone d = drone_of(type, flight_from(base, loop_round(offset(centre, 0, 8000 * i), 20000, 6, 16000 + 2000 * i,
                                                                  400, CAP_START),
                                                 16000, 400));
        // Already climbing out when the flight starts: the runway's
        // threshold is where the player may stand.
        d.start_waypoint = 1;
        t.drones.push_back(d);
    }
    return t;
}

} // namespace mission_kit

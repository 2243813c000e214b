// The threat grid: at flight start each radar lays, ring by ring around its
// cell, the lowest altitude at which an aircraft is exposed to it, taking
// the terrain between into account. Each cell keeps the lowest value of
// its side's radars.
#include "source/warmodel/wthreat.h"

#include <algorithm>
#include <cstdint>

#include "library/3dvisual/fxterr.h"
#include "library/maths/distance.h"
#include "source/gameplay/gameplay.h"
#include "source/warmodel/war.h"
#include "source/weapons/objtypes.h"
#include "source/weapons/targets.h"

namespace {

// Half a cell, used to sample terrain at a cell's centre.
constexpr int32_t CELL_HALF = THREAT_CELL_SIZE / 2;
constexpr int32_t MAP_LIMIT = 0x0fffffff;

// One radar being filed. cx and cz are its cell on the threat grid, three cells to a sector along
// each axis.
struct radar {
    int32_t side;
    target_record *threat;
    int32_t cx, cz;
    int32_t floor; // the radar's range: the value of its own cell
};

bool cell_on_grid(int64_t cx, int64_t cz)
{
    return cx >= 0 && cz >= 0 && cx < THREAT_CELLS && cz < THREAT_CELLS;
}

// Each sector record holds a 3 by 3 block of cells. Cell (7, 5) lies in sector (2, 1) at index 1 *
// 3 + 2 = 5.
int32_t cell_index(int32_t cx, int32_t cz)
{
    return (cx % 3) * 3 + cz % 3;
}

int32_t cell_terrain(int32_t cx, int32_t cz)
{
    return terrain_cell_max_height(cx * THREAT_CELL_SIZE + CELL_HALF, cz * THREAT_CELL_SIZE + CELL_HALF);
}

// The side's value of a cell; no threat off the grid or without a record.
int32_t value_of(int32_t side, int32_t cx, int32_t cz)
{
    if (!cell_on_grid(cx, cz))
        return WAR_NO_THREAT;
    const war_sector_data *r = war_sector_find(side, cx / 3, cz / 3);
    return r != nullptr ? r->threat[cell_index(cx, cz)] : WAR_NO_THREAT;
}

int32_t step_toward(int32_t from, int32_t to)
{
    return from < to ? from + 1 : from > to ? from - 1 : from;
}

// Fills one cell from the value already stored in its neighbour one step toward the radar. For
// that reason the rings must be laid nearest first. The neighbour's value may also come from
// another radar of the same side, since all of them write the same records.
void update_cell(const radar &r, int32_t dx, int32_t dz)
{
    if (!cell_on_grid(dx, dz))
        return;
    war_sector_data *record = war_sector_data_side(r.side, dx / 3, dz / 3);
    if (record == nullptr)
        return;
    int32_t value = r.floor;
    if (dx != r.cx || dz != r.cz) {
        // h is approx_dist2 of the cell's offset from the radar, and u below is the same for the
        // inner neighbour. g / u * h carries the neighbour's height outward in proportion to
        // distance. The division is done first, in integers.
        const int64_t h = approx_dist2(r.cx - dx, r.cz - dz);
        const int32_t lx = step_toward(dx, r.cx), lz = step_toward(dz, r.cz);
        const int32_t inner_terrain = cell_terrain(lx, lz);
        // An inner cell without a value falls back to its terrain height. In that case, and when g
        // equals the floor or the inner cell is the radar's own, no scaling is done.
        int64_t g = value_of(r.side, lx, lz);
        if (g == WAR_NO_THREAT)
            g = inner_terrain;
        const bool inner_is_centre = lx == r.cx && lz == r.cz;
        if (!inner_is_centre && g != inner_terrain && g != r.floor) {
            const int64_t u = approx_dist2(r.cx - lx, r.cz - lz);
            g = h * (g / u);
        }
        // The result is never under the cell's own terrain or the radar's floor, and never over
        // WAR_NO_THREAT.
        value = (int32_t)std::min<int64_t>(std::max<int64_t>({g, cell_terrain(dx, dz), r.floor}), WAR_NO_THREAT);
    }
    int32_t &stored = record->threat[cell_index(dx, dz)];
    // A record with no threat target yet takes the value whatever is stored. After that, only
    // lower values are written. The radar that last lowered any of the record's nine cells becomes
    // its threat_target.
    if (record->threat_target == nullptr || value < stored) {
        stored = value;
        record->threat_target = r.threat;
    }
}

int32_t threat_at(int32_t side, int32_t x, int32_t z)
{
    // Negative coordinates, or those past MAP_LIMIT, have no threat.
    if (x < 0 || z < 0 || x > MAP_LIMIT || z > MAP_LIMIT)
        return WAR_NO_THREAT;
    // The last units before the map's edge fall in cell 192: they count as
    // cell 191.
    const int32_t cx = std::min(x / THREAT_CELL_SIZE, THREAT_CELLS - 1);
    const int32_t cz = std::min(z / THREAT_CELL_SIZE, THREAT_CELLS - 1);
    return value_of(side, cx, cz);
}

target_record *threat_target_at(int32_t side, int32_t x, int32_t z)
{
    if (x < 0 || z < 0 || x > MAP_LIMIT || z > MAP_LIMIT)
        return nullptr;
    // The threat target is held per sector record, not per cell, so the coordinates are reduced to
    // a sector here.
    const war_sector_data *r = war_sector_find(side, x >> GAMEPLAY_SECTOR_SHIFT, z >> GAMEPLAY_SECTOR_SHIFT);
    return r != nullptr ? r->threat_target : nullptr;
}

// Returns 1 for a sector off the grid, without a record, or without a threat target, as well as
// for one whose threat is destroyed.
int32_t threat_destroyed(int32_t side, int32_t sector_x, int32_t sector_z)
{
    if (sector_x < 0 || sector_z < 0 || sector_x >= GAMEPLAY_SECTORS || sector_z >= GAMEPLAY_SECTORS)
        return 1;
    const war_sector_data *r = war_sector_find(side, sector_x, sector_z);
    if (r == nullptr || r->threat_target == nullptr)
        return 1;
    return target_is_destroyed(r->threat_target) != 0 ? 1 : 0;
}

} // namespace

void threat_build(int32_t sector_x, int32_t sector_z, target_record *threat)
{
    // The side comes from the gameplay sector's corner. Radars standing in a sector of any other
    // side are not filed.
    const int32_t side =
        gameplay_side_at(sector_x << GAMEPLAY_SECTOR_SHIFT, sector_z << GAMEPLAY_SECTOR_SHIFT);
    if (side != GAMEPLAY_SIDE_ALLIED && side != GAMEPLAY_SIDE_ENEMY)
        return;
    int32_t position[3];
    if (target_get_position(threat, position) == 0)
        return;
    const int32_t type = target_get_type(threat);
    const int64_t origin_x = (int64_t)sector_x << GAMEPLAY_SECTOR_SHIFT;
    const int64_t origin_z = (int64_t)sector_z << GAMEPLAY_SECTOR_SHIFT;
    radar r;
    r.side = side;
    r.threat = threat;
    // The radar's cell is three cells per sector plus the cell of its offset inside the sector.
    r.cx = (int32_t)(3 * sector_x + (position[0] - origin_x) / THREAT_CELL_SIZE);
    r.cz = (int32_t)(3 * sector_z + (position[1] - origin_z) / THREAT_CELL_SIZE);
    r.floor = radar_range(type);
    // Integer division: radar class 4 gives 4 / 2 * 3 + 1 = 7 rings, and classes 0 and 1 give 1
    // ring.
    const int32_t rings = radar_class(type) / 2 * 3 + 1;
    // The centre is written first and the rings go outward, so each update_cell finds its inner
    // neighbour already laid by this radar.
    update_cell(r, r.cx, r.cz);
    for (int32_t k = 1; k <= rings; k++) {
        for (int32_t i = 0; i <= 2 * k; i++) {
            update_cell(r, r.cx - k, r.cz - k + i);
            update_cell(r, r.cx - k + i, r.cz + k);
            update_cell(r, r.cx + k, r.cz + k - i);
            update_cell(r, r.cx + k - i, r.cz - k);
        }
    }
}

int32_t threat_allied_at(int32_t x, int32_t z)
{
    return threat_at(GAMEPLAY_SIDE_ALLIED, x, z);
}

int32_t threat_enemy_at(int32_t x, int32_t z)
{
    return threat_at(GAMEPLAY_SIDE_ENEMY, x, z);
}

target_record *threat_allied_target_at(int32_t x, int32_t z)
{
    return threat_target_at(GAMEPLAY_SIDE_ALLIED, x, z);
}

target_record *threat_enemy_target_at(int32_t x, int32_t z)
{
    return threat_target_at(GAMEPLAY_SIDE_ENEMY, x, z);
}

int32_t threat_allied_destroyed(int32_t sector_x, int32_t sector_z)
{
    return threat_destroyed(GAMEPLAY_SIDE_ALLIED, sector_x, sector_z);
}

int32_t threat_enemy_destroyed(int32_t sector_x, int32_t sector_z)
{
    return threat_destroyed(GAMEPLAY_SIDE_ENEMY, sector_x, sector_z);
}

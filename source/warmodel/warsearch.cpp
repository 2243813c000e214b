// Target searches over the war sector records.
#include "source/warmodel/warsearch.h"

#include <initializer_list>

#include "library/3dvisual/3dbuild.h"
#include "source/drone/drone.h"
#include "source/gameplay/gameplay.h"
#include "source/warmodel/war.h"
#include "source/warmodel/war_p.h"
#include "source/weapons/targets.h"

namespace {

// TASK_AIR_DEFENCE is the task type war_pick_air_defence matches. WAR_HALF_SECTOR is half of 1 <<
// 22, the sector width the header gives, and it is the remainder past which war_search_rings adds
// a ring.
enum : int32_t { TASK_AIR_DEFENCE = 19, WAR_HALF_SECTOR = 0x200000 };

// Whole sectors in a distance, one more when the rest exceeds half a sector.
int32_t war_search_rings(int32_t distance)
{
    // With a sector of 0x400000, a distance of 0x500000 leaves 0x100000, which is not over half,
    // so it is 1 ring; 0x700000 leaves 0x300000, so it is 2 rings. A remainder of exactly half
    // does not round up.
    int32_t rings = distance / (1 << WAR_SECTOR_SHIFT);
    if (distance % (1 << WAR_SECTOR_SHIFT) > WAR_HALF_SECTOR)
        rings++;
    return rings;
}

bool war_sector_on_map(int32_t sector_x, int32_t sector_z)
{
    return sector_x >= 0 && sector_x < WAR_SECTORS && sector_z >= 0 && sector_z < WAR_SECTORS;
}

bool war_target_hidden(const target_record *t)
{
    return t->kind == TARGET_MOBILE && t->object != nullptr &&
           (static_cast<const obj_instance *>(t->object)->state & DRONE_OBJECT_HIDDEN) != 0;
}

// Draws among at most WAR_SECTOR_TARGETS entries, since the list holds no more than that. A zero
// or negative count gives null without a draw. Only one entry is drawn, so one unusable record
// makes the whole sector yield nothing on this call.
target_record *war_pick_one(target_record *const *list, int32_t count)
{
    int32_t n = count < WAR_SECTOR_TARGETS ? count : WAR_SECTOR_TARGETS;
    if (n <= 0)
        return nullptr;
    target_record *t = list[war_random_below(n)];
    // A free record names nothing (a drone whose weapons were never set up).
    return t != nullptr && t->kind != TARGET_NONE ? t : nullptr;
}

// The ground targets of the sector's live AAA and SAM gameplay objects
// (each type's slots up to the first empty one); objects without a ground
// target are passed over.
int32_t war_gameplay_air_defence(int32_t sector_x, int32_t sector_z, target_record **out)
{
    // The break on an empty slot ends only the inner loop, so SAM slots are still walked after the
    // AAA slots stop. Destroyed or missing ground targets are skipped with continue.
    int32_t n = 0;
    for (int32_t type : {GAMEPLAY_AAA, GAMEPLAY_SAM})
        for (int32_t slot = 0; slot < gameplay_type_slots[type]; slot++) {
            const gameplay_object *g = gameplay_slot_object(sector_x, sector_z, type, slot);
            if (g == nullptr || g->type == 0)
                break;
            if (g->ground_target == nullptr || target_is_destroyed(g->ground_target))
                continue;
            out[n++] = g->ground_target;
        }
    return n;
}

} // namespace

target_record *war_search(war_pick_routine pick, const int32_t position[3], int32_t side, int32_t minimum,
                          int32_t maximum)
{
    // Positions are x, z, altitude (see war_drone_position), so position[1] gives the sector row.
    int32_t sx = position[0] >> WAR_SECTOR_SHIFT;
    int32_t sz = position[1] >> WAR_SECTOR_SHIFT;
    int32_t r_min = war_search_rings(minimum);
    int32_t r_max = war_search_rings(maximum);
    if (r_max > WAR_SEARCH_MAX_RING)
        r_max = WAR_SEARCH_MAX_RING;
    // The searcher's own sector is asked only when the minimum rounds to 0 rings. Its answer is
    // final when it finds something or when there are no outer rings. Otherwise the outer rings
    // start at 1.
    if (r_min <= 0) {
        target_record *own = war_sector_on_map(sx, sz) ? pick(position, sx, sz, side) : nullptr;
        if (own != nullptr || r_max <= 0)
            return own;
    }
    target_record *candidates[WAR_SEARCH_CANDIDATES];
    // Example: a minimum of 0x500000 gives r_min 1, and a maximum of 0x1000000 gives 4 rings,
    // capped to 3. Rings 1 to 3 are searched, nearest first.
    for (int32_t r = r_min > 1 ? r_min : 1; r <= r_max; r++) {
        int32_t count = 0;
        // Each i steps along all four sides of the square at distance r. Corners are reached
        // twice, from two adjacent sides (for example (sx-r, sz+r) as side 1 at i = 2r and as side
        // 2 at i = 0). A corner may therefore be picked twice and add two candidates. Ring 3 makes
        // 4 * 7 = 28 calls, which is WAR_SEARCH_CANDIDATES.
        for (int32_t i = 0; i <= 2 * r; i++) {
            const int32_t sectors[4][2] = {
                {sx - r, sz - r + i}, {sx - r + i, sz + r}, {sx + r, sz + r - i}, {sx + r - i, sz - r}};
            for (const auto &s : sectors) {
                if (!war_sector_on_map(s[0], s[1]))
                    continue;
                target_record *t = pick(position, s[0], s[1], side);
                if (t != nullptr && count < WAR_SEARCH_CANDIDATES)
                    candidates[count++] = t;
            }
        }
        // The first ring that yields anything decides, so a nearer target always wins over a
        // farther ring's target.
        if (count > 0)
            return candidates[war_random_below(count)];
    }
    return nullptr;
}

// The position is ignored. An aircraft without a position, or below WAR_SEARCH_MIN_ALTITUDE, makes
// this sector give null, with no second draw.
target_record *war_pick_random_object(const int32_t *, int32_t sector_x, int32_t sector_z, int32_t side)
{
    const war_sector_data *record = war_sector_find(side, sector_x, sector_z);
    if (record == nullptr)
        return nullptr;
    target_record *t = war_pick_one(record->air, record->air_count);
    if (t == nullptr)
        return nullptr;
    int32_t p[3];
    if (!target_get_position(t, p) || p[2] < WAR_SEARCH_MIN_ALTITUDE)
        return nullptr;
    return t;
}

// A hidden target drawn makes the sector give null; there is no redraw.
target_record *war_pick_visible_ground(const int32_t *, int32_t sector_x, int32_t sector_z, int32_t side)
{
    const war_sector_data *record = war_sector_find(side, sector_x, sector_z);
    if (record == nullptr)
        return nullptr;
    target_record *t = war_pick_one(record->ground, record->ground_count);
    if (t == nullptr || war_target_hidden(t))
        return nullptr;
    return t;
}

// Air-defence drones in the record's ground list come first. Only when there are none, and the
// gameplay side at the sector's corner equals side, are the sector's live AAA and SAM objects used
// instead.
target_record *war_pick_air_defence(const int32_t *, int32_t sector_x, int32_t sector_z, int32_t side)
{
    target_record *found[WAR_SECTOR_TARGETS * 2];
    int32_t n = 0;
    const war_sector_data *record = war_sector_find(side, sector_x, sector_z);
    if (record != nullptr) {
        int32_t stored = record->ground_count < WAR_SECTOR_TARGETS ? (int32_t)record->ground_count : (int32_t)WAR_SECTOR_TARGETS;
        for (int32_t i = 0; i < stored; i++) {
            target_record *t = record->ground[i];
            const drone *d = t != nullptr ? war_target_drone(t) : nullptr;
            if (d != nullptr && d->task_of != nullptr && d->task_of->type == TASK_AIR_DEFENCE)
                found[n++] = t;
        }
    }
    if (n == 0 && gameplay_side_at(sector_x << WAR_SECTOR_SHIFT, sector_z << WAR_SECTOR_SHIFT) == side)
        n = war_gameplay_air_defence(sector_x, sector_z, found);
    return n > 0 ? found[war_random_below(n)] : nullptr;
}

target_record *war_search_random_object(const int32_t position[3], int32_t side, int32_t minimum, int32_t maximum)
{
    return war_search(war_pick_random_object, position, side, minimum, maximum);
}

target_record *war_search_visible_ground(const int32_t position[3], int32_t side, int32_t minimum, int32_t maximum)
{
    return war_search(war_pick_visible_ground, position, side, minimum, maximum);
}

target_record *war_search_air_defence(const int32_t position[3], int32_t side, int32_t minimum, int32_t maximum)
{
    return war_search(war_pick_air_defence, position, side, minimum, maximum);
}

// Unlike the picks, the sector comes first and hidden targets are not filtered out.
target_record *war_sector_random_ground(int32_t sector_x, int32_t sector_z, int32_t, int32_t side)
{
    const war_sector_data *record = war_sector_find(side, sector_x, sector_z);
    if (record == nullptr)
        return nullptr;
    return war_pick_one(record->ground, record->ground_count);
}

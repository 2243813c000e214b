// Dynamic ground objects: the mission's per-sector ground-object lists (the
// world's mission layer) and the nearest-object searches over both layers.
#include "source/gameplay/dynamic.h"

#include <cstring>

#include "library/3dvisual/gndlayer.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "source/drone/objtype.h"

namespace {

const char DYNAMIC_PATH[] = "\\source\\gameplay\\dynamic";

// A sector covers 2^22 units, and an offset inside it counts 256-unit steps. The 22 - 8 = 14 bits
// (0-16383) fit an entry's 16-bit x and z.
enum : int32_t {
    DYNAMIC_COUNT_BYTES = 2,
    DYNAMIC_SECTOR_SHIFT = 22,
    DYNAMIC_IN_SECTOR_MASK = (1 << 22) - 1,
    DYNAMIC_STEP_SHIFT = 8, // offsets count steps of 256 units
    DYNAMIC_WORLD_MAX = 0x0fffffff,
    // The gun whose twin shape is stored in its place.
    DYNAMIC_GUN_TYPE = 99,
    // A type 99 object is stored, and later matched, as shape 100.
    DYNAMIC_GUN_TWIN = 100
};

// The four kinds of trees, which the nearest-object search passes over.
constexpr int32_t DYNAMIC_TREES[] = {13, 19, 141, 144};

// Entry flags: bit 0 marks a destroyed object, and bits 1-2 hold its side.
constexpr uint16_t DYNAMIC_FLAG_DESTROYED = 0x0001;
constexpr uint16_t DYNAMIC_FLAG_SIDE_SHIFT = 1;
constexpr uint16_t DYNAMIC_FLAG_SIDE_MASK = 0x0006;

// A list block is a 2-byte count followed by the entries. It is read with memcpy, so the count
// needs no alignment.
int16_t dynamic_count(const void *list)
{
    int16_t count;
    std::memcpy(&count, list, DYNAMIC_COUNT_BYTES);
    return count;
}

void dynamic_set_count(void *list, int16_t count)
{
    std::memcpy(list, &count, DYNAMIC_COUNT_BYTES);
}

gndobj_entry *dynamic_entries(void *list)
{
    return reinterpret_cast<gndobj_entry *>(static_cast<uint8_t *>(list) + DYNAMIC_COUNT_BYTES);
}

// The zeroed block starts as a list of count 0.
void *dynamic_new_block(int32_t capacity)
{
    uint32_t bytes = DYNAMIC_COUNT_BYTES + (uint32_t)capacity * (uint32_t)sizeof(gndobj_entry);
    void *block = memory_alloc(bytes, DYNAMIC_PATH, __LINE__);
    if (block != nullptr)
        std::memset(block, 0, bytes);
    return block;
}

// The sector's list with room for one more entry; null when it cannot grow.
void *dynamic_list_with_room(int32_t sector)
{
    // References, so a grown block and its capacity go straight into the sector arrays.
    void *&list = dynamic_lists[sector];
    int32_t &capacity = dynamic_capacity[sector];
    if (list == nullptr) {
        list = dynamic_new_block(DYNAMIC_FIRST_CAPACITY);
        capacity = list != nullptr ? DYNAMIC_FIRST_CAPACITY : 0;
        return list;
    }
    int32_t count = dynamic_count(list);
    // A full sector is fatal.
    if (count >= DYNAMIC_LIST_MAX) {
        fatal_error("Too many dynamic ground objects in one sector (%d)", DYNAMIC_PATH, __LINE__, (int)count);
        return nullptr;
    }
    if (count < capacity)
        return list;
    // The list grows by half its capacity, for example 8 to 12 to 18, but never past
    // DYNAMIC_LIST_MAX.
    int32_t grown = capacity * 3 / 2;
    if (grown > DYNAMIC_LIST_MAX)
        grown = DYNAMIC_LIST_MAX;
    void *block = dynamic_new_block(grown);
    if (block == nullptr)
        return nullptr;
    // Only the count and the live entries are copied; the rest of the new block stays zero.
    std::memcpy(block, list, DYNAMIC_COUNT_BYTES + (size_t)count * sizeof(gndobj_entry));
    memory_free(list, DYNAMIC_PATH, __LINE__);
    list = block;
    capacity = grown;
    return list;
}

// The height of a type's shape; a type without one is fatal.
int32_t dynamic_shape_height(int32_t type)
{
    const shape_header *shape = obj3d_shape(type);
    if (shape == nullptr) {
        fatal_error("Dynamic ground object of type %d has no shape", DYNAMIC_PATH, __LINE__, (int)type);
        return 0;
    }
    return shape->height;
}

bool dynamic_is_tree(int32_t type)
{
    for (int32_t tree : DYNAMIC_TREES)
        if (type == tree)
            return true;
    return false;
}

// An octagonal estimate of the distance: the larger side plus a quarter of the smaller. For
// example, dx 8 and dz -4 give 8 + 1 = 9, against a true 8.94.
int64_t dynamic_offset_distance(int64_t dx, int64_t dz)
{
    int64_t ax = dx < 0 ? -dx : dx;
    int64_t az = dz < 0 ? -dz : dz;
    int64_t large = ax > az ? ax : az;
    int64_t small = ax > az ? az : ax;
    return large + small / 4;
}

// The two layers' lists of a sector: the mission's, then the war zone's.
struct dynamic_sector_lists {
    gndobj_list lists[2];
};

dynamic_sector_lists dynamic_lists_of(int32_t sector_x, int32_t sector_z)
{
    // A missing mission list stays empty, and a negative count reads as 0. The second list comes
    // from the war zone's cells.
    dynamic_sector_lists both{};
    void *list = dynamic_lists[sector_x * DYNAMIC_SECTORS + sector_z];
    if (list != nullptr) {
        int16_t count = dynamic_count(list);
        both.lists[0] = {dynamic_entries(list), count > 0 ? count : 0};
    }
    both.lists[1] = gndobj_cells[sector_x * GNDOBJ_CELLS + sector_z];
    return both;
}

} // namespace

void *dynamic_lists[DYNAMIC_SECTORS * DYNAMIC_SECTORS];
int32_t dynamic_capacity[DYNAMIC_SECTORS * DYNAMIC_SECTORS];

void dynamic_free_lists()
{
    // Frees every sector's list and zeroes its capacity, yielding after each row of sectors. The
    // mission layer then points at the emptied array.
    for (int32_t sx = 0; sx < DYNAMIC_SECTORS; sx++) {
        for (int32_t sz = 0; sz < DYNAMIC_SECTORS; sz++) {
            int32_t sector = sx * DYNAMIC_SECTORS + sz;
            memory_free(dynamic_lists[sector], DYNAMIC_PATH, __LINE__);
            dynamic_lists[sector] = nullptr;
            dynamic_capacity[sector] = 0;
        }
        thread_yield();
    }
    game_world_setup.mission_layer = dynamic_lists;
}

gndobj_entry *dynamic_play_object(int32_t x, int32_t z, int32_t type, int32_t heading, int32_t side)
{
    // A position off the map is fatal.
    if (x < 0 || x > DYNAMIC_WORLD_MAX || z < 0 || z > DYNAMIC_WORLD_MAX) {
        fatal_error("Cannot play dynamic ground object outside map", DYNAMIC_PATH, __LINE__);
        return nullptr;
    }
    int32_t stored_type = type == DYNAMIC_GUN_TYPE ? DYNAMIC_GUN_TWIN : type;
    // The list is kept sorted by shape height, tallest first. The new entry goes before the first
    // lower or shapeless entry, after any of equal height. For example, inserting a 20 into
    // heights 30, 20, 10 puts it at index 2.
    int32_t height = dynamic_shape_height(stored_type);
    int32_t sector = (x >> DYNAMIC_SECTOR_SHIFT) * DYNAMIC_SECTORS + (z >> DYNAMIC_SECTOR_SHIFT);
    void *list = dynamic_list_with_room(sector);
    if (list == nullptr)
        return nullptr;
    int32_t count = dynamic_count(list);
    gndobj_entry *entries = dynamic_entries(list);
    int32_t at = count;
    for (int32_t i = 0; i < count; i++) {
        const shape_header *shape = obj3d_shape(entries[i].shape);
        if (shape == nullptr || shape->height < height) {
            at = i;
            break;
        }
    }
    // Shifts the tail up one entry; dynamic_list_with_room left room for it.
    std::memmove(&entries[at + 1], &entries[at], (size_t)(count - at) * sizeof(gndobj_entry));
    dynamic_set_count(list, (int16_t)(count + 1));
    gndobj_entry &e = entries[at];
    e = gndobj_entry{};
    e.shape = (uint16_t)stored_type;
    // For example, x = 0x00C12345 lies in sector 3 and gets the step offset 0x012345 >> 8 = 0x123.
    e.x = (uint16_t)((x & DYNAMIC_IN_SECTOR_MASK) >> DYNAMIC_STEP_SHIFT);
    e.z = (uint16_t)((z & DYNAMIC_IN_SECTOR_MASK) >> DYNAMIC_STEP_SHIFT);
    // Only the top 16 bits of the heading are kept.
    e.heading = (uint16_t)((uint32_t)heading >> 16);
    // The side goes into bits 1-2, so side 2 is stored as 4.
    e.flags = (uint16_t)(((uint32_t)side << DYNAMIC_FLAG_SIDE_SHIFT) & DYNAMIC_FLAG_SIDE_MASK);
    if (objtype_side_specific(stored_type, side))
        e.flags |= GNDOBJ_SIDE_SPECIFIC;
    return &e;
}

gndobj_entry *dynamic_find_exact(const int32_t position[3])
{
    // Searches only the mission layer of the point's sector and returns the first entry in the
    // same 256-unit cell.
    int32_t x = position[0], z = position[1];
    if (x < 0 || x > DYNAMIC_WORLD_MAX || z < 0 || z > DYNAMIC_WORLD_MAX)
        return nullptr;
    void *list = dynamic_lists[(x >> DYNAMIC_SECTOR_SHIFT) * DYNAMIC_SECTORS + (z >> DYNAMIC_SECTOR_SHIFT)];
    if (list == nullptr)
        return nullptr;
    uint16_t ox = (uint16_t)((x & DYNAMIC_IN_SECTOR_MASK) >> DYNAMIC_STEP_SHIFT);
    uint16_t oz = (uint16_t)((z & DYNAMIC_IN_SECTOR_MASK) >> DYNAMIC_STEP_SHIFT);
    int32_t count = dynamic_count(list);
    gndobj_entry *entries = dynamic_entries(list);
    for (int32_t i = 0; i < count; i++)
        if (entries[i].x == ox && entries[i].z == oz)
            return &entries[i];
    return nullptr;
}

gndobj_entry *ground_object_nearest(int32_t x, int32_t z)
{
    // Searches both layers, but only in the point's own sector. Trees are skipped, and a hit must
    // be closer than DYNAMIC_NEAREST_LIMIT steps.
    if (x < 0 || x > DYNAMIC_WORLD_MAX || z < 0 || z > DYNAMIC_WORLD_MAX)
        return nullptr;
    int32_t ox = (x & DYNAMIC_IN_SECTOR_MASK) >> DYNAMIC_STEP_SHIFT;
    int32_t oz = (z & DYNAMIC_IN_SECTOR_MASK) >> DYNAMIC_STEP_SHIFT;
    dynamic_sector_lists both = dynamic_lists_of(x >> DYNAMIC_SECTOR_SHIFT, z >> DYNAMIC_SECTOR_SHIFT);
    gndobj_entry *best = nullptr;
    int64_t best_distance = DYNAMIC_NEAREST_LIMIT;
    for (const gndobj_list &l : both.lists)
        for (int32_t i = 0; i < l.count; i++) {
            gndobj_entry &e = l.entries[i];
            if (dynamic_is_tree(e.shape))
                continue;
            int64_t distance = dynamic_offset_distance((int64_t)e.x - ox, (int64_t)e.z - oz);
            if (distance < best_distance) {
                best = &e;
                best_distance = distance;
            }
        }
    return best;
}

gndobj_entry *ground_object_nearest_of_type(int32_t x, int32_t z, int32_t type, int32_t *distance)
{
    // Searches the 3 x 3 sectors around the point, skipping any off the map, as well as destroyed
    // objects and other types.
    if (x < 0 || x > DYNAMIC_WORLD_MAX || z < 0 || z > DYNAMIC_WORLD_MAX)
        return nullptr;
    int32_t cx = x >> DYNAMIC_SECTOR_SHIFT, cz = z >> DYNAMIC_SECTOR_SHIFT;
    gndobj_entry *best = nullptr;
    int64_t best_distance = DYNAMIC_OF_TYPE_LIMIT;
    for (int32_t sx = cx - 1; sx <= cx + 1; sx++)
        for (int32_t sz = cz - 1; sz <= cz + 1; sz++) {
            if (sx < 0 || sx >= DYNAMIC_SECTORS || sz < 0 || sz >= DYNAMIC_SECTORS)
                continue;
            // The position in steps from this sector's origin.
            int64_t px = ((int64_t)x - ((int64_t)sx << DYNAMIC_SECTOR_SHIFT)) >> DYNAMIC_STEP_SHIFT;
            int64_t pz = ((int64_t)z - ((int64_t)sz << DYNAMIC_SECTOR_SHIFT)) >> DYNAMIC_STEP_SHIFT;
            dynamic_sector_lists both = dynamic_lists_of(sx, sz);
            for (const gndobj_list &l : both.lists)
                for (int32_t i = 0; i < l.count; i++) {
                    gndobj_entry &e = l.entries[i];
                    if (e.shape != type || (e.flags & DYNAMIC_FLAG_DESTROYED) != 0)
                        continue;
                    int64_t d = dynamic_offset_distance((int64_t)e.x - px, (int64_t)e.z - pz);
                    if (d < best_distance) {
                        best = &e;
                        best_distance = d;
                    }
                }
        }
    // *distance is written only when an object was found.
    if (best != nullptr && distance != nullptr)
        *distance = (int32_t)best_distance;
    return best;
}

#include "library/3dvisual/fx3dobbf.h"

#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fireball.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/fxexplod.h"
#include "library/3dvisual/fxhaze.h"
#include "library/3dvisual/fxsmoke.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/debug/fatal.h"
#include "library/graphics/screen.h"

namespace {
const char *const DEPTHLIST_PATH = "\\library\\3dvisual\\fx3dobbf";
// Where the two passes report an entry of an unknown type.
constexpr int DEPTHLIST_BUCKET_LINE = 348;
constexpr int DEPTHLIST_NEAR_LINE = 447;

// Bucket bands: 16 ft steps up to 4096 ft (0..255), 256 ft steps up to
// 65536 ft (272..511), 1024 ft steps up to 262144 ft (576..767), the rest
// in the last bucket.
constexpr int32_t DEPTH_FINE_LIMIT = 0x100000;
constexpr int32_t DEPTH_MIDDLE_LIMIT = 0x1000000;
constexpr int32_t DEPTH_COARSE_LIMIT = 0x4000000;

depth_entry depthlist_pool[DEPTH_MAX_ENTRIES];
depth_entry *depthlist_buckets[DEPTH_BUCKETS];
depth_entry *depthlist_near;
depth_entry *depthlist_flat;

// Terrain triangles go to the renderer of the current target.
void depthlist_draw_terrain(depth_entry *entry)
{
    if (gfx_glide_mode)
        terrain_triangle_glide(entry);
    else
        terrain_triangle_soft(entry);
}

bool depthlist_is_flat(const depth_entry *entry)
{
    return entry->type == DEPTH_GROUND_OBJECT && obj3d_shape_is_flat(entry->object.value);
}

// Whether e goes in front of the entry already at `in_place` in a bucket:
// the farther first; equal terrain triangles with the larger tie key first;
// others of equal distance in the order listed.
bool depthlist_goes_before(const depth_entry *e, const depth_entry *in_place)
{
    if (in_place->distance < e->distance)
        return true;
    return in_place->distance == e->distance && e->type == DEPTH_TERRAIN && in_place->type == DEPTH_TERRAIN &&
           in_place->words[DEPTH_TIE_KEY].value < e->words[DEPTH_TIE_KEY].value;
}

void depthlist_draw(depth_entry *entry, int line)
{
    if ((uint32_t)entry->type >= (uint32_t)DEPTH_TYPE_COUNT) {
        fatal_error("Unknown object type.", DEPTHLIST_PATH, line);
        return; // while the exit list runs
    }
    depthlist_drawers[entry->type](entry);
}
} // namespace

depthlist_counts_record depthlist_counts;

depth_drawer depthlist_drawers[DEPTH_TYPE_COUNT] = {
    depthlist_draw_terrain,   // 0 terrain triangle
    gndobj_draw,              // 1 ground object
    mobobj_draw_entry,        // 2 mobile object
    mobobj_draw_shadow_entry, // 3 shadow
    groundmark_draw,          // 4 ground mark
    explosion_draw,           // 5 explosion
    smoke_draw,               // 6 smoke puff
    haze_draw,                // 7 haze patch
    fireball_draw,            // 8 fireball
    cloud_poly_draw,          // 9 cloud polygon
};

void depthlist_reset()
{
    for (depth_entry *&head : depthlist_buckets)
        head = nullptr;
    depthlist_near = nullptr;
    depthlist_flat = nullptr;
    depthlist_counts.used = 0;
    depthlist_counts.near = 0;
}

depth_entry *depthlist_alloc()
{
    if (depthlist_counts.used >= DEPTH_MAX_ENTRIES)
        return nullptr;
    return &depthlist_pool[depthlist_counts.used++];
}

int32_t depthlist_bucket(int32_t distance)
{
    if (distance >= DEPTH_COARSE_LIMIT)
        return DEPTH_BUCKETS - 1;
    if (distance >= DEPTH_MIDDLE_LIMIT)
        return 512 + (distance >> 18);
    if (distance >= DEPTH_FINE_LIMIT)
        return 256 + (distance >> 16);
    return distance >> 12;
}

void depthlist_insert(depth_entry *entry)
{
    if (depthlist_is_flat(entry)) {
        entry->next = depthlist_flat;
        depthlist_flat = entry;
        return;
    }
    if (entry->distance < 0) {
        entry->next = depthlist_near;
        depthlist_near = entry;
        depthlist_counts.near++;
        return;
    }
    depth_entry **link = &depthlist_buckets[depthlist_bucket(entry->distance)];
    while (*link != nullptr && !depthlist_goes_before(entry, *link))
        link = &(*link)->next;
    entry->next = *link;
    *link = entry;
}

void depthlist_flush()
{
    for (depth_entry *e = depthlist_flat; e != nullptr; e = e->next)
        depthlist_drawers[DEPTH_GROUND_OBJECT](e);
    for (int32_t b = DEPTH_BUCKETS - 1; b >= 0; b--)
        for (depth_entry *e = depthlist_buckets[b]; e != nullptr; e = e->next)
            depthlist_draw(e, DEPTHLIST_BUCKET_LINE);
    for (depth_entry *e = depthlist_near; e != nullptr; e = e->next)
        depthlist_draw(e, DEPTHLIST_NEAR_LINE);
}

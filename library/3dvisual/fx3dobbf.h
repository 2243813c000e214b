// The depth-sorted draw list. Every frame the renderer lists what it will
// draw (terrain triangles, ground and mobile objects, shadows, ground marks,
// explosions, smoke, haze, fireballs, cloud polygons) as small entries, files
// each by its distance into one of 768 buckets and at the end draws
// everything from far to near. Flat ground objects are drawn first and
// things in back of the eye last. The modules that list things fill the
// entries; this module owns the pool, the buckets and the flush.
#pragma once
#include <cstdint>

enum : int32_t {
    DEPTH_TERRAIN = 0,
    DEPTH_GROUND_OBJECT = 1,
    DEPTH_MOBILE_OBJECT = 2,
    DEPTH_SHADOW = 3,
    DEPTH_GROUND_MARK = 4,
    DEPTH_EXPLOSION = 5,
    DEPTH_SMOKE = 6,
    DEPTH_HAZE = 7,
    DEPTH_FIREBALL = 8,
    DEPTH_CLOUD = 9,
    DEPTH_TYPE_COUNT = 10,
};

constexpr int32_t DEPTH_MAX_ENTRIES = 7200;
constexpr int32_t DEPTH_BUCKETS = 768;

// A word of an entry: a value or an address, as the listing module chose.
union depth_word {
    int32_t value;
    void *pointer;
};

// One thing to draw.
//  - distance: as a rule approx_dist3 from the eye, negated for things in
//    back of it (they go to the near list);
//  - object: the thing (a shape number for ground objects, a record for most
//    others);
//  - words: five per-type words; words[3] is the tie key of terrain
//    triangles.
// A ground object's object and words are: shape number; x, z, heading, flag
// word (0 or 1), state bits. A terrain triangle's object holds its flag byte.
struct depth_entry {
    int32_t type;
    int32_t distance;
    depth_word object;
    depth_word words[5];
    depth_entry *next;
};
constexpr int DEPTH_TIE_KEY = 3;

// Entries used this frame and entries in the near list (read by the
// simulator's debug display).
struct depthlist_counts_record {
    int32_t used;
    int32_t near;
};
extern depthlist_counts_record depthlist_counts;

// The routine that draws each entry type; the flush calls them. Type 0 takes
// the terrain routine of the current target.
using depth_drawer = void (*)(depth_entry *entry);
extern depth_drawer depthlist_drawers[DEPTH_TYPE_COUNT];

// Empties the buckets, both lists and the pool. Called at the start of every
// frame.
void depthlist_reset();
// The next free entry, or null when all 7200 are in use this frame (the
// caller stops or skips its listing; nothing is reported).
depth_entry *depthlist_alloc();
// Files a filled entry: a flat ground object into the flat list, a negative
// distance into the near list, else into its bucket in falling distance.
void depthlist_insert(depth_entry *entry);
// Draws the flat list, the buckets from 767 down to 0, then the near list.
// An entry of an unknown type is fatal.
void depthlist_flush();

// The bucket of a distance that is not negative.
int32_t depthlist_bucket(int32_t distance);

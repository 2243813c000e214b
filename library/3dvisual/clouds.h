// Ground marks and the cloud layer.
//
// Ground marks are small shapes lying on the terrain, in two rings of 128
// records whose write position wraps (a full ring overwrites its oldest
// mark): ring A holds scorch marks (shape 384, gone on their fifth tick)
// and oriented marks (shape 62); ring B holds craters (shapes 385 and 11),
// which aircraft and rounds can hit.
//
// The cloud layer is a deck of shaded polygons over the cloud-deck grid
// around the camera, coarse far out and fine near the camera's tile, faded
// with distance below the layer, listed into the depth list (type 9).
//
// Positions are world x, z and altitude.
#pragma once
#include <cstdint>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/effectring.h"
#include "library/maths/matrix.h"

struct depth_entry;

enum : int32_t {
    GROUNDMARK_SCORCH = 384,
    GROUNDMARK_ORIENTED = 62,
    GROUNDMARK_CRATER = 11,
    GROUNDMARK_CRATER_SMALL = 385, // kind 1
    GROUNDMARK_CRATER_OTHER = 257, // only adders that nothing calls use it
    GROUNDMARK_FREE = -1,
};
constexpr int32_t GROUNDMARK_RING_SIZE = 128;
// A scorch mark shows its state bit 1 for its first 3 ticks and is freed
// when its age reaches 5.
constexpr int32_t GROUNDMARK_SCORCH_FRESH = 3;
constexpr int32_t GROUNDMARK_SCORCH_LIFE = 5;

struct groundmark_record {
    int32_t x, z;
    int32_t ground;    // terrain height under x, z when added
    int32_t shape;     // GROUNDMARK_FREE for a free slot
    uint32_t heading;  // binary angle
    int32_t age;       // ticks (ring A)
    int32_t scale_x, scale_y, scale_z; // 8.24
};
using groundmark_ring_record = effect_ring<groundmark_record, GROUNDMARK_RING_SIZE>;
extern groundmark_ring_record groundmark_ring_a;
extern groundmark_ring_record groundmark_ring_b;
// The tallest of the crater and mark shapes (11, 257, 385, 62): above the
// ground by more, nothing can hit a mark.
extern int32_t groundmark_max_height;
// The instance (and its position block) every mark is drawn with: each draw
// gives it the mark's shape, scale words, state bits and place.
extern obj_instance groundmark_instance;
extern obj_position groundmark_position;

// Empties both rings and prepares the drawing instance (world load).
void groundmark_init();
// A crater of size a (world units) at the position: kind 1 shape 385, other
// kinds shape 11, scaled by the size (ring B).
void groundmark_add_crater(const int32_t position[3], int32_t size, int32_t kind);
// A scorch mark at a random heading (ring A).
void groundmark_add_scorch(const int32_t position[3]);
// A mark turned to the heading of the orientation (ring A).
void groundmark_add_oriented(const int32_t position[3], const matrix3 *orientation);
// Into ring A (age 0, scale 1.0) and into ring B with the given scale; both
// ignore positions off the map and take the ground height there.
void groundmark_push(const int32_t position[3], int32_t shape, uint32_t heading);
void groundmark_push_solid(const int32_t position[3], int32_t shape, uint32_t heading, int32_t scale);
// Ages the scorch marks (once per effects tick).
void groundmark_age();
// Lists the visible marks (depth type 4) when the camera is below the
// cloud base.
void groundmark_add_to_depth_list();
// Draws one mark (depth type 4).
void groundmark_draw(depth_entry *entry);
// 1 when the point lies inside a crater of ring B, else 0.
int32_t groundmark_point_hit(const int32_t point[3]);
// 1 when the segment passes through a crater of ring B, else 0.
int32_t groundmark_segment_hit(const int32_t p1[3], const int32_t p2[3]);

// ---- The cloud layer ----

// Tiles farther out than this are not listed.
constexpr int32_t CLOUD_RADIUS = 14;
// The fade of a grid vertex is its shade level; 230 is fully faded.
constexpr int32_t CLOUD_FADE_FULL = 230;
// Polygon kinds by post offset (x + 16, z + 16) over the 9 x 9 tiles
// around the camera's: 1 a whole tile, 6 a cell of 2 x 2 posts, 2-5 tiles
// joining the fine inner mesh to the coarse ring, 0 nothing.
constexpr int32_t CLOUD_TABLE_SIZE = 36;
extern const uint8_t (&cloud_poly_table)[CLOUD_TABLE_SIZE][CLOUD_TABLE_SIZE];

// Lists the cloud polygons of cloud_tile_range (called by the sky once the
// grid is built).
void cloud_layer_draw();
// Draws one cloud polygon (depth type 9).
void cloud_poly_draw(depth_entry *entry);

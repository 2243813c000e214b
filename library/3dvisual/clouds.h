// Ground marks (scorch marks, oriented marks and craters on the terrain) and
// the cloud layer.
#pragma once
#include <cstdint>

struct depth_entry;

// Empties both mark rings and prepares the drawing instance (world load).
void groundmark_init();
// Ages the scorch marks (once per effects tick).
void groundmark_age();
// Lists the visible marks (depth type 4).
void groundmark_add_to_depth_list();
// Draws one mark (depth type 4).
void groundmark_draw(depth_entry *entry);
// 1 when a world point (x, z, altitude) lies inside a crater of the
// collidable ring, else 0.
int32_t groundmark_point_hit(const int32_t point[3]);
// 1 when the segment from a to b passes through a crater of the collidable
// ring, else 0.
int32_t groundmark_segment_hit(const int32_t a[3], const int32_t b[3]);
// Draws one cloud polygon (depth type 9).
void cloud_poly_draw(depth_entry *entry);
